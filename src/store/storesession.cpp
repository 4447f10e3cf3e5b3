#include "store/storesession.h"

#include "platform/openfiles.h"
#include "store/storefile_io.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <optional>
#include <vector>

namespace storeio {

namespace {
thread_local Session* t_active = nullptr;
std::atomic<bool> g_enabled{true};
std::atomic<int> g_maxFiles{StoreWriteSession::DefaultFiles};
std::atomic<qint64> g_maxBytes{StoreWriteSession::DefaultMaxBytes};

// True when every byte of `fields` lies inside one of `key`: lines with one key then agree on them.
bool covered(const KeyFields& fields, const KeyFields& key)
{
    for (const Field& f : fields) {
        for (int p = f.pos; p < f.pos + f.width; ++p) {
            bool in = false;
            for (const Field& k : key)
                in = in || (p >= k.pos && p < k.pos + k.width);
            if (!in)
                return false;
        }
    }
    return true;
}

// FNV-1a, continued over each piece of a key.
quint64 hashOn(quint64 h, const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 1099511628211ull;
    }
    return h;
}
constexpr quint64 kHashStart = 14695981039346656037ull;

} // namespace

// The offset of the first whole line of each key, for one set of key fields: an open-addressing
// table of line offsets whose keys are compared in the held bytes, so no key is copied per line.
// Not file-local: the session, which the header names, holds these.
class LineIndex {
public:
    explicit LineIndex(const KeyFields& f) : fields(f) {}

    void build(const char* data, qint64 end, int lineLen)
    {
        m_slots.assign(slotsFor(end / lineLen), 0);
        m_count = 0;
        for (qint64 off = 0; off + lineLen <= end; off += lineLen)
            add(data, lineLen, off);
    }
    // Adds the line at off unless its key is there already (the first line wins).
    void add(const char* data, int lineLen, qint64 off)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow(data, lineLen);
        const char* line = data + off;
        size_t i = lineHash(line, lineLen - 2) & (m_slots.size() - 1);
        for (; m_slots[i] != 0; i = (i + 1) & (m_slots.size() - 1)) {
            if (sameKey(data + m_slots[i] - 1, line, lineLen - 2))
                return;
        }
        m_slots[i] = off + 1;
        ++m_count;
    }
    // The offset of the first line whose key equals that of `line` (lineLen bytes), or -1.
    qint64 findLine(const char* data, int lineLen, const char* line) const
    {
        return probe(lineHash(line, lineLen - 2), [&](const char* stored) { return sameKey(stored, line, lineLen - 2); },
                     data);
    }
    // The offset of the first line whose joined key fields equal key, or -1.
    qint64 findKey(const char* data, int lineLen, const QByteArray& key) const
    {
        return probe(hashOn(kHashStart, key.constData(), key.size()),
                     [&](const char* stored) { return keyEquals(stored, lineLen - 2, fields, key); }, data);
    }
    qint64 weight() const { return qint64(m_slots.size() * sizeof(qint64)); }

    KeyFields fields;

private:
    static size_t slotsFor(qint64 lines)
    {
        size_t n = 16;
        while (n < size_t(2 * lines + 2))
            n *= 2;
        return n;
    }
    quint64 lineHash(const char* line, qsizetype n) const
    {
        quint64 h = kHashStart;
        for (const Field& f : fields) {
            qsizetype start;
            const qsizetype w = keyPart(f, n, start);
            h = hashOn(h, line + start, w);
        }
        return h;
    }
    bool sameKey(const char* a, const char* b, qsizetype n) const
    {
        for (const Field& f : fields) {
            qsizetype start;
            const qsizetype w = keyPart(f, n, start);
            if (std::memcmp(a + start, b + start, static_cast<size_t>(w)) != 0)
                return false;
        }
        return true;
    }
    template <class Eq>
    qint64 probe(quint64 h, Eq&& eq, const char* data) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = h & (m_slots.size() - 1); m_slots[i] != 0; i = (i + 1) & (m_slots.size() - 1)) {
            if (eq(data + m_slots[i] - 1))
                return m_slots[i] - 1;
        }
        return -1;
    }
    void grow(const char* data, int lineLen)
    {
        std::vector<qint64> old = std::move(m_slots);
        m_slots.assign(qMax<size_t>(16, old.size() * 2), 0);
        for (const qint64 s : old) {
            if (s == 0)
                continue;
            size_t i = lineHash(data + s - 1, lineLen - 2) & (m_slots.size() - 1);
            while (m_slots[i] != 0)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = s;
        }
    }

    std::vector<qint64> m_slots; // line offset + 1; 0 for an empty slot
    size_t m_count = 0;
};

