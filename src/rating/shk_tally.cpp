/*
 * Sums the race grid a run filled into the seven tally grids, and sorts all eight grids on
 * request. Each Sum_*_Res walks the race rows below the header and adds each row into one or more
 * ShkTally records. Those records read the place, hit mark, ticket count and payout columns.
 * tallyRow turns a record into cells, and putTallyRows writes them under a grid's header. Day,
 * year and year-month rows need the race grid in ascending date order; the other tallies use fixed
 * arrays whose slots match the label tables. gShkSortState holds each grid's last sorted column
 * and direction, which Srt_Shu_Grid flips and Rst_Sort_States resets.
 */
#include "rating/shk_tally.h"

#include "platform/numfmt.h"
#include "rating/shk_bets.h"
#include "store/code_tables.h"
#include "store/grid_sort.h"
#include "store/text_helpers.h"

#include <algorithm>
#include <array>

// Indexed by int(ShkGrid); Srt_Shu_Grid overwrites a grid's entry before each sort.
ShkSortState gShkSortState[kShkGridCount];

namespace {

// Empty or non-numeric text reads as 0, which the callers treat as no key.
int tallyNumber(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

// One tally row's sums.
struct ShkTally {
    int races = 0;
    int axis = 0;
    int hits = 0;
    // The stake is column 11's number times 100, e.g. 6 gives 600.
    qint64 stake = 0;
    qint64 payout = 0;
    qint64 maxPay = 0;

    // Adds race row r of the race grid.
    void add(const StringGridModel& g, int r, int kind)
    {
        const QString place = g.Cells(12, r).trimmed();
        // top is the worst place at which the axis still counts: 1 for kinds 1 and 4, 2 for kind
        // 2, 3 for any other kind. This matches the header shkAxisHeader picks.
        const int top = kind == 1 || kind == 4 ? 1 : kind == 2 ? 2 : 3;
        // Only a one-character place is read as a digit; an empty place or a longer one such as
        // "10" gives 0 and never counts toward axis.
        const int p = place.size() == 1 ? place.at(0).unicode() - '0' : 0;
        ++races;
        axis += p >= 1 && p <= top;
        hits += g.Cells(13, r).trimmed() == u"○";
        stake += numfmt::strToInt64Def(g.Cells(11, r), 0) * 100;
        const qint64 pay = numfmt::strToInt64Def(g.Cells(14, r), 0);
        payout += pay;
        // maxPay is the largest single payout among the added rows.
        maxPay = qMax(maxPay, pay);
    }
};

QString rate(qint64 count, qint64 base)
{
    // A base below 1 (no races, or no stake) prints "0.0" without calling shkRate.
    return base < 1 ? QStringLiteral("0.0") : shkRate(count, base, 7);
}

// The cells of a tally row; keyCol holds the sort key of an eleven-column grid.
QStringList tallyRow(const QString& label, const QString* keyCol, const ShkTally& t)
{
    QStringList row{label};
    if (keyCol)
        row << *keyCol;
    // The cells are label, optional key, races, hits, axis rate, hit rate, stake, payout, profit
    // (payout minus stake), payout rate and largest payout. That makes 10 cells without a key and
    // 11 with one, as putTallyRows expects.
    row << QString::number(t.races) << QString::number(t.hits) << rate(t.axis, t.races) << rate(t.hits, t.races)
        << QString::number(t.stake) << QString::number(t.payout) << QString::number(t.payout - t.stake)
        << rate(t.payout, t.stake) << QString::number(t.maxPay);
    return row;
}

// Day, year and year-month rows: a race row with a greater key than the open row's closes it.
// key returns the key's text; its number 0 skips the row when skipZero.
template <class Key>
ShkRows sequentialRows(const StringGridModel& g, int kind, bool keyCol, bool skipZero, Key key)
{
    ShkRows rows;
    QString openText;
    int open = 0;
    bool opened = false;
    ShkTally t;
    // close does nothing before a row has opened, so a race grid without races gives no rows.
    auto close = [&] {
        if (opened)
            rows << tallyRow(openText, keyCol ? &openText : nullptr, t);
    };
    for (int r = 1; r < g.RowCount(); ++r) {
        const QString text = key(g.Cells(0, r));
        const int k = tallyNumber(text);
        // Day rows skip dates that read as 0, such as empty cells.
        if (skipZero && k == 0)
            continue;
        // Only a greater key opens a new row; an equal or smaller key is added to the open row.
        // For example, year keys 2023, 2023, 2024 give two rows, of 2 and 1 races.
        if (!opened || k > open) {
            close();
            opened = true;
            open = k;
            openText = text;
            t = ShkTally();
        }
        t.add(g, r, kind);
    }
    close();
    return rows;
}

// Rows of an indexed tally in index order, skipping records without races.
template <size_t N, class Label>
ShkRows indexedRows(const std::array<ShkTally, N>& tallies, Label label)
{
    ShkRows rows;
    for (size_t i = 0; i < N; ++i) {
        if (tallies[i].races == 0)
            continue;
        // The key is the slot index plus 1, so the key column sorts rows back into slot order.
        const QString key = QString::number(i + 1);
        rows << tallyRow(u' ' + label(int(i)), &key, tallies[i]);
    }
    return rows;
}

// Indexed by Cnv_Class_Index; the bracketed entries at 9, 12, 17 and 24 are the group records
// classGroup adds to.
const char16_t* const kClassLabels[] = {
    u"新馬",  u"未勝利", u"400万",  u"１勝",    u"900万",  u"２勝",   u"1400万", u"1500万", u"３勝",
    u"[条件]", u"OPEN",   u"ﾘｽﾃｯﾄﾞ", u"[OPEN]",  u"他重賞", u"Ｇ３",   u"Ｇ２",   u"Ｇ１",   u"[重賞]",
    u"障未勝", u"障OPEN", u"障重賞", u"障JG3",   u"障JG2",  u"障JG1",  u"[障害]",
};

// Slots of Cnv_Kyori_Band; 5, 10 and 14 are the per-surface totals.
const char16_t* const kBandLabels[] = {
    u"芝1000～1399", u"芝1400～1799", u"芝1800～2199", u"芝2200～2599", u"芝2600～",
    u"[芝全距離]",   u"ダ1000～1399", u"ダ1400～1799", u"ダ1800～2199", u"ダ2200～",
    u"[ダ全距離]",   u"障1000～2999", u"障3000～3999", u"障4000～",     u"[障全距離]",
};

// A trimmed course text must equal one of these to get its own exact-distance row.
const char16_t* const kExactCourses[] = {
    u"芝1000", u"芝1100", u"芝1200", u"芝1300", u"芝1400", u"芝1500", u"芝1600", u"芝1700", u"芝1800",
    u"芝2000", u"芝2200", u"芝2300", u"芝2400", u"芝2500", u"芝2600", u"芝2800", u"芝3000", u"芝3200",
    u"芝3400", u"芝3600", u"芝4000", u"ダ1000", u"ダ1100", u"ダ1150", u"ダ1200", u"ダ1300", u"ダ1400",
    u"ダ1500", u"ダ1600", u"ダ1700", u"ダ1800", u"ダ1900", u"ダ2000", u"ダ2100", u"ダ2200", u"ダ2300",
    u"ダ2400", u"ダ2500", u"ダ2600", u"ダ2700", u"ダ2800",
};
// The exact courses follow the 15 band slots, so the 41 entries fill slots 15..55 of the 56-slot
// distance tally.
constexpr int kFirstExact = 15;

// Slots 0..3 hold sex with 4 as their total, 5..9 weight rule with total 10, and 11..15 age with
// total 16.
const char16_t* const kSeiJyuLabels[] = {
    u"牡牝セ", u"牡",   u"牝",   u"牡牝",   u"[全性別]", u"馬齢",   u"定量", u"別定",     u"ハンデ",
    u"重量無", u"[全重量]", u"２歳", u"３歳", u"３歳上", u"４歳上", u"他",   u"[全年齢]",
};

template <size_t N>
QString labelAt(const char16_t* const (&table)[N], int index, int first = 0)
{
    // first shifts the table to a later start index; an index outside the table gives empty text.
    return index >= first && index < first + int(N) ? QString::fromUtf16(table[index - first]) : QString();
}

// The group record of a class index.
int classGroup(int index)
{
    // For example, index 5 also counts in 9. Indices 0 and 1 belong to no group, so they return
    // -1.
    if (index >= 2 && index <= 8)
        return 9;
    if (index == 10 || index == 11)
        return 12;
    if (index >= 13 && index <= 16)
        return 17;
    if (index >= 18 && index <= 23)
        return 24;
    return -1;
}

void sortBy(StringGridModel& g, int col, bool numeric, bool asc)
{
    if (asc)
        Srt_Grid_Asc(g, col, numeric);
    else
        Srt_Grid_Desc(g, col, numeric);
}

} // namespace

ShkRows Sum_Day_Res(const StringGridModel& Races, int Kind)
{
    return sequentialRows(Races, Kind, false, true, [](const QString& date) { return date; });
}

ShkRows Sum_Year_Res(const StringGridModel& Races, int Kind)
{
    return sequentialRows(Races, Kind, false, false, [](const QString& date) { return date.left(4); });
}

ShkRows Sum_Month_Res(const StringGridModel& Races, int Kind)
{
    ShkRows rows = sequentialRows(Races, Kind, true, false, [](const QString& date) { return date.left(6); });
    // With zero or one year-month, no calendar-month rows are added.
    if (rows.size() < 2)
        return rows;
    // Slot 0 stays unused so the month number indexes directly; a date whose characters 5-6 are
    // not 01..12 appears only in its year-month row.
    std::array<ShkTally, 13> months;
    for (int r = 1; r < Races.RowCount(); ++r) {
        const int m = tallyNumber(Races.Cells(0, r).mid(4, 2));
        if (m >= 1 && m <= 12)
            months[m].add(Races, r, Kind);
    }
    for (int m = 1; m <= 12; ++m)
        if (months[m].races > 0) {
            const QString key = QString::number(m);
            // For month 3 the key is "3", and the label is "3" padded left to width 2 inside "["
            // and "月]".
            rows << tallyRow(u'[' + Pad_SJIS_Left(key, 2) + QStringLiteral("月]"), &key, months[m]);
        }
    // Calendar months first, then the year-months, as the grid sort by the key column puts them.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        // Calendar keys 1..12 are smaller than any yyyymm key such as 202304, and stable_sort
        // keeps the year-months in scan order.
        return numfmt::strToFloatDef(a[1], 0) < numfmt::strToFloatDef(b[1], 0);
    });
    return rows;
}

