/*
 * Builds the bet combinations of a race from the marks in a horse-list grid and shows them in bet
 * grids. Mk_Umaren_Kaime, Mk_Umatan_Kaime and Mk_Sanren_Kaime turn the mark column into one string
 * of joined horse numbers. Dsp_Kaime reads those strings at 4 characters per pair and 6 per trio.
 * It clears and resizes the grids, fetches the race's odds and payout records, and writes each
 * combination, its odds and a hit or miss mark through fillRows. When the payout line allows, it
 * overwrites the odds with the paid ones, and it returns labels tagged for hit or miss.
 */
#include "racecard/bet_tab.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/globals.h"
#include "store/odds.h"
#include "store/payout.h"
#include "store/text_helpers.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using numfmt::strToIntDef;

struct Marked {
    QString umaban;
    QString mark;
};

// Rows 1..n: trimmed horse number and trimmed mark.
QList<Marked> scanMarks(const StringGridModel& uma, int markCol, int n)
{
    // Column 1 holds the horse number; each row is kept, marked or not, so the list has exactly n
    // entries in grid order.
    QList<Marked> rows;
    for (int r = 1; r <= n; ++r)
        rows.append({uma.Cells(1, r).trimmed(), uma.Cells(markCol, r).trimmed()});
    return rows;
}

// The quinella axis (first mark-1 row) and its partners (every other marked row but mark 1).
bool pairAxis(const QList<Marked>& rows, QString& axis, QStringList& partners)
{
    // The axis is the first row with mark 1. A later mark-1 row is neither an axis nor a partner.
    const QString& m1 = gYsMark[1];
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Marked& m) { return !m.mark.isEmpty() && m.mark == m1; });
    if (it == rows.end())
        return false;
    axis = it->umaban;
    for (const Marked& m : rows)
        if (!m.mark.isEmpty() && m.mark != m1)
            partners << m.umaban;
    return true;
}

// The paid combination fields of a kind in a payout line.
struct PayKind {
    const char* kumi;
    const char* pay;
    int count;
};
constexpr PayKind kUmaren = {"PayUmarenKumi", "PayUmarenPay", 3};
constexpr PayKind kUmatan = {"PayUmatanKumi", "PayUmatanPay", 6};
constexpr PayKind kSanren = {"PaySanrenpukuKumi", "PaySanrenpukuPay", 3};

QByteArray hrField(const QByteArray& hr, const char* stem, int k)
{
    return Get_HR_FieldA(hr, QString::fromLatin1(stem) + QString::number(k));
}

// "TRUE", "FALSE", or empty without a payout line.
QString hitOf(const QByteArray& hr, const PayKind& kind, const QString& kumi)
{
    // A blank payout line gives an empty result, so the caller can tell no result yet apart from a
    // miss.
    if (Trm_Ansi_Both(hr).isEmpty())
        return QString();
    const QByteArray key = kumi.toLatin1();
    // Only the first kind.count numbered combination fields are compared, after trimming, against
    // the combination as Latin-1 bytes.
    for (int k = 1; k <= kind.count; ++k)
        if (Trm_Ansi_Both(hrField(hr, kind.kumi, k)) == key)
            return QStringLiteral("TRUE");
    return QStringLiteral("FALSE");
}

QString hitOf(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
              const PayKind& kind, const QString& kumi)
{
    return hitOf(Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum), kind, kumi);
}

// Odds digits of a bet grid: the first five as an integer (-1 when they do not read), ".", the
// sixth; "--.-" below 0.
QString betOdds(const QByteArray& digits)
{
    // For example, digits 001234 give 123.4 when the first five read as 123. A non-number in the
    // first five gives the dashes.
    const int whole = strToIntDef(digits.left(5), -1);
    if (whole < 0)
        return QStringLiteral("--.-");
    return QString::number(whole) + u'.' + QString::number(strToIntDef(digits.mid(5, 1), 0));
}

struct Flags {
    bool hit = false;
    bool miss = false;
};

