/*
 * Tests the readers and the store for two per-race record kinds whose runner entries repeat in a
 * block: DM entries of 15 bytes and TM entries of 6. Records are built with RecordBuilder, copied
 * into the global buffers by Set_DM_Rec or Set_TM_Rec, and written by TimeDmADD or CompDmADD. They
 * are then found again by race key and read by field name, where an index picks one entry of the
 * block.
 */
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

// The defaults name one race; each test replaces only the leading members it needs, and Kaiji only
// where a different meeting is wanted.
struct MiningRace {
    const char* monthDay = "1103";
    const char* jyo = "05";
    const char* raceNum = "11";
    const char* kaiji = "05";
};

// A DM record with `runners` filled entries: horse number, time 1:34.56 + i, error ranges.
QByteArray dmRecord(const MiningRace& r, const char* makeDate, const char* makeHM, int runners)
{
    RecordBuilder b(DM_Layout());
    b.set("DataKubun", "2").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", r.monthDay)
        .set("JyoCD", r.jyo).set("Kaiji", r.kaiji).set("Nichiji", "02").set("RaceNum", r.raceNum).set("MakeHM", makeHM);
    // Each DMInfo entry is a two-digit horse number, five time digits and eight error digits, 15
    // bytes in all. The last argument of set fills the i-th entry, and the entries past runners
    // stay blank.
    for (int i = 0; i < runners; ++i)
        b.set("DMInfo", QByteArray::number(i + 1).rightJustified(2, '0') + QByteArray::number(13456 + i) + "00120034", i);
    return b.bytes();
}

QByteArray tmRecord(const MiningRace& r, int runners)
{
    RecordBuilder b(TM_Layout());
    b.set("DataKubun", "2").set("MakeDate", "20241103").set("Year", "2024").set("MonthDay", r.monthDay)
        .set("JyoCD", r.jyo).set("Kaiji", r.kaiji).set("Nichiji", "02").set("RaceNum", r.raceNum).set("MakeHM", "0930");
    // Each TMInfo entry is the two-digit horse number and four digits counting up from 0500, 6
    // bytes in all.
    for (int i = 0; i < runners; ++i)
        b.set("TMInfo", QByteArray::number(i + 1).rightJustified(2, '0') + QByteArray::number(500 + i).rightJustified(4, '0'), i);
    return b.bytes();
}

WriteResult storeDM(const QByteArray& rec)
{
    EXPECT_TRUE(Set_DM_Rec(rec, rec.size(), gDMRec));
    return TimeDmADD();
}

WriteResult storeTM(const QByteArray& rec)
{
    EXPECT_TRUE(Set_TM_Rec(rec, rec.size(), gTMRec));
    return CompDmADD();
}

TEST(MiningReaders, EntriesByIndexAndTheWholeBlock)
{
    const QByteArray dmRec = dmRecord({}, "20241103", "0930", 16);
    // chopped(2) drops the two bytes the built line ends with. The 299 bytes left are the block
    // start at 29 plus 18 entries of 15.
    const QByteArray dm = DM_Layout().buildLine(dmRec.constData(), dmRec.size()).chopped(2);
    ASSERT_EQ(dm.size(), 299);
    const QByteArray tmRec = tmRecord({}, 18);
    const QByteArray tm = TM_Layout().buildLine(tmRec.constData(), tmRec.size());
    // This line keeps its two end bytes: 29 + 18 × 6 + 2 = 139.
    ASSERT_EQ(tm.size(), 139);

    struct Case {
        const QByteArray& line;
        QByteArray (*read)(const QByteArray&, const QString&, int);
        const char* name;
        int index;
        QByteArray expected;
    } cases[] = {
        {dm, Get_DM_FieldA, "DMInfo", 0, dm.mid(29, 15)},
        {dm, Get_DM_FieldA, "DMInfo", 0, "011345600120034"},
        {dm, Get_DM_FieldA, "DMInfo", 15, "161347100120034"},
        {dm, Get_DM_FieldA, "DMInfo", 17, QByteArray(15, ' ')}, // a blank entry
        {dm, Get_DM_FieldA, "DMInfo", 18, ""},                  // outside the block
        {dm, Get_DM_FieldA, "DMInfo", -1, ""},
        {dm, Get_DM_FieldA, "DMInfo_all", 0, dm.mid(29, 16 * 15)}, // without the blank tail
        {dm, Get_DM_FieldA, "MakeHM", 5, "0930"},                // other names ignore the index
        {dm, Get_DM_FieldA, "Year", 0, "2024"},
        {dm, Get_DM_FieldA, "TMInfo", 0, ""},
        {tm, Get_TM_FieldA, "TMInfo", 3, tm.mid(47, 6)},
        {tm, Get_TM_FieldA, "TMInfo", 3, "040503"},
        {tm, Get_TM_FieldA, "TMInfo", 17, "180517"},
        {tm, Get_TM_FieldA, "TMInfo_all", 0, tm.mid(29, 108)},
        {tm, Get_TM_FieldA, "DMInfo", 0, ""},
    };
    // Index 17 is a blank entry and 18 lies past the 18-entry block. "_all" gives the block up to
    // its last filled entry, and a name the layout lacks gives an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.line, QString::fromLatin1(c.name), c.index), c.expected) << c.name << " " << c.index;
    // The text reader takes the same arguments; index 1 is the second runner, horse 02 with time
    // 13457.
    EXPECT_EQ(Get_DM_Field(Cnv_SJIS_Uni(dm), "DMInfo", 1), QStringLiteral("021345700120034"));
    EXPECT_EQ(Get_TM_Field(QString(), "TMInfo_all", 0), QString());
}

