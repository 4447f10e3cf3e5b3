#include "platform/ui/controls.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionSpinBox>

void TStaticText::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent)
{
    // Only the arrows show: the position is shown by a text of the window's own.
    lineEdit()->setVisible(false);
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    const int arrows = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, this).width();
    setFixedWidth(arrows + 2 * style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &opt, this));
    setFocusPolicy(Qt::TabFocus);
}

void TUpDown::setPosition(int p)
{
    const QSignalBlocker block(this);
    setValue(p);
}

void TUpDown::setAcceleration(int holdMs, int fastStep)
{
    m_holdMs = holdMs;
    m_fastStep = fastStep;
}

void TUpDown::stepBy(int steps)
{
    if (m_ownerSteps) {
        emit Pressed(steps);
        return;
    }
    if (m_holdMs > 0 && m_held.isValid() && m_held.elapsed() >= m_holdMs)
        steps *= m_fastStep;
    const int before = value();
    setPosition(std::clamp(before + steps, minimum(), maximum()));
    if (value() != before)
        emit Click(value());
}

QAbstractSpinBox::StepEnabled TUpDown::stepEnabled() const
{
    // A limit reached here says nothing of the value the owner steps.
    if (m_ownerSteps && isEnabled())
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

void TUpDown::mousePressEvent(QMouseEvent* e)
{
    m_held.start();
    QSpinBox::mousePressEvent(e);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* e)
{
    m_held.invalidate();
    QSpinBox::mouseReleaseEvent(e);
}

void setProgressValue(QProgressBar* bar, int value)
{
    // With updates off the bar's own repaint does nothing; turning them on again asks for an update.
    // A bar whose updates are off already (itself or through its window) is left that way.
    if (bar->value() == value || !bar->updatesEnabled()) {
        bar->setValue(value);
        return;
    }
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}
