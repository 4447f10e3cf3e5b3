// The read-through cache of a rating run: the lookups find what they find without it, reading
// their lines in place, nothing is read again, a nested guard does nothing, and the held bytes
// stay under the cap.
#include "platform/sysreason.h"
#include "store/glb_dclr.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "support/store_fixture.h"
#include "support/sync_fails.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

class RunCacheTest : public StoreTest {
protected:
    // Runner lines of a day at 東京, written by hand: race 1 with two horses, race 2 with one of
    // them again (a second line of one key) and a torn last line.
    void SetUp() override
    {
        StoreTest::SetUp();
        QByteArray bytes;
        int umaban = 0;
        for (const char* raceAndHorse : {"012021100001", "012021100002", "022021100001", "022021100003"}) {
            RecordBuilder b(SE_Layout());
            const QByteArray v(raceAndHorse);
            b.set("DataKubun", "7").set("Year", "2024").set("MonthDay", "0505").set("JyoCD", "05")
                .set("RaceNum", v.left(2)).set("KettoNum", v.mid(2)).set("Umaban", QByteArray::number(++umaban).rightJustified(2, '0'));
            bytes += b.bytes().mid(2);
        }
        bytes.chop(300); // torn: the last line lost its end
        runnerFile = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"));
        QDir().mkpath(QFileInfo(runnerFile).path());
        writeBytes(runnerFile, bytes);

        RecordBuilder ra(RA_Layout());
        ra.set("DataKubun", "7").set("MakeDate", "20240501").set("Year", "2024").set("MonthDay", "0505")
            .set("JyoCD", "05").set("Kaiji", "02").set("Nichiji", "06").set("RaceNum", "11");
        ASSERT_TRUE(Set_RA_Rec(ra.bytes(), int(ra.bytes().size()), gRARec));
        RGaiyoADD(QStringLiteral("05"));
    }

    struct Lookups {
        QList<QByteArray> found;
        QByteArray walked;
        bool operator==(const Lookups&) const = default;
    };

    // Every kind of lookup the cache serves, hits and misses, and a walk over the runner file.
    Lookups lookAll() const
    {
        const QString y = QStringLiteral("2024"), md = QStringLiteral("0505"), jyo = QStringLiteral("05");
        Lookups l;
        for (const char* horse : {"2021100001", "2021100002", "2021100003", "2021100009"})
            l.found << Fnd_SE_RecByDayKetto(y, md, jyo, QLatin1String(horse));
        l.found << Fnd_SE_Rec(y, md, jyo, QStringLiteral("02"), QStringLiteral("2021100001"))
                << Fnd_SE_RecByUmaban(y, md, jyo, QStringLiteral("01"), QStringLiteral("02"))
                << Fnd_RA_Rec(y, md, jyo, QStringLiteral("11")) << Fnd_RA_Rec(y, md, jyo, QStringLiteral("12"))
                << Fnd_CK_Rec(y, md, jyo, QStringLiteral("11"), QStringLiteral("2021100001"))
                << Fnd_SE_RecByDayKetto(y, QStringLiteral("0506"), jyo, QStringLiteral("2021100001"))
                << Fnd_SE_RecByDayKetto(y, QStringLiteral("05/6"), jyo, QStringLiteral("2021100001"));
        const RunFileBytes walk(runnerFile);
        l.walked = QByteArray(walk.data(), walk.size());
        l.found << QByteArray::number(Count_SE_All(y, md, jyo, QStringLiteral("02")));
        // Every line of a key in file order: the horse's lines stand apart, the torn one last.
        for (const char* horse : {"2021100001", "2021100003", "2021100009"}) {
            QByteArray lines;
            forEachRunLine(runnerFile, SE_Layout().lineLen(), fieldsOf(SE_Layout(), {"KettoNum"}), horse,
                           [&](const char* p, qsizetype n) {
                               lines += QByteArray(p, n) + '|';
                               return true;
                           });
            l.found << lines;
        }
        return l;
    }

    QString runnerFile;
};

