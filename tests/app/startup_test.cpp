#include "app_fixture.h"

#include "app/option_rules.h"
#include "platform/filelock.h"
#include "app/read_only.h"
#include "app/regist_form.h"
#include "platform/ui/mdichild.h"
#include "rating/stdtime.h"
#include "store/marks.h"
#include "store/paths.h"
#include "support/file_size_limit.h"
#include "support/settings_record.h"
#include "project_info.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

#include <unistd.h>

namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, FirstStartWritesDefaultsCreatesFoldersAndDisablesDataCommands)
{
    int* raceLists = countOpenings(QStringLiteral("TfrRcSel"));
    gStdTbl1.clear();
    resolveStdTimeTables();
    ASSERT_TRUE(start());
    show();

    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(Get_StdTbl1_Val(QStringLiteral("06"), QStringLiteral("芝1200")), QStringLiteral("1083"));
    EXPECT_EQ(top->windowTitle(), kAppCaption);
    EXPECT_EQ(top->pos(), QPoint(10, 10));
    EXPECT_EQ(top->size(), QSize(1024, 768));
    EXPECT_FALSE(top->isMaximized() || top->isMinimized());
    EXPECT_EQ(top->statusPanelText(1), QStringLiteral("H768 x W1024"));
    EXPECT_EQ(top->statusPanelWidth(1), 170);
    EXPECT_EQ(top->statusPanelWidth(0), 1024 - 170);

    // The default file with the keys written right after it.
    EXPECT_EQ(ini("FILE_OUT", "mkfld"), home.path() + "ptxt/");
    EXPECT_EQ(ini("YS_MARK", "mrk7"), QStringLiteral("＊"));
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("8"));
    EXPECT_EQ(ini("UMA_DB", "nfmdt_cv"), QStringLiteral("1"));
    EXPECT_TRUE(iniBytes().contains("mrk8=\x92\x8D\r\nmxnm=8\r\n\r\n[BABA_DAT]")); // "注", then mxnm
    EXPECT_EQ(ini("DSP_SET", "kako_mode"), QStringLiteral("2"));

    for (const QString& f : recordFolderNames())
        EXPECT_TRUE(QFileInfo(home.path() + "data/" + f).isDir()) << qPrintable(f);
    EXPECT_EQ(QDir(home.path() + "data").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 29);
    for (const char* dir : {"ptxt", "file", "file/shbdat"})
        EXPECT_TRUE(QFileInfo(home.path() + dir).isDir()) << dir;
    EXPECT_FALSE(QFileInfo::exists(home.path() + "help"));
    EXPECT_EQ(gDataDir, home.path() + "data/");
    EXPECT_EQ(gMkFld, home.path() + "ptxt/");

    for (const QString& name : TfrTop::dataCommands())
        EXPECT_FALSE(top->menuItem(name)->isEnabled()) << qPrintable(name);
    for (const char* name : {"mnuExit", "mnuSetJVL", "mnuOptWnd", "mnuSetUp", "mnuChDtWd", "mnuNewVer",
                             "mnuHelpFile", "mnuOpenSite", "mnuVersion"})
        EXPECT_TRUE(top->menuItem(QString::fromLatin1(name))->isEnabled()) << name;
    for (QAction* a : {top->mnuCsvOut, top->mnuHtmOut, top->mnuPdfOut})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(*raceLists, 0);
    EXPECT_TRUE(top->MDIClient()->subWindowList().isEmpty());

    // In this run nothing was read back from the new file.
    EXPECT_FALSE(gUpdChk || gRaceVtr || gVtrChk || gCmpChuIdx || gCmpChiIdx || gFukuAllTmUpd);
    EXPECT_EQ(gUmaDbMode, QStringLiteral("通常"));
    EXPECT_EQ(gKakoClr, QStringLiteral("0"));
    EXPECT_EQ(gKakoMode, 1);
    EXPECT_EQ(gRenRate, 0);
    EXPECT_EQ(gFukRate, 0);
    EXPECT_EQ(gMarkNum, 8);
    EXPECT_TRUE(gKaimeRadioOn);
    EXPECT_FALSE(top->tmRVchk->isActive());
    EXPECT_TRUE(top->tmNVchk->isActive());
    EXPECT_EQ(jvlink->calls.first(), QStringLiteral("JVInit QV100151/QV200151/QUORVEL/Ver" QV_VERSION));
    EXPECT_EQ(TfrTop::kSoftwareId.size(), 33);

    // From the second start the default file's values apply.
    ASSERT_TRUE(start());
    EXPECT_EQ(gKakoClr, QStringLiteral("2"));
    EXPECT_EQ(gKakoMode, 2);
    EXPECT_EQ(gRenRate, 500);
    EXPECT_EQ(gFukRate, 650);
    EXPECT_TRUE(gFukuAllTmUpd);
}

