/*
 * Builds the trainer window on the shared person-window base. The trainer's values (label names,
 * captions, field and lookup functions, the close byte and the hand-over variables) go to the
 * base, and two tabs hold a horse-list panel and a runs panel. Both panels share gChCancel and
 * gChCanClose. Each panel is given cboCond and the other panel's controls. afterMenu changes the
 * horse-list filters for a local trainer and prepares the runs tab.
 */
#include "details/frchokyo.h"

#include "details/rc_list_tab.h"
#include "details/uma_list_panel.h"
#include "platform/numfmt.h"
#include "platform/ui/formkit.h"
#include "platform/ui/tabsheet.h"
#include "racecard/opening.h"
#include "store/person.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

TfrChokyo* frChokyo = nullptr;
int gChRcCount = 0;
char gChCancel = 0;
char gChCanClose = 1;

namespace {

// The fields are in PersonFormValues order. The hand-over globals are passed by address, so the
// base sees whatever the opener wrote last.
const PersonFormValues kChokyo = {"frChokyo",     "lbl_Chnum",    "lbl_CNam",          "lbl_Cname",
                                270,            u"調教師名",    u"調教師データ - ",  Get_CH_FieldA,
                                Fnd_CH_ByCodeOrName, &gChCanClose, &gOpnChokyosiCode, &gOpnChokyosiName};

} // namespace

TfrChokyo::TfrChokyo(QWidget* owner) : TPersonForm(owner, kChokyo)
{
    buildControls();
    TabSheet2 = named(new TTabSheet(pgcChList), "TabSheet2");
    TabSheet3 = named(new TTabSheet(pgcChList), "TabSheet3");
    pgcChList->addTab(TabSheet2, QStringLiteral("管理馬一覧"));
    pgcChList->addTab(TabSheet3, QStringLiteral("管理馬成績"));
    m_sheets << TabSheet2 << TabSheet3;
    // Both scans stop on the one flag and block Escape through the one byte.
    umaList = new TUmaListPanel(this, UmaListOwner::Chokyosi, lbl_Chnum, &gChCancel, &gChCanClose, TabSheet2,
                                QString());
    // Unchecked by default; afterMenu checks it again for a local trainer.
    umaList->chkDel->setChecked(false);
    rcList = new TRcListTab(this, RcListPerson::Chokyosi, lbl_Chnum, &gChCancel, &gChCanClose, TabSheet3);
    rcList->setScanControls({cboCond, umaList->btnDpk, umaList->stgUmaList, umaList->cboFrYear, umaList->cboToYear,
                             umaList->chkGen, umaList->chkDel});
    umaList->setRunControls({cboCond, rcList->dtpFromDt, rcList->dtpToDt, rcList->cboCrs, rcList->chkSiba,
                             rcList->chkDart, rcList->cboDist, rcList->btnRcPick});
    emptyOnClose({umaList->stgUmaList, rcList->stgRcList});
    // Runs only once both tabs and both panels exist.
    FormCreate();
}

TfrChokyo::~TfrChokyo()
{
    // The global is cleared only while it still points here. Closing an older trainer window
    // therefore leaves the pointer to a newer one intact.
    if (frChokyo == this)
        frChokyo = nullptr;
}

PersonProfile TfrChokyo::fillProfile(const QByteArray& line, const QString& name) const
{
    return Fill_CH_Profile(line, name);
}

void TfrChokyo::afterMenu()
{
    // A local trainer's horses are mostly de-registered from central racing: list those.
    if (lbl_Shozoku->text().trimmed().contains(QStringLiteral("地方"))) {
        umaList->chkGen->setChecked(false);
        umaList->chkDel->setChecked(true);
    }
    rcList->prepare();
    // strToIntDef gives 0 for empty or non-numeric text, so such a code disables fetching the
    // horse list. For example "00123" gives 123 and the button stays enabled.
    if (numfmt::strToIntDef(lbl_Chnum->text().trimmed(), 0) <= 0)
        umaList->btnDpk->setEnabled(false);
}
