/*
 * Tests LocalJVLink, which answers the TJVLink calls from files on disk: feed files under
 * jvfeed/<data spec>/ named by type, key and stamp, a video list, course and silks pictures, and
 * settings in jvlink.ini. The fixture builds an instance over a temporary program folder, wires
 * its clock to the fixture's `now` and calls JVInit, since opens before JVInit answer
 * NotInitialised. Feed files are written with `feed`, then one open is made, read to its end with
 * `readAll` into event strings, and closed with JVClose before the next open. The settings editor
 * is a static hook, so TearDown clears it after each test.
 */
#include "platform/jvlink_local.h"

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"
#include "support/file_size_limit.h"
#include "support/qstring_util.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// One feed file to write: type, key and stamp give its name through feedFileName, and the records,
// each followed by CR LF, give its bytes.
struct FeedContent {
    QByteArray type;
    QString key;
    QString stamp;
    QList<QByteArray> records; // without their line ends
};

// Owns the program folder, the clock value and the instance under test; SetUp gives each test an
// initialised instance.
class LocalJVLinkTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    // The editor hook is static rather than per instance, so it is cleared here to keep one test's
    // editor out of the next test.
    void TearDown() override { LocalJVLink::setSettingsEditor(nullptr); }

    // A fresh stand-in over the program folder, initialised, with the test's clock.
    void reopen()
    {
        // Replacing the instance makes it read jvlink.ini anew, so tests that write that file call
        // reopen afterwards.
        jv = std::make_unique<LocalJVLink>(dir.path());
        // The lambda reads `now` at each call, so later assignments move the clock without
        // reopening; `now` is 0 until a test sets it.
        jv->setClock([this] { return now; });
        // A failing ASSERT here returns from reopen only; gtest records the failure and the
        // calling test goes on.
        ASSERT_EQ(jv->JVInit(QStringLiteral("SID")), 0);
    }

    void write(const QString& rel, const QByteArray& bytes)
    {
        const QString path = dir.file(rel);
        // Makes any missing parent folders, so one call can write a file deep under jvfeed.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // The QFile closes when it leaves scope, so the bytes are on disk before the caller opens
        // the feed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Writes a feed file of one data spec and returns its name.
    QString feed(const QString& dataspec, const FeedContent& fs)
    {
        // An empty record list gives an empty file, which still counts as a feed file once named.
        QByteArray bytes;
        for (const QByteArray& r : fs.records)
            bytes += r + "\r\n";
        // The name comes from the class's own feedFileName, so the tests follow its format, e.g.
        // UM_20240101_20240102000000.txt.
        const QString name = LocalJVLink::feedFileName(fs.type, fs.key, fs.stamp);
        write(QStringLiteral("jvfeed/") + dataspec + u'/' + name, bytes);
        return name;
    }

    // Reads until the end or a code other than a record or a file switch. Records appear as
    // their text, a switch as "-1 <file> <time stamp>", anything else as its code.
    QStringList readAll()
    {
        QStringList events;
        // The guard turns a read that never ends into a test failure instead of a hang.
        for (int guard = 0; guard < 1000; ++guard) {
            QByteArray buff;
            // Each call passes 85000 as the size; the answer is compared with the buffer's length,
            // not with this value.
            int size = 85000;
            QString file;
            const int rc = jv->JVRead(buff, size, file);
            // A positive answer is the record's byte count with its CR LF, which is cut off before
            // decoding the CP932 bytes.
            if (rc > 0) {
                EXPECT_EQ(rc, buff.size());
                EXPECT_TRUE(buff.endsWith("\r\n"));
                // For RA_20240101_20240102000000.txt the third '_' section is 20240102000000.txt,
                // whose first 14 characters are the stamp the instance reports.
                EXPECT_EQ(jv->m_CurrentFileTimeStamp(), file.section(u'_', 2, 2).left(14));
                events.append(cp932::decode(buff.chopped(2)));
            } else if (rc == TJVLink::NoData) {
                events.append(QStringLiteral("-1 %1 %2").arg(file, jv->m_CurrentFileTimeStamp()));
            } else {
                // End of data (0) is left out of the events; any other code, such as -3 while a
                // file is held back, is kept and ends the read.
                if (rc != 0)
                    events.append(QString::number(rc));
                return events;
            }
        }
        ADD_FAILURE() << "read does not end";
        return events;
    }

    // The events of reading these files whole.
    static QStringList expectedEvents(const QList<FeedContent>& files)
    {
        // Builds what readAll should see: each file's records, with a switch naming the previous
        // file and its stamp before every file but the first. For files a and c: a's records, "-1
        // <a's name> <a's stamp>", c's records; no switch follows the last file, as readAll drops
        // the final 0.
        QStringList events;
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (i > 0) {
                const FeedContent& prev = files[i - 1];
                events.append(QStringLiteral("-1 %1 %2")
                                  .arg(LocalJVLink::feedFileName(prev.type, prev.key, prev.stamp), prev.stamp));
            }
            for (const QByteArray& r : files[i].records)
                events.append(cp932::decode(r));
        }
        return events;
    }

    // Opens a data spec with option 4 from 2024-01-01; true when the open answers 0.
    bool openFrom2024(const char* dataspec)
    {
        // Only whether the open answered 0 is kept; counts and the last stamp are thrown away.
        int readcount = 0, downloadcount = 0;
        QString last;
        return jv->JVOpen(QLatin1String(dataspec), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last) == 0;
    }
    // JVRead into buff.
    int read(QByteArray& buff)
    {
        // A size of 0 is passed; the tests below still get full records back, e.g. 1025 bytes.
        int size = 0;
        QString file;
        return jv->JVRead(buff, size, file);
    }

    // Declared before jv so jv, destroyed first in reverse order, never outlives its folder.
    TempDir dir;
    // In the unit of the delay setting: with delay=100 and an open at 5000, the first file is held
    // until 5100.
    qint64 now = 0;
    std::unique_ptr<LocalJVLink> jv;
};

