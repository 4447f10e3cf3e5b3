// The horse window: how it opens from a race card and from a list, its captions and short form,
// its history grid's painting, double-click and pop-up menu, the silks re-fetch, and closing.
#include "details_fixture.h"
#include "grid_pixels.h"

#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The horse's number, the key of every stored line below and the number each race-card opening
// hands to the window.
constexpr const char* kHorse = "2019104567";

// Every test starts from one horse with two stored runs: a graded race at course 05, race 11 on
// 2024-05-05 with a stored jockey, and a run at course A4 on 2024-06-01 whose race and runner
// lines carry DataKubun B.
class UmaResTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        storeHorse(kHorse, {{"Bamei", "サンプルホース"}, {"BirthDate", "20190315"}, {"SexCD", "1"},
                            {"DelKubun", "0"}, {"BanusiCode", "111111"}, {"ChokyosiCode", "01001"}});
        storeRace("20240505", "05", "11", {{"TrackCD", "11"}, {"Kyori", "1600"}, {"Ryakusyo6", "ダービー"},
                                           {"JyokenCD5", "999"}, {"GradeCD", "A"}, {"SyubetuCD", "12"}});
        storeRunner("20240505", "05", "11", kHorse,
                    {{"KakuteiJyuni", "01"}, {"KisyuCode", "01111"}, {"KisyuRyakusyo", "騎手一"}, {"Time", "1335"}});
        storeRace("20240601", "A4", "08", {{"DataKubun", "B"}, {"TrackCD", "10"}, {"Kyori", "2400"}});
        storeRunner("20240601", "A4", "08", kHorse, {{"DataKubun", "B"}, {"KakuteiJyuni", "05"}});
        storeJockey("01111", "騎手一");
        // The opener is the window the horse windows open from; it is held in a QPointer so a test
        // can see it destroyed after closing.
        opener = new Opener(top.get(), 100, 60);
    }

    // Opens the horse window from the opener: "通常" and "服色" with the race context of a race
    // card, any other mode as a list does.
    TfrUmaRes* open(const char* mode, const char* name = "サンプルホース", const char* owner = "111111",
                    const char* raceDate = "20240608")
    {
        // The race context stands in every mode; only the race modes read it.
        gOpnRaceDate = QString::fromLatin1(raceDate);
        gOpnRaceLbl = u8("東京11R");
        gOpnCrsLbl = u8("芝1600m");
        gOpnJyoCD = QStringLiteral("05");
        gOpnRaceNum = QStringLiteral("11");
        gOpnUmaBanusiCode = u8(owner);
        gOpnSexBarei = u8("牡5");
        gOpnSexCD = QStringLiteral("1");
        gOpnChokyosiCode = QStringLiteral("01001");
        // The count before opening lets the check below prove that each call adds exactly one MDI
        // child.
        const int before = top->MDIChildren().size();
        if (u8(mode) == u"結果") {
            // A list's opener writes the position, the mode, the name and the number itself.
            gOpnFrmTop = gOpnFrmLeft = 0;
            gOpnUmaMode.clear();
            // EXPECT rather than ASSERT, so a failed opening is reported and the caller still gets
            // frUmaRes, which may then be null.
            EXPECT_TRUE(Opn_UmaRes_Form(opener, u8(name), QString::fromLatin1(kHorse)));
        } else {
            // A race card passes its own position; the window is expected 20 pixels right and down
            // from it.
            gOpnFrmTop = opener->y();
            gOpnFrmLeft = opener->x();
            gOpnUmaMode = u8(mode);
            gOpnBamei = u8(name);
            gOpnKettoNum = QString::fromLatin1(kHorse);
            EXPECT_TRUE(top->openWindow(QStringLiteral("TfrUmaRes"), opener));
        }
        // A mode that reused an open window instead of adding one would fail here.
        EXPECT_EQ(top->MDIChildren().size(), before + 1);
        // frUmaRes is the window opened last; the closing test shows it becomes null once that
        // window closes.
        return frUmaRes;
    }
    // One action per open horse window, in opening order, each carrying the window's Tag as its
    // data.
    QList<QAction*> windowMenu() const { return top->mnuWindow->actions(); }

    QPointer<Opener> opener;
};

