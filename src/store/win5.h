#pragma once
// WIN5 (WF): one line per WIN5 day in a year file, replaced whole by every later record of the day.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& WF_Layout();

QString Mk_WF_Path(const QString& Year);
// Stores gWFRec; yr chooses the file, mday is not used.
WriteResult WinFivADD(const QString& yr, const QString& mday);
// Index selects the entry of "RaceInfo", "YukoHyoInfo" (0 to 4) and "PayInfo" (0 to 242); empty
// outside. A non-empty Key finds the "PayInfo" entry of that combination instead (Index ignored).
// Every other name ignores Index and Key.
QString Get_WF_Field(const QString& Line, const QString& FieldName, int Index, const QString& Key);
QByteArray Get_WF_FieldA(const QByteArray& Line, const QString& FieldName, int Index, const QString& Key);
QByteArray Fnd_WF_Rec(const QString& Year, const QString& MonthDay);
