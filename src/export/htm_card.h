#pragma once
// The race card as one HTML page: a title row, a heading row and a row of 17 cells per runner,
// the last five of them the runner's past races rebuilt from the store and rated again. Shift-JIS,
// CR LF; every text taken from the store, the grids or the labels is escaped.
#include "export/export_job.h"
#include "rating/index_formulas.h"

#include <QString>
#include <QStringList>

// Background colour of a bracket number ("#FAF0E6" for an empty or provisional one).
QString Cnv_Waku_Color(const QString& Bracket);
// Text, or a full-width space when it is empty.
QString Cnv_Blank_Htm(const QString& Text);
// Text with "&", "<" and ">" written as entities, and a character code page 932 lacks (the
// page's encoding) as its numeric reference.
QString htmlEscape(const QString& Text);

// The past-race cell text of the horse's run in the race of the key (yyyymmdd + JyoCD + race
// number): racecourse, course, place, CR LF, SgIdx(RwIdx/LsIdx); empty for an empty key.
QString Mk_KakoCell_Htm(const QString& RaceKey, const QString& KettoNum, IndexFormulas& f = ratingFormulas());
// The table cell of a past-race cell text (or of a newcomer summary), coloured by place when
// KakoClr is "1", or "2" and the race ran on Surface.
QString Cnv_KakoCell_Htm(const QString& CellText, const QString& Surface, const QString& KakoClr);

// The page's lines (19 per runner and 37 more), without line ends. Needs a runner row.
QStringList Mk_ShutubaHtm(const ExportJob& Dialog);
// Writes the page to FileName; a card without runner rows writes nothing. Raises ExportError when
// the file cannot be written (an existing file is then kept).
void Out_ShutubaHtm(const ExportJob& Dialog, const QString& FileName);
