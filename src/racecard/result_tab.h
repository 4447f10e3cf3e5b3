#pragma once
// The result tab of a race card, filled without a window: the finishing list with each runner's
// own indices in the race, the payout lines, the passing orders at the third and fourth corner
// and the first and last section times, all from the stored race, runner and payout lines.
#include "platform/ui/cellpaint.h"
#include "racecard/racekey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class IndexFormulas;
class StringGridModel;

// Columns 0..22 of the result list; 20-22 are hidden and hold KettoNum, KisyuCode, ChokyosiCode.
inline constexpr int kResultCols = 23;

// True for a race status with results (final "6", "7", "A"; provisional "3"-"5"; overseas "B";
// also "8"): the tab is filled only then.
bool Res_Has_Results(const QString& Status);

// Texts of a stored runner line's fields (trimmed) as the list shows them.
// Popularity: the number from 1 up, else "--".
QString Res_Ninki_Text(const QString& Ninki);
// Win odds from tenths ("0123" gives "12.3"); "-.-" for 0.
QString Res_Odds_Text(const QString& Odds);
// Sex name and age; "??" for an age below 1.
QString Res_SexAge_Text(const QString& SexCD, const QString& Barei);
// Passing positions at corners 2, 3 and 4 joined, "00" shown as "**".
QString Res_Passing_Text(const QString& Jyuni2c, const QString& Jyuni3c, const QString& Jyuni4c);
// The body weight with its change: "480+ 4", "480- 6"; " 初" after a JRA horse's first weighing
// (TozaiCD "1" or "2"), nothing after another's; no change for ZogenSa "999" or when the change
// is no number; "計不" for BaTaijyu "999".
QString Res_Taiju_Text(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD);
// The last three furlongs in seconds with one decimal ("345" gives "34.5"), "--.-" below 1.
QString Res_L3F_Text(const QString& HaronTimeL3);

// The surface letter c (Shift-JIS bytes 1-2 of the course label) and the surface-distance key K:
// c and bytes 3-6 for 芝, 7-10 for ダ, 5-8 for 障; K is empty for any other c.
struct ResCourse {
    QString c;
    QString K;
};
ResCourse Res_Course_Key(const QString& Crs);

// What the index chain of one runner reads: the race, its surface and key, the switches and the
// runner line's fields (trimmed; the six race fields already completed from the race line).
struct ResIdxInput {
    RaceKey key;
    QString status;  // the race status
    QString c, K;    // Res_Course_Key
    QString going;   // Cnv_BabaCD_Name of the race's going on its surface (class method only)
    QString Time, Futan, HaronTimeL3, TimeDiff, NyusenJyuni, KakuteiJyuni, DataKubun;
    QString TrackCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6;
};
struct ResIdx {
    QString rw;  // right-aligned to three characters ("-150" stays whole)
    QString ls;
    QString l3f;
};
// The runner's whole-race index, closing index and last-3F text in this race, by the rules the
// rating engine applies to a past run: no time, obstacle, overseas, local (the class method under
// gCmpChiIdx, else the standard-time method with the class method as fallback), central under
// gCmpChuIdx (class method), else the standard-time method on the track values of
// Calc_Baba_Race (gBbdCmp) or Get_Baba_Val, with the class method as fallback for a final runner
// line.
ResIdx Res_Runner_Idx(IndexFormulas& F, const ResIdxInput& In);

// Fills the result list (row 0 kept) for the race: the runner lines of the day's runner file in
// place order, one row each (final results), or only the placed ones (provisional results), then
// for an overseas race the empty and doubled rows removed. UmaList is the runner grid whose PC
// marks (column 2, found by KettoNum in column 5) the list shows. Crs is the course label of the
// card's header. Returns false when the result button is to be disabled (an overseas race).
bool Dsp_RaceResList(StringGridModel& RList, const StringGridModel& UmaList, const QString& Crs,
                     const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                     IndexFormulas& F);

// The payout lines of a stored payout line, and of the race's stored one (empty without one).
QStringList Mk_HaraiLines(const QByteArray& HrLine);
QStringList Dsp_HaraiList(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                          const QString& RaceNum);

// The texts of the passing orders at the third and fourth corner and of the first and last 3F/4F
// times, each with its leading blank.
struct CornerLap {
    QString cnr3, cnr4, mae, agari;
};
CornerLap Mk_CornerLap(const QByteArray& RaLine);
CornerLap Dsp_CornerLap(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                        const QString& RaceNum);

// How a cell of the result list paints: frame colours in column 4, a changed (unregistered)
// jockey or trainer red, a record time and its "R" red with the time bold; alignment by column.
struct ResCellStyle {
    CellStyle style;
    bool bold = false;
};
ResCellStyle RList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base);
