/*
 * Tests how a race card's labels become a video key and how the top window's periodic pass asks
 * the link whether race and paddock videos exist. The key is the meeting date, a two-digit place
 * code and the label's race digits, and a post time of "--：--" marks a local race with its own
 * place code. The pass walks the open race cards, asks only about buttons still off, and turns on
 * each button the link reports. Version "0430" and above also asks about the paddock, and a timer
 * runs the pass only while both view settings are on.
 */
#include "app_fixture.h"
#include "fake_windows.h"

#include "app/racevideo.h"

#include <QTimer>

namespace {

TEST(RaceVideoKey, FromTheRaceCardLabels)
{
    struct Case {
        QString raceNum;
        QString postTime;
        QString key;
        bool hasRace;
    } cases[] = {
        {"東京11R", "15:40", "202405260511", true},
        {"札幌01R", "10:05", "202405260101", true},
        {"札幌01R", "--：--", "202405265801", true}, // a local race at Sapporo
        {"中京12R", "--：--", "202405266112", true},
        {"浦和03R", "--：--", "202405264203", true},  // no central namesake
        {"東京00R", "15:40", "202405260500", false},
        {"東京ABR", "15:40", "2024052605AB", false}, // a race number that is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceNum.toStdString() + " " + c.postTime.toStdString());
        // For example, 東京11R at 15:40 gives 20240526, then 05, then 11; the same 札幌01R gives place
        // 01 with a time but 58 without one.
        const RaceVideoKey k = raceVideoKey(QStringLiteral("20240526"), c.raceNum, c.postTime);
        EXPECT_EQ(k.key, c.key);
        EXPECT_EQ(k.hasRace, c.hasRace);
    }
}

class RaceVideoCheckTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1"});
    }
    // The program starts from version 4.9.0 only; the version the checks see afterwards.
    void startAt(const QString& version)
    {
        ASSERT_TRUE(start());
        // Set after start so the checks, not the start-up, see the version under test.
        jvlink->version = version;
        gJVLinkVer = version;
    }
};

TEST_F(RaceVideoCheckTest, OnePassAsksOnlyAboutDisabledButtonsOfRaceCards)
{
    startAt("0430");
    TMdiChild* tokyo = fakeRaceCard(top.get(), "20240526", "東京11R");
    TMdiChild* again = fakeRaceCard(top.get(), "20240526", "東京11R", "15:40", "地方重賞予想 - 出馬表");
    fakeWindow(top.get(), "騎手一覧", {"btnVtr", "btnPdk"});
    TMdiChild* noRace = fakeRaceCard(top.get(), "20240526", "東京00R");
    jvlink->calls.clear();

    // First pass: the race video is there, the paddock video not yet (both cards of the race asked).
    jvlink->codes["JVMVCheck"] = {1, 1};
    // Answers are used in call order, one per card: both cards of one race are asked separately,
    // not given a shared result.
    jvlink->codes["JVMVCheckWithType"] = {0, -1};
    top->Exc_MovReq();
    EXPECT_EQ(jvlink->calls, (QStringList{"JVMVCheck 202405260511", "JVMVCheckWithType 01 202405260511",
                                          "JVMVCheck 202405260511", "JVMVCheckWithType 01 202405260511"}));
    for (QWidget* card : {tokyo, again}) {
        EXPECT_TRUE(buttonOn(card, "btnVtr"));
        EXPECT_FALSE(buttonOn(card, "btnPdk"));
    }
    // The 00R card and the window without a race card are never asked about: every call names
    // 202405260511.
    EXPECT_FALSE(buttonOn(noRace, "btnVtr"));

    // Later passes ask only about the paddock; enabled buttons are not asked about again.
    jvlink->calls.clear();
    jvlink->codes["JVMVCheckWithType"] = {1, 1};
    top->Exc_MovReq();
    EXPECT_EQ(jvlink->calls, (QStringList{"JVMVCheckWithType 01 202405260511", "JVMVCheckWithType 01 202405260511"}));
    EXPECT_TRUE(buttonOn(tokyo, "btnPdk"));
    jvlink->calls.clear();
    top->Exc_MovReq();
    // With both buttons of every card on, a pass asks nothing.
    EXPECT_TRUE(jvlink->calls.isEmpty());
}

TEST_F(RaceVideoCheckTest, BelowVersion430OnlyTheRaceVideoIsAsked)
{
    startAt("0429");
    TMdiChild* card = fakeRaceCard(top.get(), "20240526", "札幌01R", "--：--");
    jvlink->calls.clear();
    jvlink->codes["JVMVCheck"] = {1};
    top->Exc_MovReq();
    EXPECT_EQ(jvlink->calls, QStringList{"JVMVCheck 202405265801"});
    EXPECT_TRUE(buttonOn(card, "btnVtr"));
    EXPECT_FALSE(buttonOn(card, "btnPdk"));
}

TEST_F(RaceVideoCheckTest, TimerRunsThePassOnlyWithBothSettingsOn)
{
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "[RACE_VIEW]", "race_vtr=1", "vtr_chk=1"});
    ASSERT_TRUE(start("0490"));
    EXPECT_TRUE(top->tmRVchk->isActive());
    EXPECT_EQ(top->tmRVchk->interval(), 120000);
    fakeRaceCard(top.get(), "20240526", "東京11R");
    jvlink->calls.clear();
    for (const auto& [raceVtr, vtrChk, asked] : {std::tuple{true, true, true}, {true, false, false}, {false, true, false}}) {
        gRaceVtr = raceVtr;
        gVtrChk = vtrChk;
        jvlink->calls.clear();
        // Emitting the signal runs the pass at once instead of waiting out the two-minute
        // interval.
        emit top->tmRVchk->timeout({});
        EXPECT_EQ(!jvlink->calls.isEmpty(), asked) << raceVtr << vtrChk;
    }
}

} // namespace
