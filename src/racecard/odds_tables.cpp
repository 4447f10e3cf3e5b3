/*
 * Builds the odds tab's tables into grid models. Build_Odds_Table picks a builder by kind. Each
 * builder empties and sizes its grids, then reads the kind's stored odds line and the paid
 * combinations from the payout line through readSource. It fills headings, odds cells and "*" hit
 * marks. Odds fields are digit strings in tenths that Odds_Tenths_Text turns into text; a zero or
 * non-number field leaves the cell empty, or "****" on the diagonal. Hit-mark cells sit one column
 * and one row before the shown cell because the hit-mark grids have no heading row or column.
 */
#include "racecard/odds_tables.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/bet_tab.h"
#include "store/odds.h"
#include "store/payout.h"
#include "store/race_status.h"
#include "store/text_helpers.h"

#include <algorithm>
#include <array>

namespace {

using numfmt::strToInt64Def;
using numfmt::strToIntDef;
using numfmt::zeroPad;

// The text of a diagonal cell (same horse or frame on both axes) that has no positive odds.
const QString kStar4 = QStringLiteral("****");

void emptyCells(StringGridModel& g)
{
    // Only the cells are emptied; the row and column counts stay as they were.
    for (int r = 0; r < g.RowCount(); ++r)
        g.setRowCells(r, {});
}

void resize(StringGridModel& g, int cols, int rows)
{
    g.setColCount(cols);
    g.setRowCount(rows);
}

// The combinations of a paid-combination text, `width` characters each.
QStringList combinations(const QString& kumi, int width)
{
    QStringList out;
    // A trailing piece shorter than width is dropped: "0103" at width 2 gives "01" and "03", and
    // "010" gives only "01".
    for (int i = 0; i + width <= kumi.size(); i += width)
        out << kumi.mid(i, width);
    return out;
}

QString two(int n)
{
    return zeroPad(n, 2);
}

// The first two Shift-JIS bytes of an axis or heading text as a number; `def` when none.
int leadNumber(const QString& text, int def)
{
    // Converting to Shift-JIS first makes "two" count bytes rather than characters, so an axis
    // text beginning "07" yields 7.
    return strToIntDef(Cnv_Uni_SJIS(text).left(2), def);
}

int runnerCount(const StringGridModel& uma)
{
    // Row 0 of the runner grid is its heading row, so N runners take N + 1 rows; an empty grid
    // gives 0, not -1.
    return std::max(0, uma.RowCount() - 1);
}

// Row heading h of a matrix: " 1:" + the half-width name of runner row h.
QString rowHeading(const StringGridModel& uma, int h)
{
    // The number and colon are left-padded to three bytes, so horse 3 gives " 3:" and horse 12
    // gives "12:".
    return Pad_SJIS_Left(QString::number(h) + u':', 3) + Cnv_Str_HalfWidth(uma.Cells(4, h).trimmed());
}

QString colHeading(int h)
{
    // "番" takes two Shift-JIS bytes, so "5番" is padded to " 5番" and "12番" fills the four bytes
    // exactly.
    return Pad_SJIS_Left(QString::number(h) + u'番', 4);
}

// Odds digits shown, or "****" on the diagonal / empty elsewhere when not a positive number.
QString matrixCell(const QByteArray& digits, bool diagonal)
{
    // A field that is zero or not a number counts as having no odds.
    if (strToInt64Def(digits, 0) <= 0)
        return diagonal ? kStar4 : QString();
    return Odds_Tenths_Text(digits);
}

// The common steps 3 and 5: the kind's odds line, its state and the race status, the paid combinations.
struct Source {
    QByteArray line;
    OddsBuild info;
    QStringList paid;
};

Source readSource(QByteArray line, QByteArray (*field)(const QByteArray&, const QString&, const QString&),
                  const QString& payKind, int kumiWidth, const QString& Year, const QString& MonthDay,
                  const QString& JyoCD, const QString& RaceNum)
{
    Source s;
    s.line = std::move(line);
    // DataKubun and HappyoTime are trimmed at both ends; an empty DataKubun is what
    // Dsp_Odds_Happyo and Odds_Get_Enabled treat as having no odds line.
    s.info.DataKubun = QString::fromLatin1(Trm_Ansi_Both(field(s.line, QStringLiteral("DataKubun"), QString())));
    s.info.HappyoTime = QString::fromLatin1(Trm_Ansi_Both(field(s.line, QStringLiteral("HappyoTime"), QString())));
    // The race status comes from the race line, not from the odds line.
    s.info.RaceStatus = Get_RA_DataKubun(Year, MonthDay, JyoCD, RaceNum);
    // The combinations are cut at the kind's stored width: 2 for a horse or frame number, 4 for a
    // pair and 6 for a trio.
    s.paid = combinations(Get_Pay_Kumi(payKind, Year, MonthDay, JyoCD, RaceNum), kumiWidth);
    return s;
}

struct Heading {
    const char16_t* text;
    int width;
};
// Columns 5 and 9 hold the horse id and jockey code; they get no heading and width -1.
constexpr std::array<Heading, 14> kTanfukuCols = {{{u"枠", 17},
                                                    {u"番", 18},
                                                    {u"PC", 16},
                                                    {u"US", 16},
                                                    {u"馬名", 115},
                                                    {u"", -1},
                                                    {u"齢", 26},
                                                    {u"斤", 27},
                                                    {u"騎手", 55},
                                                    {u"", -1},
                                                    {u"体重", 50},
                                                    {u"単勝", 36},
                                                    {u"単人", 26},
                                                    {u"複勝", 76}}};

OddsBuild buildTanfuku(const OddsGrids& g, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                       const QString& RaceNum)
{
    const StringGridModel& uma = g.UmaList;
    const int n = runnerCount(uma);
    Clr_Tanfuku_Grids(g.Tanfuku, g.Wakuren);
    // One heading row plus one row per runner; the frame grid is always 9 x 9, that is 8 frames
    // plus the headings.
    resize(g.Tanfuku, int(kTanfukuCols.size()), n + 1);
    resize(g.Wakuren, 9, 9);
    Clr_Kumi_Grids(g.Kumi, g.Kumi2, n + 1);
    for (int c = 0; c < int(kTanfukuCols.size()); ++c) {
        g.Tanfuku.setCells(c, 0, QString::fromUtf16(kTanfukuCols[c].text));
        g.Tanfuku.setColWidths(c, kTanfukuCols[c].width);
    }

    // The pay kind "単複枠" is built from Tanfuku + "枠" so that it matches the branch in Pay_Kumi_Of
    // that returns win, place and frame combinations together.
    const Source s = readSource(Fnd_O1_Rec(Year, MonthDay, JyoCD, RaceNum), Get_O1_FieldA, oddskind::Tanfuku + u'枠',
                                2, Year, MonthDay, JyoCD, RaceNum);
    // Pay_Kumi_Of joins 3 win, 5 place and 3 frame combinations in that order, which gives the
    // slices 0-2, 3-7 and 8-10.
    const QStringList win = s.paid.mid(0, 3);
    const QStringList place = s.paid.mid(3, 5);
    const QStringList frames = s.paid.mid(8, 3);

    for (int h = 1; h <= n; ++h) {
        for (int c : {0, 1, 3, 4, 5, 6, 7})
            g.Tanfuku.setCells(c, h, uma.Cells(c, h));
        // Runner columns 9, 10 and 16 land in columns 8, 9 and 11 because the table shows none of
        // the runner columns between them.
        g.Tanfuku.setCells(8, h, uma.Cells(9, h));
        g.Tanfuku.setCells(9, h, uma.Cells(10, h));
        g.Tanfuku.setCells(11, h, uma.Cells(16, h));
        // The change is padded to three bytes: weight "480" with change "+4" shows "480( +4)".
        // Without a weight the cell stays empty.
        const QString weight = uma.Cells(18, h).trimmed();
        if (!weight.isEmpty())
            g.Tanfuku.setCells(10, h, weight + u'(' + Pad_SJIS_Left(uma.Cells(19, h).trimmed(), 3) + u')');
        // The popularity is shown only when it is 1 or more.
        const int ninki = strToIntDef(uma.Cells(17, h).trimmed(), 0);
        if (ninki >= 1)
            g.Tanfuku.setCells(12, h, QString::number(ninki));

        const QString key = two(h);
        // The place entry is keyed by the two-digit horse number. Bytes 2-5 hold the low odds and
        // bytes 6-9 the high odds, both in tenths.
        const QByteArray entry = Get_O1_FieldA(s.line, QStringLiteral("OddsFukusyo"), key);
        auto tenths = [](const QByteArray& d) {
            return strToIntDef(d, 0) < 1 ? QStringLiteral("***") : Odds_Tenths_Text(d);
        };
        const QString low = tenths(entry.mid(2, 4));
        const QString high = tenths(entry.mid(6, 4));
        // Each end below 1 shows "***"; the cell stays empty only when both ends are missing.
        if (low != u"***" || high != u"***")
            g.Tanfuku.setCells(13, h, Pad_SJIS_Left(low, 5) + u'～' + Pad_SJIS_Left(high, 5));
        // Kumi row h - 1 matches table row h, since Kumi has no heading row.
        if (place.contains(key))
            g.Kumi.setCells(1, h - 1, QStringLiteral("*"));
        if (win.contains(key))
            g.Kumi.setCells(0, h - 1, QStringLiteral("*"));
    }

    g.Wakuren.setCells(0, 0, QStringLiteral("(枠番)"));
    g.Wakuren.setColWidths(0, 38);
    for (int f = 1; f <= 8; ++f) {
        const QString head = QString::number(f) + u'枠';
        g.Wakuren.setCells(f, 0, head);
        g.Wakuren.setCells(0, f, head);
        g.Wakuren.setColWidths(f, 45);
    }
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 8; ++r) {
            // The frame-pair key puts the smaller frame first, so cells (3,5) and (5,3) both read
            // "35". The table is therefore symmetric, and a paid pair is marked in both cells.
            const QString key = QString::number(std::min(c, r)) + QString::number(std::max(c, r));
            // Bytes 2-6 of the frame-pair entry hold its five odds digits.
            const QByteArray odds = Get_O1_FieldA(s.line, QStringLiteral("OddsWakuren"), key).mid(2, 5);
            if (strToIntDef(odds, 0) < 1)
                g.Wakuren.setCells(c, r, c == r ? kStar4 : QString());
            else
                g.Wakuren.setCells(c, r, Odds_Tenths_Text(odds));
            if (frames.contains(key))
                g.Kumi2.setCells(c - 1, r - 1, QStringLiteral("*"));
        }
    return s.info;
}

