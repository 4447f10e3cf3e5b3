/*
 * Checks the jockey (KS) and trainer (CH) master stores: the generated field tables, how a raw
 * record built with RecordBuilder becomes a stored line, and how code and name lookups find it
 * again. Each store helper parses a raw record into its global (gKSRec, gCHRec) with Set_*_Rec
 * before calling the writer, which is given only the code, so the two calls must stay in that
 * order. The writers file a record under the first three characters of its code, one line per
 * code, and the lookups read back from those files.
 */
#include "store/glb_dclr.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

TEST(PersonLayout, GeneratedNamesLieWhereTheTablesPutThem)
{
    EXPECT_EQ(KS_Layout().fields().size(), 193u);
    EXPECT_EQ(CH_Layout().fields().size(), 152u);
    // The two tables share the HonZenRuikei block shape, with every CH block field 311 bytes
    // before its KS twin (1014→703, 2866→2555, 4134→3823).
    expectFieldsAt({
        {KS_Layout(), "KisyuCode", 10, 5},
        {KS_Layout(), "KisyuRyakusyo", 138, 8},
        {KS_Layout(), "ChokyosiRyakusyo", 255, 8},
        {KS_Layout(), "HatuKiJyo1_Date", 263, 8},
        {KS_Layout(), "HatuKiJyo2_IJyoCD", 396, 1},
        {KS_Layout(), "HatuSyori2_Bamei", 489, 36},
        {KS_Layout(), "SaikinJyusyo3_Bamei", 978, 36},
        {KS_Layout(), "HonZenRuikei1_SetYear", 1014, 4},
        {KS_Layout(), "HonZenRuikei2_ChakuKaisuJyo20", 2866, 36},
        {KS_Layout(), "HonZenRuikei3_ChakuKaisuKyori6", 4134, 36},
        {CH_Layout(), "ChokyosiCode", 10, 5},
        {CH_Layout(), "ChokyosiRyakusyo", 104, 8},
        {CH_Layout(), "Syotai", 194, 20},
        {CH_Layout(), "SaikinJyusyo1_Date", 214, 8},
        {CH_Layout(), "SaikinJyusyo3_GradeCD", 654, 1},
        {CH_Layout(), "HonZenRuikei1_SetYear", 703, 4},
        {CH_Layout(), "HonZenRuikei2_ChakuKaisuJyo20", 2555, 36},
        {CH_Layout(), "HonZenRuikei3_ChakuKaisuKyori6", 3823, 36},
    });
    // Names past the generated ranges miss: there is no block 4, no HatuKiJyo3, no ChakuKaisuJyo21
    // and no Kyori0. The lowercase kisyuCode shows that lookup is case-sensitive.
    for (const char* name : {"ChokyosiName", "HonZenRuikei4_SetYear", "HonZenRuikei1_ChakuKaisuJyo21",
                             "HatuKiJyo3_Date", "HonZenRuikei1_ChakuKaisuKyori0", "kisyuCode"})
        EXPECT_FALSE(KS_Layout().field(QString::fromLatin1(name)).valid()) << name;
    // Jockey fields such as KisyuCode and HatuKiJyo1_Date have no place in CH, and no CH field is
    // named reserved.
    for (const char* name : {"KisyuCode", "reserved", "SikakuCD", "HatuKiJyo1_Date"})
        EXPECT_FALSE(CH_Layout().field(QString::fromLatin1(name)).valid()) << name;
}

// Builds a raw KS record with only the header, code and names set. makeDate defaults to one date,
// so tests that ignore it write identical headers.
QByteArray ksRecord(const char* code, const QString& shortName, const char* makeDate = "20241101")
{
    RecordBuilder b(KS_Layout());
    b.set("DataKubun", "1").set("MakeDate", makeDate).set("KisyuCode", code).set("KisyuRyakusyo", shortName)
        .set("KisyuName", QStringLiteral("騎手　") + shortName);
    return b.bytes();
}

