#include "platform/cp932.h"

#include "platform/standardmarks.h"

#include <QHash>

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cp932 {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// The converter is opened once per thread and reused: opening it costs far more than a line.
UConverter* converter()
{
    thread_local std::unique_ptr<UConverter, ConverterCloser> conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        // Exactly Windows code page 932; the JIS-style variant maps 0x815F, 0x8160 ... differently.
        UConverter* c = ucnv_open("ibm-943_P15A-2003", &err);
        if (U_FAILURE(err) || !c)
            throw std::runtime_error("code page 932 converter is not available");
        ucnv_setSubstChars(c, "?", 1, &err);
        return std::unique_ptr<UConverter, ConverterCloser>(c);
    }();
    return conv.get();
}

char16_t fold(char16_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E; // wave dash -> fullwidth tilde
    case 0x2016: return 0x2225; // double vertical line -> parallel to
    case 0x2212: return 0xFF0D; // minus sign -> fullwidth hyphen-minus
    case 0x2014: return 0x2015; // em dash -> horizontal bar
    case 0x00A2: return 0xFFE0; // cent
    case 0x00A3: return 0xFFE1; // pound
    case 0x00AC: return 0xFFE2; // not sign
    default: return c;
    }
}

bool needsFold(char16_t c)
{
    return c == 0x301C || c == 0x2016 || c == 0x2212 || c == 0x2014 || c == 0x00A2 || c == 0x00A3
        || c == 0x00AC;
}

// Short texts that are not plain ASCII repeat a great deal (names, course keys, marks) and the
// converter costs far more than a look-up: their conversions are kept, a few thousand per thread.
template <class From, class To>
class Recent {
public:
    static constexpr qsizetype kShort = 32;
    const To* find(const From& key) const
    {
        const auto it = m_map.constFind(key);
        return it == m_map.cend() ? nullptr : &*it;
    }
    void keep(const From& key, const To& value)
    {
        if (m_map.size() >= 4096)
            m_map.clear();
        m_map.insert(key, value);
    }

private:
    QHash<From, To> m_map;
};

} // namespace

QByteArray encode(const QChar* s, qsizetype len)
{
    QByteArray out;
    if (len <= 0)
        return out;
    const char16_t* src = reinterpret_cast<const char16_t*>(s);
    qsizetype i = 0;
    while (i < len && src[i] < 0x80)
        ++i;
    if (i == len) { // plain ASCII: every byte maps to itself
        out.resize(len);
        for (qsizetype k = 0; k < len; ++k)
            out[k] = static_cast<char>(src[k]);
        return out;
    }
    thread_local Recent<QString, QByteArray> recent;
    const bool isShort = len <= Recent<QString, QByteArray>::kShort;
    if (isShort) {
        if (const QByteArray* hit = recent.find(QString::fromRawData(s, len)))
            return *hit;
    }
    std::vector<char16_t> folded;
    for (qsizetype k = i; k < len; ++k) {
        if (needsFold(src[k])) {
            folded.assign(src, src + len);
            for (auto& c : folded)
                c = fold(c);
            src = folded.data();
            break;
        }
    }
    UConverter* conv = converter();
    ucnv_resetFromUnicode(conv);
    out.resize(len * 2 + 2);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), src,
                                static_cast<int32_t>(len), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        err = U_ZERO_ERROR;
        out.resize(n);
        ucnv_resetFromUnicode(conv);
        n = ucnv_fromUChars(conv, out.data(), n, src, static_cast<int32_t>(len), &err);
    }
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING)
        return QByteArray();
    out.resize(n);
    if (isShort)
        recent.keep(QString(s, len), out);
    return out;
}

QByteArray encode(const QString& s)
{
    return encode(s.constData(), s.size());
}

QString decode(const char* b, qsizetype len)
{
    if (len <= 0)
        return QString();
    qsizetype i = 0;
    while (i < len && static_cast<unsigned char>(b[i]) < 0x80)
        ++i;
    if (i == len)
        return QString::fromLatin1(b, len);
    thread_local Recent<QByteArray, QString> recent;
    const bool isShort = len <= 2 * Recent<QByteArray, QString>::kShort;
    if (isShort) {
        if (const QString* hit = recent.find(QByteArray::fromRawData(b, len)))
            return *hit;
    }
    UConverter* conv = converter();
    ucnv_resetToUnicode(conv);
    QString out(len, Qt::Uninitialized); // never more UTF-16 units than bytes
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(len),
                              b, static_cast<int32_t>(len), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING)
        return QString();
    out.truncate(n);
    if (isShort)
        recent.keep(QByteArray(b, len), out);
    return out;
}

QString decode(const QByteArray& b)
{
    return decode(b.constData(), b.size());
}

bool canEncode(const QString& s)
{
    // '?' is never a trail byte: each one the encoding holds beyond the text's stands for a
    // character without a form.
    return encode(s).count('?') == s.count(u'?');
}

bool carries(const QString& s)
{
    return decode(encode(s)) == s;
}

namespace {

// The number of ASCII bytes p[0..n) starts with, eight at a time: a settings file is mostly ASCII.
qsizetype asciiPrefix(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    for (quint64 eight; i + 8 <= n; i += 8) {
        std::memcpy(&eight, p + i, 8);
        if (eight & 0x8080808080808080ULL)
            break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

} // namespace

int longestUtf8Sequence(QByteArrayView b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    int longest = 1;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            i += asciiPrefix(p + i, n - i);
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return 0;
        }
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi)
            return 0;
        for (int k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return 0;
        longest = std::max(longest, len);
        i += len;
    }
    return longest;
}

