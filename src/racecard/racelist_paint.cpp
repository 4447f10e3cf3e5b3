/*
 * Decides the colour, font, alignment and indent of each cell of the race and special-registration
 * grids as plain values, so painting and tests share one decision. Draw_ListCell then passes that
 * style, with the global text offset, to the shared grid painter.
 */
#include "racecard/racelist_paint.h"

#include "app/globals.h"
#include "platform/stringgrid_model.h"
#include "platform/vclcolor.h"
#include "store/text_helpers.h"

namespace {

// Column 8 holds no earlier track: an unset code ("??") and distance ("0000").
bool noEarlierTrack(const QString& Before)
{
    const QByteArray b = Cnv_Uni_SJIS(Before);
    return b.left(2) == "??" && b.mid(2, 4) == "0000";
}

} // namespace

ListCellStyle RcList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base)
{
    ListCellStyle s{Base, false};
    // Header cells keep the base style and get only the one-pixel indent.
    if (ARow < 1) {
        s.onePixelIn = true;
        return s;
    }
    const QString status = Grid.Cells(0, ARow);
    if (ACol <= 3) {
        if (status == u"1")
            s.style.brush = vclColor(0x3AEAE0);
        else if (!status.isEmpty() && status != u"6" && status != u"7" && status != u"9" && status != u"A")
            s.style.brush = vclColor(0xC6EE76);
    }
    auto cell = [&](int c) { return Grid.Cells(c, ARow).trimmed(); };
    // Column 4 turns red when column 5 holds a different, real earlier post time; an empty value
    // or "--:--" there means there is nothing to compare.
    if (ACol == 4 && cell(4) != cell(5) && !cell(5).isEmpty() && cell(5) != u"--:--")
        s.style.font = Qt::red;
    if (ACol == 7 && cell(7) != cell(8) && !noEarlierTrack(cell(8)))
        s.style.font = Qt::red;
    // Every cell that is not centred is drawn one pixel in, except column 4, which keeps its base
    // alignment without the indent.
    if (ACol >= 9 || (ACol == 4 && cell(4).contains(QStringLiteral("中止"))))
        s.style.align = Qt::AlignHCenter;
    else
        s.onePixelIn = ACol != 4;
    return s;
}

ListCellStyle TkList_Cell_Style(int ACol, int ARow, CellStyle Base)
{
    ListCellStyle s{Base, false};
    if (ACol == 9 || (ARow >= 1 && ACol == 8))
        s.style.align = Qt::AlignHCenter;
    else
        s.onePixelIn = true;
    return s;
}

void Draw_ListCell(QPainter& Canvas, const QRect& Rect, const QString& Text, const ListCellStyle& Style)
{
    // Draw_GridCell draws a header's text left-aligned one pixel in, whatever the alignment.
    Draw_GridCell(Canvas, Rect, Text, Style.style, gStgPos, Style.onePixelIn);
}
