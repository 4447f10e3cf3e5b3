// Tickets, axis placings, tally keys and labels, and the sort rules of the totals grids.
#include "rating/rating_dclr.h"
#include "store/globals.h"
#include "store/marks.h"
#include "support/qstring_util.h"

#include <gtest/gtest.h>

namespace {

// The current race as a run leaves it: runners in line order with their marks in column `col`.
struct Runner {
    // One runner: its umaban, place, ijyo code and mark text.
    const char* umaban;
    const char* place;
    const char* ijyo;
    const char* mark;
};

// Sets gYsMark 1 to 8 to the standard marks the ticket builders look for, sizes the race arrays to
// the runner count, and puts each mark in gWorkCols[col]; column 0 is read in CPU mode, column 1
// in USR mode.
void setRace(std::initializer_list<Runner> runners, int col = 1)
{
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = standardMark(k);
    const int n = int(runners.size());
    // The work columns must be sized before marks are written into them.
    Init_Race_Arrays(QStringLiteral("frmShkMain"), n);
    gShkUmaban = gShkJyuni = gShkIJyoCD = QStringList(n);
    int i = 0;
    for (const Runner& r : runners) {
        gShkUmaban[i] = QString::fromLatin1(r.umaban);
        gShkJyuni[i] = QString::fromLatin1(r.place);
        gShkIJyoCD[i] = QString::fromLatin1(r.ijyo);
        gWorkCols[col][i] = QString::fromUtf8(r.mark);
        ++i;
    }
}

TEST(ShkTickets, ByBetTypeAndMarkSource)
{
    struct Case {
        const char* name;
        std::initializer_list<Runner> runners;
        const char *win, *quinella, *exacta, *trio;
    } cases[] = {
        {"◎ ○ ▲ △", {{"01", "3", "0", "▲"}, {"02", "5", "0", ""}, {"03", "1", "0", "◎"}, {"05", "2", "0", "○"},
                      {"06", "4", "0", "△ "}},
         "03", "010303050306", "030103050306", "010305030506"},
        {"axis 12 and 3", {{"03", "1", "0", "○"}, {"12", "2", "0", "◎"}}, "12", "0312", "1203", ""},
        {"axis 3 and 12", {{"03", "1", "0", "◎"}, {"12", "2", "0", "○"}}, "03", "0312", "0312", ""},
        {"no ◎", {{"01", "1", "0", "○"}, {"02", "2", "0", "▲"}}, "", "", "", ""},
        {"trio takes the last ◎ and ○", {{"01", "1", "0", "◎"}, {"02", "2", "0", "◎"}, {"03", "3", "0", "○"},
                                        {"04", "4", "0", "×"}},
         "01", "01030104", "01030104", "020304"},
    };
    // In the first case ◎ is 03: the quinella pairs it with each other mark in umaban order (01
    // 03, 03 05, 03 06), the exacta puts 03 first, and the trio keeps 03 and 05 with each other
    // mark, sorted. The trailing space after △ still counts, and two marked runners give no trio.
    // With two ◎, pair tickets axis on the first (01) and skip the second, while the trio uses the
    // last (02).
    for (const Case& k : cases) {
        for (int col : {0, 1}) {
            setRace(k.runners, col);
            const QString mode = col == 0 ? QStringLiteral("CPU") : QStringLiteral("USR");
            const int n = int(k.runners.size());
            EXPECT_EQ(Mk_Tansyo_Kaime(mode, n), QLatin1String(k.win)) << k.name << col;
            EXPECT_EQ(Mk_Umaren_Kaime(mode, n), QLatin1String(k.quinella)) << k.name << col;
            EXPECT_EQ(Mk_Umatan_Kaime(mode, n), QLatin1String(k.exacta)) << k.name << col;
            EXPECT_EQ(Mk_Sanrenpuku_Kaime(mode, n), QLatin1String(k.trio)) << k.name << col;
            // The other column holds no marks.
            const QString other = col == 0 ? QStringLiteral("USR") : QStringLiteral("CPU");
            EXPECT_EQ(Mk_Umaren_Kaime(other, n), QString()) << k.name << col;
        }
    }
    // Srt_Umaban_Trio orders three umaban by number: 12, 03, 07 become 030712.
    EXPECT_EQ(Srt_Umaban_Trio(QStringLiteral("12"), QStringLiteral("03"), QStringLiteral("07")),
              QStringLiteral("030712"));
}

TEST(ShkTickets, AxisPlacing)
{
    struct Case {
        const char* place;
        const char* ijyo;
        const char* want;
    } cases[] = {
        {"01", "0", "1"}, {"12", "0", "12"}, {"98", "0", "98"}, {"99", "4", "止"}, {"00", "2", "除"},
        {"00", "3", "除"}, {"00", "5", "失"}, {"", "0", "--"},  {"00", "1", "--"},
    };
    for (const Case& k : cases) {
        // Runner 02 is the first ◎, so its place decides: the leading zero drops, ijyo 4 gives 止
        // whatever the place, 2 or 3 give 除, 5 gives 失, and an empty place or ijyo 1 with place 00
        // give --.
        setRace({{"01", "2", "0", "○"}, {"02", k.place, k.ijyo, "◎"}, {"03", "1", "0", "◎"}});
        gShkYosoMode = QStringLiteral("USR");
        EXPECT_EQ(Get_Jiku_Jyuni(), QString::fromUtf8(k.want)) << k.place << k.ijyo;
    }
    // No ◎ gives an empty string; gShkYosoMode is still USR from the loop.
    setRace({{"01", "1", "0", "○"}});
    EXPECT_EQ(Get_Jiku_Jyuni(), QString());
}

TEST(ShkTallyKeys, ClassDistanceAndKinds)
{
    const std::pair<const char*, int> classes[] = {
        {"新馬", 0},  {"未勝", 1},  {"0400", 2},  {"0500", 3},   {"0900", 4},  {"1000", 5},  {"1400", 6},
        {"1500", 7},  {"1600", 8},  {"1601", -1}, {"0000", -1},  {"ＯＰ", 10}, {"ﾘｽﾃｯﾄﾞ", 11}, {"重賞", 13},
        {"Ｇ３", 14}, {"Ｇ２", 15}, {"Ｇ１", 16}, {"障未", 18},  {"障OP", 19}, {"障重", 20},  {"J_G3", 21},
        {"J_G2", 22}, {"J_G1", 23}, {"OP", -1},   {"-100", -1},
    };
    // Condition codes 0400 to 1600 map to 2 to 8, while 1601 and 0000 map nowhere; only the
    // full-width ＯＰ is read, so half-width OP gives -1.
    for (const auto& [label, index] : classes)
        EXPECT_EQ(Cnv_Class_Index(QString::fromUtf8(label)), index) << label;
    // The indexes no code maps to, 9, 12, 17 and 24, are group total rows with bracketed labels;
    // 25 and -1 have no label.
    const std::pair<int, const char*> classLabels[] = {{0, "新馬"},     {1, "未勝利"}, {3, "１勝"},   {9, "[条件]"},
                                                       {12, "[OPEN]"}, {17, "[重賞]"}, {24, "[障害]"}, {25, ""},
                                                       {-1, ""}};
    for (const auto& [index, label] : classLabels)
        EXPECT_EQ(Cnv_Index_Class(index), QString::fromUtf8(label)) << index;

    struct Course {
        const char* text;
        int band, exact;
    } courses[] = {
        {"芝999", -1, -1},   {"芝1000", 0, 15},  {"芝1399", 0, -1},   {"芝1400", 1, 19},  {"芝2599", 3, -1},
        {"芝2600", 4, 29},   {"芝4000", 4, 35},  {"ダ1000", 6, 36},   {"ダ1150", 6, 38},  {"ダ2200", 9, 49},
        {"ダ2800", 9, 55},   {"障2999", 11, -1}, {"障3000", 12, -1},  {"障4250", 13, -1}, {"??1600", -1, -1},
        {"芝1600外", 1, 21},
    };
    // A band needs at least 1000: 芝999 gives -1 on both. The exact index steps 100 m on turf (1000
    // is 15, 1400 is 19, 4000 is 35) and goes on into dirt from 36; 1399, 2599 and every obstacle
    // distance have none. A trailing 外 is ignored.
    for (const Course& c : courses) {
        EXPECT_EQ(Cnv_Kyori_Band(QString::fromUtf8(c.text)), c.band) << c.text;
        EXPECT_EQ(Cnv_Kyori_Index(QString::fromUtf8(c.text)), c.exact) << c.text;
    }
    // Bands 5 and 14 are the turf and obstacle totals; 15 and -1 have no label.
    const std::pair<int, const char*> distanceLabels[] = {{0, "芝1000～1399"}, {5, "[芝全距離]"}, {9, "ダ2200～"},
                                                          {14, "[障全距離]"},  {15, ""},           {-1, ""}};
    for (const auto& [index, label] : distanceLabels)
        EXPECT_EQ(Cnv_Band_Label(index), QString::fromUtf8(label)) << index;
    const std::pair<int, const char*> exactLabels[] = {{14, ""}, {15, "芝1000"}, {35, "芝4000"}, {36, "ダ1000"},
                                                       {55, "ダ2800"}, {56, ""}};
    for (const auto& [index, label] : exactLabels)
        EXPECT_EQ(Cnv_Index_Kyori(index), QString::fromUtf8(label)) << index;

    // Codes 1 and 3 share index 1; unknown or empty codes fall to 0.
    const std::pair<const char*, int> sexes[] = {{"0", 0}, {"1", 1}, {"3", 1}, {"2", 2}, {"4", 3}, {"A", 0}, {"", 0}};
    for (const auto& [c, index] : sexes)
        EXPECT_EQ(Cnv_Sei_Index(QString::fromLatin1(c)), index) << c;
    // Weight codes map to 5 to 9, after the sex indexes in the same range; an empty code counts as
    // 9.
    const std::pair<const char*, int> weights[] = {{"3", 5}, {"4", 6}, {"2", 7}, {"1", 8}, {"0", 9}, {"", 9}};
    for (const auto& [c, index] : weights)
        EXPECT_EQ(Cnv_Jyuryo_Index(QString::fromLatin1(c)), index) << c;
    // Codes 18 and 19 join 13 and 14; anything else, empty too, is 15.
    const std::pair<const char*, int> ages[] = {{"11", 11}, {"12", 12}, {"13", 13}, {"18", 13},
                                                {"14", 14}, {"19", 14}, {"23", 15}, {"", 15}};
    for (const auto& [c, index] : ages)
        EXPECT_EQ(Cnv_Nenrei_Index(QString::fromLatin1(c)), index) << c;
    // Sex, weight and age share indexes 0 to 16, with total rows at 4, 10 and 16.
    const std::pair<int, const char*> kindLabels[] = {{0, "牡牝セ"},   {4, "[全性別]"}, {9, "重量無"},
                                                      {10, "[全重量]"}, {15, "他"},     {16, "[全年齢]"}, {17, ""}};
    for (const auto& [index, label] : kindLabels)
        EXPECT_EQ(Cnv_SeiJyu_Label(index), QString::fromUtf8(label)) << index;
}

// A race grid of three rows: date, racecourse code, race number and payout.
void fillRaces(StringGridModel& g)
{
    // Row 0 is the header; rows 1 to 3 hold the date, racecourse code, race number and, in column
    // 14, the payout, where --- marks none.
    g.setColCount(kShkRaceCols);
    g.setRowCount(4);
    const char* rows[][4] = {{"20240106", "06", "02", "1200"}, {"20240106", "05", "11", "---"}, {"20240105", "06", "01", "300"}};
    for (int r = 0; r < 3; ++r) {
        g.setCells(0, r + 1, QString::fromLatin1(rows[r][0]));
        g.setCells(2, r + 1, QString::fromLatin1(rows[r][1]));
        g.setCells(3, r + 1, QString::fromLatin1(rows[r][2]));
        g.setCells(14, r + 1, QString::fromLatin1(rows[r][3]));
    }
}

// Joins one column's data rows with spaces, skipping the header row.
QString column(const StringGridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r)
        out << g.Cells(col, r);
    return out.join(u' ');
}

