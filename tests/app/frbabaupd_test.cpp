// The two track-condition windows offscreen: opened from their menu commands, a pass with its
// progress and locks, cancel, a period in the wrong order or without races, a store error.
#include "app_fixture.h"
#include "baba_fixture.h"

#include "platform/clock.h"
#include "platform/sysreason.h"
#include "support/data_folder_away.h"
#include "support/unreadable_folder.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class BabaWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240410000000"});
        ASSERT_TRUE(start());
        show();
        registerAppWindows();
        for (const BabaRace& r : kRaces)
            storeBabaRace(r);
        gBBStop = false;
    }
    // Runs `during` at the pass's first handing of events to the window.
    static void atFirstPump(std::function<void()> during)
    {
        QTimer::singleShot(0, std::move(during));
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownMessage& m : boxes.shown())
            out << m.text;
        return out;
    }
    static int bbLines()
    {
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("BB/"), files, QString(), true);
        int n = 0;
        for (const QString& f : files)
            n += int(readStoreFile(f).size() / 108);
        return n;
    }

    // Three final races in January and April, one in May, one that is not final.
    static constexpr BabaRace kRaces[] = {
        {"20240106", "05", "01", "7", "11", "1600", "13", "999", "A00", "1348", "348"},
        {"20240106", "05", "02", "7", "23", "1400", "13", "999", "A00", "1270", "370"},
        {"20240406", "06", "11", "7", "11", "1600", "13", "999", "A00", "1352", "350"},
        {"20240505", "05", "01", "7", "11", "1600", "13", "999", "A00", "1346", "346"},
        {"20240505", "05", "02", "1", "11", "1600", "13", "999", "A00", "1346", "346"},
    };
};

