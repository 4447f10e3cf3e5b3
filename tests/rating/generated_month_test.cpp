// The track values over a generated month registered by the setup's read of the race data: every
// central flat race with final results gets two numbers, and their medians lie near 0, so the
// built-in standards fit what the feed delivers.
#include "rating/rating_dclr.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "generator.h"
#include "platform/inifile.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"
#include "store/ini_write.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

int median(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A generated month registered once for the tests of this file.
class GeneratedMonth : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new TempDir;
        useStore();
        makeRecordFolders(gDataDir);
        jvgen::Options o;
        o.out = home->path() + QStringLiteral("jvfeed/");
        o.from = QDate(2024, 5, 1);
        o.to = QDate(2024, 5, 31);
        o.seed = 7;
        feed = new jvgen::FeedSummary(jvgen::generateFeed(o));

        // The final results of races and runners through the registration's dispatch: the earlier
        // steps of a race, odds and payouts would only make the test slower.
        LocalJVLink jv(home->path());
        jv.JVInit(QString());
        RegistMemView view;
        RegistRuns runs(jv, view);
        int readcount = 0, downloadcount = 0, size = 110000;
        QString last, filename;
        ASSERT_EQ(jv.JVOpen(QStringLiteral("RACE"), QStringLiteral("20240501000000"), 4, readcount, downloadcount, last), 0);
        RecordFilter filter;
        filter.lower = 20240501;
        QByteArray buff;
        for (int rc; (rc = jv.JVRead(buff, size, filename)) != 0;) {
            ASSERT_GE(rc, -1);
            if (rc > 0 && buff[2] == '7' && (buff.startsWith("RA") || buff.startsWith("SE"))) {
                ASSERT_EQ(runs.dispatchRecord(buff, rc, filter, RegTab::Normal), Dispatched::Stored);
            }
        }
        jv.JVClose();
    }
    static void TearDownTestSuite()
    {
        delete feed;
        delete home;
    }
    void SetUp() override
    {
        ASSERT_NE(feed, nullptr);
        useStore();
    }
    static void useStore()
    {
        gExeDir = home->path();
        gDataDir = home->path() + QStringLiteral("data/");
    }

    static TempDir* home;
    static jvgen::FeedSummary* feed;
};
TempDir* GeneratedMonth::home = nullptr;
jvgen::FeedSummary* GeneratedMonth::feed = nullptr;

TEST_F(GeneratedMonth, TrackValuesOfEveryCentralFlatRace)
{
    Set_StdTime_Tbls();
    gDistIdx = true;
    std::vector<int> valuesA, valuesB;
    for (const jvgen::FeedSummary::RaceEntry& r : feed->races) {
        if (r.dataKubun != '7' || r.jyo.toInt() < 1 || r.jyo.toInt() > 10)
            continue;
        const QByteArray ra = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        ASSERT_FALSE(ra.isEmpty());
        const QString key = Cnv_TrackCD_Short(QString::fromLatin1(Get_RA_FieldA(ra, QStringLiteral("TrackCD"))),
                                              QString::fromLatin1(Get_RA_FieldA(ra, QStringLiteral("Kyori"))));
        if (key.startsWith(u'障'))
            continue;
        const QString values = Calc_Baba_Race(r.year, r.monthDay, r.jyo, r.raceNum, key);
        SCOPED_TRACE((r.year + r.monthDay + r.jyo + r.raceNum + u' ' + key + u' ' + values).toStdString());
        bool okA = false, okB = false;
        valuesA.push_back(values.left(4).trimmed().toInt(&okA));
        valuesB.push_back(values.mid(4, 4).trimmed().toInt(&okB));
        EXPECT_TRUE(okA && okB);
        EXPECT_EQ(values.right(1), key.startsWith(u'芝') ? QStringLiteral("T") : QStringLiteral("D"));
    }
    ASSERT_GT(valuesA.size(), 150u);
    const int a = median(valuesA), b = median(valuesB);
    std::printf("central flat races %zu, median value A %d, value B %d\n", valuesA.size(), a, b);
    EXPECT_LE(std::abs(a), 10);
    EXPECT_LE(std::abs(b), 10);
}

