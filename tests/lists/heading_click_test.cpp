// The sortable headings of every list, clicked as a user clicks them: at the left edge, the middle
// and the right edge of each column's heading, through the top window, the click lands on
// whatever lies there. Each click has to sort by the column below it.
#include "lists_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace heading_click_test {

enum class Headings {
    HeaderRow, // the grid's header row, sorting on a double-click
    Labels,    // heading labels above a grid without a header row, sorting on a click
};

struct SortableList {
    const char* window;
    const char* grid;
    // The hidden labels holding the sorted column and its direction; null: the window's own pair.
    const char* sortCol;
    const char* sortDir;
    Headings headings = Headings::HeaderRow;
    int firstSortCol = 0;         // the header row sorts from this column on
    const char* search = nullptr; // a search window shows its grid after its first search
    const char* page = nullptr;   // the page that holds the grid
};

const SortableList kLists[] = {
    {"TfrKshList", "stgKshList", "lbl_sort_fld", "lbl_sort_jun", Headings::Labels},
    {"TfrChoList", "stgChoList", "lbl_sort_fld", "lbl_sort_jun", Headings::Labels},
    {"TfrGrcList", "stgRcList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrWFList", "stgWFList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 1},
    {"TfrMvList", "stgMvList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrSbList", "stgShRcList", "lbl_srtcol", "lbl_srtasc"},
    {"TfrHcList", "stgHcList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrWcList", "stgWcList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrRecList", "stgRecList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrSales", "stgSalesList", nullptr, nullptr},
    {"TfrRceSch", "stgRaceList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, "btnStart"},
    {"TfrUmaSch", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, "btnStart"},
    {"TfrSkdSch", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, "btnStart"},
    {"TfrBnList", "stgBnuList", "lbl_srtcol", "lbl_srtasc"},
    {"TfrBrList", "stgBreList", "lbl_srtcol", "lbl_srtasc"},
    {"TfrBnData", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrBrData", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc"},
    {"TfrChokyo", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, nullptr, "TabSheet2"},
    {"TfrSbData", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, nullptr, "TabSheet2"},
    {"TfrUmaRes", "stgUmaList", "lbl_ClNum", "lbl_SrtAsc", Headings::HeaderRow, 0, nullptr, "TabSheet3"},
    {"TfrUmaRes", "stgHClist", "lbl_HC_ClNum", "lbl_HC_SrtAsc", Headings::HeaderRow, 0, nullptr, "TabSheet4"},
    {"TfrUmaRes", "stgWClist", "lbl_WC_ClNum", "lbl_WC_SrtAsc", Headings::HeaderRow, 0, nullptr, "TabSheet6"},
};

class HeadingClickTest : public DatedListTest {
protected:
    HeadingClickTest()
        : DatedListTest({"TfrKshList", "TfrChoList", "TfrGrcList", "TfrWFList", "TfrMvList", "TfrSbList", "TfrHcList",
                         "TfrWcList", "TfrRecList", "TfrSales", "TfrRceSch", "TfrUmaSch", "TfrSkdSch", "TfrBnList",
                         "TfrBrList"})
    {
    }

    // Opens the list over the empty store (codes stored nowhere): its headings are there all the
    // same, and they sort an empty list.
    TMdiChild* open(const SortableList& l)
    {
        gOpnBanusiCode = gOpnBreederCode = gOpnChokyosiCode = QStringLiteral("01001");
        gOpnHansyokuNum = QStringLiteral("1000000001");
        gOpnSbKind = u8("種牡馬");
        gOpnKettoNum = QStringLiteral("2020100001");
        gOpnUmaMode = u8("結果");
        if (!top->openWindow(QString::fromLatin1(l.window)))
            return nullptr;
        TMdiChild* w = top->MDIChildren().last();
        if (l.page) {
            auto* page = w->findChild<QWidget*>(QString::fromLatin1(l.page));
            for (QWidget* p = page; p; p = p->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(p); tabs && tabs->indexOf(page) >= 0)
                    tabs->setCurrentWidget(page);
        }
        if (l.search)
            w->findChild<QPushButton*>(QString::fromLatin1(l.search))->click();
        QApplication::processEvents();
        return w;
    }

    // The sorted column and direction, read where the list keeps them.
    static QString sorted(const SortableList& l, QWidget* w, StringGrid* g)
    {
        if (!l.sortCol) {
            const GridSort s = qobject_cast<TBrowseForm*>(w)->sortState();
            return QString::number(s.col) + u' ' + QString::number(s.asc);
        }
        // The labels nearest the grid: a window can hold lists of its own on other pages.
        for (QWidget* p = g->parentWidget(); p; p = p->parentWidget()) {
            auto* col = p->findChild<QLabel*>(QString::fromLatin1(l.sortCol));
            auto* dir = p->findChild<QLabel*>(QString::fromLatin1(l.sortDir));
            if (col && dir)
                return col->text().trimmed() + u' ' + dir->text().trimmed();
        }
        return QStringLiteral("(no sort labels)");
    }

    // A click (or a double-click) at a point of `on`, sent to the top window as the window system
    // sends it, so that it lands on the control that lies there.
    void click(QWidget* on, QPoint at, bool twice)
    {
        QWindow* frame = top->windowHandle();
        const QPoint p = on->mapTo(top.get(), at);
        if (twice)
            QTest::mouseDClick(frame, Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(frame, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
};

TEST_F(HeadingClickTest, EveryHeadingSortsByItsColumnFromItsWholeWidth)
{
    top->resize(1900, 1050); // the widest list shows whole
    QApplication::processEvents();
    for (const SortableList& l : kLists) {
        SCOPED_TRACE(std::string(l.window) + ' ' + l.grid);
        TMdiChild* w = open(l);
        ASSERT_NE(w, nullptr);
        StringGrid* g = w->findChild<StringGrid*>(QString::fromLatin1(l.grid));
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->isVisible());
        const bool labels = l.headings == Headings::Labels;
        QWidget* strip = labels ? g->parentWidget() : g->viewport();
        int heading = 0, clicks = 0;
        for (int c = l.firstSortCol; c < g->ColCount(); ++c) {
            if (g->ColWidths(c) < 1)
                continue;
            QRect cell = g->CellRect(c, 0);
            if (cell.isEmpty() || cell.right() >= g->viewport()->width()) {
                g->setLeftCol(c);
                cell = g->CellRect(c, 0);
            }
            ASSERT_FALSE(cell.isEmpty()) << "col " << c;
            QString expected = QString::number(c);
            QRect rect = cell;
            if (labels) {
                // The heading strip above the grid, over the column; the labels head the shown
                // columns in their order.
                expected = TPersonListForm::headingNames().value(heading);
                const QLabel* label = w->findChild<QLabel*>(expected);
                ASSERT_NE(label, nullptr) << "col " << c;
                rect = QRect(g->viewport()->mapTo(strip, cell.topLeft()).x(), label->y(), cell.width(), label->height());
            }
            ++heading;
            for (const int x : {rect.left(), rect.center().x(), rect.right()}) {
                const QString before = sorted(l, w, g);
                click(strip, QPoint(x, rect.center().y()), !labels);
                const QString after = sorted(l, w, g);
                EXPECT_TRUE(after.section(u' ', 0, 0) == expected && after != before)
                    << "col " << c << " at x " << x - rect.left() << " of " << rect.width() << ": "
                    << before.toStdString() << " -> " << after.toStdString();
                ++clicks;
            }
        }
        EXPECT_GT(clicks, 0);
        w->close();
        settle();
    }
}

} // namespace heading_click_test
