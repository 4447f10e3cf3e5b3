#include "store/filelist.h"
#include "platform/sysreason.h"
#include "store/storeerror.h"
#include "support/temp_store.h"
#include "support/unreadable_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The listed paths relative to the temporary folder.
QStringList listed(const TempDir& dir, const QString& folder, const QString& mask, bool recursive = true)
{
    QStringList list = {"stale entry"};
    Get_FileList(dir.path() + folder, list, mask, recursive);
    for (QString& p : list) {
        EXPECT_TRUE(p.startsWith(dir.path())) << p.toStdString();
        p.remove(0, dir.path().size());
    }
    return list;
}

TEST(FileList, MasksAndRecursion)
{
    TempDir dir;
    for (const char* f : {"RA/a.sdt", "RA/notes.txt", "RA/B.SDT", "RA/c.sdtn", "RA/sub/d.sdt", "RA/sub/deeper/e.txt",
                          "RA/x.sdt/inner.sdt", "RA/RA2024110.sdt", "RA/RA202411A.sdt", "RA/noext", "RA/.hidden"})
        touch(dir.file(f));

    const struct {
        QString mask;
        bool recursive;
        QStringList want;
    } cases[] = {
        // Every name in order without regard to case; sub-folders walked where they stand.
        {"*.*", true,
         {"RA/.hidden", "RA/a.sdt", "RA/B.SDT", "RA/c.sdtn", "RA/noext", "RA/notes.txt", "RA/RA2024110.sdt",
          "RA/RA202411A.sdt", "RA/sub/d.sdt", "RA/sub/deeper/e.txt", "RA/x.sdt/inner.sdt"}},
        {"", true,
         {"RA/.hidden", "RA/a.sdt", "RA/B.SDT", "RA/c.sdtn", "RA/noext", "RA/notes.txt", "RA/RA2024110.sdt",
          "RA/RA202411A.sdt", "RA/sub/d.sdt", "RA/sub/deeper/e.txt", "RA/x.sdt/inner.sdt"}},
        {"*.*", false,
         {"RA/.hidden", "RA/a.sdt", "RA/B.SDT", "RA/c.sdtn", "RA/noext", "RA/notes.txt", "RA/RA2024110.sdt",
          "RA/RA202411A.sdt"}},
        // A narrow mask enters only folders whose own names match it.
        {"*.sdt", true,
         {"RA/a.sdt", "RA/B.SDT", "RA/RA2024110.sdt", "RA/RA202411A.sdt", "RA/x.sdt/inner.sdt"}},
        {"*.sdtn", true, {"RA/c.sdtn"}},
        {"*0.sdt", true, {"RA/RA2024110.sdt"}},
        {"ra2024110.SDT", true, {"RA/RA2024110.sdt"}},
        {"RA20241??.sdt", true, {"RA/RA2024110.sdt", "RA/RA202411A.sdt"}},
        {"?.sdt", false, {"RA/a.sdt", "RA/B.SDT"}},
        {"*", false,
         {"RA/.hidden", "RA/a.sdt", "RA/B.SDT", "RA/c.sdtn", "RA/noext", "RA/notes.txt", "RA/RA2024110.sdt",
          "RA/RA202411A.sdt"}},
        {"*.udx", true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(dir, "RA", c.mask, c.recursive), c.want) << c.mask.toStdString();

    // The folder with or without its final separator gives the same paths.
    EXPECT_EQ(listed(dir, "RA/sub", "*.*"), listed(dir, "RA/sub/", "*.*"));
    EXPECT_EQ(listed(dir, "RA/sub", "*.*"), QStringList({"RA/sub/d.sdt", "RA/sub/deeper/e.txt"}));
}

TEST(FileList, MissingOrEmptyFolderEmptiesTheList)
{
    TempDir dir;
    EXPECT_EQ(listed(dir, "nothing", "*.*"), QStringList());
    ASSERT_TRUE(QDir().mkpath(dir.file("empty")));
    EXPECT_EQ(listed(dir, "empty", "*.sdt"), QStringList());
}

TEST(FileList, NamesDifferingOnlyInCaseListInAFixedOrder)
{
    TempDir dir;
    for (const char* f : {"d/b.sdt", "d/B.sdt", "d/_x.sdt", "d/A.sdt", "d/a.sdt"})
        touch(dir.file(f));
    // Upper-case order as the Windows file system compares names: "_" after the letters.
    const QStringList want = {"d/A.sdt", "d/a.sdt", "d/B.sdt", "d/b.sdt", "d/_x.sdt"};
    EXPECT_EQ(listed(dir, "d", "*.sdt"), want);
    EXPECT_EQ(listed(dir, "d", "*.SDT"), want);
}

// A folder that cannot be opened or read is told, naming it, by the form that reports failures and
// by the passes' list; the showing form still gives what it could read. So is a folder put on a
// disk of its own through a link, that disk not there: the link leads nowhere, or to an empty
// mount point. A folder not there is an empty one.
TEST(FileList, AFolderThatCannotBeReadIsToldNotTakenForEmpty)
{
    const struct {
        const char* name;
        Unreadable how;
        const char* folder; // made unreadable
        const char* listed; // the folder listed
        bool recursive;
        bool fails;
        QStringList want; // what the list holds (up to the failure)
        int shown = -1;   // how many the showing form lists, where that form goes on past it
    } cases[] = {
        {"a sub-folder's read fails", Unreadable::ReadFails, "RA/sub/", "RA", true, true, {"RA/a.sdt"}},
        {"the folder's own read fails", Unreadable::ReadFails, "RA/", "RA", true, true, {}},
        {"a sub-folder not walked", Unreadable::ReadFails, "RA/sub/", "RA", false, false, {"RA/a.sdt", "RA/z.sdt"}},
        {"a file at the folder's name", Unreadable::NotAFolder, "RA/", "RA", true, true, {}},
        {"a sub-folder without rights", Unreadable::NoPermission, "RA/sub/", "RA", true, true, {"RA/a.sdt"}},
        {"the folder without rights", Unreadable::NoPermission, "RA/", "RA/", false, true, {}},
        // The link itself as a file, for the windows that show: as before.
        {"a sub-folder a link that leads nowhere", Unreadable::LinkToNothing, "RA/sub/", "RA", true, true,
         {"RA/a.sdt", "RA/sub", "RA/z.sdt"}},
        {"the same, not walked", Unreadable::LinkToNothing, "RA/sub/", "RA", false, true, {"RA/a.sdt", "RA/sub", "RA/z.sdt"}},
        {"the folder a link that leads nowhere", Unreadable::LinkToNothing, "RA/", "RA", true, true, {}},
        {"a folder above it a link that leads nowhere", Unreadable::LinkToNothing, "RA/", "RA/sub", true, true, {}},
        {"a sub-folder a link to a mount point the table names", Unreadable::LinkToUnmounted, "RA/sub/", "RA", true,
         true, {"RA/a.sdt"}, 2},
        {"the folder a link to a mount point the table names", Unreadable::LinkToUnmounted, "RA/", "RA", false, true, {}},
        {"a sub-folder a link to a mount point", Unreadable::LinkToMountPoint, "RA/sub/", "RA", true, true, {"RA/a.sdt"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* f : {"RA/a.sdt", "RA/sub/b.sdt", "RA/z.sdt"})
            touch(dir.file(f));
        const QString folder = dir.file(c.folder);
        UnreadableFolder unreadable(folder, c.how);
        if (!unreadable.err()) {
            ASSERT_TRUE(onlyForUsers(c.how));
            continue; // rights do not bind root
        }
        QStringList list = {"stale entry"};
        ListFailure failure;
        EXPECT_EQ(Get_FileList(dir.file(c.listed), list, QStringLiteral("*.*"), c.recursive, failure), !c.fails);
        for (QString& p : list)
            p.remove(0, dir.path().size());
        EXPECT_EQ(list, c.want);
        EXPECT_EQ(failure.folder, c.fails ? unreadable.named() : QString());
        EXPECT_EQ(failure.err, c.fails ? unreadable.err() : 0);

        // The showing form lists what it can; the passes' form throws.
        Get_FileList(dir.file(c.listed), list, QStringLiteral("*.*"), c.recursive);
        EXPECT_EQ(list.size(), c.shown < 0 ? c.want.size() : c.shown);
        try {
            list = listStoreFiles(dir.file(c.listed), QStringLiteral("*.*"), c.recursive);
            EXPECT_FALSE(c.fails);
            EXPECT_EQ(list.size(), c.want.size());
        } catch (const StoreError& e) {
            EXPECT_TRUE(c.fails);
            EXPECT_EQ(e.path(), unreadable.named());
            // A disk not there: what to do too.
            const bool away = throughLink(c.how);
            EXPECT_EQ(e.message(), QStringLiteral("フォルダーの中身を読み込めません（%1%2）")
                                       .arg(sysReason(unreadable.err()),
                                            away ? QStringLiteral("。ディスクを接続してマウントしてから、もう一度実行してください")
                                                 : QString()));
        }
    }

    // An empty folder reached through a link, that this user may write to, and one that the file
    // system table names with its disk mounted there, are empty folders.
    TempDir dir;
    QStringList list;
    ListFailure failure;
    ASSERT_TRUE(QDir().mkpath(dir.file("disk")));
    ASSERT_TRUE(QDir().mkpath(dir.file("RA")));
    ASSERT_TRUE(QFile::link(dir.file("disk"), dir.file("RA/sub")));
    EXPECT_TRUE(Get_FileList(dir.file("RA"), list, QString(), true, failure));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(Get_FileList(dir.file("RA/sub"), list, QString(), true, failure));
    ASSERT_TRUE(writeFileBytes(dir.file("fstab"), "LABEL=STICK " + QFile::encodeName(dir.file("disk")) + " ext4 noauto 0 0\n"));
    ASSERT_TRUE(writeFileBytes(dir.file("mountinfo"), "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n36 1 8:17 / "
                                                          + QFile::encodeName(dir.file("disk")) + " rw - ext4 /dev/sdb1 rw\n"));
    mounts::setTables(dir.file("fstab"), dir.file("mountinfo"));
    EXPECT_TRUE(Get_FileList(dir.file("RA"), list, QString(), true, failure)) << failure.err;
    mounts::setTables(QString(), QString());

    // A folder that is not there is an empty one for each form.
    list = {"stale entry"};
    EXPECT_TRUE(Get_FileList(dir.file("missing"), list, QString(), true, failure));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(failure.folder.isEmpty());
    EXPECT_TRUE(listStoreFiles(dir.file("missing"), QString(), true).isEmpty());
}

} // namespace
