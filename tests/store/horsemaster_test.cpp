/*
 * Tests the horse master store: where each field sits in the current and the older record layout,
 * how a pedigree number picks the file a horse is kept in, which extensions and numbers get no
 * path, and how stored records are written, replaced and found again. The store tests run in the
 * StoreTest fixture, write records through storeUM or through Set_UM_Rec followed by UmamasADD,
 * and read them back with the Fnd_UM_Rec lookups and the field getters of the matching layout.
 */
#include "runner_records.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

using namespace testrec;

TEST(HorseMasterLayout, PositionsOfBothLayouts)
{
    const Layout& l = UM_Layout();
    const Layout& o = UM_OldLayout();
    // The layouts agree up to KeiroCD; from there each of the 14 ancestor numbers is 2 bytes
    // narrower in the old one, so Ketto3InfoBamei14 sits 28 bytes earlier (811 against 783), and
    // the narrower BreederCode and BreederName add 2 bytes each, giving the 32-byte shift seen
    // from BanusiName on.
    expectFieldsAt({
        {l, "KettoNum", 10, 10},                 {o, "KettoNum", 10, 10},
        {l, "BirthDate", 37, 8},                 {o, "BirthDate", 37, 8},
        {l, "KeiroCD", 201, 2},                  {o, "KeiroCD", 201, 2},
        {l, "Ketto3InfoHansyokuNum1", 203, 10},  {o, "Ketto3InfoHansyokuNum1", 203, 8},
        {l, "Ketto3InfoBamei1", 213, 36},        {o, "Ketto3InfoBamei1", 211, 36},
        {l, "Ketto3InfoHansyokuNum5", 387, 10},  {o, "Ketto3InfoHansyokuNum5", 379, 8},
        {l, "Ketto3InfoBamei14", 811, 36},       {o, "Ketto3InfoBamei14", 783, 36},
        {l, "TozaiCD", 847, 1},                  {o, "TozaiCD", 819, 1},
        {l, "BreederCode", 881, 8},              {o, "BreederCode", 853, 6},
        {l, "BreederName", 889, 72},             {o, "BreederName", 859, 70},
        {l, "BanusiName", 987, 64},              {o, "BanusiName", 955, 64},
        {l, "ChakuSogo", 1105, 18},              {o, "ChakuSogo", 1073, 18},
        {l, "ChakuKaisuBa1", 1141, 18},          {o, "ChakuKaisuBa1", 1109, 18},
        {l, "ChakuKaisuJyotai1", 1267, 18},      {o, "ChakuKaisuJyotai1", 1235, 18},
        {l, "ChakuKaisuKyori6", 1573, 18},       {o, "ChakuKaisuKyori6", 1541, 18},
        {l, "Kyakusitu4", 1600, 3},              {o, "Kyakusitu4", 1568, 3},
        {l, "RaceCount", 1603, 3},               {o, "RaceCount", 1571, 3},
    });
    EXPECT_EQ(UM_Layout().fields().size(), 91u);
    EXPECT_EQ(UM_OldLayout().fields().size(), 91u);
    // The line length counts the closing CR LF: a line returned by Fnd_UM_Rec is 1605 bytes and
    // one from Fnd_UM_Rec_old is 1573, and those same 32 bytes separate the two lengths.
    EXPECT_EQ(UM_Layout().lineLen(), 1607);
    EXPECT_EQ(UM_OldLayout().lineLen(), 1575);
    // Names past the last numbered field are unknown, and the lookup is case-sensitive, so
    // "ketto3InfoBamei1" finds nothing.
    for (const char* unknown : {"Ketto3InfoBamei15", "ChakuKaisuBa8", "Kyakusitu5", "ketto3InfoBamei1"})
        EXPECT_FALSE(UM_Layout().field(QLatin1String(unknown)).valid()) << unknown;
}

class HorseMaster : public StoreTest {};

TEST_F(HorseMaster, FileLetterByTheEighthDigit)
{
    struct Case {
        const char* ketto;
        const char* file;
    } cases[] = {
        {"2021105078", "2021/UM2021105A"}, {"2021105178", "2021/UM2021105A"}, {"2021105278", "2021/UM2021105B"},
        {"2021105378", "2021/UM2021105B"}, {"2021105478", "2021/UM2021105C"}, {"2021105578", "2021/UM2021105C"},
        {"2021105678", "2021/UM2021105D"}, {"2021105778", "2021/UM2021105D"}, {"2021105878", "2021/UM2021105E"},
        {"2021105978", "2021/UM2021105E"}, {"2021105X78", "2021/UM2021105A"}, {"2021105", "2021/UM2021105A"},
    };
    // The folder is the first four digits and the file is UM plus the first seven digits plus a
    // letter picked by the eighth digit, two digits to a letter: 2021105678 has 6 and goes to D. A
    // missing or non-digit eighth character gives A.
    for (const auto& c : cases) {
        const QString ketto = QLatin1String(c.ketto);
        const QString file = dataPath(QStringLiteral("UM/") + c.file);
        EXPECT_EQ(Mk_UM_Path(ketto, "sdtn"), file + ".sdtn") << c.ketto;
        EXPECT_EQ(Mk_UM_Path(ketto, "udx"), file + ".udx") << c.ketto;
        EXPECT_EQ(Mk_UM_Path_old(ketto, "sdt"), file + ".sdt") << c.ketto;
        EXPECT_EQ(Mk_UM_Path_old(ketto, "udx"), file + ".udx") << c.ketto;
    }
}

