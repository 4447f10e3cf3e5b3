#include "platform/savefile.h"
#include "support/file_size_limit.h"
#include "support/flock_as.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray lines(int n, char c)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray(8, c) + "\r\n";
    return out;
}

// The temporary files of saves killed midway go at the next save of their file, named by its path
// or by a bare name in the current folder (the mark file with no mark folder set); a save in
// progress (its temporary file locked) and every other file stay. So on network folders, whose
// locks want a file open for writing; where no file can be locked, a temporary file is a dead
// save's once it is old.
TEST(SaveWholeFile, TheNextSaveRemovesOnlyTheTemporaryFilesOfDeadSaves)
{
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs, FlockKind::None}) {
        for (const bool bare : {false, true}) {
            SCOPED_TRACE(std::string(flockKindName(kind)) + (bare ? ", a bare name" : ", a path"));
            const FlockAs as(kind);
            TempDir dir;
            const QString path = dir.file("marks.DAT");
            ASSERT_TRUE(writeFileBytes(path, "old\r\n"));
            const QStringList dead = {"marks.DAT.~Ab12Cd", "marks.DAT.~ro0444"};
            const QString deadNow = "marks.DAT.~zzzzzz"; // left a moment ago
            QStringList kept = {"marks.DAT.bak", "marks.DAT.~short", "marks.DAT.~toolong", "other.DAT.~Ab12Cd",
                                "marks.DAT.~live01"};
            for (const QString& name : dead + kept + QStringList{deadNow})
                ASSERT_TRUE(writeFileBytes(dir.file(name), "x"));
            const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            for (const QString& name : dead)
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.file(name)).constData(), anHourAgo, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(dir.file(dead[1])).constData(), 0444), 0);
            if (kind == FlockKind::None)
                kept.append(deadNow);
            ASSERT_TRUE(QDir().mkdir(dir.file("marks.DAT.~folder")));
            // Another program's save in progress holds its temporary file's lock where it can.
            const int live = ::open(QFile::encodeName(dir.file("marks.DAT.~live01")).constData(), O_RDWR);
            ASSERT_GE(live, 0);
            ASSERT_EQ(::flock(live, LOCK_EX) == 0, kind != FlockKind::None);

            const QString before = QDir::currentPath();
            if (bare) {
                ASSERT_TRUE(QDir::setCurrent(dir.path()));
            }
            QString error;
            const bool saved = saveWholeFile(bare ? QStringLiteral("marks.DAT") : path, "new\r\n", &error);
            QDir::setCurrent(before);
            ::close(live);
            ASSERT_TRUE(saved) << error.toStdString();

            QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QStringList want = kept + QStringList{"marks.DAT", "marks.DAT.~folder"};
            left.sort();
            want.sort();
            EXPECT_EQ(left, want);
            EXPECT_EQ(readFileBytes(path), QByteArray("new\r\n"));
        }
    }
}

// Where no temporary file can be made the file is rewritten in place: a write that fails midway
// (here a file-size limit, as on a full disk) puts the old text back.
TEST(SaveWholeFile, ARewriteInPlaceThatFailsLeavesTheOldFileWhole)
{
    const QByteArray old = lines(30, 'o'); // 300 bytes
    const struct {
        const char* what;
        QByteArray data;
        rlim_t limit; // 0: none
        bool ok;
    } cases[] = {
        {"longer", lines(60, 'n'), 0, true},
        {"shorter", lines(5, 'n'), 0, true},
        {"empty", QByteArray(), 0, true},
        {"longer than the disk holds", lines(60, 'n'), 450, false},
        {"nothing fits beyond the old length", lines(31, 'n'), 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        QString error;
        std::optional<FileSizeLimit> limit;
        if (c.limit)
            limit.emplace(c.limit);
        const bool ok = rewriteInPlace(path, c.data, &error);
        limit.reset();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(readFileBytes(path), c.ok ? c.data : old);
        EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"quorvel.ini"});
    }
}

} // namespace
