// A data folder's record of how far its registration got: which folder an older version's keys in
// the settings belong to, their taking over, and the anchor that keeps a run in its folder.
#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile_io.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using storeprogress::Source;

class StoreProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        gExeDir = dir.path();
        storeprogress::anchor(QString());
    }
    void TearDown() override
    {
        storeprogress::anchor(QString());
        gExeDir = m_saved;
    }
    void settings(const QByteArray& umaDb)
    {
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), "[UMA_DB]\r\nSLOP_skip=1\r\n" + umaDb));
    }

    TempDir dir;

private:
    const QString m_saved = gExeDir;
};

// The keys an older version kept in the settings are a folder's by the stamp both got from its
// runs, or, before stamps, the folder's whatever it is; a stamp lost, empty or unreadable leaves
// them the folder the settings name as their store's. Every other folder is a new store.
TEST_F(StoreProgress, AnOlderVersionsKeysBelongToTheFolderTheyDescribe)
{
    const QByteArray progress = "lasttime=20240609120000\r\nRACE_ltime=20240609120000\r\n";
    const struct {
        const char* what;
        QByteArray settings; // besides the progress
        const char* stamp;   // store.id's bytes; null: none
        bool here;           // store_dir= names the folder
        Source source;
    } cases[] = {
        {"no progress in the settings", "", nullptr, false, Source::New},
        {"no stamps anywhere", "*", nullptr, false, Source::Inherited},
        {"settings without a stamp over a stamped folder", "*", "run=aa\r\nprev=\r\n", false, Source::New},
        {"the settings' stamp, the folder's last", "*store_id=aa\r\n", "run=aa\r\nprev=bb\r\n", false, Source::Inherited},
        {"the settings' stamp, the folder's one before", "*store_id=bb\r\n", "run=aa\r\nprev=bb\r\n", false,
         Source::Inherited},
        {"another store's stamp", "*store_id=cc\r\n", "run=aa\r\nprev=bb\r\n", true, Source::New},
        {"a stamp with a byte-order mark", "*store_id=aa\r\n", "\xEF\xBB\xBFrun=aa\r\n", false, Source::Inherited},
        {"the stamp lost, the settings' folder", "*store_id=aa\r\n", nullptr, true, Source::Inherited},
        {"an empty stamp, the settings' folder", "*store_id=aa\r\n", "", true, Source::Inherited},
        {"the stamp lost, another folder", "*store_id=aa\r\n", nullptr, false, Source::New},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("data%1/").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QByteArray ini = c.settings;
        if (ini.startsWith('*'))
            ini = progress + ini.mid(1);
        if (c.here)
            ini += "store_dir=" + folder.toUtf8() + "\r\n";
        settings(ini);
        if (c.stamp)
            ASSERT_TRUE(writeFileBytes(folder + "store.id", c.stamp));
        EXPECT_EQ(storeprogress::source(folder), c.source);
        const bool inherited = c.source == Source::Inherited;
        EXPECT_EQ(storeprogress::read(folder, "RACE_ltime"), inherited ? "20240609120000" : "");
        EXPECT_EQ(storeprogress::read(folder, "SLOP_skip"), "1"); // the user's choice either way

        // Taken over once: the folder's own record from then on, the settings as they were.
        const QByteArray before = readFileBytes(settingsFilePath());
        storeprogress::adopt(folder);
        EXPECT_EQ(storeprogress::source(folder), Source::Own);
        EXPECT_EQ(storeprogress::read(folder, "RACE_ltime"), inherited ? "20240609120000" : "");
        EXPECT_EQ(storeprogress::read(folder, "SLOP_skip"), "1");
        EXPECT_EQ(readFileBytes(settingsFilePath()), before);
        settings("lasttime=20990101000000\r\n");
        EXPECT_EQ(storeprogress::read(folder, "lasttime"), inherited ? "20240609120000" : "");
    }
}

// Which keys are the store's: its progress, resume points, skipped kinds and owed races.
TEST_F(StoreProgress, TheStoresKeys)
{
    for (const char* key : {"lasttime", "set_start", "RACE_start", "race_FNAME", "BLOD_tstmp", "WOOD_ltime",
                            "SLOP_skip", "RCD_cmp", "BB_owed"})
        EXPECT_TRUE(storeprogress::isStoreKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"dir", "mode", "nfmdt_cv", "store_id", "store_dir"})
        EXPECT_FALSE(storeprogress::isStoreKey(QString::fromLatin1(key))) << key;
}

// The anchored folder is written only while its path leads to it: gone, or another folder in its
// place (an empty mount point), its record is not saved and no folder is made in or for it.
TEST_F(StoreProgress, NothingIsWrittenWhereTheAnchoredFolderWas)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another folder in its place" : "gone");
        const QString folder = dir.file(QStringLiteral("disk%1/").arg(replaced));
        ASSERT_TRUE(QDir().mkpath(folder + "SE"));
        storeprogress::anchor(folder);
        storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "1"); });
        storeio::makeFolder(folder + "SE/2024");

        ASSERT_TRUE(QDir().rename(folder, dir.file(QStringLiteral("away%1").arg(replaced))));
        if (replaced)
            ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_THROW(storeprogress::checkAnchor(folder), StoreError);
        EXPECT_THROW(storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "2"); }),
                     StoreError);
        EXPECT_THROW(storeio::makeFolder(folder + "SE/2025"), StoreError);
        EXPECT_THROW(storeprogress::adopt(folder), StoreError);
        EXPECT_EQ(QFileInfo::exists(folder), replaced);
        if (replaced)
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Outside the anchored folder, folders are made as ever.
        storeio::makeFolder(dir.file(QStringLiteral("elsewhere%1/x").arg(replaced)));
    }
}

} // namespace