class MiningStore : public StoreTest {};

TEST_F(MiningStore, EveryLaterRecordReplacesTheRace)
{
    // Both races fall in November 2024, so the second record is appended to the same month file.
    EXPECT_EQ(storeDM(dmRecord({}, "20241103", "0930", 16)), WriteResult::Created);
    EXPECT_EQ(storeDM(dmRecord({"1110", "08", "01"}, "20241110", "0930", 12)), WriteResult::Appended);
    const QString path = Mk_DM_Path("2024", "1103");
    EXPECT_EQ(path, dataPath("DM/2024/DM202411.sdt"));
    const QByteArray before = fileBytes(path);

    // Older, made at another time, in another meeting: still the same race.
    EXPECT_EQ(storeDM(dmRecord({"1103", "05", "11", "06"}, "20241101", "1200", 3)), WriteResult::Replaced);
    // The race key is year, day, racecourse and race number. A different Kaiji, an earlier
    // MakeDate and fewer runners still replace the first 301-byte line in place, and the second
    // line stays as it was.
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), 2 * 301);
    EXPECT_EQ(after.mid(301), before.mid(301));
    const QByteArray line = Fnd_DM_Rec("2024", "1103", "05", "11");
    EXPECT_EQ(Get_DM_FieldA(line, "MakeHM", 0), QByteArray("1200"));
    EXPECT_EQ(Get_DM_FieldA(line, "DMInfo_all", 0).size(), 3 * 15);

    EXPECT_EQ(storeTM(tmRecord({}, 18)), WriteResult::Created);
    EXPECT_EQ(Mk_TM_Path("2024", "1103"), dataPath("TM/2024/TM202411.sdt"));
    // TM records go to a file of their own, so the DM file is unchanged.
    EXPECT_EQ(fileBytes(path), after);
    EXPECT_EQ(Get_TM_FieldA(Fnd_TM_Rec("2024", "1103", "05", "11"), "TMInfo", 0), QByteArray("010500"));
    EXPECT_TRUE(Fnd_TM_Rec("2024", "1103", "05", "12").isEmpty());
    EXPECT_TRUE(Fnd_DM_Rec("2024", "1203", "05", "11").isEmpty());
}

TEST_F(MiningStore, NewKeyIsTakenFromTheStoredForm)
{
    // Race number "1" here and " 1" below are the same race once aligned. The second record
    // replaces the first, and the file keeps a single 139-byte line.
    storeTM(tmRecord({"1103", "05", "1"}, 18));
    // The same race with its number delivered right-aligned: stored left-aligned, it is the same race.
    EXPECT_EQ(storeTM(tmRecord({"1103", "05", " 1"}, 2)), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(Mk_TM_Path("2024", "1103")).size(), 139);
}

} // namespace
