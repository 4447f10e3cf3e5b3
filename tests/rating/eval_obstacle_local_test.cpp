// Evaluation of obstacle and local races over runner arrays filled directly from hand-written
// rows.
#include "eval_fixture.h"

namespace {

// Result integer of the local routine.
int localKey(int value, int umaban)
{
    return (value + 300) * 1000 + 100 - umaban;
}

QList<int> keys(std::initializer_list<int> values, int umaban, int (*make)(int, int) = key)
{
    QList<int> out;
    for (int v : values)
        out.push_back(make(v, umaban));
    return out;
}

// The outputs of runner i of the work set: score, keys 1-5.
QList<int> outputs(int i)
{
    const RaceArrays& a = gWorkSet;
    return {a.Score[i], a.Key[0][i], a.Key[1][i], a.Key[2][i], a.Key[3][i], a.Key[4][i]};
}

class ObstacleLocalEvaluation : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gOddAdd = false;
    }
    void TearDown() override { gOddAdd = false; }
};

// An obstacle maiden race at 中山 on 2024-04-14.
constexpr Race kJump{.course = "障3000", .joken = "703", .syubetu = "18"};

TEST_F(ObstacleLocalEvaluation, ObstacleMaidenPlacings)
{
    // Best obstacle placings 5 and 6 (runs 35 and 70 days back): the 6th place costs 5, times 5
    // in the score and key 1, times 10 in keys 2 and 3.
    auto jumper = [](int umaban, const char* place) {
        return Horse{umaban, {{"20240310", "06", "障3000", "70", place}, {"20240204", "06", "障2880", "68", "07"}}};
    };
    fill(QStringLiteral("frRcSel"), {jumper(1, "05"), jumper(2, "06")});
    evaluate(QStringLiteral("frRcSel"), kJump);
    EXPECT_EQ(outputs(0), keys({70, 70, 70, 70, 70, 70}, 1));
    EXPECT_EQ(outputs(1), keys({45, 45, 20, 20, 70, 70}, 2));
    EXPECT_EQ(gWorkBestIdx, QList<int>({70, 70}));
    EXPECT_EQ(gWorkInterval, QList<int>({35, 35}));
}

