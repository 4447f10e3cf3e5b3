#include "platform/inifile.h"
#include "platform/sysreason.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "support/shared_folders.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The settings file in a folder of its own; the program folder is set back after each test.
class IniWrite : public ::testing::Test {
protected:
    void SetUp() override { gExeDir = dir.path(); }
    void TearDown() override { gExeDir = m_saved; }

    TempDir dir;

private:
    const QString m_saved = gExeDir;
};

TEST_F(IniWrite, WritesOneKeyOfTheSettingsFile)
{
    EXPECT_TRUE(Wrt_Ini_Str("UMA_DB", "lasttime", "20240101000000")); // creates the file
    EXPECT_TRUE(Wrt_Ini_Str("FILE_OUT", "mkfld", "/x/ptxt/"));        // adds a section
    EXPECT_TRUE(Wrt_Ini_Str("uma_db", "LASTTIME", " 20250101000000 "));
    {
        QFile f(dir.file("quorvel.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "[UMA_DB]\r\nlasttime= 20250101000000 \r\n[FILE_OUT]\r\nmkfld=/x/ptxt/\r\n");
    }
    EXPECT_EQ(IniFile(settingsFilePath()).readString("UMA_DB", "lasttime"), "20250101000000");

    gExeDir = dir.file("missing/");
    EXPECT_FALSE(Wrt_Ini_Str("A", "b", "c"));
}

// Two programs write keys to one settings file at the same time, each its own new keys and each
// one shared key over and over: every write reports success, or is refused as the other program
// saves (it waits for it a while, and on a busy machine that may not be enough; the user is told
// and writes again), every key is there, the shared one with the value of the last write. So on
// network folders, on a mount without lock support and in a folder without read rights.
TEST_F(IniWrite, TwoProcessesWritingAtOnceLoseNoKey)
{
    constexpr int kKeys = 150;
    constexpr int kMostRefusals = 20; // each after a whole wait: the other program ends long before
    for (const SharedFolder& p : kSharedFolders) {
        SCOPED_TRACE(p.what);
        TempDir home;
        gExeDir = home.file("home/");
        ASSERT_TRUE(QDir().mkdir(gExeDir));
        ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "lasttime", "20240101000000"));
        ASSERT_EQ(::chmod(QFile::encodeName(settingsFilePath()).constData(), 0666), 0);
        const std::vector<int> status = saveTogetherIn(p, home.path(), gExeDir, [&](int k) {
            int refused = 0;
            auto write = [&refused](const QString& key, const QString& value) {
                for (QString why; !Wrt_Ini_Str("UMA_DB", key, value, &why);) {
                    std::fprintf(stderr, "%s\n", qPrintable(why));
                    if (why != heldLockReason() || ++refused > kMostRefusals)
                        return false;
                }
                return true;
            };
            for (int i = 0; i < kKeys; ++i) {
                if (!write(QStringLiteral("p%1_%2").arg(k).arg(i), QString::number(i))
                    || !write("shared", QStringLiteral("%1_%2").arg(k).arg(i)))
                    return 1;
            }
            return 0;
        });
        for (int st : status)
            EXPECT_TRUE(st >= 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a write reported failure: " << st;
        const IniFile ini(settingsFilePath());
        int lost = 0;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < kKeys; ++i)
                lost += ini.readString("UMA_DB", QStringLiteral("p%1_%2").arg(k).arg(i)) != QString::number(i);
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(ini.keys("UMA_DB").size(), 2 * kKeys + 2);
        const QString shared = ini.readString("UMA_DB", "shared");
        EXPECT_TRUE(shared.endsWith(u'_' + QString::number(kKeys - 1))) << shared.toStdString();
    }
}

} // namespace
