#pragma once
// The local graded race card without its window: the header of a race assembled in the entry
// window, and the runner and past-runs grids of its entrants with the rating engine's results.
#include "racecard/racekey.h"

#include <QString>

#include <functional>

class StringGridModel;

// "55.0" gives "55" (the part before the first ".0", trimmed); other texts stay as they are.
QString Cut_Futan_Zero(const QString& Futan);

// The header texts of a local card.
struct ChiCardHeader {
    RaceKey key;       // Year, MonthDay, JyoCD (empty outside the code table), race number ("09", "**")
    QString RaceNum;   // lbl_RaceNum: racecourse name + race number + "R"
    QString HTime;     // lbl_h_time: hour + "：" + minute, "--" for a missing part
    QString Crs;       // lbl_Crs: 芝1600m, ダート2000m, or empty for another track
    QString RaceName;  // lbl_RaceName
};
ChiCardHeader Mk_Chi_Header(const QString& Date, const QString& JyoName, const QString& Dist, const QString& RaceName,
                            const QString& RaceNum, const QString& Hour, const QString& Minute);

// The field size the frame numbers use: the number of the last entrant row, 0 without entrants.
int Chi_Field_Size(const StringGridModel& Entrants);

struct ChiCardArgs {
    ChiCardHeader header;
    QString dist; // the track and distance text of the entry window (ダ2000), the evaluation's course
    int mode = 1; // the past-run layout of the card
};

// Fills rows 1..n of both grids from the entrants (the entry grid's rows 1 to the last) and drives
// the rating engine: past runs for every runner; from five runners on the evaluation, PC marks
// (column 2) and intervals (column 46). The race-card text columns are emptied at the end.
// afterRunner(done, n) runs after each runner. Returns n.
int Load_Chi_Runner_Grids(StringGridModel& UmaList, StringGridModel& Kako, const StringGridModel& Entrants,
                          const ChiCardArgs& Args, const std::function<void(int done, int total)>& afterRunner = {});
