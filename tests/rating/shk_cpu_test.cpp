// The prediction totals with the computer's marks: each kept race rated anew by the engine.
#include "race_yoso_fixture.h"

#include <memory>

namespace {

class ShkCpuTest : public RaceYosoTest {
protected:
    void SetUp() override
    {
        RaceYosoTest::SetUp();
        // The race with its results: 11R of six runners, and 12R of four, the user having marked two.
        const YosoFields today = {{"DataKubun", u8("7")}, {"JyuryoCD", u8("3")}, {"SibaBabaCD", u8("1")},
                              {"SyussoTosu", u8("06")}};
        storeRace("0602", "11", today);
        storeRace("0602", "12", today);
        for (const char* umaban : {"01", "02", "03", "04"})
            storeRunner("0602", "12", umaban, QStringLiteral("20211000") + QLatin1String(umaban),
                        {{"KakuteiJyuni", QString::fromLatin1(umaban)}});
        const QString path = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"));
        QByteArray bytes = fileBytes(path);
        const int userYoso = SE_Layout().field(QStringLiteral("UserYoso")).pos - 1;
        for (const auto& [ketto, mark] : {std::pair{"2021100002", "_1"}, std::pair{"2021100004", "_2"}}) {
            const int at = int(bytes.indexOf(ketto)) / SE_Layout().lineLen() * SE_Layout().lineLen();
            bytes.replace(at + userYoso, 2, mark);
        }
        writeBytes(path, bytes);

        RecordBuilder hr(HR_Layout());
        hr.set("DataKubun", "2").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("Kaiji", "02")
            .set("Nichiji", "03").set("RaceNum", "11").set("PayUmarenKumi1", "0106").set("PayUmarenPay1", "800");
        append(Mk_HR_Path(QStringLiteral("2024"), QStringLiteral("0602")), hr.bytes().mid(2));

        for (auto& m : m_models) {
            m = std::make_unique<StringGridModel>();
            m->setColCount(11);
        }
        m_models[0]->setColCount(kShkRaceCols);
        for (int i = 0; i < kShkGridCount; ++i)
            m_grids.grid[i] = m_models[i].get();
    }

    // Result columns 11 to 16 of 11R and 12R after a quinella run of that mark source.
    std::pair<QStringList, QStringList> run(const char* mode)
    {
        ShkConditions c;
        c.dtpFromDate = c.dtpToDate = QDate(2024, 6, 2);
        c.YosoMode = QString::fromLatin1(mode);
        EXPECT_EQ(runShkTotals(c, m_grids).raceCount, 2);
        const StringGridModel& g = m_grids[ShkGrid::Race];
        auto results = [&](int row) {
            QStringList out;
            for (int col = 11; col <= 16; ++col)
                out << g.Cells(col, row);
            return out;
        };
        return {results(1), results(2)};
    }

private:
    std::unique_ptr<StringGridModel> m_models[kShkGridCount];
    ShkGridSet m_grids;
};

TEST_F(ShkCpuTest, ComputerMarksFromFiveRunnersUserMarksAlways)
{
    // The engine marks 01, 06 and 02 in 11R (the race driver's own case): 01 with 06 pays.
    const auto [cpu11, cpu12] = run("CPU");
    EXPECT_EQ(cpu11, QStringList({"2", "5", u8("○"), "800", "600", "400.0"}));
    EXPECT_EQ(cpu12, QStringList({"--", "--", "--", "---", "---", "---"}));
    // The work set is emptied after each race.
    EXPECT_EQ(gWorkCols[0], QStringList({"", "", "", ""}));

    // With the user's marks 11R has only mark 1 (no partner) and 12R its quinella of 02 and 04.
    const auto [usr11, usr12] = run("USR");
    EXPECT_EQ(usr11, QStringList({"--", "5", "--", "---", "---", "---"}));
    EXPECT_EQ(usr12, QStringList({"1", "2", u8("×"), "0", "-100", "0.0"}));
}

} // namespace