OddsBuild buildPairs(const QString& kind, const OddsGrids& g, const QString& Year, const QString& MonthDay,
                     const QString& JyoCD, const QString& RaceNum)
{
    const StringGridModel& uma = g.UmaList;
    const int n = runnerCount(uma);
    const bool exacta = kind == oddskind::Umatan;
    const bool wide = kind == oddskind::Wide;
    Clr_OddsList(g.OddsList);
    // Headings take row 0 and column 0, so each runner gets one row and one column.
    resize(g.OddsList, n + 1, n + 1);
    Clr_Kumi_Grids(g.Kumi, g.Kumi2, n + 1);

    // The quinella's O2 line and field are the default; the exacta and the wide replace them
    // below.
    QByteArray (*field)(const QByteArray&, const QString&, const QString&) = Get_O2_FieldA;
    QByteArray line;
    QString block;
    if (exacta) {
        field = Get_O4_FieldA;
        line = Fnd_O4_Rec(Year, MonthDay, JyoCD, RaceNum);
        block = QStringLiteral("OddsUmatan");
    } else if (wide) {
        field = Get_O3_FieldA;
        line = Fnd_O3_Rec(Year, MonthDay, JyoCD, RaceNum);
        block = QStringLiteral("OddsWide");
    } else {
        line = Fnd_O2_Rec(Year, MonthDay, JyoCD, RaceNum);
        block = QStringLiteral("OddsUmaren");
    }
    const Source s = readSource(std::move(line), field, kind, 4, Year, MonthDay, JyoCD, RaceNum);

    g.OddsList.setCells(0, 0, exacta ? QStringLiteral("(相手＼頭)") : QStringLiteral("(相手＼軸)"));
    g.OddsList.setColWidths(0, 100);
    for (int h = 1; h <= n; ++h) {
        g.OddsList.setCells(0, h, rowHeading(uma, h));
        g.OddsList.setCells(h, 0, colHeading(h));
        // Wide cells show a low-high range, so their columns are wider.
        g.OddsList.setColWidths(h, wide ? 80 : 42);
    }
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
            // The exacta key is ordered, with the column horse (the head) first. The other kinds
            // sort the key ascending, so with c=5 and r=2 the exacta reads "0502" and the quinella
            // or wide reads "0205", the same as cell (2,5).
            const QString key = exacta || c < r ? two(c) + two(r) : two(r) + two(c);
            const QByteArray entry = field(s.line, block, key);
            QString text;
            if (!wide) {
                // Six odds digits follow the four-digit pair key.
                text = matrixCell(entry.mid(4, 6), c == r);
            } else if (strToInt64Def(entry.mid(4, 10), 0) <= 0) {
                text = c == r ? kStar4 : QString();
            } else {
                // Wide bytes 4-8 hold the low odds and 9-13 the high: "0012300456" shows as "
                // 12.3-  45.6".
                text = Pad_SJIS_Left(Odds_Tenths_Text(entry.mid(4, 5)), 6) + u'-'
                       + Pad_SJIS_Left(Odds_Tenths_Text(entry.mid(9, 5)), 6);
            }
            g.OddsList.setCells(c, r, text);
            if (s.paid.contains(key))
                g.Kumi.setCells(c - 1, r - 1, QStringLiteral("*"));
        }
    return s.info;
}

