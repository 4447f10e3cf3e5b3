#include "people.h"

#include "model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jvgen {

namespace {

// How far a trainer's skill shows in the size of the stable (the weight of being chosen); it shows
// one for one in how its horses run.
constexpr double kStableSkill = 2.0;
// A trainer's win rate before the feed rises with the skill as the feed's races make it.
constexpr double kTrainerWinRate = 0.25;
// Jockeys from this index on, up to the apprentices, ride over jumps.
constexpr int kFirstJumpJockey = 78;
// The leading flat jockeys, who ride at the main racecourses, and of them those who travel to the
// day's G1.
constexpr std::size_t kLeading = 24, kTravelling = 16;
// How steeply the mares sent to a sire fall with its place among the leading sires; the sires of
// the long tail cover a few mares each.
constexpr double kSireSlope = 0.5;
constexpr double kTailSire = 0.007;
// The owners: the large clubs first, with their shares of the horses in training; the small
// owners share the rest, most with a horse or two.
constexpr int kOwners = 1200;
constexpr double kClubShare[] = {0.028, 0.025, 0.022, 0.019, 0.016};

QString personCode(bool jockey, int index)
{
    return QStringLiteral("%1").arg(jockey ? 1003 + index * 11 : 1001 + index * 7, 5, 10, QLatin1Char('0'));
}

// Where visiting persons come from: local racecourses and countries abroad.
const std::vector<QString>& localBases()
{
    static const std::vector<QString> v = {QStringLiteral("大井"), QStringLiteral("船橋"), QStringLiteral("川崎"),
                                           QStringLiteral("浦和"), QStringLiteral("園田"), QStringLiteral("笠松"),
                                           QStringLiteral("名古屋"), QStringLiteral("金沢"), QStringLiteral("高知"),
                                           QStringLiteral("佐賀"), QStringLiteral("門別"), QStringLiteral("盛岡")};
    return v;
}

const std::vector<QString>& countries()
{
    static const std::vector<QString> v = {QStringLiteral("フランス"), QStringLiteral("イギリス"), QStringLiteral("アイルランド"),
                                           QStringLiteral("ドイツ"), QStringLiteral("オーストラリア"), QStringLiteral("イタリア")};
    return v;
}

// The racecourses of the Miho side (1) and of the Ritto side (2).
int sideOf(int jyo)
{
    return jyo <= 6 ? 1 : 2;
}

// What a person's rides look like: how many a race day, on the flat and over jumps, how they
// place, at which racecourses and how many of the flat ones on turf.
struct RideProfile {
    double flatPerDay = 0, jumpPerDay = 0;
    std::vector<double> flatPlaces, jumpPlaces; // first to fifth, below
    std::vector<double> flatCourses, jumpCourses; // racecourse 1..10
    double turf = 0.55;
};

std::vector<double> weightsOf(const Counts& c)
{
    return {double(c.c[0]), double(c.c[1]), double(c.c[2]), double(c.c[3]), double(c.c[4]), double(c.c[5])};
}

// Fewer rides in the first years after the licence: a rider or a stable takes years to be
// established.
double firstYears(int years)
{
    return std::min(1.0, 0.3 + 0.1 * years);
}

// A year's rides of a jockey of the training centres, as the feed's races give them, the more the
// better the rider; and the share of them he wins.
double ridesPerYear(const Person& j)
{
    return std::clamp(380 * std::exp(2.0 * j.skill), 40.0, 950.0);
}

double winRate(const Person& p, bool jockey)
{
    return std::clamp(0.075 + p.skill * (jockey ? 0.12 : kTrainerWinRate), 0.02, 0.2);
}

// Whether a jockey licensed before the world's first day may still claim an apprentice's
// allowance on it: his wins before it are set, and his past career makes exactly those.
bool apprenticeAt(const Person& j, const QDate& start)
{
    return !j.guest() && !j.frozen() && j.licence.addYears(5) > start;
}

// The wins of such an apprentice before the world's first day, as his rides would bring them.
int winsBefore(const Person& j, const QDate& start)
{
    double rides = 0;
    for (int y = j.licence.year(); y <= start.year(); ++y) {
        const QDate from = std::max(j.licence, QDate(y, 1, 1)), to = std::min(start, QDate(y + 1, 1, 1));
        if (from < to)
            rides += from.daysTo(to) / 365.0 * firstYears(y - j.licence.year());
    }
    return int(std::lround(rides * ridesPerYear(j) * winRate(j, true)));
}

} // namespace

