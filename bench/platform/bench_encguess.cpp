// Encoding guess benchmark: how often the settings file is misread (a value not read in the
// encoding it was typed in), per class of word, for the rules of 3daff64, 6877356, c2f8828 and
// 3858890 and this build's; and what one guess costs. A small settings file holds a word of a word list that
// Debian ships (or a comment of such words), in some classes beside a line that only one encoding
// reads.
//
//   bench_encguess [-v] [--rules N] [--typed] [--no-cost] [--cost-only]   (see main)
//
// The lists it reads (packages mecab-ipadic, wngerman, wfrench, wspanish, witalian, wportuguese,
// wamerican, hunspell-el, hunspell-ru, unicode-data; for the classes added later wbritish,
// wdanish, wswedish, wdutch, wcatalan, hunspell-cs, -pl, -hr, -sk, -tr, -lv, -hu, -ro, -uk, -bg
// and the Japanese message catalogues in /usr/share/locale/ja; for the fresh sets those named
// above their lists, the third's, unidic-mecab, hunspell-id, -sw, -bs, -kmr, -gd, -oc, -br, -an,
// -mn, myspell-sq and -ga, only with --fresh3, the fourth's, mecab-naist-jdic, myspell-tl and the
// message catalogues of other languages in /usr/share/locale, only with --fresh4, the fifth's, the
// catalogues of languages the other sets read word lists of, only with --fresh5; for the values
// typed into the program's own file, only with --typed, those named above makeTypedClasses); a
// list that is missing leaves its class empty.
// Each word goes into two files, as a folder in dir= and as the mark mrk1=, in each encoding that
// can carry it; also with ASCII letters or digits before or after it. Every other word of a list
// is held out: the prices were tuned on the first half, and the second half tells how they do on
// words they were not fitted to. The earlier rules are those commits' sources (see
// CMakeLists.txt): 3daff64 and 6877356 read a file in one encoding, c2f8828 and 3858890 read a
// line that only the other encoding reads in that one, and this build reads a line that reads both
// ways by its own text too where that is clear.
#include "app/settings.h"
#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/inilines.h"
#include "platform/widthmap.h"

#include "../app/bench_cpu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// The guesses of earlier commits, compiled from their sources (see CMakeLists.txt).
namespace cp932_3daff64 {
bool writtenInUtf8(QByteArrayView b);
}
namespace cp932_6877356 {
bool writtenInUtf8(QByteArrayView b);
}
namespace cp932_c2f8828 {
bool isUtf8(QByteArrayView b);
bool isMappedCp932(QByteArrayView b);
bool writtenInUtf8(QByteArrayView b);
}
namespace cp932_3858890 {
struct TypedLine { // as that commit's header has it
    qsizetype from = 0, length = 0;
    bool utf8 = false;
    bool sjis = false;
};
bool writtenInUtf8(QByteArrayView b, QList<TypedLine>* lines);
}
namespace cp932_ff196b5 {
struct TypedLine { // as that commit's header has it
    qsizetype from = 0, length = 0;
    bool utf8 = false;
    bool sjis = false;
    bool inUtf8 = false;
};
bool writtenInUtf8(QByteArrayView b, QList<TypedLine>* lines);
}

