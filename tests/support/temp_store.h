#pragma once
// A temporary folder that lives as long as the test that made it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir();
    // In the folder `base` in place of the system's temporary folder.
    explicit TempDir(const QString& base);
    ~TempDir();
    TempDir& operator=(TempDir&& other) noexcept;
    // The folder, ending in "/".
    QString path() const { return m_path; }
    QString file(const QString& rel) const { return m_path + rel; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A folder in memory (/dev/shm) where there is one to write, else the system's temporary folder:
// for a test whose program syncs what it wrote, so that the sync costs the same whatever other
// programs write to the disk.
QString memoryFolder();

// A file's bytes (empty when it cannot be read), and a file written whole (false on failure).
QByteArray readFileBytes(const QString& path);
bool writeFileBytes(const QString& path, const QByteArray& bytes);
