// A data folder's record of how far its registration got: which folder an older version's keys in
// the settings belong to, their taking over, and the anchor that keeps a run in its folder.
#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile.h"
#include "store/storefile_io.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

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

// The anchored folder is held: its record, its files and the folders a write makes go into the
// folder the run began in wherever it went (renamed away, another folder at its path, as an empty
// mount point that holds the record folders), and where it is gone they fail naming it. Nothing
// is ever made at its path.
TEST_F(StoreProgress, NothingIsWrittenWhereTheAnchoredFolderWas)
{
    enum class Then { Moved, Replaced, Removed };
    const std::function<void(const QString&)> writes[] = {
        [](const QString& f) { storeprogress::save(f, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "2"); }); },
        [](const QString& f) { storeio::makeFolder(f + "SE/2025"); },
        [](const QString& f) { storeprogress::adopt(f); },
        [](const QString& f) { storeio::LockedFile(f + "SE/x.sdt", true).writeAt("ab\r\n", 0); },
    };
    for (const Then then : {Then::Moved, Then::Replaced, Then::Removed}) {
        SCOPED_TRACE(int(then));
        const QString folder = dir.file(QStringLiteral("disk%1/").arg(int(then)));
        const QString away = dir.file(QStringLiteral("away%1/").arg(int(then)));
        ASSERT_TRUE(QDir().mkpath(folder + "SE"));
        storeprogress::anchor(folder);
        storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "1"); });
        storeio::makeFolder(folder + "SE/2024");

        if (then == Then::Removed) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(folder, away));
        }
        if (then == Then::Replaced)
            ASSERT_TRUE(QDir().mkpath(folder + "SE"));
        for (const auto& write : writes) {
            if (then != Then::Removed) {
                write(folder);
                continue;
            }
            try {
                write(folder);
                ADD_FAILURE() << "written into a removed folder";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.path(), folder);
                EXPECT_TRUE(e.message().contains(QStringLiteral("ディスクが取り外された"))) << e.what();
            }
        }
        if (then != Then::Removed) {
            EXPECT_EQ(IniFile(storeprogress::recordPath(away)).readString("UMA_DB", "lasttime"), "2");
            EXPECT_TRUE(QFileInfo(away + "SE/2025").isDir());
            EXPECT_EQ(readFileBytes(away + "SE/x.sdt"), "ab\r\n");
        }
        if (then == Then::Replaced) {
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"SE"});
            EXPECT_EQ(QDir(folder + "SE").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
        // Outside the anchored folder, folders are made as ever.
        storeio::makeFolder(dir.file(QStringLiteral("elsewhere%1/x").arg(int(then))));
    }
}

// A FIFO in place of the record or of a store file is refused at once, naming it, by the readers
// and the writers alike: an open that waited for a writer would stop the start or a run for good.
TEST_F(StoreProgress, AFifoInPlaceOfARecordOrAStoreFileIsRefusedAtOnce)
{
    const QString folder = dir.file(QStringLiteral("store/"));
    ASSERT_TRUE(QDir().mkpath(folder + "SE"));
    const QString record = storeprogress::recordPath(folder);
    const QString file = folder + "SE/x.sdt";
    for (const QString& path : {record, file})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    storeprogress::anchor(folder);
    EXPECT_EQ(storeprogress::read(folder, "lasttime"), QString());
    const std::pair<QString, std::function<void()>> refused[] = {
        {record, [&] { storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "1"); }); }},
        {record, [&] { storeprogress::adopt(folder); }},
        {file, [&] { readStoreFile(file); }},
        {file, [&] { storeio::LockedFile(file, true); }},
    };
    for (const auto& [path, call] : refused) {
        try {
            call();
            ADD_FAILURE() << "not refused: " << qPrintable(path);
        } catch (const StoreError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_TRUE(e.message().contains(QStringLiteral("ファイルではないもの"))) << e.what();
        }
    }
}

} // namespace
