#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "support/temp_store.h"
#include "support/together.h"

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

// Two programs write new keys to one settings file at the same time: every write reports
// success and every key is there.
TEST_F(IniWrite, TwoProcessesWritingAtOnceLoseNoKey)
{
    ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "lasttime", "20240101000000"));
    constexpr int kKeys = 300;
    const std::vector<int> status = runTogether(2, [](int k) {
        int failed = 0;
        for (int i = 0; i < kKeys; ++i)
            failed += !Wrt_Ini_Str("UMA_DB", QStringLiteral("p%1_%2").arg(k).arg(i), QString::number(i));
        return failed == 0 ? 0 : 1;
    });
    for (int st : status)
        EXPECT_TRUE(st >= 0 && WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a write reported failure";
    const IniFile ini(settingsFilePath());
    int lost = 0;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kKeys; ++i)
            lost += ini.readString("UMA_DB", QStringLiteral("p%1_%2").arg(k).arg(i)) != QString::number(i);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(ini.keys("UMA_DB").size(), 2 * kKeys + 1);
}

} // namespace
