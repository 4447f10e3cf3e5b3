#include "platform/inifile.h"

#include "platform/cp932.h"
#include "platform/savefile.h"

#include <QFile>

#include <cstring>
#include <optional>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Trail bytes of Shift-JIS are 0x40 or above, so trimming bytes never cuts into a character.
QByteArrayView trimmed(QByteArrayView b)
{
    qsizetype i = 0, n = b.size();
    while (i < n && isBlank(b[i]))
        ++i;
    while (n > i && isBlank(b[n - 1]))
        --n;
    return b.sliced(i, n - i);
}

// The name of a section header line "[name]"; nothing for any other line.
std::optional<QByteArrayView> headerName(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != '[')
        return std::nullopt;
    qsizetype close = line.indexOf(']', i + 1);
    if (close < 0)
        close = line.size();
    return trimmed(line.sliced(i + 1, close - i - 1));
}

// The name of a key line, or nothing for a line without "=".
std::optional<QByteArrayView> keyName(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimmed(line.first(eq));
}

bool isAscii(QByteArrayView b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A name as names are compared: ASCII letters lowered, any other name case-folded (UTF-8), so
// that names match without regard to case.
QByteArray foldName(QByteArrayView name)
{
    if (!isAscii(name))
        return cp932::decode(name.data(), name.size()).toCaseFolded().toUtf8();
    QByteArray out = name.toByteArray();
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

QByteArray foldName(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return name.toCaseFolded().toUtf8();
    return name.toLatin1().toLower();
}

quint64 fnv1a(QByteArrayView b)
{
    quint64 h = 14695981039346656037ULL;
    for (char c : b) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The hash of a folded name, made without copying an ASCII name.
quint64 nameHash(QByteArrayView name)
{
    if (!isAscii(name))
        return fnv1a(foldName(name));
    quint64 h = 14695981039346656037ULL;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    load();
}

QByteArrayView IniFile::text(qsizetype i) const
{
    const Line& l = m_lines[i];
    return l.own >= 0 ? QByteArrayView(m_own[l.own]) : QByteArrayView(m_data.constData() + l.off, l.len);
}

void IniFile::setText(qsizetype i, const QByteArray& text)
{
    Line& l = m_lines[i];
    if (l.own < 0) {
        l.own = m_own.size();
        m_own.append(text);
    } else {
        m_own[l.own] = text;
    }
}

bool IniFile::load()
{
    m_lines.clear();
    m_own.clear();
    m_sections.clear();
    m_bom.clear();
    m_data.clear();
    m_error.clear();
    m_loaded = false;
    QFile f(m_path);
    if (!f.exists())
        return m_loaded = true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    m_data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_error = f.errorString();
        m_data.clear();
        return false;
    }
    if (m_data.startsWith(kBom)) {
        m_bom = kBom;
        m_data.remove(0, kBom.size());
    }
    const char* const b = m_data.constData();
    const qsizetype n = m_data.size();
    m_lines.reserve(m_data.count('\n') + m_data.count('\r') + 1);
    for (qsizetype p = 0; p < n;) {
        qsizetype q = p;
        while (q < n && b[q] != '\r' && b[q] != '\n')
            ++q;
        Line l{p, q - p, -1, End::None};
        p = q;
        if (q < n) {
            l.end = b[q] == '\n' ? End::Lf : q + 1 < n && b[q + 1] == '\n' ? End::CrLf : End::Cr;
            p = q + (l.end == End::CrLf ? 2 : 1);
        }
        m_lines.append(l);
    }
    buildIndex();
    return m_loaded = true;
}

void IniFile::indexKey(Section& s, qsizetype i)
{
    const auto name = keyName(text(i));
    const quint64 h = nameHash(*name);
    // A second line of a name stays out; so does a name whose hash another name holds already,
    // which findKey then finds by walking the section.
    if (!s.keys.contains(h))
        s.keys.insert(h, i);
    s.lastKey = i;
}

void IniFile::buildIndex()
{
    m_sections.clear();
    Section* cur = nullptr; // null outside a section and in a repeated one
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArrayView line = text(i);
        if (const auto name = headerName(line)) {
            if (cur)
                cur->end = i;
            const QByteArray folded = foldName(*name);
            cur = nullptr;
            if (!m_sections.contains(folded)) {
                Section s;
                s.header = i;
                s.lastKey = i;
                cur = &m_sections.insert(folded, s).value();
            }
        } else if (cur && line.contains('=')) {
            indexKey(*cur, i);
        }
    }
    if (cur)
        cur->end = m_lines.size();
}

bool IniFile::save()
{
    static const char* const ends[] = {"", "\r\n", "\n", "\r"}; // by End
    QByteArray all = m_bom;
    all.reserve(m_data.size() + m_bom.size() + 64 * (m_own.size() + 1));
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        all += text(i);
        all += ends[static_cast<int>(m_lines[i].end)];
    }
    // A settings file in a folder where no temporary file can be made is still written.
    if (!saveWholeFile(m_path, all, &m_error, true))
        return false;
    m_error.clear();
    return true;
}

