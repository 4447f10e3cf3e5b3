// The read loop of one data spec with the scripted JV-Link: resume, cancel, every return code,
// the keys written per outcome and the lines of the log.
#include "regist_fixture.h"

#include "app/regist_datakinds.h"
#include "store/race.h"
#include "store/records.h"
#include "store/storefile_io.h"
#include "store/storesession.h"
#include "support/refusal.h"
#include "support/sync_fails.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using R = ScriptedJVLink;

// Fixture helpers for queuing JV-Link answers on the shared jv, starting a run through runs, and
// reading results back through the store lookups and the fixture's view. Each case resets this
// shared state itself, with nextCase or clearKeys.
class LoopTest : public RegistTest {
protected:
    // Appends one answer for a later JVOpen: return code, read count, download count and last-file
    // stamp. The default stamp 20240110120000 is the value the tests expect in RACE_ltime after a
    // complete read.
    void open(int code, int readcount, const QString& stamp = QStringLiteral("20240110120000"), int downloads = 0)
    {
        jv.opens.append({code, readcount, downloads, stamp});
    }
    // Records of the race files f1, f2 ...: one race each, race number = file number.
    static R::ReadAnswer race(int file, const QByteArray& date = "20240106")
    {
        // Pads the file number to two digits, so file 1 becomes "01" and file 12 stays "12".
        // rightJustified does not truncate, so 123 would stay "123".
        const QByteArray num = QByteArray::number(file).rightJustified(2, '0');
        // The RA record carries the date, "7" and the padded race number, and is delivered as if
        // read from file "f<n>".
        return R::record(raRecord(date, "7", num), QStringLiteral("f%1").arg(file));
    }
    static R::ReadAnswer end(int file, const QString& stamp = {})
    {
        // A NoData answer marks the end of file f<n>. The optional stamp is what the cancel tests
        // expect to find in RACE_tstmp or to move RACE_ltime back from.
        return R::code(TJVLink::NoData, QStringLiteral("f%1").arg(file), stamp);
    }
    static bool stored(int file, const QString& monthDay = QStringLiteral("0106"))
    {
        // True when the store holds the race for year 2024, the given month-day, "05" and the
        // padded race number. Races dated elsewhere need the monthDay argument.
        return !Fnd_RA_Rec("2024", monthDay, "05", QStringLiteral("%1").arg(file, 2, 10, QLatin1Char('0'))).isEmpty();
    }
    // Sets the cancel request in the pump before the n-th read.
    void cancelBeforeRead(int n)
    {
        // The pump runs between reads, so setting the flag here simulates a user pressing cancel
        // mid-loop.
        view.onPump = [this, n] {
            // The flag is set when exactly n-1 JVRead calls have been made, that is, just before
            // the n-th read. For n = 2 it fires after the first read. Checking for JVClose keeps
            // it from firing again once the loop has closed.
            if (calls(QStringLiteral("JVRead")) == n - 1 && jv.calls.last() != QLatin1String("JVClose"))
                gDataGetCancel = true;
        };
    }
    // RACE through the loop of a variant (the race add over December 2023).
    void readRace(RecordFilter::Variant v)
    {
        // Any variant other than Setup and Update runs the race add over 20231201 to 20231231.
        if (v == RecordFilter::Setup)
            runs.Get_JVData_Setup(QStringLiteral("RACE"));
        else if (v == RecordFilter::Update)
            runs.Get_JVData_Update(QStringLiteral("RACE"));
        else
            runs.Get_JVData_RaceAdd(QStringLiteral("RACE"), QStringLiteral("20231201"), QStringLiteral("20231231"));
    }
    // Clears the error data spec, the recorded JV calls and the message boxes. This lets a looped
    // case check call counts and messages of its own run only.
    void nextCase()
    {
        gErrDataSpec.clear();
        jv.calls.clear();
        view.messages.clear();
    }
    // Returns an empty string on an empty log, so endsWith checks fail cleanly instead of indexing
    // past the end.
    QString lastLog(RegTab tab = RegTab::Normal) const { return log(tab).isEmpty() ? QString() : log(tab).last(); }
};

