#include "platform/filelock.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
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

// The file `name` of `bytes`, which every user may write, in the folder `sub` (mode `mode`) of the
// test's own folder, which lets every user pass: its path, empty when it cannot be made.
QString fileOpenToOthers(const TempDir& dir, const QString& sub, const QString& name, const QByteArray& bytes,
                         mode_t mode)
{
    const QString folder = dir.file(sub);
    const QString path = folder + '/' + name;
    const bool made = QDir().mkdir(folder) && writeFileBytes(path, bytes)
        && ::chmod(QFile::encodeName(path).constData(), 0666) == 0 && openToOthers(dir.path(), folder, mode);
    return made ? path : QString();
}

// The temporary files of saves killed or stalled midway go at the next save of their file, named
// by its path or by a bare name in the current folder (the mark file with no mark folder set),
// whoever made them (a program of this user may lock in another folder): only when they are a
// day older than the save's own, by the folder's clock, and their lock can be taken or no lock
// can be taken there at all. So a save stalled an hour stays everywhere, also where locks stay on
// each computer and another computer's lock is not seen; one stalled two days with its lock held
// stays where that lock is seen. On network folders, whose locks want a file open for writing, a
// read-only one cannot be told dead. Only names of the exact form a save makes count: files of
// the user's named alike stay at any age. Saved by another user, as file modes hold for users
// other than root.
TEST(SaveWholeFile, TheNextSaveRemovesOnlyTheTemporaryFilesOfDeadSaves)
{
    auto saveBeside = [&](FlockKind kind, bool bare) {
        const FlockAs as(kind);
        TempDir dir;
        const QString folder = dir.file("shared");
        const QString path = folder + "/marks.DAT";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(openToOthers(dir.path(), folder, 0777));
        // Killed two days ago: saves of this version (one read-only) and of an earlier one.
        const QStringList dead = {"marks.DAT.~0a0a0a0a.Ab12Cd", "marks.DAT.~0123abcd.Xy34Zw", "marks.DAT.~0123abcd.00"};
        const QStringList readOnly = {dead[1]};
        // A save stalled two days that holds its lock, and saves stalled an hour.
        const QString liveTheirs = "marks.DAT.~0123abcd.01";
        const QStringList young = {"marks.DAT.~0a0a0a0a.Xy34Zw", "marks.DAT.~0123abcd.Qq12Rr"};
        QStringList kept = QStringList{"marks.DAT.bak",
                                       "marks.DAT.~backup",
                                       "marks.DAT.~copy 1",
                                       "marks.DAT.~2024-1",
                                       "marks.DAT.~old123",
                                       "marks.DAT.~Ab12Cd",
                                       "marks.DAT.~short",
                                       "marks.DAT.~toolong",
                                       "other.DAT.~0a0a0a0a.00",
                                       "marks.DAT.~0a0a0a0a.0",
                                       "marks.DAT.~0a0a0a0ax00",
                                       "marks.DAT.~0A0A0A0A.Ab12Cd",
                                       "marks.DAT.~0a0a0a0g.Ab12Cd",
                                       "marks.DAT.~0a0a0a0a.Ab-2Cd",
                                       "marks.DAT.~0a0a0a0a.Ab12Cde",
                                       "marks.DAT.~0a0a0a0a.0x"}
            + young;
        const time_t now = ::time(nullptr);
        for (const QString& name : QStringList{"marks.DAT", liveTheirs} + dead + kept) {
            const QByteArray file = QFile::encodeName(folder + '/' + name);
            const time_t at = young.contains(name) ? now - 3600 : now - 2 * 86400;
            const timespec stamp[2] = {{at, 0}, {at, 0}};
            ASSERT_TRUE(writeFileBytes(folder + '/' + name, "x"));
            ASSERT_EQ(::chmod(file.constData(), readOnly.contains(name) ? 0444 : 0666), 0);
            ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), stamp, 0), 0);
        }
        const bool noLocks = kind == FlockKind::None || kind == FlockKind::Lockless;
        if (kind == FlockKind::Nfs)
            kept += readOnly;
        if (kind != FlockKind::PerComputer && kind != FlockKind::PerComputerLockFolder && !noLocks)
            kept += liveTheirs;
        ASSERT_TRUE(QDir().mkdir(folder + "/marks.DAT.~folder"));
        // Another computer's save in progress holds its temporary file's lock where it can.
        const int live = ::open(QFile::encodeName(folder + '/' + liveTheirs).constData(), O_RDWR);
        ASSERT_GE(live, 0);
        ASSERT_EQ(::flock(live, LOCK_EX) == 0, !noLocks);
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
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs, FlockKind::PerComputer,
                                 FlockKind::PerComputerLockFolder, FlockKind::Lockless, FlockKind::None}) {
        for (const bool bare : {false, true}) {
            SCOPED_TRACE(std::string(flockKindName(kind)) + (bare ? ", a bare name" : ", a path"));
            saveBeside(kind, bare);
        }
    }
}

