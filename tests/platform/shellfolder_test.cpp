#include "platform/shellfolder.h"
#include "support/temp_store.h"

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
    EXPECT_EQ(Get_SpecialFolder(0x0005), QString());

    qputenv("HOME", oldHome);
    if (!oldConfig.isNull())
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
