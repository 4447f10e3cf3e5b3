#pragma once
// The synthetic racing world: horses with pedigrees and careers, the people around them, and races
// whose entries, weights carried and results follow from the calendar and the horses' abilities.
#include "calendar.h"
#include "names.h"
#include "people.h"
#include "rng.h"
#include "tally.h"

#include <QDate>
#include <QString>

#include <array>
#include <span>
#include <vector>

namespace jvgen {

struct BreedingHorse {
    QString num;     // ten-digit breeding number
    QString kettoNum; // racing registration number, empty for imported horses
    HorseName name;
    int sex = 1; // 1 stallion, 2 mare
    int birthYear = 0;
    int keiro = 1;
    int sire = -1, dam = -1; // indices into World::breeding, -1 for a founder
    bool imported = false;
    QString sanchi; // where it was bred
    double quality = 0; // a sire's: what it adds to its foals' ability
};

struct Horse {
    QString kettoNum;
    HorseName name;
    int sex = 1; // 1 colt, 2 filly, 3 gelding
    QDate birth;
    int keiro = 1;
    int sire = -1, dam = -1;
    int trainer = 0, owner = 0, breeder = 0;
    double ability = 0;   // on a scale where the field's spread is about 1
    double turf = 0;      // > 0 prefers turf
    int bestDistance = 1600;    // the middle of the distances it runs this year
    int naturalDistance = 1600; // where its aptitude began: the trainer's moves stay near it
    int style = 2;        // 1 front runner .. 4 closer
    bool jumper = false;
    int cls = 0;          // 0 unraced, 1 maiden, 2..4 win classes, 5 open
    int jumpCls = 0;      // 0 jump maiden, 5 jump open
    int wins = 0, gradedWins = 0, g1Wins = 0; // flat, in races of the ten racecourses
    int mainJockey = -1;  // who rides most of its races, -1 before its debut
    QDate readyOn;        // the first day it may run again
    QDate lastRun;
    // Of its flat runs of this year (none when 0): the surface of the last, the shortest and the
    // longest distance.
    Surface lastSurface = Surface::Turf;
    std::array<int, 2> seasonKyori{};
    int lastWeight = 0;   // body weight at the last run, 0 before the debut
    bool retired = false;
    QDate retiredOn;      // when it left racing, if before the feed
    bool outsider = false; // a local or foreign horse met abroad: no records of its own
    bool entered = false; // in a race of the current weekend
    // Career: races of the ten racecourses, and the starts elsewhere (local racing, abroad).
    Tally career;
    Counts elsewhere;
    std::array<Counts, 7> byTrack{};  // turf straight/right/left, dirt straight/right/left, jump
    std::array<Counts, 12> byGoing{}; // turf, dirt, jump by the four goings
    std::array<int, 4> styles{};
    std::array<Counts, 9> sibaKyori{}, dartKyori{};
    std::array<Counts, 10> sibaJyo{}, dartJyo{};
    int starts = 0;
    bool sold = false;
    QDate saleDate;
    qint64 salePrice = 0;
    bool touched = false; // its master record changed since the last delivery
    // A racehorse's foal, the same horse in World::foals; -1 for none.
    int twin = -1;
    int age(const QDate& d) const { return d.year() - birth.year(); }
};

struct Runner {
    int horse = -1;
    int umaban = 0, wakuban = 0;
    int jockey = -1;
    int jockeyBefore = -1; // the jockey first named, when changed after the entries
    int assigned = 0; // the weight the race's rule gives the horse, tenths of a kilogram
    int futan = 0;    // what it carries: the weight less an apprentice's allowance
    int futanBefore = 0;
    int weight = 0;  // body weight in kg, 0 when not weighed
    int weightDiff = 0;
    bool debut = false;
    int scratch = 0; // 0 runs, 1 scratched, 2 excluded
    // Result.
    double perf = 0, expected = 0;
    int place = 0;    // official placing, 0 for a runner that did not run
    int time = 0;     // tenths of a second
    double exact = 0; // seconds, before rounding
    std::array<int, 4> corner{};
    int last3 = 0, last4 = 0; // tenths
    QByteArray margin;
    int oddsWin = 0;  // tenths
    int ninki = 0;
    qint64 prize = 0; // hundreds of yen
    int style = 2;
};

struct Race {
    QDate date;
    QString jyo;      // racecourse or country code
    char kind = ' ';  // ' ' central, 'A' local, 'B' overseas
    int kaiji = 0, nichiji = 0, raceNum = 0;
    int tokuNum = 0;
    RaceName name;
    int syubetu = 13;
    QString jyoken;   // class code of the youngest age, "701" .. "999"
    int cls = 1;      // the horse class it takes
    QChar grade = u' ';
    QString kigo = QStringLiteral("000");
    int jyuryo = 3;
    int kyori = 1600;
    int track = 17;
    Surface surface = Surface::Turf;
    int hasso = 1000; // hhmm
    std::array<qint64, 5> honsyokin{};
    int tenko = 1, sibaBaba = 1, dirtBaba = 1;
    std::vector<Runner> runners;
    bool cancelled = false;
    bool recordUp = false;
    std::vector<int> laps; // tenths, first lap first
    int win5Leg = 0;       // 1..5 when the race is a WIN5 leg
    int going() const { return surface == Surface::Dirt ? dirtBaba : sibaBaba; }
    QString key() const; // yyyymmdd + jyo + race number
    int starters() const;
};

// A record time: of a course and age group (info '1') or of a G1 race (info '2').
struct CourseRecord {
    char info = '1';
    char kind = '2'; // 1 standard, 2 record, 3 reference, 4 note
    QString jyo;
    Surface surface;
    int kyori = 0, track = 0;
    bool twoYear = false;
    int time = 0; // tenths
    QDate date;
    int raceNum = 0;
    int kaiji = 1, nichiji = 1;
    int syubetu = 13, tokuNum = 0;
    QChar grade = u' ';
    QString hondai;
    int horse = -1; // -1 for a horse of the past
    QString pastKetto = QStringLiteral("0000000000");
    HorseName pastHorse;
    int pastSex = 1;
    int jockey = -1; // -1 for a jockey of the past
    PersonName pastJockey;
    int futan = 570;
    int tenko = 1, baba = 1;
};

class World {
public:
    explicit World(std::uint64_t seed);

