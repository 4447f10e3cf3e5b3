// The period adds with the scripted JV-Link: the read loops of the training and breeding adds
// (open answers, the date filter, other files passed over, cancel, resume, failed reads) and the
// keys, tab moves and boxes of the four runs.
#include "regist_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using R = ScriptedJVLink;

// The time stamp every scripted open answers with unless a test passes another; a complete add is
// expected to leave it in gNewLastTime or in the add's _ltime key.
const QString kStamp = QStringLiteral("20240110120000");

// The fixture builds scripted JV-Link answers and store lookups, and resets the shared state
// between the cases that one test runs in a loop.
class AddsTest : public RegistTest {
protected:
    void SetUp() override
    {
        RegistTest::SetUp();
        // Starts the data-kind bar at 0 of 1; the training add test expects it to read "データ種別： 1 /
        // 1" after one run.
        view.setBar(RegBar::FileCnt, 0, 1);
    }
    // Queues one answer for the next JVOpen call: the result code, the read count, a zero and the
    // file time stamp. Answers are taken in the order they were queued, so the race add queues
    // four.
    void open(int code, int readcount, const QString& stamp = kStamp)
    {
        jv.opens.append({code, readcount, 0, stamp});
    }
    static R::ReadAnswer training(const Layout& l, const QByteArray& date, const QString& file = QStringLiteral("t1"))
    {
        return R::record(jvRecord(l, date), file);
    }
    // A breeding horse of number 12345670n from file f<n>.
    static R::ReadAnswer breeding(int n)
    {
        // The number is "123456700" followed by n, so breeding(2) gives HansyokuNum 1234567002
        // from file "f2"; bred(n) looks up the same number.
        return R::record(jvRecord(HN_Layout(), "20240101", {{"HansyokuNum", "123456700" + QByteArray::number(n)}}),
                         QStringLiteral("f%1").arg(n));
    }
    // A NoData read that marks the end of file f<n>; the cancel test gives it a stamp and expects
    // that stamp to be kept in BLOD_tstmp.
    static R::ReadAnswer end(int n, const QString& stamp = {})
    {
        return R::code(TJVLink::NoData, QStringLiteral("f%1").arg(n), stamp);
    }
    static bool bred(int n)
    {
        return !Fnd_HN_Rec(QStringLiteral("123456700") + QString::number(n)).isEmpty();
    }
    // Lines stored in the training file of a day.
    static int trainingLines(bool slope, const char* yyyy, const char* mmdd)
    {
        // Picks the HC store path for the slope and the WC path for the wood; both are keyed by
        // year and month-day.
        const QString path = slope ? Mk_HC_Path(QLatin1String(yyyy), QLatin1String(mmdd))
                                   : Mk_WC_Path(QLatin1String(yyyy), QLatin1String(mmdd));
        // Counts CRLF line ends, so each stored record adds one.
        return int(readStoreFile(path).count("\r\n"));
    }
    void readAdd(RecordFilter::Variant v)
    {
        // Both training adds get the same period, 2024-01-01 to 2024-01-10; the breeding add takes
        // no period and opens from 19860101000000.
        const QString from = QStringLiteral("20240101");
        const QString to = QStringLiteral("20240110");
        if (v == RecordFilter::SlopAdd)
            runs.Get_JVData_SlopAdd(QStringLiteral("SLOP"), from, to);
        else if (v == RecordFilter::WoodAdd)
            runs.Get_JVData_WoodAdd(QStringLiteral("WOOD"), from, to);
        else
            runs.Get_JVData_BlodAdd();
    }
    static RegTab tabOf(RecordFilter::Variant v)
    {
        return v == RecordFilter::SlopAdd ? RegTab::Slope : v == RecordFilter::WoodAdd ? RegTab::Wood : RegTab::Breeding;
    }
    // Resets everything one case could leave for the next: the keys, an empty store with its
    // folders rebuilt, the error data spec, the cancel flag, the queued opens and reads, the
    // recorded calls, boxes and events.
    void nextCase()
    {
        clearKeys();
        QDir(gDataDir).removeRecursively();
        makeRecordFolders(gDataDir);
        view.setBar(RegBar::FileCnt, 0, 1);
        gErrDataSpec.clear();
        gDataGetCancel = false;
        jv.calls.clear();
        jv.opens.clear();
        jv.reads.clear();
        view.messages.clear();
        view.events.clear();
    }
    // Gives an empty string for an empty log, so an endsWith check fails instead of calling last()
    // on an empty list.
    QString lastLog(RegTab tab) const { return log(tab).isEmpty() ? QString() : log(tab).last(); }
};

