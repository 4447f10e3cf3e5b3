#pragma once
// The race card as an A4 PDF (595 x 842 points): a title box and a heading strip per page, then
// one 40-point band per runner, 18 bands a page, with the runner's data, pedigree names, jockey
// and trainer, placing statistics, its last five races and three summary values.
#include "export/export_job.h"
#include "rating/index_formulas.h"

#include <QString>
#include <QStringList>

class TPDFContents;

// Values of the race derived once per export from the dialog's race fields.
struct PdfRace {
    QString Year, MonthDay, JyoCD, RaceNum;
    QString dateText;   // 2024.11.08
    QString weekday;    // 日 .. 土
    QString course;     // display course text (芝2000m外, ダ1200m, 障3000m)
    int distance = 0;   // the distance of the course text
    bool local = false; // a racecourse code above 10: local racing
    QString oddsNotice;
};
PdfRace pdfRace(const ExportRaceFields& f);

// The weekday kanji of a date yyyymmdd.
QString Get_Race_Weekday(const QString& Date);
// The course text as the title shows it: 芝 texts whole, others the surface and what follows the
// surface word (ダート1200m gives ダ1200m, 障害3000m gives 障3000m).
QString pdfDisplayCourse(const QString& lbl_RcDist);
// The distance: the run of digits in the course text (0 when it has none).
int pdfRaceDistance(const QString& lbl_RcDist);
// The odds notice of the race's stored O2 fields; empty when there is none to give.
QString pdfOddsNotice(const QString& DataKubun, const QString& HappyoTime, const QString& MonthDay);

// A statistics text of six three-digit counts (1st .. 5th, unplaced): wins, seconds, thirds and
// the rest, each right-aligned in 2 bytes, joined by "-".
QString Fmt_Chaku_Cnt(const QString& Counts);
// The four statistics texts (distance turf, distance dirt, course turf, course dirt) counted from
// the horse's runs before the race.
QStringList Cnt_Chaku_Pdf(const QString& KettoNum, const PdfRace& race);

// A jockey's or trainer's short name written top to bottom: four lines of two bytes each.
QStringList verticalName(const QString& name);

// What one band shows of a runner, every text ready to draw.
struct PdfRunner {
    QString kettoNum;
    QString frame, umaban, pcMark, usMark, name, sexAge, weight, odds;
    QString sire, dam, damSire;
    QString coat, prize;
    QString jockey, trainer, stable;
    QStringList stats; // distance turf, distance dirt, course turf, course dirt
    QString horseWeight, weightChange;
    QString avgPosition, avgPace, totalIndex;
};
PdfRunner pdfRunnerData(const RaceCardView& card, int row, const PdfRace& race);

// Draws the title box and heading strip of a page.
void Drw_Pdf_Header(TPDFContents* c, const ExportRaceFields& f, const PdfRace& race);
// Draws the band of a runner whose top is T. A mark the document has no font for (a character
// code page 932 lacks that no embedded face holds) is left blank and added to *unwritten.
void drawRunnerBand(TPDFContents* c, const PdfRunner& runner, const RaceCardView& card, int row, float T,
                    const PdfRace& race, IndexFormulas& formulas, QStringList* unwritten = nullptr);

// Writes the race card of the job to FileName (through a temporary file: a failed export leaves
// no partial file). Raises ExportError or PdfError when it cannot be written. Marks it could not
// draw go to the job's unwrittenMarks (marksNotDrawnText tells them).
void Out_ShutubaPdf(const ExportJob& Dialog, const QString& FileName);