TEST_F(StartupTest, RegisteredDataOpensTheRaceListAtShow)
{
    int* raceLists = countOpenings(QStringLiteral("TfrRcSel"));
    writeIni({"[UMA_DB]", "lasttime=20240526120000", "nfmdt_cv=1"});
    ASSERT_TRUE(start());
    EXPECT_EQ(*raceLists, 0);
    for (const QString& name : TfrTop::dataCommands())
        EXPECT_TRUE(top->menuItem(name)->isEnabled()) << qPrintable(name);
    show();
    EXPECT_EQ(*raceLists, 1);
}

// The show tells how to get data when the data source has a feed folder and it is missing; a
// source that serves from the service has none to miss.
TEST_F(StartupTest, TheGuideToDataOpensOnlyWhenTheSourcesFeedIsMissing)
{
    const TempDir feeds;
    ASSERT_TRUE(QDir().mkpath(feeds.file("there")));
    const struct {
        const char* name;
        TJVLink::Feed feed;
        bool told;
    } cases[] = {
        {"served from the service", {}, false},
        {"a feed there", {feeds.file("there/"), true, -951}, false},
        {"a feed missing", {feeds.file("missing/"), false, -951}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int* guides = countOpenings(QStringLiteral("DataGuideWindow"));
        ASSERT_TRUE(start());
        jvlink->feedAnswer = c.feed;
        show();
        EXPECT_EQ(*guides, c.told ? 1 : 0);
    }
}

TEST_F(StartupTest, SoftwareIdentifierComesFromTheSettings)
{
    writeIni({"[APP_SET]", "sid=AB123456/CD654321/QUORVEL/Ver1.51"});
    ASSERT_TRUE(start());
    EXPECT_EQ(jvlink->calls.first(), QStringLiteral("JVInit AB123456/CD654321/QUORVEL/Ver1.51"));
}

TEST_F(StartupTest, ReadOnlyModeDisablesRegistration)
{
    writeIni({"[UMA_DB]", "mode=readonly"});
    ASSERT_TRUE(start());
    EXPECT_FALSE(top->mnuSetUp->isEnabled());
    EXPECT_EQ(gUmaDbMode, QStringLiteral("禁止"));
}

TEST_F(StartupTest, JVLinkTooOldOrFailingEndsTheProgramWithItsBox)
{
    struct Case {
        QString version;
        int init;
        bool starts;
        QString text;
    } cases[] = {
        {"0480", 0, false,
         "新形式データ対応のQuorvelは、Ver4.9.0以降のJV-Linkが必要です。\r\n"
         "メッセージを閉じた後、Quorvelを終了します。\r\n"
         "最新のJV-Linkに更新した後、Quorvelを実行してください。"},
        {"abcd", 0, false, {}},
        {"0490", 0, true, {}},
        {"0490", -201, false, "JVSetUIPropertiesエラー コード：-201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString() + " " + std::to_string(c.init));
        boxes.clear();
        EXPECT_EQ(start(c.version, c.init), c.starts);
        if (c.starts) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Quorvel Ver." QV_VERSION));
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].text, c.text);
        }
    }
}

