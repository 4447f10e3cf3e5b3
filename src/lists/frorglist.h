#pragma once
// The breeder list and the owner list: one window for both twins, opened from the top window's
// menu. It loads while it is created (without locking) and again on "表示更新" (under the lock);
// a double-click on a name opens the breeder or owner window.
#include "details/detail_form.h"
#include "lists/org_list.h"
#include "platform/ui/stringgrid.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TOrgListForm : public TDetailForm {
    Q_OBJECT
public:
    OrgListKind kind() const { return m_kind; }
    GridSort sortState() const;

    // The load with the current period and zero-run box; run: the lock of "表示更新", whose pump
    // lets pending events run between files.
    void Mk_OrgList(DetailRun* run = nullptr);
    void btnUpdClick();
    void Srt_HeaderCol(int Col);
    void gridDblClick();

    QRadioButton* rdbHon = nullptr;
    QRadioButton* rdbAll = nullptr;
    QCheckBox* chkR0Del = nullptr;
    QPushButton* btnUpd = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* stxtCnt = nullptr; // stxtBrCnt or stxtBnCnt
    QLabel* lbl_srtcol = nullptr;
    QLabel* lbl_srtasc = nullptr;
    StringGrid* grid = nullptr; // stgBreList or stgBnuList

protected:
    // The owner is the top window.
    TOrgListForm(QWidget* owner, OrgListKind kind);

private:
    void setControlsEnabled(bool on);

    OrgListKind m_kind;
    QPoint m_pressAt;
};

// Paints one cell of the breeder or owner list.
void Paint_OrgList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol);

class TfrBrList : public TOrgListForm {
    Q_OBJECT
public:
    explicit TfrBrList(QWidget* owner);
    ~TfrBrList() override;
};

class TfrBnList : public TOrgListForm {
    Q_OBJECT
public:
    explicit TfrBnList(QWidget* owner);
    ~TfrBnList() override;
};

// The windows of each class created last; null once they are gone.
extern TfrBrList* frBrList;
extern TfrBnList* frBnList;
