#pragma once
// Whole-file writes that never leave a file half written.
#include <QByteArray>
#include <QString>

class QIODevice;

// Writes `data` to a temporary file beside `path` (its name + ".~" + six characters) and renames
// it over `path` once every byte is on disk; on any failure the old file stays as it was, the
// temporary file is removed and `error` (when given) says why. Only a kill during the write
// leaves the temporary file behind: the next save of `path` removes it, from a folder it cannot
// list too. directFallback: in a
// folder where no temporary file can be made, the file is rewritten in place (rewriteInPlace).
bool saveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
                   bool directFallback = false);

// Rewrites the file `path` in place with `data`, for a folder where nothing can be created. A
// failed write puts the old bytes back; a kill during it can leave the new text's start over the
// old text's rest.
bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error = nullptr);

// A write past the process's file-size limit then fails (EFBIG) as on a full disk, and leaves the
// old file as a failed save does, instead of ending the program midway; called at its start.
void ignoreFileSizeSignal();

// Writes every byte of `bytes` to out. A write the disk cuts short (full, or a file-size limit)
// counts what went out without an error; the rest is written once more, so that a failure leaves
// out's errorString() saying why. False on failure.
bool writeWhole(QIODevice& out, const QByteArray& bytes);
