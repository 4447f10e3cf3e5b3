/*
 * Checks the tab sheets' colours. With the coloured draw-tab rule, the selected tab and the page
 * body share one colour while the other tabs are darker. A sheet never coloured paints like a bare
 * widget, setting an unchanged colour schedules no repaint, and a page control without a draw rule
 * leaves its tabs to the style. Pixels are read from images grabbed from the page control.
 */
#include "platform/ui/tabsheet.h"

#include "platform/vclcolor.h"

#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// Counts paint events before delegating, so a test can see whether a colour change scheduled a
// repaint.
class CountingSheet : public TTabSheet {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        TTabSheet::paintEvent(e);
    }
};

// A page control as the windows build it: coloured sheets and the coloured draw-tab rule.
struct ColouredPages {
    TPageControl pgc;
    TTabSheet* first = new TTabSheet;
    TTabSheet* second = new TTabSheet;
    ColouredPages()
    {
        pgc.addTab(first, QStringLiteral("出馬表"));
        pgc.addTab(second, QStringLiteral("特別登録"));
        first->setColor(gTabColor);
        second->setColor(gTabColor);
        pgc.setOnDrawTab(Draw_ColorTab);
        pgc.resize(400, 300);
        pgc.show();
    }
    QImage grab()
    {
        // Pending events are processed so the shown control's layout and painting settle before
        // the grab.
        QApplication::processEvents();
        return pgc.grab().toImage();
    }
    // A pixel near the top left corner of a tab, away from its caption.
    QColor tabPixel(const QImage& img, int i) const
    {
        const QRect r = pgc.tabBar()->tabRect(i);
        // The point is mapped from the tab bar into the page control, because the image is grabbed
        // from the page control.
        return img.pixelColor(pgc.tabBar()->mapTo(&pgc, r.topLeft() + QPoint(2, 2)));
    }
    QColor bodyPixel(const QImage& img) const
    {
        QWidget* page = pgc.currentWidget();
        return img.pixelColor(page->mapTo(&pgc, page->rect().center()));
    }
};

TEST(TabSheet, SelectedTabAndBodyShareTheColourOtherTabsAreDarker)
{
    ColouredPages w;
    // vclColor takes the low byte as red: 0xE6E8E7 gives red E7, green E8 and blue E6, as the next
    // check confirms.
    const QColor on = vclColor(0xE6E8E7);
    const QColor off = vclColor(0xE2E2E2);
    EXPECT_EQ(on, QColor(0xE7, 0xE8, 0xE6));

    QImage img = w.grab();
    EXPECT_EQ(w.tabPixel(img, 0), on);
    EXPECT_EQ(w.tabPixel(img, 1), off);
    EXPECT_EQ(w.bodyPixel(img), on);

    w.pgc.setCurrentIndex(1);
    img = w.grab();
    EXPECT_EQ(w.tabPixel(img, 0), off);
    EXPECT_EQ(w.tabPixel(img, 1), on);
    EXPECT_EQ(w.bodyPixel(img), on);
}

TEST(TabSheet, SheetWithoutColourPaintsLikeAPlainPage)
{
    TTabSheet coloured;
    TTabSheet plain;
    EXPECT_EQ(plain.Color(), clBtnFace);
    coloured.setColor(0x0000FF); // red
    coloured.resize(50, 50);
    plain.resize(50, 50);
    EXPECT_EQ(coloured.grab().toImage().pixelColor(25, 25), QColor(Qt::red));
    QWidget reference;
    reference.resize(50, 50);
    EXPECT_EQ(plain.grab().toImage().pixelColor(25, 25), reference.grab().toImage().pixelColor(25, 25));
}

TEST(TabSheet, SettingTheSameColourDoesNotRepaint)
{
    CountingSheet sheet;
    sheet.setColor(gTabColor);
    sheet.resize(40, 40);
    sheet.show();
    QApplication::processEvents();
    const int before = sheet.paints;
    // Without this first paint, the unchanged count below would prove nothing.
    ASSERT_GT(before, 0);

    sheet.setColor(gTabColor);
    QApplication::processEvents();
    EXPECT_EQ(sheet.paints, before);

    sheet.setColor(gTabColorOff);
    QApplication::processEvents();
    EXPECT_GT(sheet.paints, before);
}

TEST(TabSheet, PageControlWithoutDrawEventUsesTheStyle)
{
    TPageControl pgc;
    pgc.addTab(new TTabSheet, QStringLiteral("A"));
    pgc.resize(200, 100);
    const QImage img = pgc.grab().toImage();
    const QRect r = pgc.tabBar()->tabRect(0);
    // With no draw-tab handler set, the style paints the tab, so its corner must not come out in
    // the tab colour.
    EXPECT_NE(img.pixelColor(pgc.tabBar()->mapTo(&pgc, r.topLeft() + QPoint(2, 2))), vclColor(gTabColor));
}

} // namespace
