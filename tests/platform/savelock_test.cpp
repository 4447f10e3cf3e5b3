// The lock of a save works wherever the saved file lives: on network folders whose locks are not
// those of a local disk, in folders without read rights, read-only ones, beside a file not made
// yet. Where no lock can be taken at all the save goes on and says why; a lock another program
// keeps refuses the save and is named.
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

namespace {

// The settings file in a folder of mode `mode`, saved by another user (as file modes hold for
// users other than root) under each kind of flock(): the lock is held and keeps a second one
// out, the key is saved, and the folder holds the file alone.
TEST(SaveLock, TakenAndSavedWhereverTheFileLives)
{
    const struct {
        const char* what;
        mode_t mode;
        bool fileThere;
    } places[] = {
        {"a folder of every right", 0777, true},
        {"a folder without read rights", 0333, true},
        {"a folder without read rights, no file yet", 0333, false},
        {"a read-only folder", 0555, true},
        {"a new file", 0777, false},
    };
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs, FlockKind::Lockless}) {
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(flockKindName(kind)) + ", " + p.what);
            TempDir dir;
            const QString folder = dir.file("home");
            const QString path = folder + "/quorvel.ini";
            ASSERT_TRUE(QDir().mkdir(folder));
            if (p.fileThere) {
                ASSERT_TRUE(writeFileBytes(path, "[A]\r\nk=1\r\n"));
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
            }
            ASSERT_TRUE(openToOthers(dir.path(), folder, p.mode));
            const FlockAs as(kind);
            // Exit code: 1 not another user, 2 lock not held, 3 a second lock not kept out, 4 not saved.
            const int status = inChild([&] {
                if (!becomeOtherUser(dir.path()))
                    return 1;
                {
                    const SaveLock lock(path);
                    if (!lock.held())
                        return 2;
                    bool second = true;
                    std::thread([&] {
                        SaveLock::waitMs = 0;
                        second = !SaveLock(path).refused();
                    }).join();
                    if (second)
                        return 3;
                }
                IniFile ini(path);
                ini.writeString("A", "j", "2");
                return ini.save() ? 0 : 4;
            });
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_EQ(readFileBytes(path), p.fileThere ? "[A]\r\nk=1\r\nj=2\r\n" : "[A]\r\nj=2\r\n");
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"quorvel.ini"});
        }
    }
}

// No lock to be had: no lock support, no folder of the user's own for the locks. The save goes
// on; the log says why, and so does the hook that tells the user, once for each reason however
// often the program saves.
TEST(SaveLock, WithoutAnyLockTheSaveGoesOnAndTheUserIsToldOnce)
{
    const struct {
        const char* what;
        FlockKind kind;
        bool lockFolder;
        const char* why; // the reason names the lock folder, or both places tried, and says why
    } cases[] = {
        {"no lock support", FlockKind::None, true,
         "/quorvel-%1: ファイルをロックできません\r\n%2/.cache/quorvel-locks: ファイルをロックできません"},
        {"no lock folder", FlockKind::Local, false,
         "/quorvel-%1: フォルダーではないものがパスに含まれています\r\n%2/.cache: フォルダーではないものがパスに含まれています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, "[A]\r\nk=1\r\n"));
        const FlockAs as(c.kind);
        // Exit code: 1 refused or held, 2 not the reason, 3 the log does not say it, 4 not saved,
        // 5 not told once.
        const int status = inChild([&] {
            const QString places = c.lockFolder ? dir.file("locks") : path; // a file: no folder in it
            QDir().mkdir(places);
            SaveLock::setPlaces({QFile::encodeName(places), QFile::encodeName(places)});
            static QString logged;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged += m; });
            QStringList told;
            SaveLock::setUnlockedHook([&told](const QString& why) { told << why; });
            const SaveLock lock(path);
            if (lock.refused() || lock.held())
                return 1;
            if (!lock.error().startsWith(places) || !lock.error().endsWith(QString::fromUtf8(c.why).arg(::geteuid()).arg(places)))
                return 2;
            if (!logged.contains(lock.error()))
                return 3;
            for (const char* key : {"j", "l"}) {
                IniFile ini(path);
                ini.writeString("A", key, "2");
                if (!ini.save())
                    return 4;
            }
            return told == QStringList{lock.error()} ? 0 : 5;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFileBytes(path), "[A]\r\nk=1\r\nj=2\r\nl=2\r\n");
    }
}

enum class Squat { None, OtherUsers, Link };

