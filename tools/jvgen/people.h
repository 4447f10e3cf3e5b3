#pragma once
// The people of the racing world: the jockeys and where they ride, the trainers and their stables
// from licence to retirement, the owners and breeders, and the sires the mares are sent to.
#include "calendar.h"
#include "names.h"
#include "rng.h"
#include "tally.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace jvgen {

struct Race;

struct Person {
    QString code;
    PersonName name;
    QDate birth, licence;
    int tozai = 1;   // 1 Miho, 2 Ritto
    int sex = 1;
    double skill = 0;
    int minarai = 0; // apprentice allowance code (jockeys)
    bool jumps = false; // a jump jockey: rides the jump races, and the flat now and then
    int trainer = -1;
    // De-registered (the master says so); frozen persons' records were last made on lastMade,
    // in an earlier year, and are delivered once; they neither ride nor train any more.
    bool retired = false;
    QDate delDate, lastMade;
    QString syotai; // local base or home country of a person of tozai 3 or 4
    bool frozen() const { return lastMade.isValid(); }
    // A jockey's skill on a day: past forty-five a rider loses a little each year, and rides less.
    double riding(const QDate& day) const { return skill - 0.04 * std::max(0, day.year() - birth.year() - 45); }
    bool guest() const { return tozai >= 3; }
    bool touched = false; // its master record changed since the last delivery
    Tally thisYear, lastYear, career;
    std::array<Counts, 9> sibaKyori{}, dartKyori{};
    std::array<Counts, 10> sibaJyo{}, dartJyo{};
    struct Win {
        QDate date;
        QString jyo;
        int kaiji = 0, nichiji = 0, raceNum = 0, tosu = 0;
        QString name, short10, short6, short3;
        QChar grade;
        int horse = -1;
    };
    std::vector<Win> gradedWins; // newest last
};

struct Owner {
    QString code;
    PersonName name; // as the lists show it; a company's without its company mark
    bool company = false;
    int crown = -1; // the crown name of its horses' names, an index into crownWords()
    Silks silks;
    Tally thisYear, career;
    bool touched = false;
    // The name with the company mark, as the owner master's first name field holds it.
    QString nameWithMark() const { return company ? QStringLiteral("（株）") + name.kanji : name.kanji; }
};

struct Breeder {
    QString code;
    PersonName name;
    QString address;
    Tally thisYear, career;
    bool touched = false;
};

// The last day a trainer trains: the end of the February after the seventieth birthday.
QDate retirementDay(const QDate& birth);

class People {
public:
    explicit People(const Calendar& calendar) : m_calendar(calendar) {}

    // The people as they stand on `start`: the jockeys and trainers of the two training centres,
    // visitors from local racing and from abroad, those who left last year, owners and breeders.
    // Their careers before it come with pastCareers.
    void populate(const QDate& start, Rng& rng);
    // The careers of the jockeys and trainers up to `start`, from their licence: like their rides
    // from `start` to `now` where those cover a year or more, else as their standing gives them;
    // fewer rides in their first years.
    void pastCareers(const QDate& start, const QDate& now, Rng& rng);

    // A stable of the training centres for a new horse, the better ones the more often.
    int pickTrainer(Rng& rng) const { return rng.weighted(m_stableWeight); }
    // Whether trainer t takes new horses: a licensed trainer of the training centres.
    bool stable(int t) const { return m_stableWeight[std::size_t(t)] > 0; }
    // The trainers whose retirement comes by the race days from `day` on (a weekend from its
    // Saturday) leave; a newly licensed trainer takes over each one's stable. Pairs of the trainer
    // leaving and the successor.
    std::vector<std::pair<int, int>> retireTrainers(const QDate& day, Rng& rng);

    // The sires the mares are sent to (indices into World::breeding), the leading ones first: a
    // few leading sires cover many mares, the long tail few.
    void setSires(std::vector<int> sires);
    int pickSire(Rng& rng) const { return sires[std::size_t(rng.weighted(m_sireWeight))]; }

    // Per meeting of a race day, the jockeys riding there. The leading jockeys by their wins ride
    // at the main racecourses (東京, 中山, 京都, 阪神), each at the one of his training centre's
    // side, and the best of them travel to the day's G1; the jump jockeys ride where the jump
    // races are.
    std::vector<std::vector<int>> bookings(const QDate& day, const std::vector<MeetingDay>& ms) const;
    // The jockeys of a race's runners from the pool of its meeting, the better ones the more
    // often; in a graded race the better jockeys on the better horses (`quality`, per runner).
    void chooseRiders(Race& race, const std::vector<int>& pool, const std::vector<double>& quality, Rng& rng) const;

    std::vector<Person> jockeys, trainers;
    std::vector<Owner> owners;
    std::vector<Breeder> breeders;
    std::vector<int> sires;

private:
    // Race days in [from, to).
    int raceDays(const QDate& from, const QDate& to) const;
    Person newTrainer(int y, Rng& rng, int minAge, int maxAge);
    void addGuests(int y, Rng& rng);
    void addPastPersons(int y, Rng& rng);
    void pastCareer(Person& p, bool jockey, const QDate& start, const QDate& now, Rng& rng);

    const Calendar& m_calendar;
    QSet<QString> m_jockeyNames, m_trainerNames, m_ownerNames, m_breederNames;
    std::vector<double> m_stableWeight; // per trainer: how often it is chosen, 0 for none
    std::vector<double> m_sireWeight;
};

} // namespace jvgen
