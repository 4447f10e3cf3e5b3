#include "check_internal.h"

namespace jvgen::feedcheck {

// Careers: age, rest between runs, earnings the sum of the prizes, the class following the wins.
void Checker::horses()
{
    for (const auto& [ketto, h] : m_horses)
        if (h.syutoku != h.prize + h.added)
            fail("career.earnings", QStringLiteral("%1: earned %2 of prizes %3 and added %4").arg(QString::fromLatin1(ketto)).arg(h.syutoku).arg(h.prize).arg(h.added));
    for (auto& [ketto, runs] : m_runs) {
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.date < b.date; });
        const auto hit = m_horses.find(ketto);
        const QString who = QString::fromLatin1(ketto);
        if (hit == m_horses.end()) {
            // Horses met in local racing or abroad have no records here.
            if (std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.central; }))
                fail("career.master", who + QStringLiteral(" runs without a horse record"));
            continue;
        }
        const Horse& h = hit->second;
        int minLevel = 0;
        const Run* lastFlat = nullptr;
        const Run* last = nullptr;
        // A card's earnings: those of the card of the last flat run here and what that run won.
        const auto cardEarnings = [&](const Run& r) {
            if (r.ck >= 0 && lastFlat && lastFlat->ck >= 0 && r.ck != lastFlat->ck + lastFlat->prize)
                fail("career.earnings", QStringLiteral("%1 at %2: %3 on the card, %4 + %5 before").arg(who, QString::fromLatin1(r.key)).arg(r.ck).arg(lastFlat->ck).arg(lastFlat->prize));
        };
        for (const Run& r : runs) {
            if (r.key.endsWith("(did not run)")) {
                cardEarnings(r);
                continue;
            }
            if (last && dateOf(last->date).daysTo(dateOf(r.date)) < 7)
                fail("career.rest", QStringLiteral("%1 ran %2 and %3").arg(who).arg(last->date).arg(r.date));
            last = &r;
            if (!r.central || !r.flat)
                continue;
            cardEarnings(r);
            // A horse may run up when a field is short, never below the class its wins gave it.
            if (r.level < minLevel)
                fail("career.class", QStringLiteral("%1 back in class %2 at %3 after class %4").arg(who).arg(r.level).arg(QString::fromLatin1(r.key)).arg(minLevel));
            if (r.won)
                minLevel = r.level == 4 ? 4 : std::max(minLevel, r.level + 1);
            lastFlat = &r;
        }
        // The horse's record, when made after its last run, holds what the runs earned.
        if (lastFlat && lastFlat->ck >= 0 && h.makeDate >= lastFlat->date && h.prize != lastFlat->ck + lastFlat->prize)
            fail("career.earnings", QStringLiteral("%1: %2 earned on its record, %3 + %4 by its last run").arg(who).arg(h.prize).arg(lastFlat->ck).arg(lastFlat->prize));
        if (!runs.empty() && runs.front().date / 10000 - h.birthYear < 2)
            fail("career.age", QStringLiteral("%1 born %2 ran %3").arg(who).arg(h.birthYear).arg(runs.front().date));
    }
}

void Checker::countStart(const QByteArray& key, int date, bool central, const Runner& r, const Rec& se)
{
    if (r.place == 1)
        m_winners[key] = r.umaban;
    if (central)
        m_firstResult = m_firstResult == 0 ? date : std::min(m_firstResult, date);
    if (r.ketto == "0000000000")
        return;
    static const Field zogen = SE_RecLayout().field(QStringLiteral("ZogenSa"));
    Career& c = m_careers[r.ketto];
    const std::size_t k = std::size_t(r.place >= 1 && r.place <= 5 ? r.place - 1 : 5);
    ++c.all[k];
    if (central)
        ++c.central[k];
    // The days come in order: the first start seen is the first delivered.
    if (c.first == 0) {
        c.first = date;
        c.debut = trimmed(se.at(zogen)).isEmpty();
    }
    c.last = std::max(c.last, date);
}

