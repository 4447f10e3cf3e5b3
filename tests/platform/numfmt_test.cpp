/*
 * Tests the number text helpers: integer parsing with a fallback value, float parsing with a
 * success flag, several formatting styles, zero padding and two half-way rounding rules. Each
 * parse row runs on both QByteArray and QString text, so the two overloads must agree.
 */
#include "platform/numfmt.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumFmt, IntegerParseFollowsRuntimeRules)
{
    // Leading spaces are skipped but trailing ones, tabs and fractions are not, so "12 ", "\t1"
    // and "1.5" give the default. "$1F" and "0x10" read as hex (31 and 16), and 2147483648, one
    // past the int maximum, falls back.
    struct Case {
        const char* in;
        int def;
        int want;
    } cases[] = {
        {"123", -1, 123},  {"  42", -1, 42},  {"-7", 0, -7},       {"+7", 0, 7},
        {"05", 0, 5},      {"", -1, -1},      {"12 ", -1, -1},     {"1a", -1, -1},
        {"-", -1, -1},     {" ", -9, -9},     {"$1F", 0, 31},      {"0x10", 0, 16},
        {"2147483647", 0, 2147483647},        {"2147483648", -1, -1},
        {"-2147483648", 0, -2147483647 - 1},  {"1.5", -1, -1},     {"\t1", -1, -1},
    };
    for (const auto& c : cases) {
        // Each accepted row uses a default unlike its wanted value, so a wrongly refused text
        // cannot pass.
        EXPECT_EQ(numfmt::strToIntDef(QByteArray(c.in), c.def), c.want) << '"' << c.in << '"';
        EXPECT_EQ(numfmt::strToIntDef(QString::fromLatin1(c.in), c.def), c.want) << '"' << c.in << '"';
    }
    EXPECT_EQ(numfmt::strToIntDef(QStringLiteral("１２"), -1), -1); // full-width digits are no number
    EXPECT_EQ(numfmt::strToInt64Def(QByteArray("12345678901"), 0), 12345678901LL);

    // The 64-bit edges, in both text types; a text longer than numbers usually are.
    struct Wide {
        QString in;
        qint64 want;
    } wide[] = {
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("9223372036854775808"), -1},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("-9223372036854775809"), -1},
        {QStringLiteral("$7FFFFFFFFFFFFFFF"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("$10000000000000000"), -1},
        {QString(70, u' ') + QStringLiteral("42"), 42},
        {QString(70, u' ') + QStringLiteral("4２"), -1},
    };
    // Seventeen hex digits after $ overflow 64 bits and fall back; 70 leading spaces are still
    // skipped, but one full-width digit fails the whole text.
    for (const auto& c : wide) {
        EXPECT_EQ(numfmt::strToInt64Def(c.in, -1), c.want) << c.in.toStdString();
        EXPECT_EQ(numfmt::strToInt64Def(c.in.toLatin1(), -1), c.want) << c.in.toStdString();
    }
}

TEST(NumFmt, FloatParse)
{
    // Unlike the integer parse, a trailing space is accepted here (" 2 "), while grouping
    // ("1,000"), a second point and a bare exponent fail.
    struct Case {
        const char* in;
        bool ok;
        double want;
    } cases[] = {
        {"1.5", true, 1.5}, {" 2 ", true, 2}, {"-0.25", true, -0.25}, {"1e3", true, 1000},
        {".5", true, 0.5},  {"", false, 0},   {"1,000", false, 0},    {"abc", false, 0},
        {"1.2.3", false, 0}, {"1e", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(numfmt::tryParseFloat(QByteArray(c.in), v), c.ok) << c.in;
        // A value is compared only on success; v after a failure is not checked.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.want) << c.in;
        }
    }
}

