/*
 * Checks the field positions of the current and older BR layouts and of the BN layout, then stores
 * records of each kind and reads them back. Each store helper parses a built record into its
 * global buffer and then calls the matching add function. The add function's result says whether a
 * new file was made, a line was appended, or a line with the same code was replaced. Current and
 * older BR records sharing their first two code characters still go to separate files, .sdtn and
 * .sdt.
 */
#include "store/glb_dclr.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

TEST(BreederLayout, BothBreederLayoutsAndTheOwnerLayout)
{
    // Positions are 1-based, as the later mid(393, 20) read of the older Address at 394 shows. The
    // older layout's code and three name fields are each two bytes shorter, so from BreederNameEng
    // on its fields sit eight bytes earlier.
    expectFieldsAt({
        {BR_Layout(), "BreederCode", 10, 8}, {BR_Layout_old(), "BreederCode", 10, 6},
        {BR_Layout(), "BreederName_Co", 18, 72}, {BR_Layout_old(), "BreederName_Co", 16, 70},
        {BR_Layout(), "BreederName", 90, 72}, {BR_Layout_old(), "BreederName", 86, 70},
        {BR_Layout(), "BreederNameKana", 162, 72}, {BR_Layout_old(), "BreederNameKana", 156, 70},
        {BR_Layout(), "BreederNameEng", 234, 168}, {BR_Layout_old(), "BreederNameEng", 226, 168},
        {BR_Layout(), "Address", 402, 20}, {BR_Layout_old(), "Address", 394, 20},
        {BR_Layout(), "HonRuikei_SetYear1", 422, 4}, {BR_Layout_old(), "HonRuikei_SetYear1", 414, 4},
        {BR_Layout(), "HonRuikei_ChakuKaisu1", 446, 36}, {BR_Layout_old(), "HonRuikei_ChakuKaisu1", 438, 36},
        {BR_Layout(), "HonRuikei_SetYear2", 482, 4}, {BR_Layout_old(), "HonRuikei_SetYear2", 474, 4},
        {BR_Layout(), "HonRuikei_ChakuKaisu2", 506, 36}, {BR_Layout_old(), "HonRuikei_ChakuKaisu2", 498, 36},
        {BN_Layout(), "Fukusyoku", 294, 60}, {BN_Layout(), "Ruikei_SetYear1", 354, 4},
        {BN_Layout(), "Ruikei_ChakuKaisu2", 438, 36},
    });
    for (const Layout* l : {&BR_Layout(), &BR_Layout_old(), &BN_Layout()})
        EXPECT_EQ(l->fields().size(), 16u) << l->type().constData();
    // Field names are matched case-sensitively, and the BN layout has no field under the
    // Hon-prefixed name.
    EXPECT_FALSE(BR_Layout().field("honRuikei_ChakuKaisu1").valid());
    EXPECT_FALSE(BN_Layout().field("HonRuikei_ChakuKaisu1").valid());
}

QByteArray brRecord(const Layout& l, const char* code, const QString& address, const char* makeDate = "20241101")
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", makeDate).set("BreederCode", code)
        .set("BreederName", QStringLiteral("　社台ファーム")).set("Address", address)
        .set("HonRuikei_ChakuKaisu1", QByteArray("000012") + "    34" + "      " + "000001" + "000000" + "000099");
    return b.bytes();
}

WriteResult storeBR(const QByteArray& rec)
{
    // EXPECT is used here because gtest's ASSERT macros cannot appear in a function that returns a
    // value.
    EXPECT_TRUE(Set_BR_Rec(rec, rec.size(), gBRRec));
    return BreMasADD();
}

WriteResult storeBROld(const QByteArray& rec)
{
    EXPECT_TRUE(Set_BR_Rec_old(rec, rec.size(), gBROldRec));
    return BreMasADD_old();
}

WriteResult storeBN(const char* code, const QString& colours, const char* makeDate = "20241101")
{
    RecordBuilder b(BN_Layout());
    b.set("DataKubun", "1").set("MakeDate", makeDate).set("BanusiCode", code).set("Fukusyoku", colours);
    EXPECT_TRUE(Set_BN_Rec(b.bytes(), b.bytes().size(), gBNRec));
    return BnuMasADD();
}

class BreederStore : public StoreTest {};

