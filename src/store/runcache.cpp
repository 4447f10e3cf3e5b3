#include "store/runcache.h"

#include "platform/memory.h"
#include "platform/openfiles.h"
#include "platform/sysreason.h"
#include "store/progress.h"
#include "store/storefile_io.h"

#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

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

using LineFn = std::function<bool(const char* line, qsizetype n)>;

// Calls fn for the lines of data whose joined key fields equal `key` (the first alone unless `all`),
// in order, until it returns false: a file searched line by line.
void keyLines(const char* data, qsizetype size, int lineLen, const KeyFields& fields, const QByteArray& key, bool all,
              const LineFn& fn)
{
    forEachLine(data, size, lineLen,
                [&](const char* p, qsizetype n) { return !keyEquals(p, n, fields, key) || (fn(p, n) && all); });
}

// Where lines stand in a buffer (offset, length): a race's runners without a heap block.
using LinePlaces = QVarLengthArray<std::pair<qsizetype, qsizetype>, 32>;
// Lines of one key read in place in one read when they stand within this span (a race's runners).
constexpr qint64 kSpanBytes = 64 << 10;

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
    void clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.clear();
    }
    static SpareBlocks& instance()
    {
        // Never destroyed: blocks may end after static destructors. Given back with the heap's free
        // memory (a list closed).
        static auto* spare = [] {
            auto* s = new SpareBlocks;
            memory::addRelease([s] { s->clear(); });
            return s;
        }();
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

// The lines of a file by key, for one set of key fields: where each line stands, its length
// without CR LF, its key (the keys one after another in one array) and the next line of its key.
// Built from the file's bytes once; the bytes are not kept.
struct PlacedIndex {
    struct Line {
        qint64 off;
        qint32 len;
        qint32 keyAt; // in keys
        qint32 keyLen;
        qint32 next; // the next line of the key in lines, -1 for none
    };

    PlacedIndex(const KeyFields& f, int len, const char* data, qsizetype size);
    // The first line of the key, or null.
    const Line* find(QByteArrayView key) const;
    qint64 bytes() const
    {
        return qint64(lines.size() * sizeof(Line) + table.size() * sizeof(qint32)) + keys.size();
    }
    QByteArrayView keyOf(const Line& l) const { return QByteArrayView(keys.constData() + l.keyAt, l.keyLen); }

    KeyFields fields;
    int lineLen;
    std::vector<Line> lines; // in file order
    QByteArray keys;
    std::vector<qint32> table; // open addressing: 1 + the key's first line in lines, 0 for none
};

PlacedIndex::PlacedIndex(const KeyFields& f, int len, const char* data, qsizetype size) : fields(f), lineLen(len)
{
    lines.reserve(size_t(size / std::max(len, 1) + 1));
    forEachLine(data, size, len, [&](const char* p, qsizetype n) {
        lines.push_back(Line{p - data, qint32(n), 0, 0, -1});
        return true;
    });
    qsizetype width = 0;
    for (const Field& field : fields)
        width += field.width;
    keys.resize(qsizetype(lines.size()) * width);
    char* out = keys.data();
    for (Line& l : lines) {
        l.keyAt = qint32(out - keys.constData());
        for (const Field& field : fields) {
            qsizetype start;
            const qsizetype w = storeio::keyPart(field, l.len, start);
            std::memcpy(out, data + l.off + start, size_t(w));
            out += w;
        }
        l.keyLen = qint32(out - keys.constData()) - l.keyAt;
    }
    keys.resize(out - keys.constData());
    size_t n = 16;
    while (n < lines.size() * 2)
        n *= 2;
    table.assign(n, 0);
    // From the last line back, so that each key ends up at its first line, chained onward.
    for (qsizetype i = qsizetype(lines.size()) - 1; i >= 0; --i) {
        const QByteArrayView k = keyOf(lines[size_t(i)]);
        size_t s = qHash(k) & (n - 1);
        while (table[s] && keyOf(lines[size_t(table[s] - 1)]) != k)
            s = (s + 1) & (n - 1);
        lines[size_t(i)].next = table[s] - 1;
        table[s] = qint32(i + 1);
    }
}

const PlacedIndex::Line* PlacedIndex::find(QByteArrayView key) const
{
    const size_t mask = table.size() - 1;
    for (size_t s = qHash(key) & mask; table[s]; s = (s + 1) & mask) {
        const Line& l = lines[size_t(table[s] - 1)];
        if (keyOf(l) == key)
            return &l;
    }
    return nullptr;
}

// A file whose lines are read at their places: its key indexes, the stamp of the bytes they were
// built from, and the file kept open while it is among the most recently used.
struct PlacedFile {
    QByteArray name; // encoded path
    storeio::FileStamp stamp;
    std::vector<std::unique_ptr<PlacedIndex>> indexes;
    int fd = -1;
    std::list<PlacedFile*>::iterator openAt; // in Cache::m_openOrder while fd >= 0
    quint64 lastUse = 0;
    // The lines a kept cache read since its second guard, one after another, by their place in
    // the file: a card's next load asks the same lines again and finds them without a read. They
    // go with the indexes.
    QHash<qint64, qsizetype> kept; // where in keptLines
    QByteArray keptLines;

    PlacedFile() = default;
    PlacedFile(const PlacedFile&) = delete;
    PlacedFile& operator=(const PlacedFile&) = delete;
    ~PlacedFile()
    {
        if (fd >= 0)
            ::close(fd);
    }

    qint64 bytes() const
    {
        qint64 n = keptLines.size();
        for (const auto& i : indexes)
            n += i->bytes();
        return n;
    }
};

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

    bool holdsWhole(const QString& path)
    {
        dropAllIfStoreChanged();
        return m_files.contains(path);
    }

    // Calls fn for the lines of `key` in file order (the first alone unless `all`) until it returns
    // false, each read at its place through the file's key index.
    void inPlace(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key, bool all,
                 const LineFn& fn)
    {
        dropAllIfStoreChanged();
        storeio::ScratchBuffer buf;
        LinePlaces at; // the lines in buf
        for (bool again = false;; again = true) {
            PlacedFile& f = placedFile(path);
            const PlacedIndex& index = placedIndex(f, fields, lineLen);
            const PlacedIndex::Line* first = index.find(key);
            if (!first)
                return;
            if (readLines(f, index, *first, all, buf.bytes(), at)) {
                for (const auto& [off, n] : at)
                    if (!fn(buf.bytes().constData() + off, n))
                        return;
                return;
            }
            // Another program changed the file since it was indexed: indexed anew, once; a file
            // that changes under every read is read as without the cache.
            dropPlaced(path);
            if (again) {
                const StoreFileView file(path);
                keyLines(file.data(), file.size(), lineLen, fields, key, all, fn);
                return;
            }
        }
    }

    // A guard opens the kept cache: the files whose disk copy is no longer the one read (another
    // program wrote it) go.
    void openKept()
    {
        ++m_keptOpens;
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
        std::vector<QString> changed;
        for (const auto& [path, f] : m_placed)
            if (storeio::fileStamp(f->name) != f->stamp)
                changed.push_back(path);
        for (const QString& path : changed)
            dropPlaced(path);
        if (!changed.empty())
            m_numbers.clear();
    }

    int number(QByteArrayView key, const std::function<int()>& compute)
    {
        dropAllIfStoreChanged();
        const auto it = m_numbers.constFind(QByteArray::fromRawData(key.data(), key.size()));
        if (it != m_numbers.cend())
            return *it;
        const int v = compute();
        m_numbers.insert(key.toByteArray(), v);
        return v;
    }

    qint64 filesRead = 0;
    qint64 fileBytes = 0; // of the files held

private:
    PlacedFile& placedFile(const QString& path)
    {
        std::unique_ptr<PlacedFile>& f = m_placed[path];
        if (!f) {
            f = std::make_unique<PlacedFile>();
            f->name = QFile::encodeName(path);
        }
        f->lastUse = ++m_clock;
        return *f;
    }

    // The file's index of these key fields, built from one read of the file (into a reused
    // buffer) the first time they are asked. The same read indexes the file by every other set of
    // key fields asked of files of its line length so far (a day's runner file is asked for a
    // horse's line and for a race's lines).
    const PlacedIndex& placedIndex(PlacedFile& f, const KeyFields& fields, int lineLen)
    {
        const auto held = [&](const KeyFields& k) {
            return std::find_if(f.indexes.begin(), f.indexes.end(), [&](const auto& i) {
                return i->lineLen == lineLen && storeio::sameFields(i->fields, k);
            });
        };
        if (const auto i = held(fields); i != f.indexes.end())
            return **i;
        if (std::none_of(m_placedKinds.begin(), m_placedKinds.end(), [&](const auto& k) {
                return k.first == lineLen && storeio::sameFields(k.second, fields);
            }))
            m_placedKinds.emplace_back(lineLen, fields);
        // The file as it stands now, read through the descriptor that its lines are read from.
        closeFile(f);
        storeio::ScratchBuffer buf;
        QByteArray& bytes = buf.bytes();
        bytes.resize(0);
        if (openFile(f, true)) {
            bytes.resize(f.stamp.size);
            bytes.resize(readAt(f, bytes.data(), bytes.size(), 0));
        } else {
            stampAnew(f, storeio::FileStamp()); // missing: no line
        }
        ++filesRead;
        for (const auto& [len, k] : m_placedKinds)
            if (len == lineLen && held(k) == f.indexes.end()) {
                f.indexes.push_back(std::make_unique<PlacedIndex>(k, len, bytes.constData(), bytes.size()));
                m_placedBytes += f.indexes.back()->bytes();
            }
        dropPlacedBeyondCap(&f);
        return **held(fields);
    }

    // The lines of a key from the first on (the first alone unless `all`) into buf, their places
    // in buf into at: lines kept copied, lines that stand close together in one read. False when
    // the file is no longer the one indexed (a line read does not hold its key).
    bool readLines(PlacedFile& f, const PlacedIndex& index, const PlacedIndex::Line& first, bool all, QByteArray& buf,
                   LinePlaces& at)
    {
        buf.resize(0);
        at.clear();
        const auto next = [&](const PlacedIndex::Line* l) {
            return all && l->next >= 0 ? &index.lines[size_t(l->next)] : nullptr;
        };
        for (const PlacedIndex::Line* l = &first; l;) {
            if (const auto k = f.kept.constFind(l->off); k != f.kept.cend()) {
                at.emplace_back(buf.size(), l->len);
                buf.append(f.keptLines.constData() + *k, l->len);
                l = next(l);
                continue;
            }
            if (f.fd < 0 && !openFile(f, false))
                return false;
            m_openOrder.splice(m_openOrder.end(), m_openOrder, f.openAt);
            // This line and those of the key after it within one span, in one read.
            const PlacedIndex::Line* last = l;
            for (const PlacedIndex::Line* n = next(l); n && n->off + n->len - l->off <= kSpanBytes; n = next(n))
                last = n;
            const qsizetype base = buf.size();
            buf.resize(base + qsizetype(last->off + last->len - l->off));
            if (readAt(f, buf.data() + base, buf.size() - base, l->off) != buf.size() - base)
                return false;
            for (const PlacedIndex::Line* k = l; k != next(last); k = next(k)) {
                const qsizetype off = base + qsizetype(k->off - l->off);
                const QByteArrayView key = index.keyOf(*k);
                if (!keyEquals(buf.constData() + off, k->len, index.fields, QByteArray::fromRawData(key.data(), key.size())))
                    return false;
                at.emplace_back(off, k->len);
                if (m_keptOpens > 1 && !f.kept.contains(k->off)) {
                    f.kept.insert(k->off, f.keptLines.size());
                    f.keptLines.append(buf.constData() + off, k->len);
                    m_placedBytes += k->len;
                }
            }
            l = next(last);
        }
        return true;
    }

    // Bytes read from off on, n unless the file ends before.
    qsizetype readAt(PlacedFile& f, char* to, qsizetype n, qint64 off)
    {
        qsizetype got = 0;
        while (got < n) {
            const ssize_t r = ::pread(f.fd, to + got, size_t(n - got), off + got);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                fail(f, "読み込めません");
            if (r == 0)
                break;
            got += r;
        }
        return got;
    }

    // Opens the file to read its lines, among the files kept open. False for a missing file, and
    // for a file that no longer holds what it was indexed from, unless `fresh` (a file about to be
    // indexed takes the stamp it has now).
    bool openFile(PlacedFile& f, bool fresh)
    {
        const heldfolder::At at = heldfolder::at(f.name);
        const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return false;
            fail(f, "開けません");
        }
        storeio::countOpen();
        const storeio::FileStamp now = storeio::fileStamp(f.name);
        if (fresh)
            stampAnew(f, now);
        if (now != f.stamp) {
            ::close(fd);
            return false;
        }
        const int share = openfiles::share();
        while (!m_openOrder.empty() && int(m_openOrder.size()) >= share)
            closeFile(*m_openOrder.front());
        f.fd = fd;
        f.openAt = m_openOrder.insert(m_openOrder.end(), &f);
        return true;
    }

    // The file holds other bytes than its indexes were built from: they go.
    void stampAnew(PlacedFile& f, const storeio::FileStamp& stamp)
    {
        if (stamp == f.stamp)
            return;
        m_placedBytes -= f.bytes();
        f.indexes.clear();
        f.kept.clear();
        f.keptLines.clear();
        f.stamp = stamp;
    }

    // A disk or share that stopped answering is told as the data folder gone, not as this file's
    // reason.
    [[noreturn]] static void fail(const PlacedFile& f, const char* what)
    {
        const int err = errno;
        const QString path = QFile::decodeName(f.name);
        throw storeprogress::errorAt(path, err, QStringLiteral("%1（%2）").arg(QString::fromUtf8(what), sysReason(err)));
    }

    void closeFile(PlacedFile& f)
    {
        if (f.fd < 0)
            return;
        ::close(f.fd);
        f.fd = -1;
        m_openOrder.erase(f.openAt);
    }

    void dropPlaced(const QString& path)
    {
        const auto it = m_placed.find(path);
        if (it == m_placed.end())
            return;
        m_placedBytes -= it->second->bytes();
        closeFile(*it->second);
        m_placed.erase(it);
    }

    // Indexes least recently used first, beyond a quarter of the cap; the file just indexed stays.
    void dropPlacedBeyondCap(const PlacedFile* keep)
    {
        while (m_placedBytes > m_maxBytes / 4) {
            const QString* oldest = nullptr;
            quint64 use = 0;
            for (const auto& [path, f] : m_placed)
                if (f.get() != keep && (!oldest || f->lastUse < use)) {
                    oldest = &path;
                    use = f->lastUse;
                }
            if (!oldest)
                return;
            dropPlaced(QString(*oldest));
        }
    }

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
        m_openOrder.clear();
        m_placed.clear();
        m_placedBytes = 0;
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
    // Guards opened on the kept cache (the race cards'). From the second on (a reload, another
    // card) the lines read in place are kept: each load asks the same few hundred lines of a few
    // hundred files again, checked against the disk once, when its guard opens, not by a read
    // each. A card opened once and closed keeps none: their memory would only be given back.
    int m_keptOpens = 0;
    // Files whose lines are read at their places, and those of them open, least recently used first.
    std::unordered_map<QString, std::unique_ptr<PlacedFile>> m_placed;
    std::list<PlacedFile*> m_openOrder;
    qint64 m_placedBytes = 0;
    std::vector<std::pair<int, KeyFields>> m_placedKinds; // line lengths and key fields asked so far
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
    m_cache->openKept();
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