TEST_F(StartupTest, StoreWithOlderFilesEndsWhileTheConversionIsNotDone)
{
    QDir().mkpath(home.path() + "data/HN/12");
    QFile(home.path() + "data/HN/12/HN12345.sdt").open(QIODevice::WriteOnly);
    int* conversions = countOpenings(QStringLiteral("TfrmDataConv"));
    writeIni({"[UMA_DB]", "lasttime=20240526120000"});
    EXPECT_FALSE(start());
    EXPECT_EQ(*conversions, 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("このバージョンのQuorvelは新形式データ対応です。\r\n"
                                                      "新形式データへの変換が完了していないため、変換処理を行う画面を開きます。"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("新形式データの変換が完了していないため、Quorvelを終了します。\r\n"
                                                      "Quorvelを再び実行して、データ変換の画面で処理を完了してください。"));
    EXPECT_EQ(ini("UMA_DB", "nfmdt_cv"), QString());

    // A conversion that finished lets the start go on.
    TfrTop::setWindowOpener(QStringLiteral("TfrmDataConv"), [](TfrTop&) { gDataConvFin = true; });
    boxes.clear();
    EXPECT_TRUE(start());
    EXPECT_EQ(boxes.shown().size(), 1);

    // Once nfmdt_cv is "1" the store is not looked at again.
    Wrt_Ini_Str("UMA_DB", "nfmdt_cv", "1");
    boxes.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartupTest, MarkSymbolSurvivesTheShiftJisRoundTrip)
{
    writeIni({"[YS_MARK]", "mrk1=　◎　", "mrk2=穴", "mxnm=5"});
    ASSERT_TRUE(start());
    EXPECT_EQ(gYsMark[1], QStringLiteral("◎"));
    EXPECT_EQ(gYsMark[2], QStringLiteral("穴"));
    EXPECT_EQ(gMarkNum, 5);
    const QByteArray bytes = withoutRecord(iniBytes());
    EXPECT_TRUE(bytes.startsWith("[YS_MARK]\r\nmrk1=\x81\x9D\r\nmrk2=\x8C\x8A\r\nmxnm=5\r\nmrk3=\x81\xA3\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    ASSERT_TRUE(start());
    EXPECT_EQ(gYsMark[1], QStringLiteral("◎"));
    EXPECT_EQ(gYsMark[2], QStringLiteral("穴"));
}

// A settings file a user's editor saved in UTF-8, with and without a byte-order mark: the start
// reads its marks and paths as written and saves it with every line as the user wrote it.
TEST_F(StartupTest, ASettingsFileInUtf8KeepsEveryLineTheUserWrote)
{
    const QString data = home.path() + QStringLiteral("競馬〜データ/");
    const QString marks = home.path() + QStringLiteral("印〜ファイル/");
    QDir().mkpath(data);
    QDir().mkpath(marks);
    const QStringList mark = {"", "◎", "○", "▲", "△", "×", "☆", "✓", "注"};
    QString text = QStringLiteral("; 山田太郎の設定\r\n[UMA_DB]\r\nnfmdt_cv=1\r\ndir=") + data + QStringLiteral("\r\n");
    for (const char* key : {"WOOD_start", "WOOD_fname", "WOOD_tstmp", "WOOD_ltime"})
        text += QString::fromLatin1(key) + QStringLiteral("=\r\n");
    text += QStringLiteral("WOOD_skip=1\r\n[FILE_OUT]\r\nmkfld=") + marks + QStringLiteral("\r\ncsv_sfile=") + marks
        + QStringLiteral("出馬表〜.csv\r\n[YS_MARK]\r\nmxnm=8\r\n");
    for (int n = 1; n <= 8; ++n)
        text += QStringLiteral("mrk%1=").arg(n) + mark[n] + QStringLiteral("\r\n");
    text += QStringLiteral("[メモ]\r\n名前=山田　太郎\r\n");
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bom.isEmpty() ? "without a byte-order mark" : "with a byte-order mark");
        const QByteArray bytes = bom + text.toUtf8();
        {
            QFile f(settingsFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(start());
            EXPECT_EQ(QString::fromUtf8(iniBytes()).split(u'\n'), QString::fromUtf8(bytes).split(u'\n'));
            EXPECT_TRUE(iniBytes() == bytes); // the byte-order mark too
            EXPECT_EQ(gDataDir, data);
            EXPECT_EQ(gMkFld, marks);
            for (int n = 1; n <= 8; ++n)
                EXPECT_EQ(gYsMark[n], mark[n]) << n;
        }
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// The settings as the user typed them: half-width kana beside ASCII in a Shift-JIS file, a line
// typed in UTF-8 into a Shift-JIS file (sed, nano) or in Shift-JIS into a UTF-8 one, marks code
// page 932 lacks. Each is read as typed, shown so (the cards' marks, 本体設定, the mark window's
// labels from gYsMark); the start, which only read them, leaves every line byte for byte.
TEST_F(StartupTest, TheSettingsAreReadShownAndWrittenBackAsTyped)
{
    struct Line {
        QString text;
        bool utf8; // typed in UTF-8
    };
    const auto marks = [](std::initializer_list<const char*> first) {
        QStringList m = {"◎", "○", "▲", "△", "×", "☆", "＊", "注"};
        int n = 0;
        for (const char* f : first) { // "" keeps the standard mark
            if (*f)
                m[n] = QString::fromUtf8(f);
            ++n;
        }
        return m;
    };
    const struct {
        const char* name;
        QString folder, mkfld; // below the program folder
        QStringList marks;     // mrk1 to mrk8 as typed and shown
        QList<int> utf8Lines;  // lines of the keys typed in UTF-8: 0 dir, 1 mkfld, 1 + n mrk n
        bool utf8File;         // every other line in UTF-8
    } cases[] = {
        {"half-width kana beside ASCII in Shift-JIS", "PCﾅｶ/", "ﾂｷDB/", marks({"JRAﾄｸ", "ﾐｿ", "ﾎｼ"}), {}, false},
        {"a folder typed in UTF-8 into Shift-JIS", "QV-USB/競馬データ/", "ptxt/", marks({}), {0}, false},
        {"marks Shift-JIS lacks in UTF-8", "競馬/", "印/", marks({"◎", "○", "▲", "△", "×", "☆", "✓", "❌"}), {},
         true},
        {"a mark Shift-JIS lacks typed in UTF-8 into Shift-JIS", "競馬/", "ptxt/", marks({"ﾐｿ", "", "", "", "", "", "✓"}),
         {8}, false},
        {"a folder typed in Shift-JIS into UTF-8", "競馬/", "ptxt/", marks({"✓"}), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString data = home.path() + c.folder;
        const QString markFolder = home.path() + c.mkfld;
        ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(markFolder));
        QList<Line> lines = {{"dir=" + data, c.utf8Lines.contains(0)}, {"mkfld=" + markFolder, c.utf8Lines.contains(1)}};
        for (int n = 1; n <= 8; ++n)
            lines.append({QStringLiteral("mrk%1=").arg(n) + c.marks[n - 1], c.utf8Lines.contains(1 + n)});
        if (c.utf8File) // the line typed in the other encoding: the folder
            for (Line& l : lines)
                l.utf8 = !l.text.startsWith(u"dir=");
        QByteArray file;
        const auto add = [&](const QString& text, bool utf8) { file += (utf8 ? text.toUtf8() : cp932::encode(text)) + "\r\n"; };
        add("[UMA_DB]", false);
        add(lines[0].text, lines[0].utf8);
        add("[FILE_OUT]", false);
        add(lines[1].text, lines[1].utf8);
        add("[YS_MARK]", false);
        for (int n = 2; n < lines.size(); ++n)
            add(lines[n].text, lines[n].utf8);
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), file));

        for (int run = 0; run < 2; ++run) {
            boxes.clear();
            ASSERT_TRUE(start());
            EXPECT_TRUE(boxes.shown().isEmpty()) << (boxes.shown().isEmpty() ? "" : qPrintable(boxes.shown()[0].text));
            EXPECT_EQ(gDataDir, data);
            EXPECT_EQ(gMkFld, markFolder);
            const IniFile saved(settingsFilePath());
            const OptionForm shown = Rd_Option_Form(saved, home.path(), home.path() + "file/", 490);
            for (int n = 1; n <= 8; ++n) {
                EXPECT_EQ(gYsMark[n], c.marks[n - 1]) << n;
                EXPECT_EQ(Cnv_Code_Mark(QStringLiteral("_%1").arg(n)), c.marks[n - 1]) << n;
                EXPECT_EQ(shown.marks[n], c.marks[n - 1]) << n;
            }
            const QByteArray bytes = iniBytes();
            for (const Line& l : lines)
                EXPECT_TRUE(bytes.contains((l.utf8 ? l.text.toUtf8() : cp932::encode(l.text)) + "\r\n"))
                    << qPrintable(l.text);
        }
    }
}

TEST_F(StartupTest, DataFolderFromTheSettings)
{
    QDir().mkpath(home.path() + "elsewhere/store");
    writeIni({"[UMA_DB]", "dir=" + home.path() + "elsewhere\\store"});
    ASSERT_TRUE(start());
    EXPECT_EQ(gDataDir, home.path() + "elsewhere/store/");
    EXPECT_TRUE(QFileInfo(gDataDir + "WC").isDir());
    EXPECT_FALSE(QFileInfo::exists(home.path() + "data"));
    EXPECT_EQ(ini("UMA_DB", "dir"), home.path() + "elsewhere\\store"); // left as written
}

// A data folder the settings name that is not there (a disk not mounted, a share not connected)
// is told at the start, in place of the program folder's data/ taken without a word: the run is
// read-only, registers nothing and leaves the settings' progress for the store once it is back.
// A "~" path is the home folder's.
TEST_F(StartupTest, ADataFolderThatIsNotThereIsToldAndTheRunIsReadOnly)
{
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.file(QStringLiteral("user")).toUtf8());
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("user/there"))));
    const QString data = home.path() + "data/";
    const struct {
        const char* what;
        QString dir;
        QString missing; // told; empty: the folder is there
        bool oldCopy;    // the program folder's data/ holds the store left by a move
    } cases[] = {
        {"a disk not mounted", home.file(QStringLiteral("disk/quorvel")), home.file(QStringLiteral("disk/quorvel/")), true},
        {"the same, nothing left in data/", home.file(QStringLiteral("disk/quorvel")), home.file(QStringLiteral("disk/quorvel/")), false},
        {"a share of another host", QStringLiteral("file://nas/quorvel"), QStringLiteral("file://nas/quorvel"), false},
        {"a home folder's path not there", QStringLiteral("~/moved"), home.file(QStringLiteral("user/moved/")), false},
        {"a home folder's path", QStringLiteral("~/there"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(data).removeRecursively());
        if (c.oldCopy)
            addRecord(data);
        const QStringList umaDb = {"[UMA_DB]", "nfmdt_cv=1", "dir=" + c.dir, "lasttime=20240609120000",
                                   "set_start=20230101000000", "DIFF_fname=d1", "store_id=0123"};
        writeIni(umaDb);
        boxes.clear();
        ASSERT_TRUE(start());
        if (c.missing.isEmpty()) {
            EXPECT_EQ(gDataDir, home.file(QStringLiteral("user/there/")));
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_TRUE(top->mnuSetUp->isEnabled());
            continue;
        }
        EXPECT_EQ(gMissingDataDir, c.missing);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.shown()[0].text;
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
        for (const QString& told : {c.missing, settingsFilePath() + QStringLiteral(" の [UMA_DB] の dir="),
                                    QStringLiteral("ディスクが接続されていない"), QStringLiteral("読み取り専用で起動します")})
            EXPECT_TRUE(text.contains(told)) << qPrintable(told) << "\n" << qPrintable(text);
        EXPECT_EQ(text.contains(data), c.oldCopy) << qPrintable(text);
        EXPECT_FALSE(top->mnuSetUp->isEnabled());
        EXPECT_EQ(gUmaDbMode, QStringLiteral("禁止"));
        for (const QString& line : umaDb.mid(2)) {
            const QString key = line.section(u'=', 0, 0);
            EXPECT_EQ(ini("UMA_DB", key), line.section(u'=', 1)) << qPrintable(key);
        }
    }
    qputenv("HOME", oldHome);
}

