// The pedigree, training-video and owner tabs filled from a store made by code.
#include "subtab_store.h"

#include <QImage>
#include <QPainter>

namespace {

class HorseTabsTest : public SubTabTest {
protected:
    void SetUp() override
    {
        SubTabTest::SetUp();
        runners(uma, 3);
        // Twenty-nine columns make column 28 exist, where runner column 42 (80 + r) appears.
        ketto1.setColCount(29);
        for (int r = 1; r <= 3; ++r) {
            uma.setCells(13, r, u8("調教%1").arg(r));
            uma.setCells(14, r, QStringLiteral("0100%1").arg(r));
            uma.setCells(15, r, QStringLiteral("1"));
            uma.setCells(42, r, QString::number(80 + r));
            uma.setCells(44, r, QStringLiteral("00000%1").arg(r));
            // Column 45 holds the silks path built from the six-digit code in column 44. Pedigree
            // column 23 and owner column 20 expect this path.
            uma.setCells(45, r, Mk_FK_Path(uma.Cells(44, r)));
        }
    }
    QString ketto(int r) const { return uma.Cells(5, r); }

    // Row 1: a horse record with everything. Row 2: no horse record, but its offspring record,
    // the breeding horses, the breeder and a stored run. Row 3: nothing stored.
    void storePedigrees()
    {
        // The Latin-1 bytes are held in named arrays so that constData() stays valid while the
        // records are built.
        const QByteArray k1 = ketto(1).toLatin1(), k2 = ketto(2).toLatin1();
        storeHorseRecord({{"KettoNum", k1.constData()}, {"Bamei", "テスト1"}, {"KeiroCD", "03"},
                    {"Ketto3InfoBamei1", "チチウマ"}, {"Ketto3InfoBamei2", "ハハウマ"}, {"Ketto3InfoBamei5", "ハハチチ"},
                    {"Ketto3InfoHansyokuNum1", "1110000001"}, {"Ketto3InfoHansyokuNum2", "1120000002"},
                    {"Ketto3InfoHansyokuNum5", "1110000005"}, {"BanusiName", "一号馬主"}, {"BanusiCode", ""},
                    {"BreederName", "一号牧場"}, {"BreederCode", "00000001"}, {"BirthDate", "20210415"},
                    {"RuikeiSyutokuHeichi", "0012345"}});
        // Row 1's pedigree column 27 expects 1200 from this sale price of 0012000000. Row 2, which
        // has no sale record, gets -----.
        storeRecord(HS_Layout(), {{"KettoNum", k1.constData()}, {"Price", "0012000000"}}, Set_HS_Rec, gHSRec,
                    SaleIfoADD);

        // Row 2 has no horse record, so its coat (07, expected as 芦), its breeding numbers, its
        // breeder code and its birth date (20210301, shown as 210301) come from this record. Its
        // names come from the HN and BR records below.
        storeRecord(SK_Layout(),
                    {{"KettoNum", k2.constData()}, {"KeiroCD", "07"}, {"HansyokuNum1", "1110000011"},
                     {"HansyokuNum2", "1120000012"}, {"HansyokuNum5", "1110000015"}, {"BreederCode", "00000002"},
                     {"BirthDate", "20210301"}},
                    Set_SK_Rec, gSKRec, SanMasADD);
        const std::pair<const char*, const char*> sires[] = {
            {"1110000011", "ニチチ"}, {"1120000012", "ニハハ"}, {"1110000015", "ニハハチチ"}};
        for (const auto& [num, name] : sires)
            storeRecord(HN_Layout(), {{"HansyokuNum", num}, {"Bamei", name}}, Set_HN_Rec, gHNRec, HanMasADD);
        storeRecord(BR_Layout(), {{"BreederCode", "00000002"}, {"BreederName", "二号牧場"}}, Set_BR_Rec, gBRRec,
                    BreMasADD);
        // Two stored runs: the owner comes from the newer.
        storeRunner(RaceKey{u8("2024"), u8("0303"), u8("06"), u8("05")}, {{"KettoNum", k2.constData()}, {"BanusiName", "旧馬主"}, {"BanusiCode", "000777"}});
        storeRunner(RaceKey{u8("2024"), u8("0505"), u8("05"), u8("03")}, {{"KettoNum", k2.constData()}, {"BanusiName", "二号馬主"}, {"BanusiCode", "000002"}});
        // The index entries of both stored runs must exist before the owner is looked up. Of those
        // runs, the newer one (0505) supplies 二号馬主/000002.
        ASSERT_TRUE(written(mk_URDidx(k2, "", "1", "20240303", "06")));
        ASSERT_TRUE(written(mk_URDidx(k2, "", "1", "20240505", "05")));
    }

