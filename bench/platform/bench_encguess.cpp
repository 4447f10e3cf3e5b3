// Encoding guess benchmark: how often the settings file's encoding guess (cp932::writtenInUtf8)
// misreads a small settings file whose one non-ASCII value is a word of a word list that Debian
// ships, per class of word, for the rule before the scorer, the first scorer and the guess of
// this build; and what one guess costs.
//
//   bench_encguess [-v]   (-v prints the files each rule misreads, up to 80 per class)
//
// The lists it reads (packages mecab-ipadic, wngerman, wfrench, wspanish, witalian, wportuguese,
// hunspell-el, hunspell-ru, unicode-data); a list that is missing leaves its class empty. Each word
// goes into two files, as a folder in dir= and as the mark mrk1=, in each encoding that can carry it.
// The earlier rules are frozen copies, so that later changes of cp932.cpp leave them as they
// were; they share only its checks of the two encodings' forms.
#include "platform/cp932.h"
#include "platform/widthmap.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The rule before the scorer: a three- or four-byte sequence means UTF-8, and two-byte sequences
// only mean UTF-8 where the bytes are no code page 932 text.
namespace before_scorer {

using cp932::isCp932Text;
using cp932::longestUtf8Sequence;

bool writtenInUtf8(QByteArrayView b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        return true;
    const int longest = longestUtf8Sequence(b);
    return longest >= 3 || (longest == 2 && !isCp932Text(b));
}

} // namespace before_scorer

// The first scorer: a price per character and per change of script, over every line from the
// first non-ASCII one to the last.
namespace first_scorer {

using before_scorer::isCp932Text;
using before_scorer::longestUtf8Sequence;

enum class Script : char { None, Latin, GreekCyrillic, HalfKana, Wide };

struct Weight {
    int cost;
    Script script;
};

Weight weigh(char32_t c)
{
    constexpr int kRare = 16;
    if (c < 0x80) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            return {5, Script::Latin};
        const bool odd = c == '@' || c == '[' || c == ']' || c == '^' || c == '`' || c == '{' || c == '|'
            || c == '}' || c == '~';
        return {odd ? 10 : 4, Script::None};
    }
    if (c >= 0xA0 && c <= 0xFF) {
        const bool letter = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        return {letter ? 9 : 10, letter ? Script::Latin : Script::None};
    }
    if (c >= 0x100 && c <= 0x17F)
        return {kRare, Script::Latin};
    if ((c >= 0x391 && c <= 0x3C9) || (c >= 0x400 && c <= 0x45F))
        return {9, Script::GreekCyrillic};
    if (c >= 0xFF61 && c <= 0xFF9F)
        return {7, Script::HalfKana};
    if ((c >= 0xE000 && c <= 0xF8FF) || c > 0xFFFF || c == 0xFFFD)
        return {kRare, Script::None};
    const char16_t u = char16_t(c);
    const QByteArray form = cp932::encode(reinterpret_cast<const QChar*>(&u), 1);
    if (form.size() != 2)
        return {kRare, Script::None};
    if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)) {
        const int code = (static_cast<unsigned char>(form[0]) << 8) | static_cast<unsigned char>(form[1]);
        return {code >= 0x889F && code <= 0x9872 ? 7 : code >= 0x989F && code <= 0xEAA4 ? 10 : 13, Script::Wide};
    }
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFF60))
        return {6, Script::Wide};
    return {7, Script::Wide};
}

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

bool writtenInUtf8(QByteArrayView b)
{
    const int longest = longestUtf8Sequence(b);
    if (b.startsWith("\xEF\xBB\xBF") || (longest >= 2 && !isCp932Text(b)))
        return true;
    if (longest < 2)
        return false;
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
    qsizetype from = std::find_if_not(b.begin(), b.end(), isAscii) - b.begin();
    qsizetype to = b.size() - (std::find_if_not(b.rbegin(), b.rend(), isAscii) - b.rbegin());
    while (from > 0 && !isEnd(b[from - 1]))
        --from;
    while (to < b.size() && !isEnd(b[to]))
        ++to;
    const QByteArrayView lines = b.sliced(from, to - from);
    return readingCost(QString::fromUtf8(lines)) < readingCost(cp932::decode(lines.data(), lines.size()));
}

} // namespace first_scorer

