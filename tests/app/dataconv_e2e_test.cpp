// From an older store to the program's start: a store of the older format made from a generated
// older feed, the feed grown meanwhile, the start opening the conversion window, a run that
// updates and converts, and then the program starting. The converted files must equal, byte for
// byte, what the current writers make from the current feed of the same seed.
#include "app_fixture.h"

#include "app/dataconv_memview.h"
#include "app/regist_memview.h"
#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <set>

namespace {

const char* const kKinds[] = {"BR", "HN", "HS", "SD", "SK", "UM"};

class ConversionEndToEnd : public AppTest {
protected:
    static void generate(const QString& out, bool older)
    {
        jvgen::Options o;
        o.out = out;
        o.from = QDate(2024, 5, 5);
        o.to = QDate(2024, 5, 6);
        o.seed = 11;
        o.older = older;
        o.scale = 0.05;
        jvgen::generateFeed(o);
    }
    // Files under a folder, as paths relative to it.
    static QStringList files(const QString& dir)
    {
        QStringList out;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(dir.size());
        out.sort();
        return out;
    }
    // Moves the feed files stamped after `stamp` from one feed folder to another.
    static void moveLater(const QString& from, const QString& to, const QString& stamp)
    {
        for (const QString& f : files(from)) {
            if (f.section(u'_', 2).left(14) <= stamp)
                continue;
            QDir().mkpath(QFileInfo(to + f).path());
            ASSERT_TRUE(QFile::rename(from + f, to + f)) << f.toStdString();
        }
    }
    // The current store of the six kinds from a current feed, through the registration's dispatch.
    static void storeCurrent(const QString& home)
    {
        LocalJVLink jv(home);
        ASSERT_EQ(jv.JVInit(QStringLiteral("test")), 0);
        RegistMemView view;
        RegistRuns runs(jv, view);
        RecordFilter filter;
        filter.variant = RecordFilter::Update;
        // Only what the six kinds come from: races and runners (sire lines), the masters.
        const std::set<QByteArray> wanted = {"RA", "SE", "UM", "BR", "HN", "SK", "HS"};
        for (const char* spec : {"BLDN", "DIFN", "RACE", "HOSN"}) {
            int readcount = 0, downloads = 0;
            QString last;
            ASSERT_EQ(jv.JVOpen(QLatin1String(spec), QStringLiteral("19860101000000"), 4, readcount, downloads, last), 0);
            QByteArray buff;
            QString file;
            int size = 85000;
            for (int rc; (rc = jv.JVRead(buff, size, file)) != 0;) {
                ASSERT_GE(rc, TJVLink::NoData) << file.toStdString();
                if (rc < 0)
                    continue;
                if (!wanted.count(buff.left(2))) {
                    jv.JVSkip();
                    continue;
                }
                const Dispatched d = runs.dispatchRecord(buff, rc, filter, RegTab::Normal);
                ASSERT_TRUE(d != Dispatched::Refused && d != Dispatched::Dropped) << file.toStdString();
            }
            jv.JVClose();
        }
    }
};

TEST_F(ConversionEndToEnd, StartConvertsTheOlderStoreToTheCurrentOne)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    const QString feed = home.path() + QStringLiteral("jvfeed/");
    generate(feed, true);
    TempDir later;
    // The race cards of the weekend come before the cutoff, its results after it.
    const QString cutoff = QStringLiteral("20240504235959");
    moveLater(feed, later.path(), cutoff);

    // The older store as the older program left it: everything delivered up to the cutoff,
    // stored through the older routines, each data spec's last time stamp kept.
    writeIni({"[UMA_DB]", "TOKU_ltime=19860101000000", "BLOD_ltime=19860101000000", "DIFF_ltime=19860101000000",
              "RACE_ltime=19860101000000", "MING_ltime=19860101000000", "SNAP_ltime=19860101000000",
              "HOSE_ltime=19860101000000", "HOYU_ltime=19860101000000"});
    gDataDir = home.path() + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    {
        LocalJVLink jv(home.path());
        ASSERT_EQ(jv.JVInit(QStringLiteral("test")), 0);
        DataConvMemView view;
        DataConv older(jv, view);
        older.Exc_ConvUpdate();
        ASSERT_FALSE(older.failed()) << (view.lines + view.messages).join(u'\n').toStdString();
    }
    ASSERT_GT(sum_all_tgt_file(), 0);
    EXPECT_LE(storeKey("RACE_ltime"), cutoff);
    moveLater(later.path(), feed, QString());

    // The start finds the older files and opens the conversion window: the user runs it and closes it.
    QString convLog;
    std::function<void()> runConversion = [&] {
        auto* w = qobject_cast<TfrmDataConv*>(QApplication::activeModalWidget());
        if (!w) {
            QTimer::singleShot(10, runConversion);
            return;
        }
        w->findChild<QPushButton*>(QStringLiteral("btnExec"))->click();
        convLog = w->findChild<QPlainTextEdit*>(QStringLiteral("mem_Msg"))->toPlainText();
        w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    };
    QTimer::singleShot(0, runConversion);
    registerAppWindows();
    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    ASSERT_TRUE(top->FormCreate()) << convLog.toStdString();

    ASSERT_TRUE(gDataConvFin) << convLog.toStdString();
    EXPECT_FALSE(convLog.contains(QStringLiteral("登録できないレコード"))) << convLog.toStdString();
    EXPECT_TRUE(convLog.contains(QStringLiteral("＞ 競争馬データを変換 (ファイル数:")));
    EXPECT_GT(storeKey("RACE_ltime"), cutoff); // the update read what was delivered since
    EXPECT_EQ(sum_all_tgt_file(), 0);
    EXPECT_EQ(boxes.shown().size(), 1); // the notice that the conversion window opens
    const QString converted = gDataDir;

    // The current writers over the current feed of the same seed.
    TempDir current;
    generate(current.path() + QStringLiteral("jvfeed/"), false);
    gDataDir = current.path() + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    storeCurrent(current.path());

    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        const QString a = converted + QLatin1String(kind) + u'/';
        const QString b = gDataDir + QLatin1String(kind) + u'/';
        QStringList expected;
        for (const QString& f : files(b)) {
            if (f.endsWith(QLatin1String(".sdtn")))
                expected << f;
        }
        QStringList got;
        for (const QString& f : files(a)) {
            if (!f.endsWith(QLatin1String(".udx")))
                got << f;
        }
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(got, expected);
        for (const QString& f : expected)
            EXPECT_TRUE(readStoreFile(a + f) == readStoreFile(b + f)) << f.toStdString();
    }
}

} // namespace
