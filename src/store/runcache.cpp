#include "store/runcache.h"

#include "store/storefile_io.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace runcache {

// A line of a file, and the next line with the same key (-1: none).
struct LineRef {
    qsizetype off;
    qsizetype len;
    qsizetype next;
};

// The lines of each key, in file order, for one set of key fields. A file looked up once is
// searched line by line: the index is built at the second lookup of the same kind.
struct KeyIndex {
    KeyFields fields;
    int lineLen;
    int lookups = 0;
    QHash<QByteArray, qsizetype> first; // the key's first line in lines
    std::vector<LineRef> lines;
};

constexpr qsizetype kBlockSize = qsizetype(8) << 20;

// Full-size blocks of ended caches, kept for the next ones up to a few: fresh memory costs a page
// fault on each page first touched, far more than copying a file into it.
class SpareBlocks {
public:
    std::unique_ptr<char[]> take(qsizetype n)
    {
        if (n == kBlockSize) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_blocks.empty()) {
                std::unique_ptr<char[]> b = std::move(m_blocks.back());
                m_blocks.pop_back();
                return b;
            }
        }
        return std::unique_ptr<char[]>(new char[size_t(n)]);
    }
    void give(std::unique_ptr<char[]> b, qsizetype n)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (n == kBlockSize && m_blocks.size() < kKept)
            m_blocks.push_back(std::move(b));
    }
    static SpareBlocks& instance()
    {
        static auto* spare = new SpareBlocks; // never destroyed: blocks may end after static destructors
        return *spare;
    }

private:
    static constexpr size_t kKept = 8;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

// Memory holding the bytes of files one after another: a run's files live in a few large blocks,
// so that ending the run frees a few blocks rather than a buffer per file.
struct Block {
    explicit Block(qsizetype n) : bytes(SpareBlocks::instance().take(n)), size(n) {}
    ~Block() { SpareBlocks::instance().give(std::move(bytes), size); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    std::unique_ptr<char[]> bytes;
    qsizetype size;
    qsizetype used = 0;
    quint64 lastUse = 0; // of the most recently used of its files
};

struct CachedFile {
    std::shared_ptr<Block> block; // null for an empty file
    const char* data = "";
    qsizetype size = 0;
    QByteArray name; // the encoded path, to check the file on disk
    storeio::FileStamp stamp;
    std::vector<KeyIndex> indexes;

    // The index of these key fields, built at their second use; null at the first.
    const KeyIndex* index(const KeyFields& fields, int lineLen);
};

const KeyIndex* CachedFile::index(const KeyFields& fields, int lineLen)
{
    auto k = std::find_if(indexes.begin(), indexes.end(), [&](const KeyIndex& i) {
        return i.lineLen == lineLen && storeio::sameFields(i.fields, fields);
    });
    if (k == indexes.end())
        k = indexes.insert(indexes.end(), KeyIndex{fields, lineLen, 0, {}, {}});
    if (++k->lookups == 1)
        return nullptr;
    if (k->lookups == 2) {
        forEachLine(data, size, lineLen, [&](const char* p, qsizetype n) {
            k->lines.push_back(LineRef{p - data, n, -1});
            return true;
        });
        // From the last line back, so that each key ends up at its first line, chained onward.
        for (qsizetype i = qsizetype(k->lines.size()) - 1; i >= 0; --i) {
            LineRef& l = k->lines[size_t(i)];
            const QByteArray lk = storeio::lineKey(data + l.off, l.len, fields);
            const auto it = k->first.find(lk);
            if (it == k->first.end()) {
                k->first.insert(lk, i);
            } else {
                l.next = *it;
                *it = i;
            }
        }
    }
    return &*k;
}

class Cache {
public:
    // Blocks small against a small cap, so that the cap still holds files by their use.
    explicit Cache(qint64 maxBytes)
        : m_maxBytes(maxBytes), m_blockSize(std::clamp<qint64>(maxBytes / 32, 1, kBlockSize)),
          m_changes(storeChangeCount())
    {
    }

