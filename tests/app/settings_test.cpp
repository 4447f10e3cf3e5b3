#include "app_fixture.h"
#include "support/file_size_limit.h"
#include "support/settings_record.h"

#include <QDir>

namespace {

using SettingsTest = AppTest;

const char* const kDefaultFile = R"([WINDOW]
top=
left=
height=
width=
state=
updchk=

[APP_SET]
newdlg=
stgpos=

[COMP_IDX]
weight=1.0
oddadd=1
taiadd=1
bcdadd=1
chudff=1.0
shodff=0.9
chidff=0.95
smrnum=5

[UMA_DB]
mode=
dir=
lasttime=
set_start=
TOKU_start=
TOKU_fname=
TOKU_tstmp=
TOKU_ltime=
BLOD_start=
BLOD_fname=
BLOD_tstmp=
BLOD_ltime=
DIFF_start=
DIFF_fname=
DIFF_tstmp=
DIFF_ltime=
RACE_start=
RACE_fname=
RACE_tstmp=
RACE_ltime=
SNAP_start=
SNAP_fname=
SNAP_tstmp=
SNAP_ltime=
MING_start=
MING_fname=
MING_tstmp=
MING_ltime=
HOSE_start=
HOSE_fname=
HOSE_tstmp=
HOSE_ltime=
HOYU_start=
HOYU_fname=
HOYU_tstmp=
HOYU_ltime=
SLOP_start=
SLOP_fname=
SLOP_tstmp=
SLOP_ltime=
WOOD_start=
WOOD_fname=
WOOD_tstmp=
WOOD_ltime=
BLOD_skip=1
SLOP_skip=1
WOOD_skip=1

[RACE_FILE]
dir=
file=
sfile=

[FILE_OUT]
csv_dir=
csv_sfile=
pdf_dir=
pdf_sfile=
shu_dir=
shu_sfile=
htm_dir=
htm_sfile=
mkfld=

[RACE_VIEW]
race_vtr=
vtr_chk=

[FUKU_BMP]
all_tm_upd=1

[CH_DATA]
file=

[DSP_SET]
kako_mode=2
kako_clr=2
ren_rate=500
fuk_rate=650

[YS_MARK]
mrk1=◎
mrk2=○
mrk3=▲
mrk4=△
mrk5=×
mrk6=☆
mrk7=＊
mrk8=注

[BABA_DAT]
cmp_chi_idx=

)";

TEST_F(SettingsTest, DefaultFileIsTheFixedTextInShiftJisWithCrLf)
{
    writeIni({QStringLiteral("[OLD]"), QStringLiteral("x=1"), QStringLiteral("y=2"), QStringLiteral("z=3"),
              QString(200, QLatin1Char('a'))});
    ASSERT_TRUE(Mk_Default_Ini());
    const QByteArray expected = cp932::encode(QString::fromUtf8(kDefaultFile)).replace("\n", "\r\n");
    EXPECT_EQ(withoutRecord(iniBytes()), expected);
    EXPECT_EQ(expected.count("\r\n"), 116);
    EXPECT_TRUE(iniBytes().contains(QByteArray("mrk1=\x81\x9D\r\n"))); // "◎" in Shift-JIS
    // Its record names each of its lines beyond ASCII, the marks, as the program's own.
    const inilines::Reading read = inilines::read(iniBytes(), true);
    EXPECT_TRUE(read.record);
    ASSERT_EQ(read.lines.size(), 8);
    for (const inilines::Line& l : read.lines)
        EXPECT_TRUE(l.origin == inilines::Origin::Program && !l.utf8);
}

TEST_F(SettingsTest, DefaultFileThatCannotBeWrittenReportsIt)
{
    QDir(home.path()).mkdir(QStringLiteral("quorvel.ini")); // a folder in the way
    QString error;
    EXPECT_FALSE(Mk_Default_Ini(&error));
    EXPECT_FALSE(error.isEmpty());
}

