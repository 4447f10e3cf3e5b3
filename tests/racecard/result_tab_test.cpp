// The result tab without a window: the finishing list from stored runner lines, each runner's
// index chain, the payout lines and the corner and section texts.
#include "card_fixture.h"

#include "support/recording_formulas.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs raw stored field strings with the text the result list shows, and a failing row
// prints its raw inputs joined by bars so it can be found in the table.
TEST(ResultTexts, FieldsAsTheListShowsThem)
{
    // One body-weight case: weight, sign, difference and tozai as stored, then the text expected
    // from Res_Taiju_Text.
    struct Taiju {
        const char *weight, *fugo, *sa, *tozai, *text;
    };
    // A signed difference is right-justified in two places after the sign ("004" gives "480+ 4").
    // An unsigned "000" gives "480  0". An empty difference gives "初" for tozai 1 or 2 but nothing
    // for 3. A difference of "999" or a non-numeric one is dropped. Weight "999" gives "計不"
    // whatever follows, and an empty weight gives an empty text.
    const Taiju taiju[] = {
        {"480", "+", "004", "1", "480+ 4"}, {"480", "-", "012", "3", "480-12"}, {"480", "", "000", "1", "480  0"},
        {"480", "", "", "1", "480 初"},     {"480", "", "", "2", "480 初"},     {"480", "", "", "3", "480"},
        {"480", "+", "999", "1", "480"},    {"999", "", "", "1", "計不"},      {"999", "+", "004", "1", "計不"},
        {"", "", "", "1", ""},              {"", "", "", "3", ""},         {"480", "+", "4?", "1", "480"},
    };
    for (const Taiju& t : taiju)
        EXPECT_EQ(Res_Taiju_Text(u8(t.weight), u8(t.fugo), u8(t.sa), u8(t.tozai)), u8(t.text))
            << t.weight << "|" << t.fugo << "|" << t.sa << "|" << t.tozai;

    // Odds are four digits in tenths with leading zeros dropped, so "0123" is 12.3 and "0005" is
    // 0.5. Zero, empty or dashed odds all show "-.-".
    const std::pair<const char*, const char*> odds[] = {
        {"0123", "12.3"}, {"0005", "0.5"}, {"9999", "999.9"}, {"0000", "-.-"}, {"", "-.-"}, {"----", "-.-"}};
    for (const auto& [o, text] : odds)
        EXPECT_EQ(Res_Odds_Text(u8(o)), u8(text)) << o;
    // Popularity loses its leading zero, so "03" gives "3". "00" or empty shows "--".
    for (const auto& [n, text] : {std::pair{"03", "3"}, {"18", "18"}, {"00", "--"}, {"", "--"}})
        EXPECT_EQ(Res_Ninki_Text(u8(n)), u8(text)) << n;
    // The last three furlongs are three digits in tenths ("345" is 34.5). "000" or empty shows
    // "--.-".
    for (const auto& [l3, text] : {std::pair{"345", "34.5"}, {"400", "40.0"}, {"000", "--.-"}, {"", "--.-"}})
        EXPECT_EQ(Res_L3F_Text(u8(l3)), u8(text)) << l3;
    // The passing texts are joined without separators, and a "00" position shows as "**", so "00",
    // "03", "02" gives "**0302".
    EXPECT_EQ(Res_Passing_Text(u8("00"), u8("03"), u8("02")), u8("**0302"));
    EXPECT_EQ(Res_SexAge_Text(u8("1"), u8("04")), u8("牡4"));
    EXPECT_EQ(Res_SexAge_Text(u8("2"), u8("00")), u8("牝??"));

    // The first three rows cover the three surfaces. The last row covers a prefix that is none of
    // them, whose second expected value is empty.
    const std::tuple<const char*, const char*, const char*> courses[] = {
        {"芝1600m外", "芝", "芝1600"}, {"ダート1200m", "ダ", "ダ1200"}, {"障害3000m", "障", "障3000"}, {"??1000m", "??", ""}};
    for (const auto& [crs, c, k] : courses) {
        const ResCourse rc = Res_Course_Key(u8(crs));
        EXPECT_EQ(rc.c, u8(c)) << crs;
        EXPECT_EQ(rc.K, u8(k)) << crs;
    }
}

