/*
 * Keeps one sheet of the names editor in a grid. Names from the store are shown alongside rows
 * from the sheet's names file, and only the file rows, marked "※" in column 5, can be added,
 * removed or edited. Each change edits the grid, re-sorts it by kana and finds the changed row
 * again. Wrt_Hkn_File then saves every "※" row through saveMergedFile. m_fileRows remembers the
 * file as last read or written; when the disk differs at save time, takeOnto replays this sheet's
 * changes onto the disk's rows first. Each action resets m_top to -1 on entry.
 */
#include "racecard/chihkn.h"

#include "platform/savefile.h"
#include "platform/stringgrid_model.h"
#include "store/grid_sort.h"
#include "store/text_helpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kMark = QStringLiteral("※");

// A names file's names as rows of its five fields.
QList<QStringList> fileRows(const QList<ChiName>& names)
{
    QList<QStringList> rows;
    for (const ChiName& n : names)
        rows << QStringList{n.kana, n.ryaku, n.code, n.tozai, n.syotai};
    return rows;
}

// `from` less one row equal to each row of `take`.
QList<QStringList> without(QList<QStringList> from, const QList<QStringList>& take)
{
    // removeOne drops only the first equal row, once per row of take: [A, A, B] without [A] gives
    // [A, B].
    for (const QStringList& row : take)
        from.removeOne(row);
    return from;
}

} // namespace

void HknSheet::Set_Grid(QStringList& unreadable)
{
    QList<QStringList> rows;
    for (const ChiName& n : Rd_Store_Names(m_kind, unreadable))
        rows << QStringList{n.kana, n.ryaku, n.code, n.tozai, n.syotai, QString()};
    m_fileRows = fileRows(Rd_Hkn_File(filePath(), unreadable));
    fill(rows, m_fileRows);
    // Row 1 becomes current when any name was loaded, else none.
    m_row = m_grid.RowCount() > 1 ? 1 : 0;
    m_top = -1;
    m_editing = false;
}

void HknSheet::fill(QList<QStringList> stored, const QList<QStringList>& supplements)
{
    for (const QStringList& row : supplements)
        stored << row + QStringList{kMark};
    // Row 0 stays the heading; names fill rows 1 onward.
    m_grid.setRowCount(int(stored.size()) + 1);
    for (qsizetype i = 0; i < stored.size(); ++i)
        m_grid.setRowCells(int(i) + 1, stored[i]);
    Srt_Grid_Asc(m_grid, 0, false);
}

bool HknSheet::isSupplement(int row) const
{
    return row >= 1 && row < m_grid.RowCount() && m_grid.Cells(5, row) == kMark;
}

QStringList HknSheet::currentCells() const
{
    return m_row >= 1 && m_row < m_grid.RowCount() ? m_grid.rowCells(m_row).mid(0, kHknCols) : QStringList();
}

int HknSheet::Fnd_Row(int fromRow, const QString& text) const
{
    for (int r = qMax(fromRow, 1); r < m_grid.RowCount(); ++r)
        if (m_grid.Cells(0, r).trimmed().contains(text) || m_grid.Cells(1, r).trimmed().contains(text))
            return r;
    return 0;
}

QString HknSheet::search(const QString& text)
{
    m_top = -1;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // Searches from the row after the current one, and when nothing further matches, wraps to row
    // 1. With matches at rows 3 and 7 and row 7 current, the next search finds 3. With no match at
    // all, the current row still moves to row 1.
    int found = Fnd_Row(m_row + 1, t);
    if (found == 0) {
        m_row = m_grid.RowCount() > 1 ? 1 : 0;
        found = Fnd_Row(1, t);
    }
    if (found == 0)
        return m_kind == ChiKind::Kishu ? QStringLiteral("検索した騎手のデータはありません")
                                        : QStringLiteral("検索した調教師のデータはありません");
    m_row = m_top = found;
    return QString();
}

void HknSheet::sortAndFind(const QStringList& cells)
{
    Srt_Grid_Asc(m_grid, 0, false);
    for (int r = 1; r < m_grid.RowCount(); ++r)
        if (m_grid.rowCells(r).mid(0, kHknCols) == cells) {
            m_row = m_top = r;
            return;
        }
}

QString HknSheet::add(const QString& kana, const QString& ryaku, const QString& zoku)
{
    m_top = -1;
    // A new name gets code "00000", "地方" as its east/west text, and the mark that makes it
    // editable and saved.
    const QStringList row{Trm_SJIS_Both(kana), Trm_SJIS_Both(ryaku), QStringLiteral("00000"), QStringLiteral("地方"),
                          Trm_SJIS_Both(zoku), kMark};
    if (row[0].isEmpty() || row[1].isEmpty())
        return QStringLiteral("データ追加は名前(カナ・略称)の入力が必要です");
    // Taken before the grid changes, so a failed save makes the row that was current before the
    // add current again.
    const QStringList was = currentCells();
    const int at = m_grid.RowCount();
    m_grid.setRowCount(at + 1);
    m_grid.setRowCells(at, row);
    sortAndFind(row);
    return Wrt_Hkn_File(was);
}