TEST_F(UmaResTest, OpensInEachModeBesideItsOpener)
{
    // offset 0 skips the position check; foal selects the second tab and the short form without
    // the flat-race labels.
    struct Case {
        const char *mode, *name;
        int offset;
        const char *caption, *ktnum;
        bool foal;
    };
    // A name in parentheses opens as a foal; the unknown mode "?" leaves the name and the number
    // empty in both the caption and the label.
    const Case cases[] = {
        {"通常", "サンプルホース", 20, "競走馬データ - サンプルホース", kHorse, false},
        {"服色", "サンプルホース", 20, "競走馬データ - サンプルホース", kHorse, false},
        {"結果", "サンプルホース", 30, "競走馬データ - サンプルホース", kHorse, false},
        {"結果", "(ハハの2023)", 30, "産駒データ - (ハハの2023)", kHorse, true},
        {"?", "サンプルホース", 0, "競走馬データ - ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + std::string(c.name));
        TfrUmaRes* w = open(c.mode, c.name);
        ASSERT_NE(w, nullptr);
        if (c.offset) {
            EXPECT_EQ(w->pos(), opener->pos() + QPoint(c.offset, c.offset));
        }
        EXPECT_EQ(w->windowTitle(), u8(c.caption));
        EXPECT_EQ(w->lbl_ktnum->text(), u8(c.ktnum));
        EXPECT_EQ(windowMenu().last()->text(), u8(c.caption));
        EXPECT_EQ(windowMenu().last()->data().toInt(), w->Tag());
        EXPECT_EQ(w->pgcUList->currentWidget(), c.foal ? w->TabSheet2 : w->TabSheet1);
        // Short form: 505 high with the tab control at y 90, against 590 and 176 for a racehorse.
        EXPECT_EQ(w->height(), c.foal ? 505 : 590);
        EXPECT_EQ(w->pgcUList->y(), c.foal ? 90 : 176);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbl_HiraShu"))->isVisibleTo(w), !c.foal);
        EXPECT_EQ(w->countLabels[0]->isVisibleTo(w), !c.foal);
        EXPECT_EQ(w->TabSheet4->Color(), gTabColor);
        // Closing and settling each window lets deferred deletion run, so the next case's
        // windowMenu().last() is that case's window.
        w->close();
        settle();
    }
}

TEST_F(UmaResTest, HistoryAndStatisticsFromARaceCardOrAList)
{
    TfrUmaRes* fromCard = open("通常");
    // Only runs before 2024-06-08; the run abroad of 2024-06-01 counts in the total only.
    StringGrid* g = fromCard->stgRc_rireki;
    // Header row plus the two runs, newest first.
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(0, 1) + g->Cells(0, 2), u8("2024060120240505"));
    EXPECT_EQ(g->Cells(4, 2), u8("ダービー [G1]"));
    // The fifth place abroad lands in the last slot of the total; the second label counts the
    // domestic win only.
    EXPECT_EQ(fromCard->countLabels[0]->text(), u8(" 1- 0- 0- 1"));
    EXPECT_EQ(fromCard->countLabels[1]->text(), u8(" 1- 0- 0- 0"));
    // The card's course and distance give the label, with the record at that course and distance.
    EXPECT_EQ(fromCard->lbl_RaceDst->text() + fromCard->lbl_DstChaku->text(), u8("東京芝16 1- 0- 0- 0"));
    EXPECT_TRUE(fromCard->lbl_RaceDst->isVisibleTo(fromCard));
    EXPECT_EQ(fromCard->lbl_seirei->text(), u8("牡5"));

    // The run on 2024-06-01 is left out when the race date is that same day, so only runs strictly
    // before the date are listed.
    EXPECT_EQ(open("服色", "サンプルホース", "111111", "20240601")->stgRc_rireki->Cells(0, 1), u8("20240505"));
    // With a race date of 2024-05-05 no run is earlier; the grid keeps one body row marked "(未出走)"
    // and all counts are zero.
    TfrUmaRes* beforeAny = open("通常", "サンプルホース", "111111", "20240505");
    EXPECT_EQ(beforeAny->stgRc_rireki->RowCount(), 2);
    EXPECT_EQ(beforeAny->stgRc_rireki->Cells(0, 1), u8("(未出走)"));
    EXPECT_EQ(beforeAny->countLabels[0]->text(), u8(" 0- 0- 0- 0"));

    // A list supplies no race context, so the course-and-distance labels are hidden and their
    // record stays empty.
    TfrUmaRes* fromList = open("結果");
    EXPECT_FALSE(fromList->lbl_RaceDst->isVisibleTo(fromList));
    EXPECT_FALSE(fromList->findChild<QLabel*>(QStringLiteral("Label26"))->isVisibleTo(fromList));
    EXPECT_EQ(fromList->lbl_DstChaku->text(), QString());
}

