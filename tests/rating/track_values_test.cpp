#include "figure_fixture.h"

namespace {

QString l1(const char* s)
{
    return QString::fromLatin1(s);
}

// One race day at 東京 (2024-05-01) whose runner file holds, in this order:
// race 01, a dead heat for third with the winner standing last; race 02, whose first past the post
// was placed fourth; race 03, split by a line of race 04; race 05, whose winner has no time; and
// race 06, whose last line is torn inside its Time field.
class TopThreeTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        addRunners("0501", "05", {{"01", "04", "04", "1352", "352"},
                                  {"01", "03", "03", "1350", "350"},
                                  {"01", "02", "02", "1349", "349"},
                                  {"01", "03", "03", "1350", "347"},
                                  {"01", "01", "01", "1346", "344"},
                                  {"02", "01", "04", "1340", "340"},
                                  {"02", "02", "01", "1342", "341"},
                                  {"02", "03", "02", "1344", "342"},
                                  {"02", "04", "03", "1345", "343"},
                                  {"03", "01", "01", "1340", "340"},
                                  {"03", "02", "02", "1341", "341"},
                                  {"04", "01", "01", "1200", "340"},
                                  {"03", "03", "03", "1345", "342"},
                                  {"05", "01", "01", "0000", "340"},
                                  {"05", "02", "02", "1342", "341"},
                                  {"05", "03", "03", "1344", "342"},
                                  {"06", "01", "01", "1340", "340"},
                                  {"06", "02", "02", "1342", "341"}});
        const QString path = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0501"), QStringLiteral("05"));
        const Field time = SE_Layout().field(QStringLiteral("Time"));
        append(path, runnerLine("0501", "05", {"06", "03", "03", "1344", "342"}, 19).left(time.pos + 1));
    }
};

TEST_F(TopThreeTest, AveragesOfTheFirstThree)
{
    const struct {
        const char *md, *race;
        int byPlace, byArrival;
        const char* withHalfPace;
    } cases[] = {
        // 950, 949, 950 by place; with the half-pace times the winner too: T 3795 / 4, X (650 +
        // 649 + 648.5 + 645) / 4.
        {"0501", "01", 950, 950, "949 648 "},
        {"0501", "02", 944, 942, "942 642 "}, // X (640 + 641.5 + 643) / 3 = 641.5
        {"0501", "03", 942, 942, "********"}, // the race's lines stop at race 04's line
        {"0501", "05", 943, 943, "********"}, // a run without a time counts for no average
        {"0501", "06", 941, 941, "********"}, // the torn line has no time
        {"0501", "09", 0, 0, "********"},
        {"0502", "01", 0, 0, "********"}, // no runner file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.md) + " race " + c.race);
        const QString y = QStringLiteral("2024"), md = l1(c.md), jyo = QStringLiteral("05"), race = l1(c.race);
        EXPECT_EQ(Get_Top3Time_Cls(y, md, jyo, race), c.byPlace);
        EXPECT_EQ(Get_Top3Time_Sho(y, md, jyo, race), c.byArrival);
        EXPECT_EQ(Get_Top3Time_Baba(y, md, jyo, race, u8("芝1600")), l1(c.withHalfPace));
    }
}

// A quarter file of hand-written 108-byte lines: 東京 2024-05-01, 中山 the same day torn after
// 60 bytes, then 京都. And a local table line whose race 12 values stand at bytes 55-57 and
// 103-105.
class StoredTrackValueTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        const QByteArray tokyo = "2024050105"
                                 "+05T-12T123T***T****************************+07D"
                                 "-03T+00T-99T-45D****************************-45D\r\n";
        const QByteArray nakayama = "2024050106"
                                    "+01T****************************************+11T"
                                    "-0"; // torn: the rest of the line is lost
        const QByteArray kyoto = "2024050108"
                                 "+21T****************************************+22T"
                                 "-21T****************************************-22T\r\n";
        ASSERT_EQ(tokyo.size(), 108);
        append(Mk_BB_Path(QStringLiteral("2024"), QStringLiteral("0501")), tokyo + nakayama + "\r\n" + kyoto);

        QByteArray local = "2024050144";
        for (int n = 1; n <= 24; ++n)
            local += (n == 12 ? QByteArray("+12") : n == 24 ? QByteArray("-24") : QByteArray("+00")) + ",";
        ASSERT_EQ(local.mid(54, 3), "+12");
        ASSERT_EQ(local.mid(102, 3), "-24");
        append(gChDataFile, "2024043044" + QByteArray(96, '9') + "\r\n" + local + "\r\n");
    }
};

TEST_F(StoredTrackValueTest, ReadsTheRacesSlots)
{
    const struct {
        const char *date, *jyo, *race;
        const char* expected;
    } cases[] = {
        {"20240501", "05", "01", "+05 -03 "},
        {"20240501", "05", "02", "-12 +00 "},
        {"20240501", "05", "03", "123 -99 "},
        {"20240501", "05", "04", "*** -45 "},
        {"20240501", "05", "05", "*** *** "},
        {"20240501", "05", "12", "+07 -45 "},
        {"20240501", "05", "13", "********"},
        {"20240501", "05", "00", "********"},
        {"20240501", "06", "01", "+01 ****"}, // value B lies past the torn line's end
        {"20240501", "06", "12", "+11 ****"},
        {"20240501", "08", "12", "+22 -22 "},
        {"20240502", "05", "01", "********"}, // no line
        {"20240801", "05", "01", "********"}, // no quarter file
        {"20240501", "44", "12", "+12 -24 "}, // the local table
        {"20240501", "44", "01", "+00 +00 "},
        {"20240501", "30", "01", "********"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.jyo + " " + c.race);
        EXPECT_EQ(Get_Baba_Val(l1(c.date), l1(c.jyo), l1(c.race), u8("芝1600")), l1(c.expected));
    }
    gChDataFile = tmp.file(QStringLiteral("none.csv"));
    EXPECT_EQ(Get_Baba_Val(l1("20240501"), l1("44"), l1("12"), u8("ダ1600")), l1("********"));
}

