#pragma once
// Track-condition lines (BB): the program's own record of two track values per race, one line per
// race day and racecourse in a file per quarter (Mk_BB_Path). Only the track-condition rebuild
// writes them; the rating engine reads them back.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

// BB_LINE, 108 bytes: Year, MonthDay, JyoCD (the key, 10 bytes), the 4-byte slots of value A of
// races 1-12 (BabaA), those of value B (BabaB), CR LF. A slot is a 3-byte value text and a
// 1-byte surface flag; "****" where no race was written.
const Layout& BB_Layout();

// The 3-byte text of a track value: "+05" for 0-99, "123" for 100-999, "-05" for -99 to -1, and
// "***" for anything else (missing is -150; a value outside -99..999 has no 3-byte text).
QByteArray babaValueText(int v);

// Writes the two slots of race RaceNum into the day's line of the racecourse: Values is value A
// in characters 1-4, value B in 5-8 and the surface flag in 9, as Calc_Baba_Race gives them. The
// line is rewritten in place keeping its other slots, or appended with "****" in every other
// slot. A race number above 12 has no slot: the line is written without change. Nothing is
// written (Refused) for a race number below 1 or no number, or a key part that is no plain code
// of its width (Year 4, MonthDay 4, JyoCD 2).
WriteResult Wrt_BB_Line(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& Values);

// The track-condition files (those Del_BB_Files deletes); throws StoreError when a folder of BB
// cannot be listed.
QStringList List_BB_Files();

// The lines of a pass's races, gathered in memory before any is written, so that a pass cut off
// before it has read every race writes nothing. A line per race day and racecourse is held.
class BBLines {
public:
    // The race's values as Wrt_BB_Line writes them (a refused race adds nothing).
    void add(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
             const QString& Values);
    // Writes every line into the store's files as Wrt_BB_Line writes the races one by one: a stored
    // line keeps the slots of the races not added.
    void write() const;
    // Makes the track-condition files anew from these lines alone, in place of the earlier ones
    // (`earlier`, as List_BB_Files gave them). With earlier files, each new file is written and
    // put on the disk beside its earlier one, then renamed over it, and an earlier file without a
    // new one is removed last (and the removal synced): each file is whole, earlier or new,
    // whatever stops the pass, and the next pass ends over what a cut one left. Throws
    // StoreError when the data folder is gone or a file cannot be written or removed; its message
    // then names the files left as they were. The caller's write session, if any, holds none of
    // these files.
    void replace(const QStringList& earlier) const;

private:
    struct File {
        QByteArray bytes;                  // the lines in the order first added
        QHash<QByteArray, qsizetype> lineAt; // by key, the line's index
        QList<quint16> raceSet;            // by line, the races added (bit r - 1 for race r)
    };
    std::map<QString, File> m_files;
};

// Deletes every track-condition file (a name beginning "BB" with ".sdt" as its characters 8 to 11,
// as BB2024A.sdt, but for the file a replace writes beside one, BB2024A.sdt.new) under the folder
// BB of gDataDir, sub-folders included; folders stay. Each goes under its lock, with a replace's
// file its killed writer left beside it, and the removals are synced. Throws StoreError when one
// cannot be deleted, or, before any is, when gDataDir is not the folder the run began in
// (storeprogress::checkAnchor) or a folder of BB cannot be listed.
void Del_BB_Files();