TEST(ShkSort, HeaderDoubleClicks)
{
    StringGridModel races;
    fillRaces(races);
    Rst_Sort_States();
    // Ascending race order goes by date, then racecourse, then race number: 0105 first, then 0106
    // at 05 before 06.
    Srt_Race_Order(races, true);
    EXPECT_EQ(column(races, 14), QStringLiteral("300 --- 1200"));
    // The payout column starts descending, then flips.
    Srt_Shu_Grid(ShkGrid::Race, races, 14);
    EXPECT_EQ(column(races, 14), QStringLiteral("1200 300 ---"));
    Srt_Shu_Grid(ShkGrid::Race, races, 14);
    EXPECT_EQ(column(races, 14), QStringLiteral("--- 300 1200"));
    EXPECT_EQ(gShkSortState[int(ShkGrid::Race)].col, 14);
    EXPECT_TRUE(gShkSortState[int(ShkGrid::Race)].asc);
    // Column 1 sorts by the racecourse code as a number.
    Srt_Shu_Grid(ShkGrid::Race, races, 1);
    EXPECT_EQ(column(races, 2), QStringLiteral("05 06 06"));
    // Column 0 orders by date, racecourse and race number; after a run it is the sorted column,
    // so a double-click on it reverses.
    Rst_Sort_States();
    Srt_Shu_Grid(ShkGrid::Race, races, 0);
    // The race order reversed: 0106 at 06, 0106 at 05, then 0105.
    EXPECT_EQ(column(races, 3), QStringLiteral("02 11 01"));

    // Tally grids: column 0 of an eleven-column grid by its key, every other column descending first.
    StringGridModel month;
    month.setColCount(11);
    month.setRowCount(4);
    const char* rows[][3] = {{"202401", "202401", "5"}, {"[ 2月]", "2", "30"}, {"[10月]", "10", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            month.setCells(c, r + 1, QString::fromUtf8(rows[r][c]));
    // Column 0 of the month grid sorts on the key in column 1 as a number, so 10 comes before 2.
    Srt_Shu_Grid(ShkGrid::Month, month, 0);
    EXPECT_EQ(column(month, 1), QStringLiteral("202401 10 2"));
    Srt_Shu_Grid(ShkGrid::Month, month, 2);
    EXPECT_EQ(column(month, 2), QStringLiteral("30 7 5"));
    StringGridModel year;
    year.setColCount(10);
    year.setRowCount(3);
    year.setCells(0, 1, QStringLiteral("2024"));
    year.setCells(0, 2, QStringLiteral("2023"));
    // A ten-column grid sorts column 0 on its own text, 2024 before 2023.
    Srt_Shu_Grid(ShkGrid::Year, year, 0);
    EXPECT_EQ(column(year, 0), QStringLiteral("2024 2023"));
}

} // namespace