// The rows of the runners of the central races of the month's second half (the first half has
// few earlier runs): nine in ten rows of JRA runs carry a numeric combined figure, with the track
// values computed per race.
TEST_F(GeneratedMonth, RowsOfJraRunsCarryFigures)
{
    Set_StdTime_Tbls();
    gDistIdx = true;
    gCmpChuIdx = gCmpChiIdx = false;
    gBbdCmp = true;
    int rows = 0, numeric = 0;
    for (const jvgen::FeedSummary::RaceEntry& r : feed->races) {
        if (r.dataKubun != '7' || r.jyo.toInt() < 1 || r.jyo.toInt() > 10 || r.monthDay < u"0515")
            continue;
        const StoreRunCache cache; // as a race driver holds it
        for (const QString& horse : r.kettoNum) {
            Mk_Kako_Idx(QStringLiteral("frRcSel"), r.year, r.monthDay, 1, QString(), QString(), QString(),
                        QStringLiteral("芝1600"), horse, r.raceNum, r.jyo);
            for (const QString& row : std::as_const(gKakoIdx)) {
                const int jyo = Get_KakoIdx_Field(row, QStringLiteral("JyoCD")).toInt();
                if (jyo < 1 || jyo > 10)
                    continue;
                ++rows;
                bool ok = false;
                Get_KakoIdx_Field(row, QStringLiteral("SgIdx")).trimmed().toInt(&ok);
                numeric += ok;
            }
        }
    }
    std::printf("rows of JRA runs %d, numeric SgIdx %d\n", rows, numeric);
    EXPECT_GT(rows, 50);
    EXPECT_GE(numeric * 10, rows * 9);
    gBbdCmp = false;
}

// Rows kept by a PastRowsMemo, as the prediction totals keep them, are the rows rated anew: over
// the month's second half, for races on either surface (today's surface plays a part), and after a
// change of the store (a past run's time patched) that the kept rows must not hide.
TEST_F(GeneratedMonth, KeptPastRowsAreTheRowsRatedAnew)
{
    Set_StdTime_Tbls();
    gDistIdx = true;
    gCmpChuIdx = gCmpChiIdx = false;
    struct Rated {
        QStringList rows;
        int maxSg;
        float avg4c;
        int avgPace;
        bool operator==(const Rated&) const = default;
    };
    using Race = jvgen::FeedSummary::RaceEntry;
    const auto rate = [](const char* window, const Race& r, const QString& horse, const QString& course) {
        // The race card's rows carry cell texts and are never kept.
        gCardKakoKey = QList<QStringList>(kKakoSlots, QStringList(1));
        gCardKakoTxt1 = gCardKakoTxt2 = gCardKakoTxt3 = gCardKakoKey;
        Mk_Kako_Idx(QString::fromLatin1(window), r.year, r.monthDay, 1, QString(), QString(), QString(), course,
                    horse, r.raceNum, r.jyo);
        // The card spells out the mark of a scratched, excluded or stopped run in the index
        // column, where every other window keeps the short mark.
        if (QByteArrayView(window) == "frmMain")
            for (QString& row : gKakoIdx)
                row.replace(QStringLiteral("取消"), QStringLiteral("消  ")).replace(QStringLiteral("除外"), QStringLiteral("除  "))
                    .replace(QStringLiteral("中止"), QStringLiteral("止  "));
        return Rated{gKakoIdx, gMaxSgIdx, gAvgJyuni4c, gAvgPaceTime};
    };
    // The card spells the marker of a scratched, excluded or stopped run out (取消), the other
    // windows keep its short form (消): the card's rows in the short form.
    const auto shortMarkers = [](Rated rated) {
        for (QString& row : rated.rows)
            row.replace(QStringLiteral("取消"), QStringLiteral("消  ")).replace(QStringLiteral("除外"), QStringLiteral("除  "))
                .replace(QStringLiteral("中止"), QStringLiteral("止  "));
        return rated;
    };
    const auto same = [&](const Race& r, const QString& horse, const QString& course) {
        const Rated kept = rate("frShmain", r, horse, course);
        EXPECT_EQ(kept, shortMarkers(rate("frmMain", r, horse, course))) << (r.year + r.monthDay + r.jyo + r.raceNum + u' ' + horse).toStdString();
        return kept;
    };

    const StoreRunCache cache;
    const PastRowsMemo kept;
    int rows = 0;
    const Race* lastRace = nullptr;
    QString lastHorse;
    for (const Race& r : feed->races) {
        if (r.dataKubun != '7' || r.monthDay < u"0515")
            continue;
        for (const QString& course : {QStringLiteral("芝1600"), QStringLiteral("ダ1200")})
            for (const QString& horse : r.kettoNum) {
                const Rated rated = same(r, horse, course);
                if (!rated.rows[0].isEmpty()) {
                    ++rows;
                    lastRace = &r;
                    lastHorse = horse;
                }
            }
    }
    ASSERT_GT(rows, 100);

    // The latest past run of the last horse rated gets another time.
    const QString course = QStringLiteral("芝1600");
    const Rated before = rate("frShmain", *lastRace, lastHorse, course);
    const QString date = Get_KakoIdx_Field(before.rows[0], QStringLiteral("RaceDate"));
    const Field time = SE_Layout().field(QStringLiteral("Time"));
    const Field ketto = SE_Layout().field(QStringLiteral("KettoNum"));
    patchStoreLines(Mk_SE_Path(date.left(4), date.mid(4, 4), Get_KakoIdx_Field(before.rows[0], QStringLiteral("JyoCD"))),
                    SE_Layout().lineLen(), [&](const char* stored, QByteArray& line) {
                        line = QByteArray(stored, SE_Layout().lineLen());
                        line.replace(time.pos - 1, time.width, "1599");
                        return LinePatch{line.mid(ketto.pos - 1, ketto.width) == lastHorse.toLatin1(), false};
                    });
    const Rated after = same(*lastRace, lastHorse, course);
    EXPECT_NE(after.rows[0], before.rows[0]);
}

