#pragma once
// The race-day runs of the race list and the WIN5 window, without a window: the fetch of a day's
// real-time data race by race with the refresh of the open race cards of each fetched race, and
// the batch marks that rate every race of the day and write its line of the horse-mark file.
// The windows hand in the top window's real-time routines, their open race cards and their own
// controls through the small interfaces below; tests hand in recording doubles.
#include "racecard/racekey.h"

#include <QList>
#include <QString>

class QWidget;

// Stop request of the race-day runs of every race list; a list's creation and each run's start
// and end reset it.
extern bool gRcSelCancel;

// The top window's real-time routines that the runs call; odds are only stored (no grid).
class RaceDayFeed {
public:
    virtual ~RaceDayFeed() = default;
    virtual QString Chk_KesiJo_Day(const QString& yr, const QString& md) = 0;
    virtual void Update_Kaisai_joho(const QString& yr, const QString& md) = 0;
    virtual void Update_Race_taiju(const QString& yr, const QString& md) = 0;
    virtual void Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg) = 0;
    virtual void Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm) = 0;
    virtual void Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm) = 0;
    virtual void Update_Race_Odds(const QString& flg, const QString& yr, const QString& md, const QString& jcd,
                                  const QString& rnm) = 0;
    virtual void Update_Win5_Info(const QString& yr, const QString& md) = 0;
};

// What a run reads of an open window of the top window.
struct OpenCard {
    QString caption;
    RaceKey key;      // the race a race card keeps (empty for other windows)
    QString postTime; // its post-time label
};

// The race card refresh after a fetch: the race list's also sets the horse-mark button and shows
// the cancellation or reloads the result tab; the WIN5 window's only reloads and sets the odds
// button.
enum class CardRefresh { RaceList, Win5 };

// The open windows of the top window, in its order.
class RaceCardRegistry {
public:
    virtual ~RaceCardRegistry() = default;
    virtual QList<OpenCard> openCards() = 0;
    // Reloads window i of the last openCards() (gOpnShuRcList and gOpnShuToku emptied first, so
    // that the card takes its own race) and sets its buttons by the race's state.
    virtual void refreshCard(int i, CardRefresh how) = 0;
};

// A card of the race key (12 characters) that a fetch refreshes: a race card ("出馬表" in the
// caption) that is no local graded card ("地方重賞予想"), keeps that race and has a post time.
bool Is_Refreshed_Card(const OpenCard& Card, const QString& Key);

// Reloads every open card of the race that Is_Refreshed_Card takes.
void Refresh_Race_Cards(RaceCardRegistry& Cards, const RaceKey& Race, CardRefresh How);

// The race list's side of its runs.
class RaceDayRunView {
public:
    virtual ~RaceDayRunView() = default;
    // Start: the stop button in place of the run buttons, pending messages run, the date, the
    // grid and the other buttons off, the progress bar at 0.
    virtual void Run_Start() = 0;
    // End: the run buttons back, the controls on, the WIN5 button by the grid's WIN5 marks,
    // every window and the top menus unlocked.
    virtual void Run_End() = 0;
    // Every other window locked.
    virtual void Lock_Others() = 0;
    virtual void Set_Progress(int Position) = 0;
    // Pending window messages run (the stop button is served here).
    virtual void Pump() = 0;
};

// A data row of the race grid: columns 2, 3, 7 and 9, trimmed.
struct RaceDayRow {
    QString JyoCD;
    QString RaceNum;
    QString Dist;  // track and distance ("芝1600")
    QString Going; // going text
};

// The fetch of the day Date (yyyymmdd) over the race grid's rows: the scratchings before the
// odds when only odds are fetched; the meeting data (stopped by gRTOpenRet below -99); per race
// not yet final (status read from the store) its results or cancellation and odds, then the
// refresh of its open cards; the day's WIN5. gRcSelCancel stops it after the current race. The
// end steps run on every way out.
void Exc_RcDataGet(RaceDayFeed& Feed, RaceCardRegistry& Cards, RaceDayRunView& View, const QString& Date,
                   const QList<RaceDayRow>& Rows, bool Results, bool Odds, bool Info);

// The batch marks of the day: every race in status 2 to 7 rated and written to its horse-mark
// file. A file that cannot be written (its box shown over BoxParent) ends the batch; false then.
// Marks code page 932 lacks, left blank, are told once at the end.
bool Exc_TGMark(RaceDayRunView& View, const QString& Date, const QList<RaceDayRow>& Rows,
                QWidget* BoxParent = nullptr);

// The marks of one race: its runner lines with a horse number, in file order, into the work set
// ("frRcSel"), rated with five runners or more, and its horse-mark line written (blank marks with
// four or fewer). No runner file or no numbered runner: nothing is written, true. False after a
// write error. The rating settings must have been loaded (Load_CompIdx_Set).
bool Mk_Race_PCMark(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                    const QString& Dist, const QString& Going, QWidget* BoxParent = nullptr,
                    QStringList* unwritten = nullptr);

// The course key the batch marks rate a race by: the distance text, with "外" on the outer turf
// course (TrackCD 12 and 18).
QString PCMark_Course_Key(const QString& Dist, const QString& TrackCD);

// The WIN5 window's fetch of the day's meeting data and WIN5, then per leg (JyoCD, RaceNum)
// without results its results and odds, and the refresh of its open cards.
void Exc_Win5DataGet(RaceDayFeed& Feed, RaceCardRegistry& Cards, const QString& Date, const QList<RaceDayRow>& Legs);
