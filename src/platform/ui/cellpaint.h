#pragma once
// The one cell rule of the race and detail windows' grids: the cell is filled with its brush from
// a left edge moved by the grid text offset, then its text is drawn on one line, vertically
// centred, in the cell's font colour and alignment, `indent` pixels in from its aligned edge. The
// data cells of a sorted column are tinted.
#include "platform/ui/stringgrid.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

struct CellStyle {
    QColor brush;
    QColor font = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
    int indent = 0; // pixels between the aligned edge and the text (left or right alignment)
    bool fit = false; // a text wider than the cell is drawn in a font small enough to fit it
};

// The tint of the sorted column's data cells ($EEFFE0).
QColor sortedColumnTint();

// The brush of a cell before a window changes it: the grid's fixed colour for fixed cells, else
// the grid's colour, or the tint when ACol is the grid's sorted column (SortCol, -1 for none);
// black text, left-aligned.
CellStyle gridCellStyle(const StringGrid& Grid, GridDrawState State, int ACol = -1, int SortCol = -1);

// Paints one cell. stgPos is the grid text offset of the settings (-5..5, plus moves left): the
// platform grid handed its draw-cell events the cell 4 pixels in, which the offset's "+ 4" undid,
// so here the left edge moves by stgPos alone. A header cell's text starts one pixel further
// right and ignores the alignment.
// With Style.fit a text wider than the cell is drawn smaller, whole.
void Draw_GridCell(QPainter& Canvas, const QRect& Rect, const QString& Text, const CellStyle& Style, int stgPos,
                   bool Header = false);

// Draws a cell text of several lines (broken at CR LF or LF only, never wrapped) from the top
// left of Rect, one line every font pixel height, as the fixed-pitch fonts the rows were sized
// for step them: the substituted fonts' own line spacing is half as much again and would push
// the second line of a two-line cell out of its row.
void Draw_CellLines(QPainter& Canvas, const QRect& Rect, const QString& Text);