// Every program of the user on this machine takes the same lock of a file, whatever its
// environment: with and without XDG_RUNTIME_DIR, with another TMPDIR; where another user made
// the lock folder in the temporary folder first, or put a link in its place, both take theirs in
// the user's home instead, and leave the squatted place alone.
TEST(SaveLock, OneLockForEveryProgramOfTheUserWhateverItsEnvironment)
{
    const struct {
        const char* what;
        const char* xdg[2];    // XDG_RUNTIME_DIR of the two programs, in the test's folder; null: unset
        const char* tmpdir[2]; // their TMPDIR
        Squat squat;
    } cases[] = {
        {"with and without XDG_RUNTIME_DIR", {"xdg", nullptr}, {"tmp", "tmp"}, Squat::None},
        {"two TMPDIRs", {nullptr, nullptr}, {"tmp", "tmp2"}, Squat::None},
        {"the lock folder another user's", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::OtherUsers},
        {"a link in place of the lock folder", {nullptr, nullptr}, {"tmp", "tmp"}, Squat::Link},
    };
    // A row in a function of its own, so that a failed assertion ends the row alone.
    auto twoPrograms = [](const auto& c) {
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, "[A]\r\nk=1\r\n"));
        for (const char* sub : {"xdg", "tmp", "tmp2", "home", "elsewhere"})
            ASSERT_TRUE(QDir().mkdir(dir.file(sub)));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.file("tmp")).constData(), 01777), 0);
        // The system's temporary folder is the test's "tmp", as the TMPDIR of the first program.
        const QString squatted = dir.file("tmp/quorvel-") + QString::number(::geteuid());
        if (c.squat == Squat::OtherUsers) {
            ASSERT_TRUE(QDir().mkdir(squatted));
            ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
        } else if (c.squat == Squat::Link) {
            ASSERT_TRUE(QFile::link(dir.file("elsewhere"), squatted));
        }
        auto program = [&](int k) {
            SaveLock::setPlaces({QFile::encodeName(dir.file("tmp")), QFile::encodeName(dir.file("home"))});
            if (c.xdg[k])
                ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.file(c.xdg[k])).constData(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", QFile::encodeName(dir.file(c.tmpdir[k])).constData(), 1);
        };
        // The first program holds the lock while the second tries it: exit code 0 when refused.
        PausingProgram first([&](const std::function<void()>& pause) {
            program(0);
            const SaveLock lock(path);
            if (!lock.held())
                return 1;
            pause();
            return 0;
        });
        ASSERT_TRUE(first.paused());
        const int second = inChild([&] {
            program(1);
            const ShortSaveWait noWait(0);
            return SaveLock(path).refused() ? 0 : 1;
        });
        first.resume();
        EXPECT_EQ(first.status(), 0);
        EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << "status " << second;
        EXPECT_EQ(QDir(dir.file("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (c.squat == Squat::OtherUsers) {
            EXPECT_EQ(QDir(squatted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        }
    };
    // The rows that cannot run as this user are skipped after the others ran.
    std::string notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.squat == Squat::OtherUsers && ::geteuid() != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + '"' + c.what + '"';
            continue;
        }
        twoPrograms(c);
    }
    if (!notRun.empty())
        GTEST_SKIP() << notRun << ": only root can make a folder another user's";
}

