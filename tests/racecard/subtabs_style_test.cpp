// The cell styles of the sub grids and the index grid, read without painting.
#include "subtab_store.h"

#include "platform/vclcolor.h"

namespace {

TEST(SubTabStyles, DrawnColumnsColoursAlignmentAndType)
{
    StringGridModel uma;
    runners(uma, 2);
    // Row 1 of the runner grid feeds cells the sub grids show as their own: the cases read its
    // column 2 back as Ketto column 2, its column 16 as Ketto 12, Chokyo 14, Banusi 15 and Mining
    // 12, and its columns 18 and 19 as Chokyo 15 and 16.
    uma.setCells(2, 1, u8("◎"));
    uma.setCells(16, 1, u8("取消"));
    uma.setCells(18, 1, QStringLiteral("480"));
    uma.setCells(19, 1, QStringLiteral("+4"));
    StringGridModel sub;
    // Row 0 is the header row and row 1 holds the runner; row 2 stays free for the breeder and
    // condition checks further down.
    sub.setColCount(53);
    sub.setRowCount(3);
    const std::pair<int, const char*> cells[] = {{0, "2"}, {7, "57"}, {8, "*"}, {9, "騎手"}, {15, "2"}, {19, "中止"},
                                                 {21, "馬主"}, {22, "0"}, {24, "牧場"}, {25, "00000123"}, {37, "[地方]"},
                                                 {38, "-3"}};
    for (const auto& [c, t] : cells)
        sub.setCells(c, 1, u8(t));
    // Every call starts from this white base, so any other brush in the expectations comes from
    // the style function itself.
    const CellStyle base{QColor(Qt::white)};
    const QColor yellow = vclColor(0x00FFFF), sky = vclColor(0xEBCE87), white(Qt::white);
    struct Case {
        SubGrid grid;
        int col;
        const char* text;
        QColor brush, font;
        Qt::Alignment align;
        int points;
    } cases[] = {
        {SubGrid::Ketto, 0, "2", vclColor(0x000000), white, Qt::AlignHCenter, 0},
        {SubGrid::Ketto, 2, "◎", white, Qt::black, Qt::AlignHCenter, 0},     // the runner grid's PC mark
        {SubGrid::Ketto, 12, "取消", white, Qt::black, Qt::AlignHCenter, 0}, // and its win odds
        {SubGrid::Ketto, 7, "57", white, Qt::red, Qt::AlignLeft, 0},          // weight changed
        {SubGrid::Ketto, 9, "騎手", white, Qt::black, Qt::AlignLeft, 0},      // jockey unchanged
        {SubGrid::Ketto, 21, "馬主", white, Qt::red, Qt::AlignLeft, 0},       // code "0"
        {SubGrid::Ketto, 24, "牧場", white, Qt::black, Qt::AlignLeft, 0},
        {SubGrid::Ketto, 28, "", white, Qt::black, Qt::AlignRight, 0},
        {SubGrid::Chokyo, 14, "取消", white, Qt::black, Qt::AlignHCenter, 0},
        {SubGrid::Chokyo, 15, "480", white, Qt::black, Qt::AlignHCenter, 0},
        {SubGrid::Chokyo, 16, "+4", white, Qt::black, Qt::AlignHCenter, 0},
        {SubGrid::Chokyo, 12, "", white, Qt::black, Qt::AlignLeft, 0},
        {SubGrid::Banusi, 15, "取消", white, Qt::black, Qt::AlignHCenter, 0},
        {SubGrid::Banusi, 12, "", white, Qt::black, Qt::AlignLeft, 0},
        {SubGrid::Mining, 13, "", sky, Qt::black, Qt::AlignHCenter, 10},      // rank 2 in column 15
        {SubGrid::Mining, 15, "2", sky, Qt::black, Qt::AlignRight, 10},
        {SubGrid::Mining, 19, "中止", white, Qt::black, Qt::AlignRight, 8},
        {SubGrid::Mining, 37, "[地方]", white, Qt::black, Qt::AlignHCenter, 9},
        {SubGrid::Mining, 38, "-3", white, Qt::black, Qt::AlignHCenter, 10},
        {SubGrid::Mining, 12, "取消", white, Qt::black, Qt::AlignHCenter, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.grid)) + " column " + std::to_string(c.col));
        // Each case reads row 1 of the grid, with the same two models and the same base.
        const SubCellStyle s = Sub_Cell_Style(c.grid, sub, uma, c.col, 1, base);
        EXPECT_EQ(s.text, u8(c.text));
        EXPECT_EQ(s.cell.brush, c.brush);
        EXPECT_EQ(s.cell.font, c.font);
        EXPECT_EQ(s.cell.align, c.align);
        EXPECT_EQ(s.pointSize, c.points);
    }
    // A breeder without a stored code is red too.
    sub.setCells(24, 2, u8("牧場"));
    // Row 2 has a breeder but nothing in column 25, whereas row 1 has a code there and stays
    // black.
    EXPECT_EQ(Sub_Cell_Style(SubGrid::Ketto, sub, uma, 24, 2, base).cell.font, Qt::red);

    // The header row keeps the grid's style and its own text.
    sub.setCells(12, 0, u8("単勝"));
    EXPECT_EQ(Sub_Cell_Style(SubGrid::Ketto, sub, uma, 12, 0, base).text, u8("単勝"));
    // In row 1 the rank 2 in column 15 turns that cell sky, yet the same column in the header row
    // stays white.
    EXPECT_EQ(Sub_Cell_Style(SubGrid::Mining, sub, uma, 15, 0, base).cell.brush, white);

    // Condition cells: fixed-pitch type drawn on two lines, coloured by the rates.
    gRenRate = 400;
    // The "\r\n" splits the cell into the two drawn lines that multiLine reports.
    sub.setCells(13, 2, QStringLiteral(" 1- 0- 2-  5\r\n R0.400 F0.600"));
    const SubCellStyle jkn = Sub_Cell_Style(SubGrid::Joken, sub, uma, 13, 2, base);
    EXPECT_EQ(jkn.cell.brush, yellow);
    EXPECT_TRUE(jkn.gothic && jkn.multiLine);
    gRenRate = 0;

    // Index grid: the sort column's figures bold on $EEFFE0.
    StringGridModel idx;
    idx.setColCount(41);
    idx.setRowCount(2);
    // The second argument is the sort column and the third is the drawn column: column 17 sorted
    // on 17, then column 15 under the same sort.
    const SubCellStyle sorted = Idx_Cell_Style(idx, 17, 17, 1, base), other = Idx_Cell_Style(idx, 17, 15, 1, base);
    // The $EEFFE0 above is written blue byte first, so here red is E0, green FF and blue EE.
    EXPECT_EQ(sorted.cell.brush, QColor(0xE0, 0xFF, 0xEE));
    EXPECT_TRUE(sorted.bold && sorted.gothic);
    EXPECT_EQ(sorted.pointSize, 12);
    EXPECT_EQ(other.cell.brush, white);
    EXPECT_FALSE(other.bold);
    EXPECT_EQ(Idx_Cell_Style(idx, 31, 31, 1, base).cell.brush, QColor(0xE0, 0xFF, 0xEE));
    // When the sort is on column 31 the cell gets the sort colour but not the bold weight.
    EXPECT_FALSE(Idx_Cell_Style(idx, 31, 31, 1, base).bold);
    EXPECT_EQ(Idx_Cell_Style(idx, 12, 12, 1, base).cell.brush, white); // odds never coloured
    // The flag alone picks the font colour: true gives red and false gives black, for the same
    // cell and base.
    EXPECT_EQ(Change_Cell_Style(true, 4, 1, base).font, Qt::red);
    EXPECT_EQ(Change_Cell_Style(false, 4, 1, base).font, Qt::black);
}

} // namespace
