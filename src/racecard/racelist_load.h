#pragma once
// The races of one day as the race list shows them, built from the store without a window: the
// race rows with their WIN5 and change marks, the special-registration rows, the window caption
// with each JRA racecourse's weather and going, and the live-day flag.
#include <QList>
#include <QString>
#include <QStringList>

class StringGridModel;

// Columns of the race grid stgRcList (15) and of the special-registration grid stgTkList (10).
inline constexpr int kRcListCols = 15;
inline constexpr int kTkListCols = 10;

struct RaceListDay {
    // Rows 1.. of the race grid, ordered by racecourse code, then race number; none without races.
    QList<QStringList> races;
    // Rows 1.. of the special-registration grid, in the same order.
    QList<QStringList> toku;
    // "レース一覧 - " with the weather and going of the day's JRA racecourses, or "レース一覧".
    QString caption;
    // "TRUE" on a live race day (at least one race in status 2-6 and five or more races live or
    // cancelled), empty on any other day with races; as given on a day without races.
    QString dtflg;
    // Some race carries the "＊" of a WIN5 that is on sale: the WIN5 button is enabled.
    bool win5 = false;
};

// The day Date (yyyymmdd) from the month's JRA and local race files, the month's
// special-registration file, the day's WIN5 line and the day's runner files of its JRA
// racecourses. Missing files add nothing.
RaceListDay Load_RaceList_Day(const QString& Date, const QString& dtflg = QString());

// The race grid's state, over its data rows (statuses in column 0, as integers).
bool Chk_Live_Race(const StringGridModel& Grid); // some status 2-6
bool Chk_Mark_Race(const StringGridModel& Grid); // some status 2-7
bool Chk_Win5_Race(const StringGridModel& Grid); // some column 12 is "＊"

// The enabled states of the race list's day buttons.
struct RcSelButtons {
    bool dataGet = false;
    bool win5 = false;
    bool tgMark = false;
    bool operator==(const RcSelButtons&) const = default;
};

// After a reload (Upd_RaceList): on the special-registration page all three off; with a listed
// race the fetch follows dtflg (kept as it was in the read-only mode), the marks follow
// Chk_Mark_Race and WIN5 is win5 (the loader's state); without races the fetch and the marks off.
RcSelButtons RcSel_Reload_Buttons(const StringGridModel& Grid, bool TokuPage, const QString& dtflg, bool win5,
                                  bool ReadOnly, RcSelButtons Current);
// After a change of page: on the race page with a listed race each button by its check, else all
// three off.
RcSelButtons RcSel_Page_Buttons(const StringGridModel& Grid, bool RacePage);
