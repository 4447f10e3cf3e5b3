#pragma once
// The racing calendar: the racecourses and their courses, which racecourses hold a weekend's
// meetings (by season) and how the meetings are numbered, and the special races (the graded ones
// and every other race with a name), each run once a year on the same weekend at one course and
// distance, with names of their season.
#include "names.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace jvgen {

enum class Surface { Turf, Dirt, Jump };

struct CourseDef {
    int kyori, track;
};

struct Venue {
    std::vector<CourseDef> turf, dirt, jump;
    int maxRunners;
};

// The Saturday of a weekend day: a weekend's racing counts from its Saturday.
inline QDate saturdayOf(const QDate& d)
{
    return d.dayOfWeek() == 7 ? d.addDays(-1) : d;
}

// The courses of racecourse 1..10.
const Venue& venue(int jyo);
const std::vector<CourseDef>& coursesOf(int jyo, Surface s);
// The training centre whose stables race at a racecourse as at home: 1 美浦 (福島, 新潟, 東京,
// 中山), 2 栗東 (中京, 京都, 阪神, 小倉); 0 for 札幌 and 函館, which both share.
int homeSide(int jyo);
// 東京, 中山, 京都 and 阪神, where the leading jockeys ride.
bool mainRacecourse(int jyo);

// The longest course of a maiden jump race: the maidens jump the shorter courses.
constexpr int kMaidenJumpLongest = 3400;

// Whether a race of a kind (SyubetuCD), class (0 newcomers, 1 maidens, 2..4 the win classes,
// 5 open) and grade may be run over a distance: two-year-olds from 1000 to 2000 m, three-year-olds
// among themselves up to 2600 m unless graded, stayer distances of 3000 m and more only for older
// horses of the third win class and up, and for graded races, 3400 m and more for graded races
// only; jumps over any of their courses, the maidens' up to kMaidenJumpLongest.
bool distanceFits(Surface s, int syubetu, int cls, QChar grade, int kyori);
// A course of a racecourse for such a race: the distances that fit, up to 2000 m most often, up to
// 2400 m half as often.
const CourseDef& raceCourse(int jyo, Surface s, int syubetu, int cls, QChar grade, Rng& rng);

struct MeetingDay {
    QString jyo;
    int kaiji = 0, nichiji = 0;
};

// A special race: run each year on day `dow` (6 or 7) of the weekend whose Saturday falls on days
// 7 * week + 1 .. 7 * week + 7 of the month, as race `raceNum` of the racecourse holding that
// weekend's meeting in place `course` (0 the main one). Graded races are of grade A, B, C (flat) or
// F, G, H (jumps); listed and open races L or E; class races ' '.
struct SpecialRace {
    int month = 1, week = 0, dow = 7, course = 0, raceNum = 11;
    int jyo = 0;
    QChar grade;
    int tokuNum = 0;
    Surface surface = Surface::Turf;
    int kyori = 0, track = 0;
    int syubetu = 13;
    int cls = 5;
    bool fillies = false;
    int jyuryo = 2;
    RaceName name;
};

class Calendar {
public:
    explicit Calendar(std::uint64_t seed);

    // The meetings of a day, the main racecourse first; empty on a day without racing.
    std::vector<MeetingDay> meetings(const QDate& day) const;
    bool racing(const QDate& day) const { return year(day.year()).count(day.toJulianDay()) > 0; }
    // The special race of a racecourse's race on a day, or null.
    const SpecialRace* special(const QDate& day, int jyo, int raceNum) const;
    const std::vector<SpecialRace>& specialRaces() const { return m_special; }
    // The day a special race is run in a year.
    static QDate dayOf(const SpecialRace& g, int year);
    // Names of the local and overseas races: none is a race name of the calendar.
    const std::vector<RaceName>& abroadNames() const { return m_abroadNames; }

private:
    // Per day of a year (Julian day), its meetings.
    const std::map<qint64, std::vector<MeetingDay>>& year(int y) const;

    const SpecialRace* find(int month, int week, int dow, int jyo, int raceNum) const;
    // Names of their season for every special race but the G1s, each word once.
    void nameRaces(Rng& rng);

    std::vector<SpecialRace> m_special;
    std::vector<RaceName> m_abroadNames;
    mutable std::map<int, std::map<qint64, std::vector<MeetingDay>>> m_years;
};

} // namespace jvgen
