// The conversion of an older store: the line and file-name rules, the file part over a small
// older store, and whole runs with the scripted JV-Link (update, stops, failures, a rerun).
#include "regist_fixture.h"

#include "app/dataconv.h"
#include "app/dataconv_memview.h"
#include "app/frmdataconv.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"
#include "store/progress.h"
#include "support/data_folder_away.h"
#include "support/unreadable_folder.h"
#include "support/sync_fails.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using R = ScriptedJVLink;

using Values = std::vector<std::pair<QString, QByteArray>>;

// A stored line of a layout (without CR LF): blanks with the fields put at their places.
QByteArray lineOf(const Layout& l, const Values& values)
{
    RecordBuilder b(l);
    for (const auto& [name, v] : values)
        b.set(name, v);
    return b.bytes().mid(2, l.lineLen() - 2);
}

// Breeding numbers stem + first .. last that were blank: ten zeros each once widened.
Values zeros(const char* stem, int first, int last)
{
    Values out;
    for (int k = first; k <= last; ++k)
        out.push_back({QLatin1String(stem) + QString::number(k), "0000000000"});
    return out;
}

Values operator+(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QByteArray sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8));
}

TEST(CnvOldLine, WidensTheChangedFieldsOfEachKind)
{
    struct Case {
        const char* kind;
        Values older;
        Values current;
        int length; // of the current line with CR LF
    };
    const QByteArray name = sjis("日高ファーム");
    const Case cases[] = {
        {"BR",
         {{"BreederCode", "123456"}, {"BreederName_Co", name}, {"BreederName", name}, {"BreederNameKana", "ﾋﾀﾞｶ"},
          {"BreederNameEng", "Hidaka Farm"}, {"HonRuikei_SetYear2", "2023"}},
         {{"BreederCode", "12345600"}, {"BreederName_Co", name}, {"BreederName", name}, {"BreederNameKana", "ﾋﾀﾞｶ"},
          {"BreederNameEng", "Hidaka Farm"}, {"HonRuikei_SetYear2", "2023"}},
         543},
        // Numbers: digits, blanks, zeros.
        {"HN",
         {{"HansyokuNum", "12345678"}, {"KettoNum", "2019105678"}, {"Bamei", name}, {"HansyokuFNum", "        "},
          {"HansyokuMNum", "00000000"}},
         {{"HansyokuNum", "1230045678"}, {"KettoNum", "2019105678"}, {"Bamei", name}, {"HansyokuFNum", "0000000000"},
          {"HansyokuMNum", "0000000000"}},
         249},
        // A non-digit makes zeros; a leading blank still reads as a number, as the runtime reads it.
        {"HS",
         {{"KettoNum", "2019105678"}, {"HansyokuFNum", "1234567A"}, {"HansyokuMNum", " 1234567"}, {"Price", "0001000000"}},
         {{"KettoNum", "2019105678"}, {"HansyokuFNum", "0000000000"}, {"HansyokuMNum", " 120034567"},
          {"Price", "0001000000"}},
         198},
        {"SD",
         {{"KettoNum", "2019105678"}, {"Ketto3InfoHansyokuNum1", "11000123"}, {"Ketto3InfoBamei1", name},
          {"Ketto3InfoHansyokuNum5", "12000456"}, {"Ketto3InfoBamei5", "Dam Sire"}},
         {{"KettoNum", "2019105678"}, {"Ketto3InfoHansyokuNum1", "1100000123"}, {"Ketto3InfoBamei1", name},
          {"Ketto3InfoHansyokuNum5", "1200000456"}, {"Ketto3InfoBamei5", "Dam Sire"}},
         201},
        // A breeder code of blanks keeps them and gets "00".
        {"SK",
         {{"KettoNum", "2019105678"}, {"BreederCode", "      "}, {"SanchiName", sjis("浦河")},
          {"HansyokuNum1", "11000001"}, {"HansyokuNum14", "12000014"}},
         Values{{"KettoNum", "2019105678"}, {"BreederCode", "      00"}, {"SanchiName", sjis("浦河")},
                {"HansyokuNum1", "1100000001"}, {"HansyokuNum14", "1200000014"}}
             + zeros("HansyokuNum", 2, 13),
         206},
        {"UM",
         {{"KettoNum", "2019105678"}, {"Ketto3InfoHansyokuNum1", "11000123"}, {"Ketto3InfoBamei1", name},
          {"Ketto3InfoHansyokuNum14", "12099999"}, {"ChokyosiCode", "01234"}, {"BreederCode", "000123"},
          {"BreederName", name}, {"SanchiName", sjis("浦河")}, {"RaceCount", "012"}},
         Values{{"KettoNum", "2019105678"}, {"Ketto3InfoHansyokuNum1", "1100000123"}, {"Ketto3InfoBamei1", name},
                {"Ketto3InfoHansyokuNum14", "1200099999"}, {"ChokyosiCode", "01234"}, {"BreederCode", "00012300"},
                {"BreederName", name}, {"SanchiName", sjis("浦河")}, {"RaceCount", "012"}}
             + zeros("Ketto3InfoHansyokuNum", 2, 13),
         1607},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray kind(c.kind);
        const QByteArray older = lineOf(*olderLineLayout(kind), c.older);
        const QByteArray expected = lineOf(*currentLineLayout(kind), c.current);
        const QByteArray got = Cnv_OldLine(older, QString::fromLatin1(c.kind));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.size() + 2, c.length);
    }
}

