#include "model.h"

#include "words.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jvgen {

namespace {

qint64 winnerPrize(const Race& r)
{
    if (r.surface == Surface::Jump) {
        switch (r.grade.unicode()) {
        case u'F': return 660000;
        case u'G': return 400000;
        case u'H': return 300000;
        default: return r.cls == 5 ? 220000 : 80000;
        }
    }
    switch (r.grade.unicode()) {
    case u'A': return 1500000 + 50000 * (r.kyori / 400);
    case u'B': return 600000;
    case u'C': return 400000;
    case u'L': return 240000;
    default: return classPrize(r.cls);
    }
}

// A race's prize money for the first five from the winner's.
void setPrizes(Race& r, qint64 first)
{
    for (int p = 0; p < 5; ++p)
        r.honsyokin[std::size_t(p)] = placePrize(first, p + 1);
}

// The graded races: G1 to G3 on the flat (A, B, C) and over jumps (F, G, H).
template <typename R>
bool isGraded(const R& r)
{
    return r.grade == u'A' || r.grade == u'B' || r.grade == u'C' || r.grade == u'F' || r.grade == u'G' || r.grade == u'H';
}

// A stayers' race: a flat G2 or G3 of 3000 m and more. Few horses stay: its field is smaller, of
// as many as come up to it.
bool stayers(const Race& r)
{
    return (r.grade == u'B' || r.grade == u'C') && r.surface != Surface::Jump && r.kyori >= 3000;
}

// The class level of a race: 1 for newcomers and maidens, the class otherwise.
int levelOf(const Race& r)
{
    return std::max(1, r.cls);
}

double sigmoid(double x)
{
    return 1.0 / (1.0 + std::exp(-x));
}

// Ability that age and season add: young horses are still developing, old ones fading from six.
double growth(int age, int month)
{
    if (age <= 2)
        return -0.7 + 0.06 * month;
    if (age == 3)
        return -0.25 + 0.025 * month;
    return age <= 5 ? 0.0 : age == 6 ? -0.25 : age == 7 ? -0.5 : -0.8;
}

// How far from the middle of its distances a flat horse runs in a year: a horse of four and over
// keeps its runs of a year within 800 m; a younger one is still finding its distance, a
// two-year-old most of all. Its trainer moves the middle between seasons, in steps, never far from
// where its aptitude began (not before its third year): every flat run of a career stays within
// 1600 m of every other.
constexpr int kDistanceReach = 400, kThreeYearReach = 500, kTwoYearReach = 800, kDistanceStep = 100, kDistanceMoves = 300;

// The middle of a young horse's distances: a stayer comes to its own with age, run at two over
// the two-year-olds' longest 2000 m and at three up to 2400 m.
int grownDistance(int natural, int age)
{
    return std::min(natural, age <= 2 ? 2000 : age == 3 ? 2400 : natural);
}

// The shortest rest between two runs of a horse.
constexpr int kShortestRest = 14;

// The most wins of a horse in races of the ten racecourses.
constexpr int kMostWins = 11;

// How much more readily a horse runs at the racecourse where its main jockey rides that day, and
// how much less readily in a race where another horse of his runs.
constexpr double kFollowJockey = 40.0;

// What a kilogram carried costs, on the scale of ability.
constexpr double kWeightEffect = 0.12;

// How much less a horse that makes up a short field comes from the other surface than its last
// this year; how much less a horse is entered at a racecourse of the other training centre's side
// (a graded race there).
constexpr double kSurfaceSwitch = 0.02, kAway = 0.1, kAwayGraded = 0.7;
// How weak a horse's liking for one surface is when it is at home on both.
constexpr double kVersatile = 0.4;

// The share of a year's foals that come into training.
constexpr double kFoalsThatRace = 0.9;
// The two-year-olds that come into training each June, and the foals a year (scale 1).
constexpr int kCrop = 3800;
constexpr int kFoalCrop = int(kCrop / kFoalsThatRace) + 100;

// A horse's start at the ten racecourses in its career lines; going 1 (good) .. 4.
void addStart(Horse& h, int place, Surface s, int jyo, int track, int kyori, int going, qint64 money)
{
    h.career.add(place, s, jyo, kyori, money, 0);
    const bool left = track == 11 || track == 12 || track == 23;
    h.byTrack[std::size_t(s == Surface::Jump ? 6 : (s == Surface::Dirt ? 3 : 0) + (track == 10 ? 0 : left ? 2 : 1))].add(place);
    const int surf = s == Surface::Turf ? 0 : s == Surface::Dirt ? 1 : 2;
    h.byGoing[std::size_t(surf * 4 + going - 1)].add(place);
    addSplits(h, s, jyo, kyori, place);
}

// Whether the owner of an open horse engages a leading rider for it: the more surely the better
// it is; a lesser one keeps its jockey, and the leaders' books stay of the better horses.
bool engagesLeader(const Horse& h, Rng& rng)
{
    return rng.chance(sigmoid(3 * (h.ability - 1)));
}

// A horse's run on a day: its last run, and on the flat its surface and the distances of its year.
void noteRun(Horse& h, const QDate& d, Surface s, int kyori)
{
    if (s != Surface::Jump) {
        const bool sameYear = h.lastRun.isValid() && h.lastRun.year() == d.year();
        h.seasonKyori = sameYear ? std::array<int, 2>{std::min(h.seasonKyori[0], kyori), std::max(h.seasonKyori[1], kyori)}
                                 : std::array<int, 2>{kyori, kyori};
        h.lastSurface = s;
    }
    h.lastRun = d;
}

} // namespace

