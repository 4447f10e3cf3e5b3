#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/storesession.h"

namespace {

const QString kSection = QStringLiteral("UMA_DB");

using IniWrite = bool (*)(const QString&, const QString&, const QString&, QString*);

void store(IniWrite write, const QString& key, const QString& value)
{
    // A key records how far a run got: the lines it covers are on the disk first, synced.
    StoreWriteSession::writeBackActive();
    QString why;
    if (!write(kSection, key, value, &why))
        throw SettingsWriteError(key, why);
}

} // namespace

SettingsWriteError::SettingsWriteError(const QString& key, const QString& why)
    : std::runtime_error(
          (settingsFilePath() + QStringLiteral(" [UMA_DB] ") + key + QStringLiteral(": ") + why).toStdString())
{
}

namespace umadb {

QString read(const QString& key)
{
    return IniFile(settingsFilePath()).readString(kSection, key);
}

QString readWrapped(const QString& key)
{
    return IniFile(settingsFilePath()).readWrappedString(kSection, key);
}

bool flag(const QString& key)
{
    return read(key) == QLatin1String("1");
}

void write(const QString& key, const QString& value)
{
    store(Wrt_Ini_Str, key, value);
}

void writeWrapped(const QString& key, const QString& value)
{
    store(writeIniWrapped, key, value);
}

} // namespace umadb
