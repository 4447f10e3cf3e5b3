#include "app_fixture.h"
#include "fake_windows.h"

#include "app/froption.h"
#include "app/mark_news.h"
#include "app/frverinfo.h"
#include "app/option_rules.h"
#include "app/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/tabsheet.h"
#include "platform/foldersync.h"
#include "platform/fontfaces.h"
#include "platform/sysreason.h"
#include "platform/vclcolor.h"
#include "rating/globals.h"
#include "support/sync_fails.h"
#include "support/file_size_limit.h"
#include "support/flock_as.h"
#include "project_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

TEST(OptionRules, ShownTexts)
{
    const std::pair<int, const char*> rates[] = {{0, "0.000"}, {65, "0.065"},   {500, "0.500"},
                                                 {999, "0.999"}, {1000, "1.000"}, {1200, "1.000"}};
    for (const auto& [pos, text] : rates)
        EXPECT_EQ(rateText(pos), QString::fromLatin1(text)) << pos;
    const std::pair<int, const char*> offsets[] = {{0, "0"}, {1, "+1"}, {5, "+5"}, {-1, "-1"},
                                                   {-5, "-5"}, {6, "0"}, {-7, "0"}};
    for (const auto& [pos, text] : offsets)
        EXPECT_EQ(stgPosText(pos), QString::fromLatin1(text)) << pos;
    const std::pair<const char*, int> clr[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"02", 0}};
    for (const auto& [text, index] : clr)
        EXPECT_EQ(kakoClrIndex(QString::fromLatin1(text)), index) << text;
    const std::pair<const char*, int> modes[] = {{"1", 0},   {"4", 3}, {"02", 1}, {"2.0", 0},
                                                 {"5", 0},   {"0", 0}, {"", 0},   {"x", 0}};
    for (const auto& [text, index] : modes)
        EXPECT_EQ(kakoModeIndex(QString::fromLatin1(text)), index) << text;
}

TEST(OptionRules, MarkErrors)
{
    const QStringList shown = {"◎", "○", "▲", "△", "×", "☆", "＊", "注"};
    const std::pair<QString, QString> cases[] = {
        {"", "空白以外の文字を入力してください。"},
        {"_", "アンダーバーは使用できません。"},
        {"a_", "アンダーバーは使用できません。"},
        {"◎", "\"◎\"は使用中です。別の文字列を入力してください。"},
        {"注", "\"注\"は使用中です。別の文字列を入力してください。"},
        {"穴", ""},
        {"◎◎", ""},
    };
    for (const auto& [symbol, error] : cases)
        EXPECT_EQ(markError(symbol, shown), error) << qPrintable(symbol);
}

TEST(OptionRules, CloseWrites)
{
    const IniKey ren{"DSP_SET", "ren_rate", {}};
    auto key = [&](const char* value) { return IniKey{ren.section, ren.key, QString::fromLatin1(value)}; };
    struct Case {
        const char* what;
        int shown, stored;
        const char* text; // at opening
        int now;
        std::optional<CloseWrite> want;
    } cases[] = {
        {"as the file held it", 500, 500, "500", 500, std::nullopt},
        {"text read as the value", 0, 0, "abc", 0, std::nullopt},
        {"changed by the user", 500, 500, "500", 498, CloseWrite{key("498"), std::nullopt}},
        {"clamped at opening", 1000, 1500, "1500", 1000, CloseWrite{key("1000"), QStringLiteral("1500")}},
        {"clamped, then changed", 1000, 1500, "1500", 999, CloseWrite{key("999"), std::nullopt}},
    };
    for (const Case& c : cases) {
        const CloseKey k{"ren_rate", c.shown, c.stored, QString::fromLatin1(c.text)};
        EXPECT_EQ(closeWrite(k, c.now), c.want) << c.what;
    }
}

// The rules of the window's saves over a settings file, without the window.
class OptionFileTest : public AppTest {};

// Each save of the window leaves a file of its own, even one of the bytes the file held, and a
// refused save none: what tells another copy's saves from this window's.
TEST_F(OptionFileTest, EachSaveLeavesAFileOfItsOwn)
{
    struct Case {
        const char* what;
        const char* value;
        bool agree;
    } cases[] = {
        {"another value", "7", true},
        {"the value the file holds", "8", true},
        {"refused", "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[YS_MARK]", "mxnm=8"});
        const QByteArray path = QFile::encodeName(settingsFilePath());
        const FileStamp before = fileStamp(path);
        OptionFile file(settingsFilePath());
        ASSERT_TRUE(file.write({{"YS_MARK", "mxnm", c.value}}, [&](const IniFile&) { return c.agree; }));
        EXPECT_EQ(fileStamp(path) != before, c.agree);
        EXPECT_EQ(file.untouched(), c.agree);
        EXPECT_EQ(ini("YS_MARK", "mxnm"), c.agree ? QString::fromLatin1(c.value) : QStringLiteral("8"));
    }
}

