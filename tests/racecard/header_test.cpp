// The race key a load takes and the header texts of a race.
#include "card_fixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture that uses CardStoreTest unchanged; its test only sets the global opening variables and
// calls Take_Opening_Key on them.
class KeyChoice : public CardStoreTest {};

// Each case raises a different mix of opening flags, so the table shows which variables
// Take_Opening_Key prefers and which ones it clears once it has used them.
TEST_F(KeyChoice, OpeningVariablesInTheirOrderAndConsumed)
{
    // The card's own race, which comes back whenever no opening variable applies, as in the "own
    // race" case with an empty date.
    const RaceKey kept{"2024", "0602", "05", "11"};
    struct Case {
        const char* name;
        int rcList, toku, popup;
        const char* date;
        RaceKey want;
        bool popupLeft; // the pop-up key parts are still set afterwards
    };
    // The row order shows the precedence. In the race-list row the pop-up flag is also 1, yet the
    // date key wins and the pop-up parts stay set. The pop-up key beats a bare date. The padded "
    // 20240526 " still gives 0526, so the date is trimmed before use.
    const Case cases[] = {
        {"race list", 1, 0, 1, " 20240526 ", {"2024", "0526", "08", "09"}, true},
        {"special registration", 0, 1, 0, "20240526", {"2024", "0526", "08", "09"}, false},
        {"pop-up", 0, 0, 1, "20240526", {"2023", "1224", "06", "11"}, false},
        {"date only", 0, 0, 0, "20240526", {"2024", "0526", "08", "09"}, false},
        {"own race", 0, 0, 0, "", kept, false},
    };
    // All ten globals are set again on every pass, so what one case consumes cannot decide the
    // next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gOpnShuRcList = c.rcList;
        gOpnShuToku = c.toku;
        gOpnShuPopup = c.popup;
        gOpnRaceDate = QString::fromLatin1(c.date);
        gOpnJyoCD = QStringLiteral("08");
        gOpnRaceNum = QStringLiteral("09");
        gOpnPopYear = QStringLiteral("2023");
        gOpnPopMonthDay = QStringLiteral("1224");
        gOpnPopJyoCD = QStringLiteral("06");
        gOpnPopRaceNum = QStringLiteral("11");
        // With true the key is taken and the variables it used are cleared; the last check below
        // shows false leaves them alone.
        EXPECT_EQ(Take_Opening_Key(kept, true), c.want);
        // The expected clearing, worked for two rows. In the pop-up row rcList, toku and popup are
        // 0, 0 and 1, which gives false, so the date, JyoCD and RaceNum stay set even though the
        // date is not empty. In the "own race" row the empty date also gives false.
        const bool dateTaken = c.rcList || c.toku || (!c.popup && *c.date);
        EXPECT_EQ(gOpnRaceDate.isEmpty() && gOpnJyoCD.isEmpty() && gOpnRaceNum.isEmpty(), dateTaken);
        // Only the race-list row leaves the pop-up year and flag in place. The pop-up row uses and
        // clears them.
        EXPECT_EQ(!gOpnPopYear.isEmpty() && gOpnShuPopup == 1, c.popupLeft);
        // A second load without opening variables finds the card's own race.
        resetOpening();
        // After resetOpening there is nothing to take, so the second load falls back to the kept
        // key.
        EXPECT_EQ(Take_Opening_Key(kept, true), kept);
    }
    // A refresh by another window reloads the card's race and leaves the variables alone.
    gOpnRaceDate = QStringLiteral("20240526");
    // false is the refresh made by another window. It ignores the still-set date, returns the
    // card's race and leaves gOpnRaceDate as it was.
    EXPECT_EQ(Take_Opening_Key(kept, false), kept);
    EXPECT_EQ(gOpnRaceDate, QStringLiteral("20240526"));
}

