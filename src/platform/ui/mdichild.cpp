#include "platform/ui/mdichild.h"

#include "platform/memory.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>

int gFrmIDCount = 0;

namespace {
QPointer<QMdiArea>& client()
{
    static QPointer<QMdiArea> area;
    return area;
}
} // namespace

void TMdiChild::setMdiClient(QMdiArea* area)
{
    client() = area;
}

QMdiArea* TMdiChild::mdiClient()
{
    return client();
}

TMdiChild::TMdiChild(QWidget* owner, const QString& name)
    : m_lblFrmID(new QLabel(this)), m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setObjectName(freeName(name));
    m_lblFrmID->setObjectName(QStringLiteral("lbl_frmID"));
    m_lblFrmID->hide();
    if (auto* opener = qobject_cast<TMdiChild*>(owner))
        opener->m_owned.append(this);
    if (QMdiArea* area = mdiClient())
        area->addSubWindow(this);
}

TMdiChild::~TMdiChild()
{
    // Owned windows go with their owner, whether or not they agreed to close.
    const auto owned = m_owned;
    for (const QPointer<TMdiChild>& w : owned)
        delete w.data();
    // What the window held (a list's rows) is freed after this: the heap gives it back then.
    memory::giveBackLater();
}

void TMdiChild::numberWindow()
{
    m_tag = ++gFrmIDCount;
    m_lblFrmID->setText(QString::number(m_tag));
}

QList<TMdiChild*> TMdiChild::ownedWindows() const
{
    QList<TMdiChild*> out;
    for (const QPointer<TMdiChild>& w : m_owned)
        if (w)
            out.append(w);
    return out;
}

void TMdiChild::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    for (TMdiChild* w : ownedWindows())
        w->close();
}

void TMdiChild::changeEvent(QEvent* e)
{
    QMdiSubWindow::changeEvent(e);
    // The subwindow's own state overrides, sent while it enters the maximised mode, are left
    // alone: it stores the normal size to come back to only after them.
    if (e->type() != QEvent::WindowStateChange || static_cast<QWindowStateChangeEvent*>(e)->isOverride())
        return;
    if (isMaximized() && !windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        showNormal();
}

QString TMdiChild::freeName(const QString& name) const
{
    QMdiArea* area = mdiClient();
    if (!area)
        return name;
    QStringList taken;
    for (QMdiSubWindow* w : area->subWindowList())
        taken.append(w->objectName());
    QString candidate = name;
    for (int n = 1; taken.contains(candidate); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    return candidate;
}
