/*
 * Defines the race-card hand-over globals; clearHandOver nulls both grid pointers without deleting
 * the grids and empties all six label texts.
 */
#include "racecard/handover.h"

StringGridModel* gShuUmaList = nullptr;
StringGridModel* gShuKako = nullptr;
QString gShuLblDate;
QString gShuLblRaceNum;
QString gShuLblRaceName;
QString gShuLblHTime;
QString gShuLblCrs;
QString gShuLblBiko;

void clearHandOver()
{
    gShuUmaList = nullptr;
    gShuKako = nullptr;
    for (QString* s : {&gShuLblDate, &gShuLblRaceNum, &gShuLblRaceName, &gShuLblHTime, &gShuLblCrs, &gShuLblBiko})
        s->clear();
}
