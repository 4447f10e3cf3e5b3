// The pedigree boxes of the horse window (from UM, else SK with HN names) and of the breeding-horse
// window (one HN look-up per box), the box kinds and colours, and the breeding horse's header.
#include "breeding_fixture.h"

namespace ketto_test {

constexpr const char* kHorse = "2020100001";

// Breeding number of box k: sires 11..., dams 12...
QByteArray num(int k)
{
    return (k % 2 ? "11" : "12") + QByteArray::number(k).rightJustified(8, '0');
}

class KettoTest : public StoreTest {};

TEST_F(KettoTest, HorseWindowFromUMLine)
{
    Fields um = {{"Bamei", "本馬"}};
    std::vector<QByteArray> keep;
    for (int k = 1; k <= 14; ++k) {
        keep.push_back("Ketto3InfoBamei" + QByteArray::number(k));
        keep.push_back(("名" + QString::number(k)).toUtf8());
        keep.push_back("Ketto3InfoHansyokuNum" + QByteArray::number(k));
        keep.push_back(num(k));
    }
    for (std::size_t i = 0; i < keep.size(); i += 2)
        um.push_back({keep[i].constData(), keep[i + 1].constData()});
    storeHorse(kHorse, um);
    // Box 1: all details and a horse line of its own; box 2: its own number without a horse
    // line; box 3: English name equal to the name shown; box 4: HN name differs from UM's and its
    // English name is shown; box 7: parents in the fourth generation; box 8: no HN line.
    storeHN(num(1), {{"Bamei", "HNの父"}, {"BameiEng", "Sire One"}, {"BirthYear", "2005"}, {"KeiroCD", "03"},
                     {"SanchiName", "米"}, {"KettoNum", "2005100001"}});
    storeHN(num(2), {{"Bamei", "名2"}, {"BirthYear", "2008"}, {"KettoNum", "2008100002"}, {"SanchiName", "日高"}});
    storeHN(num(3), {{"Bamei", "名3"}, {"BameiEng", "名3"}, {"BirthYear", "1995"}, {"KeiroCD", "01"}});
    storeHN(num(4), {{"Bamei", "別名"}, {"BameiEng", "Dam Four"}, {"SanchiName", "英"}});
    storeHN(num(7), {{"Bamei", "名7"}, {"BirthYear", "1980"}, {"KeiroCD", "02"}, {"HansyokuFNum", num(15).constData()},
                     {"HansyokuMNum", num(16).constData()}});
    storeHN(num(15), {{"Bamei", "曾祖父"}, {"BirthYear", "1970"}, {"KettoNum", "1970100015"}});
    storeHN(num(16), {{"Bamei", "曾祖母"}, {"BirthYear", "1972"}});
    // Own horse lines: box 1's ancestor and box 15's; a horse named like box 16 does not count.
    storeHorse("2005100001", {{"Bamei", "HNの父"}});
    storeHorse("1970100015", {{"Bamei", "曾祖父"}});
    storeHorse("2010100016", {{"Bamei", "曾祖母"}});

    const KettoBoxes b = Set_Ketto_Uma(QString::fromLatin1(kHorse));
    struct Case {
        int k;
        const char *name, *eng, *byr, *iro, *san, *num;
        bool navy;
    };
    const Case cases[] = {
        {1, "名1", "Sire One", "2005", "鹿毛", "米", "1100000001", true},
        {2, "名2", "", "2008", "", "日高", "1200000002", false},
        {3, "名3", "", "1995", "栗毛", "", "1100000003", false},
        {4, "名4", "Dam Four", "", "", "", "1200000004", false},
        {7, "名7", "", "1980", "", "", "1100000007", false}, // no colour below the grandparents
        {8, "名8", "", "", "", "", "1200000008", false},     // UM's name without an HN line
        {15, "曾祖父", "", "1970", "", "", "1100000015", true},
        {16, "曾祖母", "", "1972", "", "", "1200000016", false},
        {17, "", "", "", "", "", "", false}, // parents of box 8, which has no HN line
        {18, "", "", "", "", "", "", false},
        {30, "", "", "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const KettoBox& x = b.box[c.k];
        EXPECT_EQ(x.name, u8(c.name));
        EXPECT_EQ(x.eng, u8(c.eng));
        EXPECT_EQ(x.byr, u8(c.byr));
        EXPECT_EQ(x.iro, u8(c.iro));
        EXPECT_EQ(x.san, u8(c.san));
        EXPECT_EQ(x.num, u8(c.num));
        EXPECT_EQ(x.navy, c.navy);
    }
    EXPECT_EQ(b.ha_num, QStringLiteral("1200000002"));
}

TEST_F(KettoTest, HorseWindowFromSKLineOrNothing)
{
    storeOffspring(kHorse, {{"HansyokuNum1", num(1).constData()}, {"HansyokuNum2", num(2).constData()},
                            {"HansyokuNum7", num(7).constData()}});
    storeHN(num(1), {{"Bamei", "父馬"}, {"BameiEng", "Father"}, {"BirthYear", "2010"}});
    storeHN(num(7), {{"Bamei", "祖祖父"}, {"HansyokuFNum", num(15).constData()}});
    storeHN(num(15), {{"Bamei", "四代"}});
    KettoBoxes b = Set_Ketto_Uma(QString::fromLatin1(kHorse));
    EXPECT_EQ(b.box[1].name + b.box[1].eng + b.box[1].byr, u8("父馬Father2010"));
    // A number without an HN line gives no name.
    EXPECT_EQ(b.box[2].num + b.box[2].name, QStringLiteral("1200000002"));
    EXPECT_EQ(b.box[7].name + b.box[15].name + b.box[15].num, u8("祖祖父四代1100000015"));
    EXPECT_EQ(b.ha_num, QStringLiteral("1200000002"));

    b = Set_Ketto_Uma(QStringLiteral("2020100099"));
    for (int k = 1; k <= kKettoBoxes; ++k)
        EXPECT_TRUE(b.box[k].name.isEmpty() && b.box[k].num.isEmpty()) << k;
    EXPECT_TRUE(b.ha_num.isEmpty());
}

TEST_F(KettoTest, BreedingHorseWindowWalksHNLines)
{
    const QByteArray root = "1100009999";
    storeHN(root, {{"Bamei", "種馬"}, {"BameiEng", "Stallion"}, {"KettoNum", "2010100009"}, {"KeiroCD", "04"},
                   {"SanchiName", "米"}, {"BirthYear", "2010"}, {"ImportYear", "2015"},
                   {"HansyokuFNum", num(1).constData()}, {"HansyokuMNum", num(2).constData()}});
    storeHN(num(1), {{"Bamei", "父"}, {"BameiEng", "父"}, {"HansyokuFNum", num(3).constData()},
                     {"HansyokuMNum", num(4).constData()}});
    storeHN(num(2), {{"Bamei", "母"}, {"HansyokuFNum", num(5).constData()}, {"HansyokuMNum", num(6).constData()}});
    storeHN(num(4), {{"Bamei", "父母"}, {"HansyokuFNum", num(9).constData()}, {"HansyokuMNum", num(10).constData()}});
    storeHN(num(10), {{"Bamei", "父母母"}, {"BirthYear", "1990"}, {"HansyokuMNum", num(22).constData()}});
    storeHN(num(22), {{"Bamei", "四代母"}, {"BirthYear", "1975"}, {"KettoNum", "1975100022"}});
    storeHorse("1975100022", {{"Bamei", "四代母"}});

    const KettoBoxes b = Set_Ketto_Sb(QString::fromLatin1(root));
    EXPECT_EQ(b.box[1].name + b.box[1].eng, u8("父")); // English name equal to the name
    EXPECT_EQ(b.box[10].name + b.box[10].byr, u8("父母母1990"));
    EXPECT_EQ(b.box[22].name + b.box[22].byr + b.box[22].num, u8("四代母19751200000022"));
    EXPECT_FALSE(b.box[22].navy); // navy is the horse window's
    // Box 3's number is known but has no HN line: no name, and its parents stay empty.
    EXPECT_EQ(b.box[3].num + b.box[3].name, QStringLiteral("1100000003"));
    EXPECT_TRUE(b.box[7].num.isEmpty() && b.box[8].num.isEmpty() && b.box[15].num.isEmpty());
    EXPECT_EQ(b.ha_num, QStringLiteral("1200000002"));

    const SbHeader h = Get_Sb_Header(QString::fromLatin1(root));
    EXPECT_EQ(h.Bamei + h.BameiEng + h.KettoNum + h.Color + h.home + h.BYear + h.InYear,
              u8("種馬Stallion2010100009黒鹿毛米20102015"));
    EXPECT_TRUE(h.inYearShown);
    storeHN("1200008888", {{"Bamei", "Mare"}, {"BameiEng", "Mare"}, {"ImportYear", "0000"}});
    const SbHeader m = Get_Sb_Header(QStringLiteral("1200008888"));
    EXPECT_TRUE(m.BameiEng.isEmpty());
    EXPECT_FALSE(m.inYearShown);
    EXPECT_FALSE(Get_Sb_Header(QStringLiteral("1200007777")).inYearShown);
}

TEST_F(KettoTest, KindsAndColoursByBoxNumber)
{
    const struct {
        int k;
        const char* kind;
        quint32 colour;
        int gen;
    } cases[] = {{1, "種牡馬", 0xE6C9A0, 1}, {2, "繁殖牝馬", 0xDDA0DD, 1}, {4, "繁殖牝馬", 0xDDA0DD, 2},
                 {7, "種牡馬", 0xE6C9A0, 3}, {14, "繁殖牝馬", 0xDDA0DD, 3}, {15, "種牡馬", 0xE6C9A0, 4},
                 {29, "種牡馬", 0xE6C9A0, 4}, {30, "繁殖牝馬", 0xDDA0DD, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(Ketto_Box_Kind(c.k), u8(c.kind)) << c.k;
        EXPECT_EQ(Ketto_Box_Color(c.k), c.colour) << c.k;
        EXPECT_EQ(Ketto_Generation(c.k), c.gen) << c.k;
    }
}

} // namespace ketto_test
