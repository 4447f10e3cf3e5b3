// The race history of the horse window: the runs listed from the race index, the row of a run with
// its race name, status and weight texts, and the chain of index formulas per kind of run.
#include "details_fixture.h"

#include "rating/globals.h"
#include "support/recording_formulas.h"

namespace uma_rireki_test {

constexpr const char* kHorse = "2019104567";

// A central flat run of 2024-05-05 at 東京, race 11, turf 1600 m, with a time and a closing time.
RirekiRun centralRun()
{
    // Every field is given the fixed-width text a stored run carries, so each case below needs to
    // change only the fields it is about; the row test shows how these texts come out, e.g. Futan
    // 575 as 57.5, HaronTimeL3 338 with RaceHaronTimeL3 345 as 33.8(34.5), and ZogenFugo + with
    // ZogenSa 004 as +4.
    RirekiRun r;
    r.yyyymmdd = QStringLiteral("20240505");
    r.Year = QStringLiteral("2024");
    r.MonthDay = QStringLiteral("0505");
    r.DataKubun = QStringLiteral("7");
    r.IJyoCD = QStringLiteral("0");
    r.JyoCD = QStringLiteral("05");
    r.RaceNum = QStringLiteral("11");
    r.Umaban = QStringLiteral("07");
    r.KakuteiJyuni = QStringLiteral("03");
    r.NyusenJyuni = QStringLiteral("03");
    r.Ninki = QStringLiteral("02");
    r.KisyuRyakusyo = u8("騎手一");
    r.KisyuCode = QStringLiteral("01111");
    r.KigoCD = QStringLiteral("A00");
    r.Time = QStringLiteral("1335");
    r.TimeDiff = QStringLiteral("0003");
    r.Futan = QStringLiteral("575");
    r.BaTaijyu = QStringLiteral("480");
    r.ZogenFugo = QStringLiteral("+");
    r.ZogenSa = QStringLiteral("004");
    r.Jyuni2c = QStringLiteral("03");
    // A corner place of 00 is shown as ** between the others: Jyuni2c 03, Jyuni3c 00 and Jyuni4c
    // 02 give the corner cell 03**02.
    r.Jyuni3c = QStringLiteral("00");
    r.Jyuni4c = QStringLiteral("02");
    r.HaronTimeL3 = QStringLiteral("338");
    r.SyussoTosu = QStringLiteral("18");
    r.TenkoCD = QStringLiteral("1");
    r.GradeCD = QStringLiteral("A");
    r.Ryakusyo6 = u8("ダービー");
    r.Ryakusyo10 = u8("日本ダービー");
    r.SyubetuCD = QStringLiteral("12");
    r.JyokenCD5 = QStringLiteral("999");
    r.SibaBabaCD = QStringLiteral("1");
    r.DirtBabaCD = QStringLiteral("2");
    r.RaceHaronTimeL3 = QStringLiteral("345");
    r.Kyori = QStringLiteral("1600");
    r.TrackCD = QStringLiteral("11");
    r.trackDist = u8("芝1600");
    r.going = u8("良");
    return r;
}

// Resets the three global switches both before and after each test, so a case that turns one on
// cannot leak into a later test that reads them.
class RirekiChainTest : public ::testing::Test {
protected:
    void SetUp() override { gBbdCmp = gCmpChuIdx = gCmpChiIdx = false; }
    void TearDown() override { gBbdCmp = gCmpChuIdx = gCmpChiIdx = false; }
    // Records each formula call with its arguments in calls and answers it from results by formula
    // name; the tests compare calls to check both the order of the chain and which formulas were
    // skipped.
    RecordingFormulas f;
};

TEST_F(RirekiChainTest, FormulaOfEachKindOfRunAndSwitch)
{
    // Arguments Calc_RwIdx_Cls is expected to receive, taken from centralRun's fields in the order
    // the code passes them; three cases share this list.
    const QList<const char*> rwCls = {"2024", "0505", "05", "11", "芝1600", "1335", "03", "0003", "575", "11", "12",
                                      "999",  "A",    "A00", "ダービー"};
    // Builds an expected FormulaCall from literals, converting each argument from UTF-8 so
    // Japanese texts compare equal to what the chain passes.
    const auto call = [](const char* name, const QList<const char*>& args) {
        FormulaCall c{QString::fromLatin1(name), {}};
        for (const char* a : args)
            c.args << u8(a);
        return c;
    };
    struct Case {
        const char* what;
        std::function<void(RirekiRun&)> change;
        bool bbdCmp, chuIdx, chiIdx;
        QMap<QString, QString> results; // by formula; "**" for any other
        QList<FormulaCall> calls;
        // Expected texts of the four RirekiIdx fields for the case.
        const char *pace, *l3f, *rw, *ls;
    };
    // Answers for the standard-time path: Get_Baba_Val answers "+05 -02 ", and the calls below
    // show its first part +05 going to Calc_RwIdx_Std and its second part -02 going to
    // Calc_LsIdx_Std.
    const QMap<QString, QString> std = {{"Get_Baba_Val", "+05 -02 "}, {"Calc_RwIdx_Std", "95"},
                                        {"Calc_LsIdx_Std", "101"}};
    // The rw text is three wide and right-aligned (95 shows as " 95", 100 as "100"). When
    // Get_Baba_Val has no answer it returns **, so Calc_RwIdx_Std is called with ** and
    // Calc_LsIdx_Std with an empty track value. A Time of 0000 makes the chain call no formula at
    // all, and a closing time of 000 or 0 skips the pace formula and shows --.- for both pace and
    // l3f.
    const Case cases[] = {
        {"no time", [](RirekiRun& r) { r.Time = QStringLiteral("0000"); }, false, false, false, std, {},
         "--.-", "--.-", "**", "--"},
        {"central, standard-time method", {}, false, false, false, std,
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"05", "芝1600", "1335", "575", "999", "A00", "+05"}),
          call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"}),
          call("Calc_LsIdx_Std", {"05", "芝1600", "1335", "338", "575", "0003", "999", "A00", "-02"})},
         "35.8", "33.8", " 95", "101"},
        {"central without a closing time", [](RirekiRun& r) { r.HaronTimeL3 = QStringLiteral("000"); }, false, false,
         false, std,
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"05", "芝1600", "1335", "575", "999", "A00", "+05"})},
         "--.-", "--.-", " 95", "--"},
        {"final result the standard time cannot rate: class method",
         {}, false, false, false, {{"Calc_RwIdx_Cls", "88"}},
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"05", "芝1600", "1335", "575", "999", "A00", "**"}),
          call("Calc_RwIdx_Cls", rwCls), call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"}),
          call("Calc_LsIdx_Std", {"05", "芝1600", "1335", "338", "575", "0003", "999", "A00", ""})},
         "35.8", "33.8", " 88", "**"},
        {"not final: no class method", [](RirekiRun& r) { r.DataKubun = QStringLiteral("6"); }, false, false, false,
         {{"Calc_RwIdx_Cls", "88"}},
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"05", "芝1600", "1335", "575", "999", "A00", "**"}),
          call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"}),
          call("Calc_LsIdx_Std", {"05", "芝1600", "1335", "338", "575", "0003", "999", "A00", ""})},
         "35.8", "33.8", " **", "**"},
        {"track values from the race itself", [](RirekiRun& r) { r.HaronTimeL3.clear(); }, true, false, false,
         {{"Calc_Baba_Race", "+09 -02 T"}, {"Calc_RwIdx_Std", "100"}},
         {call("Calc_Baba_Race", {"2024", "0505", "05", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"05", "芝1600", "1335", "575", "999", "A00", "+09"})},
         "--.-", "--.-", "100", "--"},
        {"central, class method", {}, false, true, false, {{"Calc_RwIdx_Cls", "97"}, {"Calc_LsIdx_Cls", "99"}},
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}), call("Calc_RwIdx_Cls", rwCls),
          call("Calc_LsIdx_Cls", {"2024", "0505", "05", "11", "芝1600", "1335", "338", "03", "0003", "575", "11",
                                  "12", "999", "A", "A00", "ダービー", "良"}),
          call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"})},
         "35.8", "33.8", " 97", "99"},
        {"class method keeps its closing index without a closing time",
         [](RirekiRun& r) { r.HaronTimeL3 = QStringLiteral("0"); }, false, true, false,
         {{"Calc_RwIdx_Cls", "97"}, {"Calc_LsIdx_Cls", "99"}},
         {call("Get_Baba_Val", {"20240505", "05", "11", "芝1600"}), call("Calc_RwIdx_Cls", rwCls),
          call("Calc_LsIdx_Cls", {"2024", "0505", "05", "11", "芝1600", "1335", "0", "03", "0003", "575", "11",
                                  "12", "999", "A", "A00", "ダービー", "良"})},
         "--.-", "--.-", " 97", "99"},
        {"obstacle",
         [](RirekiRun& r) {
             // TrackCD 51 with a 障 course switches to the obstacle formulas; there is no
             // Get_Baba_Val call and no closing index, and HaronTimeL3 140 is shown as 14.0.
             r.TrackCD = QStringLiteral("51");
             r.trackDist = u8("障3000");
             r.HaronTimeL3 = QStringLiteral("140");
         },
         false, true, true, {{"Calc_RwIdx_Sho", "75"}},
         {call("Calc_RwIdx_Sho", {"2024", "0505", "05", "11", "1335", "障3000", "575", "12", "999", "A", "A00",
                                  "ダービー"}),
          call("Calc_PaceTime_Sho", {"1335", "障3000", "140", "6"})},
         "35.8", "14.0", " 75", "--"},
        {"overseas",
         [](RirekiRun& r) {
             // With DataKubun B and a C0 place only Calc_RwIdx_Kai is called, so pace and l3f stay
             // --.- although the run has a closing time; its answer 105 is shown as it is.
             r.DataKubun = QStringLiteral("B");
             r.JyoCD = QStringLiteral("C0");
         },
         false, true, true, {{"Calc_RwIdx_Kai", "105"}},
         {call("Calc_RwIdx_Kai", {"C0", "芝1600", "575", "03", "0003", "A", "999"})}, "--.-", "--.-", "105", "--"},
        {"overseas rated 0",
         [](RirekiRun& r) {
             // Same overseas run, but Calc_RwIdx_Kai answers " 0", and a zero rating is shown as
             // **.
             r.DataKubun = QStringLiteral("B");
             r.JyoCD = QStringLiteral("C0");
         },
         false, false, false, {{"Calc_RwIdx_Kai", " 0"}},
         {call("Calc_RwIdx_Kai", {"C0", "芝1600", "575", "03", "0003", "A", "999"})}, "--.-", "--.-", "**", "--"},
        {"local, standard time first", [](RirekiRun& r) { r.JyoCD = QStringLiteral("44"); }, false, false, false,
         {{"Get_Baba_Val", "-03"}, {"Calc_RwIdx_Chi", "70"}},
         {call("Get_Baba_Val", {"20240505", "44", "11", "芝1600"}),
          call("Calc_RwIdx_Std", {"44", "芝1600", "1335", "575", "999", "A00", "-03"}),
          call("Calc_RwIdx_Chi", {"2024", "0505", "44", "11", "1335", "芝1600", "575", "12", "999", "A", "A00",
                                  "ダービー"}),
          call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"})},
         "35.8", "33.8", " 70", "--"},
        {"local, class method", [](RirekiRun& r) { r.JyoCD = QStringLiteral("44"); }, true, true, true,
         {{"Calc_RwIdx_Chi", "70"}},
         {call("Calc_RwIdx_Chi", {"2024", "0505", "44", "11", "1335", "芝1600", "575", "12", "999", "A", "A00",
                                  "ダービー"}),
          call("Calc_PaceTime_Flat", {"1335", "芝1600", "338", "6"})},
         "35.8", "33.8", " 70", "--"},
    };
    // Each case starts from a fresh centralRun and an empty call list, so neither a field change
    // nor earlier calls carry over into the next case.
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's text.
        SCOPED_TRACE(c.what);
        RirekiRun r = centralRun();
        if (c.change)
            c.change(r);
        gBbdCmp = c.bbdCmp;
        gCmpChuIdx = c.chuIdx;
        gCmpChiIdx = c.chiIdx;
        f.calls.clear();
        f.results = c.results;
        const RirekiIdx x = Calc_Rireki_Idx(f, r);
        // Compares the whole list, so a missing, extra or reordered call, or a changed argument,
        // fails the case.
        EXPECT_EQ(f.calls, c.calls);
        EXPECT_EQ(x.pace, u8(c.pace));
        EXPECT_EQ(x.l3f, u8(c.l3f));
        EXPECT_EQ(x.rw, u8(c.rw));
        EXPECT_EQ(x.ls, u8(c.ls));
    }
}

