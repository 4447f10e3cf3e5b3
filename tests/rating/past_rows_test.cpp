// Past-performance rows over one fixture store made with the store writers: a horse whose index
// lists today's race, a JRA turf result with its track-condition line, a preliminary run, an
// overseas run and a scratched run; further horses for the switches, an obstacle run and a local
// run.
#include "figure_fixture.h"

#include <utility>

namespace past_rows_test {

using Fields = std::initializer_list<std::pair<const char*, QString>>;

const char* const kHorse = "2020100001";
const char* const kJumper = "2019100002";
const char* const kLocal = "2020100003";

class PastRowsTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gBbdCmp = false;
        gCmpChuIdx = false;
        gCmpChiIdx = false;

        // Today: 2024-06-02 東京 11R (the race card, DataKubun 2).
        storeRace("0602", "05", "11", {{"DataKubun", u8("2")}, {"TrackCD", u8("11")}, {"Kyori", u8("1600")}});
        storeRunner("0602", "05", "11", kHorse, {{"DataKubun", u8("2")}});
        // A JRA turf result: run at the standard times, so the figures are 90 + weight + track value.
        storeRace("0505", "05", "11",
                  {{"TrackCD", u8("11")}, {"Kyori", u8("1600")}, {"SyubetuCD", u8("13")}, {"JyokenCD5", u8("999")},
                   {"GradeCD", u8("B")}, {"KigoCD", u8("000")}, {"Ryakusyo6", u8("京王杯ＳＣ")},
                   {"Ryakusyo3", u8("京王杯")}, {"SibaBabaCD", u8("4")}});
        storeRunner("0505", "05", "11", kHorse,
                    {{"Time", u8("1348")}, {"HaronTimeL3", u8("348")}, {"TimeDiff", u8("+003")},
                     {"KakuteiJyuni", u8("03")}, {"NyusenJyuni", u8("03")}, {"Jyuni2c", u8("07")},
                     {"Jyuni3c", u8("06")}, {"Jyuni4c", u8("05")}});
        QByteArray bb = "2024050505";
        for (int n = 1; n <= 24; ++n)
            bb += n == 11 ? "-03T" : n == 23 ? "+01T" : "****";
        append(Mk_BB_Path(QStringLiteral("2024"), QStringLiteral("0505")), bb + "\r\n");
        // A preliminary run of a JRA G1: rated by the overseas formula (101), it makes no row.
        storeRace("0420", "06", "11",
                  {{"TrackCD", u8("11")}, {"Kyori", u8("2000")}, {"SyubetuCD", u8("13")}, {"JyokenCD5", u8("999")},
                   {"GradeCD", u8("A")}, {"KigoCD", u8("000")}});
        storeRunner("0420", "06", "11", kHorse,
                    {{"DataKubun", u8("5")}, {"Time", u8("2001")}, {"TimeDiff", u8("0000")},
                     {"KakuteiJyuni", u8("01")}, {"Jyuni4c", u8("03")}});
        // An overseas G3 (フラ, no deduction): 99 less 3 tenths behind.
        storeRace("0310", "A8", "05",
                  {{"DataKubun", u8("B")}, {"TrackCD", u8("10")}, {"Kyori", u8("2400")}, {"SyubetuCD", u8("13")},
                   {"JyokenCD5", u8("999")}, {"GradeCD", u8("C")}, {"Ryakusyo6", u8("テスト大賞")}});
        storeRunner("0310", "A8", "05", kHorse,
                    {{"DataKubun", u8("B")}, {"Time", u8("2253")}, {"TimeDiff", u8("+003")},
                     {"KakuteiJyuni", u8("04")}, {"NyusenJyuni", u8("04")}, {"Futan", u8("590")}});
        // A scratched run.
        storeRace("0218", "05", "11",
                  {{"TrackCD", u8("11")}, {"Kyori", u8("1400")}, {"SyubetuCD", u8("14")}, {"JyokenCD5", u8("010")},
                   {"KigoCD", u8("000")}});
        storeRunner("0218", "05", "11", kHorse, {{"IJyoCD", u8("1")}, {"Time", u8("0000")}, {"BaTaijyu", u8("000")}});