// A save killed midway (by its file-size limit) leaves its temporary file; the next save removes
// it at once, as the save lock's file names it: also on a network folder whose locks want a file
// open for writing, where locks do not work or stay on each computer, and in a folder it cannot
// list (mode 333, saved by another user).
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
        {"locks that stay on each computer", FlockKind::PerComputer, 0777},
        {"a folder without read rights", FlockKind::Local, 0333},
        {"a folder without read rights on a mount without lock support", FlockKind::Lockless, 0333},
    };
    const QByteArray old = lines(30, 'o');
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        TempDir dir;
        const QString folder = dir.file("marks");
        const QString path = fileOpenToOthers(dir, "marks", "marks.DAT", old, p.mode);
        ASSERT_FALSE(path.isEmpty());
        const FlockAs as(p.kind);
        auto save = [&](bool killed) {
            return inChild([&] {
                if (!becomeOtherUser(dir.path()))
                    return 2;
                std::signal(SIGXFSZ, SIG_DFL); // as a new process has it
                std::optional<FileSizeLimit> limit;
                if (killed)
                    limit.emplace(300); // below the new file, above the lock file's note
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

// A save that fails on a disk that then refuses the removal of its temporary file too (a device
// that stopped) leaves that file; the next save of the file removes it at once, as the save
// lock's file still names it, not a day later.
TEST(SaveWholeFile, TheNextSaveRemovesATemporaryFileAFailedSaveCouldNotRemove)
{
    TempDir dir;
    const QString folder = dir.file("store/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "progress.ini";
    ASSERT_TRUE(writeFileBytes(path, lines(3, 'o')));
    {
        const SyncFails syncs(folder, EIO);
        const CallsFail unlinks(folder, CallsFail::Call::Unlink, EIO);
        EXPECT_FALSE(saveWholeFile(path, lines(4, 'n')));
    }
    ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "the temporary file beside";
    EXPECT_TRUE(saveWholeFile(path, lines(5, 'n')));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"progress.ini"});
    EXPECT_EQ(readFileBytes(path), lines(5, 'n'));
}

// A change that goes onto the file as it is: one line more.
MergeOnto addLine(const QByteArray& line)
{
    return [line](const std::optional<QByteArray>& now) { return now.value_or(QByteArray()) + line + '\n'; };
}

// Two computers save one file in a shared folder, each with its own save locks: A's save stalls
// after writing its temporary file (a suspended laptop, a hung mount), and meanwhile B saves once
// and starts a second save that stalls as well. To B A's temporary file looks an hour old, ten
// minutes old for a clock ahead, or two days old; where B can also take its lock (the server
// dropped the stalled save's, or locks stay on each computer), only the last is a dead save's.
// The file is always some save's whole file, every save that reports success has its change in
// it, and A either goes onto what B saved or, its temporary file taken, fails and says why. So on
// a mount without lock support, on NFS with a file without its owner's write right (a temporary
// file there locks only for its writer) and where locks stay on each computer.
TEST(SaveWholeFile, AStalledSaveNeverPutsAnotherSavesFileInPlace)
{
    const struct {
        const char* what;
        FlockKind kind;
        mode_t fileMode;
        int agedS;     // how old A's temporary file looks to B
        bool lockLost; // A's lock of its temporary file is gone or unseen, and it looks long dead
    } cases[] = {
        {"a lockless mount, stalled past ten minutes", FlockKind::Lockless, 0666, 3600, false},
        {"a lockless mount, the other clock ten minutes ahead", FlockKind::Lockless, 0666, 700, false},
        {"NFS, a read-only file, stalled past ten minutes", FlockKind::Nfs, 0444, 3600, false},
        {"NFS, a read-only file, the other clock ten minutes ahead", FlockKind::Nfs, 0444, 700, false},
        {"NFS, the stalled save's lock dropped by the server", FlockKind::Nfs, 0666, 2 * 86400, true},
        {"locks that stay on each computer, stalled an hour", FlockKind::PerComputer, 0666, 3600, false},
        {"locks that stay on each computer, the other clock ten minutes ahead", FlockKind::PerComputer, 0666, 700,
         false},
        {"locks that stay on each computer, stalled two days", FlockKind::PerComputer, 0666, 2 * 86400, true},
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
            setSaveStep([&](SaveStep at, int fd) {
                if (at != SaveStep::Written || std::exchange(once, true))
                    return;
                if (c.lockLost && c.kind != FlockKind::PerComputer)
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
            setSaveStep([&](SaveStep at, int) {
                if (at == SaveStep::Written && !std::exchange(once, true))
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

// Two programs that take no common lock save one file: two of one computer that lock in two
// folders (a sandbox, a cloned machine), or two computers where locks stay on each, with a lock
// folder each or one lock folder for both (a home on such a mount). A's save stalls at one of its
// steps; meanwhile B saves once and starts a second save that stalls after writing its temporary
// file; then A goes on, then B. Neither save fails and A renames only its own file: stalled
// before its last check A goes onto what B saved (nothing lost); stalled after it, A's rename
// puts back the file as A found it plus its change, so B's first change goes (the moment two
// saves meet without a common lock), and B's second goes onto A's. No temporary file is left.
TEST(SaveMergedFile, AStallAtEachStepWithTheOtherSideSaving)
{
    const struct {
        const char* what;
        FlockKind kind;
        QByteArray lockFolderB;
    } others[] = {
        {"one computer, another lock folder", FlockKind::Local, "locks-b"},
        {"another computer, locks that stay on each", FlockKind::PerComputer, "locks-b"},
        {"another computer, locks that stay on each, one lock folder", FlockKind::PerComputerLockFolder, "locks-a"},
    };
    const struct {
        const char* what;
        SaveStep at;
    } steps[] = {
        {"the lock held", SaveStep::Locked},          {"the file read", SaveStep::Read},
        {"the temporary file made", SaveStep::TempMade}, {"dead saves' files removed", SaveStep::Cleaned},
        {"written", SaveStep::Written},               {"checked, before the rename", SaveStep::Checked},
    };
    // A row in a function of its own, so that a failed assertion ends the row alone.
    auto stallIn = [](const auto& other, SaveStep at) {
        TempDir dir;
        const QString folder = dir.file("shared");
        const QString path = folder + "/notes.txt";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(writeFileBytes(path, "base\n"));
        const FlockAs as(other.kind);
        // However long A stalls, the one save of B's it meets never makes it give up: its merge
        // deadline passed at once, as on a machine slow without end.
        const ShortMergeDeadline deadline(0);
        // Exit codes: 0 saved, 1 failed, 3 not set up.
        PausingProgram a([&](const std::function<void()>& pause) {
            if (!ownLockFolder(dir.path(), "locks-a", false))
                return 3;
            bool once = false;
            setSaveStep([&](SaveStep step, int) {
                if (step == at && !std::exchange(once, true))
                    pause();
            });
            return saveMergedFile(path, addLine("A")) ? 0 : 1;
        });
        ASSERT_TRUE(a.paused());
        // Exit code: 1 B1 failed, 2 B2 failed, 4 not set up.
        PausingProgram b([&](const std::function<void()>& pause) {
            if (!ownLockFolder(dir.path(), other.lockFolderB, false))
                return 4;
            const int first = saveMergedFile(path, addLine("B1")) ? 0 : 1;
            bool once = false;
            setSaveStep([&](SaveStep step, int) {
                if (step == SaveStep::Written && !std::exchange(once, true))
                    pause();
            });
            return first | (saveMergedFile(path, addLine("B2")) ? 0 : 2);
        });
        ASSERT_TRUE(b.paused());
        a.resume();
        EXPECT_EQ(a.status(), 0);
        b.resume();
        EXPECT_EQ(b.status(), 0);

        const QList<QByteArray> got = readFileBytes(path).split('\n');
        ASSERT_GE(got.size(), 2);
        EXPECT_EQ(got.first(), "base");
        EXPECT_EQ(got.last(), "");
        QList<QByteArray> changes = got.mid(1, got.size() - 2);
        std::sort(changes.begin(), changes.end());
        const QList<QByteArray> kept = at == SaveStep::Checked ? QList<QByteArray>({"A", "B2"})
                                                               : QList<QByteArray>({"A", "B1", "B2"});
        EXPECT_EQ(changes, kept);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"notes.txt"});
    };
    for (const auto& other : others) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(other.what) + ", A stalled with " + step.what);
            stallIn(other, step.at);
        }
    }
}

// Another computer saves the file each time this save has written its temporary file, for a
// number of rounds: the save goes onto it again after a pause each time, until the merge
// deadline, and then has its change on the last of theirs; one that keeps saving past the
// deadline makes the save fail, saying that the file kept changing, and leaves their file. The
// deadline is not the wait for a held lock.
TEST(SaveMergedFile, SavesThatMeetMergeAgainUntilTheDeadline)
{
    const struct {
        const char* what;
        int theirRounds; // -1: every round
        int deadlineMs;
        int lockWaitMs;
    } cases[] = {
        {"theirs in the first 20 rounds", 20, 60000, 0},
        {"theirs in every round", -1, 200, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("notes.txt");
        ASSERT_TRUE(writeFileBytes(path, "base\n"));
        const ShortMergeDeadline deadline(c.deadlineMs);
        const ShortSaveWait wait(c.lockWaitMs);
        int round = 0;
        setSaveStep([&](SaveStep at, int) {
            if (at == SaveStep::Written && (c.theirRounds < 0 || round < c.theirRounds)) {
                ASSERT_TRUE(writeFileBytes(path, "base\ntheirs " + QByteArray::number(round++) + '\n'));
            }
        });
        QString error;
        const bool saved = saveMergedFile(path, addLine("ours"), &error);
        setSaveStep(nullptr);
        const QByteArray theirs = "base\ntheirs " + QByteArray::number(round - 1) + '\n';
        if (c.theirRounds < 0) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, keptChangingReason());
            EXPECT_EQ(readFileBytes(path), theirs);
        } else {
            EXPECT_TRUE(saved) << error.toStdString();
            EXPECT_EQ(round, c.theirRounds);
            EXPECT_EQ(readFileBytes(path), theirs + "ours\n");
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"notes.txt"});
    }
}

// Where no temporary file can be made the file is rewritten in place, its old text first kept in
// a synced copy in the lock folder in the home, with a record of the rewrite that holds the new
// text. A disk too small for them (a file-size limit, as on a full disk) leaves the old text in
// place. On a disk that fails at the sync, where putting the old text back fails as well, the
// error names the copy, which holds the old text whole, and the next save puts it back before its
// own change (here onto the file as a remount shows it: the new text's start in the old length).
// With no room for the copy nothing is rewritten.
TEST(SaveWholeFile, ARewriteInPlaceThatFailsLeavesTheOldTextWhole)
{
    const QByteArray old = lines(30, 'o'); // 300 bytes
    enum class Fails { Nothing, Sync, CopySync };
    const struct {
        const char* what;
        QByteArray data;
        rlim_t limit; // 0: none
        Fails fails;
        bool ok;
    } cases[] = {
        {"longer", lines(60, 'n'), 0, Fails::Nothing, true},
        {"shorter", lines(5, 'n'), 0, Fails::Nothing, true},
        {"empty", QByteArray(), 0, Fails::Nothing, true},
        {"longer than the disk holds", lines(60, 'n'), 450, Fails::Nothing, false},
        {"nothing fits beyond the old length", lines(31, 'n'), 300, Fails::Nothing, false},
        {"longer, the disk failing at the sync", lines(60, 'n'), 0, Fails::Sync, false},
        {"shorter, the disk failing at the sync", lines(5, 'n'), 0, Fails::Sync, false},
        {"no room for the copy", lines(60, 'n'), 0, Fails::CopySync, false},
    };
    const QString locks = QFile::decodeName(SaveLock::places().home) + "/.cache/quorvel-locks";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        QString error;
        std::optional<FileSizeLimit> limit;
        if (c.limit)
            limit.emplace(c.limit);
        const QStringList copiesBefore = QDir(locks).entryList({"*.old"}, QDir::Files);
        std::optional<SyncFails> fails;
        if (c.fails != Fails::Nothing)
            fails.emplace(c.fails == Fails::Sync ? dir.path() : locks, c.fails == Fails::Sync ? EIO : ENOSPC);
        const bool ok = rewriteInPlace(path, c.data, &error);
        limit.reset();
        fails.reset();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"quorvel.ini"});
        const QString copy = error.section(QStringLiteral("元の内容は "), 1).section(QStringLiteral(" に残して"), 0, 0);
        EXPECT_EQ(!copy.isEmpty(), c.fails == Fails::Sync) << error.toStdString();
        // No room for the copy: the reason names the lock folder, whose disk refused.
        EXPECT_EQ(error.contains(locks + ": " + sysReason(ENOSPC)), c.fails == Fails::CopySync) << error.toStdString();
        if (copy.isEmpty()) {
            EXPECT_EQ(readFileBytes(path), c.ok ? c.data : old);
            EXPECT_EQ(QDir(locks).entryList({"*.old"}, QDir::Files), copiesBefore);
            continue;
        }
        EXPECT_EQ(readFileBytes(copy), old);
        ASSERT_TRUE(writeFileBytes(path, (c.data + old).left(old.size())));
        QString why;
        EXPECT_TRUE(saveMergedFile(path, addLine("next"), &why)) << why.toStdString();
        EXPECT_EQ(readFileBytes(path), old + "next\n");
        EXPECT_FALSE(QFile::exists(copy));
    }
}

