#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int c : b)
        out.append(static_cast<char>(c));
    return out;
}

TEST(Cp932, MapsLikeCodePage932)
{
    struct Case {
        QByteArray sjis;
        char16_t uni;
    } cases[] = {
        {bytes({0x87, 0x40}), 0x2460}, // circled one
        {bytes({0x81, 0x60}), 0xFF5E}, // fullwidth tilde, not the JIS wave dash
        {bytes({0x81, 0x7C}), 0xFF0D}, // fullwidth hyphen-minus, not the minus sign
        {bytes({0xFB, 0xFC}), 0x9AD9}, // 髙, an IBM extension
        {bytes({0x81, 0x40}), 0x3000}, // full-width space
        {bytes({0x5C}), 0x005C},       // backslash stays a backslash
        {bytes({0xB1}), 0xFF71},       // half-width katakana a
    };
    // The second time from the conversions kept for short texts.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            const QString u(QChar(c.uni));
            EXPECT_EQ(cp932::decode(c.sjis), u) << std::hex << int(c.uni);
            EXPECT_EQ(cp932::encode(u), c.sjis) << std::hex << int(c.uni);
        }
}

TEST(Cp932, FoldsCodePointsOfOtherInputMethods)
{
    struct Case {
        char16_t in;
        QByteArray sjis;
    } cases[] = {
        {0x301C, bytes({0x81, 0x60})}, {0x2016, bytes({0x81, 0x61})}, {0x2212, bytes({0x81, 0x7C})},
        {0x2014, bytes({0x81, 0x5C})}, {0x00A2, bytes({0x81, 0x91})}, {0x00A3, bytes({0x81, 0x92})},
        {0x00AC, bytes({0x81, 0xCA})},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases)
            EXPECT_EQ(cp932::encode(QString(QChar(c.in))), c.sjis) << std::hex << int(c.in);
}

TEST(Cp932, UnmappableCharacterBecomesOneByte)
{
    EXPECT_EQ(cp932::encode(QStringLiteral("a\u00E9b")), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(QString::fromUtf8("x\xF0\x9F\x90\x8Ey")), QByteArray("x?y")); // one emoji
    EXPECT_EQ(cp932::encode(QString()), QByteArray());
}

TEST(Cp932, MixedTextRoundTrips)
{
    const QString s = QStringLiteral("ディープインパクト 2024年 ｱｲｳ ABC");
    EXPECT_EQ(cp932::decode(cp932::encode(s)), s);
    EXPECT_EQ(cp932::encode(s).size(), 18 + 1 + 4 + 2 + 1 + 3 + 1 + 3);
}

TEST(Cp932, LoneLeadByteDecodesToOneSubstitute)
{
    const QString d = cp932::decode(bytes({'A', 0x82}));
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d.at(0), QLatin1Char('A'));
}

TEST(Cp932, BoundaryNeverSplitsACharacter)
{
    const QByteArray b = cp932::encode(QStringLiteral("aあいb"));
    EXPECT_EQ(cp932::boundaryAtOrBefore(b.constData(), b.size(), 2), 1);
    EXPECT_EQ(cp932::boundaryAtOrBefore(b.constData(), b.size(), 3), 3);
    EXPECT_EQ(cp932::boundaryAtOrBefore(b.constData(), b.size(), 99), b.size());
}

// Its speed is measured by bench_text (BM_EncodeLine, BM_DecodeLine).
TEST(Cp932, StoredLineSizedTextRoundTrips)
{
    // A stored race line: mostly ASCII with some kanji names.
    QString line = QStringLiteral("東京優駿（日本ダービー）");
    while (line.size() < 1270 - 40)
        line += QStringLiteral("2024110305 ");
    const QByteArray enc = cp932::encode(line);
    EXPECT_EQ(enc.size(), line.size() + 12); // the twelve kanji and full-width brackets take two bytes
    EXPECT_EQ(cp932::decode(enc), line);
}

// The guess over a value typed in one encoding, as a mark and as a folder; the value's bytes must
// read both ways, or the guess has nothing to decide.
void expectReadAsTyped(const char* value, bool utf8)
{
    const QString text = QString::fromUtf8(value);
    const QByteArray bytes = utf8 ? text.toUtf8() : cp932::encode(text);
    for (const QByteArray& file : {"[YS_MARK]\r\nmrk1=" + bytes + "\r\n", "[UMA_DB]\r\ndir=/home/keiba/" + bytes + "/\r\n"}) {
        ASSERT_TRUE(cp932::isUtf8(file) && cp932::isMappedCp932(file)) << value; // reads both ways
        EXPECT_EQ(cp932::writtenInUtf8(file), utf8) << value << " in " << file.left(9).constData();
    }
}

// Half-width kana that read as UTF-8 too are priced by their place in a word: a voiced mark after
// a kana that takes it, a long vowel, a small kana where spelling puts it, and a vowel where
// words seldom put one (ﾎｱ) dearer than a letter. A price for every kana alike misreads these.
TEST(Cp932, HalfWidthKanaArePricedByTheirPlaceInAWord)
{
    const struct {
        const char* value; // as typed
        bool utf8;         // the encoding it is typed in
    } cases[] = {
        // A long vowel, a voiced mark after a kana that takes it, a long vowel mark, common pairs.
        {"ﾎｳﾎｸ", false}, {"ﾐｽﾞｷ", false}, {"ﾃｰﾗｰ", false}, {"ﾊｲﾃｸ", false}, {"ﾐｿ", false}, {"ﾎｴ", false},
        // ﾎｱ, ﾐｺﾐｳ, ﾐｳﾐｼ, ﾐ､ﾐｵ: a vowel or a mark where words seldom put it.
        {"α", true}, {"кг", true}, {"гм", true}, {"Фе", true},
    };
    for (const auto& c : cases)
        expectReadAsTyped(c.value, c.utf8);
}

