#pragma once
// A read-through cache of store files for one rating run. A driver holds a StoreRunCache while it
// rates its races; meanwhile the lookups of race, runner, placing, payout, horse and horse-index
// lines and the walks over a day's runner lines or a track-condition file read each file once,
// whole, into a buffer of the cache, and index each kind of key once. Without a guard every read goes to the file.
//
// The store must not change while a guard lives (a rating run runs on one thread with the windows
// locked), so the results are the same with and without it.
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace runcache {
class Cache;
struct CachedFile;
} // namespace runcache

class StoreRunCache {
public:
    // Files held at once, by their bytes; the least recently used go first beyond it.
    static constexpr qint64 DefaultMaxBytes = qint64(256) << 20;

    // Opens the cache on this thread; inside another guard this one does nothing.
    explicit StoreRunCache(qint64 maxBytes = DefaultMaxBytes);
    ~StoreRunCache();
    StoreRunCache(const StoreRunCache&) = delete;
    StoreRunCache& operator=(const StoreRunCache&) = delete;

    // Files read from disk by this guard so far (0 for a guard that does nothing).
    qint64 filesRead() const;
    // Bytes of the files it holds now.
    qint64 bytesHeld() const;

private:
    std::unique_ptr<runcache::Cache> m_cache;
};

// The first line (without CR LF) of the file whose joined key fields equal `key`, as
// findStoreLine finds it; from the run cache while a guard is open.
QByteArray findRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key);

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
