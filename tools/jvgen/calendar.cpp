#include "calendar.h"

#include "rng.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace jvgen {

const Venue& venue(int jyo)
{
    // Each racecourse's real courses: turf (left 11, outer 12, straight 10, right 17, outer 18),
    // dirt (left 23, right 24) and jump courses.
    static const Venue v[10] = {
        {{{1200, 17}, {1500, 17}, {1800, 17}, {2000, 17}, {2600, 17}}, {{1000, 24}, {1700, 24}, {2400, 24}}, {}, 14},
        {{{1000, 17}, {1200, 17}, {1800, 17}, {2000, 17}, {2600, 17}}, {{1000, 24}, {1700, 24}, {2400, 24}}, {}, 16},
        {{{1200, 17}, {1800, 17}, {2000, 17}, {2600, 17}}, {{1150, 24}, {1700, 24}, {2400, 24}}, {{2750, 54}, {3380, 54}}, 16},
        {{{1000, 10}, {1200, 11}, {1400, 11}, {1600, 12}, {1800, 12}, {2000, 11}, {2200, 11}, {2400, 11}},
         {{1200, 23}, {1800, 23}, {2500, 23}}, {{2890, 52}, {3250, 52}}, 18},
        {{{1400, 11}, {1600, 11}, {1800, 11}, {2000, 11}, {2300, 11}, {2400, 11}, {2500, 11}, {3400, 11}},
         {{1300, 23}, {1400, 23}, {1600, 23}, {2100, 23}}, {{3000, 52}, {3110, 52}}, 18},
        {{{1200, 18}, {1600, 18}, {1800, 17}, {2000, 17}, {2200, 18}, {2500, 17}, {3600, 17}},
         {{1200, 24}, {1800, 24}, {2400, 24}, {2500, 24}}, {{2880, 52}, {3200, 52}, {4100, 52}}, 18},
        {{{1200, 11}, {1400, 11}, {1600, 11}, {2000, 11}, {2200, 11}}, {{1200, 23}, {1400, 23}, {1800, 23}, {1900, 23}},
         {{3000, 52}, {3300, 52}}, 18},
        {{{1200, 17}, {1400, 17}, {1600, 18}, {1800, 18}, {2000, 17}, {2200, 18}, {2400, 18}, {3000, 18}, {3200, 18}},
         {{1200, 24}, {1400, 24}, {1800, 24}, {1900, 24}}, {{3170, 52}, {3930, 52}}, 18},
        {{{1200, 17}, {1400, 17}, {1600, 18}, {1800, 18}, {2000, 17}, {2200, 17}, {2400, 18}, {3000, 17}, {3200, 18}},
         {{1200, 24}, {1400, 24}, {1800, 24}, {2000, 24}}, {{2970, 52}, {3140, 52}, {3900, 52}}, 18},
        {{{1200, 17}, {1700, 17}, {1800, 17}, {2000, 17}, {2600, 17}}, {{1000, 24}, {1700, 24}, {2400, 24}},
         {{2860, 52}, {3390, 52}}, 16},
    };
    return v[jyo - 1];
}

const std::vector<CourseDef>& coursesOf(int jyo, Surface s)
{
    const Venue& v = venue(jyo);
    return s == Surface::Turf ? v.turf : s == Surface::Dirt ? v.dirt : v.jump;
}

int homeSide(int jyo)
{
    return jyo <= 2 ? 0 : jyo <= 6 ? 1 : 2;
}

bool mainRacecourse(int jyo)
{
    return jyo == 5 || jyo == 6 || jyo == 8 || jyo == 9;
}

bool distanceFits(Surface s, int syubetu, int cls, QChar grade, int kyori)
{
    if (s == Surface::Jump)
        return cls == 5 || kyori <= kMaidenJumpLongest;
    const bool graded = grade == u'A' || grade == u'B' || grade == u'C';
    if (syubetu == 11)
        return kyori >= 1000 && kyori <= 2000;
    if (syubetu == 12 && !graded)
        return kyori <= 2600;
    return kyori < 3000 || graded || (cls >= 4 && kyori < 3400);
}

