/*
 * Works out how each cell of the sub grids, the index grid and the change lists is painted, then
 * paints it. Sub_Cell_Style starts from the grid's brush and the cell's own text and returns that
 * unchanged for the header row. Otherwise it applies Shared_Block_Style, takes the PC mark and the
 * win odds from the runner grid, aligns the cell by the grid's shape, and lets tabRules override
 * any of that for the tab. Draw_SubCell reads the finished style: it sets the font first, then
 * hands plain cells to Draw_GridCell and fills and draws picture or multi-line cells itself.
 */
#include "racecard/subtab_paint.h"

#include "app/globals.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/fonts.h"
#include "racecard/card_paint.h"
#include "racecard/subtabs.h"
#include "store/code_tables.h"

#include <QImage>
#include <QPainter>

namespace {

// Where a sub grid differs from the others in the shared rules.
struct SubGridShape {
    int odds; // the win-odds column, drawn from runner-grid column 16
    int last; // the best index, right-aligned
};

// The closing return is reached only for a value outside the enum; its last of 0 never matters,
// because column 0 is already centred by the ACol <= 3 rule.
SubGridShape shapeOf(SubGrid g)
{
    switch (g) {
    case SubGrid::Ketto: return {12, 28};
    case SubGrid::Joken: return {12, 20};
    case SubGrid::Chokyo: return {14, 22};
    case SubGrid::Banusi: return {15, 23};
    case SubGrid::Mining: return {12, 30};
    }
    return {12, 0};
}

// A name drawn black when the code beside it is a whole number above 0 (a stored master), red
// otherwise.
QColor codeColour(const QString& code)
{
    // Any text that is not a number gives 0, so it is drawn red, as is "0000"; "00123" reads as
    // 123 and is drawn black.
    return numfmt::strToInt64Def(code.trimmed(), 0) > 0 ? QColor(Qt::black) : QColor(Qt::red);
}

// Runs after the shared rules, so anything it sets wins. In Ketto, columns 21 and 24 take their
// colour from the code in the next column, and column 20 shows the picture named by column 23.
void tabRules(SubGrid g, const StringGridModel& Sub, const StringGridModel& Uma, int c, int r, SubCellStyle& s)
{
    switch (g) {
    case SubGrid::Ketto:
        if (c == 21 || c == 24)
            s.cell.font = codeColour(Sub.Cells(c + 1, r));
        else if (c == 20)
            s.picture = Fuku_Picture_Path(Sub.Cells(23, r).trimmed());
        else if (c == 27)
            s.cell.align = Qt::AlignRight;
        break;
    case SubGrid::Joken:
        if (c >= 13 && c <= 19) {
            const QColor brush = Joken_Cell_Brush(s.text, gRenRate, gFukRate);
            // An invalid colour means neither rate reached its threshold, so the shared brush
            // stays.
            if (brush.isValid())
                s.cell.brush = brush;
            s.cell.font = Qt::black;
            s.gothic = true;
            s.multiLine = true;
        }
        break;
    case SubGrid::Chokyo:
        if (c == 15 || c == 16) {
            // These two columns show runner-grid columns 18 and 19 in place of the sub grid's own
            // text.
            s.text = Uma.Cells(c == 15 ? 18 : 19, r).trimmed();
            s.cell.align = Qt::AlignHCenter;
        } else if (c == 7 || c == 19) {
            s.cell.align = Qt::AlignHCenter;
        } else if (c == 18) {
            s.cell.align = Qt::AlignRight;
        }
        break;
    case SubGrid::Banusi:
        if (c == 18)
            s.cell.font = codeColour(Sub.Cells(19, r));
        else if (c == 17)
            s.picture = Fuku_Picture_Path(Sub.Cells(20, r).trimmed());
        else if (c == 16)
            s.cell.align = Qt::AlignRight;
        break;
    case SubGrid::Mining:
        if (c == 13 || c == 15) {
            s.pointSize = 10;
            // Columns 13 and 15 are both coloured from column 15's text with '0' put in front of
            // it, so "3" is passed as "03".
            s.cell.brush = Cnv_Jyuni_Color(u'0' + Sub.Cells(15, r));
            s.cell.align = c == 13 ? Qt::AlignHCenter : Qt::AlignRight;
        } else if (c == 19) {
            // These three words are longer than a place number, so they get the smaller size 8.
            const bool word = s.text == u"取消" || s.text == u"除外" || s.text == u"中止";
            s.pointSize = word ? 8 : 10;
            s.cell.brush = Cnv_Jyuni_Color(u'0' + s.text);
            s.cell.align = Qt::AlignRight;
        } else if (c >= 31 && c <= 50) {
            // Bracketed texts use 9 point and all others 10.
            s.pointSize = s.text.startsWith(u'[') ? 9 : 10;
            s.cell.align = Qt::AlignHCenter;
        } else if (c == 51 || c == 52) {
            if (c == 51)
                s.pointSize = 11;
            s.cell.align = Qt::AlignHCenter;
        }
        break;
    }
}

} // namespace

