// The fill pass over store-file tables: sort by key, one load per file, first match, the end of
// the loaded lines.
#include "lists/lookup_tables.h"
#include "platform/stringgrid_model.h"
#include "store/glb_dclr.h"
#include "support/record_store.h"
#include "support/store_fixture.h"

#include <QDir>

namespace lookup_tables_test {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// A stored line (with CR LF) of a layout from fields.
QByteArray lineOf(const Layout& l, const Fields& fields)
{
    RecordBuilder b(l);
    put(b, fields);
    return l.buildLine(b.bytes().constData(), b.bytes().size());
}
QByteArray hn(const char* num, const char* name)
{
    return lineOf(HN_Layout(), {{"HansyokuNum", num}, {"Bamei", name}});
}
QByteArray br(const char* code, const char* name)
{
    return lineOf(BR_Layout(), {{"BreederCode", code}, {"BreederName", name}});
}

class FillPassTest : public StoreTest {
protected:
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
    }
    // A grid of (key, target) rows below one header row.
    static void setKeys(StringGridModel& g, const QStringList& keys)
    {
        g.setColCount(2);
        g.setFixedRows(1);
        g.setRowCount(1 + int(keys.size()));
        for (int i = 0; i < keys.size(); ++i)
            g.setCells(0, i + 1, keys[i]);
    }
    // key -> target after a pass, the steps taken.
    static QMap<QString, QString> pass(StringGridModel& g, LookupTable& t, int* steps = nullptr)
    {
        int n = 0;
        Fill_Pass(g, 0, t, [&](int r, const LookupEntry& e) { g.setCells(1, r, e.text(1)); }, [&] {
            ++n;
            return true;
        });
        if (steps)
            *steps = n;
        QMap<QString, QString> out;
        for (int r = 1; r < g.RowCount(); ++r)
            out.insert(g.Cells(0, r), g.Cells(1, r));
        return out;
    }
};

TEST_F(FillPassTest, FirstMatchEmptyLinesFilesInKeyOrder)
{
    // File 1000001: a line with an empty key, two lines of one number (the first wins), then an
    // empty line that hides the number after it. File 1000002 holds one number; 1000003 is missing.
    writeFile(Mk_HN_Path("1000001001"), hn("", "カラ") + hn("1000001001", "イチ") + hn("1000001001", "ニセ") +
                                             hn("1000001002", "ニ") + "\r\n" + hn("1000001003", "サン"));
    writeFile(Mk_HN_Path("1000002001"), hn("1000002001", "ベツ"));
    StringGridModel g;
    setKeys(g, {"1000002001", "1000001001", "1000003001", "1000001002", "1000001001", "1000001003", ""});
    LookupTable t(LookupKind::HN);
    int steps = 0;
    const QMap<QString, QString> got = pass(g, t, &steps);
    const QMap<QString, QString> want = {{"1000001001", T("イチ")}, {"1000001002", T("ニ")}, {"1000001003", ""},
                                         {"1000002001", T("ベツ")}, {"1000003001", ""},     {"", ""}};
    EXPECT_EQ(got, want);
    // Two rows of one key both filled.
    int filled = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        filled += g.Cells(0, r) == u"1000001001" && g.Cells(1, r) == T("イチ");
    EXPECT_EQ(filled, 2);
    // Rows sorted by key; each file loaded once, in key order; the empty key loads nothing.
    EXPECT_EQ(g.Cells(0, 1), "");
    EXPECT_EQ(g.Cells(0, 7), "1000003001");
    EXPECT_EQ(t.loaded(), QStringList({Mk_HN_Path("1000001001"), Mk_HN_Path("1000002001"), Mk_HN_Path("1000003001")}));
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(t.entries(), 0); // emptied at the end
}

TEST_F(FillPassTest, BreederFileLongerThanTheOldTable)
{
    QByteArray file;
    for (int i = 0; i < 3000; ++i)
        file += br(QByteArray::number(11000000 + i).constData(), "牧場");
    file += br("11999999", "最後の牧場");
    writeFile(Mk_BR_Path("11999999"), file);
    StringGridModel g;
    setKeys(g, {"11999999", "11000001"});
    LookupTable t(LookupKind::BR_Sales);
    EXPECT_EQ(pass(g, t), (QMap<QString, QString>{{"11999999", T("最後の牧場")}, {"11000001", T("牧場")}}));
    EXPECT_EQ(t.loaded().size(), 1);
}

TEST(LookupGroups, KeysSelectTheStoreFileGroups)
{
    const struct {
        LookupKind kind;
        const char* key;
        const char* group;
    } cases[] = {
        {LookupKind::UM, "2021104321", "2021104B"}, {LookupKind::UM, "2021104012", "2021104A"},
        {LookupKind::UM, "2021104789", "2021104D"}, {LookupKind::UM, "2021104890", "2021104E"},
        {LookupKind::HN, "1234567890", "1234567"},  {LookupKind::SK, "2021104321", "2021104"},
        {LookupKind::BR_Skd, "01234567", "01"},     {LookupKind::HN, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookupTable(c.kind).groupOf(QString::fromLatin1(c.key)), QString::fromLatin1(c.group)) << c.key;
}

TEST_F(FillPassTest, StopEndsThePassAfterTheRow)
{
    writeFile(Mk_HN_Path("1000001001"), hn("1000001001", "イチ") + hn("1000001002", "ニ"));
    StringGridModel g;
    setKeys(g, {"1000001002", "1000001001"});
    LookupTable t(LookupKind::HN);
    Fill_Pass(g, 0, t, [&](int r, const LookupEntry& e) { g.setCells(1, r, e.text(1)); }, [] { return false; });
    EXPECT_EQ(g.Cells(1, 1), T("イチ"));
    EXPECT_EQ(g.Cells(1, 2), "");
}

} // namespace lookup_tables_test
