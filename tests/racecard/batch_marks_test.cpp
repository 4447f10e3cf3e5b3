// The batch marks of a rated race: the race of the race drivers' fixture, whose runners ran
// before, gets the same marks from the race list's batch as from the race driver, written into
// its horse-mark line.
#include "racecard/raceday.h"
#include "racecard/tgy_file.h"
#include "rating/race_yoso_fixture.h"

namespace {

class BatchMarksRated : public RaceYosoTest {
protected:
    void SetUp() override
    {
        RaceYosoTest::SetUp();
        gMkFld = tmp.path() + QStringLiteral("mark/");
        QDir().mkpath(gMkFld);
    }
};

TEST_F(BatchMarksRated, MarksOfTheRaceDriverInTheHorseMarkLine)
{
    rate("0602", "11");
    QStringList byUmaban(18);
    for (int i = 0; i < gWorkCols[2].size(); ++i)
        byUmaban[gWorkCols[2][i].toInt() - 1] = gWorkCols[0][i];
    ASSERT_EQ(byUmaban.mid(0, 6), QStringList({"1", "3", "", "", "", "2"}));
    gWorkSet = RaceArrays();

    Load_CompIdx_Set();
    ASSERT_TRUE(Mk_Race_PCMark(u8("2024"), u8("0602"), u8("05"), u8("11"), u8("芝1600"), u8("良")));
    // Runners in file order 6, 2, 1, 5, 3, 4; the line without a horse number is left out.
    EXPECT_EQ(gWorkCols[2], QStringList({"06", "02", "01", "05", "03", "04"}));
    // Meeting 2, day 3: line 2 x 12 + 11 of 東京's file.
    const QByteArray file = fileBytes(gMkFld + u8("UM242東.DAT"));
    ASSERT_EQ(file.size(), 96 * kTgyLineLen);
    QByteArray want(6, ' ');
    for (const QString& m : byUmaban)
        want += m.toLatin1().leftJustified(2, ' ');
    EXPECT_EQ(file.mid(34 * kTgyLineLen, kTgyLineLen), want + "\r\n");
}

} // namespace
