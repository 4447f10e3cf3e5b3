#include "app/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon programIcon()
{
    // Drawn here rather than shipped as an image: a white "Q" on the turf green of the race card.
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1e, 0x7a, 0x3c));
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont f;
        f.setBold(true);
        f.setPixelSize(size * 3 / 4);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
