#pragma once
// The sub tabs of the race card (pedigree, results by condition, training videos, owners, mining,
// change information), filled without a window: each loader reads the store, the runner grid
// and the race the card shows, and writes the rows of its grid. Data row r of every sub grid
// describes the runner of runner-grid row r; nothing sorts them.
#include "racecard/racekey.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class StringGridModel;

// The race of the card as the loaders read it: the key the card keeps (its header labels would
// turn a JRA card without post time at 札幌, 函館, 新潟 or 中京 into a local one) and two labels.
struct SubTabRace {
    RaceKey key;
    QString crs;   // lbl_Crs: track and distance, such as 芝1600m or ダート1600m
    QString hTime; // lbl_h_time: hh：mm, or "--：--" without post time
    bool toku = false;   // a special registration
    bool chiGrd = false; // a local graded race card
};

// Height of a data row: 25 for the past-run layouts "1" to "3" (lbl_colmode), 38 otherwise.
int Sub_Row_Height(const QString& colmode);

// The shared block of row r: columns 0, 1 and 3 to 11 of the runner grid, trimmed. Column 2 (the
// PC mark) is drawn from the runner grid and not copied.
void Copy_Shared_Block(StringGridModel& Sub, const StringGridModel& Uma, int r);

// Cancel count and change count over the runner rows, each padded to 2 bytes: rows whose win
// odds (16) are "取消" or "除外", rows with a weight (8) or jockey (11) change mark.
QString Cnt_Change_Uma(const StringGridModel& Uma);

// ---- 血統 ----

// Fills rows 1.. of the pedigree grid: coat colour, sire, dam, dam's sire with their breeding
// numbers, owner, breeder, birth date (yymmdd), sale price (10,000 yen) and the best index. A horse
// without horse record takes them from its offspring record, the breeding horses' records and
// the runner line of its newest run.
void Fill_Ketto_List(StringGridModel& Sub, const StringGridModel& Uma);
// The hint over a data cell: its trimmed text in the name columns 4, 14, 16, 18, 21, 24.
QString Ketto_Hint(const StringGridModel& Sub, int ACol, int ARow);

// ---- 各成績 ----

// The headers of the condition columns 14 to 19 and whether column 18 (direction) is hidden
// (a jump race).
struct JokenHeaders {
    QString text[6]; // columns 14..19
    bool hideDirection = false;
};
// From the race's TrackCD and Kyori; `course` is the racecourse name (東京).
JokenHeaders Mk_Joken_Headers(const QString& course, const QString& TrackCD, const QString& Kyori);
// A local graded card: surface and distance from the course label (芝1600m, ダート1600m),
// direction by the racecourse.
JokenHeaders Mk_Joken_Headers_ChiGrd(const QString& course, const QString& crs);
// Dsp_Joken_List without the window: the headers of the race (from its stored race line, the TK
// line of a special registration), the shared block and column 20 of each row; columns 13 to 19
// keep their texts.
JokenHeaders Fill_Joken_List(StringGridModel& Sub, const StringGridModel& Uma, const SubTabRace& Race);
// The brush of a condition cell (columns 13-19) from its two rates: yellow $00FFFF when the
// top-two rate is above 0 and at least renRate, else sky blue $EBCE87 when the top-three rate is
// above 0 and at least fukRate; invalid (the grid's own colour) otherwise.
QColor Joken_Cell_Brush(const QString& text, int renRate, int fukRate);

// ---- 調教映像 and 馬主 ----

// A prize in hundreds of yen as 10,000 yen, rounded: "0012345" gives "123"; a non-number 0.
QString Prize_Man_Text(const QString& RuikeiSyutokuHeichi);
// Fills the training grid's trainer, coat colour (pedigree grid column 13), prize and best index;
// the video columns 19-21 keep their texts.
void Fill_Chokyo_List(StringGridModel& Sub, const StringGridModel& Uma, const StringGridModel& Ketto,
                      const SubTabRace& Race);
// Fills the owner grid: trainer, prize, owner with code and silks path, silks description, the
// name's origin and the best index.
void Fill_Banusi_List(StringGridModel& Sub, const StringGridModel& Uma, const SubTabRace& Race);
// The hint over a data cell: the trimmed text of columns 4, 18, 22; over the silks (17) the
// silks description (21).
QString Banusi_Hint(const StringGridModel& Sub, int ACol, int ARow);
// The picture of a silks cell: the file at `path`, else the shared "FK/no_image.bmp" under the
// data folder, else empty (nothing is drawn).
QString Fuku_Picture_Path(const QString& path);

// ---- ﾏｲﾆﾝｸﾞ ----

// Tenths of a second by which Time beat the mean of the two standard times of the course; -150
// when a standard or the time is missing.
int Calc_Time_Sa(const QString& JyoCD, const QString& CourseKey, const QString& Time);
// Dsp_Mining_List without the window: the forecast time and score, the finishing position, the
// time differences of the last ten runs (race keys from the past-runs grid), their maximum and
// average, and the time ranks. Returns whether the grid shows (a JRA card that is neither a
// special registration nor a local graded card).
bool Fill_Mining_List(StringGridModel& Sub, const StringGridModel& Uma, const StringGridModel& Kako,
                      const SubTabRace& Race);
// The hint over a data cell of the run columns 31-50, the maximum (51) and the average (52).
QString Mining_Hint(int ACol, int ARow);

// ---- 変更情報 ----

struct ChangeInfo {
    bool shown = false; // a JRA race with post time: the panels show with the texts below
    QString bfTime, afTime, bfCrs, afCrs;
    QList<QStringList> cancel; // data rows of stgCancel: "n番", 取消/除外, name, KettoNum
    QList<QStringList> change; // data rows of stgChange: "n番", jockey, code, weight, jockey, code, weight
};
// The changes of the race from its stored race and runner lines and the runner grid.
ChangeInfo Mk_Change_Info(const StringGridModel& Uma, const SubTabRace& Race);
// Writes the lists: every data cell emptied first; when the panels show, the row counts and rows.
void Fill_Change_Lists(StringGridModel& Cancel, StringGridModel& Change, const ChangeInfo& Info);
