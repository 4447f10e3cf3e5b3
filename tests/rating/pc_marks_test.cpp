// Prediction marks over hand-set scores, keys, best indexes and odds.
#include "rating/compidx.h"
#include "rating/pc_marks.h"
#include "store/globals.h"
#include "support/qstring_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace pc_marks_test {

// A runner's values; the defaults fall with the position, so that unset runners rank in order.
struct Runner {
    // score and key are overwritten by marksOf with values that fall 10 per position, so only best
    // 50 and odds "10.0" act as defaults here; the cases treat both as eligible and not scratched.
    int score = 0, key[5] = {}, best = 50;
    QString odds = QStringLiteral("10.0");
};

// n runners are rated with gMarkNum = markNum and gOddAdd = oddAdd, after set has changed the
// defaults.
struct Case {
    const char* name;
    int n;
    int markNum;
    bool oddAdd;
    std::function<void(std::vector<Runner>&)> set;
    const char* want; // column 0 of each runner, joined by "|"
};

class PcMarks : public ::testing::Test {
protected:
    // Saves gYsMark and gMarkNum, then sets marks 1 to 8 to their digits, so column 0 shows each
    // runner's mark number.
    void SetUp() override
    {
        std::copy(std::begin(gYsMark), std::end(gYsMark), std::begin(m_marks));
        m_markNum = gMarkNum;
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = QString::number(k);
    }
    void TearDown() override
    {
        // marksOf writes gYsMark, gMarkNum and gOddAdd, and these outlive the test, so all three
        // are put back here.
        std::copy(std::begin(m_marks), std::end(m_marks), std::begin(gYsMark));
        gMarkNum = m_markNum;
        gOddAdd = false;
    }

private:
    // Holds indexes 0 to 8 of gYsMark; SetUp replaces only 1 to 8, so index 0 is saved and
    // restored unchanged.
    QString m_marks[9];
    int m_markNum = 0;
};

// Fills the work set, with a stale mark in every runner's column 0, and gives the marks.
QString marksOf(const Case& c)
{
    std::vector<Runner> runners(size_t(c.n));
    for (int i = 0; i < c.n; ++i) {
        // Runner i gets 5000 - 10 i for its score and all five keys (runner 0 5000, runner 9
        // 4910), so with no overrides the ranking follows the horse order.
        runners[size_t(i)].score = 5000 - i * 10;
        for (int& k : runners[size_t(i)].key)
            k = 5000 - i * 10;
    }
    // Runs after the defaults so that a case's overrides win.
    c.set(runners);
    gMarkNum = c.markNum;
    gOddAdd = c.oddAdd;
    Init_Race_Arrays(QStringLiteral("frRcSel"), c.n);
    for (int i = 0; i < c.n; ++i) {
        const Runner& r = runners[size_t(i)];
        gWorkScore[i] = r.score;
        for (int k = 0; k < 5; ++k)
            gWorkSet.Key[k][i] = r.key[k];
        gWorkBestIdx[i] = r.best;
        gWorkOdds[i] = r.odds;
        // A stale "x" in every cell; the expected strings have empty cells, so Set_PC_Marks must
        // clear column 0 for runners it does not mark.
        gWorkCols[0][i] = QStringLiteral("x");
    }
    // A snapshot of the work set; the checks after the call require scores and keys unchanged, so
    // any sorting has to happen on copies.
    const RaceArrays before = gWorkSet;
    Set_PC_Marks(QStringLiteral("frRcSel"), QStringLiteral("2024"), QStringLiteral("0414"), QStringLiteral("06"),
                 QStringLiteral("11"), QStringLiteral("芝1600"), QStringLiteral("良"), QString(),
                 QStringLiteral("005"), QStringLiteral("14"), QStringLiteral("000"), c.n);
    EXPECT_EQ(gWorkScore, before.Score) << "works on copies";
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(gWorkSet.Key[k], before.Key[k]);
    return gWorkCols[0].join(u'|');
}