QDate retirementDay(const QDate& birth)
{
    const QDate seventy = birth.addYears(70);
    const QDate february = QDate(seventy.year(), 3, 1).addDays(-1);
    return seventy <= february ? february : QDate(seventy.year() + 1, 3, 1).addDays(-1);
}

int apprenticeClaim(const QDate& licence, int wins, const QDate& saturday)
{
    if (saturday >= licence.addYears(5) || wins > 100)
        return 0;
    return wins <= 30 ? 3 : wins <= 50 ? 2 : 1;
}

Person People::newTrainer(int y, Rng& rng, int minAge, int maxAge)
{
    Person t;
    t.code = personCode(false, int(trainers.size()));
    t.name = uniqueName(m_names, [&] { return makePersonName(rng); });
    t.birth = QDate(y - rng.range(minAge, maxAge), rng.range(1, 12), rng.range(1, 28));
    t.licence = QDate(std::max(t.birth.year() + 30, y - 30), 3, 1);
    t.skill = std::clamp(rng.normal() * 0.15, -0.3, 0.3); // no stable runs away with the year
    t.touched = true;
    return t;
}

void People::populate(const QDate& start, Rng& rng)
{
    const int y = start.year();
    // Trainers of every age up to their retirement, licensed from thirty.
    for (int i = 0; i < 200; ++i) {
        Person t = newTrainer(y, rng, 35, 68);
        t.tozai = i % 2 + 1;
        trainers.push_back(t);
    }
    for (int i = 0; i < 140; ++i) {
        Person j;
        j.code = personCode(true, i);
        j.sex = i % 23 == 5 ? 2 : 1;
        j.name = uniqueName(m_names, [&] { return makePersonName(rng, j.sex == 2); });
        const bool young = i >= 120;
        // Jump jockeys: a trade of their own, of riders of middling flat skill.
        j.jumps = i >= kFirstJumpJockey && !young;
        // The leading riders are in their prime: their careers stay within the records of real
        // jockeys.
        const int age = young ? rng.range(19, 22) : i == 0 ? rng.range(25, 34) : i < 15 ? rng.range(24, 36) : rng.range(22, 50);
        j.birth = QDate(y - age, rng.range(1, 12), rng.range(1, 28));
        // Every jockey was licensed at eighteen or older, before the year of the feed's start.
        j.licence = QDate(young ? std::max(j.birth.year() + 18, y - rng.range(1, 3)) : j.birth.year() + 19, 3, 1);
        j.tozai = i % 2 + 1;
        j.skill = young ? rng.normal() * 0.1 - 0.1 : j.jumps ? rng.normal() * 0.15 - 0.05 : rng.normal() * 0.2 + (i < 15 ? 0.35 : 0.0);
        // The leading rider of the colony is neither ordinary nor out of reach: he wins 100 to
        // 200 races a year.
        j.skill = i == 0 ? std::clamp(j.skill, 0.6, 0.75) : std::min(j.skill, 0.75);
        j.trainer = rng.range(0, int(trainers.size()) - 1);
        if (apprenticeAt(j, start))
            j.wins = j.winsBefore = winsBefore(j, start);
        j.minarai = apprenticeClaim(j.licence, j.wins, saturdayOf(start));
        jockeys.push_back(j);
    }
    // This spring's apprentices are licensed already when the world starts in March or later.
    m_start = start;
    m_jockeysYear = start.month() >= 3 ? y : y - 1;
    m_jumpJockeys = int(std::count_if(jockeys.begin(), jockeys.end(), [](const Person& j) { return j.jumps; }));
    addGuests(y, rng);
    addPastPersons(y, rng);
    // The better trainers have the larger stables: owners send them more horses.
    for (const Person& t : trainers)
        m_stableWeight.push_back(t.guest() || t.frozen() || t.retired ? 0.0 : std::exp(kStableSkill * t.skill));
    // The clubs' shares of the horses, the small owners' weights by chance (a few with many horses).
    const std::size_t clubs = std::size(kClubShare);
    double small = 0;
    for (int i = 0; i < kOwners; ++i) {
        m_ownerWeight.push_back(std::size_t(i) < clubs ? 0.0 : std::exp(rng.normal()));
        small += m_ownerWeight.back();
    }
    const double clubsShare = std::accumulate(std::begin(kClubShare), std::end(kClubShare), 0.0);
    for (std::size_t i = 0; i < clubs; ++i)
        m_ownerWeight[i] = kClubShare[i] / (1 - clubsShare) * small;
    for (int i = 0; i < kOwners; ++i) {
        Owner o;
        o.code = QStringLiteral("%1").arg(100 + i * 13, 6, 10, QLatin1Char('0'));
        o.company = std::size_t(i) < clubs || i % 3 == 0;
        o.name = uniqueName(m_names, [&] { return makeOwnerName(rng, o.company); });
        // Every seventh owner names its horses with a crown name of its own.
        if (i % 7 == 1 && i / 7 < int(crownWords().size()))
            o.crown = i / 7;
        o.silks = makeSilks(rng);
        owners.push_back(o);
    }
    for (int i = 0; i < 250; ++i) {
        Breeder b;
        // Ending in "00", as a six-character code of the older format widens to.
        b.code = QStringLiteral("%1").arg(3 + i * 17, 6, 10, QLatin1Char('0')) + QStringLiteral("00");
        b.name = uniqueName(m_names, [&] { return makeBreederName(rng); });
        b.address = makeRegion(rng);
        breeders.push_back(b);
    }
}

