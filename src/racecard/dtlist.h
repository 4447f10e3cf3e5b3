#pragma once
// The meeting-date list's contents: the years of the store, the JRA race days of one year with the
// main race of up to three racecourses, and the day to select for a date. Window-free, so tests
// read the grid without painting.
#include <QColor>
#include <QString>
#include <QStringList>

class StringGridModel;

// Columns of the date list's grid.
inline constexpr int kDtListCols = 10;

// Importance of a race for the list: class JyokenCD5 as a number, GradeCD.
int Get_Race_Rank(int JyokenCD5, const QString& GradeCD);

// Every folder of gDataDir + "RA/" whose name is a number above 0, in the order the folder lists.
QStringList Set_Year_List();

// Index in years of the year to show for a target year: that year when listed, else the first
// entry for a year below it, the last for a year above it; -1 between two listed years or with
// no years.
int Sel_Year_Index(const QStringList& years, const QString& year);

// Fills grid (kDtListCols columns, heading row 0 kept) with the JRA race days of year, newest
// first: "mm/dd", yyyymmdd, weekday, the racecourse codes, then name and main race of up to three
// racecourses in code order ("<一般戦>" for a course without a named race). Returns the store files
// that could not be read; they are skipped. Pending events (without user input) are handled now
// and then.
QStringList Dsp_DateList(StringGridModel& grid, const QString& year);

// The row to select for target (yyyymmdd) in a grid filled by Dsp_DateList: the day itself, else
// the nearest later day; row 1 after the newest day, the last row before the oldest.
int Sel_Date_Row(const StringGridModel& grid, const QString& target);

// Font colour of a weekday cell: blue for Saturday, red for Sunday, else black.
QColor Weekday_Font_Color(const QString& weekday);
