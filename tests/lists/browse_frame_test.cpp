#include "lists/lists_dclr.h"

#include <gtest/gtest.h>

TEST(BrowseFrame, Placeholder) {}