int StoreRunCache::keptOpenFiles()
{
    return openfiles::share();
}

qint64 StoreRunCache::bytesHeld() const
{
    return m_cache ? m_cache->fileBytes : 0;
}

namespace {

using runcache::LineFn;

// The lines of the key (the first alone unless `all`) in file order until fn returns false, from
// the file held whole by the cache.
void heldLines(runcache::Cache& cache, const QString& path, int lineLen, const KeyFields& fields,
               const QByteArray& key, bool all, const LineFn& fn)
{
    const std::shared_ptr<runcache::CachedFile> f = cache.file(path);
    const runcache::KeyIndex* k = f->index(fields, lineLen);
    if (!k) {
        runcache::keyLines(f->data, f->size, lineLen, fields, key, all, fn);
        return;
    }
    for (qsizetype i = k->first.value(key, -1); i >= 0;) {
        const runcache::LineRef& l = k->lines[size_t(i)];
        if (!fn(f->data + l.off, l.len) || !all)
            return;
        i = l.next;
    }
}

// The same read at their places, unless the file is held whole or a write session holds lines
// that are not on disk yet.
void runLines(runcache::Cache& cache, const QString& path, int lineLen, const KeyFields& fields,
              const QByteArray& key, bool all, const LineFn& fn)
{
    if (storeio::activeSession() || cache.holdsWhole(path))
        heldLines(cache, path, lineLen, fields, key, all, fn);
    else
        cache.inPlace(path, lineLen, fields, key, all, fn);
}

// The first line of the key through `lines` of the active cache, else read as without one.
QByteArray firstRunLine(decltype(&runLines) lines, const QString& path, int lineLen, const KeyFields& fields,
                        const QByteArray& key)
{
    runcache::Cache* cache = runcache::t_active;
    if (!cache)
        return findStoreLine(path, lineLen, fields, key);
    QByteArray found;
    if (!path.isEmpty())
        lines(*cache, path, lineLen, fields, key, false, [&](const char* p, qsizetype n) {
            found = QByteArray(p, n);
            return false;
        });
    return found;
}

} // namespace

QByteArray findRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    return firstRunLine(runLines, path, lineLen, fields, key);
}

QByteArray findHeldRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    return firstRunLine(heldLines, path, lineLen, fields, key);
}

void forEachRunLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                    const std::function<bool(const char* line, qsizetype n)>& fn)
{
    runcache::Cache* cache = runcache::t_active;
    if (!cache || path.isEmpty()) {
        const StoreFileView file(path);
        runcache::keyLines(file.data(), file.size(), lineLen, fields, key, true, fn);
        return;
    }
    runLines(*cache, path, lineLen, fields, key, true, fn);
}

int runCachedNumber(QByteArrayView key, const std::function<int()>& compute)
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
