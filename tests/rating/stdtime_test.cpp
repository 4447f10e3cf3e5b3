/*
 * Tests the standard-time tables and the lookups that read them. SetUp and TearDown both call
 * Set_StdTime_Tbls, so every test starts and ends with the tables that call sets. The first three
 * tests check the raw rows: their keys, field counts and bounds, which cells are filled, how
 * tables 2 and 4 derive from table 1, and some exact rows. The last two run the Get_ lookups
 * through case tables, the final one on rows assigned directly and then passed through
 * resolveStdTimeTables.
 */
#include "rating/stdtime.h"
#include "support/qstring_util.h"

#include "platform/numfmt.h"
#include "rating/globals.h"
#include "store/text_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class StdTimeTest : public ::testing::Test {
protected:
    void SetUp() override { Set_StdTime_Tbls(); }
    // TearDown repeats the call because RowsAreTrimmedSplitAndValidatedOnce assigns gStdTbl1 and
    // gStdTbl7 directly, and later tests expect the tables Set_StdTime_Tbls sets.
    void TearDown() override { Set_StdTime_Tbls(); }
};

// The 34 row keys in table order, 17 turf (芝) then 17 dirt (ダ). Row r of every checked table must
// begin with kKeys[r].
const QStringList kKeys = {
    "芝1000", "芝1200", "芝1400", "芝1500", "芝1600", "芝1700", "芝1800", "芝2000", "芝2200", "芝2300", "芝2400", "芝2500",
    "芝2600", "芝3000", "芝3200", "芝3400", "芝3600", "ダ1000", "ダ1150", "ダ1200", "ダ1300", "ダ1400", "ダ1500", "ダ1600",
    "ダ1700", "ダ1800", "ダ1870", "ダ1900", "ダ2000", "ダ2100", "ダ2300", "ダ2400", "ダ2500", "ダ2600",
};

// Parses with numfmt::tryParseInt. A failed parse adds a non-fatal failure naming the string, and
// the test goes on with whatever v then holds.
int asInt(const QString& s)
{
    int v = 0;
    EXPECT_TRUE(numfmt::tryParseInt(s, v)) << qPrintable(s);
    return v;
}

TEST_F(StdTimeTest, TablesHaveTheirShapeAndStayInsideTheirBounds)
{
    // For each table, the number of fields after the key and the inclusive bounds that every
    // non-empty field must lie within.
    const struct {
        const QStringList& rows;
        int fields; // after the key
        int low, high;
    } tables[] = {
        {gStdTbl1, 11, 553, 3498}, {gStdTbl2, 11, 441, 1331}, {gStdTbl4, 11, 332, 392},
        {gStdTbl5, 2, 1, 3498}, {gStdTbl7, 4, -27, 78}, {gStdTbl8, 4, -9, 32},
    };
    for (const auto& t : tables) {
        // Stops the test before rows are indexed by r if a table lacks any of its 34 rows.
        ASSERT_EQ(t.rows.size(), 34);
        for (int r = 0; r < 34; ++r) {
            const QStringList f = t.rows[r].split(',');
            EXPECT_EQ(f[0], kKeys[r]);
            // A trailing comma still counts as a field: "芝1200,1099,...,1090," splits into the key
            // plus 11 fields, the last one empty.
            EXPECT_EQ(f.size(), t.fields + 1) << qPrintable(t.rows[r]);
            for (int c = 1; c < f.size(); ++c)
                if (!f[c].isEmpty()) {
                    const int v = asInt(f[c]);
                    EXPECT_TRUE(v >= t.low && v <= t.high) << qPrintable(t.rows[r]);
                }
        }
    }

    // Counts table 1's non-empty cells over all 11 columns. The total must be 140.
    int cells = 0;
    for (int r = 0; r < 34; ++r) {
        const QStringList t1 = gStdTbl1[r].split(',');
        const bool dirt = t1[0].startsWith(u"ダ");
        for (int c = 1; c <= 10; ++c)
            cells += !t1[c].isEmpty();
        // Column 11, the local column, is filled exactly on dirt rows, except ダ1150.
        EXPECT_EQ(!t1[11].isEmpty(), dirt && t1[0] != u"ダ1150") << qPrintable(gStdTbl1[r]);
        cells += !t1[11].isEmpty();
        // Tables 2 and 4 have no local column; tables 5, 7 and 8 are filled exactly for the
        // distances run at a central course.
        EXPECT_TRUE(gStdTbl2[r].endsWith(',') && gStdTbl4[r].endsWith(','));
        // Joining columns 1 to 10 gives an empty string only when every one of them is empty. So
        // central means the row has at least one central course.
        const bool central = !t1.mid(1, 10).join("").isEmpty();
        for (const QStringList* t : {&gStdTbl5, &gStdTbl7, &gStdTbl8})
            for (const QString& f : t->at(r).split(',').mid(1))
                EXPECT_EQ(!f.isEmpty(), central) << qPrintable(t->at(r));
    }
    EXPECT_EQ(cells, 140);
}

