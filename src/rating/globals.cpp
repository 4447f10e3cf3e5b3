#include "rating/globals.h"

bool gCmpChuIdx = false;
bool gCmpChiIdx = false;
bool gOddAdd = false;
bool gTaiAdd = false;
bool gBcdAdd = false;

QStringList gCardOdds;
QStringList gCardNinki;
