#pragma once
// The horse list of the breeder, owner and trainer windows with the controls around it: age range,
// status boxes, the start and stop buttons, the count and the progress bar, the hidden sort
// labels. A fill runs as a long run of its window (other windows locked, its close refused); the
// stop flag belongs to the window class, the last sorted column to the window.
#include "details/sort_state.h"
#include "details/uma_list_walk.h"
#include "platform/ui/stringgrid.h"

#include <QObject>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TDetailForm;

class TUmaListPanel : public QObject {
    Q_OBJECT
public:
    // Who: the walk; codeLabel: the window's code label; cancel: the class's stop flag;
    // canClose: the class's Escape permission (trainer), or null. The controls are made on
    // `parent`: below the profile for the breeder and owner windows (with the heading), on a tab
    // for the trainer window.
    TUmaListPanel(TDetailForm* form, UmaListOwner who, QLabel* codeLabel, char* cancel, char* canClose,
                  QWidget* parent, const QString& heading);

    // Controls of the window outside the list that a fill disables too.
    void setRunControls(const QList<QWidget*>& controls) { m_others = controls; }
    // The filter of the controls for the year given.
    UmaListFilter filter(int year) const;

    void btnDpkClick();
    void btnCancelClick();
    // A double-click at a viewport point: a header sort of its column, or the opening of a cell.
    void stgUmaListDblClick();
    // The hint of the cell under the mouse (breeder and owner windows).
    static QString UmaList_Hint(const StringGrid& Grid, int ACol, int ARow);

    QComboBox* cboFrYear = nullptr;
    QComboBox* cboToYear = nullptr;
    QCheckBox* chkGen = nullptr;
    QCheckBox* chkDel = nullptr;
    QCheckBox* chkMit = nullptr; // none in the trainer window
    QPushButton* btnDpk = nullptr;
    QPushButton* btnCancel = nullptr;
    StringGrid* stgUmaList = nullptr;
    QLabel* stxtPickCnt = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lbl_ClNum = nullptr;
    QLabel* lbl_SrtAsc = nullptr;

private:
    void setRunning(bool on);

    TDetailForm* m_form;
    UmaListOwner m_who;
    QLabel* m_code;
    char* m_cancel;
    // The last sorted column and direction, as the labels keep them; another window of the class
    // sorting its own list leaves this one's tint alone.
    GridSort m_sort;
    char* m_canClose;
    QList<QWidget*> m_others;
    QPoint m_pressAt;
};

// Paints one cell of a horse list: the window's last sorted column tinted, the alignments.
void Paint_UmaList_Panel_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                              QPainter& Canvas, int SortCol);
