/*
 * Tests the top window's services for its child windows. These cover locking and unlocking by
 * caption, number or name, the window menu, scroll bars and refreshing open race lists. They also
 * cover switching menu commands, opening windows through openWindow, the breeding-data gates and
 * the help and support pages. Each Child sets its caption, numbers itself, adds its own
 * window-menu item and shows itself in its constructor, so tests build windows and then read the
 * menu, the enabled children and the recorded boxes. The fixture starts the top window from an ini
 * with a last update time and shows it before each test.
 */
#include "app_fixture.h"

#include "platform/ui/mdichild.h"
#include "store/race.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A child window as the windows of the system make them: numbered, then listed in the window menu.
class Child : public TMdiChild {
public:
    // numberWindow runs before Add_MenuItem so a repeated name already carries its suffix, as
    // frRcSel_1 below. The caption is also set first, and the menu item text matches it.
    Child(QWidget* owner, const QString& name, const QString& caption) : TMdiChild(owner, name)
    {
        setWindowTitle(caption);
        numberWindow();
        frTop->Add_MenuItem(this);
        show();
    }
};

class RaceList : public Child, public RaceListRefresh {
public:
    using Child::Child;
    int reloads = 0;
    // Counts refresh calls made through RaceListRefresh; the argument is not read.
    void Upd_RaceList(QString&) override { ++reloads; }
};

class WindowServicesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240526120000"});
        ASSERT_TRUE(start());
        show();
    }
    // Each item as tag:objectName:text, with the tag taken from the action's data.
    QStringList windowMenu() const
    {
        QStringList out;
        for (QAction* a : top->mnuWindow->actions())
            out << QStringLiteral("%1:%2:%3").arg(a->data().toInt()).arg(a->objectName(), a->text());
        return out;
    }
    QStringList enabledChildren() const
    {
        QStringList out;
        for (TMdiChild* c : top->MDIChildren())
            if (c->isEnabled())
                out << c->objectName();
        return out;
    }
    // The six top menus are switched together, so a mix of enabled and disabled fails the test.
    // The result is true only when all six are on.
    bool topMenusEnabled() const
    {
        bool all = true, none = true;
        for (QMenu* m : {top->mnuFile, top->mnuWindow, top->mnuSrch, top->mnuSet, top->mnuUpd, top->mnuHelp}) {
            all = all && m->menuAction()->isEnabled();
            none = none && !m->menuAction()->isEnabled();
        }
        EXPECT_TRUE(all || none);
        return all;
    }
    void trigger(const char* item) { top->menuItem(QString::fromLatin1(item))->trigger(); }
};

TEST_F(WindowServicesTest, LockingKeepsTheWindowsOfOneCaptionOrNumber)
{
    auto* list1 = new Child(top.get(), "frRcSel", "レース一覧");
    auto* list2 = new Child(top.get(), "frRcSel", "レース一覧");
    auto* card = new Child(list1, "frMain", "出馬表");
    auto* jockeys = new Child(top.get(), "frKshList", "騎手一覧");
    // A second window with the same name gets the suffix _1.
    EXPECT_EQ(list2->objectName(), QStringLiteral("frRcSel_1"));
    // The items are numbered 1 to 4 in creation order, including the card, which is owned by
    // list1.
    EXPECT_EQ(windowMenu(), (QStringList{"1:frRcSel:レース一覧", "2:frRcSel_1:レース一覧", "3:frMain:出馬表",
                                         "4:frKshList:騎手一覧"}));

    // With gVtrChk on, tmRVchk stops while windows are locked and starts again when they are
    // unlocked.
    gVtrChk = true;
    top->tmRVchk->start();
    top->swt_formCloseButton(false);
    // Locking by caption keeps both windows with that caption enabled and disables every other
    // child and all top menus.
    top->swc_enable(QStringLiteral("レース一覧"), false);
    EXPECT_EQ(enabledChildren(), (QStringList{"frRcSel", "frRcSel_1"}));
    EXPECT_FALSE(topMenusEnabled());
    EXPECT_FALSE(top->tmRVchk->isActive());
    // With the close button switched off, closing the top window is refused and it stays visible.
    top->close(); // the Close command is off
    EXPECT_TRUE(top->isVisible());

    top->swt_formCloseButton(true);
    // An empty caption with true enables every child.
    top->swc_enable(QString(), true);
    EXPECT_EQ(enabledChildren().size(), 4);
    EXPECT_TRUE(topMenusEnabled());
    EXPECT_TRUE(top->tmRVchk->isActive());

    // By number: only that child stays; with the videos' polling off the timer stays off.
    gVtrChk = false;
    // Locking by tag keeps only that child enabled. With gVtrChk off, unlocking leaves the timer
    // stopped.
    top->swc_enable_tag(card->Tag(), false);
    EXPECT_EQ(enabledChildren(), QStringList{"frMain"});
    top->swc_enable_tag(card->Tag(), true);
    EXPECT_EQ(enabledChildren().size(), 4);
    EXPECT_FALSE(top->tmRVchk->isActive());

    // By name.
    top->Lock_MDI_Form(QStringLiteral("frRcSel_1"));
    EXPECT_EQ(enabledChildren(), QStringList{"frRcSel_1"});
    top->Show_MDI_Form();

    // The guard of the window kit goes through the same operations.
    {
        // The guard locks when it is built and unlocks at the end of its scope.
        WindowLockGuard lock(jockeys->Tag());
        EXPECT_EQ(enabledChildren(), QStringList{"frKshList"});
        EXPECT_FALSE(topMenusEnabled());
    }
    EXPECT_EQ(enabledChildren().size(), 4);
    EXPECT_TRUE(topMenusEnabled());
}