QByteArray chRecord(const char* code, const QString& shortName, const char* makeDate = "20241101")
{
    RecordBuilder b(CH_Layout());
    b.set("DataKubun", "1").set("MakeDate", makeDate).set("ChokyosiCode", code).set("ChokyosiRyakusyo", shortName);
    return b.bytes();
}

// Takes the code straight from the raw bytes (0-based offset 11, five bytes, trimmed), so an empty
// code reaches KshMasADD as an empty string.
WriteResult storeKS(const QByteArray& rec)
{
    EXPECT_TRUE(Set_KS_Rec(rec, rec.size(), gKSRec));
    return KshMasADD(QString::fromLatin1(rec.mid(11, 5)).trimmed());
}

WriteResult storeCH(const QByteArray& rec)
{
    EXPECT_TRUE(Set_CH_Rec(rec, rec.size(), gCHRec));
    return ChoMasADD(QString::fromLatin1(rec.mid(11, 5)).trimmed());
}

TEST(PersonLayout, CountsAndDatesArePaddedPartByPart)
{
    RecordBuilder b(KS_Layout());
    // The third count is blank, the others right-aligned: each is left-aligned in its own place.
    b.set("HonZenRuikei3_ChakuKaisuKyori6", QByteArray("     1") + "    22" + "      " + "  4444" + " 55555" + "666666")
        .set("HatuKiJyo1_Date", "2001 4 1").set("BirthDate", "1980 1 2");
    // buildLine realigns the raw bytes into the 4171-byte stored form.
    const QByteArray line = KS_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    ASSERT_EQ(line.size(), 4171);
    EXPECT_EQ(Get_KS_FieldA(line, "HonZenRuikei3_ChakuKaisuKyori6"),
              QByteArray("1     22          4444  55555 666666"));
    // Dates split into 4+2+2 parts: "2001 4 1" gives "2001", "4 " and "1 ", so the line reads
    // "20014 1 ".
    EXPECT_EQ(Get_KS_FieldA(line, "HatuKiJyo1_Date"), QByteArray("20014 1 "));
    EXPECT_EQ(Get_KS_FieldA(line, "BirthDate"), QByteArray("19801 2 "));
}

class PersonStore : public StoreTest {};