TEST(CnvNewFilePath, HnFilesTakeTheNameOfTheirWidenedNumbers)
{
    EXPECT_EQ(Cnv_NewFilePath(QStringLiteral("/d/HN/12/HN12345.sdt"), QStringLiteral("HN")),
              QStringLiteral("/d/HN/12/HN1230045.sdtn"));
    EXPECT_EQ(Cnv_NewFilePath(QStringLiteral("/d/UM/2019/UM2019105A.sdt"), QStringLiteral("UM")),
              QStringLiteral("/d/UM/2019/UM2019105A.sdtn"));
    // The current path of a widened number is that very name.
    gDataDir = QStringLiteral("/d/");
    EXPECT_EQ(Mk_HN_Path(QStringLiteral("1230045678")), QStringLiteral("/d/HN/12/HN1230045.sdtn"));
}

class ConvTest : public RegistTest {
protected:
    void SetUp() override
    {
        RegistTest::SetUp();
        gConvCancel = false;
        gDataConvFin = false;
        gBlodSkip = false;
        for (const char* spec : {"TOKU", "BLOD", "DIFF", "RACE", "MING", "SNAP", "HOSE", "HOYU"})
            setKey((std::string(spec) + "_ltime").c_str(), QStringLiteral("20240101000000"));
    }
    // An older store: a breeder, a breeding horse, its offspring and a horse, stored by the
    // older writers; returns the older files.
    QStringList makeOlderStore()
    {
        auto store = [](auto set, auto& buf, WriteResult (*write)(), const Layout& l, FieldValues v) {
            const QByteArray rec = jvRecord(l, "20240101", v);
            EXPECT_TRUE(set(rec, int(rec.size()), buf));
            EXPECT_TRUE(written(write()));
        };
        store(Set_BR_Rec_old, gBROldRec, BreMasADD_old, BR_Layout_old(), {{"BreederCode", "000123"}});
        store(Set_HN_Rec_old, gHNOldRec, HanMasADD_old, HN_Layout_old(), {{"HansyokuNum", "12345678"}});
        store(Set_SK_Rec_old, gSKOldRec, SanMasADD_old, SK_Layout_old(), {{"HansyokuNum1", "12345678"}});
        store(Set_UM_Rec_old, gUMOldRec, UmamasADD_old, UM_OldLayout(), {{"Ketto3InfoHansyokuNum1", "12345678"}});
        return olderFiles();
    }
    static QStringList olderFiles()
    {
        QStringList out;
        for (const char* kind : {"BR", "HN", "HS", "SD", "SK", "UM"}) {
            QStringList files;
            Get_FileList(gDataDir + QLatin1String(kind), files, QStringLiteral("*.*"), true);
            for (const QString& f : files) {
                if (f.endsWith(QLatin1String(".sdt")))
                    out << f.mid(gDataDir.size());
            }
        }
        return out;
    }
    static bool exists(const QString& rel) { return QFile::exists(gDataDir + rel); }
    QStringList opens() const
    {
        QStringList out;
        for (const QString& c : jv.calls) {
            if (c.startsWith(QLatin1String("JVOpen")))
                out << c.mid(7);
        }
        return out;
    }
    bool logged(const QString& line) const { return conv_view.lines.contains(line); }

    DataConvMemView conv_view;
    DataConv conv{jv, conv_view};
};

