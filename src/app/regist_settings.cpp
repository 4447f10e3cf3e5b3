#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/storesession.h"

namespace {
const QString kSection = QStringLiteral("UMA_DB");
}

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

bool flag(const QString& key)
{
    return read(key) == QLatin1String("1");
}

void write(const QString& key, const QString& value)
{
    // A key records how far a run got: the lines it covers are on disk first.
    StoreWriteSession::writeBackActive();
    QString why;
    if (!Wrt_Ini_Str(kSection, key, value, &why))
        throw SettingsWriteError(key, why);
}

} // namespace umadb