TEST_F(PersonStore, WritersReplaceByCodeWhateverTheDateAndAppendNewCodes)
{
    // 01012 and 01077 share KS010.sdt through their first three characters, so the second write
    // appends; 00666 starts KS006.sdt.
    EXPECT_EQ(storeKS(ksRecord("01012", QStringLiteral("武豊"))), WriteResult::Created);
    EXPECT_EQ(storeKS(ksRecord("01077", QStringLiteral("横山"))), WriteResult::Appended);
    EXPECT_EQ(storeKS(ksRecord("00666", QStringLiteral("柴田"))), WriteResult::Created);
    const QString path = dataPath("KS/KS010.sdt");
    EXPECT_EQ(Mk_KS_Path("01012"), path);
    EXPECT_EQ(QFileInfo(path).size(), 2 * 4171);
    EXPECT_EQ(QFileInfo(dataPath("KS/KS006.sdt")).size(), 4171);

    const QByteArray before = fileBytes(path);
    // The older MakeDate 20200101 still replaces, because matching is by code alone.
    EXPECT_EQ(storeKS(ksRecord("01012", QStringLiteral("変更"), "20200101")), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // The bytes after the first 4171 are the 01077 line, so the replacement stayed in the first
    // slot and left its neighbour untouched.
    EXPECT_EQ(after.mid(4171), before.mid(4171));
    // Names are stored in Shift-JIS; Cnv_SJIS_Uni turns them back, and trimmed drops the field's
    // padding.
    EXPECT_EQ(Cnv_SJIS_Uni(Get_KS_FieldA(Fnd_KS_Rec("01012"), "KisyuRyakusyo")).trimmed(), QStringLiteral("変更"));

    EXPECT_EQ(storeCH(chRecord("01001", QStringLiteral("藤沢"))), WriteResult::Created);
    EXPECT_EQ(storeCH(chRecord("01001", QStringLiteral("藤沢和"), "19990101")), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(dataPath("CH/CH010.sdt")).size(), 3860);
    // ChokyosiRyakusyo is 8 bytes, and three kanji take 6 of them in Shift-JIS, so two padding
    // spaces remain after conversion.
    EXPECT_EQ(Get_CH_Field(Cnv_SJIS_Uni(Fnd_CH_Rec("01001")), "ChokyosiRyakusyo"), QStringLiteral("藤沢和  "));
}

TEST_F(PersonStore, CodeLookupsCompareAllFiveBytes)
{
    storeKS(ksRecord("01012", QStringLiteral("武豊")));
    storeCH(chRecord("01012", QStringLiteral("藤沢")));
    // Found lines are two bytes shorter than the 4171 and 3860 bytes each line takes in its file.
    EXPECT_EQ(Fnd_KS_Rec("01012").size(), 4169);
    EXPECT_EQ(Fnd_CH_Rec("01012").size(), 3858);
    // These near misses are a shorter code, padding on either side, an empty code and the next
    // code, so lookups neither trim nor match prefixes.
    for (const char* code : {"0101", "01012 ", " 01012", "010", "", "01013"}) {
        EXPECT_TRUE(Fnd_KS_Rec(code).isEmpty()) << '"' << code << '"';
        EXPECT_TRUE(Fnd_CH_Rec(code).isEmpty()) << '"' << code << '"';
    }
}

TEST_F(PersonStore, PathsTakeUpToThreeCodeCharacters)
{
    // Only the first three characters name the file, and a shorter code uses what it has: "01"
    // gives KS01 and "a1234" gives CHa12.
    EXPECT_EQ(Mk_KS_Path("01"), dataPath("KS/KS01.sdt"));
    EXPECT_EQ(Mk_CH_Path("a1234"), dataPath("CH/CHa12.sdt"));
    // Empty codes, separators and a leading space give an empty path, and the writer then refuses
    // instead of writing.
    for (const char* code : {"", "../", "0/1", " 01"})
        EXPECT_TRUE(Mk_KS_Path(code).isEmpty()) << code;
    EXPECT_EQ(storeKS(ksRecord("", QStringLiteral("空"))), WriteResult::Refused);
}

} // namespace

