#pragma once
// Timed training runs (slope HC and woodchip WC) as grid rows: the horse window's two training
// tabs (one horse over a date range) and the day lists of every horse (lists/). The two kinds are
// twins that differ only in the values of TrainingKindValues. Everything here works on plain
// rows; the windows show them.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Layout;
class StringGridModel;

enum class TrainingKind { Slope, Wood };

struct TrainingKindValues {
    const char* type;           // "HC", the record type and store folder
    const char16_t* centreHead; // header of the centre column: "ﾄﾚｾﾝ" or "ｺｰｽ"
    bool centreKeyNumeric;      // the centre key sorts as a number (slope) or as text (woodchip)
};
const TrainingKindValues& trainingValues(TrainingKind kind);
const Layout& trainingLayout(TrainingKind kind);

// The fields of one stored training line, trimmed, as the rows show them.
struct TrainingLine {
    QString DataKubun, MakeDate, TresenKubun, ChokyoDate, ChokyoTime, KettoNum, Course;
    QString timesText;  // the cumulative times joined by "_"
    QString HaronTime4; // as stored
    QString laps[4];    // LapTime4, LapTime3, LapTime2, LapTime1 as stored
};
TrainingLine Rd_Training_Line(TrainingKind kind, const QByteArray& line);
// The centre text ("美浦", "栗東", else "----"; woodchip followed by the course letter) and its
// sort key (slope TresenKubun; woodchip "1" + TresenKubun + course letter).
QString Training_Centre_Text(TrainingKind kind, const TrainingLine& t);
QString Training_Centre_Key(TrainingKind kind, const TrainingLine& t);

// ---- The horse window's tabs: 22 columns ----

constexpr int kUmaTrainingCols = 22;
struct TrainingColumn {
    const char16_t* header;
    int width; // -1 hidden
};
// The columns of a tab (headers and widths of the kind).
std::vector<TrainingColumn> Uma_Training_Columns(TrainingKind kind);
// The row of one taken line.
QStringList Mk_Uma_Training_Row(TrainingKind kind, const TrainingLine& t, const QString& Bamei);

// The range of the first fetch: in a race mode ("通常", "服色") the month up to the race date (a
// date given as yyyymmdd), otherwise the month up to today; a month back as the calendar counts it
// (2024-03-31 goes back to 2024-02-29).
struct TrainingRange {
    QDate from, to;
};
TrainingRange Training_First_Range(const QString& mode, const QString& RaceDate, const QDate& today);

// The store files of the kind whose month (characters 3 to 8 of the name) lies within the months
// of from and to, year folder by year folder, each folder in name order.
QStringList Training_Month_Files(TrainingKind kind, const QDate& from, const QDate& to);

// The rows of one horse whose training date lies in from..to (yyyymmdd numbers) from the files,
// in file and line order. `goOn` is asked before every file and every line; false ends the read
// with the rows so far. `fileRead` is told after every file read.
std::vector<QStringList> Rd_Uma_Training(TrainingKind kind, const QStringList& files, const QString& KettoNum,
                                         const QString& Bamei, int from, int to,
                                         const std::function<bool()>& goOn = {},
                                         const std::function<void()>& fileRead = {});

// Newest first: by time descending, then by date descending, both stable.
void Srt_Uma_Training_Newest(StringGridModel& grid);
// Del_HC_Dup over the rows sorted newest first: of a run delivered twice (same date and time) the
// record with the newer MakeDate is kept; a deletion record removes its run; rows left empty or
// holding a deletion record go.
void Del_HC_Dup(std::vector<QStringList>& rows);
// The header sort of a tab: column 0 by time then date, 4 and 7 as text, the woodchip centre by
// its key as text, any other column by the hidden column to its right as numbers.
void Srt_Uma_Training(StringGridModel& grid, TrainingKind kind, int col, bool asc);

// ---- Shared ----

// The rows of a grid below its header, every column.
std::vector<QStringList> Grid_Data_Rows(const StringGridModel& grid);
// "[土]" and "[日]" in a weekday cell: blue and red; black otherwise.
QColor Weekday_Text_Color(const QString& text);
