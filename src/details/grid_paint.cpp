#include "details/grid_paint.h"

#include "platform/vclcolor.h"

#include <QPainter>

QColor sortedColumnTint()
{
    return vclColor(0xEEFFE0);
}

GridCellLook Grid_Cell_Look(const StringGrid& Grid, int ACol, GridDrawState State, int sortCol)
{
    GridCellLook l;
    const bool fixed = State & gdFixed;
    l.brush = Grid.palette().color(fixed ? QPalette::Button : QPalette::Base);
    if (!fixed && ACol == sortCol)
        l.brush = sortedColumnTint();
    return l;
}

void Draw_Grid_Cell(QPainter& Canvas, const QRect& Rect, const QString& Text, const GridCellLook& Look, int stgPos)
{
    // The grid hands over the cell itself, not the rectangle 4 pixels in that the offset's "+ 4"
    // was made for, so the left edge moves by the offset alone.
    QRect r = Rect;
    r.setLeft(Rect.left() - stgPos);
    Canvas.fillRect(r, Look.brush);
    Canvas.setPen(Look.font);
    const Qt::Alignment h = Look.align & Qt::AlignHorizontal_Mask;
    QRect text = r;
    if (h & Qt::AlignRight)
        text.setRight(text.right() - Look.indent);
    else if (!(h & Qt::AlignHCenter))
        text.setLeft(text.left() + Look.indent);
    Canvas.drawText(text, int(h | Qt::AlignVCenter | Qt::TextSingleLine), Text);
}
