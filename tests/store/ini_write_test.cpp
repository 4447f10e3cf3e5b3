#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "support/temp_store.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(IniWrite, WritesOneKeyOfTheSettingsFile)
{
    TempDir dir;
    const QString saved = gExeDir;
    gExeDir = dir.path();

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
    gExeDir = saved;
}

} // namespace
