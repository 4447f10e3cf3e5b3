// Evaluation of central flat races over runner arrays filled directly from hand-written rows.
#include "eval_fixture.h"

namespace {

// Runs without an index at 中山 芝: the ability term is 0, so the score shows the other terms.
std::vector<Past> plainRuns(const char* dist, const char* latest = "20240303")
{
    // The latest date is a parameter so that a case can bring the last run closer to race day:
    // "20240407" is 7 days before the 0414 race the CK path below also uses.
    return {{latest, "06", dist, "**", "05"}, {"20240204", "06", dist, "**", "05"}, {"20240107", "06", dist, "**", "05"}};
}

// Four runs of index 80 at 中山 芝1600 within the year, 480 kg: ability term 80.
std::vector<Past> indexedRuns(const char* w1 = "480", const char* w2 = "480")
{
    // The ninth field is the body weight: w1 goes to the latest run only and w2 to the three older
    // ones, so weighed("470", "490", "484") has a latest 470 and a heaviest 490.
    return {{"20240303", "06", "芝1600", "80", "05", "+005", "", "", w1},
            {"20240204", "06", "芝1600", "80", "05", "+005", "", "", w2},
            {"20240107", "06", "芝1600", "80", "05", "+005", "", "", w2},
            {"20231210", "06", "芝1600", "80", "05", "+005", "", "", w2}};
}

// Adds to the shared fixture a writer for the CK record that the surface checks read.
class Evaluation : public EvalTest {
protected:
    // Stores the runner's CK line with its record in dirt races at racecourse 06.
    static void storeDirtStarts(const char* counts)
    {
        // The file is removed first because append adds to it, and each case must see only its own
        // record.
        const QString path = Mk_CK_Path(QStringLiteral("2024"), QStringLiteral("0414"), QStringLiteral("06"));
        QFile::remove(path);
        RecordBuilder b(CK_Layout());
        // KettoNum 2019100001 is the same number given to horse 1 in the UM record of
        // MaidenFallback.
        b.set("Year", "2024").set("MonthDay", "0414").set("JyoCD", "06").set("Kaiji", "02").set("Nichiji", "08")
            .set("RaceNum", "11").set("KettoNum", "2019100001").set("Uma_JyoDart", counts);
        append(path, b.bytes().mid(2));
    }
};

// Both window ids get the same two runners and must give identical arrays, so the card set and the
// work set are filled and evaluated alike.
TEST_F(Evaluation, WorkedExampleInEitherSet)
{
    const Horse colt{3,
                     {{"20240317", "06", "芝1600", "88", "04", "+003"},
                      {"20240218", "05", "芝1800", "85", "02", "+001"},
                      {"20240107", "06", "芝1600", "90", "01", "-002", "30", "25"}}};
    const Horse newcomer{5, {}};
    for (const QString& id : {QStringLiteral("frmMain"), QStringLiteral("frRcSel")}) {
        SCOPED_TRACE(id.toStdString());
        fill(id, {colt, newcomer});
        evaluate(id, Race{});
        const RaceArrays& a = raceArrays(id);
        // The last two digits of each value are 100 minus the horse number: 97 for horse 3, 95 for
        // horse 5.
        EXPECT_EQ(a.Score, QList<int>({3088097, 2984095}));
        EXPECT_EQ(a.Key[0], QList<int>({5187097, 1500095}));
        EXPECT_EQ(a.Key[1], a.Key[0]);
        EXPECT_EQ(a.Key[2], QList<int>({5197097, 1500095}));
        EXPECT_EQ(a.Key[3], a.Key[2]);
        EXPECT_EQ(a.Key[4], QList<int>({3097097, 2834095}));
        // Horse 5 has no runs, so its best index is -150 and its interval -1, as for the runner
        // without runs in the local test.
        EXPECT_EQ(a.BestIdx, QList<int>({88, -150}));
        // 28 is the gap from the latest run on 2024-03-17 to race day 2024-04-14.
        EXPECT_EQ(a.Interval, QList<int>({28, -1}));
    }
}

// Chooses which single output a Case checks.
enum class Out { Score, Key3, Best };

int output(Out o, int i)
{
    const RaceArrays& a = gWorkSet;
    return o == Out::Score ? a.Score[i] : o == Out::Key3 ? a.Key[2][i] : a.BestIdx[i];
}

// The three flags default to off, so a case states only the switch it tests.
struct Case {
    const char* name;
    Race race;
    Horse horse;
    Out out;
    int want;
    bool oddAdd = false, taiAdd = false, bcdAdd = false;
};

// Every case sets all three switches, so a switch turned on by one case is off again in the next.
void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gOddAdd = c.oddAdd;
        gTaiAdd = c.taiAdd;
        gBcdAdd = c.bcdAdd;
        // Each case fills a field of one runner, so only index 0 is checked.
        fill(QStringLiteral("frRcSel"), {c.horse});
        evaluate(QStringLiteral("frRcSel"), c.race);
        EXPECT_EQ(output(c.out, 0), c.want);
    }
}

