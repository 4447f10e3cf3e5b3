#pragma once
// The program folder, which holds the settings file, the store and the feed of the local JV-Link
// stand-in. The program and the feed generator find it by the same rule.
#include <QString>

// The folder named by QUORVEL_HOME when set. Else the program file's folder, as on Windows, unless
// that folder is not the user's to write or is the command folder of an install prefix (the
// program runs installed): then the user's data folder $XDG_DATA_HOME/quorvel, by default
// ~/.local/share/quorvel. Absolute, ending in "/"; not created here.
QString programFolder();

// The rule on its inputs: QUORVEL_HOME, the program file's folder and whether the user may write
// it, XDG_DATA_HOME and the user's home folder.
QString programFolderFor(const QString& quorvelHome, const QString& exeDir, bool exeDirWritable,
                         const QString& xdgDataHome, const QString& userHome);
// programFolderFor a program file in exeDir, as this user and environment find it, with the
// QUORVEL_HOME given (empty: unset).
QString programFolderOf(const QString& exeDir, const QString& quorvelHome);

// Notes the folder `dir` ("/"-ended) as the program folder the program started with: which folder
// its path leads to now (device and inode). An empty dir, or one that cannot be reached, notes none.
void noteProgramFolder(const QString& dir);
// For a file `path` in the noted program folder: why it is not to be written there, when that
// folder's path no longer leads to the folder noted (its disk unmounted, lazily too, or the folder
// removed or put back anew), so that nothing is made at the path in its place. Empty while it
// does, and for any other path.
QString programFolderGoneReason(const QByteArray& path);