TEST_F(RirekiChainTest, EarlyPaceTheFormulaCannotGiveShowsNoTime)
{
    f.pace = -150; // a course too short for the formula
    // Enough answers for the central chain to reach Calc_PaceTime_Flat, whose negative pace must
    // be shown as --.-.
    f.results = {{"Get_Baba_Val", "+05 -02 "}, {"Calc_RwIdx_Std", "95"}};
    EXPECT_EQ(Calc_Rireki_Idx(f, centralRun()).pace, u8("--.-"));
}

TEST_F(RirekiChainTest, RowCellsStatusAndWeight)
{
    f.results = {{"Get_Baba_Val", "+05 -02 "}, {"Calc_RwIdx_Std", "95"}, {"Calc_LsIdx_Std", "101"}};
    // The row has 25 columns: 0 date, 1 racecourse, 2 race number, 3 weather, 4 race name, 5 date
    // plus JyoCD plus RaceNum, 6 runners, 7 horse number, 8 favourite, 9 place, 10 jockey, 11
    // course, 12 going, 13 time, 14 margin, 15 weight carried, 16 pace, 17 closing time with the
    // race's in brackets, 18 corners, 19 body weight, 20 its change, 21 rw, 22 ls, 23 jockey code,
    // 24 record mark.
    const QStringList normal = Mk_Rireki_Row(f, centralRun());
    const QStringList expected = {"20240505", "東京",  "11",    "晴",   "ダービー [G1]", "202405050511", "18",
                                  "07",       "02",    "03",    "騎手一", "芝1600",   "良",  "1335",
                                  "0003",     "57.5",  "35.8",  "33.8(34.5)", "03**02", "480",  "+4",
                                  " 95",      "101",   "01111", ""};
    EXPECT_EQ(normal, expected);

    struct Status {
        const char* IJyoCD;
        const char* cells; // columns 8, 9, 13, 14, 16, 17, 18, 19, 20, 21, 22 joined by "|"
    };
    // IJyoCD 0 and 9 leave the row as it is; 1 blanks every listed cell and shows 消; 2 and 3 show
    // 除 but keep the body weight; 4 shows 止 but keeps the favourite, corners and body weight; 5
    // shows 失 and keeps times and indices.
    const Status statuses[] = {
        {"0", "02|03|1335|0003|35.8|33.8(34.5)|03**02|480|+4| 95|101"},
        {"1", "--|消|----|----|--.-|--.-(34.5)|------|---|--|--|--"},
        {"2", "--|除|----|----|--.-|--.-(34.5)|------|480|+4|--|--"},
        {"3", "--|除|----|----|--.-|--.-(34.5)|------|480|+4|--|--"},
        {"4", "02|止|----|----|--.-|--.-(34.5)|03**02|480|+4|--|--"},
        {"5", "02|失|1335|0003|35.8|33.8(34.5)|03**02|480|+4| 95|101"},
        {"9", "02|03|1335|0003|35.8|33.8(34.5)|03**02|480|+4| 95|101"},
    };
    // Picks the status-dependent columns out of a row; it indexes up to column 22, so the row must
    // have at least 23 cells.
    const auto cells = [](const QStringList& row) {
        QStringList out;
        for (int c : {8, 9, 13, 14, 16, 17, 18, 19, 20, 21, 22})
            out << row[c];
        return out.join(u'|');
    };
    for (const Status& s : statuses) {
        RirekiRun r = centralRun();
        r.IJyoCD = QString::fromLatin1(s.IJyoCD);
        EXPECT_EQ(cells(Mk_Rireki_Row(f, r)), u8(s.cells)) << s.IJyoCD;
    }

    struct Weight {
        const char *taijyu, *fugo, *sa, *shown;
    };
    // An empty body weight shows ---|--, a weight of 999 shows 計不 with ** as its change, and a
    // change of 999 shows **; with no sign the change cell is empty, -012 shows as -12, and a
    // space sign with 000 shows " 0".
    const Weight weights[] = {{"", "", "", "---|--"},       {"999", "", "", "計不|**"}, {"480", "+", "999", "480|**"},
                              {"480", "", "", "480|"},       {"480", "-", "012", "480|-12"}, {"452", " ", "000", "452| 0"}};
    for (const Weight& w : weights) {
        RirekiRun r = centralRun();
        r.BaTaijyu = u8(w.taijyu);
        r.ZogenFugo = u8(w.fugo);
        r.ZogenSa = u8(w.sa);
        const QStringList row = Mk_Rireki_Row(f, r);
        EXPECT_EQ(row[19] + u'|' + row[20], u8(w.shown)) << w.taijyu << w.sa;
    }

    // No favourite, no margin, 小雨, a local jockey's name completed, no time at all.
    RirekiRun r = centralRun();
    r.Ninki = QStringLiteral("00");
    r.TimeDiff = QStringLiteral("0000");
    r.TenkoCD = QStringLiteral("4");
    r.Futan = QStringLiteral("550");
    r.RecordUpKubun = QStringLiteral("2");
    r.RaceHaronTimeL3 = QString();
    QStringList row = Mk_Rireki_Row(f, r);
    // Expected: Ninki 00 shows as --, TimeDiff 0000 as ----, TenkoCD 4 as ｺｻ, Futan 550 as 55
    // without a decimal, a null race closing time as (--.-), and RecordUpKubun 2 puts * in the
    // last column.
    EXPECT_EQ(QStringList({row[3], row[8], row[14], row[15], row[17], row[24]}).join(u'|'),
              u8("ｺｻ|--|----|55|33.8(--.-)|*"));
    // At JyoCD 44 the short name 渡邊 is expected to be shown as 渡辺, and TenkoCD 6 as ｺﾕ.
    r.JyoCD = QStringLiteral("44");
    r.KisyuRyakusyo = u8("渡邊");
    r.TenkoCD = QStringLiteral("6");
    row = Mk_Rireki_Row(f, r);
    EXPECT_EQ(row[10], u8("渡辺"));
    EXPECT_EQ(row[3], u8("ｺﾕ"));
}