bool isCp932Text(QByteArrayView b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            i += asciiPrefix(p + i, n - i);
        } else if (c >= 0xA1 && c <= 0xDF) {
            ++i;
        } else if (isLeadByte(c) && i + 1 < n && isTrailByte(p[i + 1])) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// Whether no character of a decoded text is a substitute or a user-defined one.
bool mapsWhole(QStringView text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == 0xFFFD || (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF);
    });
}

} // namespace

bool isMappedCp932(QByteArrayView b)
{
    return isCp932Text(b) && mapsWhole(decode(b.data(), b.size()));
}

namespace {

// The script of a letter; ASCII digits and punctuation, marks and the rare characters have none.
enum class Script : char { None, Latin, Greek, Cyrillic, HalfKana, Wide, Symbol };

constexpr int kRare = 16; // a character code page 932 lacks or has no use for
// Scripts and signs a misreading of half-width kana as UTF-8 gives (IPA, Armenian, Hebrew, Arabic,
// Thaana ...), which no Japanese user's settings hold.
constexpr int kImplausible = 32;
constexpr int kExtendedA = 13; // a letter of Latin Extended-A that a living alphabet holds (Č Ł Ő Ş Ž)
// A letter of Vietnamese beyond Latin-1 (ĩ ơ ư ệ): its words are syllables of a few letters, each
// with a tone, so that one such letter beside one or two ASCII letters is a word (kĩ, sĩ).
constexpr int kVietnamese = kExtendedA - 1;
// A line that is text in one encoding only, against the other: likely a file's editor wrote it,
// though a line may be typed into a file by an editor of the other encoding.
constexpr int kOneWay = 11;

bool isHalfKana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }
// ｦ to ﾝ without the small kana and the long vowel mark: what a word of half-width kana is built on.
bool isHalfKanaLetter(char32_t c) { return c == 0xFF66 || (c >= 0xFF71 && c <= 0xFF9D); }
bool isHalfIRow(char32_t c)
{
    return c == 0xFF72 || c == 0xFF77 || c == 0xFF7C || c == 0xFF81 || c == 0xFF86 || c == 0xFF8B || c == 0xFF90
        || c == 0xFF98;
}
bool isHalfURow(char32_t c)
{
    return c == 0xFF73 || c == 0xFF78 || c == 0xFF7D || c == 0xFF82 || c == 0xFF87 || c == 0xFF8C || c == 0xFF91
        || c == 0xFF99;
}

// The vowel (0 to 4 for a to o) of a half-width kana letter's row; -1 for ｦ, ﾝ and the marks.
int halfKanaVowel(char32_t c)
{
    if (c >= 0xFF71 && c <= 0xFF93) // ｱ to ﾓ, five to a row
        return int(c - 0xFF71) % 5;
    switch (c) {
    case 0xFF94: case 0xFF9C: return 0; // ﾔ ﾜ
    case 0xFF95: return 2;              // ﾕ
    case 0xFF96: return 4;              // ﾖ
    default: break;
    }
    if (c >= 0xFF97 && c <= 0xFF9B) // ﾗ to ﾛ
        return int(c - 0xFF97);
    return -1;
}

// Whether a vowel kana commonly follows a kana in katakana words and readings: ｲ and ｵ any, ｳ
// the u, e and o rows, ｴ every row but its own (ｶｴ, ｷｴ, ｺｴ as verbs' readings spell them), ｱ
// the i row (ﾋｱ, ﾘｱ).
bool commonVowelAfter(char32_t vowel, char32_t kana)
{
    const int row = halfKanaVowel(kana);
    switch (vowel) {
    case 0xFF71: return row == 1;
    case 0xFF72: return true;
    case 0xFF73: return row >= 2;
    case 0xFF74: return row != 3;
    default: return true;
    }
}

// Whether a vowel kana after a kana spells a long vowel, as readings of kanji do: ｳ after the u
// and o rows, ｲ after the e row.
bool longVowel(char32_t vowel, char32_t kana)
{
    const int row = halfKanaVowel(kana);
    return vowel == 0xFF73 ? row == 2 || row == 4 : vowel == 0xFF72 && row == 3;
}

// The price of a half-width kana after the one before it (0 at a word's start) and the letter its
// mora is built on (kana is that letter when `before` is a voiced mark or a small kana). Shift-JIS
// settings write katakana words in half-width forms with voiced marks, long vowels and small kana
// where the spelling puts them; a misreading of UTF-8 letters gives them where it does not.
int halfKanaCost(char32_t c, char32_t before, char32_t kana)
{
    const bool afterKana = isHalfKana(before) && before != 0xFF61 && before != 0xFF62 && before != 0xFF63
        && before != 0xFF64 && before != 0xFF65;
    switch (c) {
    case 0xFF9E: // ﾞ after ｳ, ｶ to ﾄ, ﾊ to ﾎ
        return before == 0xFF73 || (before >= 0xFF76 && before <= 0xFF84) || (before >= 0xFF8A && before <= 0xFF8E)
            ? 1 : kRare;
    case 0xFF9F: // ﾟ after ﾊ to ﾎ
        return before >= 0xFF8A && before <= 0xFF8E ? 1 : kRare;
    case 0xFF70: // ｰ
    case 0xFF6F: // ｯ
        return afterKana && before != 0xFF70 && before != 0xFF6F ? 3 : 14;
    case 0xFF6C: case 0xFF6E: // ｬ ｮ after the i row
        return afterKana && isHalfIRow(kana) ? 3 : 14;
    case 0xFF6D: // ｭ after the i row, and ﾃｭ, ﾌｭ
        return afterKana && (isHalfIRow(kana) || kana == 0xFF83 || kana == 0xFF8C) ? 3 : 14;
    case 0xFF67: case 0xFF6B: // ｧ ｫ after the u row
        return afterKana && isHalfURow(kana) ? 4 : 14;
    case 0xFF68: // ｨ after the u row and ﾃ
        return afterKana && (isHalfURow(kana) || kana == 0xFF83) ? 4 : 14;
    case 0xFF69: // ｩ after the u row and ﾄ
        return afterKana && (isHalfURow(kana) || kana == 0xFF84) ? 4 : 14;
    case 0xFF6A: // ｪ after the u and i rows
        return afterKana && (isHalfURow(kana) || isHalfIRow(kana)) ? 4 : 14;
    case 0xFF9D: // ﾝ
        return afterKana ? 5 : 12;
    case 0xFF66: // ｦ
        return 10;
    case 0xFF71: case 0xFF72: case 0xFF73: case 0xFF74: case 0xFF75: // a vowel after a kana: ｲ after any, ｳ, ｵ after their own rows and the like
        if (!afterKana)
            return 6;
        return longVowel(c, kana) ? 4 : commonVowelAfter(c, kana) ? 6 : 9;
    default:
        return isHalfKanaLetter(c) ? 6 : 10; // the letters; the half-width punctuation
    }
}