// The note in the save lock's file names the temporary file of the save before: only a name of
// the exact form beside the saved file counts. A note holding anything else (a NUL, a path, the
// file's own name, a user's file named alike, bytes after the name) removes nothing.
TEST(SaveWholeFile, ANoteThatNamesNoTemporaryFileRemovesNothing)
{
    const QByteArray temp = "quorvel.ini.~0a0a0a0a.Ab12Cd";
    const struct {
        const char* what;
        QByteArray note;
        bool removed; // temp removed
    } cases[] = {
        {"the name of a temporary file", temp, true},
        {"a NUL in the name", QByteArray("quorvel.ini.~\0Ab12C", 19), false},
        {"bytes after the name", temp + QByteArray(1, '\0') + "x", false},
        {"a user's file named alike", "quorvel.ini.~backup", false},
        {"the file's own name", "quorvel.ini", false},
        {"a path", "sub/../" + temp, false},
    };
    const QStringList others = {"quorvel.ini", "quorvel.ini.~", "quorvel.ini.~backup"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(QDir().mkdir(dir.file("sub")));
        for (const QString& name : others + QStringList{temp})
            ASSERT_TRUE(writeFileBytes(dir.file(name), "x"));
        // Exit code: 1 not set up, 2 not saved.
        const int status = inChild([&] {
            if (!ownLockFolder(dir.path(), "locks", false) || !saveWholeFile(dir.file("quorvel.ini"), "old"))
                return 1;
            const QString lockFolder = dir.file("locks/quorvel-") + QString::number(::geteuid());
            const QStringList lockFiles = QDir(lockFolder).entryList(QDir::Files);
            const QByteArray lockFile = QFile::encodeName(lockFolder + '/' + lockFiles.value(0));
            if (lockFiles.size() != 1 || ::truncate(lockFile.constData(), 0) != 0)
                return 1;
            if (!writeFileBytes(QFile::decodeName(lockFile), c.note))
                return 1;
            return saveWholeFile(dir.file("quorvel.ini"), "new") ? 0 : 2;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QStringList want = c.removed ? others : others + QStringList{temp};
        left.sort();
        want.sort();
        EXPECT_EQ(left, want);
        EXPECT_EQ(readFileBytes(dir.file("quorvel.ini")), "new");
    }
}

// A save says saved only once its rename is on the disk: the folder synced after it (and where
// that may not carry it, the file under its new name). A device that
// stops right after the rename brings back the older file; one that fails at the folder's sync
// makes the save fail with the reason, the new file in place but maybe not kept.
TEST(SaveWholeFile, SavedOnlyOnceTheRenameIsOnTheDisk)
{
    struct Row {
        const char* name;
        bool merged;
        const char* file; // under the folder
    };
    const Row rows[] = {
        {"whole", false, "a.ini"},
        {"merged", true, "a.ini"},
        {"whole, in a folder of its own", false, "sub/b.ini"},
        {"merged, in a folder of its own", true, "sub/b.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        QDir().mkpath(dir.path() + "/sub");
        const QString path = dir.path() + u'/' + QLatin1String(row.file);
        const auto saveIt = [&](const QByteArray& bytes, QString* why) {
            return row.merged ? saveMergedFile(path, [&](const std::optional<QByteArray>&) { return bytes; }, why)
                              : saveWholeFile(path, bytes, why);
        };
        ASSERT_TRUE(saveIt("old\r\n", nullptr));
        // A FUSE server that ignores folder syncs over a file system that logs per file keeps
        // the rename only once the file is synced under its new name.
        for (const long kind : {0L, OtherFileSystem::Fuse}) {
            SCOPED_TRACE(kind);
            std::optional<OtherFileSystem> other;
            if (kind)
                other.emplace(dir.path(), kind);
            const RenamesWatched watched(dir.path());
            QString why;
            ASSERT_TRUE(saveIt(kind ? "new on FUSE\r\n" : "new\r\n", &why)) << why.toStdString();
            EXPECT_EQ(watched.renamed().size(), 1);
            EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
        }
        {
            const SyncFails fails(dir.path(), EIO, SyncFails::What::Folders);
            QString why;
            EXPECT_FALSE(saveIt("newer\r\n", &why));
            EXPECT_GE(fails.refused(), 1);
            EXPECT_TRUE(why.contains(QStringLiteral("新しいファイルが残らないことがあります"))) << why.toStdString();
        }
        EXPECT_TRUE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.~*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The save lock's places while this lives: the temporary folder a file (no lock folder can be
// made there, so the lock is taken in the home), the home as it was.
class LockInTheHome {
public:
    LockInTheHome() : m_before(SaveLock::places())
    {
        m_file = QFile::encodeName(m_dir.file("a file"));
        writeFileBytes(QFile::decodeName(m_file), "x");
        SaveLock::setPlaces({m_file, m_before.home});
    }
    ~LockInTheHome() { SaveLock::setPlaces(m_before); }
    LockInTheHome(const LockInTheHome&) = delete;
    LockInTheHome& operator=(const LockInTheHome&) = delete;

private:
    SaveLock::Places m_before;
    TempDir m_dir;
    QByteArray m_file;
};

// Another program's save of `bytes` to `path`: a new file renamed in.
bool renamedIn(const QString& path, const QByteArray& bytes)
{
    const QString theirs = path + ".theirs";
    return writeFileBytes(theirs, bytes)
        && ::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData()) == 0;
}

// The copy a refused rewrite names in its error.
QString copyNamedIn(const QString& error)
{
    return error.section(QStringLiteral("元の内容は "), 1).section(QStringLiteral(" に残して"), 0, 0);
}

// The lock folder in the home, where a rewrite keeps its copy and record.
QString homeLocks()
{
    return QFile::decodeName(SaveLock::places().home) + "/.cache/quorvel-locks";
}

// The save locks' home while this lives: the folder `home`, its lock folder made, so that a test
// sees there only what its own saves leave.
class HomeOfItsOwn {
public:
    explicit HomeOfItsOwn(const QString& home) : m_before(SaveLock::places())
    {
        SaveLock::setPlaces({m_before.temp, QFile::encodeName(home)});
        for (const char* sub : {"/.cache", "/.cache/quorvel-locks"})
            ::mkdir(QFile::encodeName(home + QLatin1String(sub)).constData(), 0700);
    }
    ~HomeOfItsOwn() { SaveLock::setPlaces(m_before); }
    HomeOfItsOwn(const HomeOfItsOwn&) = delete;
    HomeOfItsOwn& operator=(const HomeOfItsOwn&) = delete;

private:
    SaveLock::Places m_before;
};

// A rewrite in place of `path` by `data` refused at the sync, where putting the older text back
// failed too: the copy it names, which holds the file's older text (empty when it was saved).
QString failedRewrite(const QString& path, const QByteArray& data)
{
    const SyncFails fails(QFileInfo(path).absolutePath(), EIO);
    QString error;
    return rewriteInPlace(path, data, &error) ? QString() : copyNamedIn(error);
}

// The record beside a rewrite's copy.
QString recordOf(const QString& copy)
{
    return copy.chopped(4) + ".rewrite";
}

// The copies kept under names of their own beside the copy `copy`.
QStringList keptBeside(const QString& copy)
{
    return QDir(homeLocks()).entryList({QFileInfo(copy).completeBaseName() + "-*.old"}, QDir::Files, QDir::Name);
}

// A rewrite in place refused at the sync, where putting the older text back failed too, leaves
// the file as a remount shows it: the new text's start over the older text. The next save puts
// the older text back only while the file is still so: after a restart (the temporary folder
// emptied), after a save that was refused as the file's folder was away (the copy kept for the
// save after), and by a save whose lock is in the home, which the saves after do not undo; also
// where a put-back broke off (before its last cut, or midway) and where the disk came back under
// another device number. A file changed since (a hand edit, another program's file renamed in with
// the very bytes the broken rewrite left) keeps what it holds: the copy is kept, and the notice
// names it once. A copy that does not match its record (a byte changed, cut short: disk damage or
// a hand edit) puts nothing back and is kept, named once as damaged; the file is not called
// changed.
TEST(SaveWholeFile, TheOlderTextGoesBackOnlyOverTheRewritesOwnDamage)
{
    enum class Then {
        Nothing,
        TempCleared,
        FolderAway,
        HomeLock,
        PutBackCutAtItsEnd,
        PutBackCutMidway,
        AnotherDevice,
        HandEdit,
        OtherProgram,
        CopyDamaged,
        CopyCutShort
    };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"nothing since", Then::Nothing},
        {"the temporary folder emptied", Then::TempCleared},
        {"a save while the folder was away", Then::FolderAway},
        {"a save through the home's lock", Then::HomeLock},
        {"a put-back killed before its last cut", Then::PutBackCutAtItsEnd},
        {"a put-back killed midway", Then::PutBackCutMidway},
        {"the disk back under another device number", Then::AnotherDevice},
        {"a hand edit", Then::HandEdit},
        {"another program's save of the same bytes", Then::OtherProgram},
        {"a byte of the copy changed", Then::CopyDamaged},
        {"the copy cut short", Then::CopyCutShort},
    };
    const QByteArray old = lines(30, 'o');
    const QByteArray data = lines(40, 'n');
    const QByteArray broken = (data + old).left(old.size());
    auto tryRow = [&](const auto& c) {
        TempDir dir;
        const QString folder = dir.file("sub");
        const QString path = folder + "/quorvel.ini";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(writeFileBytes(path, old));
        const QString copy = failedRewrite(path, data);
        ASSERT_EQ(readFileBytes(copy), old);
        ASSERT_TRUE(writeFileBytes(path, broken));
        QStringList told;
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        QByteArray want = old; // before the last save's line
        QByteArray inCopy = old;
        switch (c.then) {
        case Then::Nothing:
            break;
        case Then::TempCleared:
            ASSERT_TRUE(QDir(QFile::decodeName(SaveLock::places().temp) + "/quorvel-" + QString::number(::geteuid()))
                            .removeRecursively());
            break;
        case Then::FolderAway:
            ASSERT_TRUE(QDir().rename(folder, folder + "-away"));
            EXPECT_FALSE(saveMergedFile(path, addLine("away")));
            EXPECT_EQ(readFileBytes(copy), old);
            ASSERT_TRUE(QDir().rename(folder + "-away", folder));
            break;
        case Then::HomeLock: {
            const LockInTheHome inHome;
            ASSERT_TRUE(saveMergedFile(path, addLine("home")));
            want = old + "home\n";
            break;
        }
        case Then::PutBackCutAtItsEnd: // the older text over the new text's first 350 bytes
            ASSERT_TRUE(writeFileBytes(path, old + data.mid(old.size(), 50)));
            break;
        case Then::PutBackCutMidway:
            ASSERT_TRUE(writeFileBytes(path, old.left(100) + data.mid(100, 250)));
            break;
        case Then::AnotherDevice: {
            const QByteArray record = readFileBytes(recordOf(copy));
            QList<QByteArray> head = record.left(record.indexOf('\n')).split(' ');
            ASSERT_GE(head.size(), 6);
            head[4] = QByteArray::number(head[4].toULongLong() + 1);
            ASSERT_TRUE(writeFileBytes(recordOf(copy), head.join(' ') + record.mid(record.indexOf('\n'))));
            break;
        }
        case Then::HandEdit:
            ASSERT_TRUE(writeFileBytes(path, "edited\n"));
            want = "edited\n";
            break;
        case Then::OtherProgram:
            ASSERT_TRUE(renamedIn(path, broken));
            want = broken;
            break;
        case Then::CopyDamaged:
        case Then::CopyCutShort:
            inCopy = c.then == Then::CopyDamaged ? QByteArray(old).replace(123, 1, "x") : old.left(100);
            ASSERT_TRUE(writeFileBytes(copy, inCopy));
            want = broken;
            break;
        }
        QString why;
        EXPECT_TRUE(saveMergedFile(path, addLine("next"), &why)) << why.toStdString();
        EXPECT_TRUE(saveMergedFile(path, addLine("last"), &why)) << why.toStdString();
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), want + "next\nlast\n");
        EXPECT_FALSE(QFile::exists(copy));
        // Kept: named once, under a name of its own that holds the older text.
        const QString base = QFileInfo(copy).completeBaseName();
        const QStringList kept = QDir(homeLocks()).entryList({base + "-*.old"}, QDir::Files);
        const bool changed = c.then == Then::HandEdit || c.then == Then::OtherProgram;
        const bool damaged = c.then == Then::CopyDamaged || c.then == Then::CopyCutShort;
        ASSERT_EQ(kept.size(), changed || damaged ? 1 : 0) << told.join(u'\n').toStdString();
        ASSERT_EQ(told.size(), changed || damaged ? 1 : 0);
        if (changed || damaged) {
            EXPECT_TRUE(told[0].contains(path) && told[0].contains(homeLocks() + '/' + kept[0])) << told[0].toStdString();
            EXPECT_EQ(told[0].contains(QStringLiteral("変更されて")), changed) << told[0].toStdString();
            EXPECT_EQ(told[0].contains(QStringLiteral("控えが壊れて")), damaged) << told[0].toStdString();
            EXPECT_EQ(readFileBytes(homeLocks() + '/' + kept[0]), inCopy);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tryRow(c);
    }
}

// A power cut right after a save that finished a rewrite in place, put its older text back, or
// kept its copy under a name of its own, must not bring back the rewrite's record: the next save
// would put the older text over the saved one, or keep the copy again. Its removal, and the
// copy's rename, are on the disk (the folder synced) before the save says saved. On a FUSE server
// that ignores the folder's sync the removal may come back: the record brought back is then not
// whole, and the next save keeps the saved text.
TEST(SaveWholeFile, ARewritesRecordIsGoneFromTheDiskBeforeTheSaveSaysSaved)
{
    enum class Then { WentThrough, PutBack, CopyKept };
    const struct {
        const char* what;
        Then then;
        bool fuse; // the lock folder through FUSE
    } cases[] = {
        {"a rewrite that went through", Then::WentThrough, false},
        {"the older text put back", Then::PutBack, false},
        {"the copy kept, the file changed since", Then::CopyKept, false},
        {"a rewrite that went through, the lock folder through FUSE", Then::WentThrough, true},
        {"the older text put back, the lock folder through FUSE", Then::PutBack, true},
    };
    const QByteArray old = lines(30, 'o');
    const QByteArray data = lines(40, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The power cut below takes the lock folder as its disk holds it: that of a home of its own.
        const TempDir homeDir;
        const HomeOfItsOwn home(homeDir.path());
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        QByteArray want = data;
        if (c.then != Then::WentThrough) {
            ASSERT_TRUE(QFile::exists(failedRewrite(path, data)));
            ASSERT_TRUE(writeFileBytes(path, c.then == Then::PutBack ? (data + old).left(old.size()) : "edited\n"));
            want = (c.then == Then::PutBack ? old : QByteArray("edited\n")) + "next\n";
        }
        PowerCut::Tree held;
        {
            std::optional<OtherFileSystem> fuse;
            if (c.fuse)
                fuse.emplace(homeLocks(), OtherFileSystem::Fuse);
            const PowerCut power(homeLocks(), dir.file("no keys"));
            const UnlinksWatched removals(homeLocks());
            const RenamesWatched renames(homeLocks());
            QString why;
            ASSERT_TRUE(c.then == Then::WentThrough ? rewriteInPlace(path, data, &why)
                                                    : saveMergedFile(path, addLine("next"), &why))
                << why.toStdString();
            EXPECT_EQ(readFileBytes(path), want);
            if (!c.fuse) {
                EXPECT_EQ(removals.unsynced(), QStringList());
            }
            EXPECT_EQ(renames.renamed().size(), c.then == Then::CopyKept ? 1 : 0);
            EXPECT_EQ(renames.unsynced(), QStringList());
            held = power.held();
        }
        // The power cut: the lock folder as its disk holds it (the file was synced).
        for (const QString& name : QDir(homeLocks()).entryList(QDir::Files | QDir::Hidden)) {
            if (!held.count(name)) {
                ASSERT_TRUE(QFile::remove(homeLocks() + '/' + name));
            }
        }
        for (const auto& [name, bytes] : held)
            ASSERT_TRUE(writeFileBytes(homeLocks() + '/' + name, bytes));
        QStringList told;
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        QString why;
        EXPECT_TRUE(saveMergedFile(path, addLine("after"), &why)) << why.toStdString();
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), want + "after\n");
        EXPECT_EQ(told, QStringList());
    }
}

