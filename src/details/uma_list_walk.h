#pragma once
// The horse lists of the breeder, owner and trainer windows: the owner's and the trainer's walk
// the horse masters (UM) of the accepted birth years for their code, the breeder's walks the
// offspring lines (SK) of those years and completes each horse from its master line or, for a
// horse never registered in central racing, from its latest run or its name line. Filled into
// the 27-column horse list grid with its count text and default order.
#include "details/sort_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

// Whose horses a list shows.
enum class UmaListOwner { Breeder, Banusi, Chokyosi };

struct UmaListFilter {
    int year = 0; // the current calendar year
    int fromAge = 2, toAge = 11;
    bool gen = true; // 現役
    bool del = true; // 抹消
    // Breeder: 未登録 (horses without a UM line); owner: 未出走馬を含める; unused by the trainer.
    bool mit = true;
};

// What a walk reports while it runs. goOn is asked at every file, line and row: it lets pending
// events run and says whether the walk goes on. Empty hooks are not called.
struct UmaListHooks {
    std::function<bool()> goOn;
    std::function<void(int max)> setMax;
    std::function<void(int pos)> setPos;
};

struct UmaListWalk {
    QList<QStringList> rows;
    bool stopped = false;
    bool stoppedCollecting = false; // breeder: stopped before any row was built
    int collected = 0;              // breeder: SK lines collected
};

// A UM file is read when its trimmed path holds ".sdtn" and the four characters from the third
// of its name (the birth year of its horses) are a number from loYear to hiYear.
bool Is_UmaList_File(const QString& Path, int LoYear, int HiYear);

// The owner's (key field BanusiCode) or the trainer's (ChokyosiCode) horses: UM lines whose
// trimmed key field equals the code, kept by status; the owner's unraced horses only with mit.
UmaListWalk Fill_UM_UmaList(UmaListOwner Who, const QString& Code, const UmaListFilter& Filter,
                            const UmaListHooks& Hooks = {});
// The breeder's horses: every SK line of the accepted birth years (ascending) whose BreederCode
// equals the code, each completed into a row and kept by status ("--" with mit).
UmaListWalk Fill_BR_UmaList(const QString& Code, const UmaListFilter& Filter, const UmaListHooks& Hooks = {});

// A whole fill into the grid (row 0 the heading, kept): the code's walk unless the code is no
// number other than 0 (breeder) or no status box is checked; then the rows, RowCount (2 when
// none) and the default order. Returns the count text ("" when nothing ran, "---" for none or a
// stop) and, through Sort, the sort state the window keeps (unchanged when nothing ran).
QString Fill_UmaList_Grid(StringGridModel& Grid, UmaListOwner Who, const QString& Code,
                          const UmaListFilter& Filter, GridSort& Sort, const UmaListHooks& Hooks = {});