TEST_F(WindowServicesTest, WindowMenuFollowsItsWindows)
{
    auto* list = new Child(top.get(), "frRcSel", "レース一覧");
    auto* card = new Child(list, "frMain", "出馬表");
    auto* jockeys = new Child(top.get(), "frKshList", "騎手一覧");
    QPointer<Child> pCard(card);

    // Only the menu item text changes, not the window title. The unknown tag 99 changes nothing.
    top->Upd_MnuWinCap(list->Tag(), QStringLiteral("レース一覧 - 2024.05.26"));
    top->Upd_MnuWinCap(99, QStringLiteral("nothing"));
    EXPECT_EQ(windowMenu(), (QStringList{"1:frRcSel:レース一覧 - 2024.05.26", "2:frMain:出馬表",
                                         "3:frKshList:騎手一覧"}));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("レース一覧"));

    // Picking an item brings its window to the front.
    top->MDIClient()->setActiveSubWindow(jockeys);
    // Triggering an item activates its window even while another window is active.
    top->mnuWindow->actions()[0]->trigger();
    EXPECT_EQ(top->MDIClient()->activeSubWindow(), list);

    // A minimised window picked comes back in its normal state.
    jockeys->showMinimized();
    top->mnuWindow->actions()[2]->trigger();
    EXPECT_EQ(top->MDIClient()->activeSubWindow(), jockeys);
    EXPECT_FALSE(jockeys->isMinimized());

    // Closing the list closes the card opened from it; both items go.
    list->close();
    // Deletion is deferred, so posted DeferredDelete events are sent before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pCard.isNull());
    // The remaining item keeps its number 3; items are not renumbered.
    EXPECT_EQ(windowMenu(), QStringList{"3:frKshList:騎手一覧"});
}

TEST_F(WindowServicesTest, WindowMenuOpenedWhileEmptyDropsDownLater)
{
    // As at every first start: the menu is opened while no window is open and closed again.
    QMenuBar* bar = top->menuBar();
    const QPoint at = bar->actionGeometry(top->mnuWindow->menuAction()).center();
    ASSERT_TRUE(top->mnuWindow->actions().isEmpty());
    // The first click opens the still empty Window menu and Escape closes it. After a child is
    // added, the same click must show the menu on screen.
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    QTest::keyClick(top->mnuWindow, Qt::Key_Escape);
    ASSERT_FALSE(top->mnuWindow->isVisible());

    new Child(top.get(), "frKshList", "騎手一覧");
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    ASSERT_TRUE(top->mnuWindow->isVisible());
    ASSERT_NE(top->mnuWindow->windowHandle(), nullptr);
    EXPECT_TRUE(top->mnuWindow->windowHandle()->isVisible()); // the window system shows it
    // A height above 1 shows the menu was laid out with its item.
    EXPECT_GT(top->mnuWindow->height(), 1);
    top->mnuWindow->hide();
}

