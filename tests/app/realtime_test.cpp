// The real-time routines over the scripted JV-Link: which reads they open and in what order, what
// they show and pass silently, which records they store or patch, and the race card's odds.
#include "app_fixture.h"
#include "jv_records.h"

#include "app/realtime.h"
#include "platform/stringgrid_model.h"
#include "support/short_store_wait.h"

#include <QFileInfo>
#include <sys/file.h>

#include <functional>

namespace realtime_test {

// The day, racecourse and race every case works on. Joined as Y + MD + J + R they give the key
// 202411030511 that the odds reads open with, while the day-wide reads open with kDay alone.
const QString Y = QStringLiteral("2024");
const QString MD = QStringLiteral("1103");
const QString J = QStringLiteral("05");
const QString R = QStringLiteral("11");
const QByteArray kDay = "20241103";

// Names are written here in UTF-8 but stored and compared as the bytes Cnv_Uni_SJIS returns, so
// every Japanese value set into a record goes through this.
QByteArray sjis(const char* utf8) { return Cnv_Uni_SJIS(QString::fromUtf8(utf8)); }

using Values = std::vector<std::pair<const char*, QByteArray>>;

// A stored runner line of race `race` (a race card, DataKubun 2) made by code.
QByteArray runnerLine(const QByteArray& race, const QByteArray& umaban, const Values& values = {})
{
    // Every runner line shares the day, racecourse 05, meeting and jockey 01234. The horse name
    // ends in the horse number so that the lines differ.
    RecordBuilder b(SE_Layout());
    b.set("DataKubun", "2").set("MakeDate", "20241101").set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", "05").set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", race).set("Umaban", umaban)
        .set("Bamei", sjis("テストホース") + umaban).set("KisyuCode", "01234");
    // These are applied after the defaults, so a value here overrides one of them, as the
    // locked-file case does with JyoCD 06.
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    // The first two bytes, the record type, are dropped: stored lines begin at the byte after it,
    // which is where the layout's positions count from.
    return b.bytes().mid(2);
}

// A stored race card line of race `race`, on track code 11 over 1600, the two values that the
// course-change notice later replaces.
QByteArray raceLine(const QByteArray& race, const Values& values = {})
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "2").set("MakeDate", "20241101").set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", "05").set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", race).set("TrackCD", "11")
        .set("Kyori", "1600");
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    return b.bytes().mid(2);
}

// Unlike the end-to-end test's reader this does not trim, so expected values must keep their
// padding, e.g. "0015" for odds.
QByteArray field(const Layout& l, const QByteArray& line, const char* name)
{
    return readFieldA(l, line, QString::fromLatin1(name));
}

using Answer = ScriptedJVLink::ReadAnswer;
// Scripted reads: one answers with a record, the other with only a result code, optionally naming
// the file that the code reports on.
Answer rec(const QByteArray& r) { return ScriptedJVLink::record(r); }
Answer code(int c, const QString& file = {}) { return ScriptedJVLink::code(c, file); }

// A scratching notice of runner `umaban` of race `race`.
QByteArray av(const QByteArray& race, const QByteArray& umaban, const QByteArray& kubun)
{
    // kubun is the notice's DataKubun. The day check reports notices of kinds 1 and 2 and passes
    // over kind 0.
    return jvRecord(AV_Layout(), kDay, {{"DataKubun", kubun}, {"RaceNum", race}, {"Umaban", umaban}});
}

class RealTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own data folder under a fresh temporary directory, so no stored line
        // survives from another test.
        gDataDir = tmp.path() + QStringLiteral("data/");
        makeRecordFolders(gDataDir);
        // Set to a value none of the cases expect, so each check of gRTOpenRet shows that the
        // routine under test wrote it.
        gRTOpenRet = 12345;
    }
    void store(const QString& path, const QByteArrayList& lines)
    {
        // The folder of another racecourse's file may not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Lines are joined with no separator, since records are fixed length: 566 bytes for a
        // runner and 1270 for a race in the offsets checked below.
        f.write(lines.join());
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A missing file reads as empty instead of failing the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The runner and race files of racecourse J on the day, where the routines store and patch.
    QString sePath() const { return Mk_SE_Path(Y, MD, J); }
    QString raPath() const { return Mk_RA_Path(Y, MD, J); }
    // The calls of those methods, in order.
    QStringList calls(const QStringList& methods) const
    {
        QStringList out;
        // Each logged call is its method name followed by its arguments, as in "JVRTOpen 0B30
        // 202411030511"; only the first word is matched.
        for (const QString& c : jv.calls)
            if (methods.contains(c.section(u' ', 0, 0)))
                out << c;
        return out;
    }
    QStringList opensAndCloses() const { return calls({QStringLiteral("JVRTOpen"), QStringLiteral("JVClose")}); }
    QStringList boxTexts() const
    {
        QStringList out;
        // Every box must be an error box with the application's caption; only the texts are
        // returned for comparison.
        for (const ShownMessage& m : boxes.shown()) {
            EXPECT_EQ(m.caption, kAppCaption);
            EXPECT_EQ(m.icon, MsgIcon::Error);
            out << m.text;
        }
        return out;
    }
    // Every open has its close.
    void expectNothingLeftOpen() const
    {
        // Only the counts are compared, not that each close follows its own open.
        EXPECT_EQ(calls({QStringLiteral("JVRTOpen")}).size(), calls({QStringLiteral("JVClose")}).size());
    }

    TempDir tmp;
    ScriptedJVLink jv;
    MessageBoxInterceptor boxes;
    // Declared after jv, and members are built in declaration order, so the scripted link exists
    // before the routines are given it.
    RealTimeUpdates rt{jv};
};

