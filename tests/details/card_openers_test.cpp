// The race card's grids open the detail windows that are built: a double-click creates the real
// window, owned by the card, which takes the card's hand-over while it is created.
#include "details_fixture.h"
#include "person_records.h"

#include "platform/ui/stringgrid.h"
#include "rating/ui/shk_hooks.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Fixture that stores one runner of one race, together with its jockey, trainer and horse records,
// and opens that race's card over the top window before each test.
class CardOpenersTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        // registerRaceCardWindows installs the openers the card's grids use to create real
        // windows, and TearDown clears each of them so no opener outlives the test.
        registerRaceCardWindows();
        personrec::storeKS("01111", {{"KisyuName", "岩田　一"}, {"KisyuRyakusyo", "岩田"}});
        personrec::storeCH("01001", {{"ChokyosiRyakusyo", "藤田"}});
        storeHorse("2020100001", {{"Bamei", "サンプルホース"}, {"BanusiCode", "123456"}});
        personrec::storeRace("20240602", "05", "11", {{"TrackCD", "11"}, {"Kyori", "2400"}, {"HassoTime", "1540"}});
        personrec::storeRunner("20240602", "05", "11", "2020100001",
                               {{"Wakuban", "1"}, {"Bamei", "サンプルホース"}, {"KisyuCode", "01111"},
                                {"KisyuRyakusyo", "岩田"}, {"ChokyosiCode", "01001"}, {"ChokyosiRyakusyo", "藤田"},
                                {"BanusiCode", "123456"}});
        // The gOpn globals are the hand-over that Opn_Race_Card reads while it builds the card, so
        // they must be set before the call and name the race stored above (20240602, place 05,
        // race 11).
        gOpnShuRcList = 1;
        gOpnRaceDate = QStringLiteral("20240602");
        gOpnJyoCD = QStringLiteral("05");
        gOpnRaceNum = QStringLiteral("11");
        card = Opn_Race_Card(top.get());
    }
    void TearDown() override
    {
        // Everything registerRaceCardWindows installed goes again (the race list would open at
        // the next top window's start).
        for (const char* c : {"TfrKishu", "TfrChokyo", "TfrUserYoso", "TfrRcSel"})
            TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
        setOpenRaceCardHook(nullptr);
        setWriteMarkLineHook(nullptr);
        DetailWindowTest::TearDown();
    }
    TfrMain* card = nullptr;
};

TEST_F(CardOpenersTest, RunnerGridOpensTheHorseAndTheJockeyOwnedByTheCard)
{
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->stgUmaList->Cells(4, 1), u8("サンプルホース"));
    // Clearing the global first makes the ASSERT_NE below prove that this double-click created the
    // window rather than an earlier test.
    frUmaRes = nullptr;
    // Column 4 of row 1 is the name cell checked above, so it opens the horse window; column 9 of
    // the same row opens the jockey's.
    card->Opn_Card_Cell(card->stgUmaList, 4, 1);
    ASSERT_NE(frUmaRes, nullptr);
    // QPointer turns null once its window is deleted, which lets the end of the test see both
    // windows go with the card.
    QPointer<TfrUmaRes> horse = frUmaRes;
    EXPECT_EQ(horse->ownerWindow(), card);
    EXPECT_TRUE(horse->windowTitle().contains(u8("サンプルホース"))) << horse->windowTitle().toStdString();

    frKishu = nullptr;
    card->Opn_Card_Cell(card->stgUmaList, 9, 1);
    ASSERT_NE(frKishu, nullptr);
    QPointer<TfrKishu> jockey = frKishu;
    EXPECT_EQ(jockey->ownerWindow(), card);
    EXPECT_TRUE(jockey->windowTitle().contains(u8("岩田"))) << jockey->windowTitle().toStdString();

    card->close();
    // settle delivers the pending deferred deletes, so the windows closed along with their owner
    // are actually destroyed before the isNull checks.
    settle();
    EXPECT_TRUE(horse.isNull());
    EXPECT_TRUE(jockey.isNull());
}

} // namespace