// The files a session holds, most recently used first. A file's bytes are read once when it is
// taken; its lines are checked once for each line length asked for; each set of key fields asked
// for gets an index of the whole lines, kept up to date by the session's writes.
//
// A held file keeps its descriptor, and with it its lock, while the session may keep that many
// open; past that the least recently used ones give theirs up and stay held in memory. One the
// run has not changed is checked at its next use and read again when another program wrote it
// meanwhile. One the run has changed is used as it is held (a check at each use would cost more
// than the run's own work on the horses' index files it comes back to all the time) and opened
// again to be written back: when another program wrote it meanwhile, that is a write error, and
// the other program's lines stay.
class Session {
public:
    Session(StoreWriteSession::RepairNotice notice, int maxFiles, qint64 maxBytes, int maxDescriptors)
        : m_notice(std::move(notice)), m_max(size_t(qMax(1, maxFiles))), m_maxBytes(maxBytes),
          m_maxOpen(size_t(qMax(1, maxDescriptors)))
    {
    }
    ~Session() { closeAll(false); }

    WriteResult write(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge);
    bool find(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key, QByteArray& found);
    void patch(const QString& path, int lineLen, const PatchFn& fn);
    bool read(const QString& path, QByteArray& buf) const;
    // Writes back every file and hands them to the disk: the ticket of that sync (see
    // storeio::startSync).
    quint64 writeBackAll();
    // Writes back and lets go of every file; with report, throws the first failure.
    void closeAll(bool report);
    void notice(const QString& path)
    {
        if (m_notice)
            m_notice(path);
        else
            qWarning("store file rewritten without its broken lines: %s", qPrintable(path));
    }
    int heldFiles() const { return int(m_files.size()); }
    int openDescriptors() const { return int(m_open.size()); }
    qint64 bytesHeld() const { return m_bytes; }

private:
    struct Held {
        Held(const QString& path, bool create, int waitMs) : file(path, create, waitMs) {}
        LockedFile file;
        QByteArray bytes;           // the file's bytes as the run leaves them
        qint64 clean = 0;           // bytes before it are the file's bytes on disk
        int lineLen = 0;            // the line length its lines were checked for
        qint64 whole = 0;           // end of the whole lines from its start
        bool brokenInside = false;  // whole lines follow broken bytes
        bool repaired = false;      // broken bytes dropped: named once written back
        std::vector<LineIndex> indexes;
        qint64 weight = 0;          // bytes counted against the cap
        std::list<Held*>::iterator openAt; // its place among the open files, while open
        bool dirty() const { return clean < bytes.size() || file.size() != bytes.size(); }
        // A line the file holds on disk changed: its write-back replaces the file whole.
        bool rewrites() const { return file.size() - clean >= qMax(1, lineLen); }
    };
    using Files = std::list<Held>;

    // waitMs: how long a lock another program holds is waited for (see LockedFile).
    Files::iterator take(const QString& path, bool create, int waitMs = LockedFile::kHeldWait);
    // After a use of `used`: its weight counted again, then files written back and let go while
    // the caps are passed (never `used`).
    void settle(Files::iterator used);
    Files::iterator toLetGo(Files::iterator used);
    void let(Files::iterator it);
    // Lets go of a file without writing it back.
    void forget(Files::iterator it);
    // Releases descriptors until one more may be opened: those of files the run changed first,
    // else the least recently used.
    void roomToOpen();
    void opened(Held& f) { f.openAt = m_open.insert(m_open.end(), &f); }
    QByteArray spareFor(qint64 size);
    // Writes back a file the run changed; given a batch, one replaced whole is only written
    // beside it and added to the batch (true), for writeBackFiles to put in place.
    bool writeBack(Held& f, std::vector<Held*>* batch = nullptr);
    void written(Held& f);
    // Writes back every file the run changed; the first failure, after trying the others.
    std::optional<StoreError> writeBackFiles();
    void check(Held& f, int len);
    void readyForWrite(Held& f);
    LineIndex& index(Held& f, const KeyFields& fields);
    void append(Held& f, const QByteArray& line);
    void changed(Held& f, qint64 off) { f.clean = qMin(f.clean, off); }