namespace {

// A rule: its guess of the file's encoding, and which lines beyond ASCII it reads in UTF-8 (bit k
// for the k-th such line).
struct Rule {
    const char* name;
    std::function<bool(QByteArrayView)> guess;
    std::function<quint32(QByteArrayView)> utf8Lines;
};

bool isAsciiLine(QByteArrayView l)
{
    return std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The lines of b that hold a byte beyond ASCII.
std::vector<QByteArrayView> linesBeyondAscii(QByteArrayView b)
{
    std::vector<QByteArrayView> out;
    for (qsizetype from = 0; from < b.size();) {
        qsizetype to = from;
        while (to < b.size() && b[to] != '\n' && b[to] != '\r')
            ++to;
        if (!isAsciiLine(b.sliced(from, to - from)))
            out.push_back(b.sliced(from, to - from));
        from = to + 1;
    }
    return out;
}

// A rule that reads the whole file in the encoding it guesses.
Rule wholeFile(const char* name, bool (*guess)(QByteArrayView))
{
    return {name, guess, [guess](QByteArrayView b) { return guess(b) ? ~0u : 0u; }};
}

// c2f8828's reading: a line that only one encoding reads is read in it; where there are such
// lines, the file's encoding is the guess over the lines that read both ways alone, or without
// such lines the encoding more lines hold alone.
quint32 c2f8828Lines(QByteArrayView b)
{
    struct Typed {
        bool utf8, sjis;
    };
    std::vector<Typed> typed;
    QByteArray both;
    int utf8Only = 0, sjisOnly = 0;
    for (QByteArrayView l : linesBeyondAscii(b)) {
        typed.push_back({cp932_c2f8828::isUtf8(l), cp932_c2f8828::isMappedCp932(l)});
        utf8Only += typed.back().utf8 && !typed.back().sjis;
        sjisOnly += typed.back().sjis && !typed.back().utf8;
        if (typed.back().utf8 && typed.back().sjis)
            both += l.toByteArray() + '\n';
    }
    bool utf8 = cp932_c2f8828::writtenInUtf8(b);
    if ((utf8Only || sjisOnly) && !b.startsWith("\xEF\xBB\xBF")) {
        if (!both.isEmpty())
            utf8 = cp932_c2f8828::writtenInUtf8(both);
        else if (utf8Only != sjisOnly)
            utf8 = utf8Only > sjisOnly;
    }
    quint32 out = 0;
    for (size_t k = 0; k < typed.size(); ++k)
        if (utf8 ? typed[k].utf8 || !typed[k].sjis : !typed[k].sjis && typed[k].utf8)
            out |= 1u << k;
    return out;
}

// 3858890's reading: a line that only one encoding reads is read in it, every other line in the
// file's encoding.
quint32 lines3858890(QByteArrayView b)
{
    QList<cp932_3858890::TypedLine> lines;
    const bool utf8 = cp932_3858890::writtenInUtf8(b, &lines);
    quint32 out = 0;
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (utf8 ? lines[k].utf8 || !lines[k].sjis : lines[k].utf8 && !lines[k].sjis)
            out |= 1u << k;
    return out;
}

// ff196b5's reading: a line that reads both ways by its own text where that is clear, the file's
// other lines weighing at most as one line of one encoding, its standard marks nothing.
quint32 linesff196b5(QByteArrayView b)
{
    QList<cp932_ff196b5::TypedLine> lines;
    const bool utf8 = cp932_ff196b5::writtenInUtf8(b, &lines);
    quint32 out = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const auto& l = lines[k];
        if (l.utf8 && l.sjis ? l.inUtf8 : utf8 ? l.utf8 || !l.sjis : l.utf8 && !l.sjis)
            out |= 1u << k;
    }
    return out;
}

// This build's reading, in a session whose user types UTF-8: the program's own lines as its
// record says, the others by the guess.
quint32 thisBuildLines(QByteArrayView b)
{
    const inilines::Reading r = inilines::read(b, true);
    quint32 out = 0;
    for (qsizetype k = 0; k < r.lines.size(); ++k)
        if (r.lines[k].utf8)
            out |= 1u << k;
    return out;
}

struct Sample {
    QByteArray file;
    QString word;
    quint32 otherLines = 0; // the lines beyond ASCII (bit k for the k-th) typed in the other encoding
};

// A class of files, in two halves: the words the rules were tuned on, and the others.
struct Class {
    QByteArray name;
    bool utf8; // the encoding the files are written in
    std::vector<Sample> files[2];
};

constexpr int kTuned = 0;
constexpr int kHeldOut = 1;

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

// The half of a list's i-th word: every other word is held out.
int halfOf(qsizetype i)
{
    return int(i % 2);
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

QByteArray bytesOf(const Class& cls, const QString& text)
{
    return cls.utf8 ? text.toUtf8() : cp932::encode(text);
}

const QByteArray kHead = "[APP_SET]\r\nwebhost=http://127.0.0.1:8080/\r\n";

// The two settings files that hold a word: as a folder, and as a mark.
void addFiles(Class& cls, int half, const QString& word)
{
    const QByteArray bytes = bytesOf(cls, word);
    cls.files[half].push_back({kHead + "dir=/home/keiba/" + bytes + "/jvdata/\r\nlasttime=20250101000000\r\n"
                                   "[YS_MARK]\r\nmrk1=A\r\nmrk2=B\r\n",
                               word});
    cls.files[half].push_back({kHead + "dir=/home/keiba/jvdata/\r\nlasttime=20250101000000\r\n[YS_MARK]\r\nmrk1="
                                   + bytes + "\r\nmrk2=B\r\n",
                               word});
}

// A settings file with a comment line above its folder.
void addComment(Class& cls, int half, const QString& sentence)
{
    cls.files[half].push_back({kHead + "; " + bytesOf(cls, sentence) + "\r\ndir=/home/keiba/jvdata/\r\n"
                                   "lasttime=20250101000000\r\n[YS_MARK]\r\nmrk1=A\r\nmrk2=B\r\n",
                               sentence});
}

// ASCII letters and digits as they stand beside a word in a folder's or a mark's name.
const char* const kBefore[] = {"PC", "JRA", "JV", "USB", "2024"};
const char* const kAfter[] = {"DB", "PC", "2", "TV", "JV"};

// The words of a list in both halves, with ASCII letters before and after each.
void addBeside(Class& before, Class& after, const QStringList& words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        addFiles(before, halfOf(i), QLatin1String(kBefore[i % 5]) + words[i]);
        addFiles(after, halfOf(i), words[i] + QLatin1String(kAfter[i % 5]));
    }
}

// The words of a list beside ASCII words of another (`neighbours`, held out as the words are),
// before and after each.
void addBesideWords(Class& before, Class& after, const QStringList& words, const QStringList& neighbours)
{
    for (qsizetype i = 0, pairs = neighbours.size() / 2; pairs && i < words.size(); ++i) {
        const QString& n = neighbours[2 * ((i / 2) % pairs) + halfOf(i)];
        addFiles(before, halfOf(i), n + words[i]);
        addFiles(after, halfOf(i), words[i] + n);
    }
}

// A settings file with a word beside a value that only one encoding reads (`other`: typed in the
// other encoding than the class's): the word as the folder and the value as a mark, or
// (`wordAsMark`) the value as the folder and the word as a mark.
void addBesideOneWay(Class& cls, int half, const QString& word, const QByteArray& value, bool other, bool wordAsMark)
{
    const QByteArray w = bytesOf(cls, word);
    cls.files[half].push_back({kHead + "dir=" + (wordAsMark ? value : "/home/keiba/" + w + "/") + "\r\n[YS_MARK]\r\nmrk1="
                                   + (wordAsMark ? w : value) + "\r\n",
                               word, other ? (wordAsMark ? 1u : 2u) : 0u});
}

// Sentences of a comment: `per` words of one half at a time, joined by `glue` in turn.
void addSentences(Class& cls, const QStringList& words, const QStringList& glue, int per, qsizetype most)
{
    for (int half = 0; half < 2; ++half) {
        QStringList mine;
        for (qsizetype i = half; i < words.size(); i += 2)
            mine << words[i];
        mine = thinned(mine, most * per);
        for (qsizetype i = 0; i + per <= mine.size(); i += per) {
            QString s = mine[i];
            for (int k = 1; k < per; ++k)
                s += glue[(i + k) % glue.size()] + mine[i + k];
            addComment(cls, half, s);
        }
    }
}

// The words of hunspell's list: the part before the flags and the fields that describe the word
// (after a tab or a space: is:ngrama_D_ª_ou_Dna), skipping its first line (a count).
QStringList hunspellWords(const QString& path, const char* encoding)
{
    static const QRegularExpression space("[\\t ]");
    QStringList out;
    const QStringList lines = linesOf(path, encoding);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString w = lines[i].section(u'/', 0, 0).trimmed().section(space, 0, 0);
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

QStringList halfWidth(const QStringList& words)
{
    QStringList out;
    out.reserve(words.size());
    for (const QString& w : words)
        out << widthmap::toHalfWidth(w);
    return out;
}

// The katakana words of the Japanese message catalogues of the installed programs.
QStringList catalogueKatakana()
{
    const QDir dir("/usr/share/locale/ja/LC_MESSAGES");
    QStringList out;
    QSet<QString> seen;
    const auto kana = [](QChar c) { return (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA) || c.unicode() == 0x30FC; };
    for (const QString& name : dir.entryList({"*.mo"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (qsizetype i = 0; i < text.size();) {
            qsizetype j = i;
            while (j < text.size() && kana(text[j]))
                ++j;
            if (j == i) {
                ++i;
                continue;
            }
            if (const QString w = text.mid(i, j - i); !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
            i = j;
        }
    }
    if (out.isEmpty())
        std::fprintf(stderr, "missing the Japanese message catalogues in %s\n", qPrintable(dir.path()));
    return out;
}

// The words of a word list of /usr/share/dict that match `re`.
QStringList dictWords(const char* list, const QRegularExpression& re)
{
    QStringList out;
    for (const QString& w : linesOf(QString("/usr/share/dict/") + list))
        if (re.match(w).hasMatch())
            out << w;
    return out;
}

bool hasLetterIn(const QString& w, char16_t from, char16_t to)
{
    return std::any_of(w.begin(), w.end(), [&](QChar c) { return c.unicode() >= from && c.unicode() <= to; });
}

// The words of `words` in capitals that keep a letter of from..to.
QStringList inCapitals(const QStringList& words, char16_t from, char16_t to)
{
    QStringList out;
    for (const QString& w : words)
        if (const QString u = w.toUpper(); hasLetterIn(u, from, to))
            out << u;
    return out;
}

std::vector<Class> makeClasses()
{
    std::vector<Class> cls;
    cls.reserve(64); // the references below stay valid
    const auto add = [&](const char* name, bool utf8) -> Class& {
        cls.push_back({name, utf8, {}});
        return cls.back();
    };
    const auto addAll = [](Class& c, const QStringList& words) {
        for (qsizetype i = 0; i < words.size(); ++i)
            addFiles(c, halfOf(i), words[i]);
    };

    // Place and person names of mecab's dictionary, with their katakana readings, and its
    // katakana words; the readings of its other words, which no class above holds.
    QStringList names, readings, katakana, otherReadings;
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
    for (const char* file : {"Noun.csv", "Noun.verbal.csv", "Noun.adjv.csv", "Noun.adverbal.csv", "Verb.csv",
                             "Adj.csv", "Adverb.csv", "Noun.others.csv", "Noun.number.csv", "Suffix.csv"}) {
        for (const QString& line : linesOf(ipadic + file, "EUC-JP")) {
            const QString r = line.section(u',', 11, 11);
            if (isKatakana(r) && !seen.contains(r)) {
                seen.insert(r);
                otherReadings << r;
            }
        }
    }
    QStringList shortNames, longNames;
    for (const QString& w : names)
        if (sjisCarries(w))
            (w.size() <= 4 ? shortNames : longNames) << w;
    addAll(add("Shift-JIS names, 1-4 characters", false), shortNames);
    addAll(add("Shift-JIS names, 5 or more", false), longNames);
    const QStringList kanaWords = katakana + readings;
    const QStringList halfWords = halfWidth(kanaWords);
    addAll(add("Shift-JIS katakana words", false), kanaWords);
    addAll(add("Shift-JIS half-width katakana", false), halfWords);
    addBeside(add("Shift-JIS half-width, ASCII before", false), add("Shift-JIS half-width, ASCII after", false),
              halfWords);
    addAll(add("Shift-JIS half-width, other readings", false), halfWidth(otherReadings));
    QStringList shortOthers;
    for (const QString& w : halfWidth(otherReadings))
        if (w.size() <= 3)
            shortOthers << w;
    addBeside(add("Shift-JIS half-width, 1-3, ASCII before", false),
              add("Shift-JIS half-width, 1-3, ASCII after", false), shortOthers);
    // Every ordered pair of two half-width letters (a voiced letter is one letter).
    QStringList letters, pairs;
    for (char16_t c = 0x30A1; c <= 0x30F4; ++c)
        if (const QString h = widthmap::toHalfWidth(QString(QChar(c))); h.at(0).unicode() >= 0xFF61
                                                                        && !letters.contains(h))
            letters << h;
    letters << QStringLiteral("ｰ");
    for (const QString& a : letters)
        for (const QString& b : letters)
            pairs << a + b;
    addAll(add("Shift-JIS half-width, every pair", false), pairs);
    addSentences(add("Shift-JIS comments", false), names + kanaWords + halfWords,
                 {QStringLiteral("の"), QStringLiteral("は"), QStringLiteral(" "), QStringLiteral("、"),
                  QStringLiteral("を")},
                 4, 20000);
    addSentences(add("Shift-JIS half-width comments", false), halfWords,
                 {QStringLiteral(" "), QStringLiteral("ﾉ"), QStringLiteral("､"), QStringLiteral(" ﾄ ")}, 3, 20000);

    addAll(add("UTF-8 names", true), thinned(names, 40000));
    addAll(add("UTF-8 katakana words", true), thinned(kanaWords, 20000));
    addAll(add("UTF-8 half-width katakana", true), halfWidth(thinned(kanaWords, 20000)));

    // Words of European languages that hold a letter beyond ASCII.
    QStringList european;
    QSet<QString> known;
    for (const char* list : {"ngerman", "french", "spanish", "italian", "portuguese", "words"}) {
        for (const QString& w : linesOf(QString("/usr/share/dict/") + list)) {
            if (known.contains(w) || std::all_of(w.begin(), w.end(), [](QChar c) { return c.unicode() < 0x80; }))
                continue;
            known.insert(w);
            european << w;
        }
    }
    addAll(add("UTF-8 European words", true), european);
    addBeside(add("UTF-8 European, ASCII before", true), add("UTF-8 European, ASCII after", true),
              thinned(european, 40000));
    const QStringList greek = thinned(hunspellWords("/usr/share/hunspell/el_GR.dic", "ISO-8859-7"), 40000);
    addAll(add("UTF-8 Greek", true), greek);
    const QStringList cyrillic = thinned(hunspellWords("/usr/share/hunspell/ru_RU.dic", "UTF-8"), 40000);
    addAll(add("UTF-8 Cyrillic", true), cyrillic);
    addBeside(add("UTF-8 Greek and Cyrillic, ASCII before", true), add("UTF-8 Greek and Cyrillic, ASCII after", true),
              thinned(greek, 10000) + thinned(cyrillic, 10000));
    addSentences(add("UTF-8 comments", true), european + greek + cyrillic, {QStringLiteral(" ")}, 4, 20000);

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
    for (qsizetype i = 0; i < symbols.size(); ++i)
        addFiles(single, halfOf(i), text(symbols[i]));
    std::vector<char32_t> some; // about 100 symbols spread over the list, in every ordered pair
    for (qsizetype i = 0; i < symbols.size(); i += std::max<qsizetype>(1, symbols.size() / 100))
        some.push_back(symbols[i]);
    for (size_t a = 0; a < some.size(); ++a)
        for (size_t b = 0; b < some.size(); ++b) {
            const QString two = text(some[a]) + text(some[b]);
            pair.files[halfOf(a * some.size() + b)].push_back({"[YS_MARK]\r\nmrk1=" + two.toUtf8() + "\r\nmrk2=B\r\n", two});
        }

    // Lists and neighbours the prices were not made on. Half-width katakana of the message
    // catalogues, alone and beside lowercase and capitalised English words.
    const QStringList catalogue = halfWidth(catalogueKatakana());
    addAll(add("Shift-JIS half-width, message catalogues", false), catalogue);
    const QStringList kanaBeside = catalogue + halfWidth(thinned(kanaWords, 20000));
    addBesideWords(add("Shift-JIS half-width, lowercase before", false), add("Shift-JIS half-width, lowercase after", false),
                   kanaBeside, dictWords("british-english", QRegularExpression("^[a-z]{1,6}$")));
    addBesideWords(add("Shift-JIS half-width, capitalised before", false),
                   add("Shift-JIS half-width, capitalised after", false), kanaBeside,
                   dictWords("british-english", QRegularExpression("^[A-Z][a-z]{1,6}$")));
    addBesideWords(add("Shift-JIS half-width pairs, lowercase before", false),
                   add("Shift-JIS half-width pairs, lowercase after", false), pairs,
                   dictWords("british-english", QRegularExpression("^[a-z]{1,4}$")));
    // A folder typed in UTF-8 into a Shift-JIS file whose mark is half-width kana.
    Class& typed = add("Shift-JIS half-width beside a UTF-8 folder", false);
    for (qsizetype i = 0; i < kanaBeside.size(); ++i)
        addBesideOneWay(typed, halfOf(i), kanaBeside[i], QString("/media/u/QV-USB/競馬データ/").toUtf8(), true, true);

    // Words of the languages written with Latin Extended-A, as they are and in capitals (ČEZ,
    // GDAŃSK); words of Latin-1 of other lists; Cyrillic of other languages.
    QStringList extendedA, latin1, cyrillicOther;
    for (const auto& [dic, encoding] : {std::pair{"cs_CZ", "UTF-8"}, {"pl_PL", "ISO-8859-2"}, {"hr_HR", "UTF-8"},
                                        {"sk_SK", "UTF-8"}, {"tr_TR", "UTF-8"}, {"lv_LV", "UTF-8"},
                                        {"hu_HU", "UTF-8"}, {"ro_RO", "UTF-8"}})
        for (const QString& w : thinned(hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), encoding), 20000))
            if (hasLetterIn(w, 0x100, 0x17F))
                extendedA << w;
    for (const char* list : {"danish", "swedish", "dutch", "catalan"})
        for (const QString& w : linesOf(QString("/usr/share/dict/") + list))
            if (!known.contains(w) && hasLetterIn(w, 0x80, 0xFF) && !hasLetterIn(w, 0x100, 0xFFFF)) {
                known.insert(w);
                latin1 << w;
            }
    for (const char* dic : {"uk_UA", "bg_BG"})
        cyrillicOther << thinned(hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), "UTF-8"), 40000);
    extendedA = thinned(extendedA, 80000);
    addAll(add("UTF-8 Latin Extended-A words", true), extendedA);
    addAll(add("UTF-8 Latin Extended-A capitals", true), inCapitals(extendedA, 0x100, 0x17F));
    latin1 = thinned(latin1, 80000);
    addAll(add("UTF-8 Latin-1 words, other lists", true), latin1);
    addAll(add("UTF-8 Latin-1 capitals, other lists", true), inCapitals(latin1, 0x80, 0xFF));
    addAll(add("UTF-8 Cyrillic, other lists", true), cyrillicOther);
    // Those words beside a mark only UTF-8 reads.
    Class& checked = add("UTF-8 beside a mark only UTF-8 reads", true);
    const QStringList others = thinned(extendedA, 20000) + thinned(latin1, 20000) + thinned(cyrillicOther, 20000);
    for (qsizetype i = 0; i < others.size(); ++i)
        addBesideOneWay(checked, halfOf(i), others[i], QString("✓").toUtf8(), false, false);
    return cls;
}

// The katakana words of SKK's dictionary (its candidates, EUC-JP).
QStringList skkKatakana()
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& line : linesOf("/usr/share/skk/SKK-JISYO.L", "EUC-JP")) {
        if (line.startsWith(u';'))
            continue;
        for (const QString& candidate : line.section(u' ', 1).split(u'/', Qt::SkipEmptyParts))
            if (const QString w = candidate.section(u';', 0, 0); isKatakana(w) && !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
    }
    return out;
}

