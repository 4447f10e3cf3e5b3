/*
 * Turns the marks of the race in the work set into ticket texts for one bet type, prices them
 * against the race's payout record, and writes the result into the current race row while adding
 * to the run's counters. Each Chk_*_Hit call passes a BetKind to checkHit. checkHit asks the
 * matching Mk_*_Kaime for tickets, cuts the text by the kind's ticket width and adds up the
 * payouts whose combination equals a ticket. The shared state is the runner lists gShkUmaban,
 * gShkJyuni and gShkIJyoCD, row gShkRowIdx of gShkRaceRows and the counters. A race's row and
 * runner lists must therefore be in place before its check, and shkSummary reads what the checks
 * left.
 */
#include "rating/shk_bets.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/shk_run.h"
#include "store/globals.h"
#include "store/payout.h"
#include "store/text_helpers.h"

#include <QStringList>

// runShkTotals zeroes these before each run, and checkHit adds to them once per checked race.
int gShkYosoCnt = 0;
int gShkJikuCnt = 0;
int gShkHitCnt = 0;
qint64 gShkBuySum = 0;
qint64 gShkPaySum = 0;
qint64 gShkMaxPay = 0;

namespace {

// The marks of the current race under a mark source, trimmed.
QStringList marks(const QString& Mode, int n)
{
    // Column 0 holds the computer's marks and column 1 the user's. A missing column gives an empty
    // list, so out stays n empty texts and no runner carries a mark.
    const QStringList& col = raceArrays(QStringLiteral("frmShkMain")).Cols.value(Mode == u"CPU" ? 0 : 1);
    QStringList out(n);
    for (int i = 0; i < n && i < col.size(); ++i)
        out[i] = col[i].trimmed();
    return out;
}

// The first runner carrying the mark, or -1; the last one with last.
int carrier(const QStringList& m, const QString& mark, bool last = false)
{
    // Positions are work-set rows, which are also the positions in gShkUmaban.
    return last ? int(m.lastIndexOf(mark)) : int(m.indexOf(mark));
}

// Tickets of the axis with each other marked runner (neither mark 1 nor, for the trio, mark 2).
template <class Ticket>
QString withOthers(const QStringList& m, bool trio, Ticket ticket)
{
    QString out;
    // Every runner with a non-empty mark other than mark 1 joins, in row order. A second runner
    // that also carries mark 1 therefore gives no ticket.
    for (int i = 0; i < m.size(); ++i)
        if (!m[i].isEmpty() && m[i] != gYsMark[1] && !(trio && m[i] == gYsMark[2]))
            out += ticket(i);
    return out;
}

// One bet type as checkHit needs it: the ticket maker, the stems of the payout record's field
// names, and how many numbered payout slots to read.
struct BetKind {
    QString (*tickets)(const QString&, int);
    int width;       // characters of one ticket
    const char* combination; // field stems of the payout line
    const char* payout;
    int entries;
    int axisTop;     // the axis placing counted by gShkJikuCnt: 1 .. axisTop
};

// Win and quinella count the axis as placed in first or second, exacta only in first, and trio
// anywhere in the first three.
const BetKind kTansyo{Mk_Tansyo_Kaime, 2, "PayTansyoUmaban", "PayTansyoPay", 3, 2};
const BetKind kUmaren{Mk_Umaren_Kaime, 4, "PayUmarenKumi", "PayUmarenPay", 3, 2};
const BetKind kUmatan{Mk_Umatan_Kaime, 4, "PayUmatanKumi", "PayUmatanPay", 6, 1};
const BetKind kSanrenpuku{Mk_Sanrenpuku_Kaime, 6, "PaySanrenpukuKumi", "PaySanrenpukuPay", 3, 3};

// Precondition: gShkRaceRows[gShkRowIdx] exists and has at least 17 columns, since columns 11 to
// 16 are written here.
void checkHit(const BetKind& k, const QString& Year, const QString& MonthDay, int n, const QString& RaceNum,
              const QString& JyoCD)
{
    const QByteArray hr = Fnd_HR_Rec(Year, MonthDay, JyoCD, RaceNum);
    QStringList combos, pays;
    // Slots are numbered from 1. For the exacta, for example, it reads PayUmatanKumi1..6 and
    // PayUmatanPay1..6.
    for (int e = 1; e <= k.entries; ++e) {
        const QString num = QString::number(e);
        combos << Cnv_SJIS_Uni(Trm_Ansi_Both(Get_HR_FieldA(hr, QLatin1String(k.combination) + num)));
        pays << Cnv_SJIS_Uni(Trm_Ansi_Both(Get_HR_FieldA(hr, QLatin1String(k.payout) + num)));
    }
    const QString tickets = k.tickets(gShkYosoMode, n);
    int t = 0;
    qint64 sum = 0;
    // Stops at the first chunk that is blank after trimming, which includes the end of the text,
    // where mid gives an empty string.
    for (qsizetype at = 0;; at += k.width) {
        const QString chunk = tickets.mid(at, k.width);
        if (chunk.trimmed().isEmpty())
            break;
        ++t;
        // A ticket is paid each time a slot holds its combination. For example, tickets 03050307
        // with slot 1 holding 0305 and paying 1230 give t 2 and sum 1230.
        for (int e = 0; e < k.entries; ++e)
            if (combos[e] == chunk)
                sum += numfmt::strToInt64Def(pays[e], 0);
    }

    QStringList& row = gShkRaceRows[gShkRowIdx];
    if (sum > 0) {
        ++gShkHitCnt;
        gShkPaySum += sum;
        gShkMaxPay = qMax(gShkMaxPay, sum);
        row[13] = QStringLiteral("○");
        row[14] = QString::number(sum);
    } else {
        row[13] = QStringLiteral("×");
        row[14] = t > 0 ? QStringLiteral("0") : QStringLiteral("---");
    }
    // The stake is 100 yen a ticket. In the example above it is 200, the balance 1030 and the rate
    // shkRate(1230, 200, 7), that is 615.0.
    if (t > 0) {
        ++gShkYosoCnt;
        const qint64 stake = qint64(t) * 100;
        gShkBuySum += stake;
        row[11] = QString::number(t);
        row[15] = QString::number(sum - stake);
        row[16] = shkRate(sum, stake, 7);
    } else {
        // Without tickets the race is left out of gShkYosoCnt and its stake, and these dashes
        // overwrite the × and the payout text set above.
        row[11] = row[13] = QStringLiteral("--");
        row[14] = row[15] = row[16] = QStringLiteral("---");
    }
    const QString axis = Get_Jiku_Jyuni();
    row[12] = axis.isEmpty() ? QStringLiteral("--") : axis;
    // Non-numeric placings such as 除 or -- read as 0, so they never count.
    const int place = numfmt::strToIntDef(axis, 0);
    if (place >= 1 && place <= k.axisTop)
        ++gShkJikuCnt;
}

} // namespace