TEST_F(LoopTest, SetupReadsADataSpecAndWritesItsKeys)
{
    // Two files announced. The queue holds race 1, a 20240105 record that the start-date filter
    // must drop, end of f1, race 2, and code 0 to end the loop.
    open(0, 2);
    jv.reads = {race(1), R::record(raRecord("20240105", "7", "09"), "f1"), end(1), race(2), R::code(0)};

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    // Setup opens from the view's start date, option 4. The expected keys and log lines below all
    // derive from that date and the default stamp.
    EXPECT_EQ(jv.calls.first(), QStringLiteral("JVOpen RACE 20240106000000 4"));
    EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
    EXPECT_TRUE(stored(1));
    EXPECT_TRUE(stored(2));
    EXPECT_FALSE(stored(9, QStringLiteral("0105"))); // before the start date
    EXPECT_EQ(key("RACE_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(key("RACE_fname"), QStringLiteral("f1"));
    EXPECT_EQ(key("RACE_tstmp"), QString());
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240110120000"));
    // The total read is the announced read count, 2, not the number of records.
    EXPECT_EQ(gReadFileTotal, 2);
    EXPECT_TRUE(gErrDataSpec.isEmpty());

    EXPECT_EQ(view.statusesShown(RegTab::Normal), (QStringList{"登録前", "処理中", "登録済"}));
    EXPECT_EQ(view.status(RegTab::Normal).color, RegColor::Blue);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Kind), QStringLiteral("競争情報の登録"));
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Count), QStringLiteral("2"));
    EXPECT_EQ(view.text(RegTab::Normal, RegText::ReadFile), QStringLiteral("f2"));
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Read), QStringLiteral("読み込み： 2 / 2"));
    // One data spec done out of the ten counted by the setup.
    EXPECT_EQ(view.text(RegTab::Normal, RegText::FileCnt), QStringLiteral("データ種別： 1 / 10"));
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString());
    // The stamp 20240110120000 is shown split as date and time: "20240110 12:00:00".
    EXPECT_EQ(lines[1], QStringLiteral("競争情報 更新日時：20240110 12:00:00"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("> 競争情報の処理 (")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("    2 file) [登録済]"))) << lines[2].toStdString();
}

// Each case saves a start date and f2 as the resume file, then runs a setup of three files. Only a
// matching start, or a spec read from the beginning, resumes after f2.
TEST_F(LoopTest, SetupResumesAfterTheSavedFile)
{
    struct Case {
        const char* spec;
        const char* start;
        bool resumes;
    };
    // With the saved file f2, resuming skips f1 and f2, so 2 JVSkip calls are expected and only
    // race 3 is stored.
    const Case cases[] = {
        {"RACE", "20240106000000", true},  // same start date
        {"RACE", "20230101000000", false}, // another start date reads everything again
        {"DIFN", "19860101000000", true},  // read from the beginning whatever the start date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " " + c.start);
        // DIFN keeps its resume keys under the DIFF prefix, so the saved point is written there.
        const QString p = QString::fromLatin1(c.spec == std::string("RACE") ? "RACE" : "DIFF");
        umadb::write(p + QStringLiteral("_start"), QString::fromLatin1(c.start));
        umadb::write(p + QStringLiteral("_fname"), QStringLiteral("f2"));
        jv.calls.clear();
        // Removing the race folder and resetting the view keeps each case's stored() and status
        // checks from seeing the previous case's races.
        QDir(gDataDir + QStringLiteral("RA")).removeRecursively();
        view = TestView();
        view.startDate = QDate(2024, 1, 6);
        open(0, 3);
        // The double does not skip by itself: each skipped file is answered by its first record.
        jv.reads = c.resumes ? QList<R::ReadAnswer>{race(1), race(2), race(3), R::code(0)}
                             : QList<R::ReadAnswer>{race(1), end(1), race(2), end(2), race(3), R::code(0)};

        runs.Get_JVData_Setup(QString::fromLatin1(c.spec));

        EXPECT_EQ(calls(QStringLiteral("JVSkip")), c.resumes ? 2 : 0);
        EXPECT_EQ(stored(1), !c.resumes);
        EXPECT_EQ(stored(2), !c.resumes);
        EXPECT_TRUE(stored(3));
        EXPECT_EQ(view.statusesShown(RegTab::Normal).contains(QStringLiteral("SKIP中")), c.resumes);
        EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("登録済"));
    }
    // jv.calls was cleared per case, so this sees only the DIFN run. It opens from 19860101
    // whatever start date was saved.
    EXPECT_TRUE(jv.calls.first().startsWith(QStringLiteral("JVOpen DIFN 19860101000000 4")));
}

