/*
 * Gathers feed records per output file in memory and appends them to disk through raw descriptors.
 * add converts to the older layout if asked, finds or makes the File through file(), buffers the
 * record, and writes that file once its buffer reaches a chunk, or every buffer once their total
 * passes the bound. writeOut opens files lazily, closing the least recently written at the open
 * limit. flush writes everything, closes every descriptor and forgets the batch's files, so a
 * later batch reopens and appends.
 */
#include "feedwriter.h"

#include "platform/jvlink_local.h"
#include "records.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace jvgen {

namespace {

// Never returns, so callers need no path after a failure.
[[noreturn]] void fail(const QByteArray& path, int err)
{
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + std::strerror(err));
}

} // namespace

FeedWriter::FeedWriter(const QString& dir, bool older) : FeedWriter(dir, older, Limits{}) {}

FeedWriter::FeedWriter(const QString& dir, bool older, Limits limits)
    : m_dir(dir.endsWith(u'/') ? dir : dir + u'/'), m_older(older), m_limits(limits)
{
}

FeedWriter::~FeedWriter()
{
    // Only flush writes held records; here the descriptors still open are just closed.
    for (File* f : m_open)
        ::close(f->fd);
}

void FeedWriter::add(const char* spec, const QByteArray& current, const QString& key, const QDateTime& stamp)
{
    // Record and spec are both replaced first, so names, sizes and counts follow the converted
    // bytes.
    const QByteArray record = m_older ? olderRecord(current) : current;
    if (m_older)
        spec = olderSpec(spec);
    // A new stamp bumps m_stampSerial, which ends every Recent entry's fast match in file().
    if (stamp != m_stamp) {
        m_stamp = stamp;
        m_stampText = stamp.toString(QStringLiteral("yyyyMMddhhmmss"));
        ++m_stampSerial;
    }
    File& f = file(spec, record, key);
    // The flag keeps m_listed free of duplicates, so writeAll visits each buffer once.
    if (!f.listed) {
        f.listed = true;
        m_listed.push_back(&f);
    }
    f.held.append(record.constData(), std::size_t(record.size()));
    m_held += std::size_t(record.size());
    m_bytes += record.size();
    ++m_records;
    // With the defaults, a file's 64 KiB goes out alone; otherwise, past 8 MiB held in all, every
    // buffer goes out.
    if (f.held.size() >= m_limits.chunk)
        writeOut(f);
    else if (m_held > m_limits.held)
        writeAll();
}

void FeedWriter::flush()
{
    // Buffers go out before descriptors close. Clearing m_files makes a later batch look names up
    // anew, and the access check then finds them on disk.
    writeAll();
    while (!m_open.empty())
        close(*m_open.back());
    m_recent.clear();
    m_files.clear();
}

FeedWriter::File& FeedWriter::file(const char* spec, const QByteArray& record, const QString& key)
{
    // Runs of records go to the same few files: the last file of each data spec and record type
    // is found again without making its name.
    const char type[2] = {record[0], record[1]};
    Recent* recent = nullptr;
    for (Recent& r : m_recent) {
        // Specs are compared by pointer, so only the same literal hits; a miss falls through to
        // the name lookup.
        if (r.spec == spec && r.type[0] == type[0] && r.type[1] == type[1]) {
            if (r.stamp == m_stampSerial && r.key == key)
                return *r.file;
            // Same spec and type but another key or stamp: its slot is reused.
            recent = &r;
            break;
        }
    }
    if (!recent)
        recent = &m_recent.emplace_back();
    const QString name = QString::fromLatin1(spec) + u'/' + LocalJVLink::feedFileName(record.left(2), key, m_stampText);
    // An existing name keeps its File, with held bytes and descriptor.
    const auto [it, made] = m_files.try_emplace(name);
    File& f = it->second;
    if (made) {
        if (!m_made.contains(QLatin1String(spec))) {
            QDir().mkpath(m_dir + QLatin1String(spec));
            m_made.insert(QLatin1String(spec));
        }
        f.path = QFile::encodeName(m_dir + name);
        // Counts the file only if absent before, so extended files are not counted.
        m_count += ::access(f.path.constData(), F_OK) != 0;
    }
    *recent = Recent{spec, {type[0], type[1]}, key, m_stampSerial, &f};
    return f;
}

void FeedWriter::writeOut(File& f)
{
    if (f.fd < 0) {
        // Closing drops only the descriptor; the buffer stays and is appended after a reopen.
        if (m_open.size() >= m_limits.open)
            close(**std::min_element(m_open.begin(), m_open.end(), [](const File* a, const File* b) { return a->used < b->used; }));
        f.fd = ::open(f.path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (f.fd < 0)
            fail(f.path, errno);
        m_open.push_back(&f);
    }
    f.used = ++m_tick;
    const char* p = f.held.data();
    std::size_t left = f.held.size();
    // write may take fewer bytes than asked; the loop resumes at the rest and retries on EINTR.
    while (left > 0) {
        const ssize_t n = ::write(f.fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(f.path, errno);
        p += n;
        left -= std::size_t(n);
    }
    m_held -= f.held.size();
    f.held.clear();
}

void FeedWriter::writeAll()
{
    for (File* f : m_listed) {
        if (!f->held.empty())
            writeOut(*f);
        // Swapping with an empty string frees the memory, which clear would keep.
        std::string().swap(f->held);
        f->listed = false;
    }
    m_listed.clear();
    m_held = 0;
}

void FeedWriter::close(File& f)
{
    // Removed from m_open before closing, so a failing close still leaves fd at -1.
    m_open.erase(std::find(m_open.begin(), m_open.end(), &f));
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0)
        fail(f.path, errno);
}

} // namespace jvgen
