/*
 * Tests that storing a runner record through storeSE also writes a derived line into the day file
 * Mk_SD_Path names. That line combines the runner's fields, the race's fields from a stored RA
 * record and the pedigree from a stored UM record. The tests first check field positions in both
 * layouts, then the line's contents. They also check that the pedigree stays blank until a UM
 * record exists, which records give no line, and that the older 197-byte layout is written when
 * the old flag is passed.
 */
#include "runner_records.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace testrec;

// The old layout's Ketto3InfoHansyokuNum fields are 8 wide instead of 10, so each later field
// moves back 2 bytes per ancestor. Bamei1 moves from 118 to 116, and Bamei5 from 164 to 160, which
// is 4 bytes in all; that is why the lines are 201 and 197 long.
TEST(SireResultLayout, PositionsOfBothLayouts)
{
    const Layout& l = SD_Layout();
    const Layout& o = SD_OldLayout();
    expectFieldsAt({
        {l, "KettoNum", 16, 10},                 {o, "KettoNum", 16, 10},
        {l, "KakuteiJyuni", 63, 2},              {o, "KakuteiJyuni", 63, 2},
        {l, "TrackCD", 81, 2},                   {o, "TrackCD", 81, 2},
        {l, "Ryakusyo6", 96, 12},                {o, "Ryakusyo6", 96, 12},
        {l, "Ketto3InfoHansyokuNum1", 108, 10},  {o, "Ketto3InfoHansyokuNum1", 108, 8},
        {l, "Ketto3InfoBamei1", 118, 36},        {o, "Ketto3InfoBamei1", 116, 36},
        {l, "Ketto3InfoHansyokuNum5", 154, 10},  {o, "Ketto3InfoHansyokuNum5", 152, 8},
        {l, "Ketto3InfoBamei5", 164, 36},        {o, "Ketto3InfoBamei5", 160, 36},
    });
    EXPECT_EQ(SD_Layout().fields().size(), 23u);
    EXPECT_EQ(SD_Layout().lineLen(), 201);
    EXPECT_EQ(SD_OldLayout().lineLen(), 197);
}

class SireResults : public StoreTest {
protected:
    // Reads the whole day file for 2024-11-03 at the given code, so a test can check both the line
    // count and the contents.
    QByteArray sdLine(const char* jyo = "05") const
    {
        return fileBytes(Mk_SD_Path("2024", "1103", QLatin1String(jyo)));
    }
};

TEST_F(SireResults, LineHoldsTheRunnerTheRaceAndSireAndDamsSire)
{
    EXPECT_EQ(Mk_SD_Path("2024", "1103", "05"), dataPath("SD/2024/11/SD2024110305.sdtn"));
    EXPECT_EQ(Mk_SD_Path_old("2024", "1103", "05"), dataPath("SD/2024/11/SD2024110305.sdt"));
    storeRA(raRecord("05", "11"));
    storeUM(umRecord(kHorse));
    RecordBuilder b = seRecord("05");
    // The SE file ends up with "96" for this runner, while the derived line keeps the delivered "
    // 0", left-trimmed and padded to width 2 as "0 ".
    b.set("IJyoCD", "1").set("KakuteiJyuni", " 0");
    storeSE(b);
    EXPECT_EQ(Get_SE_FieldA(Fnd_SE_Rec("2024", "1103", "05", "11", kHorse), "KakuteiJyuni"), QByteArray("96"));

    const QByteArray line = sdLine();
    ASSERT_EQ(line.size(), 201);
    EXPECT_TRUE(line.endsWith("\r\n"));
    EXPECT_EQ(line.left(25), QByteArray("7202411030511032021105678"));
    EXPECT_EQ(Get_SD_FieldA(line, "IJyoCD"), QByteArray("1"));
    EXPECT_EQ(Get_SD_FieldA(line, "KakuteiJyuni"), QByteArray("0 ")); // as delivered, not "96"
    EXPECT_EQ(Get_SD_FieldA(line, "Honsyokin"), QByteArray("4000    "));
    // Fields are 1-based, so TrackCD at 81 starts at byte offset 80; the expectation checks it and
    // the fields right after it in one 15-byte slice.
    EXPECT_EQ(line.mid(80, 15), QByteArray("11" "1600" "13" "005" "A" "N02"));
    // The Unicode reader takes the line after conversion, so the name is compared as text rather
    // than as Shift_JIS bytes.
    EXPECT_EQ(Get_SD_Field(Cnv_SJIS_Uni(line), "Ryakusyo6").trimmed(), QStringLiteral("天皇賞"));
    EXPECT_EQ(Get_SD_FieldA(line, "Ketto3InfoHansyokuNum1"), QByteArray("1100000001"));
    EXPECT_EQ(Get_SD_FieldA(line, "Ketto3InfoHansyokuNum5"), QByteArray("1100000005"));
    EXPECT_EQ(Get_SD_Field(Cnv_SJIS_Uni(line), "Ketto3InfoBamei1").trimmed(), QStringLiteral("祖先1"));
    EXPECT_EQ(Get_SD_Field(Cnv_SJIS_Uni(line), "Ketto3InfoBamei5").trimmed(), QStringLiteral("祖先5"));
}

