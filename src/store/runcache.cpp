#include "store/runcache.h"

#include <QHash>

#include <algorithm>

namespace runcache {

struct LineRef {
    qsizetype off;
    qsizetype len;
};

// The first line of each key, for one set of key fields.
struct KeyIndex {
    KeyFields fields;
    int lineLen;
    QHash<QByteArray, LineRef> first;
};

struct CachedFile {
    QByteArray bytes;
    std::vector<KeyIndex> indexes;

    const KeyIndex& index(const KeyFields& fields, int lineLen);
};

namespace {

bool sameFields(const KeyFields& a, const KeyFields& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Field& x, const Field& y) { return x.pos == y.pos && x.width == y.width; });
}

// The key fields of a line joined, each cut at the line's end as keyEquals cuts them: two lines
// have equal keys exactly when keyEquals would match both to the same key.
QByteArray lineKey(const char* p, qsizetype n, const KeyFields& fields)
{
    QByteArray key;
    for (const Field& f : fields) {
        const qsizetype start = f.pos - 1;
        if (start < n)
            key.append(p + start, qMin<qsizetype>(f.width, n - start));
    }
    return key;
}

} // namespace

const KeyIndex& CachedFile::index(const KeyFields& fields, int lineLen)
{
    for (const KeyIndex& k : indexes) {
        if (k.lineLen == lineLen && sameFields(k.fields, fields))
            return k;
    }
    KeyIndex k{fields, lineLen, {}};
    const char* base = bytes.constData();
    forEachLine(base, bytes.size(), lineLen, [&](const char* p, qsizetype n) {
        const QByteArray key = lineKey(p, n, fields);
        if (!k.first.contains(key))
            k.first.insert(key, LineRef{p - base, n});
        return true;
    });
    indexes.push_back(std::move(k));
    return indexes.back();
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
    const std::shared_ptr<runcache::CachedFile> f = cache->file(path);
    const runcache::KeyIndex& index = f->index(fields, lineLen);
    const auto it = index.first.constFind(key);
    return it == index.first.cend() ? QByteArray() : f->bytes.mid(it->off, it->len);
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