TEST(NumFmt, FixedRoundsDecimalValueHalfAwayFromZero)
{
    // 1.0 / 16 is exactly 0.0625 and gives 0.063. 1.005 is stored a hair below 1.005 yet gives
    // "1.01", so rounding follows the decimal value. -0.0004 prints with no minus sign.
    struct Case {
        double v;
        int digits;
        const char* want;
    } cases[] = {
        {1.0 / 16, 3, "0.063"}, {-1.0 / 16, 3, "-0.063"}, {0.0375, 3, "0.038"}, {2.5, 0, "3"},
        {-2.5, 0, "-3"},        {0.125, 2, "0.13"},       {1.005, 2, "1.01"},   {0, 3, "0.000"},
        {123.4, 1, "123.4"},    {99.96, 1, "100.0"},      {0.0004, 3, "0.000"}, {-0.0004, 3, "0.000"},
        {1.0 / 3, 3, "0.333"},  {12345.678, 0, "12346"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numfmt::formatFixed(c.v, c.digits), QLatin1String(c.want)) << c.v;
}

TEST(NumFmt, NumberFormatGroupsThousands)
{
    EXPECT_EQ(numfmt::formatNumber(1234567, 0), QStringLiteral("1,234,567"));
    EXPECT_EQ(numfmt::formatNumber(-1234.5, 1), QStringLiteral("-1,234.5"));
    EXPECT_EQ(numfmt::formatNumber(999, 0), QStringLiteral("999"));
    EXPECT_EQ(numfmt::formatNumber(1000, 2), QStringLiteral("1,000.00"));
}

TEST(NumFmt, GeneralFormat)
{
    // Uppercase E with no plus sign: 1e-6 takes exponent form while 0.00001 and a 15-digit integer
    // stay plain, and 0.1 + 0.2 prints as "0.3".
    struct Case {
        double v;
        const char* want;
    } cases[] = {
        {0, "0"},         {1.5, "1.5"},         {100, "100"},       {0.1 + 0.2, "0.3"},
        {1e-6, "1E-6"},   {0.00001, "0.00001"}, {1.5e20, "1.5E20"}, {-2.25, "-2.25"},
        {123456789012345.0, "123456789012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numfmt::formatGeneral(c.v), QLatin1String(c.want)) << c.v;
}

TEST(NumFmt, FixedWithPrecisionRoundsOnceAtTheCoarserPlace)
{
    // precision counts significant digits and the third argument allows one decimal. 123.45 is cut
    // at the units and shows as "123.0". 999.96 rounds to 1000, more integer digits than three, so
    // it prints "1E3".
    struct Case {
        double v;
        int precision;
        const char* want;
    } cases[] = {
        {12.25, 3, "12.3"},       {100, 3, "100.0"},         {0, 3, "0.0"},          {1.0f / 3 * 100, 7, "33.3"},
        {2.0f / 3 * 100, 3, "66.7"}, {0.05, 3, "0.1"},        {0.04, 7, "0.0"},       {99.96, 3, "100.0"},
        {123.45, 3, "123.0"},     {999.96, 3, "1E3"},         {1234.5, 3, "1.23E3"},  {150000, 5, "1.5E5"},
        {9999.94, 5, "9999.9"},   {99999.4, 5, "99999.0"},  {99999.6, 5, "1E5"},       {-12.25, 3, "-12.3"},   {1234567.8, 7, "1234568.0"},
        {0.15f, 7, "0.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numfmt::formatFixedPrec(c.v, c.precision, 1), QLatin1String(c.want)) << c.v << " P" << c.precision;
}

TEST(NumFmt, ZeroPadAndRounding)
{
    // The minus sign is not counted in the width, and a wider number is never cut.
    EXPECT_EQ(numfmt::zeroPad(5, 2), QStringLiteral("05"));
    EXPECT_EQ(numfmt::zeroPad(-5, 2), QStringLiteral("-05"));
    EXPECT_EQ(numfmt::zeroPad(123, 2), QStringLiteral("123"));
    EXPECT_EQ(numfmt::zeroPad(7, 4), QStringLiteral("0007"));
    EXPECT_EQ(numfmt::roundHalfEven(2.5L), 2);
    EXPECT_EQ(numfmt::roundHalfEven(3.5L), 4);
    EXPECT_EQ(numfmt::roundHalfAway(2.5L), 3);
    EXPECT_EQ(numfmt::roundHalfAway(-2.5L), -3);
}

} // namespace
