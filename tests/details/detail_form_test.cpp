// What the detail and browse windows share: the opening protocol on the opener's side, the close
// that empties the grids, long runs, and where a window keeps its sort state.
#include "details_fixture.h"

#include "platform/ui/stringgrid.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

namespace {

// A detail window as the windows of the system make them.
class Form : public TDetailForm {
public:
    explicit Form(QWidget* owner, const QString& caption = QStringLiteral("明細")) : TDetailForm(owner, QStringLiteral("frForm"))
    {
        numberWindow();
        grid = new StringGrid(this);
        grid->setColCount(2);
        grid->setRowCount(3);
        grid->setCells(1, 2, QStringLiteral("x"));
        emptyOnClose({grid});
        setWindowTitle(caption);
        addToWindowMenu();
        show();
    }
    using TDetailForm::setUnlockOnClose;
    StringGrid* grid;
};

class DetailFormTest : public DetailWindowTest {
protected:
    QStringList enabledChildren() const
    {
        QStringList out;
        for (TMdiChild* c : top->MDIChildren())
            if (c->isEnabled())
                out << c->windowTitle();
        return out;
    }
};

TEST_F(DetailFormTest, OpenersWriteTheirPositionAndOpenThroughTheRegistry)
{
    int* jockeys = countOpenings(QStringLiteral("TfrKishu"));
    storeJockey("01111", "騎手一");
    auto* opener = new Form(top.get());
    opener->move(200, 100);
    struct Case {
        const char *code, *name;
        bool opens;
    };
    const Case cases[] = {{"01111", "", true},   {"0", "騎手一", true}, {"", " 騎手一 ", true},
                          {"0", "誰か", false}, {"09999", "騎手一", false}};
    int expected = 0;
    for (const Case& c : cases) {
        gOpnFrmTop = gOpnFrmLeft = 0;
        EXPECT_EQ(Opn_Kishu_Form(opener, u8(c.code), u8(c.name)), c.opens) << c.code << c.name;
        expected += c.opens;
        EXPECT_EQ(*jockeys, expected);
        EXPECT_EQ(gOpnKisyuName, u8(c.name).trimmed());
        EXPECT_EQ(QPoint(gOpnFrmLeft, gOpnFrmTop), QPoint(200, 100));
    }
    // A class that nobody registered yet opens nothing.
    EXPECT_FALSE(Opn_Detail_Form(opener, QStringLiteral("TfrUnregistered")));
}

TEST_F(DetailFormTest, CloseEmptiesTheGridsAndUnlocksWhenAsked)
{
    auto* plain = new Form(top.get(), QStringLiteral("明細"));
    auto* locker = new Form(top.get(), QStringLiteral("一覧"));
    locker->setUnlockOnClose(true);
    top->swc_enable_tag(plain->Tag(), false);
    EXPECT_EQ(enabledChildren(), QStringList({"明細"}));
    // Closing a window that does not unlock leaves the lock; the grid is emptied either way (the
    // window itself goes later).
    EXPECT_TRUE(plain->close());
    EXPECT_EQ(plain->grid->Cells(1, 2), QString());
    EXPECT_FALSE(locker->isEnabled());
    EXPECT_TRUE(locker->close());
    EXPECT_EQ(locker->grid->Cells(1, 2), QString());
    EXPECT_TRUE(locker->isEnabled());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
    settle();
    EXPECT_TRUE(top->MDIChildren().isEmpty());
}

TEST_F(DetailFormTest, LongRunLocksKeepsItsWindowAndStops)
{
    auto* runner = new Form(top.get(), QStringLiteral("検索"));
    auto* other = new Form(top.get(), QStringLiteral("他"));
    runner->requestStop(); // left over from an earlier run
    {
        DetailRun run(runner);
        EXPECT_TRUE(run.live());
        EXPECT_TRUE(runner->running());
        EXPECT_FALSE(other->isEnabled());
        EXPECT_FALSE(top->mnuFile->menuAction()->isEnabled());
        EXPECT_FALSE(runner->close());
        // The stop button acts while the run pumps.
        QTimer::singleShot(0, runner, [runner] { runner->requestStop(); });
        EXPECT_FALSE(run.pump());
    }
    EXPECT_FALSE(runner->running());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
    EXPECT_TRUE(runner->close());
}

TEST_F(DetailFormTest, RunEndsWhenItsWindowGoes)
{
    auto* owner = new Form(top.get(), QStringLiteral("持ち主"));
    auto* runner = new Form(owner, QStringLiteral("検索"));
    DetailRun run(runner, false);
    EXPECT_TRUE(owner->isEnabled()); // a run that locks nothing
    QTimer::singleShot(0, owner, [owner] { delete owner; });
    EXPECT_FALSE(run.pump());
    EXPECT_EQ(run.form(), nullptr);
    EXPECT_TRUE(top->MDIChildren().isEmpty());
}

// A clock the test steps by hand, read by the run's throttle while the object lives.
class SteppedClock {
public:
    SteppedClock() { eventpump::setClock(&read); }
    ~SteppedClock() { eventpump::setClock(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
    void advance(qint64 ms) { s_now += ms; }

private:
    static qint64 read() { return s_now; }
    static inline qint64 s_now = 1000;
};

TEST_F(DetailFormTest, PumpsAtMostEveryTwentyMilliseconds)
{
    SteppedClock clock;
    auto* runner = new Form(top.get());
    DetailRun run(runner);
    int handled = 0;
    const struct {
        qint64 advance; // ms since the step before
        bool pumps;     // the pending events run
    } steps[] = {
        {0, true}, // the first call pumps
        {0, false},  {19, false}, {1, true}, // 20 ms after the last pump
        {5, false},  {14, false}, {50, true}, {20, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        clock.advance(steps[i].advance);
        QMetaObject::invokeMethod(runner, [&handled] { ++handled; }, Qt::QueuedConnection);
        const int before = handled;
        EXPECT_TRUE(run.pump());
        EXPECT_EQ(handled > before, steps[i].pumps);
    }
}

TEST(SortState, HeaderSortFlipsOrStartsWithTheDefault)
{
    EXPECT_EQ(Next_Header_Sort({-1, true}, 3, false), (GridSort{3, false}));
    EXPECT_EQ(Next_Header_Sort({3, false}, 3, false), (GridSort{3, true}));
    EXPECT_EQ(Next_Header_Sort({3, true}, 3, false), (GridSort{3, false}));
    EXPECT_EQ(Next_Header_Sort({3, true}, 5, true), (GridSort{5, true}));
}

TEST(SortState, HoldersKeepEachWindowsStateApart)
{
    struct Window {
        QLabel col{QStringLiteral("-1")};
        QLabel asc{QStringLiteral("TRUE")};
    };
    Window a, b;
    GridSort classPair;
    QList<GridSort> sorted;
    const auto sortBy = [&](GridSort s) { sorted << s; };

    // L: the class pair follows the window that sorts last; each window goes on from its labels.
    SortHolder la = SortHolder::classLoaded(&a.col, &a.asc, &classPair);
    SortHolder lb = SortHolder::classLoaded(&b.col, &b.asc, &classPair);
    la.headerSort(2, false, sortBy);
    EXPECT_EQ(a.col.text() + a.asc.text(), u8("2FALSE"));
    EXPECT_EQ(classPair, (GridSort{2, false}));
    lb.headerSort(2, false, sortBy);
    EXPECT_EQ(b.col.text() + b.asc.text(), u8("2FALSE")); // not flipped by a's sort
    la.headerSort(2, false, sortBy);
    EXPECT_EQ(a.col.text() + a.asc.text(), u8("2TRUE"));
    EXPECT_EQ(sorted, (QList<GridSort>{{2, false}, {2, false}, {2, true}}));
    EXPECT_EQ(lb.state(), (GridSort{2, false}));

    // D: lower-case texts, no class pair.
    QLabel col(QStringLiteral("4")), asc(QStringLiteral("true"));
    SortHolder d = SortHolder::direct(&col, &asc);
    EXPECT_EQ(d.state(), (GridSort{4, true}));
    d.headerSort(4, true, sortBy);
    EXPECT_EQ(col.text() + asc.text(), u8("4false"));

    // C: one state for all windows of the class.
    GridSort shared{1, false};
    SortHolder ca = SortHolder::classOnly(&shared);
    SortHolder cb = SortHolder::classOnly(&shared);
    ca.headerSort(1, true, sortBy);
    EXPECT_EQ(cb.state(), (GridSort{1, true}));
}

} // namespace
