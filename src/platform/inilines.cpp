#include "platform/inilines.h"

#include "platform/cp932.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace inilines {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// How the record line begins; the rest is "Shift-JIS): S1a2b3c4d ... #5e6f7a8b" (see recordLine).
constexpr QByteArrayView kMark("; Quorvel wrote this file (");
constexpr QByteArrayView kSjisName("Shift-JIS):");
constexpr QByteArrayView kUtf8Name("UTF-8):");
constexpr qsizetype kHex = 8;

// A line typed into the program's file leans to what the session types by as much as a lone
// letter of the alphabets its users type (Latin, Greek, Cyrillic) is dearer than the two half-width
// kana of its bytes (в and ﾐｲ): what its text cannot tell, the session does. In a file an editor
// saved whole in an encoding, the lines it converted weigh for that encoding as a line that only
// one encoding reads does.
constexpr int kSessionLean = 16;
constexpr int kEditorLean = 11;

// The digest of a line's text, whatever bytes carry it (FNV-1a over its UTF-16 units); of the
// record's own ASCII line, its check.
quint32 digest(QStringView text)
{
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

quint32 digest(QByteArrayView ascii)
{
    return digest(QString::fromLatin1(ascii));
}

void appendHex(QByteArray& out, quint32 v)
{
    for (int shift = 28; shift >= 0; shift -= 4)
        out += "0123456789abcdef"[(v >> shift) & 0xF];
}

std::optional<quint32> hexValue(QByteArrayView b)
{
    if (b.size() != kHex)
        return std::nullopt;
    quint32 v = 0;
    for (char c : b) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return std::nullopt;
        v = v << 4 | quint32(d);
    }
    return v;
}

struct Record {
    bool utf8 = false;
    // S, U (the program's, in Shift-JIS or UTF-8), s, u (read so) by digest: a few dozen at most.
    QList<std::pair<quint32, char>> tags;
    char tag(quint32 digest) const
    {
        for (const auto& [d, t] : tags)
            if (d == digest)
                return t;
        return 0;
    }
};

// The record a line holds; none where the line is damaged in any way.
std::optional<Record> parseRecord(QByteArrayView line)
{
    const qsizetype sum = line.lastIndexOf(" #");
    if (sum < 0 || hexValue(line.sliced(sum + 2)) != digest(line.first(sum)))
        return std::nullopt;
    Record r;
    QByteArrayView rest = line.first(sum).sliced(kMark.size());
    r.utf8 = rest.startsWith(kUtf8Name);
    if (!r.utf8 && !rest.startsWith(kSjisName))
        return std::nullopt;
    rest = rest.sliced(r.utf8 ? kUtf8Name.size() : kSjisName.size());
    r.tags.reserve(rest.size() / (kHex + 2));
    for (qsizetype at = 0; at < rest.size(); at += kHex + 2) {
        const QByteArrayView entry = rest.sliced(at, qMin(kHex + 2, rest.size() - at));
        const std::optional<quint32> d = entry.size() == kHex + 2 ? hexValue(entry.sliced(2)) : std::nullopt;
        if (entry[0] != ' ' || !d || !QByteArrayView("SUsu").contains(entry[1]))
            return std::nullopt;
        r.tags.append({*d, entry[1]});
    }
    return r;
}

qsizetype lineEnd(QByteArrayView b, qsizetype from)
{
    while (from < b.size() && b[from] != '\r' && b[from] != '\n')
        ++from;
    return from;
}

} // namespace