OddsBuild buildTrio(const QString& kind, const OddsGrids& g, const QString& Year, const QString& MonthDay,
                    const QString& JyoCD, const QString& RaceNum, const QString& Axis)
{
    const StringGridModel& uma = g.UmaList;
    const int n = runnerCount(uma);
    const bool trifecta = kind == oddskind::Rentan;
    // The axis key prefix is the axis text's first two bytes as stored, such as "07", while a
    // holds its number. A non-number gives a = -1, so no horse is left out.
    const QString axisText = Cnv_SJIS_Uni(Cnv_Uni_SJIS(Axis).left(2));
    const int a = leadNumber(Axis, -1);
    Clr_OddsList(g.OddsList);
    // The axis horse is left out, so n - 1 horses plus the heading row and column give n x n.
    resize(g.OddsList, n, n);
    Clr_Kumi_Grids(g.Kumi, g.Kumi2, n);

    const Source s = trifecta ? readSource(Fnd_O6_Rec(Year, MonthDay, JyoCD, RaceNum), Get_O6_FieldA, kind, 6, Year,
                                           MonthDay, JyoCD, RaceNum)
                              : readSource(Fnd_O5_Rec(Year, MonthDay, JyoCD, RaceNum), Get_O5_FieldA, kind, 6, Year,
                                           MonthDay, JyoCD, RaceNum);
    const QString block = trifecta ? QStringLiteral("OddsSantan") : QStringLiteral("OddsSanren");
    const auto field = trifecta ? Get_O6_FieldA : Get_O5_FieldA;

    g.OddsList.setCells(0, 0, QStringLiteral("(相手＼軸)"));
    g.OddsList.setColWidths(0, 100);
    // Grid index of each horse but the axis, in horse-number order.
    QList<std::pair<int, int>> others;
    for (int h = 1; h <= n; ++h)
        if (h != a)
            others.append({h, int(others.size()) + 1});
    for (const auto& [h, at] : others) {
        g.OddsList.setCells(0, at, rowHeading(uma, h));
        g.OddsList.setCells(at, 0, colHeading(h));
        g.OddsList.setColWidths(at, trifecta ? 50 : 43);
    }
    for (const auto& [i, col] : others)
        for (const auto& [j, row] : others) {
            // The trifecta key runs axis, column horse, row horse, so axis 07 with column horse 2
            // and row horse 9 gives "070209". The trio key is sorted, so the order does not
            // matter.
            const QString key = trifecta ? axisText + two(i) + two(j) : Mk_Sanren_Key(axisText, two(i), two(j));
            const QByteArray entry = field(s.line, block, key);
            // The odds start at byte 6, after the six-digit key: seven digits for the trifecta,
            // six for the trio.
            const QByteArray odds = trifecta ? entry.mid(6, 7) : entry.mid(6, 6);
            g.OddsList.setCells(col, row, strToIntDef(odds, 0) < 1 ? (i == j ? kStar4 : QString()) : Odds_Tenths_Text(odds));
            if (s.paid.contains(key))
                g.Kumi.setCells(col - 1, row - 1, QStringLiteral("*"));
        }
    return s.info;
}