    StoreWriteSession::RepairNotice m_notice;
    size_t m_max;
    qint64 m_maxBytes;
    size_t m_maxOpen;
    qint64 m_bytes = 0;
    Files m_files;
    std::list<Held*> m_open; // held files with their descriptor, least recently used first
    QHash<QString, Files::iterator> m_byPath;
    // Buffers of files let go, for the next files taken: a new buffer of that size would be fresh
    // pages of memory, each faulted in as it is first written. At most kSpareBuffers of at most
    // kSpareMaxBytes each, beside the cap.
    std::vector<QByteArray> m_spare;
    QByteArray m_merged; // a writer's line handed to its merge, reused
    // Folders of files replaced whole: synced once each when the run writes back or ends, not
    // once a file.
    RenamedFolders m_renamed;
};

namespace {
constexpr size_t kSpareBuffers = 8;
constexpr qsizetype kSpareMaxBytes = qsizetype(4) << 20;
// A spare buffer is taken for a file when it holds at most twice the file and this much more.
constexpr qsizetype kSpareRoom = qsizetype(64) << 10;
}

// A buffer for a file of `size` bytes: the smallest spare that holds it, unless that one is far
// larger; else a new one of the file's size. The cap counts a held file by its buffer, so a file
// in a buffer much larger than itself would crowd out others that the run needs again.
QByteArray Session::spareFor(qint64 size)
{
    auto best = m_spare.end();
    for (auto it = m_spare.begin(); it != m_spare.end(); ++it) {
        if (it->capacity() >= size && it->capacity() <= 2 * size + kSpareRoom
            && (best == m_spare.end() || it->capacity() < best->capacity()))
            best = it;
    }
    QByteArray b;
    if (best == m_spare.end()) {
        b.reserve(size); // a resize alone would round the buffer up to a power of two
        return b;
    }
    b = std::move(*best);
    m_spare.erase(best);
    return b;
}

Session::Files::iterator Session::take(const QString& path, bool create, int waitMs)
{
    const auto hit = m_byPath.constFind(path);
    if (hit != m_byPath.constEnd()) {
        const Files::iterator it = *hit;
        bool current = true;
        if (it->file.isOpen())
            m_open.splice(m_open.end(), m_open, it->openAt); // now the most recently used
        else if (!it->dirty())
            current = it->file.unchanged();
        if (current) {
            m_files.splice(m_files.begin(), m_files, it);
            return it;
        }
        forget(it); // another program wrote it since its descriptor was released: read again
    }
    roomToOpen();
    m_files.emplace_front(path, create, waitMs);
    Held& f = m_files.front();
    if (!f.file.isOpen()) {
        m_files.pop_front();
        return m_files.end();
    }
    opened(f);
    f.bytes = spareFor(f.file.size());
    try {
        f.file.readAll(f.bytes);
    } catch (...) {
        m_open.erase(f.openAt);
        m_files.pop_front();
        throw;
    }
    f.clean = f.bytes.size();
    m_byPath.insert(path, m_files.begin());
    return m_files.begin();
}

void Session::settle(Files::iterator used)
{
    qint64 w = used->bytes.capacity();
    for (const LineIndex& i : used->indexes)
        w += i.weight();
    m_bytes += w - used->weight;
    used->weight = w;
    while (m_files.size() > 1 && (m_files.size() > m_max || m_bytes > m_maxBytes))
        let(toLetGo(used));
}

// The least recently used file whose write-back rewrites nothing (one only read, or only grown by
// appends: a finished race day's files, a past day's odds), while files that a write-back would
// replace whole take at most three quarters of the caps: those are files read again and changed
// since, such as the horses' index files that every race day touches, and letting one go would
// rewrite it again on its next day. Past that share, the least recently used file.
Session::Files::iterator Session::toLetGo(Files::iterator used)
{
    qint64 rewriteBytes = 0;
    size_t rewriteFiles = 0;
    auto cheap = m_files.end();
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->rewrites()) {
            rewriteBytes += it->weight;
            ++rewriteFiles;
        } else if (it != used) {
            cheap = it;
        }
    }
    if (cheap != m_files.end() && 4 * rewriteBytes <= 3 * m_maxBytes && 4 * rewriteFiles <= 3 * m_max)
        return cheap;
    return std::prev(m_files.end());
}

