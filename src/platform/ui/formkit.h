#pragma once
// Small helpers the windows share when they build and place themselves.
#include <QString>

class QAbstractButton;
class QColor;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

// Gives a new control its name and returns it: named(new QLabel(parent), "lbl_Date").
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// named(), then placed at (left, top) with the given size.
template <class W>
W* place(W* w, const char* name, int left, int top, int width, int height)
{
    named(w, name)->setGeometry(left, top, width, height);
    return w;
}

// A dialog frame whose title bar offers closing and moving alone: the window manager is told so
// (no minimising, which would hide a modal window with the program, and no maximising). The close
// button, the close key and Escape reach the window: it answers a close request as its own button.
void setCloseOnlyTitleBar(QWidget* w);

// Moves a window to the centre of its screen (or the primary screen).
void centreOnScreen(QWidget* w);

// A control's hint. Hints are never tool tips: the top window shows the hint of the control under
// the mouse in the first panel of its status bar. Setting the hint of the control under the mouse
// shows the new text at once (grids change their hint from cell to cell).
void setHint(QWidget* w, const QString& hint);

// The form's cancel button: Esc anywhere in the form clicks it while it is enabled and shown.
void setCancelButton(QWidget* form, QAbstractButton* button);

// The colour of a control's text (its palette's window text).
void setTextColor(QWidget* w, const QColor& c);

// A named label with its text at (left, top), 15 pixels high, as wide as its text unless a width
// is given.
QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width = -1);

// A named push button with its text at r, and its hint when one is given.
QPushButton* placeButton(QWidget* parent, const char* name, const QString& text, const QRect& r,
                         const QString& hint = {});
