// The local graded race entry without its window: the horse search, the trainer as of a race date,
// the entrant list and the race file.
#include "racecard/chigrd_store.h"

#include "platform/clock.h"
#include "platform/cp932.h"

namespace {

// Converts a UTF-8 literal to CP932 bytes, the encoding in which the search's result lines, the
// trainer fields and the race files are compared here.
QByteArray sj(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8));
}

// Right-pads b with spaces to w bytes; qMax clamps the count at zero, so a longer b comes back
// unchanged. For a 4-byte CP932 name and w = 8 it adds 4 spaces.
QByteArray pad(const QByteArray& b, int w)
{
    return b + QByteArray(qMax<qsizetype>(0, w - b.size()), ' ');
}

// A result line as the window lists it.
QByteArray resultLine(const char* name, const char* sex, const char* age, const char* ketto)
{
    // The fields sit at fixed byte widths: 28 for the name, 2 for the sex, 2 for the age, three
    // spaces, then 10 for the number, 45 bytes in all, so the number starts at byte 28 + 2 + 2 + 3
    // = 35.
    return pad(sj(name), 28) + pad(sj(sex), 2) + pad(age, 2) + "   " + pad(ketto, 10);
}

QStringList kettoOf(const ChiSearchResult& r)
{
    QStringList k;
    // Takes bytes 35 to 44 of each line, the number field as resultLine lays it out.
    for (const QByteArray& l : r.lines())
        k << QString::fromLatin1(l.mid(35, 10));
    return k;
}

class ChiSearchTest : public ChiStoreTest {
protected:
    void SetUp() override
    {
        ChiStoreTest::SetUp();
        // Three horses of 2022, one of 2021, all with a name file and a race index.
        struct Horse {
            const char* ketto;
            const char* name;
            const char* sex;
        };
        // 2022106003 gets a name file and a race index but, below, no UM record, which the result
        // line test relies on.
        for (const Horse& h : {Horse{"2022106001", "アイウエ", "1"}, Horse{"2022106002", "アカサ", "2"},
                               Horse{"2022106003", "カキク", "3"}, Horse{"2021104001", "アオイ", "1"}}) {
            storeHY(h.ketto, h.name);
            // An ASSERT here ends the set-up at the first index that cannot be written, so no test
            // runs on a half-built store.
            ASSERT_TRUE(written(mk_URDidx(h.ketto, sj(h.name), h.sex, "20241201", "05")));
        }
        storeUM("2022106001", "1");
        storeUM("2022106002", "2");
        storeUM("2021104001", "1");
    }
};

TEST_F(ChiSearchTest, AnAgeReadsOnlyItsBirthYearAndTheTextIsAPrefix)
{
    struct Case {
        bool simple;
        const char* text;
        int age;
        QStringList found;
    };
    // With 2025 as the year, age 3 keeps birth year 2022 only and age 4 keeps only 2021, while age
    // 0 keeps every year; simple and full searches find the same horses here even though, as
    // Chi_Search_Plan shows below, they read different folders.
    const Case cases[] = {
        {true, "ア", 3, {"2022106001", "2022106002"}},
        {false, "ア", 3, {"2022106001", "2022106002"}},
        {true, "ア", 0, {"2021104001", "2022106001", "2022106002"}},
        {false, "ア", 4, {"2021104001"}},
        {true, "アイ", 0, {"2022106001"}},
        {false, "カキク", 3, {"2022106003"}},
        {true, "アイウエオ", 0, {}}, // longer than the name
        {false, "アイウエオ", 0, {}},
        {true, "イ", 0, {}}, // not at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.simple ? " simple" : " full") + " age " + std::to_string(c.age));
        ChiSearchResult r;
        // Both years are 2025 in this test; the first one is the year the age is subtracted from,
        // as the plans below show.
        Sch_Uma_List(u8(c.text), c.simple, c.age, 2025, 2025, r);
        QStringList k = kettoOf(r);
        // Sorted so the check does not depend on the order in which the search lists the horses.
        k.sort();
        EXPECT_EQ(k, c.found);
    }
    // Age 3 in 2025 points the search at the 2022 subfolder, of HY for a simple search and of UM
    // for a full one.
    const ChiSearchPlan hy = Chi_Search_Plan(true, 3, 2025), um = Chi_Search_Plan(false, 3, 2025);
    EXPECT_EQ(hy.folder, gDataDir + "HY/2022/");
    EXPECT_EQ(um.folder, gDataDir + "UM/2022/");
    EXPECT_EQ(um.mask, "*.udx");
    // With age 0 no year subfolder is added and the whole HY folder is searched.
    EXPECT_EQ(Chi_Search_Plan(true, 0, 2025).folder, gDataDir + "HY/");
}

