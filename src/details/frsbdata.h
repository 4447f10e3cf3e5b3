#pragma once
// The data window of a breeding horse, a sire ("種牡馬") or a broodmare: its header from its HN
// line, its pedigree, and its offspring. A broodmare's foals are listed when the window opens; a
// sire's offspring come from a scan of the chosen birth years that the user starts and can stop.
// Openers write gOpnSbKind, gOpnHansyokuNum and gOpnHansyokuName and open it by its class name
// "TfrSbData".
#include "details/detail_form.h"
#include "details/ketto_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;
class TPageControl;
class TTabSheet;

class TfrSbData : public TDetailForm {
    Q_OBJECT
public:
    explicit TfrSbData(QWidget* owner);
    ~TfrSbData() override;

    void btnDpkClick();
    void btnCancelClick();
    void btnUmDataClick();
    void btnCloseClick();
    void pneDblClick(int k);

    QLabel* Label1 = nullptr;
    QLabel* lbl_Uname = nullptr;
    QLabel* lbl_Color = nullptr;
    QLabel* lbl_Uname_EN = nullptr;
    QLabel* lbl_BYear = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lbl_InYear = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbl_home = nullptr;
    QLabel* lbl_ha_num = nullptr;
    QLabel* lbl_mode = nullptr;
    QLabel* lbl_ktnum = nullptr;
    QLabel* lbl_ClNum = nullptr;
    QLabel* lbl_SrtAsc = nullptr;
    QPushButton* btnUmData = nullptr;
    QPushButton* btnClose = nullptr;
    TPageControl* pgcUList = nullptr;
    TTabSheet* TabSheet1 = nullptr; // 血統表
    TTabSheet* TabSheet2 = nullptr; // 産駒
    QComboBox* cboFrYear = nullptr;
    QComboBox* cboToYear = nullptr;
    QCheckBox* chkGen = nullptr;
    QCheckBox* chkDel = nullptr;
    QCheckBox* chkMit = nullptr;
    QPushButton* btnDpk = nullptr;
    QPushButton* btnCancel = nullptr;
    StringGrid* stgUmaList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* stxtPickCnt = nullptr;
    QLabel* Label10 = nullptr;
    KettoPanels ketto;

protected:
    // During a scan the close stops the scan first and the window closes when it has ended.
    bool FormCloseQuery() override;

private:
    void buildControls();
    void FormCreate();
    void Set_Ketto_Sb();
    void Mk_Sanku_Hinba();
    void Mk_Sanku_Sire(const QString& num);
    // The sire controls that a scan disables, and those shown for a sire only.
    QList<QWidget*> sireControls() const;

    QList<QWidget*> m_sireOnly;
    bool m_closeAfterRun = false;
};

// The sire or broodmare window created last; null once it is gone.
extern TfrSbData* frSbData;

// Opens a sire or broodmare window from `opener` with the kind, breeding number and name.
bool Open_SbData(QWidget* opener, const QString& kind, const QString& num, const QString& name);
