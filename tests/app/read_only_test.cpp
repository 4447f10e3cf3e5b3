// A read-only run as the top window shows it: its title says so and why, the commands that would
// write into the data folder are off, and Ctrl+R tells why it adds no data.
#include "app_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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

// Ctrl+R over an empty folder where a store was: the offer says which disk a setup there writes
// (the one holding the folder now: not the disk meant to be mounted there), roughly how much, and
// that a disk mounted there later hides it; Enter answers No, and nothing is written. Over a
// folder this user cannot write, no setup is offered that must fail: the reason is told.
TEST_F(ReadOnlyRun, CtrlROverAnEmptyFolderNamesTheDiskItWouldWriteAndDefaultsToNo)
{
    const struct {
        const char* name;
        const char* dir;     // under the program folder
        const char* mounted; // a folder mounted besides "/", or null
        bool unwritable;     // a user who is not root only
        QString told;        // in the box
    } cases[] = {
        {"on the system's disk", "mnt/disk/", nullptr, false,
         QStringLiteral("このフォルダは、このコンピューター自身のディスク（システムのディスク）にあります。")},
        {"on another disk mounted above it", "ext/mnt/", "ext", false,
         QStringLiteral("このフォルダは、%1 にマウントされているディスク（/dev/sdb1）にあります。")},
        {"a folder this user cannot write", "mnt/disk/", nullptr, true,
         QStringLiteral("このフォルダには書き込めないため（アクセス権がありません）、ここに新しくセットアップすることもできません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unwritable && ::geteuid() == 0)
            continue; // root writes any folder
        const QString dir = home.file(QString::fromLatin1(c.dir));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString mounted = c.mounted ? home.file(QString::fromLatin1(c.mounted)) : QString();
        mountTables({}, c.mounted ? QStringList{mounted} : QStringList());
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "dir=" + dir, "store_dir=" + dir});
        if (c.unwritable) {
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
        }
        ASSERT_TRUE(start());
        ASSERT_EQ(gMissingDataDir, dir);
        boxes.clear();
        boxes.setAnswer(QMessageBox::NoButton); // Enter
        top->actSetUpRefused->trigger();
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ASSERT_EQ(boxes.shown().size(), 1);
        const ShownMessage& box = boxes.shown()[0];
        const QString told = QString(c.told).replace(QStringLiteral("%1"), QFileInfo(mounted).canonicalFilePath());
        EXPECT_TRUE(box.text.contains(told)) << qPrintable(told) << "\n" << qPrintable(box.text);
        EXPECT_FALSE(QFileInfo::exists(storeprogress::recordPath(dir)));
        if (c.unwritable) {
            EXPECT_EQ(box.buttons, QMessageBox::Ok);
            EXPECT_FALSE(box.text.contains(QStringLiteral("「はい」"))) << qPrintable(box.text);
            continue;
        }
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.defaultButton, QMessageBox::No);
        for (const QString& t : {QStringLiteral("約1 GB"), QStringLiteral("ディスクに隠れて見えなくなります"),
                                 QStringLiteral("空でないフォルダにはディスクをマウントできないこともあります")})
            EXPECT_TRUE(box.text.contains(t)) << qPrintable(t) << "\n" << qPrintable(box.text);
    }
}

// A disk with its store mounted on the empty folder while the offer is open: Yes writes nothing
// over that store's record, and says why.
TEST_F(ReadOnlyRun, CtrlRWritesNothingOverAStoreMountedSinceTheStart)
{
    const QString dir = home.file(QStringLiteral("mnt/disk/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    mountTables({}, {});
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "dir=" + dir, "store_dir=" + dir});
    ASSERT_TRUE(start());
    ASSERT_EQ(gMissingDataDir, dir);
    const QByteArray record = "[UMA_DB]\r\nlasttime=20240609120000\r\nRACE_ltime=20240609120000\r\n";
    ASSERT_TRUE(writeFileBytes(storeprogress::recordPath(dir), record));
    boxes.clear();
    boxes.setAnswer(QMessageBox::Yes);
    top->actSetUpRefused->trigger();
    EXPECT_EQ(readFileBytes(storeprogress::recordPath(dir)), record);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("起動したあとでファイルが置かれました")))
        << qPrintable(boxes.shown()[1].text);
}

} // namespace