const CourseDef& raceCourse(int jyo, Surface s, int syubetu, int cls, QChar grade, Rng& rng)
{
    const std::vector<CourseDef>& courses = coursesOf(jyo, s);
    std::vector<double> w;
    for (const CourseDef& c : courses)
        w.push_back(!distanceFits(s, syubetu, cls, grade, c.kyori) ? 0.0
                    : c.kyori <= 2000 || s == Surface::Jump ? 1.0
                    : c.kyori <= 2400                       ? 0.5
                                                            : 0.2);
    return courses[std::size_t(rng.weighted(w))];
}

namespace {

// The racecourses of a weekend's meetings, the main one first, by the Saturday's date: the
// seasons change at the start of a month or with the fourth weekend.
std::vector<int> coursesOn(const QDate& saturday)
{
    const bool late = saturday.day() >= 22;
    switch (saturday.month()) {
    case 1: return late ? std::vector<int>{5, 8, 10} : std::vector<int>{6, 8, 7};
    case 2: return {5, 8, 10};
    case 3: return {6, 9, 7};
    case 4: return late ? std::vector<int>{5, 8, 3} : std::vector<int>{6, 9, 3};
    case 5: return {5, 8, 4};
    case 6: return {5, 9, 2};
    case 7: return late ? std::vector<int>{4, 10, 1} : std::vector<int>{3, 7, 2};
    case 8: return {4, 10, 1};
    case 9: return {6, 9};
    case 10: return {5, 8, 4};
    case 11: return {5, 8, 3};
    default: return {6, 9, 7};
    }
}

// The racecourses of the weekends of a week of a month (week 4: the Saturdays from the 29th).
std::vector<int> coursesOfWeek(int month, int week)
{
    return coursesOn(QDate(2001, month, 7 * std::min(week, 3) + 1));
}

// The year-end break: no racing from 30 December to 4 January.
bool breakDay(const QDate& d)
{
    return (d.month() == 12 && d.day() >= 30) || (d.month() == 1 && d.day() <= 4);
}

QDate firstSaturday(int year, int month)
{
    const QDate d(year, month, 1);
    return d.addDays((6 - d.dayOfWeek() + 7) % 7);
}

// The races fixed on the calendar: weekend, day, special number (0: one of the next free),
// course, race kind, fillies only, weight rule, grade. The G1s, and the stayers' graded races:
// too few horses stay beyond 3000 m for such races to fall anywhere the slots below give them.
struct Fixed {
    int month, week, dow, tokuNum, jyo, track, kyori, syubetu;
    bool fillies;
    int jyuryo;
    char grade = 'A';
};
const Fixed kFixed[] = {
    {2, 2, 6, 0, 5, 11, 3400, 14, false, 1, 'C'}, {3, 2, 7, 0, 9, 17, 3000, 14, false, 2, 'B'},
    {12, 0, 6, 0, 6, 17, 3600, 13, false, 2, 'B'},
    {2, 3, 7, 20, 5, 23, 1600, 14, false, 4},   {3, 3, 7, 19, 7, 11, 1200, 14, false, 4},
    {4, 0, 7, 45, 9, 17, 2000, 14, false, 4},   {4, 1, 7, 1, 9, 18, 1600, 12, true, 4},
    {4, 2, 7, 2, 6, 17, 2000, 12, false, 4},    {4, 3, 7, 6, 8, 18, 3200, 14, false, 4},
    {5, 0, 7, 17, 5, 11, 1600, 12, false, 4},   {5, 1, 7, 202, 5, 11, 1600, 14, true, 4},
    {5, 2, 7, 3, 5, 11, 2400, 12, true, 4},     {5, 3, 7, 4, 5, 11, 2400, 12, false, 4},
    {6, 0, 7, 10, 5, 11, 1600, 13, false, 4},   {6, 3, 7, 9, 9, 17, 2200, 13, false, 4},
    {9, 3, 7, 16, 6, 18, 1200, 13, false, 4},   {10, 1, 7, 18, 8, 17, 2000, 12, true, 4},
    {10, 2, 7, 5, 8, 18, 3000, 12, false, 4},   {10, 3, 7, 7, 5, 11, 2000, 13, false, 4},
    {11, 1, 7, 11, 8, 18, 2200, 13, true, 4},   {11, 2, 7, 14, 8, 18, 1600, 13, false, 4},
    {11, 3, 7, 15, 5, 11, 2400, 13, false, 4},  {12, 0, 7, 200, 7, 23, 1800, 13, false, 4},
    {12, 1, 7, 13, 9, 18, 1600, 11, true, 3},   {12, 2, 7, 12, 9, 18, 1600, 11, false, 3},
    {12, 3, 7, 8, 6, 17, 2500, 13, false, 4},   {12, 3, 6, 135, 6, 17, 2000, 11, false, 3},
};

// The graded jump races, run in the afternoon on Saturdays at a racecourse of the weekend (its
// place among them), on both sides: the J・G1s as race 10, the others as race 8.
struct JumpGraded {
    int month, week, course;
    char grade;
};
const JumpGraded kJumpGraded[] = {{2, 1, 2, 'H'}, {3, 1, 1, 'G'}, {4, 2, 0, 'F'}, {5, 1, 1, 'H'}, {6, 1, 0, 'G'},
                                  {8, 1, 0, 'H'}, {9, 1, 1, 'H'}, {10, 1, 0, 'G'}, {11, 1, 1, 'H'}, {12, 3, 0, 'F'}};

template <typename T>
void shuffle(std::vector<T>& v, Rng& rng)
{
    for (int i = int(v.size()) - 1; i > 0; --i)
        std::swap(v[std::size_t(i)], v[std::size_t(rng.range(0, i))]);
}

} // namespace

