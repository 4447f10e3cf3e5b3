// The breeder and owner lists' rows: period, zero-run and DataKubun filters, texts and sort keys,
// the files each twin reads, the first order and the header sorts.
#include "details/details_fixture.h"

#include "lists/org_list.h"
#include "platform/stringgrid_model.h"

#include <QDir>

namespace org_list_test {

// Counts: wins, then one 2nd and one 3rd when runs, the rest unplaced.
Fields orgFields(OrgListKind k, const char* name, const char* kana, const char* eng, const char* year1,
                 const char* counts1, const char* counts2, const char* kubun = "1")
{
    // Breeder records use the HonRuikei_ field names and owner records the Ruikei_ ones. Set 1
    // carries year1, its counts and the two prize fields; set 2 carries only counts.
    const bool br = k == OrgListKind::Breeder;
    return {{"DataKubun", kubun},
            {"MakeDate", "20240601"},
            {br ? "BreederName" : "BanusiName", name},
            {br ? "BreederNameKana" : "BanusiNameKana", kana},
            {br ? "BreederNameEng" : "BanusiNameEng", eng},
            {br ? "HonRuikei_SetYear1" : "Ruikei_SetYear1", year1},
            {br ? "HonRuikei_ChakuKaisu1" : "Ruikei_ChakuKaisu1", counts1},
            {br ? "HonRuikei_HonSyokinTotal1" : "Ruikei_HonSyokinTotal1", "123456"},
            {br ? "HonRuikei_FukaSyokin1" : "Ruikei_FukaSyokin1", "7890"},
            {br ? "HonRuikei_ChakuKaisu2" : "Ruikei_ChakuKaisu2", counts2}};
}

// Appends the code under the kind's own code field and stores the record through that kind's
// layout. The caller's fields are copied and left unchanged.
void storeOrg(OrgListKind k, const char* code, const Fields& f)
{
    Fields all = f;
    if (k == OrgListKind::Breeder) {
        all.push_back({"BreederCode", code});
        storeRecord(BR_Layout(), Set_BR_Rec, gBRRec, BreMasADD, all);
    } else {
        all.push_back({"BanusiCode", code});
        storeRecord(BN_Layout(), Set_BN_Rec, gBNRec, BnuMasADD, all);
    }
}

constexpr const char* kTen = "000003000002000001000001000000000003"; // 3-2-1 and 4 out of 10
// All six counts are zero, a record with no runs, which the zero-run filter drops.
constexpr const char* kNone = "000000000000000000000000000000000000";

QStringList codes(const QList<QStringList>& rows)
{
    QStringList s;
    for (const QStringList& r : rows)
        s << r[kOlCode];
    return s;
}

class OrgListTest : public StoreTest {};

// Runs the same four records through both kinds: this year's, last year's, one with no runs, and
// one with DataKubun 0 that no case lists.
TEST_F(OrgListTest, FiltersOfBothTwins)
{
    for (OrgListKind k : {OrgListKind::Breeder, OrgListKind::Owner}) {
        const bool br = k == OrgListKind::Breeder;
        // Breeder codes are 8 digits and owner codes 6, so 1 becomes 00000001 or 000001.
        const auto code = [&](int n) { return QByteArray::number(n).rightJustified(br ? 8 : 6, '0'); };
        storeOrg(k, code(1), orgFields(k, "今年", "ｱ", "A", "2024", kTen, kTen));
        storeOrg(k, code(2), orgFields(k, "昨年", "ｲ", "B", "2023", kTen, kTen));
        storeOrg(k, code(3), orgFields(k, "無走", "ｳ", "C", "2024", kNone, kNone));
        storeOrg(k, code(4), orgFields(k, "区分0", "ｴ", "D", "2024", kTen, kTen, "0"));

        struct Case {
            bool hon, r0Del;
            QStringList listed;
        };
        // With hon on, the 2023 record is never listed, even with r0Del off. Without hon the set 2
        // counts are used, so only the no-run record depends on r0Del.
        const Case cases[] = {
            {true, true, {code(1)}},
            {true, false, {code(1), code(3)}},
            {false, true, {code(1), code(2)}},
            {false, false, {code(1), code(2), code(3)}},
        };
        for (const Case& c : cases) {
            QStringList got = codes(Load_OrgList(k, {c.hon, c.r0Del, 2024}));
            // Sorted because only which codes appear is checked, not the load order.
            got.sort();
            EXPECT_EQ(got, c.listed) << br << c.hon << c.r0Del;
        }
    }
}

TEST_F(OrgListTest, RowTextsAndKeys)
{
    QStringList row;
    // Set 1 is kTen and set 2 is empty. With 3 wins, 3+2 top-two finishes and 3+2+1 top-three
    // finishes in 10 runs, the rates are 0.300, 0.500 and 0.600, and the prize per run is 1314 /
    // 10 = 131.4.
    Fields f = orgFields(OrgListKind::Owner, "馬主", "ﾊﾞﾇｼ", "Owner", "2024", kTen, kNone);
    f.push_back({"Fukusyoku", "青，白星"});
    storeOrg(OrgListKind::Owner, "123456", f);
    const QByteArray line = Fnd_BN_Rec(u8("123456"));
    ASSERT_TRUE(Mk_OrgList_Row(OrgListKind::Owner, line, {true, true, 2024}, row));
    // Most values come twice, the shown text followed by its sort key. The half-width kana turn
    // full-width, the record text pads each count to six places, and the last three counts (1+0+3)
    // fold into the unplaced 4.
    const QStringList want = {u8("馬主"),  u8("バヌシ"), u8("Owner"), u8("123456"), u8("青，白星"),
                              u8("     3-     2-     1-     4"),       u8("000003000002000001000004"),
                              QString(), QString(), u8("10"), u8("10"), u8("0.300"), u8("0.300"), u8("0.500"),
                              u8("0.500"), u8("0.600"), u8("0.600"), u8("1314"), u8("1314"), u8("131.4"),
                              u8("131.4"), QString(), QString()};
    EXPECT_EQ(row, want);
    // The whole record without runs: rates "-.---", per run "-.-", their keys "0".
    ASSERT_TRUE(Mk_OrgList_Row(OrgListKind::Owner, line, {false, false, 2024}, row));
    EXPECT_EQ((QStringList{row[9], row[11], row[12], row[15], row[16], row[19], row[20]}),
              (QStringList{u8("0"), u8("-.---"), u8("0"), u8("-.---"), u8("0"), u8("-.-"), u8("0")}));
}

TEST_F(OrgListTest, EachTwinReadsItsOwnFilesOnly)
{
    storeOrg(OrgListKind::Breeder, "00000001", orgFields(OrgListKind::Breeder, "生産", "ｱ", "A", "2024", kTen, kTen));
    storeOrg(OrgListKind::Owner, "000001", orgFields(OrgListKind::Owner, "馬主", "ｱ", "A", "2024", kTen, kTen));
    // A copy of each file under the other extension is not read.
    const QString br = Mk_BR_Path(u8("00000001")), bn = Mk_BN_Path(u8("000001"));
    // The breeder copy drops the path's last character and the owner copy adds an n. Each load
    // still counts exactly one row.
    ASSERT_TRUE(QFile::copy(br, br.chopped(1)));
    ASSERT_TRUE(QFile::copy(bn, bn + u8("n")));
    EXPECT_EQ(Load_OrgList(OrgListKind::Breeder, {true, true, 2024}).size(), 1);
    EXPECT_EQ(Load_OrgList(OrgListKind::Owner, {true, true, 2024}).size(), 1);
}

TEST_F(OrgListTest, CaptionsAndHeaders)
{
    EXPECT_EQ(OrgList_Caption(OrgListKind::Breeder, true, 2024), u8("生産者一覧 - 本年成績(2024年)"));
    EXPECT_EQ(OrgList_Caption(OrgListKind::Owner, false, 2024), u8("馬主一覧 - 通算成績"));
    EXPECT_EQ(OrgList_Headers(OrgListKind::Breeder)[0], u8("生産者名"));
    EXPECT_EQ(OrgList_Headers(OrgListKind::Owner)[0], u8("馬主名"));
    EXPECT_EQ(OrgList_Headers(OrgListKind::Owner)[17], u8("賞金(万)"));
}

// Needs no store: three hand-made rows, chosen so that each sort orders them differently and the
// kana tie must fall to the English name.
TEST(OrgListSort, FirstOrderAndHeaderSorts)
{
    struct Org {
        const char *name, *kana, *eng, *code, *record, *recordKey, *runs, *winKey, *prize;
    };
    const Org orgs[] = {
        {"B", "イ", "Zed", "1", "     1-     0-     0-     1", "000001000000000000000001", "2", "0.500", "30"},
        {"A", "イ", "Abe", "2", "     2-     0-     0-     0", "000002000000000000000000", "2", "1.000", "100"},
        {"C", "ア", "Kay", "3", "     1-     1-     0-    10", "000001000001000000000010", "12", "0.083", "5"},
    };
    StringGridModel g;
    g.setColCount(kOlColCount);
    g.setFixedRows(1);
    QList<QStringList> full;
    for (const Org& o : orgs) {
        QStringList r(kOlColCount);
        r[kOlName] = u8(o.name);
        r[kOlKana] = u8(o.kana);
        r[kOlEng] = u8(o.eng);
        r[kOlCode] = u8(o.code);
        r[kOlRecord] = u8(o.record);
        r[kOlRecordKey] = u8(o.recordKey);
        r[kOlRuns] = r[kOlRuns + 1] = u8(o.runs);
        // Column 12 holds the key of the win-rate column 11, and column 11 sorts by that key
        // rather than by its text.
        r[12] = u8(o.winKey);
        r[kOlPrize] = r[kOlPrize + 1] = u8(o.prize);
        full << r;
    }
    // Codes of the data rows, skipping the fixed header row 0.
    const auto order = [&] {
        QStringList s;
        for (int r = 1; r < g.RowCount(); ++r)
            s << g.Cells(kOlCode, r);
        return s.join(u',');
    };
    // Fills the rows from row 1 and applies the first order, record key descending. 000002… (code
    // 2) comes first, then 000001000001… (3), then 000001000000… (1).
    GridSort s = Set_OrgList_Grid(g, full);
    EXPECT_EQ(s, (GridSort{kOlRecord, false}));
    EXPECT_EQ(order(), u8("2,3,1")); // most wins first, then most 2nds

    struct Step {
        int col;
        GridSort state;
        const char* order;
    };
    const Step steps[] = {
        {kOlName, {kOlName, true}, "3,2,1"},    // kana, ties by English name
        {kOlName, {kOlName, false}, "1,2,3"},   // a second click flips
        {kOlRuns, {kOlRuns, false}, "3,1,2"},   // numbers, descending first (12 before 2)
        {11, {11, false}, "2,1,3"},             // the win rate by its key
        {kOlPrize, {kOlPrize, false}, "2,1,3"},
        {kOlPrize, {kOlPrize, true}, "3,1,2"},
        {kOlRecord, {kOlRecord, false}, "2,3,1"},
    };
    // Each click receives the previous state. The same column flips it; a new column starts
    // ascending for the name and descending for numbers.
    for (const Step& st : steps) {
        s = Srt_OrgList_Header(g, s, st.col);
        EXPECT_EQ(s, st.state) << st.col;
        EXPECT_EQ(order(), QString::fromLatin1(st.order)) << st.col;
    }
    // No row: two rows, the data row empty.
    Set_OrgList_Grid(g, {});
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(0, 1), QString());
}

} // namespace org_list_test
