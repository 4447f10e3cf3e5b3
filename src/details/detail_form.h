#pragma once
// What every detail and browse window shares: its number and window-menu entry, its place beside
// the window that opened it, a close that empties its grids, and long runs that lock the other
// windows, keep their own window open and can be stopped.
#include "platform/ui/mdichild.h"
#include "platform/ui/winlock.h"

#include "platform/eventpump.h"
#include <QList>
#include <QPointer>

#include <optional>

class StringGrid;

class TDetailForm : public TMdiChild {
    Q_OBJECT
public:
    TDetailForm(QWidget* owner, const QString& name);

    // The stop flag of the window's runs: its stop button sets it, a run clears it when it starts.
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // A run is going on; the window refuses to close meanwhile.
    bool running() const { return m_running; }

protected:
    // Places the window at the opener's position (gOpnFrmTop, gOpnFrmLeft) moved by dTop, dLeft.
    void placeBesideOpener(int dTop, int dLeft);
    // The window's entry in the top window's window menu, under the caption it has now.
    void addToWindowMenu();
    // Grids whose cells are emptied when the window closes.
    void emptyOnClose(const QList<StringGrid*>& grids);
    // Closing also enables every window and menu again (windows whose runs lock the others).
    void setUnlockOnClose(bool on) { m_unlockOnClose = on; }

    // Refuses while a run is going on; otherwise empties the grids, unlocks when asked, agrees.
    bool FormCloseQuery() override;

private:
    friend class DetailRun;
    bool m_running = false;
    bool m_stop = false;
    bool m_unlockOnClose = false;
    QList<QPointer<StringGrid>> m_emptyOnClose;
};

// A long run of a window (a store scan, a fetch): for its life the window refuses to close and,
// with lockOthers, every other window, the top menus and the top window's Close are locked; the
// stop flag is cleared when it starts. The run hands pending events to the event loop through
// pump() and ends when pump() says so.
class DetailRun {
public:
    static constexpr int kPumpIntervalMs = 20;

    explicit DetailRun(TDetailForm* form, bool lockOthers = true);
    // A run that locks the other windows before the top window's Close command.
    DetailRun(TDetailForm* form, WindowLockGuard::TagFirst);
    ~DetailRun();
    DetailRun(const DetailRun&) = delete;
    DetailRun& operator=(const DetailRun&) = delete;

    // Lets pending events run when the last pump is kPumpIntervalMs or more ago, then tells
    // whether the run goes on: false once the stop flag is set or the window is gone.
    bool pump();
    // The same test without pumping.
    bool live() const;
    // The window, or null once it is gone.
    TDetailForm* form() const { return m_form; }

private:
    QPointer<TDetailForm> m_form;
    std::optional<WindowLockGuard> m_lock;
    eventpump::Throttled m_pump{kPumpIntervalMs};
};

// Opening protocol, opener side: its first step, the opener's Top and Left into gOpnFrmTop and
// gOpnFrmLeft.
void Set_Opener_Pos(QWidget* opener);
// The caller has written the target's hand-over variables; this
// stores the opener's position in gOpnFrmTop and gOpnFrmLeft (unless withPosition is false) and
// creates the window class with the opener as owner through the top window's openers. False when
// nothing opened: no top window, or a class without an opener.
bool Opn_Detail_Form(QWidget* opener, const QString& className, bool withPosition = true);
// The jockey window: the opener's position, the code and the name are written, the jockey is looked up by code when the code
// is a number above 0, else by short name; nothing opens when no jockey is found.
bool Opn_Kishu_Form(QWidget* opener, const QString& KisyuCode, const QString& KisyuName);
// The trainer window in the same way, looked up by code or by short name in the trainer masters.
bool Opn_Chokyo_Form(QWidget* opener, const QString& ChokyosiCode, const QString& ChokyosiName);
// The parts of the race key gOpnPopKey (a race row's pop-up) into gOpnPopYear, gOpnPopMonthDay,
// gOpnPopJyoCD and gOpnPopRaceNum, each trimmed.
void Set_PopKey_Parts();
// The horse window from anywhere but a race card (mode "結果").
bool Opn_UmaRes_Form(QWidget* opener, const QString& Bamei, const QString& KettoNum);
