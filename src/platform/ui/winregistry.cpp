#include "platform/ui/winregistry.h"

#include <QHash>

namespace {
QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> map;
    return map;
}
} // namespace

WindowFactory setWindowClass(const QString& className, WindowFactory factory)
{
    WindowFactory before = factories().take(className);
    if (factory)
        factories().insert(className, std::move(factory));
    return before;
}

bool openWindowClass(const QString& className, QWidget* owner)
{
    // A copy: the factory may replace its own registration while it runs.
    const WindowFactory factory = factories().value(className);
    if (!factory)
        return false;
    factory(owner);
    return true;
}