TEST_F(WindowServicesTest, ChildBeyondTheAreaGetsScrollBars)
{
    top->resize(900, 640);
    auto* child = new Child(top.get(), "frDataGet", "JRA-VANデータ登録");
    // At first the child fits inside the 900x640 top window without a scroll bar.
    child->setGeometry(0, 0, 400, 594);
    QApplication::processEvents();
    EXPECT_FALSE(top->MDIClient()->verticalScrollBar()->isVisible());
    // After moving down 300 its bottom reaches 300 + 594 = 894, past the area, so the vertical
    // scroll bar appears.
    child->move(0, 300);
    QApplication::processEvents();
    EXPECT_TRUE(top->MDIClient()->verticalScrollBar()->isVisible());
}

TEST_F(WindowServicesTest, OpenRaceListsAreRefreshedByCaption)
{
    auto* a = new RaceList(top.get(), "frRcSel", "レース一覧");
    // Captions are compared after trimming, so the padded one is refreshed too. The window with
    // another caption is not.
    auto* b = new RaceList(top.get(), "frRcSel", "  レース一覧 ");
    auto* other = new RaceList(top.get(), "frX", "出馬表");
    top->Upd_Opn_Rcsel(QStringLiteral("20240526"));
    EXPECT_EQ(a->reloads, 1);
    EXPECT_EQ(b->reloads, 1);
    EXPECT_EQ(other->reloads, 0);
}

// A folder where a store file should be: the lookup throws, the frame shows a box and goes on.
TEST_F(WindowServicesTest, StoreFileThatCannotBeReadShowsABox)
{
    // A folder is made where the store file for that day and race would be, so reading it fails.
    const QString blocked = Mk_RA_Path("2024", "0526", "05");
    ASSERT_TRUE(QDir().mkpath(blocked));
    auto lookup = [] { Fnd_RA_Rec("2024", "0526", "05", "11"); };
    // Both the list opener and the refresh run the failing lookup. Each must give its own error
    // box naming the path, and the top window stays open.
    openWith(QStringLiteral("TfrRcSel"), [lookup](TfrTop&) { lookup(); });
    trigger("mnuRcSel");
    struct ReadingList : Child, RaceListRefresh {
        using Child::Child;
        std::function<void()> read;
        void Upd_RaceList(QString&) override { read(); }
    };
    (new ReadingList(top.get(), "frRcSel", "レース一覧"))->read = lookup;
    top->Upd_Opn_Rcsel(QStringLiteral("20240526"));
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const ShownMessage& m : boxes.shown()) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("データファイルを読み書きできません。\r\n") + blocked)) << m.text.toStdString();
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
    EXPECT_TRUE(top->isVisible());
}

TEST_F(WindowServicesTest, SwitchesExactlyTheTwentyTwoDataCommands)
{
    QMap<QString, bool> before;
    const QList<QAction*> all = top->findChildren<QAction*>();
    for (QAction* a : all)
        if (a->objectName().startsWith(QLatin1String("mnu")))
            before[a->objectName()] = a->isEnabled();
    // Switching off must disable exactly these 22 names and leave every other mnu action as it was
    // before.
    EXPECT_EQ(TfrTop::dataCommands().size(), 22);

    top->Swh_MnuItem(false);
    for (QAction* a : all) {
        const QString n = a->objectName();
        if (!n.startsWith(QLatin1String("mnu")))
            continue;
        if (TfrTop::dataCommands().contains(n))
            EXPECT_FALSE(a->isEnabled()) << qPrintable(n);
        else
            EXPECT_EQ(a->isEnabled(), before[n]) << qPrintable(n);
    }
    top->Swh_MnuItem(true);
    for (const QString& n : TfrTop::dataCommands())
        EXPECT_TRUE(top->menuItem(n)->isEnabled()) << qPrintable(n);
}