void People::addGuests(int y, Rng& rng)
{
    // Riders and trainers of local racing (tozai 3) and from abroad (4) with short licences here
    // (de-registered when they end); one of each kind has not been back since last year.
    const auto guest = [&](std::vector<Person>& group, int tozai, bool frozen) {
        Person p;
        p.code = personCode(&group == &jockeys, int(group.size()));
        p.tozai = tozai;
        p.name = uniqueName(m_names, [&] { return tozai == 3 ? makePersonName(rng) : makeForeignName(rng); });
        p.syotai = rng.pick(tozai == 3 ? localBases() : countries());
        p.birth = QDate(y - rng.range(24, 45), rng.range(1, 12), rng.range(1, 28));
        p.licence = QDate(y - rng.range(2, 8), rng.range(1, 12), 1);
        p.skill = rng.normal() * 0.15 + (tozai == 4 ? 0.25 : 0.0);
        p.retired = true;
        if (frozen) {
            p.lastMade = QDate(y - 1, rng.range(3, 11), rng.range(1, 28));
            p.delDate = p.lastMade;
        }
        group.push_back(p);
    };
    for (int i = 0; i < 12; ++i)
        guest(jockeys, i < 8 ? 3 : 4, i == 7 || i == 11);
    jockeys[jockeys.size() - 12].retired = false; // a local rider registered here as well
    for (int i = 0; i < 8; ++i)
        guest(trainers, i < 5 ? 3 : 4, i == 4);
}

void People::addPastPersons(int y, Rng& rng)
{
    // Jockeys and trainers who retired last year, and a jockey away since then: their records
    // were last made last year.
    const auto past = [&](std::vector<Person>& group, bool retired) {
        Person p;
        p.code = personCode(&group == &jockeys, int(group.size()));
        p.tozai = rng.range(1, 2);
        p.name = uniqueName(m_names, [&] { return makePersonName(rng); });
        p.birth = QDate(y - rng.range(35, 70), rng.range(1, 12), rng.range(1, 28));
        p.licence = QDate(p.birth.year() + rng.range(19, 30), 3, 1);
        p.skill = rng.normal() * 0.15;
        p.lastMade = QDate(y - 1, rng.range(2, 11), rng.range(1, 28));
        p.retired = retired;
        if (retired)
            p.delDate = p.lastMade.addDays(-rng.range(0, 20));
        group.push_back(p);
    };
    for (int i = 0; i < 5; ++i)
        past(jockeys, i < 4);
    for (int i = 0; i < 3; ++i)
        past(trainers, true);
}