Calendar::Calendar(std::uint64_t seed)
{
    // Names: each G1 (and each big race abroad) has a grand word of its own; the other special
    // races are named at the end, by season.
    Rng rng(seed * 0x9E3779B97F4A7C15ull + 0x51ED);
    std::vector<int> grand(std::size_t(raceWordCount(true)));
    std::iota(grand.begin(), grand.end(), 0);
    shuffle(grand, rng);
    const auto takeGrand = [&] {
        if (grand.empty())
            throw std::logic_error("too few race names");
        const int w = grand.back();
        grand.pop_back();
        return raceNameOf(true, w, rng.range(1, 4));
    };
    // Special numbers of the special races other than the G1s: from 21 up, skipping the G1s'.
    int nextTokuNum = 21;
    const auto newTokuNum = [&] {
        while (std::any_of(std::begin(kFixed), std::end(kFixed), [&](const Fixed& g) { return g.tokuNum == nextTokuNum; }))
            ++nextTokuNum;
        return nextTokuNum++;
    };
    const auto add = [&](int month, int week, int dow, int course, int raceNum, QChar grade) {
        SpecialRace g;
        g.month = month;
        g.week = week;
        g.dow = dow;
        g.course = course;
        g.raceNum = raceNum;
        g.grade = grade;
        g.jyo = coursesOfWeek(month, week)[std::size_t(course)];
        return g;
    };
    for (int month = 1; month <= 12; ++month) {
        for (int week = 0; week < 4; ++week) {
            if (month == 1 && week == 0)
                continue; // the year-end break may take that weekend
            const std::vector<int> courses = coursesOfWeek(month, week);
            // The weekend's fixed races, at their own racecourses.
            std::vector<std::pair<int, int>> taken; // day and place of the racecourse
            for (const Fixed& x : kFixed) {
                if (x.month != month || x.week != week)
                    continue;
                const auto at = std::find(courses.begin(), courses.end(), x.jyo);
                if (at == courses.end())
                    throw std::logic_error("a fixed race at a racecourse without a meeting that weekend");
                SpecialRace g = add(month, week, x.dow, int(at - courses.begin()), 11, QChar::fromLatin1(x.grade));
                g.tokuNum = x.tokuNum > 0 ? x.tokuNum : newTokuNum();
                g.surface = x.track >= 23 ? Surface::Dirt : Surface::Turf;
                g.kyori = x.kyori;
                g.track = x.track;
                g.syubetu = x.syubetu;
                g.fillies = x.fillies;
                g.jyuryo = x.jyuryo;
                if (x.grade == 'A')
                    g.name = takeGrand();
                m_special.push_back(g);
                taken.push_back({g.dow, g.course});
            }
            // Sunday's main race at the first two racecourses, one on each side (in the summer
            // the local ones), and Saturday's at the third (at the first or second when there is
            // no third), but on the fourth weekend: G2s or G3s, the G2s on the two sides in turn.
            // In the summer the third is 札幌's or 函館's: 札幌's meeting has one every weekend, the
            // fourth too, 函館's shorter one on three of its six, as the real calendar has them.
            const std::pair<int, int> places[] = {{7, 0}, {7, 1}, {6, courses.size() > 2 ? 2 : week % 2}};
            const auto saturday = [&](int jyo) {
                return jyo == 1 || (jyo == 2 ? (month == 6 ? week == 1 : week != 1) : week != 3);
            };
            for (const auto& [dow, course] : places) {
                if ((dow == 6 && !saturday(courses[std::size_t(course)])) || std::find(taken.begin(), taken.end(), std::pair{dow, course}) != taken.end())
                    continue;
                const bool g2 = dow == 7 && (week + course) % 2 == 1;
                SpecialRace g = add(month, week, dow, course, 11, g2 ? u'B' : u'C');
                g.tokuNum = newTokuNum();
                const double k = rng.real();
                if (month >= 7 && k < 0.15)
                    g.syubetu = 11;
                else if ((month <= 6 && k < 0.45) || ((month == 9 || month == 10) && k < 0.25))
                    g.syubetu = 12;
                else
                    g.syubetu = month <= 5 ? 14 : 13;
                const bool young = g.syubetu == 11 || g.syubetu == 12;
                g.surface = !young && rng.chance(0.15) ? Surface::Dirt : Surface::Turf;
                const std::vector<CourseDef>& list = coursesOf(g.jyo, g.surface);
                std::vector<double> w;
                // Two-year-olds run up to 2000 m, three-year-olds up to 2400 m, the older horses
                // now and then farther, up to 3200 m: beyond it too few horses stay for a field.
                const int longest = g.syubetu == 11 ? 2000 : g.syubetu == 12 ? 2400 : 2500;
                for (const CourseDef& c : list)
                    w.push_back(c.kyori >= 1200 && c.kyori <= longest ? 1.0 : young || c.kyori > 3200 ? 0.0 : 0.3);
                const CourseDef& c = list[std::size_t(rng.weighted(w))];
                g.kyori = c.kyori;
                g.track = c.track;
                g.fillies = rng.chance(0.15);
                const double r = rng.real();
                g.jyuryo = young ? (r < 0.5 ? 3 : 2) : r < 0.35 ? 1 : r < 0.85 ? 2 : 4;
                m_special.push_back(g);
            }
        }
    }
    for (const JumpGraded& j : kJumpGraded) {
        SpecialRace g = add(j.month, j.week, 6, j.course, j.grade == 'F' ? 10 : 8, QChar::fromLatin1(j.grade));
        const std::vector<CourseDef>& list = coursesOf(g.jyo, Surface::Jump);
        if (list.empty())
            throw std::logic_error("a graded jump race where there is no jump course");
        const CourseDef& c = j.grade == 'F' ? list.back() : list[std::size_t(rng.range(0, int(list.size()) - 1))];
        g.tokuNum = newTokuNum();
        g.surface = Surface::Jump;
        g.kyori = c.kyori;
        g.track = c.track;
        g.syubetu = j.month <= 5 ? 19 : 18;
        g.jyuryo = j.grade == 'F' ? 4 : 2;
        m_special.push_back(g);
    }
    for (int k = 0; k < 10; ++k)
        m_abroadNames.push_back(takeGrand());
    // The other special races of every meeting day: the open jump race 8 of a Saturday of an odd
    // week at a racecourse with a jump course and no graded jump race that day (in place of the
    // maidens' race 4), races 9 and 10 of the win classes and the open race 11, each at its own
    // course year after year.
    const auto jumpRaceOn = [&](int month, int week, int dow, int jyo) {
        return std::any_of(m_special.begin(), m_special.end(), [&](const SpecialRace& g) {
            return g.month == month && g.week == week && g.dow == dow && g.jyo == jyo && g.surface == Surface::Jump;
        });
    };
    for (int month = 1; month <= 12; ++month) {
        for (int week = 0; week <= 4; ++week) {
            const std::vector<int> courses = coursesOfWeek(month, week);
            for (int dow : {6, 7}) {
                for (int course = 0; course < int(courses.size()); ++course) {
                    const int jyo = courses[std::size_t(course)];
                    for (int raceNum : {8, 9, 10, 11}) {
                        const bool jump = raceNum == 8;
                        if ((jump && (dow != 6 || week % 2 == 0 || venue(jyo).jump.empty() || jumpRaceOn(month, week, dow, jyo)))
                            || find(month, week, dow, jyo, raceNum))
                            continue;
                        SpecialRace g = add(month, week, dow, course, raceNum, u' ');
                        g.tokuNum = newTokuNum();
                        g.syubetu = month <= 5 ? 14 : 13; // older horses: four and up until May
                        g.cls = raceNum == 9 ? 3 : raceNum == 10 ? rng.range(3, 4) : 5;
                        if (jump) {
                            g.surface = Surface::Jump;
                            g.syubetu = month <= 5 ? 19 : 18;
                        } else {
                            if (raceNum == 11 && month <= 5 && rng.chance(0.4))
                                g.syubetu = 12;
                            g.surface = rng.chance(g.cls == 5 ? 0.75 : 0.55) ? Surface::Turf : Surface::Dirt;
                            g.fillies = rng.chance(0.1);
                        }
                        if (g.cls == 5)
                            g.grade = !jump && rng.chance(course == 0 || dow == 7 ? 0.5 : 0.2) ? u'L' : u'E';
                        const CourseDef& c = raceCourse(jyo, g.surface, g.syubetu, g.cls, g.grade, rng);
                        g.kyori = c.kyori;
                        g.track = c.track;
                        // Weight rules: by age (and season), by age and the horse's record, or handicaps.
                        const bool young = g.syubetu == 12;
                        const double k = rng.real();
                        if (jump)
                            g.jyuryo = 2;
                        else if (g.cls == 5)
                            g.jyuryo = young ? (k < 0.6 ? 3 : 2) : k < 0.6 ? 2 : k < 0.9 ? 1 : 4;
                        else
                            g.jyuryo = k < 0.2 ? 1 : 4;
                        m_special.push_back(g);
                    }
                }
            }
        }
    }
    nameRaces(rng);
}

