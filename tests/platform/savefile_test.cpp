#include "platform/savefile.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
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

// A save killed midway (by its file-size limit) leaves its temporary file; the next save removes
// it, also on a network folder whose locks want a file open for writing, and in a folder it
// cannot list (mode 333, saved by another user).
TEST(SaveWholeFile, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const struct {
        const char* what;
        FlockKind kind;
        mode_t mode;
    } places[] = {
        {"a local folder", FlockKind::Local, 0777},
        {"an NFS folder", FlockKind::Nfs, 0777},
        {"a folder without read rights", FlockKind::Local, 0333},
    };
    const QByteArray old = lines(30, 'o');
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        TempDir dir;
        const QString folder = dir.file("marks");
        const QString path = folder + "/marks.DAT";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(writeFileBytes(path, old));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        ASSERT_TRUE(openToOthers(dir.path(), folder, p.mode));
        const FlockAs as(p.kind);
        auto save = [&](bool killed) {
            return inChild([&] {
                if (!becomeOtherUser(dir.path()))
                    return 2;
                std::signal(SIGXFSZ, SIG_DFL); // as a new process has it
                std::optional<FileSizeLimit> limit;
                if (killed)
                    limit.emplace(100);
                return saveWholeFile(path, lines(40, 'n')) ? 0 : 1;
            });
        };
        const int killed = save(true);
        EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << "status " << killed;
        // The folder's files, read with its owner's read right for the moment (a user who is not
        // root runs the saves with its own rights, which mode 333 holds).
        auto entries = [&] {
            const QByteArray name = QFile::encodeName(folder);
            ::chmod(name.constData(), 0700);
            const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            ::chmod(name.constData(), p.mode);
            return names;
        };
        ASSERT_EQ(entries().size(), 2); // the temporary file beside
        EXPECT_EQ(readFileBytes(path), old);

        const int next = save(false);
        EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << "status " << next;
        EXPECT_EQ(entries(), QStringList{"marks.DAT"});
        EXPECT_EQ(readFileBytes(path), lines(40, 'n'));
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
