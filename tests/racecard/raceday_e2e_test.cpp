// A race day through the local stand-in: a store set up from a generated feed, then on the Sunday
// of the next weekend the WIN5 window fetches its WIN5 and legs at noon, and in the evening the
// race list's "開催情報取得" stores the day and refreshes the open race cards of the fetched races,
// and the lists reload.
#include "../app/app_fixture.h"
#include "grid_support.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "racecard/racecard_dclr.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Y = QStringLiteral("2024");
const QString MD = QStringLiteral("0331");

class RaceDayEndToEnd : public AppTest {
protected:
    TfrMain* openCard(const RaceKey& k)
    {
        gOpnShuRcList = 1;
        gOpnRaceDate = k.Year + k.MonthDay;
        gOpnJyoCD = k.JyoCD;
        gOpnRaceNum = k.RaceNum;
        return Opn_Race_Card(top.get());
    }
    static QByteArray field(const Layout& l, const QByteArray& line, const char* name)
    {
        return Trm_Ansi_Both(readFieldA(l, line, QString::fromLatin1(name)));
    }
    // The stored runner lines of a race.
    static QList<QByteArray> runners(const RaceKey& k)
    {
        QList<QByteArray> out;
        forEachLine(readStoreFile(Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD)), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (field(SE_Layout(), line, "RaceNum") == k.RaceNum.toLatin1()
                && field(SE_Layout(), line, "MonthDay") == k.MonthDay.toLatin1())
                out << line;
            return true;
        });
        return out;
    }
};

