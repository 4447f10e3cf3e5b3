/*
 * Sorts a grid's rows below its fixed rows by one column: the column's cells are read into a list
 * of numbers or strings, a list of row indexes is stably sorted by those keys, and that order is
 * handed to permuteRows.
 */
#include "store/grid_sort.h"

#include "platform/numfmt.h"

#include <algorithm>
#include <numeric>

namespace {

template <typename Key>
QList<int> stableOrder(const QList<Key>& keys, bool descending)
{
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending swaps the operands instead of reversing the result, so rows with equal keys
        // keep their order in both directions.
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    return order;
}

void sortRows(StringGridModel& grid, int col, bool numeric, bool descending)
{
    const int first = grid.FixedRows();
    const int n = grid.RowCount() - first;
    if (n < 2)
        return;
    QList<int> order;
    if (numeric) {
        QList<double> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = numfmt::strToFloatDef(grid.Cells(col, first + i), 0.0);
        order = stableOrder(keys, descending);
    } else {
        QList<QString> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = grid.Cells(col, first + i);
        order = stableOrder(keys, descending);
    }
    grid.permuteRows(first, order);
}

} // namespace

void Srt_Grid_Asc(StringGridModel& Grid, int Col, bool Numeric)
{
    sortRows(Grid, Col, Numeric, false);
}

void Srt_Grid_Desc(StringGridModel& Grid, int Col, bool Numeric)
{
    sortRows(Grid, Col, Numeric, true);
}
