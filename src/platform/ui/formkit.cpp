/*
 * Creates, names and places the windows' controls, and sets their frames, positions, text colour,
 * hints and Escape handling. Each helper works only on the widgets it is given and keeps no state
 * of its own. setHint() stores the hint as the control's status tip, and placeButton() combines
 * named() and setHint().
 */
#include "platform/ui/formkit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QWidget>

void setCloseOnlyTitleBar(QWidget* w)
{
    // Without the close button's hint, the toolkit tells the window manager that the window
    // cannot be closed; without the customising hint, that it can be minimised and maximised.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget* w)
{
    // A window that is not yet shown may have no screen, so the primary screen is used instead;
    // with no screen at all the window stays where it is.
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole frame is centred, not only the
    // client area.
    QRect r = w->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    w->move(r.topLeft());
}

void setTextColor(QWidget* w, const QColor& c)
{
    // Changing a copy of the palette and setting it back keeps every other colour role of the
    // control.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void setHint(QWidget* w, const QString& hint)
{
    // When the text is unchanged, no status tip event is sent again.
    if (w->statusTip() == hint)
        return;
    w->setStatusTip(hint);
    // The status bar changes its text on hover events; this event shows the new hint while the
    // mouse rests on the control.
    if (w->underMouse()) {
        QStatusTipEvent e(hint);
        QCoreApplication::sendEvent(w, &e);
    }
}

void setCancelButton(QWidget* form, QAbstractButton* button)
{
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), form);
    // This context makes Escape fire while the focus is on the form or on any of its children.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, button, [button] {
        // Escape does nothing while the button is disabled or hidden.
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // The height is always 15; a negative width makes the label as wide as its size hint.
    l->setGeometry(left, top, width < 0 ? l->sizeHint().width() : width, 15);
    return l;
}

QPushButton* placeButton(QWidget* parent, const char* name, const QString& text, const QRect& r, const QString& hint)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setGeometry(r);
    // An empty hint leaves the status tip unset.
    if (!hint.isEmpty())
        setHint(b, hint);
    return b;
}