// The values of a run without a settings file, and what it writes back.
TEST_F(SettingsTest, WithoutFileEveryKeyCountsAsEmpty)
{
    const StartSettings s = Rd_Start_Settings(nullptr, home.path(), 490);
    EXPECT_EQ(s.placement.top, 10);
    EXPECT_EQ(s.placement.left, 10);
    EXPECT_EQ(s.placement.height, 768);
    EXPECT_EQ(s.placement.width, 1024);
    EXPECT_EQ(s.placement.state, QString());
    EXPECT_FALSE(s.newDlg.has_value());
    EXPECT_EQ(s.stgPos, 0);
    EXPECT_FALSE(s.updChk || s.raceVtr || s.vtrChk || s.readOnly || s.cmpChuIdx || s.cmpChiIdx || s.fukuAllTmUpd);
    EXPECT_EQ(s.kakoClr, QStringLiteral("0"));
    EXPECT_EQ(s.kakoMode, 1);
    EXPECT_EQ(s.renRate, 0);
    EXPECT_EQ(s.fukRate, 0);
    EXPECT_EQ(s.markNum, 8);
    EXPECT_EQ(s.mkFld, home.path() + QStringLiteral("ptxt/"));
    EXPECT_EQ(s.dataDir, home.path() + QStringLiteral("data/"));

    QList<IniKey> expected = {{"FILE_OUT", "mkfld", home.path() + "ptxt/"}};
    const QStringList marks = {"◎", "○", "▲", "△", "×", "☆", "＊", "注"};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(s.ysMark[n], marks[n - 1]);
        expected.append({"YS_MARK", "mrk" + QString::number(n), marks[n - 1]});
    }
    expected.append({"YS_MARK", "mxnm", "8"});
    EXPECT_EQ(s.writes, expected);
}

struct KeyCase {
    const char* section;
    const char* key;
    const char* value;
    std::function<void(const StartSettings&)> check;
    // The value written back for the key, or null when the key is not written.
    const char* written;
};