QString Mk_Tansyo_Kaime(const QString& Mode, int n)
{
    const QStringList m = marks(Mode, n);
    const int axis = carrier(m, gYsMark[1]);
    return axis < 0 ? QString() : gShkUmaban.value(axis);
}

QString Mk_Umaren_Kaime(const QString& Mode, int n)
{
    const QStringList m = marks(Mode, n);
    const int axis = carrier(m, gYsMark[1]);
    if (axis < 0)
        return QString();
    const QString a = gShkUmaban.value(axis);
    return withOthers(m, false, [&](int i) {
        const QString b = gShkUmaban.value(i);
        // Quinella combinations put the lower horse number first, compared as numbers: axis 07
        // with 03 gives 0307.
        return numfmt::strToIntDef(b, 0) < numfmt::strToIntDef(a, 0) ? b + a : a + b;
    });
}

QString Mk_Umatan_Kaime(const QString& Mode, int n)
{
    const QStringList m = marks(Mode, n);
    const int axis = carrier(m, gYsMark[1]);
    if (axis < 0)
        return QString();
    // Exacta tickets always put the axis first: axis 07 with 03 gives 0703.
    return withOthers(m, false, [&](int i) { return gShkUmaban.value(axis) + gShkUmaban.value(i); });
}

QString Mk_Sanrenpuku_Kaime(const QString& Mode, int n)
{
    const QStringList m = marks(Mode, n);
    // Unlike the other kinds, the trio takes the last runner with mark 1 and the last with mark 2.
    // Without either of them there are no tickets.
    const int axis = carrier(m, gYsMark[1], true);
    const int second = carrier(m, gYsMark[2], true);
    if (axis < 0 || second < 0)
        return QString();
    return withOthers(m, true, [&](int i) {
        return Srt_Umaban_Trio(gShkUmaban.value(axis), gShkUmaban.value(second), gShkUmaban.value(i));
    });
}

