// The horse-mark folder the settings window chooses, whatever its letters, is the folder of the
// next start, and the TARGET mark files go there.
#include "../app/app_fixture.h"

#include "app/froption.h"
#include "platform/ui/filechoice.h"
#include "racecard/tgy_file.h"
#include "support/qstring_util.h"

#include <QDir>

#include <memory>

namespace {

class MarkFolderTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1"});
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        gOptReady = false;
        AppTest::TearDown();
    }
    // The mark file of a race written as the race card writes it: true when it lands in folder
    // and the default folder stays empty.
    ::testing::AssertionResult marksGoTo(const QString& folder)
    {
        if (!Upd_TGY_File(u8("2024"), u8("0602"), u8("05"), u8("11"), u8("03"), u8("2"), u8("frmMain"), u8("CPU"),
                          nullptr))
            return ::testing::AssertionFailure() << "not written";
        const QString file = folder + u8("UM243東.DAT");
        if (QFileInfo(file).size() != 96 * kTgyLineLen)
            return ::testing::AssertionFailure() << "no mark file in " << folder.toStdString();
        QFile::remove(file);
        if (!QDir(home.path() + u8("ptxt")).isEmpty())
            return ::testing::AssertionFailure() << "a mark file in the default folder";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(MarkFolderTest, AChosenFolderIsTheFolderOfTheNextStartWhateverItsLetters)
{
    for (const char* name : {"a〜b", "a～b", "c−d", "e‖f", "¢", "£", "¬", "g—h", "café", "我们", "😀"}) {
        const QString folder = home.path() + u8(name) + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
        auto w = std::make_unique<TfrOption>(top.get());
        ASSERT_TRUE(w->FormCreate());
        {
            FileChoiceInterceptor choices(folder.chopped(1));
            w->btnTgtMrkRefClick();
        }
        EXPECT_EQ(gMkFld, folder);
        w.reset();
        ASSERT_TRUE(start()); // the next start reads the settings file afresh
        EXPECT_EQ(gMkFld, folder) << name;
        EXPECT_TRUE(marksGoTo(folder)) << name;
        // The settings window opened again keeps it too, and so does the start after it.
        w = std::make_unique<TfrOption>(top.get());
        ASSERT_TRUE(w->FormCreate());
        EXPECT_EQ(w->stxtTgtOutFld->text(), folder) << name;
        w.reset();
        ASSERT_TRUE(start());
        EXPECT_EQ(gMkFld, folder) << name;
    }
}

TEST_F(MarkFolderTest, AFolderAnOlderVersionStoredWithAFoldedLetterIsFound)
{
    const QString folder = home.path() + u8("予想〜印−2/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // writeIni() writes CP932 as the older version did: 〜 as ～, − as －.
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[FILE_OUT]", "mkfld=" + folder});
    ASSERT_NE(cp932::decode(cp932::encode(folder)), folder);
    ASSERT_TRUE(start());
    EXPECT_EQ(gMkFld, folder);
    EXPECT_TRUE(marksGoTo(folder));
    ASSERT_TRUE(start()); // the value written back at start reads back whole
    EXPECT_EQ(gMkFld, folder);
}

} // namespace
