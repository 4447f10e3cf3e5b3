/*
 * Serves as the base for detail windows and holds the helpers that open them. A DetailRun marks
 * its form as running for its lifetime, which makes FormCloseQuery refuse to close, and can hold a
 * WindowLockGuard on the form's tag. The Opn_* helpers store the opener's position and the lookup
 * keys in process-wide globals, then ask frTop to open a window class by name.
 */
#include "details/detail_form.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "details/person_profile.h"
#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/ui/stringgrid.h"
#include "racecard/opening.h"
#include "racecard/racecard_dclr.h"
#include "store/person.h"


TDetailForm::TDetailForm(QWidget* owner, const QString& name) : TMdiChild(owner, name) {}

void TDetailForm::placeBesideOpener(int dTop, int dLeft)
{
    // The offsets apply to the opener position Set_Opener_Pos stored: an opener top of 100 and a
    // dTop of 20 place the window at y 120.
    move(gOpnFrmLeft + dLeft, gOpnFrmTop + dTop);
}

void TDetailForm::addToWindowMenu()
{
    if (frTop)
        frTop->Add_MenuItem(this);
}

void TDetailForm::emptyOnClose(const QList<StringGrid*>& grids)
{
    // The grids are held as QPointer, so a grid destroyed before the close is skipped there.
    for (StringGrid* g : grids)
        m_emptyOnClose.append(g);
}

bool TDetailForm::FormCloseQuery()
{
    // A close is refused for as long as a DetailRun on this form is alive.
    if (m_running)
        return false;
    for (const QPointer<StringGrid>& g : std::as_const(m_emptyOnClose)) {
        if (!g)
            continue;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c)
                g->setCells(c, r, QString());
    }
    if (m_unlockOnClose)
        if (TWindowLocking* lock = TWindowLocking::instance())
            lock->swc_enable(QString(), true);
    return true;
}

DetailRun::DetailRun(TDetailForm* form, bool lockOthers) : m_form(form)
{
    form->m_stop = false;
    form->m_running = true;
    if (lockOthers)
        m_lock.emplace(form->Tag());
}

// Delegates with no lock, so only this tag-first guard is ever created.
DetailRun::DetailRun(TDetailForm* form, WindowLockGuard::TagFirst) : DetailRun(form, false)
{
    m_lock.emplace(form->Tag(), WindowLockGuard::tagFirst);
}

DetailRun::~DetailRun()
{
    if (m_form)
        m_form->m_running = false;
}

bool DetailRun::pump()
{
    // Handles pending events first, so a long loop can find out whether m_stop was set meanwhile.
    m_pump.pump();
    return live();
}

bool DetailRun::live() const
{
    return m_form && !m_form->m_stop;
}

void Set_Opener_Pos(QWidget* opener)
{
    gOpnFrmTop = opener->geometry().y();
    gOpnFrmLeft = opener->geometry().x();
}

bool Opn_Detail_Form(QWidget* opener, const QString& className, bool withPosition)
{
    if (withPosition)
        Set_Opener_Pos(opener);
    return frTop && frTop->openWindow(className, opener);
}

bool Opn_Kishu_Form(QWidget* opener, const QString& KisyuCode, const QString& KisyuName)
{
    Set_Opener_Pos(opener);
    gOpnKisyuName = KisyuName.trimmed();
    gOpnKisyuCode = KisyuCode.trimmed();
    // A code that reads as a number of 1 or more is looked up by code, otherwise the record is
    // looked up by name: "01234" goes by code, while an empty code goes by name.
    const QByteArray ks = numfmt::strToIntDef(gOpnKisyuCode, 0) >= 1 ? Fnd_KS_Rec(gOpnKisyuCode)
                                                                       : Fnd_KS_RecByName(gOpnKisyuName);
    if (ks.trimmed().isEmpty())
        return false;
    // The opener position is already stored, so false here avoids storing it twice.
    return Opn_Detail_Form(opener, QStringLiteral("TfrKishu"), false);
}

bool Opn_Chokyo_Form(QWidget* opener, const QString& ChokyosiCode, const QString& ChokyosiName)
{
    Set_Opener_Pos(opener);
    gOpnChokyosiName = ChokyosiName.trimmed();
    gOpnChokyosiCode = ChokyosiCode.trimmed();
    if (Fnd_CH_ByCodeOrName(gOpnChokyosiCode, gOpnChokyosiName).trimmed().isEmpty())
        return false;
    return Opn_Detail_Form(opener, QStringLiteral("TfrChokyo"), false);
}

void Set_PopKey_Parts()
{
    // gOpnPopKey is split by position: 4 characters of year, 4 of month and day, 2 of course code,
    // then 2 of race number, each trimmed.
    gOpnPopYear = gOpnPopKey.mid(0, 4).trimmed();
    gOpnPopMonthDay = gOpnPopKey.mid(4, 4).trimmed();
    gOpnPopJyoCD = gOpnPopKey.mid(8, 2).trimmed();
    gOpnPopRaceNum = gOpnPopKey.mid(10, 2).trimmed();
}

bool Opn_UmaRes_Form(QWidget* opener, const QString& Bamei, const QString& KettoNum)
{
    Set_Opener_Pos(opener);
    gOpnUmaMode = QStringLiteral("結果");
    gOpnBamei = Bamei.trimmed();
    gOpnKettoNum = KettoNum.trimmed();
    return Opn_Detail_Form(opener, QStringLiteral("TfrUmaRes"), false);
}
