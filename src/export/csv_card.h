#pragma once
// The race card as a CSV file: a header line and one line per runner, cut from the race card's
// own grid texts (nothing is looked up or computed again). Shift-JIS, CR LF, no byte-order mark.
#include "export/export_job.h"

#include <QString>

// Writes the active race card of the job to FileName (replacing a present file only once the
// whole file is written). Raises ExportError when it cannot be written. A mark code page 932
// lacks is left out of its field and added to the job's unwrittenMarks.
void Out_ShutubaCsv(const ExportJob& Dialog, const QString& FileName);

// The summary of one past-race cell in any of the race card's three layouts, as in
// 東芝16(01着)(85); empty for an empty cell.
QString Cnv_KakoCell_Csv(const QString& CellText);

// The runner line of row r (without its line end): twelve quoted fields; a mark code page 932
// lacks left empty and added to *unwritten.
QString csvRunnerLine(const RaceCardView& card, int r, QStringList* unwritten = nullptr);
