// Results by condition of a card's runners and the horse weights of the runner grid, from stores
// made by code.
#include "card_fixture.h"

#include "platform/numfmt.h"

#include <gtest/gtest.h>

namespace {

// Checks how past runs are counted under a race's conditions (Get_Jkn_Seiseki), how counts become
// cell texts and fill a grid row, and how stored horse weights are written into the runner grid.
// Each test stores races and runners into the fixture's store through storeRace and storeRunner,
// then calls the function under test. The first test builds its expected 84-character record from
// a table of runs that list the groups each must count in. The second reads the conditions from
// grid headings before filling rows. The third checks the weight and change texts for each form of
// the stored weight fields.
class JokenSeiseki : public CardStoreTest {};

// The groups of the record in its order.
constexpr const char* kGroups[7] = {"CD", "C", "D", "S", "T", "B", "J"};

// Each run is stored as its own race on its own date, with horse 03 carrying the same horse id.
// Its place picks one of four counters: 1st, 2nd, 3rd or anything else. The record holds the seven
// groups of kGroups, four counters each, in that order.
TEST_F(JokenSeiseki, CountsEachRunUnderItsConditions)
{
    // The race: 芝1600 at 05 on 2024-06-02, left-handed, jockey 01001 "騎手Ａ".
    struct Run {
        // kubun goes to storeRunner as its third argument. In the table, the row with kubun 2
        // counts in no group, while kubun 7, A and B rows do.
        const char *date, *jyo, *track, *kyori, *going, *code, *name, *place, *ijyo, *kubun;
        // Each name must be one of kGroups, because its position there selects the row of
        // expected.
        const char* groups; // the groups it must count in, blank separated; place class by `place`
    };
    // The table's cases: the rows on and after the race's date count nowhere, IJyoCD 1 to 3 count
    // nowhere, and IJyoCD 4 still counts with place 00, which falls in the fourth counter.
    const Run runs[] = {
        {"20240505", "05", "11", "1600", "1", "01001", "別名", "01", "0", "7", "CD C D S T J"},  // jockey by code
        {"20240420", "05", "11", "1600", "3", "01002", "他騎手", "02", "0", "7", "CD C D S T B"},
        {"20240330", "08", "17", "1600", "4", "01002", "騎手Ａ", "03", "0", "7", "D S B J"},     // by name, right-handed
        {"20240310", "06", "17", "2000", "1", "00000", "騎手Ａ", "05", "0", "7", "S J"},         // no code: by name
        {"20240225", "05", "24", "1600", "4", "01001", "騎手Ａ", "01", "0", "7", "J"},           // dirt for a turf race
        {"20240210", "05", "11", "1600", "1", "01001", "騎手Ａ", "00", "1", "7", ""},            // scratched
        {"20240128", "05", "11", "1600", "1", "01001", "騎手Ａ", "00", "2", "7", ""},            // excluded
        {"20240120", "05", "11", "1600", "1", "01001", "騎手Ａ", "00", "3", "7", ""},            // excluded
        {"20240114", "05", "11", "1600", "1", "01001", "騎手Ａ", "00", "4", "7", "CD C D S T J"}, // did not finish
        {"20231224", "05", "10", "1600", "2", "01002", "他騎手", "02", "0", "7", "CD C D S"},    // straight
        {"20231210", "05", "11", "1600", "1", "01001", "騎手Ａ", "01", "0", "2", ""},            // not final
        {"20231125", "09", "52", "3000", "3", "01001", "騎手Ａ", "01", "0", "7", "J"},           // obstacle
        {"20231111", "A6", "11", "1600", "3", "", "GAIKOKU", "01", "0", "B", "D S T B"},        // overseas
        {"20231028", "05", "11", "2000", "4", "01001", "騎手Ａ", "04", "0", "7", "C S T B J"},
        {"20231014", "30", "24", "1600", "4", "01001", "騎手Ａ", "02", "0", "A", "J"},          // local dirt
        {"20230930", "05", "12", "1600", "3", "01003", "別騎手", "01", "0", "7", "CD C D S T B"},
        {"20240602", "05", "11", "1600", "1", "01001", "騎手Ａ", "01", "0", "7", ""},            // the race's day
        {"20240609", "05", "11", "1600", "1", "01001", "騎手Ａ", "01", "0", "7", ""},            // after it
    };
    // One horse id for every run, so all of them reach the same index read by Get_Jkn_Seiseki.
    const char* ketto = "2020100001";
    // expected[group][slot] starts at zero. Slots 0 to 2 are places 1 to 3, and slot 3 takes every
    // other place.
    int expected[7][4] = {};
    for (const Run& r : runs) {
        const QString date = QString::fromLatin1(r.date);
        const std::string year(r.date, 4);
        // The date is split into Year (its first four characters) and MonthDay (the rest). Both
        // going codes get the run's value, so the going matches whichever surface the race is read
        // as.
        const RaceKey k = storeRace({{"Year", year.c_str()}, {"MonthDay", r.date + 4}, {"JyoCD", r.jyo}, {"RaceNum", "05"},
                                     {"SibaBabaCD", r.going}, {"DirtBabaCD", r.going}});
        // Confirms storeRace used the run's date rather than a fixture default, since the expected
        // counts depend on dates before the race day.
        ASSERT_EQ(k.Year + k.MonthDay, date);
        storeRunner(k, {{"Umaban", "03"}, {"KettoNum", ketto}, {"TrackCD", r.track}, {"Kyori", r.kyori},
                        {"KisyuCode", r.code}, {"KisyuRyakusyo", r.name}, {"KakuteiJyuni", r.place}, {"IJyoCD", r.ijyo}},
                    r.kubun);
        // The horse's index line for this run must exist; Get_Jkn_Seiseki finds the horse's runs
        // through it.
        ASSERT_TRUE(written(mk_URDidx(ketto, "", "1", r.date, r.jyo)));
        const int place = numfmt::strToIntDef(QString::fromLatin1(r.place), 0);
        // strToIntDef gives 0 for text that is not a number. So "05" becomes slot 3, "00" becomes
        // slot 3, and "02" becomes slot 1.
        const int slot = place >= 1 && place <= 3 ? place - 1 : 3;
        // SkipEmptyParts makes a blank groups string count in nothing.
        for (const QString& g : QString::fromLatin1(r.groups).split(u' ', Qt::SkipEmptyParts))
            ++expected[std::find(std::begin(kGroups), std::end(kGroups), g.toStdString()) - std::begin(kGroups)][slot];
    }
    // Every counter is zero-padded to three digits, so 7 × 4 × 3 = 84 characters. For example, CD
    // has places 1 in the 2024-05-05 and 2023-09-30 runs, 2 in the 2024-04-20 and 2023-12-24 runs,
    // and 00 on 2024-01-14, giving "002002000001".
    QString record;
    for (const auto& g : expected)
        for (int n : g)
            record += QString::number(n).rightJustified(3, u'0');
    ASSERT_EQ(record.size(), 84);
    // The race of the table's note: 2024-06-02 at 05, distance key 芝1600, jockey code 01001 with
    // name 騎手Ａ, and rotation 左.
    EXPECT_EQ(Get_Jkn_Seiseki(u8(ketto), u8("2024"), u8("0602"), u8("05"), u8("芝1600"), u8("01001"), u8("騎手Ａ"),
                              u8("左")),
              record);
    // The same surface on dirt at 30 keeps only the dirt runs; the jockey group stays.
    EXPECT_EQ(Get_Jkn_Seiseki(u8(ketto), u8("2024"), u8("0602"), u8("30"), u8("ダ1600"), u8("01001"), u8("騎手Ａ"),
                              u8("右")),
              u8("000001000000" "000001000000" "001001000000" "001001000000" "001001000000" "001001000000")
                  + record.right(12));

    // A horse without an index counts nothing.
    EXPECT_EQ(Get_Jkn_Seiseki(u8("2020109999"), u8("2024"), u8("0602"), u8("05"), u8("芝1600"), u8("01001"),
                              u8("騎手Ａ"), u8("左")),
              QString(84, u'0'));
}

TEST_F(JokenSeiseki, CellTextsAndTheGridRow)
{
    // The second rate counts places 1 and 2, the third counts places 1 to 3, each over all four
    // counts. For 1,0,2,5 the total is 8, giving 1/8 = 0.125 and 3/8 = 0.375. For 12,3,0,150 the
    // total is 165, and 15/165 rounds to 0.091 for both.
    const QString cell = Jkn_Cell_Text(1, 0, 2, 5);
    EXPECT_EQ(cell, u8(" 1- 0- 2-  5\r\n R0.125 F0.375"));
    // Positions count from 1: the twelve count characters, CR LF and " R" put the first rate at
    // 17, and " F" puts the second at 24.
    EXPECT_EQ(Cpy_SJIS_Str(cell, 17, 5), u8("0.125"));
    EXPECT_EQ(Cpy_SJIS_Str(cell, 24, 5), u8("0.375"));
    // With no runs there is nothing to divide by, and both rates show -.---.
    EXPECT_EQ(Jkn_Cell_Text(0, 0, 0, 0), u8(" 0- 0- 0-  0\r\n R-.--- F-.---"));
    EXPECT_EQ(Jkn_Cell_Text(12, 3, 0, 150), u8("12- 3- 0-150\r\n R0.091 F0.091"));

    // The conditions from the headings; one row with a jockey name, one without.
    const RaceKey earlier = storeRace({{"MonthDay", "0505"}, {"TrackCD", "11"}, {"Kyori", "1600"}});
    storeRunner(earlier, {{"Umaban", "01"}, {"KettoNum", "2020100001"}, {"TrackCD", "11"}, {"Kyori", "1600"},
                          {"KisyuCode", "01001"}, {"KisyuRyakusyo", "騎手Ａ"}, {"KakuteiJyuni", "01"}},
                "7");
    ASSERT_TRUE(written(mk_URDidx("2020100001", "", "1", "20240505", "05")));
    StringGridModel g;
    g.setColCount(20);
    g.setRowCount(3);
    g.setCells(16, 0, u8("芝1600m"));
    g.setCells(18, 0, u8("芝左回り"));
    // The headings drive the conditions: "芝1600m" at (16,0) gives DistKey "芝1600" without the m,
    // and "芝左回り" at (18,0) gives Rotation "左".
    const JknConditions c = Jkn_Conditions(g);
    EXPECT_EQ(c.DistKey, u8("芝1600"));
    EXPECT_EQ(c.Rotation, u8("左"));
    // Both rows carry the same horse id in column 5 and jockey code in column 10. Only row 1 gets
    // a name in column 9, with a trailing blank.
    for (int r : {1, 2}) {
        g.setCells(5, r, u8("2020100001"));
        g.setCells(10, r, u8("01001"));
    }
    g.setCells(9, 1, u8("騎手Ａ "));
    const RaceKey race{u8("2024"), u8("0602"), u8("05"), u8("11")};
    for (int r : {1, 2})
        Dsp_JknSeiseki_Row(g, r, race, c);
    const QString win = Jkn_Cell_Text(1, 0, 0, 0);
    // Columns 13 to 18 each show the single win, while column 19 stays at zero counts.
    for (int col = 13; col <= 19; ++col)
        EXPECT_EQ(g.Cells(col, 1), col == 19 ? Jkn_Cell_Text(0, 0, 0, 0) : win) << col;
    // Without a name in column 9, column 13 gets the error text, while the other columns are still
    // filled from the same run.
    EXPECT_EQ(g.Cells(13, 2), u8("[騎手取得ｴﾗｰ]"));
    EXPECT_EQ(g.Cells(14, 2), win);
}

// Each case gives the stored weight, sign, difference and TozaiCD, and whether column 62 already
// holds a weight. Traced: "-" with 006 shows -6; 000 shows 0 only when column 62 is set, else --;
// an empty difference shows 初 for TozaiCD 1 and 2 but -- for 3; weight 000 shows --- and 999 shows
// 計不.
TEST_F(JokenSeiseki, WeightsIntoTheRunnerGrid)
{
    struct Case {
        const char *umaban, *weight, *fugo, *sa, *tozai;
        bool earlier; // the runner has a previous weight (column 62)
        const char *col18, *col19;
    };
    // Stored out of horse-number order: the grid takes them sorted.
    const Case cases[] = {
        {"08", "480", "-", "006", "1", true, "480", "-6"},
        {"02", "480", "+", "004", "3", false, "480", "+4"},
        {"03", "480", "", "000", "1", true, "480", "0"},
        {"01", "480", "", "000", "1", false, "480", "--"},
        {"05", "480", "", "", "1", false, "480", "初"},
        {"06", "480", "", "", "2", true, "480", "初"},
        {"07", "480", "", "", "3", false, "480", "--"},
        {"04", "000", "", "", "1", true, "---", "--"},
        {"09", "999", "+", "004", "1", true, "計不", "--"},
        {"10", "480", "+", "999", "1", true, "480", "--"},
        {"11", "", "", "", "1", true, "", ""},
    };
    const RaceKey k = storeRace({});
    for (const Case& c : cases)
        storeRunner(k, {{"Umaban", c.umaban}, {"BaTaijyu", c.weight}, {"ZogenFugo", c.fugo}, {"ZogenSa", c.sa},
                        {"TozaiCD", c.tozai}});
    // A line numbered 00 is stored as well. The checks expect each row 1 to 11 to hold its own
    // horse's texts, so this line takes none of them.
    storeRunner(k, {{"Umaban", "00"}, {"BaTaijyu", "500"}});
    StringGridModel uma;
    uma.setColCount(kCardGridCols);
    // One row per horse plus the heading row, so row h is horse h.
    uma.setRowCount(int(std::size(cases)) + 1);
    for (const Case& c : cases) {
        const int row = numfmt::strToIntDef(QString::fromLatin1(c.umaban), 0);
        // The "old" texts show that each listed row is overwritten, including horse 11, whose
        // empty weight fields must leave both cells empty.
        uma.setCells(18, row, u8("old"));
        uma.setCells(19, row, u8("old"));
        if (c.earlier)
            uma.setCells(62, row, u8("470"));
    }
    Dsp_Race_taiju(uma, k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    for (const Case& c : cases) {
        const int row = numfmt::strToIntDef(QString::fromLatin1(c.umaban), 0);
        EXPECT_EQ(uma.Cells(18, row), u8(c.col18)) << c.umaban;
        EXPECT_EQ(uma.Cells(19, row), u8(c.col19)) << c.umaban;
    }

    // A grid with fewer rows than lines takes what fits; a missing runner file changes nothing.
    StringGridModel small;
    small.setColCount(kCardGridCols);
    small.setRowCount(3);
    // With three rows, horses 01 and 02 fill rows 1 and 2, and the row count is not grown to fit
    // the other lines.
    Dsp_Race_taiju(small, k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    EXPECT_EQ(small.RowCount(), 3);
    EXPECT_EQ(small.Cells(19, 2), u8("+4"));
    // There are no stored runners for 2019, so the call leaves the grid's earlier texts as they
    // were.
    Dsp_Race_taiju(uma, u8("2019"), k.MonthDay, k.JyoCD, k.RaceNum);
    EXPECT_EQ(uma.Cells(18, 8), u8("480"));
    EXPECT_EQ(uma.Cells(19, 8), u8("-6"));
}

} // namespace