// Cases of the default race, a 1600 m turf race, change one input at a time, so that each expected
// value isolates a single term.
TEST_F(Evaluation, TermsOfTheScore)
{
    Race r1900;
    r1900.course = "芝1900";
    Race r1200;
    r1200.course = "芝1200";
    Race setWeights;
    setWeights.jyuryo = "4";
    Race weightForAge;
    weightForAge.jyuryo = "3";
    Race fillies = setWeights;
    fillies.kigo = "020";
    // With runs at 1600 m there is no distance term: 1900 m after 1600 m costs 1 and after 1700 m
    // nothing. Under set weights 57.5 kg gives -1 and 54 kg +1, and the fillies race (kigo 020)
    // takes the 57.5 kg term away. LsBaba 20 lowers the best index 90 to 87, while 19 leaves it at
    // 90.
    runCases({
        {"no runs on 1600 m", {}, {1, {}}, Out::Score, key(-16, 1)},
        {"1900 m after 1600 m", r1900, {1, plainRuns("芝1600")}, Out::Score, key(-1, 1)},
        {"1900 m after 1700 m", r1900, {1, plainRuns("芝1700")}, Out::Score, key(0, 1)},
        {"1200 m after 1600 m and 1400 m", r1200, {1, {{"20240303", "06", "芝1600", "**", "05"},
                                                       {"20240204", "06", "芝1400", "**", "05"}}},
         Out::Score, key(-2, 1)},
        {"57.5 kg, set weights", setWeights, {1, plainRuns("芝1600"), "57.5"}, Out::Score, key(-1, 1)},
        {"54 kg, set weights", setWeights, {1, plainRuns("芝1600"), "54"}, Out::Score, key(1, 1)},
        {"56 kg, weight for age", weightForAge, {1, plainRuns("芝1600"), "56"}, Out::Score, key(0, 1)},
        {"62 kg, weight for age", weightForAge, {1, plainRuns("芝1600"), "62"}, Out::Score, key(-3, 1)},
        {"fillies race, 57.5 kg", fillies, {1, plainRuns("芝1600"), "57.5"}, Out::Score, key(0, 1)},
        {"turf correction, LsBaba 20", {}, {1, {{"20240303", "06", "芝1700", "90", "02", "+001", "30", "20"}}},
         Out::Best, 87},
        {"no turf correction, LsBaba 19", {}, {1, {{"20240303", "06", "芝1700", "90", "02", "+001", "30", "19"}}},
         Out::Best, 90},
        {"ability from four runs at 80", {}, {1, indexedRuns()}, Out::Score, key(80, 1)},
    });
}

