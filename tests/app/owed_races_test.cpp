// The owed-race list read as keys: stray text before, between and after the keys is set aside and
// costs no key, and the log names it.
#include "app/owed_races.h"
#include "support/qstring_util.h"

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
        {"digits before, taken as junk", QStringLiteral("20") + old, {old.toLatin1()}, {QStringLiteral("20")}},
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