TEST_F(BabaWindowTest, OpenedModallyFromTheMenu)
{
    for (const auto& [item, name, caption] :
         {std::tuple{"mnuBabaUpd", "frBabaUpd", "馬場データの再作成"},
          std::tuple{"mnuBabaUpdDate", "frBbUpdrg", "期間内の馬場データ更新"}}) {
        SCOPED_TRACE(item);
        QString seen;
        QPoint at;
        atFirstPump([&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            seen = w->objectName() + u' ' + w->windowTitle();
            at = w->pos();
            w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        });
        top->menuItem(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(seen, QString::fromLatin1(name) + u' ' + QString::fromUtf8(caption));
        EXPECT_EQ(at, top->pos() + QPoint(100, 100));
    }
}

TEST_F(BabaWindowTest, FullRebuild)
{
    // A file of an earlier rebuild goes first.
    QDir().mkpath(gDataDir + QStringLiteral("BB/2023"));
    QFile(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt")).open(QIODevice::WriteOnly);
    gVtrChk = true;
    top->tmRVchk->start();
    TfrBabaUpd w(top.get());
    w.show();
    EXPECT_EQ(w.stxtMsg->text(), QStringLiteral("「馬場データ作成」で登録済レースの馬場データを再作成します　※対象は中央のレースです(今週開催の競馬は除く)"));
    EXPECT_FALSE(w.btnCancel->isEnabled());
    EXPECT_EQ(w.btnCancel->text(), QStringLiteral("作成を中止"));

    struct During {
        QString title;
        bool start, close, cancel, timer, video;
        int progress;
    } during{};
    atFirstPump([&] {
        w.Timer1Timer();
        during = {w.windowTitle(), w.btnStart->isEnabled(), w.btnClose->isEnabled(), w.btnCancel->isEnabled(),
                  w.Timer1->isActive(), top->tmRVchk->isActive(), w.ProgressBar1->value()};
        w.close(); // refused while the pass runs
    });
    w.btnStart->click();

    EXPECT_EQ(during.title, QStringLiteral("馬場データの再作成(馬場データ作成中)"));
    EXPECT_FALSE(during.start || during.close || during.video);
    EXPECT_TRUE(during.cancel && during.timer);
    EXPECT_EQ(during.progress, 0); // the first race is counted after its events were handled
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("馬場データ再作成が終了しました")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("馬場データの再作成"));
    EXPECT_EQ(gBBRaceCnt, 4);
    w.Timer1Timer();
    EXPECT_EQ(w.ProgressBar1->maximum(), 4);
    EXPECT_EQ(w.ProgressBar1->value(), 4);
    EXPECT_EQ(bbLines(), 3);
    EXPECT_FALSE(QFile::exists(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt")));
    EXPECT_TRUE(w.btnStart->isEnabled() && w.btnClose->isEnabled());
    EXPECT_FALSE(w.btnCancel->isEnabled() || w.Timer1->isActive());
    EXPECT_TRUE(top->tmRVchk->isActive());
    gVtrChk = false;

    // Once the pass ended, Escape and the title bar's close do what 閉じる does.
    const std::function<void()> closes[] = {[&] { QTest::keyClick(w.btnStart, Qt::Key_Escape); }, [&] { w.close(); }};
    for (const auto& closeBy : closes) {
        w.show();
        closeBy();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

TEST_F(BabaWindowTest, CancelledRebuilds)
{
    gVtrChk = false;
    TfrBabaUpd full(top.get());
    atFirstPump([&] { full.btnCancel->click(); });
    full.btnStart->click();
    EXPECT_EQ(full.windowTitle(), QStringLiteral("馬場データの再作成(馬場データの作成を中止しました)"));
    EXPECT_EQ(gBBRaceCnt, 1);

    TfrBbUpdrg period(top.get());
    period.dtpFrmDate->setDate(QDate(2024, 1, 1));
    atFirstPump([&] { period.btnCancel->click(); });
    period.btnUpd->click();
    EXPECT_EQ(period.windowTitle(), QStringLiteral("期間内の馬場データ更新(馬場データの更新を中止しました)"));

    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(gBBStop);
    EXPECT_FALSE(top->tmRVchk->isActive());
}

TEST_F(BabaWindowTest, RebuildOfAPeriod)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 4, 20), QTime(9, 0)));
    const struct {
        QDate from, to;
        QString box;
        int races;
    } cases[] = {
        {QDate(2024, 4, 7), QDate(2024, 4, 6), QStringLiteral("開始と終了の順序を正しく設定してください"), -1},
        {QDate(2024, 2, 1), QDate(2024, 3, 31), QStringLiteral("該当する期間のデータはありません"), 0},
        {QDate(2024, 1, 6), QDate(2024, 4, 6), QStringLiteral("馬場データ更新が終了しました"), 3},
    };
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        TfrBbUpdrg w(top.get());
        EXPECT_EQ(w.dtpFrmDate->date(), QDate(2024, 4, 20));
        EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 4, 20));
        EXPECT_EQ(w.dtpFrmDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
        EXPECT_FALSE(w.btnCancel->isEnabled());
        EXPECT_TRUE(w.btnUpd->isDefault());
        boxes.clear();
        gBBRaceCnt = -1;
        w.dtpFrmDate->setDate(c.from);
        w.dtpToDate->setDate(c.to);
        QString file;
        bool locked = false;
        if (c.races >= 0) {
            atFirstPump([&] {
                w.Timer1Timer();
                file = w.stxtFileName->text();
                locked = !w.dtpFrmDate->isEnabled() && !w.dtpToDate->isEnabled() && !w.btnUpd->isEnabled()
                      && w.btnCancel->isEnabled();
            });
        }
        w.btnUpd->click();

        EXPECT_EQ(boxTexts(), QStringList{c.box});
        EXPECT_EQ(gBBRaceCnt, c.races);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("期間内の馬場データ更新"));
        if (c.races < 0)
            continue;
        EXPECT_EQ(file, files.first());
        EXPECT_TRUE(locked);
        EXPECT_FALSE(w.stxtFileName->isVisibleTo(&w));
        EXPECT_EQ(w.ProgressBar1->maximum(), files.size());
        EXPECT_EQ(w.ProgressBar1->value(), files.size());
        EXPECT_TRUE(w.btnUpd->isEnabled() && w.dtpFrmDate->isEnabled() && !w.btnCancel->isEnabled());
    }
    EXPECT_EQ(bbLines(), 2);
}

TEST_F(BabaWindowTest, StoreErrorShowsABoxAndReturnsToIdle)
{
    const QString bb = gDataDir + QStringLiteral("BB");
    QDir(bb).removeRecursively();
    QFile(bb).open(QIODevice::WriteOnly);
    TfrBabaUpd full(top.get());
    full.btnStart->click();
    TfrBbUpdrg period(top.get());
    period.dtpFrmDate->setDate(QDate(2024, 1, 1));
    period.btnUpd->click();

    ASSERT_EQ(boxes.shown().size(), 2);
    for (const ShownMessage& m : boxes.shown()) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("データファイルを読み書きできません。\r\n") + bb)) << m.text.toStdString();
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
    EXPECT_EQ(full.windowTitle(), QStringLiteral("馬場データの再作成"));
    EXPECT_TRUE(full.btnStart->isEnabled() && full.btnClose->isEnabled() && !full.btnCancel->isEnabled());
    EXPECT_EQ(period.windowTitle(), QStringLiteral("期間内の馬場データ更新"));
    EXPECT_TRUE(period.btnUpd->isEnabled() && period.btnClose->isEnabled() && !period.btnCancel->isEnabled());
}

