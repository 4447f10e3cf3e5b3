// The race list of a day built from a store made by code: race rows, special registrations,
// WIN5 and change marks, caption, live-day flag and the button rules.
#include "card_fixture.h"

using namespace Qt::StringLiterals;

namespace racelist_load_test {

using Values = std::vector<std::pair<const char*, const char*>>;

// A stored line: the defaults, then the values (a later value of a field wins).
QByteArray lineOf(const Layout& l, const Values& defaults, const Values& values)
{
    // Builds the record field by field, then stores it without its first two and last two bytes;
    // every helper below stores its lines through this cut.
    RecordBuilder b(l);
    // The defaults are set before the values, so a field named in both is set twice and the
    // value's set is the one kept.
    for (const Values* vs : {&defaults, &values})
        for (const auto& [name, value] : *vs)
            b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    return b.bytes().mid(2, b.bytes().size() - 4);
}

// Matches the Year and MonthDay defaults of every builder below, so each stored line belongs to
// the day loaded.
const char* const kDate = "20240602";

// A race of 2024-06-02 in status 2 on turf, fine weather and good going, 16 runners.
void race(const char* jyo, const char* raceNum, const Values& values = {})
{
    const QByteArray line = lineOf(RA_Layout(),
                                   {{"DataKubun", "2"}, {"Year", "2024"}, {"MonthDay", "0602"}, {"JyoCD", jyo},
                                    {"Kaiji", "03"}, {"Nichiji", "02"}, {"RaceNum", raceNum}, {"HassoTime", "1000"},
                                    {"HassoTimeBefore", "0000"}, {"TrackCD", "11"}, {"Kyori", "1600"},
                                    {"TrackCDBefore", "00"}, {"KyoriBefore", "0000"}, {"TenkoCD", "1"},
                                    {"SibaBabaCD", "1"}, {"DirtBabaCD", "1"}, {"SyussoTosu", "16"},
                                    {"TorokuTosu", "16"}, {"SyubetuCD", "13"}, {"JyokenCD5", "010"}},
                                   values);
    // Lines of one course go to one RA file in the order written, so a test can store races out of
    // order and check the loaded order.
    appendLine(Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("0602"), QString::fromLatin1(jyo)), line);
}

void runner(const char* jyo, const char* raceNum, const Values& values)
{
    // With these defaults a runner is not scratched, has plain odds and no earlier jockey, so a
    // runner given no values raises no change mark.
    const QByteArray line = lineOf(SE_Layout(),
                                   {{"DataKubun", "2"}, {"Year", "2024"}, {"MonthDay", "0602"}, {"JyoCD", jyo},
                                    {"Kaiji", "03"}, {"Nichiji", "02"}, {"RaceNum", raceNum}, {"Umaban", "01"},
                                    {"IJyoCD", "0"}, {"Odds", "0035"}, {"KisyuCodeBefore", "00000"}},
                                   values);
    appendLine(Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QString::fromLatin1(jyo)), line);
}

void win5(const char* kubun, std::initializer_list<const char*> races)
{
    // Each race string goes to the next RaceInfo slot from 0; in the tests the strings are built
    // from the course, the Kaiji and Nichiji defaults 03 and 02, and the race number.
    RecordBuilder b(WF_Layout());
    b.set("DataKubun", kubun).set("Year", "2024").set("MonthDay", "0602");
    int i = 0;
    for (const char* r : races)
        b.set("RaceInfo", r, i++);
    // The WIN5 path takes only the year, so one file serves every day of it.
    appendLine(Mk_WF_Path(QStringLiteral("2024")), b.bytes().mid(2, b.bytes().size() - 4));
}

void toku(const char* jyo, const char* raceNum, const Values& values)
{
    const QByteArray line = lineOf(TK_Layout(),
                                   {{"DataKubun", "1"}, {"Year", "2024"}, {"MonthDay", "0602"}, {"JyoCD", jyo},
                                    {"Kaiji", "03"}, {"Nichiji", "02"}, {"RaceNum", raceNum}, {"TrackCD", "11"},
                                    {"Kyori", "1600"}, {"JyuryoCD", "4"}, {"TorokuTosu", "021"}},
                                   values);
    // The special-registration path takes no course, so all courses of the day share one file.
    appendLine(Mk_TK_Path(QStringLiteral("2024"), QStringLiteral("0602")), line);
}

