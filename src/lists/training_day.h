#pragma once
// The day lists of timed training runs (slope TfrHcList, woodchip TfrWcList) without the window:
// the rows of one day's file for the chosen training centres with the horse's name, sex and age,
// trainer and prize, the two duplicate passes, the sorts and the texts of the window.
#include "details/training_list.h"
#include "lists/browse_form.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ChoKanaTable;
class StringGridModel;

constexpr int kDayTrainingCols = 31;

// The columns of a day list.
std::vector<BrowseColumn> Day_Training_Columns(TrainingKind kind);
// A cell of a list with a weekday column 2: that column's data cells centred in the weekday's
// colour, every other cell the browse way.
void Paint_Weekday_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol, BrowseCellLook (*look)(int col));

// The row of one selected line: the training, the horse from its UM line (or, without one, from
// its SK, HY and dam's HN lines with the prize "未登録" and key -1) and the trainer's kana key.
// Year is the chosen day's year (the age is counted from it).
QStringList Mk_Day_Training_Row(TrainingKind kind, const TrainingLine& t, const QString& Year,
                                const ChoKanaTable& kana);

// The lines of a day's file selected by date and centre ("0" with miho, "1" with ritto).
struct DayTrainingLines {
    bool fileFound = false;
    std::vector<QByteArray> lines;
};
DayTrainingLines Sel_Day_Training(TrainingKind kind, const QString& Year, const QString& MonthDay, bool miho,
                                  bool ritto);

// The order after a run and of the "日付" header: centre key, then date, time and horse name
// (minor keys first, stable), in the direction asked.
void Srt_Day_Training_Date(StringGridModel& grid, TrainingKind kind, bool asc);
// The header sort of a column.
void Srt_Day_Training(StringGridModel& grid, TrainingKind kind, int col, bool asc);

// Cpy_TmpList over the sorted work rows: of two adjacent rows with one key (date, time, KettoNum)
// one or both are emptied by MakeDate and deletion; the rows left, neither empty nor deletions.
std::vector<QStringList> Cpy_TmpList(std::vector<QStringList> rows);
// Del_DupRows: each run of adjacent rows with one key reduced to the row with the largest
// MakeDate (the lowest of those that share it).
void Del_DupRows(std::vector<QStringList>& rows);

// The caption after a run: "坂路調教一覧 [yyyy.mm.dd]" or "ウッドチップ調教一覧 [...]".
QString Day_Training_Caption(TrainingKind kind, const QDate& day);
// The box text for a day whose file is missing.
QString Day_Training_Missing_Text(TrainingKind kind, const QString& Year, const QString& MonthDay);
