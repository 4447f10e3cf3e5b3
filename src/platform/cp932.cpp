#include "platform/cp932.h"

#include <QHash>

#include <unicode/ucnv.h>

#include <algorithm>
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

namespace {

// The length of the longest UTF-8 sequence in b (1 for ASCII), or 0 when b is no UTF-8 text.
int longestUtf8Sequence(QByteArrayView b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    int longest = 1;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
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

// Whether every byte of b is part of a character of code page 932's form: ASCII, a half-width
// kana, or a lead byte with its trail byte.
bool isCp932Text(QByteArrayView b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
            ++i;
        } else if (isLeadByte(c) && i + 1 < n && isTrailByte(p[i + 1])) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The script of a character; ASCII digits and punctuation and the rare characters have none.
enum class Script : char { None, Latin, GreekCyrillic, HalfKana, Wide };

struct Weight {
    int cost;
    Script script;
};

// How unlikely a character is in a Japanese user's settings, roughly in bits: ASCII, kana and
// full-width forms cost least; half-width kana, marks, the common kanji (JIS level 1), accented
// Latin, Greek and Cyrillic letters more, the other kanji of code page 932 more still; characters
// code page 932 lacks (other scripts, rarer kanji) and those it has no use for (user-defined,
// unassigned) most.
Weight weigh(char32_t c)
{
    constexpr int kRare = 16;
    if (c < 0x80) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            return {5, Script::Latin};
        // What a trail byte in ASCII's range reads as, where it is not a letter; rare in a value.
        const bool odd = c == '@' || c == '[' || c == ']' || c == '^' || c == '`' || c == '{' || c == '|'
            || c == '}' || c == '~';
        return {odd ? 10 : 4, Script::None};
    }
    if (c >= 0xA0 && c <= 0xFF) {
        const bool letter = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        return {letter ? 9 : 10, letter ? Script::Latin : Script::None};
    }
    if (c >= 0x100 && c <= 0x17F) // Latin Extended-A
        return {kRare, Script::Latin};
    if ((c >= 0x391 && c <= 0x3C9) || (c >= 0x400 && c <= 0x45F))
        return {9, Script::GreekCyrillic};
    if (c >= 0xFF61 && c <= 0xFF9F)
        return {7, Script::HalfKana};
    if ((c >= 0xE000 && c <= 0xF8FF) || c > 0xFFFF || c == 0xFFFD)
        return {kRare, Script::None};
    const char16_t u = char16_t(c);
    const QByteArray form = encode(reinterpret_cast<const QChar*>(&u), 1);
    if (form.size() != 2)
        return {kRare, Script::None};
    if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)) { // a kanji, by its level
        const int code = (static_cast<unsigned char>(form[0]) << 8) | static_cast<unsigned char>(form[1]);
        return {code >= 0x889F && code <= 0x9872 ? 7 : code >= 0x989F && code <= 0xEAA4 ? 10 : 13, Script::Wide};
    }
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFF60)) // kana, Japanese punctuation, full-width forms
        return {6, Script::Wide};
    return {7, Script::Wide}; // a full-width mark or symbol
}

// The cost of a reading of the file: its characters', plus a price for each change of script
// between neighbours, which a misreading makes of trail bytes and half-width kana.
int readingCost(QStringView text)
{
    constexpr int kScriptChange = 8;
    int total = 0;
    Script before = Script::None;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const Weight w = weigh(c);
        total += w.cost;
        if (before != Script::None && w.script != Script::None && w.script != before)
            total += kScriptChange;
        before = w.script;
    }
    return total;
}

} // namespace

bool isUtf8(QByteArrayView b)
{
    return longestUtf8Sequence(b) > 0;
}

bool writtenInUtf8(QByteArrayView b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        return true;
    const int longest = longestUtf8Sequence(b);
    if (longest < 2)
        return false;
    if (!isCp932Text(b))
        return true;
    // Both readings are well formed: the likelier text wins, code page 932 on a tie. Neither
    // reading runs across a line end, so the lines of ASCII around the others read the same in
    // both and are left out.
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
    qsizetype from = std::find_if_not(b.begin(), b.end(), isAscii) - b.begin();
    qsizetype to = b.size() - (std::find_if_not(b.rbegin(), b.rend(), isAscii) - b.rbegin());
    while (from > 0 && !isEnd(b[from - 1]))
        --from;
    while (to < b.size() && !isEnd(b[to]))
        ++to;
    const QByteArrayView lines = b.sliced(from, to - from);
    return readingCost(QString::fromUtf8(lines)) < readingCost(decode(lines.data(), lines.size()));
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
