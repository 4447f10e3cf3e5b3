#pragma once
// Horse-mark files for TARGET: one file per meeting (year, meeting number, racecourse) in the
// horse-mark folder gMkFld, one 44-byte line per race: six blanks, the two-byte marks of horses
// 1 to 18, CR LF. Each race day owns 12 lines, so race r of day d is line (d - 1) x 12 + r.
// The race card, the race list's batch marks and the prediction totals write through
// Upd_TGY_File; it needs no race card window.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;
class StringGridModel;

inline constexpr int kTgyLineLen = 44;

// The line of one race. yflg "frmMain": the marks of the runner grid UmaList, row i being horse i,
// column 2 for yso "CPU", else column 3. Any other yflg: the rating engine's work set, marks of
// column 0 for "CPU", else column 1, horse numbers in column 2. Each slot is exactly two bytes (a
// longer mark cut at a character boundary, a shorter one padded with a blank); horse numbers
// above 18 and grid rows past 18 are passed over. A mark code page 932 lacks leaves its slot blank
// and is added to *unwritten (Skip_Unwritable_Mark).
QByteArray Mk_TGY_Line(const QString& yflg, const QString& yso, const StringGridModel* UmaList,
                       QStringList* unwritten = nullptr);

// The steps on the file's bytes. A new file: 96 blank lines, or Nichiji x 12 when the day is
// above 8.
QByteArray Mk_TGY_File(const QString& nch);
// Appends Shortfall / 44 blank lines (rounded half away from zero).
void Ext_TGY_File(QByteArray& File, qint64 Shortfall);
// Puts Line over the race's line; false when the day or race is not a positive number or the file
// ends before that line.
bool Wrt_TGY_Line(QByteArray& File, const QString& rn, const QString& nch, const QByteArray& Line);

// Writes the marks of one race into its meeting's file: creates the file with blank lines when
// missing, extends a short (not empty) file to the meeting day, replaces the race's line. Nothing
// happens for a racecourse other than the ten JRA ones. The file is replaced through a
// temporary file in its folder, the line put onto the file as it is just before the rename
// (saveMergedFile), so that programs saving marks of one meeting, on this computer or another,
// keep each other's lines; on an error an error box (over
// BoxParent) names the file, the old file stays whole and false is returned, so that a batch can
// stop. Marks code page 932 lacks are left blank and added to *unwritten, for a batch to tell once;
// without it a box tells them (marksNotWrittenText).
bool Upd_TGY_File(const QString& yr, const QString& md, const QString& jc, const QString& rn, const QString& kai,
                  const QString& nch, const QString& yflg, const QString& yso, const StringGridModel* UmaList,
                  QWidget* BoxParent = nullptr, QStringList* unwritten = nullptr);
