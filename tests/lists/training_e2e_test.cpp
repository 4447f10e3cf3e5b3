// The training and record lists over a store set up from two generated weeks: every horse of a
// training day is listed with a name, the horse window's tabs list its runs, and the record views
// keep only records that may be listed.
#include "feed_setup.h"
#include "lists_fixture.h"

#include "generator.h"

#include <QMap>

namespace {

class GeneratedTrainingStore : public StoreTest {
protected:
    static void SetUpTestSuite()
    {
        // The feed is generated once for the whole suite over the from-to span with a fixed seed,
        // so every run sees the same data.
        dir = new TempDir;
        jvgen::Options o;
        o.out = dir->path() + QStringLiteral("jvfeed/");
        o.from = QDate(2024, 5, 6);
        o.to = QDate(2024, 5, 19);
        o.seed = 3;
        jvgen::generateFeed(o);
        // A failed store setup is kept in a static flag, so each test's SetUp can stop on it
        // instead of running against a partial store.
        setupFailed = !setUpFeedStore(dir->path(), o.from);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_FALSE(setupFailed);
        // Points the data folder at the store built from the feed, after the base SetUp.
        gDataDir = dir->path() + QStringLiteral("data/");
    }

    static TempDir* dir;
    static bool setupFailed;
};
TempDir* GeneratedTrainingStore::dir = nullptr;
bool GeneratedTrainingStore::setupFailed = false;

TEST_F(GeneratedTrainingStore, DayListsAndTabsCoverTheStoredRuns)
{
    for (TrainingKind kind : {TrainingKind::Slope, TrainingKind::Wood}) {
        // The busiest day of the second ten days of May.
        const QString path = kind == TrainingKind::Slope ? Mk_HC_Path("2024", "0515") : Mk_WC_Path("2024", "0515");
        QMap<QString, int> perDay;
        // Counts the whole lines of the file per ChokyoDate. QMap keeps its keys ordered, so the
        // strict > below keeps the earliest of equally busy days.
        forEachWholeLine(path, trainingLayout(kind).lineLen(), [&](const QByteArray& line) {
            ++perDay[Rd_Training_Line(kind, line).ChokyoDate];
        });
        ASSERT_FALSE(perDay.isEmpty());
        QString day = perDay.firstKey();
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
            if (it.value() > perDay.value(day))
                day = it.key();

        ChoKanaTable kana;
        kana.Ld_ChoKanaTbl();
        EXPECT_GT(kana.size(), 0);
        // The day splits into the year and MMdd, and both centre flags are set.
        const DayTrainingLines sel = Sel_Day_Training(kind, day.left(4), day.mid(4), true, true);
        ASSERT_TRUE(sel.fileFound);
        ASSERT_FALSE(sel.lines.empty());
        std::vector<QStringList> rows;
        for (const QByteArray& line : sel.lines)
            rows.push_back(Mk_Day_Training_Row(kind, Rd_Training_Line(kind, line), day.left(4), kana));
        // Applies the same cleaning as the window, so the checks below see the rows it would list.
        rows = Cpy_TmpList(rows);
        Del_DupRows(rows);
        ASSERT_FALSE(rows.empty());
        int withTrainer = 0;
        for (const QStringList& r : rows) {
            EXPECT_FALSE(r[7].isEmpty()) << qPrintable(r[8]);
            // No deletion row (DataKubun "0") may survive the cleaning. The centre must be 美浦 or
            // 栗東, and the wood list may carry a course suffix.
            EXPECT_NE(r[30], u"0");
            EXPECT_TRUE(r[5] == u"美浦" || r[5].startsWith(u"美浦") || r[5].startsWith(u"栗東")) << qPrintable(r[5]);
            withTrainer += !r[14].isEmpty();
        }
        // At least one row must have found its trainer in the kana table.
        EXPECT_GT(withTrainer, 0);

        // The horse window's tab of the first listed horse holds its run of that day.
        const QString ketto = rows.front()[8];
        const QDate d = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
        // The tab is read from one month before the day up to the day, with both ends passed as
        // yyyyMMdd numbers.
        const std::vector<QStringList> tab = Rd_Uma_Training(kind, Training_Month_Files(kind, d.addMonths(-1), d),
                                                             ketto, QString(), d.addMonths(-1).toString("yyyyMMdd").toInt(),
                                                             day.toInt());
        EXPECT_TRUE(std::any_of(tab.begin(), tab.end(), [&](const QStringList& r) { return r[1] == day; }));
    }
}

TEST_F(GeneratedTrainingStore, RecordViewsListOnlyWhatMayBeListed)
{
    const std::vector<QStringList> course = Scan_RecList(RecView::Course, u8("全場"), true);
    ASSERT_FALSE(course.empty());
    QSet<QString> groups;
    for (const QStringList& r : course) {
        EXPECT_TRUE(Chk_Rec_Course(r[6], r[8], r[9])) << qPrintable(r[7]);
        EXPECT_TRUE(Chk_Crs_Renewal(r[16], r[6])) << qPrintable(r[16]);
        EXPECT_FALSE(r[7].startsWith(u'障'));
        // Each course row must be unique on columns 0, 6, 8 and 9 taken together.
        const QString g = r[0] + r[6] + r[8] + r[9];
        EXPECT_FALSE(groups.contains(g)) << qPrintable(g);
        groups.insert(g);
    }
    const std::vector<QStringList> g1 = Scan_RecList(RecView::G1, u8("Ｇ１"), true);
    EXPECT_FALSE(g1.empty());
    for (const QStringList& r : g1)
        EXPECT_TRUE(Chk_G1_Course(r[1], r[18], r[8], r[9])) << qPrintable(r[1]);
    const std::vector<QStringList> jra = Scan_RecList(RecView::Jra, u8("JRA"), false);
    // The course list was asserted non-empty above, so this requires at least one JRA row.
    EXPECT_GE(jra.size(), course.size() > 0 ? 1u : 0u);
}

} // namespace
