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

TfrMain* frMain = nullptr;
bool gShuNavigating = false;
bool gIdxRadioOn = true;
QString gOddsKind;