SubCellStyle Sub_Cell_Style(SubGrid Grid, const StringGridModel& Sub, const StringGridModel& Uma, int ACol, int ARow,
                            CellStyle Base)
{
    SubCellStyle s;
    s.cell = Base;
    s.text = Sub.Cells(ACol, ARow);
    // Row 0 is the header and keeps its own text and the base brush.
    if (ARow < 1)
        return s;
    Shared_Block_Style(s.cell, Sub, ACol, ARow);
    const SubGridShape shape = shapeOf(Grid);
    // Column 2 takes runner-grid column 2, and the odds column takes runner-grid column 16.
    if (ACol == 2 || ACol == shape.odds)
        s.text = Uma.Cells(ACol == 2 ? 2 : 16, ARow).trimmed();
    // The odds test comes before the last-column test, so an odds column is always centred.
    if (ACol <= 3 || ACol == shape.odds)
        s.cell.align = Qt::AlignHCenter;
    else if (ACol == shape.last)
        s.cell.align = Qt::AlignRight;
    else
        s.cell.align = Qt::AlignLeft;
    tabRules(Grid, Sub, Uma, ACol, ARow, s);
    return s;
}

SubCellStyle Idx_Cell_Style(const StringGridModel& Idx, int SortCol, int ACol, int ARow, CellStyle Base)
{
    SubCellStyle s;
    s.cell = Base;
    s.text = Idx.Cells(ACol, ARow);
    if (ARow < 1)
        return s;
    Shared_Block_Style(s.cell, Idx, ACol, ARow);
    // A SortCol of 12 or below never tints, so the label and name columns cannot look sorted.
    const bool sorted = ACol > 12 && ACol == SortCol;
    if (sorted)
        s.cell.brush = sortedColumnTint();
    if (ACol <= 3 || ACol == 7 || ACol == 12) {
        s.cell.align = Qt::AlignHCenter;
    } else if (ACol >= 13 && ACol <= 30) {
        s.cell.align = Qt::AlignRight;
        s.gothic = true;
        s.pointSize = 12;
        // Bold applies only inside 13-30; a sorted column beyond 30 gets the tint but not bold.
        s.bold = sorted;
    } else if (ACol == 31 || ACol == 33 || ACol == 35 || ACol == 37) {
        s.cell.align = Qt::AlignRight;
    } else {
        s.cell.align = Qt::AlignLeft;
    }
    return s;
}

CellStyle Change_Cell_Style(bool ChangeList, int ACol, int ARow, CellStyle Base)
{
    if (ChangeList && ARow >= 1 && ACol == 4)
        Base.font = Qt::red;
    return Base;
}

void Draw_SubCell(QPainter& Canvas, const QRect& Rect, const SubCellStyle& Style, int stgPos, bool Header)
{
    // The font is set before the branch, so cells that go to Draw_GridCell also use the gothic
    // face, the point size and bold.
    QFont f = Canvas.font();
    if (Style.gothic)
        f.setFamily(kFontGothic);
    if (Style.pointSize > 0)
        f.setPointSize(Style.pointSize);
    f.setBold(Style.bold);
    Canvas.setFont(f);
    // Only a multi-line or picture cell outside the header row takes the custom path below.
    if (Header || (!Style.multiLine && Style.picture.isEmpty())) {
        Draw_GridCell(Canvas, Rect, Style.text, Style.cell, stgPos, Header);
        return;
    }
    QRect r = Rect;
    // The left edge is moved left by stgPos, and both the fill and the picture use this widened
    // rectangle.
    r.setLeft(Rect.left() - stgPos);
    Canvas.fillRect(r, Style.cell.brush);
    // A picture wins over multiLine. drawImage scales it to r, and an unreadable file leaves only
    // the fill.
    if (!Style.picture.isEmpty()) {
        const QImage img(Style.picture);
        if (!img.isNull())
            Canvas.drawImage(r, img);
        return;
    }
    Canvas.setPen(Style.cell.font);
    Draw_CellLines(Canvas, r, Style.text);
}
