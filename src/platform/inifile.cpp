#include "platform/inifile.h"

#include "platform/cp932.h"
#include "platform/savefile.h"

#include <QFile>

#include <optional>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Trail bytes of Shift-JIS are 0x40 or above, so trimming bytes never cuts into a character.
QByteArray trimmed(const char* b, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && isBlank(b[i]))
        ++i;
    while (n > i && isBlank(b[n - 1]))
        --n;
    return QByteArray(b + i, n - i);
}

// The name of a section header line "[name]"; nothing for any other line.
std::optional<QByteArray> headerName(const QByteArray& line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != '[')
        return std::nullopt;
    qsizetype close = line.indexOf(']', i + 1);
    if (close < 0)
        close = line.size();
    return trimmed(line.constData() + i + 1, close - i - 1);
}

// A name as the index holds it: ASCII letters lowered, any other name case-folded (UTF-8), so
// that names match without regard to case.
QByteArray foldName(const QByteArray& name)
{
    QByteArray out = name;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return cp932::decode(name).toCaseFolded().toUtf8();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

QByteArray foldName(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return name.toCaseFolded().toUtf8();
    return name.toLatin1().toLower();
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    load();
}

bool IniFile::load()
{
    m_lines.clear();
    m_sections.clear();
    m_bom.clear();
    m_error.clear();
    m_loaded = false;
    QFile f(m_path);
    if (!f.exists())
        return m_loaded = true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_error = f.errorString();
        return false;
    }
    const char* p = all.constData();
    const char* const e = p + all.size();
    if (all.startsWith(kBom)) {
        m_bom = kBom;
        p += kBom.size();
    }
    while (p < e) {
        const char* q = p;
        while (q < e && *q != '\r' && *q != '\n')
            ++q;
        if (q == e) {
            m_lines.append({QByteArray(p, q - p), End::None});
            break;
        }
        End end = End::Lf;
        const char* next = q + 1;
        if (*q == '\r') {
            end = next < e && *next == '\n' ? End::CrLf : End::Cr;
            if (end == End::CrLf)
                ++next;
        }
        m_lines.append({QByteArray(p, q - p), end});
        p = next;
    }
    buildIndex();
    return m_loaded = true;
}

void IniFile::indexKey(Section& s, const QByteArray& text, qsizetype i)
{
    const QByteArray name = foldName(trimmed(text.constData(), text.indexOf('=')));
    if (!s.keys.contains(name))
        s.keys.insert(name, i);
    s.lastKey = i;
}

void IniFile::buildIndex()
{
    m_sections.clear();
    Section* cur = nullptr; // null outside a section and in a repeated one
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray& text = m_lines[i].text;
        if (const auto name = headerName(text)) {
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
        } else if (cur && text.contains('=')) {
            indexKey(*cur, text, i);
        }
    }
    if (cur)
        cur->end = m_lines.size();
}

bool IniFile::save()
{
    static const char* const ends[] = {"", "\r\n", "\n", "\r"}; // by End
    QByteArray all = m_bom;
    for (const Line& l : std::as_const(m_lines)) {
        all += l.text;
        all += ends[static_cast<int>(l.end)];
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

QString IniFile::readString(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return QString();
    const qsizetype k = s->keys.value(foldName(key), -1);
    if (k < 0)
        return QString();
    const QByteArray& t = m_lines[k].text;
    const qsizetype eq = t.indexOf('=');
    return cp932::decode(trimmed(t.constData() + eq + 1, t.size() - eq - 1));
}

void IniFile::insertLine(qsizetype at, const QByteArray& text)
{
    if (at > 0 && m_lines[at - 1].end == End::None)
        m_lines[at - 1].end = End::CrLf;
    m_lines.insert(at, {text, End::CrLf});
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
    const QByteArray keyLine = cp932::encode(key) + '=' + cp932::encode(value);
    const QByteArray folded = foldName(section);
    auto it = m_sections.find(folded);
    if (it == m_sections.end()) {
        // A new last section: no line of the index lies after it.
        const qsizetype h = m_lines.size();
        if (h > 0 && m_lines[h - 1].end == End::None)
            m_lines[h - 1].end = End::CrLf;
        m_lines.append({'[' + cp932::encode(section) + ']', End::CrLf});
        Section s;
        s.header = h;
        s.end = h + 1;
        s.lastKey = h;
        it = m_sections.insert(folded, s);
    }
    Section& s = it.value();
    if (const qsizetype k = s.keys.value(foldName(key), -1); k >= 0) {
        QByteArray& t = m_lines[k].text;
        t = t.left(t.indexOf('=') + 1) + cp932::encode(value);
        return;
    }
    const qsizetype at = s.lastKey + 1;
    insertLine(at, keyLine);
    indexKey(s, keyLine, at);
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (const auto name = headerName(l.text))
            out.append(cp932::decode(*name));
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const Section* s = findSection(section);
    if (!s)
        return out;
    for (qsizetype i = s->header + 1; i < s->end; ++i) {
        const QByteArray& t = m_lines[i].text;
        if (const qsizetype eq = t.indexOf('='); eq >= 0)
            out.append(cp932::decode(trimmed(t.constData(), eq)));
    }
    return out;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}