QString jyoCode(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int wakubanOf(int umaban, int tosu)
{
    if (umaban < 1 || umaban > 18)
        return 0;
    if (tosu <= 8)
        return umaban;
    if (tosu <= 15) {
        const int k = 16 - tosu;
        return umaban <= k ? umaban : (umaban + k + 1) / 2;
    }
    if (umaban <= 14)
        return (umaban + 1) / 2;
    if (umaban == 15)
        return tosu == 18 ? 7 : 8;
    return 8;
}

QString Race::key() const
{
    return date.toString(QStringLiteral("yyyyMMdd")) + jyo + QStringLiteral("%1").arg(raceNum, 2, 10, QLatin1Char('0'));
}

int Race::starters() const
{
    return int(std::count_if(runners.begin(), runners.end(), [](const Runner& r) { return r.scratch == 0; }));
}

World::World(std::uint64_t seed) : calendar(seed), people(calendar), m_rng(seed) {}

double World::baseTime(Surface s, int kyori, int cls, int going)
{
    double vRef, dRef, e;
    static const double turfGoing[] = {0, 0.006, 0.014, 0.024};
    static const double dirtGoing[] = {0, -0.004, -0.008, -0.006};
    double g;
    switch (s) {
    case Surface::Turf: vRef = 1600 / 95.2; dRef = 1600; e = 0.07; g = turfGoing[std::clamp(going, 1, 4) - 1]; break;
    case Surface::Dirt: vRef = 1800 / 113.6; dRef = 1800; e = 0.09; g = dirtGoing[std::clamp(going, 1, 4) - 1]; break;
    default: vRef = 3000 / 201.0; dRef = 3000; e = 0.05; g = turfGoing[std::clamp(going, 1, 4) - 1]; break;
    }
    static const double classMean[] = {-0.7, -0.6, 0.0, 0.4, 0.8, 1.3};
    const double v = vRef * std::pow(kyori / dRef, -e);
    const double t = kyori / v * (1 + g) - 0.5 * classMean[std::clamp(cls, 0, 5)] * kyori / 1600.0;
    return t * 10;
}

int World::newBreedingHorse(int sex, int birthYear, int generation, Rng& rng)
{
    BreedingHorse b;
    b.sex = sex;
    b.birthYear = birthYear;
    b.keiro = rng.pick(std::vector<int>{1, 1, 3, 3, 3, 4, 4, 5, 7});
    b.name = makeHorseName(rng, m_names, sex);
    b.imported = generation <= 1 && rng.chance(0.5);
    static const std::vector<QString> abroad = {QStringLiteral("米"), QStringLiteral("英"), QStringLiteral("愛"),
                                                QStringLiteral("仏"), QStringLiteral("豪")};
    b.sanchi = b.imported ? rng.pick(abroad) : makeRegion(rng);
    if (generation > 0) {
        const auto pickOf = [&](int wantSex) {
            for (int tries = 0; tries < 1000; ++tries) {
                const int i = rng.range(0, int(breeding.size()) - 1);
                if (breeding[std::size_t(i)].sex == wantSex && breeding[std::size_t(i)].birthYear <= birthYear - 4
                    && breeding[std::size_t(i)].birthYear >= birthYear - 25)
                    return i;
            }
            return newBreedingHorse(wantSex, birthYear - rng.range(6, 14), 0, rng);
        };
        b.sire = pickOf(1);
        b.dam = pickOf(2);
    }
    // Digits 4 and 5 stay "00" below 100,000 horses: the form an older 8-digit number widens to.
    const int serial = int(breeding.size()) + 1;
    b.num = (sex == 1 ? QStringLiteral("11") : QStringLiteral("12")) + QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
    breeding.push_back(b);
    return int(breeding.size()) - 1;
}

QString World::nextKettoNum(int birthYear)
{
    const int slot = std::clamp(birthYear - (m_start.year() - 20), 0, 39);
    return QString::number(birthYear) + QStringLiteral("10") + QStringLiteral("%1").arg(++m_serial[std::size_t(slot)], 4, 10, QLatin1Char('0'));
}

Horse World::newFoal(int birthYear, Rng& rng, int sex)
{
    Horse f;
    f.kettoNum = nextKettoNum(birthYear);
    f.sex = sex > 0 ? sex : rng.chance(0.5) ? 1 : 2;
    f.birth = QDate(birthYear, rng.range(2, 5), rng.range(1, 28));
    f.sire = people.pickSire(rng);
    f.dam = m_mares[std::size_t(rng.range(0, int(m_mares.size()) - 1))];
    f.keiro = rng.chance(0.5) ? breeding[std::size_t(f.sire)].keiro : breeding[std::size_t(f.dam)].keiro;
    f.breeder = rng.range(0, int(people.breeders.size()) - 1);
    return f;
}

int World::newHorse(int birthYear, int cls, Rng& rng, int sex, int foal)
{
    // A foal of the world's crops comes into training as it was bred, named and sold.
    Horse h = foal >= 0 ? foals[std::size_t(foal)] : newFoal(birthYear, rng, sex);
    h.retired = false;
    h.twin = foal;
    h.trainer = people.pickTrainer(rng);
    h.owner = people.pickOwner(rng);
    // Named as it is registered to race.
    h.name = makeHorseName(rng, m_names, h.sex, people.owners[std::size_t(h.owner)].crown);
    // The sire passes on its quality; its number carries its surface.
    const BreedingHorse& sire = breeding[std::size_t(h.sire)];
    h.ability = rng.normal() * 0.9 + sire.quality;
    h.turf = rng.normal() + ((sire.num.right(3).toInt() % 3) - 1) * 0.5;
    // Most horses are milers and sprinters; the stayers' tail is the longer, enough of them for
    // the long races' fields, up to those who can still run the two-year-olds' 2000 m.
    const double z = rng.normal();
    h.naturalDistance = std::clamp(int(1700 + z * (z > 0 ? 560 : 450)), 1000, 2000 + kTwoYearReach) / 100 * 100;
    h.bestDistance = grownDistance(h.naturalDistance, m_year - birthYear);
    h.style = rng.range(1, 4);
    h.cls = cls;
    h.readyOn = m_start.addDays(rng.range(0, 35));
    h.touched = true;
    horses.push_back(h);
    return int(horses.size()) - 1;
}

void World::populate(const QDate& start, double scale)
{
    const auto scaled = [scale](int n) { return std::max(1, int(std::lround(n * scale))); };
    m_start = start;
    m_scale = scale;
    horses.reserve(std::size_t(scaled(40000)));
    m_year = start.year();
    Rng& rng = m_rng;
    const int y = start.year();

    people.populate(start, rng);

    // Pedigrees: founders, their offspring that became stallions and mares, and the active ones.
    for (int i = 0; i < 95; ++i)
        newBreedingHorse(i < 15 ? 1 : 2, y - rng.range(30, 40), 0, rng);
    for (int i = 0; i < 230; ++i) {
        const int b = newBreedingHorse(i < 30 ? 1 : 2, y - rng.range(19, 26), 1, rng);
        if (i < 30)
            m_damSires.push_back(b);
    }
    // The active sires by their standing: the leading ones pass on the most, the long tail less.
    std::vector<int> sires;
    for (int i = 0; i < People::kSires; ++i) {
        sires.push_back(newBreedingHorse(1, y - rng.range(8, 18), 1, rng));
        breeding.back().quality = i < People::kLeadingSires ? 0.2 - 0.4 * i / (People::kLeadingSires - 1) : -0.2 - 0.2 * rng.real();
    }
    people.setSires(sires);
    for (int i = 0, mares = scaled(2600); i < mares; ++i) {
        const int b = newBreedingHorse(2, y - rng.range(6, 18), 1, rng);
        // Mares' sires come from the older stallions and the active ones alike.
        const int sire = rng.chance(0.6) ? m_damSires[std::size_t(rng.range(0, int(m_damSires.size()) - 1))]
                                         : rng.pick(people.sires);
        if (breeding[std::size_t(sire)].birthYear < breeding[std::size_t(b)].birthYear - 3)
            breeding[std::size_t(b)].sire = sire;
        m_mares.push_back(b);
    }

    // Horses in training: crops of two to seven year olds, classes by age.
    struct Crop {
        int age, size;
        std::array<double, 6> share; // unraced, maiden, 1, 2, 3 wins, open
    };
    // The two-year-olds debut from June on: by the start, some tenths of them have run.
    const double debuted = std::clamp((start.month() - 5) / 12.0, 0.0, 0.6);
    const std::vector<Crop> crops = {
        {3, kCrop, {0.18, 0.44, 0.26, 0.07, 0.02, 0.03}}, {4, kCrop * 3 / 10, {0, 0, 0.45, 0.28, 0.15, 0.12}},
        {5, kCrop / 4, {0, 0, 0.35, 0.3, 0.2, 0.15}},    {6, kCrop / 6, {0, 0, 0.3, 0.3, 0.23, 0.17}},
        {7, kCrop / 8, {0, 0, 0.3, 0.3, 0.23, 0.17}},    {2, kCrop, {1 - debuted, debuted * 0.8, debuted * 0.2, 0, 0, 0}},
    };
    // The unraced ones debut up to their last newcomers' races, in March of their third year, some
    // of them waiting for a race already.
    const auto debutBy = [&](int age) {
        const QDate end(y + 3 - age, 3, 20);
        return rng.chance(0.4) ? 0 : end > start ? rng.range(0, int(start.daysTo(end))) : rng.range(0, 35);
    };
    for (const Crop& c : crops) {
        if (c.age == 2 && start.month() < 6)
            continue;
        const int first = int(horses.size());
        const int size = scaled(c.size);
        for (int i = 0; i < size; ++i)
            newHorse(y - c.age, 0, rng);
        if (c.age == 2)
            m_lastCropYear = y;
        // Classes by ability rank, with some luck.
        std::vector<int> order(static_cast<std::size_t>(size));
        std::iota(order.begin(), order.end(), first);
        std::vector<double> score(horses.size());
        for (int i : order)
            score[std::size_t(i)] = horses[std::size_t(i)].ability + rng.normal() * 0.3;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return score[std::size_t(a)] < score[std::size_t(b)]; });
        double acc = 0;
        std::size_t k = 0;
        for (int cls = 0; cls < 6; ++cls) {
            acc += c.share[std::size_t(cls)];
            const std::size_t upto = std::min(order.size(), std::size_t(std::lround(acc * size)));
            for (; k < upto; ++k)
                horses[std::size_t(order[k])].cls = cls;
        }
        for (; k < order.size(); ++k)
            horses[std::size_t(order[k])].cls = 5;
        // A past career that fits the class.
        for (int i : order) {
            Horse& h = horses[std::size_t(i)];
            h.jumper = c.age >= 4 && rng.chance(0.06);
            h.jumpCls = h.jumper && rng.chance(0.4) ? 5 : 0;
            if (h.cls == 0) {
                h.readyOn = start.addDays(debutBy(c.age));
                continue;
            }
            pastRuns(h, start, rng);
            // A good open horse has a leading rider, as its owner engaged when it rose to the class.
            const int tozai = people.trainers[std::size_t(h.trainer)].tozai;
            h.mainJockey = h.cls == 5 && !h.jumper && engagesLeader(h, rng) ? people.leadingRider(tozai, h.ability, start, bookOf(h.ability), rng)
                                                                            : people.pickJockey(h.jumper, h.ability, tozai, rng);
            // Racing already: half of them ready on the first day, the others within four weeks.
            h.readyOn = start.addDays(rng.chance(0.5) ? 0 : rng.range(1, 28));
            if (rng.chance(0.12)) {
                h.sold = true;
                h.saleDate = QDate(h.birth.year() + 1, 7, rng.range(10, 20));
                h.salePrice = qint64(rng.range(3, 120)) * 1000000;
            }
        }
    }
    addRacedBreeding(y, rng);
    addCourseRecords(y, rng);
    m_foalCrop = scaled(kFoalCrop);
    addFoalCrop(y - 1, rng);
    addFoalCrop(y, rng);
}

void World::visitingStables(const QDate& day)
{
    // Local and overseas stables run a few horses here, ready to race when they come.
    const std::vector<Person>& trainers = people.trainers;
    for (int t = 0; t < int(trainers.size()); ++t) {
        if (!trainers[std::size_t(t)].guest() || trainers[std::size_t(t)].frozen())
            continue;
        for (int n = trainers[std::size_t(t)].tozai == 3 ? 3 : 1, tries = 0; n > 0 && tries < 10000; ++tries) {
            Horse& h = horses[std::size_t(m_rng.range(0, int(horses.size()) - 1))];
            if (h.cls >= 3 && !h.jumper && !h.retired && !h.outsider && people.stable(h.trainer) && h.readyOn <= day.addDays(7)) {
                h.trainer = t;
                h.mainJockey = -1; // its rider here is engaged race by race
                h.readyOn = std::max(h.readyOn, day);
                h.touched = true;
                --n;
            }
        }
    }
}

