// The offspring search, horse search and market price windows offscreen: the breeding-data gate,
// searches from the windows, sort state, captions and window-menu entries, each window's own sort
// in painting, sorting from below the last row, and the locking order.
#include "breeding_store.h"
#include "details/grid_pixels.h"
#include "lists_fixture.h"
#include "platform/clock.h"
#include "platform/ui/msgbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class BreedingWindows : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // The fixed now is set after the base SetUp and held for the whole test, so every window
        // opened later sees noon on 2024-06-01; TearDown drops it before the base teardown.
        clock.emplace(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
        storeBreedingFixture();
        registerBreeding(true);
    }
    void TearDown() override
    {
        clock.reset();
        ListWindowTest::TearDown();
    }
    void registerBreeding(bool done)
    {
        // An empty BLOD_start marks breeding registration as unfinished, which is what gates the
        // offspring search and the market price list; the other keys stay the same in both cases.
        writeIni({"[UMA_DB]", "lasttime=20240526120000", "set_start=20200101",
                  done ? "BLOD_start=20200101" : "BLOD_start=", "BLOD_ltime=20240101", "BLOD_fname="});
    }
    static QStringList column(StringGrid* g, int col)
    {
        QStringList out;
        // Row 0 is the header, so only data rows are collected.
        for (int r = 1; r < g->RowCount(); ++r)
            out << g->Cells(col, r);
        return out;
    }
    std::optional<appclock::FixedNow> clock;
};

TEST_F(BreedingWindows, GatedCommandsWithoutBreedingData)
{
    // Writing the ini again replaces the finished registration that SetUp wrote.
    registerBreeding(false);
    MessageBoxInterceptor boxes;
    // A gated command opens no window and shows a message box, which the interceptor collects
    // instead of blocking.
    EXPECT_EQ(openFromMenu("mnuSkdSch", frSkdSch), nullptr);
    EXPECT_EQ(openFromMenu("mnuSalesList", frSales), nullptr);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("繁殖情報登録が未完了のため、産駒データの検索")));
    EXPECT_TRUE(boxes.shown()[1].text.endsWith(QStringLiteral("取引価格一覧は、繁殖情報の追加登録が必要です。")));
    // The horse search is not gated.
    EXPECT_NE(openFromMenu("mnuUmaSch", frUmaSch), nullptr);
}

TEST_F(BreedingWindows, OffspringSearchFromTheWindow)
{
    TfrSkdSch* w = openFromMenu("mnuSkdSch", frSkdSch);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), T("産駒の検索"));
    EXPECT_FALSE(w->stgUmaList->isVisibleTo(w));
    // With the colt box unchecked, the 2022 foals left are ベータ and ガンマ, both fillies, and the
    // unnamed gelding, shown as its dam and year; the 2021 colt デルタ is not among them.
    w->cboFrom->setCurrentIndex(2);
    w->cboTo->setCurrentIndex(2);
    w->chkOsu->setChecked(false);
    QTest::keyClick(w->edt_HahaName, Qt::Key_Return); // Enter in an edit searches
    EXPECT_TRUE(w->stgUmaList->isVisibleTo(w));
    EXPECT_EQ(w->stxtPickCnt->text(), "3");
    EXPECT_EQ(column(w->stgUmaList, 0), QStringList({T("(マザーッキーの2022)"), T("ガンマ"), T("ベータ")}));
    EXPECT_EQ(w->sortState(), (GridSort{0, true}));
    EXPECT_TRUE(w->btnStart->isVisibleTo(w));
    EXPECT_FALSE(w->btnStop->isVisibleTo(w));
    // "状" ascending, then "齢" starts descending.
    dblClickCell(w, 2, 0);
    // Double-clicking the "状" header sorts its three values ascending, with "--" last.
    EXPECT_EQ(column(w->stgUmaList, 2), QStringList({T("消"), T("未"), "--"}));
    dblClickCell(w, 6, 0);
    EXPECT_EQ(w->sortState(), (GridSort{6, false}));
    // The hidden label mirrors the sort direction as the text "FALSE" or "TRUE".
    EXPECT_EQ(w->lbl_SrtAsc->text(), "FALSE");
    // A search without hits: an empty grid and "0".
    w->edt_HatiName->setText(T("ナイ"));
    w->btnStart->click();
    EXPECT_EQ(w->stxtPickCnt->text(), "0");
    // A search with no hits still leaves the header and one blank row.
    EXPECT_EQ(w->stgUmaList->RowCount(), 2);
    EXPECT_EQ(w->stgUmaList->Cells(0, 1), "");
}

