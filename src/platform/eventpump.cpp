#include "platform/eventpump.h"

#include <QCoreApplication>

namespace eventpump {

void pump()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void pumpWithoutInput()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Throttled::pump()
{
    if (m_since.isValid() && m_since.elapsed() < m_interval)
        return;
    if (m_input)
        eventpump::pump();
    else
        pumpWithoutInput();
    m_since.start();
}

} // namespace eventpump
