/*
 * Turns the generated World, its races and runners into fixed-width byte records, one builder per
 * data kind. Each builder wraps a Layout in a Rec, writes the common head and race key, sets
 * fields by name as fitted text, zero-padded numbers or raw bytes, and returns bytes(). OddsBook
 * works out every betting market from the runners' win odds once in its constructor, so o1 to o6
 * and the payout record hr read the same odds, ranges and ranks. remade, olderRecord and olderSpec
 * rework finished records for a new data kind and make date or for the older format.
 */
#include "records.h"

#include "platform/cp932.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/horsemaster.h"
#include "store/mining.h"
#include "store/namesale.h"
#include "store/notices.h"
#include "store/odds.h"
#include "store/older_format.h"
#include "store/payout.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/race.h"
#include "store/rectime.h"
#include "store/runner.h"
#include "store/text_helpers.h"
#include "store/toku.h"
#include "store/training.h"
#include "store/win5.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jvgen {

namespace {

// Appends v as `width` digits with leading zeros; all nines when it does not fit.
void appendNum(QByteArray& out, qint64 v, int width)
{
    // digits holds 32 characters, so width must not exceed 32. Negative values are written as
    // zero, and anything left in v after width digits means the value did not fit: 12345 at width
    // 4 gives 9999.
    char digits[32];
    v = std::max<qint64>(0, v);
    for (int i = width - 1; i >= 0; --i, v /= 10)
        digits[i] = char('0' + v % 10);
    if (v > 0)
        std::fill(digits, digits + width, '9');
    out.append(digits, width);
}

QByteArray num(qint64 v, int width)
{
    QByteArray s;
    s.reserve(width);
    appendNum(s, v, width);
    return s;
}

QByteArray ymd(const QDate& d)
{
    // An invalid or null date is written as eight zeros.
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray("00000000");
}

QByteArray counts(const Counts& c, int digits)
{
    QByteArray out;
    out.reserve(6 * digits);
    // Every count in c.c at the same width, so a count too large for it becomes nines.
    for (int v : c.c)
        appendNum(out, v, digits);
    return out;
}

// Parts of an entry, each padded to its width (the entries of a block are not named field by field).
QByteArray entry(std::initializer_list<std::pair<QByteArray, int>> parts)
{
    QByteArray out;
    // Each part is cut to w bytes or padded to it with spaces, so {"ab", 4} gives "ab" and two
    // spaces, and an entry's length is the sum of its widths.
    for (const auto& [v, w] : parts)
        out += v.left(w) + QByteArray(std::max<qsizetype>(0, w - v.size()), ' ');
    return out;
}

QByteArray halfKana(const QString& s, int width)
{
    // Converts to half-width first, then fits the result to width bytes.
    return fitSjis(Cnv_Str_HalfWidth(s), width);
}

// Breeder names within what the older format holds (70 bytes), so that both formats carry the
// same names.
constexpr int kBreederNameBytes = 70;
// A breeding number missing from a pedigree, as the service delivers it.
const QByteArray kNoBreedingNum("0000000000");

// A record of a layout, written field by field.
class Rec {
public:
    // m_b is built from the same layout that field() reads widths from; the Layout must outlive
    // the Rec that refers to it.
    explicit Rec(const Layout& l) : m_l(l), m_b(l) {}
    Rec& text(const char* name, const QString& v, int index = 0)
    {
        const Field f = field(name);
        // The text is fitted to the field's own width before RecordBuilder places it.
        m_b.set(QString::fromLatin1(name), fitSjis(v, f.width), index);
        return *this;
    }
    Rec& raw(const char* name, const QByteArray& v, int index = 0)
    {
        m_b.set(QString::fromLatin1(name), v, index);
        return *this;
    }
    // Zero-padded to the field's width through num, so too large a value fills the field with
    // nines.
    Rec& n(const char* name, qint64 v, int index = 0) { return raw(name, num(v, field(name).width), index); }
    Rec& date(const char* name, const QDate& d) { return raw(name, ymd(d)); }
    // The common head: data kind, make date.
    Rec& head(char dk, const QDate& made)
    {
        // Every record begins with the one-byte data kind and the make date.
        raw("DataKubun", QByteArray(1, dk));
        return date("MakeDate", made);
    }
    // Date, racecourse, meeting, day and race number of a race.
    Rec& race(const Race& r, bool withRace = true)
    {
        // The race key: four-digit year, MMdd, racecourse code, meeting, day and, unless withRace
        // is false, race number.
        raw("Year", num(r.date.year(), 4)).raw("MonthDay", r.date.toString(QStringLiteral("MMdd")).toLatin1());
        text("JyoCD", r.jyo).n("Kaiji", r.kaiji).n("Nichiji", r.nichiji);
        if (withRace)
            n("RaceNum", r.raceNum);
        return *this;
    }
    Field field(const char* name) const { return m_l.field(QString::fromLatin1(name)); }
    QByteArray bytes() const { return m_b.bytes(); }
    RecordBuilder& builder() { return m_b; }

private:
    const Layout& m_l;
    RecordBuilder m_b;
};

QByteArray announce(const QDateTime& t)
{
    // Announcement stamp as MMddhhmm, eight characters.
    return t.toString(QStringLiteral("MMddhhmm")).toLatin1();
}

const Runner* byPlace(const Race& r, int place)
{
    // Returns the first non-scratched runner with that place, or null when none holds it.
    for (const Runner& run : r.runners)
        if (run.place == place && run.scratch == 0)
            return &run;
    return nullptr;
}

int jyokenSlots(int syubetu)
{
    // Age groups the race takes: bit 0 two-year-olds .. bit 3 five and older.
    switch (syubetu) {
    // raRecord and tkRecord write r.jyoken into each slot whose bit is set and "000" into the
    // rest; codes other than 11, 12, 13 and 18 set slots 3 and 4.
    case 11: return 0b0001;
    case 12: return 0b0010;
    case 13: case 18: return 0b1110;
    default: return 0b1100;
    }
}

} // namespace

// ---- odds and payouts ------------------------------------------------------------------------

