// The program folder: QUORVEL_HOME, the program file's folder, or the user's data folder when
// the program runs installed.
#include "platform/programfolder.h"

#include "platform/inifile.h"
#include "platform/savefile.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ProgramFolder, ChosenByTheRule)
{
    struct Case {
        const char* what;
        const char* quorvelHome;
        const char* exeDir;
        bool writable;
        const char* xdgDataHome;
        const char* expected;
    };
    // QUORVEL_HOME wins even over an unwritable program folder, and comes back cleaned with a
    // trailing slash. Otherwise a writable program folder is used, unless it is a folder named bin
    // (as "/tmp/prefix/bin/" or "/home/u/.local/bin"). Such a folder falls to the data folder like
    // any unwritable one: an absolute XDG_DATA_HOME plus "quorvel/", else
    // "/home/u/.local/share/quorvel/".
    const Case cases[] = {
        {"set by QUORVEL_HOME", "/w/home", "/usr/bin", false, "/x", "/w/home/"},
        {"QUORVEL_HOME cleaned", "/w/home//sub/../", "/w/build", true, "", "/w/home/"},
        {"the build tree", "", "/w/build/src/main", true, "/x", "/w/build/src/main/"},
        {"a folder the user may write", "", "/home/u/Quorvel/", true, "", "/home/u/Quorvel/"},
        {"a folder named like bin", "", "/home/u/binaries", true, "", "/home/u/binaries/"},
        {"installed under /usr", "", "/usr/bin", false, "", "/home/u/.local/share/quorvel/"},
        {"installed, XDG_DATA_HOME set", "", "/usr/bin", false, "/data/u", "/data/u/quorvel/"},
        {"a prefix the user may write", "", "/tmp/prefix/bin/", true, "/data/u/", "/data/u/quorvel/"},
        {"installed in the user's bin", "", "/home/u/.local/bin", true, "", "/home/u/.local/share/quorvel/"},
        {"a folder the user may not write", "", "/opt/quorvel", false, "", "/home/u/.local/share/quorvel/"},
        {"a relative XDG_DATA_HOME counts as unset", "", "/usr/bin", false, "data", "/home/u/.local/share/quorvel/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The home is passed in, so the expected data folders hold on any machine.
        EXPECT_EQ(programFolderFor(QString::fromUtf8(c.quorvelHome), QString::fromUtf8(c.exeDir), c.writable,
                                   QString::fromUtf8(c.xdgDataHome), QStringLiteral("/home/u")),
                  QString::fromUtf8(c.expected));
    }
}

// A save into the program folder is refused, naming the folder, once the folder's path no longer
// leads to the folder the program started with (its disk unmounted, lazily too, leaves the mount
// point beneath; the folder removed): nothing is made at the path. Saves elsewhere go on.
TEST(ProgramFolder, NothingIsSavedAtThePathOfAProgramFolderThatWent)
{
    enum class Then { There, Replaced, Removed };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"the folder still there", Then::There},
        {"another folder at its path", Then::Replaced},
        {"the folder gone", Then::Removed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString folder = dir.file("program/");
        const QString away = dir.file("away/");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeFileBytes(folder + "quorvel.ini", "[A]\r\nk=1\r\n"));
        // Records the folder that later saves are checked against; this has to happen before the
        // folder is moved or replaced.
        noteProgramFolder(folder);
        IniFile ini(folder + "quorvel.ini");
        if (c.then != Then::There) {
            // Moving the folder leaves nothing at its path. The Replaced row then makes a new,
            // empty folder there, which the path reaches but which is not the noted one.
            ASSERT_TRUE(QDir().rename(dir.file("program"), dir.file("away")));
        }
        if (c.then == Then::Replaced) {
            ASSERT_TRUE(QDir().mkdir(folder));
        }
        ini.writeString("A", "j", "2");
        const bool saved = ini.save();
        QString why;
        const bool wholeSaved = saveWholeFile(folder + "file.txt", "x", &why);
        const bool elsewhere = saveWholeFile(dir.file("elsewhere.txt"), "y");
        // Clears the noted folder so that the next row and later tests save without the check.
        noteProgramFolder(QString());

        EXPECT_TRUE(elsewhere);
        EXPECT_EQ(saved, c.then == Then::There);
        EXPECT_EQ(wholeSaved, c.then == Then::There);
        if (c.then == Then::There) {
            EXPECT_EQ(readFileBytes(folder + "quorvel.ini"), "[A]\r\nk=1\r\nj=2\r\n");
            continue;
        }
        // Both refusals carry the folder's path and the same fixed reason text.
        for (const QString& told : {ini.errorString(), why})
            EXPECT_TRUE(told.contains(folder) && told.contains(QStringLiteral("見つからないか、別のフォルダに変わっています")))
                << qPrintable(told);
        // Nothing was created at the path: the new folder stays empty, and a gone folder lists
        // nothing.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The moved folder still holds the file as it was, without j=2.
        EXPECT_EQ(readFileBytes(away + "quorvel.ini"), "[A]\r\nk=1\r\n");
    }
}