TEST_F(LocalJVLinkTest, OpenSelectsByOptionAndReadsInStampOrder)
{
    // se12 and ra12 share a key date, but se12's stamp is earlier, so it is read first although RA
    // sorts before SE.
    const FeedContent old{"RA", "20231228", "20240102090000", {"RA1228"}};
    const FeedContent jan5{"RA", "20240105", "20240106090000", {"RA0105a", "RA0105b"}};
    const FeedContent se12{"SE", "20240112", "20240113080000", {"SE0112"}};
    const FeedContent ra12{"RA", "20240112", "20240113090000", {"RA0112"}};
    for (const FeedContent& f : {old, jan5, se12, ra12})
        feed(QStringLiteral("RACE"), f);
    // A file not named as a feed file is never selected or counted.
    write(QStringLiteral("jvfeed/RACE/notes.txt"), "not a feed file\r\n");
    // Another data spec's folder does not feed RACE opens.
    feed(QStringLiteral("DIFN"), {"UM", "20240105", "20240106100000", {"UM1"}});

    // Option 4 compares the key's date with the date part of `from`; option 1 takes stamps
    // strictly after `from`. From 20240105000000 with option 4, old (key 20231228) is left out and
    // jan5 (key 20240105) is in.
    const struct {
        int option;
        const char* from;
        QList<FeedContent> want;
    } cases[] = {
        {4, "20240105000000", {jan5, se12, ra12}},
        {4, "20231228235959", {old, jan5, se12, ra12}}, // the date counts, not the time
        {1, "20240106090000", {se12, ra12}},            // strictly after the stamp
        {1, "20240101000000", {old, jan5, se12, ra12}},
        {4, "20240113000000", {}},
        {1, "20240113090000", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("option %1 from %2").arg(c.option).arg(c.from).toStdString());
        // Counts and last stamp start as junk so the checks prove the open writes them even when
        // it finds nothing.
        int readcount = -9, downloadcount = -9;
        QString last = QStringLiteral("x");
        const int rc = jv->JVOpen(QStringLiteral("RACE"), QString::fromLatin1(c.from), c.option, readcount,
                                  downloadcount, last);
        if (c.want.isEmpty()) {
            EXPECT_EQ(rc, TJVLink::NoData);
            EXPECT_EQ(readcount, 0);
            EXPECT_TRUE(last.isEmpty());
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(readcount, c.want.size());
            // With no delay configured nothing counts as downloaded.
            EXPECT_EQ(downloadcount, 0);
            // The last stamp is that of the last file in stamp order.
            EXPECT_EQ(last, c.want.last().stamp);
            EXPECT_EQ(readAll(), expectedEvents(c.want));
            // Status 0 here, matching the download count of 0.
            EXPECT_EQ(jv->JVStatus(), 0);
        }
        // Each case closes, since a second open on an open read would be refused.
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, ReadEndsEachFileWithItsNameAndStampThenEndsTheData)
{
    // A CP932-encoded record, decoded back by readAll, checks that non-ASCII bytes pass through
    // whole.
    const QByteArray kanji = cp932::encode(QStringLiteral("UMディープ"));
    const FeedContent a{"UM", "20240101", "20240102000000", {"UM1", kanji}};
    // An empty file has no records, so its switch follows the previous file's switch directly.
    const FeedContent empty{"UM", "20240102", "20240103000000", {}};
    const FeedContent c{"KS", "20240103", "20240104000000", {"KS1"}};
    for (const FeedContent& f : {a, empty, c})
        feed(QStringLiteral("DIFN"), f);

    int readcount = 0, downloadcount = 0;
    QString last;
    ASSERT_EQ(jv->JVOpen(QStringLiteral("DIFN"), QStringLiteral("19860101000000"), 4, readcount, downloadcount, last), 0);
    EXPECT_EQ(readAll(), (QStringList{QStringLiteral("UM1"), QStringLiteral("UMディープ"),
                                      QStringLiteral("-1 UM_20240101_20240102000000.txt 20240102000000"),
                                      QStringLiteral("-1 UM_20240102_20240103000000.txt 20240103000000"),
                                      QStringLiteral("KS1")}));
    // The end is reported again, without a switch for the last file.
    QByteArray buff;
    // Reading after the end answers 0 again and leaves the buffer empty.
    int size = 0;
    QString file;
    EXPECT_EQ(jv->JVRead(buff, size, file), 0);
    EXPECT_TRUE(buff.isEmpty());
    EXPECT_EQ(jv->JVClose(), 0);
}

TEST_F(LocalJVLinkTest, SkipPassesOverTheRestOfAFileWithoutASwitch)
{
    // Each record carries its stamp's day: mid(6, 2) of 20240102000000 is "02", giving HR02a and
    // HR02b.
    for (const char* stamp : {"20240102000000", "20240103000000", "20240104000000"})
        feed(QStringLiteral("RACE"), {"HR", "20240101", QString::fromLatin1(stamp), {"HR" + QByteArray(stamp).mid(6, 2) + "a",
                                                                                     "HR" + QByteArray(stamp).mid(6, 2) + "b"}});
    int readcount = 0, downloadcount = 0;
    QString last;
    ASSERT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);

    QByteArray buff;
    int size = 0;
    QString file;
    ASSERT_GT(jv->JVRead(buff, size, file), 0);
    EXPECT_EQ(buff, "HR02a\r\n");
    // The skip drops HR02b and the switch for the first file; the next read starts the second
    // file.
    EXPECT_EQ(jv->JVSkip(), 0);
    ASSERT_GT(jv->JVRead(buff, size, file), 0);
    EXPECT_EQ(buff, "HR03a\r\n");
    EXPECT_EQ(file, QStringLiteral("HR_20240101_20240103000000.txt"));
    EXPECT_EQ(jv->JVSkip(), 0);
    // The second file's rest is skipped too, so only the third file's records remain.
    EXPECT_EQ(readAll(), (QStringList{QStringLiteral("HR04a"), QStringLiteral("HR04b")}));

    // Skipping the last file ends the data.
    jv->JVClose();
    // Option 1 from 20240103000000 takes only the file stamped 20240104000000, so skipping it
    // leaves nothing to read.
    ASSERT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240103000000"), 1, readcount, downloadcount, last), 0);
    ASSERT_GT(jv->JVRead(buff, size, file), 0);
    jv->JVSkip();
    EXPECT_EQ(jv->JVRead(buff, size, file), 0);
    jv->JVClose();
}