OddsBook::OddsBook(const Race& race) : m_race(race)
{
    // The steps run in order: implied win chances, the chances of every order of two and three,
    // place and quinella-place shares and ranges, bracket pairs, popularity ranks, then ticket
    // sales. Combination keys hold positions in m_uma, not horse numbers, except bracket keys,
    // which hold frame numbers.
    double total = 0;
    for (const Runner& r : race.runners) {
        // Scratched runners and runners without win odds stay out of every market; m_uma, m_waku,
        // m_win and m_q grow together and share one index.
        if (r.scratch != 0 || r.oddsWin == 0)
            continue;
        m_uma.push_back(r.umaban);
        m_waku.push_back(r.wakuban);
        m_win.push_back(r.oddsWin);
        // The implied chance is 1/odds, normalised below so the chances sum to 1: odds 20 and 40
        // give 0.05 and 0.025, then 2/3 and 1/3.
        m_q.push_back(1.0 / r.oddsWin);
        total += m_q.back();
    }
    for (double& q : m_q)
        q /= total;
    const int n = int(m_uma.size());
    // Tenths, truncated as the odds are announced; the widest odds the record holds at most.
    auto odds = [](double takeout, double p, int maxTenths) {
        // takeout / p in tenths, clamped to at least 10: with factor 0.75 and chance 0.05 the odds
        // are 15.0, written 150.
        return int(std::clamp(takeout / std::max(p, 1e-12) * 10, 10.0, double(maxTenths)));
    };
    // The chances of each runner to finish in the first three (two in a field of seven or fewer)
    // and of each pair to finish there together, from the win market's probabilities; with them
    // the odds of every order of two and of three.
    std::vector<double> top3(std::size_t(n), 0.0), top2(std::size_t(n), 0.0);
    // m_wideShare is filled in its upper triangle only, the smaller index as row; m_pairOdds
    // starts every pair at 10 tenths.
    m_wideShare.assign(std::size_t(n), std::vector<double>(std::size_t(n), 0.0));
    m_pairOdds.assign(std::size_t(n), std::vector<int>(std::size_t(n), 10));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            // Harville chance that i wins and j is second, q_i * q_j / (1 - q_i); with q_i 0.5 and
            // q_j 0.25 it is 0.25.
            const double ex = m_q[std::size_t(i)] * m_q[std::size_t(j)] / (1 - m_q[std::size_t(i)]);
            // Over all ordered pairs these chances sum to 1, so top2 totals 2, one for each of the
            // first two places.
            top2[std::size_t(i)] += ex;
            top2[std::size_t(j)] += ex;
            m_exacta.push_back({{i, j, 0}, odds(0.75, ex, 999999)});
            if (i < j) {
                // The quinella chance adds the reverse order j then i; only i < j is stored, so
                // each pair appears once.
                const double pr = ex + m_q[std::size_t(j)] * m_q[std::size_t(i)] / (1 - m_q[std::size_t(j)]);
                m_pair.push_back({{i, j, 0}, odds(0.775, pr, 999999)});
                // Kept as a table so widePay can cap a pair's quinella-place pay at its quinella
                // odds.
                m_pairOdds[std::size_t(i)][std::size_t(j)] = m_pair.back().odds;
            }
            for (int k = 0; k < n; ++k) {
                if (j == k || i == k)
                    continue;
                // Chance of exactly the order i, j, k; it is added to all three runners and to all
                // three pairs among them.
                const double p = harville(i, j, k);
                top3[std::size_t(i)] += p;
                top3[std::size_t(j)] += p;
                top3[std::size_t(k)] += p;
                m_wideShare[std::size_t(std::min(i, j))][std::size_t(std::max(i, j))] += p;
                m_wideShare[std::size_t(std::min(i, k))][std::size_t(std::max(i, k))] += p;
                m_wideShare[std::size_t(std::min(j, k))][std::size_t(std::max(j, k))] += p;
                // The trio is counted once, for its sorted key, summing the chances of its six
                // orders.
                if (i < j && j < k) {
                    double trio = 0;
                    const int perm[6][3] = {{i, j, k}, {i, k, j}, {j, i, k}, {j, k, i}, {k, i, j}, {k, j, i}};
                    for (const auto& pm : perm)
                        trio += harville(pm[0], pm[1], pm[2]);
                    m_trio.push_back({{i, j, k}, odds(0.75, trio, 999999)});
                }
                // Every ordered triple is a trifecta, with the wider maximum its field holds.
                m_tri.push_back({{i, j, k}, odds(0.725, p, 9999999)});
            }
        }
    // The public stakes the place and quinella-place pools in proportion to those chances.
    const bool two = n <= 7;
    // Dividing by the number of places makes the shares sum to 1, since each ordered outcome added
    // its chance to that many runners.
    for (int i = 0; i < n; ++i)
        m_placeShare.push_back((two ? top2 : top3)[std::size_t(i)] / (two ? 2.0 : 3.0));
    // Each triple added its chance to three pairs, so dividing by 3 makes the pair shares sum to
    // 1.
    for (auto& row : m_wideShare)
        for (double& w : row)
            w /= 3.0;
    // Place and quinella-place ranges: what a runner or pair pays with the most and the least
    // backed companions.
    std::vector<std::size_t> byShare(static_cast<std::size_t>(n));
    // Runners by place share, most backed first; the stable sort keeps market order among equal
    // shares.
    std::iota(byShare.begin(), byShare.end(), std::size_t(0));
    std::stable_sort(byShare.begin(), byShare.end(), [&](std::size_t a, std::size_t b) { return m_placeShare[a] > m_placeShare[b]; });
    const std::size_t placed = two ? 2 : 3;
    for (int i = 0; i < n; ++i) {
        // most joins i with the most backed others and least with the least backed. More stakes on
        // the companions leave less to pay, so most gives the low end of i's range and least the
        // high end.
        std::vector<std::size_t> most = {std::size_t(i)}, least = {std::size_t(i)};
        for (std::size_t k = 0; k < byShare.size() && most.size() < placed; ++k)
            if (byShare[k] != std::size_t(i))
                most.push_back(byShare[k]);
        for (std::size_t k = byShare.size(); k-- > 0 && least.size() < placed;)
            if (byShare[k] != std::size_t(i))
                least.push_back(byShare[k]);
        m_placeLow.push_back(placePay(std::size_t(i), most));
        m_placeHigh.push_back(placePay(std::size_t(i), least));
    }
    // A pair's quinella-place range is the least and the most it pays over every possible third
    // runner.
    for (const Combo& pair : m_pair) {
        const int i = pair.k[0], j = pair.k[1];
        Combo c{{i, j, 0}, 0, 0, 0};
        for (int k = 0; k < n; ++k) {
            if (k == i || k == j)
                continue;
            const int pay = widePay(i, j, {i, j, k});
            // odds 0 marks a range not yet started, so the first third runner sets both ends.
            c.odds = c.odds == 0 ? pay : std::min(c.odds, pay);
            c.oddsHigh = std::max(c.oddsHigh, pay);
        }
        // A pair with no possible third runner gets no entry.
        if (c.odds > 0)
            m_wide.push_back(c);
    }
    // Bracket quinella: pairs of frames, a frame with itself when it holds two runners.
    if (n >= 9) {
        // Frames 1 to 8; bracket quinella is offered only with nine or more runners in the market.
        for (int a = 1; a <= 8; ++a)
            for (int b = a; b <= 8; ++b) {
                double p = 0;
                bool any = false;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        if (i == j || m_waku[std::size_t(i)] != a || m_waku[std::size_t(j)] != b)
                            continue;
                        any = true;
                        // For a == b the double loop visits both orders of each pair, so one order
                        // is added per visit. For a < b only i in a with j in b is visited, so
                        // both orders are added here.
                        p += m_q[std::size_t(i)] * m_q[std::size_t(j)] / (1 - m_q[std::size_t(i)])
                            + (a == b ? 0 : m_q[std::size_t(j)] * m_q[std::size_t(i)] / (1 - m_q[std::size_t(j)]));
                    }
                // A frame pair with no runners gets no entry, so empty frames drop out of the
                // market.
                if (any)
                    m_waku2.push_back({{a, b, 0}, odds(0.775, p, 99999)});
            }
    }
    // ranked gives rank 1 to the lowest odds in each market.
    m_waku2 = ranked(m_waku2);
    m_pair = ranked(m_pair);
    m_wide = ranked(m_wide);
    m_exacta = ranked(m_exacta);
    m_trio = ranked(m_trio);
    m_tri = ranked(m_tri);
    // Win tickets sold: more for the bigger races and fields, and a race's own luck.
    Rng rng(std::uint64_t(race.date.toJulianDay()) * 977 + std::uint64_t(race.jyo.toInt()) * 31 + std::uint64_t(race.raceNum));
    // The seed above mixes date, racecourse and race number, so a race gets the same sales on
    // every run. The multiplier is 8 for grade A, 3 for B or C, 1.5 for other races with a
    // tokuNum, 1 otherwise.
    const double grade = race.grade == u'A' ? 8 : race.grade == u'B' || race.grade == u'C' ? 3 : race.tokuNum > 0 ? 1.5 : 1;
    // With 12 runners and multiplier 1 the base is 300,000 + 480,000 = 780,000, times 0.75 plus
    // half a draw of rng.real().
    m_sales = qint64((300000 + 40000 * n) * grade * (0.75 + 0.5 * rng.real()));
}

// Pay in tenths when i places with the runners in placed: 1 plus what is left after the placed
// shares are taken from 0.8, over i's part. With shares 0.3, 0.2 and 0.1 and i at 0.1 this is 1 +
// 0.2 / 0.3 ≈ 1.67, written 16, kept between 10 and i's win odds.
int OddsBook::placePay(std::size_t i, const std::vector<std::size_t>& placed) const
{
    double stakes = 0;
    for (std::size_t k : placed)
        stakes += m_placeShare[k];
    const double pay = 1 + (0.8 - stakes) / (double(placed.size()) * m_placeShare[i]);
    // 1e-9 keeps a value such as 17.0 computed as 16.999... from truncating to 16.
    return std::clamp(int(pay * 10 + 1e-9), 10, m_win[i]);
}

// Same rule for a quinella-place pair within the placed three: the three pair shares are the
// stakes, 0.775 the factor, and the cap is the pair's quinella odds.
int OddsBook::widePay(int i, int j, const std::array<int, 3>& placed) const
{
    const auto [a, b, c] = placed;
    const double stakes = wideShare(a, b) + wideShare(a, c) + wideShare(b, c);
    const double pay = 1 + (0.775 - stakes) / (3 * wideShare(i, j));
    return std::clamp(int(pay * 10 + 1e-9), 10, m_pairOdds[std::size_t(std::min(i, j))][std::size_t(std::max(i, j))]);
}

int OddsBook::placeNinki(std::size_t i) const
{
    // Rank is 1 plus one for each runner with a lower low place pay, or the same pay and an
    // earlier market position, so ties get distinct ranks.
    int rank = 1;
    for (std::size_t j = 0; j < m_uma.size(); ++j)
        rank += m_placeLow[j] < m_placeLow[i] || (m_placeLow[j] == m_placeLow[i] && j < i);
    return rank;
}

double OddsBook::harville(int i, int j, int k) const
{
    const double qi = m_q[std::size_t(i)], qj = m_q[std::size_t(j)], qk = m_q[std::size_t(k)];
    // With q 0.5, 0.25 and 0.125: 0.5 * 0.25 / 0.5 * 0.125 / 0.25 = 0.125. The max keeps the
    // divisor above zero when qi and qj take the whole field.
    return qi * qj / (1 - qi) * qk / std::max(1e-9, 1 - qi - qj);
}

// Returns v in its own order with ninki set; indices are stable-sorted by odds, so rank 1 is the
// lowest odds and equal odds are ranked by position in v.
std::vector<OddsBook::Combo> OddsBook::ranked(std::vector<Combo> v) const
{
    std::vector<std::size_t> idx(v.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return v[a].odds < v[b].odds; });
    for (std::size_t r = 0; r < idx.size(); ++r)
        v[idx[r]].ninki = int(r) + 1;
    return v;
}

namespace {

// Head and race key with the announcement time, registered runners and starters, shared by o1 and
// every combination record.
Rec oddsHead(const Layout& l, const Race& r, char dk, const QDate& made, const QDateTime& announced)
{
    Rec rec(l);
    rec.head(dk, made).race(r).raw("HappyoTime", announce(announced)).n("TorokuTosu", int(r.runners.size()))
        .n("SyussoTosu", r.starters());
    return rec;
}

// Horse numbers of the first n positions of k, two digits each; k holds market positions, which
// uma maps back to horse numbers.
QByteArray kumi(const std::vector<int>& uma, const std::array<int, 3>& k, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += num(uma[std::size_t(k[std::size_t(i)])], 2);
    return out;
}

} // namespace

