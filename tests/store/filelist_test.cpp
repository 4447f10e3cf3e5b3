#include "store/filelist.h"
#include "support/temp_store.h"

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

} // namespace