void Session::let(Files::iterator it)
{
    std::optional<StoreError> failed;
    try {
        writeBack(*it);
    } catch (const StoreError& e) {
        failed = e;
    }
    forget(it);
    if (failed)
        throw *failed;
}

void Session::forget(Files::iterator it)
{
    m_bytes -= it->weight;
    if (m_spare.size() < kSpareBuffers && it->bytes.capacity() <= kSpareMaxBytes) {
        m_spare.push_back(std::move(it->bytes));
        m_spare.back().resize(0);
    }
    if (it->file.isOpen())
        m_open.erase(it->openAt);
    m_byPath.remove(it->file.path());
    m_files.erase(it);
}

void Session::roomToOpen()
{
    while (m_open.size() >= m_maxOpen) {
        // A file the run changed first: it needs no descriptor until it is written back, while
        // one without is checked at each use.
        auto it = std::find_if(m_open.begin(), m_open.end(), [](const Held* f) { return f->dirty(); });
        if (it == m_open.end())
            it = m_open.begin();
        (*it)->file.release();
        m_open.erase(it);
    }
}

bool Session::writeBack(Held& f, std::vector<Held*>* batch)
{
    if (!f.dirty())
        return false;
    if (!f.file.isOpen()) {
        roomToOpen();
        if (!f.file.reopen())
            throw StoreError(f.file.path(), QStringLiteral("書き込めません（ほかのプログラムが変更しました）"));
        opened(f);
    }
    if (f.rewrites()) {
        // A line the file holds changes: the file is replaced whole.
        if (batch) {
            f.file.writeReplacement(f.bytes);
            batch->push_back(&f);
            return true;
        }
        f.file.replaceWith(f.bytes, &m_renamed);
    } else {
        // Lines appended (over a torn last line): what a kill leaves is at most a torn last line.
        if (f.bytes.size() > f.clean)
            f.file.writeAt(f.bytes.constData() + f.clean, f.bytes.size() - f.clean, f.clean);
        if (f.file.size() > f.bytes.size())
            f.file.cut(f.bytes.size());
    }
    written(f);
    return false;
}

void Session::written(Held& f)
{
    f.clean = f.bytes.size();
    if (f.repaired) {
        f.repaired = false;
        notice(f.file.path());
    }
}

std::optional<StoreError> Session::writeBackFiles()
{
    std::optional<StoreError> failed;
    const auto attempt = [&failed](const auto& step) {
        try {
            step();
        } catch (const StoreError& e) {
            if (!failed)
                failed = e;
        }
    };
    // The files replaced whole go in batches: their new files written, one sync of each file
    // system where that reaches the disk (a sync of each new file elsewhere), then the renames.
    // A batch holds a second descriptor for each of its files, so it is put in place before it
    // grows past half the descriptors the session keeps, and before a file is opened again
    // (which may release a descriptor of the batch's).
    std::vector<Held*> batch;
    const auto putInPlace = [&] {
        std::map<quint64, std::pair<bool, int>> local; // by device: one sync of it whole, and its errno
        std::vector<int> syncErr;
        for (Held* f : batch) {
            auto [at, first] = local.try_emplace(f->file.device());
            if (first && (at->second.first = f->file.replacementOnLocalDisk()))
                at->second.second = f->file.syncReplacement(true);
            syncErr.push_back(at->second.first ? at->second.second : f->file.syncReplacement(false));
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            attempt([&] {
                batch[i]->file.putReplacementInPlace(syncErr[i], &m_renamed);
                written(*batch[i]);
            });
        }
        batch.clear();
    };
    const size_t maxBatch = std::max<size_t>(1, m_maxOpen / 2);
    for (Held& f : m_files) {
        if (!f.file.isOpen() && f.dirty())
            putInPlace();
        attempt([&] { writeBack(f, &batch); });
        if (batch.size() >= maxBatch)
            putInPlace();
    }
    putInPlace();
    return failed;
}

quint64 Session::writeBackAll()
{
    std::optional<StoreError> failed = writeBackFiles();
    // The lines on the disk, then the renames of files replaced whole: then a record of how far
    // the run got may claim them.
    quint64 ticket = 0;
    try {
        ticket = startSync(&m_renamed);
    } catch (const StoreError& e) {
        if (!failed)
            failed = e;
    }
    if (failed)
        throw *failed;
    return ticket;
}

