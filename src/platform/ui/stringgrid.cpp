/*
 * A scroll area paints a grid of strings held by a StringGridModel. The fixed rows and columns
 * stay at the top and left, and m_topRow and m_leftCol name the first scrolling row and column
 * shown. shownSpans() recomputes the layout on each call; painting, hit testing, CellRect() and
 * scrolling into view all read it. The scroll bars mirror the top-left cell less the fixed counts,
 * and m_syncingBars keeps the two from feeding back into each other. Every move of the current
 * cell goes through setCurrentCell(), which asks OnSelectCell, scrolls the cell into view and
 * emits CurrentCellChanged.
 */
#include "platform/ui/stringgrid.h"

#include "platform/ui/fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent), m_model(new StringGridModel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // A model reset can change the counts, so the positions are clamped again; data and layout
    // changes only repaint.
    connect(m_model, &QAbstractItemModel::modelReset, this, &StringGrid::modelReshaped);
    connect(m_model, &QAbstractItemModel::layoutChanged, viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    // The scroll bar ranges are computed again before repainting, because a header change can
    // alter the sizes they depend on.
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] {
        updateScrollBars();
        viewport()->update();
    });
    modelReshaped();
}

void StringGrid::modelReshaped()
{
    // Existing rows keep their heights, new rows get DefaultRowHeight, and rows past the end are
    // dropped.
    m_rowHeights.resize(RowCount(), DefaultRowHeight);
    const int rows = RowCount(), cols = ColCount();
    // Positions are clamped to the fixed count up to the last index. For example, 10 rows with 1
    // fixed turn row 15 into 9. With no scrolling rows, the position stays at FixedRows.
    m_row = qBound(FixedRows(), m_row, qMax(rows - 1, FixedRows()));
    m_col = qBound(FixedCols(), m_col, qMax(cols - 1, FixedCols()));
    moveTopLeft(qBound(FixedRows(), m_topRow, qMax(rows - 1, FixedRows())),
                qBound(FixedCols(), m_leftCol, qMax(cols - 1, FixedCols())));
}

void StringGrid::moveTopLeft(int topRow, int leftCol)
{
    // The scroll bars and the repaint always follow, but TopLeftChanged is emitted only for a real
    // move.
    const bool moved = topRow != m_topRow || leftCol != m_leftCol;
    m_topRow = topRow;
    m_leftCol = leftCol;
    updateScrollBars();
    viewport()->update();
    if (moved)
        emit TopLeftChanged();
}

void StringGrid::setFixedCols(int n)
{
    // The scrolling part and the current cell start right after the fixed columns again.
    m_model->setFixedCols(n);
    m_col = FixedCols();
    m_leftCol = FixedCols();
    modelReshaped();
}

void StringGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    // The current row and the first shown row restart right after the fixed rows.
    m_row = FixedRows();
    m_topRow = FixedRows();
    modelReshaped();
}

int StringGrid::RowHeights(int ARow) const
{
    // An index out of range reads as height 0, which shownSpans() treats as hidden.
    return ARow >= 0 && ARow < m_rowHeights.size() ? m_rowHeights[ARow] : 0;
}

void StringGrid::setRowHeights(int ARow, int Height)
{
    if (ARow < 0 || ARow >= m_rowHeights.size())
        return;
    m_rowHeights[ARow] = Height;
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    viewport()->update();
}

void StringGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

int StringGrid::extent(bool cols, int i) const
{
    return cols ? ColWidths(i) : RowHeights(i);
}

int StringGrid::count(bool cols) const
{
    return cols ? ColCount() : RowCount();
}

int StringGrid::fixedCount(bool cols) const
{
    return cols ? FixedCols() : FixedRows();
}

QList<StringGrid::Span> StringGrid::shownSpans(bool cols) const
{
    QList<Span> out;
    const int limit = cols ? viewport()->width() : viewport()->height();
    const int first = cols ? m_leftCol : m_topRow;
    int pos = 0;
    auto add = [&](int i) {
        const int size = extent(cols, i);
        // An index of size 0 or less takes no space and gets no grid line.
        if (size < 1)
            return;
        out.append({i, pos, size});
        pos += size + GridLineWidth;
    };
    // The fixed indices are always listed, even when they overflow the viewport.
    for (int i = 0; i < fixedCount(cols); ++i)
        add(i);
    // A scrolling index is added while its start lies inside the viewport, so the last one may be
    // cut off. For example, with a 100-pixel view, one fixed column 20 wide and columns 30 wide,
    // columns start at 21, 52 and 83, and the next one would start at 114.
    for (int i = first; i < count(cols) && pos < limit; ++i)
        add(i);
    return out;
}

