// The program folder: QUORVEL_HOME, the program file's folder, or the user's data folder when
// the program runs installed.
#include "platform/programfolder.h"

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
        EXPECT_EQ(programFolderFor(QString::fromUtf8(c.quorvelHome), QString::fromUtf8(c.exeDir), c.writable,
                                   QString::fromUtf8(c.xdgDataHome), QStringLiteral("/home/u")),
                  QString::fromUtf8(c.expected));
    }
}
