#pragma once
// The file name a save dialog proposes for a race a window shows.
#include <QString>

// The race's date (yyyymmdd), racecourse and race number with "R" (two digits when it is a number)
// and the extension: "20240526東京11R.csv". Empty when the race has no date; without a race number
// the name ends with the racecourse.
QString raceSaveName(const QString& date, const QString& course, const QString& raceNum, const QString& suffix);