TEST_F(StdTimeTest, TablesTwoAndFourFollowTableOne)
{
    // Table 4 holds the row's furlong standard L wherever table 1 has a central course, and
    // table 2 the mean of table 1's time (in tenths) and L; the 芝1000 rows are fixed ones.
    for (int r = 1; r < 34; ++r) {
        // Row 0 (芝1000) is skipped, since its table 2 and 4 values are the fixed ones.
        const QStringList t1 = gStdTbl1[r].split(','), t2 = gStdTbl2[r].split(','), t4 = gStdTbl4[r].split(',');
        for (int c = 1; c <= 10; ++c) {
            // Empty cells must line up across tables 1, 2 and 4 before the mean is checked. The
            // assertion stops the test at the first mismatch.
            ASSERT_EQ(t1[c].isEmpty(), t4[c].isEmpty()) << qPrintable(gStdTbl4[r]);
            ASSERT_EQ(t1[c].isEmpty(), t2[c].isEmpty()) << qPrintable(gStdTbl2[r]);
            if (!t1[c].isEmpty()) {
                EXPECT_EQ(asInt(t2[c]), Rnd_Float((Cnv_Time_Tenths(t1[c]) + asInt(t4[c])) / 2.0L))
                    << qPrintable(gStdTbl2[r]);
            }
        }
    }
}

TEST_F(StdTimeTest, FixedRowsAreKeptByteForByte)
{
    const struct {
        const QStringList& table;
        QString row;
    } rows[] = {
        {gStdTbl1, "芝1200,1099,1104,1093,1093,,1083,1094,1087,1091,1090,"},
        {gStdTbl1, "ダ1000,592,593,594,,,597,596,,,590,608"},
        {gStdTbl1, "ダ1870,,,,,,,,,,,2030"},
        {gStdTbl1, "ダ1900,,,,,,,2004,1598,,,2058"},
        {gStdTbl2, "芝1000,464,464,466,441,,,466,,,460,"},
        {gStdTbl4, "芝1000,,,,332,,,,,,346,"},
        {gStdTbl5, "芝1200,1096,352"},
        {gStdTbl5, "ダ1500,,"},
        {gStdTbl5, "ダ1870,,"},
        {gStdTbl5, "ダ2600,,"},
        {gStdTbl7, "芝1200,-2,5,9,19"},
        {gStdTbl8, "ダ1200,1,0,-3,-2"},
    };
    // contains compares whole rows, so each fixed row must match exactly, trailing commas
    // included.
    for (const auto& r : rows)
        EXPECT_TRUE(r.table.contains(r.row)) << qPrintable(r.row);
    // In tables 7 and 8, the rows without a central course are the key followed by four empty
    // fields.
    for (const QStringList* t : {&gStdTbl7, &gStdTbl8})
        for (const char* key : {"ダ1500", "ダ1870", "ダ2600"})
            EXPECT_TRUE(t->contains(QString::fromUtf8(key) + ",,,,")) << key;
}

