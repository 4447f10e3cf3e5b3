#pragma once
// The feed checker's records and its one class; its checks live in a file per family.

#include "check.h"

#include "calendar.h"
#include "names.h"
#include "platform/cp932.h"
#include "store/breeder.h"
#include "store/breeding.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/odds.h"
#include "store/payout.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/race.h"
#include "store/rectime.h"
#include "store/runner.h"
#include "store/training.h"
#include "store/win5.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <vector>
namespace jvgen {

// A namespace of its own: the checker's records, runners and horses are not the model's.
namespace feedcheck {

// A record as delivered: its two-letter type, then the line the layouts describe, then CR LF.
struct Rec {
    QByteArrayView b;
    QByteArrayView type() const { return b.first(2); }
    QByteArrayView at(const Field& f, int index = 0) const
    {
        const int p = f.posAt(index);
        if (p <= 0 || p + 1 + f.width > b.size())
            return {};
        return b.sliced(p + 1, f.width);
    }
    int makeDate() const;
};

// A number of digits, blanks around allowed; anything else is -1.
inline qint64 num(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v = v.first(v.size() - 1);
    if (v.isEmpty())
        return -1;
    qint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

inline int Rec::makeDate() const
{
    return b.size() > 11 ? int(num(b.sliced(3, 8))) : -1;
}

inline QByteArray trimmed(QByteArrayView v)
{
    return v.toByteArray().trimmed();
}

inline QDate dateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// The six placing counts of a count field (digits per count).
inline std::array<qint64, 6> counts(QByteArrayView v, int digits)
{
    std::array<qint64, 6> c{};
    for (int k = 0; k < 6 && (k + 1) * digits <= v.size(); ++k)
        c[std::size_t(k)] = std::max<qint64>(0, num(v.sliced(k * digits, digits)));
    return c;
}

inline qint64 total(const std::array<qint64, 6>& c)
{
    return c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
}

// The months a racecourse races in (1 札幌 .. 10 小倉); a weekend counts in its Saturday's month.
inline bool inSeason(int jyo, int yyyymmdd)
{
    const int month = saturdayOf(dateOf(yyyymmdd)).month();
    static const std::vector<int> months[10] = {
        {6, 7, 8, 9}, {6, 7}, {4, 7, 11}, {4, 5, 7, 8, 9, 10}, {1, 2, 4, 5, 6, 10, 11},
        {1, 3, 4, 9, 10, 12}, {1, 3, 6, 7, 9, 12}, {1, 2, 4, 5, 10, 11}, {3, 4, 6, 9, 12}, {1, 2, 7, 8},
    };
    const auto& m = months[jyo - 1];
    return std::find(m.begin(), m.end(), month) != m.end();
}

inline Surface surfaceOf(int track)
{
    return track >= 51 ? Surface::Jump : track >= 23 ? Surface::Dirt : Surface::Turf;
}

// The graded races: G1 to G3 on the flat (A, B, C) and over jumps (F, G, H).
inline bool isGraded(QChar grade)
{
    return QStringLiteral("ABCFGH").contains(grade);
}

inline bool courseExists(int jyo, int track, int kyori)
{
    for (const CourseDef& c : coursesOf(jyo, surfaceOf(track)))
        if (c.kyori == kyori && c.track == track)
            return true;
    return false;
}

// The weight a runner is given by age and sex (kg), before the rule of its race adds to it.
inline int weightForAge(int syubetu, int age, bool female, int month, bool jump)
{
    int kg;
    if (jump)
        kg = age == 3 ? 58 : 60;
    else if (syubetu == 11)
        kg = 55;
    else if (syubetu == 12)
        kg = 57;
    else
        kg = age == 3 ? (month >= 10 ? 56 : 55) : 58;
    return kg - (female ? (syubetu == 11 ? 1 : 2) : 0);
}

// An apprentice's allowance in kg by the MinaraiCD.
inline int allowance(int minarai)
{
    static const int kg[] = {0, 1, 2, 3, 2, 4};
    return minarai >= 0 && minarai <= 5 ? kg[minarai] : 0;
}

// Class level of a race by its condition: 0 newcomers and maidens, 1..3 the win classes, 4 open.
inline int levelOf(QByteArrayView jyoken)
{
    const qint64 j = num(jyoken);
    return j == 701 || j == 703 ? 0 : j == 5 ? 1 : j == 10 ? 2 : j == 16 ? 3 : 4;
}

// One entry of an odds block: combination, odds (tenths), upper odds of a range, popularity.
struct Entry {
    QByteArray kumi;
    qint64 odds = 0, high = 0, ninki = 0;
};

// The entries of an odds block with odds; widths: combination, odds, [upper odds,] popularity.
inline std::vector<Entry> entries(const Rec& r, const Field& f, std::initializer_list<int> widths)
{
    std::vector<Entry> out;
    for (int i = 0; i < f.count; ++i) {
        const QByteArrayView e = r.at(f, i);
        if (e.isEmpty() || num(e.first(2)) <= 0)
            continue;
        std::array<QByteArrayView, 4> parts;
        std::size_t n = 0;
        int at = 0;
        for (int w : widths) {
            parts[n++] = e.sliced(at, w);
            at += w;
        }
        Entry x;
        x.kumi = parts[0].toByteArray();
        x.odds = num(parts[1]);
        x.high = n == 4 ? num(parts[2]) : x.odds;
        x.ninki = num(parts[n - 1]);
        if (x.odds > 0)
            out.push_back(x);
    }
    return out;
}

// A book holds its take-out unless odds stand at their floor of 1.0 or their ceiling.
inline bool bounded(const std::vector<Entry>& v, qint64 ceiling)
{
    return std::any_of(v.begin(), v.end(), [&](const Entry& e) { return e.odds <= 10 || e.odds >= ceiling; });
}

struct FeedFile {
    QString path, spec, key, stamp;
    bool realTime = false;
};

struct Runner {
    int umaban = 0, place = 0, odds = 0, ninki = 0, futan = 0, minarai = 0, barei = 0, sex = 0, scratch = 0, tozai = 0;
    qint64 prize = 0;
    QByteArray ketto, jockey, trainer;
};

// A race's final records.
struct RaceRecs {
    QByteArray ra, hr, o[6];
    std::map<int, QByteArray> se; // by horse number
};

struct RaceInfo {
    int date = 0, jyo = 0, kaiji = 0, nichiji = 0, raceNum = 0, kyori = 0, track = 0, starters = 0;
    QChar grade;
    QByteArray hondai, key;
};

// A race of the ten racecourses as last delivered, run or still to come.
struct ProgRace {
    QByteArray key, hondai;
    int date = 0, jyo = 0, syubetu = 0, level = 0, kyori = 0, track = 0;
    QChar grade;
    qint64 longRuns = 0; // runs over 2000 m that its runners' cards count
    std::vector<QByteArray> runners; // of a graded or open race: the horses that run
};

struct Run {
    int date = 0, level = 0;
    bool central = true, flat = true, won = false;
    qint64 prize = 0, ck = -1;
    QByteArray key;
    int kyori = 0;
    QChar grade = u' ';
    bool turf = false;
    int jockey = 0; // the rider's code
};

struct Horse {
    int makeDate = -1, birthYear = 0, delDate = 0, raceCount = 0;
    qint64 prize = 0, prizeJump = 0, syutoku = 0, added = 0;
    bool deleted = false;
    std::array<qint64, 6> sogo{}, chuo{}; // placings in every race and in the central ones
    QByteArray sire;                      // breeding number
    QByteArray owner, ownerName;          // code, and the name as the record carries it
};

// A horse's starts delivered: placings in every race and in the central ones, the first and the
// last day, and whether the first start was its debut (no weight change on its runner line).
struct Career {
    std::array<qint64, 6> all{}, central{};
    int first = 0, last = 0;
    bool debut = false;
};

// A jockey's or trainer's rides in the feed, by year: counts flat and over jumps, first ride.
struct Rides {
    std::map<int, std::array<std::array<qint64, 6>, 2>> byYear;
    std::map<int, std::array<int, 11>> atCourse; // by year: rides at racecourse 1..10
    std::map<int, int> gradedWins, lastDay;       // by year
    int first = 0, last = 0;
    std::set<int> days;          // the days of the rides
    std::vector<int> winDays;    // a day per win
    std::map<int, std::array<int, 2>> claims; // by a weekend's Saturday: the apprentice's code of its lines (-1 for two), the lines
};

// Per year, the most wins of one person and whose they are.
inline std::map<int, std::pair<qint64, QByteArray>> leaders(const std::map<QByteArray, Rides>& rides)
{
    std::map<int, std::pair<qint64, QByteArray>> leader;
    for (const auto& [code, r] : rides)
        for (const auto& [year, c] : r.byYear)
            leader[year] = std::max(leader[year], std::pair{c[0][0] + c[1][0], code});
    return leader;
}

// A year's leading persons by their wins, the first `n` (or fewer), the most first.
inline std::vector<std::pair<qint64, QByteArray>> leading(const std::map<QByteArray, Rides>& rides, int year, std::size_t n)
{
    std::vector<std::pair<qint64, QByteArray>> wins;
    for (const auto& [code, r] : rides)
        if (const auto y = r.byYear.find(year); y != r.byYear.end())
            wins.push_back({y->second[0][0] + y->second[1][0], code});
    n = std::min(n, wins.size());
    std::partial_sort(wins.begin(), wins.begin() + std::ptrdiff_t(n), wins.end(), std::greater<>());
    wins.resize(n);
    return wins;
}

// Field sizes of the central races run, by month (yyyymm) and kind of race.
struct FieldSizes {
    enum Kind { Debut, Maiden, Other, Jump, Kinds };
    struct Tally {
        int races = 0, small = 0; // small: of eight starters or fewer
        qint64 starters = 0;
        void add(const Tally& t) { races += t.races, small += t.small, starters += t.starters; }
    };
    std::map<int, std::array<Tally, Kinds>> byMonth;
    void add(int month, int kind, int starters)
    {
        Tally& t = byMonth[month][std::size_t(kind)];
        ++t.races;
        t.small += starters <= 8;
        t.starters += starters;
    }
};

// Where the stables' horses ran in a year, by training centre (1 美浦, 2 栗東): starts at their own
// side's racecourses and at the other's, outside the summer meetings and in them (札幌 and 函館,
// shared by both, aside), and in graded races; per racecourse its runners of its side's centre
// and the others.
struct StableSides {
    std::array<std::array<qint64, 2>, 3> season{}, summer{}, graded{}; // home, away
    std::array<std::array<qint64, 2>, 11> course{};
};

class Checker {
public:
    explicit Checker(const QString& dir) : m_dir(QDir(dir).absolutePath() + u'/') {}
    CheckReport run();

private:
    void fail(const char* invariant, const QString& what);
    bool read(const FeedFile& f, const std::function<void(const Rec&)>& each);
    void generic(const FeedFile& f, const Rec& r);
    void master(const Rec& r);
    void raceDay(const std::vector<FeedFile>& files);
    void race(const QByteArray& key, const RaceRecs& recs, const std::map<QByteArray, qint64>& ck);
    void odds(const QByteArray& key, const RaceRecs& recs, const std::vector<Runner>& runners);
    void popularity(const QString& where, const std::vector<Entry>& v, const char* market);
    std::map<int, qint64> winMarket(const QString& where, const std::vector<Entry>& wins, const std::vector<Entry>& places,
                                    const std::vector<Runner>& runners);
    void combinations(const QString& where, const RaceRecs& recs, const std::map<int, qint64>& winOdds);
    void weights(const QByteArray& key, const Rec& ra, const std::vector<Runner>& runners);
    void horses();
    void people(const std::map<QByteArray, QByteArray>& latest, const std::map<QByteArray, Rides>& rides, const char* who);
    void calendar();
    void programmeDay(const std::map<QByteArray, RaceRecs>& races, const std::map<QByteArray, qint64>& longRuns);
    void programme();
    void win5();
    void figures();
    // The WIN5 days, their combinations and the days without a winning ticket.
    void win5Days();
    // A counted start of a race's runner: its race's winner, its horse's career.
    void countStart(const QByteArray& key, int date, bool central, const Runner& r, const Rec& se);
    void careers();
    void leadingTrainers();
    // Horse names that suit the sex, sale names without a year.
    void names(const Rec& r);
    // A horse's name: katakana words without a number, of one horse only.
    void horseName(const QString& name, const QByteArray& horse, QByteArrayView type);
    // Fields of real size by month and kind of race.
    void fieldSizes();
    // Careers within what real horses reach: wins, earnings, the distances run.
    void careerBounds();
    // Jump races ridden by jump jockeys; the flat's leading riders on the flat.
    void riders();
    // One name to one active person of each kind.
    void peopleNames();
    // Where a year's leading jockeys ride and what they win; careers within real records.
    void leadingRiders();
    // Trainers retire at seventy.
    void trainerAges();
    // Jump races as real race days hold them.
    void jumpProgramme();
    // A few leading sires and a long tail.
    void sires();
    // Owners named at real length, one way on every line.
    void owners();
    void ownerOnLine(QByteArrayView code, QByteArrayView name, bool runner);
    // Foals unnamed until they are registered to race.
    void foals();
    // Graded races of horses that have run here, those for three-year-olds and up of winners, as
    // are the open races for them; the stayers' graded races run every year.
    void gradedFields();
    // Whether the feed holds every start a horse made here: its record counts no more.
    bool wholeHere(const QByteArray& ketto) const;
    // Whether a horse had not run here before a day, its starts here known.
    bool firstStartAt(const QByteArray& ketto, int date) const;
    // Whether a horse had won no race of its kind (flat or jumps) here before a day, its career
    // known from its debut, or had not run here.
    bool maidenAt(const QByteArray& ketto, int date, bool flat) const;
    // First starts here: newcomers' and maiden races at two and three.
    void firstStarts();
    // Stables racing on their own side, travelling for the graded races and the summer.
    void stableSides();
    // The graded programme over the year's racecourses, East and West.
    void gradedSpread();
    // A horse keeps its main jockey, in the graded races too; the card of the last G1 shows the
    // pairs' past runs.
    void mainJockeys();
    // The year's leading jockeys ride in the G1s of the days they ride.
    void g1Riders();
    // Jockeys licensed each spring, retiring, and claiming an allowance by their wins.
    void jockeyCareers();
    // Whether the feed holds the year from its first race day on (there is no racing up to the
    // fourth of January).
    bool covered(int year) const { return m_firstStamp < QString::number(year) + QStringLiteral("0105000000"); }
    // Whether it holds the whole year's results.
    bool wholeYear(int year) const { return covered(year) && m_lastResult >= year * 10000 + 1228; }

    QString m_dir;
    CheckReport m_report;
    QString m_moment, m_firstStamp; // the newest and the oldest stamp of the data files
    QByteArray m_buffer;
    // Masters, the latest of each.
    std::map<QByteArray, Horse> m_horses;
    std::map<QByteArray, QByteArray> m_ks, m_ch;
    std::vector<std::pair<int, int>> m_rcDates; // course records: racecourse, date
    // What the race files hold.
    std::vector<RaceInfo> m_races;
    std::vector<ProgRace> m_programme;
    std::map<QByteArray, std::vector<Run>> m_runs;
    std::map<QByteArray, Rides> m_jockeyRides, m_trainerRides;
    std::map<int, QByteArray> m_win5; // by date, the final record
    FieldSizes m_fields;
    std::array<int, 5> m_heaviest{}; // the most a flat runner carried, by weight kind
    std::map<QString, QByteArray> m_horseNames; // name: the horse it names
    std::set<QByteArray> m_numbered;            // horses with a number in the name
    std::map<QByteArray, QString> m_ownerNames, m_breederNames; // code: name, the latest
    int m_feedStart = 0;               // the day of the first delivery of the masters
    int m_firstResult = 0;             // the first day of central results
    std::map<QByteArray, int> m_winners; // race key: the winner's horse number
    std::map<QByteArray, Career> m_careers;
    std::size_t m_win5Sales = 0;      // different sales over the weeks
    int m_win5Carries = 0;            // weeks that carried over
    std::vector<double> m_placeRatio;
    int m_lastResult = 0;
    int m_results = 0, m_central = 0;
    std::map<QByteArray, QByteArray> m_ownerListNames; // owner code: the name its master gives the lists
    struct OwnerUse {
        QByteArray name;                // as its first runner line or horse record has it
        int otherwise = 0, runnerLines = 0; // lines naming it otherwise than the owner master
    };
    std::map<QByteArray, OwnerUse> m_ownerLines;
    std::map<QByteArray, std::pair<int, bool>> m_sold; // horse: the year of its sale, whether as a foal
    std::set<QByteArray> m_named;      // horses with a name record
    std::map<int, StableSides> m_sides; // by year
    std::vector<std::pair<int, std::vector<QByteArray>>> m_g1s; // flat G1s run: day, the riders
    std::pair<QByteArray, std::map<int, QByteArray>> m_lastG1;   // the last flat G1 on the programme: key, runner lines
    std::map<int, std::map<QByteArray, std::array<int, 2>>> m_ownerYears; // by year, per owner: starts, wins
};

inline int ymdOf(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

} // namespace feedcheck
} // namespace jvgen