TEST_F(LoopTest, SetupCancelStopsAtTheEndOfTheFileAndSavesTheResumePoint)
{
    // Race 3 sits in f1 after race 1, and the cancel comes before the second read. The loop must
    // finish f1 (race 3, end of f1) before stopping, so race 2 of f2 is never read.
    open(0, 2);
    jv.reads = {race(1), race(3), end(1, QStringLiteral("20240107093000")), race(2), R::code(0)};
    cancelBeforeRead(2);

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    EXPECT_TRUE(stored(3)); // the rest of the file is still read
    EXPECT_FALSE(stored(2));
    // Three reads: race 1, race 3 and the end of f1.
    EXPECT_EQ(calls(QStringLiteral("JVRead")), 3);
    EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
    // A cancelled setup keeps its resume point. It keeps the start, the last finished file f1 and
    // the stamp of the end-of-file answer. It writes no RACE_ltime, because the read did not
    // complete.
    EXPECT_EQ(key("set_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(key("RACE_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(key("RACE_fname"), QStringLiteral("f1"));
    EXPECT_EQ(key("RACE_tstmp"), QStringLiteral("20240107093000"));
    EXPECT_EQ(key("RACE_ltime"), QString());
    EXPECT_EQ(view.text(RegTab::Normal, RegText::CancelButton), QStringLiteral("中止待機"));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("中断"));
    EXPECT_EQ(view.status(RegTab::Normal).color, RegColor::Teal);
    EXPECT_TRUE(lastLog().endsWith(QStringLiteral("    0 file) [中断]")));
}

TEST_F(LoopTest, UpdateCancelMovesTheDataSpecsStartTime)
{
    // Update opens from the saved RACE_ltime with option 1. The saved file name must survive the
    // cancel unchanged.
    setKey("RACE_ltime", QStringLiteral("20240101000000"));
    setKey("RACE_fname", QStringLiteral("old"));
    open(0, 2);
    jv.reads = {race(1), end(1, QStringLiteral("20240107093000")), race(2), R::code(0)};
    cancelBeforeRead(2);

    runs.Get_JVData_Update(QStringLiteral("RACE"));

    EXPECT_EQ(jv.calls.first(), QStringLiteral("JVOpen RACE 20240101000000 1"));
    EXPECT_FALSE(stored(2));
    // A second before the stamp of the file it ended: files of that stamp are delivered again.
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240107092959"));
    EXPECT_EQ(key("RACE_fname"), QStringLiteral("old"));
    // Unlike a setup, a cancelled update writes no set_start.
    EXPECT_EQ(key("set_start"), QString());
    EXPECT_EQ(view.text(RegTab::Normal, RegText::CancelButton), QStringLiteral("中止待機"));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("中断"));
}

