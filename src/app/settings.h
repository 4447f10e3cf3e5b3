#pragma once
// The settings file quorvel.ini: its default form, and what the start-up takes from it.
#include "app/globals.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

class IniFile;

// The default settings file's bytes: Shift-JIS, CR LF, the standard marks in [YS_MARK], and the
// record that the program wrote its lines.
QByteArray defaultSettingsFile();
// Writes the default settings file to gExeDir + "quorvel.ini", replacing any file of that name.
// False when it cannot be written; error then says why.
bool Mk_Default_Ini(QString* error = nullptr);

// A key written to the settings file.
struct IniKey {
    QString section;
    QString key;
    QString value;
    bool operator==(const IniKey&) const = default;
};

// Bounds and state of the top window from section WINDOW: top and left place the window with its
// frame, height and width are those of its client area.
struct TopPlacement {
    int top = 10;
    int left = 10;
    int height = 768;
    int width = 1024;
    QString state; // "max", "min" or anything else for the normal state
};

// The placement brought inside `area`, the available screen area, with the window's frame (its
// margins around the client area, as far as the window system has told them): a width or height
// below 1 takes its default, one larger than the area leaves beside the frame is cut to that, and
// a window reaching outside the area is moved in.
TopPlacement fitPlacement(const TopPlacement& p, const QRect& area, const QMargins& frame = {});

// The bounds and the state section WINDOW holds (defaults for missing or malformed values).
TopPlacement storedPlacement(const IniFile& ini);

// The keys of section WINDOW a close writes for the window as it is `now` (its normal bounds, and
// its state "max", "min" or empty), given `placed`, the bounds and the stored state the start
// gave it, and `held`, what the file holds at the close: the place when the user moved the
// window, the size when the user resized it, the state when the user changed it. What the user
// left as the start gave it is not written, so that a start on a smaller screen or at another
// scale keeps the stored bounds and what another copy of the program saved meanwhile stays; only
// a held size no start can take (below 1) gives way to the window's.
QList<IniKey> placementToStore(const TopPlacement& held, const TopPlacement& placed, const TopPlacement& now);

// What the start-up takes from the settings file, interpreted, with the keys it writes back in
// the order it writes them.
struct StartSettings {
    TopPlacement placement;
    int stgPos = 0;
    std::optional<bool> newDlg; // set only when a settings file was read
    QString lasttime;
    QString nfmdtCv;
    bool updChk = false;
    bool raceVtr = false;
    bool vtrChk = false;
    bool readOnly = false;
    bool cmpChuIdx = false;
    bool cmpChiIdx = false;
    QString kakoClr;
    int kakoMode = 1;
    int renRate = 0;
    int fukRate = 0;
    bool fukuAllTmUpd = false;
    QString mkFld;
    QString ysMark[9];
    int markNum = 8;
    QString dataDir;
    // The folder `dir` names when it is not there (a disk not mounted, a share not connected), lies
    // at a planned mount point with nothing mounted, or is there but holds nothing where a store
    // was (the empty mount point of a disk not mounted) or cannot be written: this run uses
    // dataDir to show what it holds and writes no store.
    QString missingDataDir;
    DirAbsence absence = DirAbsence::Missing; // why missingDataDir is not this run's
    QString absentMount;                      // Unmounted: the planned mount point
    // dataDir is the program folder's own data/ (no dir=): the start may make it.
    bool ownDataDir = false;
    QList<IniKey> writes;
};

// ini: the settings file as read, or null when there is none; then the placement is the
// default one and every other key counts as empty text. exeDir: the program folder, ending in
// "/". jvVersion: JV-Link's version as a number (the videos need 240 or more).
// Folder keys are read with pathFromIni(); a folder that does not exist falls back to its default
// under exeDir, and a data folder that does not exist is told (missingDataDir).
StartSettings Rd_Start_Settings(const IniFile* ini, const QString& exeDir, int jvVersion);

// Mark n (1..8) as the settings file holds it: key mrk<n> without half-width and full-width
// blanks at both ends, or the default symbol when that is empty.
QString storedMark(const IniFile* ini, int n);

// Sets the process-wide values from s (the window-free part of applying the settings). A missing
// data folder starts the read-only mode.
void Set_Start_Globals(const StartSettings& s);

// What the start tells of the data folder `dir` names when this run is without it
// (gMissingDataDir, gDataDirAbsence): the folder, why it is not used, what this run does and
// shows, and what to do. fallback: the folder this run shows instead, or empty when it holds no
// data.
QString missingDataDirText(const QString& fallback);
// The way back to the data folder of a run without it, one sentence.
QString bringBackText();
// 0 when this user may write the folder, else why not (an errno value).
int dataDirWriteError(const QString& dir);
// Whether no file lies in the folder or below it.
bool holdsNothing(const QString& dir);
// The line 本体設定 shows of the data folder's disk: held open while the program runs, that disk
// cannot be ejected until the program is quit. Empty when no data folder is held, or when it lies
// on the disk of `systemFolder` (the system's own, which is never ejected).
QString busyDiskNote(const QString& systemFolder = QStringLiteral("/"));
// What the start tells when the data folder's record folders cannot be made (error says why):
// where the folder comes from, and the way out.
QString dataDirFailedText(const QString& error);

// Breeding data registered, and no setup or breeding add left unfinished: BLOD_start and
// BLOD_ltime set, BLOD_fname empty (the data folder's keys, section UMA_DB).
bool Chk_Blod_Fin();
// The setup has finished: set_start and lasttime set (the data folder's keys, section UMA_DB).
bool Chk_Setup_Fin();

// The base address of the maker's web host: key webhost of section APP_SET without a trailing
// "/", or the built-in address when the key is empty.
QString Get_WebHost();