QString HknSheet::remove()
{
    m_top = -1;
    if (m_row < 1 || m_row >= m_grid.RowCount())
        return QString();
    if (!isSupplement(m_row))
        return QStringLiteral("JRA-VANデータは削除できません");
    const QStringList was = currentCells();
    const int last = m_grid.RowCount() - 1;
    // Rows below shift up and the grid shrinks by one; the current row's index then points at the
    // next name, or at the new last row. Removing the only name leaves row 0, none.
    for (int r = m_row; r < last; ++r)
        m_grid.setRowCells(r, m_grid.rowCells(r + 1));
    m_grid.setRowCount(last);
    m_row = qMin(m_row, last - 1);
    return Wrt_Hkn_File(was);
}

QString HknSheet::beginEdit(int row, QStringList& fields)
{
    m_top = -1;
    if (!isSupplement(row))
        return QStringLiteral("JRA-VANのデータは編集できません");
    m_row = row;
    m_editing = true;
    fields = QStringList{m_grid.Cells(0, row), m_grid.Cells(1, row), m_grid.Cells(4, row)};
    return QStringLiteral("編集モード（編集ボタンをクリックで終了します）");
}

QString HknSheet::endEdit(const QString& kana, const QString& ryaku, const QString& zoku)
{
    m_top = -1;
    const QString k = Trm_SJIS_Both(kana), r = Trm_SJIS_Both(ryaku), z = Trm_SJIS_Both(zoku);
    if (k.isEmpty() || r.isEmpty())
        return QStringLiteral("データ編集は名前(カナ・略称)の入力が必要です");
    const QStringList was = currentCells();
    m_grid.setCells(0, m_row, k);
    m_grid.setCells(1, m_row, r);
    m_grid.setCells(4, m_row, z);
    // The edited row keeps its own code and east/west text, and stays the current row.
    sortAndFind(m_grid.rowCells(m_row).mid(0, kHknCols));
    // Not saved, the edit goes on: the window keeps what the user typed.
    const QString why = Wrt_Hkn_File(was);
    m_editing = !why.isEmpty();
    return why;
}

QList<QStringList> HknSheet::rows(bool supplements) const
{
    QList<QStringList> out;
    // Only the first five cells are returned, so the mark itself never reaches the file.
    for (int r = 1; r < m_grid.RowCount(); ++r)
        if ((m_grid.Cells(5, r) == kMark) == supplements)
            out << m_grid.rowCells(r).mid(0, 5);
    return out;
}

void HknSheet::takeOnto(const QList<QStringList>& now)
{
    const QList<QStringList> ours = rows(true);
    const QStringList current = m_row >= 1 && m_row < m_grid.RowCount() ? m_grid.rowCells(m_row) : QStringList();
    const bool shown = m_top >= 0;
    // Rows this sheet read but no longer has are taken out of now, and rows it has that the file
    // lacked are added. For example, the sheet read [A, B] and edited B into C, giving [A, C],
    // while the disk now holds [A, B, D]. Taking B out of the disk rows gives [A, D], and adding C
    // gives [A, D, C].
    fill(rows(false), without(now, without(m_fileRows, ours)) + without(ours, m_fileRows));
    sortAndFind(current.mid(0, kHknCols)); // the current row followed where it went
    // sortAndFind sets m_top, so it is kept only when a row was already to be shown.
    if (!shown)
        m_top = -1;
    // If the current row's cells are gone, the old index is kept but clamped to the grid.
    m_row = qMin(m_row, m_grid.RowCount() - 1);
}

QString HknSheet::Wrt_Hkn_File(const QStringList& current)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).path());
    QList<QStringList> written;
    QString error;
    const bool saved = saveMergedFile(
        path,
        [&](const std::optional<QByteArray>& now) {
            // A missing file counts as having no rows.
            const QList<QStringList> onDisk = fileRows(now ? hknNames(*now) : QList<ChiName>());
            if (onDisk != m_fileRows) {
                // Another program saved the file since this sheet read it: what this sheet did
                // since then goes onto its rows, which are then the rows it started from.
                takeOnto(onDisk);
                m_fileRows = onDisk;
            }
            written = rows(true);
            return Mk_Hkn_File(written);
        },
        &error);
    if (!saved) {
        // The grid shows what the file holds, not a change it does not.
        fill(rows(false), m_fileRows);
        m_row = m_grid.RowCount() > 1 ? 1 : 0;
        sortAndFind(current);
        m_top = -1;
        return QStringLiteral("補完データを保存できません：") + error;
    }
    // The rows just written become the base that the next save compares the disk against.
    m_fileRows = written;
    return QString();
}
