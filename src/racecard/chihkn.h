#pragma once
// One sheet of the local names editor without its window: the grid of stored and supplementary
// names, the search that steps through the matches, and adding, deleting and editing the
// supplementary names, each of which rewrites the names file at once.
#include "racecard/chi_names.h"

#include <QString>
#include <QStringList>

class StringGridModel;

// Columns of the names editor's grids; column 5 holds "※" for a supplementary name.
inline constexpr int kHknCols = 6;

class HknSheet {
public:
    // grid: the sheet's grid model (6 columns, heading row 0).
    HknSheet(ChiKind kind, StringGridModel& grid) : m_kind(kind), m_grid(grid) {}

    // Fills the grid with the stored names and the names file's (marked "※"), sorted by kana;
    // files that cannot be read are added to unreadable and skipped.
    void Set_Grid(QStringList& unreadable);

    // The current row (0: none) and the row the grid shows first after the last action (-1:
    // unchanged). The window sets the current row when the user moves.
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int topRow() const { return m_top; }
    bool editing() const { return m_editing; }
    // Path of the names file of this sheet.
    QString filePath() const { return Hkn_File_Path(m_kind); }

    // Each action returns the text of the sheet's message line (empty clears it).
    QString search(const QString& text);
    QString add(const QString& kana, const QString& ryaku, const QString& zoku);
    QString remove();
    // Starts an edit of row; fields receives its kana, short name and affiliation.
    QString beginEdit(int row, QStringList& fields);
    QString endEdit(const QString& kana, const QString& ryaku, const QString& zoku);

    // Rewrites the names file with the "※" rows in grid order; the error text when that failed
    // (the old file stays), else empty. When another program, on this computer or another, saved
    // the file since this sheet read or wrote it, this sheet's additions, deletions and edits
    // since then go onto the rows it saved, up to the moment of the rename (saveMergedFile), and
    // the grid shows the rows written. A failed save leaves the grid showing the file's rows as
    // this sheet last read or wrote them, with the row of cells `current` (six) as the current
    // row when it is there.
    QString Wrt_Hkn_File(const QStringList& current);

    // First row from fromRow whose trimmed column 0 or 1 contains text; 0 when none.
    int Fnd_Row(int fromRow, const QString& text) const;

private:
    bool isSupplement(int row) const;
    // The current row's six cells; none without a current row.
    QStringList currentCells() const;
    // Sorts by kana and makes the first row equal to cells current.
    void sortAndFind(const QStringList& cells);
    // Fills the grid with the stored rows and the supplementary ones (five cells each, marked
    // "※" here), sorted by kana.
    void fill(QList<QStringList> stored, const QList<QStringList>& supplements);
    // The first five cells of the supplementary rows, or of the stored ones, in grid order.
    QList<QStringList> rows(bool supplements) const;
    // Puts this sheet's additions, deletions and edits since it last read or wrote the names file
    // onto the file's rows `now`, another program's, and shows them in the grid.
    void takeOnto(const QList<QStringList>& now);

    ChiKind m_kind;
    StringGridModel& m_grid;
    int m_row = 0;
    int m_top = -1;
    bool m_editing = false;
    QList<QStringList> m_fileRows; // the names file's rows as this sheet last read or wrote them
};
