/*
 * Tests two stores keyed by the ten-digit KettoNum. HY name-meaning lines share a file per first
 * seven digits, and HS sale lines share a file per first four digits, in a current and an older
 * layout whose files differ by extension. Records are built with RecordBuilder and copied into the
 * global buffers by Set_HY_Rec, Set_HS_Rec or Set_HS_Rec_old. They are written by UmaorgADD,
 * SaleIfoADD or SaleIfoADD_old. The tests then read back file sizes, lines found by key, single
 * fields and the sales text built from all sales of a horse.
 */
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

QByteArray hyRecord(const char* ketto, const QString& origin)
{
    RecordBuilder b(HY_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("KettoNum", ketto)
        .set("Bamei", QStringLiteral("テストホース")).set("Origin", origin);
    return b.bytes();
}

WriteResult storeHY(const QByteArray& rec)
{
    EXPECT_TRUE(Set_HY_Rec(rec, rec.size(), gHYRec));
    return UmaorgADD();
}

// These are the fields that vary between sales; hsRecord fixes every other field.
struct Sale {
    const char* ketto;
    const char* saleCode;
    const char* fromDate;
    const char* price;
    QString name;
};

// Returns the builder rather than its bytes, so a caller can still change a field, as the
// older-layout test does. BirthYear is the first four digits of the horse's number.
RecordBuilder hsRecord(const Layout& l, const Sale& s)
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("KettoNum", s.ketto).set("HansyokuFNum", "1234567")
        .set("HansyokuMNum", "7654321").set("BirthYear", QByteArray(s.ketto).left(4)).set("SaleCode", s.saleCode)
        .set("SaleHostName", QStringLiteral("主催者")).set("SaleName", s.name).set("FromDate", s.fromDate)
        .set("ToDate", s.fromDate).set("Barei", "1").set("Price", s.price);
    return b;
}

WriteResult storeHS(const Sale& s)
{
    const QByteArray rec = hsRecord(HS_Layout(), s).bytes();
    EXPECT_TRUE(Set_HS_Rec(rec, rec.size(), gHSRec));
    return SaleIfoADD();
}

TEST(NameSaleLayout, PositionsOfBothSaleLayouts)
{
    struct Case {
        const char* name;
        int pos, width, oldPos, oldWidth;
    } cases[] = {
        {"KettoNum", 10, 10, 10, 10},  {"HansyokuFNum", 20, 10, 20, 8}, {"HansyokuMNum", 30, 10, 28, 8},
        {"BirthYear", 40, 4, 36, 4},   {"SaleCode", 44, 6, 40, 6},      {"SaleName", 90, 80, 86, 80},
        {"FromDate", 170, 8, 166, 8},  {"Barei", 186, 1, 182, 1},       {"Price", 187, 10, 183, 10},
    };
    // The two layouts agree up to HansyokuFNum's start. The older one has eight-digit breeding
    // numbers where the current one has ten, so HansyokuMNum sits 2 bytes earlier and every later
    // field 4 bytes earlier, and the line is 194 bytes against 198.
    for (const auto& c : cases) {
        const Field f = HS_Layout().field(QString::fromLatin1(c.name));
        const Field o = HS_Layout_old().field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.name;
        EXPECT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(o.pos, c.oldPos) << c.name;
        EXPECT_EQ(o.width, c.oldWidth) << c.name;
    }
    EXPECT_EQ(HS_Layout().lineLen(), 198);
    EXPECT_EQ(HS_Layout_old().lineLen(), 194);
    EXPECT_EQ(HY_Layout().field(QStringLiteral("Origin")).pos, 56);
    EXPECT_EQ(HY_Layout().lineLen(), 121);
}

class NameStore : public StoreTest {};

TEST_F(NameStore, NameMeaningsShareAFilePerSevenDigits)
{
    // The file name takes the first seven digits: 2019104567 and 2019104999 share HY2019104.sdt.
    // The second record is therefore appended, and a changed meaning for the first horse replaces
    // its line.
    EXPECT_EQ(Mk_HY_Path("2019104567"), dataPath("HY/2019/HY2019104.sdt"));
    EXPECT_EQ(storeHY(hyRecord("2019104567", QStringLiteral("意味"))), WriteResult::Created);
    EXPECT_EQ(storeHY(hyRecord("2019104999", QStringLiteral("別の馬"))), WriteResult::Appended);
    EXPECT_EQ(storeHY(hyRecord("2019104567", QStringLiteral("改めた意味"))), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(Mk_HY_Path("2019104999")).size(), 2 * 121);

    const QByteArray line = Fnd_HY_Rec("2019104567");
    // A found line lacks the two end bytes a stored line has, 119 against 121. Origin is padded
    // with blanks: 10 bytes of kanji plus 54.
    ASSERT_EQ(line.size(), 119);
    const QByteArray origin = Get_HY_FieldA(line, "Origin");
    EXPECT_EQ(origin, Cnv_Uni_SJIS(QStringLiteral("改めた意味")) + QByteArray(54, ' '));
    EXPECT_EQ(Get_HY_Field(Cnv_SJIS_Uni(line), "Origin").trimmed(), QStringLiteral("改めた意味"));
    EXPECT_TRUE(Fnd_HY_Rec("2019104568").isEmpty());
    EXPECT_TRUE(Fnd_HY_Rec("201910456").isEmpty()); // keys have their stored width
    EXPECT_TRUE(Fnd_HY_Rec("2020104567").isEmpty());
    // A key with dots and a path separator is refused rather than stored.
    EXPECT_EQ(storeHY(hyRecord("20../1", QStringLiteral("x"))), WriteResult::Refused);
}