TEST_F(UmaResTest, ClosingTheOpenerClosesItsHorseWindows)
{
    QPointer<TfrUmaRes> a = open("結果");
    QPointer<TfrUmaRes> b = open("結果");
    // Each window gets its own Tag, and the menu actions follow opening order.
    EXPECT_NE(a->Tag(), b->Tag());
    EXPECT_EQ(windowMenu().size(), 2);
    EXPECT_EQ(windowMenu()[0]->data().toInt(), a->Tag());
    EXPECT_EQ(windowMenu()[1]->data().toInt(), b->Tag());
    EXPECT_EQ(frUmaRes, b.data());
    // Esc closes a window and empties its history grid first.
    StringGrid* grid = b->stgRc_rireki;
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(0, 1), QString());
    // The close takes effect only once the event loop has run.
    settle();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(frUmaRes, nullptr);
    // Closing the opener also closes a, which is still open, and leaves the Window menu empty.
    opener->close();
    settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(windowMenu().isEmpty());
}

TEST_F(UmaResTest, RefetchUsesTheOwnerTheWindowOpenedWith)
{
    gJVLinkVer = QStringLiteral("0490");
    storeOwner("111111", "赤");
    storeOwner("222222", "青");
    // The second opening overwrites gOpnUmaBanusiCode with 222222, so the first window has to use
    // the owner it kept at opening.
    TfrUmaRes* first = open("通常", "サンプルホース", "111111");
    open("通常", "サンプルホース", "222222");
    jvlink->calls.clear();
    jvlink->codes[QStringLiteral("JVFukuFile")] = {-1};
    // The silks asked for, without the file JV-Link draws into (a folder of the program's own).
    const auto asked = [this] {
        QStringList silks;
        for (const QString& call : std::as_const(jvlink->calls))
            silks << call.left(call.lastIndexOf(u' '));
        return silks;
    };
    first->btnRewrite->click();
    // 赤 is owner 111111's silks, not the 青 of 222222 left in the globals.
    EXPECT_EQ(asked(), QStringList({u8("JVFukuFile 赤")}));
    // From a list the owner is the horse line's.
    TfrUmaRes* fromList = open("結果");
    jvlink->calls.clear();
    fromList->btnRewrite->click();
    EXPECT_EQ(asked(), QStringList({u8("JVFukuFile 赤")}));
}

TEST_F(UmaResTest, HistoryCellsArePaintedByPlaceIndexAndRecord)
{
    TfrUmaRes* w = open("結果");
    StringGrid* g = w->stgRc_rireki;
    // Each case writes one cell of row 1 and compares the colour near the cell's top-left corner
    // with the listed value.
    const struct {
        int col;
        const char* text;
        quint32 colour;
    } cells[] = {{9, "01", 0x00FFFF}, {9, "02", 0xEBCE87}, {9, "03", 0x4763FF}, {9, "消", 0xFFFFFF},
                 {21, " 95", 0xEBCE87}, {21, "105", 0x00FFFF}, {22, " 89", 0xFFFFFF}, {22, "--", 0xFFFFFF}};
    for (const auto& c : cells) {
        g->setCells(c.col, 1, u8(c.text));
        // vclColor turns the listed quint32 into the QColor the grid paints.
        EXPECT_EQ(cellPixels(g, c.col, 1).middle, vclColor(c.colour)) << c.col << ' ' << c.text;
    }
    // The time in column 13 is drawn in red only while column 24 holds "*".
    g->setCells(13, 1, QStringLiteral("1335"));
    g->setCells(24, 1, QString());
    EXPECT_FALSE(cellPixels(g, 13, 1).redText);
    g->setCells(24, 1, QStringLiteral("*"));
    EXPECT_TRUE(cellPixels(g, 13, 1).redText);
    // The header stays in the fixed colour.
    EXPECT_EQ(cellPixels(g, 9, 0).middle, g->palette().color(QPalette::Button));
}

