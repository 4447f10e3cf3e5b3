/*
 * Describes the column headers, widths and row heights of each race-card grid as data, and applies
 * one layout to a StringGrid. Each layout starts from build, which sizes the column list and fills
 * only the columns it is given. The sub-tab and index grids then take their first twelve columns
 * from sharedColumns. Card_Grid_Layout picks the builder by grid kind, passing the
 * special-registration flag and the past-run mode where a grid uses them. Apply_Grid_Layout writes
 * the result into the grid.
 */
#include "racecard/card_layouts.h"

#include "platform/ui/stringgrid.h"

namespace {

// kHidden is passed through as an ordinary width value. It can serve as either the normal width or
// the special-registration width of a column.
constexpr int kHidden = -1;
constexpr int kSame = -2; // the special-registration width equals the normal one

// A listed column; every column not listed is hidden and has an empty header.
struct Listed {
    int col;
    const char16_t* header;
    int width;
    // Left at kSame, the normal width serves both cases.
    int special = kSame;
};

// Each col must be below count. The special width is taken only when special is set and one was
// given. For example, {3, US, 18, kHidden} gives 18 normally and kHidden for a special
// registration.
GridLayout build(int count, std::initializer_list<Listed> columns, bool special)
{
    GridLayout l;
    l.cols.resize(count);
    for (const Listed& s : columns) {
        l.cols[s.col].header = QString::fromUtf16(s.header);
        l.cols[s.col].width = special && s.special != kSame ? s.special : s.width;
    }
    return l;
}

// Columns 0-11 shared by the sub-tab grids and the index grid; name, sexAge and weight give the
// widths of columns 4, 6 and 7.
void sharedColumns(GridLayout& l, bool special, int name, int sexAge, int weight)
{
    const GridLayout head = build(12,
                                  {{0, u"枠", 14}, {1, u"番", 15}, {2, u"PC", 18}, {3, u"US", 18, kHidden},
                                   {4, u"馬名", name}, {6, u"性齢", sexAge}, {7, u"斤", weight},
                                   {9, u"騎手", 50, kHidden}},
                                  special);
    // Only columns 0-11 are copied, so the caller's columns from 12 up stay. Anything set below 12
    // before this call is overwritten, so changes to those columns must come after it, as in
    // idxList.
    for (int c = 0; c < 12; ++c)
        l.cols[c] = head.cols[c];
    l.headerHeight = 15;
}

GridLayout umaList(bool special)
{
    // Win odds of 100 and more, weight changes of two digits and average corners of 10 and more
    // get the few pixels they need (28, 20, 21 instead of 26, 18, 18): cut at the edge, "123.4"
    // read as 23.4 and "11.2" as 1.2.
    GridLayout l = build(81,
                         {{0, u"枠", 10}, {1, u"番", 13}, {2, u"PC", 13}, {3, u"US", 13, kHidden}, {4, u"馬名", 101},
                          {6, u"齢", 25}, {7, u"斤", 21}, {9, u"騎手", 50}, {13, u"調教師", 50}, {16, u"単勝", 28},
                          {18, u"重", 20}, {19, u"変", 20}, {40, u"位", 21}, {41, u"S3", kHidden}, {42, u"指", 19},
                          {46, u"間", 24}},
                         special);
    l.headerHeight = 15;
    return l;
}

GridLayout kako(int mode)
{
    static const char16_t* const names[] = {u"10走前", u"９走前", u"８走前", u"７走前", u"６走前",
                                            u"５走前", u"４走前", u"３走前", u"２走前", u"前走"};
    GridLayout l = build(81, {}, false);
    // Columns 20, 22, ..., 38 run from the tenth run back (k 0) to the last run (k 9). Mode 2
    // widens all of them to 71, mode 3 hides the five oldest and gives the rest 71, and mode 4
    // widens all to 180. Any other mode keeps 37.
    for (int k = 0; k < 10; ++k) {
        const bool older = k < 5; // the sixth to tenth runs back
        int width = 37;
        if (mode == 2)
            width = 71;
        else if (mode == 3)
            width = older ? kHidden : 71;
        else if (mode == 4)
            width = 180;
        l.cols[20 + 2 * k] = {QString::fromUtf16(names[k]), width};
    }
    l.headerHeight = 15;
    return l;
}

GridLayout bet()
{
    GridLayout l = build(3, {{0, u"組番", 38}, {1, u"オッズ", 38}, {2, u"*", 16}}, false);
    l.headerHeight = 15;
    // Only this layout sets a body row height.
    l.rowHeight = 12;
    return l;
}

GridLayout subList1(bool special)
{
    GridLayout l = build(29,
                         {{12, u"単勝", 28, kHidden}, {13, u"毛色", 27}, {14, u"父名", 104, 124}, {16, u"母名", 104, 124},
                          {18, u"母父", 104, 124}, {20, u"服色", kHidden}, {21, u"馬主名", kHidden},
                          {24, u"生産者名", 185, 205}, {26, u"誕生日", 40}, {27, u"価(万", 35}, {28, u"指", 20}},
                         special);
    sharedColumns(l, special, special ? 120 : 100, 27, 22);
    return l;
}

GridLayout subList2(bool special)
{
    // Column 18 would show only with a header at creation, which it never has.
    GridLayout l = build(21,
                         {{12, u"単勝", 28, kHidden}, {13, u"当該騎手", 86, kHidden}, {14, u"", 86}, {15, u"", 86},
                          {16, u"", 86}, {17, u"", 86}, {19, u"", 86}, {20, u"指", 20}},
                         special);
    sharedColumns(l, special, special ? 120 : 100, 27, 22);
    return l;
}

// The training and owner tabs' prize holds the widest real career, 219877 (万).
GridLayout subList3(bool special)
{
    GridLayout l = build(23,
                         {{12, u"調教師", 50}, {14, u"単勝", 28}, {15, u"体重", 25}, {16, u"増減", 22}, {17, u"毛色", 27},
                          {18, u"賞金", 38}, {19, u"映像", 30}, {20, u"調教日付", 80}, {22, u"指 ", 20}},
                         special);
    sharedColumns(l, special, 100, 27, 22);
    return l;
}

GridLayout subList4(bool special, int mode)
{
    GridLayout l = build(24,
                         {{12, u"調教師", 50}, {15, u"単勝", 30, kHidden}, {16, u"賞金", 38},
                          {17, u"服色", mode >= 1 && mode <= 3 ? 25 : 38}, {18, u"馬主名", 150, 180},
                          {22, u"馬名の意味由来", 330, 380}, {23, u"指", 20}},
                         special);
    sharedColumns(l, special, special ? 120 : 105, 30, 25);
    return l;
}

GridLayout subList5(bool special, int mode)
{
    static const char16_t* const runs[] = {u"前10", u"前９", u"前８", u"前７", u"前６",
                                           u"前５", u"前４", u"前３", u"前２", u"前走"};
    GridLayout l = build(53,
                         {{12, u"単勝", 28, kHidden}, {13, u"予想ﾀｲﾑ", 50}, {15, u"ﾀｲﾑ順", 35}, {16, u"予測ｽｺｱ", kHidden},
                          {18, u"ｽｺｱ順", kHidden}, {19, u"着順", 25}, {30, u"指", 20}, {51, u"最大", 38},
                          {52, u"平均", 38}},
                         special);
    // Columns 31, 33, ..., 49 follow the same oldest-first order as kako. In mode 3 the five
    // oldest get kHidden.
    for (int k = 0; k < 10; ++k)
        l.cols[31 + 2 * k] = {QString::fromUtf16(runs[k]), mode == 3 && k < 5 ? kHidden : 35};
    sharedColumns(l, special, 100, 27, 22);
    return l;
}

GridLayout idxList(bool special)
{
    GridLayout l = build(41,
                         {{12, u"単勝", 28}, {13, u"RW平均", 55}, {15, u"RW直近", 50}, {17, u"RW最大", 50},
                          {19, u"LS平均", 55}, {21, u"LS直近", 50}, {23, u"LS最大", 50}, {25, u" 総合平均", 55},
                          {27, u" 総合直近", 55}, {29, u" 総合最大", 55}, {31, u" 位", 25}, {33, u" S3", 25},
                          {35, u"ＲＷ差", kHidden}, {37, u"Ｌ３差", kHidden}},
                         special);
    sharedColumns(l, special, 100, 27, 22);
    // These two changes come after sharedColumns, which would otherwise restore 馬名 and the
    // 50/kHidden jockey widths.
    l.cols[4].header = QStringLiteral(" 馬名");
    l.cols[9] = {QStringLiteral(" 騎手"), special ? kHidden : 52};
    return l;
}

GridLayout rList()
{
    GridLayout l = build(23,
                         {{0, u"着", 17}, {1, u" *", 20}, {2, u"PC", 20}, {3, u"US", 20}, {4, u"枠", 17}, {5, u"番", 20},
                          {6, u"馬名", 150}, {7, u"性齢", 32}, {8, u"斤", 32}, {9, u"騎手", 66}, {10, u"調教師", 66},
                          {11, u"Time", 40}, {12, u"差", 36}, {13, u"RW", 30}, {14, u"位置", 54}, {15, u"L3F", 30},
                          {16, u" LS", 30}, {17, u" 体重", 49}, {18, u" 単勝", 43}, {19, u"人", 23}},
                         false);
    l.headerHeight = 20;
    return l;
}

} // namespace

