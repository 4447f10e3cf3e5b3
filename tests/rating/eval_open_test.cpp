// Evaluation of open races over runner arrays filled directly from hand-written rows.
#include "eval_fixture.h"

namespace eval_open_test {

// An open race at 東京, 芝1600 on 2024-06-02, handicap, so that the weight-carried term is 0.
constexpr Race kOpen{.jyo = "05", .joken = "999", .md = "0602", .grade = "A"};

// Three runs without an index at 東京, the latest 28 days back: the ability term is 0, so the
// score shows the other terms.
std::vector<Past> plain(const char* dist, const char* latestJyo = "05")
{
    return {{"20240505", latestJyo, dist, "**", "05"}, {"20240406", "05", dist, "**", "05"}, {"20240303", "05", dist, "**", "05"}};
}

// The outputs of runner i of the work set: score, keys 1-5, best index.
std::vector<int> outputs(int i)
{
    const RaceArrays& a = gWorkSet;
    return {a.Score[i], a.Key[0][i], a.Key[1][i], a.Key[2][i], a.Key[3][i], a.Key[4][i], a.BestIdx[i]};
}

class OpenEvaluation : public EvalTest {};

TEST_F(OpenEvaluation, TermsOfTheScore)
{
    const Horse two{1, plain("芝1600"), "55", "牡", "2"};
    const Horse veteran{1, {}, "57", "牡", "7"};
    auto aged = [&](const char* dist) {
        Horse h = veteran;
        h.runs = plain(dist);
        return h;
    };
    const Horse turfOnly{1, {{"20240505", "05", "芝1600", "80", "05"}, {"20240406", "05", "芝1600", "82", "05"}}};
    const Horse classCap{1, {{"20240505", "05", "芝1600", "90", "05", "+005", "", "", "", "005"},
                             {"20240406", "05", "芝1600", "84", "05", "+005", "", "", "", "999"}}};
    auto popular = [](const char* odds, const char* ninki) {
        return Horse{1, plain("芝1600"), "57", "牡", "5", odds, ninki};
    };
    auto young = [](const char* kind2) {
        return Horse{1, {{"20240406", "05", "芝1600", "**", "05", "+005", "", "", "", "005", "12"},
                         {"20240303", "05", "芝1600", "**", "05", "+005", "", "", "", "005", kind2}},
                     "57", "牡", "3"};
    };
    const Race kikka{.jyo = "08", .course = "芝3000", .joken = "999", .syubetu = "12", .jyuryo = "3", .md = "1020",
                     .grade = "A", .name = "菊花賞"};
    Race unnamed = kikka;
    unnamed.name = "";
    const Horse threeYearOld{1,
                             {{"20240922", "08", "芝2200", "**", "05"},
                              {"20240825", "04", "芝2000", "**", "05"},
                              {"20240714", "02", "芝1800", "**", "05"}},
                             "57", "牡", "3"};
    const Race juvenile{.joken = "999", .syubetu = "11", .jyuryo = "3", .md = "1228", .grade = "A"};
    auto at = [](Race r, const char* course, const char* grade) {
        r.course = course;
        r.grade = grade;
        return r;
    };
    Horse weighed{1, {}, "57", "牡", "5", "", "", "488"};
    for (const char* date : {"20240303", "20240204", "20240107", "20231210"})
        weighed.runs.push_back({date, "06", "芝1600", "80", "05", "+005", "", "", "480"});
    Race heavy01 = kOpen;
    heavy01.jyo = "01";
    heavy01.going = "重";
    Race older3 = kOpen;
    older3.syubetu = "13";
    Race weightForAge = kOpen;
    weightForAge.jyuryo = "3";

    const struct {
        const char* name;
        Race race;
        Horse horse;
        int out; // 0 score, 1-5 keys
        int want;
        bool oddAdd = false, bcdAdd = false, taiAdd = false;
    } cases[] = {
        {"菊花賞 after 2200 m at most: no distance term, named -5", kikka, threeYearOld, 0, key(-5, 1)},
        {"unnamed 3000 m race after 2200 m", unnamed, threeYearOld, 0, key(-4, 1)},
        {"two-year-olds at 2000 m after 1600 m", at(juvenile, "芝2000", "A"), two, 0, key(0, 1)},
        {"two-year-olds at 2000 m after 2200 m: shortest rule", at(juvenile, "芝2000", "A"),
         {1, plain("芝2200"), "55", "牡", "2"}, 0, key(-2, 1)},
        {"two-year-olds at 1400 m after 1200 m: a point per 60 m", at(juvenile, "芝1400", "A"),
         {1, plain("芝1200"), "55", "牡", "2"}, 0, key(-3, 1)},
        {"7-year-old, turf 2400 m", at(kOpen, "芝2400", "B"), aged("芝2400"), 0, key(-2, 1)},
        {"7-year-old, turf 3200 m grade A", at(kOpen, "芝3200", "A"), aged("芝3200"), 0, key(-2, 1)},
        {"7-year-old, turf 3200 m grade B", at(kOpen, "芝3200", "B"), aged("芝3200"), 0, key(0, 1)},
        {"7-year-old, dirt 2000 m", at(kOpen, "ダ2000", "C"), aged("ダ2000"), 0, key(-2, 1)},
        {"7-year-old, dirt 2100 m", at(kOpen, "ダ2100", "C"), aged("ダ2100"), 0, key(0, 1)},
        {"last run at A6", kOpen, {1, plain("芝1600", "A6")}, 0, key(-6, 1)},
        {"no past run: no overseas term", kOpen, {1, {}}, 0, key(-16, 1)},
        {"dirt grade C, turf runs only: ability 0", at(kOpen, "ダ1600", "C"), turfOnly, 0, key(0, 1)},
        {"dirt grade C, turf runs only: key 3 from no index", at(kOpen, "ダ1600", "C"), turfOnly, 3, key(-150, 1)},
        {"dirt grade E, turf runs only: blend without the cut", at(kOpen, "ダ1600", "E"), turfOnly, 0, key(82, 1)},
        {"dirt grade E, turf runs only: key 3 best of runs 1-3 less 5", at(kOpen, "ダ1600", "E"), turfOnly, 3,
         key(77, 1)},
        // Run 2 lies 306 days back, outside the year slots: slots 90, 90, 90 and H 90, held by
        // the course-and-distance best 70 of run 2 to (90 + 70) / 2.
        {"year slots reach 240 days", kOpen,
         {1, {{"20240505", "06", "芝1600", "90", "05"}, {"20230801", "05", "芝1600", "70", "05"}}}, 0, key(80, 1)},
        {"ability held to the best of this class", weightForAge, classCap, 0, key(84, 1)},
        {"ability of a handicap not held", kOpen, classCap, 0, key(88, 1)},
        {"popularity 4 at 12.0", kOpen, popular("12.0", "4"), 0, key(1 - 2, 1), true},
        {"popularity 4 at 11.9", kOpen, popular("11.9", "4"), 0, key(1, 1), true},
        {"popularity 5 at 12.0", kOpen, popular("12.0", "5"), 0, key(-2, 1), true},
        {"heavy going at 01, last run at today's distance", heavy01,
         {1, {{"20240505", "05", "芝1600", "**", "05"}, {"20240406", "06", "芝1800", "**", "05"}}}, 0, key(-1, 1),
         false, true},
        // Four runs of index 80 at 480 kg, today 488 kg: 8 kg over the heaviest.
        {"body-weight term", kOpen, weighed, 0, key(80 - 5, 1), false, false, true},
        {"3-year-old among older horses after 57 days", older3, young("12"), 0, key(2, 1)},
        {"3-year-old that met older horses in run 2", older3, young("13"), 0, key(0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOddAdd = c.oddAdd;
        gBcdAdd = c.bcdAdd;
        gTaiAdd = c.taiAdd;
        fill(QStringLiteral("frRcSel"), {c.horse});
        evaluate(QStringLiteral("frRcSel"), c.race);
        EXPECT_EQ(outputs(0)[size_t(c.out)], c.want);
    }
}

TEST_F(OpenEvaluation, WorkedExampleAndItsKeys)
{
    // A 5-year-old colt carrying 58 kg; five turf runs in open races (class index: level 99 of
    // an open race at the main courses, +2 for 57 kg, the place and margin terms), newest first:
    //   2024-05-05 東京 1600 m  I 90  3rd +0.2  C 100   (28 days back)
    //   2024-04-06 阪神 1600 m  I 88  2nd +0.1  C 101   (57)
    //   2024-03-03 中山 1800 m  I 85  5th +0.5  C 100   (91)
    //   2023-11-19 京都 1600 m  I 92  1st -0.2  C 102   (196)
    //   2023-06-04 東京 1600 m  I 86  4th +0.4  C 100   (364)
    auto run = [](const char* date, const char* jyo, const char* dist, const char* sg, const char* place,
                  const char* diff) { return Past{date, jyo, dist, sg, place, diff, "", "", "", "999", "14", "E"}; };
    const Horse colt{3,
                     {run("20240505", "05", "芝1600", "90", "03", "+002"), run("20240406", "09", "芝1600", "88", "02", "+001"),
                      run("20240303", "06", "芝1800", "85", "05", "+005"), run("20231119", "08", "芝1600", "92", "01", "-002"),
                      run("20230604", "05", "芝1600", "86", "04", "+004")},
                     "58"};
    Race setWeights = kOpen;
    setWeights.jyuryo = "4";
    Race specialWeights = setWeights;
    specialWeights.jyuryo = "2";
    specialWeights.grade = "B";
    Race gradeC = setWeights;
    gradeC.grade = "C";
    Race chukyo = setWeights;
    chukyo.jyo = "07";
    const struct {
        const char* name;
        Race race;
        std::vector<int> want; // score, keys 1-5 (the value before its addend), best index
    } cases[] = {
        // Year slots 90, 88, 85: H 90 (the blend, held by the course-and-distance best 90), A 90;
        // W -1 (58 kg under set weights). Z = (mean of slots 1-2 89 + 90) / 2 = 89.5 -> 90;
        // Y3 = (90 + best of the year 92) / 2 = 91. F5 = (90 + 88.2) x 10 + 92 x 5 = 2242.
        // K: class indexes 102 over runs 1-5 and 101 over runs 1-3, 102 - slot 1 (90) > 3, so
        // (102 + 101) / 2 -> 102, then 12 above the course-and-distance best 90: (102 + 90) / 2.
        {"grade A, set weights", setWeights, {89, 89, 89, 90, 2242, 96, 92}},
        // Special weights in grade B: W -3; K from the indexes: 92 (92 - 90 within 3 of run
        // 1-3's best and of slot 1), 2 above the course-and-distance best.
        {"grade B, special weights", specialWeights, {87, 87, 87, 88, 2242, 92, 92}},
        // Grade C: F5 = (latest 90 + best of runs 1-2 90) / 2 x 5 + 90 x 20 = 2250.
        {"grade C, set weights", gradeC, {89, 89, 89, 90, 2250, 96, 92}},
        // 中京, a small course: Z = (90 + best recent 92) / 2 -> 91; K margin 10: still the mean
        // 102, and no course-and-distance step.
        {"small course", chukyo, {89, 89, 90, 90, 2242, 102, 92}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(QStringLiteral("frRcSel"), {colt});
        evaluate(QStringLiteral("frRcSel"), c.race);
        std::vector<int> want;
        for (size_t k = 0; k < 6; ++k)
            want.push_back(key(c.want[k], 3));
        want.push_back(c.want[6]);
        EXPECT_EQ(outputs(0), want);
        EXPECT_EQ(gWorkInterval[0], 28);
    }
}

TEST_F(OpenEvaluation, NearDistanceRuleDoesNotDependOnTheRunnerBefore)
{
    // Runs 1-3 on dirt, so no three-run form on turf; run 4 at 2000 m (80), run 5 at today's
    // 1600 m (90). Five-run form: latest 80, best 90, mean 85, so (80 + 85) x 10 + 90 x 5 = 2100;
    // the near-distance latest 90 is 10 above, and its mean 90 above -150: F5 = (90 + 85) x 10 +
    // 90 x 5 = 2200, whatever the runner before had as its three-run mean.
    const Horse x = withoutThreeRunForm();
    const Horse strong = strongThreeRunForm();
    Race race;
    race.joken = "999";
    race.grade = "A";
    for (const auto& field : {std::vector<Horse>{x}, std::vector<Horse>{strong, x}}) {
        fill(QStringLiteral("frRcSel"), field);
        evaluate(QStringLiteral("frRcSel"), race);
        EXPECT_EQ(gWorkKey4[int(field.size()) - 1], key(2200, 2)) << field.size();
    }
}

} // namespace eval_open_test
