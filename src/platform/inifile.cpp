#include "platform/inifile.h"

#include "platform/cp932.h"
#include "platform/filereason.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"

#include <cerrno>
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

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAscii(QByteArrayView b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Text of the file's bytes and the bytes of a text, in the file's encoding.
QString decodeText(QByteArrayView b, bool utf8)
{
    return utf8 ? QString::fromUtf8(b) : cp932::decode(b.data(), b.size());
}

QByteArray encodeText(const QString& s, bool utf8)
{
    return utf8 ? s.toUtf8() : cp932::encode(s);
}

// A name's text as names are compared: case-folded, and folded as code page 932 folds it where it
// can carry it (〜 as ～), so that a name reads the same in either encoding.
QByteArray foldText(const QString& text)
{
    return (cp932::canEncode(text) ? cp932::decode(cp932::encode(text)) : text).toCaseFolded().toUtf8();
}

// A name as names are compared: ASCII letters lowered, any other name as foldText folds it.
QByteArray foldName(QByteArrayView name, bool utf8)
{
    if (!isAscii(name))
        return foldText(decodeText(name, utf8));
    QByteArray out = name.toByteArray();
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// A name given as text, folded as its bytes in the file would be.
QByteArray foldName(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return foldText(name);
    return name.toLatin1().toLower();
}

// Whether a name as it stands in the file folds to `folded`.
bool sameName(QByteArrayView name, QByteArrayView folded, bool utf8)
{
    if (!isAscii(name))
        return foldName(name, utf8) == folded;
    if (name.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (lowerAscii(name[i]) != folded[i])
            return false;
    return true;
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
quint64 nameHash(QByteArrayView name, bool utf8)
{
    if (!isAscii(name))
        return fnv1a(foldName(name, utf8));
    quint64 h = 14695981039346656037ULL;
    for (char c : name) {
        h ^= static_cast<unsigned char>(lowerAscii(c));
        h *= 1099511628211ULL;
    }
    return h;
}

// The slot of a key name in the index of keys: the section and the name's hash mixed.
quint64 keySlot(qsizetype section, quint64 nameHash)
{
    return nameHash ^ (quint64(section) + 1) * 0x9E3779B97F4A7C15ULL;
}

// Whether `held` is a number of decimal digits of value's length that is not smaller than value.
bool holdsAtLeast(QByteArrayView held, const QString& value)
{
    if (held.size() != value.size())
        return false;
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held[i] < '0' || held[i] > '9')
            return false;
    return QLatin1StringView(held) >= value;
}

// The bytes of a file; a missing file gives none, also one that another program makes meanwhile.
// False when an existing file cannot be read.
bool readWhole(const QString& path, QByteArray& bytes, QString* error)
{
    const int err = readWholeFile(path, bytes);
    if (err == ENOENT || err == ENOTDIR)
        return true;
    if (err)
        *error = sysReason(err);
    return err == 0;
}

} // namespace

IniFile::IniFile(const QString& path, LinkAtName link) : m_path(path), m_link(link)
{
    load();
}

QByteArrayView IniFile::text(qsizetype i) const
{
    const Line& l = m_lines[i];
    return l.own ? QByteArrayView(m_own[l.off]) : QByteArrayView(m_data.constData() + l.off, l.len);
}

void IniFile::setText(qsizetype i, const QByteArray& text)
{
    Line& l = m_lines[i];
    if (l.own) {
        m_own[l.off] = text;
        return;
    }
    l.own = true;
    l.off = m_own.size();
    l.len = 0;
    m_own.append(text);
}

bool IniFile::load()
{
    m_error.clear();
    m_writes.clear();
    QByteArray bytes;
    m_loaded = readWhole(m_path, bytes, &m_error);
    parse(m_loaded ? std::move(bytes) : QByteArray());
    return m_loaded;
}

void IniFile::parse(QByteArray bytes)
{
    m_data = std::move(bytes);
    m_bom = m_data.startsWith(kBom) ? kBom.size() : 0;
    const inilines::Reading reading = inilines::read(m_data, inilines::sessionTypesUtf8());
    m_body = reading.body;
    m_utf8 = reading.utf8;
    m_changed = false;
    m_lines.clear();
    m_own.clear();
    m_sections.clear();
    m_sectionByHash.clear();
    m_sectionByName.clear();
    m_keys.clear();
    m_tail = -1;

    const char* const b = m_data.constData();
    const qsizetype n = m_data.size();
    m_lines.reserve(m_data.count('\n') + m_data.count('\r') + 1);
    auto typed = reading.lines.cbegin(); // in file order, as the lines come
    for (qsizetype p = m_body; p < n;) {
        qsizetype q = p;
        while (q < n && b[q] != '\r' && b[q] != '\n')
            ++q;
        Line l{p, q - p, m_lines.size() + 1, false, End::None, m_utf8};
        if (typed != reading.lines.cend() && typed->from == p) {
            l.utf8 = typed->utf8;
            l.both = typed->both;
            l.origin = typed->origin;
            ++typed;
        }
        p = q;
        if (q < n) {
            l.end = b[q] == '\n' ? End::Lf : q + 1 < n && b[q + 1] == '\n' ? End::CrLf : End::Cr;
            p = q + (l.end == End::CrLf ? 2 : 1);
        }
        m_lines.append(l);
    }
    if (m_lines.isEmpty())
        return;
    m_tail = m_lines.size() - 1;
    m_lines[m_tail].next = -1;
    qsizetype headers = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        headers += headerName(text(i)).has_value();

    // Sized once: growing tables this large costs more than filling them.
    m_sections.reserve(headers);
    m_sectionByHash.reserve(headers);
    m_keys.reserve(m_lines.size() - headers);
    qsizetype id = -1; // the section of the lines; -1 outside one and in a repeated one
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArrayView line = text(i);
        if (headerName(line))
            id = indexSection(i);
        else if (id >= 0 && line.contains('='))
            indexKey(id, i);
    }
}

QString IniFile::textOf(qsizetype i, QByteArrayView bytes) const
{
    return decodeText(bytes, m_lines[i].utf8);
}

qsizetype IniFile::indexSection(qsizetype i)
{
    const QByteArrayView name = *headerName(text(i));
    const bool utf8 = m_lines[i].utf8;
    const qsizetype id = m_sections.size();
    SectionRef& first = m_sectionByHash[nameHash(name, utf8)];
    if (first.id < 0) {
        first.id = id;
    } else {
        // A repeated name, or another name of the same hash, which is then indexed by name.
        const QByteArray folded = foldName(name, utf8);
        const qsizetype h = m_sections[first.id].header;
        if (sameName(*headerName(text(h)), folded, m_lines[h].utf8) || m_sectionByName.contains(folded))
            return -1;
        m_sectionByName.insert(folded, id);
    }
    m_sections.append(Section{i, i});
    return id;
}

void IniFile::indexKey(qsizetype id, qsizetype i)
{
    // A second line of a name stays out; so does a name whose slot another name holds already,
    // which findKey then finds by walking the section.
    KeyLine& first = m_keys[keySlot(id, nameHash(*keyName(text(i)), m_lines[i].utf8))];
    if (first.section < 0)
        first = KeyLine{id, i};
    m_sections[id].lastKey = i;
}

qsizetype IniFile::findSection(const QString& section) const
{
    const QByteArray folded = foldName(section);
    const auto it = m_sectionByHash.constFind(fnv1a(folded));
    if (it == m_sectionByHash.cend())
        return -1;
    const qsizetype h = m_sections[it->id].header;
    if (sameName(*headerName(text(h)), folded, m_lines[h].utf8))
        return it->id;
    return m_sectionByName.value(folded, -1);
}

qsizetype IniFile::findKey(qsizetype id, const QString& key) const
{
    const QByteArray folded = foldName(key);
    const auto it = m_keys.constFind(keySlot(id, fnv1a(folded)));
    if (it == m_keys.cend())
        return -1;
    if (it->section == id && sameName(*keyName(text(it->line)), folded, m_lines[it->line].utf8))
        return it->line;
    // Another name holds the slot: the section's lines up to the next header.
    for (qsizetype i = m_lines[m_sections[id].header].next; i >= 0; i = m_lines[i].next) {
        const QByteArrayView t = text(i);
        if (headerName(t))
            break;
        if (const auto name = keyName(t); name && sameName(*name, folded, m_lines[i].utf8))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const
{
    const qsizetype id = findSection(section);
    return id >= 0 ? findKey(id, key) : -1;
}

qsizetype IniFile::wrappedEnd(qsizetype k) const
{
    qsizetype end = k;
    for (qsizetype i = m_lines[k].next; i >= 0; i = m_lines[i].next) {
        const QByteArrayView t = trimmed(text(i));
        if (t.startsWith('[') || t.startsWith(';') || t.contains('='))
            break;
        if (!t.isEmpty())
            end = i;
    }
    return end;
}

QByteArrayView IniFile::lineValue(qsizetype k) const
{
    const QByteArrayView t = text(k);
    return trimmed(t.sliced(t.indexOf('=') + 1));
}

QString IniFile::readString(const QString& section, const QString& key) const
{
    const qsizetype k = findKey(section, key);
    return k < 0 ? QString() : textOf(k, lineValue(k));
}

QStringList IniFile::readings(const QString& section, const QString& key) const
{
    const qsizetype k = findKey(section, key);
    if (k < 0)
        return {QString()};
    const Line& l = m_lines[k];
    QStringList out{textOf(k, lineValue(k))};
    if (l.both && l.origin != inilines::Origin::Program)
        if (const QString other = decodeText(lineValue(k), !l.utf8); other != out.front())
            out.append(other);
    return out;
}

QString IniFile::readWrappedString(const QString& section, const QString& key) const
{
    const qsizetype k = findKey(section, key);
    if (k < 0)
        return QString();
    QString v = textOf(k, lineValue(k));
    for (qsizetype i = k, end = wrappedEnd(k); i != end;) {
        i = m_lines[i].next;
        v += textOf(i, trimmed(text(i)));
    }
    return v;
}

void IniFile::writeLine(qsizetype i, const QString& text)
{
    Line& l = m_lines[i];
    l.utf8 = m_utf8 || !cp932::carries(text);
    l.origin = inilines::Origin::Program;
    setText(i, encodeText(text, l.utf8));
    m_changed = true;
}

qsizetype IniFile::insertAfter(qsizetype after, const QString& text)
{
    const qsizetype i = m_lines.size();
    m_lines.append(Line{0, 0, after >= 0 ? m_lines[after].next : -1, false, End::CrLf});
    writeLine(i, text);
    if (after >= 0) {
        if (m_lines[after].end == End::None)
            m_lines[after].end = End::CrLf;
        m_lines[after].next = i;
    }
    if (after == m_tail)
        m_tail = i;
    return i;
}

qsizetype IniFile::addSection(const QString& name)
{
    // Indexed under the name as given, which is the name the file reads back unless it holds
    // what no header can ("]", blanks at the ends).
    const QByteArray folded = foldName(name);
    const qsizetype id = m_sections.size();
    const qsizetype h = insertAfter(m_tail, u'[' + name + u']');
    m_sections.append(Section{h, h});
    if (SectionRef& first = m_sectionByHash[fnv1a(folded)]; first.id < 0)
        first.id = id;
    else
        m_sectionByName.insert(folded, id);
    return id;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    m_writes.append(Write{section, key, value});
    apply(m_writes.last());
}

void IniFile::writeWrappedString(const QString& section, const QString& key, const QString& value)
{
    m_writes.append(Write{section, key, value, true});
    apply(m_writes.last());
}

void IniFile::raiseString(const QString& section, const QString& key, const QString& value)
{
    m_writes.append(Write{section, key, value, false, true});
    apply(m_writes.last());
}

void IniFile::apply(const Write& w)
{
    qsizetype id = findSection(w.section);
    if (id < 0)
        id = addSection(w.section);
    if (const qsizetype k = findKey(id, w.key); k >= 0) {
        if (w.raise && holdsAtLeast(lineValue(k), w.value))
            return;
        const qsizetype end = w.wrapped ? wrappedEnd(k) : k;
        // A value written as it is read leaves its lines as they are, in whatever encoding.
        QString now = textOf(k, lineValue(k));
        for (qsizetype i = k; i != end;) {
            i = m_lines[i].next;
            now += textOf(i, trimmed(text(i)));
        }
        if (now == w.value)
            return;
        const QByteArrayView t = text(k);
        writeLine(k, textOf(k, t.first(t.indexOf('=') + 1)) + w.value);
        // The lines the old value ran on to leave the chain; nothing of it stays as a line of its own.
        if (end != k) {
            m_lines[k].end = m_lines[end].end;
            m_lines[k].next = m_lines[end].next;
            if (m_tail == end)
                m_tail = k;
        }
        return;
    }
    // After the lines the last key's value may run on to, which it would cut off.
    const qsizetype after = wrappedEnd(m_sections[id].lastKey);
    indexKey(id, insertAfter(after, w.key + u'=' + w.value));
}

QByteArray IniFile::record() const
{
    QList<inilines::Entry> entries;
    bool beyondAscii = false;
    for (qsizetype i = first(); i >= 0; i = m_lines[i].next) {
        const Line& l = m_lines[i];
        const QByteArrayView t = text(i);
        if (isAscii(t))
            continue;
        beyondAscii = true;
        // Someone else's line that reads one way only is read so whoever reads it.
        if (l.origin == inilines::Origin::Program || l.both)
            entries.append({textOf(i, t), l.utf8, l.origin == inilines::Origin::Program});
    }
    // A file of ASCII alone reads the same in either encoding: it needs none, unless it had one.
    if (!beyondAscii && m_body == m_bom)
        return QByteArray();
    return inilines::recordLine(m_utf8, entries);
}

QByteArray IniFile::bytes(qsizetype* body) const
{
    static const char* const ends[] = {"", "\r\n", "\n", "\r"}; // by End
    qsizetype size = m_data.size();
    for (const QByteArray& t : m_own)
        size += t.size() + 2;
    QByteArray all;
    all.reserve(size);
    all.append(m_data.constData(), m_bom);
    if (!m_changed)
        all.append(m_data.constData() + m_bom, m_body - m_bom);
    else if (const QByteArray r = record(); !r.isEmpty())
        all += r + "\r\n";
    if (body)
        *body = all.size();
    for (qsizetype i = first(); i >= 0; i = m_lines[i].next) {
        all += text(i);
        all += ends[static_cast<int>(m_lines[i].end)];
    }
    return all;
}

void IniFile::rebase(const QByteArray& all, qsizetype body)
{
    m_body = body;
    qsizetype p = m_body;
    for (qsizetype i = first(); i >= 0; i = m_lines[i].next) {
        Line& l = m_lines[i];
        l.len = text(i).size();
        l.off = p;
        l.own = false;
        p += l.len + (l.end == End::CrLf ? 2 : l.end == End::None ? 0 : 1);
    }
    m_data = all;
    m_own.clear();
    m_writes.clear();
    m_changed = false;
}

bool IniFile::save()
{
    return save({});
}

bool IniFile::save(const std::function<bool(const IniFile& onDisk)>& agree, FileStamp* left)
{
    const QList<Write> writes = m_writes;
    NewFile newFile;
    QByteArray all;
    qsizetype body = 0;
    bool agreed = true;
    // A settings file in a folder where no temporary file can be made is still written.
    const bool saved = saveMergedFile(
        m_path,
        [&](const std::optional<QByteArray>& now) -> std::optional<QByteArray> {
            if (agree) {
                IniFile disk;
                disk.m_path = m_path;
                disk.m_loaded = true;
                disk.parse(now.value_or(QByteArray()));
                agreed = agree(disk);
                if (!agreed)
                    return std::nullopt; // refused: the file as it is, or none
            }
            // Another program saved the file since it was read here: this object's writes go onto
            // what it saved.
            if (now.value_or(QByteArray()) != m_data) {
                parse(now.value_or(QByteArray()));
                for (const Write& w : writes)
                    apply(w);
            }
            all = bytes(&body);
            return all;
        },
        &m_error, true, left ? &newFile : nullptr, m_link);
    if (!saved)
        return false;
    if (agreed)
        rebase(all, body);
    if (agreed && left)
        *left = newFile.left;
    m_error.clear();
    return true;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (qsizetype i = first(); i >= 0; i = m_lines[i].next)
        if (const auto name = headerName(text(i)))
            out.append(textOf(i, *name));
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const qsizetype id = findSection(section);
    if (id < 0)
        return out;
    for (qsizetype i = m_lines[m_sections[id].header].next; i >= 0; i = m_lines[i].next) {
        const QByteArrayView t = text(i);
        if (headerName(t))
            break;
        if (const auto name = keyName(t))
            out.append(textOf(i, *name));
    }
    return out;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}