// A horse of a combination text: number + "番" + half-width name.
QString horseText(const StringGridModel& uma, int n)
{
    return QString::number(n) + u'番' + Cnv_Str_HalfWidth(Get_Bamei_ByUmaban(uma, n));
}

} // namespace

OddsBuild Build_Odds_Table(const QString& Kind, const OddsGrids& Grids, const QString& Year, const QString& MonthDay,
                           const QString& JyoCD, const QString& RaceNum, const QString& Axis)
{
    if (Kind == oddskind::Tanfuku)
        return buildTanfuku(Grids, Year, MonthDay, JyoCD, RaceNum);
    if (Kind == oddskind::Umaren || Kind == oddskind::Umatan || Kind == oddskind::Wide)
        return buildPairs(Kind, Grids, Year, MonthDay, JyoCD, RaceNum);
    if (Kind == oddskind::Renhuku || Kind == oddskind::Rentan)
        return buildTrio(Kind, Grids, Year, MonthDay, JyoCD, RaceNum, Axis);
    // An unknown kind changes no grid and returns empty fields.
    return {};
}

void Clr_Kumi_Grids(StringGridModel& Kumi, StringGridModel& Kumi2, int n)
{
    // Kumi is sized like the matrix and Kumi2 like the 9 x 9 frame grid, so every marked cell
    // index is in range.
    resize(Kumi, n, n);
    resize(Kumi2, 9, 9);
    emptyCells(Kumi);
    emptyCells(Kumi2);
}

