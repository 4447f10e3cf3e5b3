#pragma once
// Windows created by class name. A window opened from another one (a detail window from a race
// card grid, a dialog from a list) is made through this registry, so that the opener needs no
// link to the library that builds the window: each window library registers its classes, and a
// class nobody registered opens nothing.
#include <QString>

#include <functional>

class QWidget;

// Creates a window of one class with the given owner and shows it (a child is shown, a dialog
// shown modally and released). It reads the hand-over values its opener wrote just before.
using WindowFactory = std::function<void(QWidget* owner)>;

// Registers the factory of a class ("TfrKishu"); an empty factory removes the class. Returns
// the factory that was registered before (empty when none), so a test can put it back.
WindowFactory setWindowClass(const QString& className, WindowFactory factory);

// Runs the factory of a class with the owner; false when the class has none.
bool openWindowClass(const QString& className, QWidget* owner);