TEST(ResumeTime, ASecondBeforeTheStampOfTheFileTheCancelEnded)
{
    // Each stamp maps to the time one second earlier, carrying across day, month and year:
    // 20240301000000 becomes 20240229235959. A stamp that is too short or has no valid month is
    // returned unchanged.
    const struct {
        const char* stamp;
        const char* resume;
    } cases[] = {
        {"20240107093000", "20240107092959"},
        {"20240301000000", "20240229235959"}, // over a leap day
        {"20240101000000", "20231231235959"},
        {"", ""},                             // no stamp, no time: kept as it is
        {"2024010709300", "2024010709300"},
        {"20241301000000", "20241301000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resumeTimeBefore(QString::fromLatin1(c.stamp)), QString::fromLatin1(c.resume)) << c.stamp;
}

TEST_F(LoopTest, RaceAddCancelStopsRightAfterTheRead)
{
    // One file holding races 1 and 2 dated 20231215, inside the race-add range.
    open(0, 1);
    jv.reads = {race(1, "20231215"), race(2, "20231215"), R::code(0)};
    cancelBeforeRead(2);

    runs.Get_JVData_RaceAdd(QStringLiteral("RACE"), QStringLiteral("20231201"), QStringLiteral("20231231"));

    EXPECT_FALSE(Fnd_RA_Rec("2023", "1215", "05", "01").isEmpty());
    EXPECT_TRUE(Fnd_RA_Rec("2023", "1215", "05", "02").isEmpty());
    // Cancel takes effect right after the first read: only two JVRead calls, and race 2 is never
    // stored even though it is in the same file.
    EXPECT_EQ(calls(QStringLiteral("JVRead")), 2);
    EXPECT_EQ(jv.calls.first(), QStringLiteral("JVOpen RACE 20231201000000 4"));
    // The race-add tab shows no cancel-wait text and logs to its own tab. The normal tab's log
    // stays empty.
    EXPECT_EQ(view.text(RegTab::Race, RegText::CancelButton), QString());
    EXPECT_EQ(view.status(RegTab::Race).text, QStringLiteral("中断"));
    EXPECT_EQ(view.text(RegTab::Race, RegText::FileLabel), QStringLiteral("File"));
    EXPECT_EQ(log(RegTab::Race).value(1), QStringLiteral("競争情報 追加"));
    EXPECT_TRUE(log(RegTab::Normal).isEmpty());
}

TEST_F(LoopTest, DownloadsInProgressAreReadAgain)
{
    // Three downloads announced. The two Downloading answers must be read again, not treated as
    // failures.
    open(0, 1, QStringLiteral("20240110120000"), 3);
    jv.reads = {R::code(TJVLink::Downloading), R::code(TJVLink::Downloading), race(1), R::code(0)};

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    EXPECT_TRUE(stored(1));
    EXPECT_TRUE(gErrDataSpec.isEmpty());
    EXPECT_TRUE(view.statusesShown(RegTab::Normal).contains(QStringLiteral("ＤＬ中")));
    // The download bar is filled and its timer stopped when the reading ends.
    EXPECT_FALSE(view.downloadTimer());
    // When reading ends, the bar is set to the download count, 3, whatever the timer had shown.
    EXPECT_EQ(view.barPosition(RegBar::Download), 3);
    EXPECT_EQ(gDownloadCnt, 3);
}

TEST_F(LoopTest, DamagedFilesAndFailedDownloadsStopTheDataSpec)
{
    // Cases for read failures by variant and code. fileBefore puts a finished f1 before the
    // failing f2, and resumePoint says whether a resume point is still saved.
    struct Case {
        RecordFilter::Variant variant;
        int code;
        bool fileBefore;
        QString message; // after the file name, or whole for -502
        bool resumePoint;
    };
    const QString again = QStringLiteral("\r\nセットアップを再度行ってください。");
    // Only a Setup -402 case with a finished file before it keeps f1 and the start as its resume
    // point. The -403 setup case has no finished file to resume after. Update and race add never
    // save one.
    const Case cases[] = {
        {RecordFilter::Setup, -402, true, QStringLiteral("f2のサイズに異常があるため、処理を中止します。") + again, true},
        {RecordFilter::Setup, -403, false, QStringLiteral("f2のデータに異常があるため、処理を中止します。") + again, false},
        {RecordFilter::Update, -402, true,
         QStringLiteral("f2のサイズに異常があるため、処理を中止します。\r\nデータ登録を再度行ってください。"), false},
        {RecordFilter::RaceAdd, -403, true, QStringLiteral("f2のデータに異常があるため、処理を中止します。") + again, false},
        {RecordFilter::Setup, -502, true, QStringLiteral("データのダウンロードに失敗しました。"), false},
        {RecordFilter::Update, -777, true, QStringLiteral("JVReadエラー：-777"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        clearKeys();
        nextCase();
        open(0, 3);
        jv.reads.clear();
        if (c.fileBefore)
            jv.reads << race(1, "20231215") << end(1);
        jv.reads << R::code(c.code, QStringLiteral("f2")) << race(3);

        readRace(c.variant);

        EXPECT_EQ(gErrDataSpec, QStringLiteral("RACE"));
        ASSERT_EQ(view.messages.size(), 1);
        EXPECT_EQ(view.messages[0].text, c.message);
        EXPECT_EQ(view.messages[0].icon, RegIcon::Error);
        // Only the damaged-file codes -402 and -403 delete the named file through JVFiledelete.
        const bool damaged = c.code == -402 || c.code == -403;
        EXPECT_EQ(jv.calls.contains(QStringLiteral("JVFiledelete f2")), damaged);
        EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
        EXPECT_EQ(jv.reads.size(), 1); // the loop stopped at the failure
        EXPECT_EQ(key("RACE_fname"), c.resumePoint ? QStringLiteral("f1") : QString());
        EXPECT_EQ(key("set_start"), c.resumePoint ? QStringLiteral("20240106000000") : QString());
        EXPECT_EQ(key("RACE_ltime"), QString());
        // The race add reports on its own tab, the others on the normal tab.
        const RegTab tab = c.variant == RecordFilter::RaceAdd ? RegTab::Race : RegTab::Normal;
        EXPECT_EQ(view.status(tab).text, QStringLiteral("ERROR"));
        EXPECT_EQ(view.status(tab).color, RegColor::Red);
    }
}

// Cases for a JVOpen that fails. The expectation is that each is followed by exactly JVClose, with
// the given message box or none.
TEST_F(LoopTest, OpenResultsOfTheSetupAndTheUpdate)
{
    // The code of the source's missing feed; no generator beside the test program: the hint names
    // the installed command.
    const int kMissing = -951;
    const QString kNoFeed = QStringLiteral("JVOpenエラー：-951\r\nJV-Linkのデータフォルダがありません。\r\n"
                                           "デモデータは端末で quorvel-jvgen --demo を実行すると作成できます。");
    struct Case {
        RecordFilter::Variant variant;
        int code;
        QString message; // empty: no box
        RegIcon icon;
        bool error;
        bool feedless = false; // the source serves from the service: it has no feed to miss
    };
    const Case cases[] = {
        {RecordFilter::Setup, -1, QStringLiteral("開始日付を本日以前にしてください"), RegIcon::Error, true},
        {RecordFilter::Setup, -2, QStringLiteral("セットアップを中止しました"), RegIcon::Information, true},
        {RecordFilter::Setup, -504, QStringLiteral("サーバーメンテナンス中です"), RegIcon::Information, true},
        {RecordFilter::Setup, -100, QStringLiteral("JVOpenエラー：-100"), RegIcon::Error, true},
        {RecordFilter::RaceAdd, -1, QStringLiteral("開始日付を本日以前にしてください"), RegIcon::Error, true},
        {RecordFilter::Update, -1, QString(), RegIcon::Error, false},
        {RecordFilter::Update, -504, QString(), RegIcon::Error, true},
        {RecordFilter::Update, -2, QStringLiteral("JVOpenエラー：-2"), RegIcon::Error, true},
        // No feed folder: a new user is told how to make the demo feed.
        {RecordFilter::Setup, kMissing, kNoFeed, RegIcon::Error, true},
        {RecordFilter::Update, kMissing, kNoFeed, RegIcon::Error, true},
        {RecordFilter::Setup, kMissing, QStringLiteral("JVOpenエラー：-951"), RegIcon::Error, true, true},
    };
    setKey("RACE_ltime", QStringLiteral("20240101000000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        nextCase();
        // A feed answer naming a folder under the temporary directory with the missing-feed code
        // lets -951 carry the demo hint. The default Feed, used for the feedless case, leaves it
        // as a plain JVOpen error.
        jv.feedAnswer = c.feedless ? TJVLink::Feed() : TJVLink::Feed{tmp.file("jvfeed/"), false, kMissing};
        open(c.code, 0, QString());
        readRace(c.variant);

        // Only JVOpen and JVClose: a failed open never reaches a read.
        EXPECT_EQ(jv.calls.size(), 2);
        EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
        EXPECT_EQ(view.messages.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(view.messages[0].text, c.message);
            EXPECT_EQ(view.messages[0].icon, c.icon);
        }
        EXPECT_EQ(gErrDataSpec, c.error ? QStringLiteral("RACE") : QString());
    }
    // An update with nothing new says so in its log, once.
    EXPECT_EQ(log().count(QStringLiteral("競争情報 更新日時：20240101 00:00:00 [更新なし]")), 1);
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240101000000"));
}

TEST_F(LoopTest, KeysAreWrittenOnlyForACompleteRead)
{
    struct Case {
        const char* what;
        int closeCode;
        int readcount;
        QList<R::ReadAnswer> reads;
        QString fname; // "-": no keys written
    };
    // fname "-" means no keys at all. A failing JVClose drops the keys even after a full read. A
    // read count of 0 writes none either.
    const Case cases[] = {
        {"one file, no end of file seen", 0, 1, {race(1), R::code(0)}, QStringLiteral("f1")},
        {"two files", 0, 2, {race(1), end(1), race(2), R::code(0)}, QStringLiteral("f1")},
        {"nothing to read", 0, 0, {}, QStringLiteral("-")},
        {"close fails", -201, 1, {race(1), R::code(0)}, QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearKeys();
        gErrDataSpec.clear();
        view.messages.clear();
        open(0, c.readcount);
        jv.reads = c.reads;
        // Each case scripts its own JVClose result, so the -201 of the last case does not leak
        // into the others.
        jv.codes[QStringLiteral("JVClose")] = {c.closeCode};
        runs.Get_JVData_Setup(QStringLiteral("RACE"));

        const bool written = c.fname != QLatin1String("-");
        EXPECT_EQ(key("RACE_fname"), written ? c.fname : QString());
        EXPECT_EQ(key("RACE_ltime"), written ? QStringLiteral("20240110120000") : QString());
        if (c.closeCode != 0) {
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("JVCloseエラー：-201")});
            EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("ERROR"));
        } else {
            EXPECT_TRUE(view.messages.isEmpty());
            EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("登録済"));
            EXPECT_EQ(view.text(RegTab::Normal, RegText::Count), QString::number(c.readcount));
        }
    }
    // Reads across the cases: 2 + 4 + 0 + 2 = 8. The empty case makes no JVRead at all.
    EXPECT_EQ(calls(QStringLiteral("JVRead")), 8); // none when there is nothing to read
}

// In a run a key waits while the disk takes the lines it claims, and the run goes on: the key is
// in the settings file once they are on the disk (a read of it waits for them); when the disk
// refuses them it never is, and the failure names the store file.
TEST_F(LoopTest, AKeyIsSavedOnceTheDiskHoldsItsLines)
{
    // The same flow runs once with the disk accepting the lines and once refusing them.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "synced");
        // Each pass uses new races, 1 then 2 and 3 then 4. This ensures the second run writes
        // lines not already in the race file.
        const int first = refused ? 3 : 1; // races of their own: the second is new to the file
        const QString fname = QStringLiteral("f%1").arg(first + 1);
        open(0, 1);
        jv.reads = {race(first), R::code(0)};
        // The first run puts the race file on disk outside any session. Its keys are cleared
        // before the checked run.
        runs.Get_JVData_Setup(QStringLiteral("RACE")); // the race file on the disk
        clearKeys();
        nextCase();
        {
            const umadb::KeysAfterSync keys;
            const StoreWriteSession session;
            std::optional<SyncFails> fails;
            // From here syncs under gDataDir fail with EIO.
            if (refused)
                fails.emplace(gDataDir, EIO);
            open(0, 1);
            jv.reads = {race(first + 1), R::code(0)};
            runs.Get_JVData_Setup(QStringLiteral("RACE"));
            ASSERT_TRUE(stored(first + 1));
            // Right after the run, the settings file does not yet hold RACE_fname: the key is
            // waiting for its lines.
            EXPECT_FALSE(recordText().contains(QStringLiteral("RACE_fname")));
            if (refused) {
                QString why;
                try {
                    // Settling with refused lines throws a StoreError whose path lies in the race
                    // folder and whose message is the EIO sync reason.
                    StoreWriteSession::settle();
                } catch (const StoreError& e) {
                    why = e.message();
                    EXPECT_TRUE(e.path().startsWith(gDataDir + QStringLiteral("RA"))) << e.path().toStdString();
                }
                EXPECT_EQ(why, storeio::linesSyncReason(EIO));
            }
            // Reading the key waits for the sync. It returns the new file name when the lines were
            // taken and nothing when they were refused.
            EXPECT_EQ(key("RACE_fname"), refused ? QString() : fname);
        }
        // After the guards are gone, the settings file holds the key only in the synced pass.
        EXPECT_EQ(recordText().contains(QStringLiteral("RACE_fname=") + fname), !refused);
        nextCase();
    }
}

// A line of the race file, written as a writer of the run would.
void storeRace(int num)
{
    // The race number is padded as in race(), and the record is stored through the same calls a
    // run's writer uses.
    const QByteArray rec = raRecord("20240106", "7", QByteArray::number(num).rightJustified(2, '0'));
    ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
    RGaiyoADD(QStringLiteral("05"));
}

// Keys handed to the disk are saved once their lines are on it, while the run goes on: not before
// the next key with lines of its own or the settle, never when the disk refused them, and not
// after one whose save failed. A key with no lines of its own waits for the sync under way.
TEST_F(LoopTest, AKeyHandedToTheDiskIsSavedOnlyOnceItsLinesAreOnIt)
{
    const struct {
        const char* what;
        bool refused;    // the disk refuses the lines
        bool firstFails; // the first key's own save fails
        // Expected saves for keys first and second. A failing first save drops the second key.
        std::vector<int> saved; // each key: 1 saved, 0 dropped
    } cases[] = {
        {"synced", false, false, {1, 1}},
        {"refused", true, false, {0, 0}},
        {"the first key fails", false, true, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeRace(1);
        StoreWriteSession::writeBackActive();
        umadb::KeysAfterSync keys;
        const StoreWriteSession session;
        // &c - cases is the case index 0, 1 or 2, so races 2, 3 and 4 are stored. Each case
        // therefore has new lines for the session to sync.
        storeRace(int(&c - cases) + 2);
        std::optional<SyncFails> fails;
        if (c.refused)
            fails.emplace(gDataDir, EIO);
        // Flags set inside the deferred saves show which of them actually ran.
        std::vector<int> saved(2, 0);
        // The first key's save throws when firstFails. Its message, "refused", is what refusalOf
        // must report.
        keys.defer(QStringLiteral("first"), [&] {
            saved[0] = 1;
            if (c.firstFails)
                throw std::runtime_error("refused");
        });
        keys.defer(QStringLiteral("second"), [&] { saved[1] = 1; });
        // Deferring saves nothing yet; the keys wait for the lines of race int(&c - cases) + 2.
        EXPECT_EQ(saved, (std::vector<int>{0, 0}));
        EXPECT_TRUE(keys.waits(QStringLiteral("first")));
        // refusalOf runs the settle and returns the failing path and reason. The reason is "none"
        // when nothing failed, and the path is in the race folder only when the disk refused.
        const auto [path, reason] = refusalOf([&] { keys.settle(); });
        EXPECT_EQ(saved, c.saved);
        // After settle nothing waits any more, whether the key was saved or dropped.
        EXPECT_FALSE(keys.waits(QStringLiteral("second")));
        EXPECT_EQ(reason, c.refused ? storeio::linesSyncReason(EIO) : c.firstFails ? QStringLiteral("refused") : QStringLiteral("none"));
        EXPECT_EQ(path.startsWith(gDataDir + QStringLiteral("RA")), c.refused) << path.toStdString();
    }
}

// The keys waiting are saved before new lines go to the disk: each claims only what the sync
// under way puts there.
TEST_F(LoopTest, NewLinesSaveTheKeysWaitingFirst)
{
    // Keys a and b wait for race 1's lines. Storing race 2 must save them first, in the order they
    // were deferred, so that c claims only race 2's sync.
    umadb::KeysAfterSync keys;
    const StoreWriteSession session;
    storeRace(1);
    std::vector<int> saved;
    keys.defer(QStringLiteral("a"), [&] { saved.push_back(1); });
    keys.defer(QStringLiteral("b"), [&] { saved.push_back(2); });
    EXPECT_TRUE(saved.empty());
    storeRace(2);
    keys.defer(QStringLiteral("c"), [&] { saved.push_back(3); });
    EXPECT_EQ(saved, (std::vector<int>{1, 2}));
    keys.settle();
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 3}));
}