TEST_F(BreedingWindows, OffspringRowsOpenTheirWindows)
{
    QStringList opened;
    for (const char* cls : {"TfrSbData", "TfrBrData"})
        openWith(QString::fromLatin1(cls), [&opened, cls](TfrTop&) { opened << QString::fromLatin1(cls); });
    TfrSkdSch* w = openFromMenu("mnuSkdSch", frSkdSch);
    w->cboTo->setCurrentIndex(2);
    w->cboFrom->setCurrentIndex(2);
    w->chkMesu->setChecked(false);
    w->chkSen->setChecked(false);
    // Only the colt box stays checked, so アルファ is the only hit.
    w->btnStart->click();
    ASSERT_EQ(w->stxtPickCnt->text(), "1");
    // The dam column opens the breeding-mare window, keyed by the dam's number.
    dblClickCell(w, 15, 1);
    EXPECT_EQ(gOpnSbKind, T("繁殖牝馬"));
    EXPECT_EQ(gOpnHansyokuNum, "1000002001");
    w->stgUmaList->setLeftCol(13); // "生産" lies beyond the right edge
    dblClickCell(w, 20, 1);
    EXPECT_EQ(gOpnBreederName, T("ノーザンファーム"));
    EXPECT_EQ(gOpnBreederCode, "01000001");
    dblClickCell(w, 4, 1); // "性" opens nothing
    // Two entries, so the double-click on "性" opened nothing.
    EXPECT_EQ(opened, QStringList({"TfrSbData", "TfrBrData"}));
}

TEST_F(BreedingWindows, HorseSearchFromTheWindow)
{
    // Added on top of the breeding fixture; the trainer file has two lines for 01001, and the
    // first one wins.
    storeHorseSearchFixture();
    TfrUmaSch* w = openFromMenu("mnuUmaSch", frUmaSch);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cboFrom->currentText(), "2");
    EXPECT_EQ(w->cboTo->currentText(), "11");
    EXPECT_FALSE(w->btnStop->isEnabled());
    w->btnStart->click();
    // With the default range of 2 to 11, デルタ of 2023 is left out of the three hits.
    EXPECT_EQ(w->stxtPickCnt->text(), "3");
    EXPECT_EQ(column(w->stgUmaList, 0), QStringList({T("アルファ"), T("ガンマ"), T("ベータ")}));
    // The half-width kana ﾀﾅｶ, padded to 15 bytes, and ﾊｼﾞﾒ are shown as one full-width name with
    // the padding dropped.
    EXPECT_EQ(w->stgUmaList->Cells(10, 1), T("タナカハジメ"));
    // ガンマ's owner has no code, and is still not drawn in red.
    w->stgUmaList->setLeftCol(17);
    EXPECT_EQ(w->stgUmaList->Cells(24, 2), "");
    EXPECT_FALSE(cellPixels(w->stgUmaList, 23, 2).redText);
    w->stgUmaList->setLeftCol(0);
    // "賞金" starts with the highest prize, the unraced last.
    dblClickCell(w, 15, 0);
    // Prizes are divided by 100: 1000000 gives "10000" and 12345 gives "123.45". ベータ, whose
    // finishes are all zero, shows 未出走 despite its prize of 500.
    EXPECT_EQ(column(w->stgUmaList, 15), QStringList({"10000", "123.45", T("未出走")}));
    EXPECT_EQ(w->lbl_ClNum->text(), "15");
    EXPECT_FALSE(w->btnStop->isEnabled());
    EXPECT_TRUE(w->btnStart->isEnabled());
}

// Records the locking calls and passes them on.
class RecordingLocks : public TWindowLocking {
public:
    // Each override records the call and then forwards it unchanged to the locking it wraps.
    explicit RecordingLocks(TWindowLocking* next) : m_next(next) {}
    void swc_enable(const QString& cap, bool on) override
    {
        calls << QStringLiteral("swc_enable %1").arg(on);
        m_next->swc_enable(cap, on);
    }
    void swc_enable_tag(int fid, bool on) override
    {
        calls << QStringLiteral("swc_enable_tag %1").arg(on);
        m_next->swc_enable_tag(fid, on);
    }
    void swt_formCloseButton(bool on) override
    {
        calls << QStringLiteral("swt_formCloseButton %1").arg(on);
        m_next->swt_formCloseButton(on);
    }
    QStringList calls;

private:
    TWindowLocking* m_next;
};