// An arrow press steps the value the file holds as the program reads it, whatever the window
// shows, within the range; a press at a limit writes nothing.
TEST_F(OptionFileTest, AnArrowPressStepsWhatTheFileHolds)
{
    const ArrowKey count{"YS_MARK", "mxnm", 2, 8, 8};
    const ArrowKey offset{"APP_SET", "stgpos", -5, 5, 0};
    struct Case {
        const char* what;
        const ArrowKey& arrow;
        const char* text; // the file's text of the key
        int known;        // the value the program last took from the file
        int steps;
        std::optional<int> held; // the value after the press
        const char* textAfter;
    } cases[] = {
        {"a step down", count, "8", 8, -1, 7, "7"},
        {"another copy stepped since", count, "5", 8, -1, 4, "4"},
        {"up at the limit known, the file less", count, "6", 8, 1, 7, "7"},
        {"up at the limit", count, "08", 8, 1, 8, "08"},
        {"down at the limit", count, "2", 2, -1, 2, "2"},
        {"text that is no number", count, "abc", 7, -1, 7, "7"},
        {"a number out of range", count, "9", 8, -1, 7, "7"},
        {"an offset up", offset, "-2", 0, 1, -1, "-1"},
        {"an offset out of range", offset, "7", 3, 1, 1, "1"},
        {"an offset down at the limit", offset, "-5", -4, -1, -5, "-5"},
        {"ten steps", offset, "0", 0, 10, 5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[YS_MARK]", QStringLiteral("mxnm=") + c.text, "[APP_SET]", QStringLiteral("stgpos=") + c.text});
        const QByteArray before = iniBytes();
        OptionFile file(settingsFilePath());
        EXPECT_EQ(c.arrow.press(file, c.steps, c.known), c.held);
        const bool isCount = &c.arrow == &count;
        EXPECT_EQ(ini(isCount ? "YS_MARK" : "APP_SET", isCount ? "mxnm" : "stgpos"), QString::fromLatin1(c.textAfter));
        EXPECT_EQ(ini(isCount ? "APP_SET" : "YS_MARK", isCount ? "stgpos" : "mxnm"), QString::fromLatin1(c.text));
        if (QString::fromLatin1(c.text) == QString::fromLatin1(c.textAfter)) {
            EXPECT_EQ(iniBytes(), before);
        }
    }
    QFile::remove(settingsFilePath());
    ASSERT_TRUE(QDir().mkdir(settingsFilePath()));
    OptionFile file(settingsFilePath());
    EXPECT_EQ(count.press(file, -1, 8), std::nullopt);
    EXPECT_FALSE(file.why().isEmpty());
}

// The close's writes over the file as it is at the save, both rates corrected at opening
// (1500 and -3) unless the user changed them.
TEST_F(OptionFileTest, TheCloseWritesWhatTheFileAllows)
{
    const CloseWrite ren{{"DSP_SET", "ren_rate", "1000"}, QStringLiteral("1500")};
    const CloseWrite fuk{{"DSP_SET", "fuk_rate", "0"}, QStringLiteral("-3")};
    const CloseWrite fukChanged{{"DSP_SET", "fuk_rate", "5"}, std::nullopt};
    struct Case {
        const char* what;
        QList<CloseWrite> writes;
        const char* otherCopy; // stored ren_rate since the opening
        const char* ren;
        const char* fuk;
    } cases[] = {
        {"both corrected", {ren, fuk}, nullptr, "1000", "0"},
        {"both corrected, one stored since", {ren, fuk}, "300", "300", "0"},
        {"the one stored since alone", {ren}, "300", "300", "-3"},
        {"one changed by the user, the other stored since", {ren, fukChanged}, "300", "300", "5"},
        {"nothing", {}, "300", "300", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[DSP_SET]", "ren_rate=1500", "fuk_rate=-3"});
        OptionFile file(settingsFilePath());
        if (c.otherCopy) {
            ASSERT_TRUE(Wrt_Ini_Str("DSP_SET", "ren_rate", QString::fromLatin1(c.otherCopy)));
        }
        EXPECT_TRUE(storeCloseWrites(file, c.writes));
        EXPECT_EQ(ini("DSP_SET", "ren_rate"), QString::fromLatin1(c.ren));
        EXPECT_EQ(ini("DSP_SET", "fuk_rate"), QString::fromLatin1(c.fuk));
    }
}

// A mark checked against the marks the file holds at the save, mark 8 stored as 穴 by another
// copy since: what is shown after is what the file holds.
TEST_F(OptionFileTest, AMarkIsCheckedAgainstTheFile)
{
    const QStringList stored = {"◎", "○", "▲", "△", "×", "☆", "＊", "穴"};
    QStringList taken = stored;
    taken[4] = QStringLiteral("注");
    struct Case {
        int n;
        QString symbol;
        QString message;
        QStringList marks; // after
    } cases[] = {
        {5, "穴", "\"穴\"は使用中です。別の文字列を入力してください。", stored},
        {5, "注", "", taken},
        {5, "", "空白以外の文字を入力してください。", {}},
        {5, "a_", "アンダーバーは使用できません。", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString());
        writeIni({"[YS_MARK]", "mrk1=◎", "mrk2=○", "mrk3=▲", "mrk4=△", "mrk5=×", "mrk6=☆", "mrk7=＊", "mrk8=注"});
        OptionFile file(settingsFilePath());
        ASSERT_TRUE(Wrt_Ini_Str("YS_MARK", "mrk8", "穴"));
        const MarkStored r = storeMark(file, c.n, c.symbol);
        EXPECT_TRUE(r.saved);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.marks, c.marks);
        EXPECT_EQ(ini("YS_MARK", "mrk5"), c.marks.isEmpty() ? QStringLiteral("×") : c.marks[4]);
    }
}

using IniMap = QMap<QString, QString>;

class OptionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "nfmdt_cv=1"});
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        w.reset();
        gOptReady = false;
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        AppTest::TearDown();
    }
    // The settings file as the user left it meanwhile, then the window opened on it.
    void open(const QStringList& lines = {})
    {
        if (!lines.isEmpty())
            writeIni(lines);
        w = std::make_unique<TfrOption>(top.get());
        ASSERT_TRUE(w->FormCreate());
    }
    IniMap iniMap() const
    {
        IniMap m;
        const IniFile f(settingsFilePath());
        for (const QString& s : f.sections())
            for (const QString& k : f.keys(s))
                m.insert(s + u'/' + k, f.readString(s, k));
        return m;
    }
    static IniMap changes(const IniMap& before, const IniMap& after)
    {
        IniMap d;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()) || before.value(it.key()) != it.value())
                d.insert(it.key(), it.value());
        return d;
    }

    // What the window shows and the process-wide values its controls set.
    QStringList windowState() const
    {
        QStringList s;
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isCheckable())
                s << QStringLiteral("%1 %2 %3").arg(b->objectName()).arg(b->isChecked()).arg(b->isEnabled());
        for (const TUpDown* u : w->findChildren<TUpDown*>())
            s << u->objectName() + u' ' + QString::number(u->Position());
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (!l->objectName().isEmpty())
                s << QStringLiteral("%1 %2 %3").arg(l->objectName(), l->text()).arg(l->isEnabled());
        s << QStringLiteral("cboKakoMode %1").arg(w->cboKakoMode->currentIndex());
        const bool flags[] = {gRaceVtr, gVtrChk, gOddAdd, gTaiAdd, gBcdAdd, gFukuAllTmUpd, gUpdChk,
                              top->tmRVchk->isActive(),
                              QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)};
        for (bool f : flags)
            s << QString::number(f);
        for (int v : {gRenRate, gFukRate, gKakoMode, gStgPos, gMarkNum})
            s << QString::number(v);
        s << gKakoClr << gMkFld;
        for (int n = 1; n <= 8; ++n)
            s << gYsMark[n];
        return s;
    }

    // The settings file as the start-up reads it.
    static StartSettings startSettings()
    {
        const IniFile file(settingsFilePath());
        return Rd_Start_Settings(&file, gExeDir, 490);
    }
    // The window o and the program show and use the mark count, the marks, the text offset and
    // the mark folder as the settings file holds them.
    static void expectAsTheFileHoldsIt(const TfrOption& o)
    {
        const StartSettings s = startSettings();
        EXPECT_EQ(o.upd_ymk_num->Position(), s.markNum);
        EXPECT_EQ(o.stxtYmkNum->text(), QString::number(s.markNum));
        EXPECT_EQ(gMarkNum, s.markNum);
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(o.stxtMrk[n]->text(), s.ysMark[n]) << n;
            EXPECT_EQ(gYsMark[n], s.ysMark[n]) << n;
        }
        EXPECT_EQ(o.upd_spos->Position(), s.stgPos);
        EXPECT_EQ(o.stxtStgPos->text(), stgPosText(s.stgPos));
        EXPECT_EQ(gStgPos, s.stgPos);
        EXPECT_EQ(o.stxtTgtOutFld->text(), s.mkFld);
        EXPECT_EQ(gMkFld, s.mkFld);
    }
    // The same of the rates and the layout, which the close stores.
    static void expectRatesAsTheFileHoldsThem(const TfrOption& o)
    {
        const StartSettings s = startSettings();
        EXPECT_EQ(o.upd_Ren->Position(), std::clamp(s.renRate, 0, 1000));
        EXPECT_EQ(o.upd_Fuk->Position(), std::clamp(s.fukRate, 0, 1000));
        EXPECT_EQ(o.cboKakoMode->currentIndex(), s.kakoMode - 1);
        EXPECT_EQ(gRenRate, s.renRate);
        EXPECT_EQ(gFukRate, s.fukRate);
        EXPECT_EQ(gKakoMode, s.kakoMode);
    }

    std::unique_ptr<TfrOption> w;
};

