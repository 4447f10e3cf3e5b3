#pragma once
// Data-mining predictions: DM (predicted times) and TM (match scores), one line per race in a month
// file, each with 18 entries that begin with a horse number.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& DM_Layout();
const Layout& TM_Layout();

QString Mk_DM_Path(const QString& Year, const QString& MonthDay);
QString Mk_TM_Path(const QString& Year, const QString& MonthDay);
// Store gDMRec / gTMRec, always replacing the stored line of the race (Year, MonthDay, JyoCD, RaceNum).
WriteResult TimeDmADD();
WriteResult CompDmADD();
// Index selects the entry of "DMInfo" / "TMInfo" (0 to 17; empty outside); other names ignore it.
// "DMInfo_all" / "TMInfo_all" give all entries without blanks and control bytes at either end.
QString Get_DM_Field(const QString& Line, const QString& FieldName, int Index);
QByteArray Get_DM_FieldA(const QByteArray& Line, const QString& FieldName, int Index);
QString Get_TM_Field(const QString& Line, const QString& FieldName, int Index);
QByteArray Get_TM_FieldA(const QByteArray& Line, const QString& FieldName, int Index);
QByteArray Fnd_DM_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_TM_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
