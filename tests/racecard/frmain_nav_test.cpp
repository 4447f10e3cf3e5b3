// ↓ and ↑ of the race card over a day of two JRA courses and a local race.
#include "card_fixture.h"

#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/msgbox.h"
#include "racecard/card_navigation.h"

#include <QAction>
#include <QMenu>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(Navigation, ResultTabStaysOnlyForRacesWithResults)
{
    for (const char* s : {"3", "4", "5", "6", "7", "A", "B"})
        EXPECT_TRUE(Nav_Keeps_Result_Tab(QString::fromLatin1(s))) << s;
    for (const char* s : {"", "0", "1", "2", "9"})
        EXPECT_FALSE(Nav_Keeps_Result_Tab(QString::fromLatin1(s))) << s;
}

class CardNavigation : public CardWindowTest {
protected:
    // 2024-06-02: 東京 1-12, 京都 1 (race card), 2 (cancelled), 3 (deleted), 4 (results), 大井 1
    // (local results), and races on the day before and after.
    void SetUp() override
    {
        CardWindowTest::SetUp();
        for (int r = 1; r <= 12; ++r)
            storeRace({{"RaceNum", QByteArray::number(r).rightJustified(2, '0').constData()}});
        storeRace({{"JyoCD", "08"}, {"RaceNum", "01"}, {"Ryakusyo6", "宝塚"}, {"Hondai", "宝塚"}});
        storeRace({{"JyoCD", "08"}, {"RaceNum", "02"}, {"DataKubun", "9"}});
        storeRace({{"JyoCD", "08"}, {"RaceNum", "03"}, {"DataKubun", "0"}});
        storeRace({{"JyoCD", "08"}, {"RaceNum", "04"}, {"DataKubun", "7"}});
        storeRace({{"JyoCD", "44"}, {"RaceNum", "01"}, {"DataKubun", "A"}});
        storeRace({{"MonthDay", "0601"}, {"JyoCD", "09"}, {"RaceNum", "01"}});
        storeRace({{"MonthDay", "0603"}, {"JyoCD", "01"}, {"RaceNum", "01"}});
    }
    static RaceKey key(const char* jyo, const char* num) { return {"2024", "0602", jyo, num}; }
    static QString menuCaption(TfrMain* card)
    {
        for (QAction* a : frTop->mnuWindow->actions())
            if (a->data().toInt() == card->Tag())
                return a->text();
        return QString();
    }
    // The card's close command, the top window's menus and the navigation buttons are back.
    void expectUnlocked(TfrMain* card)
    {
        EXPECT_TRUE(card->btnClose->isEnabled());
        EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
        EXPECT_TRUE(card->btnFrw->isEnabled() && card->btnBkw->isEnabled());
        EXPECT_FALSE(card->isMoving());
    }
};

TEST_F(CardNavigation, StepsThroughTheDay)
{
    TfrMain* card = openFromList(key("05", "12"));
    const int tag = card->Tag();
    struct Step {
        bool forward;
        RaceKey expected;
    };
    const Step steps[] = {
        {true, key("08", "01")},  // race 12 of one course to race 1 of the next
        {false, key("05", "12")}, // and back
        {true, key("08", "01")},
        {true, key("08", "02")},  // a cancelled race is a stop
        {true, key("08", "04")},  // a deleted one is skipped
        {true, key("44", "01")},  // on to the local race
        {true, key("44", "01")},  // the last race of the day: no move
    };
    for (const Step& s : steps) {
        if (s.forward)
            card->btnFrw->click();
        else
            card->btnBkw->click();
        EXPECT_EQ(card->raceKey(), s.expected) << s.expected.text().toStdString();
        EXPECT_EQ(card->Tag(), tag);
        expectUnlocked(card);
    }
    EXPECT_EQ(card->windowTitle(), u8("出馬表 - 2024.06.02 大井01R "));
    EXPECT_EQ(menuCaption(card), card->windowTitle());

    card->btnBkw->click();
    card->btnBkw->click();
    card->btnBkw->click();
    EXPECT_EQ(card->raceKey(), key("08", "01"));
    EXPECT_EQ(card->windowTitle(), u8("出馬表 - 2024.06.02 京都01R 宝塚"));
    EXPECT_EQ(menuCaption(card), card->windowTitle());

    // The first race of the day: no move.
    TfrMain* first = openFromList(key("05", "01"));
    first->btnBkw->click();
    EXPECT_EQ(first->raceKey(), key("05", "01"));
    expectUnlocked(first);
    EXPECT_TRUE(first->close());
}

TEST_F(CardNavigation, ResultTabAndJraControls)
{
    TfrMain* card = openFromList(key("08", "02"));
    card->pgcMain->setCurrentWidget(card->tbsResult);
    card->btnFrw->click(); // results: the result tab stays
    EXPECT_EQ(card->raceKey(), key("08", "04"));
    EXPECT_EQ(card->pgcMain->currentWidget(), card->tbsResult);
    EXPECT_FALSE(card->stgSubList3->isHidden());
    EXPECT_FALSE(card->stgTanfuku->isHidden());

    card->btnFrw->click(); // a local race with results: the result tab stays, JRA-only controls go
    EXPECT_EQ(card->raceKey(), key("44", "01"));
    EXPECT_EQ(card->pgcMain->currentWidget(), card->tbsResult);
    for (QWidget* w : std::initializer_list<QWidget*>{card->stgSubList3, card->btnCKGet, card->stgCancel,
                                                      card->stgChange, card->stgTanfuku, card->GroupBox2})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(card->btnCrsDsp->isEnabled());

    card->btnBkw->click();
    card->btnBkw->click(); // back to the cancelled race: the runner card comes to the front
    EXPECT_EQ(card->raceKey(), key("08", "02"));
    EXPECT_EQ(card->pgcMain->currentWidget(), card->tbsMain);
    EXPECT_FALSE(card->stgSubList3->isHidden());
}

TEST_F(CardNavigation, AFailedMoveGivesTheControlsBack)
{
    TfrMain* card = openFromList(key("05", "12"));
    // The next course's runner file cannot be read: a folder stands in its place.
    QDir().mkpath(Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("08")));
    MessageBoxInterceptor boxes;
    card->btnFrw->click();
    EXPECT_EQ(boxes.shown().size(), 1);
    expectUnlocked(card);
    EXPECT_TRUE(card->close());
}

TEST_F(CardNavigation, RacesAtTheLocalCodesOfJraCoursesMoveToo)
{
    // Two races of a JRA course's local code; their header shows the JRA course's name.
    storeRace({{"MonthDay", "0609"}, {"JyoCD", "58"}, {"RaceNum", "01"}, {"HassoTime", "0000"}});
    storeRace({{"MonthDay", "0609"}, {"JyoCD", "58"}, {"RaceNum", "02"}, {"HassoTime", "0000"}});
    TfrMain* card = openFromList({"2024", "0609", "58", "01"});
    card->btnFrw->click();
    EXPECT_EQ(card->raceKey(), (RaceKey{"2024", "0609", "58", "02"}));
    card->btnBkw->click();
    EXPECT_EQ(card->raceKey(), (RaceKey{"2024", "0609", "58", "01"}));
}

} // namespace
