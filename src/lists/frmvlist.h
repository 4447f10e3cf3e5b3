#pragma once
// The training video list: the training videos JV-Link offers for the week of a race weekend, one
// row per horse and training day with the horse, its trainer, prize and race that weekend; the
// headers sort, a horse or trainer opens its window, and a right-click plays the video.
#include "lists/browse_form.h"
#include "lists/mv_list.h"

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

class TfrMvList : public TBrowseForm {
    Q_OBJECT
public:
    explicit TfrMvList(QWidget* owner);
    ~TfrMvList() override;

    QDateEdit* dtpChDate = nullptr;
    QPushButton* btnUpdList = nullptr;
    StringGrid* stgMvList = nullptr;
    QLabel* stxtMvNum = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* btnClose = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayCHVTR = nullptr;

    // "一覧取得": the picker's week from JV-Link.
    void btnUpdListClick();
    void stgMvListMouseDown(Qt::MouseButton Button, int X, int Y);
    void pmnPlayCHVTRClick();

protected:
    void Srt_HeaderCol(int Col) override;
    void openCell(int ACol, int ARow) override;
    bool FormCloseQuery() override;

private:
    void buildControls();
    void FormCreate();
    void Mk_MvList();
};

// The training video list created last; null once it is gone.
extern TfrMvList* frMvList;