struct Rule {
    const char* name;
    std::function<bool(QByteArrayView)> utf8;
};

struct Sample {
    QByteArray file;
    QString word;
};

struct Class {
    const char* name;
    bool utf8; // the encoding the files are written in
    std::vector<Sample> files;
};

QString decodeAs(const char* encoding, const QByteArray& bytes)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open(encoding, &err), ucnv_close);
    if (U_FAILURE(err))
        return {};
    QString out(bytes.size(), Qt::Uninitialized);
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    out.truncate(n);
    return out;
}

QStringList linesOf(const QString& path, const char* encoding = "UTF-8")
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing %s\n", qPrintable(path));
        return {};
    }
    return decodeAs(encoding, f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Every n-th item, so that a long list costs no more than `most` words.
QStringList thinned(const QStringList& all, qsizetype most)
{
    if (all.size() <= most)
        return all;
    QStringList out;
    const double step = double(all.size()) / double(most);
    for (qsizetype i = 0; i < most; ++i)
        out << all[qsizetype(i * step)];
    return out;
}

bool sjisCarries(const QString& w)
{
    return cp932::decode(cp932::encode(w)) == w;
}

bool isKatakana(const QString& w)
{
    return !w.isEmpty() && std::all_of(w.begin(), w.end(), [](QChar c) {
        return (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA) || c.unicode() == 0x30FC;
    });
}

// The two settings files that hold a word: as a folder, and as a mark.
void addFiles(Class& cls, const QString& word)
{
    const QByteArray bytes = cls.utf8 ? word.toUtf8() : cp932::encode(word);
    const QByteArray head = "[APP_SET]\r\nwebhost=http://127.0.0.1:8080/\r\n";
    cls.files.push_back({head + "dir=/home/keiba/" + bytes + "/jvdata/\r\nlasttime=20250101000000\r\n"
                             "[YS_MARK]\r\nmrk1=A\r\nmrk2=B\r\n",
                         word});
    cls.files.push_back({head + "dir=/home/keiba/jvdata/\r\nlasttime=20250101000000\r\n[YS_MARK]\r\nmrk1="
                             + bytes + "\r\nmrk2=B\r\n",
                         word});
}

// The words of hunspell's list: the part before the flags, skipping its first line (a count).
QStringList hunspellWords(const QString& path, const char* encoding)
{
    QStringList out;
    const QStringList lines = linesOf(path, encoding);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString w = lines[i].section(u'/', 0, 0).trimmed();
        if (!w.isEmpty())
            out << w;
    }
    return out;
}

// The code points of emoji-data.txt with the given property.
QList<char32_t> emojiWith(const QString& property)
{
    QList<char32_t> out;
    for (const QString& line : linesOf("/usr/share/unicode/emoji/emoji-data.txt")) {
        const QString body = line.section(u'#', 0, 0);
        if (body.section(u';', 1, 1).trimmed() != property)
            continue;
        const QString range = body.section(u';', 0, 0).trimmed();
        const char32_t from = range.section("..", 0, 0).toUInt(nullptr, 16);
        const char32_t to = range.contains("..") ? range.section("..", 1, 1).toUInt(nullptr, 16) : from;
        for (char32_t c = from; c <= to; ++c)
            out << c;
    }
    return out;
}