    std::shared_ptr<CachedFile> file(const QString& path)
    {
        dropAllIfStoreChanged();
        const auto it = m_files.constFind(path);
        if (it != m_files.cend()) {
            touch(**it);
            return *it;
        }
        auto f = std::make_shared<CachedFile>();
        f->name = QFile::encodeName(path);
        storeio::ScratchBuffer buf;
        storeio::readWhole(path, buf.bytes(), &f->stamp);
        ++filesRead;
        if (const qsizetype n = buf.bytes().size()) {
            char* at = place(n, f->block);
            std::memcpy(at, buf.bytes().constData(), size_t(n));
            f->data = at;
            f->size = n;
        }
        fileBytes += f->size;
        touch(*f);
        m_files.insert(path, f);
        dropBeyondCap(f->block.get());
        return f;
    }

    // Drops the files whose disk copy is no longer the one read (another program wrote it).
    void dropChangedOnDisk()
    {
        dropAllIfStoreChanged();
        for (auto it = m_files.begin(); it != m_files.end();) {
            if (storeio::fileStamp((*it)->name) == (*it)->stamp) {
                ++it;
            } else {
                fileBytes -= (*it)->size;
                it = m_files.erase(it);
                m_numbers.clear();
            }
        }
    }

    int number(const QByteArray& key, const std::function<int()>& compute)
    {
        dropAllIfStoreChanged();
        const auto it = m_numbers.constFind(key);
        if (it != m_numbers.cend())
            return *it;
        const int v = compute();
        m_numbers.insert(key, v);
        return v;
    }

    qint64 filesRead = 0;
    qint64 fileBytes = 0; // of the files held

private:
    void touch(const CachedFile& f)
    {
        if (f.block)
            f.block->lastUse = ++m_clock;
    }

    // This process wrote to the store: nothing held is known to be current.
    void dropAllIfStoreChanged()
    {
        const quint64 now = storeChangeCount();
        if (now == m_changes)
            return;
        m_changes = now;
        m_files.clear();
        m_numbers.clear();
        m_blocks.clear();
        m_current.reset();
        m_blockBytes = fileBytes = 0;
    }

    // Room for n bytes: in the current block, else in a new one (a file larger than a block
    // gets a block of its own).
    char* place(qsizetype n, std::shared_ptr<Block>& block)
    {
        if (n >= m_blockSize) {
            block = newBlock(n);
        } else {
            if (!m_current || m_current->size - m_current->used < n)
                m_current = newBlock(m_blockSize);
            block = m_current;
        }
        char* at = block->bytes.get() + block->used;
        block->used += n;
        return at;
    }

    std::shared_ptr<Block> newBlock(qsizetype n)
    {
        m_blocks.push_back(std::make_shared<Block>(n));
        m_blockBytes += n;
        return m_blocks.back();
    }

    // Blocks least recently used first, with their files; the block of the file just read stays.
    // A walk still holding a dropped file keeps its block until it ends.
    void dropBeyondCap(const Block* keep)
    {
        while (m_blockBytes > m_maxBytes) {
            auto oldest = m_blocks.end();
            for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
                if (it->get() != keep && (oldest == m_blocks.end() || (*it)->lastUse < (*oldest)->lastUse))
                    oldest = it;
            if (oldest == m_blocks.end())
                return;
            const Block* gone = oldest->get();
            for (auto it = m_files.begin(); it != m_files.end();) {
                if ((*it)->block.get() == gone) {
                    fileBytes -= (*it)->size;
                    it = m_files.erase(it);
                } else {
                    ++it;
                }
            }
            m_numbers.clear();
            if (m_current.get() == gone)
                m_current.reset();
            m_blockBytes -= gone->size;
            m_blocks.erase(oldest);
        }
    }

