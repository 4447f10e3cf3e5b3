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
// shu_sfile when that folder exists, else the program folder with the dialog's previous name.
struct ShkSaveStart {
    QString folder;
    QString fileName;
};
ShkSaveStart shkSaveStart(const QString& previousName);

// Remembers the chosen file: shu_dir (its folder with the trailing separator) and shu_sfile (the
// full path). False when the settings file could not be written.
bool Wrt_ShuOut_Ini(const QString& FileName);