// Rows 1..count of a bet grid from the combinations [from, from + count) of a list.
Flags fillRows(StringGridModel& grid, const QString& list, int width, int from, int count, const QByteArray& hr,
               const PayKind& kind, const std::function<QString(const QString&)>& odds,
               const std::function<QString(const QString&)>& shown)
{
    Flags f;
    for (int r = 1; r <= count; ++r) {
        // Row r takes combination from + r - 1. With width 4, from 2 and r 1, that is characters 8
        // to 11 of the list.
        const QString kumi = list.mid((from + r - 1) * width, width);
        grid.setCells(0, r, shown(kumi));
        grid.setCells(1, r, odds(kumi));
        const QString hit = hitOf(hr, kind, kumi);
        // The three results map to the marks ○, × and an empty cell, and they set the hit and miss
        // flags that betLabel uses.
        if (hit == u"TRUE") {
            grid.setCells(2, r, QStringLiteral("○"));
            f.hit = true;
        } else if (hit == u"FALSE") {
            grid.setCells(2, r, QStringLiteral("×"));
            f.miss = true;
        } else {
            grid.setCells(2, r, QString());
        }
    }
    return f;
}

// The paid odds of a kind on every row whose combination matches.
void paidOdds(const QByteArray& hr, const PayKind& kind, const QString& sep, std::initializer_list<StringGridModel*> grids)
{
    for (int k = 1; k <= kind.count; ++k) {
        const QByteArray kumi = hrField(hr, kind.kumi, k);
        const QByteArray pay = hrField(hr, kind.pay, k);
        // The numbered fields are filled in order, so the first all-blank combination and payout
        // ends the scan.
        if (Trm_Ansi_Both(kumi + pay).isEmpty())
            break;
        // This builds the combination in the form the grid shows. With a separator, the kumi 0512
        // becomes 05, the separator, then 12. Without one, as for trios, it is the trimmed field
        // as it stands.
        const QString combo = sep.isEmpty() ? QString::fromLatin1(Trm_Ansi_Both(kumi))
                                            : QString::fromLatin1(Trm_Ansi_Both(kumi.left(2))) + sep
                                                  + QString::fromLatin1(Trm_Ansi_Both(kumi.mid(2, 2)));
        // The first seven payout characters give the whole part and the eighth the decimal. For
        // example, 00001234 gives 123.4 when 0000123 reads as 123. A zero or unreadable payout is
        // skipped.
        const int whole = strToIntDef(pay.left(7), 0);
        const char d8 = pay.size() > 7 ? pay[7] : ' ';
        if (whole < 1 || d8 < '0' || d8 > '9')
            continue;
        const QString text = QString::number(whole) + u'.' + QChar::fromLatin1(d8);
        // Row 0 is never touched, and every matching row of every grid gets the paid odds.
        for (StringGridModel* g : grids)
            for (int r = 1; r < g->RowCount(); ++r)
                if (g->Cells(0, r).trimmed() == combo)
                    g->setCells(1, r, text);
    }
}

QString betLabel(const QString& plain, const Flags& f)
{
    // A hit wins over a miss when a grid has both.
    if (f.hit)
        return plain + QStringLiteral("<的中>");
    if (f.miss)
        return plain + QStringLiteral("<ﾊｽﾞﾚ>");
    return plain;
}

} // namespace

QString Mk_Umaren_Kaime(const StringGridModel& UmaList, int MarkCol, int n)
{
    QString axis;
    QStringList partners;
    if (!pairAxis(scanMarks(UmaList, MarkCol, n), axis, partners))
        return QString();
    QString out;
    for (const QString& p : std::as_const(partners))
        out += strToIntDef(p, 0) < strToIntDef(axis, 0) ? p + axis : axis + p;
    return out;
}

QString Mk_Umatan_Kaime(const StringGridModel& UmaList, int MarkCol, int n)
{
    QString axis;
    QStringList partners;
    if (!pairAxis(scanMarks(UmaList, MarkCol, n), axis, partners))
        return QString();
    QString first, second;
    // All axis-first pairs come before all partner-first pairs, and Dsp_Kaime splits the string
    // there. With axis 05 and partners 03 and 12, the result is 05030512 followed by 03051205.
    for (const QString& p : std::as_const(partners)) {
        first += axis + p;
        second += p + axis;
    }
    return first + second;
}

