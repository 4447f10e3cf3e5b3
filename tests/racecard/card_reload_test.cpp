// A race card keeps the store files of its loads: a reload reads nothing again while the store is
// unchanged, and shows what a real-time update, a user mark or another program changed.
#include "card_fixture.h"

#include "platform/ui/stringgrid.h"
#include "store/useryoso.h"

#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace {

class CardReload : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        gYsMark[1] = u8("◎");
        race = storeRace({{"DataKubun", "2"}});
        storeRunner(race, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"},
                           {"Odds", "0050"}, {"BaTaijyu", "470"}});
        storeRunner(race, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"},
                           {"Odds", "0120"}, {"BaTaijyu", "450"}});
    }

    RaceKey race;
};

TEST_F(CardReload, ShowsWhatChangedAndReadsNothingWhileUnchanged)
{
    const QString runnerFile = Mk_SE_Path(race.Year, race.MonthDay, race.JyoCD);
    // Another program rewrites the runner file: this process counts no change, the file on disk differs.
    const auto otherProgram = [&] {
        QByteArray bytes = fileBytes(runnerFile);
        const Field odds = SE_Layout().field(QStringLiteral("Odds"));
        bytes.replace(odds.pos - 1, odds.width, "0999");
        QSaveFile f(runnerFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        ASSERT_TRUE(f.commit());
    };
    const QString y = race.Year, md = race.MonthDay, jyo = race.JyoCD, num = race.RaceNum;
    struct Case {
        const char* name;
        std::function<void()> change;
        int col;
        const char* shown; // runner 1's cell after the reload
    };
    const Case cases[] = {
        {"real-time odds", [&] { Upd_SE_Odds(y, md, jyo, num, QStringLiteral("01"), QStringLiteral("0123"), QStringLiteral("3")); },
         16, "12.3"},
        {"real-time weight",
         [&] {
             Upd_SE_BaTaijyu(y, md, jyo, num, QStringLiteral("01"), u8("イチ"), QStringLiteral("482"), QStringLiteral("+"),
                             QStringLiteral("12"));
         },
         18, "482"},
        {"user mark", [&] { Upd_SE_UserYoso_Line(y, md, jyo, num, QStringLiteral("01"), u8("イチ"), QStringLiteral("_1")); },
         3, "◎"},
        {"another program", otherProgram, 16, "99.9"},
    };

    TfrMain* card = openFromList(race);
    ASSERT_EQ(card->stgUmaList->Cells(16, 1), QStringLiteral("5.0"));
    const StoreCacheKeep cards; // the cache the cards share
    const qint64 loaded = cards.filesRead();
    card->Upd_Shutuba();
    card->Shutuba_shori();
    EXPECT_EQ(cards.filesRead(), loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = cards.filesRead();
        c.change();
        card->Upd_Shutuba();
        EXPECT_EQ(card->stgUmaList->Cells(c.col, 1), u8(c.shown));
        EXPECT_GT(cards.filesRead(), before);
        const qint64 after = cards.filesRead();
        card->Upd_Shutuba();
        EXPECT_EQ(cards.filesRead(), after);
    }
}

} // namespace
