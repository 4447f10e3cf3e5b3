/*
 * Defines the rating engine's globals with their starting values: settings and flags, both result
 * array sets, the race card's own arrays, the standard-time tables and the current horse's
 * aggregates.
 */
#include "rating/globals.h"

bool gCmpChuIdx = false;
bool gCmpChiIdx = false;
bool gOddAdd = false;
bool gTaiAdd = false;
bool gBcdAdd = false;

QString gChDataFile;
float gCompWeight = 1.0f;
bool gDistIdx = true;
bool gDstHyo = true;
bool gKshAdd = false;
bool gBbdCmp = false;
float gChuDff = 1.0f;
float gShoDff = 1.0f;
float gChiDff = 1.0f;
int gSmrNum = 5;
bool gDtmAdd = false;

RaceArrays gCardSet;
RaceArrays gWorkSet;

QStringList gCardShinbaTxt;
QList<QStringList> gCardKakoKey;
QList<QStringList> gCardKakoTxt1;
QList<QStringList> gCardKakoTxt2;
QList<QStringList> gCardKakoTxt3;

QStringList gKakoIdx;
// These are the header's "none" values for each aggregate.
int gMaxSgIdx = -150;
float gAvgJyuni4c = 0;
int gAvgPaceTime = 0;

QStringList gStdTbl1;
QStringList gStdTbl2;
QStringList gStdTbl4;
QStringList gStdTbl5;
QStringList gStdTbl7;
QStringList gStdTbl8;