void World::pastRuns(Horse& h, const QDate& until, Rng& rng, bool local)
{
    // The debut: from July of its second year, or in the first half of its third; then about six
    // runs a year, enough of them for the wins its class took. Runs in local racing count
    // elsewhere, and none over jumps.
    const int by = h.birth.year();
    QDate debut = rng.chance(0.65) ? QDate(by + 2, rng.range(7, 12), rng.range(1, 28)) : QDate(by + 3, rng.range(1, 5), rng.range(1, 28));
    if (debut > until.addDays(-30))
        debut = std::max(QDate(by + 2, 6, 1), until.addDays(-rng.range(30, 90)));
    int wins = h.cls <= 1 ? 0 : h.cls - 1;
    if (h.cls == 5)
        wins += rng.range(0, 2);
    const int jumps = h.jumper && !local ? rng.range(2, 5) : 0;
    const int span = int(debut.daysTo(until.addDays(-14)));
    const int n = std::max({wins + jumps + 1, int(std::lround(span / 60.0 * (0.8 + 0.4 * rng.real()))), 1});
    // The flat runs that it won: spread over its career, the class rising with each.
    std::vector<bool> won(std::size_t(n - jumps), false);
    for (int k = 0; k < wins;) {
        const int at = rng.range(0, int(won.size()) - 1);
        if (!won[std::size_t(at)]) {
            won[std::size_t(at)] = true;
            ++k;
        }
    }
    const int jumpWin = h.jumpCls == 5 && jumps > 0 ? rng.range(n - jumps, n - 1) : -1;
    int level = 1; // maidens, then the class its wins lift it to
    for (int r = 0; r < n; ++r) {
        QDate d = debut.addDays(qint64(span) * r / std::max(1, n - 1));
        d = d.addDays(6 - d.dayOfWeek() + (rng.chance(0.5) ? 1 : 0));
        const Surface surface = r >= n - jumps ? Surface::Jump : h.turf + rng.normal() * 0.5 > 0 ? Surface::Turf : Surface::Dirt;
        // A racecourse of that day's meetings that has such a course.
        std::vector<int> at;
        for (const MeetingDay& m : meetings(d))
            if (!coursesOf(m.jyo.toInt(), surface).empty())
                at.push_back(m.jyo.toInt());
        for (int k = 3; at.empty() && k <= 10; ++k)
            at.push_back(k);
        const int jyo = at[std::size_t(rng.range(0, int(at.size()) - 1))];
        const std::vector<CourseDef>& list = coursesOf(jyo, surface);
        // The course nearest its best distance of those its age and class may run.
        const int age = h.age(d);
        const int syubetu = age <= 2 ? 11 : age == 3 && d.month() <= 6 ? 12 : 13;
        const auto misfit = [&](const CourseDef& c) {
            return std::abs(c.kyori - h.bestDistance) + (distanceFits(surface, syubetu, r == 0 ? 0 : level, u' ', c.kyori) ? 0 : 100000);
        };
        const CourseDef& c = *std::min_element(list.begin(), list.end(), [&](const CourseDef& a, const CourseDef& b) { return misfit(a) < misfit(b); });
        int place;
        qint64 first;
        if (surface == Surface::Jump) {
            place = r == jumpWin ? 1 : rng.range(2, 12);
            first = r > jumpWin && jumpWin >= 0 ? 220000 : 80000;
        } else {
            const bool win = r < int(won.size()) && won[std::size_t(r)];
            place = win ? 1 : rng.chance(0.35) ? rng.range(2, 5) : rng.range(6, 16);
            first = classPrize(r == 0 ? 0 : level);
            if (win && !local && level == 5 && h.ability > 1.0 && rng.chance(0.5)) {
                first = rng.chance(0.7) ? 400000 : 600000;
                ++h.gradedWins;
            }
            if (win) {
                h.wins += !local;
                level = std::min(5, level + 1);
            }
        }
        const int going = rng.chance(0.8) ? 1 : 1 + rng.range(1, 3);
        if (local)
            h.elsewhere.add(place);
        else
            addStart(h, place, surface, jyo, c.track, c.kyori, going, placePrize(first, place));
        ++h.styles[std::size_t(h.style - 1)];
        ++h.starts;
        noteRun(h, d, surface, c.kyori);
    }
    h.lastWeight = h.sex == 2 ? rng.range(420, 480) : rng.range(450, 520);
    h.readyOn = std::max(h.readyOn, h.lastRun.addDays(rng.range(14, 49)));
}

void World::addRacedBreeding(int y, Rng& rng)
{
    // Stallions and mares bred here, with their racing careers behind them.
    for (BreedingHorse& b : breeding) {
        if (b.imported || b.sire < 0 || b.birthYear < y - 25 || !rng.chance(b.sex == 1 ? 0.7 : 0.1))
            continue;
        Horse h;
        h.kettoNum = nextKettoNum(b.birthYear);
        h.name = b.name;
        h.sex = b.sex;
        h.birth = QDate(b.birthYear, rng.range(2, 5), rng.range(1, 28));
        h.keiro = b.keiro;
        h.sire = b.sire;
        h.dam = b.dam;
        h.trainer = people.pickTrainer(rng);
        h.owner = people.pickOwner(rng);
        h.breeder = rng.range(0, int(people.breeders.size()) - 1);
        h.turf = rng.normal();
        h.bestDistance = h.naturalDistance = std::clamp(int(1800 + rng.normal() * 400), 1000, 3200) / 100 * 100;
        h.style = rng.range(1, 4);
        // Stallions were good racehorses; mares may have won less.
        h.ability = b.sex == 1 ? 1.0 + 0.5 * rng.normal() : 0.5 * rng.normal();
        h.cls = b.sex == 1 ? 5 : rng.range(2, 5);
        h.retired = true;
        h.retiredOn = QDate(std::min(b.birthYear + rng.range(4, 6), y - 1), 12, rng.range(1, 27));
        pastRuns(h, h.retiredOn, rng);
        h.touched = true;
        b.kettoNum = h.kettoNum;
        horses.push_back(h);
    }
}

void World::addFoalCrop(int birthYear, Rng& rng)
{
    for (int i = 0; i < m_foalCrop; ++i) {
        Horse f = newFoal(birthYear, rng);
        f.retired = true;
        if (rng.chance(0.3)) {
            f.sold = true;
            f.saleDate = rng.chance(0.4) ? QDate(birthYear + 1, 8, rng.range(18, 24)) : QDate(birthYear, 7, rng.range(8, 14));
            // Bought in by the breeder now and then: a price of 0.
            f.salePrice = rng.chance(0.05) ? 0 : qint64(rng.range(5, 300)) * 100000;
        }
        foals.push_back(f);
    }
}

void World::pastHolder(CourseRecord& rec, int age, const std::vector<int>& raced, Rng& rng)
{
    const int born = rec.date.year() - age;
    // Now and then a horse that went to stud after its racing days.
    std::vector<int> fit;
    for (int i : raced) {
        const Horse& h = horses[std::size_t(i)];
        if (h.birth.year() == born && h.retiredOn > rec.date)
            fit.push_back(i);
    }
    if (!fit.empty() && rng.chance(0.6)) {
        rec.horse = rng.pick(fit);
    } else {
        rec.pastSex = rng.range(1, 2);
        rec.pastHorse = makeHorseName(rng, m_names, rec.pastSex);
        // The oldest holders may come without a number; the others' numbers are nobody's here.
        if (age == 2 || rec.date.year() >= m_year - 8 || rng.chance(0.6))
            rec.pastKetto = QString::number(born) + QStringLiteral("10")
                + QStringLiteral("%1").arg(9000 + int(records.size()) % 1000, 4, 10, QLatin1Char('0'));
    }
    // A jockey riding then, or one of long ago who has no record here.
    if (rng.chance(0.8)) {
        for (int tries = 0; tries < 50 && rec.jockey < 0; ++tries) {
            const int j = rng.range(0, int(people.jockeys.size()) - 1);
            if (!people.jockeys[std::size_t(j)].guest() && people.jockeys[std::size_t(j)].licence < rec.date)
                rec.jockey = j;
        }
    }
    if (rec.jockey < 0)
        rec.pastJockey = makePersonName(rng);
    rec.futan = age == 2 ? 540 : rng.range(54, 58) * 10;
}

