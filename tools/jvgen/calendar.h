#pragma once
// The racing calendar: the racecourses and their courses, which racecourses hold a weekend's
// meetings (by season) and how the meetings are numbered, and the graded races, each run once a
// year on the same weekend at one course and distance.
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

struct MeetingDay {
    QString jyo;
    int kaiji = 0, nichiji = 0;
};

// A graded race: run each year on day `dow` (6 or 7) of the weekend whose Saturday falls on days
// 7 * week + 1 .. 7 * week + 7 of the month, as race `raceNum` of the racecourse holding that
// weekend's meeting in place `course` (0 the main one).
struct GradedRace {
    int month = 1, week = 0, dow = 7, course = 0, raceNum = 11;
    int jyo = 0;
    QChar grade;
    int tokuNum = 0;
    Surface surface = Surface::Turf;
    int kyori = 0, track = 0;
    int syubetu = 13;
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
    // The graded race of a racecourse's race on a day, or null.
    const GradedRace* graded(const QDate& day, int jyo, int raceNum) const;
    const GradedRace* gradedByTokuNum(int tokuNum) const;
    const std::vector<GradedRace>& gradedRaces() const { return m_graded; }
    // The day a graded race is run in a year.
    static QDate dayOf(const GradedRace& g, int year);
    // Names of the other special races: of the flat class races, the flat open races and the
    // jump races; none is a graded race's name. The special number of name k of a kind is
    // plainTokuNum(kind, k).
    enum class Plain { Class, Open, Jump };
    const std::vector<RaceName>& plainNames(Plain kind) const
    {
        return kind == Plain::Class ? m_classNames : kind == Plain::Open ? m_openNames : m_jumpNames;
    }
    static int plainTokuNum(Plain kind, int k) { return (kind == Plain::Class ? 400 : kind == Plain::Open ? 600 : 900) + k; }
    // Names of the local and overseas races: none is a race name of the calendar.
    const std::vector<RaceName>& abroadNames() const { return m_abroadNames; }

private:
    // Per day of a year (Julian day), its meetings.
    const std::map<qint64, std::vector<MeetingDay>>& year(int y) const;

    std::vector<GradedRace> m_graded;
    std::vector<RaceName> m_classNames, m_openNames, m_jumpNames, m_abroadNames;
    mutable std::map<int, std::map<qint64, std::vector<MeetingDay>>> m_years;
};

} // namespace jvgen