TEST_F(RaceDayEndToEnd, FetchStoresTheDayAndRefreshesTheOpenCards)
{
    jvgen::Options o;
    o.out = home.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 3, 23);
    o.to = QDate(2024, 3, 24);
    o.seed = 11;
    o.nextWeekend = true;
    jvgen::generateFeed(o);
    gDataDir = home.path() + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    gUmaDbMode = u8("通常");
    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    top->resize(1280, 960);
    top->show();
    ASSERT_EQ(top->JVLink1->JVInit(QString()), 0);
    {
        gErrDataSpec.clear();
        gDataGetCancel = false;
        RegistMemView view;
        view.startDate = o.from;
        RegistRuns runs(*top->JVLink1, view);
        runs.Get_JVData_Setup(QStringLiteral("DIFN"));
        runs.Get_JVData_Setup(QStringLiteral("RACE"));
        ASSERT_TRUE(gErrDataSpec.isEmpty());
    }

    // Noon of the race day: the WIN5 window's first fetch brings the day's WIN5 line, which names
    // the legs; its second, after the first leg was run, fetches the legs and refreshes an open
    // card of one.
    {
        const appclock::FixedNow noon(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
        gOpnRaceDate = Y + MD;
        auto* win5 = new TfrWinF(top.get());
        win5->show();
        StringGrid* w = win5->stgRcList;
        ASSERT_EQ(w->RowCount(), 6);
        EXPECT_EQ(w->Cells(4, 1), u8(":"));
        win5->btnGetWFClick();
        ASSERT_FALSE(Fnd_WF_Rec(Y, MD).isEmpty());
        ASSERT_EQ(w->RowCount(), 6);
        const RaceKey leg{Y, MD, w->Cells(2, 1), w->Cells(3, 1)};
        ASSERT_FALSE(leg.JyoCD.isEmpty());
        EXPECT_TRUE(win5->btnGetWF->isEnabled());
        for (int r = 1; r <= 5; ++r)
            EXPECT_FALSE(w->Cells(5, r).isEmpty()) << r;
        TfrMain* legCard = openCard(leg);
        legCard->lbl_RaceName->setText(u8("X"));
        // Half an hour after the first leg's post time.
        const QTime post = QTime::fromString(w->Cells(4, 1), QStringLiteral("hh:mm"));
        ASSERT_TRUE(post.isValid());
        const appclock::FixedNow afterLeg1(QDateTime(QDate(2024, 3, 31), post.addSecs(30 * 60)));
        win5->btnGetWFClick();
        EXPECT_TRUE(Chk_RaceRes(leg.Year, leg.MonthDay, leg.JyoCD, leg.RaceNum));
        EXPECT_NE(legCard->lbl_RaceName->text(), u8("X"));
        int priced = 0;
        for (const QByteArray& se : runners(leg))
            priced += numfmt::strToIntDef(field(SE_Layout(), se, "Odds"), 0) > 0;
        EXPECT_GT(priced, 5);
        EXPECT_TRUE(boxes.shown().isEmpty());
        win5->close();
        legCard->close();
        QApplication::processEvents();
    }

    // The evening of the race day: every file of the day has been delivered.
    const appclock::FixedNow evening(QDateTime(QDate(2024, 3, 31), QTime(23, 0)));
    auto* list = new TfrRcSel(top.get());
    list->show();
    StringGrid* g = list->stgRcList;
    ASSERT_GE(g->RowCount(), 20);
    ASSERT_TRUE(list->btnDataGet->isEnabled());
    const RaceKey a{Y, MD, g->Cells(2, 1), g->Cells(3, 1)};
    const RaceKey b{Y, MD, g->Cells(2, 2), g->Cells(3, 2)};
    ASSERT_EQ(Get_RA_DataKubun(a.Year, a.MonthDay, a.JyoCD, a.RaceNum), u8("2"));

    // Race a open twice, and three windows of race a that a fetch leaves alone: a special
    // registration, a local graded card and a card without post time.
    QList<TfrMain*> cards;
    for (int i = 0; i < 5; ++i)
        cards << openCard(a);
    cards[2]->setWindowTitle(u8("特別登録馬 - ") + cards[2]->windowTitle().mid(6));
    cards[3]->setWindowTitle(u8("地方重賞予想 ") + cards[3]->windowTitle());
    cards[4]->lbl_h_time->setText(u8("--：--"));
    for (TfrMain* c : cards)
        c->lbl_RaceName->setText(u8("X"));
    const QString raceLabel = cards[0]->lbl_RaceNum->text();
    // A horse window opened from another card left race b in the opening variables.
    gOpnRaceDate = b.Year + b.MonthDay;
    gOpnJyoCD = b.JyoCD;
    gOpnRaceNum = b.RaceNum;
    gOpnUmaMode = u8("通常");

    list->btnDataGet->click();
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The day is stored: results of every race, weights, going, odds, mining and WIN5.
    int finished = 0, weighed = 0, priced = 0, placed = 0;
    for (int r = 1; r < g->RowCount(); ++r) {
        const RaceKey k{Y, MD, g->Cells(2, r), g->Cells(3, r)};
        const QByteArray ra = Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
        if (field(RA_Layout(), ra, "DataKubun") == "6" || field(RA_Layout(), ra, "DataKubun") == "7")
            ++finished;
        EXPECT_FALSE(field(RA_Layout(), ra, "SibaBabaCD").isEmpty() && field(RA_Layout(), ra, "DirtBabaCD").isEmpty());
        for (const QByteArray& se : runners(k)) {
            weighed += !field(SE_Layout(), se, "BaTaijyu").isEmpty() && field(SE_Layout(), se, "BaTaijyu") != "000";
            priced += numfmt::strToIntDef(field(SE_Layout(), se, "Odds"), 0) > 0;
            placed += numfmt::strToIntDef(field(SE_Layout(), se, "KakuteiJyuni"), 0) > 0;
        }
    }
    EXPECT_EQ(finished, g->RowCount() - 1);
    EXPECT_GT(weighed, 200);
    EXPECT_GT(priced, 200);
    EXPECT_GT(placed, 200);
    EXPECT_FALSE(Fnd_DM_Rec(a.Year, a.MonthDay, a.JyoCD, a.RaceNum).isEmpty());
    EXPECT_FALSE(Fnd_TM_Rec(a.Year, a.MonthDay, a.JyoCD, a.RaceNum).isEmpty());
    EXPECT_FALSE(Fnd_WF_Rec(Y, MD).isEmpty());
    // Scratchings and jockey changes of the day's notices reached the runner lines.
    int scratched = 0, changed = 0;
    for (int r = 1; r < g->RowCount(); ++r)
        for (const QByteArray& se : runners({Y, MD, g->Cells(2, r), g->Cells(3, r)})) {
            scratched += field(SE_Layout(), se, "IJyoCD") == "1" || field(SE_Layout(), se, "IJyoCD") == "2";
            changed += !field(SE_Layout(), se, "KisyuCodeBefore").isEmpty()
                       && field(SE_Layout(), se, "KisyuCodeBefore") != "00000";
        }
    EXPECT_GE(scratched, 1);
    EXPECT_GE(changed, 1);

    // The two plain cards of race a reloaded their own race; the other three were not touched.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->raceKey(), a);
        EXPECT_EQ(cards[i]->lbl_RaceName->text() != u8("X"), i < 2);
    }
    EXPECT_EQ(cards[0]->lbl_RaceNum->text(), raceLabel);
    EXPECT_FALSE(cards[0]->btnOddsGet->isEnabled());

    // The list reloaded: the races now finished; the WIN5 button follows the WIN5 marks.
    for (int r = 1; r < g->RowCount(); ++r)
        EXPECT_TRUE(g->Cells(0, r) == u"6" || g->Cells(0, r) == u"7") << r;
    EXPECT_EQ(list->btnWin5->isEnabled(), Chk_Win5_Race(g->model()));
    EXPECT_TRUE(list->btnDataGet->isVisible() && !list->btnCancel->isVisible());
    for (TMdiChild* c : top->MDIChildren())
        EXPECT_TRUE(c->isEnabled());

    // The day's WIN5, final: five legs with their winners and the payouts.
    const Win5Day day = Load_Win5_Day(Y + MD);
    ASSERT_EQ(day.rows.size(), 5);
    for (const QStringList& row : day.rows)
        EXPECT_GT(row[7].toInt(), 0);
    EXPECT_FALSE(day.getEnabled);
    ASSERT_GE(day.result.size(), 2);
    EXPECT_TRUE(day.result.contains(u8("[ＷＩＮ５結果]")));
}

} // namespace
