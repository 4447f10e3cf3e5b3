#pragma once
// The window of the jockey list and of the trainer list: filters, period and course choice, a
// grid without a fixed row under fourteen heading labels that sort it, and a load over the whole
// master folder that locks the other windows while it runs. It loads once while it is created,
// before its window-menu entry is made, so the entry keeps the caption of that first load.
#include "details/detail_form.h"
#include "details/person_list.h"
#include "platform/ui/stringgrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TStaticText;

class TPersonListForm : public TDetailForm {
    Q_OBJECT
public:
    // The heading labels in their order (the names of the sort state).
    static const QStringList& headingNames();

    // The load of the list with the current filters and period.
    void Upd_List();
    // A click on a heading label.
    void lbl_NameClick(TStaticText* Label);
    void gridDblClick();
    void btnCloseClick();

    PersonListKind kind() const { return m_kind; }
    // The state kept in lbl_sort_fld, lbl_sort_mae and lbl_sort_jun.
    LblSortState sortState() const;

    QRadioButton* rbtnHonnen = nullptr;
    QRadioButton* rbtnZennen = nullptr;
    QRadioButton* rbtnRuikei = nullptr;
    QComboBox* cboJyo = nullptr;
    QCheckBox* chkGen = nullptr;
    QCheckBox* chkDel = nullptr;
    QCheckBox* chkEast = nullptr;
    QCheckBox* chkWest = nullptr;
    QCheckBox* chkLocal = nullptr;
    QCheckBox* chkKaigai = nullptr;
    QCheckBox* chkNmKan = nullptr; // trainer list only, invisible, no part in the filter
    QLineEdit* edtName = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtPickCnt = nullptr;
    QList<TStaticText*> headings; // in headingNames() order
    TStaticText* lbl_chaku = nullptr;
    QLabel* lbl_sort_fld = nullptr;
    QLabel* lbl_sort_mae = nullptr;
    QLabel* lbl_sort_jun = nullptr;
    StringGrid* grid = nullptr; // stgKshList or stgChoList

protected:
    // name: "frKshList" or "frChoList"; the owner is the top window.
    TPersonListForm(QWidget* owner, PersonListKind kind, const QString& name);
    // The window number, place and size, the first load and the window-menu entry.
    void FormCreate();

private:
    void buildControls();
    // Lays each heading label over the whole width of its grid column.
    void placeHeadings();
    void setSortState(const LblSortState& s);
    void setControlsEnabled(bool on);

    PersonListKind m_kind;
};

// Paints one cell of the jockey or trainer list.
void Paint_PersonList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                           QPainter& Canvas);

// The jockey list, opened from the top window's menu.
class TfrKshList : public TPersonListForm {
    Q_OBJECT
public:
    explicit TfrKshList(QWidget* owner);
    ~TfrKshList() override;
};

// The jockey list created last; null once it is gone.
extern TfrKshList* frKshList;