// A disk or share that stops answering while a run reads lines in place is told as the data folder
// gone or disconnected, naming it, with the way back, not as one file's reason; a folder the
// program does not hold keeps the file's reason.
TEST_F(RunCacheTest, AReadCutOffNamesTheDataFolder)
{
    const QString y = QStringLiteral("2024"), md = QStringLiteral("0505"), jyo = QStringLiteral("05");
    const struct {
        const char* what;
        int err;
        bool anchored;
    } cases[] = {
        {"a disk that stopped", EIO, true},
        {"a share disconnected", ENOTCONN, true},
        {"a disk that stopped, the folder not held", EIO, false},
    };
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeprogress::anchor(c.anchored ? gDataDir : QString());
        StoreRunCache cache;
        // The file indexed and kept open: the next line is read at its place.
        ASSERT_FALSE(Fnd_SE_RecByDayKetto(y, md, jyo, QStringLiteral("2021100001")).isEmpty());
        QString path, message;
        {
            const ReadsFail reads(QFileInfo(gDataDir).canonicalFilePath(), c.err);
            try {
                Fnd_SE_RecByDayKetto(y, md, jyo, QStringLiteral("2021100002"));
            } catch (const StoreError& e) {
                path = e.path();
                message = e.message();
            }
            EXPECT_GT(reads.refused(), 0);
        }
        if (c.anchored) {
            EXPECT_EQ(path, gDataDir);
            EXPECT_TRUE(message.contains(QStringLiteral("データフォルダが見つからないか、接続が切れています"))
                        && message.contains(QStringLiteral("ディスクや共有フォルダを接続してから")))
                << qPrintable(message);
        } else {
            EXPECT_EQ(path, runnerFile);
            EXPECT_EQ(message, QStringLiteral("読み込めません（%1）").arg(sysReason(c.err)));
        }
    }
}

TEST_F(RunCacheTest, FindsWhatTheFilesHoldAndReadsNothingAgain)
{
    const Lookups plain = lookAll();
    ASSERT_EQ(plain.found[0].left(2), "7 "); // the first line of the horse, race 1
    ASSERT_EQ(Get_SE_FieldA(plain.found[0], QStringLiteral("RaceNum")), "01");
    ASSERT_EQ(plain.found[2].size(), 566 - 300); // the torn line, as far as it goes
    ASSERT_FALSE(plain.found[5].isEmpty());
    ASSERT_TRUE(plain.found[3].isEmpty());
    ASSERT_FALSE(plain.found[6].isEmpty());
    ASSERT_EQ(plain.found[12], plain.found[0] + '|' + plain.found[4] + '|');
    ASSERT_EQ(plain.found[13], plain.found[2] + '|');
    ASSERT_TRUE(plain.found[14].isEmpty());

    StoreRunCache cache;
    EXPECT_EQ(lookAll(), plain);
    const qint64 read = cache.filesRead();
    EXPECT_EQ(lookAll(), plain);
    EXPECT_EQ(cache.filesRead(), read);
    // The lookups read their lines in place: the runner file, which the walk read, alone is held.
    EXPECT_EQ(cache.bytesHeld(), QFileInfo(runnerFile).size());

    // A guard inside another does nothing; the outer one keeps serving.
    {
        StoreRunCache inner;
        EXPECT_EQ(lookAll(), plain);
        EXPECT_EQ(inner.filesRead(), 0);
    }
    EXPECT_EQ(lookAll(), plain);
    EXPECT_EQ(cache.filesRead(), read);
}