QString Mk_Sanren_Kaime(const StringGridModel& UmaList, int MarkCol, int n)
{
    const QList<Marked> rows = scanMarks(UmaList, MarkCol, n);
    const QString& m1 = gYsMark[1];
    const QString& m2 = gYsMark[2];
    const QString& m3 = gYsMark[3];
    // h[k] ends up pointing at the last row carrying mark k, because later rows overwrite earlier
    // ones.
    const Marked* h[4] = {};
    for (const Marked& m : rows)
        for (int k = 1; k <= 3; ++k)
            if (!m.mark.isEmpty() && m.mark == gYsMark[k])
                h[k] = &m;
    // A trio needs the mark-1 horse plus a mark-2 or mark-3 horse; otherwise there are no trios.
    if (!h[1] || (!h[2] && !h[3]))
        return QString();
    QString out;
    bool trio123 = false;
    // This pairs mark 1 and mark 2 with every other marked row, mark-3 rows included.
    if (h[2])
        for (const Marked& m : rows) {
            if (m.mark.isEmpty() || m.mark == m1 || m.mark == m2)
                continue;
            out += Srt_Sanren_Kumi(h[1]->umaban, h[2]->umaban, m.umaban);
            if (m.mark == m3)
                trio123 = true;
        }
    if (h[3])
        for (const Marked& m : rows) {
            // Once the first loop has produced a trio with a mark-3 row, the mark-2 rows are left
            // out here so the trio of marks 1, 2 and 3 is not written a second time.
            if (m.mark.isEmpty() || m.mark == m1 || m.mark == m3 || (m.mark == m2 && trio123))
                continue;
            out += Srt_Sanren_Kumi(h[1]->umaban, h[3]->umaban, m.umaban);
        }
    return out;
}

QString Srt_Sanren_Kumi(const QString& A, const QString& B, const QString& C)
{
    std::array<QString, 3> v = {A, B, C};
    // The sort compares strings, so 12, 03 and 05 give 030512.
    std::sort(v.begin(), v.end());
    return v[0] + v[1] + v[2];
}

QString Chk_Umaren_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Kumi)
{
    return hitOf(Year, MonthDay, JyoCD, RaceNum, kUmaren, Kumi);
}

QString Chk_Umatan_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Kumi)
{
    return hitOf(Year, MonthDay, JyoCD, RaceNum, kUmatan, Kumi);
}

QString Chk_Renhuku_Hit(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& Kumi)
{
    return hitOf(Year, MonthDay, JyoCD, RaceNum, kSanren, Kumi);
}

QString Get_Bamei_ByUmaban(const StringGridModel& UmaList, int Umaban)
{
    if (Umaban < 1)
        return QString();
    // Rows 1 to RowCount - 1 are searched and the first match wins; an Umaban below 1 returns
    // empty before the search, so a cell that reads as 0 never matches.
    for (int r = 1; r < UmaList.RowCount(); ++r)
        if (strToIntDef(UmaList.Cells(1, r).trimmed(), 0) == Umaban)
            return UmaList.Cells(4, r).trimmed();
    return QString();
}

QString Get_PCMark_ByKetto(const StringGridModel& UmaList, const QString& KettoNum)
{
    for (int r = 1; r < UmaList.RowCount(); ++r)
        if (UmaList.Cells(5, r).trimmed() == KettoNum)
            return UmaList.Cells(kPcMarkCol, r).trimmed();
    return QString();
}

