#pragma once
// Small helpers the windows share when they build and place themselves.
#include <QString>

class QWidget;

// Gives a new control its name and returns it: named(new QLabel(parent), "lbl_Date").
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A dialog frame with a title but no title-bar buttons: the window closes only through its own
// buttons.
void setNoTitleButtons(QWidget* w);

// Moves a window to the centre of its screen (or the primary screen).
void centreOnScreen(QWidget* w);
