// The horse-mark folder the settings window chooses, whatever its letters, is the folder of the
// next start, and the TARGET mark files go there.
#include "../app/app_fixture.h"

#include "app/froption.h"
#include "platform/ui/filechoice.h"
#include "racecard/tgy_file.h"
#include "support/qstring_util.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>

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

// Mark-folder values written by hand or naming a folder that is not there now: the start-up
// takes the folder they name, else the default one for this run; the value stays the user's in
// the file unless it names the folder taken, and nothing goes under the working folder.
TEST_F(MarkFolderTest, AValueWrittenByHandOrNamingNoFolderNow)
{
    const QString h = home.path();
    TempDir work; // the working folder
    const struct Back {
        QString here = QDir::currentPath();
        ~Back() { QDir::setCurrent(here); }
    } back;
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    struct Case {
        const char* what;
        QString value;
        QString folder; // this run's
        QString after;  // the value in the file after a start and the settings window
    } cases[] = {
        {"a chosen folder not mounted now beside one of the same CP932 form", h + u8("馬印～/"), h + u8("馬印〜/"),
         h + u8("馬印～/")},
        {"another host's folder", "file://otherhost" + h + "marks/", h + "ptxt/", "file://otherhost" + h + "marks/"},
        {"the local host", "file://localhost" + h + "marks/", h + "marks/", h + "marks/"},
        {"the scheme in capitals", "FILE://" + h + "marks/", h + "marks/", h + "marks/"},
        {"an escape that is no byte", "file://" + h + "a%G1b/", h + "a%G1b/", h + "a%G1b/"},
    };
    for (const char* folder : {"馬印〜", "marks", "a%G1b"})
        ASSERT_TRUE(QDir().mkpath(h + u8(folder)));
    // Where a value read as a relative path would lead.
    for (const char* folder : {"otherhost", "localhost"})
        ASSERT_TRUE(QDir().mkpath(work.path() + folder + h + "marks"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "[FILE_OUT]", "mkfld=" + c.value});
        ASSERT_TRUE(start());
        EXPECT_EQ(gMkFld, c.folder);
        EXPECT_TRUE(marksGoTo(c.folder));
        {
            TfrOption w(top.get());
            ASSERT_TRUE(w.FormCreate());
            EXPECT_EQ(w.stxtTgtOutFld->text(), c.folder);
            w.btnCloseClick();
        }
        EXPECT_EQ(ini("FILE_OUT", "mkfld"), c.after);
        ASSERT_TRUE(start());
        EXPECT_EQ(gMkFld, c.folder);
        QDirIterator files(work.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
    }
}

} // namespace