int People::raceDays(const QDate& from, const QDate& to) const
{
    QDate d = from;
    while (d.dayOfWeek() < 6)
        d = d.addDays(1);
    int n = 0;
    for (; d < to; d = d.addDays(d.dayOfWeek() == 6 ? 1 : 6))
        n += m_calendar.racing(d);
    return n;
}

void People::pastCareers(const QDate& start, const QDate& now, Rng& rng)
{
    for (Person& p : jockeys)
        pastCareer(p, true, start, now, rng);
    for (Person& p : trainers)
        pastCareer(p, false, start, now, rng);
}

void People::pastCareer(Person& p, bool jockey, const QDate& start, const QDate& now, Rng& rng)
{
    // A frozen person's records end on the day they were last made.
    const QDate until = p.frozen() ? p.lastMade : start;
    if (p.licence >= until)
        return;
    RideProfile rides;
    // The rides the feed's races gave a person licensed here in his last year and this one, from
    // `start` (to the retirement): his career before went as his recent years go.
    const QDate seenTo = p.retired && p.delDate.isValid() ? std::min(now, p.delDate) : now;
    const int seen = p.guest() || p.frozen() ? 0 : raceDays(std::max({start, p.licence, QDate(now.year() - 1, 1, 1)}), seenTo);
    if (seen >= 100) {
        Tally t = p.lastYear;
        t += p.thisYear;
        rides.flatPerDay = double(t.flat.starts()) / seen;
        rides.jumpPerDay = double(t.jump.starts()) / seen;
        rides.flatPlaces = weightsOf(t.flat);
        rides.jumpPlaces = weightsOf(t.jump);
        for (int jyo = 1; jyo <= 10; ++jyo) {
            rides.flatCourses.push_back(t.byCourse[std::size_t(courseSlot(jyo, Surface::Turf))].starts());
            rides.jumpCourses.push_back(t.byCourse[std::size_t(courseSlot(jyo, Surface::Jump))].starts());
        }
        int turf = 0;
        for (int k = 0; k < 3; ++k)
            turf += t.byDistance[std::size_t(k)].starts();
        rides.turf = t.flat.starts() > 0 ? double(turf) / t.flat.starts() : 0.55;
    } else {
        // A year's rides (or starts of a stable) as the feed's races give them, the more the
        // better the person; jump jockeys ride jumps half the time, the others never, and a
        // stable has a few jumpers.
        const double perYear = p.guest() ? rng.range(8, 40)
                             : jockey ? ridesPerYear(p)
                                      : rng.range(180, 320) * std::exp(kStableSkill * p.skill);
        const double jumps = !jockey ? 0.03 : p.jumps ? 0.5 : 0.0;
        rides.flatPerDay = perYear * (1 - jumps) / 104;
        rides.jumpPerDay = perYear * jumps / 104;
        const double w = winRate(p, jockey);
        const double placed = (1 - w) * std::min(1.0, w * 2.2), rest = 1 - w - placed;
        rides.flatPlaces = {w, placed / 2, placed / 2, rest / 13, rest / 13, rest * 11 / 13};
        rides.jumpPlaces = rides.flatPlaces;
        for (int jyo = 1; jyo <= 10; ++jyo) {
            rides.flatCourses.push_back(1);
            rides.jumpCourses.push_back(venue(jyo).jump.empty() ? 0 : 1);
        }
    }
    // The year lines are those of the year of the record.
    const int recordYear = p.frozen() ? p.lastMade.year() : now.year();
    struct Year {
        int year;
        std::array<int, 2> rides; // flat, over jumps
    };
    std::vector<Year> years;
    int flatLeft = 0;
    for (int y = p.licence.year(); y <= until.year(); ++y) {
        const QDate from = std::max(p.licence, QDate(y, 1, 1));
        const QDate to = std::min(until, QDate(y + 1, 1, 1));
        if (from >= to)
            continue;
        const double days = raceDays(from, to) * firstYears(y - p.licence.year());
        years.push_back({y, {int(std::lround(rides.flatPerDay * days)), int(std::lround(rides.jumpPerDay * days))}});
        flatLeft += years.back().rides[0];
    }
    // An apprentice's wins are those his allowance went by, all on the flat.
    int winsLeft = jockey && apprenticeAt(p, start) ? p.winsBefore : -1;
    if (winsLeft > flatLeft && !years.empty()) {
        years.back().rides[0] += winsLeft - flatLeft;
        flatLeft = winsLeft;
    }
    for (const Year& year : years) {
        Tally* period = year.year == recordYear ? &p.thisYear : year.year == recordYear - 1 ? &p.lastYear : nullptr;
        for (const bool jump : {false, true}) {
            const std::vector<double>& places = jump ? rides.jumpPlaces : rides.flatPlaces;
            std::vector<double> placed = places;
            placed[0] = 0;
            const std::vector<double>& courses = jump ? rides.jumpCourses : rides.flatCourses;
            for (int r = 0; r < year.rides[jump ? 1 : 0]; ++r) {
                int k;
                if (winsLeft < 0)
                    k = rng.weighted(places);
                else if (!jump && rng.real() * flatLeft-- < winsLeft)
                    k = 0, --winsLeft;
                else
                    k = rng.weighted(placed);
                const int place = k < 5 ? k + 1 : rng.range(6, 16);
                const int jyo = rng.weighted(courses) + 1;
                const Surface s = jump ? Surface::Jump : rng.chance(rides.turf) ? Surface::Turf : Surface::Dirt;
                const std::vector<CourseDef>& list = coursesOf(jyo, s);
                const int kyori = list[std::size_t(rng.range(0, int(list.size()) - 1))].kyori;
                const qint64 money = placePrize(classPrize(rng.range(1, 5)), place);
                p.career.add(place, s, jyo, kyori, money, 0);
                if (period)
                    period->add(place, s, jyo, kyori, money, 0);
                addSplits(p, s, jyo, kyori, place);
            }
        }
    }
}

