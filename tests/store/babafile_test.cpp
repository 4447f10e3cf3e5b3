// Track-condition lines: the slot rule, rewrites in place, appends, the quarter files and their
// deletion.
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString l1(const char* s)
{
    return QString::fromLatin1(s);
}

class BabaFileTest : public StoreTest {
protected:
    // The quarter file of a day of 2024.
    static QString bbFile(const char* monthDay) { return Mk_BB_Path(QStringLiteral("2024"), l1(monthDay)); }
    static WriteResult write(const char* md, const char* jyo, const char* race, const char* values)
    {
        return Wrt_BB_Line(QStringLiteral("2024"), l1(md), l1(jyo), l1(race), l1(values));
    }
    // A whole line: the key, then the A and B slots of races 1-12 given as 48 bytes each.
    static QByteArray line(const char* key, const QByteArray& a, const QByteArray& b)
    {
        return QByteArray(key) + a + b + "\r\n";
    }
    static QByteArray half(std::initializer_list<std::pair<int, const char*>> set)
    {
        QByteArray s(48, '*');
        for (const auto& [race, slot] : set)
            s.replace(4 * (race - 1), 4, slot);
        return s;
    }
};

TEST_F(BabaFileTest, SlotTexts)
{
    const struct {
        const char* values;
        const char *a, *b;
    } cases[] = {
        {"+05 -12 T", "+05T", "-12T"}, {"0   5   D", "+00D", "+05D"}, {"99  100 *", "+99*", "100*"},
        {"999 1000T", "999T", "***T"}, {"-1  -99 D", "-01D", "-99D"}, {"-100-150T", "***T", "***T"},
        {"*** abc  ", "*** ", "*** "}, {"+05 +07", "+05 ", "+07 "},   {"123 -123D", "123D", "***D"},
    };
    int jyo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        const QByteArray j = QByteArray::number(++jyo).rightJustified(2, '0');
        EXPECT_EQ(write("0501", j.constData(), "03", c.values), WriteResult::Created);
        EXPECT_EQ(fileBytes(bbFile("0501")),
                  line(QByteArray("20240501" + j).constData(), half({{3, c.a}}), half({{3, c.b}})));
        QFile::remove(bbFile("0501"));
    }
}

TEST_F(BabaFileTest, RewriteInPlaceKeepsEveryOtherSlot)
{
    ASSERT_EQ(write("0501", "05", "03", "+05 -12 T"), WriteResult::Created);
    ASSERT_EQ(write("0502", "05", "01", "+01 +02 D"), WriteResult::Appended);
    const QByteArray other = line("2024050205", half({{1, "+01D"}}), half({{1, "+02D"}}));
    EXPECT_EQ(fileBytes(bbFile("0501")), line("2024050105", half({{3, "+05T"}}), half({{3, "-12T"}})) + other);

    EXPECT_EQ(write("0501", "05", "05", "123 *** D"), WriteResult::Replaced);
    const QByteArray both =
        line("2024050105", half({{3, "+05T"}, {5, "123D"}}), half({{3, "-12T"}, {5, "***D"}})) + other;
    EXPECT_EQ(fileBytes(bbFile("0501")), both);

    // Race 12 fills the last slot of each half; race 13 has none and leaves the line as it was.
    EXPECT_EQ(write("0501", "05", "12", "+09 +08 T"), WriteResult::Replaced);
    const QByteArray with12 = line("2024050105", half({{3, "+05T"}, {5, "123D"}, {12, "+09T"}}),
                                   half({{3, "-12T"}, {5, "***D"}, {12, "+08T"}})) + other;
    EXPECT_EQ(fileBytes(bbFile("0501")), with12);
    EXPECT_EQ(write("0501", "05", "13", "+01 +01 T"), WriteResult::Replaced);
    EXPECT_EQ(fileBytes(bbFile("0501")), with12);

    // The same race written twice gives the same file.
    EXPECT_EQ(write("0501", "05", "05", "123 *** D"), WriteResult::Replaced);
    EXPECT_EQ(fileBytes(bbFile("0501")), with12);
}

