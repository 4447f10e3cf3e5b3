#pragma once
// The prediction totals window: the user sets a period and race conditions, a bet type and whose
// marks are judged, starts a run and reads the race grid, the seven tally grids and the summary.
// The run, the tallies, the sorts and the CSV are functions of the rating engine and of
// shk_csv.h; the window fills the conditions, locks and shows.
#include "platform/ui/mdichild.h"
#include "rating/shk_run.h"

#include <QPoint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class StringGrid;
class TPageControl;

class TfrShkMain : public TMdiChild {
    Q_OBJECT
public:
    // Creates the window with its owner (the top window) and runs its creation.
    explicit TfrShkMain(QWidget* owner);

    // Event handlers.
    void btnStartClick();
    void btnCancelClick();
    void btnExitClick();
    void btnCdRstClick();
    void btnCSVOutClick();
    // A double-click on a grid: a header cell sorts by its column; on the race grid's race name
    // the race card opens on that race.
    void stgDblClick(ShkGrid Which);
    // The race grid's pop-up menu for a right click on columns 0 to 4 of a data row.
    void stgShuRResMouseDown(Qt::MouseButton Button, int X, int Y);
    void pmnPlayVTRClick();
    void pmnOpnShuClick();

    // The hidden list of the years of the race folder.
    void Set_Year_Items();
    // Enables the window's own close, or refuses a close request (a close box cannot be greyed).
    void Swt_CloseButton(bool Enable);
    // The run's conditions as the controls hold them.
    ShkConditions conditions() const;

    StringGrid* grid(ShkGrid Which) const { return m_grids[int(Which)]; }
    ShkGridSet gridSet() const;
    // The grid of the visible tab.
    ShkGrid visibleTab() const;

    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    QComboBox* cboCrs;
    QComboBox* cboFrRcN;
    QComboBox* cboToRcN;
    QComboBox* cboFrShu;
    QComboBox* cboToShu;
    QComboBox* cboMthFr;
    QComboBox* cboMthTo;
    QComboBox* cboFrom;
    QComboBox* cboTo;
    QComboBox* cboShuYear;
    QLineEdit* edtRcName;
    QPushButton* btnStart;
    QPushButton* btnCancel;
    QPushButton* btnExit;
    QPushButton* btnCdRst;
    QPushButton* btnCSVOut;
    QRadioButton* rbtnTansho;
    QRadioButton* rbtnUmaRen;
    QRadioButton* rbtnUmaTan;
    QRadioButton* rbtnRenfuku;
    QRadioButton* rbtnCPU;
    QRadioButton* rbtnUSR;
    QCheckBox* chkTgtMrk;
    QLabel* stxtExec;
    QLabel* lbl_rate;
    QLabel* stxtRaceCnt;
    QLabel* stxtYosoCnt;
    QLabel* stxtHitNum;
    QLabel* stxtRate;
    QLabel* stxtHitRate;
    QLabel* stxtBuySum;
    QLabel* stxtPaySum;
    QLabel* stxtMaxPay;
    QLabel* stxtRcvRate;
    TPageControl* pgcList;
    QMenu* PopupMenu1;
    QAction* pmnPlayVTR;
    QAction* pmnOpnShu;

protected:
    bool FormCloseQuery() override;

private:
    void buildControls();
    void buildGrids();
    void FormCreate();
    // The condition controls that a run disables, the check boxes of the five groups among them.
    QList<QWidget*> runControls() const;
    QList<QCheckBox*> conditionBoxes() const;
    // Step into or out of a run: texts, grids, controls.
    void startRun();
    void endRun(const ShkRunOutcome& out);
    void fitRowHeights();
    void drawCell(ShkGrid Which, StringGrid* Sender, int ACol, int ARow, const QRect& Rect, int State,
                  QPainter& Canvas) const;

    StringGrid* m_grids[kShkGridCount] = {};
    QPoint m_lastPress[kShkGridCount];
    QList<QGroupBox*> m_conditionGroups;
    bool m_closeEnabled = true;
    QString m_saveName;   // the save dialog's previous choice
    QString m_popKey;     // race key of the last right-clicked race row
    QString m_popParts[4]; // its year, month and day, racecourse code, race number
};
