#pragma once
// The grids of the race card laid out as data: per column its header and width (below 1 hidden,
// the column keeps its data), per grid its column count and row heights. The special-registration
// mode hides or widens some columns; the past-runs grid and a few sub-tab columns follow the
// past-run layout gKakoMode.
#include <QList>
#include <QString>

class StringGrid;

enum class CardGrid {
    UmaList,  // runner grid
    Kako,     // past-runs grid
    Umaren,   // the four bet grids
    Umatan1,
    Umatan2,
    Renfuku,
    SubList1, // 血統
    SubList2, // 各成績
    SubList3, // 調教映像
    SubList4, // 馬主
    SubList5, // ﾏｲﾆﾝｸﾞ
    IdxList,  // 指数
    RList,    // result list
    Cancel,   // scratches and exclusions
    Change,   // jockey changes
};

struct GridColumn {
    QString header;
    int width = -1;
};

struct GridLayout {
    QList<GridColumn> cols; // one per column, in order
    int headerHeight = 0;   // row 0; 0 leaves it
    int rowHeight = 0;      // every other row; 0 leaves them
};

GridLayout Card_Grid_Layout(CardGrid Grid, bool Special, int KakoMode);
// Column count, headers (row 0), widths and the row heights of a layout.
void Apply_Grid_Layout(StringGrid& Grid, const GridLayout& Layout);
