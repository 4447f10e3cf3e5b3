#pragma once
// What the jockey and trainer windows share: the profile header with its count rows, graded
// wins and hints, the page control whose first tab is the condition table of a chosen period,
// Escape while the class allows it, and the creation steps around the window's own tabs.
#include "details/detail_form.h"
#include "details/person_profile.h"
#include "platform/ui/stringgrid.h"

class QComboBox;
class QLabel;
class TPageControl;
class TTabSheet;

// The values that differ between the two windows.
struct PersonFormValues {
    const char* formName;          // "frKishu"
    const char* codeLabel;         // "lbl_ksnum": the code handed over
    const char* nameLabel;         // "lbl_knam": the name handed over
    const char* nameHeader;        // "lbl_Kname": the bold name of the header
    int nameWidth;                 // of the header's name
    const char16_t* nameCaption;   // "騎手名" until filled
    const char16_t* captionPrefix; // "騎手データ - "
    PersonFieldReader get;         // Get_KS_FieldA or Get_CH_FieldA
    QByteArray (*find)(const QString& Code, const QString& Name); // the record by code, else by name
    char* canClose;                // the class's byte: 1 when Escape may close a window
    const QString* opnCode;        // the hand-over variables read at creation
    const QString* opnName;
};

class TPersonForm : public TDetailForm {
    Q_OBJECT
public:
    const PersonProfile& profile() const { return m_profile; }

    void cboCondChange();

    QLabel* lbl_code = nullptr;
    QLabel* lbl_name = nullptr;
    QLabel* lbl_Name = nullptr;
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
    QComboBox* cboCond = nullptr;
    StringGrid* stgChaList = nullptr;

protected:
    TPersonForm(QWidget* owner, const PersonFormValues& values);

    // The header, the page control with its first tab; the window adds its own tabs after it.
    void buildControls();
    // Creation in its order; the window's own steps come through the hooks.
    void FormCreate();
    // After the class's close permission: the window's own tabs' first values and grids.
    virtual void prepareTabs() {}
    // The profile of the record line (empty: none) and the name handed over.
    virtual PersonProfile fillProfile(const QByteArray& line, const QString& name) const = 0;
    // After the window-menu entry.
    virtual void afterMenu() {}
    // The sheets of the page control, coloured at creation.
    QList<TTabSheet*> m_sheets;

private:
    void Fill_Profile(const QString& Name);
    void Fill_ChaList(int Index);
    QByteArray findRecord() const;

    PersonFormValues m_values;
    PersonProfile m_profile;
};

// Paints one cell of a condition table (jockey and trainer windows).
void Paint_ChaList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas);