// A rewrite in place whose record the disk will not remove (failing) is refused where that record
// could come back whole, and the next save puts the older text back: the record still says the
// rewrite broke off. Where the lock folder is not on a local file system the record was cut to
// nothing on the disk first, so it can put nothing back: the rewrite is saved, and the next save
// keeps its text, without a word.
TEST(SaveWholeFile, ARecordThatCannotBeRemovedRefusesTheRewriteOnlyWhereItCouldComeBackWhole)
{
    const QByteArray old = lines(30, 'o');
    const QByteArray data = lines(40, 'n');
    for (const bool fuse : {false, true}) {
        SCOPED_TRACE(fuse ? "the lock folder through FUSE" : "a local lock folder");
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        QString why;
        bool saved = false;
        {
            std::optional<OtherFileSystem> other;
            if (fuse)
                other.emplace(homeLocks(), OtherFileSystem::Fuse);
            const CallsFail fails(homeLocks(), CallsFail::Call::Unlink, EIO);
            saved = rewriteInPlace(path, data, &why);
            EXPECT_GE(fails.refused(), 1);
        }
        EXPECT_EQ(saved, fuse) << why.toStdString();
        EXPECT_EQ(why.contains(QStringLiteral("次の保存で元の内容に戻ることがあります")), !fuse) << why.toStdString();
        EXPECT_EQ(readFileBytes(path), data);
        QStringList told;
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        EXPECT_TRUE(saveMergedFile(path, addLine("next"), &why)) << why.toStdString();
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), (fuse ? data : old) + "next\n");
        EXPECT_EQ(told, QStringList());
    }
}

