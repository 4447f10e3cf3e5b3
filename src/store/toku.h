#pragma once
// Special registrations (TK): one line per race, up to 300 registered horses of 70 bytes each.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& TK_Layout();

QString Mk_TK_Path(const QString& Year, const QString& MonthDay);
// Stores gTKRec, always replacing a stored line of the race. JyoCD and RaceNum are not used.
WriteResult TokUmaADD(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
// Index selects the entry of "TokuUmaInfo" (0 to 299; empty outside); every other name ignores it.
QString Get_TK_Field(const QString& Line, const QString& FieldName, int Index);
QByteArray Get_TK_FieldA(const QByteArray& Line, const QString& FieldName, int Index);
QByteArray Fnd_TK_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