void Clr_OddsList(StringGridModel& OddsList)
{
    emptyCells(OddsList);
}

void Clr_Tanfuku_Grids(StringGridModel& Tanfuku, StringGridModel& Wakuren)
{
    emptyCells(Tanfuku);
    emptyCells(Wakuren);
}

QString Odds_Tenths_Text(const QByteArray& Digits)
{
    if (Digits.isEmpty())
        return QString();
    // The last digit becomes the tenth and the rest is read as a number, which drops leading
    // zeros: "000123" gives "12.3". A single digit "5" gives "0.5".
    return QString::number(strToInt64Def(Digits.left(Digits.size() - 1), 0)) + u'.'
           + QChar::fromLatin1(Digits.back());
}

QString Pay_Kumi_Of(const QString& BetKind, const QByteArray& HrLine)
{
    // A blank payout line means no combinations are paid yet.
    if (HrLine.trimmed().isEmpty())
        return QString();
    QByteArray out;
    auto add = [&](const char* stem, int count) {
        for (int k = 1; k <= count; ++k)
            out += Get_HR_FieldA(HrLine, QString::fromLatin1(stem) + QString::number(k));
    };
    // Only the literal "単複枠" selects the win, place and frame set. An unknown kind returns an
    // empty text.
    if (BetKind == u"単複枠") {
        add("PayTansyoUmaban", 3);
        add("PayFukusyoUmaban", 5);
        add("PayWakurenKumi", 3);
    } else if (BetKind == oddskind::Umaren) {
        add("PayUmarenKumi", 3);
    } else if (BetKind == oddskind::Umatan) {
        add("PayUmatanKumi", 6);
    } else if (BetKind == oddskind::Wide) {
        add("PayWideKumi", 7);
    } else if (BetKind == oddskind::Renhuku) {
        add("PaySanrenpukuKumi", 3);
    } else if (BetKind == oddskind::Rentan) {
        add("PaySanrentanKumi", 6);
    }
    return QString::fromLatin1(out);
}

QString Get_Pay_Kumi(const QString& BetKind, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                     const QString& RaceNum)
{
    return Pay_Kumi_Of(BetKind, Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum));
}