// A save whose bytes are the file's already says saved only once the file and its folder are on
// the disk: the save before was refused at its folder's sync, or another program renamed the
// file in and did not sync it. Merging, at the first read or after meeting the other program;
// rewritten in place.
TEST(SaveWholeFile, BytesAlreadyThereAreOnTheDiskBeforeSaved)
{
    enum class How { MergedAtOnce, MergedAfterAnother, InPlace };
    const struct {
        const char* what;
        How how;
    } cases[] = {
        {"merged, the bytes there at the first read", How::MergedAtOnce},
        {"merged, the bytes there once another program saved", How::MergedAfterAnother},
        {"rewritten in place", How::InPlace},
    };
    // The line once: none added where it is there.
    const MergeOnto mine = [](const std::optional<QByteArray>& now) {
        const QByteArray text = now.value_or(QByteArray());
        return text.contains("mine\n") ? text : text + "mine\n";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("marks.DAT");
        ASSERT_TRUE(writeFileBytes(path, "base\n"));
        const RenamesWatched watched(dir.path());
        bool once = false; // read by the hook until the save below ends
        if (c.how == How::MergedAfterAnother) {
            setSaveStep([&](SaveStep at, int) {
                if (at != SaveStep::Written || std::exchange(once, true))
                    return;
                ASSERT_TRUE(renamedIn(path, "base\nmine\n"));
            });
        } else {
            const SyncFails fails(dir.path(), EIO, SyncFails::What::Folders);
            ASSERT_FALSE(saveWholeFile(path, "base\nmine\n"));
        }
        ASSERT_EQ(watched.unsynced().size(), c.how == How::MergedAfterAnother ? 0 : 1);
        QString why;
        const bool saved = c.how == How::InPlace ? rewriteInPlace(path, "base\nmine\n", &why)
                                                 : saveMergedFile(path, mine, &why);
        setSaveStep(nullptr);
        EXPECT_TRUE(saved) << why.toStdString();
        EXPECT_EQ(readFileBytes(path), "base\nmine\n");
        EXPECT_EQ(watched.renamed().size(), 1);
        EXPECT_EQ(watched.unsynced(), QStringList());
    }
}

