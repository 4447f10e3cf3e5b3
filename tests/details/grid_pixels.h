#pragma once
// What a painted grid cell looks like: the colour of its middle, and whether any of its pixels is
// red text.
#include "platform/ui/stringgrid.h"

#include <QImage>

struct CellPixels {
    QColor middle;
    bool redText = false;
};

inline CellPixels cellPixels(StringGrid* g, int col, int row)
{
    const QImage img = g->viewport()->grab().toImage();
    const QRect r = g->CellRect(col, row);
    CellPixels p;
    p.middle = img.pixelColor(r.left() + 2, r.top() + 2);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            p.redText = p.redText || (c.red() > 180 && c.green() < 90 && c.blue() < 90);
        }
    return p;
}
