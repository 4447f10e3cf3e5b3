// The race card's past-runs grid offscreen: the pop-up, the cards it opens, the hint, the newcomer
// summary of a loaded newcomer race, and how its cells paint.
#include "card_fixture.h"
#include "grid_support.h"

#include "platform/ui/fonts.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PastRuns : public CardWindowTest {
protected:
    // 安田記念 with two runners; the first ran in the NHKマイル and abroad, the second has the
    // newcomer summary where its fifth run back would be.
    void SetUp() override
    {
        CardWindowTest::SetUp();
        race = storeRace({{"Ryakusyo6", "安田記念"}, {"Hondai", "安田記念"}});
        storeRunner(race, {{"Umaban", "01"}, {"Wakuban", "1"}, {"KettoNum", "2020100001"}});
        storeRunner(race, {{"Umaban", "02"}, {"Wakuban", "2"}, {"KettoNum", "2020100002"}});
        past = storeRace({{"MonthDay", "0505"}, {"DataKubun", "7"}, {"Ryakusyo6", "ＮＨＫマイル"},
                          {"SyubetuCD", "12"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}});
        storeRunner(past, {{"Umaban", "05"}, {"KettoNum", "2020100001"}, {"KakuteiJyuni", "02"}, {"Time", "1320"},
                           {"TimeDiff", "+001"}, {"HaronTimeL3", "339"}, {"BaTaijyu", "478"},
                           {"KisyuRyakusyo", "横山典"}},
                    "7");
    }
    TfrMain* openWithRuns()
    {
        TfrMain* card = openFromList(race);
        StringGrid* g = card->stgKako;
        g->setCells(38, 1, u8("東芝16\r\n 2  85"));
        g->setCells(39, 1, past.text());
        g->setCells(36, 1, u8("フ芝24\r\n 5  **"));
        g->setCells(37, 1, QStringLiteral("20241006A806"));
        g->setCells(30, 2, Mk_Shinba_Summary(QStringLiteral("30  20  10  50  ")));
        return card;
    }

    RaceKey race, past;
};

TEST_F(PastRuns, PopupOpensThePastRaceOwnedByTheCard)
{
    TfrMain* card = openWithRuns();
    StringGrid* g = card->stgKako;
    jvlink->calls.clear();
    rightClickCell(g, 38, 1);
    EXPECT_EQ(gOpnPopKey, QStringLiteral("202405050511"));
    EXPECT_EQ((QStringList{gOpnPopYear, gOpnPopMonthDay, gOpnPopJyoCD, gOpnPopRaceNum}),
              (QStringList{"2024", "0505", "05", "11"}));
    EXPECT_EQ(card->pmnOpnShu->text(), u8("出馬表を開く       [20240505.東京11R.ＮＨＫマイル] (&S)"));
    EXPECT_EQ(card->pmnPlayVTR->text(), u8("レース動画を再生 [20240505.東京11R.ＮＨＫマイル] (&R)"));
    EXPECT_TRUE(card->pmnOpnShu->isEnabled());
    EXPECT_FALSE(card->pmnPlayVTR->isEnabled()); // videos off: no JV-Link call
    EXPECT_TRUE(jvlink->calls.isEmpty());
    card->PopupMenu1->close();

    // A run abroad has no card to open.
    rightClickCell(g, 36, 1);
    EXPECT_FALSE(card->pmnOpnShu->isEnabled());
    card->PopupMenu1->close();

    rightClickCell(g, 38, 1);
    card->PopupMenu1->close();
    card->pmnOpnShu->trigger();
    ASSERT_EQ(openCards().size(), 2);
    TfrMain* opened = openCards().back();
    EXPECT_EQ(opened->raceKey(), past);
    EXPECT_EQ(opened->ownerWindow(), card);
    EXPECT_EQ(opened->pgcMain->currentWidget(), opened->tbsMain);
    EXPECT_EQ(gOpnShuPopup, 0);
}

TEST_F(PastRuns, DoubleClickOpensThePastRaceOnItsResult)
{
    TfrMain* card = openWithRuns();
    StringGrid* g = card->stgKako;
    doubleClickCell(g, 30, 2); // the newcomer summary
    doubleClickCell(g, 38, 2); // no run
    doubleClickCell(g, 38, 0); // the heading
    EXPECT_EQ(openCards().size(), 1);
    doubleClickCell(g, 38, 1);
    ASSERT_EQ(openCards().size(), 2);
    TfrMain* opened = openCards().back();
    EXPECT_EQ(opened->raceKey(), past);
    EXPECT_EQ(opened->pgcMain->currentWidget(), opened->tbsResult);
    EXPECT_EQ(opened->ownerWindow(), card);
    EXPECT_TRUE(gOpnShuMode.isEmpty());
    const QPointer<TfrMain> watch(opened);
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(openCards().isEmpty());
}