ShkRows Sum_Course_Res(const StringGridModel& Races, int Kind)
{
    std::array<ShkTally, 11> courses;
    std::array<std::array<ShkTally, 4>, 11> surfaces;
    for (int r = 1; r < Races.RowCount(); ++r) {
        const int code = tallyNumber(Races.Cells(2, r));
        // Only racecourse codes 1..10 are counted; other rows are skipped in both tallies.
        if (code < 1 || code > 10)
            continue;
        const QString s = Cpy_SJIS_Str(Races.Cells(6, r), 1, 2);
        // Any surface other than turf or dirt counts as 3.
        const int surface = s == u"芝" ? 1 : s == u"ダ" ? 2 : 3;
        courses[code].add(Races, r, Kind);
        surfaces[code][surface].add(Races, r, Kind);
    }
    ShkRows rows;
    for (int code = 1; code <= 10; ++code)
        if (courses[code].races > 0) {
            const QString key = QString::number(code);
            rows << tallyRow(u' ' + Cnv_JyoCD_Name(numfmt::zeroPad(code, 2)), &key, courses[code]);
        }
    static const char16_t* const names[] = {u"", u"芝", u"ダ", u"障"};
    for (int code = 1; code <= 10; ++code)
        for (int s = 1; s <= 3; ++s)
            if (surfaces[code][s].races > 0) {
                // The key is code times 10 plus surface, e.g. code 5 on dirt gives 52. So these
                // rows sort after the plain racecourse keys 1..10.
                const QString key = QString::number(code * 10 + s);
                rows << tallyRow(u'[' + Cnv_JyoCD_Name(numfmt::zeroPad(code, 2)) + QString::fromUtf16(names[s]) + u']',
                                 &key, surfaces[code][s]);
            }
    return rows;
}