// The copy of a rewrite whose file changed since is kept under a name of its own, on the disk (in a
// lock folder that is not on a local disk, the copy synced under that name too), before the save
// names it and its record goes. Where the lock folder's disk refuses that (the copy's rename, its
// sync or the folder's: full, failing), the save is refused, naming the file and the copy where it
// is, which holds the older text, and the record stays; a save that rewrites in place then writes
// nothing over the copy. A record that cannot be removed once its copy is kept and named stays
// for a later save, and its name refuses a rewrite in place. The next save, the disk well again,
// keeps the copy; it is named once in all.
TEST(SaveWholeFile, ACopyThatCannotBeKeptKeepsItsRecordAndRefusesTheSave)
{
    enum class Refused { Rename, Removal, FolderSync, CopySync };
    const struct {
        const char* what;
        Refused refused;
        int err;
        bool inPlace; // the refused save rewrites in place
    } cases[] = {
        {"the copy's rename, failing", Refused::Rename, EIO, false},
        {"the copy's rename, full, then a rewrite in place", Refused::Rename, ENOSPC, true},
        {"the record's removal", Refused::Removal, EIO, false},
        {"the record's removal, then a rewrite in place", Refused::Removal, ENOSPC, true},
        {"the lock folder's sync", Refused::FolderSync, EIO, false},
        {"the kept copy's sync, the lock folder not on a local disk", Refused::CopySync, EIO, false},
    };
    const QByteArray old = lines(30, 'o');
    auto tryRow = [&](const auto& c) {
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        const QString copy = failedRewrite(path, lines(40, 'n'));
        ASSERT_EQ(readFileBytes(copy), old);
        ASSERT_TRUE(writeFileBytes(path, "edited\n"));
        QStringList told;
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        auto saveNext = [&](QString* why) {
            return c.inPlace ? rewriteInPlace(path, "mine\n", why) : saveMergedFile(path, addLine("next"), why);
        };
        QString why;
        bool saved = true;
        {
            std::optional<CallsFail> calls;
            std::optional<SyncFails> syncs;
            std::optional<OtherFileSystem> fuse;
            if (c.refused == Refused::CopySync)
                fuse.emplace(homeLocks(), OtherFileSystem::Fuse);
            if (c.refused == Refused::FolderSync || c.refused == Refused::CopySync)
                syncs.emplace(homeLocks(), c.err,
                              c.refused == Refused::FolderSync ? SyncFails::What::Folders : SyncFails::What::Files);
            else
                calls.emplace(homeLocks(), c.refused == Refused::Rename ? CallsFail::Call::Rename : CallsFail::Call::Unlink,
                              c.err);
            saved = saveNext(&why);
            EXPECT_GE(calls ? calls->refused() : syncs->refused(), 1);
        }
        const bool kept = c.refused == Refused::Removal; // and named, by this save
        EXPECT_EQ(saved, kept && !c.inPlace) << why.toStdString();
        EXPECT_EQ(readFileBytes(path), saved ? "edited\nnext\n" : "edited\n");
        EXPECT_TRUE(QFile::exists(recordOf(copy)));
        EXPECT_EQ(told.size(), kept ? 1 : 0) << told.join(u'\n').toStdString();
        if (kept && c.inPlace) {
            EXPECT_TRUE(why.contains(recordOf(copy) + ": " + sysReason(EEXIST))) << why.toStdString();
        } else if (!kept) {
            const QString named = why.section(QStringLiteral("内容の控え "), 1).section(QStringLiteral(" を残せない"), 0, 0);
            EXPECT_TRUE(why.startsWith(path + QStringLiteral(" は")) && why.contains(homeLocks() + ": " + sysReason(c.err)))
                << why.toStdString();
            EXPECT_EQ(named == copy, c.refused == Refused::Rename) << why.toStdString();
            EXPECT_EQ(readFileBytes(named), old) << why.toStdString();
        }

        ASSERT_TRUE(saveNext(&why)) << why.toStdString();
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), c.inPlace ? "mine\n" : saved ? "edited\nnext\nnext\n" : "edited\nnext\n");
        const QStringList keptAs = keptBeside(copy);
        ASSERT_EQ(keptAs.size(), 1);
        EXPECT_EQ(readFileBytes(homeLocks() + '/' + keptAs[0]), old);
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(recordOf(copy)));
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(homeLocks() + '/' + keptAs[0])) << told[0].toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tryRow(c);
    }
}

// The time zone while this lives, as the TZ variable gives it (a fixed offset needs no zone
// files).
class InZone {
public:
    explicit InZone(const char* tz) : m_had(std::getenv("TZ") != nullptr), m_before(m_had ? std::getenv("TZ") : "")
    {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~InZone()
    {
        if (m_had)
            ::setenv("TZ", m_before.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    bool m_had;
    std::string m_before;
};

// A save killed at each call of keeping a copy (its rename, the syncs, the record's removal) in a
// lock folder on a local disk and on one that is not, or of a copy that does not match its record:
// the copy is named once in all, by the killed save where it got so far, else by the next (also
// one run in another time zone); the next save removes the record, and the copy stays under its
// name with what it held.
TEST(SaveWholeFile, ACopyKeptByASaveKilledAtAnyCallIsNamedOnce)
{
    struct Row {
        bool fuse;      // the lock folder not on a local disk
        bool damaged;   // a copy that does not match its record
        bool otherZone; // the killed save and the next run in time zones 14 hours apart
    };
    const QByteArray old = lines(30, 'o');
    // Sets `killed` when the save was killed at `call` and the row holds.
    auto killedAt = [&](const Row& c, int call, bool& killed) {
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        const QString toldFile = dir.file("told");
        ASSERT_TRUE(writeFileBytes(path, old));
        const QString copy = failedRewrite(path, lines(40, 'n'));
        ASSERT_EQ(readFileBytes(copy), old);
        const QByteArray inCopy = c.damaged ? old.left(100) : old;
        ASSERT_TRUE(writeFileBytes(copy, inCopy));
        ASSERT_TRUE(writeFileBytes(path, "edited\n"));
        std::optional<OtherFileSystem> fuse;
        if (c.fuse)
            fuse.emplace(homeLocks(), OtherFileSystem::Fuse);
        // Exit code 0: not killed, the save went through. The notices go into a file, so that
        // those before the kill count.
        const int status = inChild([&] {
            setSaveNoticeHook([&](const QString& text) {
                QFile f(toldFile);
                if (f.open(QIODevice::Append))
                    f.write(text.toUtf8() + '\n');
            });
            std::optional<InZone> zone;
            if (c.otherZone)
                zone.emplace("UTC-9");
            const KilledAtCall killed(homeLocks(), call);
            return saveMergedFile(path, addLine("next")) ? 0 : 1;
        });
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
        QStringList told = QString::fromUtf8(readFileBytes(toldFile)).split(u'\n', Qt::SkipEmptyParts);
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        QString why;
        {
            std::optional<InZone> zone;
            if (c.otherZone)
                zone.emplace("UTC+5");
            EXPECT_TRUE(saveMergedFile(path, addLine("last"), &why)) << why.toStdString();
        }
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), wasKilled ? "edited\nlast\n" : "edited\nnext\nlast\n");
        const QStringList kept = keptBeside(copy);
        ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
        EXPECT_EQ(readFileBytes(homeLocks() + '/' + kept[0]), inCopy);
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(recordOf(copy)));
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(homeLocks() + '/' + kept[0])) << told[0].toStdString();
        EXPECT_EQ(told[0].contains(QStringLiteral("控えが壊れて")), c.damaged) << told[0].toStdString();
        killed = wasKilled;
    };
    const Row rows[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, false}, {false, false, true},
    };
    for (const Row& row : rows) {
        const std::string what = std::string(row.fuse ? "not a local disk" : "a local disk")
            + (row.damaged ? ", damaged" : "") + (row.otherZone ? ", the next save in another time zone" : "");
        // Until a save goes through: each call of keeping the copy ended one save.
        int call = 1;
        for (bool killed = true; killed && call <= 20; ++call) {
            SCOPED_TRACE(what + ", killed at call " + std::to_string(call));
            killed = false;
            killedAt(row, call, killed);
        }
        // The rename, the folder's sync, the record's removal and its sync (and on a disk that is
        // not local, the copy's): each ended a save.
        EXPECT_GT(call - 2, row.fuse ? 4 : 3) << what;
    }
}

