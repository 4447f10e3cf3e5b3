#pragma once
// Fonts by pixel size and where drawn text leaves ink, for the tests of the layout fonts and style.
#include <QFont>
#include <QImage>
#include <QString>

#include <utility>

inline QFont pixelFont(const QString& family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// The first and last columns holding ink (a pixel darker than mid grey), -1 when none.
inline std::pair<int, int> inkColumns(const QImage& img)
{
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}
