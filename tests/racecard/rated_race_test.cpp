// A rated race (the race drivers' fixture, whose runners ran before): the race list's batch
// marks give it the marks of the race driver in its horse-mark line, and as a WIN5 leg with a
// dead heat each winner's row shows its own mark, painted where the winner holds a mark.
#include "racecard/frwinf.h"
#include "racecard/racecard_dclr.h"
#include "racecard/raceday.h"
#include "racecard/tgy_file.h"
#include "racecard/win5_info.h"
#include "rating/race_yoso_fixture.h"
#include "platform/ui/stringgrid.h"

#include <QApplication>
#include <QImage>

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

TEST_F(BatchMarksRated, Win5LegWithADeadHeat)
{
    // Leg 1 is the rated race, won by 1 and 6 together; the other legs are not known yet.
    RecordBuilder wf(WF_Layout());
    wf.set("DataKubun", "2").set("MakeDate", "20240602").set("Year", "2024").set("MonthDay", "0602")
        .set("RaceInfo", "05020311", 0).set("YukoHyoInfo", "00000000100", 0);
    ASSERT_TRUE(Set_WF_Rec(wf.bytes(), int(wf.bytes().size()), gWFRec));
    ASSERT_NE(WinFivADD(u8("2024"), u8("0602")), WriteResult::Refused);
    RecordBuilder hr(HR_Layout());
    hr.set("DataKubun", "2").set("MakeDate", "20240602").set("Year", "2024").set("MonthDay", "0602")
        .set("JyoCD", "05").set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", "11")
        .set("PayTansyoUmaban1", "01").set("PayTansyoUmaban2", "06");
    ASSERT_TRUE(Set_HR_Rec(hr.bytes(), int(hr.bytes().size()), gHRRec));
    ASSERT_NE(HarModADD(), WriteResult::Refused);

    const Win5Day day = Load_Win5_Day(u8("20240602"));
    ASSERT_EQ(day.rows.size(), 6);
    // Marks 1 to 4 are held by 1, 6, 2 and nobody.
    for (int r : {0, 1}) {
        EXPECT_EQ(day.rows[r][0], u8("1"));
        EXPECT_EQ(day.rows[r].mid(14, 4), QStringList({"01", "06", "02", ""}));
    }
    EXPECT_EQ(day.rows[0][7] + day.rows[0][10], u8("011"));
    EXPECT_EQ(day.rows[1][7] + day.rows[1][10], u8("062"));
    EXPECT_EQ(day.result.first(), u8("[対象1レース確定]"));

    // The window paints the number under the winner's mark light orange.
    gOpnRaceDate = u8("20240602");
    auto* w = new TfrWinF(nullptr);
    w->show();
    QApplication::processEvents();
    StringGrid* g = w->stgRcList;
    ASSERT_EQ(g->Cells(7, 2), u8("06"));
    const QImage img = g->viewport()->grab().toImage();
    auto colourAt = [&](int c, int r) { return QColor(img.pixel(g->CellRect(c, r).center() + QPoint(0, 5))); };
    const QColor orange(0xFF, 0xDE, 0xAD);
    EXPECT_EQ(colourAt(14, 1), orange);
    EXPECT_EQ(colourAt(15, 2), orange);
    EXPECT_NE(colourAt(14, 2), orange);
    EXPECT_NE(colourAt(15, 1), orange);
    delete w;
}

} // namespace
