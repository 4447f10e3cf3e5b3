#pragma once
// What the rename save (savefile.cpp) and the rewrite in place (rewrite_in_place.cpp) share:
// whole reads and writes of an open file, and the save's answers.
#include <QByteArray>
#include <QString>

struct stat;

namespace saveio {

// Writes the n bytes of data at off in the open file fd; false with errno set (a write the disk
// takes nothing of: ENOSPC).
bool writeAt(int fd, const char* data, qint64 n, qint64 off);

// Reads the whole open file fd into `out`; `st` its status.
bool readWhole(int fd, QByteArray& out, struct stat& st);

// The caller names the file: the error is the reason alone.
bool saveFailed(QString* error, const QString& why);

// The file `target`, whose bytes a save found there already, on the disk with its name: the save
// before may have been refused at its folder's sync. Empty, else the reason.
QString syncedAsItIs(const QByteArray& target);

} // namespace saveio