TEST_F(LoopTest, UpdateTimeLinesOfTheUpdate)
{
    // A new delivery names the previous one; the same time stamp again is nothing new.
    setKey("RACE_ltime", QStringLiteral("20240101000000"));
    // MING's stamp equals the stamp the opens return, so its updates bring nothing new.
    setKey("MING_ltime", QStringLiteral("20240110120000"));
    open(0, 0);
    runs.Get_JVData_Update(QStringLiteral("RACE"));
    open(0, 0);
    runs.Get_JVData_Update(QStringLiteral("MING"));
    open(0, 0);
    runs.Get_JVData_Update(QStringLiteral("MING"));

    // Three lines per run, with the blank line first. The second MING run writes only its blank
    // and processing lines: the nothing-new line appears once. The processing lines with their
    // timings are taken from the log itself.
    EXPECT_EQ(log(), (QStringList{
                         "",
                         "競争情報 更新日時：20240110 12:00:00 [前回更新 20240101 00:00:00]",
                         log().value(2),
                         "",
                         "ﾏｲﾆﾝｸﾞ   更新日時：20240110 12:00:00 [更新なし]",
                         log().value(5),
                         "",
                         log().value(7),
                     }));
    EXPECT_TRUE(log().value(7).startsWith(QStringLiteral("> ﾏｲﾆﾝｸﾞの処理   (")));
    EXPECT_TRUE(log().value(7).endsWith(QStringLiteral("    0 file) [登録済]")));
    // An open with read count 0 leaves RACE_ltime as it was.
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240101000000")); // nothing read, nothing written
}