TEST_F(FigureTest, TrackValuesOfARace)
{
    const struct {
        const char *md, *jyo, *race, *key;
        const char *syubetu, *joken, *grade, *kigo; // class offset: 東京 0601 older open +9, 福島 1201 2yo open -2
        const char *time, *l3;                      // of each of the top three
        bool distIdx;
        const char* expected;
    } cases[] = {
        // 東京 芝1600: standards 948 and 648, factor 1.
        {"0601", "05", "01", "芝1600", "13", "999", "E", "A00", "1348", "348", true, "+09 +09 T"},
        {"0601", "05", "02", "芝1600", "13", "999", "E", "A00", "1444", "348", true, "105 +57 T"},
        {"0601", "05", "03", "芝1600", "13", "999", "E", "A00", "1216", "348", true, "-123-57 T"},
        {"0601", "05", "04", "芝1600", "13", "999", "E", "A00", "1188", "348", true, "*** -71 T"}, // -160 + 9
        {"0601", "05", "05", "芝1600", "13", "999", "E", "A00", "0000", "348", true, "*** *** T"},
        {"0601", "05", "06", "障3000", "18", "999", "E", "A00", "3300", "400", true, "*** *** *"},
        {"0601", "05", "07", "ダ1600", "13", "999", "E", "A00", "1394", "374", true, "+09 +09 D"},
        {"0601", "05", "08", "芝1600", "99", "999", "E", "A00", "1348", "348", true, "*** *** T"}, // no offset
        // 福島 芝1200: standards 693 and 519, factor 1.025; 20 x 1.025 - 2 held in single
        // precision is 18.5.
        {"1201", "03", "01", "芝1200", "11", "999", "E", "A20", "1093", "345", true, "-02 -02 T"},
        {"1201", "03", "02", "芝1200", "11", "999", "E", "A20", "1113", "325", true, "+19 -02 T"},
        {"1201", "03", "03", "芝1200", "11", "999", "E", "A20", "1113", "325", false, "+18 -02 T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.md) + " " + c.jyo + " race " + c.race);
        storeRace(c.md, c.jyo, c.race, c.syubetu, c.joken, c.grade, c.kigo);
        addRunners(c.md, c.jyo, {{c.race, "01", "01", c.time, c.l3}, {c.race, "02", "02", c.time, c.l3},
                                 {c.race, "03", "03", c.time, c.l3}});
        gDistIdx = c.distIdx;
        EXPECT_EQ(Calc_Baba_Race(QStringLiteral("2024"), l1(c.md), l1(c.jyo), l1(c.race), u8(c.key)), l1(c.expected));
    }
    // Without the race line there is no class offset.
    addRunners("0601", "05", {{"09", "01", "01", "1348", "348"}, {"09", "02", "02", "1348", "348"},
                              {"09", "03", "03", "1348", "348"}});
    EXPECT_EQ(Calc_Baba_Race(l1("2024"), l1("0601"), l1("05"), l1("09"), u8("芝1600")), l1("*** *** T"));
}

TEST(TrackValues, DistanceFactor)
{
    const struct {
        const char* key;
        float factor;
    } cases[] = {
        {"芝1000", 1.03f},  {"ダ1000", 1.03f},  {"芝1600", 1.0f},   {"ダ1600", 1.0f},  {"障3000", 1.0f},
        {"芝0800", 1.035f}, {"芝1199", 1.03f},  {"芝1200", 1.025f}, {"芝2599", 0.96f}, {"芝2600", 0.95f},
        {"芝3600", 0.93f},  {"ダ1149", 1.03f},  {"ダ1150", 1.025f}, {"ダ1800", 0.985f}, {"ダ2200", 0.96f},
        {"ダ2600", 0.93f},  {"??1600", 1.0f},   {"", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_Dist_Factor(u8(c.key)), c.factor) << c.key;
}

TEST(TrackValues, EarlyPace)
{
    const struct {
        const char *time, *key, *l3;
        int flat, sho;
        const char* baba;
    } cases[] = {
        {"1345", "芝1600", "345", 360, 257, "360"}, // 6 x 600 / 10; over 14 for obstacles
        {"0690", "ダ1150", "360", 396, 220, "396"}, // H = 11
        {"3300", "障3000", "400", 425, 364, "364"}, // 6 x 1700 / 28 for an obstacle course
        {"0345", "芝0600", "245", -150, 150, "**"}, // no flat divisor
        {"0245", "障0200", "145", -150, -150, "**"},
        {"1345", "芝1600", "0", 567, 405, "**"},
        {"1345", "芝1600", "", 567, 405, "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.key + " " + c.l3);
        EXPECT_EQ(Calc_PaceTime_Flat(l1(c.time), u8(c.key), l1(c.l3), 6), c.flat);
        EXPECT_EQ(Calc_PaceTime_Sho(l1(c.time), u8(c.key), l1(c.l3), 6), c.sho);
        EXPECT_EQ(Calc_PaceTime_Baba(l1("2024"), l1("0501"), l1("05"), l1("01"), u8(c.key), l1(c.time), l1(c.l3)),
                  l1(c.baba));
    }
}

} // namespace
