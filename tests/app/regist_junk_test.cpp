// A setup over a generated feed into which bad records were put: junk keys, NUL bytes in codes,
// letters in master codes, dates that are no calendar date or no number, creation dates after
// their delivery, and lines of no known type. Every good record is stored, every bad one named and
// counted, and the store is the one the clean feed gives, whatever the computer's clock says.
#include "regist_fixture.h"

#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "support/store_tree.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <map>

namespace {

class JunkFeed : public RegistTest {
protected:
    // Every record file of the store, by path under the data folder. (How far the registration got
    // is left out: the junk feed holds files the clean one does not.)
    static std::map<QString, QByteArray> storeTree() { return recordsOnly(tree(gDataDir)); }

    // A setup of the feed in the program folder into a new data folder.
    void setup(const QString& data)
    {
        clearKeys();
        gDataDir = tmp.path() + data;
        makeRecordFolders(gDataDir);
        view.messages.clear();
        view.clearLog(RegTab::Normal);
        LocalJVLink local(tmp.path());
        local.JVInit(QString());
        RegistRuns real(local, view);
        real.beginRun(RegTab::Normal, 10);
        real.Exc_DataSetup();
    }

    // The first record of a feed file with bytes put over fields (record positions of the layout).
    static QByteArray changed(const QString& file, const Layout& l,
                              std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray rec = f.readLine();
        for (const auto& [name, v] : values) {
            const Field fl = l.field(QString::fromLatin1(name));
            rec.replace(fl.pos + 1, v.size(), v);
        }
        return rec;
    }
    enum class At { Start, AfterFirstLine, End };
    // Puts lines into a feed file.
    static void insert(const QString& file, const QByteArrayList& lines, At at = At::AfterFirstLine)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        bytes.insert(at == At::Start ? 0 : at == At::End ? bytes.size() : bytes.indexOf("\r\n") + 2, lines.join());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The first feed file of a data spec holding records of a type, or its last (the newest).
    QString feedFile(const char* spec, const char* type, bool last = false) const
    {
        const QDir dir(tmp.path() + QStringLiteral("jvfeed/") + QLatin1String(spec));
        const QStringList names = dir.entryList({QLatin1String(type) + QStringLiteral("_*.txt")}, QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << spec << " " << type;
        return names.isEmpty() ? QString() : dir.filePath(last ? names.last() : names.first());
    }
};

TEST_F(JunkFeed, SetupStoresEveryGoodRecordAndNamesEveryBadOne)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    jvgen::Options o;
    o.out = tmp.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 5, 4);
    o.to = QDate(2024, 5, 5);
    o.seed = 7;
    ASSERT_GT(jvgen::generateFeed(o).races.size(), 20u);
    // Every type, but few records of each: the first 20 lines of every file.
    QDirIterator files(o.out, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        qint64 end = 0;
        for (int i = 0; i < 20 && !f.atEnd(); ++i)
            end += f.readLine().size();
        ASSERT_TRUE(f.resize(end));
    }
    view.startDate = QDate(2024, 5, 1);

    setup(QStringLiteral("clean/"));
    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")});
    const std::map<QString, QByteArray> clean = storeTree();