TEST_F(PastRuns, HintOfThePastRaceUnderTheMouse)
{
    TfrMain* card = openWithRuns();
    StringGrid* g = card->stgKako;
    QTest::mouseMove(g->viewport(), cellCentre(g, 38, 1));
    const QString hint = u8("2024.05.05 ＮＨＫマイル [Ｇ１]  2着  1.32.0(33.9) 差+001  体478  <横山典>");
    // The grid's hint, which the top window's status bar shows.
    EXPECT_EQ(g->statusTip(), hint);
    // Moving inside the cell reads nothing again.
    const qint64 opened = storeFilesOpened();
    QTest::mouseMove(g->viewport(), cellCentre(g, 38, 1) + QPoint(3, 2));
    EXPECT_EQ(storeFilesOpened(), opened);
    // The newcomer summary, an empty run and the heading clear it.
    for (const auto& [col, row] : {std::pair{30, 2}, {38, 2}, {38, 0}}) {
        QTest::mouseMove(g->viewport(), cellCentre(g, 38, 1));
        QTest::mouseMove(g->viewport(), cellCentre(g, col, row));
        EXPECT_TRUE(g->statusTip().isEmpty()) << col << " " << row;
    }
}

TEST_F(PastRuns, NewcomerRaceShowsTheSummaryInTheFifthRunBack)
{
    const RaceKey shinba = storeRace({{"RaceNum", "05"}, {"JyokenCD5", "701"}, {"SyubetuCD", "11"}});
    storeRunner(shinba, {{"Umaban", "01"}, {"KettoNum", "2022100001"}});
    storeRunner(shinba, {{"Umaban", "02"}, {"KettoNum", "2022100002"}});
    TfrMain* card = openFromList(shinba);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_TRUE(card->stgKako->Cells(30, r).startsWith(u8("基:"))) << r;
        EXPECT_TRUE(card->stgKako->Cells(31, r).isEmpty()) << r;
    }
    TfrMain* other = openFromList(race);
    EXPECT_TRUE(other->stgKako->Cells(30, 1).isEmpty());
}

TEST_F(PastRuns, CellsPaintByPlaceInTheFixedPitchFont)
{
    gKakoClr = QStringLiteral("1");
    gKakoMode = 1;
    TfrMain* card = openFromList(race);
    StringGrid* g = card->stgKako;
    g->setCells(38, 1, u8("東芝16\r\n01  85"));
    g->setCells(36, 1, u8("東ダ12\r\n02  80"));
    g->setCells(34, 1, u8("東芝16\r\n03  78"));
    g->setCells(32, 1, u8("東芝16\r\n12  60"));
    g->setLeftCol(20);
    QApplication::processEvents();
    const QImage img = g->viewport()->grab().toImage();
    const std::pair<int, QColor> cells[] = {{38, vclColor(0x00FFFF)}, {36, vclColor(0xEBCE87)},
                                            {34, vclColor(0x4763FF)}, {32, vclColor(0xFFFFFF)}};
    for (const auto& [col, colour] : cells) {
        const QRect r = g->CellRect(col, 1);
        ASSERT_FALSE(r.isEmpty()) << col;
        EXPECT_EQ(majority(colours(img, r)), colour) << col;
        EXPECT_GT(near(colours(img, r), Qt::black), 0) << col;
    }
    // "2" colours only today's surface (芝).
    gKakoClr = QStringLiteral("2");
    g->viewport()->repaint();
    const QImage same = g->viewport()->grab().toImage();
    EXPECT_EQ(majority(colours(same, g->CellRect(36, 1))), g->palette().color(QPalette::Base));
    EXPECT_EQ(majority(colours(same, g->CellRect(38, 1))), vclColor(0x00FFFF));
}

TEST_F(PastRuns, MultiLineTextAlignsInTheFixedPitchFont)
{
    gKakoMode = 4;
    installFontSubstitutions();
    TfrMain* card = openFromList(race);
    StringGrid* g = card->stgKako;
    // The last "8" of both lines stands in column 11 of a fixed-pitch font; with a proportional
    // font the full-width blanks would move it.
    g->setCells(38, 1, u8("8          8\r\n８　　　　 8"));
    g->setLeftCol(38);
    QApplication::processEvents();
    const QImage img = g->viewport()->grab().toImage();
    const QRect cell = g->CellRect(38, 1);
    ASSERT_FALSE(cell.isEmpty());
    // The ink of each text line: its rows and its leftmost and rightmost dark pixels.
    QList<std::pair<int, int>> lines; // left, right of each band of dark rows
    int bandLeft = INT_MAX, bandRight = -1;
    bool inBand = false;
    for (int y = cell.top(); y <= cell.bottom() + 1; ++y) {
        int left = INT_MAX, right = -1;
        for (int x = cell.left(); y <= cell.bottom() && x <= cell.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        if (right >= 0) {
            inBand = true;
            bandLeft = qMin(bandLeft, left);
            bandRight = qMax(bandRight, right);
        } else if (inBand) {
            lines.append({bandLeft, bandRight});
            inBand = false;
            bandLeft = INT_MAX;
            bandRight = -1;
        }
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NEAR(lines[0].second, lines[1].second, 1);
    EXPECT_LT(lines[0].first - cell.left(), 6);
    EXPECT_LT(lines[1].first - cell.left(), 6);
}

} // namespace
