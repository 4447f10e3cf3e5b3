#pragma once
// The WIN5 information window: the WIN5 of one race day (the date in gOpnRaceDate when it is
// created) with its five legs, their winners and the computer's marks, the sales, carry-overs and
// payouts; a real-time fetch of the day; the race cards of the legs and the winners' horse
// windows open from its grid.
#include "platform/ui/cellpaint.h"
#include "platform/ui/mdichild.h"

#include <QPoint>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class StringGrid;
class StringGridModel;
class TStaticText;

// How a cell of the WIN5 grid paints: the numbers under marks 1 to 4 (columns 14-17) equal to the
// winner's number (column 7) on light orange ($ADDEFF); data columns 0, 7, 10, 11 and 14-17
// centred, 12 and 13 right-aligned, the others left-aligned one pixel in.
CellStyle WinF_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base);

class TfrWinF : public TMdiChild {
    Q_OBJECT
public:
    // Creates the window with its opener as owner for the date in gOpnRaceDate (emptied) and
    // loads it.
    explicit TfrWinF(QWidget* owner);

    // Rebuilds the grid, the sales and the result text from the store.
    void Upd_RcList();

    // Event handlers.
    void btnGetWFClick();
    void stgRcListDblClick();
    void stgRcListMouseDown(Qt::MouseButton Button, int X, int Y);
    void pmnPlayVTRClick();
    void pmnOpnShuClick();

    QLabel* Label1 = nullptr;
    TStaticText* stxtRDate = nullptr;
    QLabel* lblRDate = nullptr;
    QLabel* Label2 = nullptr;
    TStaticText* stxtWF_Hyo = nullptr;
    StringGrid* stgRcList = nullptr;
    QPushButton* btnGetWF = nullptr;
    QListWidget* lstResult = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnOpnShu = nullptr;

protected:
    // Empties the grid and unlocks every window; the window always closes.
    bool FormCloseQuery() override;

private:
    void buildControls();
    void FormCreate();

    QPoint m_down{-1, -1};
};