TEST_F(ChiSearchTest, ResultLinesHoldNameSexAgeAndNumberAtTheirBytes)
{
    // 2022106003 has no UM record: its sex comes from the SK record; 2021104099 has neither.
    storeSK("2022106003", "3");
    // A horse with a name but with neither a UM nor an SK record: its sex field stays two blanks.
    storeHY("2021104099", "カラス");
    struct Case {
        bool simple;
        const char* text;
        int raceYear;
        QByteArray line;
    };
    // The age is the race year minus the birth year: 2025 − 2022 = 3 and 2030 − 2021 = 9; in the
    // birth year itself (2022 − 2022 = 0) the age field shows "**". Sex code 3, found only in the
    // SK record, is written as two half-width characters of one byte each, so the sex field keeps
    // its 2 bytes.
    const Case cases[] = {
        {true, "アイウ", 2025, resultLine("アイウエ", "牡", "3", "2022106001")},
        {false, "アカ", 2025, resultLine("アカサ", "牝", "3", "2022106002")},
        {true, "カキ", 2025, resultLine("カキク", "ｾﾝ", "3", "2022106003")},
        {true, "カラ", 2025, resultLine("カラス", "", "4", "2021104099")},
        {true, "アイウ", 2022, resultLine("アイウエ", "牡", "**", "2022106001")},
        {false, "アオ", 2030, resultLine("アオイ", "牡", "9", "2021104001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChiSearchResult r;
        Sch_Uma_List(u8(c.text), c.simple, 0, 2025, c.raceYear, r);
        // An ASSERT, so the index below is always in range.
        ASSERT_EQ(r.lines().size(), 1);
        EXPECT_EQ(r.lines()[0], c.line);
        EXPECT_EQ(r.lines()[0].size(), 45);
    }
}

TEST_F(ChiSearchTest, AHorseFoundTwiceIsListedOnce)
{
    ChiSearchResult r;
    const QString file = Mk_HY_Path("2022106001");
    // Each call returns how many lines it added; the second call over the same file with the same
    // text adds none and the list keeps its two lines, so a horse already listed is skipped.
    EXPECT_EQ(Sch_Uma_File(file, sj("ア"), "HY", 2025, r), 2);
    EXPECT_EQ(Sch_Uma_File(file, sj("ア"), "HY", 2025, r), 0);
    EXPECT_EQ(r.lines().size(), 2);
}

TEST_F(ChiStoreTest, TrainerAsOfARaceDate)
{
    // Two runs of one horse under different trainers; as the cases show, the trainer as of a date
    // is that of the latest run on or before it, or that of the oldest run when every run is
    // later.
    storeRun("20241201", "05", "2022106001", "東京二", "01002");
    storeRun("20250105", "06", "2022106001", "中山一", "01001");
    // A run without a trainer code: the code comes from the trainer record of that short name.
    storeRun("20250301", "05", "2022106005", "山田", "00000");
    // Gives the short name 山田 the code 01234, which the case for 2022106005 expects in place of
    // the run's 00000.
    storeCH("01234", "山田");
    storeRun("20250302", "06", "2022106006", "未登録", "");
    struct Case {
        const char* date;
        const char* ketto;
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"20250110", "2022106001", "中山一", "01001"},
        {"20250105", "2022106001", "中山一", "01001"}, // on the race date
        {"20241215", "2022106001", "東京二", "01002"},
        {"20240101", "2022106001", "東京二", "01002"}, // every run later: the oldest
        {"20250110", "2022106009", "**", "00000"},     // no runs
        {"20250310", "2022106005", "山田", "01234"},
        {"20250310", "2022106006", "未登録", "00000"}, // no code and none found by name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.ketto);
        // Encoded to check the byte widths: the name padded to 8 bytes, then the 5-character code,
        // 13 bytes in all; a horse with no runs gets "**" and "00000".
        const QByteArray t = cp932::encode(Get_Chokyosi_Rdt(c.date, c.ketto));
        EXPECT_EQ(t, pad(sj(c.name), 8) + pad(c.code, 5));
    }
}

// Works on a grid model and a number list alone, with no store behind them.
class ChiEntrantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The new grid has a header row and one empty row, and nums starts as every number from
        // 01番 to 18番, the 18 the clearing test counts.
        Chi_Setup_Grid(grid);
        nums = Chi_All_Numbers();
    }
    ChiAddResult add(const char* name, const char* ketto, const char* num)
    {
        // Every entrant here is 牡, age 4, weight 57.0; the trainer field follows the layout
        // Get_Chokyosi_Rdt returns, the name padded to 8 bytes and then the code.
        return Chi_Add_Entrant(grid, nums, resultLine(name, "牡", "4", ketto), u8(num), "57.0",
                               Pad_SJIS_Right(u8("東京二"), 8) + "01002");
    }
    QStringList col(int c) const { return columnTexts(grid, c); }
    StringGridModel grid;
    QStringList nums;
};

