/*
 * Names the settings file beside the program and writes one key at a time to it, with both kinds
 * of write sharing one load, write and save step.
 */
#include "store/ini_write.h"

#include "store/globals.h"

QString settingsFilePath()
{
    // gExeDir is joined without a separator, so it must end in one.
    return gExeDir + QStringLiteral("quorvel.ini");
}

IniFile settingsFile()
{
    return IniFile(settingsFilePath(), LinkAtName::Followed);
}

namespace {

using IniWrite = void (IniFile::*)(const QString&, const QString&, const QString&);

// The write member runs only when the file loaded, and save() follows it through the comma
// operator. ok holds only when both the load and the save succeed.
bool writeIni(IniWrite write, const QString& section, const QString& key, const QString& value, QString* error)
{
    IniFile ini = settingsFile();
    // Writing an unread file would drop the lines that could not be read.
    const bool ok = ini.loaded() && ((ini.*write)(section, key, value), ini.save());
    if (!ok && error)
        *error = ini.errorString();
    return ok;
}

} // namespace

bool Wrt_Ini_Str(const QString& Section, const QString& Key, const QString& Value, QString* error)
{
    return writeIni(&IniFile::writeString, Section, Key, Value, error);
}

bool writeIniWrapped(const QString& section, const QString& key, const QString& value, QString* error)
{
    return writeIni(&IniFile::writeWrappedString, section, key, value, error);
}