// With no short name the class text is built from SyubetuCD and JyokenCD5, and the date matters
// (12 with 703 in 2018 gives ３歳未勝利). GradeCD adds a bracketed tag. At JyoCD 44, 45 and 42 the
// grade letters give Jpn tags, but 東京大賞典 of 20111229 gets G1 where 20101229 gets Jpn1. At 43, D
// gives 重賞 and E no tag, and a name is cut at （, so 帝王賞（大井 shows as 帝王賞.
TEST(RirekiRaceName, ClassTextGradesAndLocalGrades)
{
    struct Case {
        const char *jyo, *ryakusyo6, *syubetu, *joken, *grade, *date, *shown;
    };
    const Case cases[] = {
        {"05", "", "13", "005", "E", "20240505", "３上１勝級"},
        {"05", "", "12", "703", "E", "20180505", "３歳未勝利"},
        {"05", "ダービー", "12", "999", "A", "20240505", "ダービー [G1]"},
        {"05", "青葉賞", "12", "999", "B", "20240505", "青葉賞 [G2]"},
        {"05", "メトロポリ", "13", "999", "L", "20240505", "メトロポリ [L]"},
        {"05", "スイート", "13", "999", "E", "20240505", "スイート [OP]"},
        {"44", "東京大賞典", "13", "000", "A", "20101229", "東京大賞典 [Jpn1]"},
        {"44", "東京大賞典", "13", "000", "A", "20111229", "東京大賞典 [G1]"},
        {"44", "帝王賞（大井", "13", "000", "A", "20240626", "帝王賞 [Jpn1]"},
        {"45", "川崎記念", "13", "000", "B", "20240131", "川崎記念 [Jpn2]"},
        {"42", "名古屋大賞（", "13", "000", "C", "20240308", "名古屋大賞 [Jpn3]"},
        {"43", "船橋記念", "13", "000", "D", "20240308", "船橋記念 [重賞]"},
        {"43", "一般戦", "13", "000", "E", "20240308", "一般戦"},
    };
    for (const Case& c : cases) {
        RirekiRun r;
        r.JyoCD = u8(c.jyo);
        r.Ryakusyo6 = u8(c.ryakusyo6);
        // Both name fields get the same text, so the expectation does not depend on which one the
        // function reads.
        r.Ryakusyo10 = u8(c.ryakusyo6);
        r.SyubetuCD = u8(c.syubetu);
        r.JyokenCD5 = u8(c.joken);
        r.GradeCD = u8(c.grade);
        r.yyyymmdd = u8(c.date);
        EXPECT_EQ(Get_Rireki_RaceName(r), u8(c.shown)) << c.ryakusyo6 << ' ' << c.date;
    }
}

