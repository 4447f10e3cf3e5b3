#include "check_internal.h"

namespace jvgen::feedcheck {

// The weight each runner carries follows the race's weight kind as real racing sets it: by age and
// sex (馬齢, 定量); on the flat a kilogram less than those up to a kilogram more by the horse's
// record (別定), over jumps up to three more; the handicapper's 48 to 59 kg in half kilograms; no
// flat horse above 59 kg. An apprentice's allowance comes off in ordinary races.
void Checker::weights(const QByteArray& key, const Rec& ra, const std::vector<Runner>& runners)
{
    static const Field fSyubetu = RA_Layout().field(QStringLiteral("SyubetuCD")), fJyuryo = RA_Layout().field(QStringLiteral("JyuryoCD")),
                       fToku = RA_Layout().field(QStringLiteral("TokuNum")), fTrack = RA_Layout().field(QStringLiteral("TrackCD"));
    const int syubetu = int(num(ra.at(fSyubetu))), jyuryo = int(num(ra.at(fJyuryo)));
    const bool jump = num(ra.at(fTrack)) >= 51;
    const bool special = num(ra.at(fToku)) > 0;
    const int month = key.mid(4, 2).toInt();
    for (const Runner& r : runners) {
        if (r.scratch != 0)
            continue;
        const int allowed = !special && !jump && jyuryo != 1 ? allowance(r.minarai) : 0;
        const int given = r.futan + 10 * allowed;
        const int base = 10 * weightForAge(syubetu, r.barei, r.sex == 2, month, jump);
        bool ok;
        switch (jyuryo) {
        case 1: ok = given >= 480 && given <= 590 && given % 5 == 0; break;
        case 2: ok = jump ? given >= base && given <= base + 30 : given >= base - 10 && given <= base + 10; break;
        default: ok = given == base; break;
        }
        if (!ok || (!jump && given > 590))
            fail("weights.by-kind", QStringLiteral("%1 runner %2 (age %3, sex %4, kind %5): carries %6, by age %7")
                                        .arg(QString::fromLatin1(key)).arg(r.umaban).arg(r.barei).arg(r.sex).arg(jyuryo).arg(r.futan / 10.0).arg(base / 10.0));
        if (!jump && jyuryo >= 1 && jyuryo <= 4)
            m_heaviest[std::size_t(jyuryo)] = std::max(m_heaviest[std::size_t(jyuryo)], r.futan);
    }
}

// The calendar: each graded race once a year at one course and distance in one month, races only
// at courses that exist, meetings in their seasons, a race name at one racecourse a day, the days
// of a meeting in order.
void Checker::calendar()
{
    struct Graded {
        std::map<int, int> perYear;
        std::set<QString> courses;
        std::set<int> months;
    };
    std::map<QByteArray, Graded> graded;
    std::map<std::pair<int, QByteArray>, std::set<int>> names;
    std::map<std::tuple<int, int, int>, std::map<int, int>> meetings; // year, racecourse, meeting: date -> day
    for (const RaceInfo& r : m_races) {
        const QString where = QString::fromLatin1(r.key);
        if (!courseExists(r.jyo, r.track, r.kyori))
            fail("calendar.course-exists", QStringLiteral("%1: %2 m on track %3").arg(where).arg(r.kyori).arg(r.track));
        if (!inSeason(r.jyo, r.date))
            fail("calendar.season", QStringLiteral("%1: racecourse %2 out of season").arg(where).arg(r.jyo));
        if (!r.hondai.isEmpty())
            names[{r.date, r.hondai}].insert(r.jyo);
        if (isGraded(r.grade)) {
            Graded& g = graded[r.hondai];
            ++g.perYear[r.date / 10000];
            g.courses.insert(QStringLiteral("%1 %2 %3").arg(r.jyo).arg(r.track).arg(r.kyori));
            g.months.insert(saturdayOf(dateOf(r.date)).month()); // a weekend counts in its Saturday's month
        }
        auto& days = meetings[{r.date / 10000, r.jyo, r.kaiji}];
        days[r.date] = r.nichiji;
    }
    for (const auto& [name, g] : graded) {
        for (const auto& [year, n] : g.perYear)
            if (n > 1)
                fail("calendar.graded-once", QStringLiteral("%1 run %2 times in %3").arg(cp932::decode(name)).arg(n).arg(year));
        if (g.courses.size() > 1 || g.months.size() > 1)
            fail("calendar.graded-once", QStringLiteral("%1 at %2 courses in %3 months").arg(cp932::decode(name)).arg(g.courses.size()).arg(g.months.size()));
    }
    for (const auto& [day, courses] : names)
        if (courses.size() > 1)
            fail("calendar.name-one-course", QStringLiteral("%1: %2 at %3 racecourses").arg(day.first).arg(cp932::decode(day.second)).arg(courses.size()));
    for (const auto& [meeting, days] : meetings) {
        int before = 0;
        for (const auto& [date, day] : days) {
            if (day <= before || day > 12)
                fail("calendar.meeting-days", QStringLiteral("%1 racecourse %2 meeting %3: day %4").arg(date).arg(std::get<1>(meeting)).arg(std::get<2>(meeting)).arg(day));
            before = day;
        }
    }
    for (const auto& [jyo, date] : m_rcDates)
        if (jyo >= 1 && jyo <= 10 && !inSeason(jyo, date))
            fail("calendar.season", QStringLiteral("a record time of racecourse %1 dated %2").arg(jyo).arg(date));
}

// The races of a day's files at the ten racecourses, run or to come, with the long runs their
// runners' cards count.
void Checker::programmeDay(const std::map<QByteArray, RaceRecs>& races, const std::map<QByteArray, qint64>& longRuns)
{
    static const Layout& rl = RA_Layout();
    static const Field fJyo = rl.field(QStringLiteral("JyoCD")), fGrade = rl.field(QStringLiteral("GradeCD")),
                       fHondai = rl.field(QStringLiteral("Hondai")), fKyori = rl.field(QStringLiteral("Kyori")),
                       fTrack = rl.field(QStringLiteral("TrackCD")), fSyubetu = rl.field(QStringLiteral("SyubetuCD")),
                       fJyoken = rl.field(QStringLiteral("JyokenCD5"));
    for (const auto& [key, recs] : races) {
        const Rec ra{recs.ra};
        if (recs.ra.isEmpty() || num(ra.at(fJyo)) < 1 || num(ra.at(fJyo)) > 10)
            continue;
        ProgRace p;
        p.key = key;
        p.date = key.left(8).toInt();
        p.jyo = int(num(ra.at(fJyo)));
        p.syubetu = int(num(ra.at(fSyubetu)));
        p.level = levelOf(ra.at(fJyoken));
        p.kyori = int(num(ra.at(fKyori)));
        p.track = int(num(ra.at(fTrack)));
        p.grade = QChar::fromLatin1(ra.at(fGrade).isEmpty() ? ' ' : ra.at(fGrade).front());
        p.hondai = trimmed(ra.at(fHondai));
        for (auto it = longRuns.lower_bound(key); it != longRuns.end() && it->first.startsWith(key); ++it)
            p.longRuns += it->second;
        if (isGraded(p.grade) || p.level == 4) {
            static const Field ketto = SE_RecLayout().field(QStringLiteral("KettoNum")), scratch = SE_RecLayout().field(QStringLiteral("IJyoCD"));
            for (const auto& [umaban, line] : recs.se) {
                const Rec se{line};
                if (num(se.at(scratch)) <= 0)
                    p.runners.push_back(se.at(ketto).toByteArray());
            }
        }
        if (p.grade == u'A' && p.track < 51)
            m_lastG1 = {key, recs.se};
        m_programme.push_back(std::move(p));
    }
}

// The programme a fan believes: distances by age and class (and no two-year-old with long runs
// on its card), each special race once a year at one course and distance with one grade, words
// of a season in their season, a name's stem at one racecourse a day.
void Checker::programme()
{
    struct Named {
        std::map<int, int> perYear;
        std::set<QString> courses;
        std::set<QChar> grades;
    };
    std::map<QByteArray, Named> named;
    std::map<std::pair<int, QString>, std::set<int>> stems; // day and stem: racecourses
    int stayers = 0;
    for (const ProgRace& r : m_programme) {
        const QString where = QString::fromLatin1(r.key);
        if (!distanceFits(surfaceOf(r.track), r.syubetu, r.level + 1, r.grade, r.kyori))
            fail("calendar.distance-by-age-class", QStringLiteral("%1: kind %2, class level %3, grade %4 over %5 m on track %6")
                                                      .arg(where).arg(r.syubetu).arg(r.level).arg(r.grade).arg(r.kyori).arg(r.track));
        if (r.syubetu == 11 && r.longRuns > 0)
            fail("calendar.distance-by-age-class", QStringLiteral("%1: the two-year-olds' cards count %2 runs over 2000 m").arg(where).arg(r.longRuns));
        stayers += r.track < 51 && r.kyori >= 3000;
        if (r.hondai.isEmpty())
            continue;
        Named& n = named[r.hondai];
        ++n.perYear[r.date / 10000];
        n.courses.insert(QStringLiteral("%1 %2 %3").arg(r.jyo).arg(r.track).arg(r.kyori));
        n.grades.insert(r.grade);
        const QString name = cp932::decode(r.hondai);
        const int season = raceSeason(name);
        if (season != 0 && (season & 1 << (r.date / 100 % 100)) == 0)
            fail("calendar.name-season", QStringLiteral("%1: %2 out of its season").arg(where, name));
        stems[{r.date, raceStem(name)}].insert(r.jyo);
    }
    int specials = 0;
    for (const auto& [hondai, n] : named) {
        const QString name = cp932::decode(hondai);
        for (const auto& [year, count] : n.perYear) {
            specials += count;
            if (count > 1)
                fail("calendar.name-once-a-year", QStringLiteral("%1 run %2 times in %3").arg(name).arg(count).arg(year));
        }
        if (n.courses.size() > 1 || n.grades.size() > 1)
            fail("calendar.name-once-a-year", QStringLiteral("%1 at %2 courses with %3 grades").arg(name).arg(n.courses.size()).arg(n.grades.size()));
    }
    for (const auto& [day, courses] : stems)
        if (courses.size() > 1)
            fail("calendar.stems-apart", QStringLiteral("%1: %2 at %3 racecourses").arg(day.first).arg(day.second).arg(courses.size()));
    m_report.figures << QStringLiteral("races of the ten racecourses run or to come: %1, special races %2 under %3 names, flat races of 3000 m and more %4")
                            .arg(m_programme.size()).arg(specials).arg(named.size()).arg(stayers);
}

// Fields of real size: in every month of the feed (of fifty races or more) at most a tenth of the
// races have eight starters or fewer, and the newcomers' and the maidens' races of a month (five
// or more) average ten or more with at most a sixth of them that small.
void Checker::fieldSizes()
{
    using T = FieldSizes::Tally;
    const auto share = [](const T& t) { return t.races > 0 ? 100.0 * t.small / t.races : 0.0; };
    const auto mean = [](const T& t) { return t.races > 0 ? double(t.starters) / t.races : 0.0; };
    QStringList byMonth;
    std::array<std::array<T, 4>, FieldSizes::Kinds> bySeason{}; // Jun-Aug, Sep-Nov, Dec-Feb, Mar-May
    for (const auto& [month, kinds] : m_fields.byMonth) {
        T all;
        for (const T& t : kinds)
            all.add(t);
        byMonth << QStringLiteral("%1 %2%").arg(month).arg(share(all), 0, 'f', 0);
        if (all.races >= 50 && share(all) > 10)
            fail("fields.size", QStringLiteral("%1: %2 of %3 races with eight starters or fewer").arg(month).arg(all.small).arg(all.races));
        for (const int kind : {FieldSizes::Debut, FieldSizes::Maiden}) {
            const T& t = kinds[std::size_t(kind)];
            if (t.races >= 5 && (mean(t) < 10 || share(t) > 100.0 / 6))
                fail("fields.size", QStringLiteral("%1: %2 %3 races with %4 starters on average, %5 of them eight or fewer")
                                        .arg(month).arg(t.races).arg(kind == FieldSizes::Debut ? QStringLiteral("newcomers'") : QStringLiteral("maidens'"))
                                        .arg(mean(t), 0, 'f', 1).arg(t.small));
        }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            bySeason[k][std::size_t((month % 100 + 6) % 12 / 3)].add(kinds[k]);
    }
    QStringList& f = m_report.figures;
    f << QStringLiteral("races of eight starters or fewer by month: %1").arg(byMonth.join(QStringLiteral(", ")));
    static const char* const kinds[] = {"newcomers'", "maidens'", "other flat", "jump"};
    for (std::size_t k = 0; k < bySeason.size(); ++k) {
        QStringList seasons;
        for (std::size_t q = 0; q < 4; ++q) {
            static const char* const names[] = {"Jun-Aug", "Sep-Nov", "Dec-Feb", "Mar-May"};
            const T& t = bySeason[k][q];
            seasons << QStringLiteral("%1 %2 races mean %3, %4% of 8 or fewer").arg(QLatin1String(names[q])).arg(t.races)
                           .arg(mean(t), 0, 'f', 1).arg(share(t), 0, 'f', 1);
        }
        f << QStringLiteral("%1 fields: %2").arg(QLatin1String(kinds[k]), seasons.join(QStringLiteral("; ")));
    }
    // G1 fields are full: over a whole year at most three G1s have fewer than 14 starters, none
    // fewer than 10.
    std::map<int, std::vector<std::pair<int, QByteArray>>> g1; // by year: starters, race
    for (const RaceInfo& r : m_races)
        if (r.grade == u'A' && r.starters > 0)
            g1[r.date / 10000].push_back({r.starters, r.key});
    for (auto& [year, fields] : g1) {
        std::sort(fields.begin(), fields.end());
        const auto small = std::count_if(fields.begin(), fields.end(), [](const auto& x) { return x.first < 14; });
        const QString what = QStringLiteral("%1 races, median %2 starters, fewer than 14 in %3 (the fewest %4 in %5)")
                                 .arg(fields.size()).arg(fields[fields.size() / 2].first).arg(small).arg(fields.front().first)
                                 .arg(QString::fromLatin1(fields.front().second));
        f << QStringLiteral("G1 fields of %1: %2").arg(year).arg(what);
        if (wholeYear(year) && (small > 3 || fields.front().first < 10))
            fail("fields.g1", QStringLiteral("%1: %2").arg(year).arg(what));
    }
}

// Jump races as real days hold them: one or two at a racecourse on a day, graded jump races in the
// afternoon (race 7 or later); the maidens' distances are those of distanceFits.
void Checker::jumpProgramme()
{
    std::map<std::pair<int, int>, int> perDay;
    int jumps = 0, maidens = 0, longMaidens = 0, longest = 0, graded = 0, earliest = 0, latest = 0;
    for (const ProgRace& r : m_programme) {
        if (r.track < 51)
            continue;
        ++jumps;
        const QString where = QString::fromLatin1(r.key);
        if (++perDay[{r.date, r.jyo}] == 3)
            fail("jumps.per-day", QStringLiteral("%1: a third jump race at racecourse %2 on the day").arg(where).arg(r.jyo));
        if (r.level == 0) {
            ++maidens;
            longest = std::max(longest, r.kyori);
            longMaidens += r.kyori > kMaidenJumpLongest;
        }
        if (r.grade == u'F' || r.grade == u'G' || r.grade == u'H') {
            const int raceNum = r.key.right(2).toInt();
            earliest = graded++ == 0 ? raceNum : std::min(earliest, raceNum);
            latest = std::max(latest, raceNum);
            if (raceNum < 7)
                fail("jumps.graded-afternoon", QStringLiteral("%1: a graded jump race as race %2").arg(where).arg(raceNum));
        }
    }
    int most = 0;
    for (const auto& [day, n] : perDay)
        most = std::max(most, n);
    m_report.figures << QStringLiteral("jump races: %1, most at a racecourse on a day %2; maiden jump races %3, over 3400 m %4 (longest %5 m); graded jump races %6, run as races %7 to %8")
                            .arg(jumps).arg(most).arg(maidens).arg(longMaidens).arg(longest).arg(graded).arg(earliest).arg(latest);
}

// Graded races are run by horses that have run here: none has a first-time starter, and one for
// three-year-olds and up has at most one maiden among its runners (a horse that had won no race of
// its kind here, or had not run here). Open flat races for three-year-olds and up are of winners
// only (over jumps the maidens may run in the open races). The stayers' graded races are run.
void Checker::gradedFields()
{
    struct Tally {
        int races = 0, withFirst = 0, firsts = 0, older = 0, withMaidens = 0, most = 0;
        QByteArray mostAt;
    };
    Tally graded, open;
    std::map<int, std::vector<int>> stayers; // by year: the fields of the flat graded races of 3400 m and more
    for (const ProgRace& p : m_programme) {
        const bool isOpen = !isGraded(p.grade);
        if (isOpen && p.level != 4)
            continue;
        if (!isOpen && p.track < 51 && p.kyori >= 3400)
            stayers[p.date / 10000].push_back(int(p.runners.size()));
        Tally& t = isOpen ? open : graded;
        const bool older = p.syubetu == 13 || p.syubetu == 14 || p.syubetu == 18 || p.syubetu == 19;
        int firsts = 0, maidens = 0;
        for (const QByteArray& ketto : p.runners) {
            firsts += firstStartAt(ketto, p.date);
            maidens += older && maidenAt(ketto, p.date, p.track < 51);
        }
        const QString where = QString::fromLatin1(p.key);
        const int runners = int(p.runners.size());
        ++t.races;
        t.withFirst += firsts > 0;
        t.firsts += firsts;
        t.older += older;
        t.withMaidens += maidens > 0;
        if (maidens > t.most) {
            t.most = maidens;
            t.mostAt = p.key + " (" + QByteArray::number(maidens) + " of " + QByteArray::number(runners) + ")";
        }
        if (isOpen) {
            if (older && p.track < 51 && maidens > 0)
                fail("career.open-winners", QStringLiteral("%1: %2 maidens of %3 runners").arg(where).arg(maidens).arg(runners));
            continue;
        }
        if (firsts > 0)
            fail("career.graded-first-start", QStringLiteral("%1: %2 of %3 runners had not run here").arg(where).arg(firsts).arg(runners));
        if (maidens > 1)
            fail("career.graded-maidens", QStringLiteral("%1: %2 maidens of %3 runners").arg(where).arg(maidens).arg(runners));
    }
    // The stayers' graded races, a winter's and December's as the real calendar has them: over a
    // whole year two or more, each of nine starters or more (few horses stay).
    for (int year = m_firstResult / 10000; year > 0 && year <= m_lastResult / 10000; ++year) {
        const std::vector<int>& fields = stayers[year];
        QStringList each;
        for (int n : fields)
            each << QString::number(n);
        const QString what = QStringLiteral("flat graded races of 3400 m and more in %1: %2").arg(year)
                                 .arg(fields.empty() ? QStringLiteral("none") : QStringLiteral("%1, of %2 starters").arg(fields.size()).arg(each.join(u' ')));
        m_report.figures << what;
        if (wholeYear(year) && (fields.size() < 2 || *std::min_element(fields.begin(), fields.end()) < 9))
            fail("calendar.stayers", what);
    }
    for (const auto& [what, t] : {std::pair{"graded", &graded}, {"open", &open}})
        m_report.figures << QStringLiteral("%1 races run or to come: %2, with first-time starters %3 (%4 runners); for three-year-olds and up %5, with maidens among the runners %6, the most in one %7")
                                .arg(QLatin1String(what)).arg(t->races).arg(t->withFirst).arg(t->firsts).arg(t->older).arg(t->withMaidens)
                                .arg(t->most > 0 ? QString::fromLatin1(t->mostAt) : QStringLiteral("none"));
}

bool Checker::wholeHere(const QByteArray& ketto) const
{
    const auto h = m_horses.find(ketto);
    if (h == m_horses.end())
        return false;
    const auto c = m_careers.find(ketto);
    return total(h->second.chuo) <= (c == m_careers.end() ? 0 : total(c->second.central));
}

bool Checker::firstStartAt(const QByteArray& ketto, int date) const
{
    if (!wholeHere(ketto))
        return false;
    const auto runs = m_runs.find(ketto);
    return runs == m_runs.end() || std::none_of(runs->second.begin(), runs->second.end(), [&](const Run& r) {
        return r.central && r.date < date && !r.key.endsWith(')');
    });
}

bool Checker::maidenAt(const QByteArray& ketto, int date, bool flat) const
{
    if (firstStartAt(ketto, date))
        return true;
    bool before = false;
    if (const auto runs = m_runs.find(ketto); runs != m_runs.end()) {
        for (const Run& r : runs->second) {
            if (r.date >= date || r.key.endsWith(')'))
                continue;
            if (r.won && r.flat == flat)
                return false;
            before = true;
        }
    }
    const auto c = m_careers.find(ketto);
    return before && c != m_careers.end() && c->second.debut;
}

// The graded programme over the year's racecourses as the real calendar has it: over a whole year
// the East (福島, 新潟, 東京, 中山) and the West (中京, 京都, 阪神, 小倉) each hold at least two in five
// of the graded races of the two, every racecourse holds one, 札幌 more than 函館, and graded jump
// races are run on both sides.
void Checker::gradedSpread()
{
    std::map<int, std::array<std::array<int, 11>, 2>> byYear; // flat, jumps: by racecourse
    for (const RaceInfo& r : m_races)
        if (isGraded(r.grade) && r.jyo >= 1 && r.jyo <= 10)
            ++byYear[r.date / 10000][r.track < 51 ? 0 : 1][std::size_t(r.jyo)];
    for (const auto& [year, graded] : byYear) {
        std::array<std::array<int, 3>, 2> bySide{}; // flat, jumps: shared, East, West
        QStringList courses;
        bool everywhere = true;
        for (int jyo = 1; jyo <= 10; ++jyo) {
            const int n = graded[0][std::size_t(jyo)] + graded[1][std::size_t(jyo)];
            for (std::size_t k = 0; k < 2; ++k)
                bySide[k][std::size_t(homeSide(jyo))] += graded[k][std::size_t(jyo)];
            courses << QString::number(n);
            everywhere = everywhere && n > 0;
        }
        const int east = bySide[0][1] + bySide[1][1], west = bySide[0][2] + bySide[1][2];
        // 北海道's summer: 札幌's longer meeting holds more of them than 函館's.
        const int sapporo = graded[0][1] + graded[1][1], hakodate = graded[0][2] + graded[1][2];
        const QString what = QStringLiteral("East %1 (jumps %2), West %3 (jumps %4); by racecourse 1-10: %5")
                                 .arg(east).arg(bySide[1][1]).arg(west).arg(bySide[1][2]).arg(courses.join(u' '));
        m_report.figures << QStringLiteral("graded races of %1: %2").arg(year).arg(what);
        if (wholeYear(year) && (std::min(east, west) * 5 < (east + west) * 2 || !everywhere || bySide[1][1] == 0 || bySide[1][2] == 0 || sapporo <= hakodate))
            fail("calendar.graded-spread", QStringLiteral("%1: %2").arg(year).arg(what));
    }
}

} // namespace jvgen::feedcheck
