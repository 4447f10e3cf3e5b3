#pragma once
// Tallies of the prediction totals: the race rows of a run summed by year, month, day,
// racecourse, class, distance, and sex restriction, weight rule and age, and the sort rules of the
// eight grids.
#include "rating/shk_run.h"

#include <QList>
#include <QString>
#include <QStringList>

// Rows of a tally grid below its header, each with every cell of the grid.
using ShkRows = QList<QStringList>;

// Each fill reads the rows of the race grid (in order of date, racecourse and race number) with
// the bet's kind number (shkBetKind).
ShkRows Sum_Day_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_Year_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_Month_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_Course_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_Class_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_Kyori_Res(const StringGridModel& Races, int Kind);
ShkRows Sum_SeiJyu_Res(const StringGridModel& Races, int Kind);

// Header of the axis-rate column: "軸勝率" for kinds 1 and 4, "軸複率" for 3, "軸連率" otherwise.
QString shkAxisHeader(int Kind);
// Puts the rows below the grid's header (two rows with an empty second one when there are none)
// and the axis-rate header for the kind.
void putTallyRows(StringGridModel& Grid, const ShkRows& Rows, int Kind);
// Fills the seven tally grids from the race grid, day, year, month, racecourse, class, distance,
// sex/weight/age in this order.
void fillShkTallies(const ShkGridSet& Grids, int Kind);

// Tally keys and labels. A key that matches no row gives -1, a label index outside its table
// empty text.
int Cnv_Class_Index(const QString& Label);
QString Cnv_Index_Class(int Index);
int Cnv_Kyori_Band(const QString& CourseText);
int Cnv_Kyori_Index(const QString& CourseText);
QString Cnv_Band_Label(int Index);
QString Cnv_Index_Kyori(int Index);
int Cnv_Sei_Index(const QString& Char);
int Cnv_Jyuryo_Index(const QString& JyuryoCD);
int Cnv_Nenrei_Index(const QString& SyubetuCD);
QString Cnv_SeiJyu_Label(int Index);

// Sort state of each grid: the last sorted column and its direction.
struct ShkSortState {
    int col = 0;
    bool asc = true;
};
extern ShkSortState gShkSortState[kShkGridCount];
// Every grid back at column 0, ascending.
void Rst_Sort_States();
// Re-sorts a grid by a column after a header double-click: the same column again flips the
// direction; a new one starts ascending, except the race grid's columns 13 to 16 and every
// column but 0 of a tally grid, which start descending.
void Srt_Shu_Grid(ShkGrid Which, StringGridModel& Grid, int Col);
// The race grid in order of date, racecourse code and race number (column 0's rule).
void Srt_Race_Order(StringGridModel& Grid, bool Asc);
