#include "platform/savefile.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>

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

// The temporary files of saves killed or stalled midway go at the next save of their file, named
// by its path or by a bare name in the current folder (the mark file with no mark folder set):
// those of this machine and user where the save lock is held, those of another machine or user
// (or an earlier version) where their lock can be taken, never by their age. A save in progress
// (its temporary file locked) and every other file stay. So on network folders, whose locks want
// a file open for writing (a read-only one cannot be told dead there), and on a mount without
// lock support; where nothing locks at all, nothing can be told dead. Saved by another user, as
// file modes hold for users other than root.
TEST(SaveWholeFile, TheNextSaveRemovesOnlyTheTemporaryFilesOfDeadSaves)
{
    const QByteArray ours = "0a0a0a0a";
    const QByteArray theirs = "0123abcd";
    setSaveTag(ours);
    auto saveBeside = [&](FlockKind kind, bool bare) {
        const FlockAs as(kind);
        TempDir dir;
        const QString folder = dir.file("shared");
        const QString path = folder + "/marks.DAT";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(openToOthers(dir.path(), folder, 0777));
        // Killed saves of this machine and user, and of another machine or an earlier version.
        const QStringList deadOurs = {"marks.DAT.~" + ours + ".00", "marks.DAT.~" + ours + ".Ab12Cd"};
        const QStringList deadTheirs = {"marks.DAT.~" + theirs + ".00", "marks.DAT.~Ab12Cd"};
        const QStringList readOnly = {deadOurs[1], deadTheirs[1]};
        const QString liveTheirs = "marks.DAT.~" + theirs + ".01";
        QStringList kept = {"marks.DAT.bak",
                            "marks.DAT.~short",
                            "marks.DAT.~toolong",
                            "other.DAT.~" + ours + ".00",
                            "marks.DAT.~" + ours + ".0",
                            "marks.DAT.~" + ours + "x00",
                            liveTheirs};
        // Long dead, or so a clock ahead would say: the age tells nothing.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        for (const QString& name : QStringList{"marks.DAT"} + deadOurs + deadTheirs + kept) {
            const QByteArray file = QFile::encodeName(folder + '/' + name);
            ASSERT_TRUE(writeFileBytes(folder + '/' + name, "x"));
            ASSERT_EQ(::chmod(file.constData(), readOnly.contains(name) ? 0444 : 0666), 0);
            ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), anHourAgo, 0), 0);
        }
        const bool saveLockHeld = kind != FlockKind::None;
        const bool tempsLock = kind != FlockKind::None && kind != FlockKind::Lockless;
        if (!saveLockHeld)
            kept += deadOurs;
        if (!tempsLock)
            kept += deadTheirs;
        else if (kind == FlockKind::Nfs)
            kept += deadTheirs[1];
        ASSERT_TRUE(QDir().mkdir(folder + "/marks.DAT.~folder"));
        // Another computer's save in progress holds its temporary file's lock where it can.
        const int live = ::open(QFile::encodeName(folder + '/' + liveTheirs).constData(), O_RDWR);
        ASSERT_GE(live, 0);
        ASSERT_EQ(::flock(live, LOCK_EX) == 0, tempsLock);
        // Exit code: 1 not another user, 2 not saved.
        const int status = inChild([&] {
            if (!becomeOtherUser(dir.path()) || (bare && !QDir::setCurrent(folder)))
                return 1;
            QString error;
            if (saveWholeFile(bare ? QStringLiteral("marks.DAT") : path, "new\r\n", &error))
                return 0;
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        });
        ::close(live);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QStringList want = kept + QStringList{"marks.DAT", "marks.DAT.~folder"};
        left.sort();
        want.sort();
        EXPECT_EQ(left, want);
        EXPECT_EQ(readFileBytes(path), QByteArray("new\r\n"));
    };
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs, FlockKind::Lockless, FlockKind::None}) {
        for (const bool bare : {false, true}) {
            SCOPED_TRACE(std::string(flockKindName(kind)) + (bare ? ", a bare name" : ", a path"));
            saveBeside(kind, bare);
        }
    }
    setSaveTag({});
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
        {"a mount without lock support", FlockKind::Lockless, 0777},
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
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

// A change that goes onto the file as it is: one line more.
MergeOnto addLine(const QByteArray& line)
{
    return [line](const std::optional<QByteArray>& now) { return now.value_or(QByteArray()) + line + '\n'; };
}

