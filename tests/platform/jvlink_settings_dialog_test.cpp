#include "platform/ui/jvlink_settings_dialog.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TEST(JVLinkSettingsDialog, ShowsTheSettingsAndReturnsTheEditedOnes)
{
    const LocalJVLinkSettings before{QStringLiteral("/srv/feed/"), QStringLiteral("0490"), 100};
    JVLinkSettingsDialog dialog(before);
    auto* feed = dialog.findChild<QLineEdit*>(QStringLiteral("edtFeed"));
    auto* version = dialog.findChild<QLineEdit*>(QStringLiteral("edtVersion"));
    auto* delay = dialog.findChild<QSpinBox*>(QStringLiteral("spnDelay"));
    ASSERT_TRUE(feed && version && delay);
    EXPECT_EQ(feed->text(), before.feed);
    EXPECT_EQ(version->text(), before.version);
    EXPECT_EQ(delay->value(), before.delayMs);
    EXPECT_EQ(dialog.settings(), before);

    // Empty or malformed entries keep the earlier values.
    feed->setText(QStringLiteral("  "));
    version->setText(QStringLiteral("05"));
    delay->setValue(300);
    EXPECT_EQ(dialog.settings(), (LocalJVLinkSettings{before.feed, before.version, 300}));

    feed->setText(QStringLiteral("jvfeed2"));
    version->setText(QStringLiteral("0510"));
    EXPECT_EQ(dialog.settings(), (LocalJVLinkSettings{QStringLiteral("jvfeed2"), QStringLiteral("0510"), 300}));
}

} // namespace
