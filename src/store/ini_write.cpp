#include "store/ini_write.h"

#include "platform/inifile.h"
#include "store/globals.h"

QString settingsFilePath()
{
    return gExeDir + QStringLiteral("quorvel.ini");
}

bool Wrt_Ini_Str(const QString& Section, const QString& Key, const QString& Value, QString* error)
{
    IniFile ini(settingsFilePath());
    // Writing an unread file would drop the lines that could not be read.
    const bool ok = ini.loaded() && (ini.writeString(Section, Key, Value), ini.save());
    if (!ok && error)
        *error = ini.errorString();
    return ok;
}