void World::addCourseRecords(int y, Rng& rng)
{
    std::vector<int> raced;
    for (int i = 0; i < int(horses.size()); ++i)
        if (horses[std::size_t(i)].retiredOn.isValid())
            raced.push_back(i);
    // A race day of the racecourse in those years (from month `fromMonth`) whose race key no
    // record of the racecourse holds yet; raceNum 0 picks a race number.
    const auto place = [&](CourseRecord& rec, int fromYear, int toYear, int fromMonth, int raceNum) {
        for (;;) {
            const int year = rng.range(fromYear, toYear);
            std::vector<std::pair<QDate, MeetingDay>> days;
            for (QDate d = QDate(year, fromMonth, 1); d.year() == year; d = d.addDays(1))
                if (d.dayOfWeek() >= 6)
                    for (const MeetingDay& m : meetings(d))
                        if (m.jyo == rec.jyo)
                            days.push_back({d, m});
            if (days.empty())
                continue;
            const auto& [d, m] = days[std::size_t(rng.range(0, int(days.size()) - 1))];
            rec.raceNum = raceNum > 0 ? raceNum : rng.range(1, 12);
            if (std::any_of(records.begin(), records.end(), [&, d = d](const CourseRecord& o) {
                    return o.jyo == rec.jyo && o.date == d && o.raceNum == rec.raceNum;
                }))
                continue;
            rec.date = d;
            rec.kaiji = m.kaiji;
            rec.nichiji = m.nichiji;
            return;
        }
    };
    // Course records by age group: three-year-olds and up on every course, two-year-olds on the
    // shorter flat courses; some kinds of record other than a plain record time.
    for (int jyo = 1; jyo <= 10; ++jyo) {
        const Venue& v = venue(jyo);
        for (Surface s : {Surface::Turf, Surface::Dirt, Surface::Jump}) {
            for (const CourseDef& c : s == Surface::Turf ? v.turf : s == Surface::Dirt ? v.dirt : v.jump) {
                for (const bool two : {false, true}) {
                    if (two && (s == Surface::Jump || c.kyori > 2000 || !rng.chance(0.7)))
                        continue;
                    CourseRecord rec;
                    rec.jyo = jyoCode(jyo);
                    rec.surface = s;
                    rec.kyori = c.kyori;
                    rec.track = c.track;
                    rec.twoYear = two;
                    rec.syubetu = two ? 11 : s == Surface::Jump ? 18 : 13;
                    const double margin = two ? 0.6 : s == Surface::Jump ? 1.2 : 1.8;
                    rec.time = int(std::lround(baseTime(s, c.kyori, 5, 1) - 0.5 * margin * c.kyori / 1600.0 * 10));
                    const double k = rng.real();
                    rec.kind = two && k < 0.2 ? '1' : k < 0.05 ? '3' : k < 0.08 ? '4' : '2';
                    place(rec, y - 12, y - 1, two ? 6 : 1, 0);
                    // The name of the special race run there that day, if it was one.
                    const SpecialRace* named = calendar.special(rec.date, jyo, rec.raceNum);
                    if (named && named->track == c.track && named->kyori == c.kyori && (named->syubetu == 11) == two)
                        rec.hondai = named->name.name;
                    pastHolder(rec, two ? 2 : rng.range(3, 6), raced, rng);
                    rec.tenko = rng.chance(0.8) ? 1 : 2;
                    records.push_back(rec);
                }
            }
        }
    }
    // Race records of the G1 races, on their day of a past year: one or two at the race's course,
    // and for a few races a newer one from a year it was run at another racecourse of its weekend.
    const auto onDay = [&](CourseRecord& rec, const SpecialRace& g, int year, int jyo) {
        rec.date = Calendar::dayOf(g, year);
        rec.jyo = jyoCode(jyo);
        rec.raceNum = 11;
        for (const MeetingDay& m : meetings(rec.date)) {
            if (m.jyo == rec.jyo) {
                rec.kaiji = m.kaiji;
                rec.nichiji = m.nichiji;
            }
        }
    };
    for (const SpecialRace& g : calendar.specialRaces()) {
        if (g.grade != u'A')
            continue;
        CourseRecord rec;
        rec.info = '2';
        rec.surface = g.surface;
        rec.kyori = g.kyori;
        rec.track = g.track;
        rec.twoYear = g.syubetu == 11;
        rec.syubetu = g.syubetu;
        rec.tokuNum = g.tokuNum;
        rec.grade = u'A';
        rec.hondai = g.name.name;
        const int age = g.syubetu == 11 ? 2 : g.syubetu == 12 ? 3 : 0;
        const int base = int(std::lround(baseTime(rec.surface, g.kyori, 5, 1) - 0.5 * 1.5 * g.kyori / 1600.0 * 10));
        const int n = rng.range(1, 2);
        for (int k = 0; k < n; ++k) {
            CourseRecord r = rec;
            r.time = base - 3 * k;
            onDay(r, g, k == 0 ? rng.range(y - 12, y - 7) : rng.range(y - 6, y - 3), g.jyo);
            pastHolder(r, age > 0 ? age : rng.range(3, 6), raced, rng);
            records.push_back(r);
        }
        if (!rng.chance(0.2))
            continue;
        const int year = rng.range(y - 2, y - 1);
        for (const MeetingDay& m : meetings(Calendar::dayOf(g, year))) {
            const int jyo = m.jyo.toInt();
            const auto& courses = coursesOf(jyo, g.surface);
            const auto c = std::find_if(courses.begin(), courses.end(), [&](const CourseDef& d) { return d.kyori == g.kyori; });
            if (jyo == g.jyo || c == courses.end())
                continue;
            CourseRecord r = rec;
            r.track = c->track;
            r.time = base + 5;
            onDay(r, g, year, jyo);
            pastHolder(r, age > 0 ? age : rng.range(3, 6), raced, rng);
            records.push_back(r);
            break;
        }
    }
}

std::vector<int> World::bookOf(double ability) const
{
    std::vector<int> book(people.jockeys.size(), 0);
    for (const Horse& h : horses)
        if (h.cls == 5 && !h.retired && !h.jumper && h.mainJockey >= 0 && h.ability >= ability - 0.25)
            ++book[std::size_t(h.mainJockey)];
    return book;
}

bool World::reaches(const Horse& h, const Race& r, bool stretch)
{
    // The age only where it decides: most horses of a field's search are far from its distance.
    // Every run stays within the reach of a two-year-old from where its aptitude began; a
    // stretched one may go that far.
    const int off = std::abs(r.kyori - h.bestDistance);
    if ((!stretch && off > kTwoYearReach) || std::abs(r.kyori - h.naturalDistance) > kTwoYearReach)
        return false;
    if (!stretch && off > kDistanceReach) {
        const int age = h.age(r.date);
        if (off > (age >= 4 ? kDistanceReach : age == 3 ? kThreeYearReach : kTwoYearReach))
            return false;
    }
    // From four, the runs of a year stay within twice the reach of each other.
    return h.seasonKyori[0] == 0 || std::max(h.seasonKyori[1], r.kyori) - std::min(h.seasonKyori[0], r.kyori) <= 2 * kDistanceReach
        || h.age(r.date) < 4;
}

bool World::eligible(const Horse& h, const Race& r, bool stretch, bool early) const
{
    const bool ready = h.readyOn <= r.date || (early && h.lastRun.isValid() && h.lastRun.daysTo(r.date) >= kShortestRest);
    return !h.retired && !h.entered && ready && (r.surface == Surface::Jump || reaches(h, r, stretch)) && couldEnter(h, r);
}

bool World::couldEnter(const Horse& h, const Race& r) const
{
    const int age = h.age(r.date);
    const bool jump = r.surface == Surface::Jump;
    if (jump != h.jumper)
        return false;
    switch (r.syubetu) {
    case 11: if (age != 2) return false; break;
    case 12: if (age != 3) return false; break;
    case 13: case 18: if (age < 3) return false; break;
    default: if (age < 4) return false; break;
    }
    if (r.kigo.size() >= 2 && r.kigo[1] == u'2' && h.sex != 2)
        return false;
    if (jump)
        return r.cls == 5 ? h.jumpCls == 5 : h.jumpCls == 0;
    if (r.jyoken == u"701")
        return h.cls == 0;
    if (r.jyoken == u"703")
        return h.cls <= 1;
    // Open races also take the winners among two- and three-year-olds, who have few open races
    // of their own.
    if (r.cls == 5)
        return h.cls == 5 || ((r.syubetu == 11 || r.syubetu == 12) && h.cls >= 2);
    return h.cls == r.cls;
}

