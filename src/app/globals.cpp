/*
 * Defines the application frame's process-wide values with the values they hold until the start-up
 * sets them: normal database mode, no past-run colouring, layout 1, no rate colouring.
 */
#include "app/globals.h"

QString gHelpDir;
int gStgPos = 0;
QString gJVLinkVer;
QString gUmaDbMode = QStringLiteral("通常");
QString gMissingDataDir;
// Read only while gMissingDataDir is non-empty; this start value alone does not make the run
// read-only.
DirAbsence gDataDirAbsence = DirAbsence::Missing;
QString gDataDirMount;
bool gRaceVtr = false;
bool gVtrChk = false;
bool gUpdChk = false;
QString gKakoClr = QStringLiteral("0");
int gKakoMode = 1;
int gRenRate = 0;
int gFukRate = 0;
bool gFukuAllTmUpd = false;
bool gDataConvFin = false;
int gRTOpenRet = 0;

bool gOpnShuChiGrd = false;
bool gKaimeRadioOn = false;

int gOpnFrmTop = 0;
int gOpnFrmLeft = 0;