TEST_F(HorseMaster, ExtensionsAndImplausibleNumbers)
{
    // Blanks around the extension are trimmed, but case is kept: Mk_UM_Path takes only sdtn and
    // udx, while Mk_UM_Path_old takes sdt and udx.
    const QString sdtn = Mk_UM_Path(kHorse, "sdtn");
    EXPECT_EQ(Mk_UM_Path(kHorse, " sdtn\t"), sdtn);
    for (const char* ext : {"SDTN", "sdt", "", "s dtn"})
        EXPECT_EQ(Mk_UM_Path(kHorse, QLatin1String(ext)), QString()) << ext;
    for (const char* ext : {"sdtn", "SDT"})
        EXPECT_EQ(Mk_UM_Path_old(kHorse, QLatin1String(ext)), QString()) << ext;
    // A number holding a slash, dots or a blank, or shorter than the seven characters that name
    // the file, gives no path.
    for (const char* ketto : {"20/1105678", "2021..5678", "202110", "2021 05678"})
        EXPECT_EQ(Mk_UM_Path(QLatin1String(ketto), "sdtn"), QString()) << ketto;
}

TEST_F(HorseMaster, EveryLaterRecordReplacesTheHorseInPlace)
{
    storeUM(umRecord("2021105601"));
    storeUM(umRecord(kHorse)); // same file: differs only in the last two digits
    const QString path = Mk_UM_Path(kHorse, "sdtn");
    ASSERT_EQ(QFileInfo(path).size(), 2 * 1607);

    // An older record that deregisters the horse still replaces its line.
    RecordBuilder b(UM_Layout());
    // The MakeDate here is older than the stored record's, yet the line is still replaced.
    b.set("DataKubun", "1").set("MakeDate", "20200101").set("KettoNum", kHorse).set("DelKubun", "1")
        .set("Bamei", QStringLiteral("　改名　")).set("ChakuSogo", "  1     3 4 5    6");
    ASSERT_TRUE(Set_UM_Rec(b.bytes(), UM_REC::Size, gUMRec));
    EXPECT_EQ(UmamasADD(), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(path).size(), 2 * 1607);
    // The other horse in the file keeps the first line.
    EXPECT_EQ(fileBytes(path).left(1607), Fnd_UM_Rec("2021105601") + "\r\n");

    const QByteArray line = Fnd_UM_Rec(kHorse);
    ASSERT_EQ(line.size(), 1605);
    EXPECT_EQ(Get_UM_FieldA(line, "DelKubun"), QByteArray("1"));
    // The full-width blanks are dropped and the two-character name is padded with 32 half-width
    // blanks, filling the 36-byte field.
    EXPECT_EQ(Get_UM_Field(Cnv_SJIS_Uni(line), "Bamei"), QStringLiteral("改名") + QString(32, u' '));
    // Each count is padded in its own place.
    EXPECT_EQ(Get_UM_FieldA(line, "ChakuSogo"), QByteArray("1     3  4  5  6  "));
    EXPECT_EQ(Get_UM_FieldA(line, "Ketto3InfoBamei5"), QByteArray(36, ' '));
}

TEST_F(HorseMaster, LookupsByLayoutAndExactNumber)
{
    storeUM(umRecord(kHorse, true));
    // A record built for the old layout goes to the .sdt file as one 1575-byte line, where the
    // current-layout lookup finds nothing.
    EXPECT_EQ(QFileInfo(Mk_UM_Path_old(kHorse, "sdt")).size(), 1575);
    EXPECT_TRUE(Fnd_UM_Rec(kHorse).isEmpty());
    const QByteArray old = Fnd_UM_Rec_old(kHorse);
    ASSERT_EQ(old.size(), 1573);
    EXPECT_EQ(Get_UM_Field_old(old, "Ketto3InfoHansyokuNum1"), QByteArray("00000001"));
    EXPECT_EQ(Get_UM_Field_old(old, "BreederName").size(), 70);
    EXPECT_EQ(Cnv_SJIS_Uni(Get_UM_Field_old(old, "Ketto3InfoBamei5")).trimmed(), QStringLiteral("祖先5"));

    storeUM(umRecord(kHorse));
    const QByteArray line = Fnd_UM_Rec(kHorse);
    EXPECT_EQ(Get_UM_FieldA(line, "Ketto3InfoHansyokuNum1"), QByteArray("1100000001"));
    EXPECT_EQ(Get_UM_FieldA(line, "BreederName").size(), 72);
    // Lookups match the whole number exactly: a trailing blank or a different last digit finds
    // nothing.
    EXPECT_TRUE(Fnd_UM_Rec(QLatin1String(kHorse) + QLatin1Char(' ')).isEmpty());
    EXPECT_TRUE(Fnd_UM_Rec("2021105679").isEmpty());
}

} // namespace
