// A store set up, as a user's first registration sets it up, from a generated feed that delivers
// the history of its horses' careers: the WIN5 list shows every WIN5 day of the feed, those
// without a winning ticket with their carry-over, every horse racing in the feed has the same
// central record in the horse search as in the horse window, and the market list names the sold
// foals that raced by their racing names.
#include "feed_setup.h"
#include "lists_fixture.h"

#include "check.h"
#include "details/uma_chaku.h"
#include "details/uma_list.h"
#include "details/uma_rireki.h"
#include "generator.h"
#include "lists/sales_list.h"
#include "platform/cp932.h"
#include "platform/stringgrid_model.h"
#include "racecard/win5_info.h"
#include "support/recording_formulas.h"

#include <set>

namespace {

class HistoryStore : public StoreTest {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        jvgen::Options o;
        o.out = dir->path() + QStringLiteral("jvfeed/");
        o.from = QDate(2024, 4, 27);
        o.to = QDate(2024, 6, 9);
        o.seed = 10; // a seed whose seven WIN5 days include one without a winner
        o.history = true;
        feed = new jvgen::FeedSummary(jvgen::generateFeed(o));
        setupFailed = !setUpFeedStore(dir->path(), jvgen::historyStart(o.from));
    }
    static void TearDownTestSuite()
    {
        delete feed;
        feed = nullptr;
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_FALSE(setupFailed);
        gDataDir = dir->path() + QStringLiteral("data/");
    }
    // The final JRA races of the feed's own period.
    static std::vector<const jvgen::FeedSummary::RaceEntry*> feedRaces()
    {
        std::vector<const jvgen::FeedSummary::RaceEntry*> out;
        for (const auto& r : feed->races)
            if (r.dataKubun == '7' && r.jyo.toInt() >= 1 && r.jyo.toInt() <= 10 && r.year + r.monthDay >= u"20240427")
                out.push_back(&r);
        return out;
    }

    static TempDir* dir;
    static jvgen::FeedSummary* feed;
    static bool setupFailed;
};
TempDir* HistoryStore::dir = nullptr;
jvgen::FeedSummary* HistoryStore::feed = nullptr;
bool HistoryStore::setupFailed = false;

// Before its first day the feed's race data are the results alone (races, runners and payouts,
// delivered before that day), and its own check holds over it, whole careers included.
TEST_F(HistoryStore, HistoryHoldsResultsOnlyAndTheFeedHoldsItsInvariants)
{
    const QString feedDir = dir->path() + QStringLiteral("jvfeed/");
    std::set<QString> before;
    for (const QString& name : QDir(feedDir + QStringLiteral("RACE")).entryList(QDir::Files)) {
        if (name.section(u'_', 1, 1).left(8) >= u"20240427")
            continue;
        before.insert(name.left(2));
        EXPECT_LT(name.section(u'_', 2).left(8), QStringLiteral("20240427")) << qPrintable(name);
    }
    EXPECT_EQ(before, std::set<QString>({"HR", "RA", "SE"}));
    const jvgen::CheckReport report = jvgen::checkFeed(feedDir);
    EXPECT_TRUE(report.ok()) << report.text().toStdString();
}

