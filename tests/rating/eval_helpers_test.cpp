/*
 * Table tests for four rating helpers: the special adjustment by race and last run, the
 * body-weight adjustment, the blend of slot values and the day count between two dates. Each case
 * runs under SCOPED_TRACE with its inputs, so a failure names the row.
 */
#include "rating/eval_helpers.h"
#include "support/qstring_util.h"

#include <gtest/gtest.h>

namespace {

TEST(EvalHelpers, SpecialAdjustment)
{
    // With joken "005", -3 applies when days is 1 to 10 and monthDay is 301 to 1130, both ends
    // included. 229, 1215, 0 days, 11 days and joken "703" give 0. The 宝塚記念 rows match by
    // containment, as "第65回宝塚記念" shows, and apply only after 天皇賞（春）: place 3 after 49 days gives
    // -6, place 2 after 7 days gives -9, and place 4 gives 0.
    const struct {
        const char *name, *joken;
        int monthDay, days;
        const char *lastName, *lastPlace;
        int expected;
    } cases[] = {
        {"", "005", 415, 7, "", "1", -3},
        {"", "005", 1215, 7, "", "1", 0},
        {"", "005", 301, 10, "", "1", -3},
        {"", "005", 1130, 1, "", "1", -3},
        {"", "005", 229, 7, "", "1", 0},
        {"", "005", 415, 11, "", "1", 0},
        {"", "005", 415, 0, "", "1", 0},
        {"", "703", 415, 7, "", "1", 0},
        {"第65回宝塚記念", "999", 623, 49, "天皇賞（春）", "3", -6},
        {"宝塚記念", "999", 623, 7, "天皇賞（春）", "2", -9},
        {"宝塚記念", "999", 623, 49, "天皇賞（春）", "4", 0},
        {"宝塚記念", "999", 623, 49, "天皇賞（秋）", "1", 0},
        {"安田記念", "999", 623, 49, "天皇賞（春）", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.joken + " " + std::to_string(c.monthDay) + " " +
                     std::to_string(c.days) + " " + c.lastName + " " + c.lastPlace);
        EXPECT_EQ(Get_Special_Adj(u8(c.name), QString::fromLatin1(c.joken), QStringLiteral("3200"), c.monthDay, c.days,
                                  u8(c.lastName), QStringLiteral("A"), QStringLiteral("999"),
                                  QString::fromLatin1(c.lastPlace)),
                  c.expected);
    }
}

// In the case comments, d1 is today minus latest and d2 is today minus heaviest. For example, 490
// - 470 gives d1 20 and 490 - 480 gives d2 10. At monthDay 701 a four-year-old already gets -5 at
// d1 19, while at 630 it gets 0.
TEST(EvalHelpers, BodyWeightAdjustment)
{
    const struct {
        int age, monthDay, weighed, heaviest, latest, today, expected;
    } cases[] = {
        {5, 1015, 6, 480, 470, 486, -4}, // d2 6, d1 16
        {5, 1015, 6, 480, 470, 490, -5}, // d2 10
        {5, 1015, 6, 480, 470, 483, 0},  // d1 13
        {5, 1015, 3, 480, 470, 490, 0},  // too few weighed runs
        {5, 1015, 6, 510, 510, 520, 0},  // at 500 kg and above: d2 10 is not enough
        {5, 1015, 6, 510, 500, 522, -5},
        {5, 1015, 6, 530, 500, 514, -4},
        {5, 1015, 6, 480, 0, 490, 0},
        {3, 1015, 6, 480, 470, 489, 0}, // young horses need 20 kg
        {3, 1015, 6, 480, 470, 490, -4},
        {2, 1015, 6, 470, 460, 480, -4},
        {4, 630, 6, 480, 470, 489, 0},
        {4, 701, 6, 480, 470, 489, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " " + std::to_string(c.monthDay) + " " + std::to_string(c.heaviest) +
                     " " + std::to_string(c.latest) + " " + std::to_string(c.today));
        EXPECT_EQ(Get_Taiju_Adj(u8("牡"), c.monthDay, c.weighed, 0, 0, 0, 0, 0, 0, 440, c.heaviest, c.latest, c.today,
                                c.age),
                  c.expected);
    }
}

// With best and best2 both at -150, the result depends only on V1 to V3, and the case comments
// give a for each row.
TEST(EvalHelpers, BlendOfSlotValues)
{
    const struct {
        int age;
        const char* sex;
        float v1, v2, v3, best, best2, expected;
    } cases[] = {
        {3, "牡", 80, 76, 70, -150, -150, 80}, // a = 76, within 5
        {3, "牝", 80, 76, 70, -150, -150, 78}, // fillies: within 3
        {5, "牡", 80, 76, 70, -150, -150, 78},
        {3, "牡", 80, 70, 76, -150, -150, 76.5f}, // a = (70 + 76) / 2 = 73
        {3, "牡", 70, 76, 74, -150, -150, 73},    // V1 below V2 by 6
        {3, "牡", 72, 76, 74, -150, -150, 72},    // by 4
        {3, "牡", 60, 76, 74, -150, -150, 60},    // by 16
        {3, "牡", 80, 76, 70, 84, -150, 84},      // the best is 4 above
        {3, "牡", 80, 76, 70, 87, -150, 80},      // 7 above
        {3, "牡", 80, 76, 70, 84, 81, 84},
        {3, "牡", 80, 76, 70, 84, 79, 80},        // the second best is 5 below
        {3, "牡", 85, 76, 70, 84, -150, 80.5f},   // the best below V1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " " + c.sex + " " + std::to_string(c.v1) + " " + std::to_string(c.v2) +
                     " " + std::to_string(c.v3) + " " + std::to_string(c.best) + " " + std::to_string(c.best2));
        EXPECT_EQ(Blend_Idx_Vals(c.age, QStringLiteral("0601"), QStringLiteral("13"), c.v1, c.v2, c.v3, c.best,
                                 c.best2, u8(c.sex)),
                  c.expected);
    }
}

// The result is to minus from in days, so reversed dates give a negative count. The 2024 leap day
// makes 60 against 59 for 2023. Empty text, a non-digit, a date not on the calendar and a
// seven-character date all give -1.
TEST(EvalHelpers, DaysBetweenDates)
{
    const struct {
        const char *from, *to;
        int expected;
    } cases[] = {
        {"20240101", "20240301", 60},
        {"20230101", "20230301", 59},
        {"20240301", "20240101", -60},
        {"20241231", "20250101", 1},
        {"", "20240301", -1},
        {"20240101", "2024x301", -1},
        {"20240230", "20240301", -1}, // no calendar date
        {"20241301", "20241401", -1},
        {"2024011", "20240301", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_Days_Diff(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.expected)
            << c.from << " " << c.to;
}

} // namespace