// The lists of a fresh set: katakana words, lowercase and capitalised ASCII words to stand beside
// them, words of Latin Extended-A, of Latin-1 and of Cyrillic.
struct FreshLists {
    const char* tag;
    QStringList kana, lower, capitalised, extendedA, latin1, cyrillic;
};

// The ASCII words of `words` to stand beside katakana: lowercase and capitalised, of six letters
// or fewer after the capital.
void addNeighbours(FreshLists& l, const QStringList& words)
{
    static const QRegularExpression lower("^[a-z]{1,6}$"), capitalised("^[A-Z][a-z]{1,6}$");
    for (const QString& w : words) {
        if (lower.match(w).hasMatch())
            l.lower << w;
        else if (capitalised.match(w).hasMatch())
            l.capitalised << w;
    }
}

// The words of hunspell's lists that hold a letter of from..to, at most `most` of each list.
QStringList hunspellWith(std::initializer_list<std::pair<const char*, const char*>> dics, char16_t from, char16_t to,
                         qsizetype most)
{
    QStringList out;
    for (const auto& [dic, encoding] : dics)
        for (const QString& w : thinned(hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), encoding), most))
            if (hasLetterIn(w, from, to))
                out << w;
    return out;
}

// The words of `words` with a letter of Latin-1 and none beyond it, each once.
QStringList latin1Only(const QStringList& words)
{
    QStringList out;
    QSet<QString> known;
    for (const QString& w : words)
        if (!known.contains(w) && hasLetterIn(w, 0x80, 0xFF) && !hasLetterIn(w, 0x100, 0xFFFF)) {
            known.insert(w);
            out << w;
        }
    return out;
}