void World::fillField(Race& race, Rng& rng, int want)
{
    std::vector<int> pool;
    std::vector<double> weight;
    const bool turf = race.surface == Surface::Turf;
    const bool maidens = race.jyoken == u"703";
    // The newcomers' races of the season: from June to March.
    const bool debutSeason = race.date.month() >= 6 || race.date.month() <= 3;
    const bool graded = isGraded(race);
    const int side = homeSide(race.jyo.toInt());
    // A winner keeps to the surface it ran on this year: one at home on both now and then
    // switches, any other only to make up a short field; a maiden is still looking for its own.
    const auto switches = [&](const Horse& h) {
        return race.surface != Surface::Jump && h.cls >= 2 && h.seasonKyori[0] > 0 && h.lastSurface != race.surface;
    };
    const int jyo = race.jyo.toInt();
    const auto appeal = [&](const Horse& h) {
        double w = 1.0;
        if (race.surface != Surface::Jump)
            w = std::exp(-std::abs(race.kyori - h.bestDistance) / 350.0) * (turf ? sigmoid(1.5 * h.turf) : sigmoid(-1.5 * h.turf))
                * (switches(h) ? kSurfaceSwitch : 1.0);
        // A stable runs its horses on its own side and sends them across for the graded races;
        // both sides go north in the summer.
        const int tozai = people.trainers[std::size_t(h.trainer)].tozai;
        if (side > 0 && tozai <= 2 && tozai != side)
            w *= graded ? kAwayGraded : kAway;
        w *= 1.0 + std::clamp(int(h.readyOn.daysTo(race.date)), 0, 60) / 40.0;
        if (race.grade != u' ' && race.grade != u'E')
            w *= std::exp(1.5 * h.ability);
        // Unraced horses wait for the newcomers' races of their season; a champion leaves the
        // ordinary graded races to the others.
        if (maidens && h.cls == 0 && debutSeason)
            w *= 0.05;
        if (h.g1Wins > 0 && (race.grade == u'B' || race.grade == u'C'))
            w *= race.grade == u'C' ? 0.03 : 0.3;
        // A horse runs where its main jockey rides that day; one that has raced without one
        // (a visitor's) finds a rider wherever it runs.
        if (h.mainJockey >= 0 ? m_ridesAt[std::size_t(h.mainJockey)] == jyo : h.cls > 0)
            w *= kFollowJockey;
        return w;
    };
    // A horse's G2s, G3s and other open races are chosen, mostly, where its main jockey can ride it.
    const bool stakes = race.grade == u'B' || race.grade == u'C' || (race.cls == 5 && race.grade != u'A' && race.surface != Surface::Jump);
    for (int i : m_active) {
        const Horse& h = horses[std::size_t(i)];
        if (!eligible(h, race) || (switches(h) && std::abs(h.turf) >= kVersatile))
            continue;
        if (stakes && h.mainJockey >= 0 && m_ridesAt[std::size_t(h.mainJockey)] != jyo && rng.chance(0.7))
            continue;
        pool.push_back(i);
        weight.push_back(appeal(h));
    }
    // Too few horses of this kind: horses that could run in the race as `as` describes it come
    // up to make ten to twelve (a G1's full field), drawn by their appeal; with `toJumps` they
    // turn to jumping.
    const int runUpTo = race.grade == u'A' || stayers(race) ? want : std::min(want, rng.range(10, 12));
    const auto runUp = [&](const Race& as, bool toJumps, bool stretch, bool early = false) {
        if (int(pool.size()) >= runUpTo)
            return;
        std::vector<int> c;
        std::vector<double> w;
        for (int i : m_active) {
            if (eligible(horses[std::size_t(i)], as, stretch, early) && std::find(pool.begin(), pool.end(), i) == pool.end()) {
                c.push_back(i);
                w.push_back(appeal(horses[std::size_t(i)]));
            }
        }
        while (int(pool.size()) < runUpTo && !c.empty()) {
            const std::size_t k = std::size_t(rng.weighted(w));
            Horse& h = horses[std::size_t(c[k])];
            if (toJumps) {
                h.jumper = true;
                h.jumpCls = 0;
            }
            pool.push_back(c[k]);
            weight.push_back(w[k]);
            c.erase(c.begin() + qsizetype(k));
            w.erase(w.begin() + qsizetype(k));
        }
    };
    // Horses of the classes below run up, the nearest class first (a class named without a
    // condition code, so that only the class counts), and when still short, horses of those
    // classes stretch to the distance; a jump race takes jump maidens, then flat horses of the
    // lower classes, stayers, that turn to jumping. Their careers are all in the races run. A G1
    // and an open race for three-year-olds and up take winners only: flat horses that won a race,
    // over jumps horses that won a jump race; the young horses' other open races take maidens
    // too.
    if (int(pool.size()) < runUpTo && (race.surface == Surface::Jump ? !graded : race.cls > 1)) {
        Race as = race;
        as.jyoken.clear();
        if (race.surface == Surface::Jump) {
            if (race.cls == 5) {
                as.cls = 1;
                runUp(as, false, false);
            }
            as.surface = Surface::Turf;
            as.kyori = 2400;
            as.syubetu = race.syubetu == 19 ? 14 : 13;
            for (as.cls = 1; as.cls <= 2; ++as.cls)
                runUp(as, true, false);
        } else {
            const bool young = race.syubetu == 11 || race.syubetu == 12;
            const int lowest = race.cls == 5 && (!young || race.grade == u'A') ? 2 : 1;
            for (const bool stretch : {false, true})
                for (as.cls = std::min(race.cls, 5) - (stretch ? 0 : 1); as.cls >= lowest; --as.cls)
                    runUp(as, false, stretch);
            // Few horses keep to long races all year: by December a stayers' race has few that
            // are ready and may run so far this season, and its stayers resting come back for it.
            if (stayers(race))
                for (as.cls = std::min(race.cls, 5); as.cls >= lowest; --as.cls)
                    runUp(as, false, true, true);
        }
    }
    // Still too few: horses new to the feed fill the field, those of a class coming in from local
    // racing with the careers there that brought them to it; a graded or open flat race is of
    // horses that have run here, its field may be short (but not a match race).
    const bool fillies = race.kigo.size() >= 2 && race.kigo[1] == u'2';
    const std::size_t least = (graded || (race.cls == 5 && race.surface != Surface::Jump)) && pool.size() >= 5 ? 0 : 8;
    while (pool.size() < least) {
        const int age = race.syubetu == 11 ? 2 : race.syubetu == 12 ? 3 : rng.range(race.syubetu == 14 || race.syubetu == 19 ? 4 : 3, 5);
        int cls = race.cls <= 1 ? 0 : race.cls;
        if (race.surface == Surface::Jump)
            cls = rng.range(1, 2);
        else if (cls == 5 && age <= 3)
            cls = 2;
        const int i = newHorse(race.date.year() - age, cls, rng, fillies ? 2 : 0);
        Horse& h = horses[std::size_t(i)];
        h.jumper = race.surface == Surface::Jump;
        h.jumpCls = race.surface == Surface::Jump && race.cls == 5 ? 5 : 0;
        if (!h.jumper)
            h.bestDistance = h.naturalDistance = std::max(1000, race.kyori + rng.range(-3, 3) * 100);
        if (h.cls > 0)
            pastRuns(h, race.date.addDays(-14), rng, true);
        h.readyOn = race.date;
        pool.push_back(i);
        weight.push_back(1.0);
    }
    want = std::min<int>(want, int(pool.size()));
    std::vector<int> mains(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i)
        mains[i] = horses[std::size_t(pool[i])].mainJockey;
    for (int n = 0; n < want; ++n) {
        const int k = rng.weighted(weight);
        Runner r;
        r.horse = pool[std::size_t(k)];
        horses[std::size_t(r.horse)].entered = true;
        race.runners.push_back(r);
        weight[std::size_t(k)] = 0;
        // A jockey rides one of his horses in a race: his other horses go to other races.
        const int main = mains[std::size_t(k)];
        if (main >= 0)
            for (std::size_t i = 0; i < pool.size(); ++i)
                if (mains[i] == main)
                    weight[i] /= kFollowJockey;
    }
}

std::vector<Race> World::programme(const QDate& day, Rng& rng)
{
    std::vector<Race> races;
    const std::vector<MeetingDay> ms = meetings(day);
    if (ms.empty())
        return races;
    const int month = day.month();
    const bool sunday = day.dayOfWeek() == 7;
    m_active.clear();
    for (int i = 0; i < int(horses.size()); ++i)
        if (!horses[std::size_t(i)].retired)
            m_active.push_back(i);
    // Every jockey rides at one racecourse a day.
    std::vector<std::vector<int>> jockeyPool = people.bookings(day, ms);
    m_ridesAt.assign(people.jockeys.size(), 0);
    for (std::size_t m = 0; m < ms.size(); ++m)
        for (int j : jockeyPool[m])
            m_ridesAt[std::size_t(j)] = ms[m].jyo.toInt();
    const int youngAge = month <= 6 ? 12 : 11;
    const int older = month <= 5 ? 14 : 13;
    for (std::size_t m = 0; m < ms.size(); ++m) {
        const int jyo = ms[m].jyo.toInt();
        const Venue& v = venue(jyo);
        for (int rn = 1; rn <= 12; ++rn) {
            Race r;
            r.date = day;
            r.jyo = ms[m].jyo;
            r.kaiji = ms[m].kaiji;
            r.nichiji = ms[m].nichiji;
            r.raceNum = rn;
            r.hasso = [&] {
                const int minutes = 9 * 60 + 50 + int(m) * 10 + (rn - 1) * 30 + (rn >= 6 ? 20 : 0);
                return minutes / 60 * 100 + minutes % 60;
            }();
            bool fillies = false;
            const SpecialRace* g = calendar.special(day, jyo, rn);
            const bool named = g != nullptr;
            if (g) {
                r.grade = g->grade;
                r.tokuNum = g->tokuNum;
                r.name = g->name;
                r.surface = g->surface;
                r.kyori = g->kyori;
                r.track = g->track;
                r.syubetu = g->syubetu;
                r.jyuryo = g->jyuryo;
                r.cls = g->cls;
                fillies = g->fillies;
            } else {
                // The ordinary races; races 9 to 11 and the open jump races are special races.
                switch (rn) {
                case 1: case 2: case 3:
                    r.syubetu = month >= 9 || (month >= 7 && rn == 1) ? 11 : 12;
                    r.jyoken = QStringLiteral("703");
                    r.cls = 1;
                    break;
                case 4: {
                    // The maidens' jump race of a Saturday at a racecourse with a jump course, but
                    // on the days of its open jump race: a day has one or two jump races there.
                    const SpecialRace* open = calendar.special(day, jyo, 8);
                    if (!sunday && !v.jump.empty() && !(open && open->surface == Surface::Jump && !isGraded(*open))) {
                        r.surface = Surface::Jump;
                        r.syubetu = month <= 5 ? 19 : 18;
                    } else {
                        r.syubetu = youngAge;
                    }
                    r.jyoken = QStringLiteral("703");
                    r.cls = 1;
                    break;
                }
                case 5:
                    // Newcomers from June, at the two main racecourses in January and February and at
                    // the main one in March.
                    if (month >= 6 || (month <= 2 && m < 2) || (month == 3 && m == 0)) {
                        r.syubetu = month >= 6 ? 11 : 12;
                        r.jyoken = QStringLiteral("701");
                        r.cls = 0;
                    } else {
                        r.syubetu = 12;
                        r.jyoken = QStringLiteral("703");
                        r.cls = 1;
                    }
                    break;
                case 6:
                    r.syubetu = month <= 6 ? 12 : older;
                    r.cls = 2;
                    break;
                default:
                    // Until May the older horses are few: races of the three-year-olds' first win
                    // class in their place, and more of the first win class than of the second.
                    r.syubetu = rn != 7 && month <= 5 && rng.chance(0.4) ? 12 : older;
                    r.cls = rn == 7 || r.syubetu == 12 || rng.chance(month <= 5 ? 0.7 : 0.5) ? 2 : 3;
                    break;
                }
                // Course: maidens and lower classes run more often on dirt.
                if (r.surface != Surface::Jump)
                    r.surface = rng.chance(rn <= 3 ? 0.35 : 0.55) ? Surface::Turf : Surface::Dirt;
                const CourseDef& c = raceCourse(jyo, r.surface, r.syubetu, r.cls, r.grade, rng);
                r.kyori = c.kyori;
                r.track = c.track;
                fillies = r.surface != Surface::Jump && rng.chance(0.1);
                // Weight rules: by age (and season), or by age and the horse's record.
                r.jyuryo = r.surface != Surface::Jump && (r.syubetu == 11 || r.syubetu == 12) ? 3 : 4;
            }
            if (r.jyoken.isEmpty())
                r.jyoken = r.cls == 5 ? QStringLiteral("999") : QStringLiteral("%1").arg(r.cls == 2 ? 5 : r.cls == 3 ? 10 : 16, 3, 10, QLatin1Char('0'));
            const bool young = r.syubetu == 11 || r.syubetu == 12;
            r.kigo = (r.grade == u'A' || r.grade == u'B' ? QStringLiteral("N") : young ? QStringLiteral("0") : QStringLiteral("A"))
                + (fillies ? QStringLiteral("2") : QStringLiteral("0")) + (named ? QStringLiteral("0") : QStringLiteral("1"));
            setPrizes(r, winnerPrize(r));
            races.push_back(std::move(r));
        }
    }
    // The graded races are entered first, the G1s first of all: the horses are aimed at them.
    // Each race draws from a stream of its own, whatever the order.
    std::vector<std::size_t> order(races.size());
    std::vector<Rng> raceRngs;
    for (std::size_t k = 0; k < races.size(); ++k) {
        order[k] = k;
        raceRngs.emplace_back(rng.fork(k));
    }
    const auto rank = [](const Race& r) { return !isGraded(r) ? 2 : r.grade == u'A' ? 0 : 1; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(races[a]) < rank(races[b]); });
    const auto fill = [&](std::size_t k) {
        Race& r = races[k];
        Rng& raceRng = raceRngs[k];
        const Venue& v = venue(r.jyo.toInt());
        // Full fields for the graded races, but the stayers' of ten to sixteen; newcomers' races of
        // ten to sixteen, maidens' of twelve and more, jump races of nine to fourteen.
        const int want = r.surface == Surface::Jump ? raceRng.range(9, 14)
            : r.cls == 0 ? raceRng.range(10, std::min(16, v.maxRunners))
            : r.grade == u'A' ? v.maxRunners
            : stayers(r) ? raceRng.range(10, 16)
            : r.grade == u'B' || r.grade == u'C' ? raceRng.range(v.maxRunners - 4, v.maxRunners)
                                                   : raceRng.range(std::min(r.cls == 1 ? 12 : 10, v.maxRunners), v.maxRunners);
        fillField(r, raceRng, want);
    };
    const auto graded = std::partition_point(order.begin(), order.end(), [&](std::size_t k) { return rank(races[k]) < 2; });
    for (auto at = order.begin(); at != graded; ++at)
        fill(*at);
    travelToGraded(races, {order.begin(), graded}, ms, jockeyPool);
    for (const std::size_t k : order) {
        Race& r = races[k];
        Rng& raceRng = raceRngs[k];
        if (rank(r) == 2)
            fill(k);
        // The better horses, as their owners and trainers see them, get the better jockeys;
        // in a graded race they see them the more clearly.
        std::vector<double> quality;
        const double seen = isGraded(r) ? 0.3 : 1.2;
        for (const Runner& run : r.runners) {
            const Horse& h = horses[std::size_t(run.horse)];
            quality.push_back(h.ability + growth(h.age(day), month) + raceRng.normal() * seen);
        }
        people.chooseRiders(r, jockeyPool[k / 12], horses, quality, raceRng); // twelve races a meeting
    }
    return races;
}