// Makes this process's `dir` a small file system of its own (a user and mount namespace with a
// tmpfs there) that holds `inodes` files and folders at most. False where the system lets no
// user do that.
bool smallFolderAt(const QByteArray& dir, int inodes)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    auto put = [](const char* file, const QByteArray& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    const QByteArray options = "size=1m,mode=1777,nr_inodes=" + QByteArray::number(inodes);
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && put("/proc/self/setgroups", "deny")
        && put("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
        && put("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("quorvel-test", dir.constData(), "tmpfs", 0, options.constData()) == 0;
}

// A settings file and the two places the lock folder is chosen in, "sys" and "home", in a folder
// of the test's own.
struct LockPlaces {
    TempDir dir;
    QString path = dir.file("quorvel.ini");
    QByteArray sys = QFile::encodeName(dir.file("sys"));
    QByteArray home = QFile::encodeName(dir.file("home"));

    bool made()
    {
        return writeFileBytes(path, "[A]\r\n") && QDir().mkdir(dir.file("sys")) && QDir().mkdir(dir.file("home"));
    }

    // Made, and the save lock's places until this goes.
    bool placed()
    {
        m_before = SaveLock::places();
        SaveLock::setPlaces({sys, home});
        return made();
    }
    ~LockPlaces()
    {
        if (m_before)
            SaveLock::setPlaces(*m_before);
    }

private:
    std::optional<SaveLock::Places> m_before;
};

// The system's temporary folder has no room for a new file (a full disk, or no inode left):
// where the lock folder is there already but a new lock file cannot be made in it, and where
// not even the folder can be made, two programs saving back to back both lock in the user's
// home instead of going on without a lock, and lose no key.
TEST(SaveLock, AFullTemporaryFolderMovesTheLockToTheHome)
{
    constexpr int kKeys = 40;
    const struct {
        const char* what;
        bool lockFolderThere;
    } cases[] = {
        {"the lock folder there, no room for a lock file", true},
        {"no room for the lock folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockPlaces at;
        ASSERT_TRUE(at.made());
        const QString& path = at.path;
        const QByteArray& sys = at.sys;
        const QByteArray& home = at.home;
        // Exit code: 1 no file system of its own to be had, 2 the folder not filled, bit 4 a save
        // failed, bit 8 a save without a lock, bit 16 the lock not in the home.
        const int status = inChild([&] {
            if (!smallFolderAt(sys, 16))
                return 1;
            if (c.lockFolderThere && ::mkdir(sys + "/quorvel-" + QByteArray::number(::geteuid()), 0700) != 0)
                return 2;
            for (int i = 0;; ++i) {
                const int fd = ::open(sys + "/filler" + QByteArray::number(i), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
                if (fd < 0) {
                    if (errno != ENOSPC)
                        return 2;
                    break;
                }
                ::close(fd);
            }
            SaveLock::setPlaces({sys, home});
            const std::vector<int> each = runTogether(2, [&](int k) {
                int told = 0;
                SaveLock::setUnlockedHook([&told](const QString&) { ++told; });
                int failed = 0;
                for (int i = 0; i < kKeys; ++i) {
                    IniFile ini(path);
                    ini.writeString("A", QStringLiteral("k%1_%2").arg(k).arg(i), "1");
                    failed += !ini.save();
                }
                const QDir locks(QFile::decodeName(home + "/.cache/quorvel-locks"));
                const bool inHome = locks.entryList(QDir::Files).size() == 1;
                return (failed ? 4 : 0) | (told ? 8 : 0) | (inHome ? 0 : 16);
            });
            int out = 0;
            for (const int st : each)
                out |= WIFEXITED(st) ? WEXITSTATUS(st) : 32;
            return out;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        if (WEXITSTATUS(status) == 1)
            GTEST_SKIP() << "this system lets no user mount a file system of its own";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const IniFile ini(path);
        int lost = 0;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < kKeys; ++i)
                lost += ini.readString("A", QStringLiteral("k%1_%2").arg(k).arg(i)) != "1";
        EXPECT_EQ(lost, 0);
    }
}

// A save killed right after making its temporary file leaves a name the next save finds, as the
// name is noted before the file is made: in the lock folder, or in the home where the temporary
// folder has an inode left for the lock file but no room for the note (then the lock moves
// there, as where no lock file can be made).
TEST(SaveLock, ASaveKilledAsItMakesItsTemporaryFileLeavesItToTheNextSave)
{
    const struct {
        const char* what;
        bool full;
    } cases[] = {
        {"room for the note", false},
        {"the temporary folder without room for the note", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockPlaces at;
        ASSERT_TRUE(at.made());
        auto temps = [&] { return QDir(at.dir.path()).entryList({"quorvel.ini.~*"}, QDir::Files | QDir::Hidden).size(); };
        // Exit code: 1 no file system of its own to be had, 2 the folder not filled, 3 the save not
        // killed, 4 no temporary file left, 5 the next save failed, 6 the temporary file still there.
        const int status = inChild([&] {
            if (c.full) {
                if (!smallFolderAt(at.sys, 16))
                    return 1;
                if (::mkdir(at.sys + "/quorvel-" + QByteArray::number(::geteuid()), 0700) != 0)
                    return 2;
                const int fd = ::open(at.sys + "/filler", O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
                const QByteArray block(4096, 'x');
                while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
                }
                if (fd < 0 || errno != ENOSPC)
                    return 2;
                ::close(fd);
            }
            SaveLock::setPlaces({at.sys, at.home});
            const int killed = inChild([&] {
                setSaveStep([](SaveStep at, int) {
                    if (at == SaveStep::TempMade)
                        ::raise(SIGKILL);
                });
                IniFile ini(at.path);
                ini.writeString("A", "k", "1");
                return ini.save() ? 0 : 1;
            });
            if (!WIFSIGNALED(killed))
                return 3;
            if (temps() != 1)
                return 4;
            IniFile ini(at.path);
            ini.writeString("A", "k", "2");
            if (!ini.save())
                return 5;
            return temps() == 0 ? 0 : 6;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        if (WEXITSTATUS(status) == 1)
            GTEST_SKIP() << "this system lets no user mount a file system of its own";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFileBytes(at.path), "[A]\r\nk=2\r\n");
    }
}

// The lock belongs to one file, by its folder's real path: another program's lock of it, taken
// through a link to the folder, refuses the save after the wait and is named; the save of
// another file of the folder does not wait for it.
TEST(SaveLock, AHeldLockRefusesOnlyTheSaveOfItsFileAndIsNamed)
{
    TempDir dir;
    const QString path = dir.file("quorvel.ini");
    const QString other = dir.file("UM243東.DAT");
    ASSERT_TRUE(writeFileBytes(path, "[A]\r\nk=1\r\n"));
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("link")));
    const SaveLock held(dir.file("link/quorvel.ini")); // an open file of its own conflicts as another program's
    ASSERT_TRUE(held.held());
    const ShortSaveWait wait(200);

    IniFile ini(path);
    ini.writeString("A", "j", "2");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(ini.errorString(), heldLockReason());
    EXPECT_EQ(readFileBytes(path), "[A]\r\nk=1\r\n");

    const SaveLock free(other);
    EXPECT_TRUE(free.held());
}

// A full copy-on-write disk needs new room even to write the note over the lock file's record
// (here a file-size limit cuts that write short, as such a disk refuses it). A save whose lock
// file in the temporary folder cannot take the note takes the lock in the home, as where no lock
// file can be made, and saves; where the home has no lock folder either, it goes on without a
// lock, and the reason names the lock folder whose disk refused.
TEST(SaveLock, ALockFolderThatCannotTakeTheNoteMovesTheLockToTheHome)
{
    for (const bool homeThere : {true, false}) {
        SCOPED_TRACE(homeThere ? "the home's lock folder there" : "no lock folder in the home");
        LockPlaces at;
        ASSERT_TRUE(at.made());
        const SaveLock::Places before = SaveLock::places();
        const QByteArray home = homeThere ? at.home : QFile::encodeName(at.path); // a file: no folder in it
        SaveLock::setPlaces({at.sys, home});
        QStringList told;
        SaveLock::setUnlockedHook([&told](const QString& why) { told << why; });
        QString why;
        bool saved = saveWholeFile(at.path, "[A]\r\nk=1\r\n", &why); // the lock file and its record made
        if (saved) {
            const FileSizeLimit limit(100);
            saved = saveWholeFile(at.path, "[A]\r\nk=2\r\n", &why);
        }
        SaveLock::setUnlockedHook(nullptr);
        SaveLock::setPlaces(before);
        EXPECT_TRUE(saved) << why.toStdString();
        EXPECT_EQ(readFileBytes(at.path), "[A]\r\nk=2\r\n");
        if (homeThere) {
            EXPECT_EQ(told, QStringList());
            EXPECT_EQ(QDir(QFile::decodeName(home + "/.cache/quorvel-locks")).entryList({"*.lock"}, QDir::Files).size(), 1);
        } else {
            ASSERT_EQ(told.size(), 1);
            const QString full = QFile::decodeName(at.sys) + "/quorvel-" + QString::number(::geteuid()) + ": "
                + sysReason(ENOSPC) + "\r\n" + at.path + "/.cache: ";
            EXPECT_TRUE(told[0].startsWith(full)) << told[0].toStdString();
        }
    }
}

// A lock file that the temporary folder cannot give for another reason than room (a folder or a
// link in its place): the lock is taken in the home, as where that folder is full, rather than
// none at all, and keeps a second program of the file out; nothing is told.
TEST(SaveLock, ALockFileTheTemporaryFolderCannotGiveMovesTheLockToTheHome)
{
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link at the lock file's name" : "a folder at the lock file's name");
        LockPlaces at;
        ASSERT_TRUE(at.placed());
        QStringList told;
        SaveLock::setUnlockedHook([&told](const QString& why) { told << why; });
        bool held = false;
        bool secondKeptOut = false;
        {
            const QString lockFolder = QFile::decodeName(at.sys) + "/quorvel-" + QString::number(::geteuid());
            { const SaveLock first(at.path); } // the lock file made
            const QStringList names = QDir(lockFolder).entryList({"*.lock"}, QDir::Files);
            const QString name = lockFolder + '/' + names.value(0);
            const bool squatted = names.size() == 1 && QFile::remove(name)
                && (link ? QFile::link(at.dir.file("elsewhere"), name) : QDir().mkdir(name));
            EXPECT_TRUE(squatted);
            const SaveLock lock(at.path);
            held = lock.held();
            const ShortSaveWait noWait(0);
            std::thread([&] { secondKeptOut = SaveLock(at.path).refused(); }).join();
        }
        SaveLock::setUnlockedHook(nullptr);
        EXPECT_TRUE(held);
        EXPECT_TRUE(secondKeptOut);
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(QDir(QFile::decodeName(at.home + "/.cache/quorvel-locks")).entryList({"*.lock"}, QDir::Files).size(), 1);
    }
}

// A lock file that refuses the note for another reason than room (here a file-size limit below
// its first byte, EFBIG): the save is refused, naming the lock file and the reason, not a
// temporary file it never made, and the file stays as it was.
TEST(SaveLock, ANoteTheLockFileRefusesRefusesTheSaveNamingTheLockFile)
{
    LockPlaces at;
    ASSERT_TRUE(at.placed());
    QString why;
    bool saved = saveWholeFile(at.path, "[A]\r\nk=1\r\n", &why, true); // the lock file and its record made
    EXPECT_TRUE(saved) << why.toStdString();
    {
        const FileSizeLimit limit(0);
        saved = saveWholeFile(at.path, "[A]\r\nk=2\r\n", &why, true);
    }
    const QString lockFolder = QFile::decodeName(at.sys) + "/quorvel-" + QString::number(::geteuid());
    const QStringList names = QDir(lockFolder).entryList({"*.lock"}, QDir::Files);
    ASSERT_EQ(names.size(), 1);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(why.contains(lockFolder + '/' + names[0] + ": " + sysReason(EFBIG))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("一時ファイル"))) << why.toStdString();
    EXPECT_EQ(readFileBytes(at.path), "[A]\r\nk=1\r\n");
    EXPECT_EQ(QDir(at.dir.path()).entryList({"quorvel.ini*"}, QDir::Files | QDir::Hidden), QStringList{"quorvel.ini"});
}

// A lock file that a save did not make: a hard link to a file of the user's put in its place (in
// the temporary folder's lock folder, or in the home's). The save locks it and saves, but writes
// no note into the linked file.
TEST(SaveLock, ALockFileLinkedToAnotherFileTakesNoNote)
{
    for (const bool inHome : {false, true}) {
        SCOPED_TRACE(inHome ? "in the home" : "in the temporary folder");
        LockPlaces at;
        ASSERT_TRUE(at.made());
        const QString users = at.dir.file("users.txt");
        ASSERT_TRUE(writeFileBytes(users, "the user's own\n"));
        const SaveLock::Places before = SaveLock::places();
        // A file in place of the temporary folder: the lock in the home.
        SaveLock::setPlaces({inHome ? QFile::encodeName(users) : at.sys, at.home});
        QString why;
        bool saved = saveWholeFile(at.path, "[A]\r\nk=1\r\n", &why); // the lock file made
        const QString locks = QFile::decodeName(inHome ? at.home + "/.cache/quorvel-locks"
                                                       : at.sys + "/quorvel-" + QByteArray::number(::geteuid()));
        const QStringList lockFiles = QDir(locks).entryList({"*.lock"}, QDir::Files);
        if (saved && lockFiles.size() == 1) {
            const QByteArray lockFile = QFile::encodeName(locks + '/' + lockFiles[0]);
            EXPECT_EQ(::unlink(lockFile.constData()), 0);
            EXPECT_EQ(::link(QFile::encodeName(users).constData(), lockFile.constData()), 0);
            saved = saveWholeFile(at.path, "[A]\r\nk=2\r\n", &why);
        }
        SaveLock::setPlaces(before);
        ASSERT_EQ(lockFiles.size(), 1);
        EXPECT_TRUE(saved) << why.toStdString();
        EXPECT_EQ(readFileBytes(at.path), "[A]\r\nk=2\r\n");
        EXPECT_EQ(readFileBytes(users), "the user's own\n");
    }
}

} // namespace
