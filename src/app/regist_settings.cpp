#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/storesession.h"

namespace {
const QString kSection = QStringLiteral("UMA_DB");
}

SettingsWriteError::SettingsWriteError(const QString& key)
    : std::runtime_error((settingsFilePath() + QStringLiteral(" [UMA_DB] ") + key).toStdString())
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
    if (!Wrt_Ini_Str(kSection, key, value))
        throw SettingsWriteError(key);
}

} // namespace umadb
