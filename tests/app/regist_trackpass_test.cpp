// A normal update or a race add whose track-condition pass stops (another program holds the
// track file for the run, the user cancels after a few races, the process is killed) and a
// normal update after it in a new process give the store of the uninterrupted runs: the races the
// stopped pass still owed outlive it and come first in the next pass.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "platform/sysreason.h"
#include "store/glb_dclr.h"
#include "support/flock_as.h"
#include "support/lock_holder.h"
#include "support/short_store_wait.h"
#include "support/store_tree.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// The feed: race weekends 25-26 May, 1-2 June and, once the feed has grown, 8-9 June. The setup
// starts on 29 May, the race add fills 22-28 May, the update brings 8-9 June.
const QDate kPassFeedFrom(2024, 5, 22);
const QDate kSetupFrom(2024, 5, 29);
const QString kAddFrom = QStringLiteral("20240522");
const QString kAddTo = QStringLiteral("20240528");
const QString kTrackDay = QStringLiteral("20240608"); // every race's track file: April to June 2024

enum class RunKind { Update, RaceAdd };

// How the stopped run ends: the track file held by another program for the whole run, a cancel
// after some races of the pass, a kill in the pass, a kill while the cards are read after the
// races (the races' reading has saved how far it went), a cancel while the races are read (at the
// end of the first runner file, whose stamp later files share).
enum class Stop { Held, Cancel, KillInPass, KillAfterRaces, CancelInRaces };

// The view of a stopped run: the user or a kill acts during the race after the pass's
// `kRacesBeforeStop`-th, or at the first record of a card file (KillAfterRaces).
class StoppingView : public RegistMemView {
public:
    static constexpr int kRacesBeforeStop = 5;
    explicit StoppingView(Stop stop) : m_stop(stop) {}
    void pump() override
    {
        RegistMemView::pump();
        if (!babaTimer() || gBBRaceCnt < kRacesBeforeStop)
            return;
        if (m_stop == Stop::Cancel)
            gDataGetCancel = gBBStop = true; // what the cancel button does
        else if (m_stop == Stop::KillInPass)
            ::raise(SIGKILL);
    }
    // The run ended as the stop says: the pass failed on the held file at its first race, or
    // stopped after the race it was on when the user cancelled.
    bool stoppedAsPlanned() const
    {
        if (m_stop == Stop::CancelInRaces)
            return gDataGetCancel; // the run cleared it at its start
        return m_stop == Stop::Held ? gErrDataSpec == u"BB" && gBBRaceCnt == 0
                                    : gDataGetCancel && gBBRaceCnt == kRacesBeforeStop + 1;
    }
    void setText(RegTab tab, RegText which, const QString& text) override
    {
        if (m_stop == Stop::KillAfterRaces && which == RegText::ReadFile && text.startsWith(u"CK_"))
            ::raise(SIGKILL);
        if (m_stop == Stop::CancelInRaces && which == RegText::ReadFile && text.startsWith(u"SE_"))
            gDataGetCancel = true;
        RegistMemView::setText(tab, which, text);
    }

private:
    Stop m_stop;
};

class TrackPassResume : public ::testing::Test {
protected:
    // The feed, the store a setup made of its first two weekends with the settings file it left,
    // the feed grown by a week, and the stores of the uninterrupted runs: once for the suite.
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempDir>(memoryFolder()); // the runs sync their saves: none waits for other programs' writes
        gExeDir = s_home->path();
        const QString feed = s_home->file(QStringLiteral("jvfeed/"));
        generate(feed, QDate(2024, 6, 2));
        const QString base = s_home->file(QStringLiteral("base/"));
        {
            QFile::remove(settingsFilePath());
            RegistMemView view;
            view.startDate = kSetupFrom;
            gDataDir = base;
            makeRecordFolders(gDataDir);
            LocalJVLink jv(gExeDir);
            ASSERT_EQ(jv.JVInit(QString()), 0);
            RegistRuns runs(jv, view);
            runs.beginRun(RegTab::Normal, 10);
            runs.Exc_DataSetup();
            ASSERT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
        }
        s_base = tree(base);
        s_settings = fileBytes(settingsFilePath());

