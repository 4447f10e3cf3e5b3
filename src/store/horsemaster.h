#pragma once
// Horse master (UM): one line per horse, in a file per group of registration numbers. The older
// layout (narrower pedigree numbers and breeder fields) lives in ".sdt" files until converted.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& UM_Layout();
const Layout& UM_OldLayout();

// The horse's file for Ext "sdtn" or "udx" (the race index); empty for any other Ext.
QString Mk_UM_Path(const QString& KettoNum, const QString& Ext);
// The older layout's file for Ext "sdt", or the race index for "udx"; empty for any other Ext.
QString Mk_UM_Path_old(const QString& KettoNum, const QString& Ext);

// Stores gUMRec; a stored line of the horse is always replaced.
WriteResult UmamasADD();
// Stores gUMOldRec in the older layout's file.
WriteResult UmamasADD_old();

QString Get_UM_Field(const QString& Line, const QString& FieldName);
QByteArray Get_UM_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_UM_Field_old(const QByteArray& Line, const QString& FieldName);

// The horse's stored line (without CR LF), or empty. KettoNum is compared as passed.
QByteArray Fnd_UM_Rec(const QString& KettoNum);
QByteArray Fnd_UM_Rec_old(const QString& KettoNum);