TEST_F(StdTimeTest, LookupsTakeTheirColumnAndMissingMarker)
{
    using Lookup = std::function<QString(const QString&, const QString&)>;
    // Wrapping every lookup in one std::function type lets a single case table hold them all.
    // Functions 1, 2, 4 and 5 take the venue code first; 1N, 2N, 7 and 8 take the key first.
    const Lookup t1 = Get_StdTbl1_Val, t1n = Get_StdTbl1_ValN, t2 = Get_StdTbl2_Val, t2n = Get_StdTbl2_ValN,
                 t4 = Get_StdTbl4_Val, t5 = Get_StdTbl5_Val, t7 = Get_StdTbl7_Adj, t8 = Get_StdTbl8_Adj;
    const struct {
        const char* fn;
        Lookup lookup;
        QString a, b; // in the function's own order
        QString expected;
    } cases[] = {
        {"1", t1, "05", "芝1200", "**"}, // 東京 has no 1200 m turf course
        {"1", t1, "06", "芝1200", "1083"},
        {"1", t1, "44", "ダ1860", "2030"}, // read as ダ1870, local column
        {"1", t1, "44", "芝1600", "**"},
        {"1", t1, "00", "ダ1000", "**"},
        {"1", t1, "A4", "ダ1000", "**"},
        {"1", t1, "44", "ダ1000", "608"},
        {"1", t1, "07", "ダ1900", "2004"},
        {"1", t1, "08", "ダ1900", "1598"},
        {"1", t1, "05", "芝1600外", "**"}, // 8 bytes never equal a row's 6
        {"1", t1, "05", "障3000", "**"},
        {"1", t1, "05", "芝1650", "**"},
        {"1N", t1n, "ダ1860", "44", "-150"},
        {"1N", t1n, "ダ1000", "00", "608"},
        {"1N", t1n, "ダ1000", "A4", "608"},
        {"1N", t1n, "ダ1000", "10", "590"},
        {"1N", t1n, "芝1200", "44", "-150"},
        {"1N", t1n, "芝1600外", "05", "-150"},
        {"2", t2, "44", "ダ1200", "-150"},
        {"2", t2, "00", "芝1000", "-150"},
        {"2", t2, "04", "芝1000", "441"},
        {"2", t2, "05", "芝1000", "-150"},
        {"2N", t2n, "芝1000", "01", "464"},
        {"2N", t2n, "ダ1870", "44", "-150"},
        {"4", t4, "04", "芝1000", "332"},
        {"4", t4, "01", "芝1000", "**"},
        {"4", t4, "44", "ダ1200", "**"},
        {"4", t4, "00", "芝1200", "**"},
        {"5", t5, "05", "芝1200", "1096"},
        {"5", t5, "44", "芝1200", "**"},
        {"5", t5, "00", "芝1200", "**"},
        {"5", t5, "05", "ダ1500", "**"},
        {"7", t7, "芝1200", "良", "-2"},
        {"7", t7, "芝1200", "稍", "5"},
        {"7", t7, "芝1200", "重", "9"},
        {"7", t7, "芝1200", "不", "19"},
        {"7", t7, "芝1200", "稍重", "-2"}, // any other going reads 良
        {"7", t7, "ダ1500", "良", "-150"},
        {"7", t7, "障3000", "良", "-150"},
        {"8", t8, "ダ1200", "良", "1"},
        {"8", t8, "ダ1200", "重", "-3"},
        {"8", t8, "ダ2600", "不", "-150"},
    };
    // The missing marker depends on the function: "**" from 1, 4 and 5, and "-150" from 1N, 2, 2N,
    // 7 and 8.
    for (const auto& c : cases)
        EXPECT_EQ(c.lookup(c.a, c.b), c.expected) << c.fn << " " << qPrintable(c.a + " " + c.b);
}

TEST_F(StdTimeTest, RowsAreTrimmedSplitAndValidatedOnce)
{
    // The lookups work on what the tables hold when they are resolved.
    gStdTbl1 = QStringList{"　芝1000,0,-5,abc, 600 ,1.5,", "芝1000,1,1,1,1,1,1,1,1,1,1,"};
    // -100 lies below the lowest valid correction, 1.5 is a fraction and the fourth field is
    // empty, so only 良 yields a value.
    gStdTbl7 = QStringList{"芝1000,-99,-100,1.5,", "ダ1000,,,,"};
    // Must follow the assignments: the lookups read only what this call resolves.
    resolveStdTimeTables();
    const struct {
        QString got, expected;
    } cases[] = {
        {Get_StdTbl1_Val("04", "芝1000"), "600"}, // the first equal row, fields trimmed
        {Get_StdTbl1_Val("01", "芝1000"), "**"},  // 0 is no standard
        {Get_StdTbl1_Val("02", "芝1000"), "**"},  // nor a negative value
        {Get_StdTbl1_Val("03", "芝1000"), "**"},  // nor a text
        {Get_StdTbl1_Val("05", "芝1000"), "**"},  // nor a fraction
        {Get_StdTbl1_Val("06", "芝1000"), "**"},  // the empty last field
        {Get_StdTbl1_Val("07", "芝1000"), "**"},  // beyond the row's fields
        {Get_StdTbl1_ValN("芝1000", "02"), "-150"},
        {Get_StdTbl7_Adj("芝1000", "良"), "-99"}, // the lowest valid correction
        {Get_StdTbl7_Adj("芝1000", "稍"), "-150"},
        {Get_StdTbl7_Adj("芝1000", "重"), "-150"},
        {Get_StdTbl7_Adj("芝1000", "不"), "-150"},
        {Get_StdTbl7_Adj("ダ1000", "良"), "-150"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

} // namespace