// RecordingFormulas logs each formula it is asked for by name and answers with the canned value
// from results. Each case checks which formulas Res_Runner_Idx calls, in order, and the three
// output fields it builds from the answers.
TEST(ResultIndexChain, EachCaseTakesItsFormulas)
{
    // chi, chu and bbd are copied into the global switches gCmpChiIdx, gCmpChuIdx and gBbdCmp.
    // results holds the canned answers, calls the expected call order, and the last three the
    // expected outputs.
    struct Case {
        const char* name;
        const char *jyo, *c, *status, *dataKubun, *time, *l3;
        bool chi, chu, bbd;
        QMap<QString, QString> results;
        QStringList calls;
        const char *rw, *ls, *l3f;
    };
    // Builds a name-to-answer map from Latin-1 pairs; every formula name and canned answer here is
    // ASCII.
    auto m = [](std::initializer_list<std::pair<const char*, const char*>> l) {
        QMap<QString, QString> r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromLatin1(k), QString::fromLatin1(v));
        return r;
    };
    // A time of "0000" calls nothing. "障" goes to Calc_RwIdx_Sho and venue A6 goes to
    // Calc_RwIdx_Kai, where an answer of "0" shows " **". A local Calc_RwIdx_Std answer of "-150"
    // falls back to Calc_RwIdx_Chi, but a provisional central status "5" keeps it. A central "**"
    // falls back to Calc_RwIdx_Cls, and a last-3F time of "000" skips the second index entirely.
    const Case cases[] = {
        {"no time", "05", "芝", "7", "7", "0000", "345", false, false, false, {}, {}, " **", "**", "--.-"},
        {"obstacle", "05", "障", "7", "7", "3200", "000", false, false, false, m({{"Calc_RwIdx_Sho", "85"}}),
         {"Calc_RwIdx_Sho"}, " 85", "**", "--.-"},
        {"overseas 0", "A6", "芝", "B", "B", "2250", "345", false, false, false, m({{"Calc_RwIdx_Kai", "0"}}),
         {"Calc_RwIdx_Kai"}, " **", "**", "--.-"},
        {"overseas", "A6", "芝", "B", "B", "2250", "345", false, false, false, m({{"Calc_RwIdx_Kai", "112"}}),
         {"Calc_RwIdx_Kai"}, "112", "**", "--.-"},
        {"local, class method", "30", "ダ", "A", "A", "1540", "390", true, false, false, m({{"Calc_RwIdx_Chi", "70"}}),
         {"Calc_RwIdx_Chi"}, " 70", "**", "39.0"},
        {"local, standard time", "30", "ダ", "A", "A", "1540", "390", false, false, false,
         m({{"Get_Baba_Val", " +5  -3"}, {"Calc_RwIdx_Std", "68"}, {"Calc_RwIdx_Chi", "70"}}),
         {"Get_Baba_Val", "Calc_RwIdx_Std"}, " 68", "**", "39.0"},
        {"local, fallback", "30", "ダ", "A", "A", "1540", "390", false, false, false,
         m({{"Calc_RwIdx_Std", "-150"}, {"Calc_RwIdx_Chi", "70"}}), {"Get_Baba_Val", "Calc_RwIdx_Std", "Calc_RwIdx_Chi"},
         " 70", "**", "39.0"},
        {"central, class method", "05", "芝", "7", "7", "1334", "340", false, true, false,
         m({{"Calc_RwIdx_Cls", "92"}, {"Calc_LsIdx_Cls", "95"}}), {"Calc_RwIdx_Cls", "Calc_LsIdx_Cls"}, " 92", "95",
         "34.0"},
        {"central, class method without 3F", "05", "芝", "7", "7", "1334", "000", false, true, false,
         m({{"Calc_RwIdx_Cls", "92"}, {"Calc_LsIdx_Cls", "**"}}), {"Calc_RwIdx_Cls", "Calc_LsIdx_Cls"}, " 92", "**",
         "--.-"},
        {"central, computed track values", "05", "芝", "7", "7", "1334", "340", false, false, true,
         m({{"Calc_Baba_Race", "+05 -03 T"}, {"Calc_RwIdx_Std", "90"}, {"Calc_LsIdx_Std", "93"}}),
         {"Calc_Baba_Race", "Calc_RwIdx_Std", "Calc_LsIdx_Std"}, " 90", "93", "34.0"},
        {"central, final, fallback", "05", "芝", "7", "7", "1334", "340", false, false, false,
         m({{"Calc_RwIdx_Std", "**"}, {"Calc_RwIdx_Cls", "88"}, {"Calc_LsIdx_Std", "93"}}),
         {"Get_Baba_Val", "Calc_RwIdx_Std", "Calc_RwIdx_Cls", "Calc_LsIdx_Std"}, " 88", "93", "34.0"},
        {"central, provisional, no fallback", "05", "芝", "5", "5", "1334", "340", false, false, false,
         m({{"Calc_RwIdx_Std", "-150"}, {"Calc_LsIdx_Std", "93"}}), {"Get_Baba_Val", "Calc_RwIdx_Std", "Calc_LsIdx_Std"},
         "-150", "93", "34.0"},
        {"central, no 3F", "05", "ダ", "7", "7", "1120", "000", false, false, false, m({{"Calc_RwIdx_Std", "105"}}),
         {"Get_Baba_Val", "Calc_RwIdx_Std"}, "105", "**", "--.-"},
    };
    for (const Case& c : cases) {
        // Puts the case name into every failure message, since all cases share one loop.
        SCOPED_TRACE(c.name);
        // The three switches are process-wide, so each case sets all of them rather than
        // inheriting the previous case's values.
        gCmpChiIdx = c.chi;
        gCmpChuIdx = c.chu;
        gBbdCmp = c.bbd;
        // A fresh recorder per case keeps the call log from accumulating across cases.
        RecordingFormulas f;
        f.results = c.results;
        ResIdxInput in;
        in.key = {u8("2024"), u8("0602"), u8(c.jyo), u8("11")};
        in.status = u8(c.status);
        in.c = u8(c.c);
        // Builds the course key as the surface plus a fixed distance, for example "芝" gives
        // "芝1600", the form Get_Baba_Val receives.
        in.K = in.c + u8("1600");
        in.going = u8("稍");
        in.DataKubun = u8(c.dataKubun);
        in.Time = u8(c.time);
        in.HaronTimeL3 = u8(c.l3);
        in.Futan = u8("570");
        const ResIdx r = Res_Runner_Idx(f, in);
        QStringList called;
        for (const FormulaCall& call : f.calls)
            called << call.name;
        EXPECT_EQ(called, c.calls);
        EXPECT_EQ(r.rw, u8(c.rw));
        EXPECT_EQ(r.ls, u8(c.ls));
        EXPECT_EQ(r.l3f, u8(c.l3f));
    }
    // Clears the switches so later tests in the process start from the default chain.
    gCmpChiIdx = gCmpChuIdx = gBbdCmp = false;
}