// Win and place entries follow m_race.runners, one per registered runner, and both blocks share
// the entry index e.
QByteArray OddsBook::o1(char dk, const QDate& made, const QDateTime& announced) const
{
    Rec rec = oddsHead(O1_Layout(), m_race, dk, made, announced);
    // The bracket flag is "0" only without a bracket market; the place key is "2" with seven or
    // fewer in the market, matching two places in the constructor.
    rec.raw("TansyoFlag", "7").raw("FukusyoFlag", "7").raw("WakurenFlag", m_waku2.empty() ? "0" : "7")
        .raw("FukuChakuBaraiKey", m_uma.size() <= 7 ? "2" : "3");
    int e = 0;
    for (const Runner& r : m_race.runners) {
        const auto it = std::find(m_uma.begin(), m_uma.end(), r.umaban);
        if (it == m_uma.end()) {
            // A runner outside the market keeps its slot, with dashes for odds and "**" for the
            // rank.
            rec.raw("OddsTansyo", entry({{num(r.umaban, 2), 2}, {"----", 4}, {"**", 2}}), e);
            rec.raw("OddsFukusyo", entry({{num(r.umaban, 2), 2}, {"----", 4}, {"----", 4}, {"**", 2}}), e++);
            continue;
        }
        const std::size_t i = std::size_t(it - m_uma.begin());
        rec.raw("OddsTansyo", entry({{num(r.umaban, 2), 2}, {num(r.oddsWin, 4), 4}, {num(r.ninki, 2), 2}}), e);
        rec.raw("OddsFukusyo",
                entry({{num(r.umaban, 2), 2}, {num(m_placeLow[i], 4), 4}, {num(m_placeHigh[i], 4), 4}, {num(placeNinki(i), 2), 2}}), e++);
    }
    // Entries in the order of their combination.
    std::vector<Combo> w = m_waku2;
    // Sorted by key, so frames appear from 11 to 88, written a * 10 + b: frames 3 and 5 give 35.
    std::sort(w.begin(), w.end(), [](const Combo& a, const Combo& b) { return a.k < b.k; });
    for (std::size_t i = 0; i < w.size(); ++i)
        rec.raw("OddsWakuren", entry({{num(w[i].k[0] * 10 + w[i].k[1], 2), 2}, {num(w[i].odds, 5), 5}, {num(w[i].ninki, 2), 2}}), int(i));
    const qint64 sold = m_sales;
    // Place tickets are 70 % of win tickets and bracket tickets a third, or 0 without a bracket
    // market.
    rec.n("HyosuTansyo", sold).n("HyosuFukusyo", sold * 7 / 10).n("HyosuWakuren", m_waku2.empty() ? 0 : sold / 3);
    return rec.bytes();
}

// One combination odds type: its flag and ticket total, its entry block and the widths of an
// entry's parts (the horses, the odds, the upper odds of a range when there is one, the rank).
struct ComboType {
    const Layout& (*layout)();
    const char* flag;
    const char* total;
    int soldPercent; // of the win tickets
    const char* block;
    // horses is how many two-digit horse numbers open an entry; highWidth 0 leaves out the upper
    // odds.
    int horses, oddsWidth, highWidth, ninkiWidth;
};

// Writes the flag, the ticket total as soldPercent of win sales, and one entry per combination in
// key order: horse numbers, odds, optional upper odds and rank.
QByteArray OddsBook::combos(const ComboType& t, const std::vector<Combo>& v, char dk, const QDate& made,
                            const QDateTime& announced) const
{
    Rec rec = oddsHead(t.layout(), m_race, dk, made, announced);
    rec.raw(t.flag, "7").n(t.total, m_sales * t.soldPercent / 100);
    // Entries in the order of their combination.
    std::vector<const Combo*> sorted;
    // Sorting pointers leaves v in its ranked order; v must outlive the loop.
    sorted.reserve(v.size());
    for (const Combo& c : v)
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(), [](const Combo* a, const Combo* b) { return a->k < b->k; });
    // Entries go straight to the block's positions through the builder rather than being set by
    // name; a quinella-place entry is 4 + 5 + 5 + 3 = 17 bytes at posAt(i).
    const Field f = rec.field(t.block);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Combo& c = *sorted[i];
        QByteArray e = kumi(m_uma, c.k, t.horses) + num(c.odds, t.oddsWidth);
        if (t.highWidth > 0)
            e += num(c.oddsHigh, t.highWidth);
        rec.builder().put(f.posAt(int(i)), e + num(c.ninki, t.ninkiWidth));
    }
    return rec.bytes();
}

QByteArray OddsBook::o2(char dk, const QDate& made, const QDateTime& announced) const
{
    // Two horses, six-digit odds, no upper odds, three-digit rank, and three times the win
    // tickets.
    static const ComboType t{O2_Layout, "UmarenFlag", "HyosuUmaren", 300, "OddsUmaren", 2, 6, 0, 3};
    return combos(t, m_pair, dk, made, announced);
}

QByteArray OddsBook::o3(char dk, const QDate& made, const QDateTime& announced) const
{
    // Quinella-place entries carry the upper end of the range in a second five-digit field.
    static const ComboType t{O3_Layout, "WideFlag", "HyosuWide", 130, "OddsWide", 2, 5, 5, 3};
    return combos(t, m_wide, dk, made, announced);
}

QByteArray OddsBook::o4(char dk, const QDate& made, const QDateTime& announced) const
{
    // The exacta total answers to the quinella total's name.
    static const ComboType t{O4_Layout, "UmatanFlag", "HyosuUmaren", 200, "OddsUmatan", 2, 6, 0, 3};
    return combos(t, m_exacta, dk, made, announced);
}

QByteArray OddsBook::o5(char dk, const QDate& made, const QDateTime& announced) const
{
    static const ComboType t{O5_Layout, "SanrenFlag", "HyosuSanren", 400, "OddsSanren", 3, 6, 0, 3};
    return combos(t, m_trio, dk, made, announced);
}

QByteArray OddsBook::o6(char dk, const QDate& made, const QDateTime& announced) const
{
    // Trifecta has the widest odds and rank fields, and ten times the win tickets.
    static const ComboType t{O6_Layout, "SantanFlag", "HyosuSantan", 1000, "OddsSantan", 3, 7, 0, 4};
    return combos(t, m_tri, dk, made, announced);
}

// Refund flags come first. A cancelled race stops there; otherwise each pool pays on the runners
// placed first, second and third.
QByteArray OddsBook::hr(char dk, const QDate& made) const
{
    Rec rec(HR_Layout());
    rec.head(dk, made).race(m_race).n("TorokuTosu", int(m_race.runners.size())).n("SyussoTosu", m_race.starters());
    // One flag byte per horse number up to 28 and per frame up to 8, so umaban must be 1..28 and
    // wakuban 1..8.
    QByteArray zeros9(9, '0'), uma28(28, '0'), waku8(8, '0');
    bool refund = false;
    for (const Runner& r : m_race.runners) {
        // In a cancelled race every runner is marked for refund, not only the scratched ones.
        if (r.scratch != 0 || m_race.cancelled) {
            uma28[r.umaban - 1] = '1';
            waku8[r.wakuban - 1] = '1';
            refund = true;
        }
    }
    rec.raw("FuseirituFlag", zeros9).raw("TokubaraiFlag", zeros9).raw("HenkanFlag", refund ? QByteArray(9, '1') : zeros9)
        .raw("HenkanUma", uma28).raw("HenkanWaku", waku8).raw("HenkanDoWaku", QByteArray(8, '0'));
    if (m_race.cancelled)
        return rec.bytes();
    // Market position of a placed runner. p1, p2 and p3 are dereferenced, so a race that is not
    // cancelled needs non-scratched runners at places 1 to 3.
    auto idx = [&](const Runner* r) { return int(std::find(m_uma.begin(), m_uma.end(), r->umaban) - m_uma.begin()); };
    const Runner* p1 = byPlace(m_race, 1);
    const Runner* p2 = byPlace(m_race, 2);
    const Runner* p3 = byPlace(m_race, 3);
    const int i1 = idx(p1), i2 = idx(p2), i3 = idx(p3);
    // Dereferences the match, so the key must be one the constructor produced: sorted for pair and
    // trio markets, in finishing order for exacta and trifecta.
    auto find = [](const std::vector<Combo>& v, std::array<int, 3> k) {
        return *std::find_if(v.begin(), v.end(), [&](const Combo& c) { return c.k == k; });
    };
    // Writes the three fields of one pay slot, such as PayTansyoUmaban1, PayTansyoPay1 and
    // PayTansyoNinki1; win and place name the horse by Umaban, the rest by Kumi. The pay is the
    // odds in tenths times ten, so 35 is written 350.
    auto pay = [&](const char* stem, int slot, const QByteArray& key, int oddsTenths, int ninki) {
        const QString s = QString::fromLatin1(stem);
        const QByteArray first = s == u"PayTansyo" || s == u"PayFukusyo" ? "Umaban" : "Kumi";
        rec.raw((s + QString::fromLatin1(first) + QString::number(slot)).toLatin1().constData(), key);
        rec.n((s + QStringLiteral("Pay") + QString::number(slot)).toLatin1().constData(), qint64(oddsTenths) * 10);
        rec.n((s + QStringLiteral("Ninki") + QString::number(slot)).toLatin1().constData(), ninki);
    };
    pay("PayTansyo", 1, num(p1->umaban, 2), p1->oddsWin, p1->ninki);
    // Two place winners with seven or fewer in the market, else three, as in the constructor.
    const std::vector<std::size_t> placed = m_uma.size() <= 7 ? std::vector<std::size_t>{std::size_t(i1), std::size_t(i2)}
                                                               : std::vector<std::size_t>{std::size_t(i1), std::size_t(i2), std::size_t(i3)};
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const std::size_t i = placed[k];
        // placePay on the actual placed runners gives the real pay, which lies within that
        // runner's published place range.
        pay("PayFukusyo", int(k) + 1, num(m_uma[i], 2), placePay(i, placed), placeNinki(i));
    }
    if (!m_waku2.empty()) {
        // Bracket key with the smaller frame first; one frame twice gives, say, 44.
        const int a = std::min(p1->wakuban, p2->wakuban), b = std::max(p1->wakuban, p2->wakuban);
        const Combo c = find(m_waku2, {a, b, 0});
        pay("PayWakuren", 1, num(a * 10 + b, 2), c.odds, c.ninki);
    }
    // m_pair keys hold the smaller position first.
    const Combo q = find(m_pair, {std::min(i1, i2), std::max(i1, i2), 0});
    pay("PayUmaren", 1, kumi(m_uma, q.k, 2), q.odds, q.ninki);
    const std::array<std::array<int, 2>, 3> widePairs = {{{i1, i2}, {i1, i3}, {i2, i3}}};
    for (int k = 0; k < 3; ++k) {
        const auto [a, b] = widePairs[std::size_t(k)];
        const Combo c = find(m_wide, {std::min(a, b), std::max(a, b), 0});
        // The pay comes from the actual three placed, the rank from the pair's range entry.
        pay("PayWide", k + 1, kumi(m_uma, c.k, 2), widePay(a, b, {i1, i2, i3}), c.ninki);
    }
    const Combo ex = find(m_exacta, {i1, i2, 0});
    pay("PayUmatan", 1, kumi(m_uma, ex.k, 2), ex.odds, ex.ninki);
    std::array<int, 3> s3 = {i1, i2, i3};
    std::sort(s3.begin(), s3.end());
    const Combo tr = find(m_trio, s3);
    pay("PaySanrenpuku", 1, kumi(m_uma, tr.k, 3), tr.odds, tr.ninki);
    const Combo tf = find(m_tri, {i1, i2, i3});
    pay("PaySanrentan", 1, kumi(m_uma, tf.k, 3), tf.odds, tf.ninki);
    return rec.bytes();
}

