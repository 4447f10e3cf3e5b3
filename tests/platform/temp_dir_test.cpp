// The tests' temporary folders go with their tests, also where a test left a folder without the
// rights to list or change it and the tests do not run as root.
#include "support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(TempDir, GoesWithItsTestWhateverRightsItsFoldersLeft)
{
    const struct {
        const char* what;
        mode_t mode;
    } cases[] = {
        {"a folder without read rights", 0333},
        {"a read-only folder", 0555},
        {"a folder without any right", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString path;
        {
            TempDir tmp;
            path = tmp.path();
            const QString folder = tmp.file("a");
            ASSERT_TRUE(QDir().mkpath(folder + "/b"));
            ASSERT_TRUE(writeFileBytes(folder + "/b/file", "x"));
            ASSERT_TRUE(writeFileBytes(folder + "/file", "x"));
            ASSERT_EQ(::chmod(QFile::encodeName(folder + "/b").constData(), c.mode), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        }
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // One replaced by another.
    TempDir tmp;
    const QString first = tmp.path();
    ASSERT_TRUE(QDir().mkdir(tmp.file("a")));
    ASSERT_TRUE(writeFileBytes(tmp.file("a/file"), "x"));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.file("a")).constData(), 0333), 0);
    tmp = TempDir();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(tmp.path()));
}

} // namespace