// Runs stored through the store's writers: the history lists them from the race index.
class RirekiStoreTest : public StoreTest {
protected:
    // The base setup runs first, then the switches are reset; only Calc_RwIdx_Std has an answer,
    // so every other formula answers **.
    void SetUp() override
    {
        StoreTest::SetUp();
        gBbdCmp = gCmpChuIdx = gCmpChiIdx = false;
        f.results = {{"Calc_RwIdx_Std", "95"}};
    }
    // Stores the race line before the horse's runner line, giving each run a race with a turf 1600
    // m course.
    static void run(const char* date, const char* jyo, const char* raceNum, const Fields& fields = {})
    {
        storeRace(date, jyo, raceNum, {{"TrackCD", "11"}, {"Kyori", "1600"}});
        storeRunner(date, jyo, raceNum, kHorse, fields);
    }
    // Turns each listed row into date plus race number, in the order the history lists them.
    static QStringList dates(const RirekiResult& h)
    {
        QStringList out;
        for (const QStringList& row : h.rows)
            out << row[kRkDate] + row[kRkRaceNum];
        return out;
    }
    RecordingFormulas f;
};

TEST_F(RirekiStoreTest, RunsStrictlyBeforeTheOpeningRaceDay)
{
    run("20240407", "05", "01", {{"KakuteiJyuni", "01"}});
    run("20240505", "05", "11", {{"KakuteiJyuni", "02"}});
    run("20240601", "06", "03", {{"KakuteiJyuni", "03"}});
    const auto listed = [&](const char* cutOff) {
        return dates(Mk_Race_Rireki(f, QString::fromLatin1(kHorse), QString::fromLatin1(cutOff), QString(), QString()));
    };
    // An empty cut-off lists every run, newest first; a cut-off leaves out runs on that day
    // itself, so 20240505 drops the 20240505 run while 20240506 keeps it.
    EXPECT_EQ(listed(""), QStringList({"2024060103", "2024050511", "2024040701"}));
    EXPECT_EQ(listed("20240505"), QStringList({"2024040701"}));
    EXPECT_EQ(listed("20240506"), QStringList({"2024050511", "2024040701"}));
    // A cut-off on the first run's day leaves no rows, yet the horse still counts as having an
    // index and the note reads (未出走).
    const RirekiResult none = Mk_Race_Rireki(f, QString::fromLatin1(kHorse), QStringLiteral("20240407"), {}, {});
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_TRUE(none.hasIndex);
    EXPECT_EQ(none.note, u8("(未出走)"));
}

