/*
 * Checks the CK placing-count store, where one raw record carries every count group for a horse,
 * its jockey and its trainer, and the stored 333-byte line keeps only the groups that fit the
 * race. ckRecord fills each count with a distinct value from countValue, and group() gives the
 * same counts right-aligned as sent or left-aligned as stored. storeRace must write the race's RA
 * summary first, because ChaDosADD takes the track code and distance from it to choose the
 * distance band and racecourse groups; without it those groups stay blank.
 */
#include "store/glb_dclr.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QFileInfo>

namespace {

TEST(PlacingLayout, LineAndRecordPositions)
{
    const Layout& l = CK_Layout();
    // The stored line has 27 named fields.
    EXPECT_EQ(l.fields().size(), 27u);
    expectFieldsAt({
        {l, "KettoNum", 26, 10}, {l, "RuikeiHonsyoHeiti", 36, 9},
        {l, "RuikeiSyutokuHeichi", 45, 9}, {l, "TrackCD", 54, 2},
        {l, "Kyori", 56, 4}, {l, "Uma_KyoriSiba", 60, 18},
        {l, "Uma_JyoDart", 114, 18}, {l, "KisyuCode", 132, 5},
        {l, "Kisyu_KyoriSiba", 137, 24}, {l, "Kisyu_JyoDart", 209, 24},
        {l, "ChokyosiCode", 233, 5}, {l, "Chokyosi_JyoDart", 310, 24},
    });
    // Record positions (type's first byte is 1) are line positions + 2 in the record layouts.
    struct Rec {
        const char* name;
        // index selects the repeated group and recPos is its record position. For example,
        // UmaSibaKyori group 8 is at 506 + 18 * 8 = 650, since horse groups are 18 bytes apart and
        // jockey and trainer groups 24.
        int index, recPos;
    } recs[] = {
        {"RuikeiHonsyoHeiti", 0, 74}, {"RuikeiSyutokuHeichi", 0, 110}, {"KisyuCode", 0, 1385},
        {"ChokyosiCode", 0, 3864},    {"UmaSibaKyori", 8, 506 + 18 * 8}, {"UmaDartKyori", 0, 668},
        {"UmaSibaJyo", 9, 830 + 18 * 9}, {"UmaDartJyo", 4, 1010 + 18 * 4}, {"KisyuSibaKyori", 1, 2772 + 24},
        {"KisyuDartKyori", 0, 2988},  {"KisyuSibaJyo", 0, 3204},      {"KisyuDartJyo", 9, 3444 + 24 * 9},
        {"ChokyosiSibaKyori", 0, 5251}, {"ChokyosiDartKyori", 8, 5467 + 24 * 8},
        {"ChokyosiSibaJyo", 0, 5683}, {"ChokyosiDartJyo", 9, 5923 + 24 * 9},
    };
    // Both record layouts place every tested group the same way and differ only in total length,
    // 6870 against 6866.
    for (const Layout* r : {&CK_RecLayout(), &CK_RecLayout_old()}) {
        for (const auto& c : recs)
            EXPECT_EQ(r->field(QString::fromLatin1(c.name)).posAt(c.index) + 2, c.recPos) << c.name;
    }
    EXPECT_EQ(CK_RecLayout().recLen(), 6870);
    EXPECT_EQ(CK_RecLayout_old().recLen(), 6866);
    // Racecourse groups run 0 to 9, so asking for group 10 gives position 0 and not a place past
    // the field.
    EXPECT_EQ(CK_RecLayout().field("UmaSibaJyo").posAt(10), 0);
}

// Every count of the record is distinct, so a group taken from a wrong place shows.
enum Series { SibaKyori, DartKyori, SibaJyo, DartJyo };
// Joined with kSeries these give the record's group names, such as UmaSibaJyo; this order is the
// who index used throughout.
const char* const kWho[] = {"Uma", "Kisyu", "Chokyosi"};
const char* const kSeries[] = {"SibaKyori", "DartKyori", "SibaJyo", "DartJyo"};

int digitsOf(int who)
{
    // Horse counts are 3 digits and jockey and trainer counts 4, so a group of six is 18 or 24
    // bytes.
    return who == 0 ? 3 : 4;
}

int countValue(int who, int series, int group, int j)
{
    // For who 1, DartJyo (3), group 4 and count 0 the value is 1000 + (30 + 4) * 6 + 0 + 1 = 1205.
    // Within one who the values run 1 to 240, so they fit the digit widths and never reach another
    // who's thousand.
    return who * 1000 + (series * 10 + group) * 6 + j + 1;
}

// The group as the record holds it (right-aligned counts) and as it is stored (left-aligned).
QByteArray group(int who, int series, int g, bool stored)
{
    QByteArray out;
    for (int j = 0; j < 6; ++j) {
        const QByteArray v = QByteArray::number(countValue(who, series, g, j));
        // For example, horse value 5 is "  5" in the record and "5  " stored, each padded to its
        // own three digits.
        out += stored ? v.leftJustified(digitsOf(who)) : v.rightJustified(digitsOf(who));
    }
    return out;
}

QByteArray ckRecord(const char* jyo, const char* raceNum, const char* kettoNum, const char* makeDate = "20241101")
{
    RecordBuilder b(CK_RecLayout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", jyo).set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum).set("KettoNum", kettoNum)
        .set("RuikeiHonsyoHeiti", "   123456").set("RuikeiSyutokuHeichi", "654321").set("KisyuCode", "01012")
        .set("ChokyosiCode", "01001");
    // Distance series get 9 groups (bands 0 to 8) and racecourse series 10 (courses 0 to 9).
    // RuikeiHonsyoHeiti is set right-aligned here and expected left-aligned in the line.
    for (int who = 0; who < 3; ++who) {
        for (int s = 0; s < 4; ++s) {
            const QString name = QString::fromLatin1(kWho[who]) + QString::fromLatin1(kSeries[s]);
            for (int g = 0; g < (s < SibaJyo ? 9 : 10); ++g)
                b.set(name, group(who, s, g, false), g);
        }
    }
    return b.bytes();
}

// Writes the RA summary so that a later CK store for the same day, racecourse and race finds its
// track code and distance.
void storeRace(const char* jyo, const char* raceNum, const char* track, const char* kyori)
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", "20241101").set("Year", "2024").set("MonthDay", "1103").set("JyoCD", jyo)
        .set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum).set("TrackCD", track).set("Kyori", kyori);
    ASSERT_TRUE(Set_RA_Rec(b.bytes(), b.bytes().size(), gRARec));
    ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(jyo))));
}