// The copy and its record at their edges. A record that is not whole (the rewrite killed as it made
// it) is removed with its copy and nothing said, since that rewrite never began; where its removal
// is refused the save goes on, as such a record puts nothing back, and a later save removes it. So
// is a copy without a record (killed before it), as the next rewrite in place makes its own. Two
// copies kept of rewrites within one second get names of their own. A copy that an earlier
// version kept, named by the local time, by a save killed before it named it, is named.
TEST(SaveWholeFile, TheCopyAndItsRecordAtTheirEdges)
{
    enum class Edge { RecordNotWhole, RecordNotWholeNotRemoved, CopyAlone, TwoKeptInASecond, KeptByAnEarlierVersion };
    const struct {
        const char* what;
        Edge edge;
    } cases[] = {
        {"a rewrite killed as it made its record", Edge::RecordNotWhole},
        {"a record not whole whose removal is refused", Edge::RecordNotWholeNotRemoved},
        {"a rewrite killed before it made its record, then a rewrite in place", Edge::CopyAlone},
        {"two copies kept within one second", Edge::TwoKeptInASecond},
        {"a copy an earlier version kept", Edge::KeptByAnEarlierVersion},
    };
    const QByteArray old = lines(30, 'o');
    const QByteArray data = lines(40, 'n');
    // The records' time, which names the copies kept.
    const timespec second[2] = {{1772359200, 0}, {1772359200, 0}};
    auto tryRow = [&](const auto& c) {
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, old));
        const QString copy = failedRewrite(path, data);
        ASSERT_EQ(readFileBytes(copy), old);
        QByteArray want = old + "next\n";
        QString earlier; // the copy kept by an earlier version
        switch (c.edge) {
        case Edge::RecordNotWhole:
            ASSERT_TRUE(writeFileBytes(path, old));
            ASSERT_TRUE(writeFileBytes(recordOf(copy), QByteArray()));
            break;
        case Edge::RecordNotWholeNotRemoved: {
            ASSERT_TRUE(writeFileBytes(path, old));
            ASSERT_TRUE(writeFileBytes(recordOf(copy), QByteArray()));
            const CallsFail fails(homeLocks(), CallsFail::Call::Unlink, EIO);
            QString why;
            EXPECT_TRUE(saveMergedFile(path, addLine("first"), &why)) << why.toStdString();
            EXPECT_TRUE(QFile::exists(recordOf(copy)) && QFile::exists(copy));
            want = old + "first\nnext\n";
            break;
        }
        case Edge::CopyAlone:
            ASSERT_TRUE(writeFileBytes(path, old));
            ASSERT_TRUE(QFile::remove(recordOf(copy)));
            break;
        case Edge::TwoKeptInASecond:
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(recordOf(copy)).constData(), second, 0), 0);
            ASSERT_TRUE(writeFileBytes(path, "first\n"));
            ASSERT_TRUE(saveWholeFile(path, "second\n"));
            ASSERT_EQ(failedRewrite(path, data), copy);
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(recordOf(copy)).constData(), second, 0), 0);
            ASSERT_TRUE(writeFileBytes(path, "third\n"));
            want = "third\nnext\n";
            break;
        case Edge::KeptByAnEarlierVersion:
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(recordOf(copy)).constData(), second, 0), 0);
            earlier = copy.chopped(4) + '-'
                + QDateTime::fromSecsSinceEpoch(second[1].tv_sec).toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".old";
            ASSERT_TRUE(QFile::rename(copy, earlier));
            ASSERT_TRUE(writeFileBytes(path, "edited\n"));
            want = "edited\nnext\n";
            break;
        }
        QStringList told;
        setSaveNoticeHook([&told](const QString& text) { told << text; });
        QString why;
        EXPECT_TRUE(c.edge == Edge::CopyAlone ? rewriteInPlace(path, want, &why)
                                              : saveMergedFile(path, addLine("next"), &why))
            << why.toStdString();
        setSaveNoticeHook(nullptr);
        EXPECT_EQ(readFileBytes(path), want);
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(recordOf(copy)));
        const QStringList kept = keptBeside(copy);
        if (c.edge == Edge::KeptByAnEarlierVersion) {
            EXPECT_EQ(kept, QStringList{QFileInfo(earlier).fileName()});
            EXPECT_EQ(readFileBytes(earlier), old);
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(earlier + QStringLiteral(" に残して"))) << told[0].toStdString();
            return;
        }
        if (c.edge != Edge::TwoKeptInASecond) {
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(told, QStringList());
            return;
        }
        // The first copy's older text and the second's (the first copy was kept by the save of
        // "second").
        ASSERT_EQ(kept.size(), 2) << kept.join(u' ').toStdString();
        QList<QByteArray> texts = {readFileBytes(homeLocks() + '/' + kept[0]), readFileBytes(homeLocks() + '/' + kept[1])};
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, QList<QByteArray>({old, "second\n"}));
        EXPECT_EQ(told.size(), 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tryRow(c);
    }
}

