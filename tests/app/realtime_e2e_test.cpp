// A race day replayed through the local stand-in: a store set up from a generated feed, then on
// the first day of the next weekend the top window's real-time routines put the feed's notices,
// odds and results into the stored race and runner lines.
#include "app_fixture.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/ui/stringgrid.h"
#include "store/glb_dclr.h"

#include <map>

namespace {

const QString Y = QStringLiteral("2024");
const QString MD = QStringLiteral("0330");
const QDate kDay(2024, 3, 30);

QByteArray trimmed(const QByteArray& s) { return Trm_Ansi_Both(s); }

// A delivered record as a line of its layout (positions count from the byte after the type).
struct Rec {
    QByteArray line;
    const Layout* l;
    QByteArray operator()(const char* name, int i = 0) const
    {
        return trimmed(readFieldA(*l, line, QString::fromLatin1(name), i));
    }
    QByteArray race() const { return (*this)("JyoCD") + (*this)("RaceNum"); }
};

class RealTimeEndToEnd : public AppTest {
protected:
    // Every record of a real-time data spec of the day, as the clock lets the stand-in serve it.
    std::vector<Rec> feedRecords(const char* spec, const Layout& l)
    {
        LocalJVLink jv(home.path());
        jv.JVInit(QString());
        std::vector<Rec> out;
        if (jv.JVRTOpen(QString::fromLatin1(spec), Y + MD) != 0)
            return out;
        QByteArray buff;
        QString file;
        int size = 85000;
        for (int rc; (rc = jv.JVRead(buff, size, file)) != 0;) {
            if (rc > 0 && buff.startsWith(l.type()))
                out.push_back({buff.mid(2, buff.size() - 4), &l});
        }
        jv.JVClose();
        return out;
    }
    static QByteArray stored(const Layout& l, const QByteArray& line, const char* name)
    {
        return trimmed(readFieldA(l, line, QString::fromLatin1(name)));
    }
    static QByteArray runner(const QByteArray& race, const QByteArray& umaban)
    {
        return Fnd_SE_RecByUmaban(Y, MD, QString::fromLatin1(race.left(2)), QString::fromLatin1(race.mid(2)),
                                  QString::fromLatin1(umaban));
    }
    static QByteArray raceLine(const QByteArray& race)
    {
        return Fnd_RA_Rec(Y, MD, QString::fromLatin1(race.left(2)), QString::fromLatin1(race.mid(2)));
    }
    static QByteArray shortName(const QByteArray& code)
    {
        return trimmed(Get_KS_FieldA(Fnd_KS_Rec(QString::fromLatin1(code)), QStringLiteral("KisyuRyakusyo")));
    }
};

TEST_F(RealTimeEndToEnd, ARaceDayReachesTheStoredLines)
{
    // A store of one weekend and the next weekend's race cards.
    jvgen::Options o;
    o.out = home.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 3, 23);
    o.to = QDate(2024, 3, 24);
    o.seed = 11;
    o.nextWeekend = true;
    jvgen::generateFeed(o);
    gDataDir = home.path() + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    ASSERT_EQ(top->JVLink1->JVInit(QString()), 0);
    {
        // The races and the masters (the jockeys' short names) are what the day needs.
        gErrDataSpec.clear();
        gDataGetCancel = false;
        RegistMemView view;
        view.startDate = o.from;
        RegistRuns runs(*top->JVLink1, view);
        runs.Get_JVData_Setup(QStringLiteral("DIFN"));
        runs.Get_JVData_Setup(QStringLiteral("RACE"));
        ASSERT_TRUE(gErrDataSpec.isEmpty());
        ASSERT_TRUE(view.messages.isEmpty());
    }
    std::map<QByteArray, int> postTime; // race cards as stored before the day
    const QByteArray races = readStoreFile(Mk_RA_Path(Y, MD, QStringLiteral("01")));
    forEachLine(races, [&](const char* p, qsizetype n) {
        const Rec r{QByteArray(p, n), &RA_Layout()};
        if (r("MonthDay") == MD.toLatin1())
            postTime[r.race()] = numfmt::strToIntDef(r("HassoTime"), 0);
        return true;
    });
    ASSERT_GT(postTime.size(), 20u);