WriteResult storeCK(const QByteArray& rec)
{
    EXPECT_TRUE(Set_CK_Rec(rec, rec.size(), gCKRec));
    // Stores under the racecourse code taken from 0-based offset 19 of the raw record, after the
    // parse into gCKRec.
    return ChaDosADD(QString::fromLatin1(rec.mid(19, 2)));
}

class PlacingStore : public StoreTest {};

TEST_F(PlacingStore, CountsOfTheRacesSurfaceBandAndRacecourse)
{
    struct Case {
        const char* what;
        const char* jyo;
        const char* race;
        const char* track; // nullptr: no stored race
        const char* kyori;
        bool filled;       // a turf or dirt race
        int band, course;  // course -1: not a JRA racecourse
    } cases[] = {
        {"turf 1200", "05", "01", "11", "1200", true, 0, 4},
        {"dirt 1201", "10", "02", "24", "1201", true, 1, 9},
        {"turf 2800, code 22", "01", "03", "22", "2800", true, 7, 0},
        {"dirt 2801, code 29", "08", "04", "29", "2801", true, 8, 7},
        {"turf 1600, code 10", "05", "05", "10", "1600", true, 2, 4},
        {"dirt 3600, code 23", "06", "06", "23", "3600", true, 8, 5},
        {"obstacle", "05", "07", "51", "3000", false, 0, 4},
        {"track code 9", "05", "08", "09", "1600", false, 0, 4},
        {"track code 30", "05", "09", "30", "1600", false, 0, 4},
        {"local dirt 1400", "42", "10", "23", "1400", true, 1, -1},
        {"no race line", "05", "11", nullptr, "", false, 0, 4},
    };
    // In these cases the band goes 1200→0, 1201→1, 1600→2, 2800→7, and 2801 and 3600→8.
    // Racecourses 01, 05, 06, 08 and 10 give courses 0, 4, 5, 7 and 9. Track codes 09, 30 and 51
    // give no groups, and racecourse 42 keeps the distance groups but not the racecourse ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.track)
            storeRace(c.jyo, c.race, c.track, c.kyori);
        ASSERT_TRUE(written(storeCK(ckRecord(c.jyo, c.race, "2021104321"))));
        const QByteArray line = Fnd_CK_Rec("2024", "1103", c.jyo, c.race, "2021104321");
        // 333 bytes are found, against the 335 each line takes in its file.
        ASSERT_EQ(line.size(), 333);
        // Without an RA line, the track code and distance columns are left blank.
        EXPECT_EQ(Get_CK_FieldA(line, "TrackCD"), QByteArray(c.track ? c.track : "  "));
        EXPECT_EQ(Get_CK_FieldA(line, "Kyori"), QByteArray(c.kyori).leftJustified(4));
        EXPECT_EQ(Get_CK_FieldA(line, "RuikeiHonsyoHeiti"), QByteArray("123456   "));
        EXPECT_EQ(Get_CK_FieldA(line, "KisyuCode"), QByteArray("01012"));
        EXPECT_EQ(Get_CK_FieldA(line, "ChokyosiCode"), QByteArray("01001"));
        const char* const stem[] = {"Uma_", "Kisyu_", "Chokyosi_"};
        for (int who = 0; who < 3; ++who) {
            const QByteArray blank(6 * digitsOf(who), ' ');
            const bool course = c.filled && c.course >= 0;
            auto field = [&](const char* name) {
                return Get_CK_FieldA(line, QString::fromLatin1(stem[who]) + QString::fromLatin1(name));
            };
            // Both surfaces' distance groups are kept at the race's band whatever surface it ran
            // on, and both racecourse groups at its course. A blank group is six blank counts of
            // the who's width.
            EXPECT_EQ(field("KyoriSiba"), c.filled ? group(who, SibaKyori, c.band, true) : blank) << stem[who];
            EXPECT_EQ(field("KyoriDart"), c.filled ? group(who, DartKyori, c.band, true) : blank) << stem[who];
            EXPECT_EQ(field("JyoSiba"), course ? group(who, SibaJyo, c.course, true) : blank) << stem[who];
            EXPECT_EQ(field("JyoDart"), course ? group(who, DartJyo, c.course, true) : blank) << stem[who];
        }
    }
}

