#include "app/regist_settings.h"

#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/progress.h"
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

// Saves a key: one that describes the store into the data folder's record, any other into the
// settings file.
void save(IniWrite write, bool wrapped, const QString& dataDir, const QString& key, const QString& value)
{
    if (storeprogress::isStoreKey(key)) {
        storeprogress::save(dataDir, [&](IniFile& record, const QString& section) {
            if (wrapped)
                record.writeWrappedString(section, key, value);
            else
                record.writeString(section, key, value);
            // In the same save: a key never lies beyond the newest stamp the record holds.
            storeprogress::noteKeyTime(record, section, value);
        });
        return;
    }
    QString why;
    if (!write(kSection, key, value, &why))
        throw SettingsWriteError(key, why);
}

void store(IniWrite write, bool wrapped, const QString& key, const QString& value)
{
    // A key records how far a run got: the lines it covers are on the disk first, synced. It goes
    // to the folder the run writes, whatever gDataDir is by the time it is saved.
    const QString dataDir = gDataDir;
    if (!t_keys) {
        StoreWriteSession::writeBackActive();
        save(write, wrapped, dataDir, key, value);
        return;
    }
    t_keys->defer(key, [write, wrapped, dataDir, key, value] { save(write, wrapped, dataDir, key, value); });
}

// A key as it is saved: one whose write waits for the disk is written first.
QString readKey(const QString& key, bool wrapped)
{
    if (t_keys && t_keys->waits(key))
        t_keys->settle();
    if (storeprogress::isStoreKey(key))
        return storeprogress::read(gDataDir, key);
    const IniFile ini(settingsFilePath());
    return wrapped ? ini.readWrappedString(kSection, key) : ini.readString(kSection, key);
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
    return readKey(key, false);
}

QString readWrapped(const QString& key)
{
    return readKey(key, true);
}

bool flag(const QString& key)
{
    return read(key) == QLatin1String("1");
}

void write(const QString& key, const QString& value)
{
    store(Wrt_Ini_Str, false, key, value);
}

void writeWrapped(const QString& key, const QString& value)
{
    store(writeIniWrapped, true, key, value);
}

void settleKeys()
{
    if (t_keys)
        t_keys->settle();
    else
        StoreWriteSession::settle();
}

} // namespace umadb
