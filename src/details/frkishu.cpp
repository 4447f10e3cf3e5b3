/*
 * Builds the jockey window on the person-window base with one extra tab, the ride list. Its panel
 * shares gKsRcCancel and gKsCanClose and is given cboCond as its scan control. afterMenu only
 * prepares that tab.
 */
#include "details/frkishu.h"

#include "details/rc_list_tab.h"
#include "platform/ui/formkit.h"
#include "platform/ui/tabsheet.h"
#include "racecard/opening.h"

#include <QComboBox>
#include <QLabel>
#include "store/person.h"

TfrKishu* frKishu = nullptr;
int gKsRcCount = 0;
char gKsRcCancel = 0;
char gKsCanClose = 1;

namespace {

const PersonFormValues kKishu = {"frKishu",      "lbl_ksnum",    "lbl_knam",         "lbl_Kname",
                               266,            u"騎手名",      u"騎手データ - ",   Get_KS_FieldA,
                               Fnd_KS_ByCodeOrName, &gKsCanClose, &gOpnKisyuCode, &gOpnKisyuName};

} // namespace

TfrKishu::TfrKishu(QWidget* owner) : TPersonForm(owner, kKishu)
{
    buildControls();
    // The form's sort labels, which the jockey window never uses.
    for (const char* unused : {"lbl_ClNum", "lbl_SrtAsc"}) {
        // Each label exists only so that its name can be found; it is hidden at once.
        auto* l = named(new QLabel(widget()), unused);
        l->hide();
    }
    TabSheet2 = named(new TTabSheet(pgcChList), "TabSheet2");
    pgcChList->addTab(TabSheet2, QStringLiteral("騎乗成績"));
    m_sheets << TabSheet2;
    // The panel reads the jockey's code from lbl_ksnum.
    rcList = new TRcListTab(this, RcListPerson::Kisyu, lbl_ksnum, &gKsRcCancel, &gKsCanClose, TabSheet2);
    rcList->setScanControls({cboCond});
    emptyOnClose({rcList->stgRcList});
    FormCreate();
}

TfrKishu::~TfrKishu()
{
    // Cleared only while it still points here, so a newer jockey window keeps its pointer.
    if (frKishu == this)
        frKishu = nullptr;
}

PersonProfile TfrKishu::fillProfile(const QByteArray& line, const QString& name) const
{
    return Fill_KS_Profile(line, name);
}

void TfrKishu::afterMenu()
{
    rcList->prepare();
}
