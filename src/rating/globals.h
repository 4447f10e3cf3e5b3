#pragma once
// Process-wide values of the rating engine: the rating settings read before every rating run and
// the two result array sets (the race card's and the work set of every other window).
#include <QList>
#include <QString>
#include <QStringList>

extern bool gCmpChuIdx;  // central flat races rated by the class method
extern bool gCmpChiIdx;  // local races rated without the local track-condition table
extern bool gOddAdd;     // odds take part in the evaluation and the marks
extern bool gTaiAdd;     // body-weight change takes part in the evaluation of central races
extern bool gBcdAdd;     // going takes part in the evaluation of central races

// Rating settings read by Load_CompIdx_Set.
extern QString gChDataFile;  // local track-condition table
extern float gCompWeight;    // scale of the weight term of every index formula
extern bool gDistIdx;        // distance factor of the index formulas on
extern bool gDstHyo;         // read and kept; no effect on the ratings
extern bool gKshAdd;         // read and kept; no effect on the ratings
extern bool gBbdCmp;         // track values computed per race instead of read from the store
extern float gChuDff;        // time-difference coefficient of central flat races
extern float gShoDff;        // the same of obstacle races
extern float gChiDff;        // the same of local courses
extern int gSmrNum;          // read and kept; no effect on the ratings
extern bool gDtmAdd;         // read and kept; no effect on the ratings

// One set of per-race result arrays, one element per runner in horse-number order.
struct RaceArrays {
    QStringList KettoNum;
    QStringList Odds;     // win odds with one decimal, or "取消" / "除外"
    QStringList Ninki;    // popularity rank
    QList<int> Interval;  // days since the last race, -1 none
    QList<int> Score;     // overall ranking key
    QList<int> Key[5];    // secondary ranking keys 1 to 5
    QList<int> BestIdx;   // best adjusted past index, -150 none
    QList<QStringList> Cols; // 40 text columns of n
};
inline constexpr int kRaceCols = 40;
inline constexpr int kKakoSlots = 10;

// The race card's set ("frmMain") and the work set of every other window.
extern RaceArrays gCardSet;
extern RaceArrays gWorkSet;

inline QStringList& gCardKettoNum = gCardSet.KettoNum;
inline QStringList& gCardOdds = gCardSet.Odds;
inline QStringList& gCardNinki = gCardSet.Ninki;
inline QList<int>& gCardInterval = gCardSet.Interval;
inline QList<int>& gCardScore = gCardSet.Score;
inline QList<int>& gCardKey1 = gCardSet.Key[0];
inline QList<int>& gCardKey2 = gCardSet.Key[1];
inline QList<int>& gCardKey3 = gCardSet.Key[2];
inline QList<int>& gCardKey4 = gCardSet.Key[3];
inline QList<int>& gCardKey5 = gCardSet.Key[4];
inline QList<int>& gCardBestIdx = gCardSet.BestIdx;
inline QList<QStringList>& gCardCols = gCardSet.Cols;

inline QStringList& gWorkKettoNum = gWorkSet.KettoNum;
inline QStringList& gWorkOdds = gWorkSet.Odds;
inline QStringList& gWorkNinki = gWorkSet.Ninki;
inline QList<int>& gWorkInterval = gWorkSet.Interval;
inline QList<int>& gWorkScore = gWorkSet.Score;
inline QList<int>& gWorkKey1 = gWorkSet.Key[0];
inline QList<int>& gWorkKey2 = gWorkSet.Key[1];
inline QList<int>& gWorkKey3 = gWorkSet.Key[2];
inline QList<int>& gWorkKey4 = gWorkSet.Key[3];
inline QList<int>& gWorkKey5 = gWorkSet.Key[4];
inline QList<int>& gWorkBestIdx = gWorkSet.BestIdx;
inline QList<QStringList>& gWorkCols = gWorkSet.Cols;

// Arrays of the race card only.
extern QStringList gCardShinbaTxt;            // newcomer-race figures per runner
extern QList<QStringList> gCardKakoKey;       // race key of past runs 1-10, [slot][runner]
extern QList<QStringList> gCardKakoTxt1;      // past-run cell texts of the three layouts
extern QList<QStringList> gCardKakoTxt2;
extern QList<QStringList> gCardKakoTxt3;

// The current horse's past-performance rows, newest first (shared by both sets).
extern QStringList gKakoIdx;
// Aggregates of the horse whose rows were built last.
extern int gMaxSgIdx;      // best numeric SgIdx of its rows, -150 none
extern float gAvgJyuni4c;  // mean 4th-corner position, 0 none
extern int gAvgPaceTime;   // mean early pace of its JRA runs on today's surface, 0 none

// Standard-time tables, 34 rows of comma text each (tables 3 and 6 are read by nothing).
extern QStringList gStdTbl1;
extern QStringList gStdTbl2;
extern QStringList gStdTbl4;
extern QStringList gStdTbl5;
extern QStringList gStdTbl7;
extern QStringList gStdTbl8;
