#pragma once
// The offspring search without its window: the offspring files of the birth years, the hits of
// one file, the five fill passes, the name filter and the orders of the result grid.
#include "details/sort_state.h"
#include "lists/lookup_tables.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;

constexpr int kSkdSchCols = 24;

struct SkdSchConds {
    int fromAge = 0, toAge = 0;
    QString sexes = QStringLiteral("123"); // the SexCD values kept
    QString tiName, haName, htName;        // sire, dam, dam-sire as typed
    bool tiKan = false, haKan = false, htKan = false;
    QString breeder; // as typed
};

// Mk_SK_FileList: the offspring files of the birth years thisYear - ToAge .. thisYear - FromAge,
// each year's folder SK/<yyyy>/ listed with "*.sdtn" (files only, ".sdtn" names only).
QStringList Mk_SK_FileList(int FromAge, int ToAge, int thisYear);

// Add_SK_Hits: a row for each line of the file whose age and sex pass (columns 1, 4 to 12, 14,
// 16, 18, 19 and 23; the others empty). A missing file adds nothing.
void Add_SK_Hits(const QString& path, const SkdSchConds& c, int thisYear, std::vector<QStringList>& rows);

// The tables of the fill passes (one set per window class).
struct SkdTables {
    LookupTable hn{LookupKind::HN};
    LookupTable um{LookupKind::UM};
    LookupTable br{LookupKind::BR_Skd};
};

// The five fill passes (sire, dam, dam-sire names, breeder, the foal's own name and status) and
// the names of foals without a horse record. step(): one progress step and events, and whether
// the passes go on (false: each pass left ends after one row).
void Skd_Fill_Passes(StringGridModel& grid, SkdTables& t, const std::function<bool()>& step);

// The name filter over the grid's data rows: the rows that pass, in order. -1 when every input is
// empty (nothing filtered).
int Skd_Name_Filter(StringGridModel& grid, const SkdSchConds& c);

// A whole search over a grid (its header row kept): the scan, the passes, the filter and the
// order by name. pumpScan() runs once per file of the scan; step() as for the passes. The
// number found, or -1 after a stop (the grid then holds one empty row).
int Run_SkdSch(StringGridModel& grid, const SkdSchConds& c, int thisYear, SkdTables& t,
               const std::function<void()>& pumpScan, const std::function<bool()>& step);

// The direction a header sort of another column starts with: "齢" descending, the others
// ascending.
bool SkdSch_Default_Asc(int col);
// The rows sorted by a state's column and direction.
void Srt_SkdSch(StringGridModel& grid, GridSort s);