// ---- races -----------------------------------------------------------------------------------

QByteArray raRecord(const World&, const Race& r, char dk, const QDate& made)
{
    // Kind '1' leaves starters at 0. Results, going, laps and corners are written only for kinds
    // other than '1' and '2' when the race is not cancelled.
    Rec rec(RA_Layout());
    rec.head(dk, made).race(r);
    // QDate::dayOfWeek runs 1 for Monday to 7 for Sunday and indexes this table, so a Monday
    // writes "4".
    static const char* const weekday[] = {"4", "5", "6", "7", "8", "1", "2"};
    rec.raw("YoubiCD", weekday[r.date.dayOfWeek() - 1]).n("TokuNum", r.tokuNum);
    rec.text("Hondai", r.name.name).text("HondaiEng", r.name.eng).text("Ryakusyo10", r.name.short10)
        .text("Ryakusyo6", r.name.short6).text("Ryakusyo3", r.name.short3);
    // The how-many-th running: one more each year.
    if (r.tokuNum > 0)
        rec.n("Nkai", std::max(1, 20 + (r.tokuNum * 37) % 50 + r.date.year() - 2020));
    rec.raw("GradeCD", QString(r.grade).toLatin1()).n("SyubetuCD", r.syubetu).text("KigoCD", r.kigo)
        .n("JyuryoCD", r.jyuryo);
    const int ages = jyokenSlots(r.syubetu);
    // Each age slot gets r.jyoken or "000" by jyokenSlots' bits.
    for (int k = 0; k < 4; ++k)
        rec.text(QStringLiteral("JyokenCD%1").arg(k + 1).toLatin1().constData(), ages & (1 << k) ? r.jyoken : QStringLiteral("000"));
    rec.text("JyokenCD5", r.jyoken);
    rec.n("Kyori", r.kyori).n("KyoriBefore", 0).n("TrackCD", r.track).n("TrackCDBefore", 0);
    // Five prizes from r.honsyokin; slots 6 and 7 and every added prize are written as 0.
    for (int k = 0; k < 5; ++k)
        rec.n(QStringLiteral("Honsyokin%1").arg(k + 1).toLatin1().constData(), r.honsyokin[std::size_t(k)]);
    for (int k = 6; k <= 7; ++k)
        rec.n(QStringLiteral("Honsyokin%1").arg(k).toLatin1().constData(), 0);
    for (int k = 1; k <= 5; ++k)
        rec.n(QStringLiteral("Fukasyokin%1").arg(k).toLatin1().constData(), 0);
    rec.n("HassoTime", r.hasso).n("HassoTimeBefore", 0).n("TorokuTosu", int(r.runners.size()));
    const bool entries = dk == '1';
    const bool result = dk != '1' && dk != '2' && !r.cancelled;
    rec.n("SyussoTosu", entries ? 0 : r.starters()).n("NyusenTosu", result ? r.starters() : 0);
    rec.n("TenkoCD", result ? r.tenko : 0).n("SibaBabaCD", result ? r.sibaBaba : 0).n("DirtBabaCD", result ? r.dirtBaba : 0);
    if (!result)
        return rec.bytes();
    QByteArray laps;
    // 25 lap slots of three digits: laps past 25 are dropped and missing ones written as 0.
    for (int k = 0; k < 25; ++k)
        laps += num(k < int(r.laps.size()) ? r.laps[std::size_t(k)] : 0, 3);
    rec.raw("LapTimeALL", laps);
    // Sum of n laps from index from, stopping at the last lap.
    auto sum = [&](int from, int n) {
        int s = 0;
        for (int k = from; k < from + n && k < int(r.laps.size()); ++k)
            s += r.laps[std::size_t(std::max(0, k))];
        return s;
    };
    const int nl = int(r.laps.size());
    // Needs four laps: the first three and four, and the last three and four; 8 laps give
    // HaronTimeL3 from laps 5 to 7.
    if (nl >= 4)
        rec.n("HaronTimeS3", sum(0, 3)).n("HaronTimeS4", sum(0, 4)).n("HaronTimeL3", sum(nl - 3, 3)).n("HaronTimeL4", sum(nl - 4, 4));
    if (r.surface == Surface::Jump) {
        const Runner* w = byPlace(r, 1);
        // The winner's time scaled to 1600 m, in tenths, written as one digit of minutes and three
        // of tenths: 1053 becomes "1" and "453". The winner must exist.
        const int mile = w->time * 1600 / r.kyori;
        rec.raw("SyogaiMileTime", num(mile / 600, 1) + num(mile % 600, 3));
    }
    // Passing order at each corner: ',' between horses close together, '-' for a gap. The
    // preliminary results of the first placings (3) and of all placings (5) come without it.
    const bool corners = dk != '3' && dk != '5';
    // slot counts only the corners written, so numbering stays consecutive when a corner has no
    // positions.
    int slot = 1;
    for (int c = 0; corners && c < 4; ++c) {
        std::vector<const Runner*> at;
        for (const Runner& run : r.runners)
            if (run.scratch == 0 && run.corner[std::size_t(c)] > 0)
                at.push_back(&run);
        if (at.empty())
            continue;
        std::sort(at.begin(), at.end(), [c](const Runner* a, const Runner* b) { return a->corner[std::size_t(c)] < b->corner[std::size_t(c)]; });
        QByteArray order;
        for (std::size_t k = 0; k < at.size(); ++k) {
            // Separators follow a fixed pattern, ',' with '-' before every third horse after the
            // first: 5,2,9-4,1,8-6.
            if (k > 0)
                order += (k % 3 == 0) ? "-" : ",";
            order += QByteArray::number(at[k]->umaban);
        }
        const QByteArray s = QByteArray::number(slot++);
        // Syukaisu is written as "1", and the order is cut to 70 bytes.
        rec.raw(("Corner" + s).constData(), QByteArray::number(c + 1)).raw(("Syukaisu" + s).constData(), "1")
            .raw(("Jyuni" + s).constData(), order.left(70));
    }
    rec.raw("RecordUpKubun", r.recordUp ? "1" : "0");
    return rec.bytes();
}

QByteArray tkRecord(const World& w, const Race& r, const std::vector<Registrant>& regs, const QDate& made)
{
    // One 70-byte entry per registrant, up to 300: number, horse, trainer and weight.
    Rec rec(TK_Layout());
    rec.head('1', made).race(r);
    static const char* const weekday[] = {"4", "5", "6", "7", "8", "1", "2"};
    rec.raw("YoubiCD", weekday[r.date.dayOfWeek() - 1]).n("TokuNum", r.tokuNum).text("Hondai", r.name.name)
        .text("HondaiEng", r.name.eng).text("Ryakusyo10", r.name.short10).text("Ryakusyo6", r.name.short6)
        .text("Ryakusyo3", r.name.short3).raw("GradeCD", QString(r.grade).toLatin1()).n("SyubetuCD", r.syubetu)
        .text("KigoCD", r.kigo).n("JyuryoCD", r.jyuryo);
    const int ages = jyokenSlots(r.syubetu);
    for (int k = 0; k < 4; ++k)
        rec.text(QStringLiteral("JyokenCD%1").arg(k + 1).toLatin1().constData(), ages & (1 << k) ? r.jyoken : QStringLiteral("000"));
    // HandiDate is nine days before the race when jyuryo is 1, else an invalid date written as
    // zeros.
    rec.text("JyokenCD5", r.jyoken).n("Kyori", r.kyori).n("TrackCD", r.track)
        .date("HandiDate", r.jyuryo == 1 ? r.date.addDays(-9) : QDate()).n("TorokuTosu", int(regs.size()));
    for (std::size_t i = 0; i < regs.size() && i < 300; ++i) {
        const Horse& h = w.horses[std::size_t(regs[i].horse)];
        const Person& t = w.people.trainers[std::size_t(h.trainer)];
        rec.raw("TokuUmaInfo",
                entry({{num(int(i) + 1, 3), 3}, {h.kettoNum.toLatin1(), 10}, {fitSjis(h.name.kana, 36), 36}, {"00", 2},
                       {QByteArray::number(h.sex), 1}, {QByteArray::number(t.tozai), 1}, {t.code.toLatin1(), 5},
                       {fitSjis(t.name.shortName, 8), 8}, {num(regs[i].futan, 3), 3}, {"0", 1}}),
                int(i));
    }
    return rec.bytes();
}

