#include "app_fixture.h"

#include "platform/ui/mdichild.h"
#include "support/file_size_limit.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

using PlacementTest = AppTest;

// Lets the window system act on a state or geometry change.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST_F(PlacementTest, StartedMaximizedReturnsToTheStoredSizeOnce)
{
    writeIni({"[WINDOW]", "top=40", "left=30", "height=700", "width=900", "state=max"});
    ASSERT_TRUE(start());
    show();
    settle();
    EXPECT_TRUE(top->isMaximized());
    EXPECT_EQ(gRstHeight, 700);
    EXPECT_EQ(gRstWidth, 900);

    top->showNormal();
    settle();
    EXPECT_FALSE(top->isMaximized());
    EXPECT_EQ(top->size(), QSize(900, 700));
    EXPECT_EQ(top->geometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(gRstHeight, 0);
    EXPECT_EQ(gRstWidth, 0);
    EXPECT_FALSE(gMaxPending);
    EXPECT_EQ(top->statusPanelText(1), QStringLiteral("H700 x W900"));

    // Later returns are left to the window system: the stored pair is used up.
    top->resize(800, 600);
    settle();
    EXPECT_EQ(gNormWidth, 800);
    top->showMaximized();
    settle();
    EXPECT_FALSE(gMaxPending);
}

TEST_F(PlacementTest, CloseStoresThePlacementOfEachState)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1"});
    ASSERT_TRUE(start());
    show();
    top->setGeometry(50, 60, 1000, 700);
    settle();
    EXPECT_EQ(gNormLeft, 50);
    EXPECT_EQ(gNormTop, 60);
    EXPECT_EQ(gNormWidth, 1000);

    // Normal: the current bounds and an empty state.
    top->close();
    EXPECT_EQ(ini("WINDOW", "top"), QStringLiteral("60"));
    EXPECT_EQ(ini("WINDOW", "left"), QStringLiteral("50"));
    EXPECT_EQ(ini("WINDOW", "height"), QStringLiteral("700"));
    EXPECT_EQ(ini("WINDOW", "width"), QStringLiteral("1000"));
    EXPECT_EQ(ini("WINDOW", "state"), QString());

    // Maximized: "max" with the last normal bounds.
    ASSERT_TRUE(start());
    show();
    top->showMaximized();
    settle();
    ASSERT_TRUE(top->isMaximized());
    top->close();
    EXPECT_EQ(ini("WINDOW", "state"), QStringLiteral("max"));
    EXPECT_EQ(ini("WINDOW", "height"), QStringLiteral("700"));
    EXPECT_EQ(ini("WINDOW", "width"), QStringLiteral("1000"));
    EXPECT_EQ(ini("WINDOW", "top"), QStringLiteral("60"));

    // Minimized from the normal state: the normal bounds and "min"; the next start is minimized.
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[WINDOW]", "top=20", "left=25", "height=640", "width=880"});
    ASSERT_TRUE(start());
    show();
    top->showMinimized();
    settle();
    top->close();
    EXPECT_EQ(ini("WINDOW", "state"), QStringLiteral("min"));
    EXPECT_EQ(ini("WINDOW", "height"), QStringLiteral("640"));
    EXPECT_EQ(ini("WINDOW", "left"), QStringLiteral("25"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(top->windowState() & Qt::WindowMinimized);
}

TEST_F(PlacementTest, CloseAsksEveryChildToClose)
{
    ASSERT_TRUE(start());
    show();
    QPointer<TMdiChild> a = new TMdiChild(top.get(), QStringLiteral("frA"));
    QPointer<TMdiChild> b = new TMdiChild(top.get(), QStringLiteral("frB"));
    a->show();
    b->show();
    top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

TEST_F(PlacementTest, PlacementOutsideTheScreenIsBroughtInside)
{
    const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[WINDOW]", "top=-50000", "left=90000", "height=16777215", "width=16777215",
              "state=max"});
    ASSERT_TRUE(start());
    show();
    settle();
    EXPECT_EQ(gRstHeight, area.height());
    EXPECT_EQ(gRstWidth, area.width());
    top->showNormal();
    settle();
    EXPECT_TRUE(area.contains(top->geometry())) << top->geometry().width() << "x" << top->geometry().height();
    top->close();
    EXPECT_EQ(ini("WINDOW", "height"), QString::number(area.height()));
    EXPECT_EQ(ini("WINDOW", "width"), QString::number(area.width()));
    EXPECT_EQ(ini("WINDOW", "top"), QString::number(area.top()));
    EXPECT_EQ(ini("WINDOW", "left"), QString::number(area.left()));
}

TEST_F(PlacementTest, CloseOnAFullDiskKeepsTheSettingsFileAndSaysSo)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240526120000", "[WINDOW]", "top=20", "left=25"});
    ASSERT_TRUE(start());
    show();
    const QByteArray before = iniBytes();
    {
        const FileSizeLimit limit(before.size() / 2);
        top->close();
    }
    EXPECT_EQ(iniBytes(), before);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("設定ファイルに書き込めません。")));
}

} // namespace