// Whole careers: a horse whose debut the feed delivers has on its record every start the feed
// delivers, no more and no fewer; any other horse at least those. A feed that delivers the races
// before its own period (the history) delivers every central start of the horses racing in that
// period (a horse that came in from local racing brings starts there that no feed holds).
void Checker::careers()
{
    const bool history = m_firstResult > 0 && m_firstResult < m_feedStart;
    const auto list = [](const std::array<qint64, 6>& c) {
        return QStringLiteral("%1-%2-%3-%4-%5-%6").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]).arg(c[4]).arg(c[5]);
    };
    for (const auto& [ketto, c] : m_careers) {
        const auto h = m_horses.find(ketto);
        if (h == m_horses.end() || h->second.makeDate < c.last)
            continue; // local and foreign horses; a record made before the last start
        const bool wholeCentral = c.debut || (history && c.last >= m_feedStart);
        for (const auto& [record, fed, what, whole] :
             {std::tuple{h->second.chuo, c.central, "central", wholeCentral}, {h->second.sogo, c.all, "all", c.debut}}) {
            bool below = false;
            for (std::size_t i = 0; i < 6; ++i)
                below = below || record[i] < fed[i];
            if (whole ? record != fed : below)
                fail("career.whole", QStringLiteral("%1 %2 starts: %3 on its record, %4 delivered (first %5%6)")
                                         .arg(QString::fromLatin1(ketto), QLatin1String(what), list(record), list(fed)).arg(c.first)
                                         .arg(c.debut ? QStringLiteral(", its debut") : QString()));
        }
    }
}

// Careers within what real horses reach: no horse near twenty central wins; a billion yen or more
// only for a champion of two G1 wins or more, never two of them in a G2 or G3; a horse's flat
// distances no more than 1600 m apart (its aptitude), and within 800 m in a year from its fourth
// (it moves between seasons).
void Checker::careerBounds()
{
    constexpr int kMostWins = 13;
    constexpr qint64 kBillion = 10000000; // hundreds of yen
    const auto earnings = [](const Horse& h) { return h.prize + h.prizeJump; };
    auto mostWins = m_horses.end(), richest = m_horses.end();
    for (auto it = m_horses.begin(); it != m_horses.end(); ++it) {
        const Horse& h = it->second;
        if (mostWins == m_horses.end() || h.chuo[0] > mostWins->second.chuo[0])
            mostWins = it;
        if (richest == m_horses.end() || earnings(h) > earnings(richest->second))
            richest = it;
        if (h.chuo[0] > kMostWins)
            fail("career.wins", QStringLiteral("%1: %2 central wins").arg(QString::fromLatin1(it->first)).arg(h.chuo[0]));
    }
    std::map<QByteArray, int> rich;   // G2 and G3 races: runners of a billion yen
    std::map<QByteArray, int> g1Wins; // by horse
    int spread = 0, widest = 0, apart = 0, careers = 0;
    // Of four runs or more in a year: over 800 m, 1,200 m or more; on one surface.
    int horseYears = 0, wide = 0, wider = 0, oneSurface = 0;
    for (const auto& [ketto, runs] : m_runs) {
        qint64 earned = 0;
        int shortest = 0, longest = 0;
        std::map<int, std::array<int, 4>> seasons; // by year: the shortest, the longest, the runs, those on turf
        for (const Run& r : runs) {
            if (!r.central)
                continue;
            const bool ran = !r.key.endsWith(')');
            if (ran && (r.grade == u'B' || r.grade == u'C') && std::max(earned, r.ck) >= kBillion)
                ++rich[r.key];
            earned += r.prize;
            g1Wins[ketto] += r.won && r.grade == u'A';
            if (!ran || !r.flat)
                continue;
            shortest = shortest == 0 ? r.kyori : std::min(shortest, r.kyori);
            longest = std::max(longest, r.kyori);
            std::array<int, 4>& y = seasons[r.date / 10000];
            y[0] = y[2] == 0 ? r.kyori : std::min(y[0], r.kyori);
            y[1] = std::max(y[1], r.kyori);
            ++y[2];
            y[3] += r.turf;
        }
        widest = std::max(widest, longest - shortest);
        careers += shortest > 0;
        apart += longest - shortest >= 1200;
        // A horse of four and over keeps to its distances within a year; it moves between seasons.
        const auto h = m_horses.find(ketto);
        for (const auto& [year, y] : seasons) {
            if (h == m_horses.end() || year - h->second.birthYear < 4)
                continue;
            if (y[2] >= 4) {
                ++horseYears;
                wide += y[1] - y[0] > 800;
                wider += y[1] - y[0] >= 1200;
                oneSurface += y[3] == 0 || y[3] == y[2];
            }
            if (y[1] - y[0] > 800)
                fail("career.season-distance", QStringLiteral("%1 aged %2 ran from %3 to %4 m in %5").arg(QString::fromLatin1(ketto))
                                                   .arg(year - h->second.birthYear).arg(y[0]).arg(y[1]).arg(year));
        }
        if (longest - shortest > 1600) {
            ++spread;
            fail("career.distance-band", QStringLiteral("%1 ran from %2 to %3 m").arg(QString::fromLatin1(ketto)).arg(shortest).arg(longest));
        }
    }
    int billion = 0;
    for (const auto& [ketto, h] : m_horses) {
        if (earnings(h) < kBillion)
            continue;
        ++billion;
        if (g1Wins[ketto] < 2)
            fail("career.earnings-bound", QStringLiteral("%1: %2 yen with %3 G1 wins").arg(QString::fromLatin1(ketto)).arg(earnings(h) * 100).arg(g1Wins[ketto]));
    }
    for (const auto& [key, n] : rich)
        if (n > 1)
            fail("career.earnings-bound", QStringLiteral("%1: %2 runners of a billion yen in a G2 or G3").arg(QString::fromLatin1(key)).arg(n));
    QStringList& f = m_report.figures;
    if (mostWins != m_horses.end()) {
        f << QStringLiteral("most central wins: %1 with %2; most earnings: %3 with %4 yen and %5 G1 wins; %6 horses of a billion yen or more")
                 .arg(QString::fromLatin1(mostWins->first)).arg(mostWins->second.chuo[0]).arg(QString::fromLatin1(richest->first))
                 .arg(earnings(richest->second) * 100).arg(g1Wins[richest->first]).arg(billion);
    }
    f << QStringLiteral("horses whose flat distances spread over 1600 m: %1 (widest %2 m); 1200 m or more apart: %3 of %4")
             .arg(spread).arg(widest).arg(apart).arg(careers);
    const auto percent = [&](int n) { return horseYears > 0 ? 100.0 * n / horseYears : 0.0; };
    f << QStringLiteral("years of horses aged four and over with four flat runs or more: %1, spanning more than 800 m: %2 (%3%), 1200 m or more: %4; on one surface: %5 (%6%)")
             .arg(horseYears).arg(wide).arg(percent(wide), 0, 'f', 1).arg(wider).arg(oneSurface).arg(percent(oneSurface), 0, 'f', 1);
    // A horse keeps to its surface within a year: a switch is an event, not the rule.
    if (horseYears >= 500 && oneSurface * 2 < horseYears)
        fail("career.season-surface", QStringLiteral("%1 of %2 years of four flat runs or more on one surface").arg(oneSurface).arg(horseYears));
    f << QStringLiteral("heaviest flat weight by kind: handicap %1, special weights %2, weight for age %3, set weights %4 kg")
             .arg(m_heaviest[1] / 10.0).arg(m_heaviest[2] / 10.0).arg(m_heaviest[3] / 10.0).arg(m_heaviest[4] / 10.0);
}

