#include "store/runcache.h"

#include "store/storefile_io.h"

#include <QHash>

#include <algorithm>

namespace runcache {

struct LineRef {
    qsizetype off;
    qsizetype len;
};

// The first line of each key, for one set of key fields. A file looked up once is searched
// line by line: the index is built at the second lookup of the same kind.
struct KeyIndex {
    KeyFields fields;
    int lineLen;
    int lookups = 0;
    QHash<QByteArray, LineRef> first;
};

struct CachedFile {
    QByteArray bytes;
    std::vector<KeyIndex> indexes;

    QByteArray find(const KeyFields& fields, int lineLen, const QByteArray& key);
};

namespace {

bool sameFields(const KeyFields& a, const KeyFields& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Field& x, const Field& y) { return x.pos == y.pos && x.width == y.width; });
}

} // namespace

QByteArray CachedFile::find(const KeyFields& fields, int lineLen, const QByteArray& key)
{
    auto k = std::find_if(indexes.begin(), indexes.end(),
                          [&](const KeyIndex& i) { return i.lineLen == lineLen && sameFields(i.fields, fields); });
    if (k == indexes.end())
        k = indexes.insert(indexes.end(), KeyIndex{fields, lineLen, 0, {}});
    if (++k->lookups == 1)
        return findLine(bytes.constData(), bytes.size(), lineLen, fields, key);
    if (k->lookups == 2) {
        const char* base = bytes.constData();
        forEachLine(base, bytes.size(), lineLen, [&](const char* p, qsizetype n) {
            const QByteArray lk = storeio::lineKey(p, n, fields);
            if (!k->first.contains(lk))
                k->first.insert(lk, LineRef{p - base, n});
            return true;
        });
    }
    const auto it = k->first.constFind(key);
    return it == k->first.cend() ? QByteArray() : bytes.mid(it->off, it->len);
}

class Cache {
public:
    explicit Cache(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    std::shared_ptr<CachedFile> file(const QString& path)
    {
        auto it = m_files.find(path);
        if (it != m_files.end()) {
            it->lastUse = ++m_clock;
            return it->file;
        }
        auto f = std::make_shared<CachedFile>();
        f->bytes = readStoreFile(path);
        ++filesRead;
        bytesHeld += f->bytes.size();
        m_files.insert(path, Slot{f, ++m_clock});
        dropBeyondCap();
        return f;
    }

    qint64 filesRead = 0;
    qint64 bytesHeld = 0;

private:
    struct Slot {
        std::shared_ptr<CachedFile> file;
        quint64 lastUse;
    };

    // Least recently used first; the file just read stays. A walk still holding a dropped file
    // keeps its bytes until it ends.
    void dropBeyondCap()
    {
        while (bytesHeld > m_maxBytes && m_files.size() > 1) {
            auto oldest = m_files.begin();
            for (auto it = m_files.begin(); it != m_files.end(); ++it) {
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            }
            bytesHeld -= oldest->file->bytes.size();
            m_files.erase(oldest);
        }
    }

    QHash<QString, Slot> m_files;
    quint64 m_clock = 0;
    qint64 m_maxBytes;
};

namespace {
thread_local Cache* t_active = nullptr;
}

} // namespace runcache

StoreRunCache::StoreRunCache(qint64 maxBytes)
{
    if (runcache::t_active)
        return;
    m_cache = std::make_unique<runcache::Cache>(maxBytes);
    runcache::t_active = m_cache.get();
}

StoreRunCache::~StoreRunCache()
{
    if (m_cache)
        runcache::t_active = nullptr;
}

qint64 StoreRunCache::filesRead() const
{
    return m_cache ? m_cache->filesRead : 0;
}

qint64 StoreRunCache::bytesHeld() const
{
    return m_cache ? m_cache->bytesHeld : 0;
}

QByteArray findRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    runcache::Cache* cache = runcache::t_active;
    if (!cache)
        return findStoreLine(path, lineLen, fields, key);
    if (path.isEmpty())
        return QByteArray();
    return cache->file(path)->find(fields, lineLen, key);
}

RunFileBytes::RunFileBytes(const QString& path)
{
    if (path.isEmpty())
        return;
    if (runcache::Cache* cache = runcache::t_active) {
        m_cached = cache->file(path);
        m_data = m_cached->bytes.constData();
        m_size = m_cached->bytes.size();
    } else {
        m_view.emplace(path);
        m_data = m_view->data();
        m_size = m_view->size();
    }
}

RunFileBytes::~RunFileBytes() = default;
