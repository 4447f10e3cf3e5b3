#pragma once
// What the registration runs show and ask on the registration window. The window implements it
// with its controls; tests and benchmarks run the runs on a recording view.
#include <QDate>
#include <QString>

// The five tabs of the registration window, numbered as their sheets.
enum class RegTab { Normal = 1, Race = 2, Slope = 3, Breeding = 4, Wood = 5 };

// Texts of the window. The first three sit above the tabs (the tab argument is ignored); the
// others exist once per tab.
enum class RegText {
    FileCnt,      // lbl_FileCnt: data specs done
    Download,     // lblDownload: files downloaded
    Read,         // lblRead: files read
    Kind,         // lbl_Kind: the data spec being registered
    Start,        // lbl_Start: time the data spec started
    End,          // lbl_End: time it ended
    Count,        // lbl_Cnt: files of the data spec
    FileLabel,    // the "File" label of the progress row
    ReadFile,     // stxtRead: file being read
    ExecRecord,   // stxtExec: key of the record last copied
    CancelButton, // caption of the tab's cancel button
    AddEnd,       // stxtAddEnd: last day of a period add (race, slope and woodchip tabs)
};

// The three progress bars above the tabs.
enum class RegBar {
    FileCnt,  // ProgressBar1
    Download, // prgDownload
    Read,     // prgJVRead
};

enum class RegColor { Black, Blue, Teal, Red };
enum class RegIcon { Error, Warning, Information };

class RegistView {
public:
    virtual ~RegistView() = default;

    virtual void setText(RegTab tab, RegText which, const QString& text) = 0;
    virtual QString text(RegTab tab, RegText which) const = 0;
    // The tab's status label (lbl_STS) in a colour.
    virtual void setStatus(RegTab tab, const QString& text, RegColor color) = 0;

    virtual void setBar(RegBar bar, int position, int maximum) = 0;
    virtual int barPosition(RegBar bar) const = 0;
    virtual int barMaximum(RegBar bar) const = 0;

    // Adds a line to the tab's log memo and scrolls to it.
    virtual void addLog(RegTab tab, const QString& line) = 0;
    virtual void clearLog(RegTab tab) = 0;
    virtual bool logContains(RegTab tab, const QString& text) const = 0;

    // The download progress timer (tmrDownload), which polls JVStatus while it runs.
    virtual void setDownloadTimer(bool on) = 0;
    virtual bool downloadTimer() const = 0;
    // The track-condition progress timer (tmrBabaUpd), which shows gBBRaceCnt while it runs.
    virtual void setBabaTimer(bool on) = 0;
    virtual bool babaTimer() const = 0;

    // Lets the window handle its pending events (cancel buttons, timers, repaints).
    virtual void pump() = 0;
    // A message box with the program's caption.
    virtual void message(const QString& text, RegIcon icon) = 0;

    // The setup's start date (dtp_start_date) and its picker's state.
    virtual QDate setupDate() const = 0;
    virtual void setSetupDateEnabled(bool on) = 0;
    // A setup has finished: the window turns to the normal mode and moves its add tabs to the
    // setup's start; the flags tell which kinds were skipped.
    virtual void setupFinished(bool blodSkip, bool slopSkip, bool woodSkip) = 0;
    // A normal update begins a training kind (SLOP or WOOD) from this day on.
    virtual void trainingStartMoved(const QString& spec, const QDate& start) = 0;
    // The breeding add's start button.
    virtual void setBreedingAddEnabled(bool on) = 0;
    // A complete period add moved its kind's registered start to `start`: the tab offers the days
    // before it (the race tab also moves the setup's start date).
    virtual void addStartMoved(RegTab tab, const QDate& start) = 0;
    // A kind skipped at the setup was registered by its add: its frozen skip option goes.
    virtual void skipOptionHidden(RegTab tab) = 0;
};