TEST_F(OptionTest, OpeningShowsTheFileAndWritesBackItsKeys)
{
    const QStringList variant = {"[DSP_SET]", "kako_mode=02", "kako_clr=3", "ren_rate=1200", "fuk_rate=abc",
                                 "[YS_MARK]", "mxnm=5", "mrk2=　穴　", "mrk3=▲", "[APP_SET]", "stgpos=7",
                                 "[BABA_DAT]", "cmp_chi_idx=0"};
    writeIni(variant);
    const IniMap before = iniMap();
    open();
    IniMap want = {{"BABA_DAT/cmp_chi_idx", ""},
                   {"CH_DATA/file", home.path() + "file/babadif.csv"},
                   {"FILE_OUT/mkfld", home.path() + "ptxt/"},
                   {"YS_MARK/mrk2", "穴"}};
    const QStringList defaults = {"", "◎", "", "▲", "△", "×", "☆", "＊", "注"};
    for (int n : {1, 4, 5, 6, 7, 8}) // mark 3 holds its value already
        want.insert(QStringLiteral("YS_MARK/mrk%1").arg(n), defaults[n]);
    EXPECT_EQ(changes(before, iniMap()), want);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("本体設定"));
    EXPECT_TRUE(w->rdb_kako[0]->isChecked()); // "3" shows the first, the file keeps "3"
    EXPECT_EQ(ini("DSP_SET", "kako_clr"), QStringLiteral("3"));
    EXPECT_EQ(w->upd_Ren->Position(), 1000);
    EXPECT_EQ(w->stxtRenRate->text(), QStringLiteral("1.000"));
    EXPECT_EQ(w->stxtFukRate->text(), QStringLiteral("0.000"));
    EXPECT_EQ(gRenRate, 1000);
    EXPECT_EQ(w->cboKakoMode->currentIndex(), 1);
    EXPECT_EQ(w->stxtStgPos->text(), QStringLiteral("0"));
    EXPECT_EQ(gStgPos, 0);
    EXPECT_EQ(gMarkNum, 5);
    EXPECT_EQ(w->stxtMrk[2]->text(), QStringLiteral("穴"));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(w->rdbMrk[n]->isEnabled(), n <= 5) << n;
        EXPECT_EQ(w->stxtMrk[n]->isEnabled(), n <= 5) << n;
        EXPECT_EQ(w->lblMrk[n]->isEnabled(), n <= 5) << n;
    }
    EXPECT_FALSE(w->chkOptChb->isChecked());
    EXPECT_TRUE(w->btnRef->isEnabled());
    EXPECT_TRUE(w->lblErr->text().isEmpty());
    EXPECT_TRUE(gOptReady);
    EXPECT_EQ(w->lbl_SelTab->text(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A store of local track data that is not there, a mark folder named without its separator.
    QDir().mkpath(home.path() + "marks");
    writeIni({"[BABA_DAT]", "cmp_chi_idx=1", "[CH_DATA]", "file= /nowhere/babadif.csv ", "[FILE_OUT]",
              "mkfld=" + home.path() + "marks", "[YS_MARK]", "mrk1=◎", "mrk2=○", "mrk3=▲", "mrk4=△", "mrk5=×",
              "mrk6=☆", "mrk7=＊", "mrk8=注", "mxnm=9"});
    const IniMap before2 = iniMap();
    open();
    EXPECT_EQ(changes(before2, iniMap()), (IniMap{{"FILE_OUT/mkfld", home.path() + "marks/"}}));
    EXPECT_TRUE(w->chkOptChb->isChecked());
    EXPECT_FALSE(w->btnRef->isEnabled());
    EXPECT_EQ(w->stxtChFileName->text(), QStringLiteral("/nowhere/babadif.csv"));
    EXPECT_EQ(w->lblErr->text(), QStringLiteral("上記の地方馬場データがありません"));
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("馬場データを使用する場合は、参照からデータを指定してください"));
    EXPECT_FALSE(w->lblErr->isEnabled());
    EXPECT_EQ(gMkFld, home.path() + "marks/");
    EXPECT_EQ(gMarkNum, 8);

    // A file that needs no correction is not written; a mark folder that is not there now (a drive
    // not mounted) is used as the default for this run and stays the user's choice in the file.
    Wrt_Ini_Str("FILE_OUT", "mkfld", "/nowhere/marks/");
    const QByteArray before3 = iniBytes();
    open();
    EXPECT_EQ(iniBytes(), before3);
    EXPECT_EQ(gMkFld, home.path() + "ptxt/");
    EXPECT_EQ(w->stxtTgtOutFld->text(), home.path() + "ptxt/");
}

// A local track-condition table on another host names nothing here: shown as written, with the
// red texts of a table that is not there, and kept in the file.
TEST_F(OptionTest, ATableOfAnotherHostIsShownAsWrittenAndKept)
{
    const QString value = QStringLiteral("file://otherhost/data/babadif.csv");
    open({"[UMA_DB]", "nfmdt_cv=1", "[CH_DATA]", "file=" + value});
    EXPECT_EQ(w->stxtChFileName->text(), value);
    EXPECT_EQ(w->lblErr->text(), QStringLiteral("上記の地方馬場データがありません"));
    EXPECT_EQ(ini("CH_DATA", "file"), value);
}

TEST_F(OptionTest, WithoutASettingsFileTheWindowDoesNotOpen)
{
    QFile::remove(settingsFilePath());
    TfrOption o(top.get());
    EXPECT_FALSE(o.FormCreate());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Quorvel の設定ファイルがありません。\r\n設定処理を中止します。"));
    EXPECT_FALSE(QFileInfo::exists(settingsFilePath()));
}

TEST_F(OptionTest, EachHandlerWritesItsKeyAtOnce)
{
    open({"[COMP_IDX]", "oddadd=0", "taiadd=", "bcdadd=0"});
    struct Case {
        QCheckBox* box;
        const char* key; // section/key
        const char* off;
        bool* global;
    } cases[] = {
        {w->chkOptRViewer, "RACE_VIEW/race_vtr", "", &gRaceVtr},
        {w->chkOptRVTimer, "RACE_VIEW/vtr_chk", "", &gVtrChk},
        {w->chkOptOdds, "COMP_IDX/oddadd", "0", &gOddAdd},
        {w->chkOptWgt, "COMP_IDX/taiadd", "0", &gTaiAdd},
        {w->chkOptCon, "COMP_IDX/bcdadd", "0", &gBcdAdd},
        {w->chkOptFukuAltupd, "FUKU_BMP/all_tm_upd", "", &gFukuAllTmUpd},
        {w->chkOptNewVer, "WINDOW/updchk", "", &gUpdChk},
        {w->chkFileDlgDsp, "APP_SET/newdlg", "", nullptr},
        {w->chkOptChb, "BABA_DAT/cmp_chi_idx", "", nullptr},
    };
    for (const Case& c : cases) {
        const QStringList key = QString::fromLatin1(c.key).split(u'/');
        SCOPED_TRACE(c.key);
        c.box->setChecked(false);
        for (bool on : {true, false}) {
            const IniMap before = iniMap();
            c.box->setChecked(on);
            EXPECT_EQ(changes(before, iniMap()).keys(), QStringList{QString::fromLatin1(c.key)});
            EXPECT_EQ(ini(key[0], key[1]), on ? QStringLiteral("1") : QString::fromLatin1(c.off));
            if (c.global) {
                EXPECT_EQ(*c.global, on);
            }
        }
    }
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)); // newdlg off: the older style
    EXPECT_TRUE(w->btnRef->isEnabled());

    // The three rating switches warn.
    ASSERT_EQ(boxes.shown().size(), 6);
    for (const ShownMessage& m : boxes.shown()) {
        EXPECT_EQ(m.icon, MsgIcon::Warning);
        EXPECT_EQ(m.caption, QStringLiteral("Quorvel Ver." QV_VERSION));
        EXPECT_EQ(m.text.split(QStringLiteral("\r\n")).size(), 6);
    }
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("オッズを予想条件に組み込みました。\r\n"
                                                     "この設定変更により予想印が変わる可能性があります。\r\n"
                                                     "※地方重賞予想はこの設定に影響されません。\r\n\r\n"
                                                     "中央レースの出馬表を表示している場合には、レース一覧で\r\n"
                                                     "当該レースを再指定、またはオッズ更新を行ってください。"));
    EXPECT_TRUE(boxes.shown()[3].text.startsWith(QStringLiteral("馬体重を予想条件から外しました。\r\n")));
    EXPECT_TRUE(boxes.shown()[4].text.endsWith(QStringLiteral("当該レースを再指定、または開催情報取得をクリックしてください。")));

    // Past-run colouring, text offset and mark count.
    w->rdb_kako[2]->setChecked(true);
    EXPECT_EQ(ini("DSP_SET", "kako_clr"), QStringLiteral("2"));
    EXPECT_EQ(gKakoClr, QStringLiteral("2"));
    const std::tuple<int, const char*, const char*> steps[] = {{1, "+1", "1"},   {-2, "-1", "-1"},
                                                               {-9, "-5", "-5"}, {-1, "-5", "-5"}, {10, "+5", "5"}};
    for (const auto& [step, shown, stored] : steps) {
        w->upd_spos->stepBy(step);
        EXPECT_EQ(w->stxtStgPos->text(), QString::fromLatin1(shown)) << step;
        EXPECT_EQ(ini("APP_SET", "stgpos"), QString::fromLatin1(stored)) << step;
    }
    EXPECT_EQ(gStgPos, 5);
}

