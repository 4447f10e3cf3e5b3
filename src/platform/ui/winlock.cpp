/*
 * Locks and unlocks windows through one globally installed TWindowLocking provider. A guard's
 * constructor disables the top window's Close command and locks the other windows, in the order
 * its overload chooses. Its destructor enables both again. With no provider installed, the guard
 * does nothing.
 */
#include "platform/ui/winlock.h"

namespace {
// Not owned: install only stores the pointer, and installing null turns locking off.
TWindowLocking* gProvider = nullptr;
}

TWindowLocking* TWindowLocking::instance()
{
    return gProvider;
}

void TWindowLocking::install(TWindowLocking* provider)
{
    gProvider = provider;
}

WindowLockGuard::WindowLockGuard(const QString& ownCaption)
{
    if (TWindowLocking* p = TWindowLocking::instance()) {
        p->swt_formCloseButton(false);
        p->swc_enable(ownCaption, false);
    }
}

WindowLockGuard::WindowLockGuard(int ownTag)
{
    if (TWindowLocking* p = TWindowLocking::instance()) {
        p->swt_formCloseButton(false);
        p->swc_enable_tag(ownTag, false);
    }
}

WindowLockGuard::WindowLockGuard(int ownTag, TagFirst)
{
    if (TWindowLocking* p = TWindowLocking::instance()) {
        p->swc_enable_tag(ownTag, false);
        p->swt_formCloseButton(false);
    }
}

WindowLockGuard::~WindowLockGuard()
{
    // The provider is looked up again here, so the one installed at the guard's end does the
    // unlocking.
    if (TWindowLocking* p = TWindowLocking::instance()) {
        p->swt_formCloseButton(true);
        // Unlocking enables everything, so no caption is needed.
        p->swc_enable(QString(), true);
    }
}
