#pragma once
// The record time list without the window: the three views of the stored RC lines (one
// racecourse or all, JRA-wide, the current G1 races), each keeping the best record of a group,
// the built-in tables, the finishing pass, the sorts and the columns of each view.
#include "lists/browse_form.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

constexpr int kRecListCols = 35;

enum class RecView { Course, Jra, G1 };

// Built-in G1 table.
QString Cnv_TokuNum_G1(const QString& Hondai, const QString& TokuNum);
QString Cnv_G1_Order(const QString& name);
bool Chk_G1_Course(const QString& name, const QString& JyoCD, const QString& TrackCD, const QString& Kyori);
QString Cnv_G1_ShortName(const QString& name);
// Courses no longer run; course rebuilds.
bool Chk_Rec_Course(const QString& JyoCD, const QString& TrackCD, const QString& Kyori);
bool Chk_Crs_Renewal(const QString& Date, const QString& JyoCD);
// Old record holders without a horse id: their birth year, else 0.
int Get_OldHorse_Birth(const QString& name);

// The data of records from before the stored record data: the JRA view's old record rows (texts
// of 177 Shift-JIS bytes) and the kana readings of old jockeys by name. Both come with the
// deployment; they are empty here.
QList<QByteArray>& recOldRows();
QHash<QString, QString>& recOldJockeyKana();
// Get_OldJockey_Kana: the reading of an old jockey, else the name itself.
QString Get_OldJockey_Kana(const QString& name);
// Set_OldRec_Rows: the old record rows cut into grid rows.
std::vector<QStringList> Set_OldRec_Rows();

// The headers and widths of a view.
std::vector<BrowseColumn> RecList_Columns(RecView v);

// The scan: every RC file of the view (the course view's one racecourse, or all for a name that
// is no racecourse), each line that takes part placed in its group's row when it is better; the
// JRA view starts with the old record rows. `goOn` is asked once per line.
std::vector<QStringList> Scan_RecList(RecView v, const QString& crsName, bool noObstacle,
                                      const std::function<bool()>& goOn = {});
// The finishing pass of a row: the race name from its RA line, the jockey from its KS line.
void Fin_RecRow(RecView v, QStringList& row);
// The order and sort state a view starts with (rows: the number of rows written).
GridSort Srt_RecList_Initial(StringGridModel& grid, RecView v, int rows);
// The header sort of a column.
void Srt_RecList(StringGridModel& grid, int col, bool asc);