TEST_F(ConvTest, UpdateThroughTheOlderSpecsThenEveryOlderFileConverted)
{
    const QStringList older = makeOlderStore();
    ASSERT_EQ(older.size(), 4);
    // RACE has no usable from-time: it is read from its start date.
    setKey("RACE_ltime", QString());
    setKey("RACE_start", QStringLiteral("20231201000000"));
    const QByteArray horse = jvRecord(UM_OldLayout(), "20240101", {{"KettoNum", "2020100001"},
                                                                    {"Ketto3InfoHansyokuNum5", "11000777"}});
    const QByteArray runner = jvRecord(SE_RecLayout(), "20231215", {{"DataKubun", "7"}, {"KettoNum", "2020100001"}});
    jv.opens = {{TJVLink::NoData, 0, 0, {}}, {0, 1, 0, QStringLiteral("20240102000000")},
                {0, 1, 0, QStringLiteral("20240103000000")}, {0, 1, 0, QStringLiteral("20240104000000")},
                {TJVLink::NoData, 0, 0, {}}, {TJVLink::NoData, 0, 0, {}}, {TJVLink::NoData, 0, 0, {}},
                {TJVLink::NoData, 0, 0, {}}};
    jv.reads = {// BLOD: a breeding horse, then a training file and a file of no known type, passed over.
                R::record(jvRecord(HN_Layout_old(), "20240101", {{"HansyokuNum", "11000777"}}), QStringLiteral("b1")),
                R::record(jvRecord(HC_Layout(), "20240101"), QStringLiteral("b2")),
                R::record("ZZ345678\r\n", QStringLiteral("b3")), R::code(0),
                // DIFF: the horse.
                R::record(horse, QStringLiteral("d1")), R::code(0),
                // RACE: a race before the start date, not stored; a finished runner, stored.
                R::record(raRecord("20231130"), QStringLiteral("r1")), R::record(runner, QStringLiteral("r1")),
                R::record(runner, QStringLiteral("r1")), R::code(0)};

    EXPECT_TRUE(conv.run());

    EXPECT_EQ(opens(), (QStringList{"TOKU 20240101000000 1", "BLOD 20240101000000 1", "DIFF 20240101000000 1",
                                    "RACE 20231201000000 1", "MING 20240101000000 1", "SNAP 20240101000000 1",
                                    "HOSE 20240101000000 1", "HOYU 20240101000000 1"}));
    EXPECT_EQ(calls(QStringLiteral("JVClose")), 8);
    EXPECT_EQ(calls(QStringLiteral("JVSkip")), 2);
    EXPECT_TRUE(conv_view.messages.isEmpty());
    EXPECT_EQ(key("BLOD_ltime"), QStringLiteral("20240102000000"));
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240104000000"));
    EXPECT_EQ(key("TOKU_ltime"), QStringLiteral("20240101000000"));
    EXPECT_EQ(gFinRaceKeys, QStringLiteral("202312150511202312150511")); // one key per runner record
    EXPECT_TRUE(Fnd_RA_Rec("2023", "1130", "05", "11").isEmpty());
    EXPECT_TRUE(gDataConvFin);

    // Everything stored in the older layouts now stands in the current files.
    EXPECT_TRUE(olderFiles().isEmpty());
    EXPECT_EQ(Get_HN_FieldA(Fnd_HN_Rec(QStringLiteral("1100000777")), QStringLiteral("HansyokuNum")), "1100000777");
    EXPECT_EQ(Get_HN_FieldA(Fnd_HN_Rec(QStringLiteral("1230045678")), QStringLiteral("HansyokuNum")), "1230045678");
    EXPECT_EQ(Get_UM_FieldA(Fnd_UM_Rec(QStringLiteral("2020100001")), QStringLiteral("Ketto3InfoHansyokuNum5")),
              "1100000777");
    EXPECT_EQ(Fnd_BR_Rec(QStringLiteral("00012300")).size(), 541);
    QStringList sd;
    Get_FileList(gDataDir + QStringLiteral("SD"), sd, QStringLiteral("*.*"), true);
    ASSERT_EQ(sd.size(), 1);
    EXPECT_TRUE(sd[0].endsWith(QLatin1String(".sdtn")));
    EXPECT_EQ(readStoreFile(sd[0]).size(), 201);

    const QStringList& l = conv_view.lines;
    EXPECT_TRUE(l.first().startsWith(QStringLiteral("＜処理開始＞ ")));
    EXPECT_TRUE(l.contains(QStringLiteral("  RACE：前回更新日時「」が使えないため、20231201 00:00:00 から読み込みます")));
    EXPECT_TRUE(l.filter(QStringLiteral("データ登録[ 8/ 8]： ")).size() == 1);
    EXPECT_TRUE(logged(QStringLiteral(">ファイル数：1")));
    EXPECT_TRUE(logged(QStringLiteral("  種別不明のレコード：b3 10byte")));
    EXPECT_EQ(conv_view.lines.filter(QStringLiteral("  登録できないレコード：")),
              QStringList{QStringLiteral("  登録できないレコード：1件")});
    EXPECT_TRUE(logged(QStringLiteral(">>データ変換処理を開始します。")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 繁殖馬データを変換 (ファイル数:2)")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 変換対象の市場馬価格データはありません")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 競争馬データを変換 (ファイル数:2)")));
    EXPECT_TRUE(l.value(l.size() - 2).startsWith(QStringLiteral("＜処理終了＞ ")));
    EXPECT_EQ(conv_view.barPosition(DataConvView::Bar::DataDone), 6);
}

// The update goes on from the progress an older version kept in the settings, only in the folder
// it describes: over another folder (a copy whose stamp is not the settings') nothing is read,
// converted or recorded, and the user is told why; in the folder it describes, the update reads.
TEST_F(ConvTest, TheUpdateGoesOnOnlyInTheFolderTheOlderProgressDescribes)
{
    for (const bool theirs : {false, true}) {
        SCOPED_TRACE(theirs ? "the settings' folder" : "another folder");
        gDataDir = tmp.path() + QStringLiteral("older%1/").arg(theirs);
        makeRecordFolders(gDataDir);
        const QStringList older = makeOlderStore();
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), "[UMA_DB]\r\nRACE_ltime=20240101000000\r\nstore_id=aa\r\n"));
        ASSERT_TRUE(writeFileBytes(gDataDir + "store.id", theirs ? "run=aa\r\n" : "run=bb\r\n"));
        jv.calls.clear();
        conv_view.messages.clear();
        jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});
        EXPECT_EQ(conv.run(), theirs);
        EXPECT_EQ(opens().isEmpty(), !theirs);
        EXPECT_EQ(olderFiles() == older, !theirs);
        EXPECT_FALSE(QFile::exists(storeprogress::recordPath(gDataDir)) && !theirs);
        if (!theirs) {
            ASSERT_EQ(conv_view.messages.size(), 1);
            EXPECT_TRUE(conv_view.messages[0].contains(gDataDir)) << qPrintable(conv_view.messages[0]);
        }
    }
}

TEST_F(ConvTest, StopsAndFailuresLeaveEveryOlderFile)
{
    struct Case {
        const char* what;
        QList<R::OpenAnswer> opens;
        QList<R::ReadAnswer> reads;
        bool cancelAtRead;
        QStringList messages;
        QString lastLine;
    };
    const QString failed = QStringLiteral("> 処理中にエラーが発生したため、データ変換を中止しました。");
    const Case cases[] = {
        {"maintenance: a silent failure, nothing more opened", {{TJVLink::Maintenance, 0, 0, {}}}, {}, false, {}, failed},
        {"an open error", {{TJVLink::NoData, 0, 0, {}}, {-100, 0, 0, {}}}, {}, false, {"JVOpenエラー：-100"}, failed},
        {"a read code the loop does not know", {{0, 2, 0, QStringLiteral("20240102000000")}},
         {R::code(-777, QStringLiteral("t1"))}, false, {"JVReadエラー：-777"}, failed},
        {"a damaged file", {{0, 2, 0, QStringLiteral("20240102000000")}}, {R::code(-403, QStringLiteral("t1"))}, false,
         {"t1のデータに異常があるため、処理を中止します。\r\nデータ登録を再度行ってください。"}, failed},
        {"a cancel", {{0, 2, 0, QStringLiteral("20240102000000")}}, {R::code(TJVLink::NoData), R::code(0)}, true, {},
         QStringLiteral("> キャンセル処理が行われたため、データ変換を中止しました。")},
    };
    const QStringList older = makeOlderStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jv.calls.clear();
        jv.opens = c.opens;
        jv.reads = c.reads;
        conv_view.lines.clear();
        conv_view.messages.clear();
        conv_view.onPump = [&] {
            if (c.cancelAtRead && calls(QStringLiteral("JVRead")) == 1)
                gConvCancel = true;
        };

        EXPECT_FALSE(conv.run());

        EXPECT_EQ(opens().size(), c.opens.size());
        EXPECT_EQ(conv_view.messages, c.messages);
        EXPECT_EQ(conv_view.lines.value(conv_view.lines.size() - 2), c.lastLine);
        EXPECT_FALSE(logged(QStringLiteral(">>データ変換処理を開始します。")));
        EXPECT_EQ(olderFiles(), older);
        EXPECT_FALSE(exists(QStringLiteral("HN/12/HN1230045.sdtn")));
        EXPECT_EQ(key("TOKU_ltime"), QStringLiteral("20240101000000"));
        EXPECT_FALSE(gDataConvFin);
    }
    EXPECT_TRUE(logged(QStringLiteral(" 処理中にキャンセルが実行されました。")));

    // The next run goes on from the stored times and converts everything.
    jv.opens.clear();
    jv.reads.clear();
    conv_view.onPump = nullptr;
    EXPECT_TRUE(conv.run());
    EXPECT_TRUE(olderFiles().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("HN/12/HN1230045.sdtn")));
}