QString Srt_Umaban_Trio(const QString& A, const QString& B, const QString& C)
{
    QStringList v{A, B, C};
    // Sorting as text orders two-digit zero-padded numbers as numbers would: 12, 03, 07 gives
    // 030712.
    std::sort(v.begin(), v.end());
    return v.join(QString());
}

QString Get_Jiku_Jyuni()
{
    const int n = int(gShkUmaban.size());
    // Takes the first runner with mark 1, while the trio tickets use the last one.
    const int axis = carrier(marks(gShkYosoMode, n), gYsMark[1]);
    if (axis < 0)
        return QString();
    const int place = numfmt::strToIntDef(gShkJyuni.value(axis), -1);
    // Placings outside 1..98, including a text that does not parse and so reads as -1, fall
    // through to the abnormality code.
    if (place >= 1 && place <= 98)
        return QString::number(place);
    const QString code = gShkIJyoCD.value(axis);
    if (code == u"2" || code == u"3")
        return QStringLiteral("除");
    if (code == u"4")
        return QStringLiteral("止");
    if (code == u"5")
        return QStringLiteral("失");
    return QStringLiteral("--");
}

void Chk_Tansyo_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD)
{
    checkHit(kTansyo, Year, MonthDay, n, RaceNum, JyoCD);
}

void Chk_Umaren_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD)
{
    checkHit(kUmaren, Year, MonthDay, n, RaceNum, JyoCD);
}

void Chk_Umatan_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum, const QString& JyoCD)
{
    checkHit(kUmatan, Year, MonthDay, n, RaceNum, JyoCD);
}

void Chk_Sanrenpuku_Hit(const QString& Year, const QString& MonthDay, int n, const QString& RaceNum,
                        const QString& JyoCD)
{
    checkHit(kSanrenpuku, Year, MonthDay, n, RaceNum, JyoCD);
}

int shkBetKind(const QString& BetType)
{
    if (BetType == u"単勝")
        return 1;
    if (BetType == u"馬連")
        return 2;
    if (BetType == u"馬単")
        return 4;
    // Any text other than the three above gives 3, the trio kind.
    return 3;
}

QString shkRate(qint64 count, qint64 base, int precision)
{
    // The division is done in double and only the result is narrowed to float, so the formatting
    // sees single-precision digits.
    const float rate = float(double(count) / double(base) * 100.0);
    return numfmt::formatFixedPrec(rate, precision, 1);
}

ShkSummary shkSummary(int raceCount)
{
    const QString none = QStringLiteral("--.-");
    ShkSummary s;
    s.stxtRaceCnt = QString::number(raceCount);
    s.stxtYosoCnt = QString::number(gShkYosoCnt);
    s.stxtHitNum = QString::number(gShkHitCnt);
    // A rate shows --.- instead of dividing when no race had tickets or nothing was staked.
    // stxtRate is the share of ticketed races whose axis placed within its bet type's range.
    s.stxtHitRate = gShkYosoCnt < 1 ? none : shkRate(gShkHitCnt, gShkYosoCnt, 3);
    s.stxtRate = gShkYosoCnt < 1 ? none : shkRate(gShkJikuCnt, gShkYosoCnt, 3);
    s.stxtBuySum = QString::number(gShkBuySum);
    s.stxtPaySum = QString::number(gShkPaySum);
    s.stxtRcvRate = gShkBuySum < 1 ? none : shkRate(gShkPaySum, gShkBuySum, 5);
    s.stxtMaxPay = QString::number(gShkMaxPay);
    return s;
}
