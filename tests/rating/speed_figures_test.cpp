/*
 * Checks the speed-figure calculators against hand-worked cases. The calculators cover
 * standard-time figures for the whole race and the closing time, class-level figures from stored
 * runner lines, figures from class and margin, pace figures, local and obstacle class figures, and
 * overseas figures. Each table drives one calculator. Before each case, Settings::apply writes the
 * four globals the figures read, so every case runs with exactly its own settings. Expected
 * results are figure texts, and some cases expect "**" or "--" instead of a number. The runner
 * lines the class cases read are stored with the fixture's addRunners.
 */
#include "figure_fixture.h"

namespace {

// The rating settings a case runs with.
struct Settings {
    // The defaults are weight 1, distance index on, and both differences 1. A brace initialiser
    // overrides fields in declaration order, so {1.0f, true, 0.5f} changes only chuDff.
    float weight = 1.0f;
    bool distIdx = true;
    float chuDff = 1.0f;
    float chiDff = 1.0f;
    // All four globals are written each time, so no case inherits a previous case's settings.
    void apply() const
    {
        gCompWeight = weight;
        gDistIdx = distIdx;
        gChuDff = chuDff;
        gChiDff = chiDff;
    }
};

TEST_F(FigureTest, StandardTimeWholeRace)
{
    const struct {
        const char *jyo, *key, *time, *futan, *joken, *kigo, *baba;
        Settings s;
        const char* expected;
    } cases[] = {
        // 中山 芝1200, standard 1083, factor 1.025.
        {"06", "芝1200", "1083", "550", "005", "A00", "0", {}, "90"},
        {"06", "芝1200", "1083", "570", "005", "A00", "0", {}, "92"},
        {"06", "芝1200", "1083", "570", "005", "A00", "0", {0.0f}, "90"},
        // 20 x 1.025 in single precision is 20.4999995: 110, where float x float would round to 111.
        {"06", "芝1200", "1063", "550", "005", "A00", "0", {}, "110"},
        {"06", "芝1200", "1043", "550", "005", "A00", "0", {}, "131"},
        {"06", "芝1200", "1043", "550", "005", "A00", "0", {1.0f, false}, "130"},
        {"06", "芝1200", "1073", "550", "005", "A00", "+05", {1.0f, true, 0.5f}, "100"},
        {"06", "芝1200", "1083", "550", "005", "M00", "0", {}, "87"},
        {"06", "芝1200", "1083", "550", "999", "M00", "0", {}, "90"},
        {"06", "障3000", "3200", "550", "005", "A00", "0", {}, "**"},
        {"06", "芝1200", "1083", "550", "005", "A00", "***", {}, "**"},
        {"05", "芝1200", "1083", "550", "005", "A00", "0", {}, "**"}, // 東京 has no such course
        {"06", "芝1200", "0000", "550", "005", "A00", "0", {}, "--"},
        {"06", "芝1200", "2083", "550", "005", "A00", "0", {}, "--"},
        // Local courses: the column-11 standard 1142, gChiDff, +5 and no M deduction.
        {"44", "ダ1200", "1142", "550", "005", "M00", "0", {}, "95"},
        {"44", "ダ1200", "1132", "550", "005", "A00", "0", {1.0f, true, 3.0f, 0.5f}, "100"},
    };
    // The trace names the case, since the tables hold many rows per test.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.key + " " + c.time + " " + c.baba);
        c.s.apply();
        EXPECT_EQ(Calc_RwIdx_Std(QString::fromLatin1(c.jyo), u8(c.key), QString::fromLatin1(c.time),
                                 QString::fromLatin1(c.futan), QString::fromLatin1(c.joken),
                                 QString::fromLatin1(c.kigo), QString::fromLatin1(c.baba)),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(FigureTest, StandardTimeClosingTime)
{
    const struct {
        const char *jyo, *key, *time, *l3, *futan, *diff, *kigo, *baba;
        Settings s;
        const char* expected;
    } cases[] = {
        // 札幌 芝1000: table 2 gives 464; m = 340 + Rnd(117.5) = 458; 6 x 1.03 + 90 = 96.18.
        {"01", "芝1000", "0575", "340", "550", "", "A00", "0", {}, "96"},
        {"01", "芝1000", "0575", "340", "550", "+005", "A00", "0", {}, "96"},
        {"01", "芝1000", "0575", "340", "550", "+006", "A00", "0", {}, "93"},
        {"01", "芝1000", "0575", "340", "570", "+006", "M00", "-4", {}, "88"},
        {"01", "芝1000", "0575", "340", "550", "", "A00", "0", {1.0f, true, 2.0f}, "102"},
        {"05", "芝1000", "0575", "340", "550", "", "A00", "0", {}, "**"}, // no table 2 standard
        {"01", "", "0575", "340", "550", "", "A00", "0", {}, "**"},
        {"01", "障3000", "3200", "340", "550", "", "A00", "0", {}, "**"},
        {"01", "芝1000", "0575", "340", "550", "", "A00", "", {}, "**"},
        {"01", "芝1000", "1575", "340", "550", "", "A00", "0", {}, "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.key + " " + c.time + " " + c.diff + " " + c.baba);
        c.s.apply();
        EXPECT_EQ(Calc_LsIdx_Std(QString::fromLatin1(c.jyo), u8(c.key), QString::fromLatin1(c.time),
                                 QString::fromLatin1(c.l3), QString::fromLatin1(c.futan), QString::fromLatin1(c.diff),
                                 QStringLiteral("005"), QString::fromLatin1(c.kigo), QString::fromLatin1(c.baba)),
                  QString::fromLatin1(c.expected));
    }
}

// 東京 芝1600, older horses' 2勝 class ("13", "010"): level 87. Top three 945, 946, 947.
class ClassFigureTest : public FigureTest {
protected:
    // Stores four runners of 東京 race 11 on 0505. The times 1345, 1346 and 1347 of places 1 to 3
    // are the comment's 945, 946 and 947, whose mean 946 Get_Top3Time_Cls returns; the fourth
    // runner's 1351 is left out.
    void SetUp() override
    {
        FigureTest::SetUp();
        addRunners("0505", "05", {{"11", "04", "04", "1351", "352"},
                                  {"11", "01", "01", "1345", "344"},
                                  {"11", "02", "02", "1346", "345"},
                                  {"11", "03", "03", "1347", "346"}});
    }
    // Fixed race: 東京, race 11 of 2024, 芝1600, margin +005, joken 010. Only day, time, futan and
    // syubetu vary.
    static QString rwCls(const char* md, const char* time, const char* futan, const char* syubetu = "13")
    {
        return Calc_RwIdx_Cls(QStringLiteral("2024"), QString::fromLatin1(md), QStringLiteral("05"),
                              QStringLiteral("11"), u8("芝1600"), QString::fromLatin1(time), QStringLiteral("05"),
                              QStringLiteral("+005"), QString::fromLatin1(futan), QStringLiteral("11"),
                              QString::fromLatin1(syubetu), QStringLiteral("010"), QString(), QStringLiteral("A00"),
                              QString());
    }
    static QString lsCls(const char* time, const char* l3, const char* going, const char* key = "芝1600")
    {
        return Calc_LsIdx_Cls(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"),
                              QStringLiteral("11"), u8(key), QString::fromLatin1(time), QString::fromLatin1(l3),
                              QStringLiteral("05"), QStringLiteral("+005"), QStringLiteral("570"),
                              QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("010"), QString(),
                              QStringLiteral("A00"), QString(), u8(going));
    }
};

TEST_F(ClassFigureTest, WholeRace)
{
    ASSERT_EQ(Get_ChuCls_Base(QStringLiteral("0505"), QStringLiteral("05"), QStringLiteral("13"),
                              QStringLiteral("010"), QString(), QStringLiteral("A00"), QString()),
              87);
    ASSERT_EQ(Get_Top3Time_Cls(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"),
                               QStringLiteral("11")),
              946);
    EXPECT_EQ(rwCls("0505", "1350", "570"), QStringLiteral("95")); // 97 - 4 + 2
    // 1346 equals the top-three mean, and at futan 550 the figure is 97 with nothing added or
    // taken off.
    EXPECT_EQ(rwCls("0505", "1346", "550"), QStringLiteral("97"));
    EXPECT_EQ(rwCls("0505", "1350", "570", "99"), QStringLiteral("**")); // no class level
    EXPECT_EQ(rwCls("0506", "1350", "570"), QStringLiteral("--"));       // no runner file: average 0
}

TEST_F(ClassFigureTest, ClosingTimeMeanOfThreeEstimates)
{
    // s1 948, s4 347, K 97; E1 = 97 - 4 + 2, E2 = (948 + g7 - 950) / 5 + 97, E3 = (347 + g8 - 345) / 5 + 97.
    EXPECT_EQ(lsCls("1350", "345", "良"), QStringLiteral("96")); // (95 + 96.6 + 97.4) / 3
    EXPECT_EQ(lsCls("1350", "345", "不"), QStringLiteral("98")); // g7 23, g8 8: (95 + 101.2 + 99) / 3
    EXPECT_EQ(lsCls("1350", "", "良"), QStringLiteral("**"));
    // A time of 0000 gives ** here, where the standard-time whole-race figure gave --.
    EXPECT_EQ(lsCls("0000", "345", "良"), QStringLiteral("**"));
    EXPECT_EQ(lsCls("1350", "345", "良", "芝1200"), QStringLiteral("**")); // no 東京 standard
}

TEST_F(FigureTest, ClassLevelByMargin)
{
    const struct {
        const char *jyo, *syubetu, *joken, *grade, *place, *diff, *futan;
        const char* expected;
    } cases[] = {
        // 東京 古馬 2勝 class, level 87.
        {"05", "13", "010", "", "1", "-003", "550", "89"}, // a winner gains 2/3 of its margin
        {"05", "13", "010", "", "2", "+005", "550", "82"},
        {"05", "13", "010", "", "9", "+300", "550", "-213"}, // no lower limit
        {"05", "13", "010", "", "2", "+005", "570", "84"},
        // 大井 古馬地方重, level 90: within 0.2 s a quarter of the margin.
        {"44", "13", "000", "D", "2", "+002", "550", "90"}, // 89.5
        {"44", "13", "000", "D", "2", "+003", "550", "87"},
        {"05", "99", "010", "", "1", "-003", "550", "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.place + " " + c.diff);
        EXPECT_EQ(Calc_RwIdx_ClsDiff(QStringLiteral("2024"), QStringLiteral("0505"), QString::fromLatin1(c.jyo),
                                     QStringLiteral("11"), u8("芝1600"), QString::fromLatin1(c.place),
                                     QString::fromLatin1(c.diff), QString::fromLatin1(c.futan), QStringLiteral("11"),
                                     QString::fromLatin1(c.syubetu), QString::fromLatin1(c.joken),
                                     QString::fromLatin1(c.grade), QStringLiteral("A00"), QString()),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(FigureTest, PaceClosingTime)
{
    const struct {
        const char *key, *time, *l3, *futan, *diff, *rw;
        const char* expected;
    } cases[] = {
        // Pace 360 at 1600 m: Rnd((360 - 345) / 10) + 90 = 92, then + 7.
        {"芝1600", "1345", "345", "550", "", "0", "99"},
        {"芝1600", "1345", "345", "550", "+003", "0", "98"}, // Trunc(1.5)
        {"芝1600", "1345", "345", "550", "+004", "0", "97"},
        {"芝1600", "1345", "345", "550", "+009", "0", "93"}, // Trunc(9 / 3 x 2)
        {"芝1600", "1345", "345", "550", "+007", "0", "95"}, // Trunc(4.67)
        {"芝1600", "1345", "345", "550", "-002", "0", "99"},
        {"芝1600", "1345", "345", "550", "", "100", "100"}, // below the whole-race figure: Rnd(99.5)
        {"芝1600", "1345", "345", "570", "", "0", "101"},
        {"芝1600", "0000", "345", "550", "", "0", "**"},
        {"芝1600", "1345", "", "550", "", "0", "**"},
        {"芝0600", "0345", "245", "550", "", "0", "**"}, // too short for the pace formula
        {"芝1600", "1345", "345", "000", "+900", "0", "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.time + " " + c.diff + " " + c.rw);
        EXPECT_EQ(Calc_LsIdx_Pace(QStringLiteral("05"), u8(c.key), QString::fromLatin1(c.time), QString::fromLatin1(c.l3),
                                  QString::fromLatin1(c.futan), QString::fromLatin1(c.diff), QString::fromLatin1(c.rw)),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(FigureTest, ClassAndResult)
{
    const struct {
        const char *jyo, *md, *syubetu, *joken, *grade, *kigo, *diff, *place, *futan;
        const char* expected;
    } cases[] = {
        // 東京 0601 older open race: offset 9, level 99.
        {"05", "0601", "13", "999", "E", "A00", "+005", "3", "550", "98"}, // 99 + (0 - 1.5) / 2
        {"05", "0601", "13", "999", "E", "A00", "-003", "1", "550", "100"},
        {"05", "0601", "13", "999", "E", "A00", "-006", "1", "550", "102"}, // a clear win raises: (4 + 1) / 2
        {"05", "0601", "13", "999", "E", "A00", "+012", "8", "550", "93"},  // (-6 - 5.33) / 2
        {"05", "0601", "13", "999", "E", "A00", "+012", "8", "570", "95"},
        {"05", "0601", "13", "999", "E", "A00", "+005", "0", "550", "**"},
        {"05", "0601", "99", "999", "E", "A00", "+005", "3", "550", "**"}, // no central level
        // 大井 古馬地方重: the local level 90 without the 90 offset.
        {"44", "0601", "13", "000", "D", "", "+001", "2", "550", "90"}, // 89.5
        {"44", "0601", "13", "999", "", "", "+001", "2", "550", "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.md + " " + c.diff + " " + c.place);
        EXPECT_EQ(Calc_ClsIdx_Res(QStringLiteral("2024"), QString::fromLatin1(c.md), QString::fromLatin1(c.jyo),
                                  QStringLiteral("11"), u8("芝1600"), QStringLiteral("1345"), QString::fromLatin1(c.diff),
                                  QString::fromLatin1(c.place), QString::fromLatin1(c.futan), QStringLiteral("11"),
                                  QString::fromLatin1(c.syubetu), QString::fromLatin1(c.joken),
                                  QString::fromLatin1(c.grade), QString::fromLatin1(c.kigo), QString()),
                  QString::fromLatin1(c.expected));
    }
    // Its own lower limit: -150, not -100.
    auto heavyWeight = [](float weight) {
        // With futan 000, the weight change grows with gCompWeight: 4.0 takes 220 off, while 5.0
        // drives the figure past -150, and the result is **.
        gCompWeight = weight;
        return Calc_ClsIdx_Res(QStringLiteral("2024"), QStringLiteral("0601"), QStringLiteral("05"),
                               QStringLiteral("11"), u8("芝1600"), QStringLiteral("1345"), QStringLiteral("+005"),
                               QStringLiteral("3"), QStringLiteral("000"), QStringLiteral("11"), QStringLiteral("13"),
                               QStringLiteral("999"), QStringLiteral("E"), QStringLiteral("A00"), QString());
    };
    EXPECT_EQ(heavyWeight(4.0f), QStringLiteral("-122")); // 99 - 220 - 0.75
    EXPECT_EQ(heavyWeight(5.0f), QStringLiteral("**"));
}

TEST_F(FigureTest, LocalAndObstacleClassFigures)
{
    // 大井 (44) and a central obstacle race: top threes averaging 1:40.0 and 3:20.0.
    addRunners("0601", "44", {{"05", "02", "02", "1400", "380"}, {"05", "01", "01", "1399", "379"},
                              {"05", "03", "03", "1401", "381"}});
    // The obstacle race's third past the post was placed fourth.
    addRunners("0601", "06", {{"04", "01", "01", "3199", "399"}, {"04", "02", "02", "3200", "400"},
                              {"04", "03", "04", "3201", "401"}, {"04", "04", "03", "3210", "410"}});
    // Calc_RwIdx_Chi and Calc_RwIdx_Sho share this twelve-argument signature, so one table drives
    // both.
    const struct {
        QString (*fn)(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                      const QString&, const QString&, const QString&, const QString&, const QString&, const QString&);
        const char *jyo, *race, *time, *key, *futan, *syubetu, *joken, *grade;
        const char* expected;
    } cases[] = {
        {Calc_RwIdx_Chi, "44", "05", "1400", "ダ1600", "550", "13", "000", "D", "95"}, // 90 + 0 + 0 + 5
        {Calc_RwIdx_Chi, "44", "05", "1410", "ダ1600", "570", "13", "000", "D", "87"},
        {Calc_RwIdx_Chi, "44", "05", "1400", "ダ1600", "550", "13", "999", "", "**"}, // no local level
        // By arrival order 1999, 2000, 2001 (by final place the average would be 2003).
        {Calc_RwIdx_Sho, "06", "04", "3200", "障3000", "600", "18", "999", "F", "93"}, // 88 + 0 + 5
        {Calc_RwIdx_Sho, "06", "04", "3205", "障3000", "600", "18", "005", "", "75"},
        {Calc_RwIdx_Sho, "06", "04", "0000", "障3000", "600", "18", "999", "F", "-150"},
        {Calc_RwIdx_Sho, "06", "04", "", "障3000", "600", "18", "999", "F", "-150"},
        {Calc_RwIdx_Sho, "06", "04", "4200", "障3000", "600", "18", "999", "F", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + " " + c.time + " " + c.joken);
        EXPECT_EQ(c.fn(QStringLiteral("2024"), QStringLiteral("0601"), QString::fromLatin1(c.jyo),
                       QString::fromLatin1(c.race), QString::fromLatin1(c.time), u8(c.key), QString::fromLatin1(c.futan),
                       QString::fromLatin1(c.syubetu), QString::fromLatin1(c.joken), QString::fromLatin1(c.grade),
                       QStringLiteral("A00"), QString()),
                  QString::fromLatin1(c.expected));
    }
}

// A plain TEST: Calc_RwIdx_Kai reads no stored lines, so no fixture is needed.
TEST(SpeedFigures, Overseas)
{
    const struct {
        const char *country, *key, *futan, *place, *diff, *grade, *joken;
        const char* expected;
    } cases[] = {
        // 香港 1200 m grade A: base 104.
        {"G0", "芝1200", "570", "3", "+003", "A", "999", "101"},
        {"G0", "芝1200", "570", "1", "-004", "A", "999", "106"}, // a winner's margin counts half
        {"G0", "芝1200", "570", "1", "-003", "A", "999", "106"}, // Rnd(-1.5)
        {"G0", "芝1200", "520", "3", "+003", "A", "999", "98"},
        {"G0", "芝1200", "", "3", "+003", "A", "999", "101"},
        {"G0", "芝1200", "570", "3", "+000", "A", "999", "104"},
        {"G0", "芝1200", "570", "3", "-000", "A", "999", "104"},
        // No margin given: 0 for the winner or without a place, else the place lowers the figure.
        {"G0", "芝1200", "570", "1", "0000", "A", "999", "104"},
        {"G0", "芝1200", "570", "0", "0000", "A", "999", "104"},
        {"G0", "芝1200", "570", "4", "0000", "A", "999", "100"},
        {"G0", "芝1200", "570", "3", "+003", "", "005", "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.futan) + " " + c.place + " " + c.diff + " " + c.grade);
        EXPECT_EQ(Calc_RwIdx_Kai(QString::fromLatin1(c.country), u8(c.key), QString::fromLatin1(c.futan),
                                 QString::fromLatin1(c.place), QString::fromLatin1(c.diff), QString::fromLatin1(c.grade),
                                 QString::fromLatin1(c.joken)),
                  QString::fromLatin1(c.expected));
    }
}

} // namespace
