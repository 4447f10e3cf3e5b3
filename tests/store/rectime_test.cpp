/*
 * Checks the record-time layout and store: field positions of the 499-byte line, reading the
 * horse-holder blocks intact, and how RecMasADD files one line per race in its racecourse's file.
 * rcRecord builds a record for a given racecourse, race, category, distance and time on a fixed
 * race day. storeRC parses that record into gRCRec before writing and returns the WriteResult the
 * tests compare.
 */
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

QByteArray rcRecord(const char* jyo, const char* raceNum, const char* infoKubun, const char* kyori, const char* time)
{
    RecordBuilder b(RC_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("RecInfoKubun", infoKubun).set("Year", "2019")
        .set("MonthDay", "1027").set("JyoCD", jyo).set("Kaiji", "04").set("Nichiji", "09").set("RaceNum", raceNum)
        .set("Hondai", QStringLiteral("天皇賞（秋）")).set("SyubetuCD", "14").set("Kyori", kyori).set("TrackCD", "11")
        .set("RecKubun", "1").set("RecTime", time);
    return b.bytes();
}

WriteResult storeRC(const QByteArray& rec)
{
    EXPECT_TRUE(Set_RC_Rec(rec, rec.size(), gRCRec));
    return RecMasADD();
}

TEST(RecordTimeLayout, PositionsOfTheFieldTable)
{
    struct Case {
        const char* name;
        int pos, width;
    } cases[] = {{"RecInfoKubun", 10, 1}, {"Year", 11, 4},       {"RaceNum", 25, 2},      {"Hondai", 31, 60},
                 {"GradeCD", 91, 1},      {"TrackCD", 98, 2},    {"RecKubun", 100, 1},    {"RecTime", 101, 4},
                 {"DirtBabaCD", 107, 1},  {"RecUmaInfo1", 108, 130}, {"RecUmaInfo2", 238, 130}, {"RecUmaInfo3", 368, 130}};
    for (const auto& c : cases) {
        const Field f = RC_Layout().field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.name;
        EXPECT_EQ(f.width, c.width) << c.name;
    }
    EXPECT_EQ(RC_Layout().lineLen(), 499);
    EXPECT_EQ(RC_Layout().fields().size(), 23u);
}

TEST(RecordTimeReaders, HolderBlocksKeepTheirPartsInPlace)
{
    RecordBuilder b(RC_Layout());
    const int holder2 = RC_Layout().field(QStringLiteral("RecUmaInfo2")).pos;
    // Number, a blank name, sign, sex, trainer code: the blank name stays blank in its place.
    b.put(holder2, "2015104321" + QByteArray(36, ' ') + "  101234");
    const QByteArray line = RC_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    const QByteArray h = Get_RC_FieldA(line, "RecUmaInfo2");
    ASSERT_EQ(h.size(), 130);
    EXPECT_EQ(h.left(10), QByteArray("2015104321"));
    EXPECT_EQ(h.mid(46, 2), QByteArray("  "));
    EXPECT_EQ(h.mid(48, 6), QByteArray("101234"));
    // Names near a real field, with no suffix or one outside 1 to 3, give an empty array.
    for (const char* unknown : {"RecUmaInfo", "RecUmaInfo4", "RecUmaInfo0"})
        EXPECT_EQ(Get_RC_FieldA(line, unknown), QByteArray()) << unknown;
    // An empty line gives an empty string.
    EXPECT_EQ(Get_RC_Field(QString(), "RecTime"), QString());
}

class RecordTimeStore : public StoreTest {};

TEST_F(RecordTimeStore, OneLinePerRaceInTheFileOfItsRacecourse)
{
    EXPECT_EQ(storeRC(rcRecord("05", "11", "1", "2000", "1563")), WriteResult::Created);
    EXPECT_EQ(Mk_RC_Path("05"), dataPath("RC/RC05.sdt"));
    EXPECT_EQ(storeRC(rcRecord("05", "10", "1", "1400", "1193")), WriteResult::Appended);
    // A record of the same race in another category or on another course takes over its line.
    EXPECT_EQ(storeRC(rcRecord("05", "11", "2", "1800", "1442")), WriteResult::Replaced);
    // The replacing record keeps its race's first place: the file still holds two lines, and the
    // first now carries category 2, distance 1800 and time 1442.
    const QByteArray file = fileBytes(Mk_RC_Path("05"));
    ASSERT_EQ(file.size(), 2 * 499);
    EXPECT_EQ(Get_RC_FieldA(file.left(499), "RecInfoKubun"), QByteArray("2"));
    EXPECT_EQ(Get_RC_FieldA(file.left(499), "Kyori"), QByteArray("1800"));
    // The text reader gives the same field once the line is converted from Shift-JIS.
    EXPECT_EQ(Get_RC_Field(Cnv_SJIS_Uni(file.left(499)), "RecTime"), QStringLiteral("1442"));

    // Another racecourse gets its own file, holding one 499-byte line.
    EXPECT_EQ(storeRC(rcRecord("09", "11", "1", "2000", "1571")), WriteResult::Created);
    EXPECT_EQ(QFileInfo(dataPath("RC/RC09.sdt")).size(), 499);
    // A racecourse code of "/" is refused.
    EXPECT_EQ(storeRC(rcRecord("/", "11", "1", "2000", "1571")), WriteResult::Refused);
}

} // namespace