TEST_F(ChiEntrantsTest, AddingFillsRowOneThenAppendsAndSortsByNumber)
{
    // The first entrant fills the empty row 1 instead of adding a row, so the count stays 2.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(add("アイウエ", "2022106001", "05番").row, 1);
    EXPECT_EQ(grid.RowCount(), 2);
    // The result line and trainer field are split into the columns: number, name, sex and age
    // joined, weight, horse number, the jockey placeholders "**" and "00000", the trainer name
    // without its padding, and the trainer code.
    EXPECT_EQ(grid.rowCells(1).mid(0, kChiCols),
              (QStringList{u8("05番"), u8("アイウエ"), u8("牡4"), "57.0", "2022106001", "**", "00000", u8("東京二"),
                           "01002"}));
    // 03番 sorts before 05番, so the new entrant ends in row 1 and the first one moves to row 2.
    EXPECT_EQ(add("カキク", "2022106003", "03番").row, 1);
    EXPECT_EQ(col(0), (QStringList{u8("03番"), u8("05番")}));
    EXPECT_EQ(col(1), (QStringList{u8("カキク"), u8("アイウエ")}));
    EXPECT_FALSE(nums.contains(u8("03番")));
    EXPECT_FALSE(nums.contains(u8("05番")));
    // Each number added leaves the free list: 18 − 2 = 16.
    EXPECT_EQ(nums.size(), 16);

    // The same horse again: its name, and nothing changes.
    const ChiAddResult again = add("アイウエ", "2022106001", "07番");
    // The duplicate is found by horse, not by number: 07番 is unused, yet nothing is added and 07番
    // stays free.
    EXPECT_EQ(again.duplicate, u8("アイウエ"));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_TRUE(nums.contains(u8("07番")));
}

