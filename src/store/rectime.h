#pragma once
// Record times (RC): one file per racecourse. There is no lookup: the record-times list reads
// the files whole.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& RC_Layout();

QString Mk_RC_Path(const QString& JyoCD);
// Stores gRCRec in the file of its racecourse. The key is the race (Year, MonthDay, JyoCD,
// RaceNum): a later record of the same race replaces the stored one, whatever its category or course.
WriteResult RecMasADD();
// "RecUmaInfo1" .. "RecUmaInfo3" give a whole 130-byte holder block.
QString Get_RC_Field(const QString& Line, const QString& FieldName);
QByteArray Get_RC_FieldA(const QByteArray& Line, const QString& FieldName);
