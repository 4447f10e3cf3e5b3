#pragma once
// The race file of the local graded race entry (".rfl"): a header line and one fixed-width line per
// entrant, Shift-JIS with CR LF.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a race file holds. Texts are trimmed; rows are the entry grid's 9 columns.
struct ChiRaceFile {
    QDate date;
    QString jyoName, dist, raceName;
    QString raceNum;      // as written: two digits or empty
    QString hour, minute; // as read back: the first two and the next two characters of the post time
    QList<QStringList> rows;
    QList<bool> shortForm; // per row: the line held only the first five fields
};

// The header line's fields 1-6 as written. Race number: two digits when RaceNum is a number of
// 1 or more; post time: hour and minute as two digits each when the hour is a number of 1 or
// more and the minute one of 0 or more, else empty.
QByteArray Chi_Header_Line(const QDate& Date, const QString& JyoName, const QString& Dist, const QString& RaceName,
                           const QString& RaceNum, const QString& Hour, const QString& Minute);
// An entrant line: the nine trimmed cells, each padded to its width (83 bytes; longer values
// written whole).
QByteArray Chi_Entrant_Line(const QStringList& Cells);
// The whole file: the header line and one line per row (an empty list still one line of blanks).
QByteArray Chi_Race_File_Bytes(const ChiRaceFile& File);

// Parses a whole file. Blank lines are skipped; the last header line counts. False with Error set
// when a header's date does not parse. Short-form lines get "**" / "00000" as jockey; their
// trainer is left to Chi_Fill_Short_Form.
bool Chi_Parse_Race_File(const QByteArray& Bytes, ChiRaceFile& File, QString& Error);
// The trainer of every short-form row as of the file's date (Get_Chokyosi_Rdt).
void Chi_Fill_Short_Form(ChiRaceFile& File);

// Splits a comma-separated line with double-quoted values (a doubled quote inside quotes is one
// quote).
QStringList Chi_Split_Csv(const QString& Line);
