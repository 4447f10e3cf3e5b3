#pragma once
// Whole-file writes that never leave a file half written.
#include <QByteArray>
#include <QString>

// Writes `data` to a temporary file beside `path` (its name + kSaveTempMark + six characters) and
// renames it over `path` once every byte is on disk; on any failure the old file stays as it was,
// the temporary file is removed and `error` (when given) says why. directFallback: in a folder
// where no temporary file can be made, the file itself is rewritten instead (a failure may then
// leave it cut short). Only a kill during the write leaves the temporary file behind.
bool saveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
                   bool directFallback = false);

inline constexpr char kSaveTempMark[] = ".~";
// Whether the file `name` in the folder of `path` is a temporary file of saveWholeFile(path).
bool isSaveTempOf(const QString& path, const QString& name);