// Classes made of lists that no rule was tuned on, nor looked at while tuning: every file is held
// out.
std::vector<Class> makeFreshClasses(const FreshLists& lists)
{
    std::vector<Class> cls;
    cls.reserve(16);
    const auto add = [&](const char* what, bool utf8) -> Class& {
        cls.push_back({QByteArray(what) + " [" + lists.tag + "]", utf8, {}});
        return cls.back();
    };
    const auto addAll = [](Class& c, const QStringList& words) {
        for (const QString& w : words)
            addFiles(c, kHeldOut, w);
    };
    // Beside ASCII words: the half is that of the neighbour, so move every file to the held-out one.
    const auto heldOut = [](Class& c) {
        c.files[kHeldOut].insert(c.files[kHeldOut].end(), c.files[kTuned].begin(), c.files[kTuned].end());
        c.files[kTuned].clear();
    };
    const QStringList kana = thinned(lists.kana, 40000);
    const QStringList half = halfWidth(kana);
    addAll(add("Shift-JIS katakana", false), kana);
    addAll(add("Shift-JIS half-width", false), half);
    Class* beside[4] = {&add("Shift-JIS half-width, lowercase before", false),
                        &add("Shift-JIS half-width, lowercase after", false),
                        &add("Shift-JIS half-width, capitalised before", false),
                        &add("Shift-JIS half-width, capitalised after", false)};
    addBesideWords(*beside[0], *beside[1], half, lists.lower);
    addBesideWords(*beside[2], *beside[3], half, lists.capitalised);
    for (Class* c : beside)
        heldOut(*c);
    Class& typed = add("Shift-JIS half-width beside a UTF-8 folder", false);
    for (const QString& w : thinned(half, 20000))
        addBesideOneWay(typed, kHeldOut, w, QString("/media/u/QV-USB/競馬データ/").toUtf8(), true, true);

    const QStringList latin1 = thinned(lists.latin1, 80000);
    addAll(add("UTF-8 Latin Extended-A words", true), lists.extendedA);
    addAll(add("UTF-8 Latin Extended-A capitals", true), inCapitals(lists.extendedA, 0x100, 0x17F));
    addAll(add("UTF-8 Latin-1 words", true), latin1);
    addAll(add("UTF-8 Latin-1 capitals", true), inCapitals(latin1, 0x80, 0xFF));
    addAll(add("UTF-8 Cyrillic", true), lists.cyrillic);
    Class& checked = add("UTF-8 words beside a mark only UTF-8 reads", true);
    for (const QString& w : thinned(lists.extendedA, 10000) + thinned(latin1, 10000) + thinned(lists.cyrillic, 10000))
        addBesideOneWay(checked, kHeldOut, w, QString("✓").toUtf8(), false, false);
    return cls;
}

// The first fresh set (packages hunspell-sl, -lt, -is, -be, -kk, wfaroese, wnorwegian, skkdic):
// SKK's katakana beside Norwegian words; Slovene and Lithuanian; Icelandic, Faroese and
// Norwegian; Belarusian and Kazakh.
FreshLists firstFreshLists()
{
    FreshLists l{"1", skkKatakana(), {}, {}, {}, {}, {}};
    l.lower = dictWords("bokmaal", QRegularExpression("^[a-z]{1,6}$"))
        + dictWords("nynorsk", QRegularExpression("^[a-z]{1,6}$"));
    l.capitalised = dictWords("bokmaal", QRegularExpression("^[A-Z][a-z]{1,6}$"));
    l.extendedA = hunspellWith({{"sl_SI", "ISO-8859-2"}, {"lt_LT", "ISO-8859-13"}}, 0x100, 0x17F, 40000);
    QStringList words = hunspellWords("/usr/share/hunspell/is_IS.dic", "UTF-8");
    for (const char* list : {"faroese", "bokmaal", "nynorsk"})
        words << linesOf(QString("/usr/share/dict/") + list);
    l.latin1 = latin1Only(words);
    l.cyrillic = hunspellWith({{"be_BY", "UTF-8"}, {"kk_KZ", "UTF-8"}}, 0x400, 0x4FF, 40000);
    return l;
}

// The second (packages wesperanto, hunspell-sr, myspell-et, hunspell-gl, -af, -eu, skkdic-extra),
// made after the rule was decided: the readings and katakana of SKK's dictionaries of names,
// places, stations, Okinawan and English words beside Esperanto words; Esperanto, Serbian in
// Latin letters and Estonian; Galician, Afrikaans, Basque and Estonian; Serbian in Cyrillic.
FreshLists secondFreshLists()
{
    FreshLists l{"2", {}, {}, {}, {}, {}, {}};
    QSet<QString> seen;
    for (const char* dic : {"jinmei", "geo", "station", "okinawa", "propernoun", "edict", "assoc"})
        for (const QString& line : linesOf(QString("/usr/share/skk/SKK-JISYO.%1").arg(dic), "EUC-JP")) {
            if (line.startsWith(u';'))
                continue;
            QStringList words = line.section(u' ', 1).split(u'/', Qt::SkipEmptyParts);
            for (QString& w : words)
                w = w.section(u';', 0, 0);
            QString reading = line.section(u' ', 0, 0);
            for (QChar& c : reading)
                if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
                    c = QChar(c.unicode() + 0x60);
            words << reading;
            for (const QString& w : words)
                if (isKatakana(w) && !seen.contains(w)) {
                    seen.insert(w);
                    l.kana << w;
                }
        }
    l.lower = dictWords("esperanto", QRegularExpression("^[a-z]{1,6}$"));
    l.capitalised = dictWords("esperanto", QRegularExpression("^[A-Z][a-z]{1,6}$"));
    QStringList esperanto;
    for (const QString& w : linesOf("/usr/share/dict/esperanto"))
        if (hasLetterIn(w, 0x100, 0x17F))
            esperanto << w;
    l.extendedA = thinned(esperanto, 40000)
        + hunspellWith({{"sr_Latn_RS", "UTF-8"}, {"et_EE", "ISO-8859-15"}}, 0x100, 0x17F, 40000);
    QStringList words;
    for (const auto& [dic, encoding] : {std::pair{"gl_ES", "UTF-8"}, {"af_ZA", "UTF-8"}, {"eu_ES", "UTF-8"},
                                        {"et_EE", "ISO-8859-15"}})
        words << hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), encoding);
    l.latin1 = latin1Only(words);
    l.cyrillic = hunspellWith({{"sr_RS", "UTF-8"}}, 0x400, 0x4FF, 80000);
    return l;
}

// The third (packages unidic-mecab, hunspell-id, -sw, -bs, -kmr, -gd, -oc, -br, -an, -mn,
// myspell-sq, -ga), made after the rule was decided and run alone: the katakana of UniDic's
// lexicon (its words, their readings and the readings of their lemmas) beside Indonesian and
// Swahili words; Bosnian and Kurmanji; Albanian, Scottish Gaelic, Occitan, Breton, Irish and
// Aragonese; Mongolian.
FreshLists thirdFreshLists()
{
    FreshLists l{"3", {}, {}, {}, {}, {}, {}};
    QFile lexicon("/usr/share/mecab/dic/unidic/lex_3_1.csv");
    if (!lexicon.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "missing %s\n", qPrintable(lexicon.fileName()));
    QSet<QString> seen;
    while (lexicon.isOpen() && !lexicon.atEnd()) {
        // A field in quotes may hold a comma (a face made of symbols, a list of accent types).
        QStringList f{QString()};
        bool quoted = false;
        for (const QChar c : QString::fromUtf8(lexicon.readLine()).trimmed()) {
            if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                f << QString();
            else
                f.last() += c;
        }
        // The word, the reading of its lemma and its own reading.
        for (const qsizetype i : {0, 10, 24})
            if (const QString w = f.value(i); isKatakana(w) && !seen.contains(w)) {
                seen.insert(w);
                l.kana << w;
            }
    }
    l.kana = thinned(l.kana, 80000);
    for (const char* dic : {"id_ID", "sw_TZ"})
        addNeighbours(l, hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), "ISO-8859-1"));
    l.extendedA = hunspellWith({{"bs_BA", "ISO-8859-2"}, {"kmr_Latn", "UTF-8"}}, 0x100, 0x17F, 40000);
    QStringList words;
    for (const auto& [dic, encoding] : {std::pair{"sq_AL", "ISO-8859-1"}, {"gd_GB", "UTF-8"}, {"oc_FR", "UTF-8"},
                                        {"br_FR", "UTF-8"}, {"ga_IE", "ISO-8859-1"}, {"an_ES", "ISO-8859-1"}})
        words << hunspellWords(QString("/usr/share/hunspell/%1.dic").arg(dic), encoding);
    l.latin1 = latin1Only(words);
    l.cyrillic = hunspellWith({{"mn_MN", "UTF-8"}}, 0x400, 0x4FF, 80000);
    return l;
}

