// The lists that show a horse's career prize or record: the widest of each drawn whole inside its
// cell, apart from the next one, in each window's own font and cell margins; and the lists whose
// columns fit their grid keep doing so beside a vertical scroll bar.
#include "lists_fixture.h"

#include "details/uma_list.h"
#include "lists/uma_search.h"
#include "support/text_recorder.h"

#include <QScrollBar>

namespace {

class CareerColumns : public ListWindowTest {
protected:
    // Opens a window of the class as its openers do, with a sire or broodmare kind where given.
    QWidget* open(const char* cls, const char* sbKind)
    {
        gOpnSbKind = u8(sbKind);
        gOpnHansyokuNum = QStringLiteral("1100000001");
        gOpnHansyokuName = u8("種馬");
        gOpnKettoNum = QStringLiteral("2020100001");
        gOpnBamei = u8("馬");
        gOpnUmaMode = u8("結果");
        gOpnChokyosiCode = QStringLiteral("01001");
        gOpnBanusiCode = QStringLiteral("123456");
        gOpnBreederCode = QStringLiteral("00001234");
        const QList<TMdiChild*> before = top->MDIChildren();
        EXPECT_TRUE(top->openWindow(QString::fromLatin1(cls)));
        QCoreApplication::processEvents();
        for (TMdiChild* c : top->MDIChildren())
            if (!before.contains(c))
                return c;
        return nullptr;
    }
};

TEST_F(CareerColumns, WidestPrizeAndRecordShowWholeApartFromTheNextCell)
{
    // Real careers reach about 220,000万 (in units of 100 yen here), and at most 99 wins, seconds
    // and thirds with 999 other places.
    const QString prize = Fmt_Prize_Man("21987650");
    const QString record = Mk_Chaku_Record("099099099999000000").text;
    const QString starred = u'*' + prize; // the video list's prize as of the horse's record
    const QString padded = prize + u' ';  // the market list keeps a blank after it
    const struct Case {
        const char *window, *sbKind, *grid;
        int col;
        QString text;
        Qt::Edge open; // a prize is right-aligned, a record left-aligned
    } cases[] = {
        {"TfrSbData", "種牡馬", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrSbData", "種牡馬", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrSbData", "繁殖牝馬", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrSbData", "繁殖牝馬", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrUmaRes", "", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrUmaRes", "", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrBnData", "", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrBnData", "", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrBrData", "", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrBrData", "", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrChokyo", "", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrChokyo", "", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrUmaSch", "", "stgUmaList", kUlPrize, prize, Qt::LeftEdge},
        {"TfrUmaSch", "", "stgUmaList", kUlRecord, record, Qt::RightEdge},
        {"TfrHcList", "", "stgHcList", 17, prize, Qt::LeftEdge},
        {"TfrWcList", "", "stgWcList", 17, prize, Qt::LeftEdge},
        {"TfrMvList", "", "stgMvList", 17, starred, Qt::LeftEdge},
        {"TfrSales", "", "stgSalesList", 15, padded, Qt::LeftEdge},
    };
    QMap<QString, QWidget*> windows;
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.window) + u8(c.sbKind);
        SCOPED_TRACE(key.toStdString() + " col " + std::to_string(c.col));
        if (!windows.contains(key))
            windows[key] = open(c.window, c.sbKind);
        ASSERT_NE(windows[key], nullptr);
        auto* g = windows[key]->findChild<StringGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(showsWholeWithGap(*g, c.col, c.text, c.open));
    }
}

// With more rows than the grid shows, the vertical scroll bar takes its width from the columns'
// room: the whole row, its last grid line included, still shows without scrolling sideways, and a
// column that gave up pixels for it still shows its widest value. (The horse lists are wider than
// their grids and scroll sideways by design.)
TEST_F(CareerColumns, WholeRowShowsBesideTheVerticalScrollBar)
{
    const struct {
        const char *window, *grid;
        int col; // the column narrowed, -1 for none
        const char* widest;
    } lists[] = {
        {"TfrHcList", "stgHcList", 4, "23:59"},
        {"TfrWcList", "stgWcList", 4, "23:59"},
        {"TfrMvList", "stgMvList", 12, "山田太郎"}, // a trainer's short name of four characters
        {"TfrSales", "stgSalesList", -1, ""},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.window);
        QWidget* w = open(l.window, "");
        ASSERT_NE(w, nullptr);
        auto* g = w->findChild<StringGrid*>(QString::fromLatin1(l.grid));
        ASSERT_NE(g, nullptr);
        g->setRowCount(100);
        QCoreApplication::processEvents();
        ASSERT_TRUE(g->verticalScrollBar()->isVisible());
        int row = 0;
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->ColWidths(c) > 0)
                row += g->ColWidths(c) + StringGrid::GridLineWidth;
        EXPECT_LE(row, g->viewport()->width());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        if (l.col >= 0) {
            EXPECT_TRUE(showsWholeWithGap(*g, l.col, u8(l.widest), Qt::RightEdge));
        }
    }
}

} // namespace
