#pragma once
// Colours of painted grid cells in an offscreen grab.
#include <QColor>
#include <QImage>
#include <QRect>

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

// Pixels close to a colour (text is drawn smoothed).
inline int near(const std::map<QRgb, int>& n, const QColor& c)
{
    int count = 0;
    for (const auto& [rgb, k] : n) {
        const QColor p = QColor::fromRgb(rgb);
        if (qAbs(p.red() - c.red()) < 60 && qAbs(p.green() - c.green()) < 60 && qAbs(p.blue() - c.blue()) < 60)
            count += k;
    }
    return count;
}
