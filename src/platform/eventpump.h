#pragma once
// Long loops on the user-interface thread hand pending events to the event loop through this one
// helper, so that their stop buttons and progress timers act. A loop tests its cancel flag right
// after each call, and a window that can close meanwhile is held in a QPointer.
#include <QElapsedTimer>

namespace eventpump {

// Handles every pending event once; returns at once when there is none.
void pump();

// pump() at most once per interval, for a loop that would otherwise pump per line or record.
class Throttled {
public:
    explicit Throttled(int intervalMs = 25) : m_interval(intervalMs) {}
    void pump();

private:
    int m_interval;
    QElapsedTimer m_since;
};

} // namespace eventpump
