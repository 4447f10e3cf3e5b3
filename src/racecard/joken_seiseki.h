#pragma once
// Results by condition of a race card's runners (the "各成績" tab) and the horse weights of the
// runner grid, computed without a window from the store.
#include "racecard/racekey.h"

#include <QString>

class StringGridModel;

// The 84-character record of a horse's earlier runs before the race date: seven groups of four
// three-digit counts (first, second, third, other) for the same racecourse and distance, the same
// racecourse, the same distance, the same surface, the same turn direction, bad going ("3", "4")
// and the same jockey (by code, or by short name for a run without one; on every surface). DistKey
// is the race's surface and distance ("芝1600"); Rotation "左", "右" or "直". Runs that were not
// final, scratched or excluded count nowhere; runs on another surface only for the jockey.
QString Get_Jkn_Seiseki(const QString& KettoNum, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                        const QString& DistKey, const QString& KisyuCode, const QString& KisyuName,
                        const QString& Rotation);

// The cell of one group: the counts right-aligned to 2, 2, 2 and 3 bytes joined by "-", CR LF, then
// " R" with the top-two rate and " F" with the top-three rate, three decimals, "-.---" without runs
// (" 1- 0- 2-  5" CR LF " R0.125 F0.375").
QString Jkn_Cell_Text(int First, int Second, int Third, int Other);

// The surface-distance key (bytes 1-6 of the heading of column 16) and the turn direction (bytes
// 3-4 of the heading of column 18) of the results-by-condition grid.
struct JknConditions {
    QString DistKey;
    QString Rotation;
};
JknConditions Jkn_Conditions(const StringGridModel& SubList2);

// Columns 13-19 of one row of the results-by-condition grid (KettoNum in column 5, the jockey's
// short name in 9 and code in 10): 14-19 the first six groups, 13 the jockey's or
// "[騎手取得ｴﾗｰ]" when the row has no jockey name.
void Dsp_JknSeiseki_Row(StringGridModel& SubList2, int Row, const RaceKey& Key, const JknConditions& Conditions);

// The runner grid's body weight (column 18) and change (column 19) from a runner line's fields;
// Earlier: the runner has a previous body weight (column 62 not empty).
struct TaijuCells {
    QString weight;
    QString change;
};
TaijuCells Taiju_Cells(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD, bool Earlier);

// The weights of the race's numbered runner lines in horse-number order into rows 1.. of the
// runner grid, at most as many as the grid has rows and as were counted. A missing runner file
// changes nothing.
void Dsp_Race_taiju(StringGridModel& UmaList, const QString& yr, const QString& md, const QString& jc,
                    const QString& rn);
