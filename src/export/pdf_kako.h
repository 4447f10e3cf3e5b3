#pragma once
// The past-race block of the race card PDF: one past race of a horse rebuilt from the store and
// rated again, as five fixed-width lines, and its drawing in one of the five slots of a band.
#include "rating/index_formulas.h"

#include <QString>

class TPDFContents;

// The block of the horse's run in the race of the key's parts: five lines of 22, 25, 22, 17 and
// 22 Shift-JIS bytes, 108 in all, without line ends. Line 1: date, racecourse, a space, field
// size 頭, horse number 番, popularity 人; line 2: race text, weight carried, jockey; line 3:
// course, going, time, time difference; line 4: SgIdx(RwIdx/LsIdx) and the finish; line 5:
// corners, early pace, closing time, horse weight.
QString Mk_Kako_Pdf(const QString& Year, const QString& MonthDay, const QString& KettoNum, const QString& RaceNum,
                    const QString& JyoCD, IndexFormulas& f = ratingFormulas());

// The race text of line 2 from the race's stored line (the race dated Year + MonthDay at JyoCD);
// empty without a race line.
QString pdfRaceText(const QByteArray& raLine, const QString& RaceDate, const QString& JyoCD);

// Draws a block in slot i (0 the fifth-last race) of the band whose top is T.
void drawPastBlock(TPDFContents* c, const QString& block, float T, int i);
// Draws the newcomer points of a newcomer summary (the past-races grid's column 30) in slot 0.
void drawNewcomerPoints(TPDFContents* c, const QString& summary, float T);
