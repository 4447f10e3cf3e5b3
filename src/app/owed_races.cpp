#include "app/owed_races.h"

#include "store/paths.h"

#include <array>
#include <vector>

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
    if (key.size() != kRaceKeyLen)
        return false;
    char bytes[kRaceKeyLen];
    for (int i = 0; i < kRaceKeyLen; ++i) {
        if (key[i].unicode() > 0x7f)
            return false;
        bytes[i] = char(key[i].unicode());
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (key.startsWith(u"19") || key.startsWith(u"20")) && storepath::isCalendarDate(bytes) && digit(bytes[10])
        && digit(bytes[11]) && storepath::isJyoCode(QString::fromLatin1(bytes + 8, 2));
}

OwedRaces readOwedRaces(const QString& list)
{
    const qsizetype n = list.size();
    // From the end: the fewest stray characters from i on (a ring over i..i+12), and whether the
    // reading that leaves them takes a key at i.
    std::array<qsizetype, kRaceKeyLen + 1> fewest{};
    auto at = [&fewest](qsizetype i) -> qsizetype& { return fewest[size_t(i % (kRaceKeyLen + 1))]; };
    std::vector<bool> keyAt(size_t(n), false);
    for (qsizetype i = n - 1; i >= 0; --i) {
        qsizetype best = at(i + 1) + 1;
        if (i + kRaceKeyLen <= n && at(i + kRaceKeyLen) < best
            && isRaceKey(QStringView(list).sliced(i, kRaceKeyLen))) {
            best = at(i + kRaceKeyLen);
            keyAt[size_t(i)] = true;
        }
        at(i) = best;
    }

    OwedRaces out;
    qsizetype strayFrom = 0;
    auto endStray = [&](qsizetype i) {
        if (i > strayFrom)
            out.stray.append(list.sliced(strayFrom, i - strayFrom));
    };
    for (qsizetype i = 0; i < n;) {
        if (keyAt[size_t(i)]) {
            endStray(i);
            out.keys.append(list.sliced(i, kRaceKeyLen).toLatin1());
            i += kRaceKeyLen;
            strayFrom = i;
        } else {
            ++i;
        }
    }
    endStray(n);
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