// Lines read in place (a horse's line of a day, a race's lines) leave no file held whole and are
// what the files hold. Another program's change of a file under an open guard: a
// line that no longer holds its key where it was is not given, the file is indexed anew; a file
// replaced is read as the guard found it, as a file held whole would be. A kept cache opened
// again keeps the lines it reads, so that a change under its guard shows none; the next guard of
// a kept cache finds what the files hold.
TEST_F(RunCacheTest, LinesReadInPlaceAreTheLinesTheFilesHold)
{
    const int lineLen = SE_Layout().lineLen();
    const QString y = QStringLiteral("2024"), md = QStringLiteral("0505"), jyo = QStringLiteral("05");
    const KeyFields race = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    const auto inPlace = [&] {
        QList<QByteArray> found;
        for (const char* horse : {"2021100001", "2021100002", "2021100003", "2021100009"})
            found << Fnd_SE_RecByDayKetto(y, md, jyo, QLatin1String(horse));
        for (const char* r : {"01", "02", "03"}) {
            QByteArray lines;
            forEachRunLine(runnerFile, lineLen, race, joinKey({y, md, jyo, QLatin1String(r)}),
                           [&](const char* p, qsizetype n) {
                               lines += QByteArray(p, n) + '|';
                               return true;
                           });
            found << lines;
        }
        return found;
    };
    const QByteArray original = fileBytes(runnerFile);
    const auto line = [&](int i) { return original.mid(i * lineLen, lineLen); };
    const QList<QByteArray> plain = inPlace();
    ASSERT_EQ(plain[0], line(0).chopped(2));
    ASSERT_EQ(plain[2], line(3)); // the torn line, as far as it goes
    ASSERT_TRUE(plain[3].isEmpty());
    ASSERT_EQ(plain[4], line(0).chopped(2) + '|' + line(1).chopped(2) + '|');
    ASSERT_TRUE(plain[6].isEmpty());
    const StoreCacheKeep keep;
    {
        const StoreRunCache cache(keep);
        EXPECT_EQ(inPlace(), plain);
        EXPECT_EQ(inPlace(), plain);
        // Read again when the cache is first asked for a race's lines; from then on a file of
        // runner lines is indexed by both kinds of key from one read.
        EXPECT_EQ(keep.filesRead(), 2);
        EXPECT_EQ(cache.bytesHeld(), 0);
    }

    const auto withHorse = [&](QByteArray l, const char* horse) {
        return l.replace(SE_Layout().field(QStringLiteral("KettoNum")).pos - 1, 10, horse);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool replaced;
    } changes[] = {
        {"horse 1's first line turned into horse 9's", withHorse(line(0), "2021100009") + original.mid(lineLen), false},
        {"cut after the first line", line(0), false},
        {"a line added before the torn one", original.left(3 * lineLen) + withHorse(line(1), "2021100004") + line(3), false},
        {"replaced by the lines backwards", line(2) + line(1) + line(0), true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Under an open guard: the lines of the original, then the change, and the lines again.
        const auto changeUnderGuard = [&] {
            writeBytes(runnerFile, original);
            EXPECT_EQ(inPlace(), plain);
            if (c.replaced) {
                const QString other = runnerFile + QStringLiteral(".x");
                writeBytes(other, c.bytes);
                EXPECT_TRUE(QFile::remove(runnerFile) && QFile::rename(other, runnerFile));
            } else {
                writeBytes(runnerFile, c.bytes);
            }
            return inPlace();
        };
        QList<QByteArray> under, kept;
        {
            const StoreRunCache cache;
            under = changeUnderGuard();
        }
        {
            const StoreRunCache cache(keep);
            kept = changeUnderGuard();
        }
        const QList<QByteArray> now = inPlace(); // without a guard: what the file holds
        EXPECT_NE(now, plain);
        EXPECT_EQ(under, c.replaced ? plain : now);
        EXPECT_EQ(kept, plain);
        const StoreRunCache cache(keep);
        EXPECT_EQ(inPlace(), now);
    }
}

// More files than a cache keeps open: the least recently used are closed and opened again when
// their lines are asked, without reading them again.
TEST_F(RunCacheTest, FilesBeyondThoseKeptOpenAreOpenedAgain)
{
    const int files = StoreRunCache::keptOpenFiles() + 2;
    QList<QStringList> runs; // year, month and day, horse, the line stored
    RecordBuilder b(SE_Layout());
    for (int i = 0; i < files; ++i) {
        const QDate d = QDate(2020, 1, 1).addDays(i);
        const QString year = d.toString(QStringLiteral("yyyy")), monthDay = d.toString(QStringLiteral("MMdd"));
        const QString horse = QStringLiteral("20191%1").arg(i, 5, 10, QLatin1Char('0'));
        b.set("DataKubun", "7").set("Year", year.toLatin1()).set("MonthDay", monthDay.toLatin1()).set("JyoCD", "05")
            .set("RaceNum", "01").set("KettoNum", horse.toLatin1());
        const QString path = Mk_SE_Path(year, monthDay, QStringLiteral("05"));
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, b.bytes().mid(2));
        runs << QStringList{year, monthDay, horse, QString::fromLatin1(b.bytes().mid(2).chopped(2))};
    }
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size(); };
    const qsizetype open = openFiles();
    StoreRunCache cache;
    for (int pass = 0; pass < 2; ++pass)
        for (const QStringList& r : std::as_const(runs))
            ASSERT_EQ(QString::fromLatin1(Fnd_SE_RecByDayKetto(r[0], r[1], QStringLiteral("05"), r[2])), r[3]);
    EXPECT_EQ(cache.filesRead(), files);
    EXPECT_LE(openFiles(), open + StoreRunCache::keptOpenFiles());
}

TEST_F(RunCacheTest, WithoutAGuardEveryReadGoesToTheFile)
{
    const Lookups before = lookAll();
    {
        StoreRunCache cache;
        lookAll();
    }
    writeBytes(runnerFile, QByteArray());
    const Lookups after = lookAll();
    EXPECT_TRUE(after.found[0].isEmpty());
    EXPECT_TRUE(after.walked.isEmpty());
    EXPECT_FALSE(before.found[0].isEmpty());
}

TEST_F(RunCacheTest, HeldBytesStayUnderTheCapLeastRecentlyUsedFirst)
{
    const qint64 runnerBytes = QFileInfo(runnerFile).size();
    const QString raceFile = Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"));
    StoreRunCache cache(runnerBytes + 10); // room for the runner file, not for both
    const RunFileBytes runners(runnerFile);
    const QByteArray held(runners.data(), runners.size());
    const RunFileBytes race(raceFile); // drops the runner file
    EXPECT_EQ(cache.filesRead(), 2);
    EXPECT_EQ(cache.bytesHeld(), QFileInfo(raceFile).size());
    EXPECT_EQ(QByteArray(runners.data(), runners.size()), held); // a walk keeps its bytes
    const RunFileBytes again(runnerFile);
    EXPECT_EQ(cache.filesRead(), 3);
    EXPECT_EQ(cache.bytesHeld(), runnerBytes);
}

} // namespace