// Every failing JVOpen code still leads to JVClose, one box, a non-empty gErrDataSpec, the ERROR
// status and a log line ending "0 file) [ERROR]".
TEST_F(AddsTest, OpenAnswersOfTheTrainingAndBreedingAdds)
{
    struct Case {
        RecordFilter::Variant variant;
        int code;
        QString message;
        RegIcon icon;
    };
    const QString none = QStringLiteral("登録対象のデータは０件です。\r\n開始日付を20240101より前の日付にしてください。");
    const Case cases[] = {
        {RecordFilter::SlopAdd, -1, none, RegIcon::Error},
        {RecordFilter::WoodAdd, -1, none, RegIcon::Error},
        {RecordFilter::BlodAdd, -1, QStringLiteral("登録するデータがありません"), RegIcon::Error},
        {RecordFilter::SlopAdd, -2, QStringLiteral("セットアップを中止しました"), RegIcon::Information},
        {RecordFilter::BlodAdd, -504, QStringLiteral("サーバーメンテナンス中です"), RegIcon::Information},
        {RecordFilter::WoodAdd, -100, QStringLiteral("JVOpenエラー：-100"), RegIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        nextCase();
        // The answer carries no read count and no time stamp, so nothing is read after the failed
        // open.
        open(c.code, 0, {});

        readAdd(c.variant);

        const QStringList opened = {QStringLiteral("JVOpen SLOP 20240101000000 4"),
                                    QStringLiteral("JVOpen WOOD 20240101000000 4"),
                                    QStringLiteral("JVOpen BLDN 19860101000000 4")};
        // The index c.variant - SlopAdd picks from `opened`, which lists SLOP, WOOD and BLDN in
        // that order; this relies on SlopAdd, WoodAdd and BlodAdd being consecutive values in the
        // same order.
        EXPECT_EQ(jv.calls, (QStringList{opened[c.variant - RecordFilter::SlopAdd], QStringLiteral("JVClose")}));
        ASSERT_EQ(view.messages.size(), 1);
        EXPECT_EQ(view.messages[0].text, c.message);
        EXPECT_EQ(view.messages[0].icon, c.icon);
        EXPECT_FALSE(gErrDataSpec.isEmpty());
        EXPECT_EQ(view.status(tabOf(c.variant)).text, QStringLiteral("ERROR"));
        EXPECT_TRUE(lastLog(tabOf(c.variant)).endsWith(QStringLiteral("    0 file) [ERROR]")));
    }
}

TEST_F(AddsTest, TrainingAddStoresItsPeriodAndPassesOverOtherFiles)
{
    struct Case {
        RecordFilter::Variant variant;
        const Layout& own;
        const Layout& other;
        QString header;
    };
    const Case cases[] = {
        {RecordFilter::SlopAdd, HC_Layout(), WC_Layout(), QStringLiteral("坂路調教 追加")},
        {RecordFilter::WoodAdd, WC_Layout(), HC_Layout(), QStringLiteral("ｳｯﾄﾞ調教 追加")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        nextCase();
        const bool slope = c.variant == RecordFilter::SlopAdd;
        // Three files are announced, matching t1, t2 and t3 in the script; the log line is
        // expected to end "3 file)". The closing code 0 read ends the loop.
        open(0, 3);
        // Both ends of the period are stored; the day before, the day after and a date that is
        // no number are passed over; a file of the other kind is skipped at its first record.
        jv.reads = {training(c.own, "20231231"), training(c.own, "20240101"), training(c.own, "20240110"),
                    R::code(TJVLink::NoData, QStringLiteral("t1")), training(c.other, "20240105", QStringLiteral("t2")),
                    training(c.own, "20240111", QStringLiteral("t3")), training(c.own, "2024011A", QStringLiteral("t3")),
                    R::code(0)};

        readAdd(c.variant);

        const RegTab tab = tabOf(c.variant);
        EXPECT_TRUE(gErrDataSpec.isEmpty());
        EXPECT_EQ(trainingLines(slope, "2024", "0101"), 2);
        EXPECT_EQ(trainingLines(slope, "2024", "0111"), 0);
        EXPECT_EQ(trainingLines(slope, "2023", "1231"), 0);
        EXPECT_EQ(trainingLines(!slope, "2024", "0105"), 0);
        EXPECT_EQ(calls(QStringLiteral("JVSkip")), 1);
        // The record with the date that is no number is refused, yet as the last one read it is
        // still shown on the record label.
        EXPECT_EQ(view.text(tab, RegText::ExecRecord), QStringLiteral("2024011A 09:30 2019105678"));
        EXPECT_EQ(view.text(tab, RegText::ReadFile), QStringLiteral("t3"));
        EXPECT_EQ(view.status(tab).text, QStringLiteral("登録済"));
        EXPECT_EQ(view.status(tab).color, RegColor::Blue);
        EXPECT_EQ(log(tab).value(1), c.header);
        EXPECT_TRUE(lastLog(tab).endsWith(QStringLiteral("    3 file) [登録済]")));
        // The new set start is the period's first day with 000000 appended; the last time is the
        // time stamp of the open.
        EXPECT_EQ(gNewSetStart, QStringLiteral("20240101000000"));
        EXPECT_EQ(gNewLastTime, kStamp);
        EXPECT_EQ(view.text(tab, RegText::FileCnt), QStringLiteral("データ種別： 1 / 1"));
    }
}

TEST_F(AddsTest, TrainingAddCancelStopsRightAfterTheRead)
{
    // A start key that is already set; the cancelled add must leave it unchanged.
    setKey("SLOP_start", QStringLiteral("20240111000000"));
    open(0, 1);
    jv.reads = {training(HC_Layout(), "20240102"), training(HC_Layout(), "20240103"), R::code(0)};
    // The cancel arrives while the first record is handled: the loop ends after the next read,
    // whose record is not stored.
    view.onPump = [this] {
        // onPump runs while a record is handled; setting the flag after the first read makes the
        // second read the last one.
        if (calls(QStringLiteral("JVRead")) == 1)
            gDataGetCancel = true;
    };

    runs.Exc_SlopAdd(QStringLiteral("20240101"), QStringLiteral("20240110"));

    EXPECT_EQ(calls(QStringLiteral("JVRead")), 2);
    EXPECT_EQ(trainingLines(true, "2024", "0102"), 1);
    EXPECT_EQ(view.status(RegTab::Slope).text, QStringLiteral("中断"));
    // After a training add is cancelled, the cancel button is left with no text.
    EXPECT_EQ(view.text(RegTab::Slope, RegText::CancelButton), QString());
    EXPECT_EQ(key("SLOP_start"), QStringLiteral("20240111000000"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("キャンセルされたため、処理を中断しました")});
    EXPECT_TRUE(view.events.isEmpty());
}

// Cancelling the breeding add does not stop it at once: the flag is set after the third read (f2's
// first record), yet f2 is finished and the add stops at f2's end. f2's name and the stamp of its
// end read become the resume point, and BLOD_ltime stays empty because the add did not complete.
TEST_F(AddsTest, BreedingAddCancelStopsAtTheFileEndAndTheNextAddResumesAfterIt)
{
    open(0, 3);
    jv.reads = {breeding(1), end(1), breeding(2), breeding(2), end(2, QStringLiteral("20240102030405")), breeding(3),
                R::code(0)};
    view.onPump = [this] {
        if (calls(QStringLiteral("JVRead")) == 3)
            gDataGetCancel = true;
    };

    runs.Exc_BlodAdd();

    EXPECT_TRUE(bred(1) && bred(2));
    EXPECT_FALSE(bred(3));
    // Unlike the training add, the breeding add keeps the text "追加中止" on its cancel button after a
    // cancel.
    EXPECT_EQ(view.text(RegTab::Breeding, RegText::CancelButton), QStringLiteral("追加中止"));
    EXPECT_TRUE(view.events.isEmpty());
    EXPECT_EQ(key("BLOD_start"), QStringLiteral("19860101000000"));
    EXPECT_EQ(key("set_start"), QStringLiteral("19860101000000"));
    EXPECT_EQ(key("BLOD_fname"), QStringLiteral("f2"));
    EXPECT_EQ(key("BLOD_tstmp"), QStringLiteral("20240102030405"));
    EXPECT_EQ(key("BLOD_ltime"), QString());
    EXPECT_EQ(view.status(RegTab::Breeding).text, QStringLiteral("中断"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("キャンセルされたため、処理を中断しました")});

    // The next add passes over every file up to and including f2, then stores from f3 on.
    view.onPump = nullptr;
    view.messages.clear();
    jv.calls.clear();
    // Removes f1's record, so bred(1) staying false proves the resumed add passes over f1 instead
    // of storing it again.
    QFile::remove(Mk_HN_Path(QStringLiteral("1234567001")));
    open(0, 3);
    jv.reads = {breeding(1), breeding(2), breeding(3), R::code(0)};

    runs.Exc_BlodAdd();

    EXPECT_FALSE(bred(1));
    EXPECT_TRUE(bred(3));
    // One JVSkip each for f1 and f2, both of which lie up to the stored resume file.
    EXPECT_EQ(calls(QStringLiteral("JVSkip")), 2);
    EXPECT_TRUE(view.statusesShown(RegTab::Breeding).contains(QStringLiteral("SKIP中")));
    EXPECT_EQ(key("BLOD_fname"), QString());
    EXPECT_EQ(key("BLOD_tstmp"), QString());
    // A complete add clears the resume keys and records the open's stamp as the last time.
    EXPECT_EQ(key("BLOD_ltime"), kStamp);
    EXPECT_TRUE(view.messages.isEmpty()); // a complete breeding add shows no box
    // The log ends with a blank line and then the end line.
    EXPECT_EQ(log(RegTab::Breeding).value(log(RegTab::Breeding).size() - 2), QString());
    EXPECT_TRUE(lastLog(RegTab::Breeding).startsWith(QStringLiteral("<データ登録終了> ")));
}

TEST_F(AddsTest, BreedingAddResumesOnlyFromItsOwnStart)
{
    // The resume file is set once; only the start key changes from case to case.
    setKey("BLOD_fname", QStringLiteral("f1"));
    for (const char* start : {"19860101000000", "20240101000000"}) {
        SCOPED_TRACE(start);
        setKey("BLOD_start", QLatin1String(start));
        jv.calls.clear();
        open(0, 2);
        jv.reads = {breeding(1), breeding(2), R::code(0)};

        runs.Get_JVData_BlodAdd();

        // Only a start of 19860101 (the breeding add's own first date) makes the add resume, so
        // only then is f1 skipped; f2 is stored in both cases.
        const bool resumed = QLatin1String(start).startsWith(QLatin1String("19860101"));
        EXPECT_EQ(calls(QStringLiteral("JVSkip")), resumed ? 1 : 0);
        EXPECT_TRUE(bred(2));
    }
}

TEST_F(AddsTest, FailedReadsOfTheBreedingAddKeepItsResumePoint)
{
    struct Case {
        int code;
        bool fileBefore;
        QString message;
    };
    // The size and data faults ask for the setup to be run again; the other codes do not.
    const QString again = QStringLiteral("\r\nセットアップを再度行ってください。");
    const Case cases[] = {
        {-402, true, QStringLiteral("f2のサイズに異常があるため、処理を中止します。") + again},
        {-403, false, QStringLiteral("f2のデータに異常があるため、処理を中止します。") + again},
        {-502, true, QStringLiteral("データのダウンロードに失敗しました。")},
        // A code the loop does not know ends it like a failed download.
        {-777, true, QStringLiteral("JVReadエラー：-777")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        nextCase();
        open(0, 3);
        // A finished f1 before the failure lets the test check that the last finished file stays
        // the resume point.
        if (c.fileBefore)
            jv.reads << breeding(1) << end(1);
        jv.reads << R::code(c.code, QStringLiteral("f2")) << breeding(3);

        runs.Get_JVData_BlodAdd();

        // Every failed read names BLDN as the failing data spec.
        EXPECT_EQ(gErrDataSpec, QStringLiteral("BLDN"));
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        // Only the size (-402) and data (-403) faults delete the failing file through
        // JVFiledelete.
        EXPECT_EQ(jv.calls.contains(QStringLiteral("JVFiledelete f2")), c.code == -402 || c.code == -403);
        // One answer is left in the queue: the loop stops at the failing read, and breeding(3) is
        // never read.
        EXPECT_EQ(jv.reads.size(), 1);
        EXPECT_EQ(key("BLOD_fname"), c.fileBefore ? QStringLiteral("f1") : QString());
        EXPECT_EQ(key("BLOD_tstmp"), QString());
        EXPECT_EQ(key("BLOD_ltime"), QString());
        EXPECT_EQ(view.status(RegTab::Breeding).text, QStringLiteral("ERROR"));
    }
}

TEST_F(AddsTest, RaceAddKeysAndTab)
{
    // MING with a file ends the add with its keys; MING without one leaves them.
    for (const bool mingFile : {true, false}) {
        SCOPED_TRACE(mingFile);
        nextCase();
        // DIFF_start must be untouched by the race add; RACE_start shows whether MING's file moved
        // the keys.
        setKey("DIFF_start", QStringLiteral("19860101000000"));
        setKey("RACE_start", QStringLiteral("20240101000000"));
        // Begins a run of four data kinds on the race tab; the normal tab's kind counter is
        // expected to read 4 / 4 at the end.
        runs.beginRun(RegTab::Race, 4);
        view.setText(RegTab::Race, RegText::AddEnd, QStringLiteral("2023/12/31 "));
        // Four opens, answered in order; only the second carries a file (the race record), and the
        // fourth, MING's, carries a file only in the first case.
        open(0, 0);
        open(0, 1);
        open(0, 0);
        open(0, mingFile ? 1 : 0, mingFile ? QStringLiteral("20240105000000") : QString());
        // The code 0 read ends the race file; the extra code 0 ends MING's file when it has one.
        jv.reads = {R::record(raRecord("20231215"), QStringLiteral("r1")), R::code(0)};
        if (mingFile)
            jv.reads << R::code(0);

        runs.Exc_RaceAdd(QStringLiteral("20231201"), QStringLiteral("20231231"));

        EXPECT_FALSE(Fnd_RA_Rec("2023", "1215", "05", "11").isEmpty());
        // The finished-race key joins the record's date, 20231215, with "05" and "11" from the
        // same record: 202312150511.
        EXPECT_EQ(gFinRaceKeys, QStringLiteral("202312150511"));
        const QString moved = mingFile ? QStringLiteral("20231201000000") : QString();
        for (const char* k : {"set_start", "SNAP_start", "MING_start"})
            EXPECT_EQ(key(k), moved) << k;
        EXPECT_EQ(key("RACE_start"), mingFile ? moved : QStringLiteral("20240101000000"));
        EXPECT_EQ(key("DIFF_start"), QStringLiteral("19860101000000"));
        // The start moves on the race tab (2) to the first day of the period whether or not MING
        // had a file.
        EXPECT_EQ(view.events, QStringList{QStringLiteral("addStartMoved 2 20231201")});
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
        const QStringList lines = log(RegTab::Race);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("<データ登録開始> ")));
        EXPECT_TRUE(lines.first().endsWith(QStringLiteral("  [追加範囲] 2023/12/01 ～ 2023/12/31")));
        // The closing log line counts the files read: the race file, plus MING's file when there
        // is one.
        EXPECT_TRUE(lines.last().endsWith(mingFile ? QStringLiteral(" [2 file]") : QStringLiteral(" [1 file]")));
        EXPECT_EQ(view.text(RegTab::Normal, RegText::FileCnt), QStringLiteral("データ種別： 4 / 4"));
    }
}

TEST_F(AddsTest, TrainingAddKeysEndASkipAndMoveTheTab)
{
    struct Case {
        RecordFilter::Variant variant;
        bool skipped;
        QByteArray day; // the one training record
        int stored;
    };
    const Case cases[] = {
        {RecordFilter::SlopAdd, true, "20240105", 1},
        {RecordFilter::WoodAdd, false, "20240105", 1},
        // No training day in the range: nothing stored, yet the start moves back.
        {RecordFilter::SlopAdd, false, "20240201", 0},
    };
    for (const Case& c : cases) {
        nextCase();
        const bool slope = c.variant == RecordFilter::SlopAdd;
        const char* p = slope ? "SLOP" : "WOOD";
        SCOPED_TRACE(std::string(p) + c.day.toStdString());
        // Builds key names from the add's prefix, for example "SLOP_skip".
        const auto k = [p](const char* suffix) { return QString::fromLatin1(p) + QLatin1String(suffix); };
        // An empty value means no skip; the last time is preset so the test can see whether the
        // add replaces it.
        umadb::write(k("_skip"), c.skipped ? QStringLiteral("1") : QString());
        umadb::write(k("_ltime"), QStringLiteral("20240111000000"));
        open(0, 1);
        jv.reads = {training(slope ? HC_Layout() : WC_Layout(), c.day), R::code(0)};

        if (slope)
            runs.Exc_SlopAdd(QStringLiteral("20240101"), QStringLiteral("20240110"));
        else
            runs.Exc_WoodAdd(QStringLiteral("20240101"), QStringLiteral("20240110"));

        // mid(4, 4) takes the month-day from the record date, "0105" or "0201".
        EXPECT_EQ(trainingLines(slope, "2024", c.day.mid(4, 4).constData()), c.stored);
        // The start moves back to the period's first day even when, as with 20240201, nothing was
        // stored.
        EXPECT_EQ(umadb::read(k("_start")), QStringLiteral("20240101000000"));
        EXPECT_EQ(umadb::read(k("_skip")), QString());
        // The last time becomes the open's stamp only when the add ended a skip; otherwise the
        // preset value stays.
        EXPECT_EQ(umadb::read(k("_ltime")), c.skipped ? kStamp : QStringLiteral("20240111000000"));
        const RegTab tab = tabOf(c.variant);
        EXPECT_EQ(view.events, (QStringList{QStringLiteral("skipOptionHidden %1").arg(int(tab)),
                                            QStringLiteral("addStartMoved %1 20240101").arg(int(tab))}));
        EXPECT_EQ(view.status(tab).text, QStringLiteral("登録済"));
        // The count is 1 in every case, including the record of 20240201 that was read but not
        // stored.
        EXPECT_EQ(view.text(tab, RegText::Count), QStringLiteral("1"));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
        EXPECT_EQ(log(tab).value(log(tab).size() - 2), QString());
    }
}

// The breeding add also ends a skip: the key is cleared, the last time becomes the open's stamp,
// the skip option on tab 4 is hidden, and no box is shown.
TEST_F(AddsTest, BreedingAddEndsTheSkip)
{
    setKey("BLOD_skip", QStringLiteral("1"));
    open(0, 1);
    jv.reads = {R::record(jvRecord(SK_Layout(), "20240101"), QStringLiteral("f1")), R::code(0)};

    runs.Exc_BlodAdd();

    EXPECT_FALSE(Fnd_SK_Rec(QStringLiteral("2019105678")).isEmpty());
    EXPECT_EQ(view.text(RegTab::Breeding, RegText::ExecRecord), QStringLiteral("2019105678 1111111111x2222222222"));
    EXPECT_EQ(key("BLOD_skip"), QString());
    EXPECT_EQ(key("BLOD_ltime"), kStamp);
    EXPECT_EQ(view.events, QStringList{QStringLiteral("skipOptionHidden 4")});
    EXPECT_TRUE(view.messages.isEmpty());
}

// Every add holds the store's write session: a store file with a broken line is mended before
// the add writes to it and named in the add's log.
TEST_F(AddsTest, EveryAddNamesABrokenStoreFileItMends)
{
    struct Case {
        RegTab tab;
        QByteArray record;
        QString path;
    };
    const QByteArray ra = raRecord("20231215"), hc = jvRecord(HC_Layout(), "20240105"),
                     wc = jvRecord(WC_Layout(), "20240105"), sk = jvRecord(SK_Layout(), "20240101");
    const Case cases[] = {
        {RegTab::Race, ra, Mk_RA_Path("2023", "1215", "05")},
        {RegTab::Slope, hc, Mk_HC_Path("2024", "0105")},
        {RegTab::Wood, wc, Mk_WC_Path("2024", "0105")},
        {RegTab::Breeding, sk, Mk_SK_Path("2019105678")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        nextCase();
        const Layout& l = c.tab == RegTab::Race ? RA_Layout() : c.tab == RegTab::Slope ? HC_Layout()
            : c.tab == RegTab::Wood ? WC_Layout() : SK_Layout();
        QDir().mkpath(QFileInfo(c.path).path());
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file starts with a line of the wrong length, followed by a correct line built from
        // the very record the add will write.
        file.write("a line of another length\r\n" + l.buildLine(c.record.constData(), c.record.size()));
        file.close();
        // The race add needs its four opens, with the file on the second, as in RaceAddKeysAndTab.
        if (c.tab == RegTab::Race) {
            for (int readcount : {0, 1, 0, 0})
                open(0, readcount);
        } else {
            open(0, 1);
        }
        jv.reads = {R::record(c.record, QStringLiteral("f1")), R::code(0)};

        if (c.tab == RegTab::Race)
            runs.Exc_RaceAdd(QStringLiteral("20231201"), QStringLiteral("20231231"));
        else if (c.tab == RegTab::Slope)
            runs.Exc_SlopAdd(QStringLiteral("20240101"), QStringLiteral("20240110"));
        else if (c.tab == RegTab::Wood)
            runs.Exc_WoodAdd(QStringLiteral("20240101"), QStringLiteral("20240110"));
        else
            runs.Exc_BlodAdd();

        EXPECT_EQ(gErrDataSpec, QString());
        EXPECT_TRUE(log(c.tab).contains(QStringLiteral("  壊れた行を除いて書き直したファイル：") + c.path));
        // A size of exactly one line shows that the broken line was dropped and that writing the
        // same record again did not add a second line.
        EXPECT_EQ(QFileInfo(c.path).size(), l.lineLen());
    }
}

} // namespace