void World::travelToGraded(const std::vector<Race>& races, std::span<const std::size_t> graded, const std::vector<MeetingDay>& ms,
                           std::vector<std::vector<int>>& pools)
{
    // The riders of a G1's meeting stay for it; the others ride their horses' graded races where
    // they are run, the G1s' first, each the first he is found for.
    std::vector<bool> held(people.jockeys.size(), false);
    for (const std::size_t k : graded)
        if (races[k].grade == u'A')
            for (const int j : pools[k / 12])
                held[std::size_t(j)] = true;
    for (const std::size_t k : graded) {
        const Race& r = races[k];
        if (r.surface == Surface::Jump)
            continue;
        const int jyo = r.jyo.toInt();
        for (const Runner& run : r.runners) {
            const int j = horses[std::size_t(run.horse)].mainJockey;
            if (j < 0 || held[std::size_t(j)] || m_ridesAt[std::size_t(j)] == 0 || people.jockeys[std::size_t(j)].jumps)
                continue;
            // A rider of a main racecourse's full book leaves it for a G3 only at another of them.
            if (r.grade == u'C' && mainRacecourse(m_ridesAt[std::size_t(j)]) && !mainRacecourse(jyo))
                continue;
            held[std::size_t(j)] = true;
            if (m_ridesAt[std::size_t(j)] == jyo)
                continue;
            for (std::size_t m = 0; m < ms.size(); ++m)
                if (ms[m].jyo.toInt() == m_ridesAt[std::size_t(j)])
                    std::erase(pools[m], j);
            pools[k / 12].push_back(j);
            m_ridesAt[std::size_t(j)] = jyo;
        }
    }
}

bool World::specialRace(const QDate& day, Rng& rng, Race& r)
{
    struct Special {
        int month, week, dow;
        const char* jyo;
        char kind;
        int kyori, track;
        bool turf;
    };
    static const Special specials[] = {
        {1, 4, 3, "44", 'A', 2000, 24, false}, {3, 3, 6, "C7", 'B', 2410, 11, true},
        {5, 0, 3, "43", 'A', 1600, 23, false}, {6, 4, 3, "44", 'A', 2000, 24, false},
        {7, 1, 3, "45", 'A', 2100, 23, false}, {9, 3, 3, "50", 'A', 1870, 24, false},
        {10, 0, 7, "A8", 'B', 2400, 17, true},  {11, 0, 3, "48", 'A', 1500, 24, false},
        {11, 0, 6, "A4", 'B', 2000, 23, false}, {12, 1, 7, "G0", 'B', 2000, 17, true},
    };
    for (const Special& s : specials) {
        const std::size_t index = std::size_t(&s - specials);
        if (day.month() != s.month || (day.day() - 1) / 7 != s.week || day.dayOfWeek() != s.dow)
            continue;
        r = Race();
        r.date = day;
        r.jyo = QString::fromLatin1(s.jyo);
        r.kind = s.kind;
        r.kaiji = s.kind == 'A' ? rng.range(1, 15) : 0;
        r.nichiji = s.kind == 'A' ? rng.range(1, 5) : 0;
        r.raceNum = s.kind == 'A' ? 11 : rng.range(7, 10);
        r.syubetu = 13;
        r.cls = 5;
        r.jyoken = s.kind == 'A' ? QStringLiteral("000") : QStringLiteral("999");
        r.grade = u'A';
        r.kyori = s.kyori;
        r.track = s.track;
        r.surface = s.turf ? Surface::Turf : Surface::Dirt;
        r.jyuryo = 4;
        r.kigo = QStringLiteral("N00");
        r.hasso = s.kind == 'A' ? 2010 : 2330 - 60 * rng.range(0, 4);
        r.name = calendar.abroadNames()[index];
        r.tokuNum = 0;
        setPrizes(r, s.kind == 'A' ? 800000 : 3000000);
        // A few central horses of the open class, the rest local or foreign horses.
        for (int i = 0; i < int(horses.size()) && r.runners.size() < 4; ++i) {
            Horse& h = horses[std::size_t(i)];
            if (h.cls == 5 && !h.jumper && !h.retired && !h.entered && h.readyOn <= day && h.age(day) >= 4
                && (h.turf > 0) == s.turf && reaches(h, r) && rng.chance(0.3)) {
                Runner run;
                run.horse = i;
                h.entered = true;
                r.runners.push_back(run);
            }
        }
        // The local or foreign horses come from stables of their own kind.
        std::vector<int> stables;
        for (int t = 0; t < int(people.trainers.size()); ++t)
            if (people.trainers[std::size_t(t)].tozai == (s.kind == 'A' ? 3 : 4) && !people.trainers[std::size_t(t)].frozen())
                stables.push_back(t);
        const int outsiders = rng.range(7, 11);
        for (int k = 0; k < outsiders; ++k) {
            const int i = newHorse(day.year() - rng.range(4, 6), 5, rng);
            Horse& h = horses[std::size_t(i)];
            h.retired = true; // never entered again
            h.outsider = true;
            h.touched = false;
            if (s.kind == 'B')
                h.kettoNum = QStringLiteral("0000000000");
            h.ability += 1.2;
            h.turf = s.turf ? 1 : -1;
            h.trainer = rng.pick(stables);
            Runner run;
            run.horse = i;
            r.runners.push_back(run);
        }
        std::vector<int> pool;
        for (int j = 0; j < int(people.jockeys.size()); ++j)
            if (people.jockeys[std::size_t(j)].rides(day))
                pool.push_back(j);
        people.chooseRiders(r, pool, horses, {}, rng);
        return true;
    }
    return false;
}

int World::weightForAge(const Race& race, const Horse& h)
{
    const int age = h.age(race.date);
    // By age: two-year-olds, three-year-olds among themselves, three-year-olds among their elders
    // (more from October), older horses, jumpers; fillies and mares less.
    int kg;
    if (race.surface == Surface::Jump)
        kg = age == 3 ? 58 : 60;
    else if (race.syubetu == 11)
        kg = 55;
    else if (race.syubetu == 12)
        kg = 57;
    else if (age == 3)
        kg = race.date.month() >= 10 ? 56 : 55;
    else
        kg = 58;
    if (h.sex == 2)
        kg -= race.syubetu == 11 ? 1 : 2;
    return kg * 10;
}

int World::assignedWeight(const Race& race, const Horse& h, double handicapMean) const
{
    const int age = h.age(race.date);
    const int tenths = weightForAge(race, h);
    switch (race.jyuryo) {
    case 1: {
        // The handicapper's weights: by merit around 55 kg, in half kilograms from 48 to 59 kg.
        const double merit = h.ability + growth(age, race.date.month()) - handicapMean;
        return std::clamp(int(std::lround((55 + 2.5 * merit) * 2)) * 5, 480, 590);
    }
    case 2: {
        // Over jumps up to three kilograms more for the wins; on the flat a kilogram below the set
        // weights, up to two more for graded wins (and a big purse), three-year-olds one.
        if (race.surface == Surface::Jump)
            return tenths + 10 * std::min(h.career.jump.c[0] / 2, 3);
        const int extra = h.gradedWins + h.g1Wins + (h.career.prize >= 2000000 ? 1 : 0);
        return tenths - 10 + 10 * std::min(extra, age <= 3 ? 1 : 2);
    }
    default:
        return tenths;
    }
}