// What a character costs, as a class of text: roughly in bits, how unlikely it is in a Japanese
// user's settings. ASCII, kana and full-width forms cost least; marks, the common kanji (JIS level
// 1), accented Latin, Greek and Cyrillic letters and the symbols and emoji a mark may hold more,
// the other kanji of code page 932 more still; characters code page 932 lacks or has no use for
// (rarer kanji, user-defined, unassigned) and scripts no such settings hold most. Half-width kana
// are priced in their word (halfKanaCost).
struct Price {
    int cost;
    Script script;
};

// A range of code points, its price where code page 932 holds a double-byte form of the
// character and where it does not (below U+0800 the two are one), and the class of text it is.
struct PriceRange {
    char32_t from, to;
    Price withForm, withoutForm;
    const char* text;
};

constexpr int kSmallerAlphabet = kExtendedA + 1; // Lithuanian, Latvian, Slovak, Sami: Ų Ķ Ľ ŋ ŧ
constexpr int kByLevel = -1; // a kanji, priced by its JIS level (kanjiCost)

// A range whose price does not depend on code page 932's form of it.
constexpr PriceRange any(char32_t from, char32_t to, int cost, Script script, const char* text)
{
    return {from, to, {cost, script}, {cost, script}, text};
}

// A range of characters beyond U+0800 that are full-width marks where code page 932 holds them.
constexpr PriceRange other(char32_t from, char32_t to, int cost, Script script, const char* text)
{
    return {from, to, {7, Script::Wide}, {cost, script}, text};
}

