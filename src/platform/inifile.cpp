#include "platform/inifile.h"

#include "platform/cp932.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray kCrLf("\r\n");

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
std::optional<QString> headerName(const QByteArray& line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != '[')
        return std::nullopt;
    qsizetype close = line.indexOf(']', i + 1);
    if (close < 0)
        close = line.size();
    return cp932::decode(trimmed(line.constData() + i + 1, close - i - 1));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString keyName(const QByteArray& line, qsizetype eq)
{
    return cp932::decode(trimmed(line.constData(), eq));
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    load();
}

bool IniFile::load()
{
    m_lines.clear();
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
    for (qsizetype from = 0; from < all.size();) {
        qsizetype nl = all.indexOf('\n', from);
        if (nl < 0) {
            m_lines.append({all.mid(from), QByteArray()});
            break;
        }
        const bool cr = nl > from && all[nl - 1] == '\r';
        m_lines.append({all.mid(from, nl - from - (cr ? 1 : 0)), cr ? kCrLf : QByteArray("\n")});
        from = nl + 1;
    }
    return m_loaded = true;
}

bool IniFile::save()
{
    QSaveFile f(m_path);
    // A settings file in a folder where no temporary file can be made is still written.
    f.setDirectWriteFallback(true);
    QByteArray all;
    for (const Line& l : std::as_const(m_lines))
        all += l.text + l.end;
    if (!f.open(QIODevice::WriteOnly) || f.write(all) != all.size() || !f.commit()) {
        m_error = f.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype h) const
{
    qsizetype i = h + 1;
    while (i < m_lines.size() && !headerName(m_lines[i].text))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype h, const QString& key) const
{
    const qsizetype end = sectionEnd(h);
    for (qsizetype i = h + 1; i < end; ++i) {
        const qsizetype eq = m_lines[i].text.indexOf('=');
        if (eq >= 0 && sameName(keyName(m_lines[i].text, eq), key))
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key) const
{
    const qsizetype h = findSection(section);
    const qsizetype k = h < 0 ? -1 : findKey(h, key);
    if (k < 0)
        return QString();
    const QByteArray& t = m_lines[k].text;
    const qsizetype eq = t.indexOf('=');
    return cp932::decode(trimmed(t.constData() + eq + 1, t.size() - eq - 1));
}

void IniFile::appendLine(qsizetype at, const QByteArray& text)
{
    if (at > 0 && m_lines[at - 1].end.isEmpty())
        m_lines[at - 1].end = kCrLf;
    m_lines.insert(at, {text, kCrLf});
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray keyLine = cp932::encode(key) + '=' + cp932::encode(value);
    const qsizetype h = findSection(section);
    if (h < 0) {
        appendLine(m_lines.size(), '[' + cp932::encode(section) + ']');
        appendLine(m_lines.size(), keyLine);
        return;
    }
    if (const qsizetype k = findKey(h, key); k >= 0) {
        QByteArray& t = m_lines[k].text;
        t = t.left(t.indexOf('=') + 1) + cp932::encode(value);
        return;
    }
    qsizetype after = h;
    for (qsizetype i = h + 1, end = sectionEnd(h); i < end; ++i)
        if (m_lines[i].text.contains('='))
            after = i;
    appendLine(after + 1, keyLine);
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (const auto name = headerName(l.text))
            out.append(*name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const qsizetype h = findSection(section);
    if (h < 0)
        return out;
    for (qsizetype i = h + 1, end = sectionEnd(h); i < end; ++i)
        if (const qsizetype eq = m_lines[i].text.indexOf('='); eq >= 0)
            out.append(keyName(m_lines[i].text, eq));
    return out;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}
