#pragma once
// The breeder list and the owner list, twins over the BR and BN masters: one row per stored
// record with its finishing counts, rates and prize for this year or the whole record, filtered
// by period, zero runs and DataKubun, first ordered by wins.
#include "details/sort_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

enum class OrgListKind { Breeder, Owner };

// Columns of the list grid that other code reads.
enum OrgListCol {
    kOlName = 0,
    kOlKana = 1,
    kOlEng = 2,
    kOlCode = 3,
    kOlRecord = 5,
    kOlRecordKey = 6,
    kOlRuns = 9,
    kOlPrize = 17,
    kOlColCount = 23,
};

struct OrgListOptions {
    bool hon = true;   // this year (rdbHon), else the whole record
    bool r0Del = true; // leave out records without runs
    int year = 0;      // the current year
};

// The texts that differ between the twins.
QString OrgList_Caption(OrgListKind Kind, bool Hon, int Year);
QString OrgList_NameHeader(OrgListKind Kind);
const QStringList& OrgList_Headers(OrgListKind Kind);
const QList<int>& OrgList_Widths();

// The 23 cells of a master line's row, or false when the options drop it (another year with
// "本年", no runs with r0Del, DataKubun "0").
bool Mk_OrgList_Row(OrgListKind Kind, const QByteArray& Line, const OrgListOptions& Options, QStringList& Row);

// Every file of the kind's extension (".sdtn" under BR, ".sdt" under BN), in listing order.
// fileDone is called after each file (the window pumps events there).
QList<QStringList> Load_OrgList(OrgListKind Kind, const OrgListOptions& Options,
                                const std::function<void()>& fileDone = {});

// The rows into the grid from row 1 (2 rows when none), sorted descending on column 5 as text;
// the sort state this leaves.
GridSort Set_OrgList_Grid(StringGridModel& Grid, const QList<QStringList>& Rows);

// A header sort of column Col from the state kept: the new state, the rows sorted by it.
GridSort Srt_OrgList_Header(StringGridModel& Grid, GridSort Kept, int Col);