// legs must not be empty. carry is read as the carry-over in and, when the final kind has five
// winners, set to the carry-over out.
QByteArray wfRecord(const std::vector<const Race*>& legs, char dk, const QDate& made, qint64& carry)
{
    constexpr qint64 kWin5Cap = 600000000; // yen per ticket
    const qint64 carryIn = carry;
    Rec rec(WF_Layout());
    const Race& first = *legs.front();
    rec.head(dk, made).raw("Year", num(first.date.year(), 4)).raw("MonthDay", first.date.toString(QStringLiteral("MMdd")).toLatin1());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const Race& r = *legs[i];
        // Each leg's key: racecourse code, then meeting, day and race number at two digits each.
        rec.raw("RaceInfo", r.jyo.toLatin1() + num(r.kaiji, 2) + num(r.nichiji, 2) + num(r.raceNum, 2), int(i));
    }
    // Tickets sold vary by the week, and a carry-over draws more buyers. A leg's winner keeps
    // about its share of the win pool of the tickets alive, less for an outsider (the public
    // favours favourites more here), give or take the public's whims.
    Rng rng(std::uint64_t(first.date.toJulianDay()) * 7919 + 5);
    // Sales are 4 million plus 4 million times the draw, 40 % more with a carry-over: a draw of
    // 0.5 without one gives 6 million.
    const qint64 sold = qint64((4.0 + 4.0 * rng.real()) * 1e6 * (carryIn > 0 ? 1.4 : 1.0));
    rec.n("Hatsubai_Hyo", sold);
    // Only kind '7' writes results.
    const bool final = dk == '7';
    qint64 valid = sold;
    QByteArray combo;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const Runner* w = byPlace(*legs[i], 1);
        // The loop stops at the first leg without a winner, which leaves combo short of ten
        // digits, so no pay block is written.
        if (!final || !w)
            break;
        // Surviving share (0.8 / odds)^1.3 times 0.7 plus 0.6 of a draw, at most 1: a 4.0 winner
        // with factor 1 keeps about 12 %, a 0.8 winner all.
        const double share = std::pow(0.8 / (w->oddsWin / 10.0), 1.3) * (0.7 + 0.6 * rng.real());
        valid = qint64(double(valid) * std::min(1.0, share));
        // Valid tickets left after each leg, one slot per leg.
        rec.n("YukoHyoInfo", valid, int(i));
        combo += num(w->umaban, 2);
    }
    rec.raw("HenkanFlag", "0").raw("FuseiritsuFlag", "0").raw("TekichunashiFlag", final && valid == 0 ? "1" : "0")
        .n("COShoki", carryIn);
    if (final && combo.size() == 10) {
        // The pool after the take-out, with the carry-over: shared by the winning tickets in tens of
        // yen up to the cap per ticket; a pool no ticket won, or what the cap leaves, is carried over.
        const qint64 pool = sold * 70 + carryIn;
        // pool is sales times 70 plus the carry-over in. Pay per ticket is pool / valid, cut to
        // tens and capped: 350,000,000 over 1,000 tickets pays 350,000 each.
        const qint64 pay = valid > 0 ? std::min<qint64>(kWin5Cap, pool / valid / 10 * 10) : 0;
        // Carry-over out is the whole pool with no winner, what the cap leaves when it binds, and
        // 0 otherwise.
        carry = valid == 0 || pay == kWin5Cap ? pool - pay * valid : 0;
        rec.n("COZanDaka", carry);
        // A day without a winning ticket names its combination with nothing paid to no ticket.
        rec.raw("PayInfo", combo + num(pay, 9) + num(valid, 10), 0);
    }
    return rec.bytes();
}

// ---- masters ---------------------------------------------------------------------------------

namespace {

// Prize money and placing counts of one period of a person.
void tallyBlock(Rec& rec, const QString& stem, int year, const Tally& t)
{
    // Field names are stem plus suffix, such as HonZenRuikei1_SetYear; every count takes six
    // digits, over 20 racecourse and 6 distance blocks.
    auto nm = [&](const char* field) { return (stem + QLatin1String(field)).toLatin1(); };
    rec.n(nm("SetYear").constData(), year).n(nm("HonSyokinHeichi").constData(), t.prize)
        .n(nm("HonSyokinSyogai").constData(), t.prizeJump).n(nm("FukaSyokinHeichi").constData(), t.added)
        .n(nm("FukaSyokinSyogai").constData(), 0).raw(nm("ChakuKaisuHeichi").constData(), counts(t.flat, 6))
        .raw(nm("ChakuKaisuSyogai").constData(), counts(t.jump, 6));
    for (int j = 0; j < 20; ++j)
        rec.raw((nm("ChakuKaisuJyo") + QByteArray::number(j + 1)).constData(), counts(t.byCourse[std::size_t(j)], 6));
    for (int j = 0; j < 6; ++j)
        rec.raw((nm("ChakuKaisuKyori") + QByteArray::number(j + 1)).constData(), counts(t.byDistance[std::size_t(j)], 6));
}

void gradedWins(Rec& rec, const World& w, const Person& p)
{
    // Up to three wins, taken from the end of p.gradedWins, so the last one stored fills slot 1.
    for (int k = 0; k < 3 && k < int(p.gradedWins.size()); ++k) {
        const Person::Win& g = p.gradedWins[p.gradedWins.size() - 1 - std::size_t(k)];
        const QByteArray s = "SaikinJyusyo" + QByteArray::number(k + 1) + "_";
        rec.raw((s + "Date").constData(), ymd(g.date)).text((s + "JyoCD").constData(), g.jyo)
            .n((s + "Kaiji").constData(), g.kaiji).n((s + "Nichiji").constData(), g.nichiji)
            .n((s + "RaceNum").constData(), g.raceNum).text((s + "Hondai").constData(), g.name)
            .text((s + "Ryakusyo10").constData(), g.short10).text((s + "Ryakusyo6").constData(), g.short6)
            .text((s + "Ryakusyo3").constData(), g.short3).raw((s + "GradeCD").constData(), QString(g.grade).toLatin1())
            .n((s + "SyussoTosu").constData(), g.tosu)
            .raw((s + "KettoNum").constData(), w.horses[std::size_t(g.horse)].kettoNum.toLatin1())
            .text((s + "Bamei").constData(), w.horses[std::size_t(g.horse)].name.kana);
    }
}

void personTallies(Rec& rec, const Person& p, int year)
{
    // This year, last year and career, the career block with year 0.
    tallyBlock(rec, QStringLiteral("HonZenRuikei1_"), year, p.thisYear);
    tallyBlock(rec, QStringLiteral("HonZenRuikei2_"), year - 1, p.lastYear);
    tallyBlock(rec, QStringLiteral("HonZenRuikei3_"), 0, p.career);
}

// A first ride or first win before the feed: a race at the licence's first meeting.
void firstRace(Rec& rec, const QByteArray& stem, const Person& p, int k, bool withPlacing)
{
    // The date is the licence plus 30k + 5 days, and the racecourse, race and placing cycle with
    // the code: code 1234 with k 0 gives jyoCode(5), race 11 and placing 3.
    const QDate d = p.licence.addDays(k * 30 + 5);
    rec.raw((stem + "Date").constData(), ymd(d)).raw((stem + "JyoCD").constData(), jyoCode(1 + (p.code.toInt() + k) % 10).toLatin1())
        .n((stem + "Kaiji").constData(), 1).n((stem + "Nichiji").constData(), 1 + k)
        .n((stem + "RaceNum").constData(), 1 + (p.code.toInt() + k) % 12).n((stem + "SyussoTosu").constData(), 14);
    if (withPlacing)
        rec.n((stem + "KakuteiJyuni").constData(), 1 + p.code.toInt() % 14).raw((stem + "IJyoCD").constData(), "0");
}

} // namespace

QByteArray ksRecord(const World& w, const Person& p, const QDate& made)
{
    Rec rec(KS_Layout());
    // A negative trainer index reads trainer 0; a trainer is written only when minarai is above 0,
    // else "00000" and an empty name.
    const Person& t = w.people.trainers[std::size_t(std::max(0, p.trainer))];
    rec.head('1', made).raw("KisyuCode", p.code.toLatin1()).raw("DelKubun", p.retired ? "1" : "0").date("IssueDate", p.licence)
        .date("DelDate", p.delDate).date("BirthDate", p.birth).text("KisyuName", p.name.kanji)
        .raw("KisyuNameKana", halfKana(p.name.kana, 30)).text("KisyuRyakusyo", p.name.shortName)
        .text("KisyuNameEng", p.name.eng).n("SexCD", p.sex).raw("SikakuCD", "1").n("MinaraiCD", p.minarai)
        .n("TozaiCD", p.tozai).text("Syotai", p.syotai).raw("ChokyosiCode", p.minarai > 0 ? t.code.toLatin1() : QByteArray("00000"))
        .text("ChokyosiRyakusyo", p.minarai > 0 ? t.name.shortName : QString());
    // The first ride uses k 0 with a placing, the first win k 2, 65 days after the licence.
    firstRace(rec, "HatuKiJyo1_", p, 0, true);
    firstRace(rec, "HatuSyori1_", p, 2, false);
    gradedWins(rec, w, p);
    personTallies(rec, p, made.year());
    return rec.bytes();
}

QByteArray chRecord(const World& w, const Person& p, const QDate& made)
{
    Rec rec(CH_Layout());
    rec.head('1', made).raw("ChokyosiCode", p.code.toLatin1()).raw("DelKubun", p.retired ? "1" : "0").date("IssueDate", p.licence)
        .date("DelDate", p.delDate).date("BirthDate", p.birth).text("ChokyosiName", p.name.kanji)
        .raw("ChokyosiNameKana", halfKana(p.name.kana, 30)).text("ChokyosiRyakusyo", p.name.shortName)
        .text("ChokyosiNameEng", p.name.eng).n("SexCD", p.sex).n("TozaiCD", p.tozai).text("Syotai", p.syotai);
    gradedWins(rec, w, p);
    personTallies(rec, p, made.year());
    return rec.bytes();
}

namespace {

template <typename T>
void ownerTallies(Rec& rec, const char* stem, const T& o, int year)
{
    // Two blocks, this year and then career with year 0; flat and jump counts are added into one.
    const std::pair<int, const Tally*> blocks[] = {{year, &o.thisYear}, {0, &o.career}};
    for (int k = 0; k < 2; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        const Tally& t = *blocks[k].second;
        rec.n((stem + QByteArray("SetYear") + n).constData(), blocks[k].first)
            .n((stem + QByteArray("HonSyokinTotal") + n).constData(), t.prize + t.prizeJump)
            .n((stem + QByteArray("FukaSyokin") + n).constData(), t.added);
        Counts all = t.flat;
        for (int i = 0; i < 6; ++i)
            all.c[std::size_t(i)] += t.jump.c[std::size_t(i)];
        rec.raw((stem + QByteArray("ChakuKaisu") + n).constData(), counts(all, 6));
    }
}

} // namespace