TEST_F(Evaluation, Switches)
{
    Race r1900;
    r1900.course = "芝1900";
    Race tokyoHeavy;
    tokyoHeavy.jyo = "05";
    tokyoHeavy.going = "重";
    Race tokyoGood = tokyoHeavy;
    tokyoGood.going = "良";
    Race sapporoHeavy = tokyoHeavy;
    sapporoHeavy.jyo = "01";
    Race class10;
    class10.joken = "010";
    // Today 484 kg and 480 kg at the last run, which came 7 days before race day.
    const Horse heavier{1, plainRuns("芝1600", "20240407"), "57", "牡", "5", "", "", "484", "480"};
    auto popular = [](const char* odds, const char* ninki) {
        return Horse{1, plainRuns("芝1600"), "57", "牡", "5", odds, ninki};
    };
    auto weighed = [](const char* w1, const char* w2, const char* today) {
        return Horse{1, indexedRuns(w1, w2), "57", "牡", "5", "", "", today};
    };
    // The odds term turns on a boundary: 3.7 passes for popularity 1 and 3.8 does not, 10.0 passes
    // for popularity 4 and 9.9 does not. The body-weight term needs gTaiAdd, and the heavy-going
    // term needs gBcdAdd, a 05 course and heavy going. At 1800 m after 1600 m it adds -3 to the -2
    // of the distance term.
    runCases({
        {"popularity 1 at 3.7", {}, popular("3.7", "1"), Out::Score, key(3, 1), true},
        {"popularity 1 at 3.8", {}, popular("3.8", "1"), Out::Score, key(2, 1), true},
        {"popularity 1 at 3.7, switch off", {}, popular("3.7", "1"), Out::Score, key(0, 1)},
        {"popularity 1 with a distance term", r1900, popular("3.7", "1"), Out::Score, key(-1, 1), true},
        {"popularity 3", {}, popular("5.0", "3"), Out::Score, key(1, 1), true},
        {"popularity 5 at 25.0", {}, popular("25.0", "5"), Out::Score, key(-10, 1), true},
        {"popularity 4 at 10.0", {}, popular("10.0", "4"), Out::Score, key(-2, 1), true},
        {"popularity 4 at 9.9", {}, popular("9.9", "4"), Out::Score, key(0, 1), true},
        {"4 kg heavier 7 days on, class 5", {}, heavier, Out::Score, key(4, 1), false, true},
        {"4 kg heavier 7 days on, class 10", class10, heavier, Out::Score, key(-3, 1), false, true},
        {"4 kg heavier 7 days on, switch off", {}, heavier, Out::Score, key(-3, 1)},
        {"8 kg over the heaviest", {}, weighed("480", "480", "488"), Out::Score, key(75, 1), false, true},
        {"14 kg over the latest", {}, weighed("470", "490", "484"), Out::Score, key(76, 1), false, true},
        {"8 kg over the heaviest, switch off", {}, weighed("480", "480", "488"), Out::Score, key(80, 1)},
        {"heavy going at 05, last run at today's distance", tokyoHeavy, {1, indexedRuns()}, Out::Score,
         key(79, 1), false, false, true},
        {"heavy going at 05, 1800 m after 1600 m", {"05", "芝1800", "重"}, {1, indexedRuns()}, Out::Score,
         key(80 - 2 - 3, 1), false, false, true},
        {"good going at 05", tokyoGood, {1, indexedRuns()}, Out::Score, key(80, 1), false, false, true},
        {"heavy going at 01", sapporoHeavy, {1, indexedRuns()}, Out::Score, key(80, 1), false, false, true},
    });
}

