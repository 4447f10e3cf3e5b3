#pragma once
// Process-wide values of the application frame, set by the start-up sequence and read by the
// windows of every subsystem. The store's own values (gDataDir, gExeDir, gFileDir, gMkFld, gYsMark,
// gMarkNum) are in store/globals.h, the rating switches in rating/globals.h, the window numbers
// (gFrmIDCount) and tab colours in the window kit.
#include <QString>

#include "project_info.h"
#include "rating/globals.h"
#include "store/globals.h"

// Caption of the top window and of every message box.
inline const QString kAppCaption = QStringLiteral("Quorvel Ver." QV_VERSION);
// Title of the application as a whole.
inline const QString kAppTitle = QStringLiteral("Quorvel for JRA-VAN Data Lab.");

extern QString gHelpDir;    // gExeDir + "help/" (never created by the program)
extern int gStgPos;         // text offset of the grids, -5..5
extern QString gJVLinkVer;  // JV-Link's version text, four digits ("0490")
extern QString gUmaDbMode;  // "通常", or "禁止" in the read-only mode
// The data folder the settings name when it was not there at start, or was there but empty
// where a store was (empty otherwise): the run is read-only, and nothing registers anywhere.
extern QString gMissingDataDir;
// Why gMissingDataDir is not this run's data folder.
enum class DirAbsence {
    Missing,    // not there (a disk not connected, a share not connected)
    Empty,      // there, but empty where a store was, or empty and not writable: most likely the
                // mount point of a disk not mounted
    Unmounted,  // at or under a mount point the file system table names, with nothing mounted
    Unwritable, // a disk is mounted there, empty, and this user may not write it
};
extern DirAbsence gDataDirAbsence;
extern QString gDataDirMount; // Unmounted: the mount point the file system table names
// Whether this run is read-only because its data folder is absent: the folder shown in its place
// (the program folder's data/) takes nothing in, no user mark and no rebuild.
inline bool storeAbsent()
{
    return !gMissingDataDir.isEmpty();
}
extern bool gRaceVtr;       // race videos in use
extern bool gVtrChk;        // video availability polled by timer
extern bool gUpdChk;        // look for a newer program version after start
extern QString gKakoClr;    // past-run colouring: "0" none, "1" places 1-3, "2" same surface only
extern int gKakoMode;       // past-run layout of the race card, 1..4
extern int gRenRate;        // top-two rate (thousandths) from which a cell is coloured; 0 none
extern int gFukRate;        // the same for the top-three rate
extern bool gFukuAllTmUpd;  // fetch the racing colours whenever a horse window opens
extern bool gDataConvFin;   // the conversion of an older store finished
extern int gRTOpenRet;      // result of the latest real-time open; the race list stops its fetches below -99

// Position of the window that opens another one (set by the opener before it creates it).
extern int gOpnFrmTop;
extern int gOpnFrmLeft;

// Race card flags that the top window sets at start.
extern bool gOpnShuChiGrd;  // a local graded race card is being opened
extern bool gKaimeRadioOn;  // the bet tab's radio handlers resize the grids
