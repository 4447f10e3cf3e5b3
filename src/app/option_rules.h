#pragma once
// What the settings window decides, as functions tests call without the window: the texts it
// shows, the mapping of the settings file's values to its controls, and the checks of the mark
// editor.
#include "app/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

// A rate in thousandths as shown: "0.500" for 500, "1.000" from 1000 on.
QString rateText(int position);
// The grid text offset as shown: "+3", "0", "-2".
QString stgPosText(int position);
// kako_clr as the index of its radio button: "1" and "2" their own, anything else the first.
int kakoClrIndex(const QString& kakoClr);
// kako_mode as the index of the layout list: the number less one, 0 for text that is no number
// or a number outside 1..4.
int kakoModeIndex(const QString& kakoMode);
// Mark n (1..8) is in use with markNum computer marks.
bool markAvailable(int n, int markNum);
// Why a symbol (already trimmed) cannot become a mark, or empty text when it can; shown holds the
// eight symbols the window shows.
QString markError(const QString& symbol, const QStringList& shown);

// The settings window's controls as the settings file sets them at opening, with the corrections
// it writes back in their order: the keys whose stored text differs from the value the window
// takes (a blank key its default, a mark without its blanks, a folder with its separator), not a
// folder that is missing now.
struct OptionForm {
    bool chbTicked = false;         // cmp_chi_idx is "1"
    QString chFile;                 // the local track-condition table shown
    bool chFileMissing = false;     // that file does not exist
    bool videos = false;            // JV-Link version 240 or more: the two video boxes usable
    bool raceVtr = false;
    bool vtrChk = false;
    bool fukuAllTmUpd = false;
    int kakoClr = 0;                // radio index
    int renRate = 0;                // clamped to 0..1000
    int fukRate = 0;
    int kakoMode = 0;               // list index
    // The three as the program reads the file (the start-up, unclamped): the close stores a value
    // that differs from these.
    int storedRenRate = 0;
    int storedFukRate = 0;
    int storedKakoMode = 0;         // list index
    QString mkFld;
    QString marks[9];               // 1..8
    int markNum = 8;
    bool oddAdd = false;
    bool taiAdd = false;
    bool bcdAdd = false;
    bool updChk = false;
    bool newDlg = false;
    int stgPos = 0;
    QList<IniKey> writes;
};
// exeDir and fileDir: the program folder and its "file/" folder, each ending in "/";
// jvVersion: JV-Link's version as a number.
OptionForm Rd_Option_Form(const IniFile& ini, const QString& exeDir, const QString& fileDir, int jvVersion);