TEST_F(ObstacleLocalEvaluation, ObstacleTerms)
{
    Race open = kJump;
    open.joken = "999";
    const Horse jumper{1, {{"20240310", "06", "障3000", "70", "03"}, {"20240204", "06", "障2880", "68", "07"}}};
    auto popular = [&](const char* odds, const char* ninki) {
        Horse h = jumper;
        h.odds = odds;
        h.ninki = ninki;
        return h;
    };
    // A flat run 35 days back and an obstacle run 330 (or 410) days back.
    auto flatThenJump = [](const char* jumpDate) {
        return Horse{1, {{"20240310", "06", "芝1800", "85", "03"}, {jumpDate, "06", "障3000", "72", "03"}}};
    };
    const struct {
        const char* name;
        Race race;
        Horse horse;
        QList<int> want; // score, keys 1-5
        bool oddAdd = false;
    } cases[] = {
        {"open, popularity 1 at 30.0: odds cancel popularity", open, popular("30.0", "1"),
         keys({70, 70, 170, 170, 70, 70}, 1), true},
        {"open, popularity 2 at 30.0", open, popular("30.0", "2"), keys({60, 60, 150, 150, 70, 70}, 1), true},
        {"maiden, popularity 1 at 30.0: no odds value", kJump, popular("30.0", "1"),
         keys({120, 120, 170, 170, 70, 70}, 1), true},
        {"open, popularity 1, odds setting off", open, popular("30.0", "1"), keys({70, 70, 70, 70, 70, 70}, 1)},
        // Open races rest on obstacle runs of 240 days; other classes on any run of the year,
        // held to the best obstacle index of the year, else to the best obstacle index - 3.
        {"open, obstacle run 330 days back", open, flatThenJump("20230520"), keys({0, 0, 72, 72, 72, 85}, 1)},
        {"maiden, obstacle run 330 days back", kJump, flatThenJump("20230520"), keys({72, 72, 72, 85, 85, 85}, 1)},
        {"maiden, obstacle run 410 days back", kJump, flatThenJump("20230301"),
         keys({69, 69, -150, 85, 85, 85}, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOddAdd = c.oddAdd;
        fill(QStringLiteral("frRcSel"), {c.horse});
        evaluate(QStringLiteral("frRcSel"), c.race);
        EXPECT_EQ(outputs(0), c.want);
    }
}

// A local race at 大井, ダ1600 on 2024-04-14, of no grade.
constexpr Race kLocal{.jyo = "44", .course = "ダ1600", .joken = "000", .syubetu = "13"};

TEST_F(ObstacleLocalEvaluation, LocalValue)
{
    // Runs 35 and 64 days back.
    auto runs = [](const char* jyo1, const char* dist1, const char* sg1, const char* jyo2, const char* dist2,
                   const char* sg2, const char* corner = "") {
        return Horse{1, {{"20240310", jyo1, dist1, sg1, "03"}, {"20240210", jyo2, dist2, sg2, "03"}}, "57", "牡", "5",
                     "", "", "", "", corner};
    };
    auto at = [](const char* jyo, const char* course = "ダ1600", const char* grade = "") {
        Race r = kLocal;
        r.jyo = jyo;
        r.course = course;
        r.grade = grade;
        return r;
    };
    const struct {
        const char* name;
        Race race;
        Horse horse;
        int want; // R
    } cases[] = {
        {"two local dirt runs at today's course and distance", kLocal, runs("44", "ダ1600", "70", "44", "ダ1600", "72"),
         72},
        {"48, fourth corner 7.5: R - 3", at("48"), runs("48", "ダ1600", "70", "48", "ダ1600", "72", "7.5"), 69},
        {"48, fourth corner 6.4", at("48"), runs("48", "ダ1600", "70", "48", "ダ1600", "72", "6.4"), 72},
        {"35, fourth corner 5.9: no change", at("35"), runs("35", "ダ1600", "70", "35", "ダ1600", "72", "5.9"), 72},
        {"35, fourth corner 6.0", at("35"), runs("35", "ダ1600", "70", "35", "ダ1600", "72", "6.0"), 69},
        {"35, fourth corner 8.0: 3 x 2", at("35"), runs("35", "ダ1600", "70", "35", "ダ1600", "72", "8.0"), 66},
        {"35, no fourth corner (--)", at("35"), runs("35", "ダ1600", "70", "35", "ダ1600", "72", "--"), 72},
        // R 72 is 12 above the latest local dirt index 60: it becomes 63.
        {"no more than 3 above the latest local dirt run", kLocal, runs("44", "ダ1600", "60", "44", "ダ1600", "72"),
         63},
        {"15 above the best local dirt run: that run's index", kLocal,
         runs("06", "ダ1600", "85", "42", "ダ1600", "70"), 70},
        {"5 above the best local dirt run: the mean", kLocal, runs("06", "ダ1600", "76", "42", "ダ1600", "71"), 74},
        // w 78 and the course-and-distance best 70 differ by 8: (78 + 70) / 2 = 74, then the mean
        // with the local dirt best 70 (74), then 73 at most.
        {"course-and-distance best", kLocal, runs("44", "ダ1600", "70", "06", "ダ1600", "78"), 73},
        {"no same-surface run up to 200 m longer", kLocal, runs("44", "ダ1400", "70", "44", "ダ1400", "72"), 70},
        {"above 2000 m without a long run", at("44", "ダ2100"), runs("44", "ダ1600", "70", "44", "ダ1600", "72"), 70},
        {"no local dirt run", kLocal, runs("06", "ダ1600", "70", "06", "ダ1600", "72"), 69},
        // Graded races rest on the same surface (dirt 72); others on any run (turf 90).
        {"graded race: same-surface runs", at("44", "ダ1600", "D"), runs("44", "芝1600", "90", "06", "ダ1600", "72"),
         69},
        {"race of no grade: any run", kLocal, runs("44", "芝1600", "90", "06", "ダ1600", "72"), 87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(QStringLiteral("frRcSel"), {c.horse});
        evaluate(QStringLiteral("frRcSel"), c.race);
        EXPECT_EQ(gWorkScore[0], localKey(c.want, 1));
        EXPECT_EQ(gWorkKey1[0], gWorkScore[0]);
    }
}

TEST_F(ObstacleLocalEvaluation, LocalKeysTiesAndARunnerWithoutRuns)
{
    const std::vector<Past> runs = {{"20240310", "44", "ダ1600", "70", "03"}, {"20240210", "44", "芝1600", "75", "03"}};
    fill(QStringLiteral("frRcSel"), {{2, runs}, {5, runs}, {7, {}}});
    evaluate(QStringLiteral("frRcSel"), kLocal);
    // w 75 (the turf run), 5 from the course-and-distance best 70: 72.5 -> 73, then 3 above the
    // local dirt best: (75 + 70) / 2 -> 73. Equal values: the lower horse number ranks first.
    EXPECT_EQ(outputs(0), keys({73, 73, 70, 70, 75, 75}, 2, localKey));
    EXPECT_EQ(outputs(1), keys({73, 73, 70, 70, 75, 75}, 5, localKey));
    EXPECT_EQ(outputs(2), keys({0, 0, -150, -150, -150, -150}, 7, localKey));
    EXPECT_EQ(gWorkBestIdx, QList<int>({75, 75, -150}));
    EXPECT_EQ(gWorkInterval, QList<int>({35, 35, -1}));
}

} // namespace