TEST_F(ConvTest, SkippedBreedingDataIsNotOpened)
{
    setKey("BLOD_skip", QStringLiteral("1"));
    setKey("BLOD_ltime", QStringLiteral("20230101000000"));
    jv.opens = QList<R::OpenAnswer>(7, {TJVLink::NoData, 0, 0, {}});

    EXPECT_TRUE(conv.run());

    EXPECT_FALSE(opens().join(u' ').contains(QStringLiteral("BLOD")));
    EXPECT_EQ(opens().size(), 7);
    const qsizetype heading = conv_view.lines.indexOf(conv_view.lines.filter(QStringLiteral("データ登録[ 2/ 8]： ")).value(0));
    EXPECT_EQ(conv_view.lines.value(heading + 1), QStringLiteral("> 登録スキップの対象データです。"));
    EXPECT_EQ(key("BLOD_ltime"), QStringLiteral("20230101000000"));
    EXPECT_TRUE(gBlodSkip);
}

// A key later than the newest stamp its record's runs wrote is no run's, however little it is
// ahead; a record from before that stamp is judged by the clock (a day's leeway), so that one
// within the day ahead is read from. A last time so damaged is told with its key and the record's
// file, and the kind read anew from its start, or without a start of its own from the store's
// (set_start); a start so damaged is told too, and a kind the setup reads from the beginning is
// read from the service's first day.
TEST_F(ConvTest, ALastTimeNoRunWroteIsToldAndReadAgainFromTheStart)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    const struct {
        const char* what;
        QString newest; // the record's newest stamp; empty: a record from before it
        const char* mingFrom;
        QString why; // of a damaged key
    } cases[] = {
        {"a record from before the newest stamp", QString(), "20240611100000", QStringLiteral("現在より後の日時")},
        {"a record with it", QStringLiteral("20240609120000"), "20231101000000",
         QStringLiteral("、これまでの登録で受け取った最新の日時 20240609 12:00:00 より後の日時")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jv.calls.clear();
        conv_view.lines.clear();
        writeRecordKey("newest_stamp", c.newest);
        writeRecordKey("set_start", QStringLiteral("20231101000000"));
        writeRecordKey("SNAP_start", QStringLiteral("20231201000000"));
        writeRecordKey("SNAP_ltime", QStringLiteral("99999999999999"));
        writeRecordKey("MING_ltime", QStringLiteral("20240611100000"));
        writeRecordKey("HOSE_start", QStringLiteral("20990101000000"));
        writeRecordKey("HOSE_ltime", QString());
        jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});

        EXPECT_TRUE(conv.run());

        EXPECT_TRUE(opens().contains(QStringLiteral("SNAP 20231201000000 1"))) << qPrintable(opens().join(u'\n'));
        EXPECT_TRUE(opens().contains(QStringLiteral("MING %1 1").arg(QLatin1String(c.mingFrom))))
            << qPrintable(opens().join(u'\n'));
        EXPECT_TRUE(opens().contains(QStringLiteral("HOSE 19860101000000 1"))) << qPrintable(opens().join(u'\n'));
        const QString record = storeprogress::recordPath(gDataDir);
        const QString told = QStringLiteral("  %1：登録状況の記録 %2 の %3「%4」は%5のため、壊れています");
        EXPECT_TRUE(logged(told.arg(QStringLiteral("SNAP"), record, QStringLiteral("SNAP_ltime"),
                                    QStringLiteral("99999999999999"), c.why)))
            << qPrintable(conv_view.lines.join(u'\n'));
        EXPECT_TRUE(logged(told.arg(QStringLiteral("HOSE"), record, QStringLiteral("HOSE_start"),
                                    QStringLiteral("20990101000000"), c.why)))
            << qPrintable(conv_view.lines.join(u'\n'));
        EXPECT_EQ(logged(told.arg(QStringLiteral("MING"), record, QStringLiteral("MING_ltime"),
                                  QStringLiteral("20240611100000"), c.why)),
                  !c.newest.isEmpty())
            << qPrintable(conv_view.lines.join(u'\n'));
    }
}

