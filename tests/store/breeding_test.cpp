/*
 * Checks the current and older HN and SK layouts, where each record's file goes, and finding a
 * stored HN record by its full number. It also checks listing HN numbers and sires by English
 * name. Records are built field by field, parsed into global buffers and added. Current records go
 * to .sdtn files and older ones to .sdt files in the same folders.
 */
#include "store/glb_dclr.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

TEST(BreedingLayout, BothLayoutsOfBreedingHorsesAndOffspring)
{
    // Current breeding numbers are ten bytes and older ones eight. In SK the fourteen numbered
    // fields follow one another, so the fifth starts at 65 + 4 × 10 = 105 in the current layout
    // and at 63 + 4 × 8 = 95 in the older one.
    expectFieldsAt({
        {HN_Layout(), "HansyokuNum", 10, 10}, {HN_Layout_old(), "HansyokuNum", 10, 8},
        {HN_Layout(), "KettoNum", 28, 10}, {HN_Layout_old(), "KettoNum", 26, 10},
        {HN_Layout(), "BameiEng", 115, 80}, {HN_Layout_old(), "BameiEng", 113, 80},
        {HN_Layout(), "SanchiName", 208, 20}, {HN_Layout_old(), "SanchiName", 206, 20},
        {HN_Layout(), "HansyokuFNum", 228, 10}, {HN_Layout_old(), "HansyokuFNum", 226, 8},
        {HN_Layout(), "HansyokuMNum", 238, 10}, {HN_Layout_old(), "HansyokuMNum", 234, 8},
        {SK_Layout(), "BirthDate", 20, 8}, {SK_Layout_old(), "BirthDate", 20, 8},
        {SK_Layout(), "BreederCode", 37, 8}, {SK_Layout_old(), "BreederCode", 37, 6},
        {SK_Layout(), "SanchiName", 45, 20}, {SK_Layout_old(), "SanchiName", 43, 20},
        {SK_Layout(), "HansyokuNum1", 65, 10}, {SK_Layout_old(), "HansyokuNum1", 63, 8},
        {SK_Layout(), "HansyokuNum5", 105, 10}, {SK_Layout_old(), "HansyokuNum5", 95, 8},
        {SK_Layout(), "HansyokuNum14", 195, 10}, {SK_Layout_old(), "HansyokuNum14", 167, 8},
    });
    EXPECT_EQ(HN_Layout().fields().size(), 18u);
    EXPECT_EQ(HN_Layout_old().fields().size(), 18u);
    EXPECT_EQ(SK_Layout().fields().size(), 25u);
    EXPECT_EQ(SK_Layout_old().fields().size(), 25u);
    // Only the numbered names 1 to 14 exist; 0, 15 and the bare name are not fields.
    for (const char* name : {"HansyokuNum15", "HansyokuNum0", "HansyokuNum"})
        EXPECT_FALSE(SK_Layout().field(QString::fromLatin1(name)).valid()) << name;
}

QByteArray hnRecord(const Layout& l, const char* num, const char* nameEng, const char* sire = "")
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", "20241101").set("HansyokuNum", num).set("KettoNum", "2015104961")
        .set("BameiEng", nameEng).set("HansyokuFNum", sire);
    return b.bytes();
}

WriteResult storeHN(const QByteArray& rec)
{
    EXPECT_TRUE(Set_HN_Rec(rec, rec.size(), gHNRec));
    return HanMasADD();
}

WriteResult storeHNOld(const QByteArray& rec)
{
    EXPECT_TRUE(Set_HN_Rec_old(rec, rec.size(), gHNOldRec));
    return HanMasADD_old();
}

QByteArray skRecord(const Layout& l, const char* ketto, const char* sire)
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", "20241101").set("KettoNum", ketto).set("BirthDate", "20210301")
        .set("HansyokuNum1", sire).set("HansyokuNum5", "55555555");
    return b.bytes();
}

class BreedingStore : public StoreTest {};

