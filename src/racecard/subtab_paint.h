#pragma once
// How the sub grids, the index grid and the change lists of the race card paint their cells, as
// styles that tests read without painting.
#include "platform/ui/cellpaint.h"

class StringGridModel;

enum class SubGrid {
    Ketto,  // 血統
    Joken,  // 各成績
    Chokyo, // 調教映像
    Banusi, // 馬主
    Mining, // ﾏｲﾆﾝｸﾞ
};

struct SubCellStyle {
    CellStyle cell;
    QString text;          // what the cell shows: its own text, or a runner-grid cell
    int pointSize = 0;     // 0 keeps the grid's font size
    bool bold = false;
    bool gothic = false;   // the fixed-pitch "ＭＳ ゴシック"
    bool multiLine = false; // drawn from the top left with its line breaks
    QString picture;       // a bitmap stretched over the cell (silks)
};

// A cell of a sub grid, from the grid's brush for the cell (`Base`): the shared rules (frame colour,
// changed weight and jockey in red, the PC mark and win odds drawn from the runner grid, the
// index column right-aligned) and each tab's own. The condition cells colour by gRenRate and
// gFukRate.
SubCellStyle Sub_Cell_Style(SubGrid Grid, const StringGridModel& Sub, const StringGridModel& Uma, int ACol, int ARow,
                            CellStyle Base);

// A cell of the index grid: SortCol (lbl_SrCol) above 12 gets the background $EEFFE0 and, among the
// figure columns 13-30, bold type.
SubCellStyle Idx_Cell_Style(const StringGridModel& Idx, int SortCol, int ACol, int ARow, CellStyle Base);

// A cell of the change lists: the new jockey (column 4 of stgChange) in red.
CellStyle Change_Cell_Style(bool ChangeList, int ACol, int ARow, CellStyle Base);

// Paints a styled cell: fill from the left edge moved by stgPos, then the text or the picture. A
// picture that cannot be read leaves the cell filled only.
void Draw_SubCell(QPainter& Canvas, const QRect& Rect, const SubCellStyle& Style, int stgPos, bool Header);