Reading read(QByteArrayView file, bool sessionUtf8)
{
    Reading r;
    const bool bom = file.startsWith(kBom);
    r.body = bom ? kBom.size() : 0;
    std::optional<Record> record;
    if (file.sliced(r.body).startsWith(kMark)) {
        const qsizetype end = lineEnd(file, r.body);
        record = parseRecord(file.sliced(r.body, end - r.body));
        r.body = end + (file.sliced(end).startsWith("\r\n") ? 2 : end < file.size() ? 1 : 0);
    }
    QList<cp932::TypedLine> typed;
    const bool guess = cp932::writtenInUtf8(file, &typed);
    r.record = record.has_value();
    r.utf8 = record ? bom || record->utf8 : guess;
    r.lines.reserve(typed.size());
    int asWritten = 0, toUtf8 = 0, toSjis = 0; // the program's lines, as it wrote them or converted
    for (cp932::TypedLine& l : typed) {
        if (l.from < r.body)
            continue; // the record's own line, damaged
        Line out{l.from, l.length, false, l.utf8 && l.sjis, Origin::Typed};
        if (!record) {
            out.utf8 = cp932::readInUtf8(l, guess);
            r.lines.append(out);
            continue;
        }
        const QByteArrayView bytes = file.sliced(l.from, l.length);
        const char s = l.sjis ? record->tag(digest(cp932::decode(bytes.data(), bytes.size()))) : 0;
        const char u = l.utf8 && s != 'S' ? record->tag(digest(QString::fromUtf8(bytes))) : 0;
        if (s == 'S' || u == 'U') {
            out = {l.from, l.length, s != 'S', out.both, Origin::Program};
            ++asWritten;
        } else if (u == 'S' || s == 'U') {
            out = {l.from, l.length, u == 'S', out.both, Origin::Program};
            ++(out.utf8 ? toUtf8 : toSjis);
        } else if (s == 's' || u == 'u') {
            out = {l.from, l.length, s != 's', out.both, Origin::Kept};
        }
        l.inUtf8 = out.utf8;
        r.lines.append(out);
    }
    if (!record)
        return r;
    // An editor that saved the whole file in the other encoding converted the program's lines.
    const bool editorSaved = !bom && toUtf8 + toSjis > asWritten;
    if (editorSaved)
        r.utf8 = toUtf8 >= toSjis;
    int lean = sessionUtf8 ? -kSessionLean : kSessionLean;
    if (editorSaved)
        lean += r.utf8 ? -kEditorLean : kEditorLean;
    // Someone else's lines since, read once the file's encoding is known.
    qsizetype k = 0;
    for (cp932::TypedLine& l : typed) {
        if (l.from < r.body)
            continue;
        Line& out = r.lines[k++];
        if (out.origin != Origin::Typed)
            continue;
        if (out.both)
            l.inUtf8 = bom || l.lean + lean < 0;
        out.utf8 = cp932::readInUtf8(l, r.utf8);
    }
    return r;
}

QByteArray recordLine(bool fileUtf8, const QList<Entry>& entries)
{
    QByteArray line = kMark.toByteArray() + (fileUtf8 ? kUtf8Name : kSjisName).toByteArray();
    line.reserve(line.size() + entries.size() * (kHex + 2) + kHex + 2);
    for (const Entry& e : entries) {
        line += ' ';
        line += e.program ? (e.utf8 ? 'U' : 'S') : (e.utf8 ? 'u' : 's');
        appendHex(line, digest(e.text));
    }
    const quint32 sum = digest(QByteArrayView(line));
    line += " #";
    appendHex(line, sum);
    return line;
}

bool sessionTypesUtf8()
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (locale = std::getenv(name); locale && *locale)
            break;
    const char* dot = locale ? std::strchr(locale, '.') : nullptr;
    if (!dot)
        return true;
    // The code set's name in lower case, without its punctuation: "Shift_JIS" is "shiftjis".
    char codeset[16];
    std::size_t n = 0;
    for (const char* c = dot + 1; *c && *c != '@' && n < sizeof codeset - 1; ++c)
        if (*c != '-' && *c != '_')
            codeset[n++] = char(std::tolower(static_cast<unsigned char>(*c)));
    codeset[n] = 0;
    for (const char* japanese : {"sjis", "shiftjis", "cp932", "windows31j", "mskanji", "pck"})
        if (std::strcmp(codeset, japanese) == 0)
            return false;
    return true;
}

} // namespace inilines
