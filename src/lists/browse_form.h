#pragma once
// What the browse windows share: their fixed values (caption, menu command, place, size, first
// run, sort holder, stop control, closing rules), the hidden sort labels, the double-click
// dispatch between a header sort and a row's open action, a caption change that renames the
// window-menu entry, and the painting of their cells.
#include "details/detail_form.h"
#include "details/sort_state.h"
#include "platform/ui/stringgrid.h"

#include <QPoint>

#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;

// Where a browse window keeps its sort state (L, D, C as in SortHolder; Labels: the trainer
// list's heading labels).
enum class BrowseSortHolder { L, D, C, Labels };

struct BrowseValues {
    const char* className;   // "TfrGrcList"
    const char* formName;    // "frGrcList", the window's name
    const char16_t* caption; // the caption on creation
    const char* menuItem;    // the menu command's name; null for the gated offspring search
    int top, left;           // placement
    int height, width;       // outer size
    bool runOnCreate;        // the first run happens while the window is created
    BrowseSortHolder sort;
    const char* stopControl; // the stop button's name; null for none
    bool emptyGridOnClose;   // the close empties the grid's cells
    bool unlockOnClose;      // the close enables every window and menu again
    int firstSortCol;        // a header double-click sorts from this column on
};

// The values of the fourteen browse windows.
const std::vector<BrowseValues>& browseWindowValues();
// The values of one class; null for a class that is no browse window.
const BrowseValues* browseValues(const QString& className);

// What a double-click on a browse grid does, from the cell under the mouse (MouseToCell; -1 when
// on no cell) and the grid's fixed rows.
enum class GridClickTarget { Nothing, DataCell, Header };
GridClickTarget Browse_Click_Target(int ACol, int ARow, int FixedRows, int FirstSortCol);

// Per-column painting of a browse grid's data cells.
struct BrowseCellLook {
    Qt::Alignment align = Qt::AlignLeft;
    int indent = 0;
    int pointSize = 0; // 0: the grid's font
};

// A column of a browse grid: its header text and width (-1 hides it).
struct BrowseColumn {
    const char16_t* header;
    int width;
};

class TBrowseForm : public TDetailForm {
    Q_OBJECT
public:
    const BrowseValues& values() const { return m_values; }

    // Hidden labels holding the sort state (holders L and D).
    QLabel* lbl_ClNum = nullptr;
    QLabel* lbl_SrtAsc = nullptr;

    // The sort state the window shows (its labels, or its pair for holder C).
    GridSort sortState() const;
    void setSortState(GridSort s);

    // A caption that names the window's query: the caption and the window-menu entry of this
    // window's number.
    void Set_Browse_Caption(const QString& caption);

    // The double-click on the grid at a viewport point: the header sort of a header cell, the
    // open action of a data cell, nothing elsewhere.
    virtual void gridDblClickAt(const QPoint& viewportPos);

    StringGrid* browseGrid() const { return m_grid; }

protected:
    // classPair: the class's working sort pair of holder L, which outlives the window; null for
    // holder C, whose pair is the window's own.
    TBrowseForm(QWidget* owner, const BrowseValues& values, GridSort* classPair);

    // Creation, first steps: the window number, the caption, place and size.
    void createFrame();
    // The client area, in the windows' font.
    QWidget* makeClient();
    // The year list with its label "年" at the top left of the client area.
    QComboBox* makeYearBox(QWidget* client);
    // The grid the frame serves: double-clicks (through the last mouse-down point), its closing
    // rule, its painting (headers indented by headerIndent, data cells by look).
    void attachGrid(StringGrid* grid, int headerIndent, BrowseCellLook (*look)(int col));
    // The grid's columns: one fixed header row headerHeight high, no fixed column, one empty row.
    void setColumns(const BrowseColumn* columns, int count, int headerHeight);
    // The sort state's holder.
    SortHolder sortHolder() const;

    // A key pressed in a number list: Enter moves the focus on, digits, backspace and tab pass,
    // any other character is dropped. Whether the key is eaten.
    bool digitListKey(QKeyEvent* key);

    // The header sort of a column and the open action of a data cell.
    virtual void Srt_HeaderCol(int Col) = 0;
    virtual void openCell(int ACol, int ARow) = 0;

private:
    BrowseValues m_values;
    GridSort m_ownPair;
    GridSort* m_classPair;
    StringGrid* m_grid = nullptr;
    QPoint m_pressAt;
};

// Paints one cell the browse way: the grid's font (or the point size asked for), fixed or grid
// colour, the sorted column's data cells tinted, the left edge moved by the grid offset, the
// header left-aligned with headerIndent, data cells by `look`.
void Paint_Browse_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State, QPainter& Canvas,
                       int SortCol, int HeaderIndent, const BrowseCellLook& Look);
