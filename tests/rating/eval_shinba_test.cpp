// Evaluation of newcomer races: runner arrays filled directly, last year's support files, horse,
// CK and jockey records written by the test.
#include "eval_fixture.h"

namespace {

struct Newcomer {
    int umaban;
    const char* kisyu = "00101";  // column 15
    const char* before = "";      // column 16, KisyuCodeBefore
    const char* odds = "";
    const char* sex = "牡";
    const char* futan = "55";
};

class ShinbaEvaluation : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gOddAdd = false;
        gFileDir = tmp.path() + QStringLiteral("file/");
        writeNewcomerSupport();
        for (int umaban = 1; umaban <= 7; ++umaban)
            storeNewcomerHorse(ketto(umaban));
        // The jockeys' records in this race's CK lines: distance rate a and course rate c.
        storeCK("1001", 1, "00101", "000800000000000000000092", "000200030000000000000095"); // 0.08, 0.05
        storeCK("0930", 1, "00101", "000800000000000000000092", "000200030000000000000095");
        storeCK("1001", 2, "00101", "001000050000000000000085", "000500050000000000000090"); // 0.15, 0.10
        storeCK("1001", 4, "00202", "000000000000000000000000", "000100000000000000000019"); // 0, 0.05
        // The CK jockey of runner 4 belongs to the east (TozaiCD 1), and 東京 is an east course.
        storeJockey("00202", "1");
    }
    void TearDown() override { gOddAdd = false; }

    static QString ketto(int umaban) { return QStringLiteral("20221%1").arg(umaban, 5, 10, QLatin1Char('0')); }

    static void storeCK(const char* md, int umaban, const char* kisyu, const char* distance, const char* course)
    {
        storeJockeyCounts(md, "05", "11", ketto(umaban), kisyu, distance, course);
    }

    static void fillNewcomers(const QString& windowId, const std::vector<Newcomer>& field)
    {
        Init_Race_Arrays(windowId, int(field.size()));
        RaceArrays& a = raceArrays(windowId);
        for (int i = 0; i < int(field.size()); ++i) {
            const Newcomer& n = field[size_t(i)];
            a.KettoNum[i] = ketto(n.umaban);
            a.Odds[i] = QString::fromLatin1(n.odds);
            a.Cols[2][i] = QStringLiteral("%1").arg(n.umaban, 2, 10, QLatin1Char('0'));
            a.Cols[15][i] = QString::fromLatin1(n.kisyu);
            a.Cols[16][i] = QString::fromLatin1(n.before);
            a.Cols[18][i] = Pad_SJIS_Right(u8(n.sex), 2) + QStringLiteral("2 ");
            a.Cols[19][i] = QString::fromLatin1(n.futan);
        }
    }

    // A newcomer race of two-year-olds in 2024, race 11.
    static void evaluateNewcomers(const QString& windowId, const char* md, const char* jyo, const char* course)
    {
        Eval_Runners(windowId, QStringLiteral("2024"), QString::fromLatin1(md), QString::fromLatin1(jyo),
                     QStringLiteral("11"), u8(course), u8("良"), QString(), QStringLiteral("701"),
                     QStringLiteral("11"), QStringLiteral("000"), QStringLiteral("4"), QString());
    }

    // Score and keys 1-5 of runner i.
    static QList<int> outputs(const RaceArrays& a, int i)
    {
        return {a.Score[i], a.Key[0][i], a.Key[1][i], a.Key[2][i], a.Key[3][i], a.Key[4][i]};
    }
};