// Sorted, every code point in one range.
constexpr PriceRange kPrices[] = {
    any(0x00, 0x3F, 4, Script::None, "ASCII digits and punctuation"),
    // What a trail byte in ASCII's range reads as, where it is not a letter; rare in a value.
    any(0x40, 0x40, 10, Script::None, "ASCII odd sign"),
    any(0x41, 0x5A, 5, Script::Latin, "ASCII capitals"),
    any(0x5B, 0x5B, 10, Script::None, "ASCII odd sign"),
    any(0x5C, 0x5C, 4, Script::None, "ASCII punctuation"),
    any(0x5D, 0x5E, 10, Script::None, "ASCII odd sign"),
    any(0x5F, 0x5F, 4, Script::None, "ASCII punctuation"),
    any(0x60, 0x60, 10, Script::None, "ASCII odd sign"),
    any(0x61, 0x7A, 5, Script::Latin, "ASCII small letters"),
    any(0x7B, 0x7E, 10, Script::None, "ASCII odd sign"),
    any(0x7F, 0x7F, 4, Script::None, "ASCII control"),
    any(0x80, 0x9F, kRare, Script::None, "C1 controls"),
    any(0xA0, 0xA0, 13, Script::None, "no-break space"),
    // The signs of U+00A1-00BF (¬ ® ± ·) are what half-width kana pairs read as; a user types them
    // seldom.
    any(0xA1, 0xA9, 20, Script::None, "Latin-1 signs"),
    any(0xAA, 0xAA, 9, Script::Latin, "ordinal indicator"),
    any(0xAB, 0xB9, 20, Script::None, "Latin-1 signs"),
    any(0xBA, 0xBA, 9, Script::Latin, "ordinal indicator"),
    any(0xBB, 0xBF, 20, Script::None, "Latin-1 signs"),
    any(0xC0, 0xD6, 9, Script::Latin, "Latin-1 letters"),
    any(0xD7, 0xD7, 13, Script::None, "multiplication sign"),
    any(0xD8, 0xF6, 9, Script::Latin, "Latin-1 letters"),
    any(0xF7, 0xF7, 13, Script::None, "division sign"),
    any(0xF8, 0xFF, 9, Script::Latin, "Latin-1 letters"),
    // Latin Extended-A: the letters of the larger alphabets (Czech, Polish, Hungarian, Turkish,
    // Croatian, Esperanto, Maltese: Č Ł Ő Ş Ž Ĉ Ħ) and those with a macron (Tōkyō) cost least,
    // Turkish's İ a little less; those of the smaller ones more; those that only Welsh writes, or
    // none (Ĳ Ŀ Ŷ), and the capitals of Vietnamese's and Sami's most, as what half-width kana pairs
    // misread as UTF-8 give more often than a user types them (ﾅｦPC).
    any(0x100, 0x113, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x114, 0x115, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x116, 0x117, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x118, 0x121, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x122, 0x123, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x124, 0x127, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x128, 0x128, 20, Script::Latin, "Vietnamese capital"),
    any(0x129, 0x129, kVietnamese, Script::Latin, "Vietnamese letter"),
    any(0x12A, 0x12B, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x12C, 0x12D, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x12E, 0x12F, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x130, 0x130, 11, Script::Latin, "Turkish capital İ, which begins many words"),
    any(0x131, 0x131, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x132, 0x133, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x134, 0x135, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x136, 0x137, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x138, 0x138, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x139, 0x13E, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x13F, 0x140, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x141, 0x144, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x145, 0x146, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x147, 0x148, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x149, 0x14A, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x14B, 0x14B, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x14C, 0x14D, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x14E, 0x14F, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x150, 0x153, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x154, 0x155, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x156, 0x157, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x158, 0x161, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x162, 0x163, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x164, 0x165, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x166, 0x166, 20, Script::Latin, "Sami capital"),
    any(0x167, 0x167, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x168, 0x168, 20, Script::Latin, "Vietnamese capital"),
    any(0x169, 0x169, kVietnamese, Script::Latin, "Vietnamese letter"),
    any(0x16A, 0x171, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x172, 0x173, kSmallerAlphabet, Script::Latin, "letters of smaller alphabets"),
    any(0x174, 0x178, 20, Script::Latin, "Latin Extended-A letters few write"),
    any(0x179, 0x17E, kExtendedA, Script::Latin, "Latin Extended-A letters"),
    any(0x17F, 0x17F, 20, Script::Latin, "Latin Extended-A letters few write"),
    // Latin Extended-B: Vietnamese's ơ and ư; ǥ ǧ ǩ ǯ of Sami, Lakota and Romani; Pinyin's ǎ ǐ ǒ
    // ǔ; Azerbaijani's Ə and ə, Romanian's Ș ș Ț ț. Their capitals, as Ŧ's and Ŋ's, are seldom
    // typed apart from capitals and are what half-width kana pairs beside an acronym give (ﾆｯTV).
    any(0x180, 0x18E, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x18F, 0x18F, kExtendedA, Script::Latin, "Azerbaijani letter"),
    any(0x190, 0x1A0, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1A1, 0x1A1, kVietnamese, Script::Latin, "Vietnamese letter"),
    any(0x1A2, 0x1AF, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1B0, 0x1B0, kVietnamese, Script::Latin, "Vietnamese letter"),
    any(0x1B1, 0x1CC, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1CD, 0x1DC, 20, Script::Latin, "Pinyin letters"),
    any(0x1DD, 0x1E4, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1E5, 0x1E5, kSmallerAlphabet, Script::Latin, "Sami letter"),
    any(0x1E6, 0x1E6, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1E7, 0x1E7, kSmallerAlphabet, Script::Latin, "Sami letter"),
    any(0x1E8, 0x1E8, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1E9, 0x1E9, kSmallerAlphabet, Script::Latin, "Sami letter"),
    any(0x1EA, 0x1EE, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x1EF, 0x1EF, kSmallerAlphabet, Script::Latin, "Sami letter"),
    any(0x1F0, 0x217, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x218, 0x21B, kExtendedA, Script::Latin, "Romanian letters"),
    any(0x21C, 0x24F, kImplausible, Script::Latin, "Latin Extended-B letters few write"),
    any(0x250, 0x258, kImplausible, Script::None, "IPA"),
    any(0x259, 0x259, kExtendedA, Script::Latin, "Azerbaijani letter"),
    any(0x25A, 0x2FF, kImplausible, Script::None, "IPA and modifiers"),
    // Combining marks: those of a decomposed accent of a living alphabet (grave, acute,
    // circumflex, tilde, macron, breve, dot, diaeresis, ring, double acute, caron, horn, dot below,
    // comma below, cedilla, ogonek ...); the others (the medieval letters above, U+0363-036F) are
    // what half-width kana pairs misread as UTF-8 give.
    any(0x300, 0x30C, kRare, Script::None, "combining accents"),
    any(0x30D, 0x30E, kImplausible, Script::None, "combining marks few write"),
    any(0x30F, 0x30F, kRare, Script::None, "combining accents"),
    any(0x310, 0x310, kImplausible, Script::None, "combining marks few write"),
    any(0x311, 0x311, kRare, Script::None, "combining accents"),
    any(0x312, 0x31A, kImplausible, Script::None, "combining marks few write"),
    any(0x31B, 0x31B, kRare, Script::None, "combining accents"),
    any(0x31C, 0x322, kImplausible, Script::None, "combining marks few write"),
    any(0x323, 0x328, kRare, Script::None, "combining accents"),
    any(0x329, 0x32C, kImplausible, Script::None, "combining marks few write"),
    any(0x32D, 0x32E, kRare, Script::None, "combining accents"),
    any(0x32F, 0x32F, kImplausible, Script::None, "combining marks few write"),
    any(0x330, 0x331, kRare, Script::None, "combining accents"),
    any(0x332, 0x385, kImplausible, Script::None, "combining marks few write, Greek signs"),
    any(0x386, 0x386, 9, Script::Greek, "Greek letters"),
    any(0x387, 0x387, kImplausible, Script::None, "Greek sign"),
    any(0x388, 0x3A1, 9, Script::Greek, "Greek letters"),
    any(0x3A2, 0x3A2, kImplausible, Script::None, "unassigned"),
    any(0x3A3, 0x3CE, 9, Script::Greek, "Greek letters"),
    any(0x3CF, 0x3FF, kImplausible, Script::None, "Greek letters few write"),
    any(0x400, 0x45F, 9, Script::Cyrillic, "Cyrillic letters"),
    any(0x460, 0x52F, 20, Script::Cyrillic, "Cyrillic letters few write"),
    any(0x530, 0x7FF, kImplausible, Script::None, "Armenian, Hebrew, Arabic, Syriac, Thaana ..."),
    other(0x800, 0x1DFF, kRare, Script::None, "other scripts"),
    // Latin Extended Additional: Vietnamese's letters with a tone (ệ ữ), and others.
    any(0x1E00, 0x1E9F, 20, Script::Latin, "Latin Extended Additional"),
    any(0x1EA0, 0x1EF9, kVietnamese, Script::Latin, "Vietnamese letters with a tone"),
    any(0x1EFA, 0x1EFF, 20, Script::Latin, "Latin Extended Additional"),
    other(0x1F00, 0x1FFF, kRare, Script::None, "other scripts"),
    other(0x2000, 0x200C, 10, Script::None, "general punctuation"),
    any(0x200D, 0x200D, 1, Script::None, "what joins an emoji"),
    other(0x200E, 0x206F, 10, Script::None, "general punctuation"),
    other(0x2070, 0x20E2, kRare, Script::None, "other signs"),
    any(0x20E3, 0x20E3, 1, Script::None, "what styles an emoji"),
    other(0x20E4, 0x20FF, kRare, Script::None, "other signs"),
    // Arrows, technical signs, shapes, dingbats, the other symbols: what a mark may hold.
    other(0x2100, 0x2BFF, 8, Script::Symbol, "symbols"),
    other(0x2C00, 0x2FFF, kRare, Script::None, "other scripts"),
    {0x3000, 0x30FF, {6, Script::Wide}, {kRare, Script::None}, "kana and Japanese punctuation"},
    other(0x3100, 0x33FF, kRare, Script::None, "other signs"),
    {0x3400, 0x9FFF, {kByLevel, Script::Wide}, {kRare, Script::None}, "kanji"},
    other(0xA000, 0xDFFF, kRare, Script::None, "other scripts"),
    any(0xE000, 0xF8FF, kRare, Script::None, "user-defined"),
    {0xF900, 0xFAFF, {kByLevel, Script::Wide}, {kRare, Script::None}, "kanji"},
    other(0xFB00, 0xFDFF, kRare, Script::None, "other scripts"),
    any(0xFE00, 0xFE0F, 1, Script::None, "what styles an emoji"),
    other(0xFE10, 0xFF00, kRare, Script::None, "other signs"),
    {0xFF01, 0xFF60, {6, Script::Wide}, {kRare, Script::None}, "full-width forms"},
    any(0xFF61, 0xFF9F, 6, Script::HalfKana, "half-width kana"),
    other(0xFFA0, 0xFFFC, kRare, Script::None, "other signs"),
    any(0xFFFD, 0xFFFD, kRare, Script::None, "substitute"),
    other(0xFFFE, 0xFFFF, kRare, Script::None, "noncharacters"),
    any(0x10000, 0x1EFFF, kRare, Script::None, "other planes"),
    any(0x1F000, 0x1F3FA, 8, Script::Symbol, "emoji"),
    any(0x1F3FB, 0x1F3FF, 1, Script::None, "what styles an emoji"),
    any(0x1F400, 0x1FAFF, 8, Script::Symbol, "emoji"),
    any(0x1FB00, 0xE001F, kRare, Script::None, "other planes"),
    any(0xE0020, 0xE007F, 1, Script::None, "what styles an emoji"),
    any(0xE0080, 0x10FFFF, kRare, Script::None, "other planes"),
};