TEST_F(BreedingStore, PathsOfBothLayouts)
{
    // The HN folder is the first two digits and the file the first seven of a ten-digit number, or
    // the first five of an older eight-digit one. SK folders are the first four digits of
    // KettoNum, and SK files its first seven.
    EXPECT_EQ(Mk_HN_Path("1234567890"), dataPath("HN/12/HN1234567.sdtn"));
    EXPECT_EQ(Mk_HN_Path_old("12345678"), dataPath("HN/12/HN12345.sdt"));
    EXPECT_EQ(Mk_SK_Path("2021104321"), dataPath("SK/2021/SK2021104.sdtn"));
    EXPECT_EQ(Mk_SK_Path_old("2021104321"), dataPath("SK/2021/SK2021104.sdt"));
    EXPECT_EQ(Mk_HN_Path("123"), dataPath("HN/12/HN123.sdtn")); // a short number gives short names
    for (const char* bad : {"", "12/4567890", "..34567890", "12 4567890"})
        EXPECT_TRUE(Mk_HN_Path(bad).isEmpty()) << bad;

    EXPECT_EQ(storeHN(hnRecord(HN_Layout(), "1234567890", "Deep Impact")), WriteResult::Created);
    EXPECT_EQ(storeHNOld(hnRecord(HN_Layout_old(), "12345678", "Deep Impact")), WriteResult::Created);
    // Each file holds one line here, so these sizes are the line lengths: 249 and 243 bytes for
    // HN, 206 and 176 for SK.
    EXPECT_EQ(QFileInfo(dataPath("HN/12/HN1234567.sdtn")).size(), 249);
    EXPECT_EQ(QFileInfo(dataPath("HN/12/HN12345.sdt")).size(), 243);

    QByteArray rec = skRecord(SK_Layout(), "2021104321", "1234567890");
    ASSERT_TRUE(Set_SK_Rec(rec, rec.size(), gSKRec));
    EXPECT_EQ(SanMasADD(), WriteResult::Created);
    rec = skRecord(SK_Layout_old(), "2021104321", "12345678");
    ASSERT_TRUE(Set_SK_Rec_old(rec, rec.size(), gSKOldRec));
    EXPECT_EQ(SanMasADD_old(), WriteResult::Created);
    EXPECT_EQ(QFileInfo(dataPath("SK/2021/SK2021104.sdtn")).size(), 206);
    const QByteArray old = fileBytes(dataPath("SK/2021/SK2021104.sdt"));
    ASSERT_EQ(old.size(), 176);
    EXPECT_EQ(Get_SK_Field_old(old, "HansyokuNum1"), QByteArray("12345678"));
    EXPECT_EQ(Get_SK_Field_old(old, "HansyokuNum5"), QByteArray("55555555"));

    const QByteArray cur = Fnd_SK_Rec("2021104321");
    EXPECT_EQ(Get_SK_FieldA(cur, "HansyokuNum1"), QByteArray("1234567890"));
    // The converted field keeps the padding of its ten-byte width after the eight digits that were
    // set.
    EXPECT_EQ(Get_SK_Field(Cnv_SJIS_Uni(cur), "HansyokuNum5"), QStringLiteral("55555555  "));
    // An unknown field name yields an empty array rather than any bytes of the record.
    EXPECT_EQ(Get_SK_FieldA(cur, "HansyokuNum15"), QByteArray());
    EXPECT_EQ(Get_SK_FieldA(cur, "BirthDate"), QByteArray("20210301"));
}

TEST_F(BreedingStore, NumbersShareAFileUpToTheirLastThreeDigits)
{
    EXPECT_EQ(storeHN(hnRecord(HN_Layout(), "1234567001", "A")), WriteResult::Created);
    EXPECT_EQ(storeHN(hnRecord(HN_Layout(), "1234567999", "B")), WriteResult::Appended);
    EXPECT_EQ(storeHN(hnRecord(HN_Layout(), "1234568001", "C")), WriteResult::Created);
    // 1234567001 and 1234567999 land in HN1234567, 1234568001 starts a new file, and a repeated
    // number replaces its own line.
    EXPECT_EQ(storeHN(hnRecord(HN_Layout(), "1234567001", "A2")), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(dataPath("HN/12/HN1234567.sdtn")).size(), 2 * 249);
    EXPECT_EQ(QFileInfo(dataPath("HN/12/HN1234568.sdtn")).size(), 249);
    EXPECT_EQ(Get_HN_FieldA(Fnd_HN_Rec("1234567001"), "BameiEng").trimmed(), QByteArray("A2"));
    EXPECT_EQ(Get_HN_Field(Cnv_SJIS_Uni(Fnd_HN_Rec("1234567999")), "KettoNum"), QStringLiteral("2015104961"));
    // Lookup needs the exact ten-character number: an eight-digit prefix or a trailing space finds
    // nothing.
    EXPECT_TRUE(Fnd_HN_Rec("12345670").isEmpty()); // an older eight-digit number
    EXPECT_TRUE(Fnd_HN_Rec("1234567001 ").isEmpty());
}

} // namespace

namespace {

class BreedingNames : public StoreTest {};

TEST_F(BreedingNames, NumberListsOfAnEnglishName)
{
    // With nothing stored, the result is still both quoted lists, each of them empty.
    EXPECT_EQ(Get_HN_NumList(QStringLiteral("Deep Impact")), QStringLiteral("\"\",\"\""));
    storeHN(hnRecord(HN_Layout(), "1300000001", "Deep Impact", "1100000001"));
    storeHN(hnRecord(HN_Layout(), "1234567001", "  Deep Impact", "1100000002"));
    storeHN(hnRecord(HN_Layout(), "1234567002", "Deep Impact"));  // no sire
    storeHN(hnRecord(HN_Layout(), "1234567003", "Deep Impact II", "1100000003"));
    storeHN(hnRecord(HN_Layout(), "1234567004", ""));
    storeHNOld(hnRecord(HN_Layout_old(), "12345670", "Deep Impact", "11000000"));

    // Numbers and sires are joined with no separator, each sire ten bytes wide. Stored names match
    // with surrounding spaces ignored, but the query must match exactly in case and trailing
    // space. "Deep Impact II" and the older .sdt record never match "Deep Impact".
    struct Case {
        QString name, expected;
    } cases[] = {
        // Folder 12 lists before folder 13; lines in file order; the blank sire keeps its slot.
        {QStringLiteral("Deep Impact"),
         QStringLiteral("\"123456700112345670021300000001\",\"1100000002          1100000001\"")},
        {QStringLiteral("deep impact"), QStringLiteral("\"\",\"\"")},
        {QStringLiteral("Deep Impact "), QStringLiteral("\"\",\"\"")},
        {QString(), QStringLiteral("\"1234567004\",\"          \"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_HN_NumList(c.name), c.expected) << c.name.toStdString();

    // Only files ending exactly in ".sdtn" count.
    QFile::copy(dataPath("HN/12/HN1234567.sdtn"), dataPath("HN/12/HN9999999.SDTN"));
    EXPECT_EQ(Get_HN_NumList(QStringLiteral("Deep Impact II")), QStringLiteral("\"1234567003\",\"1100000003\""));
}

} // namespace