std::vector<std::pair<int, int>> People::retireTrainers(const QDate& day, Rng& rng)
{
    // A race weekend's horses are entered together: a stable changes hands before a weekend
    // that has a day after the retirement.
    const QDate weekendEnd = day.dayOfWeek() == 6 ? day.addDays(1) : day;
    std::vector<std::pair<int, int>> handed;
    for (int t = 0, n = int(trainers.size()); t < n; ++t) {
        if (!stable(t) || retirementDay(trainers[std::size_t(t)].birth) >= weekendEnd)
            continue;
        Person& leaving = trainers[std::size_t(t)];
        leaving.retired = true;
        leaving.delDate = retirementDay(leaving.birth);
        leaving.touched = true;
        m_stableWeight[std::size_t(t)] = 0;
        // The successor, often the assistant of the stable and now and then a jockey of its side
        // who retired in the last three years, is licensed the next day (on the day it takes
        // over, when that is the weekend's Saturday).
        Person s = newTrainer(day.year(), rng, 32, 45);
        if (rng.chance(0.3)) {
            for (Person& j : jockeys) {
                if (j.retired && !j.guest() && !j.frozen() && !j.trains && j.tozai == leaving.tozai && j.delDate.addYears(3) > day
                    && j.birth.addYears(55) > day) {
                    j.trains = true;
                    s.name = j.name;
                    s.birth = j.birth;
                    s.sex = j.sex;
                    break;
                }
            }
        }
        s.tozai = leaving.tozai;
        s.licence = std::min(leaving.delDate.addDays(1), day);
        trainers.push_back(s);
        m_stableWeight.push_back(std::exp(kStableSkill * s.skill));
        handed.push_back({t, int(trainers.size()) - 1});
    }
    return handed;
}

Person People::newApprentice(const QDate& licence, int tozai, Rng& rng)
{
    Person j;
    j.code = personCode(true, int(jockeys.size()));
    j.sex = rng.chance(0.1) ? 2 : 1;
    j.name = uniqueName(m_names, [&] { return makePersonName(rng, j.sex == 2); });
    j.birth = QDate(licence.year() - rng.range(18, 20), rng.range(1, 12), rng.range(1, 28));
    j.licence = licence;
    j.tozai = tozai;
    j.skill = rng.normal() * 0.1 - 0.1;
    j.minarai = apprenticeClaim(licence, 0, licence);
    // Apprenticed to a stable of his training centre.
    do
        j.trainer = pickTrainer(rng);
    while (trainers[std::size_t(j.trainer)].tozai != tozai);
    j.touched = true;
    return j;
}

