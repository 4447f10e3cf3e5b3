#pragma once
// The feed's files written in batches (a day, or the coming race days): a file's records gather in
// a buffer of its own and go out a chunk at a time through a few files kept open, the least
// recently used closed first, the rest at the end of the batch. So a race weekend of thousands of
// files stays well within the open-file limit, most bytes go out in few calls while they are still
// in the processor's cache, and the buffers together stay bounded: past the bound all of them go
// out. A file named again in a later batch is extended. In the older format the records of the
// changed types go out in their older layouts, under the older data specs.
#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace jvgen {

class FeedWriter {
public:
    struct Limits {
        std::size_t chunk = 64 << 10;  // a file's bytes written in one call
        std::size_t held = 8 << 20;    // the bytes of all buffers together
        std::size_t open = 64;         // files kept open
    };

    FeedWriter(const QString& dir, bool older);
    FeedWriter(const QString& dir, bool older, Limits limits);
    FeedWriter(const FeedWriter&) = delete;
    FeedWriter& operator=(const FeedWriter&) = delete;
    ~FeedWriter();

    // Adds a record of the current layout, its type in its first two bytes, to the file of the
    // data spec `spec` for `key` and `stamp`; throws std::runtime_error with the reason when a
    // file cannot be written.
    void add(const char* spec, const QByteArray& current, const QString& key, const QDateTime& stamp);
    // The end of a batch: everything held written and every file closed.
    void flush();

    qint64 bytes() const { return m_bytes; }
    int files() const { return m_count; } // the files made, not there before
    qint64 records() const { return m_records; }

private:
    struct File {
        QByteArray path;
        std::string held; // records not written yet
        int fd = -1;
        bool listed = false;    // in m_listed
        std::uint64_t used = 0; // when it was last written, for closing the least recently used
    };
    // The last file of a data spec and record type, with its key and stamp.
    struct Recent {
        const char* spec;
        char type[2];
        QString key;
        std::uint64_t stamp;
        File* file;
    };
    struct NameHash {
        std::size_t operator()(const QString& s) const { return qHash(s); }
    };

    File& file(const char* spec, const QByteArray& record, const QString& key);
    void writeOut(File& f);
    void writeAll();
    void close(File& f);

    QString m_dir;
    bool m_older;
    Limits m_limits;
    QDateTime m_stamp; // the last stamp, its text and its number
    QString m_stampText;
    std::uint64_t m_stampSerial = 0;
    std::unordered_map<QString, File, NameHash> m_files; // the batch's files by name
    std::vector<Recent> m_recent;
    std::vector<File*> m_listed; // the files with records since the buffers were last written
    std::vector<File*> m_open;
    std::size_t m_held = 0; // the bytes in the buffers
    std::uint64_t m_tick = 0;
    QSet<QString> m_made; // the data specs' folders made
    qint64 m_bytes = 0, m_records = 0;
    int m_count = 0;
};

} // namespace jvgen