    QHash<QString, std::shared_ptr<CachedFile>> m_files;
    QHash<QByteArray, int> m_numbers; // worked out from the files held
    std::vector<std::shared_ptr<Block>> m_blocks;
    std::shared_ptr<Block> m_current; // the block new files go into
    qint64 m_blockBytes = 0;
    quint64 m_clock = 0;
    qint64 m_maxBytes;
    qint64 m_blockSize;
    quint64 m_changes; // storeChangeCount when the files held were read
};

namespace {
thread_local Cache* t_active = nullptr;
thread_local std::weak_ptr<Cache> t_kept;
} // namespace

} // namespace runcache

StoreCacheKeep::StoreCacheKeep() : m_cache(runcache::t_kept.lock())
{
    if (!m_cache) {
        m_cache = std::make_shared<runcache::Cache>(StoreRunCache::DefaultMaxBytes);
        runcache::t_kept = m_cache;
    }
}

StoreCacheKeep::~StoreCacheKeep() = default;

qint64 StoreCacheKeep::filesRead() const
{
    return m_cache->filesRead;
}

StoreRunCache::StoreRunCache(qint64 maxBytes)
{
    if (runcache::t_active)
        return;
    m_cache = std::make_shared<runcache::Cache>(maxBytes);
    runcache::t_active = m_cache.get();
}

StoreRunCache::StoreRunCache(const StoreCacheKeep& keep)
{
    if (runcache::t_active)
        return;
    m_cache = keep.m_cache;
    m_cache->dropChangedOnDisk();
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
    return m_cache ? m_cache->fileBytes : 0;
}

QByteArray findRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    runcache::Cache* cache = runcache::t_active;
    if (!cache)
        return findStoreLine(path, lineLen, fields, key);
    if (path.isEmpty())
        return QByteArray();
    const std::shared_ptr<runcache::CachedFile> f = cache->file(path);
    const runcache::KeyIndex* k = f->index(fields, lineLen);
    if (!k)
        return findLine(f->data, f->size, lineLen, fields, key);
    const auto it = k->first.constFind(key);
    if (it == k->first.cend())
        return QByteArray();
    const runcache::LineRef& l = k->lines[size_t(*it)];
    return QByteArray(f->data + l.off, l.len);
}

void forEachRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                    const std::function<bool(const char* line, qsizetype n)>& fn)
{
    runcache::Cache* cache = runcache::t_active;
    if (!cache || path.isEmpty()) {
        const StoreFileView file(path);
        forEachLine(file.data(), file.size(), lineLen,
                    [&](const char* p, qsizetype n) { return !keyEquals(p, n, fields, key) || fn(p, n); });
        return;
    }
    const std::shared_ptr<runcache::CachedFile> f = cache->file(path);
    const runcache::KeyIndex* k = f->index(fields, lineLen);
    if (!k) {
        forEachLine(f->data, f->size, lineLen,
                    [&](const char* p, qsizetype n) { return !keyEquals(p, n, fields, key) || fn(p, n); });
        return;
    }
    for (qsizetype i = k->first.value(key, -1); i >= 0;) {
        const runcache::LineRef& l = k->lines[size_t(i)];
        if (!fn(f->data + l.off, l.len))
            return;
        i = l.next;
    }
}

int runCachedNumber(const QByteArray& key, const std::function<int()>& compute)
{
    runcache::Cache* cache = runcache::t_active;
    return cache ? cache->number(key, compute) : compute();
}

RunFileBytes::RunFileBytes(const QString& path)
{
    if (path.isEmpty())
        return;
    if (runcache::Cache* cache = runcache::t_active) {
        m_cached = cache->file(path);
        m_data = m_cached->data;
        m_size = m_cached->size;
    } else {
        m_view.emplace(path);
        m_data = m_view->data();
        m_size = m_view->size();
    }
}

RunFileBytes::~RunFileBytes() = default;
