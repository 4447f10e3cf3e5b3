#pragma once
// The ride list of the jockey and trainer windows: the person's JRA flat runs in a date range,
// found by scanning the stored runner files month by month, one row of 28 cells per run.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

// Columns of the list grid that other code reads.
enum RcListCol {
    kRcDate = 0,
    kRcJyoName = 1,
    kRcJyoCD = 2,
    kRcRaceNum = 3,
    kRcRaceName = 4,
    kRcRaceKey = 5,
    kRcNinki = 8,
    kRcJyuni = 9,
    kRcBamei = 10,
    kRcKettoNum = 11,
    kRcKisyu = 14,
    kRcKisyuCode = 15,
    kRcTime = 19,
    kRcRecord = 20,
    kRcChokyosi = 26,
    kRcChokyosiCode = 27,
    kRcColCount = 28,
};

// Whose runs: the jockey's (KisyuCode) or the trainer's horses' (ChokyosiCode).
enum class RcListPerson { Kisyu, Chokyosi };

struct RcListFilter {
    RcListPerson person = RcListPerson::Kisyu;
    QString code;         // the person's code, trimmed
    int fromDate = 0;     // yyyymmdd, both ends included
    int toDate = 0;
    int jyoLo = 1, jyoHi = 10;        // racecourse codes
    int distLo = 1000, distHi = 5000; // metres
    bool siba = true, dart = true;    // surfaces
};

// The filter from the tab's controls: "全場" or a racecourse name, "全距離" or a distance.
RcListFilter Mk_RcList_Filter(RcListPerson Person, const QString& Code, int FromDate, int ToDate,
                              const QString& Crs, const QString& Dist, bool Siba, bool Dart);

// Header texts and widths of the jockey window's list; the trainer window shows column 14 (its
// jockey) and hides column 26 (itself).
QString RcList_Header(RcListPerson Person, int Col);
int RcList_ColWidth(RcListPerson Person, int Col);

// What a scan reports while it runs. goOn is asked before every month, file and line: it lets
// pending events run and says whether the scan goes on. Empty hooks are not called.
struct RcListHooks {
    std::function<bool()> goOn;
    std::function<void(int files)> setFileCount; // the progress maximum, before reading
    std::function<void()> fileRead;              // one more file read
};

// Appends the rows of one runner file that pass the filter. Only whole lines of the runner
// line's length count. False when goOn stopped it.
bool Add_RcList_Rows(const QString& Path, const RcListFilter& Filter, QList<QStringList>& Rows,
                     const std::function<bool()>& goOn = {});

struct RcListScan {
    QList<QStringList> rows; // in reading order; empty after a stop
    bool stopped = false;
    int files = 0; // runner files of the months visited
};

// Every runner file of every month of the years from the filter's from year to its to year, in
// order; nothing when the from year is after the to year.
RcListScan Pick_RcList(const RcListFilter& Filter, const RcListHooks& Hooks = {});

// The scan into the list grid: row 0 is the header; the rows sorted by date, racecourse and race
// number, newest first; two rows (one empty) when there is none. The count text: the number of
// rows, or "--" after a stop.
QString Set_RcList_Grid(StringGridModel& Grid, const RcListScan& Scan);

// The summary line under the list.
struct RcListSum {
    QString c1, c2, c3, gai, sum; // "***", "****" without runs
    QString sho, ren, san;        // "*.***" without runs
};
RcListSum Fill_RcList_Sum(const StringGridModel& Grid);

// The captions of the pop-up items of a row: race video and race card.
QStringList RcList_Popup_Captions(const StringGridModel& Grid, int Row);