TEST_F(NameStore, SalesByHorseMarketAndFirstDay)
{
    const QString tokyo = QStringLiteral("セレクトセール");
    EXPECT_EQ(storeHS({"2019104567", "000123", "20200710", "0001500000", tokyo}), WriteResult::Created);
    EXPECT_EQ(Mk_HS_Path("2019104567"), dataPath("HS/HS2019.sdtn"));
    // Another price for the same sale replaces it; another first day is another sale.
    EXPECT_EQ(storeHS({"2019104567", "000123", "20200710", "0002000000", tokyo}), WriteResult::Replaced);
    // The sale key is horse, SaleCode and FromDate, and Price is not part of it. A new price
    // therefore replaces the line, and a new first day appends one.
    EXPECT_EQ(storeHS({"2019104567", "000123", "20200711", "0001000000", tokyo}), WriteResult::Appended);
    // A code delivered with a leading blank is the same sale once stored.
    EXPECT_EQ(storeHS({"2019104567", "12345", "20200711", "0001000000", tokyo}), WriteResult::Appended);
    // " 12345" matches the "12345" line stored just before, so the sale code is compared in its
    // stored form.
    EXPECT_EQ(storeHS({"2019104567", " 12345", "20200711", "0000900000", tokyo}), WriteResult::Replaced);
    EXPECT_EQ(storeHS({"2020100001", "000123", "20210710", "0001000000", tokyo}), WriteResult::Created);
    // The 2019 file ends with three sales of one horse, and the 2020 horse starts a file of its
    // own.
    EXPECT_EQ(QFileInfo(dataPath("HS/HS2019.sdtn")).size(), 3 * 198);
    EXPECT_EQ(QFileInfo(dataPath("HS/HS2020.sdtn")).size(), 198);
}

TEST_F(NameStore, LastSaleLineAndTheSalesText)
{
    storeHS({"2019104567", "000001", "20200501", "0000500000", QStringLiteral("トレーニングセール　２歳")});
    storeHS({"2019100002", "000001", "20200501", "0000700000", QStringLiteral("他の馬")});
    storeHS({"2019104567", "000002", "20210710", "0012345678", QStringLiteral("セレクトセール")});
    storeHS({"2019100002", "000002", "20210710", "0000000000", QStringLiteral("他の馬")});

    // The 2021 sale, the later of the horse's two, is returned without the line's two end bytes:
    // 196 of 198.
    const QByteArray last = Fnd_HS_Rec("2019104567");
    ASSERT_EQ(last.size(), 196);
    EXPECT_EQ(Get_HS_FieldA(last, "SaleCode"), QByteArray("000002"));
    EXPECT_EQ(Get_HS_Field(Cnv_SJIS_Uni(last), "Price"), QStringLiteral("0012345678"));
    EXPECT_TRUE(Fnd_HS_Rec("2019104568").isEmpty());
    EXPECT_TRUE(Fnd_HS_Rec("2018104567").isEmpty());

    // Each sale shows its price divided by 10000 with the remainder dropped, so 12345678 gives
    // 1234. It also shows the year of FromDate and the sale name without padding. The 2021 sale
    // comes before the 2020 one, and sales are joined by ／.
    EXPECT_EQ(Get_HS_SaleText("2019104567"),
              QStringLiteral("取引： 1234万円 (2021年 セレクトセール)／ 50万円 (2020年 トレーニングセール　２歳)"));
    // A price below ten thousand yen shows as 0, and so does one that is no integer.
    EXPECT_EQ(Get_HS_SaleText("2019100002"), QStringLiteral("取引： 0万円 (2021年 他の馬)／ 70万円 (2020年 他の馬)"));
    storeHS({"2019100003", "000001", "20200501", "00 5000000", QStringLiteral("市場")});
    EXPECT_EQ(Get_HS_SaleText("2019100003"), QStringLiteral("取引： 0万円 (2020年 市場)"));
    // A horse with no sale in an existing file, and a birth year with no file, both give an empty
    // text.
    EXPECT_EQ(Get_HS_SaleText("2019100004"), QString());
    EXPECT_EQ(Get_HS_SaleText("2030100004"), QString()); // no file
}

TEST_F(NameStore, OlderLayoutGoesToItsOwnFile)
{
    RecordBuilder b = hsRecord(HS_Layout_old(), {"2019104567", "000001", "20200501", "0000500000", QStringLiteral("市場")});
    // HansyokuMNum is eight wide in the older layout, so an eight-digit value fills it exactly.
    const QByteArray rec = b.set("HansyokuMNum", "87654321").bytes();
    ASSERT_TRUE(Set_HS_Rec_old(rec, rec.size(), gHSOldRec));
    EXPECT_EQ(SaleIfoADD_old(), WriteResult::Created);
    EXPECT_EQ(Mk_HS_Path_old("2019104567"), dataPath("HS/HS2019.sdt"));
    const QByteArray file = fileBytes(dataPath("HS/HS2019.sdt"));
    // The file holds one line of 194 bytes, so reading fields from the whole file reads that line.
    ASSERT_EQ(file.size(), 194);
    EXPECT_EQ(Get_HS_Field_old(file, "HansyokuMNum"), QByteArray("87654321"));
    EXPECT_EQ(Get_HS_Field_old(file, "Price"), QByteArray("0000500000"));
    // The current-layout readers never look at it.
    EXPECT_TRUE(Fnd_HS_Rec("2019104567").isEmpty());
    EXPECT_EQ(Get_HS_SaleText("2019104567"), QString());
}

} // namespace
