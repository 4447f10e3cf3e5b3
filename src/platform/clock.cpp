/*
 * Keeps one fixed time in a function-local static. An invalid time means the system clock, and
 * FixedNow saves the current setting and restores it at scope end.
 */
#include "platform/clock.h"

namespace appclock {
namespace {
QDateTime& fixed()
{
    static QDateTime t;
    return t;
}
} // namespace

QDateTime now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setNow(const QDateTime& t)
{
    fixed() = t;
}

FixedNow::FixedNow(const QDateTime& t) : m_before(fixed())
{
    fixed() = t;
}

FixedNow::~FixedNow()
{
    fixed() = m_before;
}

} // namespace appclock
