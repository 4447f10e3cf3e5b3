// One race per evaluation routine, rated from a small store by the race driver: the past runs are
// stored results whose figures the past-performance rows compute, so one runner per race is
// worked by hand from the stored times; the marks of the others are pinned.
#include "eval_fixture.h"
#include "rating/figure_inputs.h"

#include <utility>

namespace {

using Fields = std::vector<std::pair<const char*, QString>>;

// A stored result: the horse's time, place (official and arrival), margin and 4th corner.
struct Result {
    const char* ketto;
    const char* time;
    const char* place;
    const char* diff = "+000";
    const char* corner = "";
};

class GoldenRaces : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gExeDir = tmp.path(); // no settings file: every rating switch off
        gFileDir = tmp.path() + QStringLiteral("file/");
        std::copy(std::begin(gYsMark), std::end(gYsMark), std::begin(m_marks));
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = QString::number(k);
        gMarkNum = 5;
    }
    void TearDown() override { std::copy(std::begin(m_marks), std::end(m_marks), std::begin(gYsMark)); }

    // A race line of 2024 and its runners' lines, horse numbers in the order given.
    static void storeRace(const char* md, const char* jyo, const char* raceNum, const char* dataKubun,
                          const Fields& race, const std::vector<std::pair<QString, Fields>>& runners)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", dataKubun).set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", md)
            .set("JyoCD", jyo).set("Kaiji", "02").set("Nichiji", "04").set("RaceNum", raceNum).set("KigoCD", "000");
        for (const auto& [name, value] : race)
            b.set(QLatin1String(name), value);
        ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
        ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(jyo))));
        int umaban = 0;
        for (const auto& [ketto, fields] : runners) {
            RecordBuilder r(SE_RecLayout());
            r.set("DataKubun", dataKubun).set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", md)
                .set("JyoCD", jyo).set("Kaiji", "02").set("Nichiji", "04").set("RaceNum", raceNum)
                .set("Umaban", QByteArray::number(++umaban).rightJustified(2, '0')).set("KettoNum", ketto)
                .set("SexCD", "1").set("IJyoCD", "0").set("Futan", "550").set("KisyuCode", "01234")
                .set("Odds", "0000");
            for (const auto& [name, value] : fields)
                r.set(QLatin1String(name), value);
            ASSERT_TRUE(Set_SE_Rec(r.bytes(), int(r.bytes().size()), gSERec));
            ASSERT_TRUE(written(RShosaADD(QString::fromLatin1(jyo))));
        }
    }

    // Final results of a past race of 2024 (55 kg each); a central flat race gets its track
    // values A and B of 0.
    static void storePast(const char* md, const char* jyo, const char* raceNum, const Fields& race,
                          std::initializer_list<Result> results)
    {
        const bool central = QByteArray(jyo).toInt() <= 10;
        std::vector<std::pair<QString, Fields>> runners;
        for (const Result& r : results)
            runners.push_back({QString::fromLatin1(r.ketto),
                               {{"Time", u8(r.time)}, {"KakuteiJyuni", u8(r.place)}, {"NyusenJyuni", u8(r.place)},
                                {"TimeDiff", u8(r.diff)}, {"Jyuni4c", u8(r.corner)}}});
        storeRace(md, jyo, raceNum, central ? "7" : "A", race, runners);
        if (central) {
            const int n = QByteArray(raceNum).toInt();
            QByteArray bb = "2024" + QByteArray(md) + jyo;
            for (int slot = 1; slot <= 24; ++slot)
                bb += slot == n || slot == n + 12 ? "+00T" : "****";
            append(Mk_BB_Path(QStringLiteral("2024"), QString::fromLatin1(md)), bb + "\r\n");
        }
    }

    // Today's race, 2024-06-02; every runner of the given age and weight carried.
    static void storeToday(const char* jyo, const char* raceNum, const Fields& race, const char* barei,
                           const char* futan, const std::vector<std::pair<QString, Fields>>& entries)
    {
        std::vector<std::pair<QString, Fields>> runners = entries;
        for (auto& [ketto, fields] : runners)
            fields.insert(fields.begin(), {{"Barei", u8(barei)}, {"Futan", u8(futan)}});
        storeRace("0602", jyo, raceNum, "2", race, runners);
    }

    static void rate(const char* jyo, const char* raceNum, const char* course, const char* joken, const char* grade,
                     const char* jyuryo, const char* syubetu)
    {
        Mk_Race_Yoso(QStringLiteral("frWinF"), QStringLiteral("2024"), QStringLiteral("0602"), QString::fromLatin1(jyo),
                     QString::fromLatin1(raceNum), u8(course), u8("良"), QString::fromLatin1(joken),
                     QString::fromLatin1(grade), QString::fromLatin1(jyuryo), QString::fromLatin1(syubetu),
                     QStringLiteral("000"), QString());
    }

    // Score, keys 1-5 and best index of runner i of the work set.
    static QList<int> outputs(int i)
    {
        const RaceArrays& a = gWorkSet;
        return {a.Score[i], a.Key[0][i], a.Key[1][i], a.Key[2][i], a.Key[3][i], a.Key[4][i], a.BestIdx[i]};
    }

    // The SgIdx of runner i's past rows, newest first.
    static QList<int> sgIdx(int i)
    {
        QList<int> out;
        for (int k = 3; k <= 12 && !gWorkCols[k][i].isEmpty(); ++k)
            out.push_back(numOr(Get_KakoIdx_Field(gWorkCols[k][i], QStringLiteral("SgIdx")).trimmed(), -150));
        return out;
    }

    static std::vector<std::pair<QString, Fields>> horses(const char* prefix, int n)
    {
        std::vector<std::pair<QString, Fields>> out;
        for (int i = 1; i <= n; ++i)
            out.push_back({QString::fromLatin1(prefix) + QString::number(i), {}});
        return out;
    }