TEST_F(WindowServicesTest, MenuTreeCaptionsAndShortcuts)
{
    QStringList tops;
    for (QAction* a : top->menuBar()->actions())
        tops << a->objectName() + "=" + a->text();
    EXPECT_EQ(tops, (QStringList{"mnuFile=ファイル(&F)", "mnuWindow=ウィンドウ(&W)", "mnuSrch=検索(&S)",
                                 "mnuSet=設定(&T)", "mnuUpd=更新(&U)", "mnuHelp=ヘルプ(&H)"}));
    QStringList upd;
    for (QAction* a : top->mnuUpd->actions())
        upd << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text());
    EXPECT_EQ(upd, (QStringList{"mnuSetUp=JRA-VANからデータを追加(&J)", "-", "mnuBabaUpd=馬場データの再作成(&R)",
                                "mnuBabaUpdDate=期間内の馬場データ更新(&K)", "-", "mnuChiEdt=地方補完データの編集(&C)",
                                "mnuChDtWd=地方関連データをダウンロード(&H)", "-",
                                "mnuSBmake=新馬予想用補助データの作成(&M)", "-",
                                "mnuNewVer=Quorvelの最新版をダウンロード(&N)"}));
    // The counts are of actions, separators included.
    EXPECT_EQ(top->mnuSrch->actions().size(), 18);
    EXPECT_EQ(top->mnuFile->actions().size(), 12);
    EXPECT_EQ(top->menuItem("mnuSetUp")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(top->menuItem("mnuOptWnd")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

TEST_F(WindowServicesTest, CommandsOpenTheirWindowsEachTime)
{
    int* lists = countOpenings(QStringLiteral("TfrRcSel"));
    int* editors = countOpenings(QStringLiteral("TfrChiHkn"));
    // Each trigger opens a new window rather than reusing one, so two triggers give two openings.
    trigger("mnuRcSel");
    trigger("mnuRcSel");
    EXPECT_EQ(*lists, 2);
    top->setGeometry(120, 80, 1000, 700);
    trigger("mnuChiEdt");
    EXPECT_EQ(*editors, 1);
    // Opening a window records the top window's geometry, here top 80 and left 120.
    EXPECT_EQ(gOpnFrmTop, 80);
    EXPECT_EQ(gOpnFrmLeft, 120);
    trigger("mnuGrdList"); // no window yet: nothing happens
    trigger("mnuSetJVL");
    EXPECT_TRUE(jvlink->calls.contains(QStringLiteral("JVSetUIProperties")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Settings that JV-Link could not save are reported, with the reason where it tells one.
    jvlink->codes[QStringLiteral("JVSetUIProperties")] = {-932, -932};
    trigger("mnuSetJVL");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("JVSetUIPropertiesエラー コード：-932"));
    // When a reason text is set, it is appended after the code on new lines.
    jvlink->settingsErrorAnswer = QStringLiteral("/home/u/jvlink.ini\r\nディスクの空き容量が足りません");
    trigger("mnuSetJVL");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("JVSetUIPropertiesエラー コード：-932\r\n/home/u/jvlink.ini\r\nディスクの空き容量が足りません"));
}

TEST_F(WindowServicesTest, WindowsOpenedFromWindowsBelongToTheirOpener)
{
    QList<QWidget*> owners;
    // A two-argument opener receives the top window and the window that asked.
    openWith(QStringLiteral("TfrUmaRes"), [&](TfrTop& t, QWidget* owner) {
        EXPECT_EQ(&t, top.get());
        owners << owner;
        new Child(owner, QStringLiteral("frUmaRes"), QStringLiteral("競走馬データ"));
    });
    int* lists = countOpenings(QStringLiteral("TfrRcSel"));
    QPointer<Child> card = new Child(top.get(), QStringLiteral("frMain"), QStringLiteral("出馬表"));
    EXPECT_TRUE(top->openWindow(QStringLiteral("TfrUmaRes"), card));
    EXPECT_TRUE(top->openWindow(QStringLiteral("TfrUmaRes"), card));
    EXPECT_EQ(owners, (QList<QWidget*>{card, card}));
    // The card keeps both windows it opened in its list of owned windows.
    ASSERT_EQ(card->ownedWindows().size(), 2);
    // A window opened by a menu command belongs to the top window; the openers of one argument
    // still open theirs when another window asks.
    top->openWindow(QStringLiteral("TfrUmaRes"));
    EXPECT_EQ(owners.last(), top.get());
    // A one-argument opener still opens when an owner is passed.
    EXPECT_TRUE(top->openWindow(QStringLiteral("TfrRcSel"), card));
    EXPECT_EQ(*lists, 1);
    // A class without an opener opens nothing.
    EXPECT_FALSE(top->openWindow(QStringLiteral("TfrKishu"), card));
    // The children are the card, the two windows it owns and the one owned by the top window.
    EXPECT_EQ(top->MDIChildren().size(), 4);
    // Closing the opener closes what it opened.
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    // Closing the card closed its two owned windows, leaving only the top window's one.
    EXPECT_EQ(top->MDIChildren().size(), 1);
}

TEST_F(WindowServicesTest, BreedingGateTexts)
{
    int* offspring = countOpenings(QStringLiteral("TfrSkdSch"));
    int* sales = countOpenings(QStringLiteral("TfrSales"));
    struct Case {
        QStringList uma;
        const char* item;
        QString text; // empty: the window opens
    } cases[] = {
        {{"BLOD_start=20000101", "BLOD_ltime=20240101", "BLOD_fname="}, "mnuSkdSch", {}},
        {{"BLOD_start=20000101", "BLOD_ltime=20240101", "BLOD_fname=BLDN.jvd", "set_start=1", "lasttime=2"},
         "mnuSkdSch",
         "繁殖情報登録が未完了のため、産駒データの検索を利用できません。\r\n\r\n"
         "産駒データの検索は、繁殖情報の追加登録が必要です。"},
        {{}, "mnuSkdSch",
         "繁殖情報登録が未完了のため、産駒データの検索を利用できません。\r\n\r\n"
         "産駒データの検索は、データのセットアップで、繁殖情報の登録が必要です。"},
        {{"set_start=1", "lasttime=2"}, "mnuSalesList",
         "繁殖情報登録が未完了のため、取引価格一覧を利用できません。\r\n\r\n"
         "取引価格一覧は、繁殖情報の追加登録が必要です。"},
        {{"lasttime=2"}, "mnuSalesList",
         "繁殖情報登録が未完了のため、取引価格一覧を利用できません。\r\n\r\n"
         "取引価格一覧は、データのセットアップで、繁殖情報の登録が必要です。"},
        {{"BLOD_start=20000101", "BLOD_ltime=20240101"}, "mnuSalesList", {}},
    };
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uma.join(' ').toStdString());
        // Each case rewrites the UMA_DB section. The command opens when BLOD_start and BLOD_ltime
        // are set and BLOD_fname is empty or absent. Otherwise, with set_start present the box
        // asks for an additional registration, and without it for registration during setup.
        writeIni(QStringList{"[UMA_DB]"} + c.uma);
        boxes.clear();
        trigger(c.item);
        if (c.text.isEmpty()) {
            ++opened;
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, c.text);
            EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        }
        // The two counters together must equal the number of opening cases so far.
        EXPECT_EQ(*offspring + *sales, opened);
    }
}