// The translations of a message catalogue (a .mo file): every msgstr, each plural form apart,
// without the header's (the translation of the empty msgid). None when the file is no catalogue
// or is not UTF-8, as its header says or its bytes show: the words would be misdecoded.
QStringList catalogueTranslations(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray mo = f.readAll();
    const quint64 size = quint64(mo.size());
    if (size < 20)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(mo.constData());
    // The magic number tells the byte order of the file's 32-bit numbers.
    const bool big = qFromBigEndian<quint32>(d) == 0x950412de;
    if (!big && qFromLittleEndian<quint32>(d) != 0x950412de)
        return {};
    const auto number = [&](quint64 at) {
        return big ? qFromBigEndian<quint32>(d + at) : qFromLittleEndian<quint32>(d + at);
    };
    const quint64 n = number(8), originals = number(12), translations = number(16);
    if (originals + 8 * n > size || translations + 8 * n > size)
        return {};
    // A table holds the length and the offset of each string.
    const auto string = [&](quint64 table, quint64 i) -> std::optional<QByteArrayView> {
        const quint64 length = number(table + 8 * i), offset = number(table + 8 * i + 4);
        if (offset + length > size)
            return std::nullopt;
        return QByteArrayView(mo).sliced(qsizetype(offset), qsizetype(length));
    };
    static const QRegularExpression charset("charset=([^\\s;]+)", QRegularExpression::CaseInsensitiveOption);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringList out;
    for (quint64 i = 0; i < n; ++i) {
        const std::optional<QByteArrayView> id = string(originals, i), str = string(translations, i);
        if (!id || !str)
            return {};
        if (id->isEmpty()) {
            const QRegularExpressionMatch m = charset.match(QString::fromLatin1(*str));
            if (m.hasMatch() && m.captured(1).remove(u'-').compare(u"utf8", Qt::CaseInsensitive) != 0)
                return {};
            continue;
        }
        const QString text = utf8.decode(*str);
        if (utf8.hasError())
            return {};
        out << text.split(QChar(0), Qt::SkipEmptyParts);
    }
    return out;
}

// The words of the message catalogues of those languages that are installed, each once: runs of
// letters (a mark after a letter belongs to it) with an apostrophe or a hyphen between letters.
QStringList catalogueWords(std::initializer_list<const char*> languages)
{
    const auto joins = [](QChar c) { return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u2010'; };
    QStringList out;
    QSet<QString> seen;
    for (const char* language : languages) {
        const QDir dir(QString("/usr/share/locale/%1/LC_MESSAGES").arg(language));
        for (const QString& name : dir.entryList({"*.mo"}, QDir::Files, QDir::Name))
            for (const QString& text : catalogueTranslations(dir.filePath(name)))
                for (qsizetype i = 0; i < text.size();) {
                    if (!text[i].isLetter()) {
                        ++i;
                        continue;
                    }
                    qsizetype j = i + 1;
                    while (j < text.size()) {
                        if (text[j].isLetter() || text[j].category() == QChar::Mark_NonSpacing)
                            ++j;
                        else if (joins(text[j]) && j + 1 < text.size() && text[j + 1].isLetter())
                            j += 2;
                        else
                            break;
                    }
                    if (const QString w = text.mid(i, j - i); !seen.contains(w)) {
                        seen.insert(w);
                        out << w;
                    }
                    i = j;
                }
    }
    if (out.isEmpty())
        std::fprintf(stderr, "missing the message catalogues of %s...\n", *languages.begin());
    return out;
}

// The words of `words` that hold a letter of from..to.
QStringList withLetterIn(const QStringList& words, char16_t from, char16_t to)
{
    QStringList out;
    for (const QString& w : words)
        if (hasLetterIn(w, from, to))
            out << w;
    return out;
}

// The fourth (packages mecab-naist-jdic, myspell-tl, and the message catalogues that the
// installed programs ship), made after the rule was decided and run alone: the katakana of
// NAIST-jdic's lexicon (its words, readings and pronunciations) beside Tagalog, Filipino, Malay,
// Somali, Hausa, Yoruba, Igbo, Zulu and Xhosa words; Welsh, Maltese, Turkmen, Crimean Tatar,
// Kashubian, Hawaiian, Maori, Azerbaijani, Greenlandic, Northern Sami and Guarani; Asturian,
// Walloon, Friulian, Sardinian, Manx, Cornish, Arpitan, Limburgish, Low German, Papiamento,
// Kinyarwanda, Haitian, Interlingua, Interlingue, Ido, Fula, Wolof, Ganda, Ewe, Akan, Aymara,
// Quechua and Nauruan; Macedonian, Kyrgyz, Tatar, Tajik, Bashkir, Chuvash, Komi, Mari, Chechen,
// Abkhaz, Uzbek and Yakut in Cyrillic. The words of the catalogues are their running text.
FreshLists fourthFreshLists()
{
    FreshLists l{"4", {}, {}, {}, {}, {}, {}};
    QSet<QString> seen;
    for (const QString& line : linesOf("/usr/share/mecab/dic/naist-jdic-eucjp/naist-jdic.csv", "EUC-JP"))
        for (const int i : {0, 11, 12})
            if (const QString w = line.section(u',', i, i); isKatakana(w) && !seen.contains(w)) {
                seen.insert(w);
                l.kana << w;
            }
    l.kana = thinned(l.kana, 80000);
    const QStringList ascii = catalogueWords({"tl", "fil", "ms", "so", "ha", "yo", "ig", "zu", "xh"});
    addNeighbours(l, ascii);
    // Few catalogues: Tagalog's word list too.
    if (l.lower.size() < 2000) {
        const QSet<QString> known(ascii.begin(), ascii.end());
        QStringList more;
        for (const QString& w : hunspellWords("/usr/share/hunspell/tl.dic", "ISO-8859-1"))
            if (!known.contains(w))
                more << w;
        addNeighbours(l, more);
    }
    l.extendedA = thinned(withLetterIn(catalogueWords({"cy", "mt", "tk", "crh", "csb", "haw", "mi", "az", "kl", "se",
                                                       "gn"}),
                                       0x100, 0x17F),
                          40000);
    l.latin1 = latin1Only(catalogueWords({"ast", "wa", "fur", "sc", "gv", "kw", "frp", "li", "nds", "pap", "rw", "ht",
                                          "ia", "ie", "io", "ff", "wo", "lg", "ee", "ak", "ay", "qu", "na"}));
    l.cyrillic = thinned(withLetterIn(catalogueWords({"mk", "ky", "tt", "tg", "ba", "cv", "kv", "mhr", "ce", "ab",
                                                      "uz@cyrillic", "sah"}),
                                      0x400, 0x4FF),
                         80000);
    return l;
}

// The fifth (the message catalogues that the installed programs ship), made after the rule was
// decided and run alone: the running text of the catalogues of languages the other sets know only
// from word lists. Indonesian, British, Australian and Canadian English, Dutch, German and Finnish
// words to stand beside katakana, of which it has none: kakasi-dic ships its dictionary compiled
// and anthy-common's only text one is of postal codes, so its Shift-JIS classes are empty. Czech,
// Slovak, Polish, Hungarian, Romanian, Croatian, Slovene, Lithuanian, Latvian, Turkish, Esperanto,
// Bosnian and Serbian in Latin letters; Finnish, German, French, Spanish, Portuguese, Italian,
// Dutch, Swedish, Danish, Norwegian, Catalan, Galician, Basque, Afrikaans, Icelandic, Faroese,
// Estonian, Irish, Albanian, Occitan and Breton; Russian, Ukrainian, Bulgarian, Belarusian,
// Serbian, Kazakh and Mongolian in Cyrillic.
FreshLists fifthFreshLists()
{
    FreshLists l{"5", {}, {}, {}, {}, {}, {}};
    addNeighbours(l, catalogueWords({"id", "en_GB", "en_AU", "en_CA", "nl", "de", "fi"}));
    l.extendedA = thinned(withLetterIn(catalogueWords({"cs", "sk", "pl", "hu", "ro", "hr", "sl", "lt", "lv", "tr", "eo",
                                                       "bs", "sr@latin"}),
                                       0x100, 0x17F),
                          40000);
    l.latin1 = latin1Only(catalogueWords({"fi", "de", "fr", "es", "pt", "pt_BR", "it", "nl", "sv", "da", "nb", "nn",
                                          "ca", "gl", "eu", "af", "is", "fo", "et", "ga", "sq", "oc", "br"}));
    l.cyrillic =
        thinned(withLetterIn(catalogueWords({"ru", "uk", "bg", "be", "sr", "kk", "mn"}), 0x400, 0x4FF), 80000);
    return l;
}

// The program's own settings file with the first line of `key` (dir= of [UMA_DB], mrk1=) given
// `value`, as sed or an editor puts it there.
QByteArray typedInto(const QByteArray& file, const QByteArray& key, const QByteArray& value)
{
    const qsizetype at = file.indexOf("\r\n" + key) + 2;
    return file.left(at) + key + value + file.mid(file.indexOf("\r\n", at));
}

// A word typed in the other encoding than the file's into the program's own file (`file`, in the
// class's encoding), as a folder and as a mark; only where that line reads both ways, the others
// being no question. The line is the file's first beyond ASCII.
void addTyped(Class& cls, int half, const QString& word, const QByteArray& file)
{
    const QByteArray w = cls.utf8 ? cp932::encode(word) : word.toUtf8();
    for (const auto& [key, value] : {std::pair<QByteArray, QByteArray>{"dir=", "/home/u/" + w + "/"}, {"mrk1=", w}})
        if (const QByteArray line = key + value; cp932::isUtf8(line) && cp932::isMappedCp932(line))
            cls.files[half].push_back({typedInto(file, key, value), word, 1u});
}

// The headwords and readings of a dictionary of EDICT's form (`word [reading] /gloss/`, EUC-JP).
QStringList edictWords(const char* path)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& line : linesOf(path, "EUC-JP")) {
        const QString head = line.section(u'/', 0, 0).trimmed();
        QStringList words{head.section(u' ', 0, 0)};
        if (const qsizetype open = head.indexOf(u'['); open >= 0)
            words << head.mid(open + 1, head.indexOf(u']') - open - 1);
        for (const QString& w : words)
            if (!w.isEmpty() && !w.startsWith(u'\u3000') && w.front().unicode() >= 0x3000 && !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
    }
    return out;
}

