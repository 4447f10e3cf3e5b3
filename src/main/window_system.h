#pragma once
// Whether the program can open a window, known before its application object is made: Qt ends a
// start whose window system it cannot reach with an abort and a core dump.
#include <QString>
#include <QStringList>

// Why no window can be opened, in Japanese, for the program's arguments (its toolkit options
// checked before) and environment; empty when one can. The platforms are those Qt tries in turn
// (-platform, else QT_QPA_PLATFORM, else Wayland in a Wayland session and then X11); one serves
// when its plugin is installed and, for X11, its display (-display, else DISPLAY) accepts a
// connection.
QString windowSystemProblem(const QStringList& args);
