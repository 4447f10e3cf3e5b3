#include "platform/shellfolder.h"
#include "support/temp_store.h"
#include "support/user_home.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(SpecialFolder, DesktopOrHomeOrTheTestsChoice)
{
    TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(Get_SpecialFolder(kDesktopFolder) + "/", home.path()); // no desktop folder
    ASSERT_TRUE(QDir().mkdir(home.file("Desktop")));
    EXPECT_EQ(Get_SpecialFolder(kDesktopFolder), home.file("Desktop"));
    overrideSpecialFolder(kDesktopFolder, QStringLiteral("/elsewhere"));
    EXPECT_EQ(Get_SpecialFolder(kDesktopFolder), QStringLiteral("/elsewhere"));
    overrideSpecialFolder(kDesktopFolder, {});
    EXPECT_EQ(Get_SpecialFolder(kDesktopFolder), home.file("Desktop"));
    EXPECT_EQ(Get_SpecialFolder(0x0026), QString());

    qputenv("HOME", oldHome);
    if (!oldConfig.isNull())
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The folder a save dialog starts in before the user chose one: the documents folder the desktop
// names, else the home folder; never a hidden program folder.
TEST(SpecialFolder, DocumentsAsTheDesktopNamesThemElseHome)
{
    const struct {
        const char* named; // by user-dirs.dirs; empty: no such line
        bool made;
        const char* want; // under the home folder; empty: the home folder
    } cases[] = {
        {"書類", true, "書類"},
        {"書類", false, ""},
        {"my docs", true, "my docs"},
        {"", true, "Documents"},
        {"", false, ""},
    };
    const UserHome user;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        user.setDocuments(QString::fromUtf8(c.named), c.made);
        EXPECT_EQ(Get_SpecialFolder(kDocumentsFolder), *c.want ? user.folder(QString::fromUtf8(c.want)) : user.home());
    }
    overrideSpecialFolder(kDocumentsFolder, QStringLiteral("/elsewhere"));
    EXPECT_EQ(Get_SpecialFolder(kDocumentsFolder), QStringLiteral("/elsewhere"));
    overrideSpecialFolder(kDocumentsFolder, {});
}

} // namespace
