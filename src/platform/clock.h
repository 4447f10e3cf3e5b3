#pragma once
// "Now" and "today" of the program. Every part asks this clock, so that tests can fix the time.
#include <QDate>
#include <QDateTime>

namespace appclock {

// The local date and time: the fixed time while one is set, else the system clock.
QDateTime now();
QDate today();

// Fixes the clock at t (an invalid t lets it run with the system clock again).
void setNow(const QDateTime& t);

// Fixes the clock for the life of the object, then restores what was set before.
class FixedNow {
public:
    explicit FixedNow(const QDateTime& t);
    ~FixedNow();
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;

private:
    QDateTime m_before;
};

} // namespace appclock