// A race's whole rating (rows, evaluation, marks) is the same with the past rows, their class
// indexes and what their races share kept from the races before, as the prediction totals keep
// them: under the settings that read the race lines, compute the track values and rate by class,
// and without the distance factor.
TEST_F(GeneratedMonth, RatingsWithKeptPastRowsAreTheSame)
{
    Set_StdTime_Tbls();
    using Race = jvgen::FeedSummary::RaceEntry;
    const auto rateRace = [](const Race& r) {
        const QByteArray ra = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        const auto f = [&](const char* n) { return QString::fromLatin1(Get_RA_FieldA(ra, QString::fromLatin1(n))).trimmed(); };
        const QString course = Cnv_TrackCD_Short(f("TrackCD"), f("Kyori"));
        Mk_Race_Yoso(QStringLiteral("frRcSel"), r.year, r.monthDay, r.jyo, r.raceNum, course,
                     Cnv_BabaCD_Name(course.startsWith(u'芝') ? f("SibaBabaCD") : f("DirtBabaCD")), f("JyokenCD5"),
                     f("GradeCD"), f("JyuryoCD"), f("SyubetuCD"), f("KigoCD"), f("Ryakusyo6"));
        const RaceArrays& a = gWorkSet;
        QList<int> keys;
        for (const QList<int>& k : a.Key)
            keys += k;
        return std::make_tuple(a.Cols, a.Score, keys, a.BestIdx, a.Interval);
    };
    QList<const Race*> races;
    for (const Race& r : feed->races)
        if (r.dataKubun == '7' && r.jyo.toInt() >= 1 && r.jyo.toInt() <= 10 && r.monthDay >= u"0515")
            races << &r;
    ASSERT_GT(races.size(), 50);

    // Each rating run reads its settings from the settings file (Load_CompIdx_Set).
    const struct {
        const char* name;
        QList<std::array<const char*, 3>> keys;
    } cases[] = {
        {"defaults", {}},
        {"class method, computed track values", {{"BABA_DAT", "cmp_chu_idx", "1"}, {"COMP_IDX", "bbdcmp", "1"}}},
        {"no distance factor", {{"COMP_IDX", "distidx", "0"}, {"COMP_IDX", "weight", "0.5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFilePath());
        IniFile ini(settingsFilePath());
        for (const auto& [section, key, value] : c.keys)
            ini.writeString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
        ASSERT_TRUE(ini.save());
        QList<decltype(rateRace(*races[0]))> anew;
        for (const Race* r : races)
            anew << rateRace(*r);
        const PastRowsMemo kept;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < races.size(); ++i)
                ASSERT_EQ(rateRace(*races[i]), anew[i])
                    << (races[i]->monthDay + races[i]->jyo + races[i]->raceNum).toStdString();
    }
    QFile::remove(settingsFilePath());
}

} // namespace