int StringGrid::lastFirst(bool cols) const
{
    int avail = cols ? viewport()->width() : viewport()->height();
    for (int i = 0; i < fixedCount(cols); ++i)
        if (extent(cols, i) >= 1)
            avail -= extent(cols, i) + GridLineWidth;
    int first = count(cols) - 1;
    int used = 0;
    // Walks back from the last index, counting the indices that fit wholly in the space left after
    // the fixed ones. The used > 0 test lets the last index count even when it is wider than that
    // space. For example, with 79 pixels and sizes of 30, two fit (31, then 62), and a third would
    // need 92.
    for (int i = count(cols) - 1; i >= fixedCount(cols); --i) {
        const int size = extent(cols, i);
        if (size < 1)
            continue;
        if (used + size > avail && used > 0)
            break;
        used += size + GridLineWidth;
        first = i;
    }
    // With no scrolling indices the walk leaves first at count - 1, which can be below the fixed
    // count.
    return qMax(first, fixedCount(cols));
}

void StringGrid::updateScrollBars()
{
    // Changing a bar's range or value makes the scroll area call scrollContentsBy(); the flag
    // stops that call from moving the grid again.
    m_syncingBars = true;
    // A bar value of 0 means the first scrolling row is at the top; the maximum puts the last row
    // at the bottom.
    verticalScrollBar()->setRange(0, lastFirst(false) - FixedRows());
    // The page is the shown scrolling rows less one, and at least 1. For example, 12 shown spans
    // with 1 fixed row give a page of 10.
    verticalScrollBar()->setPageStep(qMax(1, int(shownSpans(false).size()) - FixedRows() - 1));
    verticalScrollBar()->setValue(m_topRow - FixedRows());
    horizontalScrollBar()->setRange(0, lastFirst(true) - FixedCols());
    horizontalScrollBar()->setPageStep(qMax(1, int(shownSpans(true).size()) - FixedCols() - 1));
    horizontalScrollBar()->setValue(m_leftCol - FixedCols());
    m_syncingBars = false;
}

void StringGrid::scrollContentsBy(int, int)
{
    if (m_syncingBars)
        return;
    // The bar value plus the fixed count gives the first shown index.
    moveTopLeft(FixedRows() + verticalScrollBar()->value(), FixedCols() + horizontalScrollBar()->value());
}

void StringGrid::setTopRow(int ARow)
{
    // Clamping to lastFirst() keeps the grid from scrolling past the point where the last row is
    // at the bottom.
    moveTopLeft(qBound(FixedRows(), ARow, lastFirst(false)), m_leftCol);
}

void StringGrid::setLeftCol(int ACol)
{
    moveTopLeft(m_topRow, qBound(FixedCols(), ACol, lastFirst(true)));
}

void StringGrid::resizeEvent(QResizeEvent* e)
{
    // A grid scrolled to its end stays filled when it grows (as one scrolled before it was shown).
    QAbstractScrollArea::resizeEvent(e);
    moveTopLeft(qMin(m_topRow, lastFirst(false)), qMin(m_leftCol, lastFirst(true)));
}

QRect StringGrid::CellRect(int ACol, int ARow) const
{
    auto find = [](const QList<Span>& spans, int i) -> const Span* {
        for (const Span& s : spans)
            if (s.index == i)
                return &s;
        return nullptr;
    };
    const QList<Span> cols = shownSpans(true), rows = shownSpans(false);
    const Span* c = find(cols, ACol);
    const Span* r = find(rows, ARow);
    // A cell that is not laid out, whether scrolled away or of size 0, gives an empty QRect.
    if (!c || !r)
        return QRect();
    return QRect(c->pos, r->pos, c->size, r->size);
}

void StringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    auto at = [](const QList<Span>& spans, int p) {
        for (const Span& s : spans)
            if (p >= s.pos && p < s.pos + s.size + GridLineWidth)
                return s.index;
        return -1;
    };
    ACol = at(shownSpans(true), X);
    ARow = at(shownSpans(false), Y);
    // If either coordinate hits no cell, both results are -1.
    if (ACol < 0 || ARow < 0)
        ACol = ARow = -1;
}

bool StringGrid::isSelected(int ACol, int ARow) const
{
    // Only cells of the current row outside the fixed part can be selected; row select marks the
    // whole row.
    if (ARow != m_row || ARow < FixedRows() || ACol < FixedCols())
        return false;
    return m_rowSelect || ACol == m_col;
}

void StringGrid::setCurrentCell(int ACol, int ARow)
{
    // Fixed or out-of-range cells are ignored, and so is the current cell, which gets no callback
    // and no signal.
    if (ACol < FixedCols() || ACol >= ColCount() || ARow < FixedRows() || ARow >= RowCount())
        return;
    if (ACol == m_col && ARow == m_row)
        return;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    // OnSelectCell can refuse the move by clearing canSelect; the cell then stays where it was.
    if (!canSelect)
        return;
    m_col = ACol;
    m_row = ARow;
    ensureVisible(ACol, ARow);
    viewport()->update();
    emit CurrentCellChanged();
}