TEST_F(OptionTest, NothingIsWrittenWhileTheControlsLoad)
{
    open();
    const QByteArray before = iniBytes();
    gOptReady = false;
    for (QCheckBox* b : w->findChildren<QCheckBox*>())
        b->toggle();
    w->rdb_kako[1]->setChecked(true);
    w->upd_spos->stepBy(1);
    w->upd_ymk_num->stepBy(-1);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OptionTest, ClosingStoresTheRatesAndTheLayout)
{
    open({"[DSP_SET]", "ren_rate=500", "fuk_rate=650", "kako_mode=2"});
    w->show();
    w->upd_Ren->stepBy(-1);
    w->upd_Fuk->stepBy(1);
    w->cboKakoMode->setCurrentIndex(3);
    EXPECT_EQ(w->stxtRenRate->text(), QStringLiteral("0.499"));
    EXPECT_EQ(w->stxtFukRate->text(), QStringLiteral("0.651"));
    EXPECT_EQ(gRenRate, 499);
    EXPECT_EQ(ini("DSP_SET", "ren_rate"), QStringLiteral("500")); // not before the close

    w->btnCloseClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ini("DSP_SET", "ren_rate"), QStringLiteral("499"));
    EXPECT_EQ(ini("DSP_SET", "fuk_rate"), QStringLiteral("651"));
    EXPECT_EQ(ini("DSP_SET", "kako_mode"), QStringLiteral("4"));
    EXPECT_EQ(gKakoMode, 4);
}

// Where the window manager draws a close button anyway, it, the close key (a close event of the
// window system) and Escape close the settings and the version windows as their own buttons do:
// the settings window stores the rates, and the version window ends as its OK does.
TEST_F(OptionTest, TheCloseKeysDoWhatTheCloseButtonDoes)
{
    const std::pair<const char*, std::function<void(QDialog*, QWidget* control)>> ways[] = {
        {"the close button of the title bar", [](QDialog* d, QWidget*) { d->close(); }},
        {"the close key", [](QDialog* d, QWidget*) { d->windowHandle()->close(); }},
        {"Escape in a control", [](QDialog*, QWidget* control) { QTest::keyClick(control, Qt::Key_Escape); }},
    };
    for (const auto& [what, closeBy] : ways) {
        SCOPED_TRACE(what);
        open({"[DSP_SET]", "ren_rate=500", "fuk_rate=650", "kako_mode=2"});
        w->show();
        w->upd_Ren->stepBy(-1);
        closeBy(w.get(), w->chkOptOdds);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(ini("DSP_SET", "ren_rate"), QStringLiteral("499"));
        EXPECT_EQ(gRenRate, 499);

        TfrVerInfo v(top.get());
        v.show();
        closeBy(&v, v.btnOK);
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OptionTest, MarkEditor)
{
    open();
    w->show();
    const QColor face = w->palette().color(QPalette::Button);
    auto bg = [&](int n) { return w->stxtMrk[n]->palette().color(QPalette::Window); };

    struct Case {
        int mark; // clicked before, 0: none
        QString entered;
        QString message;
    } cases[] = {
        {0, "穴", "変更する印を指定してください。"},
        {2, "　　", "空白以外の文字を入力してください。"},
        {2, "_", "アンダーバーは使用できません。"},
        {2, "◎", "\"◎\"は使用中です。別の文字列を入力してください。"},
        {2, "○", "\"○\"は使用中です。別の文字列を入力してください。"},
    };
    for (const Case& c : cases) {
        if (c.mark)
            w->stxtMrkClick(c.mark);
        w->edtSetMrk->setText(c.entered);
        w->btnUpdMrkClick();
        EXPECT_EQ(w->lblMrkMsg->text(), c.message) << qPrintable(c.entered);
        EXPECT_EQ(w->stxtMrk[2]->text(), QStringLiteral("○"));
        EXPECT_EQ(ini("YS_MARK", "mrk2"), QStringLiteral("○"));
    }
    EXPECT_TRUE(w->rdbMrk[2]->isChecked());
    EXPECT_EQ(bg(2), vclColor(0x0057A0EE));
    EXPECT_EQ(bg(1), face);

    // Enter in the editor changes the mark and goes no further.
    w->edtSetMrk->setText(QStringLiteral(" 穴 "));
    QTest::keyClick(w->edtSetMrk, Qt::Key_Return);
    EXPECT_TRUE(w->lblMrkMsg->text().isEmpty());
    EXPECT_EQ(w->stxtMrk[2]->text(), QStringLiteral("穴"));
    EXPECT_EQ(gYsMark[2], QStringLiteral("穴"));
    EXPECT_EQ(ini("YS_MARK", "mrk2"), QStringLiteral("穴"));
    EXPECT_TRUE(w->isVisible());

    boxes.setAnswer(QMessageBox::No);
    w->btnDefMrkClick();
    EXPECT_EQ(ini("YS_MARK", "mrk2"), QStringLiteral("穴"));
    boxes.setAnswer(QMessageBox::Yes);
    w->btnDefMrkClick();
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("予想印を初期状態に戻しますか？"));
    EXPECT_EQ(boxes.shown().last().caption, QStringLiteral("Quorvel for JRA-VAN Data Lab."));
    EXPECT_EQ(w->stxtMrk[2]->text(), QStringLiteral("○"));
    EXPECT_EQ(gYsMark[2], QStringLiteral("○"));
    EXPECT_EQ(ini("YS_MARK", "mrk2"), QStringLiteral("○"));

    // Fewer computer marks: the marks above the count become unavailable and lose their tick.
    w->stxtMrkClick(7);
    w->upd_ymk_num->stepBy(-3);
    EXPECT_EQ(gMarkNum, 5);
    EXPECT_EQ(w->stxtYmkNum->text(), QStringLiteral("5"));
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("5"));
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(w->rdbMrk[n]->isEnabled(), n <= 5) << n;
    EXPECT_FALSE(w->rdbMrk[7]->isChecked());
    EXPECT_EQ(bg(7), face);
    w->upd_ymk_num->stepBy(1);
    EXPECT_TRUE(w->rdbMrk[6]->isEnabled() && w->stxtMrk[6]->isEnabled() && w->lblMrk[6]->isEnabled());
    EXPECT_FALSE(w->rdbMrk[7]->isEnabled());
    w->upd_ymk_num->stepBy(-9);
    EXPECT_EQ(ini("YS_MARK", "mxnm"), QStringLiteral("2"));

    // A mark code page 932 lacks is kept as entered (the settings file is then UTF-8).
    w->stxtMrkClick(2);
    w->edtSetMrk->setText(QStringLiteral("　✓ "));
    w->btnUpdMrkClick();
    EXPECT_TRUE(w->lblMrkMsg->text().isEmpty());
    EXPECT_EQ(w->stxtMrk[2]->text(), QStringLiteral("✓"));
    EXPECT_EQ(gYsMark[2], QStringLiteral("✓"));
    EXPECT_EQ(ini("YS_MARK", "mrk2"), QStringLiteral("✓"));
    EXPECT_EQ(ini("YS_MARK", "mrk8"), QStringLiteral("注"));
}