int World::carried(const Race& race, int assigned, int jockey) const
{
    // An apprentice's allowance, in ordinary flat races that are not handicaps.
    const int minarai = people.jockeys[std::size_t(jockey)].minarai;
    const bool applies = race.tokuNum == 0 && race.surface != Surface::Jump && race.jyuryo != 1;
    return applies ? assigned - 10 * minarai : assigned;
}

void World::draw(Race& race, Rng& rng)
{
    // Draw, weights carried, body weights.
    const int n = int(race.runners.size());
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    for (int i = n - 1; i > 0; --i)
        std::swap(order[std::size_t(i)], order[std::size_t(rng.range(0, i))]);
    for (int i = 0; i < n; ++i) {
        Runner& r = race.runners[std::size_t(order[std::size_t(i)])];
        if (r.umaban == 0)
            r.umaban = i + 1;
    }
    std::sort(race.runners.begin(), race.runners.end(), [](const Runner& a, const Runner& b) { return a.umaban < b.umaban; });
    double handicapMean = 0;
    for (const Runner& r : race.runners) {
        const Horse& h = horses[std::size_t(r.horse)];
        handicapMean += (h.ability + growth(h.age(race.date), race.date.month())) / n;
    }
    for (Runner& r : race.runners) {
        Horse& h = horses[std::size_t(r.horse)];
        r.wakuban = wakubanOf(r.umaban, n);
        r.assigned = assignedWeight(race, h, handicapMean);
        r.futan = carried(race, r.assigned, r.jockey);
        r.futanBefore = r.jockeyBefore >= 0 ? carried(race, r.assigned, r.jockeyBefore) : 0;
        r.debut = h.lastWeight == 0;
        const int w = r.debut ? (h.sex == 2 ? rng.range(410, 480) : rng.range(440, 520)) : h.lastWeight + rng.range(-8, 10) / 2 * 2;
        r.weight = w;
        r.weightDiff = r.debut ? 0 : w - h.lastWeight;
        r.style = std::clamp(h.style + (rng.chance(0.2) ? rng.range(-1, 1) : 0), 1, 4);
    }
    expect(race);
}

void World::run(Race& race, Rng& rng)
{
    expect(race);
    setOdds(race, rng);
    settle(race);
    // The horses and people after the race; the tallies count races of the ten racecourses.
    const bool central = race.kind == ' ';
    const int jyo = central ? race.jyo.toInt() : 0;
    const bool graded = isGraded(race);
    for (Runner& r : race.runners) {
        Horse& h = horses[std::size_t(r.horse)];
        h.entered = false;
        if (r.scratch != 0) {
            h.readyOn = race.date.addDays(rng.range(7, 21));
            continue;
        }
        if (race.cancelled) {
            h.readyOn = race.date.addDays(7);
            continue;
        }
        h.lastWeight = r.weight;
        noteRun(h, race.date, race.surface, race.kyori);
        // The open class's horses rest longer between their races.
        h.readyOn = race.date.addDays(h.cls == 5 ? rng.range(21, 56) : rng.range(14, 42));
        h.touched = true;
        ++h.starts;
        ++h.styles[std::size_t(r.style - 1)];
        if (h.cls == 0)
            h.cls = 1;
        if (rng.chance(0.015)) {
            h.retired = true;
            h.retiredOn = race.date;
        }
        if (!central) {
            h.elsewhere.add(r.place);
            continue;
        }
        addStart(h, r.place, race.surface, jyo, race.track, race.kyori, std::clamp(race.going(), 1, 4), r.prize);
        // A horse retires on its eleventh win here: careers end before twenty wins.
        if (r.place == 1 && h.career.flat.c[0] + h.career.jump.c[0] >= kMostWins) {
            h.retired = true;
            h.retiredOn = race.date;
        }
        bool opened = false; // won its way into the open class
        if (r.place == 1) {
            // A win lifts the horse a class; an open race's winner is an open horse.
            if (race.surface == Surface::Jump) {
                h.jumpCls = 5;
            } else {
                ++h.wins;
                h.gradedWins += graded;
                h.g1Wins += race.grade == u'A';
                const int cls = race.cls == 5 ? 5 : std::min(5, std::max(h.cls, levelOf(race)) + 1);
                opened = h.cls < 5 && cls == 5;
                h.cls = cls;
            }
        }
        // The rider of its debut becomes its main jockey, as does the next one when he is not
        // of the race's kind or has left; another who rode it takes over now and then, the more
        // likely when he won on it and is the better rider. A visiting rider rides it once.
        Person& jockey = people.jockeys[std::size_t(r.jockey)];
        jockey.wins += r.place == 1;
        const Person* main = h.mainJockey < 0 ? nullptr : &people.jockeys[std::size_t(h.mainJockey)];
        if (!jockey.guest()
            && (!main || !main->rides(race.date) || main->jumps != (race.surface == Surface::Jump)
                || (&jockey != main && rng.chance((r.place == 1 ? 0.2 : 0.03) * (jockey.riding(race.date) > main->riding(race.date) ? 2 : 1)))))
            h.mainJockey = r.jockey;
        // A good horse that wins its way into the open class is worth a leading rider: its owner
        // engages one of its side's.
        if (const int tozai = people.trainers[std::size_t(h.trainer)].tozai; opened && tozai <= 2 && engagesLeader(h, rng))
            h.mainJockey = people.leadingRider(tozai, h.ability, race.date, bookOf(h.ability), rng);
        for (Person* p : {&jockey, &people.trainers[std::size_t(h.trainer)]}) {
            p->touched = true;
            p->thisYear.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
            p->career.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
            addSplits(*p, race.surface, jyo, race.kyori, r.place);
            if (r.place == 1 && graded) {
                p->gradedWins.push_back({race.date, race.jyo, race.kaiji, race.nichiji, race.raceNum, race.starters(),
                                         race.name.name, race.name.short10, race.name.short6, race.name.short3, race.grade, r.horse});
            }
        }
        Owner& o = people.owners[std::size_t(h.owner)];
        Breeder& b = people.breeders[std::size_t(h.breeder)];
        o.touched = b.touched = true;
        o.thisYear.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
        o.career.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
        b.thisYear.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
        b.career.add(r.place, race.surface, jyo, race.kyori, r.prize, 0);
    }
}

void World::expect(Race& race)
{
    for (Runner& r : race.runners) {
        const Horse& h = horses[std::size_t(r.horse)];
        double apt = 0;
        if (race.surface == Surface::Turf)
            apt = 0.35 * h.turf;
        else if (race.surface == Surface::Dirt)
            apt = -0.35 * h.turf;
        apt -= 0.5 * std::abs(race.kyori - h.bestDistance) / 1000.0;
        // Each kilogram carried above the weight for age slows a horse, one below helps it: what
        // the handicaps and special weights are for.
        const double weight = kWeightEffect * (r.futan - weightForAge(race, h)) / 10.0;
        r.expected = h.ability + apt + growth(h.age(race.date), race.date.month()) + people.jockeys[std::size_t(r.jockey)].riding(race.date)
            + people.trainers[std::size_t(h.trainer)].skill - weight;
    }
}

void World::setOdds(Race& race, Rng& rng)
{
    // What the public expects of each runner, with its own errors.
    std::vector<double> q(race.runners.size(), 0.0);
    double total = 0;
    for (std::size_t i = 0; i < race.runners.size(); ++i) {
        const Runner& r = race.runners[i];
        if (r.scratch != 0)
            continue;
        q[i] = std::exp(1.2 * (r.expected + rng.normal() * 0.3));
        total += q[i];
    }
    // The public spreads some money over every runner whatever it thinks of it.
    const int starters = race.starters();
    for (double& x : q)
        if (x > 0)
            x = 0.97 * x + 0.03 * total / starters;
    for (std::size_t i = 0; i < q.size(); ++i) {
        Runner& r = race.runners[i];
        r.oddsWin = r.scratch != 0 ? 0 : int(std::clamp(0.8 / (q[i] / total) * 10, 10.0, 9999.0));
    }
    std::vector<int> idx;
    for (int i = 0; i < int(race.runners.size()); ++i)
        if (race.runners[std::size_t(i)].scratch == 0)
            idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return race.runners[std::size_t(a)].oddsWin < race.runners[std::size_t(b)].oddsWin; });
    for (std::size_t k = 0; k < idx.size(); ++k)
        race.runners[std::size_t(idx[k])].ninki = int(k) + 1;
}

