#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/storesession.h"

#include <QHash>

namespace {

const QString kSection = QStringLiteral("UMA_DB");

using IniWrite = bool (*)(const QString&, const QString&, const QString&, QString*);

thread_local int t_deferring = 0;
// Keys whose writes wait for the disk, with their number.
thread_local QHash<QString, int> t_waiting;

void save(IniWrite write, const QString& key, const QString& value)
{
    QString why;
    if (!write(kSection, key, value, &why))
        throw SettingsWriteError(key, why);
}

void waited(const QString& key)
{
    if (--t_waiting[key] == 0)
        t_waiting.remove(key);
}

void store(IniWrite write, const QString& key, const QString& value)
{
    // A key records how far a run got: the lines it covers are on the disk first, synced.
    if (!t_deferring) {
        StoreWriteSession::writeBackActive();
        save(write, key, value);
        return;
    }
    ++t_waiting[key];
    try {
        StoreWriteSession::writeBackThen([write, key, value](bool synced) {
            waited(key);
            if (synced)
                save(write, key, value);
        });
    } catch (...) {
        waited(key);
        throw;
    }
}

// A key read as the file holds it: one whose write waits for the disk is written first.
IniFile keyFile(const QString& key)
{
    if (t_waiting.contains(key))
        StoreWriteSession::settle();
    return IniFile(settingsFilePath());
}

} // namespace

SettingsWriteError::SettingsWriteError(const QString& key, const QString& why)
    : std::runtime_error(
          (settingsFilePath() + QStringLiteral(" [UMA_DB] ") + key + QStringLiteral(": ") + why).toStdString())
{
}

namespace umadb {

KeysAfterSync::KeysAfterSync()
{
    ++t_deferring;
}

KeysAfterSync::~KeysAfterSync()
{
    --t_deferring;
    try {
        StoreWriteSession::settle();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

QString read(const QString& key)
{
    return keyFile(key).readString(kSection, key);
}

QString readWrapped(const QString& key)
{
    return keyFile(key).readWrappedString(kSection, key);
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
