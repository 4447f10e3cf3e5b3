#include "store/ini_write.h"

#include "platform/inifile.h"
#include "store/globals.h"

QString settingsFilePath()
{
    return gExeDir + QStringLiteral("quorvel.ini");
}

bool Wrt_Ini_Str(const QString& Section, const QString& Key, const QString& Value)
{
    IniFile ini(settingsFilePath());
    if (!ini.loaded())
        return false; // writing now would drop the lines that could not be read
    ini.writeString(Section, Key, Value);
    return ini.save();
}