        // An obstacle run without a time.
        storeRace("0414", "06", "04",
                  {{"TrackCD", u8("54")}, {"Kyori", u8("3000")}, {"SyubetuCD", u8("18")}, {"JyokenCD5", u8("999")},
                   {"GradeCD", u8("E")}, {"KigoCD", u8("000")}});
        storeRunner("0414", "06", "04", kJumper, {{"Time", u8("0000")}});
        // A local turf run: no local standard, so the standard-time method has no figure.
        storeRace("0501", "44", "09",
                  {{"DataKubun", u8("A")}, {"TrackCD", u8("11")}, {"Kyori", u8("1600")}, {"SyubetuCD", u8("13")},
                   {"JyokenCD5", u8("000")}, {"GradeCD", u8("C")}, {"Ryakusyo6", u8("地方特別")}});
        storeRunner("0501", "44", "09", kLocal,
                    {{"DataKubun", u8("A")}, {"Time", u8("1372")}, {"KakuteiJyuni", u8("01")}, {"NyusenJyuni", u8("01")},
                     {"TimeDiff", u8("-002")}});
    }

    static void storeRace(const char* md, const char* jyo, const char* raceNum, Fields fields)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "7").set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", md).set("JyoCD", jyo)
            .set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", raceNum);
        for (const auto& [name, value] : fields)
            b.set(QLatin1String(name), value);
        ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
        ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(jyo))));
    }

    // A final-results runner; fields given replace the defaults.
    static void storeRunner(const char* md, const char* jyo, const char* raceNum, const char* ketto, Fields fields)
    {
        RecordBuilder b(SE_RecLayout());
        b.set("DataKubun", "7").set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", md).set("JyoCD", jyo)
            .set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", raceNum).set("Wakuban", "2").set("Umaban", "03")
            .set("KettoNum", ketto).set("Bamei", u8("テストホース")).set("SexCD", "1").set("Barei", "04")
            .set("TozaiCD", "1").set("Futan", "570").set("KisyuCode", "01234").set("KisyuRyakusyo", u8("騎手太郎"))
            .set("BaTaijyu", "480").set("IJyoCD", "0").set("Odds", "0123").set("Ninki", "02")
            .set("KyakusituKubun", "2");
        for (const auto& [name, value] : fields)
            b.set(QLatin1String(name), value);
        ASSERT_TRUE(Set_SE_Rec(b.bytes(), int(b.bytes().size()), gSERec));
        ASSERT_TRUE(written(RShosaADD(QString::fromLatin1(jyo))));
    }

    // Rows of a horse for today's race 2024-06-02 東京 11R; the card's arrays for three runners.
    static void rate(const char* window, const char* ketto, const QString& courseKey = u8("芝1600"), int runner = 2)
    {
        Init_Race_Arrays(QStringLiteral("frmMain"), 3);
        Mk_Kako_Idx(QString::fromLatin1(window), QStringLiteral("2024"), QStringLiteral("0602"), runner,
                    QStringLiteral("B"), QStringLiteral("999"), QStringLiteral("13"), courseKey,
                    QString::fromLatin1(ketto), QStringLiteral("11"), QStringLiteral("05"));
    }

    static QString field(int slot, const char* name)
    {
        return Get_KakoIdx_Field(gKakoIdx[slot], QString::fromLatin1(name));
    }
};