TEST_F(SettingsTest, InterpretsEachKeyByItsRule)
{
    const KeyCase cases[] = {
        {"YS_MARK", "mxnm", "5", [](auto& s) { EXPECT_EQ(s.markNum, 5); }, nullptr},
        {"YS_MARK", "mxnm", "1", [](auto& s) { EXPECT_EQ(s.markNum, 8); }, nullptr},
        {"YS_MARK", "mxnm", "9", [](auto& s) { EXPECT_EQ(s.markNum, 8); }, nullptr},
        {"YS_MARK", "mxnm", "", [](auto& s) { EXPECT_EQ(s.markNum, 8); }, "8"},
        {"YS_MARK", "mxnm", "0", [](auto& s) { EXPECT_EQ(s.markNum, 8); }, "8"},
        {"YS_MARK", "mxnm", "abc", [](auto& s) { EXPECT_EQ(s.markNum, 8); }, "8"},
        {"APP_SET", "stgpos", "7", [](auto& s) { EXPECT_EQ(s.stgPos, 0); }, nullptr},
        {"APP_SET", "stgpos", "-6", [](auto& s) { EXPECT_EQ(s.stgPos, 0); }, nullptr},
        {"APP_SET", "stgpos", "-5", [](auto& s) { EXPECT_EQ(s.stgPos, -5); }, nullptr},
        {"APP_SET", "stgpos", "x", [](auto& s) { EXPECT_EQ(s.stgPos, 0); }, nullptr},
        {"DSP_SET", "kako_mode", "3", [](auto& s) { EXPECT_EQ(s.kakoMode, 3); }, nullptr},
        {"DSP_SET", "kako_mode", "02", [](auto& s) { EXPECT_EQ(s.kakoMode, 1); }, nullptr},
        {"DSP_SET", "kako_mode", "2.0", [](auto& s) { EXPECT_EQ(s.kakoMode, 1); }, nullptr},
        {"DSP_SET", "kako_mode", "5", [](auto& s) { EXPECT_EQ(s.kakoMode, 1); }, nullptr},
        {"DSP_SET", "kako_clr", "", [](auto& s) { EXPECT_EQ(s.kakoClr, QStringLiteral("0")); }, nullptr},
        {"DSP_SET", "kako_clr", "1", [](auto& s) { EXPECT_EQ(s.kakoClr, QStringLiteral("1")); }, nullptr},
        {"DSP_SET", "ren_rate", "1200", [](auto& s) { EXPECT_EQ(s.renRate, 1200); }, nullptr},
        {"DSP_SET", "fuk_rate", "6.5", [](auto& s) { EXPECT_EQ(s.fukRate, 0); }, nullptr},
        {"UMA_DB", "mode", "readonly", [](auto& s) { EXPECT_TRUE(s.readOnly); }, nullptr},
        {"UMA_DB", "mode", "READONLY", [](auto& s) { EXPECT_FALSE(s.readOnly); }, nullptr},
        {"WINDOW", "state", "MAX", [](auto& s) { EXPECT_EQ(s.placement.state, QStringLiteral("MAX")); }, nullptr},
        {"WINDOW", "height", "7x", [](auto& s) { EXPECT_EQ(s.placement.height, 768); }, nullptr},
        {"WINDOW", "top", "-20", [](auto& s) { EXPECT_EQ(s.placement.top, -20); }, nullptr},
        {"WINDOW", "updchk", "1", [](auto& s) { EXPECT_TRUE(s.updChk); }, nullptr},
        {"APP_SET", "newdlg", "1", [](auto& s) { EXPECT_EQ(s.newDlg, true); }, nullptr},
        {"APP_SET", "newdlg", "", [](auto& s) { EXPECT_EQ(s.newDlg, false); }, nullptr},
        {"BABA_DAT", "cmp_chu_idx", "1", [](auto& s) { EXPECT_TRUE(s.cmpChuIdx); }, nullptr},
        {"FUKU_BMP", "all_tm_upd", "1", [](auto& s) { EXPECT_TRUE(s.fukuAllTmUpd); }, nullptr},
        {"RACE_VIEW", "race_vtr", "1", [](auto& s) { EXPECT_TRUE(s.raceVtr); }, nullptr},
        // A blank mark is the default symbol; blanks of either width around a mark go.
        {"YS_MARK", "mrk1", "　◎　", [](auto& s) { EXPECT_EQ(s.ysMark[1], QStringLiteral("◎")); }, "◎"},
        {"YS_MARK", "mrk3", "　", [](auto& s) { EXPECT_EQ(s.ysMark[3], QStringLiteral("▲")); }, "▲"},
        {"YS_MARK", "mrk8", "穴", [](auto& s) { EXPECT_EQ(s.ysMark[8], QStringLiteral("穴")); }, "穴"},
        // Folders: either separator, a trailing one added; a missing folder gives the default.
        {"UMA_DB", "dir", "nowhere", [&](auto& s) { EXPECT_EQ(s.dataDir, home.path() + "data/"); }, nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        writeIni({QStringLiteral("[") + c.section + "]", QString::fromLatin1(c.key) + "=" + QString::fromUtf8(c.value)});
        const IniFile file(settingsFilePath());
        const StartSettings s = Rd_Start_Settings(&file, home.path(), 490);
        c.check(s);
        const QString key = QString::fromLatin1(c.key);
        const auto w = std::find_if(s.writes.begin(), s.writes.end(), [&](const IniKey& k) { return k.key == key; });
        if (c.written) {
            ASSERT_NE(w, s.writes.end());
            EXPECT_EQ(w->value, QString::fromUtf8(c.written));
        } else if (key != QLatin1String("mkfld")) {
            EXPECT_EQ(w, s.writes.end());
        }
    }
}

TEST_F(SettingsTest, FolderKeysTakeEitherSeparatorAndGetATrailingOne)
{
    QDir(home.path()).mkpath(QStringLiteral("out/marks"));
    QDir(home.path()).mkpath(QStringLiteral("store"));
    const QString nativeStyle = QString(home.path() + "out\\marks").replace(u'/', u'\\');
    writeIni({"[FILE_OUT]", "mkfld=" + nativeStyle, "[UMA_DB]", "dir=" + home.path() + "store"});
    const IniFile file(settingsFilePath());
    const StartSettings s = Rd_Start_Settings(&file, home.path(), 490);
    EXPECT_EQ(s.mkFld, home.path() + "out/marks/");
    EXPECT_TRUE(s.writes.contains(IniKey{"FILE_OUT", "mkfld", home.path() + "out/marks/"}));
    EXPECT_EQ(s.dataDir, home.path() + "store/");

    // A folder that is not there now is replaced for this run only: the file keeps the choice.
    writeIni({"[FILE_OUT]", "mkfld=" + home.path() + "gone"});
    const IniFile gone(settingsFilePath());
    const StartSettings g = Rd_Start_Settings(&gone, home.path(), 490);
    EXPECT_EQ(g.mkFld, home.path() + "ptxt/");
    for (const IniKey& w : g.writes)
        EXPECT_NE(w.key, QStringLiteral("mkfld"));
}

// The program's own file with folders typed into dir= and mkfld= as sed writes them: the start uses
// each as typed, not as the other reading of its bytes (~/遶ｶ鬥ｬ/, ~/Zﾃｼrich/), which is missing.
// Where the session's lean and the text read it otherwise (в typed in UTF-8 in a session of code
// page 932, ﾐｲ typed in Shift-JIS in a UTF-8 one: the same bytes), the reading that names a folder
// that is there is taken.
TEST_F(SettingsTest, AFolderTypedIntoTheProgramsOwnFileIsUsedAsTyped)
{
    // "~" is this folder, so that the line is the same bytes wherever the test's folder lies.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const struct {
        const char* name;
        bool utf8; // typed in UTF-8
        const char* session;
    } cases[] = {
        {"競馬", true, "ja_JP.UTF-8"},
        {"Zürich", true, "ja_JP.UTF-8"},
        {"Thư mục", true, "C.UTF-8"},
        {"в", true, "ja_JP.SJIS"},
        {"ﾐｲ", false, "ja_JP.UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TypingSession session(c.session);
        const QString folder = home.path() + QString::fromUtf8(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(Mk_Default_Ini());
        QByteArray bytes = iniBytes();
        const QByteArray typed = "~/" + (c.utf8 ? QByteArray(c.name) : cp932::encode(QString::fromUtf8(c.name))) + "/";
        bytes.insert(bytes.indexOf("\r\ndir=", bytes.indexOf("[UMA_DB]")) + 6, typed);
        bytes.insert(bytes.indexOf("\r\nmkfld=") + 8, typed);
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), bytes));
        const IniFile file(settingsFilePath());
        const StartSettings s = Rd_Start_Settings(&file, home.path(), 490);
        EXPECT_EQ(QFileInfo(s.dataDir).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        EXPECT_EQ(QFileInfo(s.mkFld).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        EXPECT_EQ(s.missingDataDir, QString());
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    qputenv("HOME", oldHome);
}

TEST_F(SettingsTest, VideosNeedJVLink240)
{
    writeIni({"[RACE_VIEW]", "race_vtr=1", "vtr_chk=1"});
    const IniFile file(settingsFilePath());
    const StartSettings old = Rd_Start_Settings(&file, home.path(), 239);
    EXPECT_FALSE(old.raceVtr);
    EXPECT_FALSE(old.vtrChk);
    const StartSettings cur = Rd_Start_Settings(&file, home.path(), 240);
    EXPECT_TRUE(cur.raceVtr);
    EXPECT_TRUE(cur.vtrChk);
}

TEST_F(SettingsTest, OlderFileGainsTheWoodchipKeys)
{
    writeIni({"[UMA_DB]", "lasttime=20240101000000", "wood_start=20200101", "WOOD_fname=NONE", "[YS_MARK]"});
    const IniFile file(settingsFilePath());
    const StartSettings s = Rd_Start_Settings(&file, home.path(), 490);
    const QList<IniKey> wood(s.writes.begin(), s.writes.begin() + 4);
    EXPECT_EQ(wood, (QList<IniKey>{{"UMA_DB", "WOOD_fname", ""},
                                    {"UMA_DB", "WOOD_tstmp", ""},
                                    {"UMA_DB", "WOOD_ltime", ""},
                                    {"UMA_DB", "WOOD_skip", "1"}}));

    writeIni(QString::fromUtf8(kDefaultFile).split(u'\n'));
    const IniFile current(settingsFilePath());
    for (const IniKey& k : Rd_Start_Settings(&current, home.path(), 490).writes)
        EXPECT_NE(k.section, QStringLiteral("UMA_DB")) << qPrintable(k.key);
}

TEST_F(SettingsTest, BreedingAndSetupChecksTrimTheirKeys)
{
    struct Case {
        QStringList uma;
        bool blod, setup;
    } cases[] = {
        {{"BLOD_start=20200101", "BLOD_ltime=20240101", "BLOD_fname="}, true, false},
        {{"BLOD_start=20200101", "BLOD_ltime=20240101", "BLOD_fname=BLDN0001.jvd"}, false, false},
        {{"BLOD_start=20200101", "BLOD_ltime=   ", "BLOD_fname="}, false, false},
        {{"set_start=20240101", "LASTTIME=20240102"}, false, true},
        {{"set_start=", "lasttime=20240102"}, false, false},
    };
    gDataDir = home.path() + "data/"; // the folder an older version's keys describe
    for (const Case& c : cases) {
        writeIni(QStringList{"[UMA_DB]"} + c.uma);
        EXPECT_EQ(Chk_Blod_Fin(), c.blod) << qPrintable(c.uma.join(' '));
        EXPECT_EQ(Chk_Setup_Fin(), c.setup) << qPrintable(c.uma.join(' '));
    }
}

TEST_F(SettingsTest, OlderStoreFilesAreCountedInTheSixFolders)
{
    gDataDir = home.path() + "data/";
    auto touch = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(gDataDir + rel).path());
        QFile f(gDataDir + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(sum_all_tgt_file(), 0); // no folders at all
    touch("HN/12/HN12345.sdtn");
    touch("UM/2020/UM1234.udx");
    touch("SE/2024/SE20240101.sdt"); // not one of the six
    touch("UM/2020/X.SDT");          // the extension is compared exactly
    EXPECT_EQ(sum_all_tgt_file(), 0);
    touch("HN/12/HN12345.sdt");
    touch("UM/2020/UM0001.sdt");
    touch("BR/BR00.sdt");
    EXPECT_EQ(count_tgt_file(gDataDir + "UM/"), 1);
    EXPECT_EQ(sum_all_tgt_file(), 3);
}

TEST_F(SettingsTest, DefaultFileReplacesAnOldOneOnlyWhenWhollyWritten)
{
    writeIni({"[OLD]", "x=1"});
    const QByteArray before = iniBytes();
    QString error;
    bool written = true;
    {
        const FileSizeLimit limit(200); // the default file is larger
        written = Mk_Default_Ini(&error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(iniBytes(), before);
}

// 本体設定's line of the data folder's disk: while a data folder is held open its disk cannot be
// ejected, so the line names it and says to quit first, unless the folder lies on the system's own
// disk; with none held nothing keeps a disk busy.
TEST_F(SettingsTest, TheLineOfTheDataFoldersDiskIsShownWhileItIsHeldOffTheSystemsDisk)
{
    const QString folder = home.file(QStringLiteral("store/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* what;
        bool held;
        QString system; // the system's own disk: /proc is never the temporary folder's
        bool told;
    } cases[] = {
        {"held, off the system's disk", true, QStringLiteral("/proc"), true},
        {"held, on the system's disk", true, home.path(), false},
        {"none held", false, QStringLiteral("/proc"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeprogress::anchor(c.held ? folder : QString());
        EXPECT_EQ(busyDiskNote(c.system),
                  c.told ? QStringLiteral("データフォルダ %1 のディスクは、Quorvelを開いている間は使用中です。\n"
                                          "取り外すときは、先にQuorvelを終了してください。")
                               .arg(folder)
                         : QString());
    }
    storeprogress::anchor(QString());
}

TEST(FitPlacement, KeepsTheWindowInsideTheScreenArea)
{
    const QRect desk(0, 0, 1920, 1080);
    const QRect panel(0, 24, 1280, 776); // a panel above the windows
    // Placements as rectangles: left, top, width, height.
    const struct {
        QRect area, in, want;
    } cases[] = {
        {desk, {10, 10, 1024, 768}, {10, 10, 1024, 768}},
        {desk, {10, 10, 16777215, 16777215}, {0, 0, 1920, 1080}},
        {desk, {90000, -50000, 900, 700}, {1020, 0, 900, 700}},
        {desk, {1500, 900, 900, 700}, {1020, 380, 900, 700}},
        {desk, {10, 10, -5, 0}, {10, 10, 1024, 768}},
        {panel, {10, 0, 1024, 768}, {10, 24, 1024, 768}},
        {panel, {300, 10, 1100, 900}, {180, 24, 1100, 776}},
        {QRect(), {-5, -5, 99999, 99999}, {-5, -5, 99999, 99999}}, // no screen known: as stored
    };
    for (const auto& c : cases) {
        TopPlacement p;
        p.left = c.in.x();
        p.top = c.in.y();
        p.width = c.in.width();
        p.height = c.in.height();
        const TopPlacement got = fitPlacement(p, c.area);
        EXPECT_EQ(QRect(got.left, got.top, got.width, got.height), c.want) << c.in.x() << "," << c.in.y();
    }
}

// A start places the window with its frame inside the screen's area, at either scale and on a
// smaller screen; a close stores the place and the size as the user left them: the stored ones
// while they are as the start gave them, whatever the start had to change.
TEST(PlacementToStore, KeepsTheStoredBoundsUntilTheUserChangesThem)
{
    const QRect desk(0, 0, 1920, 1080);
    const QRect deskAt2(0, 0, 960, 540); // the same desk at scale 2
    const QRect smaller(0, 0, 800, 500);
    const QMargins frame(4, 30, 4, 4);   // a title bar above, borders around
    const QRect stored(300, 150, 900, 700);
    auto place = [](const QRect& r) {
        return TopPlacement{.top = r.y(), .left = r.x(), .height = r.height(), .width = r.width(), .state = {}};
    };
    auto rect = [](const TopPlacement& p) { return QRect(p.left, p.top, p.width, p.height); };
    // Bounds as rectangles: left and top of the frame, width and height of the client area.
    const struct {
        const char* name;
        QRect area;
        QMargins frame;
        QRect stored, placed;
        QRect left; // where the user left it; empty: where it was placed
        QRect saved;
    } cases[] = {
        {"scale 1", desk, frame, stored, stored, {}, stored},
        {"scale 2", deskAt2, frame, stored, {52, 0, 900, 506}, {}, stored},
        {"a smaller screen, its frame not yet told", smaller, {}, stored, {0, 0, 800, 500}, {}, stored},
        {"a place off the screen", desk, frame, {3000, -400, 900, 700}, {1012, 0, 900, 700}, {}, {3000, -400, 900, 700}},
        {"moved at scale 2", deskAt2, frame, stored, {52, 0, 900, 506}, {10, 20, 900, 506}, {10, 20, 900, 700}},
        {"resized on the smaller screen", smaller, {}, stored, {0, 0, 800, 500}, {0, 0, 640, 480}, {300, 150, 640, 480}},
        {"moved and resized", desk, frame, stored, stored, {40, 50, 1000, 600}, {40, 50, 1000, 600}},
        {"no size stored", desk, frame, {10, 10, 0, -1}, {10, 10, 1024, 768}, {}, {10, 10, 1024, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TopPlacement placed = fitPlacement(place(c.stored), c.area, c.frame);
        EXPECT_EQ(rect(placed), c.placed);
        EXPECT_TRUE(c.area.contains(QRect(c.placed.topLeft(), c.placed.size().grownBy(c.frame))));
        const QRect left = c.left.isEmpty() ? c.placed : c.left;
        // The file after the close: the keys written onto those stored.
        QHash<QString, QString> written;
        for (const IniKey& k : placementToStore(place(c.stored), placed, place(left)))
            written.insert(k.section + u'/' + k.key, k.value);
        auto value = [&](const char* key, int stored) {
            return written.value(QStringLiteral("WINDOW/") + QLatin1String(key), QString::number(stored)).toInt();
        };
        EXPECT_EQ(QRect(value("left", c.stored.x()), value("top", c.stored.y()), value("width", c.stored.width()),
                        value("height", c.stored.height())),
                  c.saved);
        EXPECT_FALSE(written.contains(QStringLiteral("WINDOW/state"))); // the state as the start gave it
    }
}

} // namespace