// Checks the argument lists the chain passes, using the recorder's logged calls rather than the
// results.
TEST(ResultIndexChain, ArgumentsOfTheFormulas)
{
    ResIdxInput in;
    in.key = {u8("2024"), u8("0602"), u8("05"), u8("11")};
    in.status = in.DataKubun = u8("7");
    in.c = u8("芝");
    in.K = u8("芝1600");
    in.going = u8("重");
    in.Time = u8("1334");
    in.Futan = u8("570");
    in.HaronTimeL3 = u8("340");
    // The margin is passed on to Calc_RwIdx_Cls and Calc_LsIdx_Std.
    in.TimeDiff = u8("0003");
    in.NyusenJyuni = u8("02");
    in.KakuteiJyuni = u8("02");
    in.TrackCD = u8("11");
    in.SyubetuCD = u8("13");
    in.JyokenCD5 = u8("005");
    in.GradeCD = u8(" ");
    in.KigoCD = u8("A00");
    in.Ryakusyo6 = u8("名前");
    RecordingFormulas f;
    // The track value " +5  -3" is split into tokens: "+5" becomes the last argument of
    // Calc_RwIdx_Std and "-3" the last argument of Calc_LsIdx_Std.
    f.results.insert(u8("Get_Baba_Val"), u8(" +5  -3"));
    Res_Runner_Idx(f, in);
    // Calc_RwIdx_Std has no canned answer here, and this final-status race still reaches
    // Calc_RwIdx_Cls, as in the final-result fallback case, giving four calls.
    ASSERT_EQ(f.calls.size(), 4);
    // Year and MonthDay are joined into one eight-digit date for the track lookup.
    EXPECT_EQ(f.calls[0], fcall("Get_Baba_Val", {"20240602", "05", "11", "芝1600"}));
    EXPECT_EQ(f.calls[1], fcall("Calc_RwIdx_Std", {"05", "芝1600", "1334", "570", "005", "A00", "+5"}));
    EXPECT_EQ(f.calls[2], fcall("Calc_RwIdx_Cls", {"2024", "0602", "05", "11", "芝1600", "1334", "02", "0003", "570", "11",
                                                   "13", "005", " ", "A00", "名前"}));
    EXPECT_EQ(f.calls[3], fcall("Calc_LsIdx_Std", {"05", "芝1600", "1334", "340", "570", "0003", "005", "A00", "-3"}));

    // With the central class switch on, the chain makes two calls, the class pair only.
    gCmpChuIdx = true;
    f.calls.clear();
    Res_Runner_Idx(f, in);
    // The switch is cleared before the assertions, so a failing ASSERT, which leaves the test
    // early, cannot leave it set for later tests.
    gCmpChuIdx = false;
    ASSERT_EQ(f.calls.size(), 2);
    // Unlike Calc_LsIdx_Std, the class variant receives the going text "重" as its last argument.
    EXPECT_EQ(f.calls[1], fcall("Calc_LsIdx_Cls", {"2024", "0602", "05", "11", "芝1600", "1334", "340", "02", "0003",
                                                   "570", "11", "13", "005", " ", "A00", "名前", "重"}));
}