TEST_F(UmaResTest, DoubleClickOpensTheRaceCardOrTheJockey)
{
    QList<QWidget*> cardOwners;
    openWith(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) { cardOwners << owner; });
    int* jockeys = countOpenings(QStringLiteral("TfrKishu"));
    TfrUmaRes* w = open("結果");
    StringGrid* g = w->stgRc_rireki;
    // A known position lets the test check that the race card opens exactly where this window
    // stands.
    w->move(40, 70);
    // A double-click as the user makes it: a click, then the second press.
    const auto dblClick = [&](int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
    };
    gOpnShuMode.clear();
    // Column 4 of row 2 is the race name of the older run, 2024-05-05.
    dblClick(4, 2);
    ASSERT_EQ(cardOwners, QList<QWidget*>({w}));
    EXPECT_EQ(gOpnShuMode, u8("過去"));
    // The race key is built from the date, the course code and the race number of that row.
    EXPECT_EQ(gOpnRaceDate + gOpnJyoCD + gOpnRaceNum, u8("202405050511"));
    EXPECT_EQ(QPoint(gOpnFrmLeft, gOpnFrmTop), QPoint(40, 70));
    // Column 10 holds the jockey; the stored jockey 01111 opens its window.
    dblClick(10, 2);
    EXPECT_EQ(*jockeys, 1);
    EXPECT_EQ(gOpnKisyuCode + gOpnKisyuName, u8("01111騎手一"));
    // Other columns, the header, and a jockey that is not stored open nothing.
    g->setCells(10, 1, u8("誰か"));
    g->setCells(23, 1, QString());
    dblClick(10, 1);
    dblClick(7, 2);
    dblClick(4, 0);
    EXPECT_EQ(cardOwners.size(), 1);
    EXPECT_EQ(*jockeys, 1);
    // A grid without runs opens nothing.
    g->setCells(0, 1, u8("(未出走)"));
    g->setCells(0, 2, u8("(未出走)"));
    dblClick(4, 2);
    EXPECT_EQ(cardOwners.size(), 1);
}

TEST_F(UmaResTest, RaceCardsOpenedFromTheHistoryBelongToIt)
{
    // Real race-card windows are registered here, so frMain points at the card that actually
    // opened.
    registerRaceCardWindows();
    QPointer<TfrUmaRes> w = open("結果");
    StringGrid* g = w->stgRc_rireki;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(4, 2).center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(4, 2).center());
    QPointer<TfrMain> past = frMain;
    ASSERT_FALSE(past.isNull());
    EXPECT_TRUE(past->windowTitle().startsWith(u8("出馬表 - 2024.05.05 東京11R")));
    // A card opened by double-click starts on the result tab.
    EXPECT_EQ(past->pgcMain->currentWidget()->objectName(), QStringLiteral("tbsResult"));

    // The handler is called directly with the right button, and the pop-up it shows is closed
    // before its action is triggered.
    w->stgRc_rirekiMouseDown(Qt::RightButton, {}, g->CellRect(4, 2).center().x(), g->CellRect(4, 2).center().y());
    w->PopupMenu1->close();
    w->pmnOpnShu->trigger();
    QPointer<TfrMain> popup = frMain;
    // The pop-up opens a second card instead of reusing the first, and that card starts on the
    // main tab.
    ASSERT_NE(popup, past);
    EXPECT_EQ(popup->pgcMain->currentWidget()->objectName(), QStringLiteral("tbsMain"));
    // Both cards belong to the horse window in opening order, so closing it closes them.
    EXPECT_EQ(w->ownedWindows(), (QList<TMdiChild*>{past, popup}));

    w->close();
    settle();
    EXPECT_TRUE(past.isNull());
    EXPECT_TRUE(popup.isNull());
}

