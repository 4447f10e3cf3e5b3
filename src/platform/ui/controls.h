#pragma once
// Controls the windows need beyond Qt's own: a static text that reports clicks, and an up-down
// (a pair of arrows stepping a position within a range).
#include <QElapsedTimer>
#include <QLabel>
#include <QSpinBox>

class QProgressBar;

class TStaticText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The position is the spin box's value; its text field is not shown. Only the user's steps
// signal: setting the position from code signals nothing.
class TUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void setPosition(int p);
    // Steps of 1 at first and steps of fastStep once an arrow has been held for holdMs.
    void setAcceleration(int holdMs, int fastStep);

    // Steps of the user that the owner applies: each arrow press, even one at a limit of the
    // range, only signals Pressed, and the owner sets the position (a value kept elsewhere may
    // have moved since the position was set).
    void setOwnerSteps(bool on) { m_ownerSteps = on; }

    // One step of the user (an arrow, a key); the position stays within the range.
    void stepBy(int steps) override;

signals:
    // After a step of the user moved the position.
    void Click(int position);
    // A step of the user, with owner steps: +1 an arrow up, -1 down (a page key ten of them).
    void Pressed(int steps);

protected:
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QElapsedTimer m_held;
    int m_holdMs = 0;
    int m_fastStep = 1;
    bool m_ownerSteps = false;
};

// Sets a progress bar's value to be painted with the next events. QProgressBar::setValue paints
// at once, and with the bar the parts of the window under it: per step of a load that pumps
// events anyway, that painting costs more than the step.
void setProgressValue(QProgressBar* bar, int value);
