#pragma once
// The settings file and its one-key writes.
#include "platform/inifile.h"

#include <QString>

// The settings file: quorvel.ini in the program folder gExeDir.
QString settingsFilePath();
// The settings file as it is now. Dotfile managers and synced folders keep it as a symbolic
// link: its saves go through a link at its name to the file the link leads to
// (LinkAtName::Followed).
IniFile settingsFile();

// Writes Value under Key of Section in the settings file and closes it again; a missing file,
// section or key is created. The key is applied under the file's lock to the file as it is then,
// so writes of other programs are kept (see IniFile::save()). False when the file cannot be
// locked, read or written; the file is then left as it was, and `error` (when given) says why.
bool Wrt_Ini_Str(const QString& Section, const QString& Key, const QString& Value, QString* error = nullptr);
// The same for a value a line break may have split: the lines it ran on to are removed (see
// IniFile::writeWrappedString()).
bool writeIniWrapped(const QString& section, const QString& key, const QString& value, QString* error = nullptr);