// The words of a word list of /usr/share/dict with a letter beyond ASCII.
QStringList dictBeyondAscii(const char* list, const char* encoding = "UTF-8")
{
    QStringList out;
    for (const QString& w : linesOf(QString("/usr/share/dict/") + list, encoding))
        if (hasLetterIn(w, 0x80, 0xFFFF))
            out << w;
    return out;
}

// Values typed into the program's own settings file (its standard marks, lines only Shift-JIS
// reads) by an editor of UTF-8, and into that file saved in UTF-8 by an editor of Shift-JIS, from
// lists no other class uses (packages edict, enamdict, hunspell-vi, wpolish, wbrazilian, wirish,
// wmanx, wgalician-minimos, dict-freedict-ell-eng, wukrainian, wbulgarian): Japanese words and
// names in kanji, hiragana and katakana; European words; Greek and Cyrillic words; and in
// Shift-JIS, the katakana in half-width forms and the words that read as UTF-8 too. japaneseWords
// gets every word of EDICT and ENAMDICT, which the classes of makeRecordClasses leave out.
std::vector<Class> makeTypedClasses(QStringList* japaneseWords)
{
    std::vector<Class> cls;
    cls.reserve(4);
    const QByteArray sjisFile = defaultSettingsFile();
    const QByteArray utf8File = cp932::decode(sjisFile).toUtf8();
    const auto add = [&](const char* name, bool utf8, const QStringList& words) {
        cls.push_back({name, utf8, {}});
        for (qsizetype i = 0; i < words.size(); ++i)
            addTyped(cls.back(), halfOf(i), words[i], utf8 ? utf8File : sjisFile);
    };
    const QStringList edict = edictWords("/usr/share/edict/edict"), enamdict = edictWords("/usr/share/edict/enamdict");
    const QStringList japanese = thinned(edict, 60000) + thinned(enamdict, 60000);
    add("UTF-8 Japanese typed into the program's file", false, japanese);
    *japaneseWords = edict + enamdict;
    QStringList european;
    for (const QString& w : hunspellWords("/usr/share/hunspell/vi_VN.dic", "UTF-8"))
        if (hasLetterIn(w, 0x80, 0xFFFF))
            european << w;
    for (const char* list : {"polish", "brazilian", "irish", "galician-minimos"})
        european << thinned(dictBeyondAscii(list), 20000);
    european << dictBeyondAscii("manx", "ISO-8859-1");
    add("UTF-8 European typed into the program's file", false, european);
    QStringList greekCyrillic;
    for (const QString& line : linesOf("/usr/share/dictd/freedict-ell-eng.index"))
        if (const QString w = line.section(u'\t', 0, 0); hasLetterIn(w, 0x370, 0x3FF))
            greekCyrillic << w;
    greekCyrillic << thinned(dictBeyondAscii("ukrainian"), 30000) << thinned(dictBeyondAscii("bulgarian"), 30000);
    add("UTF-8 Greek and Cyrillic typed into the program's file", false, greekCyrillic);
    QStringList sjis;
    for (const QString& w : japanese)
        if (sjisCarries(w))
            sjis << (isKatakana(w) ? widthmap::toHalfWidth(w) : w);
    add("Shift-JIS typed into the program's file in UTF-8", true, sjis);
    return cls;
}

// The headwords of FreeData dictionaries (dictd's .index files: a headword, a tab, where it lies),
// each once, without the database's own entries.
QStringList freedictHeadwords(std::initializer_list<const char*> names)
{
    QStringList out;
    QSet<QString> seen;
    for (const char* name : names)
        for (const QString& line : linesOf(QString("/usr/share/dictd/freedict-%1.index").arg(name))) {
            const QString w = line.section(u'\t', 0, 0);
            if (!w.isEmpty() && !w.startsWith(u"00database") && !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
        }
    return out;
}

// The words (runs of letters) of FreeDict dictionaries' bodies (gzip) that hold a letter of
// from..to, each once: the translations into a language no word list here gives.
QStringList freedictBodyWords(std::initializer_list<const char*> names, char16_t from, char16_t to)
{
    QStringList out;
    QSet<QString> seen;
    for (const char* name : names) {
        QProcess zcat;
        zcat.start("zcat", {QString("/usr/share/dictd/freedict-%1.dict.dz").arg(name)});
        if (!zcat.waitForFinished(120000) || zcat.exitCode() != 0) {
            std::fprintf(stderr, "missing freedict-%s\n", name);
            continue;
        }
        const QString text = QString::fromUtf8(zcat.readAllStandardOutput());
        for (qsizetype i = 0; i < text.size();) {
            qsizetype j = i;
            while (j < text.size() && text[j].isLetter())
                ++j;
            if (j == i) {
                ++i;
                continue;
            }
            if (const QString w = text.mid(i, j - i); hasLetterIn(w, from, to) && !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
            i = j;
        }
    }
    return out;
}

// KANJIDIC's kanji and their readings: on-readings in katakana, kun-readings in hiragana without
// the marks of where okurigana begin.
QStringList kanjidicWords()
{
    QStringList out;
    QSet<QString> seen;
    const auto kana = [](const QString& w) {
        return !w.isEmpty() && std::all_of(w.begin(), w.end(), [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x30FC; });
    };
    for (const QString& line : linesOf("/usr/share/edict/kanjidic", "EUC-JP")) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < f.size(); ++i) {
            QString w = f[i];
            w.remove(u'.').remove(u'-');
            if ((i == 0 || kana(w)) && !seen.contains(w)) {
                seen.insert(w);
                out << w;
            }
        }
    }
    return out;
}

