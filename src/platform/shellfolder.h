#pragma once
// The user's special folders (the desktop), as the shell of the platform names them.
#include <QString>

// Number of the user's desktop folder.
inline constexpr int kDesktopFolder = 0x0010;

// The file-system path of special folder csidl, without a trailing separator; empty for a number
// this platform does not know. The desktop is the home folder where there is no desktop folder.
QString Get_SpecialFolder(int csidl);

// Makes Get_SpecialFolder(csidl) answer path (tests); an empty path lets the platform answer again.
void overrideSpecialFolder(int csidl, const QString& path);
