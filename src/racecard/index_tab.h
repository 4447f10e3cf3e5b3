#pragma once
// The index tab of the race card without the window: each runner's average, latest and best
// speed figures over its recent past runs (the past-run lines of runner-grid columns 51-60),
// filtered by surface and distance, and the grid's sort by a clicked column.
#include <QString>

class StringGridModel;

// How many recent runs the drop-down's item reads: 0 gives 2, 1 gives 3, 3 gives 10, else 5.
int Idx_Run_Count(int ItemIndex);

// Dsp_IdxList without the window: rebuilds every row of the index grid from the runner grid.
// flgCrs "2" takes runs on the race's surface only, "3" those within 100 m of its distance too,
// any other text every run; crs is the course label (lbl_Crs) giving surface and distance.
void Fill_IdxList(StringGridModel& Idx, const StringGridModel& Uma, const QString& crs, int runs,
                  const QString& flgCrs);

// Copies the columns that change after a load (PC and user mark, weight carried and its mark,
// jockey, his code and mark, win odds) from a runner grid into an index grid, rows matched by the
// trimmed horse name; rows without a match keep their texts.
void Upd_IdxList(const StringGridModel& shuList, StringGridModel& idxList);

// The sort state a window keeps in its hidden labels lbl_SrCol and lbl_SrAsc.
struct IdxSort {
    int col = 1;
    bool asc = true;
    // From the labels' texts: the column as an integer (1 when no number), ascending for "TRUE".
    static IdxSort fromLabels(const QString& SrCol, const QString& SrAsc);
    QString colText() const { return QString::number(col); }
    QString ascText() const { return asc ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
};

// Sorts the grid by column Col and returns the new state: the same column again turns the
// direction; a new one starts descending for 13-29, 35 and 37 and ascending otherwise. Columns
// 13-29, 31, 33, 35 and 37 sort numerically by their key column Col + 1; every other column puts
// the rows in horse-number order (name order for an entry list without numbers).
IdxSort Srt_IdxList(StringGridModel& Idx, int Col, IdxSort prev);
