#pragma once
// Horse-name meanings (HY, one line per horse) and market prices (HS, one line per sale of a
// horse). Both are keyed by the horse's registration number KettoNum. The HS layout changed once:
// current lines go to ".sdtn" files, lines of the older layout (8-digit breeding numbers) to ".sdt".
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& HY_Layout();
const Layout& HS_Layout();
const Layout& HS_Layout_old();

QString Mk_HY_Path(const QString& KettoNum);
// Stores gHYRec; key KettoNum.
WriteResult UmaorgADD();
QString Get_HY_Field(const QString& Line, const QString& FieldName);
QByteArray Get_HY_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Fnd_HY_Rec(const QString& KettoNum);

QString Mk_HS_Path(const QString& KettoNum);
QString Mk_HS_Path_old(const QString& KettoNum);
// Store gHSRec / gHSOldRec; key KettoNum, SaleCode and FromDate, taken from the built line.
WriteResult SaleIfoADD();
WriteResult SaleIfoADD_old();
QString Get_HS_Field(const QString& Line, const QString& FieldName);
QByteArray Get_HS_FieldA(const QByteArray& Line, const QString& FieldName);
QByteArray Get_HS_Field_old(const QByteArray& Line, const QString& FieldName);
// The last stored sale line of the horse (a horse may have several); current layout only.
QByteArray Fnd_HS_Rec(const QString& KettoNum);
// "取引： " and the horse's sales, the last stored first, as "<price in 10,000 yen>万円 (<year>年 <market>)"
// joined by "／ "; empty for a horse without sales.
QString Get_HS_SaleText(const QString& KettoNum);