GridLayout Card_Grid_Layout(CardGrid Grid, bool Special, int KakoMode)
{
    switch (Grid) {
    case CardGrid::UmaList: return umaList(Special);
    case CardGrid::Kako: return kako(KakoMode);
    // All four bet grids share one layout.
    case CardGrid::Umaren:
    case CardGrid::Umatan1:
    case CardGrid::Umatan2:
    case CardGrid::Renfuku: return bet();
    case CardGrid::SubList1: return subList1(Special);
    case CardGrid::SubList2: return subList2(Special);
    case CardGrid::SubList3: return subList3(Special);
    case CardGrid::SubList4: return subList4(Special, KakoMode);
    case CardGrid::SubList5: return subList5(Special, KakoMode);
    case CardGrid::IdxList: return idxList(Special);
    case CardGrid::RList: return rList();
    // Four columns, of which column 3 is left unlisted.
    case CardGrid::Cancel: return build(4, {{0, u"馬番", 40}, {1, u"内訳", 40}, {2, u"馬名", 200}}, false);
    case CardGrid::Change:
        return build(7, {{0, u"馬番", 40}, {1, u"変更前", 120}, {3, u"斤量", 40}, {4, u"変更後", 120}, {6, u"斤量", 40}},
                     false);
    }
    // Reached only for a value outside the enumeration; the result has no columns.
    return {};
}

void Apply_Grid_Layout(StringGrid& Grid, const GridLayout& Layout)
{
    // The column count is set first, so every cell and width written below exists.
    Grid.setColCount(int(Layout.cols.size()));
    for (int c = 0; c < Layout.cols.size(); ++c) {
        // Row 0 holds the headers.
        Grid.setCells(c, 0, Layout.cols[c].header);
        Grid.setColWidths(c, Layout.cols[c].width);
    }
    // A height not above zero leaves the grid's heights as they are. Body rows are sized only up
    // to RowCount at the time of this call, so rows added later keep their own height.
    if (Layout.headerHeight > 0)
        Grid.setRowHeights(0, Layout.headerHeight);
    if (Layout.rowHeight > 0)
        for (int r = 1; r < Grid.RowCount(); ++r)
            Grid.setRowHeights(r, Layout.rowHeight);
}
