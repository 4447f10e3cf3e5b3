#include "platform/ui/cellpaint.h"

#include <QPainter>

CellStyle gridCellStyle(const StringGrid& Grid, GridDrawState State)
{
    CellStyle s;
    s.brush = Grid.palette().color((State & gdFixed) ? QPalette::Button : QPalette::Base);
    return s;
}

void Draw_GridCell(QPainter& Canvas, const QRect& Rect, const QString& Text, const CellStyle& Style, int stgPos,
                   bool Header)
{
    QRect r = Rect;
    r.setLeft(Rect.left() - stgPos);
    Canvas.fillRect(r, Style.brush);
    Canvas.setPen(Style.font);
    const Qt::Alignment h = Header ? Qt::AlignLeft : (Style.align & Qt::AlignHorizontal_Mask);
    if (Header)
        r.setLeft(r.left() + 1);
    Canvas.drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), Text);
}
