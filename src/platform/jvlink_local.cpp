#include "platform/jvlink_local.h"

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

LocalJVLink::SettingsEditor gSettingsEditor = nullptr;

const QStringList kDataSpecs = {
    QStringLiteral("TOKU"), QStringLiteral("RACE"), QStringLiteral("DIFN"), QStringLiteral("BLDN"),
    QStringLiteral("SNPN"), QStringLiteral("MING"), QStringLiteral("HOSN"), QStringLiteral("HOYU"),
    QStringLiteral("SLOP"), QStringLiteral("WOOD"), QStringLiteral("BLOD"), QStringLiteral("DIFF"),
    QStringLiteral("SNAP"), QStringLiteral("HOSE"),
};
const QStringList kRealTimeSpecs = {
    QStringLiteral("0B11"), QStringLiteral("0B12"), QStringLiteral("0B13"),
    QStringLiteral("0B14"), QStringLiteral("0B17"), QStringLiteral("0B30"),
    QStringLiteral("0B35"), QStringLiteral("0B36"), QStringLiteral("0B51"),
};

const QString kIniSection = QStringLiteral("[JVLINK]");

bool isDigits(const QString& s, qsizetype n)
{
    return s.size() == n && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isAlnum(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// A folder value with "/" separators and a trailing "/".
QString folderPath(QString dir)
{
    dir.replace(u'\\', u'/');
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a small text file, without their line ends.
QByteArrayList textLines(const QString& path)
{
    QByteArrayList lines = readAll(path).split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Draws a picture at `to` as the control does, without a sync: the caller reads it at once, and
// whoever keeps it saves it durably itself. A new file is written in place; over a file that is
// there, it is written beside and renamed over it, so that a failure leaves what was there.
bool drawFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    if (QFile fresh(to); fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (writeWhole(fresh, bytes) && fresh.flush())
            return true;
        fresh.close(); // first: QFile::remove keeps a file whose closing fails
        QFile::remove(to);
        return false;
    }
    if (!QFileInfo::exists(to))
        return false; // no folder there, or none to write in
    QTemporaryFile out(to + QStringLiteral(".XXXXXX"));
    if (!out.open() || !writeWhole(out, bytes) || !out.flush())
        return false;
    out.close();
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

// The position of the first CR LF in data[from, end), or -1.
qsizetype findCrLf(const char* data, qsizetype from, qsizetype end)
{
    for (qsizetype at = from; at < end;) {
        const char* lf = static_cast<const char*>(std::memchr(data + at, '\n', static_cast<size_t>(end - at)));
        if (!lf)
            return -1;
        const qsizetype i = lf - data;
        if (i > from && data[i - 1] == '\r')
            return i - 1;
        at = i + 1;
    }
    return -1;
}

// Counts the records in bytes given block by block: the lines that end in CR LF and hold a byte
// before it, as nextRecord serves them (a lone LF belongs to its line).
class RecordCounter {
public:
    void add(const char* p, qsizetype n)
    {
        for (qsizetype at = 0; at < n;) {
            const char* lf = static_cast<const char*>(std::memchr(p + at, '\n', static_cast<size_t>(n - at)));
            if (!lf)
                break;
            const qsizetype i = lf - p;
            const qint64 end = m_offset + i; // the LF in the whole of the bytes
            if (i > 0 ? p[i - 1] == '\r' : m_lastCr) {
                m_count += end - 1 > m_lineStart;
                m_lineStart = end + 1;
            }
            at = i + 1;
        }
        if (n > 0)
            m_lastCr = p[n - 1] == '\r';
        m_offset += n;
    }
    qint64 count() const { return m_count; }

private:
    qint64 m_offset = 0;    // bytes before the block
    qint64 m_lineStart = 0; // where the current line began
    qint64 m_count = 0;
    bool m_lastCr = false;  // the last byte of the previous block was a CR
};

// A feed file's name is TT_<key>_<stamp>.txt, its key a day (8 characters) or a race (12).
constexpr size_t kDayNameSize = 30;
constexpr size_t kRaceNameSize = 34;

// The key and the stamp of a name of a feed file's length, taken by their places.
std::string_view nameKey(std::string_view name) { return name.substr(3, name.size() - 22); }
std::string_view nameStamp(std::string_view name) { return name.substr(name.size() - 18, 14); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDigitOrUpper(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }

// Whether a name of a feed file's length is one whole: the type in digits and capitals, a key of a
// date's digits and for a race four digits or capitals, a stamp of 14 digits, ".txt" in small letters.
bool isFeedName(std::string_view n)
{
    const std::string_view key = nameKey(n), stamp = nameStamp(n);
    return isDigitOrUpper(n[0]) && isDigitOrUpper(n[1]) && n[2] == '_'
        && std::all_of(key.begin(), key.begin() + 8, isDigit) && std::all_of(key.begin() + 8, key.end(), isDigitOrUpper)
        && n[3 + key.size()] == '_' && std::all_of(stamp.begin(), stamp.end(), isDigit) && n.ends_with(".txt");
}

// Whether a folder entry is served as a file: a regular file or a link to anything but a folder,
// never a folder, a pipe, a device or a broken link. Only a link or an entry of unknown type costs
// a look at the file.
bool isListedFile(int dirFd, const dirent* e)
{
    struct stat st;
    if (e->d_type == DT_UNKNOWN) {
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISLNK(st.st_mode))
            return S_ISREG(st.st_mode);
    } else if (e->d_type != DT_LNK) {
        return e->d_type == DT_REG;
    }
    return ::fstatat(dirFd, e->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode); // a link: what it leads to
}

// The video kind of a movie type, empty for a type the stand-in does not know.
QByteArray videoKind(const QString& movietype)
{
    if (movietype == u"01")
        return "paddock";
    if (movietype == u"11")
        return "training";
    return {};
}

} // namespace

void LocalJVLink::setSettingsEditor(SettingsEditor editor) { gSettingsEditor = editor; }

LocalJVLink::LocalJVLink(const QString& programDir)
    : m_iniPath(folderPath(programDir) + QStringLiteral("jvlink.ini")),
      m_programDir(folderPath(programDir)),
      m_settings(loadSettings(m_iniPath)),
      m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

QString LocalJVLink::feedFileName(const QByteArray& recordType, const QString& key, const QString& stamp)
{
    return QString::fromLatin1(recordType) + u'_' + key + u'_' + stamp + QStringLiteral(".txt");
}

LocalJVLinkSettings LocalJVLink::loadSettings(const QString& iniPath)
{
    LocalJVLinkSettings s;
    bool inSection = false;
    const QByteArrayList lines = textLines(iniPath);
    // A file a user's editor saved in code page 932 is read as that, not as broken UTF-8.
    const bool utf8 = std::all_of(lines.cbegin(), lines.cend(), [](const QByteArray& l) {
        return cp932::isUtf8(l);
    });
    for (const QByteArray& raw : lines) {
        const QString line = (utf8 ? QString::fromUtf8(raw) : cp932::decode(raw)).trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(kIniSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (value.isEmpty())
            continue;
        if (name == u"feed")
            s.feed = value;
        else if (name == u"version")
            s.version = value;
        else if (name == u"delay")
            s.delayMs = std::max(0, numfmt::strToIntDef(value, 0));
    }
    return s;
}

bool LocalJVLink::saveSettings(const QString& iniPath, const LocalJVLinkSettings& s, QString* error)
{
    const QString text = kIniSection + QStringLiteral("\r\nfeed=") + s.feed + QStringLiteral("\r\nversion=")
        + s.version + QStringLiteral("\r\ndelay=") + QString::number(s.delayMs) + QStringLiteral("\r\n");
    return saveWholeFile(iniPath, text.toUtf8(), error);
}

QString LocalJVLink::feedDir() const
{
    return feedFolder(m_programDir, m_settings.feed);
}

TJVLink::Feed LocalJVLink::feed() const
{
    const QString dir = feedDir();
    const QFileInfo info(dir);
    return {dir, info.isDir() && info.isReadable() && info.isExecutable(), FeedUnavailable};
}

QString LocalJVLink::feedFolder(const QString& programDir, const QString& feed)
{
    const QString dir = folderPath(feed);
    return QDir::isRelativePath(dir) ? folderPath(programDir) + dir : dir;
}

int LocalJVLink::JVInit(const QString&)
{
    m_initialised = true;
    return 0;
}

int LocalJVLink::JVSetUIProperties()
{
    m_settingsError.clear();
    if (!m_initialised)
        return NotInitialised;
    if (!gSettingsEditor)
        return NoSettingsDialog;
    LocalJVLinkSettings s = m_settings;
    if (!gSettingsEditor(s, m_programDir))
        return 0;
    s.delayMs = std::max(0, s.delayMs);
    QString why;
    const bool saved = saveSettings(m_iniPath, s, &why);
    // The file decides, whatever the save said: one whose folder's sync failed holds the new
    // settings, which the next start reads. A file that cannot be read tells nothing: the
    // settings stay as the save left them.
    if (const QFileInfo file(m_iniPath); file.isFile() && file.isReadable())
        m_settings = loadSettings(m_iniPath);
    else if (saved)
        m_settings = s;
    if (saved)
        return 0;
    m_settingsError = m_iniPath + QStringLiteral("\r\n") + why;
    return FileWriteFailed;
}

int LocalJVLink::openCheck() const
{
    if (!m_initialised)
        return NotInitialised;
    return m_mode == Mode::None ? 0 : ReadAlreadyOpen;
}

QList<LocalJVLink::FeedFile> LocalJVLink::listFeed(const QString& dataspec, const NameTest& wanted) const
{
    const QString folder = feedDir() + dataspec + u'/';
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return {};
    QList<FeedFile> files;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n(e->d_name);
        if ((n.size() != kDayNameSize && n.size() != kRaceNameSize) || !wanted(nameKey(n), nameStamp(n))
            || !isFeedName(n) || !isListedFile(::dirfd(d), e))
            continue;
        const QString name = QString::fromLatin1(n.data(), qsizetype(n.size()));
        files.append({folder + name, name, QString::fromLatin1(nameStamp(n))});
    }
    ::closedir(d);
    // Stamp order, a tie in the order of the names.
    std::sort(files.begin(), files.end(), [](const FeedFile& a, const FeedFile& b) {
        return std::tie(a.stamp, a.name) < std::tie(b.stamp, b.name);
    });
    return files;
}

void LocalJVLink::startRead(Mode mode, QList<FeedFile> files)
{
    m_mode = mode;
    m_files = std::move(files);
    m_file = 0;
    closeFile();
    m_openedAt = m_clock();
    m_openDelayMs = m_settings.delayMs;
    m_downloadCount = 0;
    m_currentStamp.clear();
}

int LocalJVLink::JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount,
                        int& downloadcount, QString& lastfiletimestamp)
{
    readcount = 0;
    downloadcount = 0;
    lastfiletimestamp.clear();
    if (const int rc = openCheck())
        return rc;
    if (!kDataSpecs.contains(dataspec))
        return BadDataSpec;
    if (!isDigits(fromtime, 14))
        return BadFromTime;
    if (option != 1 && option != 4)
        return BadOption;
    // A feed folder that is not there is an error of the setting, not a feed without data.
    if (!feed().there)
        return FeedUnavailable;

    const QByteArray from = fromtime.toLatin1();
    const std::string_view fromStamp(from.constData(), 14), fromDate = fromStamp.substr(0, 8);
    QList<FeedFile> files = listFeed(dataspec, [&](std::string_view key, std::string_view stamp) {
        return option == 4 ? key.substr(0, 8) >= fromDate : stamp > fromStamp;
    });
    if (files.isEmpty())
        return NoData;

    readcount = int(files.size());
    downloadcount = m_settings.delayMs > 0 ? readcount : 0;
    lastfiletimestamp = files.last().stamp;
    startRead(Mode::Data, std::move(files));
    m_downloadCount = downloadcount;
    return 0;
}

int LocalJVLink::downloadedFiles() const
{
    if (m_downloadCount == 0)
        return int(m_files.size());
    return int(std::min<qint64>(m_downloadCount, (m_clock() - m_openedAt) / m_openDelayMs));
}

int LocalJVLink::JVStatus()
{
    if (!m_initialised)
        return NotInitialised;
    if (m_mode != Mode::Data)
        return NoReadOpen;
    return m_downloadCount == 0 ? 0 : downloadedFiles();
}

void LocalJVLink::closeFile()
{
    m_in.reset();
    m_loaded = false;
    m_pos = 0;
    m_end = 0;
    m_eof = false;
    m_damaged = false;
}

void LocalJVLink::nextFile()
{
    ++m_file;
    closeFile();
}

int LocalJVLink::openFile(const FeedFile& f)
{
    auto in = std::make_unique<QFile>(f.path);
    if (!in->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileSizeError;
    m_in = std::move(in);
    m_loaded = true;
    const int rc = checkFile();
    if (rc != 0)
        closeFile(); // opened again, and reported again, at the next read
    return rc;
}

int LocalJVLink::checkFile()
{
    if (const int rc = fill())
        return rc;
    // A file whose last line lacks its CR LF (a torn write) is damaged before any record is served;
    // a file that fits in the buffer is checked there.
    if (m_eof)
        return m_end > 0 && !(m_end >= 2 && m_data[m_end - 2] == '\r' && m_data[m_end - 1] == '\n') ? FileDataError : 0;
    const qint64 size = m_in->size();
    if (size > 0) {
        if (!m_in->seek(size - 2) || m_in->read(2) != "\r\n")
            return FileDataError;
        if (!m_in->seek(m_end))
            return FileSizeError;
    }
    return 0;
}

int LocalJVLink::fill()
{
    // The unread tail (less than a record) moves to the front of the one buffer, the rest of it is
    // filled from the file: no allocation per block or per file.
    const qsizetype have = m_end - m_pos;
    if (m_data.size() < kReadBlock)
        m_data.resize(kReadBlock);
    std::memmove(m_data.data(), m_data.constData() + m_pos, static_cast<size_t>(have));
    m_pos = 0;
    m_end = have;
    const qint64 want = m_data.size() - have;
    const qint64 got = m_in->read(m_data.data() + have, want);
    if (got < 0)
        return FileSizeError;
    m_end += got;
    m_eof = got < want; // the file reads on to its end or to a full buffer
    return 0;
}

int LocalJVLink::nextRecord(QByteArray& buff)
{
    for (;;) {
        const qsizetype crlf = findCrLf(m_data.constData(), m_pos, m_end);
        if (crlf >= 0 && crlf + 2 - m_pos <= MaxRecordBytes) {
            const qsizetype start = m_pos;
            m_pos = crlf + 2;
            if (crlf == start)
                continue; // an empty line
            // Into the caller's buffer, which keeps its capacity from record to record.
            buff.resize(m_pos - start);
            std::memcpy(buff.data(), m_data.constData() + start, static_cast<size_t>(m_pos - start));
            return int(buff.size());
        }
        // Longer than any record (also a file that never ends), or a last line without CR LF.
        if (crlf >= 0 || m_end - m_pos >= MaxRecordBytes || (m_eof && m_pos < m_end)) {
            m_damaged = true;
            return FileDataError;
        }
        if (m_eof)
            return 0;
        if (const int rc = fill())
            return rc;
    }
}

int LocalJVLink::JVRead(QByteArray& buff, int&, QString& filename)
{
    buff.resize(0); // keeps its capacity for the next record
    if (!m_initialised)
        return NotInitialised;
    if (m_mode != Mode::Data && m_mode != Mode::RealTime)
        return NoReadOpen;
    if (m_file >= m_files.size())
        return 0;

    const FeedFile& f = m_files[m_file];
    if (!m_loaded) {
        if (downloadedFiles() <= m_file)
            return Downloading;
        if (const int rc = openFile(f)) {
            filename = f.name;
            return rc;
        }
    }

    // Read in blocks: a record is at most MaxRecordBytes long, whatever the file holds.
    const int rc = m_damaged ? FileDataError : nextRecord(buff);
    if (rc != 0) {
        filename = f.name;
        if (rc > 0)
            m_currentStamp = f.stamp;
        return rc;
    }

    // The file is read: the last one ends the data, any other is reported as ended.
    filename = f.name;
    m_currentStamp = f.stamp;
    if (m_file + 1 == m_files.size()) {
        m_file = m_files.size();
        return 0;
    }
    nextFile();
    return NoData;
}

int LocalJVLink::JVSkip()
{
    if (!m_initialised)
        return NotInitialised;
    if (m_mode != Mode::Data && m_mode != Mode::RealTime)
        return NoReadOpen;
    if (m_file < m_files.size())
        nextFile();
    return 0;
}

int LocalJVLink::recordsLeftInFile()
{
    if (!m_loaded)
        return 0;
    RecordCounter counter;
    counter.add(m_data.constData() + m_pos, m_end - m_pos);
    if (!m_eof) {
        const qint64 at = m_in->pos();
        if (m_scan.size() < kReadBlock)
            m_scan.resize(kReadBlock);
        qint64 got;
        do {
            got = m_in->read(m_scan.data(), m_scan.size());
            if (got > 0)
                counter.add(m_scan.constData(), got);
        } while (got == m_scan.size());
        // A file that cannot be read on from where it was is damaged for the next read.
        if (!m_in->seek(at)) {
            m_damaged = true;
            return -1;
        }
        if (got < 0)
            return -1;
    }
    return int(std::min<qint64>(counter.count(), std::numeric_limits<int>::max()));
}

// The feed is the service's side, not a cache: a damaged file stays until the feed is mended.
int LocalJVLink::JVFiledelete(const QString&) { return m_initialised ? 0 : NotInitialised; }

int LocalJVLink::JVClose()
{
    m_mode = Mode::None;
    m_files.clear();
    closeFile();
    m_movieEntries.clear();
    return 0;
}

int LocalJVLink::JVRTOpen(const QString& dataspec, const QString& key)
{
    if (const int rc = openCheck())
        return rc;
    if (!kRealTimeSpecs.contains(dataspec))
        return BadDataSpec;
    if (!isDigits(key.left(8), 8) || (key.size() != 8 && key.size() != 12) || !isAlnum(key))
        return BadKey;

    // Only what has been delivered by the program clock's now, so that a race day can be replayed.
    const QByteArray now = appclock::now().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    const QByteArray wantKey = key.toLatin1();
    const std::string_view nowStamp(now.constData(), size_t(now.size())), want(wantKey.constData(), size_t(wantKey.size()));
    QList<FeedFile> files = listFeed(dataspec, [&](std::string_view fileKey, std::string_view stamp) {
        return (want.size() == 8 ? fileKey.substr(0, 8) == want : fileKey == want) && stamp <= nowStamp;
    });
    if (files.isEmpty())
        return NoData;
    startRead(Mode::RealTime, std::move(files));
    return 0;
}

QByteArrayList LocalJVLink::publishedVideos(const QByteArray& kind) const
{
    QByteArrayList keys;
    for (const QByteArray& line : textLines(feedDir() + QStringLiteral("video.txt"))) {
        const QByteArrayList parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == kind)
            keys.append(parts[1]);
    }
    return keys;
}

bool LocalJVLink::isPublished(const QByteArray& kind, const QString& key) const
{
    return publishedVideos(kind).contains(key.toLatin1());
}

int LocalJVLink::JVMVCheck(const QString& key)
{
    if (!m_initialised)
        return NotInitialised;
    return isPublished("race", key) ? 1 : 0;
}

int LocalJVLink::JVMVCheckWithType(const QString& movietype, const QString& key)
{
    if (!m_initialised)
        return NotInitialised;
    const QByteArray kind = videoKind(movietype);
    if (kind.isEmpty())
        return BadMovieType;
    return isPublished(kind, key) ? 1 : 0;
}

// No video player exists here: a published video is "not available", any other is not there.
int LocalJVLink::JVMVPlay(const QString& key)
{
    if (!m_initialised)
        return NotInitialised;
    return isPublished("race", key) ? NoVideoPlayer : NoData;
}

int LocalJVLink::JVMVPlayWithType(const QString& movietype, const QString& key)
{
    if (!m_initialised)
        return NotInitialised;
    const QByteArray kind = videoKind(movietype);
    if (kind.isEmpty())
        return BadMovieType;
    return isPublished(kind, key) ? NoVideoPlayer : NoData;
}

int LocalJVLink::JVMVOpen(const QString& movietype, const QString& searchkey)
{
    if (const int rc = openCheck())
        return rc;
    QByteArrayList entries;
    if (movietype == u"11") {
        // The list of a race day holds the training of the week up to that day.
        const QDate day = QDate::fromString(searchkey, QStringLiteral("yyyyMMdd"));
        if (!isDigits(searchkey, 8) || !day.isValid())
            return BadKey;
        for (const QByteArray& e : publishedVideos("training")) {
            const QDate d = QDate::fromString(QString::fromLatin1(e.left(8)), QStringLiteral("yyyyMMdd"));
            if (e.size() == 18 && d.isValid() && d <= day && d >= day.addDays(-6))
                entries.append(e);
        }
    } else if (movietype == u"13") {
        if (searchkey.size() != 10)
            return BadKey;
        for (const QByteArray& e : publishedVideos("training")) {
            if (e.size() == 18 && e.mid(8) == searchkey.toLatin1())
                entries.append(e);
        }
    } else {
        return BadMovieType;
    }
    if (entries.isEmpty())
        return NoData;
    std::sort(entries.begin(), entries.end());
    startRead(Mode::Movie, {});
    m_movieEntries = entries;
    m_movieNext = 0;
    return 0;
}

int LocalJVLink::JVMVRead(QByteArray& buff, int&)
{
    buff.clear();
    if (!m_initialised)
        return NotInitialised;
    if (m_mode != Mode::Movie)
        return NoReadOpen;
    if (m_movieNext >= m_movieEntries.size())
        return 0;
    buff = m_movieEntries[m_movieNext++];
    return int(buff.size());
}

int LocalJVLink::JVCourseFile(const QString& key, QString& filepath, QString& explanation)
{
    filepath.clear();
    explanation.clear();
    if (!m_initialised)
        return NotInitialised;
    const QString course = key.mid(8);
    if (key.size() != 16 || !isDigits(key.left(8), 8) || !isAlnum(course))
        return BadKey;

    const QDir dir(feedDir() + QStringLiteral("COURSE"));
    const QString text = course + QStringLiteral(".txt");
    for (const QString& n : dir.entryList({course + QStringLiteral(".*")}, QDir::Files, QDir::Name)) {
        if (n.compare(text, Qt::CaseInsensitive) == 0)
            continue;
        filepath = dir.filePath(n);
        QByteArray exp = readAll(dir.filePath(text));
        while (exp.endsWith('\n') || exp.endsWith('\r'))
            exp.chop(1);
        explanation = cp932::decode(exp);
        return 0;
    }
    return NoData;
}

int LocalJVLink::JVFukuFile(const QString& pattern, const QString& filepath)
{
    if (!m_initialised)
        return NotInitialised;
    const QString dir = feedDir() + QStringLiteral("FUKU/");
    const QString want = pattern.trimmed();
    if (!want.isEmpty()) {
        for (const QByteArray& line : textLines(dir + QStringLiteral("fuku.txt"))) {
            const qsizetype tab = line.indexOf('\t');
            const QString file = QString::fromLatin1(line.left(tab));
            if (tab < 0 || cp932::decode(line.mid(tab + 1)).trimmed() != want)
                continue;
            // Only a plain file name of the FUKU folder is taken from the index.
            if (QFileInfo(file).fileName() != file || !QFileInfo(dir + file).isFile())
                break;
            return drawFile(dir + file, filepath) ? 0 : FileWriteFailed;
        }
    }
    const QString placeholder = dir + QStringLiteral("placeholder.bmp");
    if (QFileInfo::exists(placeholder) && !drawFile(placeholder, filepath))
        return FileWriteFailed;
    return NoData;
}