// Classes of text, each read in the encoding it was typed in though its bytes read both ways.
TEST(Cp932, ClassesOfTextAreReadAsTyped)
{
    const struct {
        const char* value;
        bool utf8;
    } cases[] = {
        // Half-width kana beside ASCII letters of either case, as Japanese names of folders and
        // marks are written: dataĳ, òdata, data̴, PC̴, PCĶ (a letter of a smaller alphabet), ķļmotor,
        // balm̧ in UTF-8.
        {"dataﾄｳ", false}, {"ﾃｲdata", false}, {"dataﾌｴ", false}, {"Dataﾌｴ", false}, {"PCﾌｴ", false},
        {"PCﾄｶ", false}, {"ﾄｷﾄｼmotor", false}, {"balmﾌｧ", false},
        // A capital of any Latin alphabet among capitals: ﾄ窪Z, GDAﾅゴK, ﾅ昿KER, ﾅｽIﾅｽKOV in Shift-JIS.
        {"ČEZ", true}, {"GDAŃSK", true}, {"ŞEKER", true}, {"ŽIŽKOV", true},
        // Kana beside a word of four capitals or more, which is seldom an acronym: ﾄｶEGUMS,
        // MIESTﾅｲ, ﾄｽUBOMﾃ行, SZINTﾅｰ; beside a short one (PCﾄｶ above, ﾄｶTV) the kana hold.
        {"ĶEGUMS", true}, {"MIESTŲ", true}, {"ĽUBOMÍR", true}, {"SZINTŰ", true}, {"ﾄｶTV", false},
        // Letters of the larger alphabets of Latin Extended-A at a word's edge (ﾅｾena, jarmuﾅｼ), and
        // kana and ASCII letters in turn (Rﾅｯﾅｾena, MﾅｰHLBERGER), which no Japanese name is.
        {"žena", true}, {"jarmuż", true}, {"Růžena", true}, {"MŰHLBERGER", true},
        // Cyrillic's а to п as three letters or more: ﾐｴﾐｲﾐｰ, ﾐｽﾐｰﾐｴ, ﾐｸﾐｴﾐｰ; two ﾐ in a kana word hold.
        {"два", true}, {"над", true}, {"ида", true}, {"ﾐｻﾐｽ", false},
        // Half-width kana pairs that read as letters of Latin Extended-B few write (ƨbead, ȩcab) or as
        // a combining mark no accent holds (hone and U+0367); Vietnamese's ơ (Sﾆ｡n) is written.
        {"ﾆｧbead", false}, {"ﾈｩcab", false}, {"honeﾍｧ", false}, {"Sơn", true},
        // Romanian's ș and ț, of Latin Extended-B: ﾈ崙ビan.
        {"țăran", true},
        // A middle dot between letters, as Catalan writes a double l: alﾂｷlegat; an acute accent for
        // an apostrophe: LﾂｴAlcora.
        {"al·legat", true}, {"L´Alcora", true},
        // Esperanto's circumflexed letters: ﾄ永-lasta, ﾄ影faﾄｵ', ﾄｴURNALO; Maltese's ﾄｦamrun;
        // Azerbaijani's ﾅ淤冖il; Turkish's ﾄｰstanbul.
        {"ĉi-lasta", true}, {"ĉefaĵ'", true}, {"ĴURNALO", true}, {"Ħamrun", true}, {"şəkil", true},
        {"İstanbul", true},
        // Letters that begin many words of their languages: ﾃｵpetaja, ﾃｽmsa, ﾄｯgalinti (a small ﾂ
        // ends no katakana word), ﾃｫndrra, ﾃｬobair (ﾃｬ spells no katakana), ﾃｹghdar; ò after a hyphen
        // (co-ﾃｲrdaich), where ﾃｲdata's kana stand alone.
        {"õpetaja", true}, {"ýmsa", true}, {"įgalinti", true}, {"ëndrra", true}, {"ìobair", true}, {"ùghdar", true},
        {"co-òrdaich", true},
        // Ordinals: after a number whatever follows (1ﾂｺpiso, 2ﾂｪplanta), after a letter or a point
        // where a word ends (Nﾂｪ, n.ﾂｺ); beside an acronym or a word the kana hold (PCﾂｺ, aﾂｺdata).
        {"Nª", true}, {"1º", true}, {"n.º", true}, {"1ºpiso", true}, {"2ªplanta", true}, {"PCﾂｺ", false},
        {"aﾂｺdata", false},
        // Powers of a number or a unit of length (10ﾂｲ, 2ﾂｳ, cmﾂｲ, KMﾂｳ); after an acronym or another
        // word the kana hold (JVﾂｳ, dbﾂｲ).
        {"10²", true}, {"2³", true}, {"cm²", true}, {"KM³", true}, {"JVﾂｳ", false}, {"dbﾂｲ", false},
        // ò begins few words (ﾃｲdata, ﾃｲlt), but before a vowel those of Gaelic (ﾃｲige, ﾃｲir).
        {"ﾃｲlt", false}, {"òige", true}, {"òir", true},
        // Letters priced by the languages that write them: Vietnamese's ĩ and ơ (kﾄｩ, sﾄｩ, ﾆ｡n), the
        // Sami, Lakota and Romani ǧ ǩ ŋ (maﾇｧa, sﾃ｡ﾇｧa, ﾇｩiﾃｵll, ﾅ蟻).
        {"kĩ", true}, {"sĩ", true}, {"ơn", true}, {"maǧa", true}, {"sáǧa", true}, {"ǩiõll", true}, {"ŋa", true},
    };
    for (const auto& c : cases)
        expectReadAsTyped(c.value, c.utf8);
}

} // namespace
