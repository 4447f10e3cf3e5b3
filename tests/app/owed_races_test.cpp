// The owed-race list read as keys: stray text before, between and after the keys is set aside and
// costs no key, and the log names it.
#include "app/owed_races.h"
#include "support/qstring_util.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(OwedRaces, ReadAsKeysWithStrayTextSetAside)
{
    const QString a = QStringLiteral("202406080501"), b = QStringLiteral("202406091012");
    const QString old = QStringLiteral("201005050601"); // "20" before it reads as key 20201005 05 06
    const struct {
        const char* what;
        QString list;
        QList<QByteArray> keys;
        QStringList stray;
    } cases[] = {
        {"empty", QString(), {}, {}},
        {"keys only", a + b + old, {a.toLatin1(), b.toLatin1(), old.toLatin1()}, {}},
        {"a letter before", u'X' + a + b, {a.toLatin1(), b.toLatin1()}, {QStringLiteral("X")}},
        {"-1 between", a + QStringLiteral("-1") + b, {a.toLatin1(), b.toLatin1()}, {QStringLiteral("-1")}},
        // "20" and the key's first ten digits read as a key too: owed, it costs a lookup.
        {"digits before, read as a key too", QStringLiteral("20") + old,
         {QByteArrayLiteral("202010050506"), old.toLatin1()}, {}},
        // A key cut short by an edit: its tail reads as a key of 1905 with the key before it.
        {"a cut key's tail between two", QStringLiteral("202405190501190502202405190503"),
         {"202405190501", "190501190502", "202405190503"}, {}},
        {"a cut key's tail no key window covers", a + QStringLiteral("91012") + b,
         {a.toLatin1(), b.toLatin1()}, {QStringLiteral("91012")}},
        {"two digits after January keys", QStringLiteral("202001050601202001050602") + QStringLiteral("05"),
         {"202001050601", "200105060120", "202001050602", "200105060205"}, {}},
        {"a key twice, owed once", a + b + a, {a.toLatin1(), b.toLatin1()}, {}},
        {"text, control byte, blanks",
         u8("東京") + a + QStringLiteral("\x01") + b + QString(12, u' ') + old,
         {a.toLatin1(), b.toLatin1(), old.toLatin1()},
         {u8("東京"), QStringLiteral("\x01"), QString(12, u' ')}},
        {"a cut key at the end", a + b.left(7), {a.toLatin1()}, {b.left(7)}},
        {"no month 13", QStringLiteral("202413010501"), {}, {QStringLiteral("202413010501")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OwedRaces owed = readOwedRaces(c.list);
        EXPECT_EQ(owed.keys, c.keys);
        EXPECT_EQ(owed.stray, c.stray);
    }
}

// Lists of three intact keys of a meeting with stray digits or a piece of a cut key (its head or
// its tail, 1 to 11 characters) before, between or after them: every intact key is read, each
// once, and only characters of the piece can be stray.
TEST(OwedRaces, NoDigitsBesideAKeyCostTheKey)
{
    qsizetype lists = 0;
    QStringList failed;
    for (const int year : {2019, 2020, 2024, 2026}) {
        for (const char* meeting : {"010506", "051905", "122809"}) { // MonthDay + JyoCD
            auto key = [meeting](int year, int race) {
                return QString::number(year) + QString::fromLatin1(meeting) + QString::asprintf("%02d", race);
            };
            const QStringList intact = {key(year, 1), key(year, 3), key(year, 11)};
            QStringList pieces;
            for (const QString& cut : {key(year, 2), key(year, 12), key(year + 1, 10)}) {
                for (int n = 1; n < kRaceKeyLen; ++n)
                    pieces << cut.left(n) << cut.right(n);
            }
            for (int d = 0; d < 100; ++d)
                pieces << QString::asprintf("%02d", d);
            for (const QString& piece : std::as_const(pieces)) {
                for (qsizetype at = 0; at <= intact.size(); ++at) {
                    QStringList parts = intact;
                    parts.insert(at, piece);
                    const QString list = parts.join(QString());
                    const OwedRaces owed = readOwedRaces(list);
                    const QSet<QByteArray> read(owed.keys.begin(), owed.keys.end());
                    bool ok = read.size() == owed.keys.size() && owed.stray.join(QString()).size() <= piece.size();
                    for (const QString& k : intact)
                        ok = ok && read.contains(k.toLatin1());
                    if (!ok)
                        failed.append(list + QStringLiteral(" -> ") + QString::fromLatin1(owed.keys.join(' ')));
                    ++lists;
                }
            }
        }
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.size() << " of " << lists << " lists, first:\n"
                                  << failed.first(qMin(failed.size(), qsizetype(10))).join(u'\n').toStdString();
}

TEST(OwedRaces, TheLogNamesTheFirstStrayRunsShown)
{
    QStringList stray = {QStringLiteral("\t"), QString(30, u'x')};
    for (int i = 0; i < 10; ++i)
        stray.append(QStringLiteral("X"));
    const QStringList lines = strayLines(stray);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[0].endsWith(u8("「\\x09」")));
    EXPECT_TRUE(lines[1].endsWith(u'「' + QString(24, u'x') + u8("…」")));
    EXPECT_TRUE(lines[10].endsWith(u8("ほか 2件")));
}

} // namespace
