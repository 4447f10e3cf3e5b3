/*
 * Pumps pending Qt events, either all of them or all but user input, and only when an application
 * object exists; Throttled::pump() does so at most once per interval, timed by clockMs(), whose
 * source setClock() can replace.
 */
#include "platform/eventpump.h"

#include <QCoreApplication>

#include <chrono>

namespace eventpump {

namespace {

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 (*g_clock)() = steadyMs;

} // namespace

qint64 clockMs()
{
    return g_clock();
}

void setClock(qint64 (*clock)())
{
    // A null clock restores the steady clock.
    g_clock = clock ? clock : steadyMs;
}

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
    // The first call always pumps; later calls wait until m_interval ms have passed since the last
    // pump ended.
    if (m_pumped && clockMs() - m_last < m_interval)
        return;
    if (m_input)
        eventpump::pump();
    else
        pumpWithoutInput();
    m_pumped = true;
    // Read after pumping, so time spent handling events does not count toward the interval.
    m_last = clockMs();
}

} // namespace eventpump
