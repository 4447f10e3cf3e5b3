#include "store/storesession.h"

#include "store/storefile_io.h"

#include <QDebug>
#include <QHash>

#include <atomic>
#include <list>

namespace storeio {

namespace {
thread_local Session* t_active = nullptr;
std::atomic<bool> g_enabled{true};
std::atomic<int> g_maxOpen{StoreWriteSession::DefaultOpenFiles};

bool sameFields(const KeyFields& a, const KeyFields& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].pos != b[i].pos || a[i].width != b[i].width)
            return false;
    }
    return true;
}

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
} // namespace

// The files a session holds, most recently used first. Each file's lines are checked once when
// it is opened for a line length; each set of key fields asked for gets an index of the file's
// whole lines (key -> offset of the first line with it), kept up to date by the session's writes.
class Session {
public:
    Session(StoreWriteSession::RepairNotice notice, int maxOpen) : m_notice(std::move(notice)), m_max(qMax(1, maxOpen)) {}

    WriteResult write(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge);
    bool find(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key, QByteArray& found);
    void patch(const QString& path, int lineLen,
               const std::function<LinePatch(const char* stored, QByteArray& line)>& fn);
    void notice(const QString& path)
    {
        if (m_notice)
            m_notice(path);
        else
            qWarning("store file rewritten without its broken lines: %s", qPrintable(path));
    }
    int openFiles() const { return int(m_files.size()); }

private:
    struct KeyIndex {
        KeyFields fields;
        QHash<QByteArray, qint64> first;
    };
    struct OpenFile {
        OpenFile(const QString& path, bool create) : file(path, create) {}
        LockedFile file;
        int lineLen = 0;            // the line length its lines were checked for
        qint64 whole = 0;           // end of the whole lines from its start
        bool brokenInside = false;  // whole lines follow broken bytes
        std::vector<KeyIndex> indexes;
    };
    using Files = std::list<OpenFile>;

    Files::iterator open(const QString& path, bool create);
    void close(Files::iterator it);
    void check(OpenFile& f, int len);
    void readyForWrite(OpenFile& f);
    KeyIndex& index(OpenFile& f, const KeyFields& fields);
    void append(OpenFile& f, const QByteArray& line);
    void readContents(OpenFile& f);
    // Before a write to f: m_buf no longer holds its bytes.
    void changing(const OpenFile& f)
    {
        if (m_bufOf == &f)
            m_bufOf = nullptr;
    }

    StoreWriteSession::RepairNotice m_notice;
    size_t m_max;
    Files m_files;
    QHash<QString, Files::iterator> m_byPath;
    QByteArray m_buf;            // the bytes of one file, reused
    const OpenFile* m_bufOf = nullptr; // the file m_buf holds, unchanged since it was read
};

Session::Files::iterator Session::open(const QString& path, bool create)
{
    const auto hit = m_byPath.constFind(path);
    if (hit != m_byPath.constEnd()) {
        m_files.splice(m_files.begin(), m_files, *hit);
        return *hit;
    }
    m_files.emplace_front(path, create);
    if (!m_files.front().file.isOpen()) {
        m_files.pop_front();
        return m_files.end();
    }
    m_byPath.insert(path, m_files.begin());
    if (m_files.size() > m_max)
        close(std::prev(m_files.end()));
    return m_files.begin();
}

void Session::close(Files::iterator it)
{
    changing(*it);
    m_byPath.remove(it->file.path());
    m_files.erase(it);
}

void Session::readContents(OpenFile& f)
{
    if (m_bufOf == &f)
        return;
    m_bufOf = nullptr;
    f.file.readAll(m_buf);
    m_bufOf = &f;
}

void Session::check(OpenFile& f, int len)
{
    if (f.lineLen == len)
        return;
    f.indexes.clear();
    f.lineLen = len;
    readContents(f);
    f.whole = wholePrefix(m_buf.constData(), m_buf.size(), len);
    f.brokenInside = f.whole != m_buf.size()
        && !keepWholeLines(m_buf.constData() + f.whole, m_buf.size() - f.whole, len).isEmpty();
}

void Session::readyForWrite(OpenFile& f)
{
    if (f.whole == f.file.size())
        return;
    if (f.brokenInside) {
        changing(f);
        readyForLines(f.file, m_buf, f.lineLen);
        m_bufOf = &f;
        f.indexes.clear();
        f.brokenInside = false;
    } else {
        const bool moreThanALine = f.file.size() - f.whole >= f.lineLen;
        f.file.cut(f.whole); // a torn last line, cut once
        if (moreThanALine)
            notice(f.file.path());
    }
    f.whole = f.file.size();
}