int People::pickJockey(bool jumps, double ability, int tozai, Rng& rng) const
{
    std::vector<double> w;
    for (const Person& j : jockeys)
        w.push_back(j.jumps == jumps && j.tozai == tozai && j.rides(m_start) ? std::exp((2.5 + 2 * std::max(0.0, ability)) * j.skill) : 0.0);
    return rng.weighted(w);
}

void People::jockeysYear(const QDate& day, Rng& rng)
{
    // A race weekend's riders are booked together: the year turns before a weekend that has a day
    // from March on.
    const QDate weekendEnd = day.dayOfWeek() == 6 ? day.addDays(1) : day;
    if (weekendEnd.month() < 3 || m_jockeysYear == weekendEnd.year())
        return;
    m_jockeysYear = weekendEnd.year();
    const QDate march(weekendEnd.year(), 3, 1);
    int retired = 0;
    for (Person& j : jockeys) {
        if (j.guest() || !j.rides(day))
            continue;
        // Past forty a rider leaves the more likely each year, the busy ones seldom; a rider who
        // has had few rides for years gives up (last year's, when the world saw all of them).
        const int age = march.year() - j.birth.year();
        const int rides = j.lastYear.flat.starts() + j.lastYear.jump.starts();
        double leaves = 0.035 + 0.03 * std::max(0, age - 38);
        if (rides >= 300)
            leaves *= 0.5;
        if (rides < 50 && j.licence.addYears(3) <= march && m_start.year() < march.year() - 1)
            leaves += 0.2;
        if (rng.chance(leaves)) {
            j.retired = true;
            j.delDate = march.addDays(-1);
            j.touched = true;
            ++retired;
        }
    }
    // About as many new riders as left (three to ten), so that each keeps his share of the rides;
    // they take up jumping where the jump jockeys have become fewer than they were.
    int jumpers = 0;
    for (const Person& j : jockeys)
        jumpers += j.jumps && j.rides(march);
    for (int k = 0, n = std::clamp(retired + rng.range(-1, 1), 3, 10); k < n; ++k) {
        jockeys.push_back(newApprentice(march, k % 2 + 1, rng));
        jockeys.back().jumps = jumpers++ < m_jumpJockeys;
    }
}

void People::setClaims(const QDate& day)
{
    const QDate saturday = saturdayOf(day);
    for (Person& j : jockeys) {
        if (j.guest() || !j.rides(saturday.addDays(1)))
            continue;
        const int claim = apprenticeClaim(j.licence, j.wins, saturday);
        if (claim != j.minarai) {
            j.minarai = claim;
            j.touched = true;
        }
    }
}

void People::setSires(std::vector<int> list)
{
    sires = std::move(list);
    m_sireWeight.clear();
    for (std::size_t k = 0; k < sires.size(); ++k)
        m_sireWeight.push_back(k < std::size_t(kLeadingSires) ? 1.0 / std::pow(k + 2.5, kSireSlope) : kTailSire);
}

std::vector<int> People::byStanding(const QDate& day) const
{
    std::vector<int> order;
    std::vector<double> wins(jockeys.size());
    for (int j = 0; j < int(jockeys.size()); ++j) {
        const Person& p = jockeys[std::size_t(j)];
        if (p.jumps || p.guest() || !p.rides(day))
            continue;
        order.push_back(j);
        wins[std::size_t(j)] = standing(p, day);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return wins[std::size_t(a)] > wins[std::size_t(b)]; });
    return order;
}

int People::leadingRider(int tozai, double ability, const QDate& day, const std::vector<int>& book, Rng& rng) const
{
    std::vector<int> leaders;
    std::vector<double> w;
    const double steep = 0.2 * (1 + 2 * std::max(0.0, ability));
    for (int j : byStanding(day)) {
        if (jockeys[std::size_t(j)].tozai != tozai)
            continue;
        const double busy = 1 + book[std::size_t(j)];
        w.push_back(std::exp(-steep * double(leaders.size())) / (busy * busy));
        leaders.push_back(j);
        if (leaders.size() == kLeading / 2)
            break;
    }
    return leaders[std::size_t(rng.weighted(w))];
}

