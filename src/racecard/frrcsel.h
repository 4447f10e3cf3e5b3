#pragma once
// The race list: the races and the special registrations of one date, read from the store, and
// the way into their race cards. The top window reloads every open list after data changed.
#include "app/frtop.h"
#include "platform/ui/mdichild.h"
#include "racecard/raceday.h"

#include <QPoint>

class QAction;
class QDateEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class StringGrid;
class TPageControl;
class TTabSheet;

class TfrRcSel : public TMdiChild, public RaceListRefresh, private RaceDayRunView {
    Q_OBJECT
public:
    // Creates the list with its opener as owner, on today's date, and loads it.
    explicit TfrRcSel(QWidget* owner);

    // Reloads both lists for the picker's date and sets the buttons and captions; dtflg comes
    // back "TRUE" on a live race day.
    void Upd_RaceList(QString& dtflg) override;
    // The picker's date changed (also called by the meeting-date list after it set the date).
    void dtpRcDateChange();

    QDateEdit* dtpRcDate = nullptr;
    QPushButton* btnDList = nullptr;
    QPushButton* btnWin5 = nullptr;
    QPushButton* btnDataGet = nullptr;
    QPushButton* btnTGMark = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    TPageControl* pgcRcSel = nullptr;
    TTabSheet* tbsShutu = nullptr;
    TTabSheet* tbsToroku = nullptr;
    StringGrid* stgRcList = nullptr;
    StringGrid* stgTkList = nullptr;
    QProgressBar* prgRcSel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnPlayPDK = nullptr;
    // Right-click menu of btnDataGet: what the fetch takes.
    QMenu* popGetInfo = nullptr;
    QAction* pmnGetAll = nullptr;
    QAction* N1 = nullptr;
    QAction* pmuGetInfo = nullptr;
    QAction* pmuGetOdds = nullptr;
    QAction* pmuGetInfoOdds = nullptr;

    // Event handlers.
    void btnCloseClick();
    void btnWin5Click();
    void btnDListClick();
    void pgcRcSelChange();
    void stgRcListMouseDown(Qt::MouseButton Button, int X, int Y);
    // The race-day fetch (everything, or a part from popGetInfo), then every open race list
    // reloads; the batch marks; the stop button of both runs.
    void btnDataGetClick();
    void pmnGetAllClick();
    void pmuGetInfoClick();
    void pmuGetOddsClick();
    void pmuGetInfoOddsClick();
    void btnDataGetMouseDown(Qt::MouseButton Button, const QPoint& Pos);
    void btnCancelClick();
    void btnTGMarkClick();
    // The race or paddock video of the race under the pop-up (gOpnPopKey), with the race card's
    // checks and messages.
    void pmnPlayVTRClick();
    void pmnPlayPDKClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Refused while a run is on.
    bool FormCloseQuery() override;

private:
    void buildControls();
    void FormCreate();
    void FormShow();
    void FormActivate();
    // Opens the card of the selected row of the race grid ("出馬表") or the special-registration
    // grid ("特別登録").
    void Opn_Shutuba(const QString& kind);
    // The picker's date as yyyymmdd.
    QString raceDate() const;
    void setButtons(bool dataGet, bool win5, bool tgMark);
    // The runs over the race grid's data rows.
    void Exc_RcDataGet(bool results, bool odds, bool info);
    void Exc_TGMark();
    QList<RaceDayRow> raceDayRows() const;
    // The window's side of the runs.
    void Run_Start() override;
    void Run_End() override;
    void Lock_Others() override;
    void Set_Progress(int Position) override;
    void Pump() override;

    bool m_shown = false;
    bool m_running = false;
    // Where the last press fell in each grid, for the double-click after it.
    QPoint m_rcDown{-1, -1};
    QPoint m_tkDown{-1, -1};
};