// Stores races and runner lines through CardStoreTest, then fills the result list the way the
// result tab would.
class ResultList : public CardStoreTest {
protected:
    // The result list of race k, the runner grid holding ◎ for horse 2020100002.
    const StringGridModel& fill(const RaceKey& k, bool* resultButton = nullptr)
    {
        // Runner grid with horses 2020100001 and 2020100002 in column 5 and the ◎ mark on row 2.
        // The result list is expected to copy the mark to the row whose registration number
        // matches.
        StringGridModel uma;
        uma.setColCount(kCardGridCols);
        uma.setRowCount(3);
        uma.setCells(5, 1, u8("2020100001"));
        uma.setCells(5, 2, u8("2020100002"));
        uma.setCells(2, 2, u8("◎"));
        RecordingFormulas f;
        // The return value says whether there is a result to show; the ProvisionalResult and
        // OverseasResult tests read it back as on.
        const bool on = Dsp_RaceResList(list, uma, u8("芝1600m"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, f);
        if (resultButton)
            *resultButton = on;
        return list;
    }
    // A member, so the reference returned by fill stays valid for the rest of the test.
    StringGridModel list;
    // Reads the given columns of one row, in the order listed.
    static QStringList cells(const StringGridModel& g, int row, std::initializer_list<int> cols)
    {
        QStringList c;
        for (int col : cols)
            c << g.Cells(col, row);
        return c;
    }
};

TEST_F(ResultList, ProvisionalResultListsThePlacedRunnersInPlaceOrder)
{
    const RaceKey k = storeRace({{"DataKubun", "4"}});
    // places[i] is the place of horse i + 1, and 0 means unplaced.
    const int places[16] = {0, 3, 0, 0, 1, 0, 5, 0, 0, 2, 0, 0, 4, 0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        // Horse numbers are stored as two digits, so index 0 becomes "01".
        const QByteArray uma = QByteArray::number(i + 1).rightJustified(2, '0');
        const QByteArray place = QByteArray::number(places[i]).rightJustified(2, '0');
        storeRunner(k, {{"Umaban", uma.constData()}, {"Wakuban", i == 0 ? "0" : "1"}, {"KakuteiJyuni", place.constData()},
                        {"NyusenJyuni", place.constData()}, {"Time", places[i] ? "1334" : "0000"},
                        {"TimeDiff", "0000"}},
                    "4");
    }
    bool on = false;
    const StringGridModel& g = fill(k, &on);
    EXPECT_TRUE(on);
    // Only the five placed runners are listed; the eleven unplaced ones with time "0000" are
    // dropped.
    EXPECT_EQ(columnTexts(g, 0), (QStringList{"01", "02", "03", "04", "05"}));
    // Ordered by place: place 1 is index 4 (horse 05), then index 9 (10), index 1 (02), index 12
    // (13) and index 6 (07).
    EXPECT_EQ(columnTexts(g, 5), (QStringList{"05", "10", "02", "13", "07"}));
    // No margin shows "---", except on the winner's row, which has none.
    EXPECT_EQ(cells(g, 1, {11, 12}), (QStringList{"1334", ""}));
    EXPECT_EQ(cells(g, 2, {11, 12}), (QStringList{"1334", "---"}));
}

TEST_F(ResultList, FinalResultWithScratchDemotionAndRecord)
{
    const RaceKey k = storeRace({{"DataKubun", "7"}});
    // Horse 1 arrived second but was confirmed fifth with IJyoCD 7; the list shows it as 降 with
    // place 05.
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"KettoNum", "2020100001"}, {"NyusenJyuni", "02"},
                    {"KakuteiJyuni", "05"}, {"IJyoCD", "7"}, {"Time", "1335"}, {"TimeDiff", "0001"}, {"BaTaijyu", "480"},
                    {"ZogenFugo", "+"}, {"ZogenSa", "004"}, {"Odds", "0123"}, {"Ninki", "03"}},
                "7");
    // The winner has RecordUpKubun 2, shown as "R". Its UserYoso "_2" shows as ○, and its
    // registration number picks up ◎ from the runner grid.
    storeRunner(k, {{"Umaban", "02"}, {"Wakuban", "2"}, {"KettoNum", "2020100002"}, {"NyusenJyuni", "01"},
                    {"KakuteiJyuni", "01"}, {"RecordUpKubun", "2"}, {"Time", "1321"}, {"TimeDiff", "0000"},
                    {"BaTaijyu", "502"}, {"UserYoso", "_2"}, {"KisyuCode", "*****"}, {"Odds", "0035"}, {"Ninki", "01"}},
                "7");
    // Place 00 with IJyoCD 1 is shown as 消 and sorted ahead of the finishers.
    storeRunner(k, {{"Umaban", "03"}, {"Wakuban", "3"}, {"KettoNum", "2020100003"}, {"NyusenJyuni", "00"},
                    {"KakuteiJyuni", "00"}, {"IJyoCD", "1"}, {"Time", "0000"}, {"BaTaijyu", "470"}, {"Odds", "0456"}},
                "7");
    storeRunner(k, {{"Umaban", "04"}, {"Wakuban", "4"}, {"KettoNum", "2020100004"}, {"NyusenJyuni", "03"},
                    {"KakuteiJyuni", "02"}, {"Time", "1336"}, {"TimeDiff", "0002"}, {"Futan", "575"}},
                "7");
    // A line with DataKubun "0" is left out of the list.
    storeRunner(k, {{"Umaban", "05"}, {"Wakuban", "5"}, {"KettoNum", "2020100005"}, {"DataKubun", "0"}}, "0");
    const StringGridModel& g = fill(k);
    // Arrival order, the scratched runner first; the deleted line not at all.
    ASSERT_EQ(g.RowCount(), 5);
    // Sorted by arrival, not confirmed place: the scratched 03, then arrival 1, 2, 3 (02, 01, 04).
    EXPECT_EQ(columnTexts(g, 5), (QStringList{"03", "02", "01", "04"}));
    // A scratched runner shows placeholders even for its stored weight 470 and odds 0456.
    EXPECT_EQ(cells(g, 1, {0, 1, 11, 12, 15, 16, 17, 18}),
              (QStringList{"--", u8("消"), "----", "---", "--.-", "**", "---", "-.-"}));
    EXPECT_EQ(cells(g, 2, {0, 1, 2, 3, 11, 12, 17, 18, 19, 21}),
              (QStringList{"01", "", u8("◎"), u8("○"), "1321", "R", "502", "3.5", "1", "*****"}));
    // The demoted row keeps its margin, weight text and odds.
    EXPECT_EQ(cells(g, 3, {0, 1, 2, 12, 17, 18, 19}),
              (QStringList{"05", u8("降"), "", "0001", u8("480+ 4"), "12.3", "3"}));
    // A Futan of "575" shows as 57.5. A missing weight shows "---" and a missing popularity "--".
    EXPECT_EQ(cells(g, 4, {0, 1, 8, 17, 19}), (QStringList{"02", "", "57.5", "---", "--"}));
    EXPECT_EQ(g.Cells(8, 1), u8("0"));
}