namespace {

class PersonNames : public StoreTest {};

// The stored name loses its padding and its leading tab, so "横山典" finds 01013. The query is taken
// as given, so a space, ideographic space or tab around it misses.
TEST_F(PersonNames, JockeyNamesAreTrimmedOfSpacesAndControlsOnTheStoredSideOnly)
{
    EXPECT_TRUE(Fnd_KS_RecByName(QStringLiteral("武豊")).isEmpty());
    storeKS(ksRecord("01012", QStringLiteral("武豊")));
    storeKS(ksRecord("01013", QStringLiteral("\t横山典")));
    struct Case {
        QString name;
        const char* code; // nullptr: nothing found
    } cases[] = {
        {QStringLiteral("武豊"), "01012"},   {QStringLiteral(" 武豊"), nullptr},
        {QStringLiteral("武豊 "), nullptr},  {QStringLiteral("武豊　"), nullptr},
        {QStringLiteral("横山典"), "01013"}, {QStringLiteral("\t横山典"), nullptr},
        {QString(), nullptr},
    };
    for (const auto& c : cases) {
        const QByteArray line = Fnd_KS_RecByName(c.name);
        // QByteArray(nullptr) is empty, so a miss is checked as an empty code read from the empty
        // line returned.
        EXPECT_EQ(Get_KS_FieldA(line, "KisyuCode"), QByteArray(c.code)) << c.name.toStdString();
        if (c.code) {
            EXPECT_EQ(line, Fnd_KS_Rec(QString::fromLatin1(c.code)));
        }
    }
    // The empty query above found nothing because no stored name was empty; a record whose name is
    // empty makes it match.
    storeKS(ksRecord("01014", QString()));
    EXPECT_EQ(Get_KS_FieldA(Fnd_KS_RecByName(QString()), "KisyuCode"), QByteArray("01014"));
}

TEST_F(PersonNames, TrainerNamesAreTrimmedOfBlanksOnBothSides)
{
    storeCH(chRecord("01001", QStringLiteral("藤沢")));
    storeCH(chRecord("01002", QStringLiteral("\t国枝")));
    struct Case {
        QString name;
        const char* code;
    } cases[] = {
        {QStringLiteral("藤沢"), "01001"},  {QStringLiteral("藤沢　"), "01001"},
        {QStringLiteral(" 藤沢"), "01001"}, {QStringLiteral("\t藤沢"), nullptr},
        {QStringLiteral("国枝"), nullptr},  {QStringLiteral("\t国枝"), "01002"},
        {QStringLiteral("  "), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_CH_FieldA(Fnd_CH_RecByName(c.name), "ChokyosiCode"), QByteArray(c.code)) << c.name.toStdString();
    storeCH(chRecord("01003", QString()));
    // A query of blanks alone trims to empty, so it matches the empty stored name just as
    // QString() does.
    EXPECT_EQ(Get_CH_FieldA(Fnd_CH_RecByName(QStringLiteral(" 　")), "ChokyosiCode"), QByteArray("01003"));
    EXPECT_EQ(Get_CH_FieldA(Fnd_CH_RecByName(QString()), "ChokyosiCode"), QByteArray("01003"));
}

TEST_F(PersonNames, FirstFoundFollowsTheListingThenTheLines)
{
    // 01012 is written first, but its file KS010 lists after KS005.
    storeKS(ksRecord("01012", QStringLiteral("同名")));
    storeKS(ksRecord("01077", QStringLiteral("二人")));
    storeKS(ksRecord("01078", QStringLiteral("二人")));
    storeKS(ksRecord("00555", QStringLiteral("同名")));
    EXPECT_EQ(Get_KS_FieldA(Fnd_KS_RecByName(QStringLiteral("同名")), "KisyuCode"), QByteArray("00555"));
    // Both 二人 records share KS010.sdt, and 01077 was appended first, so its line comes first.
    EXPECT_EQ(Get_KS_FieldA(Fnd_KS_RecByName(QStringLiteral("二人")), "KisyuCode"), QByteArray("01077"));

    // Every file of the tree is read, whatever its name; the sub-folder "000" lists first.
    QDir().mkpath(dataPath("KS/000"));
    writeBytes(dataPath("KS/000/copy.txt"), fileBytes(dataPath("KS/KS010.sdt")));
    // The copy of KS010 in KS/000 now lists first, so its 01012 line is found before KS005's
    // 00555.
    EXPECT_EQ(Get_KS_FieldA(Fnd_KS_RecByName(QStringLiteral("同名")), "KisyuCode"), QByteArray("01012"));

    storeCH(chRecord("01001", QStringLiteral("同名")));
    storeCH(chRecord("00999", QStringLiteral("同名")));
    // 00999 is filed in CH009.sdt, which lists before CH010.sdt holding 01001.
    EXPECT_EQ(Get_CH_FieldA(Fnd_CH_RecByName(QStringLiteral("同名")), "ChokyosiCode"), QByteArray("00999"));

    QDir(dataPath("KS")).removeRecursively();
    QDir(dataPath("CH")).removeRecursively();
    // With the folders gone, the lookups return empty lines instead of failing.
    EXPECT_TRUE(Fnd_KS_RecByName(QStringLiteral("同名")).isEmpty());
    EXPECT_TRUE(Fnd_CH_RecByName(QStringLiteral("同名")).isEmpty());
}

} // namespace
