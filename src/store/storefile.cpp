/*
 * Implements the store's line writer, in-place patcher, whole-file reads and keyed lookups. Each
 * entry point hands the call to an open write session first and touches the file only when there
 * is none. Writers work on a locked file whose bytes are first trimmed to whole lines, and readers
 * borrow pooled buffers that are given back when done.
 */
#include "store/storefile.h"

#include "platform/cp932.h"
#include "store/storefile_io.h"

#include <cstring>

namespace {

bool sameKey(const char* a, const char* b, const KeyFields& key)
{
    for (const Field& f : key) {
        // Field positions are 1-based, hence pos - 1.
        if (std::memcmp(a + f.pos - 1, b + f.pos - 1, static_cast<size_t>(f.width)) != 0)
            return false;
    }
    return true;
}

} // namespace

WriteResult writeStoreLine(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge)
{
    if (storeio::Session* s = storeio::activeSession())
        return storeio::sessionWrite(*s, path, line, key, merge);
    storeio::LockedFile fh(path, true);
    storeio::ScratchBuffer buf;
    // After this the buffer holds only whole lines of line.size() bytes, so the scan below can
    // step over them line by line; size is read afterwards because the file may have been cut or
    // rewritten here.
    storeio::readyForLines(fh, buf.bytes(), line.size());
    const qint64 size = fh.size();
    if (size == 0) {
        fh.writeAt(line, 0);
        return WriteResult::Created;
    }
    const char* contents = buf.bytes().constData();
    const qint64 len = line.size();
    for (qint64 off = 0; off < size; off += len) {
        const char* stored = contents + off;
        if (!sameKey(stored, line.constData(), key))
            continue;
        if (merge) {
            QByteArray merged = line;
            // A merge that returns false keeps the stored line and writes nothing.
            if (!merge(stored, merged))
                return WriteResult::Kept;
            fh.writeAt(merged, off);
        } else {
            fh.writeAt(line, off);
        }
        return WriteResult::Replaced;
    }
    fh.writeAt(line, size);
    return WriteResult::Appended;
}

void patchStoreLines(const QString& path, int lineLen,
                     const std::function<LinePatch(const char* stored, QByteArray& line)>& patch)
{
    if (path.isEmpty())
        return;
    if (storeio::Session* s = storeio::activeSession())
        return storeio::sessionPatch(*s, path, lineLen, patch);
    storeio::LockedFile fh(path, false);
    if (!fh.isOpen())
        return;
    storeio::ScratchBuffer buf;
    // Passing false leaves a torn last line in place; end is where the whole lines stop, and
    // patchLines never reaches past it.
    const qint64 end = storeio::readyForLines(fh, buf.bytes(), lineLen, false);
    storeio::patchLines(buf.bytes(), end, lineLen, patch, [&fh](qint64 off, const QByteArray& line) { fh.writeAt(line, off); });
}

QByteArray readStoreFile(const QString& path)
{
    QByteArray buf;
    storeio::readWhole(path, buf);
    return buf;
}

StoreFileView::StoreFileView(const QString& path) : m_buf(storeio::takeBuffer())
{
    if (path.isEmpty() || !storeio::readWhole(path, m_buf))
        m_buf.resize(0);
}

StoreFileView::~StoreFileView()
{
    storeio::giveBuffer(std::move(m_buf));
}

QByteArray findStoreLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    if (path.isEmpty())
        return QByteArray();
    QByteArray found;
    // A session that does not find the line falls through to the file on disk.
    if (storeio::Session* s = storeio::activeSession(); s && storeio::sessionFind(*s, path, lineLen, fields, key, found))
        return found;
    const StoreFileView view(path);
    return findLine(view.data(), view.size(), lineLen, fields, key);
}

QByteArray findLine(const char* data, qsizetype size, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    QByteArray found;
    forEachLine(data, size, lineLen, [&](const char* p, qsizetype n) {
        if (!keyEquals(p, n, fields, key))
            return true;
        found = QByteArray(p, n);
        // Returning false stops the walk at the first match.
        return false;
    });
    return found;
}

qint64 storeFilesOpened()
{
    return storeio::filesOpened();
}

QByteArray joinKey(std::initializer_list<QString> parts)
{
    QString joined;
    for (const QString& p : parts)
        joined += p;
    return cp932::encode(joined);
}
