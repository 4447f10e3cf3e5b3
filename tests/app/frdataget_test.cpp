// The registration window offscreen: opened from its menu command, its modes and options, the
// checks of the add tabs, and the frame around a run.
#include "app_fixture.h"
#include "jv_records.h"

#include "platform/clock.h"
#include "platform/ui/tabsheet.h"
#include "project_info.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace {

// An MDI child that takes no part in registration, standing for another open window. It is
// numbered and added to the top window's menu the way the program's windows are, so a test can see
// the registration window disable it while open and enable it again on close.
class Other : public TMdiChild {
public:
    explicit Other(QWidget* owner) : TMdiChild(owner, QStringLiteral("frOther"))
    {
        setWindowTitle(QStringLiteral("騎手一覧"));
        numberWindow();
        frTop->Add_MenuItem(this);
        show();
    }
};

// SetUp registers the application's windows only; each test then writes its own settings and
// starts the top window, so the [UMA_DB] keys it gives decide the mode the registration window
// opens in.
class DataGetWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerAppWindows();
    }
    // The settings always carry nfmdt_cv=1 ahead of the given keys. A failed start ends only this
    // helper, as an ASSERT in a void function does, and show is then skipped.
    void startWith(const QStringList& umaDb)
    {
        writeIni(QStringList{"[UMA_DB]", "nfmdt_cv=1"} + umaDb);
        ASSERT_TRUE(start());
        show();
    }
    // Opens the window as the user does, through the mnuSetUp menu action, and returns whatever
    // the global frDataGet holds afterwards; callers check it against null.
    TfrDataGet* open()
    {
        top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
        return frDataGet;
    }
    // Finds a control of the open window by object name; a name not found is recorded as a failure
    // carrying the name, and null is returned.
    template <class T>
    T* ctl(const char* name) const
    {
        T* w = frDataGet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(const char* name) const { return ctl<QWidget>(name)->isEnabled(); }
    // The mnuUpd menu's action stands for the top window's menus, which the tests expect off while
    // the registration window holds them.
    bool topMenusEnabled() const { return top->mnuUpd->menuAction()->isEnabled(); }
    // Texts of every message box shown so far, in the order shown, so a test can compare a whole
    // sequence of boxes at once.
    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownMessage& m : boxes.shown())
            out << m.text;
        return out;
    }
};

