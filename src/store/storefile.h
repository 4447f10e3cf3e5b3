#pragma once
// File access of the store: the common writer (overwrite the first line with the same key, or
// append), the line lookup and whole-file reads. Files are read whole into reused buffers, never
// mapped; a write is one positioned write. Errors of file access raise StoreError after the file
// is closed. While a StoreWriteSession (store/storesession.h) is open, writers and lookups go
// through it.
#include "store/layout.h"
#include "store/storeerror.h"
#include "store/storeline.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>

// The common writer: makes the file and its folders when missing, then overwrites the first
// whole line whose key fields equal those of `line`, or appends `line`. The file is locked before
// it is read. Broken bytes at the end (a torn write) are cut before the write; a file with broken
// lines before its end (a line of another length) is first rewritten with its whole lines, and
// named in the log. A failed write leaves the file as long as it was before.
WriteResult writeStoreLine(const QString& path, const QByteArray& line, const KeyFields& key,
                           const MergeFn& merge = MergeFn());

// Changes whole lines of a store file in place: patch(stored, line) sees each whole line of
// `lineLen` bytes (CR LF included) in order; for a step that writes, `line` is written at the
// stored line's place when it differs. The file is held as by the writers (locked; broken lines
// before its end mended first, a torn last line left as it is); patch must not call the store
// meanwhile. A missing file changes nothing.
void patchStoreLines(const QString& path, int lineLen,
                     const std::function<LinePatch(const char* stored, QByteArray& line)>& patch);

// The whole file, or an empty array for a missing file.
QByteArray readStoreFile(const QString& path);

// A store file's bytes, read whole into a reused buffer; empty for a missing file.
class StoreFileView {
public:
    explicit StoreFileView(const QString& path);
    ~StoreFileView();
    StoreFileView(const StoreFileView&) = delete;
    StoreFileView& operator=(const StoreFileView&) = delete;
    const char* data() const { return m_buf.constData(); }
    qsizetype size() const { return m_buf.size(); }

private:
    QByteArray m_buf;
};

// Removes the replacements (".new" files) that writers killed or cut off (a disk that stopped
// before the rename) left anywhere in the data folder `dataDir`: those whose file's lock can be
// taken, so that no writer holds it (only its holder writes a replacement), or, where the file is
// gone, the replacement's own. Only on a file system whose locks every computer's programs see;
// elsewhere a writer on another computer may hold one, and they stay.
void removeDeadReplacements(const QString& dataDir);

// Store files opened by this process so far (writers, lookups and reads), for measurements.
qint64 storeFilesOpened();

// Calls fn(line, length) for each line of a file's bytes (lines end at LF; a CR before it is not
// part of the line) and stops when fn returns false. lineLen, when known, lets the walk step over
// whole fixed-length lines instead of searching for each LF.
template <class Fn>
void forEachLine(const char* data, qsizetype size, int lineLen, Fn&& fn)
{
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        const char* next;
        qsizetype n;
        if (lineLen > 0 && end - p >= lineLen && p[lineLen - 1] == '\n') {
            n = lineLen - 1;
            next = p + lineLen;
        } else {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            n = (nl ? nl : end) - p;
            next = nl ? nl + 1 : end;
        }
        if (n > 0 && p[n - 1] == '\r')
            --n;
        if (!fn(p, n))
            return;
        p = next;
    }
}

template <class Fn>
void forEachLine(const QByteArray& contents, Fn&& fn)
{
    forEachLine(contents.constData(), contents.size(), 0, fn);
}

// The common lookup: the first line (without CR LF) of the file whose joined key fields equal
// `key`; empty for a missing file or when no line matches. lineLen: the type's line length.
QByteArray findStoreLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key);
// The same search over a file's bytes already read.
QByteArray findLine(const char* data, qsizetype size, int lineLen, const KeyFields& fields, const QByteArray& key);

// Joins QString key arguments into the Shift-JIS key of a lookup.
QByteArray joinKey(std::initializer_list<QString> parts);