TEST_F(ChiEntrantsTest, RemovingGivesTheNumberAndTheResultLineBack)
{
    add("アイウエ", "2022106001", "05番");
    add("カキク", "2022106003", "03番");
    // The mark rewrites the number cell, yet the removal below still hands back 05番.
    Chi_Mark_Entrant(grid, 2, u'除');
    ASSERT_EQ(grid.Cells(0, 2), u8("05除>"));
    // The removal returns the result line the entrant was added from, rebuilt from its row.
    EXPECT_EQ(Chi_Remove_Entrant(grid, nums, 2), resultLine("アイウエ", "牡", "4", "2022106001"));
    EXPECT_TRUE(nums.contains(u8("05番")));
    // The returned number takes its sorted place: the list equals the full list less 03番, not one
    // with 05番 appended at the end.
    EXPECT_EQ(nums, [] { QStringList n = Chi_All_Numbers(); n.removeOne(u8("03番")); return n; }());
    EXPECT_EQ(col(0), QStringList{u8("03番")});
    // The last entrant: its row stays, emptied.
    Chi_Remove_Entrant(grid, nums, 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(col(1), QStringList{QString()});
    EXPECT_EQ(nums, Chi_All_Numbers());
    // Row 0 is the header: removing it returns an empty line and changes nothing.
    EXPECT_TRUE(Chi_Remove_Entrant(grid, nums, 0).isEmpty());
}

TEST_F(ChiEntrantsTest, MovingKeepsTheNumbersAndCarriesTheMarks)
{
    add("アイウエ", "2022106001", "01番");
    add("アカサ", "2022106002", "02番");
    add("カキク", "2022106003", "03番");
    Chi_Mark_Entrant(grid, 3, u'消');
    // A move swaps the horses of two rows while each row keeps its number; the mark goes with the
    // horse, so 03's 消 becomes 02消>. The return value is the row the entrant moved to.
    EXPECT_EQ(Chi_Move_Entrant(grid, 3, -1), 2);
    EXPECT_EQ(col(0), (QStringList{u8("01番"), u8("02消>"), u8("03番")}));
    EXPECT_EQ(col(1), (QStringList{u8("アイウエ"), u8("カキク"), u8("アカサ")}));
    EXPECT_EQ(col(4), (QStringList{"2022106001", "2022106003", "2022106002"}));
    EXPECT_EQ(Chi_Move_Entrant(grid, 2, 1), 3);
    EXPECT_EQ(col(0), (QStringList{u8("01番"), u8("02番"), u8("03消>")}));
    EXPECT_EQ(col(1), (QStringList{u8("アイウエ"), u8("アカサ"), u8("カキク")}));
    // Nothing above the first or below the last.
    EXPECT_EQ(Chi_Move_Entrant(grid, 1, -1), 0);
    EXPECT_EQ(Chi_Move_Entrant(grid, 3, 1), 0);
    // Row 0 is the header and is never moved; 0 means nothing moved.
    EXPECT_EQ(Chi_Move_Entrant(grid, 0, 1), 0);
}

TEST_F(ChiEntrantsTest, MarksToggleAndGiveWayToEachOther)
{
    add("アイウエ", "2022106001", "05番");
    struct Step {
        char16_t mark;
        const char* cell;
    };
    // Giving a cell the mark it already has clears it back to 番; giving the other mark replaces
    // the first.
    const Step steps[] = {{u'消', "05消>"}, {u'除', "05除>"}, {u'除', "05番"}, {u'除', "05除>"},
                          {u'消', "05消>"}, {u'消', "05番"}};
    for (const Step& s : steps) {
        Chi_Mark_Entrant(grid, 1, QChar(s.mark));
        EXPECT_EQ(grid.Cells(0, 1), u8(s.cell));
    }
}

TEST_F(ChiEntrantsTest, ClearingRestoresEveryNumber)
{
    add("アイウエ", "2022106001", "05番");
    add("カキク", "2022106003", "03番");
    Chi_Clear_Entrants(grid, nums);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(col(0), QStringList{QString()});
    // Every number comes back, in order from 01番 to 18番.
    EXPECT_EQ(nums.size(), 18);
    EXPECT_EQ(nums.first(), u8("01番"));
    EXPECT_EQ(nums.last(), u8("18番"));
}

TEST(ChiRaceFile, HeaderFieldsAsWritten)
{
    struct Case {
        const char* raceNum;
        const char* hour;
        const char* minute;
        const char* tail;
    };
    // The race number is written as two digits (3 → 03) and left empty for 0 or for text; the time
    // is the hour and a two-digit minute (20:5 → 2005, 9:0 → 0900) and is empty when either part
    // is empty or the hour is 0.
    const Case cases[] = {
        {"11", "15", "40", R"("11","1540")"},
        {"3", "20", "5", R"("03","2005")"},
        {"", "", "", R"("","")"},
        {"0", "9", "0", R"("","0900")"},
        {"x", "", "30", R"("","")"}, // a minute without its hour would load back as the hour
        {"12", "0", "30", R"("12","")"},
        {"12", "15", "", R"("12","")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raceNum) + " " + c.hour + ":" + c.minute);
        const QByteArray h = Chi_Header_Line(QDate(2025, 12, 29), u8("大井"), u8("ダ2000"), u8("東京大\"賞典"),
                                             u8(c.raceNum), u8(c.hour), u8(c.minute));
        // The header starts with a full-width ＃ and the date as yyyyMMdd; each field after it is
        // quoted, with inner quotes doubled, as 東京大""賞典 shows.
        EXPECT_EQ(h, sj(R"(＃20251229,"大井","ダ2000","東京大""賞典",)") + c.tail);
    }
}

TEST(ChiRaceFile, EntrantLinesAtTheirWidthsAndBack)
{
    const QStringList row = {u8("05除>"), u8("アイウエオカキクケコサシ"), u8("牝3"), "55.0", "2022106001",
                             u8("武田"),  "01001",                       u8("東京二"), "01002"};
    const QByteArray line = Chi_Entrant_Line(row);
    // Widths: number 5, name 28, sex and age 5, weight and a blank 5, horse number and a blank 11,
    // jockey 9, jockey code and a blank 6, trainer 9, trainer code 5, which makes 83 bytes.
    EXPECT_EQ(line.size(), 83);
    EXPECT_EQ(line, pad(sj("05除>"), 5) + pad(sj("アイウエオカキクケコサシ"), 28) + pad(sj("牝3"), 5) + "55.0 "
                        + "2022106001 " + pad(sj("武田"), 9) + "01001 " + pad(sj("東京二"), 9) + "01002");
    // An empty row is written as 83 blanks.
    EXPECT_EQ(Chi_Entrant_Line({}), QByteArray(83, ' '));

    ChiRaceFile f;
    f.date = QDate(2025, 12, 29);
    f.jyoName = u8("大\"井");
    f.dist = u8("ダ2000");
    f.raceName = u8("東京大賞典");
    f.raceNum = "11";
    f.hour = "20";
    f.minute = "05";
    // The second row is kChiCols empty cells, written as a line of blanks.
    f.rows = {row, QStringList(kChiCols)};
    const QByteArray bytes = Chi_Race_File_Bytes(f);
    // The header plus two rows, each ended by CRLF.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(bytes.endsWith(QByteArray(83, ' ') + "\r\n"));

    ChiRaceFile back;
    QString error;
    ASSERT_TRUE(Chi_Parse_Race_File(bytes, back, error));
    EXPECT_EQ(back.date, f.date);
    EXPECT_EQ(back.jyoName, u8("大\"井"));
    EXPECT_EQ(back.dist, f.dist);
    EXPECT_EQ(back.raceName, f.raceName);
    EXPECT_EQ(back.raceNum, "11");
    EXPECT_EQ(back.hour, "20");
    EXPECT_EQ(back.minute, "05");
    // The blank line is skipped.
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0], row);
    // A full-width line is flagged false in shortForm, one flag per row read.
    EXPECT_EQ(back.shortForm, QList<bool>{false});
}