private:
    QString m_marks[9];
};

const Fields kTurf1600 = {{"TrackCD", u8("11")}, {"Kyori", u8("1600")}};

Fields with(Fields f, std::initializer_list<std::pair<const char*, QString>> more)
{
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

TEST_F(GoldenRaces, CentralRace)
{
    // Two 2勝 races at 東京 芝1600 (standard 1:34.8, track value 0, 55 kg): a horse's figure is
    // 90 + the tenths it ran under 1:34.8.
    const Fields cls = with(kTurf1600, {{"SyubetuCD", u8("14")}, {"JyokenCD5", u8("010")}});
    storePast("0505", "05", "11", cls,
              {{"2020101001", "1345", "01", "-003"}, {"2020101002", "1348", "02", "+003"},
               {"2020101003", "1350", "03", "+005"}, {"2020101004", "1352", "04", "+007"},
               {"2020101005", "1355", "05", "+010"}});
    storePast("0407", "05", "10", cls,
              {{"2020101002", "1346", "01", "-003"}, {"2020101003", "1349", "02", "+003"},
               {"2020101001", "1350", "03", "+004"}, {"2020101004", "1351", "04", "+005"},
               {"2020101005", "1354", "05", "+008"}});
    storeToday("05", "09", cls, "04", "570", horses("202010100", 5));
    rate("05", "09", "芝1600", "010", "", "1", "14");

    // Runner 1, a 4-year-old: runs 93 (won by 0.3 s, 28 days back) and 88 (3rd, +0.4, 56 days).
    // Class indexes: 2勝 at 東京 (level 95, 55 kg) + (1 + 1) / 2 = 96 and + (0 - 1.5) / 2 -> 94.
    // H: slots 93, 88, mean 90.5 -> the blend keeps 93; A = 93, no other term: score 93.
    // F3 = F5 = (93 + 90.5) x 10 + 93 x 5 = 2300; placings 1st and 3rd: Q = 1.5 + 0.5 = 2;
    // K = 96 (same-surface class best, equal over runs 1-3).
    ASSERT_EQ(sgIdx(0), QList<int>({93, 88}));
    EXPECT_EQ(outputs(0), QList<int>({key(93, 1), key(2300, 1), key(2300, 1), key(2320, 1), key(2320, 1),
                                      key(96 + 2, 1), 93}));
    EXPECT_EQ(gWorkInterval[0], 28);
    EXPECT_EQ(gWorkCols[0], QStringList({"1", "2", "3", "", ""}));
}

TEST_F(GoldenRaces, OpenRace)
{
    const Fields open = with(kTurf1600, {{"SyubetuCD", u8("14")}, {"JyokenCD5", u8("999")}});
    storePast("0504", "05", "11", with(open, {{"GradeCD", u8("E")}}),
              {{"2019102001", "1346", "01", "-002"}, {"2019102002", "1348", "02", "+002"},
               {"2019102003", "1350", "03", "+004"}, {"2019102004", "1353", "04", "+007"},
               {"2019102005", "1356", "05", "+010"}});
    // 中山 芝1600 has the same standard.
    storePast("0406", "06", "11", with(open, {{"GradeCD", u8("C")}}),
              {{"2019102002", "1347", "01", "-002"}, {"2019102001", "1349", "02", "+002"},
               {"2019102003", "1351", "03", "+004"}, {"2019102004", "1352", "04", "+005"},
               {"2019102005", "1355", "05", "+008"}});
    storeToday("05", "11", with(open, {{"GradeCD", u8("B")}, {"JyuryoCD", u8("4")}}), "05", "570",
               horses("201910200", 5));
    rate("05", "11", "芝1600", "999", "B", "4", "14");

    // Runner 1, a 5-year-old carrying 57 kg under set weights (W -1): runs 92 (won, 29 days back,
    // open special at 東京: class index 99 + 1 = 100) and 89 (2nd at 中山 in a G3: 100 - 0.5 ->
    // 100). H: slots 92, 89, mean 90.5 -> 92; A 92. Z = ((92 + 89) / 2 + 92) / 2 -> 91; Y3 =
    // (92 + 92) / 2. F5 = (92 + 90.5) x 10 + 92 x 5 = 2285. K: class indexes 100 and 100, 8 above
    // slot 1: their mean 100, then 8 above the course-and-distance best 92: (100 + 92) / 2 = 96.
    ASSERT_EQ(sgIdx(0), QList<int>({92, 89}));
    EXPECT_EQ(outputs(0), QList<int>({key(91, 1), key(91, 1), key(90, 1), key(91, 1), key(2285, 1), key(96, 1), 92}));
    EXPECT_EQ(gWorkInterval[0], 29);
    EXPECT_EQ(gWorkCols[0], QStringList({"1", "2", "3", "", ""}));
}

TEST_F(GoldenRaces, ObstacleRace)
{
    // Obstacle maiden races (level 75): a figure is 75 + the tenths under the mean of the first
    // three by arrival (3:20.0 and 3:29.5).
    const Fields jump = {{"SyubetuCD", u8("18")}, {"JyokenCD5", u8("703")}, {"TrackCD", u8("54")}};
    storePast("0511", "05", "04", with(jump, {{"Kyori", u8("3000")}}),
              {{"2018103001", "3195", "01"}, {"2018103002", "3200", "02"}, {"2018103003", "3205", "03"},
               {"2018103004", "3215", "04"}, {"2018103005", "3230", "06"}});
    storePast("0413", "06", "04", with(jump, {{"Kyori", u8("3200")}}),
              {{"2018103002", "3290", "01"}, {"2018103001", "3295", "02"}, {"2018103003", "3300", "03"},
               {"2018103004", "3310", "04"}, {"2018103005", "3320", "08"}});
    auto entries = horses("201810300", 5);
    entries[1].second = {{"IJyoCD", u8("1")}}; // runner 2 scratched
    storeToday("05", "04", with(jump, {{"Kyori", u8("3000")}}), "04", "600", entries);
    rate("05", "04", "障3000", "703", "", "4", "18");

    // Runner 5: runs 45 (6th, 22 days back) and 50 (8th): A 50; best placing 6 costs 5, times 5
    // in the score and key 1 and times 10 in keys 2 and 3.
    ASSERT_EQ(sgIdx(4), QList<int>({45, 50}));
    EXPECT_EQ(outputs(4), QList<int>({key(25, 5), key(25, 5), key(0, 5), key(0, 5), key(50, 5), key(50, 5), 50}));
    EXPECT_EQ(gWorkInterval[4], 22);
    // Runner 2 is scratched: marks 2 and 3 go to runners 3 and 4.
    EXPECT_EQ(gWorkCols[0], QStringList({"1", "", "2", "3", ""}));
}

TEST_F(GoldenRaces, LocalRace)
{
    // Local graded races of the other local courses (level 78): a figure is 78 + the tenths
    // under the mean of the first three + 5.
    const Fields graded = {{"TrackCD", u8("23")}, {"Kyori", u8("1600")}, {"SyubetuCD", u8("13")},
                           {"JyokenCD5", u8("000")}, {"GradeCD", u8("D")}};
    storePast("0501", "48", "11", graded,
              {{"2019104001", "1400", "01", "+000", "01"}, {"2019104002", "1402", "02", "+002", "02"},
               {"2019104003", "1403", "03", "+003", "03"}, {"2019104004", "1406", "04", "+006", "04"},
               {"2019104005", "1410", "05", "+010", "08"}});
    storePast("0410", "47", "11", graded,
              {{"2019104002", "1401", "01", "+000", "01"}, {"2019104003", "1403", "02", "+002", "02"},
               {"2019104004", "1404", "03", "+003", "03"}, {"2019104001", "1405", "04", "+004", "02"},
               {"2019104005", "1408", "05", "+007", "07"}});
    storeToday("48", "11", graded, "05", "550", horses("201910400", 5));
    rate("48", "11", "ダ1600", "000", "D", "4", "13");

    // Runner 5: runs 75 at 名古屋 (32 days back) and 78 at 笠松; fourth corners 8 and 7 (mean
    // 7.5). w = 78 (same surface, 240 days); 3 from the course-and-distance best 75: 76.5 -> 77;
    // at 名古屋 with 7.5: 77 - 3 = 74.
    ASSERT_EQ(sgIdx(4), QList<int>({75, 78}));
    EXPECT_EQ(gWorkCols[20][4], u8("7.5"));
    auto local = [](int v) { return (v + 300) * 1000 + 95; };
    EXPECT_EQ(outputs(4), QList<int>({local(74), local(74), local(78), local(78), local(78), local(78), 78}));
    EXPECT_EQ(gWorkInterval[4], 32);
    EXPECT_EQ(gWorkCols[0], QStringList({"1", "2", "3", "", ""}));
}

TEST_F(GoldenRaces, NewcomerRace)
{
    writeNewcomerSupport();
    for (const char* ketto : {"2022105001", "2022105002", "2022105003", "2022105004"})
        storeNewcomerHorse(QString::fromLatin1(ketto));
    storeJockeyCounts("0602", "05", "05", u8("2022105001"), "00101", "000800000000000000000092",
                      "000200030000000000000095");
    storeJockeyCounts("0602", "05", "05", u8("2022105002"), "00101", "001000050000000000000085",
                      "000500050000000000000090");
    storeJockeyCounts("0602", "05", "05", u8("2022105004"), "00202", "000000000000000000000000",
                      "000100000000000000000019");
    storeJockey("00202", "1");
    storeToday("05", "05", with(kTurf1600, {{"SyubetuCD", u8("11")}, {"JyokenCD5", u8("701")}}), "02", "540",
               {{u8("2022105001"), {{"KisyuCode", u8("00101")}}},
                {u8("2022105002"), {{"KisyuCode", u8("00101")}}},
                {u8("2022105003"), {{"KisyuCode", u8("00101")}, {"KisyuCodeBefore", u8("00999")}}},
                {u8("2022105004"), {{"KisyuCode", u8("00202")}}},
                {u8("2022105005"), {{"KisyuCode", u8("09999")}}}});
    rate("05", "05", "芝1600", "701", "", "4", "11");

    // Runner 1, a 2-year-old colt carrying the standard 54 kg of June (D 0): jockey rates 0.08
    // and 0.05 give B 58; Q 3, J 4, S 4, M 1 from last year's newcomer races; P = 3 + 50 + 4 =
    // 57, Base (58 + 57) / 2 -> 58. Key 1: 1.5 x 3 -> 5 + 4 + 1 = 10; key 2: X = J + S = 8.
    EXPECT_EQ(outputs(0), QList<int>({35899, 36899, 66999, 36599, 36599, 35899, 58}));
    EXPECT_EQ(gWorkInterval[0], -1);
    EXPECT_EQ(gWorkBestIdx, QList<int>({58, 63, 60, 55, 50}));
    EXPECT_EQ(gWorkCols[0], QStringList({"3", "1", "2", "", ""}));
}

} // namespace
