#pragma once
// Training times: HC (slope course) and WC (woodchip course), one file per ten days of training
// dates. There is no lookup: the training lists read the files of a period whole.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& HC_Layout();
const Layout& WC_Layout();

// The file of a training date: month file with the letter "A" (days 1 to 10 and a day that is no
// number), "B" (11 to 20) or "C" (21 and later).
QString Mk_HC_Path(const QString& yyyy, const QString& mmdd);
QString Mk_WC_Path(const QString& yyyy, const QString& mmdd);
// Store gHCRec / gWCRec: the first line with the same ChokyoDate, ChokyoTime and KettoNum is
// overwritten, or the line is appended, whatever setupflg says (the setup's writes included), so
// no line is stored twice.
WriteResult HanChoADD(bool setupflg);
WriteResult WC_ChoADD(bool setupflg);
QString Get_HC_Field(const QString& Line, const QString& FieldName);
QByteArray Get_HC_FieldA(const QByteArray& Line, const QString& FieldName);
QString Get_WC_Field(const QString& Line, const QString& FieldName);
QByteArray Get_WC_FieldA(const QByteArray& Line, const QString& FieldName);
