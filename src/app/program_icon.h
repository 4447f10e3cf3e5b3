#pragma once
// The program's icon: the top window, its MDI children and its dialogs show it, and the icons
// installed for the desktop's menu are rendered from the same picture (quorvel.svg).
#include <QIcon>
#include <QImage>

QIcon programIcon();

// The picture at size x size pixels.
QImage programIconImage(int size);