// The help page and the support site go to the desktop; where nothing opened them, a box names the
// page and what to check. A help page that is not there is named in a box.
TEST_F(WindowServicesTest, HelpAndSupportPages)
{
    const QString help = gHelpDir + "index.html";
    const QString check = QStringLiteral("\r\nページを開くプログラム（xdg-open）を確認してください。");
    struct Case {
        const char* item;
        bool helpPage;     // the help page exists
        const char* host;  // APP_SET/webhost, or none
        bool opens;        // the desktop opened the page
        QString page;      // handed to the desktop; none: nothing
        QString box;       // the box shown; none: no box
    } cases[] = {
        {"mnuHelpFile", false, nullptr, true, {}, "ヘルプファイルがありません。\r\n" + help},
        {"mnuHelpFile", true, nullptr, true, help, {}},
        {"mnuHelpFile", true, nullptr, false, help, "ヘルプファイルを開けませんでした。\r\n" + help + check},
        {"mnuOpenSite", false, nullptr, true, "http://quorvel.example/quorvel/", {}},
        {"mnuOpenSite", false, "http://127.0.0.1:8080/", true, "http://127.0.0.1:8080/quorvel/", {}},
        {"mnuOpenSite", false, nullptr, false, "http://quorvel.example/quorvel/",
         "サポートサイトを開けませんでした。\r\nhttp://quorvel.example/quorvel/" + check},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.opens ? " opens " : " fails ") + c.page.toStdString());
        // The help file is removed each round and made again only where the case needs it.
        QFile::remove(help);
        if (c.helpPage) {
            QDir().mkpath(gHelpDir);
            ASSERT_TRUE(QFile(help).open(QIODevice::WriteOnly));
        }
        // An empty webhost falls back to the default site address.
        ASSERT_TRUE(Wrt_Ini_Str("APP_SET", "webhost", c.host ? c.host : ""));
        QStringList handed;
        // Takes the place of the desktop call: it records the page and reports success or failure
        // through the callback at once.
        top->pageOpener = [&](const QString& page, std::function<void(bool)> ended) {
            handed << page;
            ended(c.opens);
        };
        boxes.clear();
        trigger(c.item);
        EXPECT_EQ(handed, c.page.isEmpty() ? QStringList() : QStringList{c.page});
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, c.box);
            EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
        }
    }
}

} // namespace

