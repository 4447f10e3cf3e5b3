#pragma once
// The jockey window: one jockey's master record with his finishing counts, latest graded wins,
// the condition table of a chosen period and the ride list. Openers write gOpnKisyuCode and
// gOpnKisyuName and open it by its class name "TfrKishu"; it reads the store once while it is
// created, the ride list on request.
#include "details/detail_form.h"
#include "details/person_profile.h"
#include "platform/ui/stringgrid.h"

class QComboBox;
class QLabel;
class TPageControl;
class TRcListTab;
class TTabSheet;

// Unit-wide state of the jockey windows: the ride list's row count, its cancel flag, and whether
// Escape may close a window (0 while a scan runs).
extern int gKsRcCount;
extern char gKsRcCancel;
extern char gKsCanClose;

class TfrKishu : public TDetailForm {
    Q_OBJECT
public:
    // Creates the window with its opener as owner and builds it (FormCreate).
    explicit TfrKishu(QWidget* owner);
    ~TfrKishu() override;

    const PersonProfile& profile() const { return m_profile; }

    void cboCondChange();

    QLabel* lbl_ksnum = nullptr;
    QLabel* lbl_knam = nullptr;
    QLabel* lbl_Kname = nullptr;
    QLabel* lbl_Shozoku = nullptr;
    QLabel* lbl_MakeDate = nullptr;
    QLabel* lbl_bd_yr = nullptr;
    QLabel* lbl_bd_mt = nullptr;
    QLabel* lbl_bd_dy = nullptr;
    QLabel* lbl_ish_cap = nullptr;
    QLabel* lbl_ish_yr = nullptr;
    QLabel* lbl_ish_cap2 = nullptr;
    QLabel* lbl_del_cap = nullptr;
    QLabel* lbl_del_kbn = nullptr;
    QLabel* lbl_del_cap2 = nullptr;
    QLabel* lbl_Hon_Year = nullptr;
    QLabel* lbl_Zen_Year = nullptr;
    // The six count rows in header order: caption (Label1 ...), 1st, 2nd, 3rd, out, total, rates.
    QLabel* rowCaption[kPersonCountRows] = {};
    QLabel* rowLabels[kPersonCountRows][8] = {};
    QLabel* stxtGrdWin[3] = {};
    TPageControl* pgcChList = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    QComboBox* cboCond = nullptr;
    StringGrid* stgChaList = nullptr;
    TRcListTab* rcList = nullptr;

private:
    void buildControls();
    void FormCreate();
    void Fill_KS_Profile(const QString& Name);
    void Fill_ChaList(int Index);
    QByteArray findRecord() const;

    PersonProfile m_profile;
};

// The jockey window created last; null once it is gone.
extern TfrKishu* frKishu;

// Paints one cell of a condition table (jockey and trainer windows).
void Paint_ChaList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas);