// At local venue 30, a final result sorts by confirmed place rather than by arrival.
TEST_F(ResultList, LocalFinalResultSortsByConfirmedPlace)
{
    const RaceKey k = storeRace({{"JyoCD", "30"}, {"DataKubun", "A"}});
    storeRunner(k, {{"Umaban", "01"}, {"KakuteiJyuni", "02"}, {"NyusenJyuni", "01"}}, "A");
    storeRunner(k, {{"Umaban", "02"}, {"KakuteiJyuni", "00"}, {"NyusenJyuni", "00"}, {"IJyoCD", "4"}, {"Odds", "0050"}},
                "A");
    storeRunner(k, {{"Umaban", "03"}, {"KakuteiJyuni", "01"}, {"NyusenJyuni", "02"}, {"RecordUpKubun", "1"}}, "A");
    const StringGridModel& g = fill(k);
    // The stopped runner comes first, then confirmed places 1 and 2: horse 03 (arrived second),
    // then horse 01 (arrived first).
    EXPECT_EQ(columnTexts(g, 5), (QStringList{"02", "03", "01"}));
    // A runner with IJyoCD 4 shows 止 and, unlike the scratched runner above, keeps its odds "5.0".
    EXPECT_EQ(cells(g, 1, {0, 1, 11, 18}), (QStringList{"--", u8("止"), "----", "5.0"}));
    // RecordUpKubun 1 also shows "R".
    EXPECT_EQ(g.Cells(12, 2), u8("R"));
}