// A data folder that is there but holds nothing where a store was (the mount point of a disk that
// is not mounted: the settings' last registered folder, or the folder whose keys an older version
// kept, with or without the empty record folders an earlier start made), or that holds nothing and
// cannot be written, is told like a missing one: the run is read-only and writes nothing into it.
// A new empty folder is a new store. Ctrl+R there offers a setup; taken, the folder gets a record
// of its own and the next start is a new store's.
TEST_F(StartupTest, AnEmptyFolderWhereAStoreWasIsToldAndTheRunIsReadOnly)
{
    const struct {
        const char* what;
        QStringList umaDb;  // besides dir=
        bool recordFolders; // the folder holds the empty record folders
        bool readOnlyMount; // the folder cannot be written
        bool told;
    } cases[] = {
        {"the settings' last registered folder", {"store_dir=%1"}, false, false, true},
        {"the same, with empty record folders", {"store_dir=%1"}, true, false, true},
        {"an older version's keys of that folder", {"lasttime=20240609120000", "set_start=20230101000000"}, false,
         false, true},
        {"a mount point that cannot be written", {}, false, true, true},
        {"a new empty folder", {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnlyMount && ::geteuid() == 0)
            continue; // root writes any folder
        const QString dir = home.file(QStringLiteral("mnt%1/").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(dir));
        if (c.recordFolders)
            makeRecordFolders(dir);
        const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (c.readOnlyMount) {
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
        }
        QStringList umaDb = {"[UMA_DB]", "nfmdt_cv=1", "dir=" + dir};
        for (const QString& line : c.umaDb)
            umaDb << QString(line).replace(QStringLiteral("%1"), dir);
        writeIni(umaDb);
        boxes.clear();
        ASSERT_TRUE(start());
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                  c.told ? before.size() : recordFolderNames().size());
        if (!c.told) {
            EXPECT_EQ(gDataDir, dir);
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_TRUE(top->mnuSetUp->isEnabled());
            continue;
        }
        EXPECT_EQ(gMissingDataDir, dir);
        EXPECT_NE(gDataDir, dir);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.shown()[0].text;
        for (const QString& told : {QStringLiteral("データフォルダ %1 にデータがありません").arg(dir),
                                    QStringLiteral("マウントされていない"), QStringLiteral("読み取り専用で起動します")})
            EXPECT_TRUE(text.contains(told)) << qPrintable(told) << "\n" << qPrintable(text);
        EXPECT_FALSE(top->mnuSetUp->isEnabled());
        EXPECT_TRUE(top->windowTitle().contains(QStringLiteral("読み取り専用"))) << qPrintable(top->windowTitle());
        for (const QString& line : umaDb.mid(1))
            EXPECT_EQ(ini("UMA_DB", line.section(u'=', 0, 0)), line.section(u'=', 1)) << qPrintable(line);
        if (c.readOnlyMount)
            continue;

        // Ctrl+R: refused, nothing written; taken, a new store there at the next start.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            boxes.clear();
            boxes.setAnswer(answer);
            top->actSetUpRefused->trigger();
            ASSERT_FALSE(boxes.shown().isEmpty());
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("最初から新しくセットアップする場合")));
            EXPECT_EQ(QFileInfo::exists(storeprogress::recordPath(dir)), answer == QMessageBox::Yes);
        }
        boxes.setAnswer(QMessageBox::NoButton);
        boxes.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(gDataDir, dir);
        EXPECT_TRUE(gMissingDataDir.isEmpty());
        EXPECT_TRUE(top->mnuSetUp->isEnabled());
        EXPECT_EQ(storeSetup(dir), StoreSetup::None);
    }
}

