#pragma once
// The odds tab of the race card as functions: the six tables built from the stored odds lines
// (O1-O6), the payout line (HR) and the runner grid into grid models, with the paid combinations
// flagged in two hit-mark grids ("*" marks a paid combination). The window only shows the models.
#include <QByteArray>
#include <QString>
#include <QStringList>

class StringGridModel;

// The grids one build works on. The runner grid is read only: rows 1..N in horse-number order,
// columns 0 frame, 1 horse number, 3 user mark, 4 name, 5 horse id, 6 sex and age, 7 weight
// carried, 9 jockey, 10 jockey code, 16 win odds, 17 popularity, 18 horse weight, 19 its change.
struct OddsGrids {
    const StringGridModel& UmaList;
    StringGridModel& Tanfuku;  // win and place
    StringGridModel& Wakuren;  // frame pairs, 9 x 9
    StringGridModel& OddsList; // the matrix of the other kinds
    StringGridModel& Kumi;     // hit marks of Tanfuku (column 0 win, 1 place) or of the matrix
    StringGridModel& Kumi2;    // hit marks of Wakuren
};

// What a build read besides the cells.
struct OddsBuild {
    QString DataKubun;  // of the kind's odds line; empty when none is stored
    QString HappyoTime; // trimmed, MMDDhhmm
    QString RaceStatus; // DataKubun of the race line
};

// The table kinds, as the odds tab names them.
namespace oddskind {
inline const QString Tanfuku = QStringLiteral("単複");
inline const QString Umaren = QStringLiteral("馬連");
inline const QString Umatan = QStringLiteral("馬単");
inline const QString Wide = QStringLiteral("ワイド");
inline const QString Renhuku = QStringLiteral("３連複");
inline const QString Rentan = QStringLiteral("３連単");
} // namespace oddskind

// Builds the table of Kind ("単複" .. "３連単"): empties and sizes the kind's grid and both
// hit-mark grids, fills the cells and flags. Axis is the selected text of the axis-horse list
// (its first two bytes are the axis horse number), used by the trio kinds only. An unknown kind
// builds nothing.
OddsBuild Build_Odds_Table(const QString& Kind, const OddsGrids& Grids, const QString& Year, const QString& MonthDay,
                           const QString& JyoCD, const QString& RaceNum, const QString& Axis = QString());

// Size Kumi to n x n and Kumi2 to 9 x 9 and empty every cell of both.
void Clr_Kumi_Grids(StringGridModel& Kumi, StringGridModel& Kumi2, int n);
// Empty every cell of the matrix, or of the win/place and frame-pair grids.
void Clr_OddsList(StringGridModel& OddsList);
void Clr_Tanfuku_Grids(StringGridModel& Tanfuku, StringGridModel& Wakuren);

// An odds field in tenths as shown: "000123" is "12.3", "0015" is "1.5".
QString Odds_Tenths_Text(const QByteArray& Digits);

// The paid combinations of a bet kind ("単複枠", "馬連", "馬単", "ワイド", "３連複", "３連単")
// from the race's payout line, concatenated in their stored widths; empty without a payout line.
QString Get_Pay_Kumi(const QString& BetKind, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                     const QString& RaceNum);
// The same from a payout line already read.
QString Pay_Kumi_Of(const QString& BetKind, const QByteArray& HrLine);

// Three numbers (texts; a non-number counts 0) ascending, two digits each: the trio key.
QString Mk_Sanren_Key(const QString& A, const QString& B, const QString& C);
// The three horses ascending by number, each as number + "番" + name, joined by "－".
QString Fmt_Sanren_Kumi(int A, int B, int C, const QString& NameA, const QString& NameB, const QString& NameC);

// The odds notice for an odds line's DataKubun and HappyoTime.
QString Dsp_Odds_Happyo(const QString& DataKubun, const QString& HappyoTime);

// "オッズ更新" is on only outside the read-only mode, for a JRA race whose kind's odds are not
// final (DataKubun below 3, a missing line counting 0) and whose status is not "1", "7" or "9".
bool Odds_Get_Enabled(const QString& OddsDataKubun, const QString& RaceStatus, bool Jra, const QString& UmaDbMode);

// The text of a selected matrix cell: the horses of the combination and the odds. Cell is the
// cell's text, RowHead and ColHead the headings of its row and column, Axis the axis-horse text.
// Empty when the row and the column name the same horse.
QString Odds_Kumi_Text(const QString& Kind, const QString& Cell, const QString& RowHead, const QString& ColHead,
                       const QString& Axis, const StringGridModel& UmaList);