TEST_F(ShinbaEvaluation, TurfRaceAndTheRaceCardText)
{
    // 東京 芝1600 on 1 October: standard weight 55 kg, so D = 0; points per 2 wins and seconds.
    // Jockey 00101: Q = (2 + 3) / 2 -> 3, J = (5 + 1 + 1) / 2 -> 4; sire S = (3 + 2 + 1 + 1) / 2 ->
    // 4; broodmare sire M = 1 / 2 -> 1. Turf P = Q + 50 + S = 57.
    fillNewcomers(QStringLiteral("frmMain"),
                  {{1}, {2}, {4, "00202"}, {5, "00202", "00303"}, {9, "09999"}});
    evaluateNewcomers(QStringLiteral("frmMain"), "1001", "05", "芝1600");
    const RaceArrays& a = gCardSet;
    // Runner 1: a 0.08, c 0.05 give B = 0.08 x 100 + 50 = 58; Base (58 + 57) / 2 -> 58; key 1
    // K1 = 1.5 x 3 -> 5 + S + M = 10; key 2 X = J + S = 8; keys 3 and 4 D + B + 300 + Q + S.
    EXPECT_EQ(outputs(a, 0), QList<int>({35899, 36899, 66999, 36599, 36599, 35899}));
    // Runner 2: a 0.15, c 0.10 give B = 12.5 -> 13 + 50 = 63; Base (63 + 57) / 2 = 60.
    EXPECT_EQ(outputs(a, 1), QList<int>({36098, 37398, 71998, 37098, 37098, 36398}));
    // Runner 4: jockey 00202 (28 rides, one win: Q = J = 1/2 -> 1) of the east at 東京: region term
    // -2; B = 0.05 x 100 + 50 = 55, P = 55, Base 55.
    EXPECT_EQ(outputs(a, 2), QList<int>({35396, 36296, 60996, 36096, 36096, 35596}));
    // Runner 5: the same jockey after a change: B = 60, no CK line of its own, so no region term
    // and a course rate 0 on the card, not runner 4's. Base (60 + 55) / 2 -> 58.
    EXPECT_EQ(outputs(a, 3), QList<int>({35895, 36795, 65995, 36595, 36595, 36095}));
    // Runner 9: nothing known: B 50, P = 50 - 2 (no broodmare-sire points below 2000 m), Base 49.
    EXPECT_EQ(outputs(a, 4), QList<int>({34991, 35091, 50991, 35091, 35091, 35091}));
    EXPECT_EQ(a.BestIdx, QList<int>({58, 63, 55, 60, 50}));
    EXPECT_EQ(a.Interval, QList<int>({-1, -1, -1, -1, -1}));
    // Course rate x 100, S, M, B, each padded on the right to 4 bytes.
    EXPECT_EQ(gCardShinbaTxt,
              QStringList({"5   4   1   58  ", "10  4   1   63  ", "5   4   1   55  ", "0   4   1   60  ",
                           "0   0   0   50  "}));
}

TEST_F(ShinbaEvaluation, WeightAndOdds)
{
    // Runner 1 of the turf race.
    const struct {
        const char* name;
        const char* md;
        Newcomer runner;
        bool oddAdd;
        QList<int> want;
    } cases[] = {
        // 30 September: standard weight 54 kg, D = -1: key 1 K1 = -10 + 10, keys 3 and 4 one less.
        {"55 kg on 0930", "0930", {1}, false, {35899, 35899, 66999, 36499, 36499, 35899}},
        {"odds 12.0, odds setting off", "1001", {1, "00101", "", "12.0"}, false,
         {35899, 36899, 66999, 36599, 36599, 35899}},
        // Base 58 - 12; K1 = Q + S + M' (2: the broodmare sire has fewer than 5 starts) = 9; key 2
        // X = 500 - 12.
        {"odds 12.0, odds setting on", "1001", {1, "00101", "", "12.0"}, true,
         {34699, 36799, 546999, 36599, 36599, 35899}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOddAdd = c.oddAdd;
        fillNewcomers(QStringLiteral("frRcSel"), {c.runner});
        evaluateNewcomers(QStringLiteral("frRcSel"), c.md, "05", "芝1600");
        EXPECT_EQ(outputs(gWorkSet, 0), c.want);
        EXPECT_EQ(gWorkBestIdx[0], 58);
    }
}

TEST_F(ShinbaEvaluation, DirtRaces)
{
    // 中山 ダ1800: a changed jockey (B 60) has P = 0: Base 60, plus the distance-weight bonus 6.
    // Runner 6 has no CK line (B 50): P = Q + S = 2 + 1, Base 53. Key 1 of runner 3: K1 =
    // 1.5 x Q (2) + S (1) = 4.
    fillNewcomers(QStringLiteral("frRcSel"), {{3, "00101", "00999"}, {6}});
    evaluateNewcomers(QStringLiteral("frRcSel"), "1001", "06", "ダ1800");
    EXPECT_EQ(gWorkScore, QList<int>({36697, 35994}));
    EXPECT_EQ(gWorkKey1[0], 36497);
    EXPECT_EQ(gWorkBestIdx, QList<int>({60, 50}));

    // ダ1200 with the odds setting on: points per 3 (Q = 1, S = 1), M = (2 + 3 + 1 + 2) / 2 = 4.
    // Runner 6 at 8.0: P = Q + S = 2, Base 52; K1 = 1.5 -> 2 + S + 2.5 x (1 + 2) -> 8 = 11; key 2
    // X = 500 - 8. Runner 7 at 120.0: Base 52 - 120, odds term -10 in K1, key 2 X = 0.
    gOddAdd = true;
    fillNewcomers(QStringLiteral("frRcSel"), {{6, "00101", "", "8.0"}, {7, "00101", "", "120.0"}});
    evaluateNewcomers(QStringLiteral("frRcSel"), "1001", "06", "ダ1200");
    EXPECT_EQ(gWorkScore, QList<int>({35294, 23293}));
    EXPECT_EQ(gWorkKey1, QList<int>({36194, 35193}));
    EXPECT_EQ(gWorkKey2, QList<int>({542994, 50993}));
}

} // namespace
