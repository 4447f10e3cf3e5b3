// The sub tabs and the index tab of a generated race card as they paint offscreen: condition
// colours, the sorted index column, mining ranks, an owner without code, a silks picture, and the
// row heights of layout 4.
#include "generated_day.h"

#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "racecard/subtab_paint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SubTabsCard : public CardWindowTest {
protected:
    void TearDown() override
    {
        gRenRate = gFukRate = 0;
        CardWindowTest::TearDown();
    }
    QImage shown(TfrMain* card, TTabSheet* page, StringGrid* g)
    {
        card->pgcMain->setCurrentWidget(page);
        QApplication::processEvents();
        return g->viewport()->grab().toImage();
    }
    // Pixels of the cells of a column that are darker than mid-grey: the weight of the type.
    static int dark(const QImage& img, StringGrid* g, int col)
    {
        int n = 0;
        for (int r = 1; r < g->RowCount(); ++r)
            for (const auto& [rgb, k] : colours(img, g->CellRect(col, r)))
                n += qGray(rgb) < 128 ? k : 0;
        return n;
    }
};

TEST_F(SubTabsCard, PaintsConditionsIndexMiningOwnersAndSilks)
{
    const jvgen::FeedSummary feed = registerGeneratedDay(tmp.path(), QDate(2024, 6, 1), 3, true);
    const auto* race = jraRace(feed, 8);
    ASSERT_NE(race, nullptr);
    const RaceKey k{race->year, race->monthDay, race->jyo, race->raceNum};

    // Horse 1's owner loses its code; horse 2's owner gets a silks picture.
    const QString sePath = Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD);
    const QByteArray one = Fnd_SE_RecByUmaban(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, QStringLiteral("01"));
    QByteArray noCode = one;
    const Field code = SE_Layout().field(QStringLiteral("BanusiCode"));
    noCode.replace(code.pos - 1, code.width, QByteArray(code.width, ' '));
    writeBytes(sePath, fileBytes(sePath).replace(one, noCode));
    const QByteArray two = Fnd_SE_RecByUmaban(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, QStringLiteral("02"));
    const QString owner2 = QString::fromLatin1(Trm_Ansi_Both(Get_SE_FieldA(two, QStringLiteral("BanusiCode"))));
    QImage silks(6, 6, QImage::Format_RGB32);
    const QColor purple(200, 0, 200);
    silks.fill(purple);
    ASSERT_TRUE(silks.save(Mk_FK_Path(owner2), "BMP"));

    gRenRate = 500;
    gFukRate = 700;
    top->resize(1300, 900);
    TfrMain* card = openFromList(k);
    QApplication::processEvents();
    ASSERT_EQ(card->stgUmaList->Cells(1, 1), QStringLiteral("01"));

    // Conditions: the top-two rate exactly at gRenRate, the top-three rate at gFukRate, no runs.
    StringGrid* jkn = card->stgSubList2;
    auto cell = [](const char* ren, const char* fuk) {
        return QStringLiteral(" 1- 0- 2-  5\r\n R") + u8(ren) + QStringLiteral(" F") + u8(fuk);
    };
    jkn->setCells(13, 1, cell("0.500", "0.600"));
    jkn->setCells(14, 1, cell("0.499", "0.700"));
    jkn->setCells(15, 1, cell("-.---", "-.---"));
    QImage img = shown(card, card->tbsKyori, jkn);
    EXPECT_EQ(majority(colours(img, jkn->CellRect(13, 1))), vclColor(0x00FFFF));
    EXPECT_EQ(majority(colours(img, jkn->CellRect(14, 1))), vclColor(0xEBCE87));
    EXPECT_EQ(majority(colours(img, jkn->CellRect(15, 1))), majority(colours(img, jkn->CellRect(16, 1))));
    EXPECT_EQ(jkn->CellRect(13, 1).height(), 25);
    EXPECT_EQ(jkn->CellRect(13, 0).height(), 15);

    // Mining: ranks 1 to 3 in yellow, sky blue and tomato.
    StringGrid* min = card->stgSubList5;
    img = shown(card, card->tbsMining, min);
    ASSERT_TRUE(min->isVisible());
    const QColor rankColours[] = {vclColor(0x00FFFF), vclColor(0xEBCE87), vclColor(0x4763FF)};
    int ranked = 0;
    for (int r = 1; r < min->RowCount(); ++r) {
        const int rank = min->Cells(15, r).toInt();
        if (rank < 1 || rank > 3)
            continue;
        ++ranked;
        for (int c : {13, 15})
            EXPECT_EQ(majority(colours(img, min->CellRect(c, r))), rankColours[rank - 1]) << "rank " << rank;
    }
    EXPECT_EQ(ranked, 3);

    // Owners: the name without a code in red; the silks picture stretched over its cell.
    StringGrid* bnu = card->stgSubList4;
    img = shown(card, card->tbsBnu, bnu);
    EXPECT_GT(near(colours(img, bnu->CellRect(18, 1)), Qt::red), 0);
    EXPECT_EQ(near(colours(img, bnu->CellRect(18, 2)), Qt::red), 0);
    EXPECT_EQ(majority(colours(img, bnu->CellRect(17, 2))), purple);
    EXPECT_NE(majority(colours(img, bnu->CellRect(17, 3))), purple);

    // Index: a double-click on the header of RW平均 sorts by it and paints it bold on $EEFFE0.
    StringGrid* idx = card->stgIdxList;
    img = shown(card, card->tbsIdx, idx);
    const int before = dark(img, idx, 13);
    doubleClickCell(idx, 13, 0);
    EXPECT_EQ(card->lbl_SrCol->text(), QStringLiteral("13"));
    EXPECT_EQ(card->lbl_SrAsc->text(), QStringLiteral("FALSE"));
    img = shown(card, card->tbsIdx, idx);
    for (int r = 1; r < idx->RowCount(); ++r)
        EXPECT_EQ(majority(colours(img, idx->CellRect(13, r))), QColor(0xE0, 0xFF, 0xEE)) << r;
    EXPECT_NE(majority(colours(img, idx->CellRect(15, 1))), QColor(0xE0, 0xFF, 0xEE));
    EXPECT_GT(dark(img, idx, 13), before);
    for (int r = 2; r < idx->RowCount(); ++r)
        EXPECT_GE(idx->Cells(14, r - 1).toDouble(), idx->Cells(14, r).toDouble());

    // Layout 4: 38-pixel rows on every sub grid and the index grid.
    card->close();
    gKakoMode = 4;
    card = openFromList(k);
    for (StringGrid* g : {card->stgSubList1, card->stgSubList2, card->stgSubList3, card->stgSubList4,
                          card->stgSubList5, card->stgIdxList}) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->RowHeights(0), 15);
        for (int r = 1; r < g->RowCount(); ++r)
            EXPECT_EQ(g->RowHeights(r), 38);
    }
}

} // namespace
