#include "platform/ui/cellpaint.h"

#include "platform/vclcolor.h"

#include <QPainter>

QColor sortedColumnTint()
{
    return vclColor(0xEEFFE0);
}

CellStyle gridCellStyle(const StringGrid& Grid, GridDrawState State, int ACol, int SortCol)
{
    CellStyle s;
    const bool fixed = State & gdFixed;
    s.brush = Grid.palette().color(fixed ? QPalette::Button : QPalette::Base);
    if (!fixed && SortCol >= 0 && ACol == SortCol)
        s.brush = sortedColumnTint();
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
    if (h & Qt::AlignRight)
        r.setRight(r.right() - Style.indent);
    else if (!(h & Qt::AlignHCenter))
        r.setLeft(r.left() + Style.indent);
    Canvas.drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), Text);
}
