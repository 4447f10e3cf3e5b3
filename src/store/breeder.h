#pragma once
// Breeder (BR) and owner (BN) masters: one line per code in a file per first two code characters.
// BR has a current layout (".sdtn") and an older one (".sdt") kept only for converting an old store.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& BR_Layout();
const Layout& BR_Layout_old();
const Layout& BN_Layout();

QString Mk_BR_Path(const QString& BreederCode);
QString Mk_BR_Path_old(const QString& BreederCode);
QString Mk_BN_Path(const QString& BanusiCode);

// Store gBRRec, gBROldRec and gBNRec, always replacing a stored line of the code.
WriteResult BreMasADD();
WriteResult BreMasADD_old();
WriteResult BnuMasADD();

QString Get_BR_Field(const QString& Line, const QString& FieldName);
QByteArray Get_BR_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_BR_Field_old(const QByteArray& Line, const QString& FieldName);
QString Get_BN_Field(const QString& Line, const QString& FieldName);
QByteArray Get_BN_FieldA(const QByteArray& Line, const QString& FieldName);

// Codes at their stored widths (8 and 6 bytes); not padded.
QByteArray Fnd_BR_Rec(const QString& BreederCode);
QByteArray Fnd_BN_Rec(const QString& BanusiCode);
