/*
 * Defines the registration's run state that the window, its runs and their read loops share; every
 * value starts false, zero or empty.
 */
#include "app/regist_state.h"

bool gDataGetReady = false;
bool gDataGetCancel = false;
bool gBBStop = false;
int gJVStatusErrCnt = 0;
int gDownloadCnt = 0;
int gReadFileTotal = 0;
QString gErrDataSpec;
QString gNewSetStart;
QString gNewLastTime;
QString gFinRaceKeys;
int gBBRaceCnt = 0;
int gBBFileIdx = 0;
QString gBBFileName;
bool gBlodSkip = false;
bool gSlopSkip = false;
bool gWoodSkip = false;