TEST_F(UmaResTest, PopupOffersTheVideoAndTheRaceCard)
{
    QList<QWidget*> cardOwners;
    openWith(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) { cardOwners << owner; });
    TfrUmaRes* w = open("結果");
    StringGrid* g = w->stgRc_rireki;
    const auto rightClick = [&](int col, int row) {
        const QPoint p = g->CellRect(col, row).center();
        w->stgRc_rirekiMouseDown(Qt::RightButton, {}, p.x(), p.y());
        w->PopupMenu1->close();
    };
    // Video settings on and JVMVCheck answering 1 enable both items for the domestic race.
    gRaceVtr = true;
    jvlink->codes[QStringLiteral("JVMVCheck")] = {1};
    rightClick(4, 2);
    EXPECT_EQ(gOpnPopKey, u8("202405050511"));
    EXPECT_EQ(gOpnPopYear + u'|' + gOpnPopMonthDay + u'|' + gOpnPopJyoCD + u'|' + gOpnPopRaceNum, u8("2024|0505|05|11"));
    EXPECT_EQ(w->pmnPlayVTR->text(), u8("レース映像を再生 [20240505.東京11R.ダービー [G1]] (&R)"));
    EXPECT_EQ(w->pmnOpnShu->text(), u8("出馬表を開く       [20240505.東京11R.ダービー [G1]] (&S)"));
    EXPECT_TRUE(w->pmnPlayVTR->isEnabled());
    EXPECT_TRUE(w->pmnOpnShu->isEnabled());
    EXPECT_EQ(jvlink->calls.last(), u8("JVMVCheck 202405050511"));

    // Abroad: no race card; no video without one on the service or without video settings.
    jvlink->codes[QStringLiteral("JVMVCheck")] = {0};
    // Row 1 is the run at course A4: no race card, and JVMVCheck answering 0 disables the video.
    rightClick(0, 1);
    EXPECT_EQ(gOpnPopJyoCD, u8("A4"));
    EXPECT_FALSE(w->pmnOpnShu->isEnabled());
    EXPECT_FALSE(w->pmnPlayVTR->isEnabled());
    gRaceVtr = false;
    // With gRaceVtr false the count of checks for this race stays the same, so JVMVCheck is not
    // asked.
    const int checks = jvlink->calls.count(u8("JVMVCheck 202406010408"));
    rightClick(0, 1);
    EXPECT_FALSE(w->pmnPlayVTR->isEnabled());
    EXPECT_EQ(jvlink->calls.count(u8("JVMVCheck 202406010408")), checks);
    // Columns right of the race name offer nothing.
    gOpnPopKey.clear();
    rightClick(6, 2);
    EXPECT_EQ(gOpnPopKey, QString());

    gRaceVtr = true;
    jvlink->codes[QStringLiteral("JVMVCheck")] = {1};
    // Selects the domestic race again so each play case below has a race to act on.
    rightClick(4, 2);
    struct Play {
        int check, play;
        const char* box;
    };
    // JVMVCheck is asked again on each play: 0 gives the no-video message, and the JVMVPlay
    // answers -504 and -3 give their own messages. Only check 1 with play 0 plays without a box.
    const Play plays[] = {{0, 0, "当該レースの映像はありません"},
                          {1, -504, "サーバーメンテナンス中です"},
                          {1, -3, "再生エラー コード：-3"},
                          {1, 0, nullptr}};
    for (const Play& p : plays) {
        boxes.clear();
        jvlink->codes[QStringLiteral("JVMVCheck")] = {p.check};
        jvlink->codes[QStringLiteral("JVMVPlay")] = {p.play};
        w->pmnPlayVTR->trigger();
        if (!p.box) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(jvlink->calls.last(), u8("JVMVPlay 202405050511"));
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u8(p.box));
        EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    }

    // Values opposite to the expected ones show that the race-card item sets all three flags
    // itself.
    gOpnShuPopup = 0;
    gOpnShuRcList = gOpnShuToku = 1;
    w->pmnOpnShu->trigger();
    EXPECT_EQ(cardOwners, QList<QWidget*>({w}));
    EXPECT_EQ(gOpnShuPopup, 1);
    EXPECT_EQ(gOpnShuRcList + gOpnShuToku, 0);
}

} // namespace
