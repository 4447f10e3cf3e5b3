#pragma once
// Number parsing and formatting with the rules of the original program's runtime, whatever the
// locale: '.' is the decimal point and ',' the thousands separator.
#include <QByteArray>
#include <QString>

namespace numfmt {

// Integer parse: leading spaces, then an optional sign, then decimal digits (or '$'/"0x" hex).
// Anything else, trailing spaces included, an empty text or an overflow fails. A NUL ends the text.
bool tryParseInt(const char* s, qsizetype len, qint64& out);
bool tryParseInt(const QByteArray& s, int& out);
bool tryParseInt(const QString& s, int& out);
int strToIntDef(const QByteArray& s, int def);
int strToIntDef(const QString& s, int def);
qint64 strToInt64Def(const QByteArray& s, qint64 def);
qint64 strToInt64Def(const QString& s, qint64 def);

// Float parse: leading and trailing spaces allowed, sign, digits with '.', optional exponent.
bool tryParseFloat(const QByteArray& s, double& out);
bool tryParseFloat(const QString& s, double& out);
double strToFloatDef(const QByteArray& s, double def);
double strToFloatDef(const QString& s, double def);

// Fixed format with `digits` decimals: the value taken to 15 significant digits, then rounded
// half away from zero at the last decimal (1/16 at three decimals is "0.063").
QString formatFixed(double v, int digits);
// As formatFixed, with ',' between groups of thousands.
QString formatNumber(double v, int digits);
// Fixed format with `digits` decimals and at most `precision` significant digits, rounded once,
// half away from zero, at whichever place comes first (12.25 at 3 and 1 is "12.3", 100 is
// "100.0"). A value with more integer digits than `precision` takes the general format at
// `precision` significant digits ("1.23E3").
QString formatFixedPrec(double v, int precision, int digits);
// General format: up to 15 significant digits, no trailing zeros, scientific for very large or
// very small values ("1E-6", "1.5E20").
QString formatGeneral(double v);

// Integer written with at least `width` digits, zero-filled ("%.2d": 5 -> "05", -5 -> "-05").
QString zeroPad(qint64 v, int width);
QByteArray zeroPadA(qint64 v, int width);

// Rounding helpers of the runtime. roundHalfEven is the runtime's Round (banker's rounding).
qint64 roundHalfEven(long double x);
qint64 roundHalfAway(long double x);

} // namespace numfmt