std::vector<std::vector<int>> People::bookings(const QDate& day, const std::vector<MeetingDay>& ms) const
{
    std::vector<std::vector<int>> pools(ms.size());
    if (ms.empty())
        return pools;
    // Jump races are run on Saturdays at the racecourses with a jump course.
    const bool sunday = day.dayOfWeek() == 7;
    std::vector<std::size_t> jumpsAt;
    for (std::size_t m = 0; m < ms.size(); ++m)
        if (!sunday && !venue(ms[m].jyo.toInt()).jump.empty())
            jumpsAt.push_back(m);
    // Where each side's leading jockeys ride: its main racecourse, else its first meeting, else
    // the day's first; and the meeting of the day's G1.
    std::array<std::size_t, 3> home{};
    for (int side = 1; side <= 2; ++side) {
        int best = -1;
        for (std::size_t m = 0; m < ms.size(); ++m) {
            const int jyo = ms[m].jyo.toInt();
            if (sideOf(jyo) == side && (best < 0 || (mainRacecourse(jyo) && !mainRacecourse(ms[std::size_t(best)].jyo.toInt()))))
                best = int(m);
        }
        home[std::size_t(side)] = best < 0 ? 0 : std::size_t(best);
    }
    // The meeting of the day's G1, and that of a G2 or G3 where no leading jockey is at home:
    // the best three of its side (of both at 北海道's) travel to ride in it.
    int g1 = -1, away = -1;
    for (std::size_t m = 0; m < ms.size(); ++m) {
        const SpecialRace* g = m_calendar.special(day, ms[m].jyo.toInt(), 11);
        if (g && g->grade == u'A')
            g1 = int(m);
        else if (g && (g->grade == u'B' || g->grade == u'C') && m != home[1] && m != home[2])
            away = int(m);
    }
    const int awaySide = away < 0 ? -1 : homeSide(ms[std::size_t(away)].jyo.toInt());
    const std::vector<int> standing = byStanding(day);
    const std::size_t leading = std::min(kLeading, standing.size());
    std::vector<bool> booked(jockeys.size(), false);
    std::array<int, 3> before{}; // the leading jockeys placed so far: of both sides, of each
    for (std::size_t k = 0; k < leading; ++k) {
        const Person& j = jockeys[std::size_t(standing[k])];
        const bool travels = (awaySide == 0 && before[0] < 3) || (awaySide == j.tozai && before[std::size_t(j.tozai)] < 3);
        ++before[0];
        ++before[std::size_t(j.tozai)];
        pools[g1 >= 0 && k < kTravelling ? std::size_t(g1) : travels ? std::size_t(away) : home[std::size_t(j.tozai)]].push_back(standing[k]);
        booked[std::size_t(standing[k])] = true;
    }
    // The jump jockeys where the jump races are, in turn; the others at a racecourse of their
    // side, each at his own of them day after day, so that his horses find him there.
    std::vector<std::size_t> at;
    std::size_t nextJump = 0;
    for (int j = 0; j < int(jockeys.size()); ++j) {
        const Person& p = jockeys[std::size_t(j)];
        if (booked[std::size_t(j)] || !p.rides(day))
            continue;
        if (p.jumps && !jumpsAt.empty()) {
            pools[jumpsAt[nextJump++ % jumpsAt.size()]].push_back(j);
            continue;
        }
        at.clear();
        for (std::size_t m = 0; m < ms.size(); ++m) {
            const int jyo = ms[m].jyo.toInt();
            if (sideOf(jyo) == p.tozai || jyo <= 2)
                at.push_back(m);
        }
        pools[at.empty() ? std::size_t(j) % ms.size() : at[(std::uint32_t(j) * 2654435761u >> 16) % at.size()]].push_back(j);
    }
    return pools;
}

