#pragma once
// A read-through cache of store files for a rating run, or kept for the race cards' loads. A
// driver holds a StoreRunCache while it rates its races; meanwhile the lookups of race, runner,
// placing, payout, horse and other master lines read a file to index its keys and then read the
// lines they find at their places, so that a run over many files for few lines each (a horse's
// past runs over years of race days) holds no file's bytes. A walk over a file's lines reads it
// once, whole, into a block of the cache. Without a guard every read goes to the file.
//
// The results are the same with and without a guard: a change of the store by this process
// (storeChangeCount) drops everything held, a kept cache (StoreCacheKeep) checks its files
// against the disk each time a guard opens it, so that a change by another program shows too, and
// a line read at its place that no longer holds its key has its file indexed anew. From its second
// guard on, a kept cache keeps the lines it reads in place: a card's reload asks them again and
// reads none, and a change under its guard shows at the next.
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace runcache {
class Cache;
struct CachedFile;
} // namespace runcache

// Keeps the cache that the race cards share between their loads: while any keeper lives, a guard
// opened with one finds the files (and key indexes) of the earlier loads unless the store changed.
// One cache for every keeper of a thread, so its cap bounds them all.
class StoreCacheKeep {
public:
    StoreCacheKeep();
    ~StoreCacheKeep();
    StoreCacheKeep(const StoreCacheKeep&) = delete;
    StoreCacheKeep& operator=(const StoreCacheKeep&) = delete;

    // Files read from disk into the shared cache so far.
    qint64 filesRead() const;

private:
    friend class StoreRunCache;
    std::shared_ptr<runcache::Cache> m_cache;
};

class StoreRunCache {
public:
    // Files held at once, by the bytes of their blocks; the least recently used go first beyond it.
    static constexpr qint64 DefaultMaxBytes = qint64(256) << 20;

    // Opens a cache of its own on this thread; inside another guard this one does nothing.
    explicit StoreRunCache(qint64 maxBytes = DefaultMaxBytes);
    // Opens the kept cache on this thread, first dropping what changed on disk since it was read;
    // inside another guard this one does nothing.
    explicit StoreRunCache(const StoreCacheKeep& keep);
    ~StoreRunCache();
    StoreRunCache(const StoreRunCache&) = delete;
    StoreRunCache& operator=(const StoreRunCache&) = delete;

    // Files read from disk by this guard's cache so far (0 for a guard that does nothing).
    qint64 filesRead() const;
    // Files whose lines are read in place that one cache keeps open at most.
    static int keptOpenFiles();
    // Bytes of the blocks holding its files now.
    qint64 bytesHeld() const;

private:
    std::shared_ptr<runcache::Cache> m_cache;
};

// The first line (without CR LF) of the file whose joined key fields equal `key`, as
// findStoreLine finds it. While a guard is open the line is read at its place: the file is read
// once to index its keys, its bytes are not kept, and it stays open while it is among the most
// recently used; a file that a walk holds whole (RunFileBytes) is looked up there.
QByteArray findRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key);

// findRunLine for a few small files asked many times over (a year's track values): while a guard
// is open it holds each file whole.
QByteArray findHeldRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key);

// Calls fn(line, length without CR LF) for each line of the file whose joined key fields equal
// `key`, in file order, until fn returns false; while a guard is open read as findRunLine reads,
// lines that stand close together (a race's runners) in one read.
void forEachRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                    const std::function<bool(const char* line, qsizetype n)>& fn);

// A number worked out from store files alone (no setting may change it), kept under `key` while
// a guard is open and dropped with the files; worked out every time without a guard.
int runCachedNumber(QByteArrayView key, const std::function<int()>& compute);

// A store file's bytes for a walk over its lines: the run cache's copy while a guard is open,
// else read now. Empty for a missing file or an empty path.
class RunFileBytes {
public:
    explicit RunFileBytes(const QString& path);
    ~RunFileBytes();
    RunFileBytes(const RunFileBytes&) = delete;
    RunFileBytes& operator=(const RunFileBytes&) = delete;
    const char* data() const { return m_data; }
    qsizetype size() const { return m_size; }

private:
    std::shared_ptr<runcache::CachedFile> m_cached;
    std::optional<StoreFileView> m_view;
    const char* m_data = nullptr;
    qsizetype m_size = 0;
};
