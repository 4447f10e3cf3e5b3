// The race card window offscreen: its opening modes, the hand-over to the exports, closing.
#include "card_fixture.h"

#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture with one race, race 11 on 2024-06-02 at course 05, shown as 東京11R in the captions. It
// has two numbered runners and a special registration for the first runner, so each test can open
// cards in either mode against the same data.
class CardWindow : public CardWindowTest {
protected:
    // 安田記念 with two numbered runners, and its special registration.
    void SetUp() override
    {
        CardWindowTest::SetUp();
        // The special registration record below repeats year 2024, date 0602, course 05 and race
        // 11, so it matches this stored race's key.
        race = storeRace({{"Hondai", "安田記念"}, {"Ryakusyo6", "安田記念"}, {"JyokenCD5", "999"}, {"GradeCD", "A"},
                          {"SyubetuCD", "13"}, {"TrackCD", "11"}, {"Kyori", "1600"}});
        storeRunner(race, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
        storeRunner(race, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"}});
        RecordBuilder tk(TK_Layout());
        tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
            .set("Hondai", u8("安田記念")).set("Ryakusyo6", u8("安田記念")).set("JyokenCD5", "999").set("GradeCD", "A")
            .set("TrackCD", "11").set("Kyori", "1600").set("TorokuTosu", "001");
        // A single registered horse goes at index 0 of TokuUmaInfo, which agrees with the count
        // "001" in TorokuTosu.
        tk.set("TokuUmaInfo", tokuEntry(1, "2020100001", "イチ", "1", "1", "01011", "調教師", "580"), 0);
        // mid(2, size - 4) drops the first two and the last two bytes of the built record before
        // it is appended as a line.
        appendLine(Mk_TK_Path(race.Year, race.MonthDay), tk.bytes().mid(2, tk.bytes().size() - 4));
    }
    // This checks isHidden rather than isVisible, so a control counts as shown by its own flag
    // even while its window or a parent is not on screen.
    static bool shown(const QWidget* w) { return !w->isHidden(); }

    RaceKey race;
};

TEST_F(CardWindow, OpeningModes)
{
    // Each case sets the opening variables its own way, then checks the caption, the front pages
    // of both page controls, the grid width and which controls are offered.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* caption;
        const char* page;     // in front of pgcMain
        const char* betPage;  // in front of pgcKaiFuku
        // Expected pixel width of stgUmaList, which is 434 for special registrations and 448 in
        // the other modes.
        int umaWidth;
        bool userMarks, navigation, tgtMark;
    };
    // Only the special registration case fronts the silks page, hides the user-mark column, turns
    // off navigation and hides the mark button. The other three differ only in how the race is
    // named and which main page is in front.
    const Case cases[] = {
        {"race list", [] { gOpnShuRcList = 1; gOpnRaceDate = QStringLiteral("20240602"); },
         "出馬表 - 2024.06.02 東京11R 安田記念(Ｇ１)", "tbsMain", "tbsKaime", 448, true, true, true},
        {"past race", [] { gOpnShuMode = u8("過去"); gOpnRaceDate = QStringLiteral("20240602"); },
         "出馬表 - 2024.06.02 東京11R 安田記念(Ｇ１)", "tbsResult", "tbsKaime", 448, true, true, true},
        {"pop-up", [] {
             // Pop-up mode takes the date from its own year and month-day variables instead of
             // gOpnRaceDate, with the pop-up course and race number.
             gOpnShuPopup = 1;
             gOpnPopYear = QStringLiteral("2024");
             gOpnPopMonthDay = QStringLiteral("0602");
             gOpnPopJyoCD = QStringLiteral("05");
             gOpnPopRaceNum = QStringLiteral("11");
         },
         "出馬表 - 2024.06.02 東京11R 安田記念(Ｇ１)", "tbsMain", "tbsKaime", 448, true, true, true},
        {"special registration", [] { gOpnShuToku = 1; gOpnRaceDate = QStringLiteral("20240602"); },
         "特別登録馬 - 2024.06.02 東京11R 安田記念(Ｇ１)", "tbsMain", "tbsFuku", 434, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Course and race number are set again before each case, because opening a card consumes
        // the opening variables, as the checks below show.
        gOpnJyoCD = QStringLiteral("05");
        gOpnRaceNum = QStringLiteral("11");
        c.open();
        TfrMain* card = Opn_Race_Card(top.get());
        // Opening also publishes the card as frMain.
        EXPECT_EQ(frMain, card);
        EXPECT_EQ(card->windowTitle(), u8(c.caption));
        EXPECT_EQ(card->pgcMain->currentWidget()->objectName(), QString::fromLatin1(c.page));
        EXPECT_EQ(card->pgcKaiFuku->currentWidget()->objectName(), QString::fromLatin1(c.betPage));
        EXPECT_EQ(card->stgUmaList->width(), c.umaWidth);
        // A width above zero means the user-mark column is on screen; zero hides it.
        EXPECT_EQ(card->stgUmaList->ColWidths(3) > 0, c.userMarks);
        EXPECT_EQ(card->btnFrw->isEnabled() && card->btnBkw->isEnabled(), c.navigation);
        EXPECT_EQ(shown(card->btnTgtMark), c.tgtMark);
        EXPECT_EQ(card->raceKey(), race);
        EXPECT_EQ(card->stgUmaList->Cells(4, 1), u8("イチ"));
        // Every opening variable is used up.
        EXPECT_TRUE(gOpnShuMode.isEmpty() && gOpnRaceDate.isEmpty() && gOpnPopYear.isEmpty());
        // A zero sum shows that the mode flag a case set to 1 has been cleared again.
        EXPECT_EQ(gOpnShuRcList + gOpnShuToku + gOpnShuPopup, 0);
        card->close();
    }
}

TEST_F(CardWindow, HorseMarkButtonOnlyForJraCardsWithHorseNumbers)
{
    // A course 44 race and its runner, stored with DataKubun "A" to match.
    const RaceKey local = storeRace({{"JyoCD", "44"}, {"DataKubun", "A"}});
    storeRunner(local, {{"Umaban", "01"}, {"Wakuban", "1"}}, "A");
    const RaceKey entries = storeRace({{"RaceNum", "10"}, {"DataKubun", "1"}});
    // Every runner of this JRA race has horse number 00, yet the button is still expected below.
    storeRunner(entries, {{"Umaban", "00"}}, "1");
    storeRunner(entries, {{"Umaban", "00"}}, "1");
    const std::pair<RaceKey, bool> cases[] = {
        {race, true}, {local, false}, {{"2024", "0602", "05", "12"}, false}, {entries, true}};
    for (const auto& [k, on] : cases) {
        SCOPED_TRACE(k.text().toStdString());
        TfrMain* card = openFromList(k);
        EXPECT_EQ(shown(card->btnTgtMark), on);
        if (on) {
            EXPECT_TRUE(card->btnTgtMark->isEnabled());
        }
        card->close();
    }
}

// With only number-00 runners there is nothing to bet on: the card shows the silks page, hides the
// bet grids and turns off odds and results.
TEST_F(CardWindow, EntriesWithoutNumbersShowNoBetsAndTheSilksPage)
{
    const RaceKey entries = storeRace({{"RaceNum", "10"}, {"DataKubun", "1"}});
    storeRunner(entries, {{"Umaban", "00"}}, "1");
    TfrMain* card = openFromList(entries);
    EXPECT_EQ(card->pgcKaiFuku->currentWidget(), card->tbsFuku);
    EXPECT_FALSE(shown(card->stgUmaren) || shown(card->GroupBox1) || shown(card->stgTanfuku));
    EXPECT_FALSE(card->btnOddsGet->isEnabled() || card->btnResult->isEnabled());
    // A numbered race opened beside it keeps the bet page and its buttons, so the first card's
    // state does not carry over to the second.
    TfrMain* other = openFromList(race);
    EXPECT_EQ(other->pgcKaiFuku->currentWidget(), other->tbsKaime);
    EXPECT_TRUE(shown(other->stgUmaren) && shown(other->GroupBox1) && shown(other->stgTanfuku));
    EXPECT_TRUE(other->btnOddsGet->isEnabled() && other->btnResult->isEnabled());
}

TEST_F(CardWindow, CancelledRaceAndRefreshOfTheCardsOwnRace)
{
    // DataKubun 9 gives the <中止> label. HassoTimeBefore makes the post time a changed one, which
    // is painted red below.
    const RaceKey cancelled = storeRace({{"RaceNum", "09"}, {"DataKubun", "9"}, {"HassoTimeBefore", "1500"}});
    TfrMain* card = openFromList(cancelled);
    EXPECT_EQ(card->lbl_Cancel->text(), u8("<中止>"));
    EXPECT_TRUE(shown(card->lbl_Cancel));
    EXPECT_FALSE(card->btnOddsGet->isEnabled() || card->btnResult->isEnabled());
    EXPECT_EQ(card->lbl_h_time->palette().color(QPalette::WindowText), QColor(Qt::red));

    // A horse window's opener leaves a race date behind; another window refreshing this card
    // still reloads the card's own race and leaves the date for its reader.
    gOpnRaceDate = QStringLiteral("20240602");
    gOpnJyoCD = QStringLiteral("05");
    gOpnRaceNum = QStringLiteral("11");
    card->Shutuba_shori();
    EXPECT_EQ(card->raceKey(), cancelled);
    EXPECT_EQ(card->lbl_RaceNum->text(), u8("東京09R"));
    EXPECT_EQ(gOpnRaceDate, QStringLiteral("20240602"));
}

TEST_F(CardWindow, EmptyCardThenARaceByNavigation)
{
    // With no record for race 12, the card keeps only its heading row and an empty date, and the
    // progress bar still ends at 100.
    TfrMain* card = openFromList({"2024", "0602", "05", "12"});
    EXPECT_EQ(card->stgUmaList->RowCount(), 1);
    EXPECT_TRUE(card->lbl_Date->text().isEmpty());
    EXPECT_EQ(card->prgExec->value(), 100);
    // ↑ reloads the card through the opening variables, once its race has a line to move from.
    storeRace({{"RaceNum", "12"}});
    card->btnBkwClick();
    EXPECT_EQ(card->raceKey(), race);
    StringGrid* g = card->stgUmaList;
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->TopRow(), 1);
    // The header is 15 high with bottom 14, the grid line is at 15, and the first row starts at
    // 16, that is bottom + 2.
    EXPECT_EQ(g->CellRect(4, 1).top(), g->CellRect(4, 0).bottom() + 2);
    EXPECT_EQ(g->Cells(4, 1), u8("イチ"));
}

// Activating a card points the export globals at its grid models and labels and enables the export
// menu items. Activating any other child clears them.
TEST_F(CardWindow, HandOverFollowsTheActiveCard)
{
    TfrMain* a = openFromList(race);
    const RaceKey second = storeRace({{"RaceNum", "12"}, {"Hondai", "最終"}});
    TfrMain* b = openFromList(second);
    QMdiArea* area = top->MDIClient();
    area->setActiveSubWindow(a);
    EXPECT_EQ(gShuUmaList, &a->stgUmaList->model());
    EXPECT_EQ(gShuKako, &a->stgKako->model());
    EXPECT_EQ(gShuLblRaceNum, u8("東京11R"));
    EXPECT_TRUE(top->mnuCsvOut->isEnabled() && top->mnuPdfOut->isEnabled() && top->mnuHtmOut->isEnabled());
    area->setActiveSubWindow(b);
    EXPECT_EQ(gShuUmaList, &b->stgUmaList->model());
    EXPECT_EQ(gShuLblRaceName, u8("最終"));
    EXPECT_TRUE(top->mnuCsvOut->isEnabled());

    // Another kind of window takes the hand-over away.
    auto* other = new TMdiChild(top.get(), QStringLiteral("frOther"));
    other->setWidget(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    EXPECT_EQ(gShuUmaList, nullptr);
    EXPECT_EQ(gShuKako, nullptr);
    EXPECT_TRUE(gShuLblDate.isEmpty());
    EXPECT_FALSE(top->mnuCsvOut->isEnabled() || top->mnuPdfOut->isEnabled() || top->mnuHtmOut->isEnabled());

    // A closed card is never handed over, nor left as frMain.
    area->setActiveSubWindow(b);
    b->close();
    QApplication::processEvents();
    EXPECT_EQ(gShuUmaList, nullptr);
    EXPECT_EQ(frMain, nullptr);
}

TEST_F(CardWindow, CloseFreesUnlocksAndEscCloses)
{
    TfrMain* card = openFromList(race);
    QPointer<TfrMain> guard(card);
    auto* other = new TMdiChild(top.get(), QStringLiteral("frOther"));
    other->setWidget(new QWidget);
    other->show();
    // Disabling by the card's tag locks the other child, as the assert shows. Closing the card
    // must unlock it again.
    top->swc_enable_tag(card->Tag(), false);
    ASSERT_FALSE(other->isEnabled());
    top->activateWindow();
    top->MDIClient()->setActiveSubWindow(card);
    card->stgUmaList->setFocus();
    QTest::keyClick(card->stgUmaList, Qt::Key_Escape);
    QApplication::processEvents();
    // Deferred deletions are sent explicitly, since processEvents alone does not run them outside
    // an event loop. Only after that can the guard show whether the card was freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_FALSE(top->mnuCsvOut->isEnabled());

    // A card whose Close command is greyed stays.
    TfrMain* stays = openFromList(race);
    // With the Close command greyed, close() refuses and returns false. Enabling it again lets the
    // same call succeed.
    stays->Swt_SysClose(false);
    EXPECT_FALSE(stays->close());
    stays->Swt_SysClose(true);
    EXPECT_TRUE(stays->close());
}

TEST_F(CardWindow, PastRunLayouts)
{
    struct Case {
        int mode;
        int older, recent; // widths of "10走前" to "６走前" and of "５走前" to "前走"
        int rowHeight;
    };
    // Columns 20 to 28 hold runs 10 to 6 back and columns 30 to 38 hold runs 5 back to the last
    // one. Mode 3 reports -1 for the older columns, and mode 4 widens every run to 180 and raises
    // rows to 38.
    const Case cases[] = {{1, 37, 37, 25}, {2, 71, 71, 25}, {3, -1, 71, 25}, {4, 180, 180, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gKakoMode = c.mode;
        TfrMain* card = openFromList(race);
        EXPECT_EQ(card->stgKako->ColWidths(20), c.older);
        EXPECT_EQ(card->stgKako->ColWidths(28), c.older);
        EXPECT_EQ(card->stgKako->ColWidths(30), c.recent);
        EXPECT_EQ(card->stgKako->ColWidths(38), c.recent);
        EXPECT_EQ(card->stgKako->Cells(38, 0), u8("前走"));
        EXPECT_EQ(card->stgKako->RowHeights(1), c.rowHeight);
        EXPECT_EQ(card->lbl_colmode->text(), QString::number(c.mode));
        // The newest runs are in view.
        EXPECT_EQ(card->stgKako->LeftCol() > 20, c.mode != 1);
        card->close();
    }
    // The widest layout takes the top window's area less 30, up to 1530 x 875.
    gKakoMode = 4;
    // For example, an MDI area of 1600 x 1000 would give a card of min(1570, 1530) = 1530 by
    // min(970, 875) = 875. The smaller frame falls below both caps.
    for (const QSize& frame : {QSize(1700, 1100), QSize(1100, 800)}) {
        top->resize(frame);
        QApplication::processEvents();
        const QSize area = top->MDIClient()->size();
        TfrMain* card = openFromList(race);
        EXPECT_EQ(card->width(), qMin(area.width() - 30, 1530));
        EXPECT_EQ(card->height(), qMin(area.height() - 30, 875));
        card->close();
    }
}

TEST_F(CardWindow, TheTwoGridsScrollTogether)
{
    // Sixteen more runners numbered 03 to 18, padded to two digits by rightJustified, give 18
    // runners plus the heading row, 19 rows in all.
    for (int i = 3; i <= 18; ++i)
        storeRunner(race, {{"Umaban", QByteArray::number(i).rightJustified(2, '0').constData()}, {"Wakuban", "8"}});
    TfrMain* card = openFromList(race);
    ASSERT_EQ(card->stgUmaList->RowCount(), 19);
    // Rows of 60 pixels overflow the viewport, so the top row can really move to 5 instead of
    // being clamped.
    for (StringGrid* g : {card->stgUmaList, card->stgKako})
        for (int r = 1; r < 19; ++r)
            g->setRowHeights(r, 60);
    card->stgKako->setTopRow(5);
    EXPECT_EQ(card->stgUmaList->TopRow(), 5);
    card->stgUmaList->setTopRow(2);
    EXPECT_EQ(card->stgKako->TopRow(), 2);
}

TEST_F(CardWindow, JraOnlyControls)
{
    TfrMain* card = openFromList(race);
    // A course code of 44 hides the JRA-only grids and the fetch button, and 10 shows them again
    // on the same card.
    card->Set_JraCtrl(QStringLiteral("44"));
    EXPECT_FALSE(shown(card->stgSubList3) || shown(card->btnCKGet) || shown(card->stgCancel) || shown(card->stgChange));
    card->Set_JraCtrl(QStringLiteral("10"));
    EXPECT_TRUE(shown(card->stgSubList3) && shown(card->btnCKGet) && shown(card->stgCancel) && shown(card->stgChange));
}

} // namespace
