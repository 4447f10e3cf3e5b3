#pragma once
// Section UMA_DB as the registration reads and writes it: the one place through which the runs
// reach their keys. A key that describes the store (storeprogress::isStoreKey) is the data
// folder's, kept in its record (store/progress.h); any other is the settings file's.
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

// A key of the settings file could not be written, for the reason `why`.
class SettingsWriteError : public std::runtime_error {
public:
    SettingsWriteError(const QString& key, const QString& why);
};

namespace umadb {

// The value of a key of UMA_DB (blanks at both ends removed), of gDataDir's record for a key of
// the store; empty when missing.
QString read(const QString& key);
// The value of a key a line break may have split, joined (see IniFile::readWrappedString()).
QString readWrapped(const QString& key);
// A skip option: on when its value is exactly "1".
bool flag(const QString& key);
// Writes a key of UMA_DB; throws SettingsWriteError when the settings file cannot be written, and
// StoreError when gDataDir's record cannot (or the anchored folder is gone). The
// store files a write session of the thread holds are written back first, and every store file
// written since the last key is put on the disk (StoreError on a failure).
void write(const QString& key, const QString& value);
// Writes a key a line break may have split: the lines its old value ran on to are removed.
void writeWrapped(const QString& key, const QString& value);

// While one lives on the thread, write does not wait for the disk: a key is saved once the store
// lines it claims are on it (at a later key with lines of its own, a read of the key, or the end
// of this), and the run goes on meanwhile. A failure then comes from that later call. Without
// one a write saves its key before it returns. Inside another on the thread, one does nothing.
// The keys waiting are this object's, saved in order on its thread (another throws).
class KeysAfterSync {
public:
    KeysAfterSync();
    // Saves what still waits, logging a failure.
    ~KeysAfterSync();
    KeysAfterSync(const KeysAfterSync&) = delete;
    KeysAfterSync& operator=(const KeysAfterSync&) = delete;

    // Saves the key with `save` once the lines written so far are on the disk.
    void defer(const QString& key, std::function<void()> save);
    // Whether the key waits for the disk.
    bool waits(const QString& key) const;
    // Waits for the disk and saves every key waiting; throws the first failure.
    void settle();

private:
    struct Waiting {
        quint64 ticket; // of the sync its lines go with
        QString key;
        std::function<void()> save;
    };
    // Saves the keys whose sync has ended, in order, and drops those whose sync failed; from a
    // save that fails on, drops the rest and throws.
    void saveSynced();

    void checkThread() const;

    std::vector<Waiting> m_waiting;
    bool m_active;
    std::thread::id m_thread;
};

// Waits for the disk and saves the keys of this thread's KeysAfterSync; throws the first failure.
void settleKeys();

} // namespace umadb