TEST_F(LocalJVLinkTest, RecordsLeftInFileCountsWhatASkipPassesOver)
{
    // Each case writes one file, reads `read` records and expects `left` more. For the junk case,
    // after HR1 come a blank, a 0x1A, ten NULs and HR2: four records.
    const struct {
        const char* what;
        QByteArray bytes;
        int read; // records read before the query
        int left;
    } cases[] = {
        {"first of three", "HR1\r\nHR2\r\nHR3\r\n", 1, 2},
        {"last", "HR1\r\nHR2\r\nHR3\r\n", 3, 0},
        {"empty lines are no records", "HR1\r\n\r\nHR2\r\n\r\n\r\n", 1, 1},
        {"a lone LF stays in its record", "HR1\r\nHR2\nx\r\nHR3\r\n", 1, 2},
        {"junk lines are records", "HR1\r\n \r\n\x1a\r\n" + QByteArray(10, '\0') + "\r\nHR2\r\n", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is overwritten, so each open sees only this case's bytes.
        write(QStringLiteral("jvfeed/RACE/HR_20240101_20240102000000.txt"), c.bytes);
        ASSERT_TRUE(openFrom2024("RACE"));
        // Before the first read no file is current, so the count is 0.
        EXPECT_EQ(jv->recordsLeftInFile(), 0); // no file read yet
        QByteArray buff;
        for (int i = 0; i < c.read; ++i)
            ASSERT_GT(read(buff), 0);
        EXPECT_EQ(jv->recordsLeftInFile(), c.left);
        // The read goes on where it was.
        int more = 0;
        // Reading on must give exactly the counted records, so counting does not move the read
        // position.
        while (read(buff) > 0)
            ++more;
        EXPECT_EQ(more, c.left);
        EXPECT_EQ(jv->recordsLeftInFile(), 0);
        jv->JVClose();
    }
}

TEST_F(LocalJVLinkTest, RecordsLeftInFileReadsPastTheBlockBuffer)
{
    // A first record of 1025 bytes, then records of 1024: a CR LF is split at 1 MiB (the end of
    // the read buffer) and at 2 MiB (the end of the first block read past it).
    QByteArray bytes = "KS" + QByteArray(1021, '0') + "\r\n";
    // 1 + 2200 records make 1025 + 2200 × 1024 = 2,253,825 bytes, past 2 MiB.
    const int records = 1 + 2200;
    // "KS", a 1020-digit number and CR LF: 1024 bytes each.
    for (int i = 1; i < records; ++i)
        bytes += "KS" + QByteArray::number(i).rightJustified(1020, '0') + "\r\n";
    // Record k's CR sits at 1023 + 1024k; for k = 1023 that is 1048575, one byte before 1 MiB, and
    // for k = 2047 it is 2097151.
    ASSERT_EQ(bytes.mid((1 << 20) - 1, 2), "\r\n");
    ASSERT_EQ(bytes.mid((2 << 20) - 1, 2), "\r\n");
    write(QStringLiteral("jvfeed/DIFN/KS_20240101_20240102000000.txt"), bytes);
    ASSERT_TRUE(openFrom2024("DIFN"));
    QByteArray buff;
    ASSERT_EQ(read(buff), 1025);
    // Counting must go on past the first 1 MiB block and across both split line ends.
    EXPECT_EQ(jv->recordsLeftInFile(), records - 1);
    ASSERT_EQ(read(buff), 1024);
    // The second record is number 1 right-justified, so it starts with zeros and ends "01" then CR
    // LF.
    EXPECT_EQ(buff.left(12), "KS0000000000");
    EXPECT_TRUE(buff.endsWith("01\r\n"));
    int more = 0;
    while (read(buff) > 0)
        ++more;
    // Two records were already read, so records - 2 remain.
    EXPECT_EQ(more, records - 2);
    EXPECT_TRUE(buff.isEmpty());
    jv->JVClose();
}

TEST_F(LocalJVLinkTest, DownloadDelayHoldsEachFileBackAndStatusCountsFiles)
{
    // A delay holds files back from reads; reopen makes the new instance read it.
    write(QStringLiteral("jvlink.ini"), "[JVLINK]\r\ndelay=100\r\n");
    reopen();
    for (const char* stamp : {"20240102000000", "20240103000000", "20240104000000"})
        feed(QStringLiteral("SLOP"), {"HC", "20240101", QString::fromLatin1(stamp), {"HC" + QByteArray(stamp).mid(6, 2)}});

    // The clock is set before the open, so the hold is measured from 5000.
    now = 5000;
    int readcount = 0, downloadcount = 0;
    QString last;
    ASSERT_EQ(jv->JVOpen(QStringLiteral("SLOP"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
    EXPECT_EQ(readcount, 3);
    // With a delay, every selected file counts as downloaded: 3 of 3.
    EXPECT_EQ(downloadcount, 3);

    const struct {
        qint64 at;
        int status;
        QStringList events;
    } steps[] = {
        {5000, 0, {QStringLiteral("-3")}},
        {5099, 0, {QStringLiteral("-3")}},
        {5100, 1, {QStringLiteral("HC02"), QStringLiteral("-1 HC_20240101_20240102000000.txt 20240102000000"), QStringLiteral("-3")}},
        {5250, 2, {QStringLiteral("HC03"), QStringLiteral("-1 HC_20240101_20240103000000.txt 20240103000000"), QStringLiteral("-3")}},
        {5300, 3, {QStringLiteral("HC04")}},
        {9000, 3, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        now = s.at;
        EXPECT_EQ(jv->JVStatus(), s.status);
        EXPECT_EQ(readAll(), s.events);
    }
    jv->JVClose();
}

TEST_F(LocalJVLinkTest, OpenRefusesUnknownDataspecOptionOrTime)
{
    feed(QStringLiteral("BLOD"), {"HN", "20240101", "20240102000000", {"HN1"}});
    const struct {
        const char* dataspec;
        const char* from;
        int option;
        int want;
    } cases[] = {
        {"BLOD", "19860101000000", 4, 0}, // the older names serve the conversion
        {"HOYU", "19860101000000", 4, TJVLink::NoData},
        {"XXXX", "19860101000000", 4, LocalJVLink::BadDataSpec},
        {"0B30", "19860101000000", 4, LocalJVLink::BadDataSpec},
        {"race", "19860101000000", 4, LocalJVLink::BadDataSpec},
        {"BLOD", "1986010100000", 4, LocalJVLink::BadFromTime},
        {"BLOD", "", 1, LocalJVLink::BadFromTime},
        {"BLOD", "19860101000000", 2, LocalJVLink::BadOption},
        {"BLOD", "19860101000000", 0, LocalJVLink::BadOption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.dataspec, c.from).arg(c.option).toStdString());
        int readcount = -9, downloadcount = -9;
        QString last = QStringLiteral("x");
        EXPECT_EQ(jv->JVOpen(QString::fromLatin1(c.dataspec), QString::fromLatin1(c.from), c.option, readcount,
                             downloadcount, last),
                  c.want);
        if (c.want != 0) {
            EXPECT_EQ(readcount, 0);
            EXPECT_EQ(downloadcount, 0);
            EXPECT_TRUE(last.isEmpty());
            QByteArray buff;
            int size = 0;
            QString file;
            // A refused open leaves no read open, so a read answers NoReadOpen.
            EXPECT_EQ(jv->JVRead(buff, size, file), LocalJVLink::NoReadOpen); // a failed open opens nothing
        }
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, OpenOnAMissingFeedFolderIsAnErrorOfItsOwn)
{
    int readcount = 0, downloadcount = 0;
    QString last;
    // The feed folder is not made by the fixture, so the first open finds it missing.
    ASSERT_FALSE(QFileInfo::exists(jv->feedDir()));
    EXPECT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last),
              LocalJVLink::FeedUnavailable);
    EXPECT_EQ(jv->JVClose(), 0);
    // Once the top folder exists, a missing RACE subfolder is just no data.
    ASSERT_TRUE(QDir().mkpath(jv->feedDir()));
    EXPECT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last),
              TJVLink::NoData);
}

// What the program asks of the feed, through the interface: where it is, whether it is there, and
// the code an open answers while it is not.
TEST_F(LocalJVLinkTest, TellsThroughItsInterfaceWhereItsFeedIsAndWhetherItIsThere)
{
    // Outlives the loop, so the "elsewhere" cases point at a folder that stays.
    const TempDir elsewhere;
    const struct {
        const char* name;
        QByteArray ini;  // jvlink.ini; empty: none
        QString mkdir;   // a folder made, relative to the program folder; empty: none
        QString file;    // a plain file made, relative to the program folder; empty: none
        QString dir;     // the feed folder answered
        bool there;
    } cases[] = {
        {"missing", "", "", "", dir.file("jvfeed/"), false},
        {"there", "", "jvfeed/RACE", "", dir.file("jvfeed/"), true},
        {"a file in its place", "", "", "jvfeed", dir.file("jvfeed/"), false},
        {"elsewhere, there", "[JVLINK]\nfeed=" + elsewhere.path().toUtf8(), "", "", elsewhere.path(), true},
        {"elsewhere, missing", "[JVLINK]\nfeed=" + elsewhere.file("none").toUtf8(), "", "", elsewhere.file("none/"), false},
        {"relative, there", "[JVLINK]\nfeed=feeds\\one", "feeds/one", "", dir.file("feeds/one/"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The program folder is rebuilt each case so no earlier ini, folder or file carries over.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        if (!c.ini.isEmpty())
            write(QStringLiteral("jvlink.ini"), c.ini);
        if (!c.mkdir.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(dir.file(c.mkdir)));
        }
        if (!c.file.isEmpty())
            write(c.file, "x");
        reopen();
        // Calls go through a const TJVLink reference, so the interface's feed() is what gets
        // checked.
        const TJVLink& source = *jv;
        const TJVLink::Feed feed = source.feed();
        EXPECT_EQ(feed.dir, c.dir);
        EXPECT_EQ(feed.there, c.there);
        EXPECT_NE(feed.missingCode, 0);
        int readcount = 0, downloadcount = 0;
        QString last;
        EXPECT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last),
                  c.there ? TJVLink::NoData : feed.missingCode);
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, OneReadAtATimeAndNothingBeforeInit)
{
    feed(QStringLiteral("RACE"), {"RA", "20240101", "20240102000000", {"RA1"}});
    feed(QStringLiteral("0B12"), {"RA", "20240106", "20240106100000", {"RA1"}});
    write(QStringLiteral("jvfeed/video.txt"), "training 202401032019100001\n");
    int readcount = 0, downloadcount = 0;
    QString last;
    QByteArray buff;
    int size = 0;
    QString file;

    // A real-time open counts as an open read, so the opens below are refused while it lasts.
    ASSERT_EQ(jv->JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240106")), 0);
    EXPECT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last),
              LocalJVLink::ReadAlreadyOpen);
    EXPECT_EQ(jv->JVMVOpen(QStringLiteral("13"), QStringLiteral("2019100001")), LocalJVLink::ReadAlreadyOpen);
    // JVStatus answers only for JVOpen reads, so a real-time read gets NoReadOpen.
    EXPECT_EQ(jv->JVStatus(), LocalJVLink::NoReadOpen); // status belongs to JVOpen reads
    EXPECT_EQ(jv->JVMVRead(buff, size), LocalJVLink::NoReadOpen);
    EXPECT_EQ(jv->JVClose(), 0);
    // After the close no read is open; a second close still answers 0.
    EXPECT_EQ(jv->JVRead(buff, size, file), LocalJVLink::NoReadOpen);
    EXPECT_EQ(jv->JVClose(), 0);

    // Built without JVInit: opens and checks answer NotInitialised, while closing still answers 0.
    LocalJVLink fresh(dir.path());
    EXPECT_EQ(fresh.JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last),
              LocalJVLink::NotInitialised);
    EXPECT_EQ(fresh.JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240106")), LocalJVLink::NotInitialised);
    EXPECT_EQ(fresh.JVMVCheck(QStringLiteral("202401060511")), LocalJVLink::NotInitialised);
    EXPECT_EQ(fresh.JVClose(), 0);
}