std::vector<Class> makeClasses()
{
    std::vector<Class> cls;
    cls.reserve(16); // the references below stay valid
    const auto add = [&](const char* name, bool utf8) -> Class& {
        cls.push_back({name, utf8, {}});
        return cls.back();
    };

    // Place and person names of mecab's dictionary, with their katakana readings, and its
    // katakana words.
    QStringList names, readings, katakana;
    QSet<QString> seen;
    const QString ipadic = "/usr/share/mecab/dic/ipadic/";
    for (const char* file : {"Noun.place.csv", "Noun.name.csv"}) {
        for (const QString& line : linesOf(ipadic + file, "EUC-JP")) {
            const QStringList f = line.split(u',');
            if (f.size() < 12 || (f[6] != u"地域" && f[6] != u"人名"))
                continue;
            if (!seen.contains(f[0])) {
                seen.insert(f[0]);
                names << f[0];
            }
            if (isKatakana(f[11]) && !seen.contains(f[11])) {
                seen.insert(f[11]);
                readings << f[11];
            }
        }
    }
    for (const char* file : {"Noun.csv", "Noun.proper.csv", "Noun.org.csv", "Noun.verbal.csv", "Noun.adjv.csv"}) {
        for (const QString& line : linesOf(ipadic + file, "EUC-JP")) {
            const QString w = line.section(u',', 0, 0);
            if (isKatakana(w) && !seen.contains(w)) {
                seen.insert(w);
                katakana << w;
            }
        }
    }
    Class& shortNames = add("Shift-JIS names, 1-4 characters", false);
    Class& longNames = add("Shift-JIS names, 5 or more", false);
    Class& sjisKana = add("Shift-JIS katakana words", false);
    Class& halfKana = add("Shift-JIS half-width katakana", false);
    Class& utf8Names = add("UTF-8 names", true);
    Class& utf8Kana = add("UTF-8 katakana words", true);
    Class& utf8HalfKana = add("UTF-8 half-width katakana", true);
    for (const QString& w : names) {
        if (sjisCarries(w))
            addFiles(w.size() <= 4 ? shortNames : longNames, w);
    }
    for (const QString& w : thinned(names, 40000))
        addFiles(utf8Names, w);
    for (const QString& w : katakana + readings) {
        addFiles(sjisKana, w);
        addFiles(halfKana, widthmap::toHalfWidth(w));
    }
    for (const QString& w : thinned(katakana + readings, 20000)) {
        addFiles(utf8Kana, w);
        addFiles(utf8HalfKana, widthmap::toHalfWidth(w));
    }

    // Words of European languages that hold a letter beyond ASCII.
    Class& european = add("UTF-8 European words", true);
    QSet<QString> known;
    for (const char* list : {"ngerman", "french", "spanish", "italian", "portuguese", "words"}) {
        for (const QString& w : linesOf(QString("/usr/share/dict/") + list)) {
            if (known.contains(w) || std::all_of(w.begin(), w.end(), [](QChar c) { return c.unicode() < 0x80; }))
                continue;
            known.insert(w);
            addFiles(european, w);
        }
    }

    Class& greek = add("UTF-8 Greek", true);
    for (const QString& w : thinned(hunspellWords("/usr/share/hunspell/el_GR.dic", "ISO-8859-7"), 40000))
        addFiles(greek, w);
    Class& cyrillic = add("UTF-8 Cyrillic", true);
    for (const QString& w : thinned(hunspellWords("/usr/share/hunspell/ru_RU.dic", "UTF-8"), 40000))
        addFiles(cyrillic, w);

    // Marks: the symbols of UnicodeData.txt (arrows, mathematical and technical signs, enclosed
    // forms, box drawing, shapes, dingbats, the other symbols) and the emoji, one or two.
    QList<char32_t> symbols;
    for (const QString& line : linesOf("/usr/share/unicode/UnicodeData.txt")) {
        const QStringList f = line.split(u';');
        const char32_t c = f.value(0).toUInt(nullptr, 16);
        if (f.size() > 2 && (f[2] == u"So" || f[2] == u"Sm") && c >= 0x2190 && c <= 0x2BFF)
            symbols << c;
    }
    for (char32_t c : emojiWith("Emoji_Presentation"))
        if (c > 0xFF && !symbols.contains(c))
            symbols << c;
    Class& single = add("UTF-8 marks, one symbol", true);
    Class& pair = add("UTF-8 marks, two symbols", true);
    const auto text = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    for (char32_t c : symbols)
        addFiles(single, text(c));
    std::vector<char32_t> some; // about 100 symbols spread over the list, in every ordered pair
    for (qsizetype i = 0; i < symbols.size(); i += std::max<qsizetype>(1, symbols.size() / 100))
        some.push_back(symbols[i]);
    for (char32_t a : some)
        for (char32_t b : some)
            pair.files.push_back({"[YS_MARK]\r\nmrk1=" + (text(a) + text(b)).toUtf8() + "\r\nmrk2=B\r\n", text(a) + text(b)});
    return cls;
}

