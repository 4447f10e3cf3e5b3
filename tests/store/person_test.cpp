#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

struct Pos {
    const Layout& l;
    const char* name;
    int pos, width;
};

void expectPositions(std::initializer_list<Pos> cases)
{
    for (const auto& c : cases) {
        const Field f = c.l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.l.type().constData() << " " << c.name;
        EXPECT_EQ(f.width, c.width) << c.l.type().constData() << " " << c.name;
    }
}

TEST(PersonLayout, GeneratedNamesLieWhereTheTablesPutThem)
{
    EXPECT_EQ(KS_Layout().fields().size(), 193u);
    EXPECT_EQ(CH_Layout().fields().size(), 152u);
    expectPositions({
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
    for (const char* name : {"ChokyosiName", "HonZenRuikei4_SetYear", "HonZenRuikei1_ChakuKaisuJyo21",
                             "HatuKiJyo3_Date", "HonZenRuikei1_ChakuKaisuKyori0", "kisyuCode"})
        EXPECT_FALSE(KS_Layout().field(QString::fromLatin1(name)).valid()) << name;
    for (const char* name : {"KisyuCode", "reserved", "SikakuCD", "HatuKiJyo1_Date"})
        EXPECT_FALSE(CH_Layout().field(QString::fromLatin1(name)).valid()) << name;
}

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
    const QByteArray line = KS_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    ASSERT_EQ(line.size(), 4171);
    EXPECT_EQ(Get_KS_FieldA(line, "HonZenRuikei3_ChakuKaisuKyori6"),
              QByteArray("1     22          4444  55555 666666"));
    EXPECT_EQ(Get_KS_FieldA(line, "HatuKiJyo1_Date"), QByteArray("20014 1 "));
    EXPECT_EQ(Get_KS_FieldA(line, "BirthDate"), QByteArray("19801 2 "));
}

class PersonStore : public StoreTest {};

TEST_F(PersonStore, WritersReplaceByCodeWhateverTheDateAndAppendNewCodes)
{
    EXPECT_EQ(storeKS(ksRecord("01012", QStringLiteral("武豊"))), WriteResult::Created);
    EXPECT_EQ(storeKS(ksRecord("01077", QStringLiteral("横山"))), WriteResult::Appended);
    EXPECT_EQ(storeKS(ksRecord("00666", QStringLiteral("柴田"))), WriteResult::Created);
    const QString path = dataPath("KS/KS010.sdt");
    EXPECT_EQ(Mk_KS_Path("01012"), path);
    EXPECT_EQ(QFileInfo(path).size(), 2 * 4171);
    EXPECT_EQ(QFileInfo(dataPath("KS/KS006.sdt")).size(), 4171);

    const QByteArray before = fileBytes(path);
    EXPECT_EQ(storeKS(ksRecord("01012", QStringLiteral("変更"), "20200101")), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(4171), before.mid(4171));
    EXPECT_EQ(Cnv_SJIS_Uni(Get_KS_FieldA(Fnd_KS_Rec("01012"), "KisyuRyakusyo")).trimmed(), QStringLiteral("変更"));

    EXPECT_EQ(storeCH(chRecord("01001", QStringLiteral("藤沢"))), WriteResult::Created);
    EXPECT_EQ(storeCH(chRecord("01001", QStringLiteral("藤沢和"), "19990101")), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(dataPath("CH/CH010.sdt")).size(), 3860);
    EXPECT_EQ(Get_CH_Field(Cnv_SJIS_Uni(Fnd_CH_Rec("01001")), "ChokyosiRyakusyo"), QStringLiteral("藤沢和  "));
}

TEST_F(PersonStore, CodeLookupsCompareAllFiveBytes)
{
    storeKS(ksRecord("01012", QStringLiteral("武豊")));
    storeCH(chRecord("01012", QStringLiteral("藤沢")));
    EXPECT_EQ(Fnd_KS_Rec("01012").size(), 4169);
    EXPECT_EQ(Fnd_CH_Rec("01012").size(), 3858);
    for (const char* code : {"0101", "01012 ", " 01012", "010", "", "01013"}) {
        EXPECT_TRUE(Fnd_KS_Rec(code).isEmpty()) << '"' << code << '"';
        EXPECT_TRUE(Fnd_CH_Rec(code).isEmpty()) << '"' << code << '"';
    }
}

TEST_F(PersonStore, PathsTakeUpToThreeCodeCharacters)
{
    EXPECT_EQ(Mk_KS_Path("01"), dataPath("KS/KS01.sdt"));
    EXPECT_EQ(Mk_CH_Path("a1234"), dataPath("CH/CHa12.sdt"));
    for (const char* code : {"", "../", "0/1", " 01"})
        EXPECT_TRUE(Mk_KS_Path(code).isEmpty()) << code;
    EXPECT_EQ(storeKS(ksRecord("", QStringLiteral("空"))), WriteResult::Refused);
}

} // namespace
