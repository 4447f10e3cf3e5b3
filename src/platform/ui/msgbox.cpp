/*
 * showMessage() first completes the button set and the default button. It then either hands the
 * box to the newest MessageBoxInterceptor or shows a real QMessageBox. The interceptors form a
 * stack through a global pointer: each one saves the one before it and restores it when destroyed,
 * so they have to be destroyed in the reverse order of creation.
 */
#include "platform/ui/msgbox.h"

#include <QApplication>

namespace {
MessageBoxInterceptor* gBoxInterceptor = nullptr;

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    // MsgIcon::None, and any value outside the listed cases, shows no icon.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The first button of a set in the order the box shows them.
QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::Retry,
                   QMessageBox::Ignore, QMessageBox::Abort, QMessageBox::No, QMessageBox::NoToAll,
                   QMessageBox::Cancel, QMessageBox::Close})
        if (buttons.testFlag(b))
            return b;
    // This is reached only when the set holds none of the listed buttons.
    return QMessageBox::Ok;
}
} // namespace

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& caption, const QString& text,
                                        MsgIcon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    // A default that is not in the set, NoButton included, becomes the first button in box order.
    // For example, Yes|No with NoButton gives Yes.
    if (!buttons.testFlag(defaultButton))
        defaultButton = firstButton(buttons);
    if (gBoxInterceptor)
        return gBoxInterceptor->answer({caption, text, icon, buttons, defaultButton});

    QString shown = text;
    // Texts written with CRLF line breaks are shown with plain newlines.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(qtIcon(icon), caption, shown, buttons, parent ? parent : QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageBoxInterceptor::MessageBoxInterceptor(QMessageBox::StandardButton answer)
    : m_answer(answer), m_outer(gBoxInterceptor)
{
    gBoxInterceptor = this;
}

MessageBoxInterceptor::~MessageBoxInterceptor()
{
    gBoxInterceptor = m_outer;
}

QMessageBox::StandardButton MessageBoxInterceptor::answer(const ShownMessage& m)
{
    m_shown.append(m);
    // The check runs after the box is recorded, so it can already see this box in shown().
    if (m_whileShown)
        m_whileShown();
    // With NoButton set as the answer, the box's completed default is returned, so the result is
    // always a button of the box.
    return m_answer == QMessageBox::NoButton ? m.defaultButton : m_answer;
}
