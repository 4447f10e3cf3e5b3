#pragma once
// What the settings window decides, as functions tests call without the window: the texts it
// shows, the mapping of the settings file's values to its controls, the checks of the mark
// editor, and what its saves write where other copies of the program write the file too.
#include "app/settings.h"
#include "platform/filestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// The settings file as one window writes it. Each save leaves a file of its own (IniFile::save
// with `left`), so that the window can tell whether the file is still as its last save left it,
// and another copy of the program can tell this window's saves from its own.
class OptionFile {
public:
    explicit OptionFile(const QString& path) : m_path(path) {}

    // Writes keys in one save: all or none. agree, when given, is asked about the file as it is
    // at the save; when it says no, nothing is written and the result is true. False when the
    // file could not be read or written (why()).
    bool write(const QList<IniKey>& keys, const std::function<bool(const IniFile& onDisk)>& agree = {});
    // Called from an agree: the file is as this window's last save left it.
    bool untouched() const;
    QString why() const { return m_why; }

private:
    QString m_path;
    FileStamp m_mine;
    QString m_why;
};

// An arrow whose key is written at each press: a press moves the value the file holds at that
// moment, as the program reads it (a number within min..max, else `fallback`), so that the
// presses of other copies of the program count as this window's do.
class ArrowKey {
public:
    ArrowKey(const char* section, const char* key, int min, int max, int fallback)
        : m_section(QString::fromLatin1(section)), m_key(QString::fromLatin1(key)), m_min(min), m_max(max),
          m_fallback(fallback)
    {
    }
    // The key's value in a file.
    int value(const IniFile& ini) const;
    // Moves the value the file holds by steps, within the range; `known` is the value last taken
    // from the file (the one the window shows), the save's first guess. The value the file holds
    // after the press (the one before at a limit), or none when the file could not be read or
    // written (OptionFile::why()).
    std::optional<int> press(OptionFile& file, int steps, int known) const;

private:
    QString m_section;
    QString m_key;
    int m_min;
    int m_max;
    int m_fallback;
};

// A value the close button stores, as the window opened on it.
struct CloseKey {
    const char* key; // of section DSP_SET
    int shown = 0;   // at opening
    int stored = 0;  // as the program reads the file's text at opening
    QString text;    // that text
};
// A key the close writes, only while the file holds `whileText` for it when that is given.
struct CloseWrite {
    IniKey key;
    std::optional<QString> whileText;
    bool operator==(const CloseWrite&) const = default;
};
// What the close writes of the value `now`: nothing where it is what the file held at opening;
// the value where the user changed it; a value the opening corrected (a rate out of range) only
// while the file still holds its opening text, as another copy may have stored the key since.
std::optional<CloseWrite> closeWrite(const CloseKey& k, int now);
// Stores the writes in one save, leaving out those whose text the file does not hold at the
// save; false when the file could not be written.
bool storeCloseWrites(OptionFile& file, QList<CloseWrite> writes);

// The mark editor's change of mark n (1..8) to `symbol` (already trimmed), checked against the
// marks the file holds at the save.
struct MarkStored {
    bool saved = true;  // false: the file could not be written (OptionFile::why())
    QString message;    // why the symbol was refused, or empty text
    QString warning;    // of a symbol stored that no installed face draws, or empty text
    QStringList marks;  // the eight marks the file holds after it, as the start-up reads them;
                        // empty when the file was not read
};
MarkStored storeMark(OptionFile& file, int n, const QString& symbol);