void Calendar::nameRaces(Rng& rng)
{
    // The suffix of a name by the kind of race: jumps ジャンプステークス, graded races any but 特別,
    // open races mostly ステークス, class races mostly 特別.
    const auto suffixOf = [&](const SpecialRace& g) {
        if (g.surface == Surface::Jump)
            return 5;
        if (g.grade == u'B' || g.grade == u'C')
            return rng.range(1, 4);
        if (g.cls == 5)
            return 1 + rng.weighted({0.45, 0.25, 0.2, 0.1});
        return rng.chance(g.cls == 4 ? 0.5 : 0.15) ? (g.cls == 4 ? 1 : 2) : 0;
    };
    // The months a special race may fall in: a Sunday of a fifth weekend may be the first of the
    // next month.
    const auto monthsOf = [](const SpecialRace& g) {
        return 1 << g.month | (g.week == 4 && g.dow == 7 ? 1 << (g.month % 12 + 1) : 0);
    };
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < m_special.size(); ++i)
        if (m_special[i].grade != u'A')
            open.push_back(i);
    shuffle(open, rng);
    std::vector<int> seasonal, anytime;
    for (int w = 0; w < raceWordCount(false); ++w)
        (raceWordSeason(false, w) ? seasonal : anytime).push_back(w);
    shuffle(seasonal, rng);
    shuffle(anytime, rng);
    const auto name = [&](std::size_t at, int word) {
        SpecialRace& g = m_special[open[at]];
        g.name = raceNameOf(false, word, suffixOf(g));
        open.erase(open.begin() + std::ptrdiff_t(at));
    };
    // A word of a season to a race in it, then the other words to the rest.
    for (int w : seasonal) {
        const int season = raceWordSeason(false, w);
        const auto fits = std::find_if(open.begin(), open.end(), [&](std::size_t i) { return (monthsOf(m_special[i]) & ~season) == 0; });
        if (fits != open.end())
            name(std::size_t(fits - open.begin()), w);
    }
    if (anytime.size() < open.size())
        throw std::logic_error("too few race names");
    while (!open.empty()) {
        name(open.size() - 1, anytime.back());
        anytime.pop_back();
    }
}