TEST_F(HistoryStore, Win5ListShowsEveryDayWithOrWithoutAWinner)
{
    std::set<QString> sundays;
    for (const auto* r : feedRaces())
        if (QDate::fromString(r->year + r->monthDay, QStringLiteral("yyyyMMdd")).dayOfWeek() == 7)
            sundays.insert(r->year + r->monthDay);
    ASSERT_EQ(sundays.size(), 7u);
    std::map<QString, QStringList> listed; // day: its row
    for (const QStringList& row : Ld_WFList_Rows(QStringLiteral("2024"))) {
        EXPECT_FALSE(listed.count(row[2])) << qPrintable(row[2]); // one combination a day
        listed[row[2]] = row;
    }
    int without = 0;
    for (const QString& day : sundays) {
        SCOPED_TRACE(day.toStdString());
        ASSERT_TRUE(listed.count(day));
        const QStringList& row = listed[day];
        const QStringList result = Win5_Result_Lines(Fnd_WF_Rec(day.left(4), day.mid(4)), 5);
        ASSERT_GE(result.size(), 2);
        if (row[5] != u"0") {
            EXPECT_TRUE(result[1].startsWith(QStringLiteral("的中馬番：") + row[3]));
            continue;
        }
        // No winning ticket: the combination with nothing paid to no ticket, carried over.
        ++without;
        EXPECT_EQ(row[4], QStringLiteral("0円"));
        EXPECT_EQ(row[6], QStringLiteral("0票"));
        EXPECT_GT(row[11].toLongLong(), 0);
        EXPECT_EQ(result[1], QStringLiteral("馬番：") + row[3] + QStringLiteral("    ＜的中なし＞"));
        EXPECT_EQ(result.last(), Pad_SJIS_Left(row[10].chopped(1), 30) + QStringLiteral("円"));
    }
    EXPECT_GT(without, 0);
}

TEST_F(HistoryStore, HorseSearchAndHorseWindowCountTheSameCentralRuns)
{
    // The runners of the feed's last race day, each as the horse search lists it (its record's
    // central placings) and as the horse window counts its stored runs.
    const auto races = feedRaces();
    ASSERT_FALSE(races.empty());
    const QString lastDay = races.back()->year + races.back()->monthDay;
    RecordingFormulas f;
    int horses = 0, older = 0;
    for (const auto* r : races) {
        if (r->year + r->monthDay != lastDay)
            continue;
        for (const QString& ketto : r->kettoNum) {
            SCOPED_TRACE(ketto.toStdString());
            const QByteArray um = Fnd_UM_Rec(ketto);
            ASSERT_FALSE(um.isEmpty());
            const ChakuRecord search = Mk_Chaku_Record(Get_UM_FieldA(um, QStringLiteral("ChakuChuo")));
            const RirekiResult window = Mk_Race_Rireki(f, ketto, QString(), QString(), QString());
            const QString counted = Dsp_Chaku_Cnt(window.counts, QString(), QString()).counts[kChaChuo - 1];
            QStringList a, b;
            for (const QString& n : search.text.split(u'-'))
                a << n.trimmed();
            for (const QString& n : counted.split(u'-'))
                b << n.trimmed();
            EXPECT_EQ(a, b) << qPrintable(search.text) << " / " << qPrintable(counted);
            ++horses;
            older += ketto.left(4).toInt() <= 2019; // five and older: careers begun in the history
        }
    }
    EXPECT_GT(horses, 200);
    EXPECT_GT(older, 20);
}

// The sales of a year of the history: the foals sold then came into training as the horses they
// were, and the market list shows each that raced by the name of its horse record, as a racehorse.
TEST_F(HistoryStore, MarketListNamesTheSoldFoalsThatRaced)
{
    StringGridModel grid;
    grid.setColCount(kSalesCols);
    grid.setFixedRows(1);
    grid.setRowCount(2);
    SalesTables tables;
    const int rows = Ld_SalesList(grid, QStringLiteral("2021"), kAllSales, tables, 2024, [] {});
    ASSERT_GT(rows, 100);
    int raced = 0;
    for (int row = 1; row <= rows; ++row) {
        const QByteArray um = Fnd_UM_Rec(grid.Cells(5, row));
        if (um.isEmpty())
            continue;
        ++raced;
        EXPECT_EQ(grid.Cells(4, row), cp932::decode(Get_UM_FieldA(um, QStringLiteral("Bamei"))).trimmed()) << qPrintable(grid.Cells(5, row));
        EXPECT_TRUE(grid.Cells(13, row) == QStringLiteral("現役") || grid.Cells(13, row) == QStringLiteral("抹消"));
    }
    EXPECT_GT(raced * 10, rows * 7);
}

} // namespace