// A horse's first start here is a newcomers' or a maiden race at two or three: over a year of 500
// first starts or more (of horses whose starts here the feed holds all), at most 1% come at four
// or older and at most 2% in other races (horses coming in from local racing).
void Checker::firstStarts()
{
    struct Year {
        int starts = 0, older = 0, otherRaces = 0;
    };
    std::map<int, Year> years;
    for (const auto& [ketto, runs] : m_runs) {
        if (!wholeHere(ketto))
            continue;
        const auto first = std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.central && !r.key.endsWith(')'); });
        if (first == runs.end())
            continue;
        Year& y = years[first->date / 10000];
        ++y.starts;
        y.older += first->date / 10000 - m_horses.at(ketto).birthYear >= 4;
        y.otherRaces += !first->flat || first->level > 0;
    }
    for (const auto& [year, y] : years) {
        const auto percent = [&](int n) { return 100.0 * n / y.starts; };
        const QString what = QStringLiteral("%1 first starts, at four or older %2 (%3%), in other races than newcomers' and maidens' %4 (%5%)")
                                 .arg(y.starts).arg(y.older).arg(percent(y.older), 0, 'f', 1).arg(y.otherRaces).arg(percent(y.otherRaces), 0, 'f', 1);
        m_report.figures << QStringLiteral("first starts here in %1: %2").arg(year).arg(what);
        if (y.starts >= 500 && (y.older * 100 > y.starts || y.otherRaces * 50 > y.starts))
            fail("career.first-start", QStringLiteral("%1: %2").arg(year).arg(what));
    }
}

} // namespace jvgen::feedcheck
