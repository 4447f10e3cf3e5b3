// ↓ and ↑ of the race card: the next or the previous race of the day loaded in place.
#include "racecard/frmain.h"

#include "racecard/card_navigation.h"

#include "app/frtop.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/racecard_dclr.h"
#include "store/race_status.h"
#include "store/storefile.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <functional>

namespace {

// Controls of the result and odds tabs hidden during a move, and those disabled during it, by
// name: the tabs' own issues add some of them.
const char* const kHiddenWhileMoving[] = {
    "stgRList",  "lstHarai",   "stxt3cnr",     "stxt4cnr",  "stxtMae",   "stxtAgari", "Label7",    "Label9",
    "Label10",   "Label11",    "cboTarget",    "stgTanfuku", "stgWakuren", "stgOddsList", "Label8", "stxtOddsDate",
    "stxtKumi",  "GroupBox2",  "rdbTanfuku",   "rdbUmaren", "rdbUmatan", "rdbWide",   "rdbRenhuku", "rdbRentan"};
const char* const kDisabledWhileMoving[] = {"btnFrw",    "btnBkw",    "btnGetJkn", "rdbAllCrs",
                                            "rdbTgtCrs", "rdbRgeCrs", "cboKako"};
// Shown again after a move to a JRA race.
const char* const kJraOdds[] = {"stgTanfuku", "stgWakuren", "Label8",    "stxtOddsDate", "stxtKumi",
                                "GroupBox2",  "rdbTanfuku", "rdbUmaren", "rdbUmatan",    "rdbWide",
                                "rdbRenhuku", "rdbRentan"};

// Calls fn for each control of the card with one of the names.
template <size_t N>
void forNamed(TfrMain& card, const char* const (&names)[N], const std::function<void(QWidget*)>& fn)
{
    for (const char* name : names)
        if (auto* w = card.findChild<QWidget*>(QString::fromLatin1(name)))
            fn(w);
}

// The card's close controls are given back however the move ends.
class MoveLock {
public:
    explicit MoveLock(TfrMain& card) : m_card(card) { set(false); }
    ~MoveLock() { set(true); }
    MoveLock(const MoveLock&) = delete;
    MoveLock& operator=(const MoveLock&) = delete;

private:
    void set(bool on)
    {
        m_card.btnClose->setEnabled(on);
        if (frTop)
            frTop->swt_formCloseButton(on);
        m_card.Swt_SysClose(on);
    }
    TfrMain& m_card;
};

} // namespace

bool Nav_Keeps_Result_Tab(const QString& Status)
{
    return !Status.isEmpty() && Status != u"0" && Status != u"1" && Status != u"2" && Status != u"9";
}

void TfrMain::btnFrwClick()
{
    Mov_Race(true);
}

void TfrMain::btnBkwClick()
{
    Mov_Race(false);
}

void TfrMain::Mov_Race(bool Forward)
{
    const MoveLock lock(*this);
    try {
        // The card's own race, not its labels: races at 58-61 move like any other.
        const QString next = Get_Next_Race(m_key.Year, m_key.MonthDay, m_key.JyoCD, m_key.RaceNum, Forward, true);
        if (!next.isEmpty())
            Mov_Race_To(next);
    } catch (const StoreError& e) {
        forNamed(*this, kDisabledWhileMoving, [](QWidget* w) { w->setEnabled(true); });
        if (frTop)
            frTop->storeErrorBox(e);
    }
}

void TfrMain::Mov_Race_To(const QString& Next)
{
    forNamed(*this, kHiddenWhileMoving, [](QWidget* w) { w->hide(); });
    forNamed(*this, kDisabledWhileMoving, [](QWidget* w) { w->setEnabled(false); });
    btnCrsDsp->setEnabled(false);

    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    gOpnRaceDate = Next.left(8).trimmed();
    gOpnJyoCD = Next.mid(8, 2).trimmed();
    gOpnRaceNum = Next.mid(10, 2).trimmed();
    for (StringGrid* g : {stgUmaList, stgKako})
        for (int r = 1; r < g->RowCount(); ++r)
            g->model().setRowCells(r, {});
    lstHarai->clear();
    for (int r = 1; r < stgRList->RowCount(); ++r)
        stgRList->model().setRowCells(r, {});
    m_kakoHintCell = QPoint(-1, -1);
    {
        // The reload takes the opening variables; the flag drops however it ends.
        const QScopedValueRollback moving(m_navigating, true);
        Upd_Shutuba();
    }
    rdbTanfuku->setChecked(true);

    const QString date = lbl_Date->text();
    const QString caption = QStringLiteral("出馬表 - ") + date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2)
                          + u' ' + lbl_RaceNum->text().trimmed() + u' ' + lbl_ShName->text().trimmed();
    setWindowTitle(caption);
    if (frTop)
        frTop->Upd_MnuWinCap(Tag(), caption);

    for (int r = 1; r < stgSubList2->RowCount(); ++r)
        for (int c = 13; c <= 19; ++c)
            stgSubList2->setCells(c, r, QString());
    if (auto* prgKyori = findChild<QProgressBar*>(QStringLiteral("prgKyori")))
        prgKyori->setValue(0);
    forNamed(*this, kDisabledWhileMoving, [](QWidget* w) { w->setEnabled(true); });

    // The course button keeps what the load gave it (JV-Link version and surface).
    if (m_key.isJra())
        forNamed(*this, kJraOdds, [](QWidget* w) { w->show(); });
    if (pgcMain->currentWidget() == tbsResult
        && !Nav_Keeps_Result_Tab(Get_RA_DataKubun(m_key.Year, m_key.MonthDay, m_key.JyoCD, m_key.RaceNum)))
        pgcMain->setCurrentWidget(tbsMain);
    Set_JraCtrl(m_key.JyoCD);
}
