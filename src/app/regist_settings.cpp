#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/storesession.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

const QString kSection = QStringLiteral("UMA_DB");

using IniWrite = bool (*)(const QString&, const QString&, const QString&, QString*);

// The keys of this thread that wait for the disk, if any.
thread_local umadb::KeysAfterSync* t_keys = nullptr;

void save(IniWrite write, const QString& key, const QString& value)
{
    QString why;
    if (!write(kSection, key, value, &why))
        throw SettingsWriteError(key, why);
}

void store(IniWrite write, const QString& key, const QString& value)
{
    // A key records how far a run got: the lines it covers are on the disk first, synced.
    if (!t_keys) {
        StoreWriteSession::writeBackActive();
        save(write, key, value);
        return;
    }
    t_keys->defer(key, [write, key, value] { save(write, key, value); });
}

// A key read as the file holds it: one whose write waits for the disk is written first.
IniFile keyFile(const QString& key)
{
    if (t_keys && t_keys->waits(key))
        t_keys->settle();
    return IniFile(settingsFilePath());
}

} // namespace

SettingsWriteError::SettingsWriteError(const QString& key, const QString& why)
    : std::runtime_error(
          (settingsFilePath() + QStringLiteral(" [UMA_DB] ") + key + QStringLiteral(": ") + why).toStdString())
{
}

namespace umadb {

KeysAfterSync::KeysAfterSync() : m_active(!t_keys), m_thread(std::this_thread::get_id())
{
    if (m_active)
        t_keys = this;
}

KeysAfterSync::~KeysAfterSync()
{
    if (!m_active)
        return;
    try {
        settle();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
    if (std::this_thread::get_id() == m_thread)
        t_keys = nullptr;
}

void KeysAfterSync::checkThread() const
{
    if (std::this_thread::get_id() != m_thread)
        throw std::logic_error("keys waiting for the disk are saved on the thread that wrote them");
}

void KeysAfterSync::defer(const QString& key, std::function<void()> save)
{
    checkThread();
    quint64 ticket;
    try {
        ticket = StoreWriteSession::writeBackStart();
    } catch (...) {
        saveSynced();
        throw;
    }
    saveSynced();
    m_waiting.push_back({ticket, key, std::move(save)});
}

bool KeysAfterSync::waits(const QString& key) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(), [&key](const Waiting& w) { return w.key == key; });
}

void KeysAfterSync::settle()
{
    checkThread();
    try {
        StoreWriteSession::settle();
    } catch (...) {
        saveSynced();
        throw;
    }
    saveSynced();
}

void KeysAfterSync::saveSynced()
{
    size_t i = 0;
    try {
        for (; i < m_waiting.size(); ++i) {
            const std::optional<bool> synced = StoreWriteSession::synced(m_waiting[i].ticket);
            if (!synced)
                break;
            if (*synced)
                m_waiting[i].save();
        }
    } catch (...) {
        m_waiting.clear();
        throw;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + qsizetype(i));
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

void saveTogether(const QString& key, const std::function<void(IniFile& ini, const QString& section)>& edit)
{
    IniFile ini(settingsFilePath());
    // Writing an unread file would drop the lines that could not be read.
    if (!ini.loaded())
        throw SettingsWriteError(key, ini.errorString());
    edit(ini, kSection);
    if (!ini.save())
        throw SettingsWriteError(key, ini.errorString());
}

void settleKeys()
{
    if (t_keys)
        t_keys->settle();
    else
        StoreWriteSession::settle();
}

} // namespace umadb