// A data folder whose record folders cannot be made stops the start with the setting that names it.
// A run without its data folder says why in the folder's own terms, and shows what the folder
// in its place holds: a copy left in data/ by a move (records, no record of progress: the keys
// were the disk's) opens its lists, read only; without one the box says nothing can be shown. A
// folder at or under a mount point the file system table names, with nothing mounted there, is
// the disk's absence, whatever lies there (even before any run there); a disk mounted at the
// folder that this user cannot write is a matter of permission, with the way to take it.
TEST_F(StartupTest, ARunWithoutItsDataFolderTellsWhyAndShowsWhatTheCopyHolds)
{
    const QString data = home.path() + "data/";
    const struct {
        const char* what;
        const char* dir;        // under the program folder
        const char* fileThere;  // a file the folder holds, or null; the folder is made unless it is "-"
        bool copy;              // data/ holds records without a record of progress
        const char* planned;    // the mount point the file system table names, or null
        const char* mounted;    // a folder mounted besides "/", or null
        bool unwritable;        // the folder may not be written (a user who is not root only)
        QStringList told;       // in the box (%1: the folder, %2: the planned mount point); none: a normal run
        QString ctrlR;          // Ctrl+R's box holds it
    } cases[] = {
        {"a disk not mounted, the copy a move left", "disk/quorvel/", "-", true, nullptr, nullptr, false,
         {"データフォルダ %1 が見つかりません", "表示するのは " + data + " にある以前のデータです。"},
         "ディスクや共有フォルダを接続してから"},
        {"a disk not mounted, no copy", "disk/quorvel/", "-", false, nullptr, nullptr, false,
         {"データフォルダ %1 が見つかりません", "表示できる以前のデータはありません。"}, "ディスクや共有フォルダを接続してから"},
        {"a planned mount point, nothing mounted, files an earlier run left", "mnt/", "KS/KS.sdt", true, "mnt",
         nullptr, false,
         {"データフォルダ %1 のディスクがマウントされていません", "%2 は " + home.file("fstab") + " でディスクをマウントするフォルダ",
          "ディスクを接続して %2 にマウントしてから", "表示するのは " + data + " にある以前のデータです。"},
         "ディスクを接続して %2 にマウントしてから"},
        {"a folder under a planned mount point, nothing mounted", "mnt/quorvel/", nullptr, false, "mnt", nullptr,
         false, {"データフォルダ %1 のディスクがマウントされていません", "ディスクを接続して %2 にマウントしてから"},
         "のディスクがマウントされていない"},
        {"a planned mount point with its disk and store mounted", "mnt/", "KS/KS.sdt", false, "mnt", "mnt", false, {},
         {}},
        {"a mounted disk this user cannot write", "mnt/", nullptr, true, nullptr, "mnt", true,
         {"データフォルダ %1 に書き込めません", "書き込む権限がありません", "sudo chown ",
          "表示するのは " + data + " にある以前のデータです。"},
         "sudo chown "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unwritable && ::geteuid() == 0)
            continue; // root writes any folder
        ASSERT_TRUE(QDir(home.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(home.path()));
        const QString dir = home.file(QString::fromLatin1(c.dir));
        if (!c.fileThere || c.fileThere[0] != '-') {
            ASSERT_TRUE(QDir().mkpath(dir));
        }
        // As the system resolves it: the temporary folder may lie behind a link.
        const QString planned = c.planned ? QFileInfo(home.file(QString::fromLatin1(c.planned))).canonicalFilePath() : QString();
        if (c.fileThere && c.fileThere[0] != '-') {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(dir + c.fileThere).path()));
            ASSERT_TRUE(writeFileBytes(dir + c.fileThere, "KS..\r\n"));
        }
        if (c.told.isEmpty()) { // the disk's store, as the older version stamped it
            ASSERT_TRUE(writeFileBytes(dir + "store.id", "run=0123\n"));
        }
        if (c.copy)
            addRecord(data);
        mountTables(c.planned ? QStringList{planned} : QStringList(),
                    c.mounted ? QStringList{home.file(QString::fromLatin1(c.mounted))} : QStringList());
        const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (c.unwritable) {
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
        }
        // An older version's keys, of the disk: they describe no copy.
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "dir=" + dir, "lasttime=20240609120000", "set_start=20230101000000",
                  "store_id=0123", "store_dir=" + dir});
        int* raceLists = countOpenings(QStringLiteral("TfrRcSel"));
        boxes.clear();
        ASSERT_TRUE(start());
        show();
        const bool lists = c.told.isEmpty() || c.copy;
        for (const QString& name : TfrTop::dataCommands())
            if (!storeWritingCommands().contains(name)) {
                EXPECT_EQ(top->menuItem(name)->isEnabled(), lists) << qPrintable(name);
            }
        EXPECT_EQ(*raceLists, lists ? 1 : 0);
        if (c.told.isEmpty()) {
            ::chmod(QFile::encodeName(dir).constData(), 0755);
            EXPECT_EQ(gDataDir, dir);
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        EXPECT_EQ(gMissingDataDir, dir);
        EXPECT_EQ(gDataDir, data);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.shown()[0].text;
        for (const QString& told : c.told) {
            const QString t = QString(told).replace(QStringLiteral("%1"), dir).replace(QStringLiteral("%2"), planned);
            EXPECT_TRUE(text.contains(t)) << qPrintable(t) << "\n" << qPrintable(text);
        }
        EXPECT_FALSE(text.contains(QStringLiteral("Ctrl+R"))) << qPrintable(text);
        EXPECT_TRUE(top->windowTitle().contains(QStringLiteral("読み取り専用"))) << qPrintable(top->windowTitle());

        // Ctrl+R says why and offers no setup; nothing is written in the folder.
        boxes.clear();
        top->actSetUpRefused->trigger();
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok);
        const QString why = QString(c.ctrlR).replace(QStringLiteral("%2"), planned);
        EXPECT_TRUE(boxes.shown()[0].text.contains(why)) << qPrintable(why) << "\n" << qPrintable(boxes.shown()[0].text);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
}

