#pragma once
// Breeding horses (HN) and offspring (SK): one line per number in a file per number without its
// last three digits. Both have a current layout (".sdtn") and an older one (".sdt") kept only for
// converting an old store.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& HN_Layout();
const Layout& HN_Layout_old();
const Layout& SK_Layout();
const Layout& SK_Layout_old();

QString Mk_HN_Path(const QString& HansyokuNum);
QString Mk_HN_Path_old(const QString& HansyokuNum);
QString Mk_SK_Path(const QString& KettoNum);
QString Mk_SK_Path_old(const QString& KettoNum);

// Store gHNRec, gHNOldRec, gSKRec and gSKOldRec, always replacing a stored line of the number.
WriteResult HanMasADD();
WriteResult HanMasADD_old();
WriteResult SanMasADD();
WriteResult SanMasADD_old();

QString Get_HN_Field(const QString& Line, const QString& FieldName);
QByteArray Get_HN_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_HN_Field_old(const QByteArray& Line, const QString& FieldName);
QString Get_SK_Field(const QString& Line, const QString& FieldName);
QByteArray Get_SK_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_SK_Field_old(const QByteArray& Line, const QString& FieldName);

// Current lines only; numbers of 10 characters.
QByteArray Fnd_HN_Rec(const QString& HansyokuNum);
QByteArray Fnd_SK_Rec(const QString& KettoNum);

// The breeding numbers and the sire numbers of every current HN line whose English name, trimmed
// of blanks, equals BameiEng byte for byte: "nums","sires", each list the numbers run together in
// file and line order. A blank sire adds ten blanks, so the two lists stay paired.
QString Get_HN_NumList(const QString& BameiEng);