const IniFile::Section* IniFile::findSection(const QString& section) const
{
    const auto it = m_sections.constFind(foldName(section));
    return it == m_sections.cend() ? nullptr : &it.value();
}

qsizetype IniFile::findKey(const Section& s, const QString& key) const
{
    const QByteArray folded = foldName(key);
    const qsizetype k = s.keys.value(fnv1a(folded), -1);
    if (k < 0 || foldName(*keyName(text(k))) == folded)
        return k;
    for (qsizetype i = s.header + 1; i < s.end; ++i) // another name with the same hash
        if (const auto name = keyName(text(i)); name && foldName(*name) == folded)
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    const qsizetype k = s ? findKey(*s, key) : -1;
    if (k < 0)
        return QString();
    const QByteArrayView t = text(k);
    const QByteArrayView v = trimmed(t.sliced(t.indexOf('=') + 1));
    return cp932::decode(v.data(), v.size());
}

void IniFile::insertLine(qsizetype at, const QByteArray& text)
{
    if (at > 0 && m_lines[at - 1].end == End::None)
        m_lines[at - 1].end = End::CrLf;
    m_lines.insert(at, Line{0, 0, m_own.size(), End::CrLf});
    m_own.append(text);
    auto move = [at](qsizetype& i) {
        if (i >= at)
            ++i;
    };
    for (Section& s : m_sections) {
        move(s.header);
        move(s.end);
        move(s.lastKey);
        for (qsizetype& k : s.keys)
            move(k);
    }
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray folded = foldName(section);
    auto it = m_sections.find(folded);
    if (it == m_sections.end()) {
        // A new last section: no line of the index lies after it.
        const qsizetype h = m_lines.size();
        if (h > 0 && m_lines[h - 1].end == End::None)
            m_lines[h - 1].end = End::CrLf;
        m_lines.append(Line{0, 0, m_own.size(), End::CrLf});
        m_own.append('[' + cp932::encode(section) + ']');
        Section s;
        s.header = h;
        s.end = h + 1;
        s.lastKey = h;
        it = m_sections.insert(folded, s);
    }
    Section& s = it.value();
    if (const qsizetype k = findKey(s, key); k >= 0) {
        const QByteArrayView t = text(k);
        setText(k, t.first(t.indexOf('=') + 1).toByteArray() + cp932::encode(value));
        return;
    }
    const qsizetype at = s.lastKey + 1;
    insertLine(at, cp932::encode(key) + '=' + cp932::encode(value));
    indexKey(s, at);
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (const auto name = headerName(text(i)))
            out.append(cp932::decode(name->data(), name->size()));
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const Section* s = findSection(section);
    if (!s)
        return out;
    for (qsizetype i = s->header + 1; i < s->end; ++i)
        if (const auto name = keyName(text(i)))
            out.append(cp932::decode(name->data(), name->size()));
    return out;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}
