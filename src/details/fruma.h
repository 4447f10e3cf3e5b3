#pragma once
// The horse data window: one horse's profile and silks, its finishing counts by condition, and
// its tabs (race history first). Openers write the hand-over variables and open it by its class
// name "TfrUmaRes"; it takes what it needs while it is created and then shows the store as it was.
#include "details/detail_form.h"
#include "details/ketto_panel.h"
#include "details/uma_chaku.h"
#include "details/uma_opening.h"
#include "details/uma_profile.h"

#include <QPoint>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class StringGrid;
class TPageControl;
class TTabSheet;
class TUmaTrainingTab;
class TUmaVideoTab;

class TfrUmaRes : public TDetailForm {
    Q_OBJECT
public:
    // Creates the window with its opener as owner and builds it (FormCreate).
    explicit TfrUmaRes(QWidget* owner);
    ~TfrUmaRes() override;

    // What the window took from the hand-over variables.
    const UmaOpening& opening() const { return m_open; }
    const UmaProfile& profile() const { return m_profile; }

    // Event handlers.
    void btnCloseClick();
    void btnRewriteClick();
    void stgRc_rirekiDblClick();
    void stgRc_rirekiMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void pmnPlayVTRClick();
    void pmnOpnShuClick();
    void pneDblClick(int k);

    // Header.
    QLabel* lbl_Uname = nullptr;
    QLabel* lbl_Uname_EN = nullptr;
    QLabel* lbl_seirei = nullptr;
    QLabel* lbl_color = nullptr;
    QLabel* lbl_toroku = nullptr;
    QLabel* lbl_BYear = nullptr;
    QLabel* lbl_BMonth = nullptr;
    QLabel* lbl_BDay = nullptr;
    QLabel* lbl_HiraShu = nullptr;
    QLabel* lbl_HiraHon = nullptr;
    QLabel* imgFuku = nullptr;
    QPushButton* btnRewrite = nullptr;
    QLabel* lbl_Titi = nullptr;
    QLabel* lbl_Haha = nullptr;
    QLabel* lbl_Hati = nullptr;
    QLabel* lbl_yutitle = nullptr;
    QLabel* lbl_Yurai = nullptr;
    QLabel* lbl_stable = nullptr;
    QLabel* lbl_Banushi = nullptr;
    QLabel* lbl_Farm = nullptr;
    QLabel* lbl_Sale = nullptr;
    QLabel* lbl_ktnum = nullptr;
    QPushButton* btnClose = nullptr;
    // Condition statistics: the ten fixed count labels in category order, the relative groups.
    QLabel* countLabels[10] = {};
    QLabel* lbl_DstChaku = nullptr;
    QLabel* lbl_CrsChaku = nullptr;
    QLabel* lbl_SameChaku = nullptr;
    QLabel* lbl_RaceDst = nullptr;
    QLabel* lbl_RaceCrs = nullptr;
    QLabel* lbl_SameDist = nullptr;
    // Tabs and the race history.
    TPageControl* pgcUList = nullptr;
    TTabSheet* TabSheet1 = nullptr; // 成績
    TTabSheet* TabSheet2 = nullptr; // 血統表
    TTabSheet* TabSheet3 = nullptr; // 兄弟
    TTabSheet* TabSheet4 = nullptr; // 坂路調教
    TTabSheet* TabSheet6 = nullptr; // ウッド調教
    TTabSheet* TabSheet5 = nullptr; // 調教映像
    StringGrid* stgRc_rireki = nullptr;
    // Pedigree boxes and the siblings list with its hidden state.
    KettoPanels ketto;
    StringGrid* stgUmaList = nullptr;
    QLabel* lbl_ha_num = nullptr;
    QLabel* lbl_ClNum = nullptr;
    QLabel* lbl_SrtAsc = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmnPlayVTR = nullptr;
    QAction* pmnOpnShu = nullptr;
    // The training tabs: slope, woodchip and training videos.
    TUmaTrainingTab* hcTab = nullptr;
    TUmaTrainingTab* wcTab = nullptr;
    TUmaVideoTab* mvTab = nullptr;

private:
    void buildControls();
    void FormCreate();
    void showProfile();
    void showHistory();
    void showStatistics(const UmaChakuLabels& l);
    void Set_Ketto_Uma();
    void Mk_Kyodai_List();
    // Every label of the statistics rows (hidden for an unnamed foal).
    QList<QWidget*> statisticsLabels() const;

    UmaOpening m_open;
    UmaProfile m_profile;
    QList<QWidget*> m_prizeLabels;
    QList<QWidget*> m_statCaptions;
    QList<QWidget*> m_brackets;
    QPoint m_pressAt;
};

// The horse window created last; null once it is gone.
extern TfrUmaRes* frUmaRes;