KaimeLabels Dsp_Kaime(const StringGridModel& UmaList, int MarkCol, const KaimeGrids& Grids, const QString& Year,
                      const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    KaimeLabels labels;
    // The pair grids are cleared only up to row 5 for the kPcMarkCol marks, else up to row 17. The
    // trio grid is cleared over all its current rows.
    const int clearTo = MarkCol == kPcMarkCol ? 5 : 17;
    for (StringGridModel* g : {&Grids.Umaren, &Grids.Umatan1, &Grids.Umatan2})
        for (int r = 1; r <= clearTo; ++r)
            for (int c = 0; c <= 2; ++c)
                g->setCells(c, r, QString());
    for (int r = 1; r < Grids.Renfuku.RowCount(); ++r)
        for (int c = 0; c <= 2; ++c)
            Grids.Renfuku.setCells(c, r, QString());

    // Row 0 is excluded, so n is the number of list rows below it, and 0 for an empty grid.
    const int n = std::max(0, UmaList.RowCount() - 1);
    const QString umaren = Mk_Umaren_Kaime(UmaList, MarkCol, n);
    const QString umatan = Mk_Umatan_Kaime(UmaList, MarkCol, n);
    const QString sanren = Mk_Sanren_Kaime(UmaList, MarkCol, n);
    // q is the number of pairs, and the forward list holds 2q pairs. For example, 8 characters
    // give q 2, and each pair grid gets 3 rows.
    const int q = int(umaren.size()) / 4;
    const int t = int(sanren.size()) / 6;
    for (StringGridModel* g : {&Grids.Umaren, &Grids.Umatan1, &Grids.Umatan2})
        g->setRowCount(q > 0 ? q + 1 : 2);
    Grids.Renfuku.setRowCount(t > 0 ? t + 1 : 2);
    // No quinella pair means no forward pair either, so no records are read and every label is
    // empty.
    if (umaren.isEmpty())
        return labels;

    const QByteArray o2 = Fnd_O2_Rec(Year, MonthDay, JyoCD, RaceNum);
    const QByteArray o4 = Fnd_O4_Rec(Year, MonthDay, JyoCD, RaceNum);
    const QByteArray o5 = Fnd_O5_Rec(Year, MonthDay, JyoCD, RaceNum);
    const QByteArray hr = Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum);
    auto pair = [](const QString& sep) {
        // The inner lambda keeps its own copy of the separator. With an arrow, 0512 shows as
        // 05→12.
        return [sep](const QString& p) { return p.left(2) + sep + p.mid(2, 2); };
    };
    const QString dash = QStringLiteral("－");
    const QString arrow = QStringLiteral("→");

    const Flags fUmaren = fillRows(
        Grids.Umaren, umaren, 4, 0, q, hr, kUmaren,
        [&](const QString& p) { return betOdds(Get_O2_FieldA(o2, QStringLiteral("OddsUmaren"), p).mid(4, 6)); },
        pair(dash));
    auto umatanOdds = [&](const QString& p) {
        return betOdds(Get_O4_FieldA(o4, QStringLiteral("OddsUmatan"), p).mid(4, 6));
    };
    const Flags fUmatan1 = fillRows(Grids.Umatan1, umatan, 4, 0, q, hr, kUmatan, umatanOdds, pair(arrow));
    // The second forward grid starts at pair q, where the partner-first half begins.
    const Flags fUmatan2 = fillRows(Grids.Umatan2, umatan, 4, q, q, hr, kUmatan, umatanOdds, pair(arrow));
    const Flags fSanren = fillRows(
        Grids.Renfuku, sanren, 6, 0, t, hr, kSanren,
        [&](const QString& p) { return betOdds(Get_O5_FieldA(o5, QStringLiteral("OddsSanren"), p).mid(6, 6)); },
        [](const QString& p) { return p; });

    const QByteArray state = Trm_Ansi_Both(Get_HR_FieldA(hr, QStringLiteral("DataKubun")));
    // Paid odds replace the grid odds only when DataKubun reads 1 or 2.
    if (state == "1" || state == "2") {
        paidOdds(hr, kUmaren, dash, {&Grids.Umaren});
        paidOdds(hr, kUmatan, arrow, {&Grids.Umatan1, &Grids.Umatan2});
        paidOdds(hr, kSanren, QString(), {&Grids.Renfuku});
    }

    // Each label starts empty, so it ends as just the hit or miss suffix, or stays empty.
    labels.Umaren = betLabel(labels.Umaren, fUmaren);
    labels.Umatan1 = betLabel(labels.Umatan1, fUmatan1);
    labels.Umatan2 = betLabel(labels.Umatan2, fUmatan2);
    labels.Renfuku = betLabel(labels.Renfuku, fSanren);
    return labels;
}