TEST_F(PcMarks, Cases)
{
    auto none = [](std::vector<Runner>&) {};
    const Case cases[] = {
        // Marks 2-5 by keys 1, 2, 3 and 5 (key 4 not used), the last one as mark 8.
        {"10 runners, 8 marks", 10, 8, false,
         [](std::vector<Runner>& r) {
             // Runner 0 takes mark 1 by score; runners 9, 8 and 7 take marks 2, 3 and 4 by keys 1,
             // 2 and 3; runner 5 takes the last mark by key 5; runner 6, best on key 4, gets none.
             r[9].key[0] = r[8].key[1] = r[7].key[2] = r[6].key[3] = r[5].key[4] = 9000;
         },
         "1|||||8||4|3|2"},
        {"10 runners, 7 marks", 10, 7, false,
         [](std::vector<Runner>& r) {
             r[9].key[0] = r[8].key[1] = r[7].key[2] = r[6].key[3] = r[5].key[4] = 9000;
         },
         "1|||||5||4|3|2"},
        {"10 runners, 3 marks", 10, 3, false, none, "1|2|3|||||||"},
        // Marks 2-8 by keys 1, 2, 3, 3, 4, 5 and 5.
        {"17 runners, keys of 7 marks", 17, 8, false,
         [](std::vector<Runner>& r) {
             // Traced: runner 16 gets mark 2 by key 1 and runner 15 mark 3 by key 2; runners 14
             // and 13 get 4 and 5 by key 3, in order 9000 then 8990; runner 12 gets 6 by key 4;
             // runners 11 and 10 get 7 and 8 by key 5.
             r[16].key[0] = r[15].key[1] = 9000;
             r[14].key[2] = 9000;
             r[13].key[2] = 8990;
             r[12].key[3] = r[11].key[4] = 9000;
             r[10].key[4] = 8990;
         },
         "1||||||||||8|7|6|5|4|3|2"},
        {"17 runners, top pick at 2.5", 17, 8, true, [](std::vector<Runner>& r) { r[0].odds = QStringLiteral("2.5"); },
         "1|2|3|4|5|6|7|8|||||||||"},
        {"17 runners, top pick at 2.6", 17, 8, true, [](std::vector<Runner>& r) { r[0].odds = QStringLiteral("2.6"); },
         "1|2|3|4|5|6|8||||||||||"},
        {"17 runners, top pick at 0.0", 17, 8, true, [](std::vector<Runner>& r) { r[0].odds = QStringLiteral("0.0"); },
         "1|2|3|4|5|6|8||||||||||"},
        {"17 runners, top pick at 2.6, odds off", 17, 8, false,
         [](std::vector<Runner>& r) { r[0].odds = QStringLiteral("2.6"); }, "1|2|3|4|5|6|7|8|||||||||"},
        {"17 runners, 5 marks", 17, 5, true, [](std::vector<Runner>& r) { r[0].odds = QStringLiteral("2.5"); },
         "1|2|3|4|5||||||||||||"},
        {"top score scratched", 5, 8, false,
         [](std::vector<Runner>& r) {
             // The padded " 除外 " still counts as scratched, so runner 1 takes mark 1 and runners 0
             // and 3 get none.
             r[0].odds = QStringLiteral("取消");
             r[3].odds = QStringLiteral(" 除外 ");
         },
         "|1|2||3"},
        {"two eligible after mark 1", 7, 8, false,
         [](std::vector<Runner>& r) {
             // Runners with best -100 get no mark after mark 1, so runners 2 and 4 take marks 2
             // and 3 and no further marks are given.
             for (int i : {1, 3, 5, 6})
                 r[size_t(i)].best = -100;
         },
         "1||2||3||"},
        {"equal keys, lower horse number", 5, 8, false,
         [](std::vector<Runner>& r) { r[2].key[0] = r[3].key[0] = 9000; }, "1|3|2||"},
        {"best index -99 is eligible", 5, 8, false,
         [](std::vector<Runner>& r) {
             for (Runner& x : r)
                 x.best = -100;
             // Runner 0 still takes mark 1 at best -100, and runner 4 at -99 is the only runner
             // eligible for mark 2.
             r[4].best = -99;
         },
         "1||||2"},
        {"no best index -99 or more: mark 1 only", 5, 8, false,
         [](std::vector<Runner>& r) {
             for (Runner& x : r)
                 x.best = -100;
         },
         "1||||"},
        {"no best index above -150: no marks", 5, 8, false,
         [](std::vector<Runner>& r) {
             // At best -150 not even mark 1 is given.
             for (Runner& x : r)
                 x.best = -150;
         },
         "||||"},
        {"only scratched runners", 5, 8, false,
         [](std::vector<Runner>& r) {
             for (Runner& x : r)
                 x.odds = QStringLiteral("取消");
         },
         "||||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marksOf(c), QString::fromLatin1(c.want)) << c.name;
}

} // namespace pc_marks_test