TEST_F(ResultList, OverseasResultKeepsUnnumberedLinesShowsNoMarksAndDropsDoubles)
{
    const RaceKey k = storeRace({{"JyoCD", "A6"}, {"DataKubun", "B"}});
    // The winner twice (once without a registration number), a runner without a place, a
    // line without a horse number, two placed runners.
    storeRunner(k, {{"Umaban", "01"}, {"KakuteiJyuni", "01"}, {"KettoNum", "0000000000"}, {"Bamei", "ONE"}}, "B");
    storeRunner(k, {{"Umaban", "01"}, {"KakuteiJyuni", "01"}, {"KettoNum", "2020100002"}, {"Bamei", "ONE"},
                    {"UserYoso", "_1"}},
                "B");
    storeRunner(k, {{"Umaban", "02"}, {"KakuteiJyuni", "02"}, {"KettoNum", "2020100001"}, {"Bamei", "TWO"}}, "B");
    storeRunner(k, {{"Umaban", "00"}, {"KakuteiJyuni", "03"}, {"KettoNum", "2020100007"}, {"Bamei", "ZERO"}}, "B");
    // A blank confirmed place drops this runner from the list.
    storeRunner(k, {{"Umaban", "04"}, {"KakuteiJyuni", "  "}, {"KettoNum", "2020100004"}, {"Bamei", "FOUR"}}, "B");
    // Starts true, so the expectation below proves fill set it false.
    bool on = true;
    const StringGridModel& g = fill(k, &on);
    EXPECT_FALSE(on);
    // The winner appears once and the "00" horse-number line is kept.
    EXPECT_EQ(columnTexts(g, 6), (QStringList{"ONE", "TWO", "ZERO"}));
    // The kept winner line is the one with a real registration number, not the all-zero one.
    EXPECT_EQ(columnTexts(g, 20), (QStringList{"2020100002", "2020100001", "2020100007"}));
    // No marks are shown, although 2020100002 holds ◎ in the runner grid and "_1" in UserYoso.
    EXPECT_EQ(columnTexts(g, 2), (QStringList{"", "", ""}));
    EXPECT_EQ(columnTexts(g, 3), (QStringList{"", "", ""}));
}