QByteArray bnRecord(const Owner& o, const QDate& made)
{
    Rec rec(BN_Layout());
    rec.head('1', made).raw("BanusiCode", o.code.toLatin1()).text("BanusiName_Co", o.nameWithMark())
        .text("BanusiName", o.name.kanji).raw("BanusiNameKana", halfKana(o.name.kana, 50))
        .text("BanusiNameEng", o.name.eng).text("Fukusyoku", o.silks.text);
    ownerTallies(rec, "Ruikei_", o, made.year());
    return rec.bytes();
}

QByteArray brRecord(const Breeder& b, const QDate& made)
{
    Rec rec(BR_Layout());
    // Both name fields are fitted to kBreederNameBytes before being set, as is the kana name.
    rec.head('1', made).raw("BreederCode", b.code.toLatin1()).raw("BreederName_Co", fitSjis(b.name.kanji, kBreederNameBytes))
        .raw("BreederName", fitSjis(b.name.kanji, kBreederNameBytes))
        .raw("BreederNameKana", halfKana(b.name.kana, kBreederNameBytes)).text("BreederNameEng", b.name.eng)
        .text("Address", b.address);
    ownerTallies(rec, "HonRuikei_", b, made.year());
    return rec.bytes();
}

QByteArray hnRecord(const World& w, const BreedingHorse& b, const QDate& made)
{
    Rec rec(HN_Layout());
    // The import year is three years after birth for imported horses, else 0.
    rec.head('1', made).raw("HansyokuNum", b.num.toLatin1()).raw("KettoNum", b.kettoNum.toLatin1()).raw("DelKubun", "0")
        .text("Bamei", b.name.kana).raw("BameiKana", halfKana(b.name.kana, 40)).text("BameiEng", b.name.eng)
        .n("BirthYear", b.birthYear).n("SexCD", b.sex).raw("HinsyuCD", "1").n("KeiroCD", b.keiro)
        .raw("HansyokuMochiKubun", b.imported ? "2" : "0").n("ImportYear", b.imported ? b.birthYear + 3 : 0)
        .text("SanchiName", b.sanchi);
    // A missing parent, an index below 0, writes kNoBreedingNum.
    rec.raw("HansyokuFNum", b.sire >= 0 ? w.breeding[std::size_t(b.sire)].num.toLatin1() : kNoBreedingNum);
    rec.raw("HansyokuMNum", b.dam >= 0 ? w.breeding[std::size_t(b.dam)].num.toLatin1() : kNoBreedingNum);
    return rec.bytes();
}

namespace {

// The fourteen ancestors in the pedigree order: sire, dam, their parents, then their parents.
std::array<int, 14> ancestors(const World& w, const Horse& h)
{
    std::array<int, 14> a;
    a.fill(-1);
    a[0] = h.sire;
    a[1] = h.dam;
    // Parent k fills slots 2 + 2k and 3 + 2k: the sire's parents go to 2 and 3, the dam's to 4 and
    // 5, then the grandparents' to 6 to 13. A missing parent leaves both its slots, and so their
    // parents' slots, at -1.
    for (int k = 0; k < 6; ++k) {
        const int parent = a[std::size_t(k)];
        if (parent < 0)
            continue;
        a[std::size_t(2 + 2 * k)] = w.breeding[std::size_t(parent)].sire;
        a[std::size_t(3 + 2 * k)] = w.breeding[std::size_t(parent)].dam;
    }
    return a;
}

} // namespace

QByteArray skRecord(const World& w, const Horse& h, const QDate& made)
{
    Rec rec(SK_Layout());
    const Breeder& b = w.people.breeders[std::size_t(h.breeder)];
    // SanchiName takes the breeder's address.
    rec.head('1', made).raw("KettoNum", h.kettoNum.toLatin1()).date("BirthDate", h.birth).n("SexCD", h.sex)
        .raw("HinsyuCD", "1").n("KeiroCD", h.keiro).raw("SankuMochiKubun", "0").n("ImportYear", 0)
        .raw("BreederCode", b.code.toLatin1()).text("SanchiName", b.address);
    const auto a = ancestors(w, h);
    for (int k = 0; k < 14; ++k) {
        const int anc = a[std::size_t(k)];
        rec.raw(QStringLiteral("HansyokuNum%1").arg(k + 1).toLatin1().constData(),
                anc >= 0 ? w.breeding[std::size_t(anc)].num.toLatin1() : kNoBreedingNum);
    }
    return rec.bytes();
}

// ---- runners and horses ----------------------------------------------------------------------

QByteArray seRecord(const World& w, const Race& r, const Runner& run, char dk, const QDate& made)
{
    // Kinds '1' and '2' stop after the entry data; the others add weight and, for a placed runner,
    // the result.
    Rec rec(SE_RecLayout());
    const Horse& h = w.horses[std::size_t(run.horse)];
    const Person& t = w.people.trainers[std::size_t(h.trainer)];
    const Person& j = w.people.jockeys[std::size_t(run.jockey)];
    const Owner& o = w.people.owners[std::size_t(h.owner)];
    // Blinker is "1" only for style 1 with ability below 0.
    rec.head(dk, made).race(r).n("Wakuban", run.wakuban).n("Umaban", run.umaban).raw("KettoNum", h.kettoNum.toLatin1())
        .text("Bamei", h.name.kana).raw("UmaKigoCD", "00").n("SexCD", h.sex).raw("HinsyuCD", "1").n("KeiroCD", h.keiro)
        .n("Barei", h.age(r.date)).n("TozaiCD", t.tozai).raw("ChokyosiCode", t.code.toLatin1())
        .text("ChokyosiRyakusyo", t.name.shortName).raw("BanusiCode", o.code.toLatin1()).text("BanusiName", o.name.kanji)
        .text("Fukusyoku", o.silks.text).n("Futan", run.futan).n("FutanBefore", 0)
        .raw("Blinker", h.style == 1 && h.ability < 0 ? "1" : "0").raw("KisyuCode", j.code.toLatin1())
        .text("KisyuRyakusyo", j.name.shortName).n("MinaraiCD", j.minarai);
    // A jockey change overrides FutanBefore and adds the earlier jockey's details.
    if (run.jockeyBefore >= 0) {
        const Person& before = w.people.jockeys[std::size_t(run.jockeyBefore)];
        rec.n("FutanBefore", run.futanBefore).raw("KisyuCodeBefore", before.code.toLatin1())
            .text("KisyuRyakusyoBefore", before.name.shortName).n("MinaraiCDBefore", before.minarai);
    }
    const bool raceDay = dk != '1' && dk != '2';
    if (!raceDay)
        return rec.bytes();
    // A debut leaves sign and difference blank; a loss of 6 writes "-" and "006".
    rec.n("BaTaijyu", run.weight).raw("ZogenFugo", run.debut ? " " : run.weightDiff > 0 ? "+" : run.weightDiff < 0 ? "-" : " ")
        .raw("ZogenSa", run.debut ? "   " : num(std::abs(run.weightDiff), 3)).n("IJyoCD", run.scratch);
    // No placing or time for scratched, cancelled or unplaced runners, nor past third in kind '3'.
    if (run.scratch != 0 || r.cancelled || run.place == 0 || (dk == '3' && run.place > 3)) {
        rec.n("NyusenJyuni", 0).n("KakuteiJyuni", 0).n("Time", 0);
        return rec.bytes();
    }
    const Runner* winner = byPlace(r, 1);
    const Runner* second = byPlace(r, 2);
    // The horse named beside the runner is the second for the winner and the winner for anyone
    // else; both must exist.
    const Runner* other = run.place == 1 ? second : winner;
    const Horse& oh = w.horses[std::size_t(other->horse)];
    // TimeDiff gives the winner "-" and its lead over the second, others "+" and their gap to the
    // winner: 1053 against 1056 gives "-003".
    rec.n("NyusenJyuni", run.place).n("KakuteiJyuni", run.place).raw("DochakuKubun", "0").raw("DochakuTosu", "0")
        .raw("Time", num(run.time / 600, 1) + num(run.time % 600, 3)).raw("ChakusaCD", run.margin)
        .n("Odds", run.oddsWin).n("Ninki", run.ninki).n("Honsyokin", run.prize).n("Fukasyokin", 0)
        .n("HaronTimeL4", run.last4).n("HaronTimeL3", run.last3).raw("ChakuUma_KettoNum1", oh.kettoNum.toLatin1())
        .text("ChakuUma_Bamei1", oh.name.kana)
        .raw("TimeDiff", run.place == 1 ? "-" + num(second->time - run.time, 3) : "+" + num(run.time - winner->time, 3))
        .raw("RecordUpKubun", run.place == 1 && r.recordUp ? "1" : "0").n("KyakusituKubun", run.style);
    // Corner positions are left out for kinds '3' and '5', as in raRecord.
    for (int c = 0; dk != '3' && dk != '5' && c < 4; ++c)
        rec.n(QStringLiteral("Jyuni%1c").arg(c + 1).toLatin1().constData(), run.corner[std::size_t(c)]);
    return rec.bytes();
}

