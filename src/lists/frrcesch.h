#pragma once
// The race search window: conditions, a search over the stored race files of the period under
// the busy protocol, the result grid with header sorts, openers and the race-row pop-up menu.
#include "lists/browse_form.h"
#include "lists/race_search.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TRacePopup;

class TfrRceSch : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrRceSch(QWidget* owner);
    ~TfrRceSch() override;

    QDateEdit* dtpFromDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QComboBox* cboCrs = nullptr;
    QLineEdit* edtRName = nullptr;
    QCheckBox* chkAge[RceAgeCount] = {};     // chk2sai, chk3sai, chk3jyo, chk4jyo
    QCheckBox* chkClass[RceClassCount] = {}; // chkShin ... chkJusho
    QCheckBox* chkSurface[RceSurfaceCount] = {};
    QCheckBox* chkSex[RceSexCount] = {};
    QCheckBox* chkWeight[RceWeightCount] = {};
    QCheckBox* chkGoing[RceGoingCount] = {}; // chkB1 ... chkB4
    QComboBox* cboFrom = nullptr;
    QComboBox* cboTo = nullptr;
    QComboBox* cboFrRc = nullptr;
    QComboBox* cboToRc = nullptr;
    QComboBox* cboFrSh = nullptr;
    QComboBox* cboToSh = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* stxtPickNum = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    StringGrid* stgRaceList = nullptr;
    TRacePopup* popup = nullptr;

    // The conditions the controls give.
    RceSchConds conditions() const;
    // The search (the start button and Enter in the condition controls).
    void Exe_Search();
    void btnCancelClick() { requestStop(); }
    void stgRaceListMouseDown(Qt::MouseButton Button, int X, int Y);

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void FormCreate();
    void setInputsEnabled(bool on);
    QList<QWidget*> inputs() const;
    // The condition boxes (the going boxes only withGoing: Enter in them does nothing).
    QList<QWidget*> checkBoxes(bool withGoing) const;
};

// The race search created last; null once it is gone.
extern TfrRceSch* frRceSch;
