/*
 * Checks WIN5 records, whose one line holds repeated blocks for races, valid-vote counts and
 * payouts. The tests cover reading a field by index or by a winning combination, and storing one
 * line per day in a year file. wfRecord fills five races, five counts and three payouts. storeWF
 * parses into gWFRec and then hands WinFivADD the year and month-day cut from the raw bytes, so
 * the parse must come first.
 */
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

QByteArray wfRecord(const char* monthDay, const char* dataKubun, const char* year = "2024")
{
    RecordBuilder b(WF_Layout());
    b.set("DataKubun", dataKubun).set("MakeDate", "20241103").set("Year", year).set("MonthDay", monthDay)
        .set("COShoki", "000000012345678").set("Hatsubai_Hyo", "00001234567");
    const char* races[] = {"05040211", "08040211", "05040210", "08040212", "06030211"};
    for (int i = 0; i < 5; ++i)
        b.set("RaceInfo", races[i], i).set("YukoHyoInfo", QByteArray::number(1000 - i).rightJustified(11, '0'), i);
    // Each payout starts with its combination of five two-digit numbers, which serves as the
    // lookup key.
    b.set("PayInfo", "01020304050012345670000000001", 0).set("PayInfo", "06070809100005000000000000003", 1)
        .set("PayInfo", "11121314150001000000000000010", 2);
    return b.bytes();
}

WriteResult storeWF(const QByteArray& rec)
{
    EXPECT_TRUE(Set_WF_Rec(rec, rec.size(), gWFRec));
    // The year sits at byte 11 and the month-day at 15, since layout positions 10 and 14 count
    // after the two-byte record type.
    return WinFivADD(QString::fromLatin1(rec.mid(11, 4)), QString::fromLatin1(rec.mid(15, 4)));
}

TEST(Win5Layout, PositionsOfTheFieldTable)
{
    const Layout& l = WF_Layout();
    // The line length includes CR LF, which buildLine appends and the readers test chops off.
    EXPECT_EQ(l.lineLen(), 7213);
    struct Case {
        const char* name;
        int index, pos, width;
    } cases[] = {
        {"MonthDay", 0, 14, 4},      {"reserved1", 0, 18, 2},     {"RaceInfo", 0, 20, 8},
        {"RaceInfo", 4, 52, 8},      {"reserved2", 0, 60, 6},     {"Hatsubai_Hyo", 0, 66, 11},
        {"YukoHyoInfo", 0, 77, 11},  {"YukoHyoInfo", 4, 121, 11}, {"TekichunashiFlag", 0, 134, 1},
        {"COShoki", 0, 135, 15},     {"COZanDaka", 0, 150, 15},   {"PayInfo", 0, 165, 29},
        {"PayInfo", 242, 7183, 29},
    };
    for (const auto& c : cases) {
        const Field f = l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.posAt(c.index), c.pos) << c.name << " " << c.index;
        EXPECT_EQ(f.width, c.width) << c.name;
    }
}

// An index outside a block gives an empty result, and unfilled payout slots are 29 blanks. A key
// is used only for PayInfo, where it overrides the index. A key that matches nothing or is not ten
// characters gives an empty result, as do unknown names and an empty line.
TEST(Win5Readers, EntriesByIndexOrByCombination)
{
    const QByteArray rec = wfRecord("1103", "7");
    const QByteArray line = WF_Layout().buildLine(rec.constData(), rec.size()).chopped(2);
    struct Case {
        const char* name;
        int index;
        const char* key;
        QByteArray expected;
    } cases[] = {
        {"RaceInfo", 0, "", "05040211"},
        {"RaceInfo", 4, "", "06030211"},
        {"RaceInfo", 5, "", ""}, // outside the block
        {"RaceInfo", -1, "", ""},
        {"RaceInfo", 1, "0102030405", "08040211"}, // the key serves PayInfo only
        {"YukoHyoInfo", 2, "", "00000000998"},
        {"PayInfo", 0, "", "01020304050012345670000000001"},
        {"PayInfo", 3, "", QByteArray(29, ' ')},
        {"PayInfo", 242, "", QByteArray(29, ' ')},
        {"PayInfo", 243, "", ""},
        {"PayInfo", 0, "1112131415", "11121314150001000000000000010"}, // the key wins over the index
        {"PayInfo", 2, "0102030405", "01020304050012345670000000001"},
        {"PayInfo", 0, "0102030406", ""}, // no such combination, whatever the index
        {"PayInfo", 0, "010203040", ""},
        {"COShoki", 7, "0102030405", "000000012345678"},
        {"Nothing", 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_WF_FieldA(line, c.name, c.index, c.key), c.expected) << c.name << " " << c.index << " " << c.key;
    EXPECT_EQ(Get_WF_Field(Cnv_SJIS_Uni(line), "PayInfo", 0, "0607080910"), QStringLiteral("06070809100005000000000000003"));
    EXPECT_EQ(Get_WF_Field(QString(), "COShoki", 0, ""), QString());
}

class Win5Store : public StoreTest {};

TEST_F(Win5Store, OneLinePerDayInAYearFile)
{
    // A second day in the same year is appended to that year's file.
    EXPECT_EQ(storeWF(wfRecord("1103", "1")), WriteResult::Created);
    EXPECT_EQ(storeWF(wfRecord("1110", "7")), WriteResult::Appended);
    const QString path = Mk_WF_Path("2024");
    EXPECT_EQ(path, dataPath("WF/WF2024.sdt"));
    const QByteArray before = fileBytes(path);

    QByteArray later = wfRecord("1103", "2");
    // COShoki is at position 135, byte index 136 of the raw record. This later record of the same
    // day replaces the first line in place and leaves the second line byte for byte.
    later.replace(2 + 134, 15, "000000000000001");
    EXPECT_EQ(storeWF(later), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), 2 * 7213);
    EXPECT_EQ(after.mid(7213), before.mid(7213));
    EXPECT_EQ(Get_WF_FieldA(Fnd_WF_Rec("2024", "1103"), "COShoki", 0, ""), QByteArray("000000000000001"));
    EXPECT_EQ(Get_WF_FieldA(Fnd_WF_Rec("2024", "1103"), "DataKubun", 0, ""), QByteArray("2"));

    // A new year starts its own file.
    EXPECT_EQ(storeWF(wfRecord("0105", "7", "2025")), WriteResult::Created);
    EXPECT_TRUE(QFileInfo::exists(dataPath("WF/WF2025.sdt")));
    // A lookup gives an empty result both for a missing day and for a year with no file.
    EXPECT_TRUE(Fnd_WF_Rec("2024", "1117").isEmpty()); // the year file exists, the day does not
    EXPECT_TRUE(Fnd_WF_Rec("2023", "1103").isEmpty());
    EXPECT_FALSE(Fnd_WF_Rec("2025", "0105").isEmpty());
}

} // namespace
