#include "check_internal.h"

namespace jvgen::feedcheck {

// Popularity follows the odds in every market.
void Checker::popularity(const QString& where, const std::vector<Entry>& v, const char* market)
{
    std::vector<const Entry*> s;
    for (const Entry& e : v)
        s.push_back(&e);
    std::sort(s.begin(), s.end(), [](const Entry* a, const Entry* b) { return a->odds < b->odds; });
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i]->odds > s[i - 1]->odds && s[i]->ninki <= s[i - 1]->ninki) {
            fail("odds.popularity", QStringLiteral("%1 %2: %3 at %4 is popularity %5, %6 at %7 is %8")
                                        .arg(where, QLatin1String(market), QString::fromLatin1(s[i]->kumi)).arg(s[i]->odds)
                                        .arg(s[i]->ninki).arg(QString::fromLatin1(s[i - 1]->kumi)).arg(s[i - 1]->odds).arg(s[i - 1]->ninki));
            return;
        }
    }
}

// The win market: the take-out of a fifth, the runners' lines agreeing, the place ranges below
// the win odds. Returns the win odds by horse number.
std::map<int, qint64> Checker::winMarket(const QString& where, const std::vector<Entry>& wins, const std::vector<Entry>& places,
                                         const std::vector<Runner>& runners)
{
    std::map<int, qint64> winOdds;
    double book = 0;
    for (const Entry& e : wins) {
        winOdds[int(num(e.kumi))] = e.odds;
        book += 0.8 / (e.odds / 10.0);
    }
    if (!bounded(wins, 9999) && (book < 0.95 || book > 1.08))
        fail("odds.take-out", QStringLiteral("%1 win: 0.8 x sum(1/odds) = %2").arg(where).arg(book, 0, 'f', 3));
    for (const Runner& r : runners) {
        if (r.scratch != 0)
            continue;
        const auto it = winOdds.find(r.umaban);
        if (it == winOdds.end() || it->second != r.odds)
            fail("odds.popularity", QStringLiteral("%1 runner %2: odds %3 on its line, %4 in the market").arg(where).arg(r.umaban).arg(r.odds)
                                        .arg(it == winOdds.end() ? -1 : it->second));
    }
    for (const Entry& e : places) {
        const auto it = winOdds.find(int(num(e.kumi)));
        const qint64 w = it == winOdds.end() ? 0 : it->second;
        if (e.odds > e.high || e.high > std::max<qint64>(w, 10))
            fail("odds.place-range", QStringLiteral("%1 runner %2: place %3-%4, win %5").arg(where, QString::fromLatin1(e.kumi)).arg(e.odds).arg(e.high).arg(w));
    }
    return winOdds;
}

