#include "store/ini_write.h"

#include "platform/inifile.h"
#include "store/globals.h"

QString settingsFilePath()
{
    return gExeDir + QStringLiteral("quorvel.ini");
}

namespace {

using IniWrite = void (IniFile::*)(const QString&, const QString&, const QString&);

bool writeIni(IniWrite write, const QString& section, const QString& key, const QString& value)
{
    IniFile ini(settingsFilePath());
    if (!ini.loaded())
        return false; // writing now would drop the lines that could not be read
    (ini.*write)(section, key, value);
    return ini.save();
}

} // namespace

bool Wrt_Ini_Str(const QString& Section, const QString& Key, const QString& Value)
{
    return writeIni(&IniFile::writeString, Section, Key, Value);
}

bool writeIniWrapped(const QString& section, const QString& key, const QString& value)
{
    return writeIni(&IniFile::writeWrappedString, section, key, value);
}
