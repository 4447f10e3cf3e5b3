#pragma once
// The cells of a string grid, with the grid semantics the windows rely on: cells addressed by
// column and row, fixed (header) rows and columns at the top and left, an object attached to each
// cell that moves with it, and column widths that hide a column (width below 1) without dropping
// its data. The grid widget shows this model; tests read it without painting.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 64;

    explicit StringGridModel(QObject* parent = nullptr);

    int ColCount() const { return m_colCount; }
    int RowCount() const { return int(m_rows.size()); }
    // Growing adds empty cells; shrinking drops the last columns or rows. The fixed counts stay
    // below the new count, so a grid keeps at least one column and row outside its header.
    void setColCount(int n);
    void setRowCount(int n);

    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    void setFixedCols(int n);
    void setFixedRows(int n);

    // Cells outside the grid read as empty text and a null object; writes to them are ignored.
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);
    // The texts of a whole row, and all of them written at once (views hear of one change);
    // cells beyond `cells` become empty, texts beyond the last column are dropped.
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList& cells);
    QVariant Objects(int col, int row) const;
    void setObjects(int col, int row, const QVariant& object);

    int ColWidths(int col) const;
    // Views learn of a new width through headerDataChanged.
    void setColWidths(int col, int width);

    // Reorders whole rows (cells with their objects): row first + i takes the former row
    // first + order[i]. `order` must be a permutation of 0 .. order.size() - 1.
    void permuteRows(int first, const QList<int>& order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QStringList cells;
        QList<QVariant> objects;
    };
    bool contains(int col, int row) const;
    Row emptyRow() const;

    int m_colCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    QList<Row> m_rows;
    QList<int> m_colWidths;
};