// Entries of the lock folder that a save did not make: a hard link to a file of the user's named
// as the copy, a FIFO as the record, a sparse 64 GiB record or copy; a FIFO or a link to a file
// of the user's where a save killed as it kept the copy put it; and the record of another
// computer that shares the home, which may be rewriting the file now. A save reads, writes,
// renames and removes none of them: it neither writes into the linked file nor waits on the FIFO
// nor reads 64 GiB nor puts another computer's copy back, names each once over two saves as what
// it is, never as the older text, and leaves it. A rewrite in place whose copy's or record's name
// is taken is refused.
TEST(SaveWholeFile, EntriesOfTheLockFolderASaveDidNotMakeAreNamedOnceAndLeft)
{
    enum class Entry { LinkAsCopy, FifoAsRecord, HugeRecord, HugeCopy, FifoAsKeptCopy, LinkAsKeptCopy, OtherComputersRecord };
    const struct {
        const char* what;
        Entry entry;
    } cases[] = {
        {"a hard link as the copy", Entry::LinkAsCopy},
        {"a FIFO as the record", Entry::FifoAsRecord},
        {"a sparse 64 GiB record", Entry::HugeRecord},
        {"a sparse 64 GiB copy", Entry::HugeCopy},
        {"a FIFO as the kept copy", Entry::FifoAsKeptCopy},
        {"a symbolic link as the kept copy", Entry::LinkAsKeptCopy},
        {"another computer's record", Entry::OtherComputersRecord},
    };
    const QByteArray old = lines(30, 'o');
    const QByteArray data = lines(40, 'n');
    auto tryRow = [&](const auto& c) {
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        const QString users = dir.file("users.txt");
        ASSERT_TRUE(writeFileBytes(path, old));
        ASSERT_TRUE(writeFileBytes(users, "the user's own\n"));
        // The copy and record named after this file, from a rewrite left in place.
        const QString copy = failedRewrite(path, data);
        ASSERT_EQ(readFileBytes(copy), old);
        ASSERT_TRUE(writeFileBytes(path, "edited\n"));
        QString entry = c.entry == Entry::LinkAsCopy || c.entry == Entry::HugeCopy ? copy : recordOf(copy);
        const bool atKept = c.entry == Entry::FifoAsKeptCopy || c.entry == Entry::LinkAsKeptCopy;
        if (atKept) {
            // A save killed right after the copy's rename leaves the record; its copy's name is
            // then taken by the entry.
            const int status = inChild([&] {
                const KilledAtCall killed(homeLocks(), 1);
                return saveMergedFile(path, addLine("killed")) ? 0 : 1;
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            const QStringList kept = keptBeside(copy);
            ASSERT_EQ(kept.size(), 1);
            entry = homeLocks() + '/' + kept[0];
            ASSERT_TRUE(QFile::exists(recordOf(copy)));
            ASSERT_TRUE(QFile::remove(entry));
        }
        const QByteArray name = QFile::encodeName(entry);
        const bool nameTaken = c.entry == Entry::LinkAsCopy || c.entry == Entry::OtherComputersRecord;
        if (c.entry != Entry::HugeCopy && c.entry != Entry::OtherComputersRecord && !atKept) {
            ASSERT_TRUE(QFile::remove(copy));
            ASSERT_TRUE(QFile::remove(recordOf(copy)));
        }
        switch (c.entry) {
        case Entry::LinkAsCopy:
            ASSERT_EQ(::link(QFile::encodeName(users).constData(), name.constData()), 0);
            break;
        case Entry::FifoAsRecord:
        case Entry::FifoAsKeptCopy:
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            break;
        case Entry::LinkAsKeptCopy:
            ASSERT_EQ(::symlink(QFile::encodeName(users).constData(), name.constData()), 0);
            break;
        case Entry::HugeRecord:
        case Entry::HugeCopy:
            ASSERT_TRUE(writeFileBytes(entry, QByteArray()));
            ASSERT_EQ(::truncate(name.constData(), 64LL << 30), 0);
            break;
        case Entry::OtherComputersRecord: {
            const QByteArray record = readFileBytes(entry);
            QList<QByteArray> head = record.left(record.indexOf('\n')).split(' ');
            ASSERT_GE(head.size(), 6);
            head.resize(7);
            head[6] = QByteArray(64, 'f'); // another computer's id
            ASSERT_TRUE(writeFileBytes(entry, head.join(' ') + record.mid(record.indexOf('\n'))));
            break;
        }
        }
        // Exit code: 1 a save failed, 2 a rewrite in place not refused, 3 not named once as what
        // it is. A save that waited on the FIFO would never end: the alarm ends it.
        const int status = inChild([&] {
            ::alarm(120);
            QStringList told;
            setSaveNoticeHook([&told](const QString& text) { told << text; });
            for (const char* line : {"one", "two"}) {
                if (!saveMergedFile(path, addLine(line)))
                    return 1;
                if (nameTaken && rewriteInPlace(path, data))
                    return 2;
            }
            return told.size() == 1 && told[0].startsWith(entry + QStringLiteral(" は")) ? 0 : 3;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFileBytes(path), "edited\none\ntwo\n");
        EXPECT_EQ(readFileBytes(users), "the user's own\n");
        struct stat st;
        ASSERT_EQ(::lstat(name.constData(), &st), 0);
        const bool huge = c.entry == Entry::HugeRecord || c.entry == Entry::HugeCopy;
        EXPECT_EQ(S_ISFIFO(st.st_mode), c.entry == Entry::FifoAsRecord || c.entry == Entry::FifoAsKeptCopy);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.entry == Entry::LinkAsKeptCopy);
        EXPECT_EQ(st.st_nlink, c.entry == Entry::LinkAsCopy ? 2u : 1u);
        if (huge) {
            EXPECT_EQ(st.st_size, 64LL << 30);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tryRow(c);
    }
}

// Another user's file at the record's or the copy's name (one the program left when run as root),
// which this user may not even open: named once over two saves, as a link or a FIFO is, and left;
// a rewrite in place of the file is refused, naming the record whose name stays taken. Only root
// can make a file another user's.
TEST(SaveWholeFile, AnotherUsersEntryInTheLockFolderIsNamedOnceAndLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file another user's";
    const QByteArray old = lines(30, 'o');
    for (const bool asRecord : {true, false}) {
        SCOPED_TRACE(asRecord ? "at the record's name" : "at the copy's name");
        TempDir dir;
        const QString folder = dir.file("shared");
        const QString path = fileOpenToOthers(dir, "shared", "quorvel.ini", old, 0777);
        ASSERT_FALSE(path.isEmpty());
        // The user's rewrite left in place: its copy and record in the user's home.
        const int made = inChild([&] {
            return becomeOtherUser(dir.path()) && !failedRewrite(path, lines(40, 'n')).isEmpty() ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0) << "status " << made;
        const QString locks = dir.file("locks-of-another/.cache/quorvel-locks");
        const QStringList copies = QDir(locks).entryList({"*.old"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = locks + '/' + copies[0];
        const QString entry = asRecord ? recordOf(copy) : copy;
        ASSERT_TRUE(QFile::remove(entry));
        ASSERT_TRUE(writeFileBytes(entry, "root's own\n")); // mode 0600 by the tests' umask or less
        ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), 0600), 0);
        ASSERT_TRUE(writeFileBytes(path, "edited\n"));
        // Exit code: 1 not set up, 2 a save failed, 3 the rewrite in place not refused naming the
        // record, 4 not named once.
        const int status = inChild([&] {
            if (!becomeOtherUser(dir.path()))
                return 1;
            QStringList told;
            setSaveNoticeHook([&told](const QString& text) { told << text; });
            for (const char* line : {"one", "two"}) {
                if (!saveMergedFile(path, addLine(line)))
                    return 2;
            }
            QString why;
            if (rewriteInPlace(path, "mine\n", &why) || !why.contains(recordOf(copy)))
                return 3;
            return told.size() == 1 && told[0].startsWith(entry + QStringLiteral(" は保存で作られたファイルではない")) ? 0 : 4;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFileBytes(path), "edited\none\ntwo\n");
        EXPECT_EQ(readFileBytes(entry), "root's own\n");
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

} // namespace