// BLOD and WOOD skipped and SLOP not give the three boxes' ticks, and with no start keys the
// window opens in setup mode. With the clock fixed at 2024-06-10 09:00, the start date shows
// 2023-06-11, a year back plus a day.
TEST_F(DataGetWindowTest, OpensInSetupModeAndLocksTheOtherWindows)
{
    startWith({"BLOD_skip=1", "SLOP_skip=", "WOOD_skip=1"});
    auto* other = new Other(top.get());
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    QPointer<TfrDataGet> w = open();
    ASSERT_TRUE(w);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("JRA-VANデータ登録<セットアップ>"));
    EXPECT_EQ(w->objectName(), QStringLiteral("frDataGet"));
    // Opening turns off mnuSetUp, the other window and the top menus, leaving the registration
    // window as the one enabled.
    EXPECT_FALSE(top->mnuSetUp->isEnabled());
    EXPECT_FALSE(other->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(topMenusEnabled());
    // The window's entry is the last action of the Window menu, named by its title.
    EXPECT_EQ(top->mnuWindow->actions().last()->text(), w->windowTitle());
    // Opening already talks to JV-Link: a RACE open from 1986-01-01 with option 1 is among the
    // calls, and the last call is the close.
    EXPECT_TRUE(jvlink->calls.contains(QStringLiteral("JVOpen RACE 19860101000000 1")));
    EXPECT_EQ(jvlink->calls.last(), QStringLiteral("JVClose"));

    // In setup mode the setup's own start button is the one on; the four add buttons and cancel
    // stay off until a run.
    for (const char* b : {"btnAddStart", "btnAddStart3", "btnAddStart4", "btnAddStart5", "btnCancel"})
        EXPECT_FALSE(enabled(b)) << b;
    EXPECT_TRUE(enabled("btnDataAdd"));
    EXPECT_EQ(ctl<QDateEdit>("dtp_start_date")->date(), QDate(2023, 6, 11));
    EXPECT_TRUE(enabled("dtp_start_date"));
    EXPECT_EQ(ctl<QDateEdit>("dtp_start_date")->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_TRUE(ctl<QCheckBox>("chkBldSkip")->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>("chkSlpSkip")->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>("chkWdSkip")->isChecked());
    // The slope box is visible and its label is not: the labels take the boxes' place only in an
    // interrupted setup, as the next test shows.
    EXPECT_TRUE(ctl<QCheckBox>("chkSlpSkip")->isVisible());
    EXPECT_FALSE(ctl<QLabel>("lbl_SlpSkip")->isVisible());

    // Every tab is painted in gTabColor, an owner-draw handler is set, and the first tab, the
    // setup, is current.
    auto* pages = ctl<TPageControl>("PageControl1");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) {
        captions << pages->tabText(i);
        EXPECT_EQ(static_cast<TTabSheet*>(pages->widget(i))->Color(), gTabColor);
    }
    EXPECT_EQ(captions, (QStringList{"通常処理(&U)", "追加 <レース>(&R)", "追加 <坂路>(&S)", "追加＜繁殖＞(&B)",
                                     "追加 <ウッド>(&W)"}));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(bool(pages->OnDrawTab()));

    // Ticking a box writes its key at once.
    ctl<QCheckBox>("chkSlpSkip")->click();
    ctl<QCheckBox>("chkBldSkip")->click();
    // SLOP was off and now stores "1"; BLOD was on and now reads empty, the text the settings use
    // for off.
    EXPECT_EQ(storeKey("SLOP_skip"), QStringLiteral("1"));
    EXPECT_EQ(storeKey("BLOD_skip"), QString());

    // Closing gives everything back.
    ctl<QPushButton>("btnClose")->click();
    // btnClose ends in a deferred deletion; delivering the posted DeferredDelete events runs it
    // now, so the QPointer, the global frDataGet and the released locks can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(frDataGet, nullptr);
    EXPECT_TRUE(top->mnuSetUp->isEnabled());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(topMenusEnabled());
}