QDate Calendar::dayOf(const SpecialRace& g, int year)
{
    return firstSaturday(year, g.month).addDays(7 * g.week + (g.dow == 7 ? 1 : 0));
}

const std::map<qint64, std::vector<MeetingDay>>& Calendar::year(int y) const
{
    auto it = m_years.find(y);
    if (it != m_years.end())
        return it->second;
    // A meeting is a run of race days of one racecourse on consecutive weekends, eight days at
    // most; meetings are numbered from 1 in each year.
    std::map<qint64, std::vector<MeetingDay>>& days = m_years[y];
    struct State {
        int kaiji = 0, nichiji = 0, lastWeekend = -2;
    };
    std::map<int, State> state;
    int weekend = 0;
    for (QDate sat = firstSaturday(y, 1); sat.year() == y; sat = sat.addDays(7), ++weekend) {
        std::vector<QDate> raceDays;
        for (const QDate& d : {sat, sat.addDays(1)})
            if (!breakDay(d))
                raceDays.push_back(d);
        if (raceDays.empty())
            continue;
        const std::vector<int> courses = coursesOn(sat);
        for (int jyo : courses) {
            State& s = state[jyo];
            if (s.lastWeekend != weekend - 1 || s.nichiji >= 8) {
                ++s.kaiji;
                s.nichiji = 0;
            }
            s.lastWeekend = weekend;
        }
        for (const QDate& d : raceDays) {
            std::vector<MeetingDay>& out = days[d.toJulianDay()];
            for (int jyo : courses) {
                State& s = state[jyo];
                out.push_back({QStringLiteral("%1").arg(jyo, 2, 10, QLatin1Char('0')), s.kaiji, ++s.nichiji});
            }
        }
    }
    return days;
}

std::vector<MeetingDay> Calendar::meetings(const QDate& day) const
{
    const auto& days = year(day.year());
    const auto it = days.find(day.toJulianDay());
    return it == days.end() ? std::vector<MeetingDay>{} : it->second;
}

const SpecialRace* Calendar::find(int month, int week, int dow, int jyo, int raceNum) const
{
    for (const SpecialRace& g : m_special)
        if (g.month == month && g.week == week && g.dow == dow && g.jyo == jyo && g.raceNum == raceNum)
            return &g;
    return nullptr;
}

const SpecialRace* Calendar::special(const QDate& day, int jyo, int raceNum) const
{
    const QDate sat = saturdayOf(day);
    return find(sat.month(), (sat.day() - 1) / 7, day.dayOfWeek(), jyo, raceNum);
}

} // namespace jvgen
