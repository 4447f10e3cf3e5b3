#pragma once
// The training video list without the window: the race weekend of a chosen day, the horse's race
// that weekend, and the row of one video entry with the horse, its trainer, prize and race.
#include <QString>
#include <QStringList>

class ChoKanaTable;
class StringGridModel;

constexpr int kMvListCols = 26;

// Get_KaisaiDays: the Saturday and Sunday (yyyymmdd each, joined) of the race weekend of Date:
// Monday and Tuesday belong to the weekend just past, Wednesday to Friday to the one to come.
// Weekday is the weekday number "1" (Monday) to "7".
QString Get_KaisaiDays(const QString& Date, const QString& Weekday);
// Get_TueDate: Date plus 3 days when Weekday is "6" (a Saturday gives the Tuesday after it); Date
// itself otherwise.
QString Get_TueDate(const QString& Date, const QString& Weekday);
// Get_SyusoYotei: the SE line of the horse's newest race on or before Limit, or empty.
QByteArray Get_SyusoYotei(const QString& KettoNum, const QString& Limit);

// The row of one video entry (training date and KettoNum); Limit is the Tuesday after the
// weekend and Year the picker's year (the age counts from it).
QStringList Mk_MvList_Row(const QString& Date, const QString& KettoNum, const QString& Limit, int Year,
                          const ChoKanaTable& kana);

// The header sort of a column (column 0 after every fetch).
void Srt_MvList(StringGridModel& grid, int col, bool asc);