TEST_F(PlacingStore, DayFilesByRacecourseAndRunnerKeys)
{
    storeRace("05", "11", "11", "1600");
    EXPECT_EQ(storeCK(ckRecord("05", "11", "2021104321")), WriteResult::Created);
    // The day file is named by year, month-day and racecourse.
    EXPECT_EQ(Mk_CK_Path("2024", "1103", "05"), dataPath("CK/2024/11/CK2024110305.sdt"));
    EXPECT_EQ(storeCK(ckRecord("05", "12", "2021104321")), WriteResult::Appended); // another race
    // An older MakeDate still replaces the line with the same race and horse, so the file stays at
    // two lines.
    EXPECT_EQ(storeCK(ckRecord("05", "11", "2021104321", "20200101")), WriteResult::Replaced);
    EXPECT_EQ(QFileInfo(dataPath("CK/2024/11/CK2024110305.sdt")).size(), 2 * 335);
    EXPECT_EQ(Get_CK_FieldA(Fnd_CK_Rec("2024", "1103", "05", "11", "2021104321"), "MakeDate"), QByteArray("20200101"));
    // The racecourse code is matched as two bytes, so "5" does not find "05".
    EXPECT_TRUE(Fnd_CK_Rec("2024", "1103", "5", "11", "2021104321").isEmpty());
    EXPECT_TRUE(Fnd_CK_Rec("2024", "1104", "05", "11", "2021104321").isEmpty());

    EXPECT_EQ(storeCK(ckRecord("42", "01", "2021104321")), WriteResult::Created);
    EXPECT_EQ(storeCK(ckRecord("45", "01", "2021104321")), WriteResult::Appended);
    // Racecourse codes 42, 45 and 00 all go to the file ending 0A, which is why the 45 record
    // appended to the file 42 created.
    EXPECT_EQ(Mk_CK_Path("2024", "1103", "45"), dataPath("CK/2024/11/CK202411030A.sdt"));
    EXPECT_EQ(Mk_CK_Path("2024", "1103", "00"), dataPath("CK/2024/11/CK202411030A.sdt"));
    EXPECT_FALSE(Fnd_CK_Rec("2024", "1103", "42", "01", "2021104321").isEmpty());
    // A short month-day or a separator in the year gives no path.
    EXPECT_TRUE(Mk_CK_Path("2024", "1", "05").isEmpty());
    EXPECT_TRUE(Mk_CK_Path("20/4", "1103", "05").isEmpty());
}

