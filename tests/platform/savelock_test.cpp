// The lock of a save works wherever the saved file lives: on network folders whose locks are not
// those of a local disk, in folders without read rights, read-only ones, beside a file not made
// yet. Where no lock can be taken at all the save goes on and says why; a lock another program
// keeps refuses the save and is named.
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/sysreason.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <thread>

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
    for (const FlockKind kind : {FlockKind::Local, FlockKind::Nfs, FlockKind::Cifs}) {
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

// No lock to be had: a folder without lock support, no runtime folder of the user's own. The
// save goes on, and the log says why.
TEST(SaveLock, WithoutAnyLockTheSaveGoesOnAndTheLogSaysWhy)
{
    const struct {
        const char* what;
        FlockKind kind;
        bool runtimeFolder;
        const char* why;
    } cases[] = {
        {"no lock support", FlockKind::None, true, "Cannot lock "},
        {"no runtime folder", FlockKind::Local, false, "No folder for save locks: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = dir.file("quorvel.ini");
        ASSERT_TRUE(writeFileBytes(path, "[A]\r\nk=1\r\n"));
        const FlockAs as(c.kind);
        // Exit code: 1 refused or held, 2 no reason given, 3 the log does not say it, 4 not saved.
        const int status = inChild([&] {
            if (!c.runtimeFolder) {
                ::unsetenv("XDG_RUNTIME_DIR");
                ::setenv("TMPDIR", QFile::encodeName(path).constData(), 1); // a file: no folder in it
            }
            static QString logged;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged += m; });
            const SaveLock lock(path);
            if (lock.refused() || lock.held())
                return 1;
            if (!lock.error().startsWith(QLatin1String(c.why)))
                return 2;
            if (!logged.contains(lock.error()))
                return 3;
            IniFile ini(path);
            ini.writeString("A", "j", "2");
            return ini.save() ? 0 : 4;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(readFileBytes(path), "[A]\r\nk=1\r\nj=2\r\n");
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

} // namespace
