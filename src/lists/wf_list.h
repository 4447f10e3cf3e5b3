#pragma once
// The WIN5 list over the stored WIN5 lines of one year: its year list, one row per payout entry
// with the popularities and names of the five races, the prediction marks the rating engine gives
// the five winners, and the orders of its grid.
#include "details/sort_state.h"
#include "rating/past_rows.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

constexpr int kWFCols = 27;

// The years of the WIN5 files WF/WF<yyyy>.sdt, newest first.
QStringList WF_Year_List();

// Ryakusyo6 of the stored race of a 12-character race key; empty when there is none.
QString Get_RaceName6(const QString& Key);
// The popularity of the runner with that horse number in the race of the key, as a decimal
// number; "0" when the runner or the value is missing.
QString Get_Ninki_Umaban(const QString& Key, const QString& Umaban);

// The rows of a year's WIN5 file, in file and payout-entry order (columns 25 and 26 empty); none
// for a missing file.
std::vector<QStringList> Ld_WFList_Rows(const QString& Year);

// The grid sorted by a header's sort state; every header starts descending.
void Srt_WFList(StringGridModel& grid, GridSort s);

// Rates one stored race into the work set (gWorkCols), as Mk_Race_Yoso does.
using RaceRater = std::function<void(const QString& WindowId, const QString& Year, const QString& MonthDay,
                                     const QString& JyoCD, const QString& RaceNum, const QString& CourseText,
                                     const QString& Going, const QString& JyokenCD5, const QString& GradeCD,
                                     const QString& JyuryoCD, const QString& SyubetuCD, const QString& KigoCD,
                                     const QString& Ryakusyo6)>;

// The marks of one mark run. Each race is rated once per run, and each past run of a horse once
// (PastRowsMemo); a race whose rating fails gives no runners, so its winner adds nothing to a row's
// marks.
class WFMarkRun {
public:
    explicit WFMarkRun(RaceRater rater = RaceRater());

    struct Marks {
        QString marks; // one symbol per found winner, "－" for a winner without a mark
        QString key;   // 9 - marked winners, then "01".."08" or "99" per found winner
    };
    // The marks of a row from its winning combination (column 3) and its five race keys.
    Marks rowMarks(const QString& Combination, const QStringList& Keys);
    // Races rated so far.
    int racesRated() const { return int(m_rated.size()); }

private:
    // The runners of a rated race: (horse number, mark), in work-set order.
    using Runners = QList<QPair<QString, QString>>;
    const Runners& rate(const QString& key);

    RaceRater m_rater;
    QHash<QString, Runners> m_rated;
    PastRowsMemo m_pastRows;
};