    StringGridModel uma, ketto1;
};

TEST_F(HorseTabsTest, PedigreeFromTheHorseRecordOrItsFallbackChain)
{
    storePedigrees();
    Fill_Ketto_List(ketto1, uma);
    // The grid has a header row plus the 3 runners.
    ASSERT_EQ(ketto1.RowCount(), 4);
    struct Case {
        int row;
        const char* cells[16]; // columns 13-28
    } cases[] = {
        {1, {"鹿", "チチウマ", "1110000001", "ハハウマ", "1120000002", "ハハチチ", "1110000005", "", "一号馬主", "",
             "", "一号牧場", "00000001", "210415", "1200", "81"}},
        {2, {"芦", "ニチチ", "1110000011", "ニハハ", "1120000012", "ニハハチチ", "1110000015", "", "二号馬主",
             "000002", "", "二号牧場", "00000002", "210301", "-----", "82"}},
        {3, {"", "", "", "", "", "", "", "", "", "", "", "", "", "------", "-----", "83"}},
    };
    for (const Case& c : cases) {
        for (int col = 13; col <= 28; ++col) {
            QString want = u8(c.cells[col - 13]);
            if (col == 23) // the silks path of the runner grid
                want = uma.Cells(45, c.row);
            EXPECT_EQ(ketto1.Cells(col, c.row), want) << "row " << c.row << " column " << col;
        }
        // The shared block, without the PC mark.
        EXPECT_EQ(ketto1.Cells(4, c.row), uma.Cells(4, c.row));
        EXPECT_EQ(ketto1.Cells(5, c.row), ketto(c.row));
    }
    // The hint is the cell text of name column 14 on a data row. Number column 15 and header row 0
    // give none.
    EXPECT_EQ(Ketto_Hint(ketto1, 14, 1), u8("チチウマ"));
    EXPECT_EQ(Ketto_Hint(ketto1, 15, 1), QString());
    EXPECT_EQ(Ketto_Hint(ketto1, 14, 0), QString());
}

TEST_F(HorseTabsTest, TrainingAndOwnerTabs)
{
    storePedigrees();
    // Row 1's runner line of this race has a per-race line (its prize as of this race); row 2
    // has none and no horse record (prize 0).
    RecordBuilder ck(CK_RecLayout());
    // The per-race prize 0004560 is expected as 46 for row 1, not the horse record's 0012345. Row
    // 3 has no per-race line, so its 0012345 gives 123.
    ck.set("DataKubun", "2").set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05")
        .set("RaceNum", "11").set("KettoNum", ketto(1)).set("RuikeiSyutokuHeichi", "0004560");
    ASSERT_TRUE(Set_CK_Rec(ck.bytes(), int(ck.bytes().size()), gCKRec));
    ASSERT_TRUE(written(ChaDosADD(QStringLiteral("05"))));
    // Row 3: a horse record without pedigree, whose name origin belongs to another name.
    const QByteArray k3 = ketto(3).toLatin1();
    storeHorseRecord({{"KettoNum", k3.constData()}, {"BanusiName", "三号馬主"}, {"BanusiCode", "000003"},
                {"RuikeiSyutokuHeichi", "0012345"}});
    // Row 3's name-origin record is not shown. Row 1's record, whose Bamei matches the horse
    // record, supplies 一の由来.
    storeRecord(HY_Layout(), {{"KettoNum", k3.constData()}, {"Bamei", "ベツノナマエ"}, {"Origin", "別の由来"}}, Set_HY_Rec,
                gHYRec, UmaorgADD);
    storeRecord(HY_Layout(), {{"KettoNum", ketto(1).toLatin1().constData()}, {"Bamei", "テスト1"}, {"Origin", "一の由来"}},
                Set_HY_Rec, gHYRec, UmaorgADD);
    // The silks text keyed by owner code 000002 fills row 2's column 21, and the hint of column 17
    // returns it.
    storeRecord(BN_Layout(), {{"BanusiCode", "000002"}, {"Fukusyoku", "赤，白星散らし"}}, Set_BN_Rec, gBNRec, BnuMasADD);

    // Fill_Ketto_List must run first because Fill_Chokyo_List reads ketto1. Chokyo column 17
    // expects the coat that the pedigree grid holds in column 13.
    Fill_Ketto_List(ketto1, uma);
    StringGridModel chokyo, banusi;
    chokyo.setColCount(23);
    banusi.setColCount(24);
    Fill_Chokyo_List(chokyo, uma, ketto1, race);
    Fill_Banusi_List(banusi, uma, race);
    struct Case {
        int row;
        const char* prize;
        const char* coat;
        const char* owner;
        const char* ownerCode;
        const char* silks;
        const char* origin;
    } cases[] = {
        {1, "46", "鹿", "一号馬主", "", "", "一の由来"},
        {2, "0", "芦", "二号馬主", "000002", "赤，白星散らし", ""},
        {3, "123", "", "三号馬主", "000003", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(chokyo.Cells(12, c.row), uma.Cells(13, c.row));
        EXPECT_EQ(chokyo.Cells(13, c.row), uma.Cells(14, c.row));
        EXPECT_EQ(chokyo.Cells(17, c.row), u8(c.coat));
        EXPECT_EQ(chokyo.Cells(18, c.row), u8(c.prize));
        EXPECT_EQ(chokyo.Cells(22, c.row), uma.Cells(42, c.row));
        EXPECT_EQ(banusi.Cells(16, c.row), u8(c.prize));
        EXPECT_EQ(banusi.Cells(18, c.row), u8(c.owner));
        EXPECT_EQ(banusi.Cells(19, c.row), u8(c.ownerCode));
        EXPECT_EQ(banusi.Cells(20, c.row), uma.Cells(45, c.row));
        EXPECT_EQ(banusi.Cells(21, c.row), u8(c.silks));
        EXPECT_EQ(banusi.Cells(22, c.row), u8(c.origin));
        EXPECT_EQ(Banusi_Hint(banusi, 17, c.row), u8(c.silks));
    }
    // Column 18 hints the owner name; prize column 16 gives no hint.
    EXPECT_EQ(Banusi_Hint(banusi, 18, 3), u8("三号馬主"));
    EXPECT_EQ(Banusi_Hint(banusi, 16, 3), QString());
}

TEST(SubTabPrize, HundredsOfYenAsTenThousands)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0012345", "123"}, {"0012350", "124"}, {"000012349", "123"}, {"", "0"}, {"12a", "0"}, {"0000049", "0"}};
    for (const auto& [in, want] : cases)
        EXPECT_EQ(Prize_Man_Text(u8(in)), u8(want)) << in;
}

TEST_F(HorseTabsTest, SilksPictureFallsBackToTheSharedPicture)
{
    const QString own = gDataDir + QStringLiteral("FK/FK000001.bmp"), shared = gDataDir + QStringLiteral("FK/no_image.bmp");
    EXPECT_EQ(Fuku_Picture_Path(own), QString());
    // A two-byte file is enough here, since only the file's presence is checked. Without the own
    // picture or the shared one, the result is empty. A missing own picture or an empty path falls
    // back to the shared file once it exists, and an existing own picture wins.
    writeBytes(shared, "BM");
    EXPECT_EQ(Fuku_Picture_Path(own), shared);
    EXPECT_EQ(Fuku_Picture_Path(QString()), shared);
    writeBytes(own, "BM");
    EXPECT_EQ(Fuku_Picture_Path(own), own);
}

TEST_F(HorseTabsTest, SilksCellPaintsItsPictureOrOnlyItsBrush)
{
    // A picture stretched over the cell; a file that is no bitmap leaves the cell filled only.
    const QString good = gDataDir + QStringLiteral("FK/FK000002.bmp"), bad = gDataDir + QStringLiteral("FK/FK000003.bmp");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 200));
    ASSERT_TRUE(picture.save(good, "BMP"));
    // The file starts with "BM" but cannot be decoded, so the cell is expected to show only its
    // brush, the same as an empty path.
    writeBytes(bad, "BM not a bitmap");
    const QColor brush(Qt::yellow);
    const std::pair<QString, QColor> cases[] = {{good, QColor(200, 0, 200)}, {bad, brush}, {QString(), brush}};
    for (const auto& [path, want] : cases) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::black);
        SubCellStyle s;
        s.cell.brush = brush;
        s.picture = path;
        QPainter p(&img);
        // The rect spans x 12 to 31. With stgPos 2 the painted area starts at 12 − 2 = 10 and ends
        // at 31, so pixels 9 and 32 stay black.
        Draw_SubCell(p, QRect(12, 0, 20, 30), s, 2, false);
        p.end();
        // The cell from its left edge moved by stgPos to its right edge, nothing beyond.
        for (const QPoint at : {QPoint(10, 0), QPoint(20, 15), QPoint(31, 29)})
            EXPECT_EQ(img.pixelColor(at), want) << qPrintable(path) << " " << at.x() << "," << at.y();
        EXPECT_EQ(img.pixelColor(9, 15), QColor(Qt::black)) << qPrintable(path);
        EXPECT_EQ(img.pixelColor(32, 15), QColor(Qt::black)) << qPrintable(path);
    }
}

} // namespace
