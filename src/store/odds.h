#pragma once
// Odds (O1 win, place, bracket quinella; O2 quinella; O3 wide; O4 exacta; O5 trio; O6 trifecta):
// one line per race, which every later record of the race replaces whole, whatever its state.
// An entry block is read by its combination key `Kumi`, zero-filled and without blanks ("01",
// "12" for brackets, "0102" for a pair, "010203" for three horses); the whole entry is returned.
#include "store/layout.h"
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

const Layout& O1_Layout();
const Layout& O2_Layout();
const Layout& O3_Layout();
const Layout& O4_Layout();
const Layout& O5_Layout();
const Layout& O6_Layout();

// Month files (O1 to O4), a day file (O5), a file per day and racecourse (O6).
QString Mk_O1_Path(const QString& Year, const QString& MonthDay);
QString Mk_O2_Path(const QString& Year, const QString& MonthDay);
QString Mk_O3_Path(const QString& Year, const QString& MonthDay);
QString Mk_O4_Path(const QString& Year, const QString& MonthDay);
QString Mk_O5_Path(const QString& Year, const QString& MonthDay);
QString Mk_O6_Path(const QString& Year, const QString& MonthDay, const QString& JyoCD);

// Store gO1Rec .. gO6Rec. yr and md choose the file (and jc for O6); the other arguments are not used.
WriteResult OdTanHukADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);
WriteResult OdUrenADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);
WriteResult OdWideADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);
WriteResult OdUtanADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);
WriteResult OdSanrenADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);
WriteResult OdSantanADD(const QString& yr, const QString& md, const QString& jc, const QString& rn);

// Kumi is used only with the name of an entry block; an empty Kumi finds the first blank entry.
QString Get_O1_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QString Get_O2_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QString Get_O3_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QString Get_O4_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QString Get_O5_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QString Get_O6_Field(const QString& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O1_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O2_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O3_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O4_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O5_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);
QByteArray Get_O6_FieldA(const QByteArray& Line, const QString& FieldName, const QString& Kumi);

// The stored line of a race; compares date, racecourse and race number only.
QByteArray Fnd_O1_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_O2_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_O3_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_O4_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_O5_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
QByteArray Fnd_O6_Rec(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);

// "FIN" when the stored quinella and exacta odds of the race both have a state of 3 or more
// (final, confirmed or cancelled); empty otherwise, also when either line is missing.
QString Chk_Odds_Fin(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum);