TEST_F(StartupTest, ADataFolderThatCannotBeWrittenNamesItsSetting)
{
    const QString dir = home.file(QStringLiteral("store/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(writeFileBytes(dir + "TK", "x")); // no folder of that name can be made, whoever runs this
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "dir=" + dir});
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.contains(dir + "TK")) << qPrintable(text);
    EXPECT_TRUE(text.contains(settingsFilePath() + QStringLiteral(" の [UMA_DB] の dir=")))
        << qPrintable(text);
}

TEST_F(StartupTest, NewestVersionTimerActsOnceAfterTheShow)
{
    ASSERT_TRUE(start());
    top->tmNVchkTimer(); // before the show: nothing, the timer keeps running
    EXPECT_TRUE(top->tmNVchk->isActive());
    show();
    EXPECT_TRUE(gNVchkArmed);
    top->tmNVchkTimer();
    EXPECT_FALSE(gNVchkArmed);
    EXPECT_FALSE(top->tmNVchk->isActive());
}

TEST_F(StartupTest, EmptySettingsFileCountsAsMissing)
{
    writeIni({});
    ASSERT_TRUE(start());
    EXPECT_TRUE(withoutRecord(iniBytes()).startsWith("[WINDOW]\r\ntop=\r\nleft=\r\n"));
    EXPECT_EQ(ini("DSP_SET", "kako_mode"), QStringLiteral("2"));
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("8"));
}

