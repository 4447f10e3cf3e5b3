// The top window's window menu and the locking of its children.
#include "app/frtop.h"

#include "app/globals.h"
#include "platform/ui/mdichild.h"
#include "store/storefile.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

// Sub-windows come in creation order, and any that are not TMdiChild are dropped. The list is
// empty while m_mdi is null.
QList<TMdiChild*> TfrTop::MDIChildren() const
{
    QList<TMdiChild*> out;
    if (!m_mdi)
        return out;
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<TMdiChild*>(w))
            out.append(child);
    return out;
}

void TfrTop::Add_MenuItem(TMdiChild* fNew)
{
    // The item belongs to the window, so it leaves the menu when the window is destroyed.
    auto* item = new QAction(fNew->windowTitle(), fNew);
    item->setObjectName(fNew->objectName());
    // The data is the current gFrmIDCount, the id Upd_MnuWinCap later matches. So this call must
    // come while gFrmIDCount holds the new window's id.
    item->setData(gFrmIDCount);
    connect(item, &QAction::triggered, this, [this, item] { MenuDspClick(item); });
    mnuWindow->addAction(item);
}

// Ignores an action that is no longer in the window menu. Children are matched by object name, so
// every child with that name is shown and raised, and the last match ends up active.
void TfrTop::MenuDspClick(QAction* Sender)
{
    if (!mnuWindow->actions().contains(Sender))
        return;
    for (TMdiChild* child : MDIChildren())
        if (child->objectName() == Sender->objectName()) {
            // A minimised window picked from the menu comes back whole, as a user expects.
            if (child->isMinimized())
                child->showNormal();
            else
                child->show();
            m_mdi->setActiveSubWindow(child);
            child->raise();
        }
}

// Renames only the first item whose valid data equals fid; items without data are skipped.
void TfrTop::Upd_MnuWinCap(int fid, const QString& cap)
{
    for (QAction* item : mnuWindow->actions())
        if (item->data().isValid() && item->data().toInt() == fid) {
            item->setText(cap);
            return;
        }
}

// The date argument is ignored. Every child whose trimmed title contains the race-list caption and
// that implements RaceListRefresh reloads; a StoreError from one shows a box and the loop goes on
// to the next.
void TfrTop::Upd_Opn_Rcsel(const QString&)
{
    for (TMdiChild* child : MDIChildren())
        if (child->windowTitle().trimmed().contains(QStringLiteral("レース一覧")))
            if (auto* list = dynamic_cast<RaceListRefresh*>(child)) {
                QString dtflg;
                try {
                    list->Upd_RaceList(dtflg);
                } catch (const StoreError& e) {
                    storeErrorBox(e);
                }
            }
}

void TfrTop::Show_MDI_Form()
{
    for (TMdiChild* child : MDIChildren())
        child->setEnabled(true);
}

// Only disables. Enabling again goes through Show_MDI_Form, which enables every child, not just
// the ones disabled here.
void TfrTop::disableChildrenBut(const std::function<bool(const TMdiChild*)>& keep)
{
    for (TMdiChild* child : MDIChildren())
        if (!keep(child))
            child->setEnabled(false);
}

void TfrTop::Hide_MDI_Form(const QString& jyofrm)
{
    disableChildrenBut([&](const TMdiChild* c) { return c->windowTitle() == jyofrm; });
}

void TfrTop::Lock_MDI_FormID(int frmID)
{
    disableChildrenBut([&](const TMdiChild* c) { return c->Tag() == frmID; });
}

void TfrTop::Lock_MDI_Form(const QString& frname)
{
    disableChildrenBut([&](const TMdiChild* c) { return c->objectName() == frname; });
}

void TfrTop::setTopMenusEnabled(bool on)
{
    for (QMenu* m : {mnuFile, mnuWindow, mnuSrch, mnuSet, mnuUpd, mnuHelp})
        m->menuAction()->setEnabled(on);
}

// Disabling locks every child except those titled frmcap, greys the six top menus and stops
// tmRVchk. Enabling reverses all three, but restarts the video timer only when gVtrChk is on and
// it is not already running.
void TfrTop::swc_enable(const QString& frmcap, bool enflg)
{
    if (enflg) {
        Show_MDI_Form();
        setTopMenusEnabled(true);
        if (gVtrChk && !tmRVchk->isActive())
            tmRVchk->start();
    } else {
        Hide_MDI_Form(frmcap);
        setTopMenusEnabled(false);
        tmRVchk->stop();
    }
}

// Enabling is the same as swc_enable's. Disabling keeps enabled only the children whose Tag equals
// fid.
void TfrTop::swc_enable_tag(int fid, bool enflg)
{
    if (enflg) {
        swc_enable(QString(), true);
        return;
    }
    Lock_MDI_FormID(fid);
    setTopMenusEnabled(false);
    tmRVchk->stop();
}

void TfrTop::swt_formCloseButton(bool enbflg)
{
    // The six top menus follow enbflg together with m_closeEnabled; the child windows keep their
    // own state.
    setTopMenusEnabled(enbflg);
    // No window manager lets a program grey its close box here: a disabled Close command
    // refuses the close instead.
    m_closeEnabled = enbflg;
}