TEST_F(ResultList, NoResultLeavesNothingToFill)
{
    // These DataKubun codes mean no result to fill; the next loop lists the codes that do.
    for (const char* s : {"1", "2", "9", "0"})
        EXPECT_FALSE(Res_Has_Results(u8(s))) << s;
    for (const char* s : {"3", "5", "6", "7", "8", "A", "B"})
        EXPECT_TRUE(Res_Has_Results(u8(s))) << s;
}

TEST(ResultPayouts, LinesByBetType)
{
    // Builds a payout record and strips its first two and last two bytes, the form Mk_HaraiLines
    // takes.
    auto hr = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        RecordBuilder b(HR_Layout());
        for (const auto& [name, value] : values)
            b.set(QString::fromLatin1(name), QByteArray(value));
        return b.bytes().mid(2, b.bytes().size() - 4);
    };
    const QByteArray race = hr({{"PayTansyoUmaban1", "05"}, {"PayTansyoPay1", "000000350"}, {"PayTansyoNinki1", "02"},
                                {"PayFukusyoUmaban1", "05"}, {"PayFukusyoPay1", "000000140"}, {"PayFukusyoNinki1", "02"},
                                {"PayFukusyoUmaban2", "03"}, {"PayFukusyoPay2", "000000210"}, {"PayFukusyoNinki2", "04"},
                                {"PayFukusyoUmaban3", "11"}, {"PayFukusyoPay3", "000000210"}, {"PayFukusyoNinki3", "04"},
                                {"PayFukusyoUmaban4", "00"}, {"PayWakurenKumi1", "36"}, {"PayWakurenPay1", "000001230"},
                                {"PayWakurenNinki1", "00"}, {"PayWakurenKumi2", "00"}, {"PayUmarenKumi1", "0305"},
                                {"PayUmarenPay1", "000001980"}, {"PayUmarenNinki1", "005"}, {"PayWideKumi1", "0305"},
                                {"PayWidePay1", "000000600"}, {"PayWideNinki1", "007"}, {"PayUmatanKumi1", "0503"},
                                {"PayUmatanPay1", "000003010"}, {"PayUmatanNinki1", "011"},
                                {"PaySanrenpukuKumi1", "030511"}, {"PaySanrenpukuPay1", "000012340"},
                                {"PaySanrenpukuNinki1", "045"}, {"PaySanrentanKumi1", "050311"},
                                {"PaySanrentanPay1", "000123450"}, {"PaySanrentanNinki1", "0321"}});
    // Each bet type has a heading, then one line per entry, with a blank line between sections.
    // Win, place and popularity figures are right-aligned. A "00" fourth place entry ends that
    // section. Bracket combinations show single digits ("3-6"), and a popularity of "00" shows
    // "--".
    const QStringList lines{u8("[単勝]"),   u8("05番          350円(   2番人気)"), "",
                            u8("[複勝]"),   u8("05番          140円(   2番人気)"), u8("03番          210円(   4番人気)"),
                            u8("11番          210円(   4番人気)"), "", u8("[枠連]"),
                            u8("3-6          1230円(--番人気)"), "", u8("[馬連]"),
                            u8("03-05        1980円(   5番人気)"), "", u8("[ワイド]"),
                            u8("03-05         600円(   7番人気)"), "", u8("[馬単]"),
                            u8("05-03        3010円(  11番人気)"), "", u8("[３連複]"),
                            u8("03-05-11    12340円(  45番人気)"), "", u8("[３連単]"),
                            u8("05-03-11   123450円( 321番人気)")};
    EXPECT_EQ(Mk_HaraiLines(race), lines);

    // No trifecta heading for an empty or zero first entry.
    for (const char* trifecta : {"", "000000"}) {
        const QStringList l = Mk_HaraiLines(hr({{"PayTansyoUmaban1", "01"}, {"PaySanrentanKumi1", trifecta}}));
        // Seven headings, six blank lines between them and one win line give 14.
        EXPECT_EQ(l.size(), 14) << trifecta; // seven headings, six empty lines between, one win line
        EXPECT_FALSE(l.contains(u8("[３連単]"))) << trifecta;
        // Sections without entries still print their heading, so the trio heading ends the list.
        EXPECT_EQ(l.last(), u8("[３連複]")) << trifecta;
    }
    // An empty record yields no lines at all, not even headings.
    EXPECT_TRUE(Mk_HaraiLines(QByteArray()).isEmpty());
}

