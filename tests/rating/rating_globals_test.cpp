#include <gtest/gtest.h>

#include "rating/rating_dclr.h"

// The engine's switches start off until the settings are read.
TEST(RatingGlobals, SwitchesStartOff)
{
    EXPECT_FALSE(gCmpChuIdx || gCmpChiIdx || gOddAdd || gTaiAdd || gBcdAdd);
    EXPECT_TRUE(gCardOdds.isEmpty() && gCardNinki.isEmpty());
}