Session::KeyIndex& Session::index(OpenFile& f, const KeyFields& fields)
{
    for (KeyIndex& i : f.indexes) {
        if (sameFields(i.fields, fields))
            return i;
    }
    readContents(f);
    KeyIndex idx{fields, {}};
    idx.first.reserve(f.whole / f.lineLen);
    for (qint64 off = f.whole - f.lineLen; off >= 0; off -= f.lineLen)
        idx.first.insert(lineKey(m_buf.constData() + off, f.lineLen - 2, fields), off); // the first line wins
    f.indexes.push_back(std::move(idx));
    return f.indexes.back();
}

void Session::append(OpenFile& f, const QByteArray& line)
{
    const qint64 off = f.file.size();
    changing(f);
    f.file.writeAt(line, off);
    f.whole = f.file.size();
    for (KeyIndex& i : f.indexes) {
        const QByteArray k = lineKey(line.constData(), line.size() - 2, i.fields);
        if (!i.first.contains(k))
            i.first.insert(k, off);
    }
}

WriteResult Session::write(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge)
{
    const Files::iterator it = open(path, true);
    try {
        OpenFile& f = *it;
        check(f, line.size());
        readyForWrite(f);
        if (f.file.size() == 0) {
            append(f, line);
            return WriteResult::Created;
        }
        const KeyIndex& idx = index(f, key);
        const auto hit = idx.first.constFind(lineKey(line.constData(), line.size() - 2, key));
        if (hit == idx.first.constEnd()) {
            append(f, line);
            return WriteResult::Appended;
        }
        const qint64 off = *hit;
        if (merge) {
            QByteArray stored(line.size(), Qt::Uninitialized);
            f.file.readAt(stored.data(), stored.size(), off);
            QByteArray merged = line;
            if (!merge(stored.constData(), merged))
                return WriteResult::Kept;
            changing(f);
            f.file.writeAt(merged, off);
        } else {
            changing(f);
            f.file.writeAt(line, off);
        }
        // Indexes of fields the writer's key does not hold may have changed: built again when asked.
        std::erase_if(f.indexes, [&key](const KeyIndex& i) { return !covered(i.fields, key); });
        return WriteResult::Replaced;
    } catch (...) {
        close(it);
        throw;
    }
}

bool Session::find(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key, QByteArray& found)
{
    found.clear();
    Files::iterator it;
    try {
        it = open(path, false);
    } catch (const StoreError&) {
        return false; // held by another writer or not writable: read as without a session
    }
    if (it == m_files.end())
        return true;
    try {
        OpenFile& f = *it;
        check(f, lineLen);
        if (f.brokenInside)
            return false;
        const KeyIndex& idx = index(f, fields);
        const auto hit = idx.first.constFind(key);
        if (hit != idx.first.constEnd()) {
            found.resize(lineLen);
            f.file.readAt(found.data(), lineLen, *hit);
            found.chop(2);
        }
        return true;
    } catch (...) {
        close(it);
        throw;
    }
}

void Session::patch(const QString& path, int lineLen,
                    const std::function<LinePatch(const char* stored, QByteArray& line)>& fn)
{
    const Files::iterator it = open(path, false);
    if (it == m_files.end())
        return;
    try {
        OpenFile& f = *it;
        check(f, lineLen);
        if (f.brokenInside)
            readyForWrite(f); // a torn last line stays: nothing is appended
        ScratchBuffer buf;
        f.file.readAll(buf.bytes());
        changing(f);
        // Patched fields may be key fields of an index: built again when asked.
        if (patchLines(f.file, buf.bytes(), f.whole, lineLen, fn))
            f.indexes.clear();
    } catch (...) {
        close(it);
        throw;
    }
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

void sessionPatch(Session& s, const QString& path, int lineLen,
                  const std::function<LinePatch(const char* stored, QByteArray& line)>& patch)
{
    s.patch(path, lineLen, patch);
}

bool sessionFind(Session& s, const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                 QByteArray& found)
{
    return s.find(path, lineLen, fields, key, found);
}

void noticeRepair(const QString& path)
{
    if (t_active)
        t_active->notice(path);
    else
        qWarning("store file rewritten without its broken lines: %s", qPrintable(path));
}

} // namespace storeio

StoreWriteSession::StoreWriteSession(RepairNotice notice, int maxOpenFiles)
{
    if (!storeio::g_enabled.load() || storeio::t_active)
        return;
    m_session = std::make_unique<storeio::Session>(std::move(notice),
                                                   maxOpenFiles > 0 ? maxOpenFiles : storeio::g_maxOpen.load());
    storeio::t_active = m_session.get();
}

StoreWriteSession::~StoreWriteSession()
{
    if (m_session)
        storeio::t_active = nullptr;
}

int StoreWriteSession::openFiles() const
{
    return m_session ? m_session->openFiles() : 0;
}

void StoreWriteSession::configure(bool enabled, int maxOpenFiles)
{
    storeio::g_enabled.store(enabled);
    storeio::g_maxOpen.store(qMax(1, maxOpenFiles));
}