constexpr bool pricesCoverEveryCodePoint()
{
    char32_t next = 0;
    for (const PriceRange& r : kPrices) {
        if (r.from != next || r.to < r.from)
            return false;
        if (r.from < 0x800 && (r.withForm.cost != r.withoutForm.cost || r.withForm.script != r.withoutForm.script))
            return false;
        next = r.to + 1;
    }
    return next == 0x110000;
}
static_assert(pricesCoverEveryCodePoint());

// A kanji by its JIS level: the common ones (level 1), the others of code page 932 (level 2), and
// its extensions.
int kanjiCost(const QByteArray& form)
{
    const int code = (static_cast<unsigned char>(form[0]) << 8) | static_cast<unsigned char>(form[1]);
    return code >= 0x889F && code <= 0x9872 ? 7 : code >= 0x989F && code <= 0xEAA4 ? 10 : 13;
}

Price weigh(char32_t c)
{
    const PriceRange& r = *(std::upper_bound(std::begin(kPrices), std::end(kPrices), c,
                                             [](char32_t v, const PriceRange& p) { return v < p.from; })
                            - 1);
    if (r.withForm.cost == r.withoutForm.cost && r.withForm.script == r.withoutForm.script)
        return r.withForm;
    const char16_t u = char16_t(c);
    const QByteArray form = encode(reinterpret_cast<const QChar*>(&u), 1);
    if (form.size() != 2)
        return r.withoutForm;
    return r.withForm.cost == kByLevel ? Price{kanjiCost(form), r.withForm.script} : r.withForm;
}