        const QString later = s_home->file(QStringLiteral("later/"));
        generate(later, QDate(2024, 6, 9));
        for (const auto& [name, bytes] : tree(later)) {
            QDir().mkpath(QFileInfo(feed + name).path());
            QFile f(feed + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }

        const QString update = restore(QStringLiteral("reference-update"));
        RegistMemView view;
        runIn(update, view, RunKind::Update);
        ASSERT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
        ASSERT_GT(gBBRaceCnt, 50); // the update's race weekend
        s_updated = tree(update);
        s_updatedSettings = fileBytes(settingsFilePath());

        const QString added = restore(QStringLiteral("reference-add"));
        runIn(added, view, RunKind::RaceAdd);
        ASSERT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Race).join(u'\n').toStdString();
        ASSERT_GT(gBBRaceCnt, 50); // the added race weekend
        runIn(added, view, RunKind::Update);
        ASSERT_TRUE(gErrDataSpec.isEmpty());
        s_addedUpdated = tree(added);
    }
    static void TearDownTestSuite() { s_home.reset(); }

    static void generate(const QString& out, const QDate& to)
    {
        jvgen::Options o;
        o.out = out;
        o.from = kPassFeedFrom;
        o.to = to;
        o.seed = 5;
        jvgen::generateFeed(o);
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A data folder of its own holding the set-up store, and the settings file the setup left.
    static QString restore(const QString& name)
    {
        const QString dir = s_home->file(name + u'/');
        writeTree(s_base, dir);
        QFile f(settingsFilePath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(s_settings);
        f.close();
        return dir;
    }
    // A run of the registration window into dataDir on the feed, through view.
    static void runIn(const QString& dataDir, RegistMemView& view, RunKind run)
    {
        gDataDir = dataDir;
        LocalJVLink jv(gExeDir);
        ASSERT_EQ(jv.JVInit(QString()), 0);
        RegistRuns runs(jv, view);
        if (run == RunKind::Update) {
            runs.beginRun(RegTab::Normal, 10);
            runs.Exc_DataUpdate();
        } else {
            runs.beginRun(RegTab::Race, 4);
            runs.Exc_RaceAdd(kAddFrom, kAddTo);
        }
    }

    // `run` stopped by `stop` in a child process, in data folder `dir`.
    static void stopIn(const QString& dir, RunKind run, Stop stop)
    {
        gDataDir = dir;
        std::unique_ptr<LockHolder> other;
        const ShortStoreWait wait(50); // the file is held on until the run ended
        if (stop == Stop::Held) {
            // The track file the pass writes, which the setup made.
            const QString track = Mk_BB_Path(kTrackDay.left(4), kTrackDay.mid(4));
            ASSERT_TRUE(QFile::exists(track)) << track.toStdString();
            other = std::make_unique<LockHolder>(track, -1);
            ASSERT_TRUE(other->held());
        }
        const int status = inChild([&] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            StoppingView view(stop);
            runIn(dir, view, run);
            return view.stoppedAsPlanned() ? 0 : 1;
        });
        other.reset();
        if (stop != Stop::KillInPass && stop != Stop::KillAfterRaces) {
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the run stopped as planned";
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        }
    }
    // A normal update into `dir` gives the store `reference` and leaves nothing owed.
    static void expectUpdateGives(const QString& dir, const Tree& reference, RegistMemView& view)
    {
        runIn(dir, view, RunKind::Update);
        EXPECT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
        // (The update after a stopped one leaves lasttime where the stopped one left it.)
        expectSameTree(recordsOnly(tree(dir)), recordsOnly(reference));
        EXPECT_EQ(umadb::readWrapped(QStringLiteral("BB_owed")), QString());
    }
    // `run` stopped by `stop` in a child process, then a normal update in this one: the store
    // must then be `reference`, and nothing is owed any more.
    static void expectResumed(RunKind run, Stop stop, const QString& name, const Tree& reference)
    {
        const QString dir = restore(name);
        stopIn(dir, run, stop);
        ASSERT_FALSE(recordsOnly(tree(dir)) == recordsOnly(reference)); // the stop left track values unwritten
        RegistMemView again;
        expectUpdateGives(dir, reference, again);
    }

    // An update stopped on its held track file: its store, the settings file it left, which owes
    // every race of the update, and that list.
    struct Stopped {
        Tree store;
        QByteArray settings;
        QString owed;
    };
    static Stopped stoppedUpdate()
    {
        const QString dir = restore(QStringLiteral("stopped"));
        stopIn(dir, RunKind::Update, Stop::Held);
        return {tree(dir), fileBytes(settingsFilePath()), umadb::readWrapped(QStringLiteral("BB_owed"))};
    }
    // A data folder of its own holding the stopped update's store, and its settings file with the
    // owed list set to `list`.
    static QString withOwedList(const QString& name, const Stopped& stopped, const QString& list)
    {
        const QString dir = s_home->file(name + u'/');
        writeTree(stopped.store, dir);
        QFile f(settingsFilePath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(stopped.settings);
        f.close();
        gDataDir = dir;
        umadb::write(QStringLiteral("BB_owed"), list);
        return dir;
    }

    static std::unique_ptr<TempDir> s_home;
    static Tree s_base;
    static QByteArray s_settings;
    static Tree s_updated;      // the set-up store after an uninterrupted update
    static QByteArray s_updatedSettings; // and the settings file it left
    static Tree s_addedUpdated; // after an uninterrupted race add and an update
};

std::unique_ptr<TempDir> TrackPassResume::s_home;
Tree TrackPassResume::s_base;
QByteArray TrackPassResume::s_settings;
Tree TrackPassResume::s_updated;
QByteArray TrackPassResume::s_updatedSettings;
Tree TrackPassResume::s_addedUpdated;

// The update's pass stopped, the update killed after its races were read or cancelled while it
// read them; the race add's pass stopped: a normal update after it, in a new process, gives the
// store of the uninterrupted runs.
TEST_F(TrackPassResume, AStoppedRunAndAnUpdateAfterItGiveTheStoreOfTheUninterruptedRuns)
{
    const struct {
        const char* what;
        RunKind run;
        Stop stop;
        const Tree& reference;
    } cases[] = {
        {"update, track file held", RunKind::Update, Stop::Held, s_updated},
        {"update, cancelled in the pass", RunKind::Update, Stop::Cancel, s_updated},
        {"update, killed in the pass", RunKind::Update, Stop::KillInPass, s_updated},
        {"update, killed after the races were read", RunKind::Update, Stop::KillAfterRaces, s_updated},
        {"update, cancelled while the races are read", RunKind::Update, Stop::CancelInRaces, s_updated},
        {"race add, track file held", RunKind::RaceAdd, Stop::Held, s_addedUpdated},
        {"race add, cancelled in the pass", RunKind::RaceAdd, Stop::Cancel, s_addedUpdated},
        {"race add, killed in the pass", RunKind::RaceAdd, Stop::KillInPass, s_addedUpdated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectResumed(c.run, c.stop, QString::fromLatin1(c.what).remove(u','), c.reference);
    }
}

// Stray text before and inside the owed list (a user's edit, a damaged file) is named in the log
// and costs no owed race: the update after the stopped one gives the uninterrupted update's store.
TEST_F(TrackPassResume, StrayTextInTheOwedListIsNamedAndCostsNoRace)
{
    const Stopped stopped = stoppedUpdate();
    const QString& owed = stopped.owed;
    ASSERT_GT(owed.size(), 50 * 12);
    // The list holds the races of the weekend the setup had written already (delivered again),
    // then the new weekend's: stray text a quarter from its end lies among those.
    const qsizetype inside = owed.size() / 12 * 3 / 4 * 12;

    const struct {
        const char* what;
        QString stray;
        QString named; // as the log shows it
        int times;     // blanks at either end of a value are no part of it
    } cases[] = {
        {"a letter", QStringLiteral("X"), QStringLiteral("X"), 2},
        {"-1", QStringLiteral("-1"), QStringLiteral("-1"), 2},
        {"Shift-JIS text", QStringLiteral("東京ﾀﾞｰﾄ"), QStringLiteral("東京ﾀﾞｰﾄ"), 2},
        {"a control byte", QStringLiteral("\x01"), QStringLiteral("\\x01"), 2},
        {"a tab", QStringLiteral("\t"), QStringLiteral("\\x09"), 1},
        {"twelve blanks", QString(12, u' '), QString(12, u' '), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = withOwedList(QStringLiteral("stray-") + QString::number(&c - cases), stopped,
                                         c.stray + owed.left(inside) + c.stray + owed.mid(inside));

        RegistMemView again;
        expectUpdateGives(dir, s_updated, again);
        const QStringList named = again.log(RegTab::Normal).filter(u"BB_owed");
        EXPECT_EQ(named.size(), c.times) << named.join(u'\n').toStdString();
        for (const QString& line : named)
            EXPECT_TRUE(line.contains(u'「' + c.named + u'」')) << line.toStdString();
    }
}

// Digits and pieces of keys beside the owed keys (a hand edit that cut a key short, a digit typed
// by mistake) and a line break inside the list (an editor that wraps long lines) cost no owed
// race, and the rerun leaves nothing of the list in the settings file.
TEST_F(TrackPassResume, NoDigitsBesideTheOwedKeysNorALineBreakCostARace)
{
    const Stopped stopped = stoppedUpdate();
    const QString& owed = stopped.owed;
    QStringList keys;
    for (qsizetype at = 0; at < owed.size(); at += 12)
        keys.append(owed.mid(at, 12));
    ASSERT_GT(keys.size(), 50);
    const qsizetype half = keys.size() / 2 * 12;
    // Each key with a piece of the key after it, or of the key before it, put beside it.
    auto beside = [&keys](auto piece) {
        QString list;
        for (qsizetype i = 0; i < keys.size(); ++i)
            list += piece(i) + keys[i];
        return list;
    };
    auto broken = [&owed](qsizetype at, const char* lineBreak) {
        return owed.left(at) + QString::fromLatin1(lineBreak) + owed.mid(at);
    };

    const struct {
        const char* what;
        QString list;
    } cases[] = {
        // After a race 12, the 2 and the next key's tail read as the next key.
        {"the tail of the next key after each key",
         beside([&](qsizetype i) { return i > 0 ? keys[i].right(11) : QString(); })},
        // A head of ten digits and the next key's "20" read as a key of race 20.
        {"the head of the key before it before each key",
         beside([&](qsizetype i) { return i > 0 ? keys[i - 1].left(10) : QString(); })},
        {"a key cut short of its last digit before the middle key",
         owed.left(half) + owed.mid(half, 11) + owed.mid(half)},
        {"two digits at the end", owed + QStringLiteral("05")},
        {"20 before the list", QStringLiteral("20") + owed},
        {"CR halfway", broken(half, "\r")},
        {"LF halfway", broken(half, "\n")},
        {"CR LF halfway", broken(half, "\r\n")},
        {"CR LF inside a key", broken(half + 5, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = withOwedList(QStringLiteral("beside-") + QString::number(&c - cases), stopped, c.list);
        RegistMemView again;
        expectUpdateGives(dir, s_updated, again);
        EXPECT_EQ(gBBRaceCnt, keys.size()) << "races the pass counted: each owed one, no made-up key";
        const QByteArray left = fileBytes(storeprogress::recordPath(dir));
        QStringList kept;
        for (const QString& key : std::as_const(keys))
            if (left.contains(key.toLatin1()))
                kept.append(key);
        EXPECT_EQ(kept, QStringList()) << "of the list, left in the folder's record";
    }
}

// An update where every lock is taken as a network folder takes it (NFS: exclusive only on a
// file open for writing, never on a folder; CIFS: never on a folder) gives the store and the
// settings file of an update on a local disk.
TEST_F(TrackPassResume, AnUpdateOnANetworkFolderGivesWhatALocalOneGives)
{
    for (const FlockKind kind : {FlockKind::Nfs, FlockKind::Cifs}) {
        SCOPED_TRACE(flockKindName(kind));
        const QString dir = restore(QStringLiteral("network-") + QString::fromLatin1(flockKindName(kind)));
        const FlockAs as(kind);
        RegistMemView view;
        expectUpdateGives(dir, s_updated, view);
        // But for the folder of the last registration, which differs.
        auto unstamped = [](QByteArray settings) {
            static const QRegularExpression stamp(QStringLiteral("last_dir=[^\r]*\r\n"));
            return QString::fromLatin1(settings).remove(stamp);
        };
        EXPECT_EQ(unstamped(fileBytes(settingsFilePath())), unstamped(s_updatedSettings));
    }
}

// Another program keeps a file of the program folder locked: the settings file stops the update,
// and the message names the lock; a mark file there costs the update nothing.
TEST_F(TrackPassResume, AHeldSettingsFileStopsTheUpdateAndIsNamedAHeldMarkFileDoesNot)
{
    const ShortSaveWait wait(200);
    for (const bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "the settings file" : "a mark file");
        const QString dir = restore(settings ? QStringLiteral("held-settings") : QStringLiteral("held-marks"));
        const QString held = settings ? settingsFilePath() : gExeDir + QStringLiteral("UM243東.DAT");
        const SaveLock other(held); // an open file of its own conflicts as another program's
        ASSERT_TRUE(other.held());
        RegistMemView view;
        if (!settings) {
            expectUpdateGives(dir, s_updated, view);
            continue;
        }
        runIn(dir, view, RunKind::Update);
        EXPECT_FALSE(gErrDataSpec.isEmpty());
        ASSERT_FALSE(view.messages.isEmpty());
        const QString& text = view.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n")
                                    + settingsFilePath() + QStringLiteral(" [UMA_DB] ")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(": ") + heldLockReason()))
            << text.toStdString();
    }
}

} // namespace
