/*
 * Handles the user's prediction marks on the race-card grids. Mark symbols map to numbers 1 to 8
 * through gYsMark, and the runner grid's column 3 tells which marks are taken. A mark goes into
 * column 3 of one row in every grid passed, the row found by horse number in column 1 of the first
 * grid. Rnm_Grid_Marks maps symbols in columns 2 and 3 from the list Before to gYsMark by
 * position. userMarkNotStoredText builds the message for a failed save.
 */
#include "racecard/user_yoso.h"

#include "platform/stringgrid_model.h"
#include "store/globals.h"
#include "store/useryoso.h"

// Searches gYsMark[1..8] in order, so the first of two equal symbols wins; 0 means the symbol is
// not a mark.
int Get_Mark_No(const QString& Symbol)
{
    for (int k = 1; k <= 8; ++k)
        if (gYsMark[k] == Symbol)
            return k;
    return 0;
}

// used[k] is set for each mark k found in column 3. Unknown marks land in used[0], which is then
// cleared. The caller's own mark frees its slot only when it is mark 1, 2 or 3; marks 4 to 8 stay
// counted.
std::array<bool, 9> Get_Used_Marks(const StringGridModel& UmaList, const QString& Own)
{
    std::array<bool, 9> used{};
    for (int r = 1; r < UmaList.RowCount(); ++r)
        if (const QString mark = UmaList.Cells(3, r).trimmed(); !mark.isEmpty())
            used[Get_Mark_No(mark)] = true;
    used[0] = false;
    const int own = Get_Mark_No(Own);
    if (own >= 1 && own <= 3)
        used[own] = false;
    return used;
}

// Null grids and rows outside each grid's data rows are passed over, so grids of different lengths
// can be passed together.
void Put_User_Mark(const QList<StringGridModel*>& Grids, int Row, const QString& Symbol)
{
    for (StringGridModel* g : Grids)
        if (g && Row >= g->FixedRows() && Row < g->RowCount())
            g->setCells(3, Row, Symbol);
}

void Rnm_Grid_Marks(const QList<StringGridModel*>& Grids, const QStringList& Before)
{
    for (StringGridModel* g : Grids) {
        if (!g)
            continue;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
            for (int c : {2, 3}) {
                // Before[k] becomes gYsMark[k + 1]. Only the first eight entries count, and a
                // non-empty one is needed, so an empty cell is never rewritten.
                const qsizetype k = Before.indexOf(g->Cells(c, r).trimmed());
                if (k >= 0 && k < 8 && !Before[k].isEmpty())
                    g->setCells(c, r, gYsMark[k + 1]);
            }
        }
    }
}

int Fnd_Row_ByUmaban(const StringGridModel& UmaList, const QString& Umaban)
{
    // Compares trimmed column 1 with Umaban as text, so "1" and "01" differ; 0 means no row.
    for (int r = 1; r < UmaList.RowCount(); ++r)
        if (UmaList.Cells(1, r).trimmed() == Umaban)
            return r;
    return 0;
}

int Set_Mark_ByUmaban(const QList<StringGridModel*>& Grids, const QString& Umaban, const QString& Symbol)
{
    // Only the first grid is searched; an empty list gives null, row 0 and no write.
    const StringGridModel* uma = Grids.value(0);
    const int row = uma ? Fnd_Row_ByUmaban(*uma, Umaban) : 0;
    if (row > 0)
        Put_User_Mark(Grids, row, Symbol);
    return row;
}

QString userMarkNotStoredText(UserYosoWrite Result, const QString& path, const QString& Umaban, const QString& Bamei)
{
    const QString head = QStringLiteral("予想印を保存できませんでした。\r\n");
    // Only NoFile gets the disconnected-folder text; every other result names the missing horse.
    if (Result == UserYosoWrite::NoFile)
        return head
               + QStringLiteral("データファイル %1 が見つかりません。データフォルダのディスクが取り外されたか、"
                                "ネットワークの共有フォルダへの接続が切れた可能性があります。\r\n"
                                "ディスクや共有フォルダを接続してから、もう一度入力してください。")
                     .arg(path);
    return head + QStringLiteral("データファイル %1 に %2番 %3 のデータがありません。").arg(path, Umaban, Bamei);
}
