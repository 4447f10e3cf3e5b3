/*
 * Parses integers and floats and formats doubles without regard to the process locale. Integers
 * accept decimal or hex (prefix '$', 'x' or "0x"); the QString forms go through a Latin-1 view of
 * the text. Formatting first turns a double into at most 15 significant decimal digits (Decimal),
 * rounds those half away from zero, then lays them out as fixed, grouped or general text. Helpers
 * for zero padding and two integer rounding rules close the file.
 */
#include "platform/numfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <limits>

#include <locale.h>
#include <stdlib.h>

namespace numfmt {

bool tryParseInt(const char* s, qsizetype len, qint64& out)
{
    // The text ends at its length or at a NUL byte.
    const char* p = s;
    const char* const end = s + len;
    // Only leading blanks are skipped; any trailing character other than NUL, a blank included,
    // fails the parse ("12 " is rejected).
    while (p < end && *p == ' ')
        ++p;
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+')) {
        neg = *p == '-';
        ++p;
    }
    unsigned base = 10;
    if (p < end && (*p == '$' || *p == 'x' || *p == 'X')) {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    const char* const start = p;
    unsigned long long v = 0;
    // A negative value may reach 2^63, so "-9223372036854775808" parses; a positive one stops at
    // 2^63-1.
    const unsigned long long limit = neg ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL;
    for (; p < end; ++p) {
        const char c = *p;
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            break;
        // v * base + d > limit, without a division per digit.
        unsigned long long shifted;
        // d is at most 15 and limit at least 2^63-1, so limit - d cannot wrap.
        if (__builtin_mul_overflow(v, static_cast<unsigned long long>(base), &shifted) || shifted > limit - d)
            return false;
        v = shifted + d;
    }
    // No digits after the sign and prefix ("", "-", "0x") fails; a NUL right after the digits ends
    // the text, so "12\0ab" gives 12.
    if (p == start || (p < end && *p != '\0'))
        return false;
    // 0 - v wraps in unsigned arithmetic, so v = 2^63 casts to the int64 minimum.
    out = neg ? static_cast<qint64>(0 - v) : static_cast<qint64>(v);
    return true;
}

bool tryParseInt(const QByteArray& s, int& out)
{
    qint64 v;
    // Values outside int fail, leaving out unchanged, as every failing path here does.
    if (!tryParseInt(s.constData(), s.size(), v) || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

namespace {

// The text as toLatin1 gives it (a character beyond Latin-1 becomes '?', which no number holds),
// without a heap copy for the short texts numbers are.
template <class Fn>
auto withLatin1(const QString& s, Fn&& fn)
{
    constexpr qsizetype kShort = 64;
    if (s.size() > kShort) {
        const QByteArray b = s.toLatin1();
        return fn(b.constData(), b.size());
    }
    char buf[kShort];
    const QChar* c = s.constData();
    for (qsizetype i = 0; i < s.size(); ++i)
        buf[i] = c[i].unicode() > 0xFF ? '?' : char(c[i].unicode());
    return fn(buf, s.size());
}

} // namespace

bool tryParseInt(const QString& s, int& out)
{
    return withLatin1(s, [&](const char* b, qsizetype n) {
        qint64 v;
        if (!tryParseInt(b, n, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    });
}

int strToIntDef(const QByteArray& s, int def)
{
    int v;
    return tryParseInt(s, v) ? v : def;
}

int strToIntDef(const QString& s, int def)
{
    int v;
    return tryParseInt(s, v) ? v : def;
}

qint64 strToInt64Def(const QByteArray& s, qint64 def)
{
    qint64 v;
    return tryParseInt(s.constData(), s.size(), v) ? v : def;
}

qint64 strToInt64Def(const QString& s, qint64 def)
{
    return withLatin1(s, [&](const char* b, qsizetype n) {
        qint64 v;
        return tryParseInt(b, n, v) ? v : def;
    });
}

bool tryParseFloat(const QByteArray& in, double& out)
{
    const char* s = in.constData();
    const qsizetype len = in.size();
    // Past the length at() yields NUL, so the real end and an embedded NUL both end the text.
    auto at = [&](qsizetype k) -> char { return k < len ? s[k] : '\0'; };
    qsizetype i = 0;
    while (at(i) == ' ')
        ++i;
    const qsizetype begin = i;
    if (at(i) == '-' || at(i) == '+')
        ++i;
    int digits = 0;
    while (at(i) >= '0' && at(i) <= '9') {
        ++i;
        ++digits;
    }
    if (at(i) == '.') {
        ++i;
        while (at(i) >= '0' && at(i) <= '9') {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." and "-" do not.
    if (digits == 0)
        return false;
    if (at(i) == 'e' || at(i) == 'E') {
        qsizetype j = i + 1;
        if (at(j) == '-' || at(j) == '+')
            ++j;
        // An exponent needs a digit: "1e" and "1e+" fail rather than reading as 1. No hex, INF or
        // NAN text is accepted.
        if (!(at(j) >= '0' && at(j) <= '9'))
            return false;
        while (at(j) >= '0' && at(j) <= '9')
            ++j;
        i = j;
    }
    const qsizetype end = i;
    while (at(i) == ' ')
        ++i;
    if (at(i) != '\0')
        return false;
    // Only the checked span goes to strtod_l, leading and trailing blanks cut off.
    std::string num(s + begin, static_cast<size_t>(end - begin));
    // The process locale may use another decimal point (Qt takes it from the environment).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    out = strtod_l(num.c_str(), nullptr, cLocale);
    // An overflowing text such as "1e999" yields infinity and so fails; an underflow yields zero
    // or a subnormal and passes.
    return std::isfinite(out);
}

bool tryParseFloat(const QString& s, double& out)
{
    return tryParseFloat(s.toLatin1(), out);
}

double strToFloatDef(const QByteArray& s, double def)
{
    double v;
    return tryParseFloat(s, v) ? v : def;
}

double strToFloatDef(const QString& s, double def)
{
    double v;
    return tryParseFloat(s, v) ? v : def;
}

namespace {

// The value as decimal digits: |v| = 0.d1d2...dn x 10^exp, at most 15 significant digits,
// trailing zeros removed. Zero gives no digits.
struct Decimal {
    bool neg = false;
    std::string digits;
    int exp = 0;
};

Decimal toDecimal15(double v)
{
    Decimal d;
    // Negative zero counts as zero, so it never prints a minus sign.
    d.neg = std::signbit(v) && v != 0;
    if (v == 0)
        return d;
    char buf[64];
    // Fifteen significant digits: one before the point and 14 after. 1234.5 prints as
    // 1.23450000000000e+03, giving digits "12345" and exp 4.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v)); // d.dddddddddddddde±xx
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, 14);
    d.exp = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Round half away from zero so that at most `keep` significant digits stay.
void roundToDigits(Decimal& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Rounding acts on the 15-digit text, not the exact binary value: 2.675 prints as
    // 2.67500000000000 and rounds to 2.68.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int k = keep - 1;
        // A carry through nines: 9.95 kept to 2 digits is "99"+up, becomes "00", then "1" is
        // prepended with exp 2, giving 10.
        while (k >= 0 && d.digits[k] == '9') {
            d.digits[k] = '0';
            --k;
        }
        if (k < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[k];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Round half away from zero so that no digit lies beyond `decimals` places after the point.
void roundToDecimals(Decimal& d, int decimals)
{
    // exp digits lie before the point, so keeping exp + decimals digits cuts after `decimals`
    // places; keep 0 still rounds up, so 0.06 to one decimal (digits "6", exp -1) becomes 0.1, and
    // a negative keep clears the value to zero.
    roundToDigits(d, d.exp + decimals);
}

QString nonFinite(double v)
{
    return std::isnan(v) ? QStringLiteral("NAN") : (v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
}

// The general format of a value rounded to `precision` significant digits: plain digits, or
// d.dddE±x when it has more integer digits than `precision` or is below 0.0001.
QString generalText(double v, int precision)
{
    Decimal d = toDecimal15(v);
    roundToDigits(d, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string out;
    if (d.neg)
        out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    // exp < -4 means below 0.00001: 0.000001 gives "1E-6", while 0.00001 (exp -4) stays "0.00001".
    // The exponent has no plus sign or padding ("1E20").
    if (d.exp > precision || d.exp < -4) { // scientific: d.dddE±x
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        out.push_back('E');
        out += std::to_string(d.exp - 1);
    } else if (d.exp <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.exp), '0');
        out += d.digits;
    } else {
        // Missing integer digits are zeros: 1200 has digits "12" and exp 4.
        for (int k = 0; k < d.exp; ++k)
            out.push_back(k < n ? d.digits[k] : '0');
        if (n > d.exp) {
            out.push_back('.');
            out.append(d.digits, static_cast<size_t>(d.exp));
        }
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// A rounded value with `digits` decimals, optionally with thousands separators.
QString fixedDigits(const Decimal& d, int digits, bool groups)
{
    std::string intPart;
    std::string frac;
    for (int k = 0; k < d.exp; ++k)
        intPart.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
    if (intPart.empty())
        intPart.push_back('0');
    for (int k = 0; k < digits; ++k) {
        int idx = d.exp + k;
        // For a value below 0.1 the first places have negative indexes and print as zeros: 0.05 to
        // 2 places gives "0.05".
        frac.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0');
    }
    if (groups) {
        std::string g;
        int n = static_cast<int>(intPart.size());
        for (int k = 0; k < n; ++k) {
            // A comma goes before each group of three counted from the right: 1234567 becomes
            // "1,234,567".
            if (k > 0 && (n - k) % 3 == 0)
                g.push_back(',');
            g.push_back(intPart[k]);
        }
        intPart = g;
    }
    std::string out;
    // A value rounded away entirely prints unsigned: -0.004 to 2 places gives "0.00".
    if (d.neg && !d.digits.empty())
        out.push_back('-');
    out += intPart;
    if (digits > 0) {
        out.push_back('.');
        out += frac;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString fixedText(double v, int digits, bool groups)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    digits = std::clamp(digits, 0, 18);
    Decimal d = toDecimal15(v);
    // From 1e15 upward (exp above 15) the general format is returned, ignoring digits and
    // grouping: 1e15 gives "1E15".
    if (d.exp > 15)
        return formatGeneral(v);
    roundToDecimals(d, digits);
    return fixedDigits(d, digits, groups);
}

} // namespace

QString formatFixed(double v, int digits)
{
    return fixedText(v, digits, false);
}

QString formatFixedPrec(double v, int precision, int digits)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 18);
    Decimal d = toDecimal15(v);
    // Rounds to the smaller of precision significant digits and digits places: 123.456 with
    // precision 4 and 2 places keeps "1235" and prints "123.50".
    roundToDigits(d, std::min(precision, d.exp + digits));
    // Tested after rounding, whose carry may raise exp; generalText then rounds again from v, so
    // 12345 with precision 3 gives "1.23E4".
    if (d.exp > precision)
        return generalText(v, precision);
    return fixedDigits(d, digits, false);
}

QString formatNumber(double v, int digits)
{
    return fixedText(v, digits, true);
}

QString formatGeneral(double v)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    return generalText(v, 15);
}

QByteArray zeroPadA(qint64 v, int width)
{
    char buf[32];
    // The printf precision sets the minimum digit count and excludes the sign: -5 at width 3 gives
    // "-005", and 0 at width 0 gives an empty text.
    std::snprintf(buf, sizeof buf, "%.*lld", width, static_cast<long long>(v));
    return QByteArray(buf);
}

QString zeroPad(qint64 v, int width)
{
    return QString::fromLatin1(zeroPadA(v, width));
}

qint64 roundHalfEven(long double x)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyintl(x)); // default rounding mode: to nearest, ties to even
}

qint64 roundHalfAway(long double x)
{
    // Adds or subtracts one half before truncating: 2.5 gives 3, -2.5 gives -3, 2.4999 gives 2.
    return static_cast<qint64>(x >= 0 ? std::truncl(x + 0.5L) : std::truncl(x - 0.5L));
}

} // namespace numfmt
