// From an empty program folder to a registered store: the top window on the local stand-in over
// a generated feed of three race weeks, the registration window from its menu command, a setup,
// then a normal update after the feed grew by a week.
#include "app_fixture.h"

#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QAction>
#include <QDateEdit>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <set>

namespace {

class RegistrationEndToEnd : public AppTest {
protected:
    static jvgen::FeedSummary generate(const QString& out, const QDate& to)
    {
        jvgen::Options o;
        o.out = out;
        o.from = QDate(2024, 5, 1);
        o.to = to;
        o.seed = 7;
        return jvgen::generateFeed(o);
    }
    // The feed's data files by data spec and name.
    static QStringList feedFiles(const QString& dir)
    {
        QStringList out;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The data files: neither the video list nor the silks and course pictures.
            const QString file = it.next().mid(dir.size());
            if (file != u"video.txt" && !file.startsWith(u"FUKU/") && !file.startsWith(u"COURSE/"))
                out << file;
        }
        out.sort();
        return out;
    }
    void clickRegister()
    {
        boxes.clear();
        frDataGet->findChild<QPushButton*>(QStringLiteral("btnDataAdd"))->click();
    }
    QString log() const { return frDataGet->findChild<QPlainTextEdit*>(QStringLiteral("memMsg"))->toPlainText(); }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownMessage& m : boxes.shown())
            out << m.text;
        return out;
    }
    static QString field(const QByteArray& line, const char* name)
    {
        return QString::fromLatin1(Get_RA_FieldA(line, QString::fromLatin1(name)));
    }
    // Every finished race of the summary is stored with its runners, payouts and odds.
    static void expectStored(const jvgen::FeedSummary::RaceEntry& r)
    {
        SCOPED_TRACE((r.year + r.monthDay + r.jyo + r.raceNum).toStdString());
        const QByteArray line = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_EQ(field(line, "DataKubun"), QString(QLatin1Char(r.dataKubun)));
        for (int i = 0; i < r.kettoNum.size(); ++i)
            EXPECT_FALSE(Fnd_SE_Rec(r.year, r.monthDay, r.jyo, r.raceNum, r.kettoNum[i]).isEmpty());
        if (r.payout) {
            EXPECT_FALSE(Fnd_HR_Rec(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
            EXPECT_FALSE(Fnd_O1_Rec(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
        }
    }
    // Every final JRA race has its two slots written: the surface flag of Calc_Baba_Race, and the
    // values it gives read back by Get_Baba_Val (a value outside -99..999 as missing). Returns the
    // number of races with both values.
    static int expectTrackValues(const std::vector<jvgen::FeedSummary::RaceEntry>& races)
    {
        int numeric = 0;
        for (const jvgen::FeedSummary::RaceEntry& r : races) {
            if (r.dataKubun != '7' || r.jyo.toInt() < 1 || r.jyo.toInt() > 10)
                continue;
            SCOPED_TRACE((r.year + r.monthDay + r.jyo + r.raceNum).toStdString());
            const QByteArray ra = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
            const QString calc = Calc_Baba_Race(r.year, r.monthDay, r.jyo, r.raceNum,
                                                Cnv_TrackCD_Short(field(ra, "TrackCD"), field(ra, "Kyori")));
            QString expected;
            for (const QString& v : {calc.left(4), calc.mid(4, 4)}) {
                const int n = v.trimmed().toInt();
                expected += v.trimmed() != u"***" && n >= -99 && n <= 999 ? v : QStringLiteral("*** ");
            }
            EXPECT_EQ(Get_Baba_Val(r.year + r.monthDay, r.jyo, r.raceNum, QString()), expected);
            numeric += !expected.contains(u'*');
            const QByteArray bb = readStoreFile(Mk_BB_Path(r.year, r.monthDay));
            const qsizetype at = bb.indexOf((r.year + r.monthDay + r.jyo).toLatin1());
            EXPECT_EQ(at % 108, 0);
            if (at < 0)
                continue;
            const int slot = 4 * (r.raceNum.toInt() - 1);
            EXPECT_EQ(bb[at + 13 + slot], calc[8].toLatin1());
            EXPECT_EQ(bb[at + 61 + slot], calc[8].toLatin1());
        }
        return numeric;
    }
};

TEST_F(RegistrationEndToEnd, SetupThenNormalUpdate)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    const QString feed = home.path() + QStringLiteral("jvfeed/");
    const jvgen::FeedSummary weeks = generate(feed, QDate(2024, 5, 19));
    TempDir laterHome; // the generator writes beside the feed folder too
    const QString later = laterHome.path() + QStringLiteral("jvfeed/");
    const jvgen::FeedSummary more = generate(later, QDate(2024, 5, 26));

    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    ASSERT_TRUE(top->FormCreate());
    show();
    EXPECT_FALSE(top->menuItem(QStringLiteral("mnuRcSel"))->isEnabled());
    registerAppWindows();
    top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
    ASSERT_NE(frDataGet, nullptr);
    EXPECT_TRUE(frDataGet->windowTitle().endsWith(QStringLiteral("<セットアップ>")));

    clickRegister();

    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")}) << log().toStdString();
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録"));
    ASSERT_GT(weeks.races.size(), 100u);
    for (const jvgen::FeedSummary::RaceEntry& r : weeks.races)
        expectStored(r);
    for (const QString& k : weeks.horses)
        EXPECT_FALSE(Fnd_UM_Rec(k).isEmpty()) << k.toStdString();
    EXPECT_GT(expectTrackValues(weeks.races), int(weeks.races.size()) / 2);
    EXPECT_FALSE(storeKey("lasttime").isEmpty());
    EXPECT_EQ(storeKey("set_start"), QStringLiteral("20230621000000"));
    EXPECT_TRUE(QFile::exists(gDataDir + QStringLiteral("sdmkfin.sdt")));
    for (const QString& n : TfrTop::dataCommands())
        EXPECT_TRUE(top->menuItem(n)->isEnabled()) << qPrintable(n);
    // The add tabs moved to the setup's start; the kinds skipped by default may be added up to today.
    auto text = [](const char* name) { return frDataGet->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("stxtDtStart2"), QStringLiteral("2023/06/21"));
    EXPECT_EQ(text("stxtAddEnd"), QStringLiteral("2023/06/20"));
    EXPECT_EQ(text("stxtDtStart3"), QStringLiteral("登録スキップ"));
    EXPECT_EQ(text("stxtAddEnd5"), QStringLiteral("2024/06/20"));
    EXPECT_EQ(frDataGet->findChild<QDateEdit*>(QStringLiteral("dtp_Add_Start5"))->date(), QDate(2024, 6, 13));
    EXPECT_TRUE(frDataGet->findChild<QPushButton*>(QStringLiteral("btnAddStart4"))->isEnabled());
    EXPECT_TRUE(frDataGet->findChild<QPushButton*>(QStringLiteral("btnAddStart"))->isEnabled());

    // A race already registered is marked in the store: an update that read its file again would
    // overwrite the mark.
    const jvgen::FeedSummary::RaceEntry& old = weeks.races.front();
    const QString raPath = Mk_RA_Path(old.year, old.monthDay, old.jyo);
    QByteArray bytes = readStoreFile(raPath);
    const QByteArray line = Fnd_RA_Rec(old.year, old.monthDay, old.jyo, old.raceNum);
    const Field hondai = RA_Layout().field(QStringLiteral("Hondai"));
    const qsizetype at = bytes.indexOf(line) + hondai.pos - 1;
    bytes.replace(at, 6, "MARKED");
    {
        QFile f(raPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The feed grows by a week. The update reads each data spec from its own last time stamp:
    // only the files delivered since.
    const QStringList after = feedFiles(later);
    for (const QString& f : after) {
        QFile::remove(feed + f);
        QDir().mkpath(QFileInfo(feed + f).path());
        ASSERT_TRUE(QFile::copy(later + f, feed + f));
    }
    int expected = 0;
    for (const QString& f : after) {
        const QString spec = f.section(u'/', 0, 0);
        if (spec == u"BLDN" || spec == u"SLOP" || spec == u"WOOD") // skipped by default
            continue;
        const QString prefix = registSpec(spec)->prefix;
        expected += f.section(u'_', 2).left(14) > storeKey(prefix + QStringLiteral("_ltime"));
    }
    ASSERT_GT(expected, 0);

    clickRegister();

    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("データ登録を完了しました")}) << log().toStdString();
    EXPECT_TRUE(log().endsWith(QStringLiteral(" [%1 file]").arg(expected))) << log().toStdString();
    std::set<QString> known;
    for (const jvgen::FeedSummary::RaceEntry& r : weeks.races)
        known.insert(r.year + r.monthDay + r.jyo + r.raceNum);
    int added = 0;
    for (const jvgen::FeedSummary::RaceEntry& r : more.races) {
        if (known.count(r.year + r.monthDay + r.jyo + r.raceNum) == 0) {
            expectStored(r);
            ++added;
        }
    }
    EXPECT_GT(added, 30);
    EXPECT_GT(expectTrackValues(more.races), int(more.races.size()) / 2);
    EXPECT_EQ(field(Fnd_RA_Rec(old.year, old.monthDay, old.jyo, old.raceNum), "Hondai").left(6), QStringLiteral("MARKED"));
}

} // namespace