void Session::closeAll(bool report)
{
    std::optional<StoreError> failed;
    const auto noted = [&](const StoreError& e) {
        if (!report)
            qWarning("%s", e.what());
        else if (!failed)
            failed = e;
    };
    if (std::optional<StoreError> e = writeBackFiles())
        noted(*e);
    while (!m_files.empty()) {
        try {
            let(std::prev(m_files.end()));
        } catch (const StoreError& e) {
            noted(e);
        }
    }
    try {
        m_renamed.sync();
    } catch (const StoreError& e) {
        noted(e);
    }
    if (failed)
        throw *failed;
}

void Session::check(Held& f, int len)
{
    if (f.lineLen == len)
        return;
    f.indexes.clear();
    f.lineLen = len;
    f.whole = wholePrefix(f.bytes.constData(), f.bytes.size(), len);
    f.brokenInside = f.whole != f.bytes.size()
        && !keepWholeLines(f.bytes.constData() + f.whole, f.bytes.size() - f.whole, len).isEmpty();
}

void Session::readyForWrite(Held& f)
{
    if (f.whole == f.bytes.size())
        return;
    if (f.brokenInside) {
        const QByteArray rest = keepWholeLines(f.bytes.constData() + f.whole, f.bytes.size() - f.whole, f.lineLen);
        f.bytes.resize(f.whole);
        f.bytes.append(rest);
        f.indexes.clear();
        f.brokenInside = false;
        f.repaired = true;
    } else {
        // A torn last line, cut once.
        f.repaired = f.repaired || f.bytes.size() - f.whole >= f.lineLen;
        f.bytes.resize(f.whole);
    }
    changed(f, f.whole);
    f.whole = f.bytes.size();
}

LineIndex& Session::index(Held& f, const KeyFields& fields)
{
    for (LineIndex& i : f.indexes) {
        if (sameFields(i.fields, fields))
            return i;
    }
    f.indexes.emplace_back(fields);
    f.indexes.back().build(f.bytes.constData(), f.whole, f.lineLen);
    return f.indexes.back();
}

void Session::append(Held& f, const QByteArray& line)
{
    const qint64 off = f.bytes.size();
    f.bytes.append(line);
    f.whole = f.bytes.size();
    for (LineIndex& i : f.indexes)
        i.add(f.bytes.constData(), f.lineLen, off);
}

WriteResult Session::write(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge)
{
    const Files::iterator it = take(path, true);
    Held& f = *it;
    check(f, line.size());
    readyForWrite(f);
    WriteResult result = WriteResult::Replaced;
    if (f.bytes.isEmpty()) {
        append(f, line);
        result = WriteResult::Created;
    } else if (const qint64 off = index(f, key).findLine(f.bytes.constData(), f.lineLen, line.constData()); off < 0) {
        append(f, line);
        result = WriteResult::Appended;
    } else {
        const QByteArray* put = &line;
        if (merge) {
            m_merged.resize(line.size());
            std::memcpy(m_merged.data(), line.constData(), size_t(line.size()));
            put = &m_merged;
            if (!merge(f.bytes.constData() + off, m_merged))
                result = WriteResult::Kept;
        }
        char* stored = f.bytes.data() + off;
        if (result == WriteResult::Replaced && std::memcmp(stored, put->constData(), size_t(line.size())) != 0) {
            std::memcpy(stored, put->constData(), size_t(line.size()));
            changed(f, off);
            // Indexes of fields the writer's key does not hold may have changed: built again when asked.
            std::erase_if(f.indexes, [&key](const LineIndex& i) { return !covered(i.fields, key); });
        }
    }
    settle(it);
    return result;
}

bool Session::find(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key, QByteArray& found)
{
    found.clear();
    Files::iterator it;
    try {
        // A lookup never waits: the lock's wait is for writes, which must not lose a line.
        it = take(path, false, 0);
    } catch (const StoreError&) {
        return false; // held by another writer or not readable here: read as without a session
    }
    if (it == m_files.end())
        return true;
    Held& f = *it;
    check(f, lineLen);
    const bool served = !f.brokenInside;
    if (served) {
        const qint64 off = index(f, fields).findKey(f.bytes.constData(), lineLen, key);
        if (off >= 0)
            found = QByteArray(f.bytes.constData() + off, lineLen - 2);
    }
    settle(it);
    return served;
}

