#pragma once
// Long loops on the user-interface thread hand pending events to the event loop through this one
// helper, so that their stop buttons and progress timers act. A loop tests its cancel flag right
// after each call, and a window that can close meanwhile is held in a QPointer.
#include <QPointer>

namespace eventpump {

// Handles every pending event once; returns at once when there is none.
void pump();

// The same without user input (mouse, keys): windows repaint and timers run, but nothing the user
// does can close or change a window in the middle of a run that has no stop button.
void pumpWithoutInput();

// pump() for a run whose window the events may destroy (its opener closed, the window deleted with
// it): true while `guard` still holds the window. After false nothing of it may be touched.
template <class T>
bool pump(const QPointer<T>& guard)
{
    pump();
    return !guard.isNull();
}

// Milliseconds of the steady clock the throttles read; a test may step a clock of its own instead
// (setClock(nullptr) gives the steady clock back).
qint64 clockMs();
void setClock(qint64 (*clock)());

// pump() at most once per interval, for a loop that would otherwise pump per line or record;
// without userInput, pumpWithoutInput(). The first call pumps.
class Throttled {
public:
    explicit Throttled(int intervalMs = 25, bool userInput = true) : m_interval(intervalMs), m_input(userInput) {}
    void pump();

private:
    int m_interval;
    bool m_input;
    bool m_pumped = false;
    qint64 m_last = 0; // clockMs() of the last pump
};

} // namespace eventpump
