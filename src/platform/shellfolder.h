#pragma once
// The user's special folders (the desktop, the documents), as the shell of the platform names them.
#include <QString>

// Number of the user's desktop folder.
inline constexpr int kDesktopFolder = 0x0010;
// Number of the user's documents folder: where a save dialog starts before the user chose a folder.
inline constexpr int kDocumentsFolder = 0x0005;

// The file-system path of special folder csidl, without a trailing separator; empty for a number
// this platform does not know. The desktop and the documents are the home folder where the
// desktop names no such folder or it does not exist.
QString Get_SpecialFolder(int csidl);

// Makes Get_SpecialFolder(csidl) answer path (tests); an empty path lets the platform answer again.
void overrideSpecialFolder(int csidl, const QString& path);
