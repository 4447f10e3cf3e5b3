#pragma once
// A file written for the user: the bytes go to a temporary file beside the target, which
// commit() renames over it, so a failure leaves an existing file as it was.
#include <QSaveFile>
#include <QString>

class ExportFile {
public:
    // Raises ExportError when the temporary file cannot be made.
    explicit ExportFile(const QString& path);
    // Raise ExportError with the device's error text. Without commit() nothing replaces the target.
    // Each write() is one system call: write whole blocks.
    void write(const QByteArray& bytes);
    // Replaces the target once every byte is on disk, and returns once the rename is too
    // (commitSynced): a failed sync of the file leaves the target as it was; one of the folder
    // raises with its reason, the new file in place but maybe not kept.
    void commit();
    QIODevice* device() { return &m_file; }

private:
    [[noreturn]] void fail();
    [[noreturn]] void fail(const QString& reason);
    QSaveFile m_file;
};