// The combination markets: books of their take-outs, odds as the win odds make them (the chance
// of an order is the winner's, then the next one's among those left), the quinella place below the
// quinella, payouts the final odds of the winning combinations.
void Checker::combinations(const QString& where, const RaceRecs& recs, const std::map<int, qint64>& winOdds)
{
    std::map<int, double> q;
    double qTotal = 0;
    for (const auto& [umaban, o] : winOdds)
        qTotal += q[umaban] = 1.0 / double(o);
    const auto p = [&](QByteArrayView uma) {
        const auto it = q.find(int(num(uma)));
        return it == q.end() ? 0.0 : it->second / qTotal;
    };
    // The chance of an order of two horses, and of three, from the horses' own chances.
    const auto exacta = [](double a, double b) { return a * b / (1 - a); };
    const auto trifecta = [&](double a, double b, double c) { return exacta(a, b) * c / std::max(1e-9, 1 - a - b); };
    struct Market {
        const char* name;
        int o;
        const char* block;
        std::initializer_list<int> widths;
        double takeout;
        int horses;
        bool ordered;
        const char* payStem;
        qint64 ceiling;
    };
    static const Market markets[] = {
        {"quinella", 1, "OddsUmaren", {4, 6, 3}, 0.775, 2, false, "PayUmaren", 999999},
        {"quinella place", 2, "OddsWide", {4, 5, 5, 3}, 0, 2, false, "PayWide", 99999},
        {"exacta", 3, "OddsUmatan", {4, 6, 3}, 0.75, 2, true, "PayUmatan", 999999},
        {"trio", 4, "OddsSanren", {6, 6, 3}, 0.75, 3, false, "PaySanrenpuku", 999999},
        {"trifecta", 5, "OddsSantan", {6, 7, 4}, 0.725, 3, true, "PaySanrentan", 9999999},
    };
    static const Layout* layouts[] = {&O1_Layout(), &O2_Layout(), &O3_Layout(), &O4_Layout(), &O5_Layout(), &O6_Layout()};
    const Rec hr{recs.hr};
    std::map<QByteArray, qint64> quinella;
    for (const Market& m : markets) {
        const std::vector<Entry> v = entries(Rec{recs.o[m.o]}, layouts[m.o]->field(QString::fromLatin1(m.block)), m.widths);
        popularity(where, v, m.name);
        double book = 0;
        int off = 0;
        for (const Entry& e : v) {
            if (m.o == 1)
                quinella[e.kumi] = e.odds;
            if (m.o == 2) {
                const qint64 cap = quinella.count(e.kumi) ? quinella[e.kumi] : 0;
                if (e.odds > e.high || e.high > std::max<qint64>(cap, 10))
                    fail("odds.place-range", QStringLiteral("%1 quinella place %2: %3-%4, quinella %5").arg(where, QString::fromLatin1(e.kumi)).arg(e.odds).arg(e.high).arg(cap));
                continue;
            }
            // Each horse's chance looked up once for all the orders of its combination.
            const QByteArrayView k(e.kumi);
            const double a = p(k.first(2)), b = p(k.sliced(2, 2));
            double chance;
            if (m.horses == 2) {
                chance = m.ordered ? exacta(a, b) : exacta(a, b) + exacta(b, a);
            } else {
                const double c = p(k.sliced(4, 2));
                chance = m.ordered ? trifecta(a, b, c)
                                   : trifecta(a, b, c) + trifecta(a, c, b) + trifecta(b, a, c) + trifecta(b, c, a) + trifecta(c, a, b) + trifecta(c, b, a);
            }
            book += m.takeout / (e.odds / 10.0);
            const double expected = m.takeout / chance * 10;
            if (expected < 50000 && std::abs(double(e.odds) - expected) > 1 + 0.1 * expected && off++ == 0)
                fail("odds.combinations", QStringLiteral("%1 %2 %3: odds %4, %5 from the win odds").arg(where, QLatin1String(m.name), QString::fromLatin1(e.kumi))
                                              .arg(e.odds / 10.0).arg(expected / 10.0, 0, 'f', 1));
        }
        if (m.takeout > 0 && !bounded(v, m.ceiling) && (book < 0.9 || book > 1.1))
            fail("odds.take-out", QStringLiteral("%1 %2: book %3").arg(where, QLatin1String(m.name)).arg(book, 0, 'f', 3));
        for (int k = 1; k <= (m.o == 2 ? 3 : 1); ++k) {
            const QByteArray kumi = hr.at(HR_Layout().field(QStringLiteral("%1Kumi%2").arg(QLatin1String(m.payStem)).arg(k))).toByteArray();
            const qint64 pay = num(hr.at(HR_Layout().field(QStringLiteral("%1Pay%2").arg(QLatin1String(m.payStem)).arg(k))));
            // The block's last entry of that combination, by a scan: a market has one to three payouts.
            const auto it = std::find_if(v.rbegin(), v.rend(), [&](const Entry& e) { return e.kumi == kumi; });
            if (it == v.rend() || pay < it->odds * 10 || pay > it->high * 10)
                fail("payouts.final-odds", QStringLiteral("%1 %2 %3 pays %4, odds %5").arg(where, QLatin1String(m.name), QString::fromLatin1(kumi)).arg(pay)
                                               .arg(it == v.rend() ? QStringLiteral("none") : QStringLiteral("%1-%2").arg(it->odds).arg(it->high)));
        }
    }
}