TEST_F(OptionTest, AMarkNoFontDrawsIsToldAndTheOpenWindowsHearOfEveryChange)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(kFaceSymbols))
        << "the symbols face is not installed: ./scripts/setup-deps.sh test installs fonts-symbola";
    open();
    w->show();
    QSignalSpy news(&MarkNews::instance(), &MarkNews::changed);
    const QString none = QString::fromUcs4(U"\U0010FFFD"); // a character no face holds
    struct Case {
        int mark;
        QString entered;
        QString warning; // the box, or empty text for none
        bool changed;
    } cases[] = {
        {2, "✓", "", true},  // the Japanese face draws it
        {3, "❌", "", true}, // the symbols face draws it
        {4, none, "予想印 「" + none + "」 はその文字を持つフォントがないため、画面では正しく表示されず、"
                  "PDFとHTMLの出馬表では空白になります。\r\n"
                  "印を表示するには、予想印を別の文字（◎、穴など）にしてください。", true},
        {5, "◎", "", false}, // refused: in use
        {5, "◎○", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        QStringList before;
        for (int n = 1; n <= 8; ++n)
            before << gYsMark[n];
        const qsizetype boxesBefore = boxes.shown().size();
        news.clear();
        w->stxtMrkClick(c.mark);
        w->edtSetMrk->setText(c.entered);
        w->btnUpdMrkClick();
        EXPECT_EQ(ini("YS_MARK", "mrk" + QString::number(c.mark)), c.changed ? c.entered : before[c.mark - 1]);
        if (c.warning.isEmpty()) {
            EXPECT_EQ(boxes.shown().size(), boxesBefore);
        } else {
            ASSERT_EQ(boxes.shown().size(), boxesBefore + 1);
            EXPECT_EQ(boxes.shown().last().text, c.warning);
            EXPECT_EQ(boxes.shown().last().icon, MsgIcon::Warning);
        }
        ASSERT_EQ(news.size(), c.changed ? 1 : 0);
        if (c.changed) {
            EXPECT_EQ(news[0][0].toStringList(), before);
        }
    }
    // Back to the standard marks: one word, with the marks before.
    QStringList before;
    for (int n = 1; n <= 8; ++n)
        before << gYsMark[n];
    news.clear();
    boxes.setAnswer(QMessageBox::Yes);
    w->btnDefMrkClick();
    ASSERT_EQ(news.size(), 1);
    EXPECT_EQ(news[0][0].toStringList(), before);
    EXPECT_EQ(gYsMark[4], QStringLiteral("△"));
}

TEST_F(OptionTest, KeysOfTheSecondTabMoveTheFocus)
{
    open();
    w->show();
    w->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w->lbl_SelTab->text(), QStringLiteral("1"));
    QTest::keyClick(w->chkOptCon, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w->focusWidget(), w->rdbMrk[1]);
    QTest::keyClick(w->rdbMrk[1], Qt::Key_P);
    EXPECT_EQ(w->focusWidget(), w->chkOptOdds);
    w->PageControl1->setCurrentIndex(2);
    w->btnClose->setFocus();
    QTest::keyClick(w->btnClose, Qt::Key_S);
    EXPECT_EQ(w->focusWidget(), w->btnClose);
}

TEST_F(OptionTest, FolderAndFileChoices)
{
    open();
    FileChoiceInterceptor choices;
    QDir().mkpath(home.path() + "marks");

    choices.setAnswer({}); // cancelled
    w->btnTgtMrkRefClick();
    EXPECT_EQ(ini("FILE_OUT", "mkfld"), home.path() + "ptxt/");
    choices.setAnswer(home.path() + "marks");
    w->btnTgtMrkRefClick();
    ASSERT_EQ(choices.shown().size(), 2);
    EXPECT_EQ(choices.shown()[0].kind, FileChoice::Folder);
    EXPECT_EQ(choices.shown()[0].title, QStringLiteral("馬印データの保存先"));
    EXPECT_EQ(choices.shown()[0].directory, home.path() + "ptxt/");
    EXPECT_EQ(choices.shown()[0].topLeft, w->pos() + QPoint(10, 30));
    EXPECT_EQ(w->stxtTgtOutFld->text(), home.path() + "marks/");
    EXPECT_EQ(gMkFld, home.path() + "marks/");
    EXPECT_EQ(ini("FILE_OUT", "mkfld"), home.path() + "marks/");

    // The local track-condition table: the dialog starts at the stored file.
    QFile(home.path() + "file/mine.csv").open(QIODevice::WriteOnly);
    Wrt_Ini_Str("CH_DATA", "file", home.path() + "file\\old.csv");
    w->lblErr->setText(QStringLiteral("x"));
    choices.setAnswer(home.path() + "file/missing.csv");
    w->btnRefClick();
    EXPECT_EQ(choices.shown().last().kind, FileChoice::OpenFile);
    EXPECT_EQ(choices.shown().last().directory, home.path() + "file");
    EXPECT_EQ(choices.shown().last().selectFile, QStringLiteral("old.csv"));
    EXPECT_TRUE(choices.shown().last().filter.endsWith(QStringLiteral("(*.csv)")));
    EXPECT_EQ(ini("CH_DATA", "file"), home.path() + "file\\old.csv"); // a file that is not there: nothing
    EXPECT_EQ(w->lblErr->text(), QStringLiteral("x"));
    choices.setAnswer(home.path() + "file/mine.csv");
    w->btnRefClick();
    EXPECT_EQ(ini("CH_DATA", "file"), home.path() + "file/mine.csv");
    EXPECT_EQ(w->stxtChFileName->text(), home.path() + "file/mine.csv");
    EXPECT_TRUE(w->lblErr->text().isEmpty());
}

TEST_F(OptionTest, AKeyThatCannotBeWrittenIsReported)
{
    open();
    QFile::remove(settingsFilePath());
    ASSERT_TRUE(QDir().mkdir(settingsFilePath())); // neither readable nor replaceable as a file
    w->chkOptNewVer->toggle();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.shown()[0].text.contains(settingsFilePath()));
}