QByteArray umRecord(const World& w, const Horse& h, const QDate& made)
{
    Rec rec(UM_Layout());
    const Person& t = w.people.trainers[std::size_t(h.trainer)];
    const Breeder& b = w.people.breeders[std::size_t(h.breeder)];
    const Owner& o = w.people.owners[std::size_t(h.owner)];
    // Registration falls on 1 October of the year after birth. DelDate is retiredOn when valid,
    // the make date for a retired horse without one, else zeros.
    rec.head('1', made).raw("KettoNum", h.kettoNum.toLatin1()).raw("DelKubun", h.retired ? "1" : "0")
        .date("RegDate", QDate(h.birth.year() + 1, 10, 1)).date("DelDate", h.retiredOn.isValid() ? h.retiredOn : h.retired ? made : QDate())
        .date("BirthDate", h.birth).text("Bamei", h.name.kana).text("BameiKana", h.name.kana).text("BameiEng", h.name.eng)
        .raw("ZaikyuFlag", h.retired ? "0" : "1").raw("UmaKigoCD", "00").n("SexCD", h.sex).raw("HinsyuCD", "1")
        .n("KeiroCD", h.keiro);
    const auto a = ancestors(w, h);
    for (int k = 0; k < 14; ++k) {
        if (a[std::size_t(k)] < 0) {
            rec.raw(QStringLiteral("Ketto3InfoHansyokuNum%1").arg(k + 1).toLatin1().constData(), kNoBreedingNum);
            continue;
        }
        const BreedingHorse& anc = w.breeding[std::size_t(a[std::size_t(k)])];
        rec.raw(QStringLiteral("Ketto3InfoHansyokuNum%1").arg(k + 1).toLatin1().constData(), anc.num.toLatin1())
            .text(QStringLiteral("Ketto3InfoBamei%1").arg(k + 1).toLatin1().constData(), anc.name.kana);
    }
    // Counts of the races here, and of every race with those met in local racing or abroad.
    Counts here = h.career.flat, all;
    // here adds jump to flat counts, and all adds h.elsewhere on top of here.
    for (int i = 0; i < 6; ++i) {
        here.c[std::size_t(i)] += h.career.jump.c[std::size_t(i)];
        all.c[std::size_t(i)] = here.c[std::size_t(i)] + h.elsewhere.c[std::size_t(i)];
    }
    // Horse counts use three digits, against six for people.
    rec.n("TozaiCD", t.tozai).raw("ChokyosiCode", t.code.toLatin1()).text("ChokyosiRyakusyo", t.name.shortName)
        .raw("BreederCode", b.code.toLatin1()).raw("BreederName", fitSjis(b.name.kanji, kBreederNameBytes))
        .text("SanchiName", b.address)
        .raw("BanusiCode", o.code.toLatin1()).text("BanusiName", o.name.kanji).n("RuikeiHonsyoHeiti", h.career.prize)
        .n("RuikeiHonsyoSyogai", h.career.prizeJump).n("RuikeiFukaHeichi", h.career.added).n("RuikeiFukaSyogai", 0)
        .n("RuikeiSyutokuHeichi", h.career.prize + h.career.added).n("RuikeiSyutokuSyogai", h.career.prizeJump)
        .raw("ChakuSogo", counts(all, 3)).raw("ChakuChuo", counts(here, 3));
    for (int k = 0; k < 7; ++k)
        rec.raw(QStringLiteral("ChakuKaisuBa%1").arg(k + 1).toLatin1().constData(), counts(h.byTrack[std::size_t(k)], 3));
    for (int k = 0; k < 12; ++k)
        rec.raw(QStringLiteral("ChakuKaisuJyotai%1").arg(k + 1).toLatin1().constData(), counts(h.byGoing[std::size_t(k)], 3));
    for (int k = 0; k < 6; ++k)
        rec.raw(QStringLiteral("ChakuKaisuKyori%1").arg(k + 1).toLatin1().constData(), counts(h.career.byDistance[std::size_t(k)], 3));
    for (int k = 0; k < 4; ++k)
        rec.n(QStringLiteral("Kyakusitu%1").arg(k + 1).toLatin1().constData(), h.styles[std::size_t(k)]);
    return rec.n("RaceCount", h.starts).bytes();
}

QByteArray ckRecord(const World& w, const Race& r, const Runner& run, const QDate& made)
{
    Rec rec(CK_RecLayout());
    const Horse& h = w.horses[std::size_t(run.horse)];
    const Person& j = w.people.jockeys[std::size_t(run.jockey)];
    const Person& t = w.people.trainers[std::size_t(h.trainer)];
    rec.head('1', made).race(r).raw("KettoNum", h.kettoNum.toLatin1()).n("RuikeiHonsyoHeiti", h.career.prize)
        .n("RuikeiSyutokuHeichi", h.career.prize + h.career.added);
    // For one party, writes 9 distance and 10 racecourse count blocks each for turf and dirt,
    // numbered by the index argument.
    auto groups = [&](const char* who, int digits, const auto& sk, const auto& dk, const auto& sj, const auto& dj) {
        const QByteArray s(who);
        for (int i = 0; i < 9; ++i) {
            rec.raw((s + "SibaKyori").constData(), counts(sk[std::size_t(i)], digits), i);
            rec.raw((s + "DartKyori").constData(), counts(dk[std::size_t(i)], digits), i);
        }
        for (int i = 0; i < 10; ++i) {
            rec.raw((s + "SibaJyo").constData(), counts(sj[std::size_t(i)], digits), i);
            rec.raw((s + "DartJyo").constData(), counts(dj[std::size_t(i)], digits), i);
        }
    };
    groups("Uma", 3, h.sibaKyori, h.dartKyori, h.sibaJyo, h.dartJyo);
    // The horse's blocks come first, then each person's code before their four-digit blocks.
    rec.raw("KisyuCode", j.code.toLatin1());
    groups("Kisyu", 4, j.sibaKyori, j.dartKyori, j.sibaJyo, j.dartJyo);
    rec.raw("ChokyosiCode", t.code.toLatin1());
    groups("Chokyosi", 4, t.sibaKyori, t.dartKyori, t.sibaJyo, t.dartJyo);
    return rec.bytes();
}

QByteArray rcRecord(const World& w, const CourseRecord& c, const QDate& made)
{
    Rec rec(RC_Layout());
    // Going is written to the dirt field for a dirt record and to the turf field otherwise.
    rec.head('1', made).raw("RecInfoKubun", QByteArray(1, c.info)).raw("Year", num(c.date.year(), 4))
        .raw("MonthDay", c.date.toString(QStringLiteral("MMdd")).toLatin1()).text("JyoCD", c.jyo).n("Kaiji", c.kaiji)
        .n("Nichiji", c.nichiji).n("RaceNum", c.raceNum).n("TokuNum", c.tokuNum).text("Hondai", c.hondai)
        .raw("GradeCD", QString(c.grade).toLatin1()).n("SyubetuCD", c.syubetu).n("Kyori", c.kyori).n("TrackCD", c.track)
        .raw("RecKubun", QByteArray(1, c.kind)).raw("RecTime", num(c.time / 600, 1) + num(c.time % 600, 3)).n("TenkoCD", c.tenko)
        .n("SibaBabaCD", c.surface == Surface::Dirt ? 0 : c.baba).n("DirtBabaCD", c.surface == Surface::Dirt ? c.baba : 0);
    // The past holder's fields stand unless c.horse or c.jockey points into the World; without a
    // horse the trainer is "00000" with an empty name.
    QByteArray ketto = c.pastKetto.toLatin1();
    HorseName name = c.pastHorse;
    int sex = c.pastSex;
    QByteArray trainer("00000"), jockey("00000");
    QString trainerName, jockeyName = c.pastJockey.kanji;
    if (c.horse >= 0) {
        const Horse& h = w.horses[std::size_t(c.horse)];
        ketto = h.kettoNum.toLatin1();
        name = h.name;
        sex = h.sex;
        const Person& t = w.people.trainers[std::size_t(h.trainer)];
        trainer = t.code.toLatin1();
        trainerName = t.name.kanji;
    }
    if (c.jockey >= 0) {
        const Person& j = w.people.jockeys[std::size_t(c.jockey)];
        jockey = j.code.toLatin1();
        jockeyName = j.name.kanji;
    }
    // A 130-byte entry: 10 + 36 + 2 + 1 + 5 + 34 + 3 + 5 + 34.
    rec.raw("RecUmaInfo1", entry({{ketto, 10}, {fitSjis(name.kana, 36), 36}, {"00", 2}, {QByteArray::number(sex), 1},
                                   {trainer, 5}, {fitSjis(trainerName, 34), 34}, {num(c.futan, 3), 3}, {jockey, 5},
                                   {fitSjis(jockeyName, 34), 34}}));
    return rec.bytes();
}

QByteArray hyRecord(const Horse& h, const QDate& made)
{
    Rec rec(HY_Layout());
    return rec.head('1', made).raw("KettoNum", h.kettoNum.toLatin1()).text("Bamei", h.name.kana).text("Origin", h.name.origin).bytes();
}

QByteArray hsRecord(const World& w, const Horse& h, const QDate& made)
{
    Rec rec(HS_Layout());
    // A sale in a later year than the birth is treated as a yearling sale.
    const bool yearling = h.saleDate.year() > h.birth.year();
    // h.sire and h.dam are read without a check, so both must be valid indices. SaleCode is the
    // sale's two-digit year times 1000 plus 101 or 201: a 2024 yearling sale gives 024101.
    rec.head('1', made).raw("KettoNum", h.kettoNum.toLatin1())
        .raw("HansyokuFNum", w.breeding[std::size_t(h.sire)].num.toLatin1())
        .raw("HansyokuMNum", w.breeding[std::size_t(h.dam)].num.toLatin1()).n("BirthYear", h.birth.year())
        .raw("SaleCode", num(h.saleDate.year() % 100 * 1000 + (yearling ? 101 : 201), 6))
        .text("SaleHostName", QStringLiteral("北海道軽種馬市場協会"))
        .text("SaleName", yearling ? QStringLiteral("サマーセール") : QStringLiteral("当歳セール"))
        .date("FromDate", h.saleDate).date("ToDate", h.saleDate.addDays(2)).n("Barei", yearling ? 1 : 0)
        .n("Price", h.salePrice);
    return rec.bytes();
}

