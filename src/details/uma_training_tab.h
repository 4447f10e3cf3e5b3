#pragma once
// The horse window's training tabs: the slope and woodchip lists of the horse over a date range
// (fetch, stop, header sort, weekday colours) and the training-video list from JV-Link with its
// play commands. Each tab builds its controls on its sheet and keeps its own state.
#include "details/sort_state.h"
#include "details/training_list.h"

#include <QObject>
#include <QPoint>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class StringGrid;
class TDetailForm;
class TTabSheet;

class TUmaTrainingTab : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the sheet, named after the kind (dtpHCfrom, stgHClist ...).
    TUmaTrainingTab(TDetailForm* form, TTabSheet* sheet, TrainingKind kind);

    // Init_HC_List: the grid, the range of the first fetch and the fetch itself (which does not
    // pump: the window is still being created).
    void Init_List(const QString& KettoNum, const TrainingRange& range);
    // Upd_HC_List over from..to; with `pumping` the fetch lets events run and can be stopped.
    void Upd_List(const QDate& from, const QDate& to, bool pumping);
    void btnGetClick();
    void btnEscClick() { m_stop = true; }
    // The header double-click at a column.
    void gridDblClick(int ACol, int ARow);
    // The sort state in the hidden labels.
    GridSort sortState() const;

    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* btnGet = nullptr;
    QPushButton* btnEsc = nullptr;
    QProgressBar* pgc = nullptr;
    QLabel* stxtNum = nullptr;
    StringGrid* grid = nullptr;
    QLabel* lbl_ClNum = nullptr;
    QLabel* lbl_SrtAsc = nullptr;

private:
    void setSortState(GridSort s);

    TDetailForm* m_form;
    TrainingKind m_kind;
    QString m_ketto;
    bool m_stop = false;
    QPoint m_pressAt;
};

class TUmaVideoTab : public QObject {
    Q_OBJECT
public:
    TUmaVideoTab(TDetailForm* form, TTabSheet* sheet);

    // Init_Mv_List: the grid and the fetch button (enabled when race videos are on).
    void Init_Mv_List();
    // Upd_Mv_List: the horse's list from JV-Link; name is the window's horse name.
    void Upd_Mv_List(const QString& KettoNum, const QString& name);
    // Plays the video of a data row (double-click) and of the last right-clicked row (pop-up).
    void stgChMovListDblClick();
    void stgChMovListMouseDown(Qt::MouseButton Button, int X, int Y);
    void pmnPlayCHVTRClick();

    QPushButton* btnMvlstGet = nullptr;
    QLabel* stxtMvNum = nullptr;
    StringGrid* stgChMovList = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* pmnPlayCHVTR = nullptr;

private:
    void play(const QString& key);

    TDetailForm* m_form;
    QPoint m_pressAt;
};
