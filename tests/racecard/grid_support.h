#pragma once
// Grids in the window tests: the mouse on a cell, and the colours of a grabbed area.
#include "platform/ui/stringgrid.h"
#include "store/code_tables.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

// Counts the colours of an image area.
inline std::map<QRgb, int> colours(const QImage& img, const QRect& r)
{
    std::map<QRgb, int> n;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++n[img.pixel(x, y)];
    return n;
}

inline QColor majority(const std::map<QRgb, int>& n)
{
    auto best = n.begin();
    for (auto it = n.begin(); it != n.end(); ++it)
        if (it->second > best->second)
            best = it;
    return QColor::fromRgb(best->first);
}

// Pixels close to a colour (text is drawn smoothed): each channel within `tolerance`.
inline int near(const std::map<QRgb, int>& n, const QColor& c, int tolerance = 60)
{
    int count = 0;
    for (const auto& [rgb, k] : n) {
        const QColor p = QColor::fromRgb(rgb);
        if (qAbs(p.red() - c.red()) < tolerance && qAbs(p.green() - c.green()) < tolerance &&
            qAbs(p.blue() - c.blue()) < tolerance)
            count += k;
    }
    return count;
}

// A frame number's cell: its frame's colour, the digit white on frames 2 and 4 and black on the
// others. The digit comes from the fixed-pitch face, whose thin "1" is drawn smoothed no darker than
// a dark grey.
inline void expectFrameCell(const QImage& img, const QRect& cell, const QString& frame)
{
    const auto n = colours(img, cell);
    EXPECT_EQ(majority(n), Cnv_Wakuban_Color(frame));
    const bool whiteText = frame == u"2" || frame == u"4";
    EXPECT_GT(near(n, whiteText ? QColor(Qt::white) : QColor(Qt::black), 100), 0);
    if (frame != u"1" && !whiteText) {
        EXPECT_EQ(near(n, Qt::white), 0);
    }
}

inline QPoint cellCentre(StringGrid* g, int col, int row)
{
    return g->CellRect(col, row).center();
}

// A double-click as the system delivers it: a click, then the double-click at the same place.
inline void doubleClickCell(StringGrid* g, int col, int row)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, col, row));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, col, row));
}

inline void rightClickCell(StringGrid* g, int col, int row)
{
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, cellCentre(g, col, row));
}