// On a small screen (1024x600, a frame less a title bar) the window fits the frame's client area,
// so that its start button is there without scrolling, the note on another store's folder shown.
TEST_F(DataGetWindowTest, OnASmallScreenTheStartButtonIsInSight)
{
    // Each height writes its own settings file and starts the top window again, and frDataGet is
    // closed at the end of each pass so the next pass opens a new window.
    for (const int height : {768, 520}) {
        SCOPED_TRACE(height);
        writeIni({"[WINDOW]", "top=0", "left=0", "width=1024", "height=" + QString::number(height), "[UMA_DB]",
                  "nfmdt_cv=1", "lasttime=20240609120000", "store_id=0123", "store_dir=/media/disk/quorvel/"});
        addRecord(home.path() + "data/");
        ASSERT_TRUE(start());
        show();
        ASSERT_NE(open(), nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(ctl<QLabel>("lbl_StoreNote")->isVisible());
        const QWidget* area = top->MDIClient()->viewport();
        for (const char* name : {"btnDataAdd", "btnCancel", "btnClose"}) {
            const QWidget* button = ctl<QWidget>(name);
            // The button's rectangle, mapped into the viewport's coordinates, must lie wholly
            // inside the viewport, and no vertical scroll bar may show.
            const QRect inArea(button->mapTo(area, QPoint(0, 0)), button->size());
            EXPECT_TRUE(area->rect().contains(inArea)) << name << " at " << inArea.y() << "+" << inArea.height()
                                                       << " in " << area->height();
        }
        EXPECT_EQ(top->MDIClient()->verticalScrollBar()->isVisible(), false);
        // Only at 768 is the designed body height of 594 checked; at 520 the fit above is all that
        // is required.
        if (height == 768) {
            EXPECT_EQ(frDataGet->widget()->height(), 594); // as designed where there is room
        }
        frDataGet->close();
    }
}

// The set_start, TOKU_start and RACE_start keys mark a setup begun and not finished. The start
// date comes from RACE_start, 2023-12-15, and each skip box is disabled and blank, keeping the
// tick its key gives, its label shown beside it.
TEST_F(DataGetWindowTest, InterruptedSetupFreezesTheOptions)
{
    startWith({"BLOD_skip=1", "SLOP_skip=", "WOOD_skip=1", "set_start=20240101000000",
               "TOKU_start=20240101000000", "RACE_start=20231215000000"});
    open();
    EXPECT_EQ(ctl<QDateEdit>("dtp_start_date")->date(), QDate(2023, 12, 15));
    for (auto [box, lbl, checked] : {std::tuple{"chkBldSkip", "lbl_BldSkip", true}, {"chkSlpSkip", "lbl_SlpSkip", false},
                                     {"chkWdSkip", "lbl_WdSkip", true}}) {
        SCOPED_TRACE(box);
        EXPECT_FALSE(enabled(box));
        EXPECT_EQ(ctl<QCheckBox>(box)->text(), QString());
        EXPECT_EQ(ctl<QCheckBox>(box)->isChecked(), checked);
        EXPECT_TRUE(ctl<QLabel>(lbl)->isVisible());
    }
}

// With lasttime set the window opens in registration mode, its title without the setup suffix. The
// race add ends the day before RACE_start (2024-01-01 gives 2023/12/31), the slope tab shows its
// skip, and the breeding tab shows lbl_NoAdd with its start button on.
TEST_F(DataGetWindowTest, AddTabsRefuseRangesThatDoNotHold)
{
    addRecord(home.path() + "data/");
    startWith({"lasttime=20240609120000", "set_start=20240101000000", "TOKU_start=20240101000000",
               "RACE_start=20240101000000", "SLOP_skip=1", "WOOD_skip=1", "BLOD_skip=1"});
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    open();
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録"));
    EXPECT_EQ(ctl<QLabel>("stxtAddEnd")->text(), QStringLiteral("2023/12/31"));
    EXPECT_EQ(ctl<QLabel>("stxtDtStart3")->text(), QStringLiteral("登録スキップ"));
    EXPECT_FALSE(ctl<QLabel>("lbl_NoAdd")->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lbl_AddFin")->isHidden());
    EXPECT_TRUE(enabled("btnAddStart4"));

    // Four clicks, four boxes in order: the race add with the date the tab opened with fails the
    // range check; from 2023-12-30 it runs and finds nothing new, as the slope add does; the wood
    // add is refused because JV-Link reports version 0460.
    ctl<QPushButton>("btnAddStart")->click();
    ctl<QDateEdit>("dtp_Add_Start")->setDate(QDate(2023, 12, 30));
    ctl<QPushButton>("btnAddStart")->click();
    ctl<QPushButton>("btnAddStart3")->click(); // a one-day range is allowed here
    jvlink->version = QStringLiteral("0460");
    ctl<QPushButton>("btnAddStart5")->click();
    // The two ranges that hold run (the double has no data for them).
    EXPECT_EQ(boxTexts(), (QStringList{"開始日は終了日より前の日付にしてください", "最新のデータが登録されています",
                                       "最新のデータが登録されています",
                                       "JV-Linkが古いため、ウッドチップ調教に対応していません。\r\n"
                                       "Quorvelを終了後、JV-LinkをVer4.7.0以降に更新してください。"}));
}

// The one scripted open returns -100, so the run stops at its first open with a box naming the
// code, then the abort box, both captioned with the program name and version.
TEST_F(DataGetWindowTest, AFailedRunGivesTheControlsBack)
{
    startWith({"BLOD_skip=1", "SLOP_skip=1", "WOOD_skip=1"});
    open();
    // TOKU is never opened and BLDN is skipped: DIFN is the first data spec opened.
    jvlink->opens = {{-100, 0, 0, {}}};
    ctl<QPushButton>("btnDataAdd")->click();

    EXPECT_EQ(boxTexts(), (QStringList{"JVOpenエラー：-100", "エラーが発生したため、処理を中止しました"}));
    for (const ShownMessage& m : boxes.shown())
        EXPECT_EQ(m.caption, QStringLiteral("Quorvel Ver." QV_VERSION));
    // Close and start are on again, cancel is off with its idle text, the download timer is
    // stopped and the top menus are on except mnuRcSel; the status reads ERROR, the log holds its
    // start line, and lasttime stays unwritten.
    EXPECT_TRUE(enabled("btnClose"));
    EXPECT_TRUE(enabled("btnDataAdd"));
    EXPECT_FALSE(enabled("btnCancel"));
    EXPECT_EQ(ctl<QPushButton>("btnCancel")->text(), QStringLiteral("登録中止"));
    EXPECT_FALSE(frDataGet->downloadTimer());
    EXPECT_TRUE(topMenusEnabled());
    EXPECT_FALSE(top->menuItem(QStringLiteral("mnuRcSel"))->isEnabled());
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録<セットアップ>"));
    EXPECT_EQ(ctl<QLabel>("lbl_STS")->text(), QStringLiteral("ERROR"));
    EXPECT_TRUE(ctl<QPlainTextEdit>("memMsg")->toPlainText().startsWith(QStringLiteral("<データセットアップ開始> ")));
    EXPECT_EQ(storeKey("lasttime"), QString());
}

// A JV-Link double that calls a probe at every open: a moment to look at the window mid-run.
class ProbeJVLink : public ScriptedJVLink {
public:
    // onOpen runs before the scripted answer, so it sees the window as a run leaves it just before
    // each data spec is opened; an empty onOpen is skipped.
    int JVOpen(const QString& dataspec, const QString& fromtime, int option, int& readcount, int& downloadcount,
               QString& lastfiletimestamp) override
    {
        if (onOpen)
            onOpen();
        return ScriptedJVLink::JVOpen(dataspec, fromtime, option, readcount, downloadcount, lastfiletimestamp);
    }
    // Set per test and cleared when later runs need no probe; whatever it captures by reference
    // must outlive the runs that call it.
    std::function<void()> onOpen;
};

// A registered store whose kinds all start on 2024-01-01, the top window on a probe double.
class ProbedRunTest : public DataGetWindowTest {
protected:
    // Every kind but breeding starts on 2024-01-01 and breeding is skipped. The raw pointer is
    // taken before the unique_ptr moves into TfrTop, which then owns the double, and jvlink is
    // pointed at it so the fixture's helpers read the same calls; FormCreate stands in for
    // start().
    void SetUp() override
    {
        DataGetWindowTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "lasttime=20240609120000", "set_start=20240101000000",
                  "TOKU_start=20240101000000", "RACE_start=20240101000000", "SLOP_start=20240101000000",
                  "WOOD_start=20240101000000", "BLOD_skip=1"});
        addRecord(home.path() + "data/");
        auto probe = std::make_unique<ProbeJVLink>();
        jv = probe.get();
        jvlink = jv;
        top = std::make_unique<TfrTop>(std::move(probe));
        ASSERT_TRUE(top->FormCreate());
        show();
    }

    // Owned by top, and valid only as long as top is.
    ProbeJVLink* jv = nullptr;
};