TEST_F(RealTimeTest, OddsReadTheirThreeSpecsWhileEveryCloseSucceeds)
{
    // The three odds reads each open with the race's twelve-character key.
    const QString open30 = QStringLiteral("JVRTOpen 0B30 202411030511");
    const QString open35 = QStringLiteral("JVRTOpen 0B35 202411030511");
    const QString open36 = QStringLiteral("JVRTOpen 0B36 202411030511");
    const QString close = QStringLiteral("JVClose");
    // Per case: the codes that the scripted JVRTOpen and JVClose return in turn, the opens and
    // closes expected, gRTOpenRet afterwards, and the boxes. Traced: gRTOpenRet keeps the 0B30
    // open's code, 0 in "0B35 not stored" though later opens give -1. A failing open still gets
    // its close and the next spec is read. A nonzero close ends the routine without a box, so
    // closes {0, 3} stop after 0B35. Only maintenance shows its code.
    const struct {
        const char* name;
        QList<int> opens, closes;
        QStringList want;
        int rtOpenRet;
        QStringList shown;
    } cases[] = {
        {"all read", {0, 0, 0}, {0, 0, 0}, {open30, close, open35, close, open36, close}, 0, {}},
        {"no data yet", {-1, 0, 0}, {0, 0, 0}, {open30, close, open35, close, open36, close}, -1, {}},
        {"0B35 not stored", {0, -1, -1}, {0, 0, 0}, {open30, close, open35, close, open36, close}, 0, {}},
        {"0B30 not closed", {0, 0, 0}, {3}, {open30, close}, 0, {}},
        {"0B35 not closed", {0, 0, 0}, {0, 3}, {open30, close, open35, close}, 0, {}},
        {"maintenance", {-504, 0, 0}, {0, 0, 0}, {open30, close, open35, close, open36, close}, -504,
         {QStringLiteral("JVOpenエラー：-504")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty call log and no boxes, and its code lists replace the
        // previous case's.
        jv.calls.clear();
        boxes.clear();
        jv.codes[QStringLiteral("JVRTOpen")] = c.opens;
        jv.codes[QStringLiteral("JVClose")] = c.closes;
        rt.Update_Race_Odds(nullptr, QString(), Y, MD, J, R);
        // The open and close order is compared in full, so an extra or missing call fails the
        // case.
        EXPECT_EQ(opensAndCloses(), c.want);
        EXPECT_EQ(gRTOpenRet, c.rtOpenRet);
        EXPECT_EQ(boxTexts(), c.shown);
    }
}

TEST_F(RealTimeTest, EachRoutineShowsOrPassesItsCodes)
{
    using Run = std::function<void(RealTimeUpdates&)>;
    // Per routine: the open that must come first, and whether maintenance (-504) passes silently,
    // whether read errors and a failing close show a box, and whether a failing open of any code
    // passes silently.
    const struct {
        const char* name;
        Run run;
        const char* spec; // the first read's data spec and key
        bool maintenanceQuiet, readShown, closeShown, anyOpenQuiet;
    } routines[] = {
        {"odds", [](RealTimeUpdates& r) { r.Update_Race_Odds(nullptr, QStringLiteral("frWinF"), Y, MD, J, R); },
         "0B30 202411030511", false, false, false, false},
        {"results", [](RealTimeUpdates& r) { r.Update_Race_sokuho(Y, MD, J, R); }, "0B12 20241103", true, true, true,
         false},
        {"cancel", [](RealTimeUpdates& r) { r.Update_Cancel_Race(Y, MD, J, R); }, "0B12 20241103", true, true, true,
         false},
        {"win5", [](RealTimeUpdates& r) { r.Update_Win5_Info(Y, MD); }, "0B51 20241103", false, false, false, false},
        {"mining time", [](RealTimeUpdates& r) { r.Update_Data_Mining(Y, MD, QStringLiteral("TIME")); },
         "0B13 20241103", false, true, true, false},
        {"mining match", [](RealTimeUpdates& r) { r.Update_Data_Mining(Y, MD, QStringLiteral("COMP")); },
         "0B17 20241103", false, true, true, false},
        {"weights", [](RealTimeUpdates& r) { r.Update_Race_taiju(Y, MD); }, "0B11 20241103", false, true, true, false},
        {"notices", [](RealTimeUpdates& r) { r.Update_Kaisai_joho(Y, MD); }, "0B14 20241103", false, true, true,
         false},
        {"day scratchings", [](RealTimeUpdates& r) { r.Chk_KesiJo_Day(Y, MD); }, "0B14 20241103", true, false, false,
         true},
        {"runner status", [](RealTimeUpdates& r) { r.Chk_KesiJo_Uma(Y, MD, J, R, QStringLiteral("03")); },
         "0B14 20241103", true, false, false, true},
    };
    // The file a failing read names; the size and data messages quote it.
    const QString file = QStringLiteral("SE_20241103_20241103150000.txt");
    for (const auto& r : routines) {
        // A failing open is shown with its code unless the routine passes every open silently.
        const QStringList openFails = r.anyOpenQuiet ? QStringList() : QStringList{QStringLiteral("JVOpenエラー：-201")};
        // The texts for read codes -402, -403, -502 and any other code, in the order the cases
        // below pick them.
        const QStringList readFails = {file + QStringLiteral("のサイズに異常があります。"),
                                       file + QStringLiteral("のデータに異常があります。"),
                                       QStringLiteral("データのダウンロードに失敗しました。"),
                                       QStringLiteral("JVReadエラー：-999")};
        // readsBeforeClose is how many reads come before the close. It is 0 when the open fails,
        // since the close is still made; 1 when the first read fails; 3 when both new-file codes
        // and the end are read.
        const struct {
            const char* name;
            int open;
            QList<Answer> reads;
            int close;
            QStringList shown;
            int readsBeforeClose;
        } cases[] = {
            {"no data", -1, {}, 0, {}, 0},
            {"maintenance", -504, {}, 0,
             r.maintenanceQuiet ? QStringList() : QStringList{QStringLiteral("JVOpenエラー：-504")}, 0},
            {"open fails", -201, {}, 0, openFails, 0},
            {"size", 0, {code(-402, file)}, 0, r.readShown ? QStringList{readFails[0]} : QStringList(), 1},
            {"data", 0, {code(-403, file)}, 0, r.readShown ? QStringList{readFails[1]} : QStringList(), 1},
            {"download", 0, {code(-502)}, 0, r.readShown ? QStringList{readFails[2]} : QStringList(), 1},
            {"unknown code", 0, {code(-999)}, 0, r.readShown ? QStringList{readFails[3]} : QStringList(), 1},
            {"close fails", 0, {}, 9, r.closeShown ? QStringList{QStringLiteral("JVCloseエラー：9")} : QStringList(),
             3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ", " + c.name);
            jv.calls.clear();
            boxes.clear();
            jv.codes[QStringLiteral("JVRTOpen")] = {c.open};
            jv.codes[QStringLiteral("JVClose")] = {c.close};
            // A new file begins twice, then the data end; after a failure the loop reads no more.
            jv.reads = c.reads;
            jv.reads << code(-1) << code(-1);
            r.run(rt);
            // The first call each routine makes is its open, with the data spec and key given for
            // it.
            EXPECT_EQ(jv.calls.front(), QStringLiteral("JVRTOpen ") + QString::fromLatin1(r.spec));
            // Whatever the first open returns, success or failure, is left in gRTOpenRet.
            EXPECT_EQ(gRTOpenRet, c.open);
            EXPECT_EQ(boxTexts(), c.shown);
            EXPECT_EQ(calls({QStringLiteral("JVRead"), QStringLiteral("JVClose")}).indexOf(QStringLiteral("JVClose")),
                      c.readsBeforeClose);
            expectNothingLeftOpen();
        }
        // Without the data folder the settings name, nothing is read, so nothing is stored.
        SCOPED_TRACE(std::string(r.name) + ", the data folder missing");
        // While gMissingDataDir names a folder, the routine makes no JV-Link call and shows
        // nothing. It is cleared straight after the run so that the next routine's cases see the
        // folder again.
        gMissingDataDir = QStringLiteral("/media/disk/quorvel/");
        jv.calls.clear();
        boxes.clear();
        r.run(rt);
        gMissingDataDir.clear();
        EXPECT_EQ(jv.calls, QStringList());
        EXPECT_EQ(boxTexts(), QStringList());
    }
}

TEST_F(RealTimeTest, ResultsStoreTheirRaceAndKindsOnly)
{
    // The race under test, R. Records of race 10 arrive in the same read but are never stored.
    const QByteArray mine = "11";
    auto ra = [&](const QByteArray& race, const QByteArray& kubun, const QByteArray& made = kDay) {
        return jvRecord(RA_Layout(), kDay, {{"DataKubun", kubun}, {"RaceNum", race}, {"MakeDate", made}});
    };
    auto se = [&](const QByteArray& umaban, const QByteArray& kubun, const QByteArray& made = kDay) {
        // KettoNum differs per horse number, so each runner record is its own.
        return jvRecord(SE_RecLayout(), kDay, {{"DataKubun", kubun}, {"Umaban", umaban}, {"MakeDate", made},
                                               {"KettoNum", "20211000" + umaban}});
    };
    // A record of a file delivered at 15:30 on race day.
    auto delivered = [](const QByteArray& r) { return ScriptedJVLink::record(r, QString(), QStringLiteral("20241103153000")); };
    // A payout record; only the preliminary-results case stores it.
    const QByteArray hr = jvRecord(HR_Layout(), kDay, {{"DataKubun", "1"}});
    // Traced: results keep race 11 of kinds 3 and 9 and runners of kinds 5 and 9, but not kinds 7
    // or 2, nor the O1 record. The cancel read keeps only the kind-9 runner. A record cut to 1000
    // bytes stores nothing. MakeDates in 2099 and 2924 are refused, while 20241104, a day after
    // the 15:30 delivery, is kept.
    const struct {
        const char* name;
        std::function<void()> run;
        QList<Answer> reads;
        QByteArray raceKubun;  // DataKubun of the stored race 11, empty: not stored
        QByteArrayList runners; // Umaban of the runners stored
        bool payout;
    } cases[] = {
        {"preliminary", [&] { rt.Update_Race_sokuho(Y, MD, J, R); },
         {rec(ra("10", "5")), rec(ra(mine, "3")), rec(se("01", "5")), rec(se("02", "7")), rec(se("03", "2")),
          rec(jvRecord(O1_Layout(), kDay)), rec(hr)},
         "3", {"01"}, true},
        {"cancelled", [&] { rt.Update_Race_sokuho(Y, MD, J, R); }, {rec(ra(mine, "9")), rec(se("01", "9"))}, "9",
         {"01"}, false},
        {"cancel only", [&] { rt.Update_Cancel_Race(Y, MD, J, R); },
         {rec(ra(mine, "5")), rec(se("01", "9")), rec(se("02", "6")), rec(hr)}, "", {"01"}, false},
        {"copy refused", [&] { rt.Update_Race_sokuho(Y, MD, J, R); }, {rec(ra(mine, "5").left(1000))}, "", {}, false},
        // Made long after the file that delivers it: it would hide every later delivery.
        {"made after its file", [&] { rt.Update_Race_sokuho(Y, MD, J, R); },
         {delivered(ra(mine, "5", "20991231")), delivered(se("01", "5", "29240301")), delivered(se("02", "5", "20241104"))},
         "", {"02"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is rebuilt per case so that one case's lines can't answer another's checks.
        QDir(gDataDir).removeRecursively();
        makeRecordFolders(gDataDir);
        jv.calls.clear();
        jv.reads = c.reads;
        c.run();
        EXPECT_EQ(field(RA_Layout(), Fnd_RA_Rec(Y, MD, J, R), "DataKubun"), c.raceKubun);
        EXPECT_TRUE(Fnd_RA_Rec(Y, MD, J, QStringLiteral("10")).isEmpty());
        QByteArrayList stored;
        for (const char* u : {"01", "02", "03"})
            if (!Fnd_SE_RecByUmaban(Y, MD, J, R, QString::fromLatin1(u)).isEmpty())
                stored << u;
        EXPECT_EQ(stored, c.runners);
        EXPECT_EQ(!Fnd_HR_Rec(Y, MD, J, R).isEmpty(), c.payout);
        EXPECT_TRUE(calls({QStringLiteral("JVSkip")}).isEmpty()); // other types are read over
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(RealTimeTest, OtherTypesAreSkippedOrReadOver)
{
    // Traced: the odds, Win5 and weights reads skip a record of another type with one JVSkip,
    // while mining, notices and day scratchings read over it.
    const struct {
        const char* name;
        std::function<void()> run;
        bool skipped;
    } cases[] = {
        {"odds", [&] { rt.Update_Race_Odds(nullptr, QString(), Y, MD, J, R); }, true},
        {"win5", [&] { rt.Update_Win5_Info(Y, MD); }, true},
        {"weights", [&] { rt.Update_Race_taiju(Y, MD); }, true},
        {"mining", [&] { rt.Update_Data_Mining(Y, MD, QStringLiteral("TIME")); }, false},
        {"notices", [&] { rt.Update_Kaisai_joho(Y, MD); }, false},
        {"scratchings", [&] { rt.Chk_KesiJo_Day(Y, MD); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jv.calls.clear();
        jv.reads = {rec(jvRecord(HC_Layout(), kDay))}; // a training record: no routine's type
        c.run();
        EXPECT_EQ(calls({QStringLiteral("JVSkip")}).size(), c.skipped ? 1 : 0);
    }
}

TEST_F(RealTimeTest, StoresTheOddsMiningAndWin5OfTheirReads)
{
    // Each code(0) ends one read, as the race card test's call log shows: O1 to O4 come in the
    // 0B30 read, O5 in 0B35 and O6 in 0B36, and all six are stored.
    jv.reads = {rec(jvRecord(O1_Layout(), kDay)), rec(jvRecord(O2_Layout(), kDay)), rec(jvRecord(O3_Layout(), kDay)),
                rec(jvRecord(O4_Layout(), kDay)), code(0), rec(jvRecord(O5_Layout(), kDay)), code(0),
                rec(jvRecord(O6_Layout(), kDay))};
    rt.Update_Race_Odds(nullptr, QString(), Y, MD, J, R);
    for (auto find : {Fnd_O1_Rec, Fnd_O2_Rec, Fnd_O3_Rec, Fnd_O4_Rec, Fnd_O5_Rec, Fnd_O6_Rec})
        EXPECT_FALSE(find(Y, MD, J, R).isEmpty());

    // With TIME the mining read stores both the DM and TM records of the race.
    jv.reads = {rec(jvRecord(DM_Layout(), kDay)), rec(jvRecord(TM_Layout(), kDay))};
    rt.Update_Data_Mining(Y, MD, QStringLiteral("TIME"));
    EXPECT_FALSE(Fnd_DM_Rec(Y, MD, J, R).isEmpty());
    EXPECT_FALSE(Fnd_TM_Rec(Y, MD, J, R).isEmpty());

    jv.reads = {rec(jvRecord(WF_Layout(), kDay))};
    rt.Update_Win5_Info(Y, MD);
    EXPECT_FALSE(Fnd_WF_Rec(Y, MD).isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(RealTimeTest, ScratchingsOfTheDayAndOfOneRunner)
{
    // Four notices with a weather record among them: runner 03 of race 11 kind 1, runner 07 of
    // race 12 kind 0, and runner 10 of race 12 kind 2.
    const QList<Answer> notices = {rec(av("11", "03", "1")), rec(jvRecord(WE_Layout(), kDay)), rec(av("12", "07", "0")),
                                   rec(av("12", "10", "2"))};
    jv.reads = notices;
    // Each reported notice is the day, racecourse and race (202411030511), horse number 03 and
    // kind 1, joined with no separator. The kind-0 notice and the weather record add nothing.
    EXPECT_EQ(rt.Chk_KesiJo_Day(Y, MD), QStringLiteral("202411030511031") + QStringLiteral("202411030512102"));
    jv.reads = {rec(jvRecord(WE_Layout(), kDay))};
    EXPECT_EQ(rt.Chk_KesiJo_Day(Y, MD), QString());

    // The first notice of the runner answers and ends the read.
    jv.reads = notices;
    // A kind-1 notice for runner 10 now comes before its kind-2 one. The answer "1", with one read
    // left unconsumed, shows the read stops at the first match.
    jv.reads.insert(3, rec(av("12", "10", "1")));
    EXPECT_EQ(rt.Chk_KesiJo_Uma(Y, MD, J, QStringLiteral("12"), QStringLiteral("10")), QStringLiteral("1"));
    EXPECT_EQ(jv.reads.size(), 1);
    jv.reads = notices;
    // A kind-0 notice is still the runner's answer here, though the day check leaves it out.
    EXPECT_EQ(rt.Chk_KesiJo_Uma(Y, MD, J, QStringLiteral("12"), QStringLiteral("07")), QStringLiteral("0"));
    jv.reads = notices;
    EXPECT_EQ(rt.Chk_KesiJo_Uma(Y, MD, J, QStringLiteral("12"), QStringLiteral("08")), QString());
    expectNothingLeftOpen();
}

TEST_F(RealTimeTest, RaceCardGetsOddsTextsInHorseNumberOrder)
{
    // File order differs from horse-number order; an entry without a number and another race
    // are left out.
    const QByteArrayList lines = {
        runnerLine("11", "03", {{"IJyoCD", "1"}}), runnerLine("11", "01"), runnerLine("11", "06"),
        runnerLine("11", "00"), runnerLine("11", "02"), runnerLine("12", "01"), runnerLine("11", "05"),
        runnerLine("11", "04", {{"IJyoCD", "3"}}),
    };
    store(sePath(), lines);
    RecordBuilder o1(O1_Layout());
    o1.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11")
        .set("OddsTansyo", "01012302", 0).set("OddsTansyo", "02001501", 1);
    // The O1 record gives odds to runners 01 and 02 only. The three code(0) answers end the 0B30,
    // 0B35 and 0B36 reads, and the two 0B14 reads that follow are for runners 05 and 06.
    jv.reads = {rec(o1.bytes()), code(0), code(0), code(0),
                rec(av("11", "05", "2")),                     // runner 05: excluded today
                rec(av("11", "05", "2")), code(0)};           // runner 06: no notice
    // A stale entry that the fill must replace.
    gCardOdds = {QStringLiteral("old")};
    StringGridModel grid;
    grid.setColCount(18);
    grid.setRowCount(8);

    rt.Update_Race_Odds(&grid, QStringLiteral("frmMain"), Y, MD, J, R);

    // By horse number 01 to 06: odds 0123 and 0015 become 12.3 and 1.5 with their popularity.
    // Runner 03's stored IJyoCD 1 shows 取消, and 04's stored 3 and 05's kind-2 notice show 除外.
    // Runner 06, with neither odds nor notice, shows 0.0 and no popularity.
    const QStringList odds = {QStringLiteral("12.3"), QStringLiteral("1.5"), QStringLiteral("取消"),
                              QStringLiteral("除外"), QStringLiteral("除外"), QStringLiteral("0.0")};
    const QStringList ninki = {QStringLiteral("02"), QStringLiteral("01"), QString(), QString(), QString(), QString()};
    EXPECT_EQ(gCardOdds, odds);
    EXPECT_EQ(gCardNinki, ninki);
    // Column 16 takes the odds text and column 17 the popularity, row 1 being horse number 01.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid.Cells(16, i + 1), odds[i]) << i;
        EXPECT_EQ(grid.Cells(17, i + 1), ninki[i]) << i;
    }
    // Row 7 stays blank: only six runners of race 11 have a horse number.
    EXPECT_EQ(grid.Cells(16, 7), QString());
    // The excluded runner's line learnt it; the runners with odds carry them.
    EXPECT_EQ(field(SE_Layout(), Fnd_SE_RecByUmaban(Y, MD, J, R, QStringLiteral("05")), "IJyoCD"), "2");
    EXPECT_EQ(field(SE_Layout(), Fnd_SE_RecByUmaban(Y, MD, J, R, QStringLiteral("02")), "Odds"), "0015");
    // Runners 03 and 04 already carry a scratch code, so only 05 and 06 open a notice read, after
    // the three odds opens.
    EXPECT_EQ(calls({QStringLiteral("JVRTOpen")}).mid(3),
              QStringList(2, QStringLiteral("JVRTOpen 0B14 20241103")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(RealTimeTest, RaceCardWithoutNewOddsIsOnlyResized)
{
    store(sePath(), {runnerLine("11", "01"), runnerLine("11", "02"), runnerLine("11", "03")});
    RecordBuilder o1(O1_Layout());
    o1.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11")
        .set("OddsTansyo", "02001501", 1); // the first entry is empty: the walk ends there
    StringGridModel grid;
    grid.setColCount(18);
    grid.setRowCount(4);
    // Traced: with no odds for any runner, the arrays are only resized to the three stored
    // runners, keeping leading entries and padding with empty strings. The odds column stays blank
    // even where an old entry remains.
    const struct {
        const char* name;
        QList<Answer> reads;
        QStringList before, after;
    } cases[] = {
        {"grows", {rec(o1.bytes())}, {QStringLiteral("5.0")}, {QStringLiteral("5.0"), QString(), QString()}},
        {"shrinks", {}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jv.reads = c.reads;
        gCardOdds = c.before;
        gCardNinki = c.before;
        rt.Update_Race_Odds(&grid, QStringLiteral("frmMain"), Y, MD, J, R);
        EXPECT_EQ(gCardOdds, c.after);
        EXPECT_EQ(gCardNinki, c.after);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(grid.Cells(16, row), QString());
    }
    EXPECT_FALSE(Fnd_O1_Rec(Y, MD, J, R).isEmpty()); // the record itself is stored

    // A missing runner file empties the arrays.
    QFile::remove(sePath());
    jv.reads = {};
    rt.Update_Race_Odds(&grid, QStringLiteral("frmMain"), Y, MD, J, R);
    EXPECT_TRUE(gCardOdds.isEmpty());
}

TEST_F(RealTimeTest, NoticesPatchTheirFieldsWithTheJockeysShortNames)
{
    // The new jockey is stored: his short name comes from his record. The jockey before has none:
    // his full name is cut to 8 bytes.
    ASSERT_TRUE(Set_KS_Rec(jvRecord(KS_Layout(), kDay, {{"KisyuCode", "05678"}, {"KisyuRyakusyo", sjis("新　人")}}),
                           KS_REC::Size, gKSRec));
    KshMasADD(QStringLiteral("05678"));
    // Race 05 starts at 12:10, before the 12:30 weather announcement; race 11 starts at 15:30,
    // after it.
    store(raPath(), {raceLine("05", {{"HassoTime", "1210"}}), raceLine("11", {{"HassoTime", "1530"}})});
    store(sePath(), {runnerLine("11", "01"), runnerLine("11", "02"), runnerLine("11", "03")});
    RecordBuilder jc(JC_Layout());
    // The jockey-change notice for runner 02: new load 550, jockey 05678 and apprentice code 1;
    // before, load 570 and jockey 09999, whose name starts with a half-width space.
    jc.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11").set("Umaban", "02")
        .set("Futan", "550").set("KisyuCode", "05678").set("KisyuName", sjis("新人　一郎")).set("MinaraiCD", "1")
        .set("FutanBefore", "570").set("KisyuCodeBefore", "09999").set("KisyuNameBefore", sjis(" 長谷川　大五郎"))
        .set("MinaraiCDBefore", "0");
    RecordBuilder we(WE_Layout());
    we.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("HappyoTime", "11031230")
        .set("TenkoCD", "3").set("SibaBabaCD", "2").set("DirtBabaCD", "0");
    RecordBuilder tc(TC_Layout());
    tc.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11")
        .set("HassoTime", "1540").set("HassoTimeBefore", "1530");
    RecordBuilder cc(CC_Layout());
    cc.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11").set("Kyori", "1800")
        .set("TrackCD", "12").set("KyoriBefore", "1600").set("TrackCDBefore", "11");
    jv.reads = {rec(jc.bytes()), rec(av("11", "03", "2")), rec(we.bytes()), rec(tc.bytes()), rec(cc.bytes()),
                rec(jvRecord(WH_Layout(), kDay))};

    rt.Update_Kaisai_joho(Y, MD);

    const QByteArray se = bytes(sePath());
    // The second 566-byte line is runner 02.
    const QByteArray runner2 = se.mid(566, 566);
    // The before-change short name loses the full-width space the cut left at its end.
    EXPECT_EQ(runner2.mid(287 - 1, 34), "550570" + runner2.mid(292, 2) + "0567809999" + sjis("新　人  ")
                                            + sjis("長谷川") + "  ");
    // The apprentice codes after and before the change: 1 and 0.
    EXPECT_EQ(runner2.mid(321 - 1, 2), "10");
    // Position 330 of the third line: runner 03's scratch code from the notice.
    EXPECT_EQ(se.mid(2 * 566 + 330 - 1, 1), "2"); // runner 03 excluded
    // The course change also reaches the runner line: track 12, distance 1800.
    EXPECT_EQ(runner2.mid(536 - 1, 6), "121800");
    const QByteArray ra = bytes(raPath());
    EXPECT_EQ(ra.mid(886 - 1, 3), "   ");           // race 05 starts before the announcement
    EXPECT_EQ(ra.mid(1270 + 886 - 1, 3), "32 ");    // race 11: weather and turf going
    // Race lines are 1270 bytes, so race 11 is the second line. Its new and old post times, then
    // distances and tracks, follow the notices.
    EXPECT_EQ(ra.mid(1270 + 872 - 1, 8), "15401530");
    EXPECT_EQ(ra.mid(1270 + 696 - 1, 12), "180016001211");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(RealTimeTest, WeightsOfEachRecordUpToItsFirstEmptyName)
{
    store(sePath(), {runnerLine("11", "01"), runnerLine("11", "02"), runnerLine("11", "03")});
    RecordBuilder wh(WH_Layout());
    wh.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", "05").set("RaceNum", "11");
    // Entries 0, 1 and 3 are filled and entry 2 is left empty, with runner 03 at index 3.
    for (int i : {0, 1, 3}) {
        const QByteArray u = i == 3 ? "03" : "0" + QByteArray::number(i + 1);
        wh.set("Umaban", u, i).set("Bamei", sjis("テストホース") + u, i).set("BaTaijyu", "480", i)
            .set("ZogenFugo", "+", i).set("ZogenSa", "  4", i);
    }
    jv.reads = {rec(wh.bytes())};
    rt.Update_Race_taiju(Y, MD);
    const QByteArray se = bytes(sePath());
    // Weight, sign and difference of runner 01, seven bytes from position 323; the next line is
    // runner 02.
    EXPECT_EQ(se.mid(323 - 1, 7), "480+4  ");
    EXPECT_EQ(se.mid(566 + 323 - 1, 7), "480+4  ");
    EXPECT_EQ(se.mid(2 * 566 + 323 - 1, 7), "       "); // the third entry is empty: the fourth is not read
}

TEST_F(RealTimeTest, StoreErrorClosesTheReadAndNamesTheFile)
{
    // Runners at two racecourses; the second file is held by another writer.
    store(sePath(), {runnerLine("11", "01")});
    const QString held = Mk_SE_Path(Y, MD, QStringLiteral("06"));
    store(held, {runnerLine("11", "01", {{"JyoCD", "06"}})});
    // A nonblocking exclusive flock on racecourse 06's runner file, held through this QFile until
    // the test ends.
    QFile lock(held);
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    auto weights = [](const char* jyo) {
        RecordBuilder wh(WH_Layout());
        wh.set("Year", "2024").set("MonthDay", "1103").set("JyoCD", jyo).set("RaceNum", "11").set("Umaban", "01", 0)
            .set("Bamei", sjis("テストホース01"), 0).set("BaTaijyu", "500", 0);
        return wh.bytes();
    };
    // Weights for 05, then 06, then 05 again; the third record is there to show that nothing is
    // read after the failure.
    jv.reads = {rec(weights("05")), rec(weights("06")), rec(weights("05"))};

    const ShortStoreWait wait(50);
    rt.Update_Race_taiju(Y, MD);

    // Exactly one box, and it names the held file.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().front().text.contains(held));
    EXPECT_EQ(bytes(sePath()).mid(323 - 1, 3), "500"); // the patch before stays
    EXPECT_EQ(jv.reads.size(), 1);                      // the routine ended at the error
    // The read is closed once, right after the store error.
    EXPECT_EQ(opensAndCloses(), (QStringList{QStringLiteral("JVRTOpen 0B11 20241103"), QStringLiteral("JVClose")}));
}

} // namespace realtime_test