void StringGrid::ensureVisible(int ACol, int ARow)
{
    // Scrolls one cell at a time until the cell is wholly in view or the end is reached.
    auto inView = [this](bool cols, int i) {
        const int limit = cols ? viewport()->width() : viewport()->height();
        for (const Span& s : shownSpans(cols))
            if (s.index == i)
                return s.pos + s.size <= limit;
        return false;
    };
    // A cell above the shown part becomes the first row shown.
    if (ARow < m_topRow)
        setTopRow(ARow);
    // Each step raises m_topRow by one, and the loop ends no later than lastFirst(), so it always
    // ends.
    while (m_topRow < ARow && m_topRow < lastFirst(false) && !inView(false, ARow))
        setTopRow(m_topRow + 1);
    if (ACol < m_leftCol)
        setLeftCol(ACol);
    while (m_leftCol < ACol && m_leftCol < lastFirst(true) && !inView(true, ACol))
        setLeftCol(m_leftCol + 1);
}

void StringGrid::drawDefault(int ACol, int ARow, const QRect& r, GridDrawState state, QPainter& p) const
{
    const QPalette& pal = palette();
    QColor back = pal.color(QPalette::Base), fore = pal.color(QPalette::Text);
    // Fixed colours win over selected ones.
    if (state & gdFixed) {
        back = pal.color(QPalette::Button);
        fore = pal.color(QPalette::ButtonText);
    } else if (state & gdSelected) {
        back = pal.color(QPalette::Highlight);
        fore = pal.color(QPalette::HighlightedText);
    }
    p.fillRect(r, back);
    p.setPen(fore);
    // The 2-pixel inset keeps the text off the left line; drawLayoutText() gives digits in the
    // proportional face the widths the layouts use.
    drawLayoutText(p, r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Cells(ACol, ARow));
}

void StringGrid::paintCell(QPainter& p, int ACol, int ARow, const QRect& rect)
{
    GridDrawState state;
    if (ARow < FixedRows() || ACol < FixedCols())
        state |= gdFixed;
    if (isSelected(ACol, ARow))
        state |= gdSelected;
    if (ACol == m_col && ARow == m_row && hasFocus())
        state |= gdFocused;
    // Saving and restoring keeps the clip, pen and font set while drawing one cell from reaching
    // the next.
    p.save();
    p.setClipRect(rect);
    // The default drawing comes first, so OnDrawCell can draw over it; with default drawing off,
    // the callback alone paints the cell.
    if (m_defaultDrawing)
        drawDefault(ACol, ARow, rect, state, p);
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, rect, state, p);
    p.restore();
}

void StringGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(font());
    // The Window colour fills whatever lies beyond the last cell.
    p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    const QList<Span> cols = shownSpans(true), rows = shownSpans(false);
    const QColor line = palette().color(QPalette::Mid);
    for (const Span& r : rows) {
        for (const Span& c : cols) {
            const QRect rect(c.pos, r.pos, c.size, r.size);
            paintCell(p, c.index, r.index, rect);
            // The vertical line is one line width taller than the cell, so it meets the horizontal
            // line below it.
            p.fillRect(QRect(rect.right() + 1, rect.top(), GridLineWidth, rect.height() + GridLineWidth), line);
        }
        if (!cols.isEmpty()) {
            const int right = cols.last().pos + cols.last().size + GridLineWidth;
            // The row's bottom line runs from the left edge to the right line of the last shown
            // column.
            p.fillRect(QRect(0, r.pos + r.size, right, GridLineWidth), line);
        }
    }
}

void StringGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // MouseDown is emitted for every button, before the current cell changes.
    emit MouseDown(e->button(), e->modifiers(), pos.x(), pos.y());
    if (e->button() != Qt::LeftButton)
        return;
    int c, r;
    MouseToCell(pos.x(), pos.y(), c, r);
    // A press outside every cell leaves the current cell alone.
    if (c >= 0)
        setCurrentCell(c, r);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* e)
{
    // Click is emitted only when the release happens inside the viewport.
    if (e->button() == Qt::LeftButton && viewport()->rect().contains(e->position().toPoint()))
        emit Click();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void StringGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    emit MouseMove(e->modifiers(), pos.x(), pos.y());
}

void StringGrid::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (OnKeyDown) {
        // A handler that sets key to 0 consumes the key; a handler that changes it makes the grid
        // act on the new key.
        OnKeyDown(this, key, e->modifiers());
        if (key == 0)
            return;
    }
    // This is the same page as the vertical scroll bar's page step.
    const int page = qMax(1, int(shownSpans(false).size()) - FixedRows() - 1);
    int c = m_col, r = m_row;
    switch (key) {
    // A step off the grid, or into the fixed part, is dropped by setCurrentCell(). For example, Up
    // on the first scrolling row leaves the cell where it is.
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_PageUp: r = qMax(FixedRows(), r - page); break;
    case Qt::Key_PageDown: r = qMin(RowCount() - 1, r + page); break;
    // Home and End move only the row and keep the column.
    case Qt::Key_Home: r = FixedRows(); break;
    case Qt::Key_End: r = RowCount() - 1; break;
    // Every other key goes to the base class, and the current cell is left alone.
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    setCurrentCell(c, r);
}