TEST(RaceHeader, TextsFromTheRaceLine)
{
    struct Case {
        const char* name;
        RaceKey key;
        FieldValues fields;
        const char* raceName;
        const char* shortName;
    };
    // The table shows where grade suffixes go. JRA grades append (Ｇ２) and the like to both names.
    // Local course 44 adds Jpn1/Jpn2/Jpn3/重賞 to the short name only. 東京大賞典 shows Jpn1 for 2010 and
    // G1 for 2011, so the year picks the label. The overseas G1 uses full-width on the long name
    // and half-width on the short one.
    const Case cases[] = {
        {"JRA grade after both names", {"2024", "1006", "05", "11"},
         {{"Hondai", "毎日王冠"}, {"Ryakusyo6", "毎日王冠"}, {"JyokenCD5", "999"}, {"GradeCD", "B"}, {"SyubetuCD", "13"}},
         "毎日王冠(Ｇ２)", "毎日王冠(Ｇ２)"},
        {"numbered race", {"2024", "0526", "05", "11"},
         {{"Hondai", "東京優駿"}, {"Ryakusyo6", "日本ダービー"}, {"Nkai", "091"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}},
         "第91回 東京優駿(Ｇ１)", "日本ダービー(Ｇ１)"},
        {"numbered race without a label", {"2024", "1117", "08", "10"},
         {{"Hondai", "木枯カップ"}, {"Ryakusyo6", "木枯カップ"}, {"Nkai", "008"}, {"JyokenCD5", "016"}, {"SyubetuCD", "13"}},
         "第8回 木枯カップ", "木枯カップ"},
        {"JRA open race: no OPEN", {"2024", "0602", "05", "10"},
         {{"Hondai", "アハルテケＳ"}, {"Ryakusyo6", "アハルテケ"}, {"JyokenCD5", "999"}, {"GradeCD", "E"}, {"SyubetuCD", "13"}},
         "アハルテケＳ", "アハルテケ"},
        {"JRA listed race takes the class", {"2024", "0602", "05", "09"},
         {{"Hondai", "ホンコンＪＣＴ"}, {"Ryakusyo6", "ホンコン"}, {"JyokenCD5", "999"}, {"GradeCD", "L"}, {"SyubetuCD", "13"}},
         "ホンコンＪＣＴ", "ホンコン"},
        {"class race without a name", {"2024", "0602", "05", "03"},
         {{"JyokenCD5", "005"}, {"SyubetuCD", "13"}},
         "サラ系３歳以上 １勝クラス", "３歳上１勝クラス"},
        {"local Jpn1", {"2024", "1103", "44", "11"},
         {{"Hondai", "ＪＢＣクラシック"}, {"Ryakusyo6", "ＪＢＣクラシ"}, {"JyokenCD5", "000"}, {"GradeCD", "A"}},
         "ＪＢＣクラシック", "ＪＢＣクラシ(Jpn1)"},
        {"local Jpn2, full-width brackets", {"2024", "1103", "44", "10"},
         {{"Hondai", "東京盃（ＪｐｎⅡ）"}, {"Ryakusyo6", "東京盃（Ｊ"}, {"JyokenCD5", "000"}, {"GradeCD", "B"}},
         "東京盃(ＪｐｎⅡ)", "東京盃(Jpn2)"},
        {"local Jpn3", {"2024", "1103", "44", "09"},
         {{"Hondai", "東京記念"}, {"Ryakusyo6", "東京記念"}, {"JyokenCD5", "000"}, {"GradeCD", "C"}}, "東京記念",
         "東京記念(Jpn3)"},
        {"local graded", {"2024", "1103", "44", "08"},
         {{"Hondai", "金盃"}, {"Ryakusyo6", "金盃"}, {"JyokenCD5", "000"}, {"GradeCD", "D"}}, "金盃", "金盃(重賞)"},
        {"東京大賞典 2010", {"2010", "1229", "44", "10"},
         {{"Hondai", "東京大賞典"}, {"Ryakusyo6", "東京大賞典"}, {"JyokenCD5", "000"}, {"GradeCD", "A"}}, "東京大賞典",
         "東京大賞典(Jpn1)"},
        {"東京大賞典 2011", {"2011", "1229", "44", "10"},
         {{"Hondai", "東京大賞典"}, {"Ryakusyo6", "東京大賞典"}, {"JyokenCD5", "000"}, {"GradeCD", "A"}}, "東京大賞典",
         "東京大賞典(G1)"},
        {"listed local race", {"2024", "1103", "44", "07"},
         {{"Hondai", "スパーキングＳ"}, {"Ryakusyo6", "スパーキング"}, {"JyokenCD5", "999"}, {"GradeCD", "L"}, {"SyubetuCD", "13"}},
         "スパーキングＳ(L)", "スパーキング(L)"},
        {"overseas G1", {"2024", "1006", "A4", "05"},
         {{"Hondai", "凱旋門賞"}, {"Ryakusyo6", "凱旋門賞"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}}, "凱旋門賞(Ｇ１)",
         "凱旋門賞(G1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder b(RA_Layout());
        // The key fields are written into the record so that the record agrees with the key handed
        // to Mk_RaceHeader.
        b.set("Year", c.key.Year).set("MonthDay", c.key.MonthDay).set("JyoCD", c.key.JyoCD).set("RaceNum", c.key.RaceNum);
        for (const auto& [name, value] : c.fields)
            b.set(QString::fromLatin1(name), QString::fromUtf8(value));
        // Mk_RaceHeader is given the record's bytes after its first two.
        const RaceHeaderText h = Mk_RaceHeader(c.key, b.bytes().mid(2), false);
        EXPECT_EQ(h.RaceName, u8(c.raceName));
        EXPECT_EQ(h.ShName, u8(c.shortName));
    }
}

// Whatever the label holds, whether prize money in 万, an OPEN class or a blank, both names come
// back unchanged.
TEST(RaceHeader, LabelWithPrizeMoneyOrOpenIsNeverAppended)
{
    const RaceKey k{"2018", "0602", "05", "10"};
    for (const char* label : {"1000万", "３歳上OPEN", " "}) {
        SCOPED_TRACE(label);
        const RaceNames n = Mk_RaceNames(k, u8("由比ヶ浜特別"), QString(), u8("由比ヶ浜"), QString(), u8(label),
                                         QString(), QString());
        EXPECT_EQ(n.name, u8("由比ヶ浜特別"));
        EXPECT_EQ(n.shortName, u8("由比ヶ浜"));
    }
}

TEST(RaceHeader, CourseGoingPostTimeAndChanges)
{
    struct Case {
        const char* name;
        FieldValues fields;
        const char* crs;
        const char* weba;
        const char* htime;
        bool crsRed, htimeRed;
        const char* courseKey;
        const char* goingKey;
    };
    const Case cases[] = {
        {"straight turf", {{"TrackCD", "10"}, {"Kyori", "1000"}, {"TenkoCD", "1"}, {"SibaBabaCD", "1"}},
         "芝1000m直", "天候：晴   芝：良", "15：40", false, false, "芝1000直", "良"},
        {"outer turf, changed course", {{"TrackCD", "12"}, {"Kyori", "1600"}, {"TrackCDBefore", "11"}, {"TenkoCD", "2"}, {"SibaBabaCD", "2"}},
         "芝1600m外", "天候：曇   芝：稍", "15：40", true, false, "芝1600外", "稍"},
        {"dirt, changed distance and post time",
         {{"TrackCD", "23"}, {"Kyori", "1200"}, {"KyoriBefore", "1400"}, {"HassoTimeBefore", "1530"}, {"TenkoCD", "4"}, {"DirtBabaCD", "3"}},
         "ダート1200m", "天候：小雨 ダ：重", "15：40", true, true, "ダ1200", "重"},
        {"straight dirt", {{"TrackCD", "29"}, {"Kyori", "1000"}, {"TenkoCD", "1"}, {"DirtBabaCD", "4"}},
         "ダート1000m直", "天候：晴   ダ：不", "15：40", false, false, "ダ1000", "不"},
        {"jump over turf and dirt", {{"TrackCD", "52"}, {"Kyori", "3000"}, {"TenkoCD", "1"}, {"SibaBabaCD", "1"}, {"DirtBabaCD", "2"}},
         "障害3000m", "天候：晴   芝:良 ダ:稍 ", "15：40", false, false, "障3000", nullptr},
        {"jump over turf", {{"TrackCD", "54"}, {"Kyori", "3110"}, {"TenkoCD", "3"}, {"SibaBabaCD", "1"}},
         "障害3110m", "天候：雨   芝良", "15：40", false, false, "障3110", ""},
        {"no post time, no going", {{"TrackCD", "00"}, {"Kyori", "1400"}, {"HassoTime", "0000"}},
         "??1400m", "", "--：--", false, false, "??1400m", ""},
    };
    const RaceKey k{"2024", "0602", "05", "11"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaceHeaderText h = Mk_RaceHeader(k, raceLine(c.fields), false);
        EXPECT_EQ(h.Crs, u8(c.crs));
        EXPECT_EQ(h.WeBa, u8(c.weba));
        EXPECT_EQ(h.HTime, u8(c.htime));
        EXPECT_EQ(h.CrsRed, c.crsRed);
        EXPECT_EQ(h.HTimeRed, c.htimeRed);
        EXPECT_EQ(Crs_Course_Key(h.Crs), u8(c.courseKey));
        if (c.goingKey) { // bytes 16-19 of the jump course's text cut its characters
            EXPECT_EQ(WeBa_Going_Key(h.WeBa), u8(c.goingKey));
        }
        // The date comes from the key, and 東京11R comes from JyoCD 05 with RaceNum 11.
        EXPECT_EQ(h.Date, QStringLiteral("20240602"));
        EXPECT_EQ(h.RaceNum, u8("東京11R"));
    }
}

// Fixture that uses CardStoreTest unchanged, for headers read back from the test's store.
class HeaderFromStore : public CardStoreTest {};

TEST_F(HeaderFromStore, LastLineOfTheRaceLocalNamesAndSpecialRegistration)
{
    // Two lines of one race: the header takes the last, the race fields the first.
    const RaceKey k = storeRace({{"Hondai", "旧名"}, {"JyokenCD5", "005"}});
    // The race's second stored line: a new name, a different condition and a Kaiji.
    storeRace({{"Hondai", "新名"}, {"JyokenCD5", "010"}, {"Kaiji", "04"}});
    const RaceLines lines = Fnd_Race_Lines(k, false);
    EXPECT_EQ(Mk_RaceHeader(k, lines.last, false).RaceName, u8("新名"));
    // Reading the first line still gives the first condition code, 005, not the later 010.
    EXPECT_EQ(QString::fromLatin1(Get_RA_FieldA(lines.first, QStringLiteral("JyokenCD5"))), QStringLiteral("005"));

    // A local course shares the JRA course's name; a missing race leaves the header empty.
    const RaceKey local = storeRace({{"JyoCD", "58"}, {"RaceNum", "05"}, {"Hondai", "ロジータ記念"}});
    // The race number keeps its two digits, 05, as in 東京11R.
    EXPECT_EQ(Mk_RaceHeader(local, Fnd_Race_Lines(local, false).last, false).RaceNum, u8("札幌05R"));
    // Race 12 was never stored, so the line found is empty and every header text stays empty.
    const RaceHeaderText none = Mk_RaceHeader({"2024", "0602", "05", "12"}, Fnd_Race_Lines({"2024", "0602", "05", "12"}, false).last, false);
    EXPECT_TRUE(none.RaceName.isEmpty() && none.Date.isEmpty() && none.HTime.isEmpty());

    // A special registration: TK line, no post time, no weather.
    RecordBuilder tk(TK_Layout());
    // The special-registration record: DataKubun 1, graded A, turf 1600, with no post time or
    // weather set.
    tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
        .set("Hondai", u8("安田記念")).set("Ryakusyo6", u8("安田記念")).set("JyokenCD5", "999").set("GradeCD", "A")
        .set("TrackCD", "11").set("Kyori", "1600");
    // The record goes into the day's TK file without its first two and last two bytes.
    appendLine(Mk_TK_Path(QStringLiteral("2024"), QStringLiteral("0602")), tk.bytes().mid(2, tk.bytes().size() - 4));
    // With true, both the line search and the header use the special-registration line. Its name
    // gains (Ｇ１) from GradeCD A, as in the JRA cases.
    const RaceHeaderText h = Mk_RaceHeader(k, Fnd_Race_Lines(k, true).last, true);
    EXPECT_EQ(h.RaceName, u8("安田記念(Ｇ１)"));
    EXPECT_EQ(h.HTime, u8("--：--"));
    EXPECT_TRUE(h.WeBa.isEmpty());
    // Only the special-registration header carries this flag text.
    EXPECT_EQ(h.Tkbflg, u8("特別登録"));
}

} // namespace
