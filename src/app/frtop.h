#pragma once
// The top window: the MDI frame that starts the program, holds the JV-Link control, the main
// menu and the window menu, and serves every other window with window-menu and locking
// operations.
#include "app/settings.h"
#include "platform/fileopen.h"
#include "platform/jvlink.h"
#include "platform/ui/winlock.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class IniFile;
class QAction;
class StoreError;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class StringGrid;
class TMdiChild;

// A race list window: the top window refreshes every open one after data changed.
class RaceListRefresh {
public:
    virtual ~RaceListRefresh() = default;
    // Reloads the races of the date the list shows. dtflg is an output the callers ignore.
    virtual void Upd_RaceList(QString& dtflg) = 0;
};

// Private state of the top window's placement handling.
extern bool gPosTrack;    // position tracking on (from the first show)
extern bool gMaxPending;  // maximized since start, stored size not yet restored
extern int gRstHeight;    // size restored at the first return from the maximized state; 0 once used
extern int gRstWidth;
extern int gNormTop;      // last bounds in the normal state
extern int gNormLeft;
extern int gNormHeight;
extern int gNormWidth;
extern bool gNVchkArmed;  // the once-only newest-version check may run

class TfrTop : public QMainWindow, public TWindowLocking {
    Q_OBJECT
public:
    // Creates and shows a window class ("TfrRcSel") with the top window as owner: a child is
    // shown, a dialog shown modally and released. The windows register their openers; the top
    // window's commands for a class without one open nothing. An empty opener removes one.
    using WindowOpener = std::function<void(TfrTop& top)>;
    static void setWindowOpener(const QString& window, WindowOpener opener);
    // Runs the opener of a window class; false when it has none.
    bool openWindow(const QString& window);
    // The opener of a window that other windows open: it creates the window with `owner` (the
    // opening window; the top window for a menu command) as owner, so that the window closes with
    // its opener.
    using OwnedWindowOpener = std::function<void(TfrTop& top, QWidget* owner)>;
    static void setWindowOpener(const QString& window, OwnedWindowOpener opener);
    static void setWindowOpener(const QString& window, std::nullptr_t);
    // Opens a window class with `owner` as its owner; false, and nothing opens, when the class has
    // no opener (yet).
    bool openWindow(const QString& window, QWidget* owner);

    // The program's software identifier for JVInit.
    static const QString kSoftwareId;
    // The software identifier passed to JVInit: APP_SET/sid of the settings file (null when
    // there is none), else kSoftwareId.
    static QString softwareId(const IniFile* ini);

    explicit TfrTop(std::unique_ptr<TJVLink> jvlink, QWidget* parent = nullptr);
    ~TfrTop() override;

    // The start-up sequence. False when it ended the program: a box was shown and the window
    // must not be shown.
    bool FormCreate();

    // The one JV-Link control of the process.
    TJVLink* JVLink1 = nullptr;

    // Window menu and locking.
    void Add_MenuItem(TMdiChild* fNew);
    void MenuDspClick(QAction* Sender);
    void Upd_MnuWinCap(int fid, const QString& cap);
    void Upd_Opn_Rcsel(const QString& rcdt);
    void Show_MDI_Form();
    void Hide_MDI_Form(const QString& jyofrm);
    void Lock_MDI_FormID(int frmID);
    void Lock_MDI_Form(const QString& frname);
    void swc_enable(const QString& frmcap, bool enflg) override;
    void swc_enable_tag(int fid, bool enflg) override;
    void swt_formCloseButton(bool enbflg) override;

    // Main menu: the 22 commands that need registered data.
    void Swh_MnuItem(bool enflg);
    static const QStringList& dataCommands();
    // A menu item by name ("mnuRcSel"); null for an unknown name.
    QAction* menuItem(const QString& name) const;
    // Hands the help page and the support site to the desktop (openInDesktop's contract).
    std::function<void(const QString& page, std::function<void(bool opened)> ended)> pageOpener = openInDesktop;

    QMdiArea* MDIClient() const { return m_mdi; }
    // The MDI children in their order.
    QList<TMdiChild*> MDIChildren() const;

    QMenu* mnuFile = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuSrch = nullptr;
    QMenu* mnuSet = nullptr;
    QMenu* mnuUpd = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuSetUp = nullptr;
    // Ctrl+R while mnuSetUp is off for the run being read-only: a box says why.
    QAction* actSetUpRefused = nullptr;
    QAction* mnuCsvOut = nullptr;
    QAction* mnuHtmOut = nullptr;
    QAction* mnuPdfOut = nullptr;
    QTimer* tmNVchk = nullptr;
    QTimer* tmRVchk = nullptr;

    // Tick of tmNVchk: the first tick after the window was shown stops the timer and, when
    // gUpdChk is on, runs Chk_NewVersion.
    void tmNVchkTimer();
    // Looks for a newer version on the web host and offers its download window; silent when the
    // list cannot be fetched or holds nothing newer.
    void Chk_NewVersion();
    // Tick of tmRVchk: Exc_MovReq while both video settings are on.
    void tmRVchkTimer();
    // One pass of the race-video availability check over the open race cards.
    void Exc_MovReq();

    // Real-time updates of race days through JVLink1 (RealTimeUpdates); stgR may be null.
    void Update_Race_Odds(StringGrid* stgR, const QString& flg, const QString& yr, const QString& md,
                          const QString& jcd, const QString& rnm);
    void Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm);
    void Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm);
    void Update_Win5_Info(const QString& yr, const QString& md);
    void Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg);
    void Update_Race_taiju(const QString& yr_str, const QString& md_str);
    void Update_Kaisai_joho(const QString& yr_str, const QString& md_str);
    QString Chk_KesiJo_Day(const QString& yr, const QString& md);

    // A store file that cannot be read or written (a folder in its place, no permission): a box,
    // and the program goes on.
    void storeErrorBox(const StoreError& e);

    // Text of a status bar panel (0: hints, 1: window size).
    QString statusPanelText(int i) const;
    int statusPanelWidth(int i) const;

protected:
    // Hints of the controls under the mouse go to the first status-bar panel.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void runCommand(const QString& name, const QString& window);
    void FormShow();
    void FormResize();
    void WMMove();
    void FormCloseQuery();
    void updateStatusBar();
    // Places the window at p brought inside the screen's available area with its frame, as far as
    // the window system has told it; that placement is the start's.
    void placeWindow(const TopPlacement& p);
    // Once the window system first tells the frame, a window still where the start placed it is
    // placed again with it.
    void fitFrame();
    bool startError(const QString& text);
    // A read-only run says so in the title, and its commands that would write are off.
    void showReadOnly();
    // The breeding-data gate of a command; true when its window may open.
    bool breedingGate(const QString& name);
    void setTopMenusEnabled(bool on);
    // Disables every child for which keep is false.
    void disableChildrenBut(const std::function<bool(const TMdiChild*)>& keep);

    std::unique_ptr<TJVLink> m_jvlink;
    QMdiArea* m_mdi;
    QHash<QString, QAction*> m_items;
    QLabel* m_panel0;
    QLabel* m_panel1;
    bool m_closeEnabled = true;
    bool m_shown = false;
    bool m_registeredAtStart = false; // lasttime set at the start, or records shown in place of an absent data folder
    QString m_startState;       // the state the settings file held at the start
    TopPlacement m_placed;      // the bounds the start gave the window
    bool m_frameFitted = false;
};

// The top window instance.
extern TfrTop* frTop;

// The text of the box that tells the user, once for each reason `why`, that saves go on without
// a lock.
QString unlockedSaveText(const QString& why);
