#include "app/owed_races.h"

#include "store/paths.h"

#include <QSet>

namespace {

constexpr int kNamedStray = 10;  // stray runs named one by one in the log
constexpr int kShownChars = 24;  // of each, the characters shown

QString shown(const QString& stray)
{
    QString out;
    for (QChar c : QStringView(stray).left(kShownChars)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QString::asprintf("\\x%02X", c.unicode());
        else
            out += c;
    }
    if (stray.size() > kShownChars)
        out += u'…';
    return out;
}

} // namespace

bool isRaceKey(QStringView key)
{
    // The cheap checks first: the reader tries every window of a list that can be long.
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (key.size() != kRaceKeyLen || !(key.startsWith(u"19") || key.startsWith(u"20")) || !digit(key[10])
        || !digit(key[11]))
        return false;
    char date[8];
    for (int i = 0; i < 8; ++i) {
        if (!digit(key[i]))
            return false;
        date[i] = char(key[i].unicode());
    }
    return storepath::isCalendarDate(date) && storepath::isJyoCode(key.sliced(8, 2).toString());
}

OwedRaces readOwedRaces(const QString& list)
{
    OwedRaces out;
    QSet<QByteArray> owed;
    owed.reserve(list.size() / kRaceKeyLen);
    qsizetype covered = 0; // the characters before it lie in a key or in a stray run named
    for (qsizetype i = 0; i + kRaceKeyLen <= list.size(); ++i) {
        const QStringView window = QStringView(list).sliced(i, kRaceKeyLen);
        if (!isRaceKey(window))
            continue;
        if (i > covered)
            out.stray.append(list.sliced(covered, i - covered));
        covered = i + kRaceKeyLen;
        const QByteArray key = window.toLatin1();
        const qsizetype before = owed.size();
        owed.insert(key);
        if (owed.size() > before)
            out.keys.append(key);
    }
    if (list.size() > covered)
        out.stray.append(list.sliced(covered));
    return out;
}

QStringList strayLines(const QStringList& stray)
{
    const QString head = QStringLiteral("  未処理レース一覧 BB_owed から除いた文字：");
    QStringList lines;
    for (const QString& s : stray.first(qMin(stray.size(), qsizetype(kNamedStray))))
        lines.append(head + QStringLiteral("「") + shown(s) + QStringLiteral("」"));
    if (stray.size() > kNamedStray)
        lines.append(head + QStringLiteral("ほか ") + QString::number(stray.size() - kNamedStray) + QStringLiteral("件"));
    return lines;
}
