#pragma once
// The user's own prediction marks of a race card without the dialog: which marks are taken, and
// putting a mark into the card's grids. Marks 1 to 3 go to one horse of a race each; marks 4 to 8
// to any number of horses.
#include "store/useryoso.h"

#include <QList>
#include <QString>

#include <array>

class StringGridModel;

// k for the first k from 1 to 8 whose configured mark gYsMark[k] equals Symbol, else 0.
int Get_Mark_No(const QString& Symbol);

// Flags 1..8 (index 0 unused) of the marks the runners hold: each data row's column 3, trimmed,
// sets the flag of the first configured mark it equals. The flag of the own mark is cleared again
// when it is mark 1, 2 or 3, so that a horse keeps its own mark.
std::array<bool, 9> Get_Used_Marks(const StringGridModel& UmaList, const QString& Own);

// Column 3 of row Row := Symbol in each grid that has that row (a grid not loaded yet has none).
void Put_User_Mark(const QList<StringGridModel*>& Grids, int Row, const QString& Symbol);

// The first data row of a runner grid whose horse number (column 1, trimmed) equals Umaban; 0 when
// none does.
int Fnd_Row_ByUmaban(const StringGridModel& UmaList, const QString& Umaban);

// The first data row of the runner grid (Grids' first) whose column 1, trimmed, equals Umaban gets
// Symbol in every grid (Put_User_Mark). Returns that row, 0 when no row matches.
int Set_Mark_ByUmaban(const QList<StringGridModel*>& Grids, const QString& Umaban, const QString& Symbol);

// The marks of columns 2 and 3 (PC and user marks) of each grid's data rows that are mark k of
// `Before` (the eight marks as they were) become gYsMark[k]: a card shows the marks 本体設定
// has now. Other texts stay.
void Rnm_Grid_Marks(const QList<StringGridModel*>& Grids, const QStringList& Before);

// The error box's text for a mark the store did not take (any result but Written) of runner
// Umaban Bamei, whose day's runner file is `path`.
QString userMarkNotStoredText(UserYosoWrite Result, const QString& path, const QString& Umaban, const QString& Bamei);