// Collects one column over the rows in their loaded order; every row must have that column.
QStringList cells(const QList<QStringList>& rows, int col)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r[col];
    return out;
}

// Finds a row by its course code in column 2 and race number in column 3; the pointer points into
// day.races and is only valid while day lives, and a race not listed gives nullptr.
const QStringList* rowOf(const RaceListDay& day, const QString& jyo, const QString& raceNum)
{
    for (const QStringList& r : day.races)
        if (r[2] == jyo && r[3] == raceNum)
            return &r;
    return nullptr;
}

class RaceListLoad : public StoreTest {};

TEST_F(RaceListLoad, RowsOfTwoCoursesAndLocalRacesInCourseAndRaceOrder)
{
    // Written out of order: 京都 first, local races between, 東京 last with its races backwards.
    for (const char* r : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        race("08", r);
    // The local races are written backwards too, so only a sort can give the expected order.
    for (const char* r : {"12", "11", "10", "09", "08", "07", "06", "05", "04", "03", "02", "01"})
        race("44", r);
    race("05", "12", {{"TrackCD", "11"}, {"Kyori", "2000"}, {"TrackCDBefore", "23"}, {"KyoriBefore", "1600"}});
    race("05", "11", {{"Ryakusyo10", "安田記念"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}});
    race("05", "10", {{"Ryakusyo10", "メイS"}, {"JyokenCD5", "999"}, {"GradeCD", "L"}});
    race("05", "09", {{"SyussoTosu", "00"}, {"TorokuTosu", "14"}});
    race("05", "08", {{"Ryakusyo10", "朝日特別"}});
    race("05", "07", {{"SyussoTosu", "00"}, {"TorokuTosu", "00"}});
    race("05", "06", {{"TrackCD", "23"}, {"DirtBabaCD", "4"}});
    race("05", "05", {{"TrackCD", "52"}, {"SibaBabaCD", "0"}, {"DirtBabaCD", "3"}});
    race("05", "04", {{"TrackCD", "51"}, {"SibaBabaCD", "2"}, {"DirtBabaCD", "3"}});
    race("05", "03", {{"HassoTime", "1105"}, {"HassoTimeBefore", "1050"}});
    race("05", "02", {{"HassoTime", "0000"}});
    race("05", "01", {{"DataKubun", "9"}, {"HassoTime", "0950"}});
    race("05", "13", {{"DataKubun", "0"}}); // deleted: never listed
    race("06", "01", {{"MonthDay", "0601"}}); // the day before

    const RaceListDay day = Load_RaceList_Day(QString::fromLatin1(kDate));
    // 36 rows: 12 each for 東京, 京都 and 大井; 東京's deleted race 13 and the 0601 race are left out.
    ASSERT_EQ(day.races.size(), 36);
    QStringList order;
    for (const QStringList& r : day.races)
        order << r[2] + r[3];
    QStringList expected;
    // Expected order: course code ascending (05, 08, 44), then race number 01 to 12 within each
    // course.
    for (const char* jyo : {"05", "08", "44"})
        for (int r = 1; r <= 12; ++r)
            expected << QString::fromLatin1(jyo) + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(order, expected);
    // Rows 0, 12 and 24 are the first rows of the three courses; column 1 holds the course name.
    EXPECT_EQ((QStringList{day.races[0][1], day.races[12][1], day.races[24][1]}),
              (QStringList{u"東京"_s, u"京都"_s, u"大井"_s}));
    for (const QStringList& r : day.races)
        EXPECT_EQ(r.size(), kRcListCols);

    struct Case {
        const char* race;
        int col;
        const char* text;
    };
    // Every case reads the 東京 row of its race; column 11 shows the runners and falls back to the
    // entries when SyussoTosu is 00, so race 09 shows 14 and race 07 shows 0.
    const Case cases[] = {
        {"01", 0, "9"},          {"01", 4, "中止"},        {"01", 5, "09:50"},       // cancelled: old time kept
        {"02", 4, "--:--"},      {"02", 5, "--:--"},                                  // no post time
        {"03", 4, "11:05"},      {"03", 5, "10:50"},                                  // moved post time
        {"04", 7, "障1600"},     {"04", 9, "稍"},                                     // obstacle: turf going
        {"05", 9, "重"},                                                               // obstacle without turf going
        {"06", 7, "ダ1600"},     {"06", 9, "不"},          {"12", 9, "良"},
        {"07", 6, "３歳上２勝クラス"}, {"07", 11, "0"},                                // unnamed: the class
        {"08", 6, "朝日特別(2勝)"}, {"10", 6, "メイS(L)"}, {"11", 6, "安田記念(G1)"},
        {"09", 11, "14"},        {"12", 11, "16"},                                    // entries when no runners
        {"12", 7, "芝2000"},     {"12", 8, "ダ1600"},       {"11", 8, "??0000"},
        {"11", 10, "晴"},        {"11", 12, ""},           {"11", 13, ""},           {"11", 14, ""},
    };
    for (const Case& c : cases) {
        const QStringList* row = rowOf(day, QStringLiteral("05"), QString::fromLatin1(c.race));
        // ASSERT ends the test at the first race missing from the list, before its row is read.
        ASSERT_NE(row, nullptr) << c.race;
        EXPECT_EQ((*row)[c.col], QString::fromUtf8(c.text)) << "race " << c.race << " column " << c.col;
    }
}

TEST_F(RaceListLoad, Win5MarksOnSaleAndCancelled)
{
    struct Case {
        const char* kubun;
        const char* mark;
        bool win5;
    };
    for (const Case& c : {Case{"7", "＊", true}, Case{"9", "－", false}}) {
        // A fresh data folder per case keeps the first case's races and WIN5 line out of the
        // second case's load.
        gDataDir = tmp.path() + QString::fromLatin1(c.kubun) + u'/';
        for (const char* r : {"09", "10", "11", "12"})
            race("05", r);
        race("08", "11");
        race("08", "12");
        // The second string names a 京都 race 10 that is never stored, so of 京都 only races 11 and 12
        // are listed and neither is marked.
        win5(c.kubun, {"05030209", "08030210", "05030210", "05030211", "05030212"});
        const RaceListDay day = Load_RaceList_Day(QString::fromLatin1(kDate));
        // Rows in order: 東京 09 to 12, then 京都 11 and 12; column 12 carries the mark of the WIN5
        // line's DataKubun.
        EXPECT_EQ(cells(day.races, 12),
                  (QStringList{c.mark, c.mark, c.mark, c.mark, QString(), QString()}))
            << c.kubun;
        // Only the on-sale kubun 7 sets the day's WIN5 flag; the cancelled kubun 9 still marks the
        // legs with "－".
        EXPECT_EQ(day.win5, c.win5) << c.kubun;
    }
}

TEST_F(RaceListLoad, ChangeMarksFromTheRunnerFilesOfTheJraCourses)
{
    for (const char* r : {"01", "02", "03", "04", "05", "06"})
        race("05", r);
    race("44", "01");
    runner("05", "01", {{"IJyoCD", "1"}});             // scratched
    runner("05", "02", {{"KisyuCodeBefore", "01234"}}); // jockey changed
    runner("05", "03", {{"Odds", "----"}});             // scratched by the odds
    runner("05", "04", {{"Odds", "****"}});             // excluded by the odds
    runner("05", "05", {{"IJyoCD", "4"}});              // stopped in the race: no mark
    runner("05", "06", {});
    runner("44", "01", {{"IJyoCD", "1"}}); // local runner files are not read
    const RaceListDay day = Load_RaceList_Day(QString::fromLatin1(kDate));
    // Seven rows: 東京 01 to 06 then 大井 01. Column 13 marks races 01, 03 and 04 (the IJyoCD 1 and
    // the two odds forms); column 14 marks only the jockey change of race 02.
    EXPECT_EQ(cells(day.races, 13), (QStringList{u"＊"_s, "", u"＊"_s, u"＊"_s, "", "", ""}));
    EXPECT_EQ(cells(day.races, 14), (QStringList{"", u"＊"_s, "", "", "", "", ""}));
}

TEST_F(RaceListLoad, LiveDayFlagAndCaption)
{
    struct Race {
        const char* jyo;
        Values values;
    };
    struct Case {
        const char* name;
        std::vector<Race> races;
        const char* dtflg;
        const char* caption;
    };
    const Race live{"05", {{"DataKubun", "2"}}}, cancelled{"05", {{"DataKubun", "9"}}},
        entries{"05", {{"DataKubun", "1"}}};
    // The two-course case: 東京's last turf race is race 1 (good) and its dirt race 2 has DirtBabaCD
    // 2 (稍); 京都's last turf race 5 has SibaBabaCD 3 (重) and its dirt race 4 keeps the default 1
    // (良), all under TenkoCD 2 (曇).
    const Case cases[] = {
        {"one live, three cancelled", {live, cancelled, cancelled, cancelled}, "", "レース一覧 - 東京[晴]芝良"},
        {"one live, four cancelled", {live, cancelled, cancelled, cancelled, cancelled}, "TRUE",
         "レース一覧 - 東京[晴]芝良"},
        {"five entries, none live", {entries, entries, entries, entries, entries}, "", "レース一覧 - 東京[晴]芝良"},
        {"two courses, the last race of each surface decides",
         {{"05", {}},
          {"05", {{"TrackCD", "23"}, {"DirtBabaCD", "2"}}},
          {"08", {{"TenkoCD", "2"}}},
          {"08", {{"TenkoCD", "2"}, {"TrackCD", "23"}}},
          {"08", {{"TenkoCD", "2"}, {"SibaBabaCD", "3"}}}},
         "TRUE", "レース一覧 - 東京[晴]芝良 ダ稍 / 京都[曇]芝重 ダ良"},
        {"a course without goings adds nothing",
         {{"05", {{"SibaBabaCD", "0"}, {"DirtBabaCD", "0"}}}, {"08", {{"TenkoCD", "2"}}}}, "",
         "レース一覧 - 京都[曇]芝良"},
        {"unknown weather adds nothing", {{"05", {{"TenkoCD", "0"}}}}, "", "レース一覧"},
        {"local races only", {{"44", {}}, {"44", {}}, {"44", {}}, {"44", {}}, {"44", {}}}, "TRUE", "レース一覧"},
        {"no race", {}, "given", "レース一覧"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own data folder; race numbers restart at 01 per case and run on
        // across courses, so 京都's races there are 03 to 05.
        gDataDir = tmp.path() + QStringLiteral("case%1/").arg(++n);
        int raceNum = 0;
        for (const Race& r : c.races)
            race(r.jyo, QByteArray::number(++raceNum).rightJustified(2, '0').constData(), r.values);
        const RaceListDay day = Load_RaceList_Day(QString::fromLatin1(kDate), QStringLiteral("given"));
        EXPECT_EQ(day.dtflg, QString::fromUtf8(c.dtflg)) << c.name;
        EXPECT_EQ(day.caption, QString::fromUtf8(c.caption)) << c.name;
        // Cancelled races stay in the rows, so the count equals the races written.
        EXPECT_EQ(day.races.size(), qsizetype(c.races.size())) << c.name;
    }
}

TEST_F(RaceListLoad, SpecialRegistrations)
{
    toku("08", "11", {{"Ryakusyo10", "鳴尾記念"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "C"}});
    toku("05", "11", {{"Ryakusyo10", "安田記念"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "A"},
                      {"JyuryoCD", "4"}, {"TrackCD", "11"}, {"Kyori", "1600"}, {"TorokuTosu", "021"}});
    toku("05", "10", {{"Ryakusyo10", "アハルテケS"}, {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "E"}});
    toku("05", "09", {{"SyubetuCD", "12"}, {"JyokenCD5", "703"}});
    toku("05", "08", {{"DataKubun", "0"}});
    const RaceListDay day = Load_RaceList_Day(QString::fromLatin1(kDate));
    // Four rows: the DataKubun 0 registration of 東京 08 is dropped.
    ASSERT_EQ(day.toku.size(), 4);
    // 東京's race 11 comes before 京都's although 京都's was written first.
    EXPECT_EQ(cells(day.toku, 3), (QStringList{"09", "10", "11", "11"}));
    EXPECT_EQ(cells(day.toku, 1), (QStringList{u"東京"_s, u"東京"_s, u"東京"_s, u"京都"_s}));
    // An unnamed registration shows its class label; grades here are full-width (Ｇ１), unlike the
    // race list's half-width (G1).
    EXPECT_EQ(cells(day.toku, 4),
              (QStringList{u"３歳  未勝利"_s, u"アハルテケS"_s, u"安田記念(Ｇ１)"_s, u"鳴尾記念(Ｇ３)"_s}));
    // The class label cut at its sixth byte into age and class.
    EXPECT_EQ(cells(day.toku, 5), (QStringList{u"３歳"_s, u"３歳上"_s, u"３歳上"_s, u"３歳上"_s}));
    EXPECT_EQ(cells(day.toku, 6), (QStringList{u"未勝利"_s, "OPEN", "OPEN", "OPEN"}));
    // The full row: DataKubun, course name and code, race number, name, age, class, weight rule,
    // course and distance, and entries with TorokuTosu 021 shown without its leading zero.
    EXPECT_EQ(day.toku[2], (QStringList{"1", u"東京"_s, "05", "11", u"安田記念(Ｇ１)"_s, u"３歳上"_s, "OPEN",
                                        u"定量"_s, u"芝1600"_s, "21"}));
}

TEST(RaceListButtons, AfterReloadAndAfterAPageChange)
{
    // Row 0 is left as the header and races fill rows 1 on, with the status in column 0 and the
    // WIN5 mark in column 12.
    auto grid = [](std::initializer_list<std::pair<const char*, const char*>> rows) {
        auto g = std::make_unique<StringGridModel>();
        g->setColCount(kRcListCols);
        g->setRowCount(int(rows.size()) + 1);
        int r = 0;
        for (const auto& [status, win5] : rows) {
            g->setCells(0, ++r, QString::fromLatin1(status));
            g->setCells(12, r, QString::fromUtf8(win5));
        }
        return g;
    };
    // The empty grid still has one race row, with blank status and mark.
    const auto empty = grid({{"", ""}});
    const auto results = grid({{"7", ""}, {"7", "＊"}});
    const auto entries = grid({{"1", ""}, {"1", ""}});
    const auto oneLive = grid({{"2", "＊"}, {"9", ""}, {"9", ""}, {"9", ""}});
    using B = RcSelButtons;
    const B on{true, true, true};

    struct Reload {
        const char* name;
        const StringGridModel* grid;
        bool tokuPage;
        const char* dtflg;
        bool win5, readOnly;
        B current, expected;
    };
    // An empty grid or the special-registration page turns all three flags off whatever the other
    // inputs; in the two read-only cases on one live race the first flag keeps its current value,
    // off or on.
    const Reload reloads[] = {
        {"special-registration page", results.get(), true, "TRUE", true, false, on, B{false, false, false}},
        {"empty day", empty.get(), false, "TRUE", true, false, on, B{false, false, false}},
        {"live day", oneLive.get(), false, "TRUE", true, false, B{}, B{true, true, true}},
        {"not a live day", oneLive.get(), false, "", false, false, on, B{false, false, true}},
        {"read-only keeps the fetch off", oneLive.get(), false, "TRUE", true, true, B{}, B{false, true, true}},
        {"read-only keeps the fetch on", oneLive.get(), false, "", true, true, on, B{true, true, true}},
        {"entries only", entries.get(), false, "", false, false, on, B{false, false, false}},
        {"results", results.get(), false, "", true, false, B{}, B{false, true, true}},
    };
    for (const Reload& c : reloads)
        EXPECT_EQ(RcSel_Reload_Buttons(*c.grid, c.tokuPage, QString::fromLatin1(c.dtflg), c.win5, c.readOnly, c.current),
                  c.expected)
            << c.name;

    struct Page {
        const char* name;
        const StringGridModel* grid;
        bool racePage;
        B expected;
    };
    // A page change takes no live-day, WIN5 or read-only input: here a status-2 row alone turns
    // all three on, and the special-registration page turns all off.
    const Page pages[] = {
        {"back to races with one live race", oneLive.get(), true, B{true, true, true}},
        {"results", results.get(), true, B{false, true, true}},
        {"entries", entries.get(), true, B{false, false, false}},
        {"empty", empty.get(), true, B{false, false, false}},
        {"special registrations", oneLive.get(), false, B{false, false, false}},
    };
    for (const Page& c : pages)
        EXPECT_EQ(RcSel_Page_Buttons(*c.grid, c.racePage), c.expected) << c.name;
}

} // namespace racelist_load_test