TEST_F(PastRowsTest, RowsAggregatesAndCellTextsOfTheRaceCard)
{
    rate("frmMain", kHorse);

    // Newest first: today's race and the preliminary run make no row.
    const QString turf = u8("20240505" "05" "11" "13" "999" "B" "000" "京王杯ＳＣ  " "芝1600" "11" "騎手太郎" "01234"
                            "570" "1348" "+003" "348" "03" "03" "480" "91  " "89  " "93  " "07" "06" "05" "2" "04"
                            "1" "0" "0123" "02" "-03" "+01");
    const QString overseas = u8("20240310" "A8" "05" "13" "999" "C" "   " "テスト大賞  " "芝2400" "10" "騎手太郎"
                                "01234" "590" "2253" "+003" "   " "04" "04" "480" "96  " "96  " "**  " "  " "  " "  "
                                "2" "04" "1" "0" "0123" "02" "   " "   ");
    const QString scratched = u8("20240218" "05" "11" "14" "010" " " "000" "            " "芝1400" "11" "騎手太郎"
                                 "01234" "570" "0000" "    " "   " "96" "96" "000" "取消" "--  " "--  " "  " "  "
                                 "  " "2" "04" "1" "1" "0123" "02" "   " "   ");
    for (const QString& row : {turf, overseas, scratched})
        ASSERT_EQ(Cnv_Uni_SJIS(row).size(), 110);
    EXPECT_EQ(gKakoIdx, QStringList({turf, overseas, scratched, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(field(0, "SgIdx"), u8("91  "));
    EXPECT_EQ(field(0, "LsBaba"), u8("+01"));
    EXPECT_EQ(field(2, "Dist"), u8("芝1400"));

    EXPECT_EQ(gMaxSgIdx, 96); // not the preliminary run's 101
    EXPECT_FLOAT_EQ(gAvgJyuni4c, 4.0f); // 5 and the preliminary run's 3
    EXPECT_EQ(gAvgPaceTime, 360); // 6 x (94.8 - 34.8) / 10, the turf run only

    const int r = 1;
    EXPECT_EQ(gCardKakoKey[0][r], u8("202405050511"));
    EXPECT_EQ(gCardKakoTxt1[0][r], u8("東芝16\r\n03  91"));
    EXPECT_EQ(gCardKakoTxt2[0][r], u8("東京芝16 03\r\n 91( 89/ 93)"));
    EXPECT_EQ(gCardKakoTxt3[0][r], u8("05.05東京芝16 京王杯(G2)     \r\n"
                                      "57.0 騎手太郎 1.34.8 +003 03着\r\n"
                                      " 91( 89/ 93) 07-06-05 34.8 480k"));
    EXPECT_EQ(gCardKakoTxt3[1][r], u8("03.10フラ芝24 ３上ＯＰ       \r\n"
                                      "59.0 騎手太郎 2.25.3 +003 04着\r\n"
                                      " 96( 96/ **) **-**-** **.* 480k"));
    EXPECT_EQ(gCardKakoKey[2][r], u8("202402180511"));
    EXPECT_EQ(gCardKakoTxt1[2][r], u8("東芝14\r\n--  消"));
    EXPECT_EQ(gCardKakoTxt2[2][r], u8("東京芝14 --\r\n 消( --/ --)"));
    EXPECT_EQ(gCardKakoTxt3[2][r], u8("02.18東京芝14 ４上２勝級     \r\n"
                                      "57.0 騎手太郎 *.**.* ---- --着\r\n"
                                      "取消(--/ --) **-**-** **.* "));
    for (int slot = 3; slot < kKakoSlots; ++slot)
        EXPECT_TRUE(gCardKakoTxt1[slot][r].isEmpty() && gCardKakoKey[slot][r].isEmpty());
    EXPECT_TRUE(gCardKakoTxt1[0][0].isEmpty() && gCardKakoTxt1[0][2].isEmpty()); // other runners untouched
}

TEST_F(PastRowsTest, OtherWindowsKeepTheShortMarkerAndLeaveTheCardAlone)
{
    rate("frRcSel", kHorse);
    EXPECT_EQ(field(2, "SgIdx"), u8("消  "));
    EXPECT_EQ(field(0, "SgIdx"), u8("91  "));
    EXPECT_TRUE(gCardKakoTxt1[0][1].isEmpty());

    // A horse without a race index: no rows, zero aggregates.
    gAvgJyuni4c = 3;
    gAvgPaceTime = 50;
    rate("frRcSel", "2099999999");
    EXPECT_EQ(gKakoIdx, QStringList(kKakoSlots));
    EXPECT_EQ(gMaxSgIdx, -150);
    EXPECT_EQ(gAvgJyuni4c, 0.0f);
    EXPECT_EQ(gAvgPaceTime, 0);
}

// SgIdx from RwIdx and LsIdx by the run's surface, then the markers.
TEST(PastFiguresTest, CombinedFigureAndMarkers)
{
    const struct {
        const char *rw, *ls, *surface;
        bool cmpChu;
        const char *sg, *rwOut, *lsOut;
    } cases[] = {
        {"80", "86", "芝", false, "82", "80", "86"},    // 6 apart: S + 2
        {"80", "83", "芝", false, "82", "80", "83"},    // mean 81.5 rounds up
        {"80", "84", "芝", false, "82", "80", "84"},    // 4 apart: the mean
        {"80", "86", "ダ", false, "83", "80", "86"},    // dirt: always the mean
        {"80", "86", "障", false, "82", "80", "86"},
        {"86", "80", "芝", false, "86", "86", "80"},    // the closing figure never lowers it
        {"80", "**", "ダ", false, "80", "80", "**"},
        {"80", "86", "芝", true, "80", "80", "86"},     // class method: SgIdx is RwIdx
        {"-150", "**", "障", false, "**", "-150", "**"}, // obstacle run without a time
        {"**", "86", "芝", false, "**", "--", "--"},
        {"--", "**", "芝", false, "--", "--", "--"},
        {"消", "**", "芝", false, "消", "--", "--"},
        {"除", "**", "ダ", true, "除", "--", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rw) + "/" + c.ls + " " + c.surface);
        gCmpChuIdx = c.cmpChu;
        const PastFigures expected{u8(c.sg), u8(c.rwOut), u8(c.lsOut)};
        EXPECT_TRUE(settlePastFigures(u8(c.rw), u8(c.ls), u8(c.surface).front()) == expected);
    }
    gCmpChuIdx = false;
}

// Each switch, the obstacle rules and the pace's surface, on the fixture's runs.
TEST_F(PastRowsTest, SwitchesObstacleLocalAndPace)
{
    const QString y = QStringLiteral("2024"), md = QStringLiteral("0505"), jyo = QStringLiteral("05"),
                  race = QStringLiteral("11"), key = u8("芝1600");
    auto rwByClass = [&] {
        return Calc_RwIdx_Cls(y, md, jyo, race, key, u8("1348"), u8("03"), u8("+003"), u8("570"), u8("11"), u8("13"),
                              u8("999"), u8("B"), u8("000"), u8("京王杯ＳＣ"));
    };
    auto lsByClass = [&](const char* going) {
        return Calc_LsIdx_Cls(y, md, jyo, race, key, u8("1348"), u8("348"), u8("03"), u8("+003"), u8("570"), u8("11"),
                              u8("13"), u8("999"), u8("B"), u8("000"), u8("京王杯ＳＣ"), u8(going));
    };
    ASSERT_NE(lsByClass("不"), lsByClass("良")); // the going must show

    // gCmpChuIdx: the class method with the going of the run's surface (turf 不), SgIdx = RwIdx.
    gCmpChuIdx = true;
    rate("frRcSel", kHorse);
    EXPECT_EQ(field(0, "RwIdx").trimmed(), rwByClass());
    EXPECT_EQ(field(0, "LsIdx").trimmed(), lsByClass("不"));
    EXPECT_EQ(field(0, "SgIdx"), field(0, "RwIdx"));
    gCmpChuIdx = false;

    // gBbdCmp: the track values from the race itself. Its only runner is placed third, so there
    // are none: RwIdx falls back to the class method (a final result), LsIdx has no figure.
    gBbdCmp = true;
    ASSERT_EQ(Calc_Baba_Race(y, md, jyo, race, key).left(8), u8("*** *** "));
    rate("frRcSel", kHorse);
    EXPECT_EQ(field(0, "RwBaba"), u8("***"));
    EXPECT_EQ(field(0, "LsBaba"), u8("***"));
    EXPECT_EQ(field(0, "RwIdx").trimmed(), rwByClass());
    EXPECT_EQ(field(0, "LsIdx").trimmed(), u8("**"));
    gBbdCmp = false;

    // The pace counts only JRA runs on today's surface.
    rate("frRcSel", kHorse, u8("ダ1600"));
    EXPECT_EQ(gAvgPaceTime, 0);
    EXPECT_EQ(field(0, "SgIdx"), u8("91  ")); // the figures do not depend on today's surface

    // An obstacle run without a time: rated only for an obstacle race today.
    rate("frRcSel", kJumper, u8("障3000"));
    EXPECT_EQ(field(0, "RwIdx"), u8("-150"));
    EXPECT_EQ(field(0, "LsIdx"), u8("**  "));
    EXPECT_EQ(field(0, "SgIdx"), u8("**  "));
    rate("frRcSel", kJumper, u8("芝1600"));
    EXPECT_EQ(field(0, "SgIdx"), u8("**  "));
    EXPECT_EQ(field(0, "RwIdx"), u8("--  "));

    // A local turf run has no local standard: with either value of gCmpChiIdx, the local method.
    const QString local = Calc_RwIdx_Chi(y, QStringLiteral("0501"), QStringLiteral("44"), QStringLiteral("09"),
                                         u8("1372"), key, u8("570"), u8("13"), u8("000"), u8("C"), u8("000"),
                                         u8("地方特別"));
    ASSERT_GT(local.toInt(), -100) << local.toStdString();
    for (bool chi : {false, true}) {
        gCmpChiIdx = chi;
        rate("frRcSel", kLocal);
        EXPECT_EQ(field(0, "RwIdx").trimmed(), local) << chi;
        EXPECT_EQ(field(0, "LsIdx"), u8("**  "));
        EXPECT_EQ(field(0, "RwBaba"), u8("***")); // no local table: "****" has no 3-byte text
        EXPECT_EQ(Cnv_Uni_SJIS(gKakoIdx[0]).size(), 110);
    }
    gCmpChiIdx = false;
}

// A track value outside -99..999 has no 3-byte text: it counts as missing and the row keeps its
// fields in place. The race's first two ran far faster than the standard.
TEST_F(PastRowsTest, TrackValueOutsideItsFieldCountsAsMissing)
{
    storeRunner("0505", "05", "11", "2020100010",
                {{"Umaban", u8("01")}, {"Time", u8("1178")}, {"HaronTimeL3", u8("330")}, {"KakuteiJyuni", u8("01")},
                 {"NyusenJyuni", u8("01")}});
    storeRunner("0505", "05", "11", "2020100011",
                {{"Umaban", u8("02")}, {"Time", u8("1178")}, {"HaronTimeL3", u8("330")}, {"KakuteiJyuni", u8("02")},
                 {"NyusenJyuni", u8("02")}});
    gBbdCmp = true;
    const QString values = Calc_Baba_Race(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"),
                                          QStringLiteral("11"), u8("芝1600"));
    const int a = values.left(4).trimmed().toInt();
    ASSERT_TRUE(a >= -149 && a <= -100) << values.toStdString();
    rate("frRcSel", kHorse);
    gBbdCmp = false;
    EXPECT_EQ(Cnv_Uni_SJIS(gKakoIdx[0]).size(), 110);
    EXPECT_EQ(field(0, "RwBaba"), u8("***"));
    EXPECT_EQ(field(0, "LsBaba").trimmed(), values.mid(4, 4).trimmed());
    EXPECT_EQ(field(0, "RwIdx").trimmed(), Calc_RwIdx_Cls(QStringLiteral("2024"), QStringLiteral("0505"),
                                                          QStringLiteral("05"), QStringLiteral("11"), u8("芝1600"),
                                                          u8("1348"), u8("03"), u8("+003"), u8("570"), u8("11"),
                                                          u8("13"), u8("999"), u8("B"), u8("000"), u8("京王杯ＳＣ")));
}

TEST_F(PastRowsTest, TheRunCacheGivesTheSameRows)
{
    struct Result {
        QStringList rows, txt3;
        int best;
        float corner;
        int pace;
    };
    auto rateAll = [&] {
        std::vector<Result> out;
        for (const char* horse : {kHorse, kJumper, kLocal}) {
            rate("frmMain", horse);
            out.push_back({gKakoIdx, gCardKakoTxt3[0], gMaxSgIdx, gAvgJyuni4c, gAvgPaceTime});
        }
        return out;
    };
    for (bool bbd : {false, true}) {
        gBbdCmp = bbd;
        const std::vector<Result> plain = rateAll();
        StoreRunCache cache;
        const std::vector<Result> cached = rateAll();
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(cached[i].rows, plain[i].rows);
            EXPECT_EQ(cached[i].txt3, plain[i].txt3);
            EXPECT_EQ(cached[i].best, plain[i].best);
            EXPECT_EQ(cached[i].corner, plain[i].corner);
            EXPECT_EQ(cached[i].pace, plain[i].pace);
        }
        EXPECT_GT(cache.filesRead(), 0);
    }
    gBbdCmp = false;
}

} // namespace past_rows_test
