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
struct Horse;

struct Person {
    QString code;
    PersonName name;
    QDate birth, licence;
    int tozai = 1;   // 1 Miho, 2 Ritto
    int sex = 1;
    double skill = 0;
    int minarai = 0; // apprentice allowance code (jockeys): 3 (3 kg), 2, 1, 0 none
    bool jumps = false; // a jump jockey: rides the jump races, and the flat now and then
    bool trains = false; // a retired jockey who took over a stable, under his own name
    int trainer = -1;
    // De-registered (the master says so); frozen persons' records were last made on lastMade,
    // in an earlier year, and are delivered once; they neither ride nor train any more.
    bool retired = false;
    QDate delDate, lastMade;
    QString syotai; // local base or home country of a person of tozai 3 or 4
    bool frozen() const { return lastMade.isValid(); }
    // Whether a jockey rides on a day: from his licence on; a visitor whose licence here ended
    // rides as a visitor, one of the training centres who retired does not.
    bool rides(const QDate& day) const { return !frozen() && (guest() || !retired) && licence <= day; }
    // A jockey's skill on a day: past forty-five a rider loses a little each year, and rides less.
    double riding(const QDate& day) const { return skill - 0.04 * std::max(0, day.year() - birth.year() - 45); }
    bool guest() const { return tozai >= 3; }
    bool touched = false; // its master record changed since the last delivery
    // A jockey's wins in races of the ten racecourses over his career so far, what his apprentice's
    // allowance goes by; of them the wins before the world's first day (the career pastCareers
    // makes for him).
    int wins = 0, winsBefore = 0;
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
// A jockey's apprentice's allowance for the races of a weekend (`saturday`) as real racing gives
// it: 3 kg up to 30 wins, 2 kg up to 50, 1 kg up to 100, none after 100 wins or five years
// from the licence. The code as the records carry it (the kilograms).
int apprenticeClaim(const QDate& licence, int wins, const QDate& saturday);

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
    // The owner of a new horse: a few large clubs own many horses, the many small owners few.
    int pickOwner(Rng& rng) const { return rng.weighted(m_ownerWeight); }
    // The main jockey of a horse that raced before the world's first day: a jockey of its
    // stable's training centre (`tozai`) and of its kind (flat or jumps), the better ones the more
    // often, and the more surely the better the horse (`ability`). One of the other side would
    // take it across the country to wherever he rides.
    int pickJockey(bool jumps, double ability, int tozai, Rng& rng) const;
    // The main jockey the owner of an open horse engages on `day`: one of the leading flat
    // riders of its stable's training centre (`tozai`), the higher in the standing the more often,
    // and the more surely the better the horse (`ability`); the less often the more horses as good
    // he rides already (`book`, per jockey), so that the best horses seldom share a rider.
    int leadingRider(int tozai, double ability, const QDate& day, const std::vector<int>& book, Rng& rng) const;
    // Whether trainer t takes new horses: a licensed trainer of the training centres.
    bool stable(int t) const { return m_stableWeight[std::size_t(t)] > 0; }
    // The trainers whose retirement comes by the race days from `day` on (a weekend from its
    // Saturday) leave; a newly licensed trainer takes over each one's stable. Pairs of the trainer
    // leaving and the successor.
    std::vector<std::pair<int, int>> retireTrainers(const QDate& day, Rng& rng);
    // The jockeys' year turns at the start of March: some retire at the end of February, the
    // older and those who got few rides the more often, and the year's new apprentices are
    // licensed on the first of March. Once a year, before the first race day from March on.
    void jockeysYear(const QDate& day, Rng& rng);
    // The apprentices' allowances for the races of the weekend of `day`, by their wins so far.
    void setClaims(const QDate& day);

    // The sires the mares are sent to (indices into World::breeding), the leading ones first: a
    // few leading sires cover many mares, the long tail few.
    static constexpr int kLeadingSires = 60, kSires = 280;
    void setSires(std::vector<int> sires);
    int pickSire(Rng& rng) const { return sires[std::size_t(rng.weighted(m_sireWeight))]; }

    // Per meeting of a race day, the jockeys riding there. The leading jockeys by their wins ride
    // at the main racecourses (東京, 中山, 京都, 阪神), each at the one of his training centre's
    // side, and the best of them travel to the day's G1, the best three of a side to its G2 or G3
    // elsewhere; the jump jockeys ride where the jump races are; the others at a racecourse of
    // their side, each at his own when the side has two (北海道's belong to both sides).
    std::vector<std::vector<int>> bookings(const QDate& day, const std::vector<MeetingDay>& ms) const;
    // The jockeys of a race's runners from the pool of its meeting. A horse keeps its main
    // jockey when he rides there, the better horse and rider the more surely; the other rides go
    // to the better riders the more often, the better of them on the better horses (`quality`,
    // per runner). A jockey with two horses in the race rides the better; a graded race's rides
    // the main jockeys leave go to the meeting's leading riders.
    void chooseRiders(Race& race, const std::vector<int>& pool, const std::vector<Horse>& horses,
                      const std::vector<double>& quality, Rng& rng) const;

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
    // A new jockey licensed on `licence`: an apprentice of a stable of his side.
    Person newApprentice(const QDate& licence, int tozai, Rng& rng);
    // The flat jockeys of the training centres riding on a day, by their standing.
    std::vector<int> byStanding(const QDate& day) const;
    // A jockey's standing on a day: his wins of the last twelve months (this year's and the part
    // of last year's still within them), the better rider first among equals.
    double standing(const Person& j, const QDate& day) const
    {
        return j.thisYear.flat.c[0] + j.lastYear.flat.c[0] * (1 - double(day.dayOfYear()) / day.daysInYear()) + j.riding(day);
    }

    const Calendar& m_calendar;
    // The names of every person of every kind: one name is one person's.
    QSet<QString> m_names;
    std::vector<double> m_stableWeight; // per trainer: how often it is chosen, 0 for none
    std::vector<double> m_sireWeight, m_ownerWeight;
    QDate m_start; // the world's first day
    int m_jockeysYear = 0; // the last year whose March turned the jockeys' year
    int m_jumpJockeys = 0; // the jump jockeys of the world's first day: as many ride over jumps since
};

} // namespace jvgen
