#pragma once
// The graded race list over the stored race lines of one year: its year list, the rows of the
// graded races of the ticked kinds, the grade order, the caption and the orders of its grid.
#include "details/sort_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

constexpr int kGrcCols = 18;

// Which race files are read: JRA ("0"), local ("A"), overseas ("B").
struct GrcKinds {
    bool jra = true;
    bool local = false;
    bool overseas = false;
};

// The year folders under RA/ whose names read as an integer above 0, newest first.
QStringList Grc_Year_List();

// The grade order "1" to "18" of a grade text at a racecourse code (0 for overseas codes).
QString Get_GradeOrder(const QString& GradeText, int JyoCD);

// "重賞一覧 - " + year + "年" + the ticked kinds in angle brackets (nothing when none is ticked).
QString Grc_Caption(const QString& Year, GrcKinds Kinds);

// The rows of the graded races of a year, in file order. goOn is asked before each file; when it
// says false the load ends and gives nothing (a newer load takes its place).
std::vector<QStringList> Ld_GrcList_Rows(const QString& Year, GrcKinds Kinds, const std::function<bool()>& goOn,
                                         bool* stopped = nullptr);

// The order after a load: newest date first, then racecourse code and race number descending.
void Srt_GrcList_Loaded(StringGridModel& grid);
// The grid sorted by a header's sort state.
void Srt_GrcList(StringGridModel& grid, GridSort s);
// A header's first direction: "日付" starts descending, every other column ascending.
bool Grc_Default_Asc(int Col);