    // Builds the population as it stands on `start`.
    // scale: the share of the usual numbers of horses in training and of mares.
    void populate(const QDate& start, double scale = 1.0);

    // The people's careers before `start` of populate, like their rides from then to `now`.
    void pastCareers(const QDate& now) { people.pastCareers(m_start, now, m_rng); }
    // Horses of racing age that come to the stables of local and foreign trainers on `day`.
    void visitingStables(const QDate& day);

    // The meetings of a race day (Saturday or Sunday), empty on other days.
    std::vector<MeetingDay> meetings(const QDate& day) const { return calendar.meetings(day); }

    // The races of one weekend day, runners entered; results not yet run.
    std::vector<Race> programme(const QDate& day, Rng& rng);
    // A local or overseas race on `day`, or none.
    bool specialRace(const QDate& day, Rng& rng, Race& race);
    // The draw, weights carried and body weights of a race card.
    void draw(Race& race, Rng& rng);
    // The weight a horse is given by the race's rule, in tenths of a kilogram; what it carries with
    // a jockey (an apprentice's allowance off).
    int assignedWeight(const Race& race, const Horse& h, double handicapMean) const;
    // The weight for age and sex, tenths of a kilogram: what 馬齢 and 定量 races give.
    static int weightForAge(const Race& race, const Horse& h);
    int carried(const Race& race, int assigned, int jockey) const;
    // Whether a horse's age, sex and class fit a race's conditions.
    bool couldEnter(const Horse& h, const Race& r) const;
    // Runs a drawn race: odds, places, times, prize money; updates the horses and people.
    void run(Race& race, Rng& rng);
    // Weekly upkeep: new crops, retirements, new year tallies.
    void upkeep(const QDate& day);

    std::vector<Horse> horses;
    std::vector<BreedingHorse> breeding;
    // Foals of this year's and last year's crops: bred and maybe sold, never raced, unnamed until
    // they come into training.
    std::vector<Horse> foals;
    std::vector<CourseRecord> records;
    std::vector<int> newRecords; // indices into records set since the last delivery
    Calendar calendar;
    People people;

    // Expected time in tenths of a second of an average runner of class `cls`.
    static double baseTime(Surface s, int kyori, int cls, int going);

private:
    // A foal of the year, not yet delivered: sex 0 a colt or a filly by chance.
    Horse newFoal(int birthYear, Rng& rng, int sex = 0);
    // A horse in training of a class: the foal of index `foal` of `foals`, or a new one.
    int newHorse(int birthYear, int cls, Rng& rng, int sex = 0, int foal = -1);
    QString nextKettoNum(int birthYear);
    // The runs of a horse up to a day, as many wins among them as its class took; with `local`
    // in local racing.
    void pastRuns(Horse& h, const QDate& until, Rng& rng, bool local = false);
    void addRacedBreeding(int y, Rng& rng);
    void addFoalCrop(int birthYear, Rng& rng);
    void addCourseRecords(int y, Rng& rng);
    void pastHolder(CourseRecord& rec, int age, const std::vector<int>& raced, Rng& rng);
    int newBreedingHorse(int sex, int birthYear, int generation, Rng& rng);
    void fillField(Race& race, Rng& rng, int want);
    // The main jockeys of the day's graded runners (`graded`, indices into `races`) who ride
    // elsewhere that day move to those races' meetings (`pools`, per meeting of `ms`).
    void travelToGraded(const std::vector<Race>& races, std::span<const std::size_t> graded, const std::vector<MeetingDay>& ms,
                        std::vector<std::vector<int>>& pools);
    // Per jockey, the open flat horses as good as `ability` or nearly whose main jockey he is.
    std::vector<int> bookOf(double ability) const;
    // Whether a horse may be entered for a race; with `early` also a horse resting that ran two
    // weeks ago or more.
    bool eligible(const Horse& h, const Race& r, bool stretch = false, bool early = false) const;
    // Whether a flat race's distance is within a horse's aptitude this year; with `stretch` within
    // its aptitude's whole reach, as when a short field takes it.
    static bool reaches(const Horse& h, const Race& r, bool stretch = false);
    void expect(Race& race);
    void setOdds(Race& race, Rng& rng);
    void settle(Race& race);

    Rng m_rng;
    QSet<QString> m_names; // of every horse
    std::vector<int> m_active; // the horses not retired as the day's programme began
    std::vector<int> m_ridesAt; // per jockey, the racecourse he rides at on the day, 0 for none
    std::vector<int> m_mares, m_damSires;
    std::array<int, 40> m_serial{}; // next horse number per birth year offset
    int m_lastCropYear = 0;
    int m_foalCrop = 0;           // foals a year
    int m_year = 0;
    double m_scale = 1.0;
    QDate m_start;
};

// Racecourse code of 1..10.
QString jyoCode(int n);
// The frame of a horse number in a field of `tosu`.
int wakubanOf(int umaban, int tosu);

} // namespace jvgen