ShkRows Sum_Class_Res(const StringGridModel& Races, int Kind)
{
    // The 26 slots cover indices 0..24; a race counts in its class and, through classGroup, in its
    // group.
    std::array<ShkTally, 26> t;
    for (int r = 1; r < Races.RowCount(); ++r) {
        const int i = Cnv_Class_Index(Races.Cells(18, r));
        if (i < 0)
            continue;
        t[i].add(Races, r, Kind);
        if (const int g = classGroup(i); g >= 0)
            t[g].add(Races, r, Kind);
    }
    return indexedRows(t, Cnv_Index_Class);
}

ShkRows Sum_Kyori_Res(const StringGridModel& Races, int Kind)
{
    std::array<ShkTally, 56> t;
    for (int r = 1; r < Races.RowCount(); ++r) {
        const QString course = Races.Cells(6, r);
        // For example, "芝1600" adds to band 1, surface total 5 and exact slot 21.
        const int band = Cnv_Kyori_Band(course);
        // A course without a band, such as one shorter than 1000, is left out of every distance
        // row, exact ones included.
        if (band < 0)
            continue;
        t[band].add(Races, r, Kind);
        // Bands 0..4 add to 5, 6..9 add to 10, and 11..13 add to 14.
        t[band <= 4 ? 5 : band <= 9 ? 10 : 14].add(Races, r, Kind);
        if (const int exact = Cnv_Kyori_Index(course); exact >= 0)
            t[exact].add(Races, r, Kind);
    }
    return indexedRows(t, [](int i) { return i < kFirstExact ? Cnv_Band_Label(i) : Cnv_Index_Kyori(i); });
}

