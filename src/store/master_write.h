#pragma once
// The writer shared by the masters whose file is chosen by their single key field.
#include "store/layout.h"
#include "store/storefile.h"

// Builds the stored line of `rec` and writes it keyed by `key`; the path comes from the key's
// stored value, blanks and control characters removed. Refused when that gives no path.
inline WriteResult writeKeyedMaster(const Layout& l, const char* rec, const KeyFields& key,
                                    QString (*mkPath)(const QString&))
{
    const QByteArray line = l.buildLine(rec, l.recLen());
    const QString path = mkPath(asciiField(line, key.front()).trimmed());
    if (path.isEmpty())
        return WriteResult::Refused;
    return writeStoreLine(path, line, key);
}
