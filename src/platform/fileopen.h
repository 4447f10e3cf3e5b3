#pragma once
// Files handed to the desktop's opener, xdg-open, which starts the program the user chose for
// files of that kind.
#include <QString>

#include <functional>

// Starts the opener on the file at path (run as a program, no shell) and returns at once. `ended`
// is called from the event loop once the opener has answered: true when it opened the file, false
// when there is no opener or it failed. The opener answers once it has handed the file over.
void openInDesktop(const QString& path, std::function<void(bool opened)> ended);
