#pragma once
// The string grid of the windows: a view that paints the cells of a StringGridModel the way the
// windows expect. Fixed rows stay at the top and fixed columns at the left while the rest
// scrolls by whole cells; a column whose width is below 1 is hidden but keeps its data; every
// row has its own height. A draw-cell event can paint each cell itself.
#include "platform/stringgrid_model.h"

#include <QAbstractScrollArea>
#include <QList>

#include <functional>

class QPainter;

// State of a cell being drawn.
enum GridDrawFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(GridDrawState, GridDrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)

class StringGrid;
using TDrawCellEvent = std::function<void(StringGrid* Sender, int ACol, int ARow, const QRect& Rect,
                                          GridDrawState State, QPainter& Canvas)>;
using TSelectCellEvent = std::function<void(StringGrid* Sender, int ACol, int ARow, bool& CanSelect)>;
// A key pressed in the grid, before the grid acts on it; setting Key to 0 takes the key away.
using TKeyEvent = std::function<void(StringGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 24;
    static constexpr int GridLineWidth = 1;

    explicit StringGrid(QWidget* parent = nullptr);

    // The cells; tests and window logic read and fill them here.
    StringGridModel& model() { return *m_model; }
    const StringGridModel& model() const { return *m_model; }

    QString Cells(int ACol, int ARow) const { return m_model->Cells(ACol, ARow); }
    void setCells(int ACol, int ARow, const QString& Text) { m_model->setCells(ACol, ARow, Text); }
    int ColCount() const { return m_model->ColCount(); }
    int RowCount() const { return m_model->RowCount(); }
    void setColCount(int n) { m_model->setColCount(n); }
    void setRowCount(int n) { m_model->setRowCount(n); }
    int FixedCols() const { return m_model->FixedCols(); }
    int FixedRows() const { return m_model->FixedRows(); }
    void setFixedCols(int n);
    void setFixedRows(int n);
    int ColWidths(int ACol) const { return m_model->ColWidths(ACol); }
    void setColWidths(int ACol, int Width) { m_model->setColWidths(ACol, Width); }
    // Row heights; a new row gets DefaultRowHeight. A height below 1 hides the row.
    int RowHeights(int ARow) const;
    void setRowHeights(int ARow, int Height);

    // The current cell. Row and Col start at the first cell outside the fixed ones.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Makes (ACol, ARow) the current cell when it is a cell outside the fixed ones and the
    // select-cell event allows it; scrolls it into view.
    void setCurrentCell(int ACol, int ARow);
    void setRow(int ARow) { setCurrentCell(m_col, ARow); }
    void setCol(int ACol) { setCurrentCell(ACol, m_row); }
    // Whole rows are selected (the current row's non-fixed cells) instead of the current cell.
    bool RowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);

    // The first scrolling row and column shown.
    int TopRow() const { return m_topRow; }
    int LeftCol() const { return m_leftCol; }
    void setTopRow(int ARow);
    void setLeftCol(int ACol);

    // The rectangle of a cell in viewport coordinates, without its grid lines; empty when the
    // cell is hidden or scrolled out of view.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; -1 and -1 when the point is on no cell.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // With DefaultDrawing on (the default) the grid paints each cell (fill, text) before the
    // draw-cell event; with it off only the event paints.
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on);
    TDrawCellEvent OnDrawCell;
    // Paints one cell into rect, clipped to it, as a paint of the grid does: the default drawing
    // when on, then the draw-cell event. The painter carries the grid's font.
    void paintCell(QPainter& p, int ACol, int ARow, const QRect& rect);
    TSelectCellEvent OnSelectCell;
    TKeyEvent OnKeyDown;

signals:
    void Click();
    void DblClick();
    // Any mouse press in the grid, in viewport coordinates, before the selection moves.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The current cell changed.
    void CurrentCellChanged();
    // TopRow or LeftCol changed, whatever moved them.
    void TopLeftChanged();
    // The mouse moved over the grid (viewport coordinates), with or without a button held.
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // One direction of the grid: columns (widths from the model) or rows (own heights).
    struct Span {
        int index;
        int pos;
        int size;
    };
    int extent(bool cols, int i) const;
    int count(bool cols) const;
    int fixedCount(bool cols) const;
    // The shown columns or rows in screen order with their positions and sizes.
    QList<Span> shownSpans(bool cols) const;
    // The largest first scrolling index that still fills the view.
    int lastFirst(bool cols) const;
    void modelReshaped();
    void updateScrollBars();
    void drawDefault(int ACol, int ARow, const QRect& r, GridDrawState state, QPainter& p) const;
    bool isSelected(int ACol, int ARow) const;
    void ensureVisible(int ACol, int ARow);
    // Sets the first scrolling row and column and signals when either moved.
    void moveTopLeft(int topRow, int leftCol);

    StringGridModel* m_model;
    QList<int> m_rowHeights;
    int m_row = 1;
    int m_col = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    bool m_rowSelect = false;
    bool m_defaultDrawing = true;
    bool m_syncingBars = false;
};
