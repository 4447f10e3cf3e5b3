#pragma once
// Section UMA_DB of the settings file as the registration reads and writes it: the one place
// through which the runs reach the settings file.
#include <QString>

#include <stdexcept>

// A key of the settings file could not be written, for the reason `why`.
class SettingsWriteError : public std::runtime_error {
public:
    SettingsWriteError(const QString& key, const QString& why);
};

namespace umadb {

// The value of a key of UMA_DB (blanks at both ends removed); empty when missing.
QString read(const QString& key);
// The value of a key a line break may have split, joined (see IniFile::readWrappedString()).
QString readWrapped(const QString& key);
// A skip option: on when its value is exactly "1".
bool flag(const QString& key);
// Writes a key of UMA_DB; throws SettingsWriteError when the file cannot be written. The store
// files a write session of the thread holds are written back first, and every store file
// written since the last key is put on the disk (StoreError on a failure).
void write(const QString& key, const QString& value);
// Writes a key a line break may have split: the lines its old value ran on to are removed.
void writeWrapped(const QString& key, const QString& value);

// While one lives on the thread, write does not wait for the disk: a key is saved once the store
// lines it claims are on it (at a later key with lines of its own, a read of the key, or
// StoreWriteSession::settle), and the run goes on meanwhile. A failure then comes from that later
// call. Without one a write saves its key before it returns.
class KeysAfterSync {
public:
    KeysAfterSync();
    // Saves what still waits, logging a failure.
    ~KeysAfterSync();
    KeysAfterSync(const KeysAfterSync&) = delete;
    KeysAfterSync& operator=(const KeysAfterSync&) = delete;
};

} // namespace umadb