TEST_F(LoopTest, UpdateReadsAllKeptDataFromTheStoresStart)
{
    // The filter date is the data spec's start; a training kind without a start begins today.
    setKey("RACE_ltime", QStringLiteral("20240101000000"));
    // With RACE_start at 20240106, the 20240105 race is filtered out even though the update
    // delivers it.
    setKey("RACE_start", QStringLiteral("20240106000000"));
    open(0, 1);
    jv.reads = {race(1, "20240105"), race(2, "20240107"), R::code(0)};
    runs.Get_JVData_Update(QStringLiteral("RACE"));
    EXPECT_FALSE(stored(1, QStringLiteral("0105")));
    EXPECT_TRUE(stored(2, QStringLiteral("0107")));
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240110120000"));
    // An update writes the new RACE_ltime but no RACE_fname.
    EXPECT_EQ(key("RACE_fname"), QString());
    EXPECT_EQ(view.statusesShown(RegTab::Normal), (QStringList{"処理中", "登録済"}));

    // SLOP has no saved start, so it opens from today's date at 000000. It saves that as
    // SLOP_start and reports the move to the view.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    open(0, 0);
    runs.Get_JVData_Update(QStringLiteral("SLOP"));
    EXPECT_EQ(jv.calls.at(jv.calls.size() - 2), QStringLiteral("JVOpen SLOP ") + today + QStringLiteral("000000 1"));
    EXPECT_EQ(key("SLOP_start"), today + QStringLiteral("000000"));
    EXPECT_EQ(view.events, QStringList{QStringLiteral("trainingStartMoved SLOP ") + today});
}

