#pragma once
// The local graded race entry without its window: the horse search over the store, the trainer of
// a horse as of a race date, and the entrant list (the entry grid and its free horse numbers).
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class StringGridModel;

// Columns of the entry grid: 0 number ("01番", "01除>", "01消>"), 1 name, 2 sex and age, 3 weight,
// 4 KettoNum, 5 jockey, 6 jockey code, 7 trainer, 8 trainer code.
inline constexpr int kChiCols = 9;

// The fixed items of the entry window's lists.
QStringList Chi_All_Numbers();      // "01番" .. "18番"
const QStringList& Chi_Jyo_Names(); // racecourse names, in the list's order
const QStringList& Chi_Dist_Items();
QStringList Chi_Weight_Items();     // "48.0" .. "62.0" by 0.5
const QStringList& Chi_Age_Items(); // "全", " 2" .. " 9", "10" .. "15"

// Where a search reads: kind "HY" (simple, the horse-name files) or "UM" (the horses' race
// indexes); with an age above 0 only the folder of the birth year Year - Age.
struct ChiSearchPlan {
    QString kind;
    QString ext;    // ".sdt" or ".udx"
    QString folder; // ends in "/"
    QString mask;
};
ChiSearchPlan Chi_Search_Plan(bool Simple, int Age, int Year);

// A result line: name (28 bytes) + sex (2) + age (2, "**" below 1) + 3 blanks + KettoNum (10),
// Shift-JIS bytes.
QByteArray Chi_Result_Line(const QByteArray& Bamei, const QString& SexName, int Age, const QByteArray& KettoNum);

// The result lines of a search, each once, in the order found.
class ChiSearchResult {
public:
    // False when the line is listed already.
    bool add(const QByteArray& line);
    const QList<QByteArray>& lines() const { return m_lines; }
    void clear();

private:
    QList<QByteArray> m_lines;
    QSet<QByteArray> m_seen;
};

// Sch_Uma_File: the horses of one store file whose name starts with Name (Shift-JIS bytes),
// aged as of RaceYear. Kind "HY" takes the sex from the horse's UM record, else its SK record.
// Returns the lines added.
int Sch_Uma_File(const QString& Path, const QByteArray& Name, const QString& Kind, int RaceYear,
                 ChiSearchResult& Result);
// Sch_Uma_List without the window: every file of the plan in listing order; fileDone(i, n) after
// each file. Name is trimmed; an empty name searches nothing.
void Sch_Uma_List(const QString& Name, bool Simple, int Age, int TodayYear, int RaceYear, ChiSearchResult& Result,
                  const std::function<void(int done, int total)>& fileDone = {});

// The trainer of a horse as of a race date (yyyymmdd): his short name padded to 8 bytes and his
// code to 5, from the horse's run on or before the date (else its oldest run); "**" without a
// name and "00000" without a code.
QString Get_Chokyosi_Rdt(const QString& RaceDate, const QString& KettoNum);

// The entrant list. Rows 1 .. the last of the grid; an empty list is one empty row. nums are the
// free numbers of cboNum, kept sorted.
bool Chk_Uma_Entry(const StringGridModel& Grid, const QString& KettoNum);
struct ChiAddResult {
    QString duplicate; // the horse's name when it is an entrant already (nothing added)
    int row = 0;       // the new entrant's row after the sort
};
// Adds the horse of a result line under number Num with weight Weight; Trainer is
// Get_Chokyosi_Rdt's text. The list is sorted by number and Num leaves nums.
ChiAddResult Chi_Add_Entrant(StringGridModel& Grid, QStringList& Nums, const QByteArray& ResultLine, const QString& Num,
                             const QString& Weight, const QString& Trainer);
// Removes entrant Row: its number goes back to nums; returns the horse's result line (empty for no
// row).
QByteArray Chi_Remove_Entrant(StringGridModel& Grid, QStringList& Nums, int Row);
// Swaps entrant Row with the next (Delta 1) or previous (-1) one; the numbers stay in place, the
// marks go with the horses. Returns the row the horse moved to, or 0 when nothing moved.
int Chi_Move_Entrant(StringGridModel& Grid, int Row, int Delta);
// "除" (Mark u'除') or "消" (u'消') on entrant Row: the mark toggles between itself and "番"; the
// other mark gives way to it.
void Chi_Mark_Entrant(StringGridModel& Grid, int Row, QChar Mark);
// The mark part of a number cell: bytes 3-4 ("番", "除", "消").
QString Chi_Mark_Of(const QString& NumberCell);
// The header row and one empty row; every number free again.
void Chi_Clear_Entrants(StringGridModel& Grid, QStringList& Nums);
// Lays out an empty entry grid: 9 columns, the header row with its captions and widths.
void Chi_Setup_Grid(StringGridModel& Grid);
// Puts a number back into the sorted free numbers (once).
void Chi_Free_Number(QStringList& Nums, const QString& Num);