    // The day is over: every file of it has been delivered.
    const appclock::FixedNow evening(QDateTime(kDay, QTime(23, 0)));
    top->Update_Kaisai_joho(Y, MD);
    top->Update_Race_taiju(Y, MD);
    EXPECT_EQ(gRTOpenRet, 0);

    int weighed = 0;
    for (const Rec& wh : feedRecords("0B11", WH_Layout())) {
        for (int i = 0; i < 18 && !wh("Bamei", i).isEmpty(); ++i, ++weighed) {
            const QByteArray line = runner(wh.race(), wh("Umaban", i));
            EXPECT_EQ(stored(SE_Layout(), line, "BaTaijyu"), wh("BaTaijyu", i));
            EXPECT_EQ(stored(SE_Layout(), line, "ZogenFugo"), wh("ZogenFugo", i));
            EXPECT_EQ(stored(SE_Layout(), line, "ZogenSa"), wh("ZogenSa", i));
        }
    }
    EXPECT_GT(weighed, 200);
    const std::vector<Rec> scratched = feedRecords("0B14", AV_Layout());
    ASSERT_EQ(scratched.size(), 1u);
    const Rec& av = scratched.front();
    EXPECT_EQ(stored(SE_Layout(), runner(av.race(), av("Umaban")), "IJyoCD"), av("DataKubun"));
    for (const Rec& jc : feedRecords("0B14", JC_Layout())) {
        const QByteArray line = runner(jc.race(), jc("Umaban"));
        for (const char* f : {"Futan", "KisyuCode", "MinaraiCD", "FutanBefore", "KisyuCodeBefore", "MinaraiCDBefore"})
            EXPECT_EQ(stored(SE_Layout(), line, f), jc(f)) << f;
        EXPECT_FALSE(shortName(jc("KisyuCode")).isEmpty());
        EXPECT_EQ(stored(SE_Layout(), line, "KisyuRyakusyo"), shortName(jc("KisyuCode")));
        EXPECT_EQ(stored(SE_Layout(), line, "KisyuRyakusyoBefore"), shortName(jc("KisyuCodeBefore")));
    }
    for (const Rec& tc : feedRecords("0B14", TC_Layout())) {
        EXPECT_EQ(stored(RA_Layout(), raceLine(tc.race()), "HassoTime"), tc("HassoTime"));
        EXPECT_EQ(stored(RA_Layout(), raceLine(tc.race()), "HassoTimeBefore"), tc("HassoTimeBefore"));
    }
    const std::vector<Rec> courseChanges = feedRecords("0B14", CC_Layout());
    ASSERT_EQ(courseChanges.size(), 1u);
    const QByteArray changedCourse = courseChanges.front().race();
    for (const char* f : {"Kyori", "TrackCD", "KyoriBefore", "TrackCDBefore"})
        EXPECT_EQ(stored(RA_Layout(), raceLine(changedCourse), f), courseChanges.front()(f)) << f;
    for (const char* umaban : {"01", "02"}) {
        const QByteArray line = runner(changedCourse, umaban);
        EXPECT_EQ(stored(SE_Layout(), line, "TrackCD") + stored(SE_Layout(), line, "Kyori"),
                  courseChanges.front()("TrackCD") + courseChanges.front()("Kyori"));
    }
    // Weather and going: the latest announcement of the racecourse at or before the post time,
    // on the surface the race is run on.
    const std::vector<Rec> weather = feedRecords("0B14", WE_Layout());
    int rated = 0;
    for (const auto& [race, hasso] : postTime) {
        const Rec* we = nullptr;
        for (const Rec& w : weather)
            if (w("JyoCD") == race.left(2) && numfmt::strToIntDef(w("HappyoTime").mid(4), 0) <= hasso)
                we = &w;
        const QByteArray line = raceLine(race);
        const int track = numfmt::strToIntDef(stored(RA_Layout(), line, "TrackCD"), 0);
        if (!we || race == changedCourse || track > 29)
            continue;
        SCOPED_TRACE(race.constData());
        EXPECT_EQ(stored(RA_Layout(), line, "TenkoCD"), (*we)("TenkoCD"));
        if (track <= 22)
            EXPECT_EQ(stored(RA_Layout(), line, "SibaBabaCD"), (*we)("SibaBabaCD"));
        else
            EXPECT_EQ(stored(RA_Layout(), line, "DirtBabaCD"), (*we)("DirtBabaCD"));
        ++rated;
    }
    EXPECT_GT(rated, 15);

