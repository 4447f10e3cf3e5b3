/*
 * Checks the text helpers one call at a time against literal inputs and exact outputs. The helpers
 * cover padding and trimming of half- and full-width blanks, search and replace, byte-based
 * cutting, width conversion, circled numbers, separators, kana search keys, dates, race times and
 * rounding. FW is the only shared value; no test depends on another.
 */
#include "store/text_helpers.h"

#include <gtest/gtest.h>

namespace {

const QString FW = QStringLiteral("\u3000"); // full-width space

TEST(TextHelpers, PadsNeverCut)
{
    // Padding counts Shift JIS bytes and never cuts the text.
    EXPECT_EQ(Pad_Ansi_Right("abc", 5), QByteArray("abc  "));
    EXPECT_EQ(Pad_Ansi_Right("abcdef", 4), QByteArray("abcdef"));
    // Blanks are trimmed before padding: FW + "馬 " loses both outer blanks, leaving 馬 as two
    // bytes, so four spaces bring it to six bytes.
    EXPECT_EQ(Pad_Ansi_Right(Cnv_Uni_SJIS(FW + QStringLiteral("馬 ")), 6), Cnv_Uni_SJIS(QStringLiteral("馬    ")));
    // Leading blanks are dropped too, so padding "  5" moves the 5 to the front.
    EXPECT_EQ(Pad_Ansi_Right("  5", 3), QByteArray("5  "));
    EXPECT_EQ(Pad_Ansi_Right("", 2), QByteArray("  "));
    EXPECT_EQ(Pad_SJIS_Right(QStringLiteral("ab") + FW, 4), QStringLiteral("ab  "));
    EXPECT_EQ(Pad_SJIS_Left(QStringLiteral("7"), 3), QStringLiteral("  7"));
    // " 1234 " trims to four characters, one more than the width of 3, and is returned whole.
    EXPECT_EQ(Pad_SJIS_Left(QStringLiteral(" 1234 "), 3), QStringLiteral("1234"));
}

// A tab is no blank and stays. trimmedBlanks must agree with Trm_SJIS_Both on every case.
TEST(TextHelpers, Trims)
{
    struct Case {
        QString in, both, left, right;
    } cases[] = {
        {QStringLiteral("   "), "", "", ""},
        {FW + FW, "", "", ""},
        {QStringLiteral(" ") + FW + QStringLiteral(" "), "", "", ""},
        {FW + QStringLiteral("abc") + FW, "abc", QStringLiteral("abc") + FW, FW + QStringLiteral("abc")},
        {QStringLiteral("\tx\t"), QStringLiteral("\tx\t"), QStringLiteral("\tx\t"), QStringLiteral("\tx\t")},
        {QStringLiteral(" a b "), QStringLiteral("a b"), QStringLiteral("a b "), QStringLiteral(" a b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trm_SJIS_Both(c.in), c.both) << c.in.toStdString();
        EXPECT_EQ(trimmedBlanks(c.in), c.both) << c.in.toStdString();
        EXPECT_EQ(Trm_SJIS_Left(c.in), c.left) << c.in.toStdString();
        EXPECT_EQ(Trm_SJIS_Right(c.in), c.right) << c.in.toStdString();
    }
    // What code page 932 lacks stays: a mark ✓ is no "?".
    EXPECT_EQ(trimmedBlanks(FW + QStringLiteral("✓ ") + FW), QStringLiteral("✓"));
    EXPECT_EQ(trimmedBlanks(QStringLiteral(" 〜❌")), QStringLiteral("〜❌"));
}

// Trimming must step through whole Shift JIS characters, so a trail byte and the byte after it are
// never read as a blank.
TEST(TextHelpers, RightTrimKeepsTrailBytesThatLookLikeABlank)
{
    // "ａ@" is 82 81 40: the last two bytes look like a full-width space but are not one.
    const QByteArray b("\x82\x81\x40", 3);
    EXPECT_EQ(Trm_Ansi_Right(b), b);
    EXPECT_EQ(Trm_Ansi_Both(b), b);
    // b is three bytes, so padding to five adds two spaces.
    EXPECT_EQ(Pad_Ansi_Right(b, 5), b + "  ");
    // The appended 81 40 is a real full-width space and goes with the final space, leaving b.
    EXPECT_EQ(Trm_Ansi_Right(b + "\x81\x40 "), b);
}

TEST(TextHelpers, ReplaceAll)
{
    const QString s = FW + QStringLiteral("a") + FW + QStringLiteral("b") + FW;
    EXPECT_EQ(Rep_SJIS_All(s, FW, QString()), QStringLiteral("ab"));
    // An empty search string leaves the text as it is.
    EXPECT_EQ(Rep_SJIS_All(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // Replaced text is not searched again, so "aaa" becomes six letters.
    EXPECT_EQ(Rep_SJIS_All(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"));
    EXPECT_EQ(Rep_SJIS_All(QStringLiteral("馬場の馬"), QStringLiteral("馬"), QStringLiteral("ウマ")),
              QStringLiteral("ウマ場のウマ"));
}

// The start is 1-based. Starts of 0 and below begin at the first byte, counts past the end stop
// there, and a negative count or a start past the end gives an empty result.
TEST(TextHelpers, ByteCut)
{
    struct Case {
        int from, count;
        const char* want;
    } cases[] = {{0, 2, "ab"}, {4, 10, "de"}, {9, 1, ""}, {1, -1, ""}, {2, 3, "bcd"}, {-5, 1, "a"}};
    for (const auto& c : cases)
        EXPECT_EQ(Cpy_SJIS_Str(QStringLiteral("abcde"), c.from, c.count), QLatin1String(c.want))
            << c.from << "," << c.count;
    // Counting is in Shift JIS bytes: 馬 fills bytes 1 and 2, so three for two gives 場.
    EXPECT_EQ(Cpy_SJIS_Str(QStringLiteral("馬場"), 3, 2), QStringLiteral("場"));
}

TEST(TextHelpers, WidthConversion)
{
    // One full-width ガ maps to the two half-width characters ｶﾞ, and the way back joins them
    // again.
    EXPECT_EQ(Cnv_Str_HalfWidth(QStringLiteral("ＡＢ１２　ガッ")), QStringLiteral("AB12 ｶﾞｯ"));
    EXPECT_EQ(Cnv_Str_FullWidth(QStringLiteral("AB12 ｶﾞｯ")), QStringLiteral("ＡＢ１２　ガッ"));
    // Kanji and hiragana have no half-width form and pass unchanged.
    EXPECT_EQ(Cnv_Str_HalfWidth(QStringLiteral("東京ひらがな")), QStringLiteral("東京ひらがな"));
    const QString longText(600, QChar(0xFF21)); // no 255-character limit
    EXPECT_EQ(Cnv_Str_HalfWidth(longText), QString(600, QLatin1Char('A')));
}

// Only 1 to 20 become circled numbers, given as two digits. Full-width digits and outer blanks are
// accepted; anything else gives "**".
TEST(TextHelpers, CircledNumbers)
{
    struct Case {
        QString in;
        QString want;
    } cases[] = {
        {QStringLiteral("１２"), QStringLiteral("⑫")}, {QStringLiteral(" 07 "), QStringLiteral("⑦")},
        {QStringLiteral("01"), QStringLiteral("①")},   {QStringLiteral("20"), QStringLiteral("⑳")},
        {QStringLiteral("1"), QStringLiteral("**")},    {QStringLiteral("21"), QStringLiteral("**")},
        {QStringLiteral("00"), QStringLiteral("**")},   {QString(), QStringLiteral("**")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_Num_Circled(c.in), c.want) << c.in.toStdString();
}

// The second argument is the number of decimals. Input that is no number gives "0", and outer
// blanks are ignored.
TEST(TextHelpers, NumberWithSeparators)
{
    EXPECT_EQ(Fmt_Num_Comma(QStringLiteral("1234567"), 0), QStringLiteral("1,234,567"));
    EXPECT_EQ(Fmt_Num_Comma(QStringLiteral("1234.5"), 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(Fmt_Num_Comma(QStringLiteral("x"), 0), QStringLiteral("0"));
    EXPECT_EQ(Fmt_Num_Comma(QStringLiteral("  200  "), 0), QStringLiteral("200"));
}

TEST(TextHelpers, KanaSearchKey)
{
    // Only the small ィ becomes large; the long-vowel mark and the other letters stay.
    EXPECT_EQ(Nrm_Kana_Name(QStringLiteral("ディープインパクト")), QStringLiteral("デイープインパクト"));
    EXPECT_EQ(Nrm_Kana_Name(QStringLiteral("ッァィゥェォャュョ")), QStringLiteral("ツアイウエオヤユヨ"));
    // Half-width small letters are folded only after widening, so they stay small.
    EXPECT_EQ(Nrm_Kana_Name(QStringLiteral("ﾃﾞｨ")), QStringLiteral("ディ"));
}

// The separator goes between the date parts, so an empty one gives the eight-digit form.
// Milliseconds are dropped, and the year is padded to four digits.
TEST(TextHelpers, Dates)
{
    const QDateTime d(QDate(2024, 11, 8), QTime(9, 5, 3, 450));
    EXPECT_EQ(Fmt_Date_Sep(d, QStringLiteral("/")), QStringLiteral("2024/11/08"));
    EXPECT_EQ(Fmt_Date_Sep(d, QString()), QStringLiteral("20241108"));
    EXPECT_EQ(Fmt_DateTime_Sep(d, QStringLiteral("/")), QStringLiteral("2024/11/08 09:05:03"));
    EXPECT_EQ(Fmt_Date_Sep(QDate(987, 1, 2), QStringLiteral("-")), QStringLiteral("0987-01-02"));
}

// The first character is minutes and the next three are tenths of seconds. "1345" gives 1*600 +
// 345 = 945, and a fifth character is ignored. A minute character that is no digit counts as -100,
// so "x345" gives -60000 + 345.
TEST(TextHelpers, RaceTimeInTenths)
{
    struct Case {
        const char* in;
        int want;
    } cases[] = {{"1345", 945}, {"345", 345}, {"45", 45}, {"", -100}, {"2001", 1201},
                 {"13451", 945}, {"1 45", 645}, {"x345", -100 * 600 + 345}};
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_Time_Tenths(QString::fromLatin1(c.in)), c.want) << c.in;
}

// Halves round away from zero on both sides, and -0.4 rounds to 0.
TEST(TextHelpers, RoundHalvesAwayFromZero)
{
    EXPECT_EQ(Rnd_Float(2.5L), 3);
    EXPECT_EQ(Rnd_Float(-2.5L), -3);
    EXPECT_EQ(Rnd_Float(2.4999L), 2);
    EXPECT_EQ(Rnd_Float(0.0L), 0);
    EXPECT_EQ(Rnd_Float(-0.4L), 0);
}

} // namespace