// The settings file the program saves from `before` with `writes` (section, key, value), as
// 本体設定 writes them: through the program's own writer, in a temporary folder (in memory where
// the system has one).
QByteArray savedByProgram(const QByteArray& before, const QList<std::array<QString, 3>>& writes)
{
    static QTemporaryDir dir((QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                             + QStringLiteral("/encguess-XXXXXX"));
    const QString path = dir.filePath("quorvel.ini");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size())
        std::abort();
    f.close();
    IniFile ini(path);
    for (const auto& [section, key, value] : writes)
        ini.writeString(section, key, value);
    if (!ini.save() || !f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// A value typed into a settings file (`file`) in UTF-8 or in Shift-JIS, as a folder and as a
// mark; only where that line reads both ways. otherLines: the line, where it is typed in the
// other encoding than the class's.
void addTypedIn(Class& cls, int half, const QString& word, const QByteArray& file, bool utf8)
{
    const QByteArray w = utf8 ? word.toUtf8() : cp932::encode(word);
    for (const auto& [key, value] : {std::pair<QByteArray, QByteArray>{"dir=", "/home/u/" + w + "/"}, {"mrk1=", w}}) {
        const QByteArray line = key + value;
        if (!cp932::isUtf8(line) || !cp932::isMappedCp932(line))
            continue;
        const QByteArray typed = typedInto(file, key, value);
        const std::vector<QByteArrayView> beyond = linesBeyondAscii(typed);
        const auto at = std::find(beyond.begin(), beyond.end(), QByteArrayView(line));
        cls.files[half].push_back({typed, word, utf8 != cls.utf8 ? 1u << (at - beyond.begin()) : 0u});
    }
}

// The classes of values typed into a settings file the program wrote (its record there), one an
// editor saved in UTF-8 since, and one kept on Windows (no record), each word held out, from lists
// no rule was read off: the headwords of FreeDict's Japanese dictionaries that EDICT and ENAMDICT
// lack (dict-freedict-jpn-eng, -jpn-deu, -jpn-fra, -jpn-rus) and KANJIDIC's kanji and readings
// (kanjidic); the headwords of its French, German, Spanish, Portuguese, Italian, Swedish,
// Finnish, Danish, Icelandic and Dutch dictionaries (Latin-1) and of its Czech, Polish,
// Hungarian, Turkish, Lithuanian, Slovak, Slovene, Croatian and Welsh ones (Latin Extended-A);
// the Greek headwords of its dictionaries from Greek but the English one, and the Greek message
// catalogues; the Macedonian headwords of dict-freedict-mkd-bul and the Russian and Bulgarian
// words of its German, French, Italian, Dutch, Polish, Swedish and Greek dictionaries into them;
// the Vietnamese message catalogues. Besides: Japanese typed in Shift-JIS into the program's file
// (pasted bytes), and half-width kana beside ASCII that the program itself saved.
std::vector<Class> makeRecordClasses(const QStringList& edict)
{
    std::vector<Class> cls;
    cls.reserve(32);
    const QByteArray program = savedByProgram(defaultSettingsFile(), {{"FILE_OUT", "csv_dir", "/home/u/出馬表CSV/"},
                                                                      {"FILE_OUT", "mkfld", "/home/u/印ファイル/"},
                                                                      {"FILE_OUT", "htm_dir", "/home/u/PCﾃﾞｰﾀ/"},
                                                                      {"YS_MARK", "mrk2", "穴"}});
    const qsizetype body = inilines::read(program, true).body;
    const struct {
        const char* name;
        QByteArray file;
        bool utf8;
    } bases[] = {
        {"the program's file", program, false},
        {"that file an editor saved in UTF-8", cp932::decode(program).toUtf8(), true},
        {"a Shift-JIS file kept on Windows", program.mid(body), false},
    };
    const QSet<QString> known(edict.begin(), edict.end());
    QStringList japanese;
    for (const QString& w : freedictHeadwords({"jpn-eng", "jpn-deu", "jpn-fra", "jpn-rus"}))
        if (!known.contains(w) && hasLetterIn(w, 0x3000, 0xFFFF))
            japanese << w;
    japanese = thinned(japanese, 30000) + thinned(kanjidicWords(), 10000);
    QStringList greek;
    const QStringList ellEng = freedictHeadwords({"ell-eng"});
    const QSet<QString> greekKnown(ellEng.begin(), ellEng.end());
    for (const QString& w : freedictHeadwords({"ell-fra", "ell-ita", "ell-rus", "ell-spa", "ell-pol", "ell-swe",
                                               "ell-nld", "ell-por"}))
        if (!greekKnown.contains(w) && hasLetterIn(w, 0x370, 0x3FF))
            greek << w;
    greek = thinned(greek, 30000) + thinned(withLetterIn(catalogueWords({"el"}), 0x370, 0x3FF), 10000);
    const struct {
        const char* name;
        QStringList words;
    } groups[] = {
        {"Japanese", japanese},
        {"Latin-1", thinned(latin1Only(freedictHeadwords({"fra-eng", "deu-eng", "spa-eng", "por-eng", "ita-eng",
                                                           "swe-eng", "fin-eng", "dan-eng", "isl-eng", "nld-eng"})),
                            40000)},
        {"Latin Extended-A", thinned(withLetterIn(freedictHeadwords({"ces-eng", "pol-eng", "hun-eng", "tur-eng", "lit-eng",
                                                                     "slk-eng", "slv-eng", "hrv-eng", "cym-eng"}),
                                                  0x100, 0x17F),
                                     40000)},
        {"Greek", greek},
        {"Cyrillic", thinned(withLetterIn(freedictHeadwords({"mkd-bul"}), 0x400, 0x4FF), 10000)
                         + thinned(freedictBodyWords({"deu-rus", "fra-rus", "ita-rus", "nld-rus", "pol-rus", "swe-rus",
                                                      "ell-rus", "deu-bul", "fra-bul"},
                                                     0x400, 0x4FF),
                                   30000)},
        {"Vietnamese", thinned(withLetterIn(catalogueWords({"vi"}), 0x80, 0xFFFF), 40000)},
    };
    for (const auto& base : bases)
        for (const auto& g : groups) {
            cls.push_back({"UTF-8 " + QByteArray(g.name) + " typed into " + base.name, base.utf8, {}});
            for (const QString& w : g.words)
                addTypedIn(cls.back(), kHeldOut, w, base.file, true);
        }
    QStringList sjis;
    for (const QString& w : japanese)
        if (sjisCarries(w))
            sjis << (isKatakana(w) ? widthmap::toHalfWidth(w) : w);
    cls.push_back({"Shift-JIS Japanese typed into the program's file", false, {}});
    for (const QString& w : sjis)
        addTypedIn(cls.back(), kHeldOut, w, program, false);
    // The program's own values: half-width katakana and every pair of half-width kana beside
    // ASCII, saved as a folder and a mark into its new file and into the file above.
    QStringList kana;
    for (const QString& w : japanese)
        if (isKatakana(w))
            kana << widthmap::toHalfWidth(w);
    for (char16_t a = 0xFF66; a <= 0xFF9D; ++a)
        for (char16_t b = 0xFF66; b <= 0xFF9F; ++b)
            kana << QString(QChar(a)) + QChar(b);
    kana = thinned(kana, 3000);
    const char* const beside[] = {"PC", "my", "data", "JV"};
    for (const auto& [name, file] : {std::pair<const char*, QByteArray>{"its new file", defaultSettingsFile()},
                                     {"the file above", program}}) {
        Class& own = cls.emplace_back(Class{"half-width kana beside ASCII the program saved into " + QByteArray(name),
                                            false, {}});
        for (qsizetype i = 0; i < kana.size(); ++i) {
            const QString v = i % 2 ? kana[i] + beside[i / 2 % 4] : beside[i / 2 % 4] + kana[i];
            own.files[kHeldOut].push_back({savedByProgram(file, {{"FILE_OUT", "mkfld", "/home/u/" + v + "/"}}), v});
            own.files[kHeldOut].push_back({savedByProgram(file, {{"YS_MARK", "mrk1", v}}), v});
        }
    }
    return cls;
}

// A settings file of 200 lines whose second and second-last values are not ASCII: in neither
// encoding's form as a whole (a UTF-8 line and a Shift-JIS line), or in both (the half-width kana
// of a folder and a mark, which are UTF-8 too), where the scorer prices the two lines.
QByteArray longFile(bool utf8, bool both)
{
    const QByteArray dir = both ? cp932::encode(QStringLiteral("ﾐｽﾞｷ")) : utf8 ? QString("競馬").toUtf8()
                                                                           : cp932::encode("競馬");
    const QByteArray mark = both ? cp932::encode(QStringLiteral("ﾎｼ")) : utf8 ? QString("◎").toUtf8()
                                                                         : cp932::encode("◎");
    QByteArray out = "[APP_SET]\r\ndir=/home/keiba/" + dir + "/\r\n";
    for (int i = 0; i < 196; ++i)
        out += "key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7919) + "\r\n";
    out += "mrk1=" + mark + "\r\n[END]\r\n";
    return out;
}

struct Cost {
    double micros = 1e18; // wall time of a guess, the best of the runs
    double cpuMicros = 0; // user and system CPU time of a guess in that run
};

Cost costPerGuess(const Rule& rule, const std::vector<QByteArray>& files, int rounds, int runs)
{
    Cost best;
    for (int run = 0; run < runs; ++run) {
        const Cpu c0 = Cpu::now();
        QElapsedTimer t;
        t.start();
        int sink = 0;
        for (int r = 0; r < rounds; ++r)
            for (const QByteArray& f : files)
                sink += rule.guess(f);
        const double ns = double(t.nsecsElapsed());
        const Cpu c = Cpu::now() - c0;
        if (sink < 0)
            std::puts("");
        const double guesses = double(rounds) * double(files.size());
        if (ns / 1000.0 / guesses < best.micros)
            best = {ns / 1000.0 / guesses, (c.user + c.sys) * 1e6 / guesses};
    }
    return best;
}

// Which lines beyond ASCII of a sample were typed in UTF-8 (bit k for the k-th).
quint32 typedInUtf8(const Class& c, const Sample& s)
{
    const qsizetype lines = qsizetype(linesBeyondAscii(s.file).size());
    const quint32 all = lines >= 32 ? ~0u : (1u << lines) - 1;
    return ((c.utf8 ? ~0u : 0u) ^ s.otherLines) & all;
}

// The files whose very bytes were typed otherwise in another sample (ŽENA in UTF-8 is ﾅｽENA in
// Shift-JIS): a rule reads bytes, so it misreads one of the two whatever it is.
QSet<QByteArray> collisions(std::initializer_list<const std::vector<Class>*> sets)
{
    QHash<QByteArray, quint32> typed;
    QSet<QByteArray> clash;
    for (const std::vector<Class>* set : sets)
        for (const Class& c : *set)
            for (const auto& half : c.files)
                for (const Sample& s : half) {
                    const quint32 t = typedInUtf8(c, s);
                    const auto it = typed.constFind(s.file);
                    if (it == typed.cend())
                        typed.insert(s.file, t);
                    else if (*it != t)
                        clash.insert(s.file);
                }
    return clash;
}

// Misreads per class and half for each rule, and the files of a class that collide with a file
// typed otherwise: in all, and among the last rule's misreads.
void printTable(const std::vector<Class>& classes, const std::vector<Rule>& rules, const QSet<QByteArray>& clash,
                bool verbose)
{
    std::printf("misreads per class, tuned / held-out half\n%-48s %15s", "", "files");
    for (const Rule& r : rules)
        std::printf(" %15s", r.name);
    std::printf(" %15s %15s\n", "collide", "misread, collide");
    for (const Class& c : classes) {
        std::printf("%-48s %7zu/%-7zu", c.name.constData(), c.files[kTuned].size(), c.files[kHeldOut].size());
        std::vector<QStringList> wrong(rules.size() * 2);
        std::vector<std::array<int, 2>> n(rules.size());
        std::array<int, 2> collide{}, wrongCollide{};
        for (int half = 0; half < 2; ++half)
            for (const Sample& s : c.files[half]) {
                const quint32 typed = typedInUtf8(c, s);
                const qsizetype lines = qsizetype(linesBeyondAscii(s.file).size());
                const quint32 all = lines >= 32 ? ~0u : (1u << lines) - 1;
                const bool clashes = clash.contains(s.file);
                collide[half] += clashes;
                for (size_t r = 0; r < rules.size(); ++r) {
                    if ((rules[r].utf8Lines(s.file) & all) == typed)
                        continue;
                    ++n[r][half];
                    wrongCollide[half] += clashes && r + 1 == rules.size();
                    QStringList& w = wrong[r * 2 + half];
                    if (w.size() < 80 && !w.contains(s.word))
                        w << s.word;
                }
            }
        for (size_t r = 0; r < rules.size(); ++r)
            std::printf(" %7d/%-7d", n[r][0], n[r][1]);
        std::printf(" %7d/%-7d %7d/%-7d\n", collide[0], collide[1], wrongCollide[0], wrongCollide[1]);
        if (verbose)
            for (size_t r = 0; r < rules.size(); ++r)
                for (int half = 0; half < 2; ++half)
                    if (!wrong[r * 2 + half].isEmpty())
                        std::printf("    %s, %s: %s\n", rules[r].name, half == kTuned ? "tuned" : "held out",
                                    qPrintable(wrong[r * 2 + half].join(u' ')));
    }
}

} // namespace

// Options: -v prints the words each rule misreads (up to 80 per class and half); --fresh adds the
// classes of lists no rule was tuned on (makeFreshClasses) of the first two sets, --fresh1 those
// of the first set only, --fresh3 those of the third only, --fresh4 those of the fourth only and
// --fresh5 those of the fifth only (sets to judge the rule by, each run alone); --typed adds the
// classes of values typed into the program's own file in the other encoding; --rules N runs
// only the last N rules; --no-cost leaves out the cost; --cost-only runs only the cost,
// --corpus-only only that over the classes' files, --long-only only that of the 200-line files and
// --both-only that of the one valid in both
// encodings, without the word lists (for a count of instructions under callgrind); --runs N times
// each cost the best of N runs (5), and the corpus is told on stderr once made (for
// callgrind_control -i on).
int main(int argc, char** argv)
{
    bool verbose = false, typed = false, cost = true, misreads = true;
    bool corpusCost = true, neitherCost = true, bothCost = true;
    std::vector<FreshLists (*)()> freshSets;
    int last = 6, runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0)
            verbose = true;
        else if (std::strcmp(argv[i], "--fresh") == 0)
            freshSets = {firstFreshLists, secondFreshLists};
        else if (std::strcmp(argv[i], "--fresh1") == 0)
            freshSets = {firstFreshLists};
        else if (std::strcmp(argv[i], "--fresh3") == 0)
            freshSets = {thirdFreshLists};
        else if (std::strcmp(argv[i], "--fresh4") == 0)
            freshSets = {fourthFreshLists};
        else if (std::strcmp(argv[i], "--fresh5") == 0)
            freshSets = {fifthFreshLists};
        else if (std::strcmp(argv[i], "--typed") == 0)
            typed = true;
        else if (std::strcmp(argv[i], "--no-cost") == 0)
            cost = false;
        else if (std::strcmp(argv[i], "--cost-only") == 0)
            misreads = false;
        else if (std::strcmp(argv[i], "--long-only") == 0)
            misreads = corpusCost = false;
        else if (std::strcmp(argv[i], "--corpus-only") == 0)
            misreads = neitherCost = bothCost = false;
        else if (std::strcmp(argv[i], "--both-only") == 0)
            misreads = corpusCost = neitherCost = false;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rules") == 0 && i + 1 < argc)
            last = std::clamp(std::atoi(argv[++i]), 1, 6);
    }
    const Rule all[] = {
        wholeFile("3daff64", cp932_3daff64::writtenInUtf8),
        wholeFile("6877356", cp932_6877356::writtenInUtf8),
        {"c2f8828", cp932_c2f8828::writtenInUtf8, c2f8828Lines},
        {"3858890", [](QByteArrayView b) { return cp932_3858890::writtenInUtf8(b, nullptr); }, lines3858890},
        {"ff196b5", [](QByteArrayView b) { return cp932_ff196b5::writtenInUtf8(b, nullptr); }, linesff196b5},
        {"this build", [](QByteArrayView b) { return inilines::read(b, true).utf8; }, thisBuildLines},
    };
    const std::vector<Rule> rules(std::end(all) - last, std::end(all));
    const std::vector<Class> classes = misreads || corpusCost ? makeClasses() : std::vector<Class>();

    std::vector<QByteArray> corpus;
    for (const Class& c : classes)
        for (const auto& half : c.files)
            for (const Sample& s : half)
                corpus.push_back(s.file);
    std::fprintf(stderr, "corpus: %zu files\n", corpus.size());
    if (misreads) {
        std::vector<Class> fresh;
        for (const auto lists : freshSets)
            for (Class& c : makeFreshClasses(lists()))
                fresh.push_back(std::move(c));
        std::vector<Class> typedClasses;
        if (typed) {
            QStringList edict;
            typedClasses = makeTypedClasses(&edict);
            for (Class& c : makeRecordClasses(edict))
                typedClasses.push_back(std::move(c));
        }
        const QSet<QByteArray> clash = collisions({&classes, &fresh, &typedClasses});
        printTable(classes, rules, clash, verbose);
        if (!fresh.empty()) {
            std::printf("\nlists no rule was tuned on (every file held out)\n");
            printTable(fresh, rules, clash, verbose);
        }
        if (typed) {
            std::printf("\nvalues typed into the program's own file in the other encoding\n");
            printTable(typedClasses, rules, clash, verbose);
        }
    }
    if (!cost)
        return 0;

    // One guess: over every file above, and over files of 200 lines of which two are not ASCII.
    const std::vector<QByteArray> neither = {longFile(false, false), longFile(true, false)};
    const std::vector<QByteArray> both = {longFile(false, true)};
    std::printf("\nµs per guess (wall, the best of %d runs; CPU in that run) %8s", runs, "");
    for (const Rule& r : rules)
        std::printf(" %19s", r.name);
    const auto row = [&](const char* name, const std::vector<QByteArray>& files, int rounds) {
        std::printf("\n%-40s %8zu", name, files.size());
        std::vector<Cost> c;
        for (const Rule& r : rules) {
            c.push_back(costPerGuess(r, files, rounds, runs));
            std::printf("  %8.3f (%7.3f)", c.back().micros, c.back().cpuMicros);
        }
        if (rules.size() >= 2)
            std::printf("   this / ff196b5: %.2f (CPU %.2f)", c.back().micros / c[c.size() - 2].micros,
                        c.back().cpuMicros / c[c.size() - 2].cpuMicros);
    };
    if (corpusCost)
        row("the files above", corpus, 1);
    if (neitherCost)
        row("200 lines, two not ASCII, in neither", neither, 20000);
    if (bothCost)
        row("200 lines, two not ASCII, in both", both, 40000);
    std::printf("\n");
    return 0;
}
