#pragma once
// The breeder window and the owner window: one breeder's or owner's master data with the two
// statistics rows, the list of the horses bred or owned, and for an owner the silks picture.
// Openers write gOpnBreederCode/gOpnBreederName or gOpnBanusiCode/gOpnBanusiName and open them
// by their class names "TfrBrData" and "TfrBnData".
#include "details/detail_form.h"
#include "details/org_profile.h"

class QLabel;
class QPushButton;
class TUmaListPanel;

// Unit-wide state of each class: the horse list's stop flag (a fill locks every other window).
extern char gBrCancel;
extern char gBnCancel;

class TOrgDataForm : public TDetailForm {
    Q_OBJECT
public:
    const OrgProfile& profile() const { return m_profile; }

    QLabel* lbl_Name_Co = nullptr;
    QLabel* lbl_Name_Kana = nullptr;
    QLabel* lbl_Name_Eng = nullptr;
    QLabel* lbl_MkDate = nullptr;
    QLabel* lbl_Code = nullptr; // lbl_BrCode or lbl_BnCode: the key of every later operation
    QLabel* lbl_HonCap = nullptr;
    QLabel* lbl_RuiCap = nullptr;
    // The ten values of each row: 1, 2, 3, 4, N, Sho, Ren, Fku, Kin, 1Kin.
    QLabel* lbl_Hon[10] = {};
    QLabel* lbl_Rui[10] = {};
    QPushButton* btnClose = nullptr;
    TUmaListPanel* umaList = nullptr;

protected:
    // breeder: the breeder window's names and texts, else the owner window's.
    TOrgDataForm(QWidget* owner, bool breeder);
    void showProfile(const OrgProfile& p);

    OrgProfile m_profile;
};

class TfrBrData : public TOrgDataForm {
    Q_OBJECT
public:
    explicit TfrBrData(QWidget* owner);
    ~TfrBrData() override;

    QLabel*& lbl_BrCode = lbl_Code;
    QLabel* lbl_BrAdd = nullptr;
};

class TfrBnData : public TOrgDataForm {
    Q_OBJECT
public:
    explicit TfrBnData(QWidget* owner);
    ~TfrBnData() override;

    void btnRewriteClick();

    QLabel*& lbl_BnCode = lbl_Code;
    QLabel* imgFuku = nullptr;
    QPushButton* btnRewrite = nullptr;

private:
    void showFuku(const BnFuku& f);
};

// The windows of each class created last; null once they are gone.
extern TfrBrData* frBrData;
extern TfrBnData* frBnData;