TEST_F(LocalJVLinkTest, RealTimeFilesAreServedUpToTheClocksNow)
{
    const FeedContent morning{"O1", "202401060511", "20240106100000", {"O1-1000"}};
    const FeedContent later{"O1", "202401060511", "20240106101000", {"O1-1010"}};
    const FeedContent evening{"O1", "202401060512", "20240106180000", {"O1-1800"}};
    for (const FeedContent& f : {morning, later, evening})
        feed(QStringLiteral("0B30"), f);
    const struct {
        QTime now;
        const char* key;
        QList<FeedContent> files;
    } cases[] = {
        {QTime(9, 59, 59), "20240106", {}},
        {QTime(10, 0), "20240106", {morning}},
        {QTime(10, 9, 59), "202401060511", {morning}},
        {QTime(10, 10), "202401060511", {morning, later}},
        {QTime(23, 0), "20240106", {morning, later, evening}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString() + " " + c.key);
        // Real-time opens cut off at appclock's time, set by FixedNow for this iteration, not at
        // the fixture's clock.
        const appclock::FixedNow now(QDateTime(QDate(2024, 1, 6), c.now));
        const int rc = jv->JVRTOpen(QStringLiteral("0B30"), QString::fromLatin1(c.key));
        EXPECT_EQ(rc, c.files.isEmpty() ? TJVLink::NoData : 0);
        if (rc == 0) {
            EXPECT_EQ(readAll(), expectedEvents(c.files));
        }
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, RealTimeOpenByDayOrRaceKey)
{
    const FeedContent o1{"O1", "202401060511", "20240106101000", {"O1-0511"}};
    const FeedContent o2{"O2", "202401060511", "20240106100500", {"O2-0511"}};
    const FeedContent o1r12{"O1", "202401060512", "20240106102000", {"O1-0512"}};
    const FeedContent o1next{"O1", "202401070511", "20240107100000", {"O1-0107"}};
    for (const FeedContent& f : {o1, o2, o1r12, o1next})
        feed(QStringLiteral("0B30"), f);
    const FeedContent day{"RA", "20240106", "20240106150000", {"RA-day"}};
    feed(QStringLiteral("0B12"), day);

    const struct {
        const char* dataspec;
        const char* key;
        int want;
        QList<FeedContent> files;
    } cases[] = {
        {"0B30", "202401060511", 0, {o2, o1}},
        {"0B30", "20240106", 0, {o2, o1, o1r12}},
        {"0B30", "202401060501", TJVLink::NoData, {}},
        {"0B12", "20240106", 0, {day}},
        {"0B12", "202401060511", TJVLink::NoData, {}}, // a day file is not one race's data
        {"0B30", "2024010605", LocalJVLink::BadKey, {}},
        {"0B30", "2024x1060511", LocalJVLink::BadKey, {}},
        {"0B30", "20240106/../", LocalJVLink::BadKey, {}},
        {"0B99", "20240106", LocalJVLink::BadDataSpec, {}},
        {"RACE", "20240106", LocalJVLink::BadDataSpec, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.dataspec, c.key).toStdString());
        EXPECT_EQ(jv->JVRTOpen(QString::fromLatin1(c.dataspec), QString::fromLatin1(c.key)), c.want);
        if (c.want == 0) {
            EXPECT_EQ(readAll(), expectedEvents(c.files));
        }
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, DamagedFilesAreReportedByName)
{
    feed(QStringLiteral("RACE"), {"RA", "20240101", "20240102000000", {"RA1"}});
    // No CR LF at the end marks the last line torn, so the file is damaged.
    write(QStringLiteral("jvfeed/RACE/RA_20240101_20240103000000.txt"), "RA2\r\nRA3"); // torn last line
    const QString gone = feed(QStringLiteral("DIFN"), {"UM", "20240101", "20240102000000", {"UM1"}});
    int readcount = 0, downloadcount = 0;
    QString last;

    ASSERT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
    EXPECT_EQ(readAll(), (QStringList{QStringLiteral("RA1"), QStringLiteral("-1 RA_20240101_20240102000000.txt 20240102000000"),
                                      QString::number(TJVLink::FileDataError)}));
    QByteArray buff;
    int size = 0;
    QString file;
    // The error repeats and names the damaged file.
    EXPECT_EQ(jv->JVRead(buff, size, file), TJVLink::FileDataError);
    EXPECT_EQ(file, QStringLiteral("RA_20240101_20240103000000.txt"));
    // The feed is the service's side: deleting a damaged file leaves the feed as it is.
    EXPECT_EQ(jv->JVFiledelete(file), 0);
    // JVFiledelete answers 0, yet the feed file stays on disk.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("jvfeed/RACE/") + file)));
    jv->JVClose();

    ASSERT_EQ(jv->JVOpen(QStringLiteral("DIFN"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
    // The file is removed after the open selected it, so the read fails with a size error naming
    // it.
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("jvfeed/DIFN/") + gone)));
    EXPECT_EQ(jv->JVRead(buff, size, file), TJVLink::FileSizeError);
    EXPECT_EQ(file, gone);
    jv->JVClose();
}

TEST_F(LocalJVLinkTest, LineLongerThanAnyRecordMakesTheFileDamaged)
{
    const QString path = dir.file(QStringLiteral("jvfeed/RACE/RA_20240101_20240102000000.txt"));
    const qsizetype max = LocalJVLink::MaxRecordBytes;
    // "O6", bytes - 4 filler and CR LF make exactly `bytes` bytes, so line(max) is a record of
    // MaxRecordBytes with its line end.
    auto line = [](qsizetype bytes) { return "O6" + QByteArray(bytes - 4, 'x') + "\r\n"; };
    const struct {
        const char* name;
        QByteArray bytes; // empty: a link to a file that never ends
        QList<int> reads; // what JVRead answers, call by call: record sizes and codes
    } cases[] = {
        {"the longest record", "RA1\r\n" + line(max), {5, int(max), 0}},
        {"a byte longer", "RA1\r\n" + line(max + 1) + "RA2\r\n", {5, TJVLink::FileDataError, TJVLink::FileDataError}},
        {"never ends", {}, {TJVLink::FileDataError, TJVLink::FileDataError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        // A link to /dev/zero gives a line with no end; the read must fail it, not read forever.
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            write(QStringLiteral("jvfeed/RACE/RA_20240101_20240102000000.txt"), c.bytes);
        int readcount = 0, downloadcount = 0;
        QString last;
        ASSERT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
        QList<int> reads;
        while (reads.size() < c.reads.size()) {
            QByteArray buff;
            int size = 0;
            QString file;
            reads.append(jv->JVRead(buff, size, file));
            // Each answer, record or error, names the file it came from.
            EXPECT_EQ(file, QStringLiteral("RA_20240101_20240102000000.txt"));
        }
        EXPECT_EQ(reads, c.reads);
        jv->JVClose();
    }
}

TEST_F(LocalJVLinkTest, FeedFileNamesAreMatchedWhole)
{
    const QString name = feed(QStringLiteral("RACE"), {"RA", "20240101", "20240102000000", {"RA1"}});
    // A trailing newline, a prefix or an added suffix each keep a name from matching.
    for (const QString& odd : {name + u'\n', u'x' + name, name + QStringLiteral(".bak")})
        write(QStringLiteral("jvfeed/RACE/") + odd, "RA2\r\n");
    int readcount = 0, downloadcount = 0;
    QString last;
    ASSERT_EQ(jv->JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last), 0);
    // Only the one properly named file is counted.
    EXPECT_EQ(readcount, 1);
    EXPECT_EQ(readAll(), QStringList{QStringLiteral("RA1")});
}

// Only whole names of files are served, in stamp order and a tie in the order of the names,
// whichever open selects them; every odd entry is named so that its key and stamp would be taken.
TEST_F(LocalJVLinkTest, OpensServeWholeNamesOfFilesInStampThenNameOrder)
{
    const QString g = QStringLiteral("RA_20231231_20240106085959.txt");
    const QString e = QStringLiteral("O1_202401050511_20240106080000.txt");
    // One stamp: the names decide, and a race key's name comes before its day's ("0" < "_").
    const QString c = QStringLiteral("RA_20240104_20240106090000.txt");
    const QString d = QStringLiteral("RA_202401050511_20240106090000.txt");
    const QString a = QStringLiteral("RA_20240105_20240106090000.txt");
    const QString b = QStringLiteral("SE_20240105_20240106090000.txt");
    const QString f = QStringLiteral("H1_20240106_20240106100000.txt"); // a link to a file
    // Each odd name breaks one part of the pattern: case, extension, a letter in key or stamp, a
    // separator, or a type field.
    const QStringList odd = {
        QStringLiteral("ra_20240105_20240106090000.txt"), QStringLiteral("RA_20240105_20240106090000.TXT"),
        QStringLiteral("RA_2024010a_20240106090000.txt"), QStringLiteral("RA_20240105051a_20240106090000.txt"),
        QStringLiteral("RA-20240105_20240106090000.txt"), QStringLiteral("RA_20240105_2024010609000a.txt"),
        QStringLiteral("RA_20240105_20240106090000_txt"), QStringLiteral("R__20240105_20240106090000.txt"),
    };
    // Named like feed files but a folder, a link to a folder, a broken link and a pipe; none is
    // served.
    const QString folderName = QStringLiteral("RA_20240105_20240106095000.txt");
    const QString folderLink = QStringLiteral("RA_20240105_20240106095500.txt");
    const QString brokenLink = QStringLiteral("RA_20240105_20240106095900.txt");
    const QString pipe = QStringLiteral("RA_20240105_20240106095930.txt");
    // Both data spec folders get the same entries, so JVOpen and JVRTOpen are tested against alike
    // folders.
    for (const char* dataspec : {"RACE", "0B30"}) {
        const QString folder = QStringLiteral("jvfeed/") + QLatin1String(dataspec) + u'/';
        // Each file's one record is its name.
        for (const QString& n : QStringList{g, e, c, d, a, b} + odd)
            write(folder + n, n.toLatin1() + "\r\n");
        write(folder + QStringLiteral("target/linked.dat"), f.toLatin1() + "\r\n");
        ASSERT_TRUE(QFile::link(dir.file(folder + QStringLiteral("target/linked.dat")), dir.file(folder + f)));
        ASSERT_TRUE(QDir().mkpath(dir.file(folder + folderName)));
        ASSERT_TRUE(QFile::link(dir.file(folder + QStringLiteral("target")), dir.file(folder + folderLink)));
        ASSERT_TRUE(QFile::link(dir.file(folder + QStringLiteral("nowhere")), dir.file(folder + brokenLink)));
    }
    // A pipe served would make the read wait: only JVOpen, whose count comes first, meets it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(QStringLiteral("jvfeed/RACE/") + pipe)).constData(), 0600), 0);

    const struct {
        const char* what;
        int option;      // 1 or 4: JVOpen of RACE from `from`; 0: JVRTOpen of 0B30 for `from` at `now`
        const char* from;
        QTime now;
        QStringList want;
    } cases[] = {
        {"option 4 by the key's date", 4, "20240105000000", {}, {e, d, a, b, f}},
        {"option 4 from the oldest", 4, "20231231235959", {}, {e, g, c, d, a, b, f}},
        {"option 1 after the stamp", 1, "20240106085959", {}, {c, d, a, b, f}},
        {"a day's real time", 0, "20240105", QTime(23, 0), {e, d, a, b}},
        {"a race's real time", 0, "202401050511", QTime(9, 0), {e, d}},
        {"a race's real time before its last", 0, "202401050511", QTime(8, 59, 59), {e}},
        {"a linked file's day", 0, "20240106", QTime(10, 0), {f}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const appclock::FixedNow now(QDateTime(QDate(2024, 1, 6), t.now));
        int readcount = 0, downloadcount = 0;
        QString last;
        const int rc = t.option ? jv->JVOpen(QStringLiteral("RACE"), QString::fromLatin1(t.from), t.option, readcount,
                                             downloadcount, last)
                                : jv->JVRTOpen(QStringLiteral("0B30"), QString::fromLatin1(t.from));
        ASSERT_EQ(rc, 0);
        if (t.option) {
            // Checked before readAll, since reading would block on the pipe if it were served.
            ASSERT_EQ(readcount, t.want.size()); // before a read that would wait on the pipe
            // A name ends in a 14-digit stamp and ".txt", so 18 characters from the end starts the
            // stamp; for f this gives 20240106100000.
            EXPECT_EQ(last, t.want.last().mid(t.want.last().size() - 18, 14));
        }
        QStringList records = readAll();
        // Switches are dropped, leaving each file's one record, which is its name, in serving
        // order.
        records.removeIf([](const QString& r) { return r.startsWith(QStringLiteral("-1 ")); });
        EXPECT_EQ(records, t.want);
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, VideoCallsAnswerFromThePublishedList)
{
    // Lines hold a type word and a key; LF and CR LF endings and a doubled space are all in the
    // list.
    write(QStringLiteral("jvfeed/video.txt"),
          "race 202401060511\r\n"
          "paddock 202401060511\r\n"
          "race  202401060512\r\n"
          "\r\n"
          "training 202401042019100002\n"
          "training 202401032019100001\n"
          "training 202312292019100001\n"
          "training 202401072019100001\n");

    const struct {
        const char* call;
        const char* type;
        const char* key;
        int want;
    } cases[] = {
        {"check", "", "202401060511", 1},
        {"check", "", "202401060512", 1},
        {"check", "", "202401060501", 0},
        {"check", "01", "202401060511", 1},
        {"check", "01", "202401060512", 0},
        {"check", "11", "202401032019100001", 1},
        {"check", "02", "202401060511", LocalJVLink::BadMovieType},
        {"play", "", "202401060511", LocalJVLink::NoVideoPlayer},
        {"play", "", "202401060501", TJVLink::NoData},
        {"play", "01", "202401060511", LocalJVLink::NoVideoPlayer},
        {"play", "01", "202401060512", TJVLink::NoData},
        {"play", "11", "202401032019100001", LocalJVLink::NoVideoPlayer},
        {"play", "11", "202401052019100001", TJVLink::NoData},
        {"play", "13", "2019100001", LocalJVLink::BadMovieType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.call, c.type, c.key).toStdString());
        const QString type = QString::fromLatin1(c.type), key = QString::fromLatin1(c.key);
        const bool check = QByteArray(c.call) == "check";
        const int got = type.isEmpty() ? (check ? jv->JVMVCheck(key) : jv->JVMVPlay(key))
                                       : (check ? jv->JVMVCheckWithType(type, key) : jv->JVMVPlayWithType(type, key));
        EXPECT_EQ(got, c.want);
    }

    const struct {
        const char* type;
        const char* key;
        int want;
        QByteArrayList entries;
    } lists[] = {
        {"11", "20240106", 0, {"202401032019100001", "202401042019100002"}}, // the week up to that day
        {"11", "20240105", 0, {"202401032019100001", "202401042019100002"}},
        {"11", "20240107", 0, {"202401032019100001", "202401042019100002", "202401072019100001"}},
        {"13", "2019100001", 0, {"202312292019100001", "202401032019100001", "202401072019100001"}},
        {"13", "2019999999", TJVLink::NoData, {}},
        {"11", "20231201", TJVLink::NoData, {}},
        {"11", "2024013", LocalJVLink::BadKey, {}},
        {"11", "20240230", LocalJVLink::BadKey, {}},
        {"12", "20240106", LocalJVLink::BadMovieType, {}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(QStringLiteral("list %1 %2").arg(l.type, l.key).toStdString());
        ASSERT_EQ(jv->JVMVOpen(QString::fromLatin1(l.type), QString::fromLatin1(l.key)), l.want);
        QByteArrayList got;
        QByteArray buff;
        int size = 19;
        // Each entry is read without its line end, and the answer equals its length.
        for (int rc; l.want == 0 && (rc = jv->JVMVRead(buff, size)) > 0;) {
            EXPECT_EQ(rc, buff.size());
            got.append(buff);
        }
        EXPECT_EQ(got, l.entries);
        EXPECT_EQ(jv->JVClose(), 0);
    }
}

TEST_F(LocalJVLinkTest, CourseFileGivesPictureAndExplanation)
{
    write(QStringLiteral("jvfeed/COURSE/05160011.gif"), "GIF89a");
    write(QStringLiteral("jvfeed/COURSE/05160011.txt"), cp932::encode(QStringLiteral("東京芝1600m\r\n")));
    write(QStringLiteral("jvfeed/COURSE/06120023.png"), "PNG");

    const struct {
        const char* key;
        int want;
        QString path;
        QString explanation;
    } cases[] = {
        {"2024010605160011", 0, dir.file(QStringLiteral("jvfeed/COURSE/05160011.gif")), QStringLiteral("東京芝1600m")},
        {"2024010606120023", 0, dir.file(QStringLiteral("jvfeed/COURSE/06120023.png")), QString()},
        {"2024010605240011", TJVLink::NoData, {}, {}},
        {"20240106051600", LocalJVLink::BadKey, {}, {}},
        {"2024010605*6001?", LocalJVLink::BadKey, {}, {}},
        {"20240106../05160", LocalJVLink::BadKey, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QString path = QStringLiteral("x"), explanation = QStringLiteral("x");
        EXPECT_EQ(jv->JVCourseFile(QString::fromLatin1(c.key), path, explanation), c.want);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(explanation, c.explanation);
    }
}

TEST_F(LocalJVLinkTest, FukuFileCopiesThePictureOfADescription)
{
    const QString silks = QStringLiteral("青，赤一本輪，赤袖");
    write(QStringLiteral("jvfeed/FUKU/fuku.txt"),
          "FK001.bmp\t" + cp932::encode(silks) + "\r\n../video.txt\t" + cp932::encode(QStringLiteral("外")) + "\r\n");
    write(QStringLiteral("jvfeed/video.txt"), "not a picture");
    write(QStringLiteral("jvfeed/FUKU/FK001.bmp"), "BM-silks");
    // The placeholder copied when no description matches.
    write(QStringLiteral("jvfeed/FUKU/placeholder.bmp"), "BM-none");
    QDir().mkpath(dir.file(QStringLiteral("FK")));

    const struct {
        QString pattern;
        int want;
        QByteArray written;
    } cases[] = {
        {silks, 0, "BM-silks"},
        {QStringLiteral(" ") + silks + QStringLiteral("　"), 0, "BM-silks"},
        {QStringLiteral("緑"), TJVLink::NoData, "BM-none"},
        {QString(), TJVLink::NoData, "BM-none"},
        {QStringLiteral("外"), TJVLink::NoData, "BM-none"}, // only files of the picture folder
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        // Each case writes a new target, FK1.bmp upward, so an earlier copy cannot satisfy a later
        // check.
        const QString target = dir.file(QStringLiteral("FK/FK%1.bmp").arg(++n));
        EXPECT_EQ(jv->JVFukuFile(c.pattern, target), c.want);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.written);
    }

    // A picture, and the placeholder of a description without one, that cannot be written.
    for (const QString& pattern : {silks, QStringLiteral("緑")})
        EXPECT_EQ(jv->JVFukuFile(pattern, dir.file(QStringLiteral("nofolder/FK.bmp"))), LocalJVLink::FileWriteFailed)
            << pattern.toStdString();
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("jvfeed/FUKU/placeholder.bmp"))));
    // With no placeholder, nothing is written and the answer is NoData.
    EXPECT_EQ(jv->JVFukuFile(QStringLiteral("緑"), dir.file(QStringLiteral("FK/FK9.bmp"))), TJVLink::NoData);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("FK/FK9.bmp"))));
}

