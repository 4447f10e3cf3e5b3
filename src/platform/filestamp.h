#pragma once
// What tells a file's contents apart on disk without reading it: a write changes its times, a
// replacement by rename its inode, so a change since gives another stamp even with the same
// bytes. Equal for two missing files.
#include <QtGlobal>

class QByteArray;
struct stat;

struct FileStamp {
    quint64 dev = 0, ino = 0;
    qint64 size = -1; // -1: missing
    qint64 mtimeNs = 0, ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a file's status.
FileStamp stampOf(const struct stat& st);
// The stamp of the file at the encoded path now.
FileStamp fileStamp(const QByteArray& encodedPath);
