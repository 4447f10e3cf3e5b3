// A read-only run as the top window shows it: its title says so and why, the commands that would
// write into the data folder are off, and Ctrl+R tells why it adds no data.
#include "app_fixture.h"

#include <QAction>
#include <QTest>

namespace {

using ReadOnlyRun = AppTest;

TEST_F(ReadOnlyRun, TheTitleTheCommandsThatWriteAndCtrlR)
{
    const QString there = home.file(QStringLiteral("store/"));
    const QString missing = home.file(QStringLiteral("disk/quorvel/"));
    ASSERT_TRUE(QDir().mkpath(there));
    addRecord(there); // a store: empty, it would be taken for a disk not mounted
    const struct {
        const char* name;
        QStringList umaDb;
        QString title; // after the caption
        bool rebuilds; // the commands that rebuild from the data folder's records are on
        QString told;  // by Ctrl+R; empty: it opens the registration window
    } cases[] = {
        {"the data folder there", {"dir=" + there}, QString(), true, QString()},
        {"the data folder absent",
         {"dir=" + missing},
         QStringLiteral(" - 読み取り専用（データフォルダ %1 が見つかりません）").arg(missing),
         false,
         QStringLiteral("データフォルダ %1 が見つからないため、今回は読み取り専用で起動しています。\r\n"
                        "データの追加は行えません。何も保存しません。\r\n\r\n"
                        "ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。")
             .arg(missing)},
        {"mode=readonly",
         {"dir=" + there, "mode=readonly"},
         QStringLiteral(" - 読み取り専用（設定ファイルの mode=readonly）"),
         true,
         QStringLiteral("設定ファイル %1 の [UMA_DB] の mode=readonly により、読み取り専用で起動しています。\r\n"
                        "データの追加は行えません。")
             .arg(settingsFilePath())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        countOpenings(QStringLiteral("TfrRcSel"));
        int* registrations = countOpenings(QStringLiteral("TfrDataGet"));
        writeIni(QStringList{"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240609120000", "BLOD_start=19860101000000",
                             "BLOD_ltime=20240609120000"}
                 + c.umaDb);
        ASSERT_TRUE(start());
        show();
        boxes.clear();
        EXPECT_EQ(top->windowTitle(), kAppCaption + c.title);
        for (const char* name : {"mnuBabaUpd", "mnuBabaUpdDate", "mnuSBmake"})
            EXPECT_EQ(top->menuItem(QString::fromLatin1(name))->isEnabled(), c.rebuilds) << name;
        EXPECT_EQ(top->mnuSetUp->isEnabled(), c.told.isEmpty());

        QApplication::setActiveWindow(top.get());
        QTest::keyClick(top.get(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(*registrations, c.told.isEmpty() ? 1 : 0);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.told);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    }
}

} // namespace
