// The race driver over one small race stored with the store writers.
#include "race_yoso_fixture.h"
#include "rating/figure_inputs.h"

namespace {

TEST_F(RaceYosoTest, RunnersInHorseNumberOrderRatedAndMarked)
{
    rate("0602", "11");
    EXPECT_EQ(gWorkKettoNum, QStringList({"2020100001", "2020100002", "2020100003", "2020100004", "2020100005",
                                          "2020100006"}));
    // Traced: odds "0035" becomes 3.5 and "1234" becomes 123.4; IJyoCD 1 gives 取消, IJyoCD 2 gives
    // 除外 despite odds "0050", "----" gives 取消 and "0000" gives an empty cell.
    EXPECT_EQ(gWorkOdds, QStringList({"3.5", "123.4", u8("取消"), u8("除外"), u8("取消"), ""}));
    EXPECT_EQ(gWorkNinki, QStringList({"01", "05", "02", "04", "02", "02"}));
    EXPECT_EQ(gWorkCols[1], QStringList({"1", "", "", "", "", ""}));
    // Only six runners and in horse order, so the line "00" is dropped.
    EXPECT_EQ(gWorkCols[2], QStringList({"01", "02", "03", "04", "05", "06"}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Get_KakoIdx_Field(gWorkCols[3][i], QStringLiteral("RaceDate")), u8("20240505"));
        // numOr gives -150 when the text is not a number.
        EXPECT_GT(numOr(Get_KakoIdx_Field(gWorkCols[3][i], QStringLiteral("SgIdx")).trimmed(), -150), 50);
        EXPECT_EQ(gWorkCols[4][i], QString());
    }
    EXPECT_EQ(gWorkCols[13], QStringList({"484", "480", "480", "480", "480", "480"}));
    EXPECT_EQ(gWorkCols[14], QStringList({"476", "476", "476", "476", "476", "476"}));
    EXPECT_EQ(gWorkCols[15][0], u8("01234"));
    EXPECT_EQ(gWorkCols[16], QStringList({"00999", "", "", "", "", ""}));
    EXPECT_EQ(gWorkCols[17][0], u8("05678"));
    // SexCD 2 with Barei 03 gives 牝03; the defaults 1 and 04 give 牡04.
    EXPECT_EQ(gWorkCols[18][0], u8("牝03"));
    EXPECT_EQ(gWorkCols[18][1], u8("牡04"));
    // Futan 555 shows as 55.5 and 570 as 57.
    EXPECT_EQ(gWorkCols[19], QStringList({"57", "55.5", "57", "57", "57", "57"}));
    // Only runner 1's past run stores Jyuni4c (05), and only its cell shows a value.
    EXPECT_EQ(gWorkCols[20], QStringList({"5.0", "--", "--", "--", "--", "--"}));
    EXPECT_NE(numOr(gWorkCols[21][0], 0), 0);
    EXPECT_EQ(gWorkCols[21][1], u8("***"));

    // Evaluated, the scratched runner too; marks skip the scratched and excluded runners, and
    // only runners 6 and 2 are left after mark 1.
    EXPECT_GT(gWorkScore[2], gWorkScore[0]);
    // From 2024-05-05 to 2024-06-02 is 26 days in May plus 2, so 28.
    EXPECT_EQ(gWorkInterval, QList<int>({28, 28, 28, 28, 28, 28}));
    // Runner 1 takes mark 1; runner 6 then takes mark 2 and runner 2 mark 3.
    EXPECT_EQ(gWorkCols[0], QStringList({"1", "3", "", "", "", "2"}));
}

TEST_F(RaceYosoTest, FourRunnersGetNoEvaluationAndAMissingFileNothing)
{
    for (const char* umaban : {"01", "02", "03", "04"})
        storeRunner("0602", "12", umaban, QStringLiteral("20211000") + QLatin1String(umaban), {});
    rate("0602", "12");
    EXPECT_EQ(gWorkCols[2], QStringList({"01", "02", "03", "04"}));
    EXPECT_EQ(gWorkScore, QList<int>({0, 0, 0, 0}));
    EXPECT_EQ(gWorkCols[0], QStringList({"", "", "", ""}));

    // No race is stored for 0609, so every work list is left empty.
    rate("0609", "11");
    EXPECT_TRUE(gWorkKettoNum.isEmpty());
    EXPECT_TRUE(gWorkScore.isEmpty());
    EXPECT_TRUE(gWorkCols[2].isEmpty());
}

} // namespace
