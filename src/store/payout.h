#pragma once
// Payouts (HR): one line per race in a month file.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& HR_Layout();

QString Mk_HR_Path(const QString& Year, const QString& MonthDay);
// Stores gHRRec, always replacing a stored line of the race.
WriteResult HarModADD();
QString Get_HR_Field(const QString& Line, const QString& FieldName);
QByteArray Get_HR_FieldA(const QByteArray& Line, const QString& FieldName);
// Compares date, racecourse and race number only.
QByteArray Fnd_HR_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