// A maiden falls back on its sire's points from last year's support file, so a UM record first
// ties horse 1 to the sire name that the file lists.
TEST_F(Evaluation, MaidenFallback)
{
    // Horse 1's sire in the support file of 2023: wins and seconds on turf and at 1500-1899 m.
    gFileDir = tmp.path() + QStringLiteral("file/");
    RecordBuilder um(UM_Layout());
    um.set("DataKubun", "1").set("MakeDate", "20240101").set("KettoNum", "2019100001")
        .set("Ketto3InfoBamei1", u8("父馬一")).set("Ketto3InfoBamei5", u8("母父一"));
    // ASSERT stops the test when the record is refused, since no case could then reach the sire.
    ASSERT_TRUE(Set_UM_Rec(um.bytes(), int(um.bytes().size()), gUMRec));
    UmamasADD();
    auto sirePoints = [&](const char* group) {
        const QByteArray zero = "000000000";
        // One line: the sire name in Shift_JIS padded to 36 bytes, then nine 9-byte groups, where
        // the first and fourth carry the points.
        writeBytes(gFileDir + QStringLiteral("shbdat/2023sbum.txt"),
                   Pad_Ansi_Right(Cnv_Uni_SJIS(u8("父馬一")), 36) + group + zero + zero + group + zero + zero + zero
                       + zero + "\r\n");
    };
    // The directory must exist before sirePoints writes; the lambda is defined above but only
    // called in the loop.
    QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
    Race maiden;
    maiden.joken = "703";
    maiden.syubetu = "12";
    Race older = maiden;
    older.syubetu = "13";
    const struct {
        const char* name;
        Race race;
        const char* group; // 10 + 5 twice: 15 points; 10 + 4 twice: 14
        bool oddAdd;
        const char* ninki;
        // 15 points are enough on their own (F5 25 x 85, best 85). 14 points need the odds setting
        // and popularity 3, not 6. The older horses' race (syubetu 13) gets no fallback, leaving
        // F5 -1500 and best -150.
        int F5, best;
    } cases[] = {
        {"15 points", maiden, "100500000", false, "", 25 * 85, 85},
        {"14 points", maiden, "100400000", false, "3", -1500, -150},
        {"14 points, popularity 3", maiden, "100400000", true, "3", 25 * 83, 83},
        {"14 points, popularity 6", maiden, "100400000", true, "6", -1500, -150},
        {"15 points, older horses' race", older, "100500000", false, "", -1500, -150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sirePoints(c.group);
        gOddAdd = c.oddAdd;
        fill(QStringLiteral("frRcSel"), {{1, plainRuns("芝1600"), "57", "牡", "3", "", c.ninki}});
        evaluate(QStringLiteral("frRcSel"), c.race);
        EXPECT_EQ(gWorkKey3[0], key(c.F5, 1));
        EXPECT_EQ(gWorkBestIdx[0], c.best);
        EXPECT_EQ(gWorkKey5[0], key(c.best, 1)) << "the class value falls back to the best index";
    }
}

TEST_F(Evaluation, EqualValuesRankTheLowerHorseNumberFirst)
{
    const std::vector<Past> runs = {{"20240317", "06", "芝1600", "88", "04"}, {"20240218", "06", "芝1600", "85", "02"}};
    fill(QStringLiteral("frRcSel"), {{4, runs}, {7, runs}});
    evaluate(QStringLiteral("frRcSel"), Race{});
    EXPECT_EQ(gWorkScore[0] - gWorkScore[1], 3);
    for (const QList<int>& k : gWorkSet.Key)
        EXPECT_EQ(k[0] - k[1], 3);
}

// The routine follows from the course, the joken and the racecourse code: 障 gives Sho, 701 and 702
// give Shinba, and 999 at a central course gives Open. Codes 11 and 99 give Chi, while 00, 100 and
// A6 give None.
TEST_F(Evaluation, Dispatch)
{
    const struct {
        const char *jyo, *course, *joken;
        EvalRoutine want;
    } cases[] = {
        {"06", "芝1600", "005", EvalRoutine::Chu},  {"10", "ダ1000", "703", EvalRoutine::Chu},
        {"06", "障3000", "005", EvalRoutine::Sho},  {"06", "障3000", "701", EvalRoutine::Sho},
        {"06", "芝1600", "701", EvalRoutine::Shinba}, {"01", "ダ1000", "702", EvalRoutine::Shinba},
        {"05", "芝2400", "999", EvalRoutine::Open}, {"11", "ダ1400", "999", EvalRoutine::Chi},
        {"99", "芝1600", "005", EvalRoutine::Chi},  {"00", "芝1600", "005", EvalRoutine::None},
        {"100", "芝1600", "005", EvalRoutine::None}, {"A6", "芝1600", "005", EvalRoutine::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.course + " " + c.joken);
        EXPECT_EQ(evalRoutineOf(QString::fromLatin1(c.jyo), u8(c.course), QString::fromLatin1(c.joken)), c.want);
    }

    // Racecourses 0 and 100 write nothing.
    for (const char* jyo : {"00", "100"}) {
        fill(QStringLiteral("frRcSel"), {{1, plainRuns("芝1600")}});
        // These are preset to 7 so that any write by evaluate would show.
        gWorkScore[0] = gWorkKey5[0] = gWorkBestIdx[0] = 7;
        Race r;
        r.jyo = jyo;
        evaluate(QStringLiteral("frRcSel"), r);
        EXPECT_EQ(gWorkScore[0], 7) << jyo;
        EXPECT_EQ(gWorkKey5[0], 7) << jyo;
        EXPECT_EQ(gWorkBestIdx[0], 7) << jyo;
        EXPECT_EQ(gWorkInterval[0], -1) << jyo;
    }
}

// The CK record decides whether the other surface may stand in for the five-run form.
TEST_F(Evaluation, FiveRunFormFromTheOtherSurface)
{
    // Turf runs only, on a dirt race: mean 82.5 and best 85 of the other surface give
    // (85 + 82.5) x 10 + 85 x 5 = 2100 unless the horse has started on dirt at this racecourse.
    Race dirt;
    dirt.course = "ダ1200";
    const struct {
        const char* counts; // Uma_JyoDart, or null for no CK line
        int want;
    } cases[] = {{nullptr, 2100}, {"000000000000000000", 2100}, {"000000000000000001", -1500}, {"001000000000000000", -1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts ? c.counts : "no CK line");
        if (c.counts)
            storeDirtStarts(c.counts);
        fill(QStringLiteral("frRcSel"),
             {{1, {{"20240303", "06", "芝1600", "80", "05"}, {"20240204", "06", "芝1600", "85", "05"}}}});
        evaluate(QStringLiteral("frRcSel"), dirt);
        EXPECT_EQ(gWorkKey3[0], key(c.want, 1));
        EXPECT_EQ(gWorkKey4[0], key(c.want, 1));
    }
}

TEST_F(Evaluation, NearDistanceRuleDoesNotDependOnTheRunnerBefore)
{
    // Runs 1-3 on dirt, so no three-run form on turf; run 4 at 2000 m (80), run 5 near today's
    // 1600 m (90). Five-run form: latest 80, best 90, mean 85; the near-distance latest 90 is 10
    // above, so F5 = (90 + 85) x 10 + 90 x 5 = 2200 whatever the runner before had.
    const Horse x = withoutThreeRunForm();
    const Horse strong = strongThreeRunForm();
    const Horse weak{1, {{"20240303", "06", "芝1600", "50", "05"}, {"20240204", "06", "芝1600", "50", "05"}}};
    // The runner under test always comes last, with a strong or a weak runner before it in two of
    // the fields, so index size - 1 is checked.
    for (const auto& field : {std::vector<Horse>{x}, std::vector<Horse>{strong, x}, std::vector<Horse>{weak, x}}) {
        fill(QStringLiteral("frRcSel"), field);
        evaluate(QStringLiteral("frRcSel"), Race{});
        const int i = int(field.size()) - 1;
        EXPECT_EQ(gWorkKey3[i], key(2200, 2)) << field.size();
        EXPECT_EQ(gWorkKey4[i], key(2200, 2)) << field.size();
    }
}

} // namespace