void World::settle(Race& race)
{
    Rng rng(race.date.toJulianDay() * 131 + race.raceNum * 7 + race.jyo.at(0).unicode() * 3 + race.jyo.at(1).unicode());
    if (race.cancelled)
        return;
    const int going = race.going();
    const double t0 = baseTime(race.surface, race.kyori, 2, going) / 10.0; // seconds at ability 0
    std::vector<int> live;
    for (int i = 0; i < int(race.runners.size()); ++i) {
        Runner& r = race.runners[std::size_t(i)];
        if (r.scratch != 0)
            continue;
        r.perf = r.expected + rng.normal() * 0.85;
        r.exact = t0 - 0.5 * r.perf * race.kyori / 1600.0;
        live.push_back(i);
    }
    std::sort(live.begin(), live.end(), [&](int a, int b) { return race.runners[std::size_t(a)].exact < race.runners[std::size_t(b)].exact; });
    const double winner = race.runners[std::size_t(live.front())].exact;
    int prevTime = 0;
    double prevExact = winner;
    const bool jump = race.surface == Surface::Jump;
    const double l3base = jump ? 13.2 * 3 : race.surface == Surface::Turf ? 34.6 + (race.kyori - 1600) / 1600.0 * 0.9
                                                                         : 37.4 + (race.kyori - 1800) / 1800.0 * 0.8;
    double t4min = 1e9;
    std::vector<double> t4(race.runners.size(), 0.0);
    for (std::size_t k = 0; k < live.size(); ++k) {
        Runner& r = race.runners[std::size_t(live[k])];
        r.place = int(k) + 1;
        r.time = std::max(prevTime, int(std::lround(r.exact * 10)));
        prevTime = r.time;
        // Margin to the horse in front, in lengths of about 0.17 seconds.
        const double lengths = (r.exact - prevExact) / 0.17;
        prevExact = r.exact;
        static const struct {
            double upTo;
            const char* code;
        } margins[] = {{0.06, "H  "}, {0.12, "A  "}, {0.3, "K  "}, {0.62, " 12"}, {0.87, " 34"}, {1.12, "1  "},
                       {1.37, "114"}, {1.62, "112"}, {1.87, "134"}, {2.25, "2  "}, {2.75, "212"}, {3.25, "3  "},
                       {3.75, "312"}, {4.5, "4  "}, {5.5, "5  "}, {6.5, "6  "}, {7.5, "7  "}, {8.5, "8  "},
                       {9.5, "9  "}, {1e9, "T  "}};
        if (k == 0)
            r.margin = "   ";
        else
            for (const auto& m : margins)
                if (lengths < m.upTo) {
                    r.margin = m.code;
                    break;
                }
        const double styleBias = (r.style - 2.5) * -0.35;
        const double l3 = l3base + styleBias + rng.normal() * 0.35 + 0.45 * (r.exact - winner);
        t4[std::size_t(live[k])] = r.exact - l3;
        t4min = std::min(t4min, t4[std::size_t(live[k])]);
    }
    // Positions at the corners from the gaps at the last 600 m, earlier corners by running style.
    const int corners = race.kyori <= 1400 ? 2 : 4;
    std::vector<std::array<double, 4>> gap(race.runners.size());
    for (int i : live) {
        Runner& r = race.runners[std::size_t(i)];
        const double g4 = t4[std::size_t(i)] - t4min;
        r.last3 = int(std::lround((r.exact - t4[std::size_t(i)]) * 10));
        r.last4 = r.last3 + int(std::lround((jump ? 13.5 : 11.9 + rng.normal() * 0.2) * 10));
        for (int c = 0; c < 4; ++c)
            gap[std::size_t(i)][std::size_t(c)] = g4 * (0.55 + 0.15 * c) + (r.style - 1) * 0.35 * (3 - c) / 3.0 + rng.normal() * 0.15;
    }
    for (int c = 0; c < 4; ++c) {
        const int cornerNo = c + 1;
        if (corners == 2 && cornerNo <= 2)
            continue;
        std::vector<int> at = live;
        std::sort(at.begin(), at.end(), [&](int a, int b) { return gap[std::size_t(a)][std::size_t(c)] < gap[std::size_t(b)][std::size_t(c)]; });
        for (std::size_t k = 0; k < at.size(); ++k)
            race.runners[std::size_t(at[k])].corner[std::size_t(c)] = int(k) + 1;
    }
    // Laps of 200 m (the first one shorter when the distance asks it), summing to the winner's time.
    const Runner& first = race.runners[std::size_t(live.front())];
    race.laps.clear();
    if (!jump) {
        const int laps = (race.kyori + 199) / 200;
        const int firstLen = race.kyori - 200 * (laps - 1);
        const int l3 = std::clamp(first.time - int(std::lround(t4min * 10)), 330, 420);
        std::vector<int> last = {l3 / 3 + rng.range(-2, 0), l3 / 3 + rng.range(-2, 1)};
        last.push_back(l3 - last[0] - last[1]);
        const int middle = first.time - l3;
        const int mids = laps - 3;
        std::vector<double> w(static_cast<std::size_t>(mids));
        for (int i = 0; i < mids; ++i)
            w[std::size_t(i)] = (i == 0 ? firstLen / 200.0 * 1.04 : 1.0) + rng.normal() * 0.01;
        const double wsum = std::accumulate(w.begin(), w.end(), 0.0);
        int used = 0;
        for (int i = 0; i < mids; ++i) {
            const int lap = i == mids - 1 ? middle - used : int(std::lround(middle * w[std::size_t(i)] / wsum));
            race.laps.push_back(lap);
            used += lap;
        }
        race.laps.insert(race.laps.end(), last.begin(), last.end());
    }
    // Course record.
    for (std::size_t k = 0; k < records.size(); ++k) {
        CourseRecord& rec = records[k];
        if (race.kind == ' ' && rec.info == '1' && rec.jyo == race.jyo && rec.surface == race.surface && rec.kyori == race.kyori
            && rec.track == race.track && rec.twoYear == (race.syubetu == 11) && first.time < rec.time) {
            race.recordUp = true;
            rec.kind = '2';
            rec.time = first.time;
            rec.date = race.date;
            rec.raceNum = race.raceNum;
            rec.kaiji = race.kaiji;
            rec.nichiji = race.nichiji;
            rec.horse = first.horse;
            rec.jockey = first.jockey;
            rec.futan = first.futan;
            rec.syubetu = race.syubetu;
            rec.tokuNum = race.tokuNum;
            rec.grade = race.grade;
            rec.hondai = race.name.name;
            rec.tenko = race.tenko;
            rec.baba = going;
            newRecords.push_back(int(k));
        }
    }
    // Prize money.
    for (int i : live) {
        Runner& r = race.runners[std::size_t(i)];
        r.prize = r.place <= 5 ? race.honsyokin[std::size_t(r.place - 1)] : 0;
    }
}

void World::upkeep(const QDate& day)
{
    Rng rng(m_rng.fork(quint64(day.toJulianDay())));
    if (day.year() != m_year) {
        m_year = day.year();
        for (Horse& h : horses) {
            // Maidens leave at four, but a quarter of them who stay a year to run up in the first
            // win class (the only races left to them); the others the more the older and the more
            // they won; the champions go to stud at four or five.
            const int age = h.age(day);
            const int wins = h.career.flat.c[0] + h.career.jump.c[0];
            const double leaves = std::max(0.12 + 0.06 * std::max(0, age - 5) + 0.05 * std::max(0, wins - 3),
                                           h.g1Wins == 0 ? 0.0 : age >= 5 ? 0.7 : 0.35);
            const bool maidenLeaves = age >= 4 && h.cls <= 1 && !h.jumper && (h.cls == 0 || age >= 5 || !rng.chance(0.25));
            if (!h.retired && (age >= 8 || maidenLeaves || rng.chance(leaves))) {
                h.retired = true;
                h.retiredOn = day;
                h.touched = !h.outsider;
            }
            h.seasonKyori = {}; // none of the new year's runs yet
            // A young stayer steps up to its age's distances; between seasons its trainer may
            // move a flat horse a step up or down in distance.
            if (h.naturalDistance > grownDistance(h.naturalDistance, age - 1))
                h.bestDistance = grownDistance(h.naturalDistance, age);
            if (!h.retired && !h.jumper && rng.chance(0.35)) {
                const int to = h.bestDistance + (rng.chance(0.5) ? kDistanceStep : -kDistanceStep);
                if (std::abs(to - h.naturalDistance) <= kDistanceMoves && to >= 1000)
                    h.bestDistance = to;
            }
        }
        // A new year's tallies: every record is made again.
        for (std::vector<Person>* group : {&people.jockeys, &people.trainers}) {
            for (Person& p : *group) {
                if (p.frozen())
                    continue;
                p.lastYear = p.thisYear;
                p.thisYear = Tally();
                p.touched = true;
            }
        }
        addFoalCrop(m_year, rng);
        for (Owner& o : people.owners) {
            o.thisYear = Tally();
            o.touched = true;
        }
        for (Breeder& b : people.breeders) {
            b.thisYear = Tally();
            b.touched = true;
        }
    }
    // The jockeys' spring, and the apprentices' allowances for the coming races.
    people.jockeysYear(day, rng);
    people.setClaims(day);
    // Trainers who reached their retirement hand their stables over, with the apprentices.
    for (const auto& [from, to] : people.retireTrainers(day, rng)) {
        for (Horse& h : horses) {
            if (!h.retired && h.trainer == from) {
                h.trainer = to;
                h.touched = true;
            }
        }
        for (Person& j : people.jockeys) {
            if (j.trainer == from && !j.frozen()) {
                j.trainer = to;
                j.touched = true;
            }
        }
    }
    // The new two-year-olds come in at the start of June: the foals of their crop that go into
    // training, then horses bred elsewhere up to the crop's size; their debuts spread up to March.
    if (day.month() >= 6 && m_lastCropYear != day.year()) {
        m_lastCropYear = day.year();
        const int born = day.year() - 2;
        const auto comeIn = [&](int foal) {
            const int k = newHorse(born, 0, rng, 0, foal);
            horses[std::size_t(k)].readyOn = day.addDays(rng.chance(0.12) ? 0 : rng.range(0, 290));
        };
        int n = std::max(1, int(std::lround(kCrop * m_scale)));
        for (int i = 0; i < int(foals.size()) && n > 0; ++i) {
            if (foals[std::size_t(i)].birth.year() == born && rng.chance(kFoalsThatRace)) {
                comeIn(i);
                --n;
            }
        }
        for (; n > 0; --n)
            comeIn(-1);
    }
}

} // namespace jvgen