// Two computers save one file in a shared folder, each with its own save locks: A's save stalls
// after writing its temporary file (a suspended laptop, a hung mount), and meanwhile B saves once
// and starts a second save that stalls as well. To B A's temporary file looks an hour old, or ten
// minutes old for a clock ahead; where B can take its lock (the server dropped the stalled
// save's), it is a dead save's. The file is always some save's whole file, every save that
// reports success has its change in it, and A either goes onto what B saved or, its temporary
// file taken, fails and says why. So on a mount without lock support and on NFS with a file
// without its owner's write right (a temporary file there locks only for its writer).
TEST(SaveWholeFile, AStalledSaveNeverPutsAnotherSavesFileInPlace)
{
    const struct {
        const char* what;
        FlockKind kind;
        mode_t fileMode;
        int agedS;     // how old A's temporary file looks to B
        bool lockLost; // A's lock of its temporary file is gone in the stall
    } cases[] = {
        {"a lockless mount, stalled past ten minutes", FlockKind::Lockless, 0666, 3600, false},
        {"a lockless mount, the other clock ten minutes ahead", FlockKind::Lockless, 0666, 700, false},
        {"NFS, a read-only file, stalled past ten minutes", FlockKind::Nfs, 0444, 3600, false},
        {"NFS, a read-only file, the other clock ten minutes ahead", FlockKind::Nfs, 0444, 700, false},
        {"NFS, the stalled save's lock dropped by the server", FlockKind::Nfs, 0666, 3600, true},
    };
    // A row in a function of its own, so that a failed assertion ends the row alone.
    auto stallIn = [](const auto& c) {
        TempDir dir;
        const QString folder = dir.file("shared");
        const QString path = folder + "/notes.txt";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(writeFileBytes(path, "base\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        ASSERT_TRUE(openToOthers(dir.path(), folder, 0777));
        const FlockAs as(c.kind);

        // Exit codes: 0 saved, 1 failed and said why, 2 failed saying nothing else, 3 not set up.
        auto saveOn = [&](const QByteArray& line) {
            QString error;
            if (saveMergedFile(path, addLine(line), &error))
                return 0;
            return error.isEmpty() ? 2 : 1;
        };
        PausingProgram a([&](const std::function<void()>& pause) {
            if (!becomeComputer(dir.path(), "aaaaaaaa", true))
                return 3;
            bool once = false; // the first round of the save stalls
            setSaveStall([&](int fd) {
                if (std::exchange(once, true))
                    return;
                if (c.lockLost)
                    ::flock(fd, LOCK_UN);
                pause();
            });
            return saveOn("A");
        });
        ASSERT_TRUE(a.paused());
        const QStringList temps = QDir(folder).entryList({"notes.txt.~*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(temps.size(), 1);
        const timespec aged[2] = {{::time(nullptr) - c.agedS, 0}, {::time(nullptr) - c.agedS, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder + "/" + temps[0]).constData(), aged, 0), 0);

        // Exit code: 1 B1 failed, 2 B2 failed, 4 not set up.
        PausingProgram b([&](const std::function<void()>& pause) {
            if (!becomeComputer(dir.path(), "bbbbbbbb", true))
                return 4;
            const int first = saveOn("B1");
            bool once = false;
            setSaveStall([&](int) {
                if (!std::exchange(once, true))
                    pause();
            });
            return (first ? 1 : 0) | (saveOn("B2") ? 2 : 0);
        });
        ASSERT_TRUE(b.paused());
        a.resume();
        const int aDone = a.status();
        b.resume();
        EXPECT_EQ(b.status(), 0);
        EXPECT_EQ(aDone, c.lockLost ? 1 : 0);

        const QList<QByteArray> got = readFileBytes(path).split('\n');
        ASSERT_GE(got.size(), 2);
        EXPECT_EQ(got.first(), "base");
        EXPECT_EQ(got.last(), "");
        QList<QByteArray> changes = got.mid(1, got.size() - 2);
        std::sort(changes.begin(), changes.end());
        EXPECT_EQ(changes, c.lockLost ? QList<QByteArray>({"B1", "B2"}) : QList<QByteArray>({"A", "B1", "B2"}));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"notes.txt"});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stallIn(c);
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
