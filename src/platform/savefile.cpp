#include "platform/savefile.h"

#include <QSaveFile>

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(directFallback);
    // commit() alone reports success after a buffered write failed (a full disk, a size limit),
    // so the buffer is flushed and checked before the rename.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush() && f.commit();
    if (!ok) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
    }
    return ok;
}