TEST_F(ConvTest, ANewFileThatCannotBeWrittenLeavesTheOlderFiles)
{
    const QStringList older = makeOlderStore();
    // The breeding horse's new file cannot be made.
    ASSERT_TRUE(QDir().mkpath(gDataDir + QStringLiteral("HN/12/HN1230045.sdtn")));
    jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});

    EXPECT_FALSE(conv.run());

    // The breeders were converted whole before; nothing of HN or a later kind is deleted.
    EXPECT_EQ(olderFiles(), older.mid(1));
    EXPECT_TRUE(exists(QStringLiteral("BR/BR00.sdtn")));
    EXPECT_FALSE(exists(QStringLiteral("SK/2019/SK2019105.sdtn")));
    ASSERT_EQ(conv_view.messages.size(), 1);
    EXPECT_TRUE(conv_view.messages[0].startsWith(QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 生産者データを変換 (ファイル数:1)")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 繁殖馬データの変換を中止しました")));
    EXPECT_TRUE(logged(QStringLiteral("＞ 競走馬データの変換を中止しました")));
    EXPECT_EQ(conv_view.lines.value(conv_view.lines.size() - 2),
              QStringLiteral("> 処理中にエラーが発生したため、データ変換を中止しました。"));
    EXPECT_FALSE(gDataConvFin);
}

// An older folder that cannot be read (a failing disk or share, no rights) stops the conversion at
// its kind, naming the folder and the reason: none of that kind's files or a later kind's is
// converted or removed. At the start, such a folder keeps the conversion from being taken as done.
TEST_F(ConvTest, AnOlderFolderThatCannotBeReadStopsTheConversionAndRemovesNothingOfIt)
{
    const QStringList older = makeOlderStore();
    QStringList kept;
    for (const QString& f : older) {
        if (f.startsWith(QLatin1String("SK/")) || f.startsWith(QLatin1String("UM/")))
            kept << f;
    }
    ASSERT_EQ(kept.size(), 2);
    const struct {
        const char* name;
        const char* folder;
        Unreadable how;
    } cases[] = {
        {"a year's read fails", "SK/2019/", Unreadable::ReadFails},
        {"the kind's folder without rights", "SK/", Unreadable::NoPermission},
        {"a year on a disk not there", "SK/2019/", Unreadable::LinkToNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = gDataDir + QLatin1String(c.folder);
        jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});
        conv_view.messages.clear();
        QStringList left;
        {
            UnreadableFolder unreadable(folder, c.how);
            if (!unreadable.err()) {
                ASSERT_TRUE(onlyForUsers(c.how));
                continue; // rights do not bind root
            }
            EXPECT_EQ(count_tgt_file(gDataDir + QStringLiteral("SK/")), 1);
            EXPECT_FALSE(conv.run());
            ASSERT_EQ(conv_view.messages.size(), 1);
            EXPECT_TRUE(conv_view.messages[0].startsWith(
                QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n") + unreadable.named()
                + QStringLiteral(": フォルダーの中身を読み込めません（%1").arg(sysReason(unreadable.err()))))
                << conv_view.messages[0].toStdString();
        }
        EXPECT_EQ(olderFiles(), kept);
        EXPECT_FALSE(exists(QStringLiteral("SK/2019/SK2019105.sdtn")));
        EXPECT_FALSE(gDataConvFin);
    }
    // Readable again, the conversion ends; a folder that cannot be read counts as one to convert.
    jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});
    EXPECT_TRUE(conv.run());
    EXPECT_TRUE(olderFiles().isEmpty());
    UnreadableFolder unreadable(gDataDir + QStringLiteral("UM/"), Unreadable::ReadFails);
    EXPECT_EQ(sum_all_tgt_file(), 1);
}