// The probe records, at the slope run's open, the nine controls' states in order, then the file
// count text, then the top menus' state.
TEST_F(ProbedRunTest, AddsRunInTheFrameOfTheirTab)
{
    open();
    // Before any run every tab's status reads "登録前" in black.
    for (const char* sts : {"lbl_STS", "lbl_STS2", "lbl_STS3", "lbl_STS4", "lbl_STS5"}) {
        EXPECT_EQ(ctl<QLabel>(sts)->text(), QStringLiteral("登録前")) << sts;
        EXPECT_EQ(ctl<QLabel>(sts)->palette().color(QPalette::WindowText), QColor(Qt::black)) << sts;
    }

    // The slope add: its own cancel button on, the other runs and the close button off.
    ctl<QDateEdit>("dtp_Add_Start3")->setDate(QDate(2023, 12, 30));
    QStringList during;
    jv->onOpen = [&] {
        for (const char* name : {"btnClose", "memMsg", "btnDataAdd", "btnAddStart", "btnAddStart4", "btnAddStart5",
                                 "dtp_Add_Start5", "memMsg2", "btnAddCancel3"})
            during << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(enabled(name));
        during << ctl<QLabel>("lbl_FileCnt")->text();
        during << QString::number(topMenusEnabled());
    };
    // One open that succeeds with one file to read; the reads give one slope training record dated
    // 2023-12-30 under file t1, then code 0, which ends the reading.
    jv->opens = {{0, 1, 0, QStringLiteral("20240105000000")}};
    jv->reads = {ScriptedJVLink::record(jvRecord(HC_Layout(), "20231230"), QStringLiteral("t1")), ScriptedJVLink::code(0)};
    ctl<QPushButton>("btnAddStart3")->click();

    EXPECT_EQ(during, (QStringList{"btnClose=0", "memMsg=0", "btnDataAdd=0", "btnAddStart=0", "btnAddStart4=0",
                                   "btnAddStart5=0", "dtp_Add_Start5=0", "memMsg2=1", "btnAddCancel3=1",
                                   "データ種別： 0 / 1", "0"}));
    // The run ends with the completion box, and each control it turned off is on again, its own
    // cancel button off.
    EXPECT_EQ(boxTexts(), QStringList{"データ登録を完了しました"});
    for (const char* name : {"btnClose", "memMsg", "btnDataAdd", "btnAddStart", "btnAddStart4", "btnAddStart5"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("btnAddCancel3"));
    EXPECT_TRUE(topMenusEnabled());
    // The range just run begins at 2023-12-30: the tab shows that start, its end and picker move
    // to the day before, 2023/12/29, and SLOP_start is stored with that day.
    EXPECT_EQ(ctl<QLabel>("stxtDtStart3")->text(), QStringLiteral("2023/12/30"));
    EXPECT_EQ(ctl<QLabel>("stxtAddEnd3")->text(), QStringLiteral("2023/12/29"));
    EXPECT_EQ(ctl<QDateEdit>("dtp_Add_Start3")->date(), QDate(2023, 12, 29));
    EXPECT_EQ(storeKey("SLOP_start"), QStringLiteral("20231230000000"));

    // The race add moves the setup's start date with its tab.
    jv->onOpen = nullptr;
    boxes.clear();
    ctl<QDateEdit>("dtp_Add_Start")->setDate(QDate(2023, 12, 20));
    ctl<QPushButton>("btnAddStart")->click();
    // The race add from 2023-12-20 finds no new data, yet the setup tab's date, stxtDtStart2 and
    // the race end still follow the chosen start.
    EXPECT_EQ(boxTexts(), QStringList{"最新のデータが登録されています"});
    EXPECT_EQ(ctl<QDateEdit>("dtp_start_date")->date(), QDate(2023, 12, 20));
    EXPECT_EQ(ctl<QLabel>("stxtDtStart2")->text(), QStringLiteral("2023/12/20"));
    EXPECT_EQ(ctl<QLabel>("stxtAddEnd")->text(), QStringLiteral("2023/12/19"));

    // The breeding add ends the skip: its notes swap and its start button goes off.
    boxes.clear();
    EXPECT_FALSE(ctl<QLabel>("lbl_NoAdd")->isHidden());
    // One breeding record dated 2024-01-01 is read and the run ends with no box at all; BLOD_skip
    // is cleared, the skip box and its label are hidden, and the cancel button keeps its idle
    // text.
    jv->opens = {{0, 1, 0, QStringLiteral("20240106000000")}};
    jv->reads = {ScriptedJVLink::record(jvRecord(HN_Layout(), "20240101"), QStringLiteral("b1")), ScriptedJVLink::code(0)};
    ctl<QPushButton>("btnAddStart4")->click();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(storeKey("BLOD_skip"), QString());
    EXPECT_FALSE(enabled("btnAddStart4"));
    EXPECT_TRUE(ctl<QLabel>("lbl_NoAdd")->isHidden());
    EXPECT_FALSE(ctl<QLabel>("lbl_AddFin")->isHidden());
    EXPECT_TRUE(ctl<QCheckBox>("chkBldSkip")->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lbl_BldSkip")->isHidden());
    EXPECT_EQ(ctl<QPushButton>("btnAddCancel4")->text(), QStringLiteral("追加中止"));
}

// A close during a run (the window's close box) would free the window under the run's loop: it is
// refused, stops the run instead, and the window closes when the run has ended.
// A run refused before its first open (a data folder whose record cannot be written) shows its
// reason alone: no status of a download is polled while its boxes are up.
TEST_F(ProbedRunTest, ARunRefusedBeforeItsFirstOpenShowsItsReasonAlone)
{
    // A folder made under the record path turns that path into a directory, so the record cannot
    // be written and the run is refused before JV-Link is opened. While each box is up, the test
    // notes whether tmrDownload is active.
    open();
    ASSERT_TRUE(QDir().mkpath(storeprogress::recordPath(gDataDir) + QStringLiteral("/x")));
    bool polled = false;
    auto* timer = frDataGet->findChild<QTimer*>(QStringLiteral("tmrDownload"));
    ASSERT_NE(timer, nullptr);
    boxes.setWhileShown([&] { polled = polled || timer->isActive(); });
    jv->calls.clear();
    ctl<QPushButton>("btnDataAdd")->click();
    EXPECT_FALSE(polled);
    EXPECT_EQ(jv->calls.filter(QStringLiteral("JVOpen")), QStringList());
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts()[0].contains(storeprogress::recordPath(gDataDir))) << qPrintable(boxTexts()[0]);
    EXPECT_EQ(boxTexts()[1], QStringLiteral("エラーが発生したため、処理を中止しました"));
}

// The probe posts a zero-delay timer tied to w, so the close is tried from the event processing
// inside the run. Exactly one try is refused and counted; the run is cancelled through
// gDataGetCancel, and once the posted deletions are delivered the window is gone and the top menus
// and mnuSetUp are on again.
TEST_F(ProbedRunTest, CloseDuringARunStopsItAndClosesAtItsEnd)
{
    QPointer<TfrDataGet> w = open();
    ctl<QDateEdit>("dtp_Add_Start3")->setDate(QDate(2023, 12, 30));
    int refused = 0;
    // An accepted close frees the window at once, as its deferred deletion would at a later pump.
    jv->onOpen = [&] {
        QTimer::singleShot(0, w, [&] {
            if (w->close())
                delete w.data();
            else
                ++refused;
        });
    };
    jv->opens = {{0, 1, 0, QStringLiteral("20240105000000")}};
    jv->reads = {ScriptedJVLink::record(jvRecord(HC_Layout(), "20231230"), QStringLiteral("t1")), ScriptedJVLink::code(0)};
    ctl<QPushButton>("btnAddStart3")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(gDataGetCancel);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(topMenusEnabled());
    EXPECT_TRUE(top->mnuSetUp->isEnabled());
}

} // namespace
