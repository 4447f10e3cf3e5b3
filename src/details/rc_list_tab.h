#pragma once
// The ride-list tab of the jockey and trainer windows: date range, racecourse, surface and
// distance filters, the start and stop buttons, the list grid with its summary line and the race
// pop-up. The scan runs as a long run of its window (other windows locked, its close refused);
// its cancel flag and its window class's close permission are the class's unit-wide bytes.
#include "details/ride_list.h"
#include "platform/ui/stringgrid.h"

#include <QPoint>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class TDetailForm;

class TRcListTab : public QWidget {
    Q_OBJECT
public:
    // form: the window; codeLabel: its hidden code label (lbl_ksnum, lbl_Chnum); cancel and
    // canClose: its class's flags. The tab fills `sheet`.
    TRcListTab(TDetailForm* form, RcListPerson person, QLabel* codeLabel, char* cancel, char* canClose,
               QWidget* sheet);

    // Creation: the end date today, the start date two calendar months before, first items, the
    // grid's widths and headers; the start button only for a code above 0.
    void prepare();
    // Controls of the window outside the tab that a scan disables too (cboCond, the other tab).
    void setScanControls(const QList<QWidget*>& controls) { m_others = controls; }

    void btnRcPickClick();
    void btnRPcclClick();
    void stgRcListDblClick();
    void stgRcListMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void pmnPlayVTRClick();
    void pmnOpnShuClick();

    QDateEdit* dtpFromDt = nullptr;
    QDateEdit* dtpToDt = nullptr;
    QComboBox* cboCrs = nullptr;
    QCheckBox* chkSiba = nullptr;
    QCheckBox* chkDart = nullptr;
    QComboBox* cboDist = nullptr;
    QPushButton* btnRcPick = nullptr;
    QPushButton* btnRPccl = nullptr;
    StringGrid* stgRcList = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* stxtRcCnt = nullptr;
    QLabel* lbl_Shu1 = nullptr;
    QLabel* lbl_Shu2 = nullptr;
    QLabel* lbl_Shu3 = nullptr;
    QLabel* lbl_Shu_gai = nullptr;
    QLabel* lbl_Shu_sum = nullptr;
    QLabel* lbl_ShuSho = nullptr;
    QLabel* lbl_ShuRen = nullptr;
    QLabel* lbl_ShuSan = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnOpnShu = nullptr;

private:
    void buildControls();
    // The filters and the window's other controls of a scan.
    void setScanning(bool on);
    void showSummary(const RcListSum& s);

    TDetailForm* m_form;
    RcListPerson m_person;
    QLabel* m_code;
    char* m_cancel;
    char* m_canClose;
    QList<QWidget*> m_others;
    QPoint m_pressAt;
};

// Paints one cell of the ride list: place colours in columns 8 and 9, a record time in red, the
// name columns left-aligned.
void Paint_RcList_Cell(StringGrid& Grid, RcListPerson Person, int ACol, int ARow, const QRect& Rect,
                       GridDrawState State, QPainter& Canvas);
