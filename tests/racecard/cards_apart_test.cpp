// Two race cards of different races open at once: whatever is done on one, each shows what it
// would show alone, and the odds kind checked is the table in view.
#include "generated_day.h"

#include "platform/ui/controls.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/odds_tables.h"
#include "racecard/raceday_top.h"
#include "support/windows_apart.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Pairs an odds kind with a pointer to the member that names the card's radio button for it. The
// kind is held by reference, so each entry must refer to an oddskind value that outlives the
// table.
struct OddsKindButton {
    const QString& kind;
    QRadioButton* TfrMain::*button;
};

// The order is relied on below: the mixed steps pick kinds by index, so 1 is Umaren, 2 Umatan, 3
// Wide, 4 Renhuku and 5 Rentan.
const OddsKindButton kKinds[] = {
    {oddskind::Tanfuku, &TfrMain::rdbTanfuku}, {oddskind::Umaren, &TfrMain::rdbUmaren},
    {oddskind::Umatan, &TfrMain::rdbUmatan},   {oddskind::Wide, &TfrMain::rdbWide},
    {oddskind::Renhuku, &TfrMain::rdbRenhuku}, {oddskind::Rentan, &TfrMain::rdbRentan},
};

// The table the checked kind builds from the store is the one in view.
void expectCheckedKindInView(TfrMain* c)
{
    // If several buttons were checked the last one found would win. If none is checked, the
    // assertion below ends this check.
    const OddsKindButton* checked = nullptr;
    for (const OddsKindButton& k : kKinds)
        if ((c->*k.button)->isChecked())
            checked = &k;
    // An ASSERT in a void helper returns only from the helper, so look() still goes on to collect
    // the rest of what the card shows.
    ASSERT_NE(checked, nullptr);
    // Fresh scratch models receive the tables built straight from the store, using the card's race
    // key and axis text. A card showing a stale table, or one left over from the other card,
    // therefore differs from them.
    StringGridModel tanfuku, wakuren, matrix, kumi, kumi2;
    const RaceKey& key = c->raceKey();
    Build_Odds_Table(checked->kind, {c->stgUmaList->model(), tanfuku, wakuren, matrix, kumi, kumi2}, key.Year,
                     key.MonthDay, key.JyoCD, key.RaceNum, c->cboTarget->currentText());
    SCOPED_TRACE(checked->kind.toStdString());
    // Win/place shows the tanfuku and wakuren grids and hides the odds list; every other kind
    // shows the odds list against the matrix table. The kumi tables are built but not compared.
    if (checked->kind == oddskind::Tanfuku) {
        EXPECT_TRUE(!c->stgTanfuku->isHidden() && c->stgOddsList->isHidden());
        EXPECT_EQ(gridRows("", c->stgTanfuku->model()), gridRows("", tanfuku));
        EXPECT_EQ(gridRows("", c->stgWakuren->model()), gridRows("", wakuren));
    } else {
        EXPECT_TRUE(c->stgTanfuku->isHidden() && !c->stgOddsList->isHidden());
        EXPECT_EQ(gridRows("", c->stgOddsList->model()), gridRows("", matrix));
    }
}

// Turns the checked states into '1'/'0' characters in argument order. For example, only Tanfuku
// checked among the six kinds gives "100000".
QString flags(std::initializer_list<const QAbstractButton*> buttons)
{
    QString s;
    for (const QAbstractButton* b : buttons)
        s += b->isChecked() ? u'1' : u'0';
    return s;
}

// What a card shows: header, page, radio buttons, odds, index and runner grids.
QStringList look(TfrMain* c)
{
    // Each look also checks that the table in view matches the checked kind, so a mismatch fails
    // at the step that caused it.
    expectCheckedKindInView(c);
    QStringList out;
    out << QStringLiteral("header ") + QStringList{c->lbl_Date->text(), c->lbl_RaceNum->text(), c->lbl_RaceName->text(),
                                                   c->lbl_h_time->text(), c->lbl_Crs->text(), c->lbl_WeBa->text(),
                                                   c->lbl_Cancel->text()}
                                           .join(u'|');
    out << QStringLiteral("page %1").arg(c->pgcMain->currentIndex());
    out << QStringLiteral("odds kinds ")
               + flags({c->rdbTanfuku, c->rdbUmaren, c->rdbUmatan, c->rdbWide, c->rdbRenhuku, c->rdbRentan});
    out << QStringLiteral("index filter ") + flags({c->rdbAllCrs, c->rdbTgtCrs, c->rdbRgeCrs})
               + QStringLiteral(" bet marks ") + flags({c->rbtnPC, c->rbtnUS});
    out << QStringLiteral("axis %1 %2 %3").arg(c->cboTarget->isHidden()).arg(c->cboTarget->currentIndex())
               .arg(c->cboTarget->currentText());
    out << QStringLiteral("shown %1%2%3")
               .arg(c->stgTanfuku->isHidden())
               .arg(c->stgWakuren->isHidden())
               .arg(c->stgOddsList->isHidden());
    out << QStringLiteral("combination ") + c->stxtKumi->text();
    out << QStringLiteral("notice %1 %2").arg(c->stxtOddsDate->text()).arg(c->btnOddsGet->isEnabled());
    out << QStringLiteral("index sort ") + c->lbl_SrCol->text() + u' ' + c->lbl_SrAsc->text();
    // Each grid's rows are labelled with the grid's name, so a difference names the grid it came
    // from.
    out << gridRows("stgTanfuku", c->stgTanfuku->model()) << gridRows("stgWakuren", c->stgWakuren->model())
        << gridRows("stgOddsList", c->stgOddsList->model()) << gridRows("stgIdxList", c->stgIdxList->model())
        << gridRows("stgUmaren", c->stgUmaren->model()) << gridRows("stgUmaList", c->stgUmaList->model());
    return out;
}