TEST_F(ConvTest, TrackConditionPassAfterTheRaceData)
{
    const QByteArray race = jvRecord(RA_Layout(), "20231215", {{"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "1600"}});
    const QByteArray runner = jvRecord(SE_RecLayout(), "20231215", {{"DataKubun", "7"}});
    const QString bb = gDataDir + QStringLiteral("BB");
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked);
        QFile::remove(bb);
        if (blocked) {
            QDir(bb).removeRecursively();
            QFile f(bb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        gErrDataSpec.clear();
        gFinRaceKeys.clear();
        conv_view.messages.clear();
        conv_view.lines.clear();
        jv.opens = {{0, 1, 0, QStringLiteral("20240104000000")}};
        // The race and three of its runners: its key comes once per runner.
        jv.reads = {R::record(race, QStringLiteral("r1")), R::record(runner, QStringLiteral("r1")),
                    R::record(runner, QStringLiteral("r1")), R::record(runner, QStringLiteral("r1")), R::code(0)};

        conv.Get_JVData_Conv(QStringLiteral("RACE"));

        EXPECT_EQ(gFinRaceKeys, QStringLiteral("202312150511").repeated(3));
        EXPECT_EQ(gErrDataSpec, blocked ? QStringLiteral("RACE") : QString());
        EXPECT_EQ(key("RACE_ltime"), blocked ? QStringLiteral("20240101000000") : QStringLiteral("20240104000000"));
        EXPECT_EQ(conv_view.messages.size(), blocked ? 1 : 0);
        EXPECT_EQ(conv_view.lines.filter(QStringLiteral("  書き込みエラー：")).filter(bb).size(), blocked ? 1 : 0);
    }
    // Race 11's slots of value A and B; its runners have no times, so both values are missing.
    const QByteArray line = readStoreFile(Mk_BB_Path(QStringLiteral("2023"), QStringLiteral("1215")));
    ASSERT_EQ(line.size(), 108);
    EXPECT_EQ(line.left(10), "2023121505");
    EXPECT_EQ(line.mid(50, 4) + line.mid(98, 4), "***T***T");
    EXPECT_EQ(conv_view.barPosition(DataConvView::Bar::FileExc), 3);
    EXPECT_EQ(conv_view.barMaximum(DataConvView::Bar::FileExc), 3);
}

TEST_F(ConvTest, AJunkLineNamesTheRecordsItsFileLost)
{
    jv.opens = {{0, 1, 0, QStringLiteral("20240104000000")}};
    jv.recordsLeft = {107};
    jv.reads = {R::record(jvRecord(KS_Layout(), "20240106"), QStringLiteral("k1")), R::record(" \r\n", QStringLiteral("k1")),
                R::code(0)};

    conv.Get_JVData_Conv(QStringLiteral("DIFF"));

    EXPECT_EQ(conv_view.lines.filter(QStringLiteral("レコード：")),
              (QStringList{QStringLiteral("  種別不明のレコード：k1 3byte [以降の107件を読み飛ばし]"),
                           QStringLiteral("  登録できないレコード：108件 [うち読み飛ばし 107件]")}));
    // Counted before the skip passes them over.
    EXPECT_EQ(jv.calls.filter(QRegularExpression(QStringLiteral("^(recordsLeftInFile|JVSkip)"))),
              (QStringList{"recordsLeftInFile", "JVSkip"}));
    EXPECT_FALSE(Fnd_KS_Rec(QStringLiteral("01234")).isEmpty());
}

TEST_F(ConvTest, OtherFilesOfTheFoldersAreLeftAlone)
{
    makeOlderStore();
    const QString index = gDataDir + QStringLiteral("UM/2019/UM2019105D.udx");
    const QString current = gDataDir + QStringLiteral("UM/2019/UM2019106A.sdtn");
    for (const QString& f : {index, current}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("kept\r\n");
    }
    conv.Cnv_OldFiles(QStringLiteral("UM"));
    EXPECT_EQ(readStoreFile(index), "kept\r\n");
    EXPECT_EQ(readStoreFile(current), "kept\r\n");
    EXPECT_FALSE(exists(QStringLiteral("UM/2019/UM2019105D.sdt")));
    EXPECT_EQ(readStoreFile(gDataDir + QStringLiteral("UM/2019/UM2019105D.sdtn")).size(), 1607);
    EXPECT_TRUE(logged(QStringLiteral("＞ 競争馬データを変換 (ファイル数:1)")));
}

// An older store of every kind, as its files and their lines.
struct OlderFile {
    const char* kind;
    const char* path;
    std::vector<Values> lines;
};

Values saleOf(const char* horse, const char* sale)
{
    return {{"KettoNum", horse}, {"SaleCode", sale}, {"FromDate", "20200101"}};
}

Values runOf(const char* horse)
{
    return {{"Year", "2023"}, {"MonthDay", "1215"}, {"JyoCD", "05"}, {"RaceNum", "11"}, {"KettoNum", horse}};
}

const std::vector<OlderFile>& olderStore()
{
    static const std::vector<OlderFile> files = {
        {"BR", "BR/BR00.sdt", {Values{{"BreederCode", "000123"}}, Values{{"BreederCode", "000124"}}}},
        {"BR", "BR/BR01.sdt", {Values{{"BreederCode", "010125"}}}},
        {"HN", "HN/12/HN12345.sdt", {Values{{"HansyokuNum", "12345678"}}, Values{{"HansyokuNum", "12345679"}}}},
        {"HN", "HN/13/HN13345.sdt", {Values{{"HansyokuNum", "13345678"}}}},
        {"HS", "HS/HS2019.sdt", {saleOf("2019105678", "000001"), saleOf("2019105678", "000002")}},
        {"SD", "SD/2023/SD2023121505.sdt", {runOf("2019105678"), runOf("2019105679")}},
        {"SK", "SK/2019/SK2019105.sdt", {Values{{"KettoNum", "2019105678"}}, Values{{"KettoNum", "2019105679"}}}},
        {"UM", "UM/2019/UM2019105D.sdt", {Values{{"KettoNum", "2019105678"}}, Values{{"KettoNum", "2019105679"}}}},
        {"UM", "UM/2020/UM2020100A.sdt", {Values{{"KettoNum", "2020100001"}}}},
    };
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every record of the older and current files of a store's tree, as "kind current-line", sorted:
// an older line counts as the current line it converts to.
QStringList recordsOf(const PowerCut::Tree& tree)
{
    QStringList out;
    for (const auto& [path, bytes] : tree) {
        const QString kind = path.section(u'/', 0, 0);
        const bool older = path.endsWith(QLatin1String(".sdt"));
        if (!older && !path.endsWith(QLatin1String(".sdtn")))
            continue;
        forEachLine(bytes, [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (!line.isEmpty())
                out << kind + u' ' + QString::fromLatin1(older ? Cnv_OldLine(line, kind) : line);
            return true;
        });
    }
    out.sort();
    return out;
}

// The files under a folder by their paths under it.
PowerCut::Tree treeOf(const QString& dir)
{
    PowerCut::Tree out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out[f.mid(dir.size())] = readStoreFile(f);
    }
    return out;
}

class ConvPowerTest : public ConvTest {
protected:
    // The older store written; its records.
    QStringList makeStore()
    {
        for (const OlderFile& f : olderStore()) {
            QByteArray bytes;
            for (const Values& v : f.lines)
                bytes += lineOf(*olderLineLayout(f.kind), v) + "\r\n";
            writeFile(gDataDir + QLatin1String(f.path), bytes);
        }
        return recordsOf(treeOf(gDataDir));
    }
    // The data folder as a tree of files gives it.
    static void restore(const PowerCut::Tree& tree)
    {
        ASSERT_TRUE(QDir(gDataDir).removeRecursively());
        makeRecordFolders(gDataDir);
        for (const auto& [path, bytes] : tree)
            writeFile(gDataDir + path, bytes);
    }
};

TEST_F(ConvPowerTest, APowerCutKeepsEveryRecordAndTheNextRunEndsWithEachOnce)
{
    // A local disk, and a FUSE server that ignores folder syncs over a file system that logs per
    // file: there the older files' removals stay off the disk, and come back to be converted again.
    for (const long kind : {0L, OtherFileSystem::Fuse}) {
        SCOPED_TRACE(kind ? "FUSE" : "local");
        ASSERT_TRUE(QDir(gDataDir).removeRecursively());
        makeRecordFolders(gDataDir);
        const QStringList records = makeStore();
        ASSERT_EQ(records.size(), 15);
        struct Cut {
            QString when;
            PowerCut::Tree disk;
        };
        std::vector<Cut> cuts;
        {
            std::optional<OtherFileSystem> other;
            if (kind)
                other.emplace(gDataDir, kind);
            PowerCut power(gDataDir, gExeDir + QStringLiteral("no-keys"));
            power.pictureEachRemoval();
            const UnlinksWatched removals(gDataDir);
            gDataConvFin = false;
            ASSERT_TRUE(conv.run());
            // Done only once no older file can come back.
            if (!kind) {
                EXPECT_EQ(removals.unsynced(), QStringList());
            }
            // Done, so never converted again: every record is in a current file on the disk.
            PowerCut::Tree current = power.held();
            std::erase_if(current, [](const auto& f) { return f.first.endsWith(QLatin1String(".sdt")); });
            EXPECT_EQ(recordsOf(current), records);
            const std::vector<PowerCut::Picture> pictures = power.pictures();
            // One cut right after each older file's removal, as the syncs left the disk and as the
            // file system's log may have left it meanwhile; then right after the run.
            ASSERT_EQ(pictures.size(), olderStore().size());
            for (size_t i = 0; i < pictures.size(); ++i) {
                const QString removal = QStringLiteral("after removal %1").arg(i + 1);
                cuts.push_back({removal, pictures[i].held});
                cuts.push_back({removal + QStringLiteral(", its log written"), pictures[i].journaled});
            }
            cuts.push_back({QStringLiteral("after the run"), power.held()});
            cuts.push_back({QStringLiteral("after the run, its log written"), power.journaled()});
        }
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.when.toStdString());
            const QStringList held = recordsOf(cut.disk);
            QStringList lost;
            for (const QString& r : records) {
                if (!held.contains(r))
                    lost << r;
            }
            EXPECT_EQ(lost, QStringList());

            restore(cut.disk);
            gDataConvFin = false;
            EXPECT_TRUE(conv.run());
            EXPECT_TRUE(gDataConvFin);
            EXPECT_TRUE(olderFiles().isEmpty());
            EXPECT_EQ(recordsOf(treeOf(gDataDir)), records);
        }
    }
}

TEST_F(ConvPowerTest, ConvertingAgainPutsTheLinesInByKey)
{
    auto horse = [](const char* number, const char* name) {
        return lineOf(UM_OldLayout(), {{"KettoNum", number}, {"Bamei", name}});
    };
    const QByteArray a = horse("2019105678", "A"), newerA = horse("2019105678", "A2"), b = horse("2019105679", "B");
    auto current = [](const QByteArray& older) { return Cnv_OldLine(older, QStringLiteral("UM")) + "\r\n"; };
    struct Case {
        const char* what;
        QByteArray held;  // by the current file
        QList<QByteArray> older;
        QByteArray expected;
    };
    const Case cases[] = {
        {"its own lines again", current(a) + current(b), {a, b}, current(a) + current(b)},
        {"a newer line of a horse it holds", current(a) + current(b), {newerA}, current(newerA) + current(b)},
        {"a horse only the current file holds", current(a), {b}, current(a) + current(b)},
        {"a torn last line", current(a) + current(b).left(100), {b}, current(a) + current(b)},
        {"one key twice: the later line at the first one's place", QByteArray(), {a, b, newerA},
         current(newerA) + current(b)},
    };
    const QString older = gDataDir + QStringLiteral("UM/2019/UM2019105D.sdt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(gDataDir + QStringLiteral("UM")).removeRecursively());
        writeFile(older, c.older.join("\r\n") + "\r\n");
        if (!c.held.isEmpty())
            writeFile(older + u'n', c.held);

        conv.Cnv_OldFiles(QStringLiteral("UM"));

        EXPECT_FALSE(conv.failed());
        EXPECT_FALSE(QFile::exists(older));
        EXPECT_EQ(readStoreFile(older + u'n'), c.expected);
    }
}

TEST_F(ConvPowerTest, AFailedSyncRemovesNoOlderFile)
{
    struct Case {
        SyncFails::What what;
        QString reason;
    };
    const Case cases[] = {
        {SyncFails::What::Files, sysReason(EIO)},
        {SyncFails::What::Folders, folderSyncReason(EIO)},
    };
    const QStringList records = makeStore();
    const QStringList older = olderFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.what));
        conv_view.lines.clear();
        conv_view.messages.clear();
        {
            SyncFails fails(gDataDir, EIO, c.what);
            EXPECT_FALSE(conv.run());
            EXPECT_GT(fails.refused(), 0);
        }
        EXPECT_EQ(olderFiles(), older);
        EXPECT_FALSE(gDataConvFin);
        const QStringList errors = conv_view.lines.filter(QStringLiteral("  書き込みエラー："));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.reason)) << errors[0].toStdString();
        EXPECT_EQ(conv_view.messages.size(), 1);
        EXPECT_TRUE(logged(QStringLiteral("＞ 生産者データの変換を中止しました")));
    }
    // Once the disk takes them, the next run converts every record once.
    EXPECT_TRUE(conv.run());
    EXPECT_EQ(recordsOf(treeOf(gDataDir)), records);

    // A removal whose folder the disk refuses is named: the file may come back.
    writeFile(gDataDir + QStringLiteral("BR/BR02.sdt"), QByteArray());
    SyncFails fails(gDataDir, EIO, SyncFails::What::Folders);
    EXPECT_EQ(Del_SdtFiles(gDataDir + QStringLiteral("BR/")),
              gDataDir + QStringLiteral("BR/: フォルダーをディスクに書き込めないため、削除したファイルが戻ることがあります（")
                  + sysReason(EIO) + QStringLiteral("）"));
}