TEST_F(BreedingWindows, MarketPricesOnCreationAndOnChanges)
{
    storeSalesFixture();
    TWindowLocking* top = TWindowLocking::instance();
    RecordingLocks locks(top);
    // The recorder is installed only while the window is created, then the previous instance is
    // restored, so later tests and assertions use the real locking.
    TWindowLocking::install(&locks);
    TfrSales* w = openFromMenu("mnuSalesList", frSales);
    TWindowLocking::install(top);
    ASSERT_NE(w, nullptr);
    // On creation the tag is locked, the close button is turned off and back on, and the caption
    // is enabled again, in that order.
    EXPECT_EQ(locks.calls, QStringList({"swc_enable_tag 0", "swt_formCloseButton 0", "swt_formCloseButton 1",
                                        "swc_enable 1"}));
    EXPECT_EQ(w->windowTitle(), T("市場取引価格一覧 - 2023年"));
    EXPECT_EQ(windowMenu().last()->text(), w->windowTitle());
    // The years are 2022 and 2023, and the later one is selected first. The four market entries
    // are all markets plus the three markets of 2023.
    ASSERT_EQ(w->cboYear->count(), 2);
    EXPECT_EQ(w->cboYear->currentText(), "2023");
    EXPECT_EQ(w->cboSalesName->count(), 4);
    EXPECT_EQ(w->stxtPickNum->text(), "4");
    EXPECT_EQ(column(w->stgSalesList, 2), QStringList({"07.10", "07.11", "08.21", "08.22"}));
    // One market: caption and window-menu entry.
    w->cboSalesName->setCurrentIndex(3);
    EXPECT_EQ(w->windowTitle(), T("市場取引価格一覧 - 2023年 サマーセール"));
    EXPECT_EQ(windowMenu().last()->text(), w->windowTitle());
    EXPECT_EQ(w->stxtPickNum->text(), "1");
    // Another year returns to every market.
    w->cboYear->setCurrentIndex(0);
    EXPECT_EQ(w->windowTitle(), T("市場取引価格一覧 - 2022年"));
    EXPECT_EQ(w->cboSalesName->currentText(), kAllSales);
    EXPECT_EQ(column(w->stgSalesList, 4), QStringList({T("デルタ")}));
}

TEST_F(BreedingWindows, MarketPriceWindowsSortApart)
{
    storeSalesFixture();
    TfrSales* a = openFromMenu("mnuSalesList", frSales);
    TfrSales* b = openFromMenu("mnuSalesList", frSales);
    ASSERT_TRUE(a && b);
    // A new window starts sorted ascending by the date column.
    EXPECT_EQ(b->sortState(), (GridSort{2, true}));
    // Below the last row, under "取価(万": sorts by price in the first window.
    StringGrid* g = a->stgSalesList;
    const QRect header = g->CellRect(8, 0);
    const int below = g->CellRect(8, g->RowCount() - 1).bottom() + 10;
    ASSERT_LT(below, g->viewport()->height());
    // A point below the last row still maps to the column under it by its x position.
    a->gridDblClickAt(QPoint(header.center().x(), below));
    // Prices are shown in units of 10,000 yen with a trailing space: 300000 gives "30 " and
    // 50000000 gives "5000 ". A zero price shows "--", which sorts first.
    EXPECT_EQ(column(g, 8), QStringList({"--", "30 ", "100 ", "5000 "}));
    EXPECT_EQ(a->sortState(), (GridSort{8, true}));
    // The second window keeps its own sort and tint when it repaints.
    EXPECT_EQ(b->sortState(), (GridSort{2, true}));
    for (const auto& [w, sorted, other] : {std::tuple{a, 8, 2}, std::tuple{b, 2, 8}}) {
        w->stgSalesList->viewport()->update();
        // Each window tints only its own sort column, even when a window sorted on another column
        // repaints.
        EXPECT_EQ(cellPixels(w->stgSalesList, sorted, 1).middle, QColor(0xE0, 0xFF, 0xEE));
        EXPECT_NE(cellPixels(w->stgSalesList, other, 1).middle, QColor(0xE0, 0xFF, 0xEE));
    }
    // Right of the last column nothing happens.
    a->gridDblClickAt(QPoint(g->viewport()->width() - 1, below));
    // A double-click past the last column leaves the sort unchanged.
    EXPECT_EQ(a->sortState(), (GridSort{8, true}));
}

TEST_F(BreedingWindows, MarketPricesWithoutSales)
{
    TfrSales* w = openFromMenu("mnuSalesList", frSales);
    ASSERT_NE(w, nullptr);
    // Without sales the caption has no year, the year list is empty, and the grid keeps its header
    // and one blank row.
    EXPECT_EQ(w->windowTitle(), T("市場取引価格一覧"));
    EXPECT_EQ(w->cboYear->count(), 0);
    EXPECT_EQ(w->stgSalesList->RowCount(), 2);
}

} // namespace
