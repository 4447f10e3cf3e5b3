/*
 * Renders the bundled SVG into transparent square images and collects five sizes in one icon, so
 * that each use can pick the size nearest its own.
 */
#include "app/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QImage programIconImage(int size)
{
    QSvgRenderer svg(QStringLiteral(":/quorvel/quorvel.svg"));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the SVG is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}