// A full disk: the write-back of the start fails, the box says so and the file stays whole.
TEST_F(StartupTest, SettingsFileThatCannotBeWrittenStaysWhole)
{
    writeIni({"[WINDOW]", "top=10", "[UMA_DB]", "lasttime=20240526120000", "nfmdt_cv=1", "BLOD_start=19860101000000",
              "[FILE_OUT]", "mkfld=", "[YS_MARK]", "mrk1=◎"});
    const QByteArray before = iniBytes();
    bool started = true;
    {
        const FileSizeLimit limit(before.size() / 2);
        started = start();
    }
    EXPECT_FALSE(started);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("設定ファイルに書き込めません。\r\n") + settingsFilePath()));
    EXPECT_EQ(iniBytes(), before);
}

// The program folder on a disk that went (unmounted lazily, its mount point left at the path): the
// close's save of the settings is refused with the reason, and nothing is made at the path.
TEST_F(StartupTest, TheSettingsAreNotWrittenWhereTheProgramFolderWas)
{
    ASSERT_TRUE(start());
    boxes.clear();
    const QString folder = home.path();
    const QString away = folder.chopped(1) + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(folder.chopped(1), away));
    ASSERT_TRUE(QDir().mkdir(folder));
    top->close();
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(QDir().rmdir(folder));
    ASSERT_TRUE(QDir().rename(away, folder.chopped(1)));
    EXPECT_EQ(left, QStringList());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("設定ファイルに書き込めません。\r\n") + settingsFilePath()
                  + QStringLiteral("\r\nQuorvelを起動したときのプログラムフォルダ %1 が見つからないか、別のフォルダに変わって"
                                   "います（ディスクが取り外された可能性があります）。ディスクを接続してから、Quorvelを起動し直してください")
                        .arg(folder));
}