TEST_F(LoopTest, DataSpecsThatAreNotRead)
{
    // BLDN's skip flag is kept under BLOD_skip.
    setKey("BLOD_skip", QStringLiteral("1"));
    setKey("SLOP_skip", QStringLiteral("1"));
    open(0, 4, QStringLiteral("20240111000000"));
    for (const char* spec : {"TOKU", "BLDN", "SLOP"})
        runs.Get_JVData_Setup(QString::fromLatin1(spec));

    // TOKU and a skipped BLDN are never opened; a skipped SLOP is opened and closed at once.
    EXPECT_EQ(jv.calls, (QStringList{"JVOpen SLOP 20240106000000 4", "JVClose"}));
    EXPECT_EQ(key("TOKU_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(key("TOKU_ltime"), QStringLiteral("20240106000000"));
    EXPECT_EQ(gNewSetStart, QStringLiteral("20240106000000"));
    EXPECT_EQ(gNewLastTime, QStringLiteral("20240111000000"));
    EXPECT_EQ(gReadFileTotal, 0);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::FileCnt), QStringLiteral("データ種別： 3 / 10"));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("SKIP"));
    const QStringList lines = log();
    // Three specs, three log lines each. Specs not read show asterisks in place of the update
    // time.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[1], QStringLiteral("特別登録 更新日時：******** **:**:**"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("> 特別登録の処理 (")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(") [登録スキップ]")));
    EXPECT_EQ(lines[7], QStringLiteral("坂路調教 更新日時：******** **:**:**"));
}