TEST_F(RirekiStoreTest, LineOfAnotherKindIsPassedOver)
{
    // Entries of the same day come first in the day's file; the final result follows.
    storeRace("20240505", "05", "03", {{"TrackCD", "11"}, {"Kyori", "1600"}});
    // This runner line has DataKubun 2, and the history passes it over rather than listing race
    // 03.
    storeRunner("20240505", "05", "03", kHorse, {{"DataKubun", "2"}});
    run("20240505", "05", "07", {{"KakuteiJyuni", "04"}});
    const RirekiResult h = Mk_Race_Rireki(f, QString::fromLatin1(kHorse), QString(), QString(), QString());
    EXPECT_EQ(dates(h), QStringList({"2024050507"}));
}

TEST_F(RirekiStoreTest, EveryRunOfTheIndexIsListed)
{
    QDate d(2023, 1, 1);
    // 105 runs three days apart from 2023-01-01; the date goes through Latin-1 because run takes a
    // char pointer.
    for (int i = 0; i < 105; ++i, d = d.addDays(3))
        run(d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), "05", "01", {{"KakuteiJyuni", "05"}});
    const RirekiResult h = Mk_Race_Rireki(f, QString::fromLatin1(kHorse), QString(), QString(), QString());
    ASSERT_EQ(h.rows.size(), 105);
    EXPECT_EQ(h.rows.last()[kRkDate], u8("20230101"));
    // Every stored run finished 05, and the total counts at index 3 are expected to reach 105, one
    // per run.
    EXPECT_EQ(h.counts[kChaSogo][3], 105);
}

