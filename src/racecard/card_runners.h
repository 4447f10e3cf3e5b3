#pragma once
// The runner grid of a race card and the past-runs grid beside it, filled without a window: the
// runners from the store (or the entries of a special registration), their columns, the rating
// engine's results, and the race-card arrays the engine reads.
#include "racecard/racekey.h"

#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

// Both grids have 81 columns (0..80); row 0 is the header.
inline constexpr int kCardGridCols = 81;

// Column 16: the win odds of a runner. IJyoCD "1" "取消", "2" or "3" "除外"; otherwise from the
// Odds field: "----" "取消", "****" "除外", a non-zero value as tenths ("0123" 12.3), zero empty.
// The texts taken from the Odds field are empty when the race is stopped.
QString Cnv_Odds_Text(const QString& IJyoCD, const QString& Odds, bool Stopped);
// What column 16 shows: an empty odds text of a race outside the JRA shows as "---".
QString Odds_Shown(const QString& OddsText, bool Jra);
// Column 6: the sex ("ｾﾝ" shortened to "セ", "**" when there is none) and the age, "??" below 1.
QString Cnv_SexAge_Text(const QString& SexCD, int Age);
// Column 7: the weight carried in kilograms from tenths, FutanBefore when Futan is 0; empty for 0.
QString Cnv_Futan_Text(int Futan, int FutanBefore);
// Column 18: the horse weight: "---" for "000", "計不" for "999".
QString Cnv_Taiju_Text(const QString& BaTaijyu);
// Column 19 before the past runs are known: the weight change, "初" for a JRA horse without one.
QString Cnv_Zogen_Text(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD);

// The columns a runner row takes from the rating engine's past-run build: 40 (mean 4th-corner
// position), 41 (mean early pace), 42 (best index), 51-60 (the past-run lines), 61, 62 (the
// newest run's body weight) and the "--" rule of 19 with it, 63-69.
void Fill_Past_Columns(QStringList& Row, const QStringList& KakoIdx, int MaxSgIdx, double AvgJyuni4c,
                       int AvgPaceTime);
// Row r of the past-runs grid from the race-card arrays of past runs: for run k = 1..10 column
// 40 - 2k its cell text in the layout of Mode (1: layout 1; 2, 3: layout 2; else layout 3) and
// column 41 - 2k its race key, both trimmed.
void Fill_Kako_Row(StringGridModel& Kako, int Row, int Mode);

// Copies rows 1..mxidx of the runner grid into the race-card arrays: KettoNum (column 5), the odds
// (16), the popularity (17) and the text columns 0..39 (columns 48..87; past 80 empty).
void Set_ArrSbDsp(const StringGridModel& UmaList, int mxidx);
// The latest run on or before RaceDate (yyyymmdd) in a run list of 10-character entries (newest
// first); the oldest run when all are later; empty for an empty list.
QString Latest_Run_Entry(const QString& Runs, const QString& RaceDate);
// Both grids with the header row and n empty runner rows.
void Clr_Card_Grids(StringGridModel& UmaList, StringGridModel& Kako, int n);
// Deletes one row of a grid: every later row moves up one, the last row goes.
void Del_GridRow(StringGridModel& Grid, int Row);

struct RunnerLoadArgs {
    RaceKey key;
    bool toku = false; // special registration: the entries of the TK record
    int mode = 1;      // the past-run layout of the card (lbl_colmode)
    QString crs;       // the course label (lbl_Crs), for the course key
    QString weba;      // the weather label (lbl_WeBa), for the going key
    QString JyokenCD5, GradeCD, JyuryoCD, SyubetuCD, KigoCD, Ryakusyo6;
};

struct RunnerLoad {
    QString status;    // DataKubun of the race ("1" for a special registration)
    int n = 0;         // runner rows
    bool marks = false; // PC marks were set
    QString surface;   // the card's surface letter: the first two Shift-JIS bytes of lbl_Crs
};

// Reads, orders and shows the runners in both grids (rows 1..n, 81 columns) and drives the rating
// engine; the race-card arrays are emptied at the end. afterRunner(done, n) runs after each
// runner (the window's progress). A missing month or runner file gives an empty card.
RunnerLoad Load_Runner_Grids(StringGridModel& UmaList, StringGridModel& Kako, const RunnerLoadArgs& Args,
                             const std::function<void(int done, int total)>& afterRunner = {});
