#pragma once
// The horse list grid of the sire and broodmare window (offspring) and of the horse window
// (siblings): 27 columns, each shown column followed by hidden keys; one row per SK line, filled
// from the horse's UM line, else its latest runner line, else its name line.
#include "details/sort_state.h"
#include "platform/ui/cellpaint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class StringGrid;
class StringGridModel;


enum UmaListCol {
    kUlBamei = 0, kUlKettoNum, kUlSex, kUlSexCD, kUlAge, kUlAgeNum, kUlStatus, kUlDelKubun, kUlTrainer,
    kUlChokyosiCode, kUlKana, kUlTozai, kUlTozaiCD, kUlRecord, kUlRecordKey, kUlPrize, kUlPrizeKey, kUlSire,
    kUlSireNum, kUlDam, kUlDamNum, kUlDamSire, kUlDamSireNum, kUlOwner, kUlBanusiCode, kUlBreeder,
    kUlBreederCode, kUmaListCols
};

const QStringList& UmaList_Headers();
// Column widths (-1 hidden): the sire and broodmare window's, or the horse window's.
QList<int> UmaList_Widths(bool sbData);
// Header texts, widths, one header row of 18 pixels, no fixed column, RowCount 2.
void Set_UmaList_Grid(StringGrid& g, bool sbData);

// A breeding number or code is present when its trimmed text is a 32-bit integer other than 0.
bool Is_Present_Code(const QString& s);

// The JRA record of ChakuChuo (six 3-digit counts): the text "w-s-t-oth" padded as 2, 2, 2 and
// 3 bytes, the key of the counts as "%.2d" x 3 and "%.3d" read as one number, and the runs.
struct ChakuRecord {
    QString text, key;
    int runs = 0;
};
ChakuRecord Mk_Chaku_Record(const QByteArray& ChakuChuo);

// The 27 cells of one SK line. sireName: the sire's name of every row (the sire's offspring);
// without it the name comes from the horse's record. thisYear: the calendar year for the age.
QStringList Mk_UmaList_Row(const QByteArray& sk, const std::optional<QString>& sireName, int thisYear);
// The same with the horse's UM line given (empty: none); sk may be empty when um is not.
QStringList Mk_UmaList_Row(const QByteArray& sk, const QByteArray& um, const std::optional<QString>& sireName,
                           int thisYear);

// The foals of a dam, one per birth year (the first found), oldest first: the SK lines of the
// birth years B+3 .. thisYear (at most 35) whose dam is damNum or one of the dam's alias numbers
// (HN lines of the same English name, matched with their sire). selfKetto, when not empty, is the
// horse whose siblings are listed: it is skipped, and its year then adds nothing. Nothing (not
// an empty list) when the dam's number is missing.
std::optional<QList<QByteArray>> Get_Foal_Lines(const QString& damNum, const QString& damBYear,
                                                const QString& selfKetto, int thisYear);

// Fills the grid with rows built from lines (RowCount lines + 1, at least 2) and leaves the sort
// state column 4 descending, the rows sorted youngest first when there are two or more.
// Returns the sort state to keep.
GridSort Fill_UmaList(StringGrid& g, const QList<QStringList>& rows, bool sortRows);

// A header sort of column c from the state kept: the new state, the rows sorted by it.
GridSort Srt_UmaList_Header(StringGridModel& g, GridSort kept, int c);

// How a cell is drawn: the sorted column tinted, an owner without a code in red, the alignments.
CellStyle UmaList_Cell_Style(const StringGrid& g, int ACol, int ARow, GridDrawState State, int SortCol);
void Paint_UmaList_Cell(StringGrid& g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol);

// The double-click on data cell (col, row): opens the horse, trainer, sire, broodmare, owner or
// breeder window of that cell when its key is present. The class name opened, or empty.
QString UmaList_Open(QWidget* opener, const StringGrid& g, int col, int row);

class QLabel;
// The sort state a window keeps in its labels lbl_ClNum (column) and lbl_SrtAsc ("TRUE" or
// "FALSE").
GridSort Get_UmaList_Sort(const QLabel* lbl_ClNum, const QLabel* lbl_SrtAsc);
void Set_UmaList_Sort(QLabel* lbl_ClNum, QLabel* lbl_SrtAsc, GridSort s);
// Wires a window's horse list grid: cells painted with the sorted column of its labels, a header
// double-click sorts (the grid disabled meanwhile), a data-cell double-click opens.
void Attach_UmaList(QWidget* form, StringGrid* g, QLabel* lbl_ClNum, QLabel* lbl_SrtAsc);