// Two copies of the program, each with its settings window open over one settings file: the
// window closed last stores only what its user changed there, so the other copy's changes stay,
// and it and the program take the file's values.
TEST_F(OptionTest, AWindowClosedLastKeepsWhatTheOtherCopyStored)
{
    struct Case {
        const char* what;
        std::function<void(TfrOption&)> user; // in the window closed last
        const char* renRate;
        const char* fukRate;
        const char* kakoMode;
    } cases[] = {
        {"nothing", [](TfrOption&) {}, "500", "653", "4"},
        {"an arrow up and down again",
         [](TfrOption& o) {
             o.upd_Fuk->stepBy(1);
             o.upd_Fuk->stepBy(-1);
         },
         "500", "653", "4"},
        {"the other rate", [](TfrOption& o) { o.upd_Ren->stepBy(-2); }, "498", "653", "4"},
        {"the layout", [](TfrOption& o) { o.cboKakoMode->setCurrentIndex(0); }, "500", "653", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[DSP_SET]", "ren_rate=500", "fuk_rate=650", "kako_mode=2", "kako_clr=1", "[APP_SET]", "stgpos=0"});
        TfrOption last(top.get());
        ASSERT_TRUE(last.FormCreate());
        {
            TfrOption other(top.get());
            ASSERT_TRUE(other.FormCreate());
            other.upd_Fuk->stepBy(3);
            other.cboKakoMode->setCurrentIndex(3);
            other.rdb_kako[2]->setChecked(true);
            other.upd_spos->stepBy(2);
            other.btnCloseClick();
        }
        c.user(last);
        last.btnCloseClick();
        expectRatesAsTheFileHoldsThem(last);
        EXPECT_EQ(ini("DSP_SET", "ren_rate"), QString::fromLatin1(c.renRate));
        EXPECT_EQ(ini("DSP_SET", "fuk_rate"), QString::fromLatin1(c.fukRate));
        EXPECT_EQ(ini("DSP_SET", "kako_mode"), QString::fromLatin1(c.kakoMode));
        EXPECT_EQ(ini("DSP_SET", "kako_clr"), QStringLiteral("2"));
        EXPECT_EQ(ini("APP_SET", "stgpos"), QStringLiteral("2"));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Two copies of the program, each with its settings window open over one settings file, the
// first opened before the other copy stored its changes: the mark editor checks for duplicates
// the marks the file holds and shows them after, and each arrow press steps the value the other
// copy stored, even back to where the first window opened.
TEST_F(OptionTest, TheWindowOpenedFirstKeepsWhatTheOtherCopyStoredSinceInTheFile)
{
    const QString used = QStringLiteral("\"穴\"は使用中です。別の文字列を入力してください。");
    auto setMark = [](TfrOption& o, int n, const QString& symbol) {
        o.stxtMrkClick(n);
        o.edtSetMrk->setText(symbol);
        o.btnUpdMrkClick();
    };
    struct Case {
        const char* what;
        std::function<void(TfrOption& first, TfrOption& other)> users; // in their order
        IniMap want;
        QString message; // in the first window
        QString mark8 = QStringLiteral("注"); // shown there, and the program's
    } cases[] = {
        {"the other copy's mark",
         [&](TfrOption& first, TfrOption& other) {
             setMark(other, 8, QStringLiteral("穴"));
             setMark(first, 5, QStringLiteral("穴"));
         },
         {{"YS_MARK/mrk8", "穴"}},
         used,
         QStringLiteral("穴")},
        {"the other program's mark",
         [&](TfrOption& first, TfrOption&) {
             ASSERT_TRUE(Wrt_Ini_Str("YS_MARK", "mrk8", "穴"));
             setMark(first, 5, QStringLiteral("穴"));
         },
         {{"YS_MARK/mrk8", "穴"}},
         used,
         QStringLiteral("穴")},
        {"a mark the other copy gave up",
         [&](TfrOption& first, TfrOption& other) {
             setMark(other, 8, QStringLiteral("穴"));
             setMark(other, 8, QStringLiteral("注"));
             setMark(first, 5, QStringLiteral("穴"));
         },
         {{"YS_MARK/mrk5", "穴"}},
         ""},
        {"the mark count down and up",
         [](TfrOption& first, TfrOption& other) {
             other.upd_ymk_num->stepBy(-2);
             first.upd_ymk_num->stepBy(-1);
             first.upd_ymk_num->stepBy(1);
         },
         {{"YS_MARK/mxnm", "6"}},
         ""},
        {"the mark count down alike and up",
         [](TfrOption& first, TfrOption& other) {
             first.upd_ymk_num->stepBy(-1);
             other.upd_ymk_num->stepBy(-1);
             first.upd_ymk_num->stepBy(1);
         },
         {{"YS_MARK/mxnm", "7"}},
         ""},
        {"the text offset up alike and down",
         [](TfrOption& first, TfrOption& other) {
             first.upd_spos->stepBy(1);
             other.upd_spos->stepBy(1);
             first.upd_spos->stepBy(-1);
         },
         {{"APP_SET/stgpos", "1"}},
         ""},
        {"the text offset up and down",
         [](TfrOption& first, TfrOption& other) {
             other.upd_spos->stepBy(2);
             first.upd_spos->stepBy(1);
             first.upd_spos->stepBy(-1);
         },
         {{"APP_SET/stgpos", "2"}},
         ""},
        {"the text offset stored by the other copy between two steps",
         [](TfrOption& first, TfrOption& other) {
             first.upd_spos->stepBy(1);
             other.upd_spos->stepBy(-3);
             first.upd_spos->stepBy(-1);
         },
         {{"APP_SET/stgpos", "-3"}},
         ""},
        {"the text offset changed for good from the other copy's value, shown after the step back",
         [](TfrOption& first, TfrOption& other) {
             other.upd_spos->stepBy(2);
             first.upd_spos->stepBy(1);
             first.upd_spos->stepBy(-1);
             first.upd_spos->stepBy(-1);
         },
         {{"APP_SET/stgpos", "1"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni({"[UMA_DB]", "nfmdt_cv=1", "[YS_MARK]", "mrk1=◎", "mrk2=○", "mrk3=▲", "mrk4=△", "mrk5=×",
                  "mrk6=☆", "mrk7=＊", "mrk8=注", "mxnm=8", "[APP_SET]", "stgpos=0"});
        TfrOption first(top.get());
        ASSERT_TRUE(first.FormCreate());
        TfrOption other(top.get());
        ASSERT_TRUE(other.FormCreate());
        const IniMap before = iniMap();
        c.users(first, other);
        EXPECT_EQ(changes(before, iniMap()), c.want);
        EXPECT_EQ(first.lblMrkMsg->text(), c.message);
        EXPECT_EQ(first.stxtMrk[8]->text(), c.mark8);
        EXPECT_EQ(gYsMark[8], c.mark8);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Copies of the program, each with its settings window open over one settings file, pressing an
// arrow in turn ("B-": copy B's down arrow, "A+": copy A's up arrow, "A-!": a press whose save
// fails at the folder's sync). Each press moves the value the file holds by one, another copy's
// presses kept, even at the limit a window shows: after each press the file holds the value the
// table gives, and the window pressed shows it and the program uses it. Both arrows open three
// steps below their maximum.
TEST_F(OptionTest, CopiesPressingInTurnStepWhatTheFileHolds)
{
    struct Arrow {
        const char* section;
        const char* key;
        TUpDown* TfrOption::*upDown;
        int opened;
    } arrows[] = {
        {"YS_MARK", "mxnm", &TfrOption::upd_ymk_num, 5},
        {"APP_SET", "stgpos", &TfrOption::upd_spos, 2},
    };
    struct Case {
        const char* script;
        std::vector<int> file; // the file's value after each press, less the value at opening
    } cases[] = {
        {"A- B- B+ A+", {-1, -2, -1, 0}},
        {"A- B- A+ B+", {-1, -2, -1, 0}},
        {"A- B- C- C+ B+ A+", {-1, -2, -3, -2, -1, 0}},
        {"A+ B+ C+ A+ B+", {1, 2, 3, 3, 3}},            // the maximum reached
        {"A+ A+ A+ B- B- A+", {1, 2, 3, 2, 1, 2}},      // A at its shown maximum, the file less
        {"B- C- A+ A+ A+ A+", {-1, -2, -1, 0, 1, 2}},
        {"A-!", {-1}},
        {"A-! A+", {-1, 0}},
    };
    for (const Arrow& a : arrows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(a.key) + ": " + c.script);
            writeIni({"[UMA_DB]", "nfmdt_cv=1", "[YS_MARK]", "mxnm=5", "[APP_SET]", "stgpos=2"});
            std::unique_ptr<TfrOption> copies[3];
            for (auto& o : copies) {
                o = std::make_unique<TfrOption>(top.get());
                ASSERT_TRUE(o->FormCreate());
            }
            const QStringList script = QString::fromLatin1(c.script).split(u' ');
            ASSERT_EQ(script.size(), qsizetype(c.file.size()));
            for (qsizetype k = 0; k < script.size(); ++k) {
                const QString& press = script[k];
                SCOPED_TRACE(press.toStdString());
                TfrOption& o = *copies[press[0].unicode() - 'A'];
                std::optional<SyncFails> sync;
                if (press.endsWith(u'!'))
                    sync.emplace(home.path(), EIO, SyncFails::What::Folders);
                // As the user presses it: a key the arrow takes, which no limit it shows stops.
                QTest::keyClick(o.*a.upDown, press[1] == u'+' ? Qt::Key_Up : Qt::Key_Down);
                sync.reset();
                EXPECT_EQ(ini(QString::fromLatin1(a.section), QString::fromLatin1(a.key)).toInt(),
                          a.opened + c.file[size_t(k)]);
                expectAsTheFileHoldsIt(o);
            }
            EXPECT_EQ(boxes.shown().size(), QString::fromLatin1(c.script).count(u'!'));
            boxes.clear();
        }
    }
}

// A rate out of range in the file is shown clamped and written back so at the close, unless
// another copy of the program stored that rate since the window opened; the window and the
// program then take the file's rates.
TEST_F(OptionTest, TheCloseWritesBackARateTheOpeningClamped)
{
    struct Case {
        const char* what;
        std::function<void(TfrOption&)> user;  // in the window
        std::function<void()> otherCopy;       // meanwhile
        const char* renRate;
        const char* fukRate;
    } cases[] = {
        {"nothing changed", [](TfrOption&) {}, {}, "1000", "0"},
        {"a rate changed", [](TfrOption& o) { o.upd_Ren->stepBy(-1); }, {}, "999", "0"},
        {"an arrow down and up again",
         [](TfrOption& o) {
             o.upd_Fuk->stepBy(1);
             o.upd_Fuk->stepBy(-1);
         },
         {}, "1000", "0"},
        {"the other copy stored a rate", [](TfrOption&) {}, [this] { Wrt_Ini_Str("DSP_SET", "ren_rate", "300"); },
         "300", "0"},
        {"the other copy stored a rate, this one the other",
         [](TfrOption& o) { o.upd_Fuk->stepBy(5); }, [this] { Wrt_Ini_Str("DSP_SET", "ren_rate", "300"); }, "300",
         "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open({"[UMA_DB]", "nfmdt_cv=1", "[DSP_SET]", "ren_rate=1500", "fuk_rate=-3", "kako_mode=3"});
        EXPECT_EQ(w->stxtRenRate->text(), QStringLiteral("1.000"));
        EXPECT_EQ(w->stxtFukRate->text(), QStringLiteral("0.000"));
        c.user(*w);
        if (c.otherCopy)
            c.otherCopy();
        w->btnCloseClick();
        expectRatesAsTheFileHoldsThem(*w);
        EXPECT_EQ(ini("DSP_SET", "ren_rate"), QString::fromLatin1(c.renRate));
        EXPECT_EQ(ini("DSP_SET", "fuk_rate"), QString::fromLatin1(c.fukRate));
        EXPECT_EQ(ini("DSP_SET", "kako_mode"), QStringLiteral("3"));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// A save that another program holds up or that the disk refuses at the write or at the sync
// changes nothing: every control of the window, and the process-wide values they set, stay as the
// file holds them, the box names the file and why, and says that the window shows the file. A save
// that says nothing is on the disk: a device stopped right after it holds the new file. A disk
// that fails as the rename is written (at the folder's sync) leaves the new file in place: the
// window and the program take it as from a save that went through, and the box says why it may not
// be kept.
TEST_F(OptionTest, AFailedSaveLeavesTheWindowAsTheFileHoldsIt)
{
    FileChoiceInterceptor choices;
    QDir().mkpath(home.path() + "marks");
    QFile(home.path() + "file/mine.csv").open(QIODevice::WriteOnly);
    struct Case {
        QString what;
        std::function<void()> prepare; // before the save fails
        std::function<void()> user;
    };
    QList<Case> cases;
    open(); // for the names of the check boxes
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
        const QString name = b->objectName();
        cases.append({name, {}, [this, name] { w->findChild<QCheckBox*>(name)->toggle(); }});
    }
    cases.append({"rdb_kako2", {}, [this] { w->rdb_kako[2]->setChecked(true); }});
    cases.append({"upd_spos", {}, [this] { w->upd_spos->stepBy(1); }});
    cases.append({"upd_ymk_num", {}, [this] { w->upd_ymk_num->stepBy(-3); }});
    cases.append({"btnUpdMrk",
                  [this] {
                      w->stxtMrkClick(2);
                      w->edtSetMrk->setText(QStringLiteral("印"));
                  },
                  [this] { w->btnUpdMrkClick(); }});
    cases.append({"btnDefMrk", [this] { boxes.setAnswer(QMessageBox::Yes); }, [this] { w->btnDefMrkClick(); }});
    cases.append({"btnTgtMrkRef", [&] { choices.setAnswer(home.path() + "marks"); },
                  [this] { w->btnTgtMrkRefClick(); }});
    cases.append({"btnRef", [&] { choices.setAnswer(home.path() + "file/mine.csv"); }, [this] { w->btnRefClick(); }});
    cases.append({"btnClose", {}, [this] {
                      w->upd_Ren->stepBy(5);
                      w->cboKakoMode->setCurrentIndex(3);
                      w->btnCloseClick();
                  }});

    const QString path = settingsFilePath();
    const QString box = QStringLiteral("設定ファイルに書き込めません。\r\n") + path + QStringLiteral("\r\n");
    const QString showsTheFile = QStringLiteral("\r\n画面には設定ファイルの現在の内容を表示しています。");
    // What a save that went through leaves, case by case: the window and the program, the file,
    // the texts of the boxes.
    struct Saved {
        QStringList state;
        QByteArray bytes;
        QStringList texts;
    };
    QMap<QString, Saved> saved;
    enum Failure { Stopped, Held, TooLarge, RefusedAtSync, RefusedAtFolderSync };
    const char* failureNames[] = {"stopped right after the save: ", "held by another program: ", "file too large: ",
                                  "refused at the sync: ", "refused at the folder's sync: "};
    for (const Failure failure : {Stopped, Held, TooLarge, RefusedAtSync, RefusedAtFolderSync}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(failureNames[failure] + c.what.toStdString());
            open({"[UMA_DB]", "nfmdt_cv=1", "[DSP_SET]", "ren_rate=500", "fuk_rate=650", "kako_mode=2", "kako_clr=1",
                  "[RACE_VIEW]", "race_vtr=1", "vtr_chk=", "[COMP_IDX]", "oddadd=1", "taiadd=", "bcdadd=1",
                  "[YS_MARK]", "mrk1=本", "mrk2=穴", "mxnm=8", "[APP_SET]", "stgpos=-1", "newdlg=1", "[CH_DATA]",
                  "file=" + home.path() + "file/gone.csv", "[FILE_OUT]", "mkfld=" + home.path() + "ptxt/"});
            // The values the program took from the file at its start that the opening does not set.
            gRaceVtr = gOddAdd = gBcdAdd = true;
            gVtrChk = gTaiAdd = gFukuAllTmUpd = gUpdChk = false;
            gKakoClr = QStringLiteral("1");
            gKakoMode = 2;
            top->tmRVchk->stop();
            QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
            if (c.prepare)
                c.prepare();
            const QStringList before = windowState();
            const QByteArray bytes = iniBytes();
            boxes.clear();
            {
                const ShortSaveWait noWait(0);
                const RenamesWatched watched(home.path());
                std::optional<SaveLock> other;
                std::optional<FileSizeLimit> limit;
                std::optional<SyncFails> sync;
                if (failure == Held)
                    other.emplace(path); // an open file of its own conflicts as another program's
                else if (failure == TooLarge)
                    limit.emplace(16);
                else if (failure == RefusedAtSync)
                    sync.emplace(home.path(), ENOSPC); // a device that refuses the data only there
                else if (failure == RefusedAtFolderSync)
                    sync.emplace(home.path(), EIO, SyncFails::What::Folders);
                c.user();
                if (failure == Stopped) {
                    EXPECT_FALSE(watched.renamed().isEmpty());
                    EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
                }
            }
            expectAsTheFileHoldsIt(*w);
            expectRatesAsTheFileHoldsThem(*w);
            QStringList texts;
            for (const ShownMessage& m : boxes.shown())
                if (m.icon != MsgIcon::Question)
                    texts << m.text;
            if (failure == Stopped) {
                EXPECT_FALSE(std::any_of(boxes.shown().cbegin(), boxes.shown().cend(),
                                         [](const ShownMessage& m) { return m.icon == MsgIcon::Error; }));
                saved.insert(c.what, {windowState(), iniBytes(), texts});
                continue;
            }
            if (failure == RefusedAtFolderSync) { // the new file is in place, but may not be kept
                EXPECT_EQ(windowState(), saved[c.what].state);
                EXPECT_EQ(iniBytes(), saved[c.what].bytes);
                EXPECT_EQ(texts, QStringList{box + folderSyncReason(EIO) + showsTheFile} + saved[c.what].texts);
                continue;
            }
            EXPECT_EQ(windowState(), before);
            EXPECT_EQ(iniBytes(), bytes);
            // One error box, and no warning of a rating switch that was not stored.
            ASSERT_EQ(texts.size(), 1);
            EXPECT_EQ(boxes.shown().last().icon, MsgIcon::Error);
            if (failure == Held) {
                EXPECT_EQ(texts[0], box + heldLockReason() + showsTheFile);
            } else if (failure == RefusedAtSync) {
                EXPECT_EQ(texts[0], box + sysReason(ENOSPC) + showsTheFile);
            } else {
                EXPECT_TRUE(texts[0].startsWith(box) && texts[0].endsWith(showsTheFile)) << texts[0].toStdString();
            }
        }
    }
}

// The race-video switch over a race card, a local graded race card, a horse window and a
// training-video list, at the JV-Link versions that change what it does.
TEST_F(OptionTest, RaceVideoSwitchReachesTheOpenWindows)
{
    struct Case {
        QString version;
        QStringList calls;
        bool vtr, pdk, ckget, others;
    } cases[] = {
        {"0430", {"JVMVCheck 202405260511", "JVMVCheckWithType 01 202405260511"}, true, true, true, true},
        {"0429", {"JVMVCheck 202405260511"}, true, false, false, true},
        {"0239", {}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        jvlink->version = c.version;
        open({"[UMA_DB]", "nfmdt_cv=1", "[RACE_VIEW]", "race_vtr=", "vtr_chk=1"});
        gVtrChk = true;
        TMdiChild* card = fakeRaceCard(top.get(), "20240526", "東京11R");
        TMdiChild* graded = fakeRaceCard(top.get(), "20240526", "東京11R", "15:40", "地方重賞予想 - 出馬表");
        TMdiChild* horse = fakeWindow(top.get(), "競走馬データ", {"btnMvlstGet"});
        TMdiChild* list = fakeWindow(top.get(), "調教映像一覧", {"btnUpdList"});
        EXPECT_EQ(w->chkOptRViewer->isEnabled(), c.version != "0239");
        EXPECT_FALSE(w->chkOptRVTimer->isEnabled());
        jvlink->calls.clear();
        jvlink->codes["JVMVCheck"] = {1};
        jvlink->codes["JVMVCheckWithType"] = {1};

        w->chkOptRViewer->setChecked(true); // set from code also where the user cannot tick it
        EXPECT_EQ(jvlink->calls, c.calls);
        EXPECT_EQ(ini("RACE_VIEW", "race_vtr"), c.others ? QStringLiteral("1") : QString());
        EXPECT_EQ(gRaceVtr, c.others);
        EXPECT_EQ(buttonOn(card, "btnVtr"), c.vtr);
        EXPECT_EQ(buttonOn(card, "btnPdk"), c.pdk);
        EXPECT_EQ(buttonOn(card, "btnCKGet"), c.ckget);
        EXPECT_FALSE(buttonOn(graded, "btnVtr"));
        EXPECT_EQ(buttonOn(horse, "btnMvlstGet"), c.others);
        EXPECT_EQ(buttonOn(list, "btnUpdList"), c.others);
        EXPECT_EQ(w->chkOptRVTimer->isEnabled(), c.others);
        EXPECT_EQ(top->tmRVchk->isActive(), c.others);

        // Switched off: every video control off, the timer stopped.
        w->chkOptRViewer->setChecked(false);
        for (const char* b : {"btnVtr", "btnPdk", "btnCKGet"})
            EXPECT_FALSE(buttonOn(card, b)) << b;
        EXPECT_FALSE(buttonOn(horse, "btnMvlstGet"));
        EXPECT_FALSE(buttonOn(list, "btnUpdList"));
        EXPECT_FALSE(w->chkOptRVTimer->isEnabled());
        EXPECT_FALSE(top->tmRVchk->isActive());
        EXPECT_EQ(ini("RACE_VIEW", "race_vtr"), QString());
        for (TMdiChild* child : top->MDIChildren())
            delete child;
    }
}

} // namespace
