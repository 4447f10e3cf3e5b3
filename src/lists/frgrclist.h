#pragma once
// The graded race list window: a year, three kinds of race, the graded races of that year with
// header sorts, the race card of a double-clicked row and the race-row pop-up menu. Every change
// of the year or a kind loads the list again.
#include "lists/browse_form.h"
#include "lists/grc_list.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TRacePopup;

class TfrGrcList : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrGrcList(QWidget* owner);
    ~TfrGrcList() override;

    QComboBox* cboYear = nullptr;
    QCheckBox* chkT01 = nullptr;
    QCheckBox* chkT02 = nullptr;
    QCheckBox* chkT03 = nullptr;
    QPushButton* btnClose = nullptr;
    StringGrid* stgRcList = nullptr;
    TRacePopup* popup = nullptr;

    // The load with the year and kinds chosen now. Asked again while it runs, the running load
    // stops at its next pump and the list loads once more with the new choice.
    void Ld_GrcList();
    // Loads run so far (finished or given up for a newer choice), for tests.
    int loadsStarted() const { return m_loadsStarted; }
    void stgRcListMouseDown(Qt::MouseButton Button, int X, int Y);

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;

private:
    void buildControls();
    void FormCreate();
    GrcKinds kinds() const;

    bool m_loading = false;
    bool m_reloadWanted = false;
    int m_loadsStarted = 0;
};

// The graded race list created last; null once it is gone.
extern TfrGrcList* frGrcList;
