#pragma once
// Jockey (KS) and trainer (CH) masters: one line per person in a file per first three code
// characters.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& KS_Layout();
const Layout& CH_Layout();

QString Mk_KS_Path(const QString& KisyuCode);
// Stores gKSRec in the file of `ksc` (the record's code, trimmed), always replacing a stored line.
WriteResult KshMasADD(const QString& ksc);
QString Get_KS_Field(const QString& Line, const QString& FieldName);
QByteArray Get_KS_FieldA(const QByteArray& Line, const QString& FieldName);
// The code is compared with all five stored bytes, neither trimmed nor padded.
QByteArray Fnd_KS_Rec(const QString& KisyuCode);
// The first line over all files of the KS folder (in listing order) whose short name, trimmed of
// spaces and control characters, equals Name as passed; empty when there is none.
QByteArray Fnd_KS_RecByName(const QString& Name);

QString Mk_CH_Path(const QString& ChokyosiCode);
// Stores gCHRec in the file of `chc` (the record's code, trimmed), always replacing a stored line.
WriteResult ChoMasADD(const QString& chc);
QString Get_CH_Field(const QString& Line, const QString& FieldName);
QByteArray Get_CH_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Fnd_CH_Rec(const QString& ChokyosiCode);
// As Fnd_KS_RecByName, but both Name and the short name are trimmed of half-width and full-width
// spaces before they are compared.
QByteArray Fnd_CH_RecByName(const QString& Name);
