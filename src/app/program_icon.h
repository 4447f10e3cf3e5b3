#pragma once
// The program's icon: the top window, its MDI children and its dialogs show it.
#include <QIcon>

QIcon programIcon();