    const QString ra = feedFile("RACE", "RA"), se = feedFile("RACE", "SE"), o1 = feedFile("RACE", "O1");
    const QString hr = feedFile("RACE", "HR"), bn = feedFile("DIFN", "BN"), ks = feedFile("DIFN", "KS");
    // (The training of the setup is delivered from its start on: the newest file.)
    const QString wf = feedFile("RACE", "WF"), hc = feedFile("SLOP", "HC", true);
    // Dates that are no number: each record is named, not left out as if it were older.
    insert(ra, {changed(ra, RA_Layout(), {{"JyoCD", QByteArray("1\0", 2)}}),
                changed(ra, RA_Layout(), {{"Year", "2024"}, {"MonthDay", "1399"}}),
                changed(ra, RA_Layout(), {{"Year", "2O24"}})});
    insert(wf, {changed(wf, WF_Layout(), {{"MonthDay", "03x3"}})});
    insert(hc, {changed(hc, HC_Layout(), {{"ChokyoDate", QByteArray(8, '\0')}})});
    insert(se, {changed(se, SE_RecLayout(), {{"JyoCD", ".."}}),
                changed(se, SE_RecLayout(), {{"Year", "9999"}, {"MonthDay", "9999"}})});
    insert(o1, {changed(o1, O1_Layout(), {{"JyoCD", "  "}})});
    // The first delivery of a race and of a runner made at no date, or long after its delivery:
    // the later ones (the results) are stored as from the clean feed.
    insert(ra, {changed(ra, RA_Layout(), {{"MakeDate", "2O240301"}}), changed(ra, RA_Layout(), {{"MakeDate", "20991231"}})},
           At::Start);
    insert(se, {changed(se, SE_RecLayout(), {{"MakeDate", "99999999"}}),
                changed(se, SE_RecLayout(), {{"MakeDate", "29240301"}})},
           At::Start);
    // Letters over the code of every kind of master.
    const struct {
        const char* spec;
        const char* type;
        const Layout& (*layout)();
        const char* field;
        QByteArray code;
    } masters[] = {
        {"DIFN", "UM", UM_Layout, "KettoNum", "ABCDEFGHIJ"},    {"DIFN", "KS", KS_Layout, "KisyuCode", "KSABC"},
        {"DIFN", "CH", CH_Layout, "ChokyosiCode", "0A1  "},     {"DIFN", "BN", BN_Layout, "BanusiCode", "AB    "},
        {"DIFN", "BR", BR_Layout, "BreederCode", "0000A000"},   {"BLDN", "HN", HN_Layout, "HansyokuNum", "11000A0001"},
        {"BLDN", "SK", SK_Layout, "KettoNum", "2022A05678"},    {"HOYU", "HY", HY_Layout, "KettoNum", "ABCDEFGHIJ"},
        {"HOSN", "HS", HS_Layout, "KettoNum", "2023ZZ0001"},
    };
    for (const auto& m : masters) {
        const QString file = feedFile(m.spec, m.type);
        insert(file, {changed(file, m.layout(), {{m.field, m.code}})});
    }
    insert(bn, {changed(bn, BN_Layout(), {{"BanusiCode", QByteArray("1\0\0\0\0\0", 6)}})});
    insert(ks, {changed(ks, KS_Layout(), {{"KisyuCode", "12\x82  "}})});
    // Lines of no known type: at the end of a file, and a file of its own.
    insert(hr, {"ZZ" + QByteArray(40, '0') + "\r\n"}, At::End);
    {
        QFile f(QFileInfo(hr).path() + QStringLiteral("/ZZ_20240504_20240506100000.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ZZ1\r\nZZ2\r\n");
    }

    setup(QStringLiteral("junk/"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")});
    EXPECT_TRUE(storeTree() == clean) << "the store differs from the clean feed's";
    const QStringList junkLog = log();

    // A computer clock far ahead or behind loses nothing; only the marker of the setup's end
    // holds the clock's time.
    for (const QDate& day : {QDate(2100, 1, 1), QDate(2020, 1, 1)}) {
        SCOPED_TRACE(day.year());
        appclock::FixedNow wrong(QDateTime(day, QTime(9, 0)));
        setup(QStringLiteral("clock%1/").arg(day.year()));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")});
        std::map<QString, QByteArray> store = storeTree(), expected = clean;
        EXPECT_EQ(store.erase(QStringLiteral("sdmkfin.sdt")) + expected.erase(QStringLiteral("sdmkfin.sdt")), 2u);
        EXPECT_TRUE(store == expected) << "the store differs from the clean feed's";
    }

    QStringList named, unknown, totals;
    for (const QString& line : junkLog) {
        if (line.startsWith(QStringLiteral("  種別不明のレコード：")))
            unknown << line;
        else if (line.startsWith(QStringLiteral("  登録できないレコード：")))
            (line.contains(QRegularExpression(QStringLiteral("：[0-9]+件"))) ? totals : named) << line;
    }
    EXPECT_EQ(named.size(), 23) << named.join(u'\n').toStdString();
    for (const char* type : {"RA ", "SE ", "O1 ", "BN ", "KS ", "WF ", "HC "})
        EXPECT_TRUE(named.join(u'\n').contains(QStringLiteral("：") + QLatin1String(type))) << type;
    for (const auto& m : masters) {
        const QString type = QStringLiteral("：%1 ").arg(QLatin1String(m.type)), code = QString::fromLatin1(m.code.trimmed());
        EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const QString& l) { return l.contains(type) && l.contains(code); }))
            << m.type;
    }
    // The line at the end of its file loses nothing; the first of the file of its own loses the second.
    EXPECT_EQ(unknown, (QStringList{QStringLiteral("  種別不明のレコード：") + QFileInfo(hr).fileName() + QStringLiteral(" 44byte"),
                                    QStringLiteral("  種別不明のレコード：ZZ_20240504_20240506100000.txt 5byte [以降の1件を読み飛ばし]")}));
    // BLDN counts its two, DIFN its seven, RACE its eleven, the two lines of no known type and
    // the one passed over, HOSN, HOYU and SLOP their one each.
    EXPECT_EQ(totals, (QStringList{QStringLiteral("  登録できないレコード：2件"), QStringLiteral("  登録できないレコード：7件"),
                                   QStringLiteral("  登録できないレコード：14件 [うち読み飛ばし 1件]"),
                                   QStringLiteral("  登録できないレコード：1件"), QStringLiteral("  登録できないレコード：1件"),
                                   QStringLiteral("  登録できないレコード：1件")}));
}

