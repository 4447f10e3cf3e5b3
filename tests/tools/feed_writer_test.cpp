#include "feedwriter.h"
#include "platform/jvlink_local.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

// The files this process has open.
int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Two batches of records of many lengths to forty files (two data specs, three record types, a few
// keys and stamps), in a fixed shuffled order, some files of the first batch named again in the
// second: each file holds its records in the order added, whatever the limits, and at no time are
// more files open than the limit or more bytes held back than the bound.
TEST(FeedWriter, WritesEachFilesRecordsInOrderWithinItsLimits)
{
    struct Case {
        const char* name;
        jvgen::FeedWriter::Limits limits;
    };
    const Case cases[] = {
        {"one open file, small chunks and bound", {256, 4096, 1}},
        {"a few open files", {1024, 64 << 10, 4}},
        {"a bound below a chunk", {64 << 10, 2048, 8}},
        {"chunks within the bound", {4096, 1 << 20, 8}},
    };
    const char* const specs[] = {"RACE", "DIFN"};
    const char* const types[] = {"RA", "SE", "HR"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        std::map<QString, QByteArray> expected; // by path
        qint64 added = 0, records = 0;
        int mostOpen = 0;
        qint64 mostHeld = 0;
        const int openBefore = openFiles();
        {
            jvgen::FeedWriter w(tmp.path(), false, c.limits);
            std::uint32_t r = 12345;
            const auto next = [&](std::uint32_t n) {
                r = r * 1103515245u + 12345u;
                return (r >> 8) % n;
            };
            for (int batch = 0; batch < 2; ++batch) {
                for (int i = 0; i < 1500; ++i) {
                    const char* spec = specs[next(2)];
                    const QByteArray type = types[next(3)];
                    const QString key = QStringLiteral("2025%1").arg(601 + int(next(4)) + batch * 2);
                    const QDateTime stamp(QDate(2025, 6, 1), QTime(10, int(next(2))));
                    QByteArray record = type + QByteArray(int(next(300)) + 1, char('a' + next(26))) + "\r\n";
                    w.add(spec, record, key, stamp);
                    const QString path = tmp.path() + QLatin1String(spec) + u'/'
                        + LocalJVLink::feedFileName(type, key, stamp.toString(QStringLiteral("yyyyMMddhhmmss")));
                    expected[path] += record;
                    added += record.size();
                    ++records;
                    qint64 written = 0;
                    for (const auto& [p, bytes] : expected)
                        written += QFileInfo(p).size();
                    mostHeld = std::max(mostHeld, added - written);
                    mostOpen = std::max(mostOpen, openFiles() - openBefore);
                }
                w.flush();
                for (const auto& [path, bytes] : expected)
                    EXPECT_EQ(readFileBytes(path), bytes) << path.toStdString();
                EXPECT_EQ(openFiles(), openBefore);
            }
            EXPECT_EQ(w.files(), int(expected.size()));
            EXPECT_EQ(w.records(), records);
            EXPECT_EQ(w.bytes(), added);
        }
        EXPECT_GT(expected.size(), c.limits.open * 4);
        EXPECT_LE(mostOpen, int(c.limits.open));
        EXPECT_LE(mostHeld, qint64(c.limits.held));
    }
}

// A file that cannot be written stops the feed with its path and the system's reason.
TEST(FeedWriter, NamesTheFileAndTheReasonWhenItCannotWrite)
{
    TempDir tmp;
    ASSERT_TRUE(writeFileBytes(tmp.file(QStringLiteral("RACE")), "not a folder"));
    jvgen::FeedWriter w(tmp.path(), false);
    const QDateTime stamp(QDate(2025, 6, 1), QTime(10, 0));
    try {
        w.add("RACE", "RA12345\r\n", QStringLiteral("20250601"), stamp);
        w.flush();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string expected = "cannot write " + tmp.path().toStdString() + "RACE/RA_20250601_20250601100000.txt: "
            + std::strerror(ENOTDIR);
        EXPECT_EQ(e.what(), expected);
    }
}

} // namespace
