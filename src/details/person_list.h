#pragma once
// The jockey list and the trainer list, twins over the KS and CH masters: one row per person
// with the finishing counts of a chosen period and course or distance band beside the career flat
// record, filtered by status, region and name, sorted by the heading labels above the grid.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

enum class PersonListKind { Kisyu, Chokyosi };

// Columns of the list grid that other code reads.
enum PersonListCol {
    kPlName = 0,
    kPlCode = 2,
    kPlStatus = 6,
    kPlStatusKey = 7,
    kPlCounts = 9,
    kPlColCount = 23,
};

// The counts field of a jockey's line chosen by the course or band text of the combo box and the
// period word "hon", "zen" or "rui", trimmed; empty for any other text or word.
QString Get_KS_ChakuKaisu(const QByteArray& Line, const QString& Cond, const QString& Period);
// The same on a trainer's line.
QString Get_ChakuKaisu(const QByteArray& Line, const QString& Cond, const QString& Period);

// The heading of the period column: period 1 本年, 2 前年, 3 通算 with the course or band (the
// trainer list's Mk_ChakuLbl).
QString Mk_Chaku_Caption(int Period, const QString& Cond);

struct PersonListFilter {
    int period = 1;  // 1 this year, 2 last year, 3 career
    QString cond;    // "全場", a racecourse or a distance band
    QString status;  // status keys listed: "0" active, "1" deleted
    QString region;  // TozaiCD listed: "1" to "4"
    QString name;    // part of the name; empty: every name
    int year = 0;    // the current year
};

PersonListFilter Mk_PersonList_Filter(int Period, const QString& Cond, bool Gen, bool Del, bool East, bool West,
                                      bool Local, bool Kaigai, const QString& Name, int Year);

// The 23 cells of a master line's row, or false when the filter drops it; MakeDate the line's
// MakeDate as a number.
bool Mk_PersonList_Row(PersonListKind Kind, const QByteArray& Line, const PersonListFilter& Filter, QStringList& Row,
                       int& MakeDate);

struct PersonListLoad {
    QList<QStringList> rows;
    int newestMakeDate = 0; // of the rows listed
};

// What a load reports per file of the master folder: the file count first, then the index of
// each file done (the window pumps events there).
struct PersonListHooks {
    std::function<void(int files)> setFileCount;
    std::function<void(int index)> fileDone;
};

// Every ".sdt" file under the master folder, in listing order; only whole lines count.
PersonListLoad Load_PersonList(PersonListKind Kind, const PersonListFilter& Filter, const PersonListHooks& Hooks = {});

// "騎手一覧" or "調教師一覧", with the date of the newest record when there is one.
QString PersonList_Caption(PersonListKind Kind, int NewestMakeDate);

// The rows into the grid from row 0 (no fixed row); one empty row when there is none.
void Set_PersonList_Grid(StringGridModel& Grid, const PersonListLoad& Load);

// The sort state the windows keep in their hidden labels lbl_sort_fld, lbl_sort_mae and
// lbl_sort_jun: the heading label that sorts, the one of the previous sort and "asc" or "dsc".
struct LblSortState {
    QString fld, mae, jun;
};

// Sorts the rows by the state's heading. Without a heading (the first load) by wins, ties by
// 2nds, 3rds and outs, descending, and the state names lbl_chaku. A new heading starts ascending
// for the name, region and status labels and descending for the others; the same heading keeps
// its direction, or flips it with Toggle. (The trainer list's Srt_LblCol is the same sort.)
void Srt_KshList(StringGridModel& Grid, LblSortState& State, bool Toggle);
// A click on a heading label: it becomes the sort label, the grid is sorted with a flip, and it
// is the previous label from then on.
void Clk_Sort_Label(StringGridModel& Grid, LblSortState& State, const QString& Label);