TEST_F(SireResults, WithoutHorseMasterThePedigreeIsBlankUntilALaterRecord)
{
    storeSE(seRecord("05"));
    // Offsets 107 to 198 cover both pedigree pairs (positions 108 to 199): all 92 bytes stay blank
    // while no UM record is stored.
    EXPECT_EQ(sdLine().mid(107, 92), QByteArray(92, ' '));
    storeUM(umRecord(kHorse));
    // The line size staying 201 shows that the derived line for the same runner was replaced
    // rather than appended.
    storeSE(seRecord("05", "11", kHorse, "20241001")); // older: runner line kept, sire line replaced
    const QByteArray line = sdLine();
    ASSERT_EQ(line.size(), 201);
    EXPECT_EQ(Get_SD_FieldA(line, "Ketto3InfoHansyokuNum5"), QByteArray("1100000005"));
}

TEST_F(SireResults, OnlyFinalResultsAtJraRacecourses)
{
    // None of these codes, and no record with DataKubun 1, produces a derived line, so the folder
    // stays empty; the four records leave three SE files.
    for (const char* jyo : {"30", "A4", "00"})
        storeSE(seRecord(jyo));
    RecordBuilder entries = seRecord("05");
    entries.set("DataKubun", "1");
    storeSE(entries);
    EXPECT_TRUE(QDir(dataPath("SD")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_EQ(QDir(dataPath("SE/2024/11")).entryList(QDir::Files).size(), 3);

    RecordBuilder other = seRecord("05", "11", "2021105601");
    storeSE(seRecord("05"));
    storeSE(other);
    storeSE(seRecord("05"));
    // Storing kHorse twice keeps one line, and the other horse adds a second: two lines of 201
    // bytes.
    EXPECT_EQ(sdLine().size(), 2 * 201);
}

TEST_F(SireResults, OlderLayoutThroughTheConversionWriter)
{
    storeUM(umRecord(kHorse, true));
    // With the old flag the 197-byte file is written and the new-layout file is not.
    storeSE(seRecord("05"), true);
    const QByteArray line = fileBytes(Mk_SD_Path_old("2024", "1103", "05"));
    ASSERT_EQ(line.size(), 197);
    EXPECT_FALSE(QFileInfo::exists(Mk_SD_Path("2024", "1103", "05")));
    // The old layout holds eight digits where the new one holds ten.
    EXPECT_EQ(Get_SD_Field_old(line, "Ketto3InfoHansyokuNum1"), QByteArray("00000001"));
    EXPECT_EQ(line.mid(159, 36), Get_SD_Field_old(line, "Ketto3InfoBamei5"));
    EXPECT_EQ(Cnv_SJIS_Uni(Get_SD_Field_old(line, "Ketto3InfoBamei5")).trimmed(), QStringLiteral("祖先5"));
    EXPECT_EQ(line.right(2), QByteArray("\r\n"));
}

} // namespace
