#pragma once
// The CSV output of the prediction totals window: the visible tab's grid as Shift-JIS text with CR
// LF line ends, and the settings that remember where it went.
#include "rating/shk_run.h"

#include <QByteArray>
#include <QString>

// The header line and one line per data row of the grid in its current order, the tab's columns
// only. Each value is trimmed of blanks and control characters; a value holding ",", '"', CR or
// LF is quoted with its quotes doubled.
QByteArray shkCsvBytes(ShkGrid Tab, const StringGridModel& Grid);

// Where the save dialog starts: the folder shu_dir of section FILE_OUT with the file name of
// shu_sfile when that folder exists, else the user's documents folder (else home) with
// previousName (the dialog's previous name, its proposed name at first).
struct ShkSaveStart {
    QString folder;
    QString fileName;
};
ShkSaveStart shkSaveStart(const QString& previousName);

// The file name proposed for a tab's CSV: the first and last days of the races of the race grid
// and the tab's caption, "20240106-20240203レース別.csv" (one day when they are the same); empty
// when the race grid holds no race.
QString shkProposedName(const QString& tabCaption, const StringGridModel& races);

// Remembers the chosen file: shu_dir (its folder with the trailing separator) and shu_sfile (the
// full path). False when the settings file could not be written.
bool Wrt_ShuOut_Ini(const QString& FileName);
