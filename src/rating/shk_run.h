#pragma once
// The prediction totals run: the stored central races of a period that pass the window's
// conditions, each with the marks of the chosen source (the computer's, evaluated anew, or the
// user's stored ones), bought as tickets of the chosen bet type and priced against the stored
// payouts. The window fills ShkConditions from its controls and shows what the run leaves in the
// grids; everything here runs without a window.
#include "platform/stringgrid_model.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Conditions of a run, named after the controls they come from.
struct ShkConditions {
    QDate dtpFromDate;
    QDate dtpToDate;
    int cboFrRcN = 1; // race numbers, item index + 1
    int cboToRcN = 12;
    int cboFrShu = 1; // runner counts
    int cboToShu = 18;
    int cboMthFr = 1; // months of the race date, in any year
    int cboMthTo = 12;
    QString cboCrs = QStringLiteral("全場");
    QString edtRcName; // race-name filter, empty for none
    // Class.
    bool chkShin = true, chkMishori = true, chk500man = true, chk1000man = true, chk1600man = true;
    bool chkOpen = true, chkListed = true, chkJusho = true, chkG3 = true, chkG2 = true, chkG1 = true;
    // Age.
    bool chk2sai = true, chk3sai = true, chk3jyo = true, chk4jyo = true;
    // Distance and surface.
    bool chkTurf = true, chkDart = true, chkSho = true;
    QString cboFrom = QStringLiteral("1000");
    QString cboTo = QStringLiteral("4500");
    // Going.
    bool chkB1 = true, chkB2 = true, chkB3 = true, chkB4 = true;
    // Sex restriction.
    bool chkZenSei = true, chkBoHin = true, chkHinGen = true, chkBoSen = true;
    // Weight rule.
    bool chkBarei = true, chkTeiryo = true, chkBettei = true, chkHande = true;
    QString BetType = QStringLiteral("馬連"); // "単勝", "馬連", "馬単" or "連複"
    QString YosoMode = QStringLiteral("CPU"); // "CPU" or "USR"
    bool TgtMrk = false;                      // write the horse-mark line of each race
};

// What a run asks of its window. Every member may be empty.
struct ShkRunHooks {
    // The race being totalled (stxtExec).
    std::function<void(const QString& text)> showRace;
    // Hands pending window events to the event loop; called at most every few tens of
    // milliseconds. The cancel button acts through it.
    std::function<void()> pump;
    // Writes the race's line of the horse-mark file from work-set column 0 (yso "CPU") or 1; the
    // marks code page 932 lacks go to *unwritten (the run's outcome).
    std::function<void(const QString& yr, const QString& md, const QString& jc, const QString& rn,
                       const QString& kai, const QString& nch, const QString& yflg, const QString& yso,
                       QStringList* unwritten)>
        writeMarks;
};

// Run state, process-wide, one set for every totals window.
extern QString gShkBetType;
extern QString gShkYosoMode;
extern bool gShkTgtMrk;
extern bool gShkCancel;
extern QStringList gShkRAFiles;
// The race rows of the run, 22 cells each, until they are copied into the race grid; the table
// grows with the period. gShkRowIdx is the index of the last row written, -1 when none.
extern QList<QStringList> gShkRaceRows;
extern int gShkRowIdx;
// The current race's runners in the order of their lines: Umaban, KakuteiJyuni, IJyoCD, trimmed.
extern QStringList gShkUmaban;
extern QStringList gShkJyuni;
extern QStringList gShkIJyoCD;
inline constexpr int kShkRaceCols = 22;

// The eight grids of the totals window, in the order of their sort states.
enum class ShkGrid { Race, Year, Month, Day, Course, Class, Kyori, SeiJyu };
inline constexpr int kShkGridCount = 8;

// The grids a run fills: the race grid and the seven tally grids.
struct ShkGridSet {
    StringGridModel* grid[kShkGridCount] = {};
    StringGridModel& operator[](ShkGrid g) const { return *grid[int(g)]; }
};

// How a run ended.
struct ShkRunOutcome {
    int raceCount = 0;
    bool cancelled = false;
    // A store file that could not be read ended the run: its path and the system's text.
    QString errorPath;
    QString errorText;
    // Marks the horse-mark files could not hold (code page 932 lacks them), left blank there.
    QStringList unwrittenMarks;
};

QString Cnv_Syubetu_Label(const QString& SyubetuCD);
QString Cnv_Class_Label(const QString& Surface, const QString& JyokenCD5, const QString& GradeCD);

// The message of the first range of the conditions that is upside down (dates, race numbers,
// runner counts, months), empty when the run may start.
QString shkRangeError(const ShkConditions& c);

// One run over the store, steps after the window locked itself: the grids emptied, the races
// scanned and bought, the race grid filled and sorted, the sort states reset and the tallies
// filled. The cancel flag gShkCancel is cleared first; the hooks' pump lets it be set.
ShkRunOutcome runShkTotals(const ShkConditions& c, const ShkGridSet& grids, const ShkRunHooks& hooks = {});

// The parts of a run, for tests and for the run itself.
class ShkRun {
public:
    ShkRun(const ShkConditions& c, const ShkRunHooks& hooks);

    // gShkRAFiles: the central race files of the months FromMonth..ToMonth (yyyymm) of the
    // years of the period, years ascending, each folder in its listing order. A year's folder
    // that cannot be read throws StoreError naming it (one that is not there holds no race).
    void Get_RA_Files(const QString& FromMonth, const QString& ToMonth);
    // Scans one race file: every race with results that passes the conditions gets its race
    // row and its bets. Stops when gShkCancel is set.
    void Scn_RA_File(const QString& FilePath);
    // The six condition groups of check boxes (class, age, distance and surface, going, sex
    // restriction, weight rule); a group without a ticked box lets no race through.
    bool Chk_Race_Joken(const QString& SyubetuCD, const QString& JyokenCD5, const QString& JyuryoCD,
                        const QString& KigoCD, const QString& GoingName, const QString& CourseText,
                        const QString& GradeCD) const;
    // One kept race: its runners, their marks, the horse-mark line and the bet check.
    void Run_Race_Yoso(const QString& Year, const QString& MonthDay, const QString& Ryakusyo6, const QString& KigoCD,
                       const QString& SyubetuCD, const QString& JyuryoCD, const QString& GradeCD,
                       const QString& JyokenCD5, const QString& GoingName, const QString& CourseText,
                       const QString& RaceNum, const QString& JyoCD);

    QStringList unwrittenMarks; // marks the horse-mark files could not hold

private:
    // Calls the pump when the last call lies long enough back; true when the run is to stop.
    bool pumpAndTest();

    const ShkConditions& m_c;
    const ShkRunHooks& m_hooks;
    int m_fromDate = 0; // yyyymmdd
    int m_toDate = 0;
    int m_courseLo = 0;
    int m_courseHi = 0;
    QString m_courseList;
    QString m_nameText; // full width; empty for no name filter
    QElapsedTimer m_sincePump;
};