// Win odds from the runners' chances with the take-out, every other kind of odds consistent with
// them, popularity in odds order, place ranges below the win odds, payouts the final odds.
void Checker::odds(const QByteArray& key, const RaceRecs& recs, const std::vector<Runner>& runners)
{
    const QString where = QString::fromLatin1(key);
    if (recs.hr.isEmpty() || std::any_of(std::begin(recs.o), std::end(recs.o), [](const QByteArray& o) { return o.isEmpty(); })) {
        fail("odds.delivered", where + QStringLiteral(": odds or payouts missing"));
        return;
    }
    const Rec o1{recs.o[0]};
    static const Field win = O1_Layout().field(QStringLiteral("OddsTansyo")), place = O1_Layout().field(QStringLiteral("OddsFukusyo")),
                       waku = O1_Layout().field(QStringLiteral("OddsWakuren"));
    const std::vector<Entry> wins = entries(o1, win, {2, 4, 2});
    const std::vector<Entry> places = entries(o1, place, {2, 4, 4, 2});
    const std::vector<Entry> brackets = entries(o1, waku, {2, 5, 2});
    popularity(where, wins, "win");
    popularity(where, brackets, "bracket quinella");
    const std::map<int, qint64> winOdds = winMarket(where, wins, places, runners);
    combinations(where, recs, winOdds);
    // Win, place and bracket payouts.
    const Rec hr{recs.hr};
    const auto payField = [&](const QString& n) { return hr.at(HR_Layout().field(n)); };
    const QByteArray winner = payField(QStringLiteral("PayTansyoUmaban1")).toByteArray();
    const qint64 winPay = num(payField(QStringLiteral("PayTansyoPay1")));
    const auto w = winOdds.find(int(num(winner)));
    if (w == winOdds.end() || winPay != w->second * 10)
        fail("payouts.final-odds", QStringLiteral("%1 win %2 pays %3").arg(where, QString::fromLatin1(winner)).arg(winPay));
    for (int k = 1; k <= 3; ++k) {
        const QByteArray uma = payField(QStringLiteral("PayFukusyoUmaban%1").arg(k)).toByteArray();
        const qint64 pay = num(payField(QStringLiteral("PayFukusyoPay%1").arg(k)));
        if (num(uma) <= 0)
            continue;
        const auto e = std::find_if(places.begin(), places.end(), [&](const Entry& x) { return x.kumi == uma; });
        if (e == places.end() || pay < e->odds * 10 || pay > e->high * 10)
            fail("payouts.final-odds", QStringLiteral("%1 place %2 pays %3").arg(where, QString::fromLatin1(uma)).arg(pay));
        if (k == 1 && uma == winner && winPay > 0)
            m_placeRatio.push_back(double(pay) / double(winPay));
    }
    const QByteArray wakuKumi = payField(QStringLiteral("PayWakurenKumi1")).toByteArray();
    if (num(wakuKumi) > 0) {
        const auto e = std::find_if(brackets.begin(), brackets.end(), [&](const Entry& x) { return x.kumi == wakuKumi; });
        if (e == brackets.end() || num(payField(QStringLiteral("PayWakurenPay1"))) != e->odds * 10)
            fail("payouts.final-odds", QStringLiteral("%1 bracket %2").arg(where, QString::fromLatin1(wakuKumi)));
    }
}

// WIN5: sales that vary, carry-overs handed on from week to week, payouts within the pool.
void Checker::win5()
{
    static const Layout& l = WF_Layout();
    static const Field sold = l.field(QStringLiteral("Hatsubai_Hyo")), valid = l.field(QStringLiteral("YukoHyoInfo")),
                       carryIn = l.field(QStringLiteral("COShoki")), carryOut = l.field(QStringLiteral("COZanDaka")),
                       pay = l.field(QStringLiteral("PayInfo")), none = l.field(QStringLiteral("TekichunashiFlag"));
    std::set<qint64> sales;
    qint64 carried = -1;
    for (const auto& [date, line] : m_win5) {
        const Rec r{line};
        const qint64 s = num(r.at(sold)), in = num(r.at(carryIn)), out = num(r.at(carryOut));
        sales.insert(s);
        if (carried >= 0 && in != carried)
            fail("win5.carry-over", QStringLiteral("%1: %2 carried in, %3 carried out the week before").arg(date).arg(in).arg(carried));
        carried = out;
        m_win5Carries += out > 0;
        qint64 left = s;
        for (int k = 0; k < 5; ++k) {
            const qint64 v = num(r.at(valid, k));
            if (v > left)
                fail("win5.tickets", QStringLiteral("%1: %2 tickets alive after leg %3, %4 before").arg(date).arg(v).arg(k + 1).arg(left));
            left = v;
        }
        const QByteArrayView p = r.at(pay, 0);
        const qint64 perTicket = p.size() >= 29 ? num(p.sliced(10, 9)) : -1, winners = p.size() >= 29 ? num(p.sliced(19, 10)) : -1;
        // The pool: 70% of the sales and the carry-over, shared in tens of yen up to 600 million
        // yen a ticket; what no ticket wins, or the cap leaves, is carried over.
        const qint64 pool = s * 70 + in, cap = 600000000;
        const bool paid = left > 0 && perTicket > 0 && winners == left && perTicket <= cap
            && (perTicket == cap ? perTicket * winners + out == pool : out == 0 && pool - perTicket * winners < 10 * winners);
        if ((r.at(none) == "1") != (left == 0) || (left == 0 ? out != pool : !paid))
            fail("win5.payout", QStringLiteral("%1: %2 winning tickets, pays %3, pool %4, carried out %5").arg(date).arg(left).arg(perTicket).arg(pool).arg(out));
    }
    m_win5Sales = sales.size();
    if (m_win5.size() >= 4 && sales.size() * 2 < m_win5.size())
        fail("win5.sales", QStringLiteral("%1 different sales over %2 weeks").arg(sales.size()).arg(m_win5.size()));
}