// The data folder's disk stops answering during a conversion (a stick pulled without unmounting):
// an older file's read, a folder's sync or a removal meets an I/O error. The run stops, telling the
// folder gone or disconnected and naming it, then the file or folder that met the error, and
// removes no older file.
TEST_F(ConvPowerTest, ADiskThatStopsAnsweringIsToldAsTheFolderGone)
{
    enum class Fault { Reads, FolderSyncs, Removals };
    const struct {
        Fault fault;
        const char* named;
    } cases[] = {
        {Fault::Reads, "ファイル：%1BR/BR00.sdt"},
        {Fault::FolderSyncs, "フォルダ：%1BR/"},
        {Fault::Removals, "ファイル：%1BR/BR00.sdt"},
    };
    const QStringList records = makeStore();
    const QStringList older = olderFiles();
    const QString device = QFileInfo(gDataDir).canonicalFilePath(); // as the system names its files
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    for (const auto& [fault, named] : cases) {
        SCOPED_TRACE(int(fault));
        storeprogress::anchor(gDataDir); // as the program's start does
        conv_view.lines.clear();
        conv_view.messages.clear();
        {
            std::unique_ptr<ReadsFail> reads;
            std::unique_ptr<SyncFails> syncs;
            std::unique_ptr<CallsFail> removals;
            if (fault == Fault::Reads)
                reads = std::make_unique<ReadsFail>(device + QStringLiteral("/BR"), EIO);
            else if (fault == Fault::FolderSyncs)
                syncs = std::make_unique<SyncFails>(device, EIO, SyncFails::What::Folders);
            else
                removals = std::make_unique<CallsFail>(device, CallsFail::Call::Unlink, EIO);
            EXPECT_FALSE(conv.run());
        }
        EXPECT_FALSE(gDataConvFin);
        const QString gone = DataFolderAway::goneReason();
        ASSERT_FALSE(gone.isEmpty());
        const QStringList errors = conv_view.lines.filter(QStringLiteral("  書き込みエラー："));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("  書き込みエラー：") + gDataDir + QStringLiteral(": ") + gone
                                         + QStringLiteral("\r\n最初に読み書きできなかった")
                                         + QString::fromUtf8(named).arg(gDataDir) + QStringLiteral("（")
                                         + sysReason(EIO) + QStringLiteral("）\r\n")))
            << qPrintable(errors[0]);
        ASSERT_EQ(conv_view.messages.size(), 1);
        EXPECT_TRUE(conv_view.messages[0].contains(gone)) << qPrintable(conv_view.messages[0]);
        EXPECT_EQ(olderFiles(), older);
    }
    // Started again with the disk back, the next run converts every record once.
    storeprogress::anchor(gDataDir);
    EXPECT_TRUE(conv.run());
    EXPECT_EQ(recordsOf(treeOf(gDataDir)), records);
}