ShkRows Sum_SeiJyu_Res(const StringGridModel& Races, int Kind)
{
    std::array<ShkTally, 17> t;
    for (int r = 1; r < Races.RowCount(); ++r)
        for (const auto& [index, group] : {std::pair{Cnv_Sei_Index(Races.Cells(19, r)), 4},
                                           std::pair{Cnv_Jyuryo_Index(Races.Cells(20, r)), 10},
                                           std::pair{Cnv_Nenrei_Index(Races.Cells(21, r)), 16}}) {
            t[index].add(Races, r, Kind);
            t[group].add(Races, r, Kind);
        }
    return indexedRows(t, Cnv_SeiJyu_Label);
}

QString shkAxisHeader(int Kind)
{
    if (Kind == 1 || Kind == 4)
        return QStringLiteral("軸勝率");
    return Kind == 3 ? QStringLiteral("軸複率") : QStringLiteral("軸連率");
}

void putTallyRows(StringGridModel& Grid, const ShkRows& Rows, int Kind)
{
    // A 10-column grid has no key column, so its axis-rate header sits at column 3; otherwise it
    // sits at 4.
    Grid.setCells(Grid.ColCount() == 10 ? 3 : 4, 0, shkAxisHeader(Kind));
    // At least two rows remain, so an empty result leaves one blank row under the header.
    Grid.setRowCount(qMax(2, int(Rows.size()) + 1));
    for (int c = 0; c < Grid.ColCount(); ++c)
        Grid.setCells(c, 1, QString());
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < Rows[r].size(); ++c)
            Grid.setCells(c, r + 1, Rows[r][c]);
}

void fillShkTallies(const ShkGridSet& Grids, int Kind)
{
    const StringGridModel& races = Grids[ShkGrid::Race];
    putTallyRows(Grids[ShkGrid::Day], Sum_Day_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::Year], Sum_Year_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::Month], Sum_Month_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::Course], Sum_Course_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::Class], Sum_Class_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::Kyori], Sum_Kyori_Res(races, Kind), Kind);
    putTallyRows(Grids[ShkGrid::SeiJyu], Sum_SeiJyu_Res(races, Kind), Kind);
}

int Cnv_Class_Index(const QString& Label)
{
    // Numeric labels pick the first upper bound not below them. For example, "1000" passes 400,
    // 500 and 900 and stops at 1000, giving 5. A value above 1600 or below 1 gives -1.
    const int v = tallyNumber(Label);
    if (v != 0) {
        static const int tops[] = {400, 500, 900, 1000, 1400, 1500, 1600};
        for (int i = 0; i < 7; ++i)
            if (v >= 1 && v <= tops[i])
                return i + 2;
        return -1;
    }
    // Any other label must match an entry exactly, or it gives -1.
    static const std::pair<const char16_t*, int> named[] = {
        {u"新馬", 0},  {u"未勝", 1},  {u"ＯＰ", 10}, {u"ﾘｽﾃｯﾄﾞ", 11}, {u"重賞", 13}, {u"Ｇ３", 14}, {u"Ｇ２", 15},
        {u"Ｇ１", 16}, {u"障未", 18}, {u"障OP", 19}, {u"障重", 20},     {u"J_G3", 21}, {u"J_G2", 22}, {u"J_G1", 23},
    };
    for (const auto& [text, index] : named)
        if (Label == QStringView(text))
            return index;
    return -1;
}

QString Cnv_Index_Class(int Index)
{
    return labelAt(kClassLabels, Index);
}