// A WIN5 on every Sunday of racing of the feed's own period (on the Saturday of a weekend without
// racing on its Sunday), and on no other day; each names the winners of its five legs, and a day
// without a winning ticket names them with nothing paid to no ticket.
void Checker::win5Days()
{
    static const Layout& l = WF_Layout();
    static const Field legs = l.field(QStringLiteral("RaceInfo")), valid = l.field(QStringLiteral("YukoHyoInfo")),
                       pay = l.field(QStringLiteral("PayInfo"));
    // The race days of each weekend, by its Saturday; the feed's last day may cut a weekend.
    std::map<int, std::set<int>> weekends;
    for (const RaceInfo& r : m_races)
        if (r.date >= m_feedStart)
            weekends[ymdOf(saturdayOf(dateOf(r.date)))].insert(r.date);
    const int lastDay = m_moment.left(8).toInt();
    for (const auto& [saturday, days] : weekends) {
        const int day = *days.rbegin();
        if (day == saturday && day == lastDay)
            continue; // its Sunday, if it races, lies after the feed
        if (!m_win5.count(day))
            fail("win5.every-sunday", QStringLiteral("%1: a race day without a WIN5").arg(day));
    }
    int without = 0;
    for (const auto& [date, line] : m_win5) {
        const Rec r{line};
        const auto w = weekends.find(ymdOf(saturdayOf(dateOf(date))));
        if (w == weekends.end() || *w->second.rbegin() != date)
            fail("win5.every-sunday", QStringLiteral("%1: a WIN5 on a day that is not the last race day of its weekend").arg(date));
        QByteArray combination;
        for (int k = 0; k < 5; ++k) {
            const QByteArrayView leg = r.at(legs, k);
            const auto it = leg.size() == 8 ? m_winners.find(QByteArray::number(date) + leg.first(2).toByteArray() + leg.sliced(6, 2).toByteArray())
                                            : m_winners.end();
            combination += it == m_winners.end() ? QByteArray("??") : QByteArray::number(it->second).rightJustified(2, '0');
        }
        const QByteArrayView first = r.at(pay, 0);
        if (first.size() != 29) {
            fail("win5.combination", QStringLiteral("%1: no payout entry").arg(date));
            continue;
        }
        if (first.first(10) != combination)
            fail("win5.combination", QStringLiteral("%1: pays on %2, the legs were won by %3").arg(date).arg(QString::fromLatin1(first.first(10))).arg(QString::fromLatin1(combination)));
        if (num(r.at(valid, 4)) != 0)
            continue;
        ++without;
        const QByteArrayView second = r.at(pay, 1);
        if (num(first.sliced(10, 9)) != 0 || num(first.sliced(19, 10)) != 0 || !trimmed(second.first(10)).isEmpty())
            fail("win5.no-winner", QStringLiteral("%1: no ticket won, the payouts read %2").arg(date).arg(QString::fromLatin1(first)));
    }
    m_report.figures << QStringLiteral("WIN5 days: %1 over %2 weekends of racing, %3 of them without a winning ticket")
                            .arg(m_win5.size()).arg(weekends.size()).arg(without);
}

} // namespace jvgen::feedcheck
