/*
 * Checks that raceSaveName builds date, trimmed racecourse, two-digit race number plus R, then the
 * suffix; slashes become underscores and an empty date gives an empty name.
 */
#include "platform/savename.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveName, ARacesNameFromItsDateRacecourseAndNumber)
{
    // Traced: " 1" trims to 1 and pads to 01; an empty race number drops both the digits and the
    // R.
    const struct {
        const char* date;
        const char* course;
        const char* raceNum;
        const char* suffix;
        const char* want;
    } cases[] = {
        {"20240526", "東京", "11", "csv", "20240526東京11R.csv"},
        {"20240526", "中山 ", " 1", "html", "20240526中山01R.html"},
        {" 20240608", "大井", "", "rfl", "20240608大井.rfl"},
        {"20240608", "", "7", "rfl", "2024060807R.rfl"},
        {"20240608", "a/b", "1a", "pdf", "20240608a_b1aR.pdf"},
        {"", "東京", "11", "csv", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(raceSaveName(QString::fromUtf8(c.date), QString::fromUtf8(c.course), QString::fromUtf8(c.raceNum),
                               QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.want));
    }
}

} // namespace