int Cnv_Kyori_Band(const QString& CourseText)
{
    const QString surface = Cpy_SJIS_Str(CourseText, 1, 2);
    const int d = tallyNumber(Cpy_SJIS_Str(CourseText, 3, 4).trimmed());
    // A distance under 1000, including an unreadable one that reads as 0, has no band.
    if (d < 1000)
        return -1;
    if (surface == u"芝")
        return d < 1400 ? 0 : d < 1800 ? 1 : d < 2200 ? 2 : d < 2600 ? 3 : 4;
    if (surface == u"ダ")
        return d < 1400 ? 6 : d < 1800 ? 7 : d < 2200 ? 8 : 9;
    if (surface == u"障")
        return d < 3000 ? 11 : d < 4000 ? 12 : 13;
    return -1;
}

int Cnv_Kyori_Index(const QString& CourseText)
{
    const QString key = Cpy_SJIS_Str(CourseText, 1, 6).trimmed();
    for (int i = 0; i < int(std::size(kExactCourses)); ++i)
        if (key == QStringView(kExactCourses[i]))
            return kFirstExact + i;
    return -1;
}

QString Cnv_Band_Label(int Index)
{
    return labelAt(kBandLabels, Index);
}

QString Cnv_Index_Kyori(int Index)
{
    return labelAt(kExactCourses, Index, kFirstExact);
}

int Cnv_Sei_Index(const QString& Char)
{
    // Codes "1" and "3" share slot 1; any code other than 1 to 4 lands in slot 0.
    if (Char == u"1" || Char == u"3")
        return 1;
    if (Char == u"2")
        return 2;
    return Char == u"4" ? 3 : 0;
}

int Cnv_Jyuryo_Index(const QString& JyuryoCD)
{
    static const QStringList codes{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")};
    const int i = int(codes.indexOf(JyuryoCD));
    // Codes 3, 4, 2 and 1 map to slots 5..8 in that order; any other code maps to 9.
    return i < 0 ? 9 : 5 + i;
}

int Cnv_Nenrei_Index(const QString& SyubetuCD)
{
    if (SyubetuCD == u"11")
        return 11;
    if (SyubetuCD == u"12")
        return 12;
    if (SyubetuCD == u"13" || SyubetuCD == u"18")
        return 13;
    if (SyubetuCD == u"14" || SyubetuCD == u"19")
        return 14;
    // Codes not listed above, the empty code included, go to slot 15.
    return 15;
}

QString Cnv_SeiJyu_Label(int Index)
{
    return labelAt(kSeiJyuLabels, Index);
}

void Rst_Sort_States()
{
    for (ShkSortState& s : gShkSortState)
        s = ShkSortState();
}

void Srt_Race_Order(StringGridModel& Grid, bool Asc)
{
    // Sorts by race number, then racecourse code, then date, so the last sort, by date, sets the
    // main order.
    for (int col : {3, 2, 0})
        sortBy(Grid, col, false, Asc);
}

void Srt_Shu_Grid(ShkGrid Which, StringGridModel& Grid, int Col)
{
    ShkSortState& s = gShkSortState[int(Which)];
    bool asc;
    // For example, after Rst_Sort_States the first click on column 0 sorts descending, since it
    // counts as the same column again.
    if (Col == s.col)
        asc = !s.asc;
    else if (Which == ShkGrid::Race)
        asc = Col < 13 || Col > 16;
    else
        asc = Col == 0;
    s = {Col, asc};

    if (Which == ShkGrid::Race) {
        switch (Col) {
        case 0: Srt_Race_Order(Grid, asc); break;
        // Column 1 sorts numerically by column 2, the racecourse code the course tally reads.
        case 1: sortBy(Grid, 2, true, asc); break;
        case 6: sortBy(Grid, 8, true, asc); break;
        case 9: sortBy(Grid, 10, true, asc); break;
        case 12:
        case 14:
        case 15:
        // These columns, including the place and payout columns, sort as numbers; every other race
        // column sorts as text.
        case 16: sortBy(Grid, Col, true, asc); break;
        default: sortBy(Grid, Col, false, asc); break;
        }
    } else if (Which == ShkGrid::Year || Which == ShkGrid::Day) {
        // In the year and day grids, column 0 sorts as text and every other column as a number.
        sortBy(Grid, Col, Col != 0, asc);
    } else {
        // In the other tally grids, column 0 sorts by the numeric key in column 1, which restores
        // slot order.
        sortBy(Grid, Col == 0 ? 1 : Col, true, asc);
    }
}