// A data folder that is gone, or has another in its place (a disk pulled, a copy of the store at
// its path), before a pass or during it: the pass fails with the reason, never says it ended, and
// leaves the other folder as it was.
TEST_F(BabaWindowTest, ADataFolderGoneIsToldNotEnded)
{
    const QString reason = DataFolderAway::goneReason();
    ASSERT_FALSE(reason.isEmpty());
    TfrBabaUpd full(top.get());
    TfrBbUpdrg period(top.get());
    period.dtpFrmDate->setDate(QDate(2024, 1, 1));
    const struct {
        const char* name;
        QPushButton* start;
        bool during;    // at the pass's first handing of events, else before it
        bool copyThere; // a copy of the store at the path
    } cases[] = {
        {"full, gone before", full.btnStart, false, false},
        {"full, a copy there before", full.btnStart, false, true},
        {"full, gone during", full.btnStart, true, false},
        {"period, a copy there before", period.btnUpd, false, true},
        {"period, gone during", period.btnUpd, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        DataFolderAway store;
        // The copy with a track file of an earlier rebuild and the folder of this year's.
        QMap<QString, QByteArray> copy;
        const auto pull = [&] {
            if (!c.copyThere) {
                store.pull();
            } else if (store.pullLeavingCopy() && QDir().mkpath(gDataDir + QStringLiteral("BB/2024"))
                       && QDir().mkpath(gDataDir + QStringLiteral("BB/2023"))) {
                QFile earlier(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt"));
                if (earlier.open(QIODevice::WriteOnly))
                    earlier.write("copy");
                earlier.close();
                copy = DataFolderAway::filesUnder(gDataDir);
            }
        };
        if (c.during)
            atFirstPump(pull);
        else
            pull();
        c.start->click();
        const QMap<QString, QByteArray> left = DataFolderAway::filesUnder(gDataDir);
        ASSERT_TRUE(store.back());
        if (c.copyThere) {
            ASSERT_EQ(copy.value(QStringLiteral("BB/2023/BB2023A.sdt")), "copy");
            EXPECT_TRUE(left == copy) << "the copy at the path is left as it was";
        }
        EXPECT_EQ(boxTexts(),
                  QStringList{QStringLiteral("データファイルを読み書きできません。\r\n") + gDataDir + QStringLiteral("\r\n") + reason});
        EXPECT_EQ(boxes.shown().value(0).icon, MsgIcon::Error);
    }
    // The store back, the pass ends as it should.
    boxes.clear();
    full.btnStart->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("馬場データ再作成が終了しました")});
}

// A race folder that cannot be read (a failing disk or share): each window says so with the
// folder and the reason, never that it ended, and the track files stay byte for byte.
TEST_F(BabaWindowTest, AFolderThatCannotBeReadIsToldNotEnded)
{
    TfrBabaUpd full(top.get());
    full.btnStart->click();
    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("馬場データ再作成が終了しました")});
    const QMap<QString, QByteArray> earlier = DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB"));
    ASSERT_FALSE(earlier.isEmpty());
    TfrBbUpdrg period(top.get());
    period.dtpFrmDate->setDate(QDate(2024, 1, 1));
    const QString folder = gDataDir + QStringLiteral("RA/2024/");
    for (QPushButton* start : {full.btnStart, period.btnUpd}) {
        SCOPED_TRACE(start->text().toStdString());
        boxes.clear();
        {
            // No rights, as an I/O error under the data folder tells the folder gone.
            UnreadableFolder unreadable(folder, Unreadable::ReadFails, EACCES);
            start->click();
        }
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("データファイルを読み書きできません。\r\n") + folder
                                          + QStringLiteral("\r\nフォルダーの中身を読み込めません（%1）").arg(sysReason(EACCES))});
        EXPECT_EQ(boxes.shown().value(0).icon, MsgIcon::Error);
        EXPECT_TRUE(DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB")) == earlier);
    }
    EXPECT_EQ(full.windowTitle(), QStringLiteral("馬場データの再作成"));
    EXPECT_EQ(period.windowTitle(), QStringLiteral("期間内の馬場データ更新"));
}

} // namespace
