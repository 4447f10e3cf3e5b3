/*
 * Defines the program-wide globals declared in racecard_dclr.h, each starting empty, zero or null:
 * the gOpn texts and counters that pass a race day, racecourse, race or popup target to a window
 * being opened (TfrWinF reads and empties gOpnRaceDate), the main window pointer, and the gUsy
 * grids, row and race key.
 */
#include "racecard/racecard_dclr.h"

QString gOpnShuMode;
int gOpnShuRcList = 0;
int gOpnShuToku = 0;
int gOpnShuPopup = 0;
QString gOpnRaceDate;
QString gOpnJyoCD;
QString gOpnRaceNum;
QString gOpnPopYear;
QString gOpnPopMonthDay;
QString gOpnPopJyoCD;
QString gOpnPopRaceNum;
QString gOpnPopKey;

QString gOpnChiDate;
QString gOpnChiJyoName;
QString gOpnChiDist;
QString gOpnChiRaceName;
QString gOpnChiRaceNum;
QString gOpnChiHour;
QString gOpnChiMinute;
const StringGridModel* gOpnChiGrid = nullptr;

TfrMain* frMain = nullptr;

QString gCrsDspKey;
QString gUsyMark;
QString gUsyUmaban;
int gUsyRow = 0;
int gUsyFromIdx = 0;
QString gUsyNoSave;
StringGrid* gUsyUmaList = nullptr;
StringGrid* gUsySubList1 = nullptr;
StringGrid* gUsySubList2 = nullptr;
StringGrid* gUsySubList3 = nullptr;
StringGrid* gUsySubList4 = nullptr;
StringGrid* gUsySubList5 = nullptr;
StringGrid* gUsyTanfuku = nullptr;
StringGrid* gUsyIdxList = nullptr;
RaceKey gUsyRaceKey;

