#include "app_fixture.h"

#include "platform/ui/mdichild.h"
#include "support/file_size_limit.h"

#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

class PlacementTest : public AppTest {
protected:
    // The window's bounds the settings file holds: top, left, height, width.
    QStringList storedBounds() const
    {
        return {ini("WINDOW", "top"), ini("WINDOW", "left"), ini("WINDOW", "height"), ini("WINDOW", "width")};
    }
    // A copy of the program started on the settings file, shown.
    static std::unique_ptr<TfrTop> startCopy()
    {
        auto jv = std::make_unique<ScriptedJVLink>();
        jv->codes[QStringLiteral("JVInit")] = {0};
        auto copy = std::make_unique<TfrTop>(std::move(jv));
        EXPECT_TRUE(copy->FormCreate());
        copy->show();
        QApplication::processEvents();
        return copy;
    }
};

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
    EXPECT_EQ(top->pos(), QPoint(30, 40));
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
    top->move(50, 60);
    top->resize(1000, 700);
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

// Two copies of the program started on one settings file, each closed as its user left it: the
// file keeps what either user changed, the later close's where both changed one thing, and a copy
// left as it started leaves what the file holds at its close.
TEST_F(PlacementTest, TwoCopiesStoreWhatEachUserChanged)
{
    struct Use {
        QPoint moveTo;   // null: not moved
        QSize resizeTo;  // empty: not resized
        bool maximize = false;
    };
    const Use untouched, moved{{50, 60}, {}}, movedElsewhere{{70, 80}, {}}, resized{{}, {640, 480}},
        maximized{{}, {}, true};
    const struct {
        const char* name;
        Use first, last; // the copies in the order they close
        QStringList stored; // top, left, height, width after both closed
        QString state;
    } cases[] = {
        {"moved, then the untouched closed", moved, untouched, {"60", "50", "400", "600"}, ""},
        {"the untouched closed, then the moved", untouched, moved, {"60", "50", "400", "600"}, ""},
        {"resized, then the untouched closed", resized, untouched, {"20", "25", "480", "640"}, ""},
        {"maximized, then the untouched closed", maximized, untouched, {"20", "25", "400", "600"}, "max"},
        {"moved, then resized", moved, resized, {"60", "50", "480", "640"}, ""},
        {"both moved", moved, movedElsewhere, {"80", "70", "400", "600"}, ""},
        {"both untouched", untouched, untouched, {"20", "25", "400", "600"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "[WINDOW]", "top=20", "left=25", "height=400", "width=600"});
        std::unique_ptr<TfrTop> copies[] = {startCopy(), startCopy()};
        const Use* uses[] = {&c.first, &c.last};
        for (int i = 0; i < 2; ++i) {
            if (!uses[i]->moveTo.isNull())
                copies[i]->move(uses[i]->moveTo);
            if (!uses[i]->resizeTo.isEmpty())
                copies[i]->resize(uses[i]->resizeTo);
            if (uses[i]->maximize)
                copies[i]->showMaximized();
            settle();
        }
        for (auto& copy : copies)
            copy->close();
        EXPECT_EQ(storedBounds(), c.stored);
        EXPECT_EQ(ini("WINDOW", "state"), c.state);
    }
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
    // The size restored is the area's less the window's frame.
    const QMargins frame = top->windowHandle()->frameMargins();
    EXPECT_EQ(gRstHeight, area.height() - frame.top() - frame.bottom());
    EXPECT_EQ(gRstWidth, area.width() - frame.left() - frame.right());
    top->showNormal();
    settle();
    EXPECT_TRUE(area.contains(top->frameGeometry())) << top->frameGeometry().width() << "x" << top->frameGeometry().height();
    // Left as placed: the stored bounds stay for a screen they fit.
    top->close();
    EXPECT_EQ(storedBounds(), QStringList({"-50000", "90000", "16777215", "16777215"}));
}

// The window opens with its frame inside the screen's available area, and a close that finds it
// where it opened keeps the stored bounds. Run here, and by the next test at another scale and on
// a smaller screen.
TEST_F(PlacementTest, OpensOnTheScreenAndKeepsTheStoredBounds)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[WINDOW]", "top=150", "left=300", "height=700", "width=900"});
    ASSERT_TRUE(start());
    show();
    settle();
    const QRect area = top->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(top->frameGeometry()))
        << "frame " << top->frameGeometry().x() << "," << top->frameGeometry().y() << " " << top->frameGeometry().width()
        << "x" << top->frameGeometry().height() << " in " << area.width() << "x" << area.height();
    top->close();
    EXPECT_EQ(storedBounds(), QStringList({"150", "300", "700", "900"}));
}

// The test above in a program of its own: at scale 2, where the desktop is 960 x 540, and on a
// screen of 800 x 500.
TEST(PlacementElsewhere, OpensOnTheScreenAndKeepsTheStoredBounds)
{
    const TempDir dir;
    const QString small = dir.file(QStringLiteral("small.json"));
    ASSERT_TRUE(writeFileBytes(small, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 500,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
    const struct {
        const char* name;
        const char* scale;
        QString platform;
    } cases[] = {
        {"scale 2", "2", QStringLiteral("offscreen")},
        {"a smaller screen", "1", QStringLiteral("offscreen:configfile=") + small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PlacementTest.OpensOnTheScreenAndKeepsTheStoredBounds")});
        ASSERT_TRUE(child.waitForFinished(-1));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.toStdString();
    }
}

TEST_F(PlacementTest, CloseOnAFullDiskKeepsTheSettingsFileAndSaysSo)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240526120000", "[WINDOW]", "top=20", "left=25"});
    ASSERT_TRUE(start());
    show();
    top->move(40, 50); // a place to store
    settle();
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