QString Mk_Sanren_Key(const QString& A, const QString& B, const QString& C)
{
    // A non-number counts as 0 and sorts first: "12", "03", "07" give "030712".
    std::array<int, 3> v = {strToIntDef(A, 0), strToIntDef(B, 0), strToIntDef(C, 0)};
    std::sort(v.begin(), v.end());
    return two(v[0]) + two(v[1]) + two(v[2]);
}

QString Fmt_Sanren_Kumi(int A, int B, int C, const QString& NameA, const QString& NameB, const QString& NameC)
{
    std::array<std::pair<int, QString>, 3> h = {{{A, NameA}, {B, NameB}, {C, NameC}}};
    // The stable sort keeps each name with its number, and equal numbers keep their input order.
    std::stable_sort(h.begin(), h.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    QStringList parts;
    for (const auto& [n, name] : h)
        parts << QString::number(n) + u'番' + name;
    return parts.join(u'－');
}

QString Dsp_Odds_Happyo(const QString& DataKubun, const QString& HappyoTime)
{
    if (DataKubun == u"3")
        return QStringLiteral("<最終オッズ>");
    if (DataKubun == u"4" || DataKubun == u"5")
        return QStringLiteral("<確定オッズ>");
    if (DataKubun == u"2")
        return QStringLiteral("<前日売最終オッズ>");
    if (DataKubun == u"9")
        return QStringLiteral("<レース中止>");
    if (DataKubun.isEmpty())
        return QStringLiteral("[情報未取得]");
    // HappyoTime is MMDDhhmm. The month and hour lose their leading zero and are padded, while the
    // day and minute stay as stored, so "04051430" shows " 4/05 14:30".
    auto num = [&](int from) { return QString::number(strToIntDef(HappyoTime.mid(from, 2), 0)); };
    return Pad_SJIS_Left(num(0), 2) + u'/' + Pad_SJIS_Left(HappyoTime.mid(2, 2), 2) + u' ' + Pad_SJIS_Left(num(4), 2)
           + u':' + HappyoTime.mid(6, 2);
}

bool Odds_Get_Enabled(const QString& OddsDataKubun, const QString& RaceStatus, bool Jra, const QString& UmaDbMode)
{
    // The read-only mode "禁止" or a non-JRA race turns the update off before anything else is
    // checked.
    if (UmaDbMode == u"禁止" || !Jra)
        return false;
    // A blank or non-number DataKubun counts as 0, so a missing odds line leaves the update on.
    if (strToIntDef(OddsDataKubun.trimmed(), 0) >= 3)
        return false;
    return RaceStatus != u"1" && RaceStatus != u"7" && RaceStatus != u"9";
}

QString Odds_Kumi_Text(const QString& Kind, const QString& Cell, const QString& RowHead, const QString& ColHead,
                       const QString& Axis, const StringGridModel& UmaList)
{
    const QString odds = Cell.trimmed().isEmpty() ? QStringLiteral("----") : Cell + u'倍';
    const int a = leadNumber(Axis, 0);
    const int b = leadNumber(RowHead, 0);
    const int c = leadNumber(ColHead, 0);
    // This covers a diagonal cell, and also two headings that both fail to parse as numbers.
    if (b == c)
        return QString();
    const QString tail = QStringLiteral("： ") + odds;
    if (Kind == oddskind::Umaren || Kind == oddskind::Wide)
        return horseText(UmaList, std::min(b, c)) + u'－' + horseText(UmaList, std::max(b, c)) + tail;
    // The column heading is the head and the row heading the partner, matching the "(相手＼頭)" corner
    // and the key order of buildPairs.
    if (Kind == oddskind::Umatan)
        return horseText(UmaList, c) + u'→' + horseText(UmaList, b) + tail;
    if (Kind == oddskind::Renhuku) {
        auto name = [&](int n) { return Cnv_Str_HalfWidth(Get_Bamei_ByUmaban(UmaList, n)); };
        // The trio shows the axis and both cell horses sorted by number.
        return Fmt_Sanren_Kumi(a, b, c, name(a), name(b), name(c)) + tail;
    }
    if (Kind == oddskind::Rentan)
        return horseText(UmaList, a) + u'→' + horseText(UmaList, c) + u'→' + horseText(UmaList, b) + tail;
    return QString();
}