// A settings file kept as a symbolic link (a dotfile manager): the start writes the default file
// (over an empty one) and its keys, and the close its window's place, through the link into the
// file it leads to, and the link stays. A link that leads nowhere ends the start naming where it
// leads and what to do; nothing is made there, nor in the link's place.
TEST_F(StartupTest, ASettingsFileKeptAsALinkIsWrittenThroughIt)
{
    TempDir dotfiles;
    const QString target = dotfiles.file(QStringLiteral("quorvel.ini"));
    ASSERT_TRUE(QFile::link(target, settingsFilePath()));
    EXPECT_FALSE(start());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              settingsFilePath() + QStringLiteral("\r\nシンボリックリンクのリンク先 %1 がありません（ディスクが取り外されたか、"
                                                  "ファイルが移動または削除された可能性があります）。リンク先にファイルを戻すか、"
                                                  "シンボリックリンクを削除してから、もう一度実行してください")
                                       .arg(target));
    EXPECT_EQ(QFileInfo(settingsFilePath()).symLinkTarget(), target);
    EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    boxes.clear();
    ASSERT_TRUE(writeFileBytes(target, QByteArray()));
    ASSERT_TRUE(start());
    top->move(30, 40);
    top->close();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(QFileInfo(settingsFilePath()).symLinkTarget(), target);
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("8"));
    EXPECT_EQ(ini("UMA_DB", "nfmdt_cv"), QStringLiteral("1"));
    EXPECT_EQ(ini("WINDOW", "left"), QStringLiteral("30"));
    EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"quorvel.ini"});
}

// Where no save can be locked (here: no folder of the user's own for the locks), the saves go on
// and the top window tells the user once, with the reason, however many saves follow.
TEST_F(StartupTest, SavesWithoutALockAreToldOnceInTheWindow)
{
    ASSERT_TRUE(start());
    show();
    boxes.clear();
    const SaveLock::Places before = SaveLock::places();
    const QByteArray nowhere = QFile::encodeName(settingsFilePath()); // a file: no folder in it
    SaveLock::setPlaces({nowhere, nowhere});
    for (const char* key : {"a", "b", "c"})
        EXPECT_TRUE(Wrt_Ini_Str(QStringLiteral("UMA_DB"), QString::fromLatin1(key), QStringLiteral("1")));
    SaveLock::setPlaces(before);
    EXPECT_TRUE(boxes.shown().isEmpty()); // not in the middle of a save
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        QStringLiteral("ファイルをロックできないため、ほかのプログラムと同時に保存すると変更が失われることがあります。\r\n")
        + settingsFilePath() + QStringLiteral("/quorvel-")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(ini("UMA_DB", "c"), QStringLiteral("1"));
}

// A settings file of several megabytes: saved by the INI class and read at the start, its keys are
// found after thousands of others.
TEST_F(StartupTest, LargeSettingsFileStartsWithItsValues)
{
    QByteArray bytes = "[WINDOW]\r\ntop=10\r\n[UMA_DB]\r\nnfmdt_cv=1\r\n";
    for (int i = 0; bytes.size() < 4 * 1024 * 1024; ++i)
        bytes += "k" + QByteArray::number(i) + "=junk value\r\n";
    bytes += "[YS_MARK]\r\nmrk1=A\r\n";
    {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    {
        IniFile once(settingsFilePath());
        ASSERT_TRUE(once.save());
    }
    ASSERT_TRUE(start());
    EXPECT_EQ(ini("YS_MARK", "mrk1"), QStringLiteral("A"));
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("8"));
}

// A start that cannot make its folders ends with one box that names the program folder, which
// the user can act on, whichever of its folders failed, and the system's reason.
TEST_F(StartupTest, FolderThatCannotBeMadeEndsTheStartWithTheProgramFolderAndTheReason)
{
    ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("plain")), "x"));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("taken"))));
    ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("taken/file")), "x"));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("locked"))));
    ASSERT_TRUE(QFile::setPermissions(home.file(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    struct Case {
        QString folder; // the program folder
        QString reason;
        bool rootToo;   // root may write any folder
    } cases[] = {
        {home.file(QStringLiteral("plain/quorvel/")), QStringLiteral("フォルダーではないものがパスに含まれています"), true},
        {home.file(QString(300, u'q') + u'/'), QStringLiteral("ファイル名が長すぎます"), true},
        {home.file(QStringLiteral("taken/")), QStringLiteral("同じ名前のファイルがあります"), true},
        {home.file(QStringLiteral("locked/quorvel/")), QStringLiteral("アクセス権がありません"), false},
    };
    for (const Case& c : cases) {
        if (!c.rootToo && ::geteuid() == 0)
            continue;
        SCOPED_TRACE(c.folder.toStdString());
        qputenv("QUORVEL_HOME", c.folder.toUtf8());
        boxes.clear();
        EXPECT_FALSE(start());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Quorvel Ver." QV_VERSION));
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("フォルダを作成できません。\r\n") + c.folder + QStringLiteral("\r\n") + c.reason);
        EXPECT_TRUE(jvlink->calls.isEmpty()); // nothing after the folders ran
    }
}

} // namespace