TEST_F(PlacingStore, OlderRecordsGiveTheSameLine)
{
    storeRace("05", "11", "24", "1800");
    const QByteArray rec = ckRecord("05", "11", "2021104321");
    storeCK(rec);
    const QString path = Mk_CK_Path("2024", "1103", "05");
    const QByteArray stored = fileBytes(path);
    // The service delivers the older layout two bytes short; they lie after every field read.
    const QByteArray old = rec.left(6862) + "\r\n";
    // The old layout is parsed into its own global, gCKOldRec, which ChaDosADD_old then stores
    // from.
    ASSERT_TRUE(Set_CK_Rec_old(old, old.size(), gCKOldRec));
    EXPECT_EQ(ChaDosADD_old("05"), WriteResult::Replaced);
    // The old record gives the very same file bytes, so the replacement rewrote the line
    // unchanged.
    EXPECT_EQ(fileBytes(path), stored);
    EXPECT_EQ(pick_KshKyoriChakuKai_old("24", "1800"), pick_KshKyoriChakuKai("24", "1800"));
    EXPECT_EQ(pick_UmaChakuKaisuJyo_old("05", "11"), group(0, SibaJyo, 4, true));
}

TEST_F(PlacingStore, PickersAndTheSplitOfTheRacecourseGroups)
{
    QByteArray rec = ckRecord("05", "11", "2021104321");
    ASSERT_TRUE(Set_CK_Rec(rec, rec.size(), gCKRec));
    // Distance pickers take a track code and a distance and return only the matching surface. Dirt
    // 23 at 1401 gives band 2, a distance that is not a number on turf gives band 0, and code 50
    // gives nothing.
    EXPECT_EQ(pick_UmaKyoriChakuKai("23", "1401"), group(0, DartKyori, 2, true));
    EXPECT_EQ(pick_UmaKyoriChakuKai("11", "x"), group(0, SibaKyori, 0, true));
    EXPECT_EQ(pick_UmaKyoriChakuKai("50", "1600"), QByteArray());
    // Racecourse pickers accept " 5" as 05; 11 is past the ten course groups and gives an empty
    // result.
    EXPECT_EQ(pick_UmaChakuKaisuJyo(" 5", "12"), group(0, SibaJyo, 4, true));
    EXPECT_EQ(pick_UmaChakuKaisuJyo("11", "12"), QByteArray());
    EXPECT_EQ(pick_ChkKyoriChakuKai("29", "2400"), group(2, DartKyori, 6, true));
    // The _dbl pickers return turf then dirt, 24 bytes each. Track 52 or racecourse 00 gives 48
    // blanks.
    EXPECT_EQ(pick_KshJyoCha_dbl("10", "52"), QByteArray(48, ' '));
    EXPECT_EQ(pick_ChkJyoCha_dbl("00", "11"), QByteArray(48, ' '));
    EXPECT_EQ(pick_ChkJyoCha_dbl("01", "24"), group(2, SibaJyo, 0, true) + group(2, DartJyo, 0, true));

    // A blank first count of the jockey's turf group stays blank in its place; the dirt half
    // does not move into it.
    const Field f = CK_RecLayout().field("KisyuSibaJyo");
    // posAt(4) + 1 as a 0-based offset is record position posAt(4) + 2, the first four-digit count
    // of racecourse group 4.
    rec.replace(f.posAt(4) + 1, 4, "    ");
    ASSERT_TRUE(Set_CK_Rec(rec, rec.size(), gCKRec));
    const QByteArray dbl = pick_KshJyoCha_dbl("05", "11");
    EXPECT_EQ(dbl, QByteArray(4, ' ') + group(1, SibaJyo, 4, true).mid(4) + group(1, DartJyo, 4, true));
    storeRace("05", "11", "11", "1600");
    // This is the first CK store of the day here, so the file is created, and the line must carry
    // the picker's 48 bytes split over its two fields.
    ASSERT_EQ(ChaDosADD("05"), WriteResult::Created);
    const QByteArray line = Fnd_CK_Rec("2024", "1103", "05", "11", "2021104321");
    EXPECT_EQ(Get_CK_FieldA(line, "Kisyu_JyoSiba") + Get_CK_FieldA(line, "Kisyu_JyoDart"), dbl);
    // Read through the Unicode form, the dirt half matches the picker's bytes from offset 24 on.
    EXPECT_EQ(Get_CK_Field(Cnv_SJIS_Uni(line), "Kisyu_JyoDart"), Cnv_SJIS_Uni(dbl.mid(24)));
}

} // namespace
