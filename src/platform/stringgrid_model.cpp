/*
 * Keeps the cells as a list of rows, each holding a text and an object per column, with a width
 * per column and the fixed counts beside them. Shape changes (column, row and fixed counts) reset
 * the model so views rebuild; cell and width writes announce only what changed; row reorders
 * announce a layout change. Every accessor checks bounds, so reads outside the grid give empty
 * values.
 */
#include "platform/stringgrid_model.h"

#include <QtGlobal>

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The defaults of a new grid: five columns and five rows, one of each fixed.
    m_colWidths.fill(DefaultColWidth, m_colCount);
    // emptyRow reads m_colCount, already 5 from its initializer, so each row gets five cells.
    m_rows.fill(emptyRow(), 5);
}

StringGridModel::Row StringGridModel::emptyRow() const
{
    Row r;
    r.cells.resize(m_colCount);
    r.objects.resize(m_colCount);
    return r;
}

void StringGridModel::setColCount(int n)
{
    n = qMax(n, 0);
    if (n == m_colCount)
        return;
    beginResetModel();
    m_colCount = n;
    for (Row& r : m_rows) {
        r.cells.resize(n);
        r.objects.resize(n);
    }
    m_colWidths.resize(n, DefaultColWidth);
    // Keeps one column outside the fixed part: with n = 3 and two fixed, two stay; with n = 1
    // none; qMax keeps n = 0 from giving -1.
    m_fixedCols = qMin(m_fixedCols, qMax(n - 1, 0));
    endResetModel();
}

void StringGridModel::setRowCount(int n)
{
    n = qMax(n, 0);
    if (n == RowCount())
        return;
    beginResetModel();
    // New rows copy emptyRow, sized to the current column count, so every row has one cell per
    // column.
    m_rows.resize(n, emptyRow());
    m_fixedRows = qMin(m_fixedRows, qMax(n - 1, 0));
    endResetModel();
}

void StringGridModel::setFixedCols(int n)
{
    // Views learn of the new fixed part as of a new shape.
    beginResetModel();
    m_fixedCols = qBound(0, n, qMax(m_colCount - 1, 0));
    endResetModel();
}

void StringGridModel::setFixedRows(int n)
{
    beginResetModel();
    m_fixedRows = qBound(0, n, qMax(RowCount() - 1, 0));
    endResetModel();
}

bool StringGridModel::contains(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < RowCount();
}

QString StringGridModel::Cells(int col, int row) const
{
    return contains(col, row) ? m_rows[row].cells[col] : QString();
}

void StringGridModel::setCells(int col, int row, const QString& text)
{
    if (!contains(col, row))
        return;
    m_rows[row].cells[col] = text;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

QStringList StringGridModel::rowCells(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[row].cells : QStringList();
}

void StringGridModel::setRowCells(int row, const QStringList& cells)
{
    // With no columns, the dataChanged range would run from column 0 to -1.
    if (row < 0 || row >= RowCount() || m_colCount == 0)
        return;
    QStringList& r = m_rows[row].cells;
    for (int c = 0; c < m_colCount; ++c)
        r[c] = c < cells.size() ? cells[c] : QString();
    emit dataChanged(index(row, 0), index(row, m_colCount - 1), {Qt::DisplayRole});
}

QVariant StringGridModel::Objects(int col, int row) const
{
    return contains(col, row) ? m_rows[row].objects[col] : QVariant();
}

// Objects are not shown by data, so no view is told.
void StringGridModel::setObjects(int col, int row, const QVariant& object)
{
    if (contains(col, row))
        m_rows[row].objects[col] = object;
}

int StringGridModel::ColWidths(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[col] : 0;
}

void StringGridModel::setColWidths(int col, int width)
{
    if (col < 0 || col >= m_colCount || m_colWidths[col] == width)
        return;
    m_colWidths[col] = width;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void StringGridModel::permuteRows(int first, const QList<int>& order)
{
    Q_ASSERT(first >= 0 && first + order.size() <= m_rows.size());
    // Views keep their selection by position, as the grid does: no persistent index moves.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rows go to a buffer first: writing straight back could overwrite a row still needed, as with
    // order {1,0}, where row first would be lost before row first+1 takes it.
    QList<Row> moved;
    moved.reserve(order.size());
    for (int from : order)
        moved.append(std::move(m_rows[first + from]));
    std::move(moved.begin(), moved.end(), m_rows.begin() + first);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return Cells(index.column(), index.row());
}