TEST_F(BabaFileTest, RaceNumbersAndKeysThatWriteNothing)
{
    for (const char* race : {"0", "00", "-1", "", "ab"}) {
        SCOPED_TRACE(race);
        EXPECT_EQ(write("0501", "05", race, "+05 +05 T"), WriteResult::Refused);
    }
    const struct {
        const char *year, *md, *jyo;
    } keys[] = {{"20/4", "0501", "05"}, {"..", "0501", "05"}, {"2024 ", "0501", "05"}, {"2024", "05/1", "05"},
                {"2024", "501", "05"},  {"2024", "0501", "5"}, {"2024", "0501", "\r\n"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.year) + "|" + k.md + "|" + k.jyo);
        EXPECT_EQ(Wrt_BB_Line(l1(k.year), l1(k.md), l1(k.jyo), QStringLiteral("01"), QStringLiteral("+05 +05 T")),
                  WriteResult::Refused);
    }
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("BB/"), files, QString(), true);
    EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();

    // A race number above 12 still makes the day's line, with every slot empty.
    EXPECT_EQ(write("0501", "05", "13", "+05 +05 T"), WriteResult::Created);
    EXPECT_EQ(fileBytes(bbFile("0501")), line("2024050105", half({}), half({})));
}

TEST_F(BabaFileTest, TornLastLineIsCutAndNeverMatched)
{
    const QByteArray first = line("2024050105", half({{1, "+01T"}}), half({{1, "+02T"}}));
    // A torn copy of the line that is about to be written: its key matches, but it is no whole line.
    const QByteArray torn = line("2024050106", half({{2, "+03T"}}), half({})).left(60);
    QDir().mkpath(QFileInfo(bbFile("0501")).path());
    writeBytes(bbFile("0501"), first + torn);

    EXPECT_EQ(write("0501", "06", "01", "+04 +05 D"), WriteResult::Appended);
    EXPECT_EQ(fileBytes(bbFile("0501")), first + line("2024050106", half({{1, "+04D"}}), half({{1, "+05D"}})));
}

TEST_F(BabaFileTest, QuarterFiles)
{
    // The year folder is made by the first write into it.
    QDir(gDataDir + QStringLiteral("BB")).removeRecursively();
    for (const char* md : {"0331", "0401", "0930", "1001", "0015", "1301"})
        ASSERT_TRUE(written(write(md, "05", "01", "+01 +01 T"))) << md;
    auto keys = [this](const char* file) {
        QByteArray out;
        for (const QByteArray& l : fileBytes(gDataDir + QStringLiteral("BB/2024/") + l1(file)).split('\n'))
            out += l.left(8).mid(4) + ' ';
        return out.trimmed();
    };
    EXPECT_EQ(keys("BB2024A.sdt"), "0331");
    EXPECT_EQ(keys("BB2024B.sdt"), "0401");
    EXPECT_EQ(keys("BB2024C.sdt"), "0930");
    // Months that are no month go with the last quarter, in the order written.
    EXPECT_EQ(keys("BB2024D.sdt"), "1001 0015 1301");
}

TEST_F(BabaFileTest, DeletesOnlyTrackConditionFiles)
{
    const QStringList kept = {"BB/BB2024A.txt", "BB/2024/XX2024A.sdt", "BB/2024/bb2024A.sdt", "BB/2024/BB24A.sdt",
                              "BB/2024/notes.sdt"};
    const QStringList gone = {"BB/2024/BB2024A.sdt", "BB/2024/BB2024D.sdt", "BB/2023/BB2023C.sdt", "BB/BB1999B.sdt"};
    for (const QString& rel : kept + gone) {
        QDir().mkpath(QFileInfo(dataPath(rel)).path());
        writeBytes(dataPath(rel), "x");
    }
    Del_BB_Files();
    QStringList left;
    Get_FileList(gDataDir + QStringLiteral("BB/"), left, QString(), true);
    for (QString& p : left)
        p.remove(0, gDataDir.size());
    QStringList expected = kept;
    std::sort(expected.begin(), expected.end(), [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo(dataPath("BB/2023")).isDir()); // folders stay
}

} // namespace
