#pragma once
// The record time list: the record times of one racecourse or all, of the whole JRA, or of the
// current G1 races, chosen in a combo box; obstacle records can be left out; the headers sort and
// a row opens the record race's race card, the holder's horse window or the jockey's window.
#include "lists/browse_form.h"
#include "lists/rec_list.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

class TfrRecList : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrRecList(QWidget* owner);
    ~TfrRecList() override;

    QComboBox* cboCrs = nullptr;
    QCheckBox* chkHDReg = nullptr;
    StringGrid* stgRecList = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // cboCrsChange and chkHDRegClick: the view of the combo box's text; a choice made during a
    // scan runs after it.
    void cboCrsChange();
    // The view the window shows now.
    RecView view() const { return m_view; }

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;

private:
    void buildControls();
    void FormCreate();
    void Dsp_RecList();

    RecView m_view = RecView::Course;
    bool m_pending = false;
};

// The record time list created last; null once it is gone.
extern TfrRecList* frRecList;
