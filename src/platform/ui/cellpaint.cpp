/*
 * Paints grid cells. gridCellStyle gives a cell its starting colours. Draw_GridCell fills the cell
 * and writes one line through drawLayoutText, shrinking the font when Style.fit asks for it.
 * Draw_CellLines writes several lines at a fixed step.
 */
#include "platform/ui/cellpaint.h"

#include "platform/ui/fonts.h"
#include "platform/vclcolor.h"

#include <QFontInfo>
#include <QPainter>

QColor sortedColumnTint()
{
    return vclColor(0xEEFFE0);
}

CellStyle gridCellStyle(const StringGrid& Grid, GridDrawState State, int ACol, int SortCol)
{
    CellStyle s;
    const bool fixed = State & gdFixed;
    // Only non-fixed cells of the sorted column take the tint.
    s.brush = Grid.palette().color(fixed ? QPalette::Button : QPalette::Base);
    if (!fixed && SortCol >= 0 && ACol == SortCol)
        s.brush = sortedColumnTint();
    return s;
}

void Draw_GridCell(QPainter& Canvas, const QRect& Rect, const QString& Text, const CellStyle& Style, int stgPos,
                   bool Header)
{
    QRect r = Rect;
    // Only the left edge moves: with stgPos 3 the fill starts 3 pixels left of Rect, and a
    // negative offset narrows it.
    r.setLeft(Rect.left() - stgPos);
    Canvas.fillRect(r, Style.brush);
    Canvas.setPen(Style.font);
    const Qt::Alignment h = Header ? Qt::AlignLeft : (Style.align & Qt::AlignHorizontal_Mask);
    if (Header)
        r.setLeft(r.left() + 1);
    // Centred text takes no indent.
    if (h & Qt::AlignRight)
        r.setRight(r.right() - Style.indent);
    else if (!(h & Qt::AlignHCenter))
        r.setLeft(r.left() + Style.indent);
    const int flags = int(h | Qt::AlignVCenter | Qt::TextSingleLine);
    const QFont font = Canvas.font();
    const qreal room = r.width();
    const qreal wide = Style.fit ? QFontMetricsF(font, Canvas.device()).horizontalAdvance(Text) : 0;
    // Without fit, wide is 0 and the text is drawn as it is. A room of zero or less also skips the
    // shrinking, whose ratio would give no usable size.
    if (wide <= room || room <= 0) {
        drawLayoutText(Canvas, r, flags, Text);
        return;
    }
    // A mark of two characters in a column sized for one.
    QFont smaller = font;
    // Example: a 12-pixel font whose text is 20 pixels wide in a 14-pixel room becomes int(12 × 14
    // / 20) = 8 pixels, never less than 1. The painter's font is put back afterwards, so the next
    // cell is unaffected.
    if (font.pixelSize() > 0)
        smaller.setPixelSize(qMax(1, int(font.pixelSize() * room / wide)));
    else
        smaller.setPointSizeF(font.pointSizeF() * room / wide);
    Canvas.setFont(smaller);
    drawLayoutText(Canvas, r, flags, Text);
    Canvas.setFont(font);
}

void Draw_CellLines(QPainter& Canvas, const QRect& Rect, const QString& Text)
{
    const QFontInfo info(Canvas.font());
    const int step = qMax(1, info.pixelSize());
    // The first baseline lies where those fonts put it, 0.86 em below the top.
    int baseline = Rect.top() + step * 86 / 100;
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Canvas.save();
    // save and restore undo the clip, so lines running below Rect are cut off for this cell only.
    Canvas.setClipRect(Rect, Qt::IntersectClip);
    for (const QString& line : text.split(u'\n')) {
        Canvas.drawText(QPoint(Rect.left(), baseline), line);
        baseline += step;
    }
    Canvas.restore();
}