QByteArray dmRecord(const Race& r, char dk, const QDate& made, int hhmm)
{
    Rec rec(DM_Layout());
    rec.head(dk, made).race(r).n("MakeHM", hhmm);
    int e = 0;
    for (const Runner& run : r.runners) {
        if (run.scratch != 0)
            continue;
        // Predicted time in hundredths: the expected time with the runner's rating.
        const int t = int(std::lround(World::baseTime(r.surface, r.kyori, 2, 1) * 10 - 50.0 * run.expected * r.kyori / 1600.0));
        // One digit of minutes, then four of seconds and hundredths: 9523 becomes "1" and "3523".
        const QByteArray time = num(t / 6000, 1) + num(t % 6000, 4);
        // The two further parts are derived from umaban alone, and at most 18 entries are written.
        rec.raw("DMInfo", entry({{num(run.umaban, 2), 2}, {time, 5}, {num(30 + run.umaban * 3, 4), 4}, {num(45 + run.umaban * 2, 4), 4}}), e++);
        if (e == 18)
            break;
    }
    return rec.bytes();
}

QByteArray tmRecord(const Race& r, char dk, const QDate& made, int hhmm)
{
    Rec rec(TM_Layout());
    rec.head(dk, made).race(r).n("MakeHM", hhmm);
    int e = 0;
    for (const Runner& run : r.runners) {
        if (run.scratch != 0)
            continue;
        // Score 500 plus 180 per point of expected, within 0..999: 1.5 gives 770.
        const int score = std::clamp(int(std::lround(500 + 180 * run.expected)), 0, 999);
        rec.raw("TMInfo", entry({{num(run.umaban, 2), 2}, {num(score, 4), 4}}), e++);
        if (e == 18)
            break;
    }
    return rec.bytes();
}

QByteArray hcRecord(const Horse& h, int tresen, const QDate& day, int hhmm, Rng& rng)
{
    Rec rec(HC_Layout());
    std::array<int, 4> lap; // tenths, the fourth furlong from the finish first
    for (int k = 0; k < 4; ++k)
        lap[std::size_t(k)] = std::clamp(int(std::lround(135 - 6 * k - 3 * h.ability + rng.normal() * 4)), 115, 165);
    // HaronTime n sums the last n laps, and LapTime n is the n-th lap from the finish.
    rec.head('1', day).n("TresenKubun", tresen).date("ChokyoDate", day).n("ChokyoTime", hhmm)
        .raw("KettoNum", h.kettoNum.toLatin1()).n("HaronTime4", lap[0] + lap[1] + lap[2] + lap[3]).n("LapTime4", lap[0])
        .n("HaronTime3", lap[1] + lap[2] + lap[3]).n("LapTime3", lap[1]).n("HaronTime2", lap[2] + lap[3])
        .n("LapTime2", lap[2]).n("LapTime1", lap[3]);
    return rec.bytes();
}

QByteArray wcRecord(const Horse& h, int tresen, const QDate& day, int hhmm, Rng& rng)
{
    Rec rec(WC_Layout());
    rec.head('1', day).n("TresenKubun", tresen).date("ChokyoDate", day).n("ChokyoTime", hhmm)
        .raw("KettoNum", h.kettoNum.toLatin1()).n("Course", rng.range(0, 4)).n("BabaAround", rng.range(0, 1)).raw("reserved", "0");
    int total = 0;
    for (int k = 1; k <= 10; ++k) {
        const QByteArray lapName = "LapTime" + QByteArray::number(k);
        // Only six laps are drawn; slots 7 to 10 get zeros.
        if (k > 6) {
            rec.n(lapName.constData(), 0).n(("HaronTime" + QByteArray::number(k)).constData(), 0);
            continue;
        }
        // Lap k is 118 + 5k tenths, less 3 per point of ability, with noise, within 105..170.
        const int lap = std::clamp(int(std::lround(118 + 5 * k - 3 * h.ability + rng.normal() * 4)), 105, 170);
        total += lap;
        rec.n(lapName.constData(), lap);
        // HaronTime k is the running total of laps 1 to k from k 2 on: laps 123 and 128 give 251;
        // HaronTime1 is not written.
        if (k >= 2)
            rec.n(("HaronTime" + QByteArray::number(k)).constData(), total);
    }
    return rec.bytes();
}

// Reuses a finished record under another data kind and make date: byte 2 is the kind and bytes 3
// to 10 the make date, right after the two-character type.
QByteArray remade(QByteArray rec, char dk, const QDate& made)
{
    rec[2] = dk;
    return rec.replace(3, 8, ymd(made));
}

// ---- change notices --------------------------------------------------------------------------

QByteArray whRecord(const World& w, const Race& r, const QDateTime& announced)
{
    Rec rec(WH_Layout());
    rec.head('1', announced.date()).race(r).raw("HappyoTime", announce(announced));
    // e counts only starters, so entries stay packed after a scratched runner.
    int e = 0;
    for (const Runner& run : r.runners) {
        if (run.scratch != 0)
            continue;
        const Horse& h = w.horses[std::size_t(run.horse)];
        rec.raw("Umaban", num(run.umaban, 2), e).text("Bamei", h.name.kana, e).n("BaTaijyu", run.weight, e)
            .raw("ZogenFugo", run.debut ? " " : run.weightDiff > 0 ? "+" : run.weightDiff < 0 ? "-" : " ", e)
            .raw("ZogenSa", run.debut ? "   " : num(std::abs(run.weightDiff), 3), e);
        ++e;
    }
    return rec.bytes();
}

QByteArray weRecord(const MeetingDay& m, const QDate& day, const QDateTime& announced, int tenko, int siba, int dirt,
                    int tenkoBefore, int sibaBefore, int dirtBefore)
{
    Rec rec(WE_Layout());
    // HenkoID is "1" when tenkoBefore is 0 and "2" otherwise.
    rec.head('1', announced.date()).raw("Year", num(day.year(), 4)).raw("MonthDay", day.toString(QStringLiteral("MMdd")).toLatin1())
        .text("JyoCD", m.jyo).n("Kaiji", m.kaiji).n("Nichiji", m.nichiji).raw("HappyoTime", announce(announced))
        .raw("HenkoID", tenkoBefore == 0 ? "1" : "2").n("TenkoCD", tenko).n("SibaBabaCD", siba).n("DirtBabaCD", dirt)
        .n("TenkoCDBefore", tenkoBefore).n("SibaBabaCDBefore", sibaBefore).n("DirtBabaCDBefore", dirtBefore);
    return rec.bytes();
}

QByteArray avRecord(const World& w, const Race& r, const Runner& run, const QDateTime& announced)
{
    Rec rec(AV_Layout());
    // The data kind is the scratch code as one digit, so scratch must be 0..9.
    rec.head(char('0' + run.scratch), announced.date()).race(r).raw("HappyoTime", announce(announced))
        .raw("Umaban", num(run.umaban, 2)).text("Bamei", w.horses[std::size_t(run.horse)].name.kana).raw("JiyuKubun", "001");
    return rec.bytes();
}

QByteArray jcRecord(const World& w, const Race& r, const Runner& run, int jockeyBefore, int futanBefore,
                    const QDateTime& announced)
{
    Rec rec(JC_Layout());
    const Person& now = w.people.jockeys[std::size_t(run.jockey)];
    // jockeyBefore must be a valid index into the jockeys.
    const Person& before = w.people.jockeys[std::size_t(jockeyBefore)];
    rec.head('1', announced.date()).race(r).raw("HappyoTime", announce(announced)).raw("Umaban", num(run.umaban, 2))
        .text("Bamei", w.horses[std::size_t(run.horse)].name.kana).n("Futan", run.futan).raw("KisyuCode", now.code.toLatin1())
        .text("KisyuName", now.name.kanji).n("MinaraiCD", now.minarai).n("FutanBefore", futanBefore)
        .raw("KisyuCodeBefore", before.code.toLatin1()).text("KisyuNameBefore", before.name.kanji)
        .n("MinaraiCDBefore", before.minarai);
    return rec.bytes();
}

QByteArray tcRecord(const Race& r, int hassoBefore, const QDateTime& announced)
{
    Rec rec(TC_Layout());
    rec.head('1', announced.date()).race(r).raw("HappyoTime", announce(announced)).n("HassoTime", r.hasso)
        .n("HassoTimeBefore", hassoBefore);
    return rec.bytes();
}

QByteArray ccRecord(const Race& r, int kyoriBefore, int trackBefore, const QDateTime& announced)
{
    Rec rec(CC_Layout());
    rec.head('1', announced.date()).race(r).raw("HappyoTime", announce(announced)).n("Kyori", r.kyori).n("TrackCD", r.track)
        .n("KyoriBefore", kyoriBefore).n("TrackCDBefore", trackBefore).raw("JiyuCD", "1");
    return rec.bytes();
}

// ---- the older format ------------------------------------------------------------------------

QByteArray olderRecord(const QByteArray& rec)
{
    const QByteArray type = rec.left(2);
    // CK is cut to 6862 bytes and CR LF added, 6864 in all.
    if (type == "CK") // the older layout as the service delivers it: 6,864 bytes, the tail cut
        return rec.left(6862) + "\r\n";
    // Types without spans pass through unchanged.
    const std::vector<OlderSpan>& spans = olderSpans(type);
    if (spans.empty())
        return rec;
    // The current record is the type, its line's bytes and CR LF; each widened field is narrowed
    // back as the widening rules would restore it.
    QByteArray out = type;
    const char* line = rec.constData() + 2;
    int at = 0; // position in the current line
    for (const OlderSpan& p : spans) {
        const char* q = line + at;
        // A Number span keeps its first three bytes and the five from offset 5, dropping offsets 3
        // and 4; any other span keeps its first p.width bytes. at moves by the current width
        // newWidth, and bytes after the last span are not copied.
        if (p.how == Widening::Number)
            out.append(q, 3).append(q + 5, 5);
        else
            out.append(q, p.width);
        at += p.newWidth;
    }
    return out + "\r\n";
}

const char* olderSpec(const char* spec)
{
    // Four spec names map back to their older forms; any other name is returned as it is.
    static const std::pair<const char*, const char*> renamed[] = {
        {"BLDN", "BLOD"}, {"DIFN", "DIFF"}, {"SNPN", "SNAP"}, {"HOSN", "HOSE"}};
    for (const auto& [current, older] : renamed) {
        if (qstrcmp(spec, current) == 0)
            return older;
    }
    return spec;
}

} // namespace jvgen
