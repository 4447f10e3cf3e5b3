#pragma once
// The sire results list window: a year and the choices of kind, age and conditions; "表示更新"
// totals the year by sire (stoppable), lists the sires with header sorts, and a double-click on a
// sire's name opens the sire window.
#include "lists/browse_form.h"
#include "lists/sb_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrSbList : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrSbList(QWidget* owner);
    ~TfrSbList() override;

    QComboBox* cboFrYear = nullptr;
    QComboBox* cboKind = nullptr;
    QComboBox* cboAge = nullptr;
    QCheckBox* chkJoken = nullptr;
    QComboBox* cboCrs = nullptr;
    QComboBox* cboTrk = nullptr;
    QComboBox* cboDist = nullptr;
    QPushButton* btnUpd = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    StringGrid* stgShRcList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtRecNum = nullptr;
    QLabel* lbl_srtcol = nullptr;
    QLabel* lbl_srtasc = nullptr;

    void btnUpdClick();
    void btnCancelClick();
    void chkJokenClick();
    // The choices the boxes show now.
    SbListChoice choice() const;

protected:
    void showEvent(QShowEvent* e) override;
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;

private:
    void buildControls();
    void FormCreate();
    void Set_YearList();
    void Mk_SbList(DetailRun& run);
    SortHolder holder() const;
    QList<QWidget*> inputs() const;
};

// The sire results list created last; null once it is gone.
extern TfrSbList* frSbList;