TEST_F(JunkFeed, AJunkLineNamesTheRecordsItsFileLost)
{
    // A jockey file of 157 records with a junk line after the 50th: the rest of the file is
    // passed over, and the log counts those 107 records.
    auto jockey = [](int i) {
        return jvRecord(KS_Layout(), "20240106", {{"KisyuCode", QByteArray::number(10000 + i)}});
    };
    const struct {
        const char* what;
        QByteArray junk; // with its CR LF; none: a clean file
        QStringList lines;
    } cases[] = {
        {"blank", " \r\n",
         {QStringLiteral("  種別不明のレコード：KS_20240106_20240106100000.txt 3byte [以降の107件を読み飛ばし]"),
          QStringLiteral("  登録できないレコード：108件 [うち読み飛ばし 107件]")}},
        {"Ctrl-Z", "\x1a\r\n",
         {QStringLiteral("  種別不明のレコード：KS_20240106_20240106100000.txt 3byte [以降の107件を読み飛ばし]"),
          QStringLiteral("  登録できないレコード：108件 [うち読み飛ばし 107件]")}},
        {"ten NUL bytes", QByteArray(10, '\0') + "\r\n",
         {QStringLiteral("  種別不明のレコード：KS_20240106_20240106100000.txt 12byte [以降の107件を読み飛ばし]"),
          QStringLiteral("  登録できないレコード：108件 [うち読み飛ばし 107件]")}},
        {"clean", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        for (int i = 0; i < 157; ++i)
            bytes += (i == 50 ? c.junk : QByteArray()) + jockey(i);
        const QString feedDir = tmp.path() + QStringLiteral("jvfeed/DIFN/");
        QDir().mkpath(feedDir);
        QFile f(feedDir + QStringLiteral("KS_20240106_20240106100000.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        gDataDir = tmp.path() + QLatin1String(c.what).toString().replace(u' ', u'_') + u'/';
        makeRecordFolders(gDataDir);
        view.clearLog(RegTab::Normal);
        gErrDataSpec.clear();
        clearKeys(); // no resume point of the case before

        LocalJVLink local(tmp.path());
        local.JVInit(QString());
        RegistRuns real(local, view);
        real.Get_JVData_Setup(QStringLiteral("DIFN"));

        EXPECT_EQ(log().filter(QStringLiteral("レコード：")), c.lines);
        int stored = 0;
        for (int i = 0; i < 157; ++i)
            stored += !Fnd_KS_Rec(QString::number(10000 + i)).isEmpty();
        EXPECT_EQ(stored, c.junk.isEmpty() ? 157 : 50);
        EXPECT_EQ(view.status(RegTab::Normal).text, QStringLiteral("登録済"));
    }
}

} // namespace