TEST(ChiRaceFile, AnEmptyListSavesOneLineOfBlanks)
{
    ChiRaceFile f;
    f.date = QDate(2025, 1, 2);
    // Splitting on '\n' leaves an empty piece after the last CRLF, hence 3.
    const QList<QByteArray> lines = Chi_Race_File_Bytes(f).split('\n');
    ASSERT_EQ(lines.size(), 3);
    // With no rows every header field after the date is empty, and one line of blanks stands for
    // the list.
    EXPECT_EQ(lines[0], sj(R"(＃20250102,"","","","","")") + "\r");
    EXPECT_EQ(lines[1], QByteArray(83, ' ') + "\r");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(ChiRaceFile, ShortHeadersAndBadDates)
{
    ChiRaceFile f;
    QString error;
    // A header of only four fields parses; the race number and the time stay empty.
    ASSERT_TRUE(Chi_Parse_Race_File(sj(R"(＃20251229,"大井","ダ2000","名前")") + "\r\n", f, error));
    EXPECT_EQ(f.raceName, u8("名前"));
    EXPECT_TRUE(f.raceNum.isEmpty());
    EXPECT_TRUE(f.hour.isEmpty());
    EXPECT_TRUE(f.minute.isEmpty());

    // A date with a non-digit, a date with month 13 and a bare ＃ each fail.
    for (const char* bad : {R"(＃2025x229,"大井")", R"(＃20251332,"大井")", "＃"}) {
        SCOPED_TRACE(bad);
        ChiRaceFile g;
        g.raceName = "kept";
        error.clear();
        EXPECT_FALSE(Chi_Parse_Race_File(sj(bad) + "\r\n" + Chi_Entrant_Line({"01番"}) + "\r\n", g, error));
        EXPECT_FALSE(error.isEmpty());
        // A failed parse leaves the target as it was: its race name stays, and the entrant line
        // after the bad header is not read into rows.
        EXPECT_EQ(g.raceName, "kept");
        EXPECT_TRUE(g.rows.isEmpty());
    }
}

TEST_F(ChiStoreTest, ShortFormLinesTakeTheTrainerAsOfTheHeadersDate)
{
    storeRun("20241201", "05", "2022106001", "東京二", "01002");
    storeRun("20250105", "06", "2022106001", "中山一", "01001");
    // A short-form line stops after the horse number: 5 + 28 + 5 + 5 + 10 = 53 bytes, with no
    // jockey or trainer.
    const QByteArray shortLine = pad(sj("01番"), 5) + pad(sj("アイウエ"), 28) + pad(sj("牡3"), 5) + "56.0 " + "2022106001";
    ChiRaceFile f;
    QString error;
    ASSERT_TRUE(Chi_Parse_Race_File(sj(R"(＃20241220,"大井","ダ2000","名","11","2010")") + "\r\n" + shortLine + "\r\n", f,
                                    error));
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.shortForm, QList<bool>{true});
    // The header's date 20241220 falls after the 20241201 run and before the 20250105 one, so the
    // trainer filled in is 東京二 with 01002, and the jockey gets the placeholders.
    Chi_Fill_Short_Form(f);
    EXPECT_EQ(f.rows[0], (QStringList{u8("01番"), u8("アイウエ"), u8("牡3"), "56.0", "2022106001", "**", "00000",
                                      u8("東京二"), "01002"}));
}

} // namespace
