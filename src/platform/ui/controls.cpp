#include "platform/ui/controls.h"

#include <QLineEdit>
#include <QMouseEvent>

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
    setFixedWidth(20);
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
    if (m_holdMs > 0 && m_held.isValid() && m_held.elapsed() >= m_holdMs)
        steps *= m_fastStep;
    const int before = value();
    setPosition(std::clamp(before + steps, minimum(), maximum()));
    if (value() != before)
        emit Click(value());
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
