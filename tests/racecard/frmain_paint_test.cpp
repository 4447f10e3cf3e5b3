// The race card of a generated race as it paints offscreen: frame colours, changed weight and
// jockey in red, row heights, hidden columns and the coloured tabs.
#include "generated_day.h"

#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QApplication>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class GeneratedCard : public CardWindowTest {};

TEST_F(GeneratedCard, PaintsFramesChangesRowsAndTabs)
{
    // A race day of the generator, its final races and runners registered.
    const jvgen::FeedSummary feed = registerGeneratedDay(tmp.path(), QDate(2024, 6, 1), 3);

    // A JRA race with every frame whose horse number 2 kept its first jockey, its horse number 1
    // given a changed weight and jockey.
    const auto* race = jraRace(feed, 8, [](const jvgen::FeedSummary::RaceEntry& r) {
        const QByteArray two = Fnd_SE_RecByUmaban(r.year, r.monthDay, r.jyo, r.raceNum, QStringLiteral("02"));
        return !two.isEmpty() && Get_SE_FieldA(two, QStringLiteral("KisyuRyakusyoBefore")).trimmed().isEmpty();
    });
    ASSERT_NE(race, nullptr);
    const RaceKey k{race->year, race->monthDay, race->jyo, race->raceNum};
    const QString sePath = Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD);
    QByteArray file = fileBytes(sePath);
    const QByteArray one = Fnd_SE_RecByUmaban(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, QStringLiteral("01"));
    QByteArray changed = one;
    for (const auto& [name, value] : {std::pair{"FutanBefore", QByteArray("600")}, {"KisyuRyakusyoBefore", Cnv_Uni_SJIS(u8("前騎手  "))}}) {
        const Field f = SE_Layout().field(QString::fromLatin1(name));
        changed.replace(f.pos - 1, f.width, value);
    }
    file.replace(one, changed);
    writeBytes(sePath, file);

    top->resize(1300, 900);
    TfrMain* card = openFromList(k);
    QApplication::processEvents();
    StringGrid* g = card->stgUmaList;
    ASSERT_GE(g->RowCount(), 9);
    const QImage img = g->viewport()->grab().toImage();

    // Header 15 pixels, rows 25, one grid line between them.
    EXPECT_EQ(g->CellRect(0, 0), QRect(0, 0, 10, 15));
    EXPECT_EQ(g->CellRect(0, 1).height(), 25);
    EXPECT_EQ(g->CellRect(0, 2).top(), g->CellRect(0, 1).bottom() + 2);
    EXPECT_EQ(img.pixelColor(30, 15), img.pixelColor(30, g->CellRect(0, 2).top() - 1)); // grid lines
    EXPECT_NE(img.pixelColor(30, 15), img.pixelColor(30, 14));

    // Frame cells in their colours: white text on frames 2 and 4, black elsewhere.
    std::map<QString, int> seen;
    for (int r = 1; r < g->RowCount(); ++r) {
        const QString frame = g->Cells(0, r);
        SCOPED_TRACE(frame.toStdString());
        const QRect cell = g->CellRect(0, r);
        if (cell.isEmpty())
            continue;
        expectFrameCell(img, cell, frame);
        ++seen[frame];
    }
    EXPECT_EQ(seen.size(), 8u);

    // The weight carried and the jockey of the changed row in red, of the others not.
    ASSERT_EQ(g->Cells(1, 1), QStringLiteral("01"));
    for (int col : {7, 9}) {
        SCOPED_TRACE(col);
        EXPECT_GT(near(colours(img, g->CellRect(col, 1)), Qt::red), 0);
        EXPECT_EQ(near(colours(img, g->CellRect(col, 2)), Qt::red), 0);
        EXPECT_GT(near(colours(img, g->CellRect(col, 2)), Qt::black), 0);
    }

    // Hidden columns take no room: 馬名 (4) is followed by 齢 (6) after one grid line.
    EXPECT_EQ(g->CellRect(6, 1).left(), g->CellRect(4, 1).right() + 2);
    EXPECT_EQ(g->CellRect(9, 1).left(), g->CellRect(7, 1).right() + 2);
    EXPECT_EQ(g->CellRect(13, 1).left(), g->CellRect(9, 1).right() + 2);

    // Tabs in form order; the selected one in the page colour, the others darker.
    const QStringList tabs{u8("出馬表"), u8("血統"), u8("各成績"), u8("馬主"), u8("調教映像"),
                           u8("ﾏｲﾆﾝｸﾞ"), u8("指数"), u8("変更情報"), u8("オッズ"), u8("レース結果")};
    QStringList shownTabs;
    QTabBar* bar = card->pgcMain->tabBar();
    const QImage tabImg = bar->grab().toImage();
    for (int i = 0; i < bar->count(); ++i) {
        shownTabs << bar->tabText(i);
        EXPECT_EQ(tabImg.pixelColor(bar->tabRect(i).topLeft() + QPoint(2, 2)), vclColor(i == 0 ? gTabColor : gTabColorOff));
    }
    EXPECT_EQ(shownTabs, tabs);
    EXPECT_EQ(card->pgcKaiFuku->tabText(0), u8("買目"));
    EXPECT_EQ(card->pgcKaiFuku->tabText(1), u8("服色"));
}

} // namespace