TEST_F(LocalJVLinkTest, SettingsComeFromJvlinkIni)
{
    const struct {
        QByteArray ini;
        QString feedDir; // relative to the program folder unless it starts with "/"
        QString version;
        int delay;
    } cases[] = {
        {"", QStringLiteral("jvfeed/"), QStringLiteral("0490"), 0},
        {"[JVLINK]\r\nfeed=other\\feed\r\nversion=0500\r\ndelay=abc\r\n", QStringLiteral("other/feed/"),
         QStringLiteral("0500"), 0},
        {"[jvlink]\nFEED = /srv/feed \nDelay=250\n", QStringLiteral("/srv/feed/"), QStringLiteral("0490"), 250},
        {"[OTHER]\r\nfeed=x\r\n[JVLINK]\r\ndelay=-5\r\nversion=\r\n", QStringLiteral("jvfeed/"), QStringLiteral("0490"), 0},
        {"\xEF\xBB\xBF[JVLINK]\r\nfeed=競馬〜/データ\r\n", QStringLiteral("競馬〜/データ/"), QStringLiteral("0490"), 0},
        {cp932::encode(QStringLiteral("[JVLINK]\r\nfeed=競馬/データ\r\n")), QStringLiteral("競馬/データ/"),
         QStringLiteral("0490"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        QFile::remove(dir.file(QStringLiteral("jvlink.ini")));
        if (!c.ini.isEmpty())
            write(QStringLiteral("jvlink.ini"), c.ini);
        reopen();
        EXPECT_EQ(jv->feedDir(), c.feedDir.startsWith(u'/') ? c.feedDir : dir.path() + c.feedDir);
        EXPECT_EQ(jv->m_JVLinkVersion(), c.version);
        EXPECT_EQ(jv->settings().delayMs, c.delay);
    }
}

// Changes the settings yet cancels, so the checks show a cancelled edit changes nothing.
bool cancelEdit(LocalJVLinkSettings& s, const QString&)
{
    s.version = QStringLiteral("9999");
    return false;
}

// Accepts new feed, version and delay, which must be saved and put in force.
bool acceptEdit(LocalJVLinkSettings& s, const QString&)
{
    s.feed = QStringLiteral("feed2/");
    s.version = QStringLiteral("0510");
    s.delayMs = 40;
    return true;
}

TEST_F(LocalJVLinkTest, SetUIPropertiesSavesWhatTheDialogAccepts)
{
    const QString ini = dir.file(QStringLiteral("jvlink.ini"));
    // With no editor set there is no dialog to show.
    EXPECT_EQ(jv->JVSetUIProperties(), LocalJVLink::NoSettingsDialog);

    LocalJVLink::setSettingsEditor(&cancelEdit);
    EXPECT_EQ(jv->JVSetUIProperties(), 0);
    // A cancel writes no settings file.
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(jv->m_JVLinkVersion(), QStringLiteral("0490"));

    LocalJVLink::setSettingsEditor(&acceptEdit);
    EXPECT_EQ(jv->JVSetUIProperties(), 0);
    EXPECT_EQ(jv->m_JVLinkVersion(), QStringLiteral("0510"));
    EXPECT_EQ(jv->feedDir(), dir.path() + QStringLiteral("feed2/"));
    // loadSettings reads back the saved file, which must equal the settings in force.
    const LocalJVLinkSettings saved = LocalJVLink::loadSettings(ini);
    EXPECT_EQ(saved, jv->settings());
}

// A settings save the disk refuses says why, naming the file, and the settings in force are those
// the file holds afterwards: the old ones where it stayed, the new ones where only the folder's
// sync after the rename failed.
TEST_F(LocalJVLinkTest, RefusedSettingsSaveSaysWhyAndFollowsTheFile)
{
    const QString ini = dir.file(QStringLiteral("jvlink.ini"));
    LocalJVLink::setSettingsEditor(&acceptEdit);
    const struct {
        const char* name;
        SyncFails::What sync;
        int err;
        QString reason;
        QString feedInForce;
    } cases[] = {
        {"the file's sync", SyncFails::What::Files, ENOSPC, sysReason(ENOSPC), QStringLiteral("feed1/")},
        {"the folder's sync", SyncFails::What::Folders, EIO, folderSyncReason(EIO), QStringLiteral("feed2/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("jvlink.ini"), "[JVLINK]\r\nfeed=feed1/\r\nversion=0490\r\n");
        reopen();
        {
            // The disk refuses the file's or the folder's sync with this error while `fails`
            // lives, so the save fails inside this scope only.
            const SyncFails fails(dir.path(), c.err, c.sync);
            EXPECT_EQ(jv->JVSetUIProperties(), LocalJVLink::FileWriteFailed);
        }
        // The message is the file's path, CR LF, then the reason for the error.
        EXPECT_EQ(jv->settingsError(), ini + QStringLiteral("\r\n") + c.reason) << jv->settingsError().toStdString();
        EXPECT_EQ(jv->settings(), LocalJVLink::loadSettings(ini));
        // A file sync failure keeps feed1/; a folder sync failure after the rename leaves feed2/
        // on disk and in force.
        EXPECT_EQ(jv->feedDir(), dir.path() + c.feedInForce);
    }
    // A settings file that cannot be read after a refused save tells nothing: the settings in
    // force stay.
    const LocalJVLinkSettings before = jv->settings();
    ASSERT_TRUE(QFile::remove(ini));
    // A folder where the ini was makes the save fail and the reload fail too.
    ASSERT_TRUE(QDir().mkdir(ini));
    EXPECT_EQ(jv->JVSetUIProperties(), LocalJVLink::FileWriteFailed);
    EXPECT_EQ(jv->settings(), before);
    ASSERT_TRUE(QDir().rmdir(ini));
    // The next save that goes through says nothing.
    EXPECT_EQ(jv->JVSetUIProperties(), 0);
    EXPECT_TRUE(jv->settingsError().isEmpty());
}

TEST_F(LocalJVLinkTest, WritesThatFailLeaveTheOldFiles)
{
    const QString ini = dir.file(QStringLiteral("jvlink.ini"));
    const QString target = dir.file(QStringLiteral("FK1.bmp"));
    write(QStringLiteral("jvlink.ini"), "[JVLINK]\r\nversion=0490\r\n");
    write(QStringLiteral("FK1.bmp"), "BM-old");
    write(QStringLiteral("jvfeed/FUKU/fuku.txt"), "FK001.bmp\t" + cp932::encode(QStringLiteral("青")) + "\r\n");
    write(QStringLiteral("jvfeed/FUKU/FK001.bmp"), "BM" + QByteArray(400, 's'));
    LocalJVLink::setSettingsEditor(&acceptEdit);
    {
        // Files written in this scope cannot grow past 20 bytes, so both settings and the 402-byte
        // picture fail.
        const FileSizeLimit limit(20);
        EXPECT_EQ(jv->JVSetUIProperties(), LocalJVLink::FileWriteFailed);
        EXPECT_EQ(jv->JVFukuFile(QStringLiteral("青"), target), LocalJVLink::FileWriteFailed);
        // A picture drawn where no file was leaves none, not its first bytes.
        EXPECT_EQ(jv->JVFukuFile(QStringLiteral("青"), dir.file(QStringLiteral("FK2.bmp"))), LocalJVLink::FileWriteFailed);
    }
    // Hidden entries are listed too, so no partial FK2.bmp or hidden FK-named file is left beside
    // FK1.bmp.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("FK*")}, QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("FK1.bmp")});
    EXPECT_EQ(jv->m_JVLinkVersion(), QStringLiteral("0490")); // the settings in force stay
    QFile f(ini), t(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
    // The settings file keeps its old bytes exactly.
    EXPECT_EQ(f.readAll(), "[JVLINK]\r\nversion=0490\r\n");
    EXPECT_EQ(t.readAll(), "BM-old");
}

} // namespace
