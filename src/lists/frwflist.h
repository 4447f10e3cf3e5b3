#pragma once
// The WIN5 list window: a year, one row per WIN5 payout entry, header sorts, the prediction
// marks of the five winners on request (a run that can be stopped), the WIN5 window or a race
// card from a double-clicked row, and the race-row pop-up menu on the race names.
#include "lists/browse_form.h"
#include "lists/wf_list.h"

class QComboBox;
class QProgressBar;
class QPushButton;
class TRacePopup;

class TfrWFList : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrWFList(QWidget* owner);
    ~TfrWFList() override;

    QComboBox* cboYear = nullptr;
    StringGrid* stgWFList = nullptr;
    QPushButton* btnMarkPut = nullptr;
    QPushButton* brnMkCancel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnClose = nullptr;
    TRacePopup* popup = nullptr;

    // The rater of the mark run (Mk_Race_Yoso unless a test puts another in its place).
    static RaceRater& markRater();

    void Ld_WFList(const QString& Year);
    void cboYearSelect();
    // The mark run ("予想印").
    void Set_WF_PcMarks();
    void brnMkCancelClick() { requestStop(); }
    void stgWFListMouseDown(Qt::MouseButton Button, int X, int Y);

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;

private:
    void buildControls();
    void FormCreate();
    void setRunControls(bool running);
};

// The WIN5 list created last; null once it is gone.
extern TfrWFList* frWFList;
