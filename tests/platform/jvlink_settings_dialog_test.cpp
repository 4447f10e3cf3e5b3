/*
 * Drives the feed settings dialog through its child widgets, found by object name. The first test
 * checks that the dialog shows the given settings and that settings() rebuilds them from the
 * edited fields, keeping earlier values where the text is blank or malformed. The second checks
 * that accept() refuses a feed folder that does not exist, resolving relative names against the
 * folder given to the constructor, and raises one error box.
 */
#include "platform/ui/jvlink_settings_dialog.h"
#include "platform/ui/msgbox.h"
#include "support/temp_store.h"

#include <QDir>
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
    // A renamed widget makes its lookup return null, so the test stops here instead of using a
    // null pointer.
    ASSERT_TRUE(feed && version && delay);
    EXPECT_EQ(feed->text(), before.feed);
    EXPECT_EQ(version->text(), before.version);
    EXPECT_EQ(delay->value(), before.delayMs);
    EXPECT_EQ(dialog.settings(), before);

    // Empty or malformed entries keep the earlier values.
    feed->setText(QStringLiteral("  "));
    // A two-character version counts as malformed here, while the four-character "0510" below is
    // taken.
    version->setText(QStringLiteral("05"));
    delay->setValue(300);
    EXPECT_EQ(dialog.settings(), (LocalJVLinkSettings{before.feed, before.version, 300}));

    feed->setText(QStringLiteral("jvfeed2"));
    version->setText(QStringLiteral("0510"));
    EXPECT_EQ(dialog.settings(), (LocalJVLinkSettings{QStringLiteral("jvfeed2"), QStringLiteral("0510"), 300}));
}

TEST(JVLinkSettingsDialog, RefusesAFeedFolderThatDoesNotExist)
{
    TempDir home;
    ASSERT_TRUE(QDir().mkpath(home.file("feed")));
    JVLinkSettingsDialog dialog(LocalJVLinkSettings{}, home.path());
    auto* feed = dialog.findChild<QLineEdit*>(QStringLiteral("edtFeed"));
    ASSERT_TRUE(feed);
    // Records each box shown from here on; the count at the end shows that the valid entries raise
    // none.
    MessageBoxInterceptor boxes;

    feed->setText(QStringLiteral("nofeed"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    // The message names the folder as resolved against the home folder, with a trailing separator.
    EXPECT_TRUE(boxes.shown()[0].text.contains(home.path() + "nofeed/")) << qPrintable(boxes.shown()[0].text);

    for (const QString& ok : {QStringLiteral("feed"), home.path() + "feed"}) { // relative or absolute
        feed->setText(ok);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << qPrintable(ok);
        // Reset so that the next entry's Accepted result comes from its own accept() call.
        dialog.setResult(QDialog::Rejected);
    }
    EXPECT_EQ(boxes.shown().size(), 1);
}

} // namespace