// A settings file of 200 lines whose second and second-last values are not ASCII.
QByteArray longFile(bool utf8)
{
    QByteArray out = "[APP_SET]\r\ndir=/home/keiba/" + (utf8 ? QString("競馬").toUtf8() : cp932::encode("競馬"))
        + "/\r\n";
    for (int i = 0; i < 196; ++i)
        out += "key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7919) + "\r\n";
    out += "mrk1=" + (utf8 ? QString("◎").toUtf8() : cp932::encode("◎")) + "\r\n[END]\r\n";
    return out;
}

double microsPerGuess(const Rule& rule, const std::vector<QByteArray>& files, int rounds)
{
    double best = 1e18;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        int sink = 0;
        for (int r = 0; r < rounds; ++r)
            for (const QByteArray& f : files)
                sink += rule.utf8(f);
        const double ns = double(t.nsecsElapsed());
        if (sink < 0)
            std::puts("");
        best = std::min(best, ns / 1000.0 / double(rounds) / double(files.size()));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    const Rule rules[] = {
        {"before scorer (3daff64)", before_scorer::writtenInUtf8},
        {"first scorer (bb47a99)", first_scorer::writtenInUtf8},
        {"this build", [](QByteArrayView b) { return cp932::writtenInUtf8(b); }},
    };
    const std::vector<Class> classes = makeClasses();

    std::printf("%-34s %8s %12s %12s %12s\n", "misreads per class", "files", "3daff64", "bb47a99", "this build");
    std::vector<QByteArray> all;
    for (const Class& c : classes) {
        std::printf("%-34s %8zu", c.name, c.files.size());
        QStringList wrong[3];
        for (int r = 0; r < 3; ++r) {
            int misreads = 0;
            for (const Sample& s : c.files) {
                if (rules[r].utf8(s.file) != c.utf8) {
                    ++misreads;
                    if (wrong[r].size() < 80 && !wrong[r].contains(s.word))
                        wrong[r] << s.word;
                }
            }
            std::printf(" %12d", misreads);
        }
        std::printf("\n");
        if (verbose)
            for (int r = 0; r < 3; ++r)
                if (!wrong[r].isEmpty())
                    std::printf("    %s: %s\n", rules[r].name, qPrintable(wrong[r].join(u' ')));
        for (const Sample& s : c.files)
            all.push_back(s.file);
    }

    // One guess: over every file above, and over a file of 200 lines of which two are not ASCII.
    const std::vector<QByteArray> longFiles = {longFile(false), longFile(true)};
    std::printf("\n%-34s %8s %12s %12s %12s\n", "µs per guess", "", "3daff64", "bb47a99", "this build");
    std::printf("%-34s %8zu", "the files above", all.size());
    for (const Rule& r : rules)
        std::printf(" %12.3f", microsPerGuess(r, all, 1));
    std::printf("\n%-34s %8zu", "200 lines, two not ASCII", longFiles.size());
    for (const Rule& r : rules)
        std::printf(" %12.3f", microsPerGuess(r, longFiles, 20000));
    std::printf("\n");
    return 0;
}
