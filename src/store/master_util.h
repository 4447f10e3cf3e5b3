#pragma once
// Helpers shared by the master families: the writer of masters filed by their single key field,
// and the scan of a whole record folder used by the name lookups.
#include "store/entries.h"
#include "store/filelist.h"
#include "store/layout.h"
#include "store/paths.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QByteArrayView>
#include <QStringList>

// Builds the stored line of `rec` and writes it keyed by `key`; the path comes from the key's
// stored value, blanks and control characters removed. Refused when the record's raw bytes fail
// `rawKey` (the key is not of the digits its layout gives) or the path is empty.
inline WriteResult writeKeyedMaster(const Layout& l, const char* rec, const KeyFields& key,
                                    const storepath::RawKeyCheck& rawKey, QString (*mkPath)(const QString&))
{
    if (!rawKey(rec))
        return WriteResult::Refused;
    const QByteArray line = l.buildLine(rec, l.recLen());
    const QString path = mkPath(QString::fromLatin1(trimLow(cutField(line, key.front()))));
    if (path.isEmpty())
        return WriteResult::Refused;
    return writeStoreLine(path, line, key);
}

// The field of a line of n bytes with half-width and full-width blanks trimmed at both ends, as
// Trm_Ansi_Both gives it, viewed in place.
inline QByteArrayView trimmedField(const char* line, qsizetype n, const Field& f)
{
    const qsizetype start = f.pos - 1;
    if (start >= n)
        return QByteArrayView();
    qsizetype b, e;
    sjis::trimBounds(line + start, qMin<qsizetype>(f.width, n - start), b, e);
    return QByteArrayView(line + start + b, e - b);
}

// Calls fn(line, length) for each line of every file in the tree under `folder`, in the order
// the lister gives, until fn returns false. Only paths ending in `ext` are read when it is given
// (letter case counts). Every call reads the folder anew: there is no index.
template <class Fn>
void forEachLineInTree(const QString& folder, int lineLen, const QString& ext, Fn&& fn)
{
    QStringList files;
    Get_FileList(folder, files, QString(), true);
    for (const QString& path : std::as_const(files)) {
        if (!ext.isEmpty() && !path.endsWith(ext))
            continue;
        const StoreFileView file(path);
        bool more = true;
        forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype n) { return more = fn(p, n); });
        if (!more)
            return;
    }
}