TEST_F(BreederStore, CurrentAndOlderBreedersKeepToTheirOwnFiles)
{
    EXPECT_EQ(storeBR(brRecord(BR_Layout(), "01234567", QStringLiteral("北海道"))), WriteResult::Created);
    EXPECT_EQ(storeBROld(brRecord(BR_Layout_old(), "012345", QStringLiteral("静内"))), WriteResult::Created);
    EXPECT_EQ(storeBR(brRecord(BR_Layout(), "01999999", QStringLiteral("日高"))), WriteResult::Appended);
    // The stored older line is replaced even though this record's MakeDate is earlier than the one
    // already stored.
    EXPECT_EQ(storeBROld(brRecord(BR_Layout_old(), "012345", QStringLiteral("新冠"), "20000101")), WriteResult::Replaced);
    EXPECT_EQ(storeBR(brRecord(BR_Layout(), "02000000", QStringLiteral("浦河"))), WriteResult::Created);

    EXPECT_EQ(Mk_BR_Path("01234567"), dataPath("BR/BR01.sdtn"));
    EXPECT_EQ(Mk_BR_Path_old("012345"), dataPath("BR/BR01.sdt"));
    // Each current line takes 543 bytes in the file while Fnd_BR_Rec returns 541, so two bytes per
    // line are not part of the returned record; each older line takes 535.
    EXPECT_EQ(QFileInfo(dataPath("BR/BR01.sdtn")).size(), 2 * 543);
    EXPECT_EQ(QFileInfo(dataPath("BR/BR01.sdt")).size(), 535);
    EXPECT_EQ(QFileInfo(dataPath("BR/BR02.sdtn")).size(), 543);

    const QByteArray cur = Fnd_BR_Rec("01234567");
    ASSERT_EQ(cur.size(), 541);
    EXPECT_EQ(Cnv_SJIS_Uni(Get_BR_FieldA(cur, "Address")).trimmed(), QStringLiteral("北海道"));
    // The leading ideographic space given to the name is not part of the returned text, which
    // instead ends in padding.
    EXPECT_EQ(Get_BR_Field(Cnv_SJIS_Uni(cur), "BreederName").left(7), QStringLiteral("社台ファーム "));
    // The second counter was set right-aligned as "    34" and comes back left-aligned; the other
    // counters come back unchanged.
    EXPECT_EQ(Get_BR_FieldA(cur, "HonRuikei_ChakuKaisu1"),
              QByteArray("000012") + "34    " + "      " + "000001" + "000000" + "000099");
    EXPECT_TRUE(Fnd_BR_Rec("012345").isEmpty()); // the older six-digit code has no current line

    // The older line read with both readers: only the older one finds the address.
    const QByteArray old = fileBytes(dataPath("BR/BR01.sdt"));
    EXPECT_EQ(Cnv_SJIS_Uni(Get_BR_Field_old(old, "Address")).trimmed(), QStringLiteral("新冠"));
    EXPECT_EQ(Get_BR_Field_old(old, "Address"), old.mid(393, 20));
    // The current reader applied to an older line takes bytes eight further on, matching the
    // offset gap between the two layouts.
    EXPECT_EQ(Get_BR_FieldA(old, "Address"), old.mid(401, 20));
}

TEST_F(BreederStore, OwnersByTheirFirstTwoCodeCharacters)
{
    EXPECT_EQ(storeBN("123456", QStringLiteral("青、白星")), WriteResult::Created);
    EXPECT_EQ(storeBN("129999", QStringLiteral("赤")), WriteResult::Appended);
    EXPECT_EQ(storeBN("123456", QStringLiteral("黄"), "19990101"), WriteResult::Replaced);
    EXPECT_EQ(Mk_BN_Path("123456"), dataPath("BN/BN12.sdt"));
    // Owner codes share a file by their first two characters, so two 475-byte lines land in BN12.
    // A one-character code still names a file, but an empty code is refused.
    EXPECT_EQ(QFileInfo(dataPath("BN/BN12.sdt")).size(), 2 * 475);
    EXPECT_EQ(Get_BN_Field(Cnv_SJIS_Uni(Fnd_BN_Rec("123456")), "Fukusyoku").trimmed(), QStringLiteral("黄"));
    EXPECT_TRUE(Fnd_BN_Rec("12345").isEmpty());
    EXPECT_EQ(Mk_BN_Path("1"), dataPath("BN/BN1.sdt"));
    EXPECT_EQ(storeBN("", QStringLiteral("無")), WriteResult::Refused);
}

} // namespace