    // Odds of every race: the last win odds delivered are in the runner lines; the race card of
    // the race with the scratching shows it.
    std::map<QByteArray, Rec> lastOdds;
    for (const Rec& o1 : feedRecords("0B30", O1_Layout()))
        lastOdds.insert_or_assign(o1.race(), o1);
    for (const auto& [race, hasso] : postTime)
        top->Update_Race_Odds(nullptr, QString(), Y, MD, QString::fromLatin1(race.left(2)),
                              QString::fromLatin1(race.mid(2)));
    int priced = 0;
    for (const auto& [race, o1] : lastOdds) {
        for (int i = 0; i < 28 && !trimmed(o1("OddsTansyo", i).left(2)).isEmpty(); ++i, ++priced) {
            const QByteArray entry = readFieldA(O1_Layout(), o1.line, QStringLiteral("OddsTansyo"), i);
            const QByteArray line = runner(race, entry.left(2));
            EXPECT_EQ(stored(SE_Layout(), line, "Odds"), trimmed(entry.mid(2, 4)));
            EXPECT_EQ(stored(SE_Layout(), line, "Ninki"), trimmed(entry.mid(6, 2)));
        }
    }
    EXPECT_GT(priced, 200);
    StringGrid card;
    card.model().setColCount(18);
    card.model().setRowCount(19);
    gCardOdds.clear();
    top->Update_Race_Odds(&card, QStringLiteral("frmMain"), Y, MD, QString::fromLatin1(av.race().left(2)),
                          QString::fromLatin1(av.race().mid(2)));
    const int row = numfmt::strToIntDef(av("Umaban"), 0);
    EXPECT_EQ(card.Cells(16, row), QStringLiteral("取消"));
    EXPECT_EQ(gCardOdds.size(), Count_SE_Uma(Y, MD, QString::fromLatin1(av.race().left(2)),
                                             QString::fromLatin1(av.race().mid(2))));

    // Results: between the preliminary steps a fetch sees the first ones only; at the day's end
    // the final placings of every runner.
    const QByteArray first = postTime.begin()->first;
    {
        const int hasso = postTime.begin()->second;
        const appclock::FixedNow during(QDateTime(kDay, QTime(hasso / 100, hasso % 100).addSecs(5 * 60)));
        top->Update_Race_sokuho(Y, MD, QString::fromLatin1(first.left(2)), QString::fromLatin1(first.mid(2)));
        EXPECT_EQ(stored(RA_Layout(), raceLine(first), "DataKubun"), "3");
    }
    for (const auto& [race, hasso] : postTime)
        top->Update_Race_sokuho(Y, MD, QString::fromLatin1(race.left(2)), QString::fromLatin1(race.mid(2)));
    int placed = 0;
    for (const Rec& se : feedRecords("0B12", SE_RecLayout())) {
        // Scratched runners are stored with the writer's placings 96 to 99.
        if (se("DataKubun") != "6" || se("IJyoCD") != "0")
            continue;
        const QByteArray line = runner(se.race(), se("Umaban"));
        EXPECT_EQ(stored(SE_Layout(), line, "DataKubun"), "6");
        EXPECT_EQ(stored(SE_Layout(), line, "KakuteiJyuni"), se("KakuteiJyuni"));
        EXPECT_EQ(stored(SE_Layout(), line, "Time"), se("Time"));
        ++placed;
    }
    EXPECT_GT(placed, 200);
    EXPECT_EQ(stored(RA_Layout(), raceLine(first), "DataKubun"), "6");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
