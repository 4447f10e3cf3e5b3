#include "platform/eventpump.h"

#include <QCoreApplication>

namespace eventpump {

void pump()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Throttled::pump()
{
    if (m_since.isValid() && m_since.elapsed() < m_interval)
        return;
    eventpump::pump();
    m_since.start();
}

} // namespace eventpump