class CardsApart : public CardWindowTest {};

TEST_F(CardsApart, EachCardShowsWhatItWouldShowAlone)
{
    const jvgen::FeedSummary feed = registerGeneratedDay(tmp.path(), QDate(2024, 6, 1), 7, false, true);
    // Two JRA races with results and odds, with enough runners for every table.
    std::vector<RaceKey> races;
    // Keeps the first two races that have a payout, data kind '7', at least eight runners and a
    // racecourse code of 10 or less. The second must be at a different racecourse from the first.
    for (const auto& r : feed.races)
        if (races.size() < 2 && r.payout && r.dataKubun == '7' && r.umaban.size() >= 8 && r.jyo.toInt() <= 10
            && (races.empty() || races[0].JyoCD != r.jyo))
            races.push_back({r.year, r.monthDay, r.jyo, r.raceNum});
    ASSERT_EQ(races.size(), 2u);
    // The second race must have a record found by Fnd_O6_Rec; otherwise the test stops here rather
    // than comparing cards without it.
    ASSERT_FALSE(Fnd_O6_Rec(races[1].Year, races[1].MonthDay, races[1].JyoCD, races[1].RaceNum).isEmpty());

    // WindowsApart takes the callbacks to open card i on races[i], close a card and describe it.
    // expectApart then runs the steps and compares the two cards' looks.
    WindowsApart<TfrMain> cards;
    cards.open = [&](int i) { return openFromList(races[size_t(i)]); };
    cards.close = [](TfrMain* c) { EXPECT_TRUE(c->close()); };
    cards.look = look;

    using Step = WindowStep<TfrMain>;
    std::vector<Step> steps;
    // The action captures k by reference. This is safe because k is always an element of the
    // namespace-level kKinds array, not the loop variable's copy.
    const auto kind = [](int card, const OddsKindButton& k) {
        return Step{card, k.kind.toStdString(), [&k](TfrMain* c) { (c->*k.button)->click(); }};
    };
    // Odds kinds in every order: each kind on the first card, then each on the second.
    for (const OddsKindButton& a : kKinds)
        for (const OddsKindButton& b : kKinds) {
            // The 6×6 loop adds 72 steps, so every kind on card 0 is followed by every kind on
            // card 1.
            steps.push_back(kind(0, a));
            steps.push_back(kind(1, b));
        }
    const auto select = [](int col, int row) {
        return [col, row](TfrMain* c) { c->stgOddsList->setCurrentCell(col, row); };
    };
    // Takes a pointer to the card's tab-sheet member and makes that sheet the current page of
    // pgcMain.
    const auto page = [](TTabSheet* TfrMain::*sheet) { return [sheet](TfrMain* c) { c->pgcMain->setCurrentWidget(c->*sheet); }; };
    // Refreshes the card through the top window's list of open cards for the card's own race key,
    // in the way the race list does.
    const auto refresh = [this](TfrMain* c) {
        TopRaceCards open(*top);
        Refresh_Race_Cards(open, c->raceKey(), CardRefresh::RaceList);
    };
    // Interleaves selections, axis change, odds updates, index sorts and filters, tab changes,
    // refreshes and next/previous race on both cards. Each label is the step's name in a failure.
    const Step mixed[] = {
        kind(0, kKinds[1]),
        kind(1, kKinds[1]),
        {0, "select cell 2,1", select(2, 1)},
        {1, "select cell 3,1", select(3, 1)},
        kind(1, kKinds[4]),
        {1, "axis 2", [](TfrMain* c) { c->cboTarget->setCurrentIndex(2); c->cboTargetChange(); }},
        {1, "select cell 1,2", select(1, 2)},
        {0, "odds update", [](TfrMain* c) { c->Upd_OddsList(); }},
        {0, "select cell 1,3", select(1, 3)},
        {1, "odds update", [](TfrMain* c) { c->Upd_OddsList(); }},
        {0, "index tab", page(&TfrMain::tbsIdx)},
        {0, "index sort 13", [](TfrMain* c) { c->Srt_IdxList(13); }},
        {1, "index sort 13", [](TfrMain* c) { c->Srt_IdxList(13); }},
        {0, "index sort 13 again", [](TfrMain* c) { c->Srt_IdxList(13); }},
        {1, "same surface", [](TfrMain* c) { c->rdbTgtCrs->click(); }},
        {0, "within 100 m", [](TfrMain* c) { c->rdbRgeCrs->click(); }},
        {1, "result tab", page(&TfrMain::tbsResult)},
        {1, "user's bets", [](TfrMain* c) { c->rbtnUS->click(); }},
        {1, "refreshed by the race list", refresh},
        kind(0, kKinds[5]),
        kind(1, kKinds[5]),
        {0, "refreshed by the race list", refresh},
        {1, "select cell 2,2", select(2, 2)},
        kind(0, kKinds[2]),
        {0, "next race", [](TfrMain* c) { c->btnFrwClick(); }},
        kind(1, kKinds[2]),
        kind(0, kKinds[2]),
        {0, "previous race", [](TfrMain* c) { c->btnBkwClick(); }},
        kind(0, kKinds[3]),
        {1, "odds update", [](TfrMain* c) { c->Upd_OddsList(); }},
    };
    // The mixed steps run after the 72 kind steps, so they start from the state that sequence
    // leaves.
    steps.insert(steps.end(), std::begin(mixed), std::end(mixed));
    cards.expectApart(2, steps);
}

} // namespace