void People::chooseRiders(Race& race, const std::vector<int>& pool, const std::vector<Horse>& horses,
                          const std::vector<double>& quality, Rng& rng) const
{
    // Jump races go to the jump jockeys, to the least of the flat ones only when too few came;
    // the flat races to the flat jockeys, to a jump jockey now and then. An older rider gets
    // fewer rides of either kind.
    const bool jump = race.surface == Surface::Jump;
    std::vector<double> w(pool.size()), skill(jockeys.size());
    std::vector<int> inPool(jockeys.size(), -1);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const Person& j = jockeys[std::size_t(pool[i])];
        const double s = skill[std::size_t(pool[i])] = j.riding(race.date);
        w[i] = j.jumps == jump ? std::exp(2.5 * s) * (j.guest() ? 0.05 : 1.0)
             : jump            ? 1e-9 * std::exp(-2.5 * s)
                               : 0.05 * std::exp(2.5 * (s - j.skill));
        inPool[std::size_t(pool[i])] = int(i);
    }
    // A graded race's rides the horses' main jockeys leave go to the leading flat riders of the
    // meeting.
    const bool graded = (race.grade == u'A' || race.grade == u'B' || race.grade == u'C') && !jump;
    std::vector<double> open = w;
    const auto leadingOnly = [&](std::size_t n) {
        std::vector<std::size_t> best;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (w[i] > 0 && !jockeys[std::size_t(pool[i])].jumps)
                best.push_back(i);
        n = std::min(best.size(), n);
        std::partial_sort(best.begin(), best.begin() + std::ptrdiff_t(n), best.end(), [&](std::size_t a, std::size_t b) {
            return standing(jockeys[std::size_t(pool[a])], race.date) > standing(jockeys[std::size_t(pool[b])], race.date);
        });
        std::fill(open.begin(), open.end(), 0.0);
        for (std::size_t k = 0; k < n; ++k)
            open[best[k]] = w[best[k]];
    };
    const auto take = [&](Runner& r, std::size_t k) {
        r.jockey = pool[k];
        w[k] = open[k] = 0;
    };
    // A horse keeps its main jockey when he rides at the meeting (and in the race's kind), the
    // better horse and the better rider the more surely (a jumper half the time: the few jump
    // jockeys share the jump rides); the others' jockeys are drawn. A jockey with two horses in
    // the race rides the better.
    std::vector<std::size_t> byQuality(race.runners.size());
    std::iota(byQuality.begin(), byQuality.end(), std::size_t(0));
    if (!quality.empty())
        std::stable_sort(byQuality.begin(), byQuality.end(), [&](std::size_t a, std::size_t b) { return quality[a] > quality[b]; });
    std::vector<bool> engaged(race.runners.size(), false);
    std::size_t free = race.runners.size();
    for (const std::size_t i : byQuality) {
        const Horse& h = horses[std::size_t(race.runners[i].horse)];
        const int k = h.mainJockey < 0 ? -1 : inPool[std::size_t(h.mainJockey)];
        if (k >= 0 && open[std::size_t(k)] > 0 && jockeys[std::size_t(h.mainJockey)].jumps == jump
            && rng.chance(jump ? 0.5 : std::clamp(0.75 + 0.04 * std::min(h.cls, 5) + 0.3 * skill[std::size_t(h.mainJockey)], 0.5, 0.97))) {
            take(race.runners[i], std::size_t(k));
            engaged[i] = true;
            --free;
        }
    }
    if (graded)
        leadingOnly(free);
    for (std::size_t i = 0; i < race.runners.size(); ++i) {
        if (!engaged[i])
            take(race.runners[i], std::size_t(rng.weighted(open)));
    }
    // The owners of the better horses engage the better of the other riders.
    if (!quality.empty()) {
        std::vector<int> riders;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < race.runners.size(); ++i) {
            if (engaged[i])
                continue;
            riders.push_back(race.runners[i].jockey);
            order.push_back(i);
        }
        std::stable_sort(riders.begin(), riders.end(), [&](int a, int b) { return skill[std::size_t(a)] > skill[std::size_t(b)]; });
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return quality[a] > quality[b]; });
        for (std::size_t k = 0; k < order.size(); ++k)
            race.runners[order[k]].jockey = riders[k];
    }
    // About one runner in fifty gets another jockey after the entries, a horse that has no main
    // jockey yet (before its debut) the more often; a G1's riders were engaged long before.
    if (race.kind != ' ' || race.grade == u'A')
        return;
    for (Runner& r : race.runners) {
        if (!rng.chance(horses[std::size_t(r.horse)].mainJockey < 0 ? 0.08 : 0.015))
            continue;
        const int k = rng.weighted(w);
        r.jockeyBefore = r.jockey;
        r.jockey = pool[std::size_t(k)];
        w[std::size_t(k)] = 0;
    }
}

} // namespace jvgen