// The price of neighbouring letters of two scripts, which a misreading makes of trail bytes and
// half-width kana: letters of two alphabets run together in no word, and a symbol stands apart
// from a word of letters. (ASCII letters beside a word of Greek or Cyrillic are priced by the word.)
int scriptChangeCost(Script a, Script b)
{
    if (a == Script::None || b == Script::None || a == b)
        return 0;
    const auto alphabet = [](Script s) { return s == Script::Latin || s == Script::Greek || s == Script::Cyrillic; };
    if (a == Script::Symbol || b == Script::Symbol)
        return alphabet(a) || alphabet(b) ? 8 : 0;
    return alphabet(a) && alphabet(b) && (a == Script::Cyrillic || b == Script::Cyrillic) ? 24 : 8;
}

bool isAsciiLetter(char32_t c)
{
    return c < 0x80 && (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

bool isLowerLetter(char32_t c)
{
    return c < 0x80 ? c >= 'a' && c <= 'z' : QChar::isLower(c);
}

// A run of letters beyond ASCII of one alphabet, priced where it ends, when both its neighbours
// are known. A misreading of half-width kana as UTF-8 gives one or two such letters beside the
// ASCII letters and digits a folder's or a mark's name has (PCﾅｶ as PCŶ, ﾂｷDB as ·DB, JVﾃｴ as
// JVô): a word of Greek or Cyrillic beside ASCII letters is plausible, one letter of them is not;
// an accented Latin letter is where its case fits the letters it touches, as in a word (josé,
// Müller, ČEZ), and is not standing alone.
struct Run {
    Script script = Script::None;
    int length = 0;
    char32_t before = 0;          // the character before the run
    char32_t beforeThat = 0;      // and the one before that
    char32_t first = 0;           // its first letter
    bool symbolLike = true;       // every letter a lowercase Greek letter without accent (α, μ, π)
};

constexpr int kIsolated = 14;   // one letter of another alphabet, or of the wrong case, beside ASCII letters
constexpr int kAsciiBeside = 4; // ASCII letters beside a word of Greek or Cyrillic, each side
constexpr int kAlone = 14;      // accented Latin letters with no letter beside them
constexpr int kMiddleDot = 9;   // a middle dot inside a word
constexpr int kKanaBesideSmall = 3; // half-width kana beside small ASCII letters (dataﾄｳ)
constexpr int kKanaBesideAcronym = 2; // half-width kana beside an acronym (PCﾅｶ)
constexpr int kLongestAcronym = 3;   // capitals in a row that are likely an acronym
constexpr int kKanaBesideCapitals = 6; // half-width kana beside a longer word in capitals (ﾄｶEGUMS)
constexpr int kTsuAtEnd = 5;    // a small ﾂ that ends a word of half-width kana
constexpr int kEveryOtherMi = 4; // a third ﾐ two places after the last, in a word of half-width kana
constexpr int kKanaTurn = 8;    // half-width kana and ASCII letters in turn, after the first change

// Small letters of Latin-1 that begin almost no word of the languages that write them (ã ð ò ÿ:
// a few of Catalan's and Gaelic's, òpera, òran), where half-width kana pairs misread as UTF-8 give
// them (ﾃｲ as ò). After a hyphen or an apostrophe such a letter is inside a word (co-òrdaich).
bool startsNoWord(char32_t c)
{
    return c == 0xE3 || c == 0xF0 || c == 0xF2 || c == 0xFF;
}

// Whether a small letter is a vowel: ò before one begins words of the languages that write it
// (Gaelic's òige, òir), where half-width kana misread so stand before a word of its own (ﾃｲdata).
bool isVowel(char32_t c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Whether an m, with the letter before it, is a unit of length (m, cm, mm, km ...).
bool isUnitOfLength(char32_t m, char32_t before)
{
    const char32_t b = before | 0x20;
    return (m | 0x20) == 'm' && (!isAsciiLetter(before) || b == 'c' || b == 'd' || b == 'h' || b == 'k' || b == 'm');
}

int runCost(const Run& r, char32_t after)
{
    // An ordinal indicator: after a number, whatever follows (1º, 2ªplanta); after a letter or a
    // point where it ends a word (Sª, n.º), not after an acronym (PCﾂｺ).
    if (r.length == 1 && (r.first == 0xAA || r.first == 0xBA)) {
        if (QChar::isDigit(r.before))
            return 0;
        return (r.before == '.' || (QChar::isLetter(r.before) && !(QChar::isUpper(r.before) && QChar::isUpper(r.beforeThat))))
                && !QChar::isLetter(after)
            ? 0
            : kIsolated;
    }
    const bool asciiBeside = isAsciiLetter(r.before) || isAsciiLetter(after);
    const bool letterBeside = asciiBeside || QChar::isLetter(r.before) || QChar::isLetter(after)
        || r.before == '\'' || r.before == '-' || after == '\'' || after == '-';
    if (r.script == Script::Latin) {
        if (!letterBeside)
            return kAlone;
        // The case fits: a capital of any Latin alphabet among capitals (TÜV, ČEZ), a small letter
        // beside a small one or after a word's capital (Bö), a capital before a small one. A word
        // begins with few accented letters (òdata is ﾃｲdata).
        const bool lower = isLowerLetter(r.first);
        if (lower && !QChar::isLetter(r.before) && r.before != '-' && r.before != '\'' && startsNoWord(r.first)
            && !(r.first == 0xF2 && r.length == 1 && isVowel(after)))
            return kIsolated;
        const bool fits = lower ? isLowerLetter(r.before) || isLowerLetter(after)
                                      || (QChar::isUpper(r.before) && !QChar::isLetter(r.beforeThat))
                                : !isLowerLetter(r.before) || isLowerLetter(after);
        return asciiBeside && !fits ? kIsolated : 0;
    }
    if (asciiBeside)
        return r.length == 1 ? kIsolated : kAsciiBeside * (isAsciiLetter(r.before) + isAsciiLetter(after));
    // A Greek letter stands alone as a sign (α, μ); a capital, an accented or a Cyrillic one less so.
    if (r.length == 1 && !letterBeside)
        return r.script == Script::Greek ? (r.symbolLike ? 0 : 10) : 8;
    return 0;
}

// What a character is to the price of its neighbour (readingCost), as bits: most characters are
// none of these, and their pairs are priced without a further look.
enum : unsigned char { kCapital = 1, kSmall = 2, kDigit = 4, kSign = 8, kGreekCyrillic = 16, kKana = 32 };
constexpr unsigned char kAsciiWord = kCapital | kSmall | kDigit;

unsigned char neighbourClass(char32_t c, Script s)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? kCapital : c >= 'a' && c <= 'z' ? kSmall : c >= '0' && c <= '9' ? kDigit : 0;
    if (c <= 0xF7) // the signs of Latin-1, × and ÷
        return ((c >= 0xA1 && c <= 0xBF) && c != 0xAA && c != 0xBA) || c == 0xD7 || c == 0xF7 ? kSign : 0;
    return s == Script::HalfKana ? kKana : s == Script::Greek || s == Script::Cyrillic ? kGreekCyrillic : 0;
}

// The price of half-width kana beside ASCII capitals, text[i] being the first character after the
// change: beside an acronym (PCﾅｶ, JRAﾄｸ, ﾂｷDB) little; a longer word in capitals is seldom one,
// and it is what a capital of Latin Extended-A misread as Shift-JIS leaves (ﾄｶEGUMS is ĶEGUMS).
int kanaBesideCapitalsCost(QStringView text, qsizetype i, unsigned char beforeClass)
{
    const auto capital = [&](qsizetype k) { return k >= 0 && k < text.size() && text[k] >= u'A' && text[k] <= u'Z'; };
    const qsizetype step = beforeClass == kCapital ? -1 : 1; // the capitals end before the kana, or start at i
    int n = 0;
    for (qsizetype k = step < 0 ? i - 1 : i; capital(k) && n <= kLongestAcronym; k += step)
        ++n;
    return n <= kLongestAcronym ? kKanaBesideAcronym : kKanaBesideCapitals;
}

// The cost of a reading of a line: its characters', plus a price for each change of script
// between neighbours, for a word of Greek or Cyrillic letters (rare in these settings, Cyrillic
// more so: a Greek letter may be a mark), for the runs of letters beyond ASCII (runCost) and for a
// combining mark with no letter to combine with. A word of a pair of half-width kana said twice
// (ﾃｶﾃｶ) is how Japanese words repeat, so its second pair costs only its first kana. Half-width
// kana beside ASCII letters of either case and digits are how Japanese names of folders and marks
// are written (PCﾌｫﾙﾀﾞ, JRAﾃﾞｰﾀ, dataﾄｳ): that change of script costs little, once in a word, least
// beside an acronym; kana and ASCII letters in turn (ﾅｽIﾅｽKOV) are no such name.
int readingCost(QStringView text)
{
    int total = 0;
    unsigned char beforeClass = 0; // neighbourClass of the character before
    char32_t seen[4] = {}; // the characters before, the latest first
    Script before = Script::None;
    char32_t kana = 0;
    Run run;
    int repeat = 0; // the price of the last kana, when it ends a repeated pair
    int kanaTurns = 0; // changes between half-width kana and ASCII letters in this word
    for (qsizetype i = 0; i <= text.size(); ++i) {
        char32_t c = 0;
        Price w{0, Script::None};
        bool partOfWord = false;
        if (i < text.size()) {
            c = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            w = weigh(c);
            // A middle dot between letters joins them as in Catalan (al·legat), a sign it is not.
            // So does an acute accent standing for an apostrophe (L´Alcora).
            partOfWord = (c == 0xB7 || c == 0xB4) && isAsciiLetter(seen[0]) && i + 1 < text.size()
                && isAsciiLetter(text[i + 1].unicode());
            if (partOfWord)
                w.cost = kMiddleDot;
            // A power after a number or a unit of length (10², m², cm³) ends it, no sign beside a word.
            if ((c == 0xB2 || c == 0xB3) && ((seen[0] >= '0' && seen[0] <= '9') || isUnitOfLength(seen[0], seen[1]))
                && !(i + 1 < text.size() && isAsciiLetter(text[i + 1].unicode()))) {
                partOfWord = true;
                w.cost = kMiddleDot;
            }
        }
        const bool beyondAscii = c >= 0x80 && (w.script == Script::Latin || w.script == Script::Greek
                                               || w.script == Script::Cyrillic);
        if (run.length && !(beyondAscii && w.script == run.script)) {
            total += runCost(run, c);
            run.length = 0;
        }
        if (beyondAscii) {
            if (!run.length)
                run = Run{w.script, 0, seen[0], seen[1], c, true};
            ++run.length;
            run.symbolLike = run.symbolLike && c >= 0x3B1 && c <= 0x3C9;
        }
        if (repeat && w.script != Script::HalfKana)
            total -= repeat;
        // A small ﾂ doubles the consonant after it: a word of katakana seldom ends with one, as
        // UTF-8's į misread (ﾄｯ) does.
        if (seen[0] == 0xFF6F && w.script != Script::HalfKana)
            total += kTsuAtEnd;
        repeat = 0;
        if (w.script == Script::HalfKana) {
            w.cost = halfKanaCost(c, seen[0], kana);
            // ﾐ at every other place, a third time: Cyrillic's а to п misread as Shift-JIS (ﾐｽﾐｰﾐｴ
            // is над), which a Japanese word seldom spells.
            if (c == 0xFF90 && seen[1] == c && seen[3] == c && isHalfKana(seen[0]) && isHalfKana(seen[2]))
                w.cost += kEveryOtherMi;
            if (c == seen[1] && seen[0] == seen[2] && isHalfKana(seen[0]) && isHalfKana(seen[2]) && !isHalfKana(seen[3]))
                repeat = w.cost;
            if (isHalfKanaLetter(c))
                kana = c;
        } else {
            kana = 0;
        }
        if (c >= 0x300 && c <= 0x36F && !QChar::isLetter(seen[0]))
            w.cost = kImplausible;
        total += w.cost;
        const unsigned char cls = partOfWord ? 0 : neighbourClass(c, w.script);
        const auto pair = [&](unsigned char a, unsigned char b) {
            return ((beforeClass & a) && (cls & b)) || ((beforeClass & b) && (cls & a));
        };
        if (!((cls | beforeClass) & (kSign | kGreekCyrillic | kKana))) {
            total += scriptChangeCost(before, w.script);
        } else {
            if (pair(kKana, kCapital | kSmall))
                total += kanaTurns++                ? kKanaTurn
                    : pair(kKana, kCapital) ? kanaBesideCapitalsCost(text, i, beforeClass)
                                            : kKanaBesideSmall;
            else if (!pair(kGreekCyrillic, kCapital | kSmall))
                total += scriptChangeCost(before, w.script);
            if (pair(kSign, kAsciiWord))
                total += 8; // a sign of Latin-1 touching a word of ASCII letters and digits
        }
        if (w.script != before)
            total += w.script == Script::Cyrillic ? 8 : w.script == Script::Greek ? 4 : 0;
        if (!(cls & (kAsciiWord | kKana)))
            kanaTurns = 0;
        beforeClass = cls;
        before = w.script;
        std::copy_backward(seen, seen + 3, seen + 4);
        seen[0] = c;
    }
    return total;
}

} // namespace

bool isUtf8(QByteArrayView b)
{
    return longestUtf8Sequence(b) > 0;
}

namespace {

// Whether a line's value is a standard mark alone (mrk1=◎).
bool holdsStandardMark(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    const QStringView value = eq < 0 ? QStringView() : line.sliced(eq + 1).trimmed();
    const auto* end = std::end(kStandardMarks);
    return value.size() == 1 && std::find(std::begin(kStandardMarks), end, value[0].unicode()) != end;
}

} // namespace

bool writtenInUtf8(QByteArrayView b, QList<TypedLine>* lines)
{
    const bool bom = b.startsWith("\xEF\xBB\xBF");
    if (bom && !lines)
        return true;
    // Neither reading runs across a line end, and a line of ASCII reads the same in both, so only
    // the lines that hold other bytes are looked at, each found from its first such byte.
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    const auto isEnd = [](unsigned char c) { return c == '\n' || c == '\r'; };
    int utf8OverCp932 = 0;
    int program = 0; // what the lines that hold a standard mark add to utf8OverCp932
    const qsizetype first = lines ? lines->size() : 0;
    for (qsizetype at = bom ? 3 : 0; at < n;) {
        const qsizetype other = at + asciiPrefix(p + at, n - at);
        if (other == n)
            break;
        qsizetype from = other, to = other + 1;
        while (from > at && !isEnd(p[from - 1]))
            --from;
        while (to < n && !isEnd(p[to]))
            ++to;
        const QByteArrayView line = b.sliced(from, to - from);
        TypedLine l{from, to - from, isUtf8(line), false};
        const bool cp932Form = isCp932Text(line);
        QString cp932Text;
        if (cp932Form && (l.utf8 || lines)) { // the decoding is the dear part: only where it decides
            cp932Text = decode(line.data(), line.size());
            l.sjis = mapsWhole(cp932Text);
        }
        // A line of one encoding alone was likely written by an editor of that encoding, and so
        // the others; one of code page 932's form that does not map counts as code page 932 too.
        const QString utf8Text = l.utf8 && (l.sjis || lines) ? QString::fromUtf8(line) : QString();
        const int lean = l.utf8 && l.sjis ? readingCost(utf8Text) - readingCost(cp932Text)
            : l.utf8                      ? -kOneWay
            : cp932Form                   ? kOneWay
                                          : 0;
        utf8OverCp932 += lean;
        if (lines) {
            if (l.utf8 && l.sjis)
                l.lean = lean;
            if (holdsStandardMark(utf8Text) || holdsStandardMark(cp932Text))
                program += lean;
            lines->append(l);
        }
        at = to;
    }
    if (lines) {
        // A line typed into the file by an editor of the other encoding is read as typed where its
        // own text tells: the file's other lines weigh at most as one line of one encoding alone,
        // and the standard marks nothing, as the program writes them into every file it makes
        // (and an editor that saved the whole file in UTF-8 made them so).
        for (qsizetype k = first; k < lines->size(); ++k)
            if (TypedLine& l = (*lines)[k]; l.utf8 && l.sjis) {
                const int others = std::clamp(utf8OverCp932 - program - l.lean, -kOneWay, kOneWay);
                l.inUtf8 = bom || l.lean + others < 0;
            }
    }
    return bom || utf8OverCp932 < 0;
}

qsizetype boundaryAtOrBefore(const char* b, qsizetype n, qsizetype want)
{
    if (want >= n)
        return n;
    qsizetype i = 0;
    while (i < want) {
        int l = charLen(b, i, n);
        if (i + l > want)
            break;
        i += l;
    }
    return i;
}

} // namespace cp932