TEST_F(LoopTest, AWriterErrorClosesTheDataSpecAndFailsIt)
{
    // The race folder is a file: the first race cannot be stored.
    QDir(gDataDir + QStringLiteral("RA")).removeRecursively();
    QFile blocker(gDataDir + QStringLiteral("RA"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open(0, 2);
    jv.reads = {race(1), end(1), race(2), R::code(0)};

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    EXPECT_EQ(gErrDataSpec, QStringLiteral("RACE"));
    EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
    // Only race 1 was consumed; end(1), race 2 and code 0 remain queued.
    EXPECT_EQ(jv.reads.size(), 3);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].text.startsWith(QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n")));
    EXPECT_TRUE(view.messages[0].text.contains(QStringLiteral("/data/RA")));
    // The log holds the part of the message after its first line break, prefixed as a write error.
    EXPECT_TRUE(log().contains(QStringLiteral("  書き込みエラー：") + view.messages[0].text.section(u'\n', 1)));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("ERROR"));
    EXPECT_EQ(key("RACE_ltime"), QString());
}

TEST_F(LoopTest, RefusedRecordsAreCountedAndNamed)
{
    // An RA record three bytes short, ended with CRLF, which must be refused and named by type,
    // size and file.
    QByteArray shortRa = raRecord("20240106");
    shortRa.chop(3);
    shortRa += "\r\n";
    open(0, 1);
    // A UM record whose KettoNum looks like a path is refused and named by that number. The ZZ
    // record, of an unknown type, makes the rest of its file be passed over.
    jv.reads = {R::record(shortRa, "f1"), R::record(jvRecord(UM_Layout(), "20240106", {{"KettoNum", "x/../y"}}), "f1"),
                race(1), R::record("ZZ0123456789\r\n", "f2 "), R::code(0)};

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    EXPECT_TRUE(stored(1));
    const QStringList lines = log();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[2], QStringLiteral("  登録できないレコード：RA 1271byte f1"));
    EXPECT_EQ(lines[3], QStringLiteral("  登録できないレコード：UM x/../y テストホース"));
    // A type the program does not know: the rest of its file is passed over, and said so.
    EXPECT_EQ(lines[4], QStringLiteral("  種別不明のレコード：f2 14byte"));
    EXPECT_EQ(lines[5], QStringLiteral("  登録できないレコード：3件"));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("登録済"));
}

TEST_F(LoopTest, RunnersWithJunkPedigreeNumbersAreRefusedAndNamed)
{
    struct Case {
        QByteArray ketto;
        const char* umaban;
        bool stored;
    };
    // Four junk pedigree numbers — a path, blanks, letters and a short one — must be refused. Only
    // 2019105678 is stored.
    const Case cases[] = {
        {"../../../.", "01", false}, {"          ", "02", false}, {"2019AB5678", "04", false},
        {"12345", "05", false},      {"2019105678", "03", true},
    };
    open(0, 1);
    for (const Case& c : cases) {
        jv.reads << R::record(jvRecord(SE_RecLayout(), "20240106", {{"KettoNum", c.ketto}, {"Umaban", c.umaban}}), "f1");
    }
    jv.reads << R::code(0);

    runs.Get_JVData_Setup(QStringLiteral("RACE"));

    QStringList named;
    for (const Case& c : cases) {
        if (!c.stored)
            named << QStringLiteral("  登録できないレコード：SE 20240106 05 11 ") + QLatin1String(c.umaban) + QStringLiteral(" テストホース");
    }
    EXPECT_EQ(log().filter(QStringLiteral("登録できないレコード")), named + QStringList{QStringLiteral("  登録できないレコード：4件")});
    // Only one SE record of that race is stored. Its pedigree number indexes 2024010605.
    EXPECT_EQ(Count_SE_All("2024", "0106", "05", "11"), 1);
    EXPECT_FALSE(Fnd_SE_Rec("2024", "0106", "05", "11", "2019105678").isEmpty());
    EXPECT_EQ(Get_URDidx("2019105678"), QStringLiteral("2024010605"));
    EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("登録済"));
}

TEST_F(LoopTest, DownloadTimerFollowsJVStatus)
{
    gDownloadCnt = 5;
    view.setBar(RegBar::Download, 0, 5);
    view.setDownloadTimer(true);
    // Three polls answer 2, then 6, then 5 of the 5 announced downloads.
    jv.codes[QStringLiteral("JVStatus")] = {2, 6, 5};
    runs.tmrDownloadTimer();
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Download), QStringLiteral("ダウンロード： 2 / 5"));
    // 6 exceeds the announced 5, so the text and bar stay at 2 and the timer keeps running.
    runs.tmrDownloadTimer(); // more than announced: nothing
    EXPECT_EQ(view.barPosition(RegBar::Download), 2);
    EXPECT_TRUE(view.downloadTimer());
    runs.tmrDownloadTimer();
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Download), QStringLiteral("ダウンロード： 5 / 5"));
    // Reaching 5 of 5 stops the timer.
    EXPECT_FALSE(view.downloadTimer());

    // -502 is borne 99 times; the 100th ends the polling and closes the data spec.
    view.setDownloadTimer(true);
    jv.codes[QStringLiteral("JVStatus")] = QList<int>(100, TJVLink::DownloadFailed);
    jv.codes[QStringLiteral("JVClose")] = {-1};
    // Ninety-nine -502 answers in a row produce no message.
    for (int i = 0; i < 99; ++i)
        runs.tmrDownloadTimer();
    EXPECT_TRUE(view.messages.isEmpty());
    runs.tmrDownloadTimer();
    // The hundredth -502 reports the status error, closes the data spec and reports the scripted
    // JVClose failure.
    EXPECT_EQ(messageTexts(), (QStringList{"JVStatusエラー：-502", "JVCloseエラー：-1"}));
    EXPECT_FALSE(view.downloadTimer());

    // Any other failure at once.
    view.messages.clear();
    // A -201 status is reported on the first poll.
    jv.codes[QStringLiteral("JVStatus")] = {-201};
    runs.tmrDownloadTimer();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("JVStatusエラー：-201")});
}

} // namespace
