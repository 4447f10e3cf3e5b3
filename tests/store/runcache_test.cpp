// The read-through cache of a rating run: the lookups find what they find without it, each file
// is read once, a nested guard does nothing, and the held bytes stay under the cap.
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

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

TEST_F(RunCacheTest, FindsWhatTheFilesHoldReadingEachOnce)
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
    EXPECT_EQ(lookAll(), plain);
    EXPECT_EQ(cache.filesRead(), 4); // runner, race and placing files, the missing day
    EXPECT_EQ(cache.bytesHeld(), QFileInfo(runnerFile).size() + RA_Layout().lineLen());

    // A guard inside another does nothing; the outer one keeps serving.
    {
        StoreRunCache inner;
        EXPECT_EQ(lookAll(), plain);
        EXPECT_EQ(inner.filesRead(), 0);
    }
    EXPECT_EQ(lookAll(), plain);
    EXPECT_EQ(cache.filesRead(), 4);
}

// A change of the store by this process drops what a kept cache holds, also while a guard is
// open: the lookups then find what the files hold, and the numbers worked out from them are worked
// out again. Nothing is read again while the store is unchanged.
TEST_F(RunCacheTest, AChangeOfTheStoreDropsWhatIsHeld)
{
    const QString raceFile = Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("0505"), QStringLiteral("05"));
    const int lineLen = SE_Layout().lineLen();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"writer", [&] { writeStoreLine(raceFile, fileBytes(raceFile), fieldsOf(RA_Layout(), {"RaceNum"})); }},
        {"patch",
         [&] {
             patchStoreLines(runnerFile, lineLen, [&](const char* stored, QByteArray& line) {
                 line = QByteArray(stored, lineLen);
                 line[0] = 'A';
                 return LinePatch{true, true};
             });
         }},
        {"other writer", [] { noteStoreChange(); }},
    };
    int worked = 0;
    const auto number = [&] { return runCachedNumber("n", [&] { return ++worked; }); };
    const StoreCacheKeep keep;
    {
        const StoreRunCache cache(keep);
        lookAll();
        number();
        number();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 read = keep.filesRead();
        const int before = worked;
        Lookups held;
        {
            const StoreRunCache cache(keep);
            number();
            c.change();
            number();
            number();
            held = lookAll();
        }
        EXPECT_EQ(worked, before + 1);
        EXPECT_GT(keep.filesRead(), read);
        EXPECT_EQ(held, lookAll());
    }
    ASSERT_EQ(lookAll().found[0].left(1), "A");
    const qint64 read = keep.filesRead();
    {
        const StoreRunCache cache(keep);
        lookAll();
    }
    EXPECT_EQ(keep.filesRead(), read);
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
