// The track-condition passes over a small store made by code (final and other race lines, local
// and overseas races, two quarters and more), and the registration runs with their passes.
#include "baba_fixture.h"
#include "regist_fixture.h"

#include "app/babadata.h"
#include "platform/sysreason.h"
#include "support/data_folder_away.h"
#include "support/sync_fails.h"
#include "support/together.h"
#include "support/unreadable_folder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <set>

#include <sys/wait.h>

#include <time.h>

namespace {

using R = ScriptedJVLink;

// 東京 and 中山 races of an older open class; 福島's 2yo open race ends "+19 -02 T" with the
// distance factor and "+18 -02 T" without.
const BabaRace kJan5 = {"20240105", "05", "01", "7", "11", "1600", "13", "999", "A00", "1348", "348"};
const BabaRace kJan6 = {"20240106", "05", "01", "7", "23", "1400", "13", "999", "A00", "1270", "370"};
const BabaRace kJan6NotFinal = {"20240106", "05", "02", "2", "11", "1600", "13", "999", "A00", "1348", "348"};
const BabaRace kApr6 = {"20240406", "06", "11", "7", "11", "1600", "13", "999", "A00", "1352", "350"};
const BabaRace kApr7 = {"20240407", "06", "01", "7", "11", "1600", "13", "999", "A00", "1346", "346"};
const BabaRace kDec1 = {"20241201", "03", "01", "7", "11", "1200", "11", "999", "A20", "1113", "325"};
const BabaRace kLocal = {"20240106", "44", "01", "7", "11", "1600", "13", "999", "A00", "1348", "348"};
const BabaRace kAbroad = {"20240106", "A4", "01", "7", "11", "1600", "13", "999", "A00", "1348", "348"};

class BabaPassTest : public RegistTest {
protected:
    void SetUp() override
    {
        RegistTest::SetUp();
        Set_StdTime_Tbls();
        for (const BabaRace& r : {kJan5, kJan6, kJan6NotFinal, kApr6, kApr7, kDec1, kLocal, kAbroad})
            storeBabaRace(r);
    }
    // The keys (date and racecourse) of every line of every track-condition file.
    static std::set<QString> bbKeys()
    {
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("BB/"), files, QString(), true);
        std::set<QString> keys;
        for (const QString& f : files) {
            const QByteArray bytes = readStoreFile(f);
            EXPECT_EQ(bytes.size() % 108, 0) << f.toStdString();
            for (qsizetype at = 0; at < bytes.size(); at += 108)
                keys.insert(QString::fromLatin1(bytes.mid(at, 10)));
        }
        return keys;
    }
    static std::set<QString> keysOf(std::initializer_list<BabaRace> races)
    {
        std::set<QString> keys;
        for (const BabaRace& r : races)
            keys.insert(latin(r.date) + latin(r.jyo));
        return keys;
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QStringList raceFiles()
    {
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
        return files;
    }
    static QString bb() { return gDataDir + QStringLiteral("BB"); }
    // Every track value made to differ from the one the rebuild computes, so a file replaced shows.
    static void zeroTrackValues()
    {
        for (const QString& f : DataFolderAway::filesUnder(bb()).keys()) {
            const QString path = bb() + u'/' + f;
            QByteArray bytes = readStoreFile(path);
            for (qsizetype at = 0; at < bytes.size(); at += 108)
                bytes.replace(at + 10, 96, QByteArray(96, '0'));
            writeBytes(path, bytes);
        }
    }
    // The track files as the rebuild makes them (fresh), and as earlier values left them (every
    // value other, and a quarter without races now with the file a killed replace left beside it),
    // by their paths under BB; the earlier ones are left in place.
    struct TrackFiles {
        QMap<QString, QByteArray> fresh, earlier;
    };
    static TrackFiles earlierTrackFiles()
    {
        TrackFiles t;
        Upd_BB_All();
        t.fresh = DataFolderAway::filesUnder(bb());
        zeroTrackValues();
        EXPECT_TRUE(QDir().mkpath(bb() + QStringLiteral("/2023")));
        writeBytes(bb() + QStringLiteral("/2023/BB2023A.sdt"), QByteArray(108, '0'));
        writeBytes(bb() + QStringLiteral("/2023/BB2023A.sdt.new"), QByteArray(50, '1'));
        t.earlier = DataFolderAway::filesUnder(bb());
        return t;
    }
    // The folder BB holding these files alone.
    static void putTrackFiles(const QMap<QString, QByteArray>& files)
    {
        QDir(bb()).removeRecursively();
        QDir().mkpath(bb());
        for (auto f = files.cbegin(); f != files.cend(); ++f) {
            QDir().mkpath(QFileInfo(bb() + u'/' + f.key()).path());
            writeBytes(bb() + u'/' + f.key(), f.value());
        }
    }
    int pumps = 0;
    BBPump counting = [this] { ++pumps; };
};

TEST_F(BabaPassTest, FullPassRebuildsEveryFinalCentralRace)
{
    Upd_BB_All(counting);

    EXPECT_EQ(gBBRaceCnt, 5);
    EXPECT_EQ(pumps, 5);
    EXPECT_EQ(bbKeys(), keysOf({kJan5, kJan6, kApr6, kApr7, kDec1}));
    for (const BabaRace& r : {kJan5, kJan6, kApr6, kApr7, kDec1}) {
        SCOPED_TRACE(r.date);
        EXPECT_FALSE(computedBaba(r).contains(u'*'));
        EXPECT_EQ(storedBaba(r), computedBaba(r));
    }
    EXPECT_EQ(storedBaba(kDec1), QStringLiteral("+19 -02 "));
    // Race 1's slots carry the surface: turf at 福島, dirt on 2024-01-06 at 東京 (the file's second line).
    EXPECT_EQ(readStoreFile(Mk_BB_Path("2024", "1201")).mid(10, 4), "+19T");
    const QByteArray jan = readStoreFile(Mk_BB_Path("2024", "0106"));
    EXPECT_EQ(jan.mid(108, 10), "2024010605");
    EXPECT_EQ(jan[108 + 13], 'D');
    EXPECT_EQ(jan[108 + 61], 'D');
    EXPECT_EQ(storedBaba(kJan6NotFinal), QStringLiteral("*** *** ")); // the slot no race wrote
}

TEST_F(BabaPassTest, PeriodPassTakesBothEndsAndFollowsTheFiles)
{
    Upd_BB_Range(QStringLiteral("20240106"), QStringLiteral("20240406"), counting);

    EXPECT_EQ(gBBRaceCnt, 2);
    EXPECT_EQ(bbKeys(), keysOf({kJan6, kApr6}));
    EXPECT_EQ(storedBaba(kApr6), computedBaba(kApr6));
    const QStringList files = raceFiles();
    EXPECT_EQ(gBBFileIdx, files.size() - 1);
    EXPECT_EQ(gBBFileName, files.last());
    EXPECT_GE(pumps, files.size());

    // A period without races with final results, and a period given backwards.
    for (const auto& [from, to] : {std::pair{"20240201", "20240331"}, std::pair{"20240406", "20240106"}}) {
        Del_BB_Files();
        Upd_BB_Range(latin(from), latin(to));
        EXPECT_EQ(gBBRaceCnt, 0) << from;
        EXPECT_TRUE(bbKeys().empty()) << from;
    }
}

TEST_F(BabaPassTest, OneRace)
{
    const struct {
        const char *date, *jyo, *race;
        bool rebuilt;
    } cases[] = {
        {"20240106", "05", "01", true},
        {"20240106", "05", "02", false}, // stored without final results
        {"20240106", "44", "01", false}, // local
        {"20240106", "30", "01", false},
        {"20240106", "05", "09", false}, // not stored
        {"20230106", "05", "01", false}, // no race file
    };
    for (const auto& c : cases) {
        const QString d = latin(c.date);
        EXPECT_EQ(Upd_BB_Race(d.left(4), d.mid(4), latin(c.jyo), latin(c.race), counting), c.rebuilt)
            << c.date << " " << c.jyo << " " << c.race;
    }
    EXPECT_EQ(bbKeys(), keysOf({kJan6}));
    EXPECT_EQ(storedBaba(kJan6), computedBaba(kJan6));
    EXPECT_EQ(storedBaba(kJan6NotFinal), QStringLiteral("*** *** ")); // the slot no race wrote
}

TEST_F(BabaPassTest, StopRequestEndsThePassAfterTheCurrentRace)
{
    const BBPump stopAfterFirstRace = [] { gBBStop = gBBStop || gBBRaceCnt >= 1; };
    const std::function<void()> passes[] = {
        [&] { Upd_BB_All([] { gBBStop = true; }); },
        [&] { Upd_BB_Range(QStringLiteral("20240101"), QStringLiteral("20241231"), stopAfterFirstRace); },
    };
    for (const auto& pass : passes) {
        Del_BB_Files();
        pass();
        EXPECT_EQ(gBBRaceCnt, 1);
        EXPECT_EQ(bbKeys(), keysOf({kJan5}));
        EXPECT_TRUE(gBBStop);
    }
}

// A folder that a pass lists and cannot read (a failing disk or share, no rights) fails the pass
// with the folder and the reason, and every track file stays byte for byte. With the data folder
// held, as the program holds it, an I/O error tells it gone (the disk may have stopped answering),
// naming the folder that met it and how to make its files again should the disk be connected.
TEST_F(BabaPassTest, AFolderThatCannotBeReadFailsThePassAndKeepsTheTrackFiles)
{
    storeprogress::anchor(gDataDir); // as the program's start does
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    const QString gone = DataFolderAway::goneReason();
    ASSERT_FALSE(gone.isEmpty());
    Upd_BB_All();
    // A quarter without races now: a rebuild that ended would remove it.
    ASSERT_TRUE(QDir().mkpath(gDataDir + QStringLiteral("BB/2023")));
    writeBytes(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt"), "earlier");
    const QMap<QString, QByteArray> earlier = DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB"));
    ASSERT_GE(earlier.size(), 4);

    const std::function<void()> full = [] { Upd_BB_All(); };
    const std::function<void()> period = [] { Upd_BB_Range(QStringLiteral("20240101"), QStringLiteral("20241231")); };
    const std::function<void()> removal = [] { Del_BB_Files(); };
    const struct {
        const char* name;
        const std::function<void()>& pass;
        const char* folder;
        Unreadable how;
    } cases[] = {
        {"full, a year of races fails its read", full, "RA/2024/", Unreadable::ReadFails},
        {"full, a year of races without rights", full, "RA/2024/", Unreadable::NoPermission},
        {"full, the races' folder a file", full, "RA/", Unreadable::NotAFolder},
        {"full, a year of track files fails its read", full, "BB/2024/", Unreadable::ReadFails},
        {"period, a year of races fails its read", period, "RA/2024/", Unreadable::ReadFails},
        {"period, the races' folder without rights", period, "RA/", Unreadable::NoPermission},
        {"removal, a year of track files fails its read", removal, "BB/2023/", Unreadable::ReadFails},
        {"removal, a year of track files without rights", removal, "BB/2024/", Unreadable::NoPermission},
        // A year put on a disk of its own through a link, that disk not there.
        {"full, a year of races on a disk not there", full, "RA/2024/", Unreadable::LinkToNothing},
        {"full, a year of track files on a disk not mounted", full, "BB/2024/", Unreadable::LinkToUnmounted},
        {"period, a year of races on a disk not mounted", period, "RA/2024/", Unreadable::LinkToMountPoint},
        {"removal, a year of track files on a disk not there", removal, "BB/2023/", Unreadable::LinkToNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = gDataDir + QLatin1String(c.folder);
        QString path, message, named;
        {
            UnreadableFolder unreadable(folder, c.how);
            if (!unreadable.err()) {
                ASSERT_TRUE(onlyForUsers(c.how));
                continue; // rights do not bind root
            }
            const bool io = unreadable.err() == EIO;
            // A link's reason goes on with what to do.
            message = io ? gone : QStringLiteral("フォルダーの中身を読み込めません（%1").arg(sysReason(unreadable.err()));
            named = io ? gDataDir : unreadable.named();
            const QString remedy = QLatin1String(c.folder).startsWith(QLatin1String("BB"))
                ? QStringLiteral("「更新」→「馬場データの再作成」で作り直してください。")
                : QStringLiteral("このフォルダと登録状況の記録 %1 を削除してから").arg(storeprogress::recordPath(gDataDir));
            try {
                c.pass();
                ADD_FAILURE() << "the pass ended";
            } catch (const StoreError& e) {
                path = e.path();
                EXPECT_TRUE(io ? e.cause() == message : e.cause().startsWith(message) && e.cause().endsWith(u'）'))
                    << qPrintable(e.cause());
                EXPECT_TRUE(io ? e.advice().startsWith(QStringLiteral("最初に読み書きできなかったフォルダ：%1（%2）\r\n")
                                                           .arg(folder, sysReason(EIO)))
                                     && e.advice().contains(remedy)
                               : e.advice().isEmpty())
                    << qPrintable(e.advice());
            }
            if (io)
                storeprogress::anchor(gDataDir); // held anew, as the next start holds it
        }
        EXPECT_EQ(path, named);
        EXPECT_TRUE(DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB")) == earlier);
    }
    // Readable again, the rebuild ends and removes the quarter without races.
    Upd_BB_All();
    EXPECT_FALSE(QFile::exists(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt")));
    EXPECT_EQ(bbKeys(), keysOf({kJan5, kJan6, kApr6, kApr7, kDec1}));
}

// The full rebuild and the period's cut off as by a disk that stops answering: a race file that
// cannot be read after a race was read, or a new track file that cannot be written. The earlier
// track files stay byte for byte, and the failure names the file and those left as they were.
TEST_F(BabaPassTest, ARebuildCutOffKeepsTheEarlierTrackFilesAndNamesThem)
{
    Upd_BB_All();
    const QString december = Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("1201"), QStringLiteral("03"));
    ASSERT_TRUE(QFile::exists(december));
    zeroTrackValues();
    const QMap<QString, QByteArray> earlier = DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB"));
    const QStringList bbNames = {QStringLiteral("BB/2024/BB2024A.sdt"), QStringLiteral("BB/2024/BB2024B.sdt"),
                                 QStringLiteral("BB/2024/BB2024D.sdt")};
    ASSERT_EQ(earlier.keys(), QStringList({"2024/BB2024A.sdt", "2024/BB2024B.sdt", "2024/BB2024D.sdt"}));

    const std::function<void(const BBPump&)> full = [](const BBPump& pump) { Upd_BB_All(pump); };
    const std::function<void(const BBPump&)> period = [](const BBPump& pump) {
        Upd_BB_Range(QStringLiteral("20240101"), QStringLiteral("20241231"), pump);
    };
    const struct {
        const char* name;
        const std::function<void(const BBPump&)>& pass;
        QString path;     // where the pass fails
        QString blocked;  // a folder put there: the race file read once a race is read, or before the pass
        bool afterFirstRace;
        QString unfinished; // named as left as they were
    } cases[] = {
        {"full, a race file read after the first race", full, december, december, true, QString()},
        {"period, a race file read after the first race", period, december, december, true, QString()},
        {"full, the second new track file", full, gDataDir + bbNames[1], gDataDir + bbNames[1] + QStringLiteral(".new"),
         false, QStringLiteral("。次の馬場データのファイルは再作成できず、以前のままです：") + bbNames.join(QStringLiteral("、"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = [&] {
            if (QFile::exists(c.blocked))
                QFile::rename(c.blocked, c.blocked + QStringLiteral(".aside"));
            QDir().mkdir(c.blocked);
        };
        if (!c.afterFirstRace)
            block();
        QString path, message;
        int racesAtBlock = -1;
        try {
            // The full pass counts a race after its pump, the period pass before.
            c.pass([&] {
                if (c.afterFirstRace && racesAtBlock < 0 && (gBBRaceCnt > 0 || &c.pass == &full)) {
                    racesAtBlock = gBBRaceCnt;
                    block();
                }
            });
            ADD_FAILURE() << "the pass ended";
        } catch (const StoreError& e) {
            path = e.path();
            message = e.message();
        }
        QDir().rmdir(c.blocked);
        QFile::rename(c.blocked + QStringLiteral(".aside"), c.blocked);
        if (c.afterFirstRace) {
            EXPECT_EQ(racesAtBlock, &c.pass == &full ? 0 : 1);
        }
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(message, QStringLiteral("%1（%2）")
                               .arg(c.afterFirstRace ? QStringLiteral("開けません") : QStringLiteral("書き込めません"),
                                    sysReason(EISDIR))
                               + c.unfinished);
        EXPECT_TRUE(DataFolderAway::filesUnder(gDataDir + QStringLiteral("BB")) == earlier);
    }
    Upd_BB_All();
    for (const BabaRace& r : {kJan5, kJan6, kApr6, kApr7, kDec1})
        EXPECT_EQ(storedBaba(r), computedBaba(r)) << r.date;
}

// A rebuild cut off at any step of its replace (killed after the new files' sync, after each
// rename, after the folders' sync, after each removal; a power cut there leaves the same): each
// track file is its earlier one or its new one whole, and an earlier file without a new one is
// gone only once every new one is in place. The next rebuild ends, with the files it makes and
// nothing the cut left beside them; one that fails over the cut's leftovers names only track
// files, each left as it was.
TEST_F(BabaPassTest, ARebuildCutAtAnyStepLeavesWholeFilesAndTheNextOneEnds)
{
    const TrackFiles t = earlierTrackFiles();
    const QString noNewOne = QStringLiteral("2023/BB2023A.sdt");
    const QString unchanged = QStringLiteral("以前のままです：");
    storeprogress::anchor(gDataDir); // as the program holds it
    int call = 1;
    for (bool killed = true; killed && call <= 30; ++call) {
        SCOPED_TRACE(QStringLiteral("killed at call %1").arg(call).toStdString());
        putTrackFiles(t.earlier);
        const int status = inChild([&] {
            const KilledAtCall kill(bb(), call);
            try {
                Upd_BB_All();
            } catch (const std::exception&) {
                return 1;
            }
            return 0;
        });
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

        const QMap<QString, QByteArray> cut = DataFolderAway::filesUnder(bb());
        bool allNew = true;
        for (auto f = t.fresh.cbegin(); f != t.fresh.cend(); ++f) {
            const QByteArray now = cut.value(f.key(), "missing");
            EXPECT_TRUE(now == f.value() || now == t.earlier.value(f.key())) << qPrintable(f.key());
            allNew = allNew && now == f.value();
        }
        if (cut.contains(noNewOne)) {
            EXPECT_EQ(cut.value(noNewOne), t.earlier.value(noNewOne));
        } else {
            EXPECT_TRUE(allNew) << "removed before every new file was in place";
        }
        for (const QString& f : cut.keys()) {
            EXPECT_TRUE(t.fresh.contains(f) || t.earlier.contains(f) || f.endsWith(QLatin1String(".sdt.new")))
                << qPrintable(f);
        }

        // Over a replace's leftovers, a rebuild that fails names what it left, as it was.
        if (std::any_of(cut.keyBegin(), cut.keyEnd(), [](const QString& f) { return f.endsWith(QLatin1String(".new")); })) {
            const CallsFail renames(bb(), CallsFail::Call::Rename, ENOSPC);
            try {
                Upd_BB_All();
                ADD_FAILURE() << "the rebuild ended";
            } catch (const StoreError& e) {
                const QString m = e.message();
                ASSERT_GE(m.indexOf(unchanged), 0) << e.what();
                const QStringList named = m.mid(m.indexOf(unchanged) + unchanged.size()).split(u'、');
                EXPECT_GE(named.size(), t.fresh.size()) << e.what();
                for (const QString& n : named) {
                    EXPECT_TRUE(n.startsWith(QLatin1String("BB/")) && n.endsWith(QLatin1String(".sdt"))) << qPrintable(n);
                    EXPECT_EQ(readFileBytes(gDataDir + n), cut.value(n.mid(3), "missing")) << qPrintable(n);
                }
            }
        }

        Upd_BB_All();
        EXPECT_TRUE(DataFolderAway::filesUnder(bb()) == t.fresh);
    }
    storeprogress::anchor(QString());
    // Cut after the sync, after each of the three renames, after the folder's sync, after the
    // removal of the leftover and of its file, after their folder's sync: each ended a rebuild.
    EXPECT_GE(call - 2, 8);
}

// A pass says it ended only once what it wrote is on the disk, as a power cut right after would
// find it: the period pass over earlier files and into none, a first rebuild, a stopped one, and
// one that replaces earlier files (removing one without a new one). On a disk that flushes with a
// file's sync (vfat), the files written go with one sync of the file system and that flush, as a
// registration's do, and the renames of files written anew with one more; on a FUSE folder, where
// a folder's sync carries no removal, what stands is on the disk.
TEST_F(BabaPassTest, APassEndsOnlyOverWhatIsOnTheDisk)
{
    const TrackFiles t = earlierTrackFiles();
    const struct {
        const char* what;
        bool earlier;
        std::function<void()> pass;
        int syncs; // on vfat; -1: not counted
    } cases[] = {
        {"period, over earlier files", true, [] { Upd_BB_Range(QStringLiteral("20240101"), QStringLiteral("20241231")); }, 4},
        {"period, into no files", false, [] { Upd_BB_Range(QStringLiteral("20240101"), QStringLiteral("20241231")); }, 2},
        {"first rebuild", false, [] { Upd_BB_All(); }, 2},
        {"stopped rebuild", true, [] { Upd_BB_All([] { gBBStop = true; }); }, 4},
        {"rebuild over earlier files", true, [] { Upd_BB_All(); }, -1},
    };
    storeprogress::anchor(gDataDir); // as the program holds it
    for (const long kind : {0L, OtherFileSystem::Vfat, OtherFileSystem::Fuse}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == OtherFileSystem::Vfat ? ", vfat" : kind ? ", FUSE" : ""));
            putTrackFiles(c.earlier ? t.earlier : QMap<QString, QByteArray>());
            std::optional<OtherFileSystem> other;
            if (kind)
                other.emplace(gDataDir, kind);
            const PowerCut power(gDataDir, gDataDir + QStringLiteral("no-keys"));
            c.pass();

            QMap<QString, QByteArray> held;
            for (const auto& [path, bytes] : power.held()) {
                if (path.startsWith(QLatin1String("BB/")))
                    held[path.mid(3)] = bytes;
            }
            const QMap<QString, QByteArray> now = DataFolderAway::filesUnder(bb());
            ASSERT_FALSE(now.isEmpty());
            for (auto f = now.cbegin(); f != now.cend(); ++f)
                EXPECT_EQ(held.value(f.key(), "missing"), f.value()) << qPrintable(f.key());
            if (kind != OtherFileSystem::Fuse) {
                EXPECT_EQ(held.keys(), now.keys());
            }
            if (kind == OtherFileSystem::Vfat && c.syncs >= 0) {
                EXPECT_EQ(power.syncs(), c.syncs);
            }
        }
    }
    storeprogress::anchor(QString());
}

// A full rebuild stopped by the user writes the values of the races it read; every other race
// keeps its earlier values, and no earlier file is removed.
TEST_F(BabaPassTest, AStoppedRebuildKeepsTheEarlierValuesOfTheRacesItDidNotRead)
{
    Upd_BB_All();
    ASSERT_TRUE(QDir().mkpath(gDataDir + QStringLiteral("BB/2023")));
    writeBytes(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt"), "earlier");
    const QString earlierValues = QStringLiteral("+01 +01 ");
    for (const BabaRace& r : {kJan5, kJan6, kApr6, kApr7, kDec1}) {
        const QString d = latin(r.date);
        ASSERT_TRUE(written(Wrt_BB_Line(d.left(4), d.mid(4), latin(r.jyo), latin(r.race), earlierValues)));
        ASSERT_NE(computedBaba(r), earlierValues);
    }

    Upd_BB_All([] { gBBStop = true; });

    EXPECT_EQ(gBBRaceCnt, 1);
    EXPECT_EQ(storedBaba(kJan5), computedBaba(kJan5));
    for (const BabaRace& r : {kJan6, kApr6, kApr7, kDec1})
        EXPECT_EQ(storedBaba(r), earlierValues) << r.date;
    EXPECT_EQ(readStoreFile(gDataDir + QStringLiteral("BB/2023/BB2023A.sdt")), "earlier");
}

TEST_F(BabaPassTest, DistanceFactorFromTheSettings)
{
    const struct {
        const char* ini;
        bool on;
    } cases[] = {{"", true}, {"[COMP_IDX]\r\ndistidx=0\r\n", false}, {"[COMP_IDX]\r\ndistidx=1\r\n", true},
                 {"[COMP_IDX]\r\ndistidx=\r\n", true}, {"[COMP_IDX]\r\ndistidx=00\r\n", true}};
    // The race alone, and the pass over the races a run finished, which reads the settings once.
    const std::function<void()> passes[] = {
        [] { Upd_BB_Race(QStringLiteral("2024"), QStringLiteral("1201"), QStringLiteral("03"), QStringLiteral("01")); },
        [this] {
            gFinRaceKeys = QStringLiteral("202412010301");
            runs.Upd_BB_FinRace();
        },
    };
    for (const auto& pass : passes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.ini);
            QFile f(settingsFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.ini);
            f.close();
            Del_BB_Files();
            gDistIdx = !c.on;
            pass();
            EXPECT_EQ(gDistIdx, c.on);
            EXPECT_EQ(storedBaba(kDec1), c.on ? QStringLiteral("+19 -02 ") : QStringLiteral("+18 -02 "));
        }
    }
}

TEST_F(BabaPassTest, PassOverTheFinishedRaces)
{
    auto key = [](const BabaRace& r) { return latin(r.date) + latin(r.jyo) + latin(r.race); };
    const struct {
        const char* what;
        QString keys;
        bool stop;
        int count;
        std::set<QString> written;
        QString owed; // what the settings file keeps owed afterwards
    } cases[] = {
        // Every key counts, a race that is not final and a repeated one too.
        {"all", key(kJan5) + key(kJan6NotFinal) + key(kDec1) + key(kJan5), false, 4, keysOf({kJan5, kDec1}), {}},
        {"stop", key(kJan5) + key(kDec1), true, 1, keysOf({kJan5}), key(kDec1)},
        {"blank key", key(kJan5) + QString(12, u' ') + key(kDec1), false, 1, keysOf({kJan5}), {}},
        {"none", QString(), false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Del_BB_Files();
        setKey("BB_owed", QString()); // nothing owed before
        gFinRaceKeys = c.keys;
        bool timerOn = false;
        view.onPump = [&] {
            timerOn = view.babaTimer();
            gBBStop = c.stop;
        };
        view.setStatus(RegTab::Race, QStringLiteral("登録前"), RegColor::Black);
        view.setBar(RegBar::Read, 0, 0);

        runs.Upd_BB_FinRace(RegTab::Race);

        EXPECT_EQ(gBBRaceCnt, c.count);
        EXPECT_EQ(bbKeys(), c.written);
        EXPECT_EQ(timerOn, c.count > 0);
        EXPECT_FALSE(view.babaTimer());
        EXPECT_EQ(view.barMaximum(RegBar::Read), c.keys.size() / 12);
        EXPECT_EQ(view.status(RegTab::Race).text, c.keys.isEmpty() ? u"登録前" : u"処理中");
        EXPECT_EQ(RegistTest::key("BB_owed"), c.owed);
    }
    EXPECT_EQ(view.status(RegTab::Normal).text, QString());
}

// The pass costs in proportion to the races it owes, however long the owed list in the settings
// file: four times the races may cost at most six times the CPU time.
TEST_F(BabaPassTest, PassOverOwedRacesCostsInProportionToThem)
{
    // Races of days the store does not hold: each costs its lookup and its share of the list, and
    // counts as no race written.
    auto owedList = [](int races) {
        QString list;
        for (int i = 0; i < races; ++i)
            list += QDate(2000, 1, 1).addDays(i / 120).toString(u"yyyyMMdd")
                  + QString::asprintf("%02d%02d", i / 12 % 10 + 1, i % 12 + 1);
        return list;
    };
    auto cpuOfPass = [&](int races) {
        setKey("BB_owed", owedList(races));
        timespec t0{}, t1{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
        runs.Upd_BB_FinRace();
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
        EXPECT_EQ(gBBRaceCnt, 0);
        EXPECT_EQ(key("BB_owed"), QString()); // every key passed over
        return double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9;
    };
    // The cheapest of three passes of each size: a loaded machine only adds time. Another program
    // running beside the test can still slow one size's passes (the caches they share), so a ratio
    // above the bound is measured again, up to five times; a pass that costs the square of its races
    // stays far above it every time.
    auto cheapest = [&](int races) { return std::min({cpuOfPass(races), cpuOfPass(races), cpuOfPass(races)}); };
    double small = 0, large = 0;
    for (int attempt = 0; attempt < 5 && (attempt == 0 || large > 6 * small); ++attempt) {
        small = cheapest(4000);
        large = cheapest(16000);
    }
    RecordProperty("cpu_4000_ms", int(small * 1000));
    RecordProperty("cpu_16000_ms", int(large * 1000));
    EXPECT_LE(large, 6 * small) << small << " s for 4,000 races, " << large << " s for 16,000";
}

// The registration runs with their passes.
class RunPassTest : public BabaPassTest {
protected:
    void SetUp() override
    {
        BabaPassTest::SetUp();
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
    }
    static R::OpenAnswer opened(int readcount, const QString& stamp) { return {0, readcount, 0, stamp}; }
    // A finished race the run reads, with its course (its runners are not delivered).
    static R::ReadAnswer finishedRace(const QByteArray& date, const QByteArray& race = "11")
    {
        return R::record(
            jvRecord(RA_Layout(), date, {{"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "1600"}, {"RaceNum", race}}),
            QStringLiteral("r1"));
    }
    QString passLine(RegTab tab, int count, const char* status) const
    {
        return QStringLiteral("> 馬場データ処理 (") + view.text(tab, RegText::Start) + QStringLiteral("->")
             + view.text(tab, RegText::End) + QStringLiteral(" ") + QString::number(count).rightJustified(5)
             + QStringLiteral(" race) [") + QString::fromUtf8(status) + QStringLiteral("]");
    }
    QByteArray marker() const { return readStoreFile(gDataDir + QStringLiteral("sdmkfin.sdt")); }
    void cancelDuringPass()
    {
        view.onPump = [this] {
            if (view.babaTimer())
                gDataGetCancel = gBBStop = true;
        };
    }
};

TEST_F(RunPassTest, SetupWritesItsKeysOnlyAfterItsPassEndedWell)
{
    const struct {
        const char* what;
        const char* status;
        RegColor color;
        QStringList messages;
    } cases[] = {
        {"cancel", "中断", RegColor::Teal, {"キャンセルされたため、処理を中断しました"}},
        {"error", "ERROR", RegColor::Red, {"データの書き込みに失敗したため", "エラーが発生したため、処理を中止しました"}},
        {"finished", "登録済", RegColor::Blue, {"セットアップ処理が完了しました"}},
    };
    const QString bb = gDataDir + QStringLiteral("BB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString what = latin(c.what);
        view.messages.clear();
        view.onPump = nullptr;
        if (what == u"cancel")
            cancelDuringPass();
        setKey("BB_owed", QStringLiteral("202412010301")); // left by a stopped update
        QFile::remove(bb);
        QDir(bb).removeRecursively();
        if (what == u"error")
            writeBytes(bb, "a file where the folder belongs");
        else
            QDir().mkpath(bb);
        runs.beginRun(RegTab::Normal, 10);
        jv.opens = {opened(0, {}), opened(1, "20240110120000"), opened(0, {}), opened(0, {}),
                    opened(0, {}), opened(0, {}), opened(0, {}), opened(0, "20240112000000")};
        jv.reads = {finishedRace("20240107"), R::code(0)};

        runs.Exc_DataSetup();

        // Six races with final results: the five stored before and the one the setup read.
        EXPECT_EQ(view.status(RegTab::Normal).text, QString::fromUtf8(c.status));
        EXPECT_EQ(view.status(RegTab::Normal).color, c.color);
        EXPECT_TRUE(log().contains(passLine(RegTab::Normal, 6, c.status))) << log().join(u'\n').toStdString();
        EXPECT_EQ(view.text(RegTab::Normal, RegText::Kind), QStringLiteral("馬場ﾃﾞｰﾀ 更新"));
        EXPECT_EQ(view.text(RegTab::Normal, RegText::FileLabel), QStringLiteral("Race"));
        EXPECT_EQ(view.text(RegTab::Normal, RegText::Count), QStringLiteral("6"));
        EXPECT_FALSE(view.babaTimer());
        ASSERT_EQ(view.messages.size(), c.messages.size());
        for (int i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(view.messages[i].text.startsWith(c.messages[i])) << view.messages[i].text.toStdString();
        const bool finished = what == u"finished";
        EXPECT_EQ(key("lasttime"), finished ? QStringLiteral("20240112000000") : QString());
        EXPECT_EQ(marker(), finished ? Cnv_Uni_SJIS(view.text(RegTab::Normal, RegText::End)) + "\r\n" : QByteArray());
        EXPECT_EQ(view.events.size(), finished ? 1 : 0);
        EXPECT_EQ(gBBRaceCnt, what == u"cancel" ? 1 : finished ? 6 : 0);
        // A finished full pass has rebuilt every race: nothing is owed any more.
        EXPECT_EQ(key("BB_owed"), finished ? QString() : QStringLiteral("202412010301"));
    }
    EXPECT_EQ(view.text(RegTab::Normal, RegText::Read), QStringLiteral("読み込み： 6 / 6"));
    EXPECT_EQ(bbKeys().size(), 6u);
}

TEST_F(RunPassTest, UpdatePassAndItsLastTime)
{
    const struct {
        const char* what;
        bool result; // RACE delivers a race with its final results
        bool cancel;
        const char* status;
        int count;
        const char* lasttime;
        const char* message;
    } cases[] = {
        {"no result", false, false, "登録済", 0, "20240113130000", "最新のデータが登録されています"},
        {"a result", true, false, "登録済", 1, "20240113130000", "データ登録を完了しました"},
        {"cancel", true, true, "中断", 1, "20240110120000", "キャンセルされたため、処理を中断しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setKey("lasttime", QStringLiteral("20240110120000"));
        view.messages.clear();
        view.onPump = nullptr;
        if (c.cancel)
            cancelDuringPass();
        runs.beginRun(RegTab::Normal, 10);
        // TOKU, DIFN, RACE, SNPN, MING, HOSN, HOYU; the skipped kinds are probed, WOOD's stamp last.
        jv.opens = {opened(0, {}), opened(0, {}), opened(c.result ? 1 : 0, "20240113120000"), opened(0, {}),
                    opened(0, {}), opened(0, {}), opened(0, {}), opened(0, {}), opened(0, "20240113130000")};
        jv.reads.clear();
        if (c.result)
            jv.reads = {finishedRace("20240113"), R::code(0)};

        runs.Exc_DataUpdate();

        EXPECT_EQ(view.status(RegTab::Normal).text, QString::fromUtf8(c.status));
        EXPECT_TRUE(log().contains(passLine(RegTab::Normal, c.count, c.status))) << log().join(u'\n').toStdString();
        EXPECT_FALSE(view.babaTimer());
        EXPECT_EQ(key("lasttime"), latin(c.lasttime));
        EXPECT_EQ(bbKeys(), c.result ? std::set<QString>{QStringLiteral("2024011305")} : std::set<QString>{});
        ASSERT_FALSE(view.messages.isEmpty());
        EXPECT_EQ(view.messages.last().text, QString::fromUtf8(c.message));
        Del_BB_Files();
    }
}

// A cancel while the races are read ends their reading at the end of a file and saves that
// file's time: the next update reads from there and brings nothing new, yet its pass writes the
// races of the files the cancelled one read.
TEST_F(RunPassTest, AnUpdateCancelledWhileItReadsTheRacesOwesThemToTheNextPass)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    runs.beginRun(RegTab::Normal, 10);
    // TOKU, DIFN nothing; RACE two files, the user cancels in the first.
    jv.opens = {opened(0, {}), opened(0, {}), opened(2, "20240113120000")};
    jv.reads = {finishedRace("20240113"), R::code(TJVLink::NoData, "r1", "20240113110000"), finishedRace("20240114"),
                R::code(0)};
    view.onPump = [] {
        if (!gFinRaceKeys.isEmpty())
            gDataGetCancel = gBBStop = true;
    };

    runs.Exc_DataUpdate();

    ASSERT_EQ(key("RACE_ltime"), QStringLiteral("20240113105959"));
    ASSERT_TRUE(bbKeys().empty());

    view.onPump = nullptr;
    view.messages.clear();
    jv.opens.clear(); // every open finds nothing to read
    jv.reads.clear();
    runs.beginRun(RegTab::Normal, 10);

    runs.Exc_DataUpdate();

    EXPECT_EQ(bbKeys(), std::set<QString>{QStringLiteral("2024011305")});
    EXPECT_TRUE(log().contains(passLine(RegTab::Normal, 1, "登録済"))) << log().join(u'\n').toStdString();
    EXPECT_EQ(view.messages.last().text, QStringLiteral("最新のデータが登録されています"));
    EXPECT_EQ(key("BB_owed"), QString());
}

// A race number of junk bytes (half-width kana whose Unicode forms take two bytes in Shift-JIS)
// costs the races read after it nothing: they get their track values and nothing stays owed.
TEST_F(RunPassTest, AJunkRaceNumberCostsTheRacesAfterItNothing)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    runs.beginRun(RegTab::Normal, 10);
    jv.opens = {opened(0, {}), opened(0, {}), opened(1, "20240113120000")};
    jv.reads = {finishedRace("20240113", "\xB0\xB1"), finishedRace("20240114"), R::code(0)};

    runs.Exc_DataUpdate();

    EXPECT_EQ(bbKeys(), std::set<QString>{QStringLiteral("2024011405")});
    EXPECT_EQ(key("BB_owed"), QString());
}

TEST_F(RunPassTest, RaceAddPassOnTheRaceTab)
{
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked);
        setKey("RACE_start", QStringLiteral("20240101000000"));
        setKey("set_start", QStringLiteral("20240101000000"));
        const QString bb = gDataDir + QStringLiteral("BB");
        QFile::remove(bb);
        QDir(bb).removeRecursively();
        if (blocked)
            writeBytes(bb, "a file where the folder belongs");
        view.messages.clear();
        runs.beginRun(RegTab::Race, 4);
        view.setText(RegTab::Race, RegText::AddEnd, QStringLiteral("2023/12/31"));
        // RACE delivers the race; MING reads a file, so the add's keys are written when it completes.
        jv.opens = {opened(0, {}), opened(1, "20240104000000"), opened(0, {}), opened(1, "20240105000000")};
        jv.reads = {finishedRace("20231215"), R::code(0), R::code(0)};

        runs.Exc_RaceAdd(QStringLiteral("20231201"), QStringLiteral("20231231"));

        const char* status = blocked ? "ERROR" : "登録済";
        EXPECT_EQ(view.status(RegTab::Race).text, QString::fromUtf8(status));
        EXPECT_TRUE(log(RegTab::Race).contains(passLine(RegTab::Race, blocked ? 0 : 1, status)))
            << log(RegTab::Race).join(u'\n').toStdString();
        EXPECT_EQ(view.text(RegTab::Race, RegText::Kind), QStringLiteral("馬場ﾃﾞｰﾀ 更新"));
        EXPECT_EQ(view.text(RegTab::Race, RegText::FileLabel), QStringLiteral("Race"));
        // The first tab is not the race add's.
        EXPECT_EQ(view.status(RegTab::Normal).text, QString());
        EXPECT_EQ(key("set_start"), blocked ? QStringLiteral("20240101000000") : QStringLiteral("20231201000000"));
        EXPECT_EQ(view.messages.last().text, blocked ? QStringLiteral("エラーが発生したため、処理を中止しました")
                                                     : QStringLiteral("データ登録を完了しました"));
    }
    EXPECT_EQ(bbKeys(), std::set<QString>{QStringLiteral("2023121505")});
    EXPECT_EQ(view.text(RegTab::Race, RegText::Read), QStringLiteral("読み込み： 1 / 1"));
}

} // namespace