// An older file that cannot be removed (an immutable file, a share that refuses) fails the run as
// any other write does: the file and the reason in the log and in a box, the kind stopped, the
// run not done. Once the removal goes through, the next run ends with every record once.
TEST_F(ConvPowerTest, AnOlderFileThatCannotBeRemovedFailsTheRun)
{
    struct Case {
        const char* kind;
        const char* stopped;
        int err;
    };
    const Case cases[] = {
        {"BR", "＞ 生産者データの変換を中止しました", EPERM},
        {"UM", "＞ 競走馬データの変換を中止しました", EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(QDir(gDataDir).removeRecursively());
        makeRecordFolders(gDataDir);
        const QStringList records = makeStore();
        conv_view.lines.clear();
        conv_view.messages.clear();
        gDataConvFin = false;
        {
            const CallsFail refused(gDataDir + QLatin1String(c.kind), CallsFail::Call::Unlink, c.err);
            EXPECT_FALSE(conv.run());
            EXPECT_GE(refused.refused(), 1);
        }
        EXPECT_FALSE(gDataConvFin);
        const QStringList errors = conv_view.lines.filter(QStringLiteral("  書き込みエラー："));
        ASSERT_EQ(errors.size(), 1);
        const QString reason = QStringLiteral("削除できません（%1）").arg(sysReason(c.err));
        EXPECT_TRUE(errors[0].contains(reason)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(gDataDir + QLatin1String(c.kind) + u'/')) << errors[0].toStdString();
        ASSERT_EQ(conv_view.messages.size(), 1);
        EXPECT_TRUE(conv_view.messages[0].contains(reason)) << conv_view.messages[0].toStdString();
        EXPECT_TRUE(logged(QString::fromUtf8(c.stopped)));
        EXPECT_FALSE(olderFiles().filter(QRegularExpression(u'^' + QLatin1String(c.kind) + u'/')).isEmpty());

        EXPECT_TRUE(conv.run());
        EXPECT_TRUE(gDataConvFin);
        EXPECT_EQ(recordsOf(treeOf(gDataDir)), records);
    }
}

TEST_F(ConvTest, WindowRunsAndClosesOnlyByItsButton)
{
    makeOlderStore();
    jv.opens = QList<R::OpenAnswer>(8, {TJVLink::NoData, 0, 0, {}});
    TfrmDataConv w(jv);
    w.show();
    auto* exec = w.findChild<QPushButton*>(QStringLiteral("btnExec"));
    ASSERT_TRUE(exec && exec->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel_新形式データ変換"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());

    exec->click();

    EXPECT_FALSE(exec->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("btnCancel"))->isHidden());
    auto* label1 = w.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(label1->text(), QStringLiteral("既存の登録データを新形式のデータに変換しました。"));
    EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("閉じるボタンを押して、画面を閉じてください。"));
    w.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