TEST_F(RirekiStoreTest, HorseWithoutARaceIndex)
{
    struct Case {
        bool horseLine;
        const char *counts, *flat, *jump, *note;
    };
    // Any non-zero digit in the counts, the flat earnings or the jump earnings gives (no data);
    // all zeros, or no horse line at all, gives (未出走).
    const Case cases[] = {
        {true, "000001000000000000", "000000000", "000000000", "(no data)"},
        {true, "000000000000000000", "000000500", "000000000", "(no data)"},
        {true, "000000000000000000", "000000000", "000000010", "(no data)"},
        {true, "000000000000000000", "000000000", "000000000", "(未出走)"},
        {false, "", "", "", "(未出走)"},
    };
    for (const Case& c : cases) {
        if (c.horseLine)
            storeHorse(kHorse, {{"ChakuSogo", c.counts}, {"RuikeiSyutokuHeichi", c.flat},
                                {"RuikeiSyutokuSyogai", c.jump}});
        // Each case stores the horse line again, overwriting the last one; the final case asks for
        // another id that has no line stored.
        const char* horse = c.horseLine ? kHorse : "2019100001";
        const RirekiResult h = Mk_Race_Rireki(f, QString::fromLatin1(horse), QString(), QString(), QString());
        EXPECT_TRUE(h.rows.isEmpty());
        EXPECT_FALSE(h.hasIndex);
        EXPECT_EQ(h.note, u8(c.note)) << c.counts << ' ' << c.flat << ' ' << c.jump;
    }
}

} // namespace uma_rireki_test