TEST(ResultCorners, PassingOrdersAndSectionTimes)
{
    // Corners 3 and 4 are found by each slot's corner number, not by slot position; corner 4
    // appears in two slots.
    const QByteArray ra = raceLine({{"Corner1", "2"}, {"Jyuni1", "1,2,3"}, {"Corner2", "3"}, {"Jyuni2", "(1,2)3 4-5"},
                                    {"Corner3", "4"}, {"Jyuni3", "1,(2,3)"}, {"Corner4", "4"}, {"Jyuni4", "2,1 3"},
                                    {"HaronTimeS3", "345"}, {"HaronTimeS4", "470"}, {"HaronTimeL3", "350"},
                                    {"HaronTimeL4", "472"}});
    const CornerLap c = Mk_CornerLap(ra);
    // Slot 2 carries corner 3. Its order is cut at the first space and prefixed with a space, so
    // "(1,2)3 4-5" gives " (1,2)3".
    EXPECT_EQ(c.cnr3, u8(" (1,2)3"));
    EXPECT_EQ(c.cnr4, u8(" 2,1")); // the last slot of the corner
    // First three and four furlongs, in tenths, joined by " / ": "345" and "470" give 34.5 and
    // 47.0.
    EXPECT_EQ(c.mae, u8(" 34.5 / 47.0"));
    EXPECT_EQ(c.agari, u8(" 35.0 / 47.2"));
    // A race line with no corner data gives a bare space for each corner and dashed times.
    const CornerLap none = Mk_CornerLap(raceLine({}));
    EXPECT_EQ(none.cnr3, u8(" "));
    EXPECT_EQ(none.cnr4, u8(" "));
    EXPECT_EQ(none.mae, u8(" --.- / --.-"));
}

} // namespace