void Session::patch(const QString& path, int lineLen, const PatchFn& fn)
{
    const Files::iterator it = take(path, false);
    if (it == m_files.end())
        return;
    Held& f = *it;
    check(f, lineLen);
    if (f.brokenInside)
        readyForWrite(f); // a torn last line stays: nothing is appended
    // Patched fields may be key fields of an index: built again when asked.
    if (patchLines(f.bytes, f.whole, lineLen, fn, [this, &f](qint64 off, const QByteArray&) { changed(f, off); }))
        f.indexes.clear();
    settle(it);
}

bool Session::read(const QString& path, QByteArray& buf) const
{
    const auto hit = m_byPath.constFind(path);
    if (hit == m_byPath.constEnd())
        return false;
    // A file that another program wrote since it was released is read from disk (and again by its
    // next use).
    if (const Held& f = **hit; !f.file.isOpen() && !f.dirty() && !f.file.unchanged())
        return false;
    const QByteArray& bytes = (*hit)->bytes;
    buf.resize(bytes.size());
    std::memcpy(buf.data(), bytes.constData(), size_t(bytes.size()));
    return true;
}

Session* activeSession()
{
    return t_active;
}

WriteResult sessionWrite(Session& s, const QString& path, const QByteArray& line, const KeyFields& key,
                         const MergeFn& merge)
{
    return s.write(path, line, key, merge);
}

void sessionPatch(Session& s, const QString& path, int lineLen, const PatchFn& patch)
{
    s.patch(path, lineLen, patch);
}

bool sessionFind(Session& s, const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                 QByteArray& found)
{
    return s.find(path, lineLen, fields, key, found);
}

bool sessionRead(Session& s, const QString& path, QByteArray& buf)
{
    return s.read(path, buf);
}

void noticeRepair(const QString& path)
{
    if (t_active)
        t_active->notice(path);
    else
        qWarning("store file rewritten without its broken lines: %s", qPrintable(path));
}

} // namespace storeio

StoreWriteSession::StoreWriteSession(RepairNotice notice, int maxFiles, qint64 maxBytes, int maxDescriptors)
{
    if (!storeio::g_enabled.load() || storeio::t_active)
        return;
    const int share = openfiles::share();
    m_session = std::make_unique<storeio::Session>(
        std::move(notice), maxFiles > 0 ? maxFiles : storeio::g_maxFiles.load(),
        maxBytes > 0 ? maxBytes : storeio::g_maxBytes.load(), maxDescriptors > 0 ? std::min(maxDescriptors, share) : share);
    storeio::t_active = m_session.get();
}

StoreWriteSession::~StoreWriteSession()
{
    if (!m_session)
        return;
    m_session.reset();
    storeio::t_active = nullptr;
}

void StoreWriteSession::finish()
{
    if (m_session)
        m_session->closeAll(true);
}

int StoreWriteSession::heldFiles() const
{
    return m_session ? m_session->heldFiles() : 0;
}

int StoreWriteSession::openDescriptors() const
{
    return m_session ? m_session->openDescriptors() : 0;
}

qint64 StoreWriteSession::bytesHeld() const
{
    return m_session ? m_session->bytesHeld() : 0;
}

void StoreWriteSession::writeBackActive()
{
    writeBackStart();
    storeio::finishSync();
}

quint64 StoreWriteSession::writeBackStart()
{
    return storeio::t_active ? storeio::t_active->writeBackAll() : storeio::startSync(nullptr);
}

std::optional<bool> StoreWriteSession::synced(quint64 ticket)
{
    return storeio::syncOutcome(ticket);
}

void StoreWriteSession::settle()
{
    storeio::finishSync();
}

void StoreWriteSession::configure(bool enabled, int maxFiles, qint64 maxBytes, qint64 earlySyncBytes)
{
    storeio::setEarlySyncBytes(earlySyncBytes > 0 ? earlySyncBytes : storeio::kDefaultEarlySyncBytes);
    storeio::g_enabled.store(enabled);
    storeio::g_maxFiles.store(qMax(1, maxFiles));
    storeio::g_maxBytes.store(qMax<qint64>(1, maxBytes));
}
