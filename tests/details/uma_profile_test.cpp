// The horse window's header: the profile in each mode, from the horse line, the runner line of the
// opening race and its prize line, or from race results alone; and the silks picture.
#include "details_fixture.h"
#include "support/bitmap_bytes.h"

#include "support/scripted_jvlink.h"

#include <QDir>
#include <QFile>

namespace uma_profile_test {

// Its year 2019 makes the horse 5 on today's date and 3 at the 2022 race.
constexpr const char* kHorse = "2019104567";

class UmaProfileTest : public StoreTest {
protected:
    // A fixed day, so that the ages in the assertions do not change with the clock.
    const QDate today{2024, 6, 1};

    // The horse line of kHorse: registered at 美浦, trainer 01001, owner 123456.
    static void storeCurrentHorse(const Fields& extra = {})
    {
        // RuikeiSyutokuHeichi 12345 and RuikeiHonsyoHeiti 12350 are expected as 123 and 124. The
        // rounding is traced in RegistrationStateAndPrizeRounding.
        Fields f = {{"Bamei", "サンプルホース"},     {"BameiEng", "Sample Horse (JPN)"},
                    {"BirthDate", "20190315"},       {"SexCD", "1"},
                    {"KeiroCD", "03"},               {"Ketto3InfoBamei1", "父の名"},
                    {"Ketto3InfoBamei2", "母の名"},  {"Ketto3InfoBamei5", "母父の名"},
                    {"DelKubun", "0"},               {"TozaiCD", "1"},
                    {"BanusiName", "現在の馬主"},    {"BreederName", "ノーザン牧場"},
                    {"SanchiName", "安平町"},        {"ChokyosiCode", "01001"},
                    {"BanusiCode", "123456"},        {"RuikeiSyutokuHeichi", "000012345"},
                    {"RuikeiHonsyoHeiti", "000012350"}};
        f.insert(f.end(), extra.begin(), extra.end());
        storeHorse(kHorse, f);
    }
    static void storeTrainers()
    {
        // Trainer 01001 is at 美浦 (TozaiCD 1) and 01002 at 栗東 (TozaiCD 2). The stable label uses
        // the full ChokyosiName.
        storeTrainer("01001", {{"ChokyosiName", "調教　太郎"}, {"ChokyosiRyakusyo", "調教太"}, {"TozaiCD", "1"}});
        storeTrainer("01002", {{"ChokyosiName", "調教　次郎"}, {"ChokyosiRyakusyo", "調教次"}, {"TozaiCD", "2"}});
    }
    // The race of two years ago the race modes open from: 2022-06-05 東京 11R.
    static void storeOldRace() { storeRace("20220605", "05", "11", {{"TrackCD", "11"}, {"Kyori", "1600"}}); }

    // Only when o.raceMode() holds does the opening get the race key 2022-06-05 05 11 and the
    // card's sex 2, 牝2 and trainer 01002. 結果 leaves them empty.
    static UmaOpening opening(const char* mode, const char* name = "サンプルホース")
    {
        UmaOpening o;
        o.mode = u8(mode);
        o.KettoNum = QString::fromLatin1(kHorse);
        o.Bamei = u8(name);
        if (o.raceMode()) {
            o.RaceDate = QStringLiteral("20220605");
            o.JyoCD = QStringLiteral("05");
            o.RaceNum = QStringLiteral("11");
            o.SexCD = QStringLiteral("2");
            o.SexBarei = u8("牝2");
            o.ChokyosiCode = QStringLiteral("01002");
        }
        return o;
    }
};

TEST_F(UmaProfileTest, CurrentDataInResultMode)
{
    storeCurrentHorse();
    storeTrainers();
    storeOrigin(kHorse, "由来の言葉");
    // Result mode takes everything from the UM line. 牡5 is SexCD 1 with an age of 2024 - 2019, and
    // the English name loses its " (JPN)".
    const UmaProfile p = Dsp_Uma_Profile(opening("結果"), today);
    EXPECT_TRUE(p.hasUM);
    EXPECT_FALSE(p.unnamedFoal);
    EXPECT_EQ(p.lbl_Uname_EN, u8("Sample Horse"));
    EXPECT_EQ(p.lbl_seirei, u8("牡5"));
    EXPECT_EQ(p.lbl_color, u8("鹿毛"));
    EXPECT_EQ(p.lbl_stable, u8("厩舎：調教　太郎(美浦)"));
    EXPECT_EQ(p.lbl_toroku, u8("現役"));
    EXPECT_EQ(p.lbl_Banushi, u8("馬主：現在の馬主"));
    EXPECT_EQ(p.lbl_Farm, u8("生産者：ノーザン牧場(安平町)"));
    EXPECT_EQ(p.lbl_Titi + p.lbl_Haha + p.lbl_Hati, u8("父：父の名母：母の名母父：母父の名"));
    // Month and day drop their leading zeros, so 20190315 becomes 2019/3/15.
    EXPECT_EQ(p.lbl_BYear + u'/' + p.lbl_BMonth + u'/' + p.lbl_BDay, u8("2019/3/15"));
    // 12345 rounds down to 123, and 12350 rounds up to 124.
    EXPECT_EQ(p.lbl_HiraShu, u8("123"));
    EXPECT_EQ(p.lbl_HiraHon, u8("124"));
    EXPECT_TRUE(p.lbl_yutitleVisible);
    EXPECT_EQ(p.lbl_Yurai, u8("→ 由来の言葉"));
    EXPECT_EQ(p.BanusiCode, u8("123456"));

    // A name changed since the opener showed it: no English name and no origin.
    const UmaProfile renamed = Dsp_Uma_Profile(opening("結果", "旧い名前"), today);
    EXPECT_EQ(renamed.lbl_Uname_EN, QString());
    EXPECT_FALSE(renamed.lbl_yutitleVisible);
    EXPECT_EQ(renamed.lbl_Yurai, QString());
}

TEST_F(UmaProfileTest, RaceModesShowTheHorseAsItWasAtTheOpeningRace)
{
    storeCurrentHorse();
    storeTrainers();
    storeOldRace();
    struct Case {
        const char* what;
        bool runner;
        const char* trainerCode; // of the runner line
        const char* ownerCode;
        bool prizeLine;
        const char* openingTrainer;
        const char* seirei;
        const char* stable;
        const char* owner;
        const char* ownerCodeShown;
        const char* prizes;
    };
    // Runner codes 00000 and 000000 count as no code, so the trainer and the owner code fall back
    // to the UM line while the owner name stays 当時の馬主. With no runner line, the sex comes from the
    // card (牝) and the trainer from the opening, or from the UM line when none is passed.
    const Case cases[] = {
        {"runner and prize lines", true, "01002", "654321", true, "01002", "牡3", "厩舎：調教　次郎(栗東)",
         "馬主：当時の馬主", "654321", "40/90"},
        {"runner without trainer and owner codes", true, "00000", "000000", false, "01002", "牡3",
         "厩舎：調教　太郎(美浦)", "馬主：当時の馬主", "123456", "123/124"},
        {"no runner line: the race card's sex and trainer", false, "", "", false, "01002", "牝3",
         "厩舎：調教　次郎(栗東)", "馬主：現在の馬主", "123456", "123/124"},
        {"no runner line and no trainer passed", false, "", "", false, "", "牝3", "厩舎：調教　太郎(美浦)",
         "馬主：現在の馬主", "123456", "123/124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh temp store for each case, so one case's runner and prize lines do not reach the
        // next.
        tmp = TempDir();
        gDataDir = tmp.path() + QStringLiteral("data/");
        makeRecordFolders(gDataDir);
        storeCurrentHorse();
        storeTrainers();
        storeOldRace();
        if (c.runner)
            storeRunner("20220605", "05", "11", kHorse,
                        {{"SexCD", "1"}, {"TozaiCD", "2"}, {"BanusiName", "当時の馬主"},
                         {"ChokyosiCode", c.trainerCode}, {"BanusiCode", c.ownerCode}});
        if (c.prizeLine)
            storePrizeAtRace("20220605", "05", "11", kHorse, "000004000", "000009000");
        UmaOpening o = opening("通常");
        o.ChokyosiCode = u8(c.openingTrainer);
        const UmaProfile p = Dsp_Uma_Profile(o, today);
        EXPECT_EQ(p.lbl_seirei, u8(c.seirei));
        EXPECT_EQ(p.lbl_stable, u8(c.stable));
        EXPECT_EQ(p.lbl_Banushi, u8(c.owner));
        EXPECT_EQ(p.BanusiCode, u8(c.ownerCodeShown));
        EXPECT_EQ(p.lbl_HiraShu + u'/' + p.lbl_HiraHon, u8(c.prizes));
        // The English name comes from the UM line in every race-mode case.
        EXPECT_EQ(p.lbl_Uname_EN, u8("Sample Horse"));
    }
}

TEST_F(UmaProfileTest, HorseKnownOnlyFromRaceResults)
{
    // The foal has no UM line, so the profile draws on the runner, trainer, offspring,
    // breeding-horse and breeder records.
    const char* foal = "2021105555";
    storeRace("20240505", "05", "03", {{"TrackCD", "24"}, {"Kyori", "1400"}});
    storeRunner("20240505", "05", "03", foal,
                {{"Bamei", ""}, {"SexCD", ""}, {"KeiroCD", ""}, {"ChokyosiRyakusyo", "短縮名"},
                 {"BanusiName", "馬主Ａ"}, {"BanusiCode", "222222"}});
    storeTrainer("05005", {{"ChokyosiName", ""}, {"ChokyosiRyakusyo", "短縮名"}, {"TozaiCD", "3"}});
    storeOffspring(foal, {{"SexCD", "2"}, {"KeiroCD", "01"}, {"HansyokuNum1", "1110000001"},
                          {"HansyokuNum2", "1110000002"}, {"BreederCode", "00000123"}, {"BirthDate", "20210401"}});
    storeBreedingHorse("1110000001", "父馬");
    storeBreedingHorse("1110000002", "母馬");
    storeBreeder("00000123", "生産者Ｂ");

    UmaOpening o = opening("結果", "開いた名前");
    o.KettoNum = QString::fromLatin1(foal);
    UmaProfile p = Dsp_Uma_Profile(o, today);
    EXPECT_FALSE(p.hasUM);
    EXPECT_EQ(p.recordName, u8("開いた名前"));
    EXPECT_EQ(p.lbl_Uname_EN, QString());
    // The runner's sex, colour and name are empty, so 牝3 and the colour come from the offspring
    // record. The age is 2024 - 2021.
    EXPECT_EQ(p.lbl_seirei, u8("牝3"));
    EXPECT_EQ(p.lbl_color, u8("栗毛"));
    EXPECT_EQ(p.lbl_stable, u8("厩舎：短縮名(地方)"));
    EXPECT_EQ(p.lbl_Banushi, u8("馬主：馬主Ａ"));
    EXPECT_EQ(p.lbl_toroku, u8("----"));
    // No dam sire is stored, so its field, the breeder's region and the prizes all show dashes.
    EXPECT_EQ(p.lbl_Titi + p.lbl_Haha + p.lbl_Hati, u8("父：父馬母：母馬母父：--------"));
    EXPECT_EQ(p.lbl_Farm, u8("生産者：生産者Ｂ(--------)"));
    EXPECT_EQ(p.lbl_BYear + u'/' + p.lbl_BMonth + u'/' + p.lbl_BDay, u8("2021/4/1"));
    EXPECT_EQ(p.lbl_HiraShu + p.lbl_HiraHon, u8("--------"));
    EXPECT_EQ(p.BanusiCode, u8("222222"));

    // From a race card the card's sex-and-age text stands; a number that gives no birth year
    // leaves the age open.
    o.mode = u8("通常");
    o.SexBarei = u8("牝2");
    EXPECT_EQ(Dsp_Uma_Profile(o, today).lbl_seirei, u8("牝2"));
    o.mode = u8("結果");
    // The year 0000 gives no birth year, and nothing is stored for this number. The age reads
    // "--", the stable is left empty and the breeder shows dashes.
    o.KettoNum = QStringLiteral("0000105555");
    p = Dsp_Uma_Profile(o, today);
    EXPECT_EQ(p.lbl_seirei, u8("--"));
    EXPECT_EQ(p.lbl_stable, u8("厩舎："));
    EXPECT_EQ(p.lbl_Farm, u8("生産者：--------(--------)"));
}

TEST_F(UmaProfileTest, RegistrationStateAndPrizeRounding)
{
    storeTrainers();
    struct Case {
        const char* delKubun;
        const char* tozai;
        const char* earning;
        const char* toroku;
        const char* shown;
    };
    // 抹消 appears only for TozaiCD 1 or 2, while TozaiCD 3 or 4 shows nothing. Earnings round at
    // 50: 12349 becomes 123, 49 becomes 0, 50 becomes 1, empty becomes 0, and 999999999 becomes
    // 10000000.
    const Case cases[] = {
        {"0", "1", "000012349", "現役", "123"}, {"1", "1", "000012350", "抹消", "124"},
        {"1", "2", "000000050", "抹消", "1"},   {"1", "3", "000000049", "", "0"},
        {"1", "4", "", "", "0"},                {"0", "3", "999999999", "現役", "10000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.delKubun) + c.tozai + c.earning);
        // The same horse is rewritten for each case, so only that case's fields are read.
        storeCurrentHorse({{"DelKubun", c.delKubun}, {"TozaiCD", c.tozai}, {"RuikeiSyutokuHeichi", c.earning}});
        const UmaProfile p = Dsp_Uma_Profile(opening("結果"), today);
        EXPECT_EQ(p.lbl_toroku, u8(c.toroku));
        EXPECT_EQ(p.lbl_HiraShu, u8(c.shown));
    }
}

TEST_F(UmaProfileTest, BreederNameAndEnglishName)
{
    storeBreeder("00000123", "第一生産者");
    storeBreeder("00000145", "第二生産者");
    // A code found in the file gives its name. A missing line and a missing file both give an
    // empty name.
    EXPECT_EQ(Get_Breeder_Name(QStringLiteral("00000145")), u8("第二生産者"));
    EXPECT_EQ(Get_Breeder_Name(QStringLiteral("00000199")), QString()); // no such line
    EXPECT_EQ(Get_Breeder_Name(QStringLiteral("77000199")), QString()); // no such file

    // A trailing country in parentheses is cut along with its space, so "(USA)" alone leaves
    // nothing.
    const std::pair<const char*, const char*> names[] = {
        {"Deep Sample (JPN)", "Deep Sample"}, {"No Country", "No Country"}, {"(USA)", ""}, {"", ""}};
    for (const auto& [eng, cut] : names)
        EXPECT_EQ(Cut_Bamei_Eng(u8(eng)), u8(cut)) << eng;
}

class UmaFukuTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The owner's silks text is what the JVFukuFile call must start with, checked below.
        storeOwner("123456", "青，白星");
        QDir().mkpath(gDataDir + QStringLiteral("FK"));
        // The owner's picture path. Each case deletes it first so that a file from an earlier case
        // does not count.
        path = Mk_FK_Path(QStringLiteral("123456"));
    }
    // The top-left pixel's colour, or an invalid colour for a null picture, so a missing picture
    // can be told apart from a red one.
    static QColor colourOf(const QImage& img) { return img.isNull() ? QColor() : img.pixelColor(0, 0); }
    ScriptedJVLink jv;
    QString path;
};

TEST_F(UmaFukuTest, PictureWhileOpening)
{
    struct Case {
        const char* what;
        int version;
        bool fileThere;
        bool allTmUpd;
        const char* code;
        bool hasUM;
        QList<int> answers; // of JVFukuFile; empty: not called
        bool picture;
        bool rewrite;
    };
    // Version 229 shows nothing and 230 reads the file. A missing file is fetched only when
    // allTmUpd is set. Answer 0 draws the picture, -1 hides the rewrite button, and other answers
    // leave the button shown. An empty or zero code does nothing. A horse without a horse line
    // shows the file but not the button.
    const Case cases[] = {
        {"JV-Link before 230", 229, true, true, "123456", true, {}, false, false},
        {"file there", 230, true, true, "123456", true, {}, true, true},
        {"missing, not fetched while opening", 490, false, false, "123456", true, {}, false, true},
        {"fetched", 490, false, true, "123456", true, {0}, true, true},
        {"no picture for the pattern", 490, false, true, "123456", true, {-1}, false, false},
        {"other answer", 490, false, true, "123456", true, {-2}, false, true},
        {"no owner code", 490, false, true, "", true, {}, false, false},
        {"owner code 0", 490, false, true, "000000", true, {}, false, false},
        {"horse without a horse line", 490, true, true, "123456", false, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.fileThere)
            writeBytes(path, bitmap(qRgb(0, 0, 255)));
        jv.calls.clear();
        jv.codes[QStringLiteral("JVFukuFile")] = c.answers;
        // Whatever JV-Link draws comes back red, so a shown picture tells a fetch from the blue
        // file already on disk.
        jv.fukuWrites = {bitmap(qRgb(255, 0, 0))};
        const UmaFuku f = Get_Uma_Fuku(jv, c.version, c.allTmUpd, u8(c.code), c.hasUM);
        EXPECT_EQ(f.picture.isNull(), !c.picture);
        EXPECT_EQ(f.rewriteVisible, c.rewrite);
        // JV-Link draws into a folder of the program's own, never at the store's path.
        ASSERT_EQ(jv.calls.size(), c.answers.isEmpty() ? 0 : 1);
        if (!c.answers.isEmpty()) {
            // The call starts with the owner's silks text, not with the owner code.
            EXPECT_TRUE(jv.calls[0].startsWith(u8("JVFukuFile 青，白星 "))) << qPrintable(jv.calls[0]);
            EXPECT_FALSE(jv.calls[0].contains(gDataDir)) << qPrintable(jv.calls[0]);
        }
    }
    // The file of an empty or zero code is never taken, even when one lies there.
    writeBytes(Mk_FK_Path(QString()), bitmap(qRgb(0, 255, 0)));
    writeBytes(Mk_FK_Path(QStringLiteral("000000")), bitmap(qRgb(0, 255, 0)));
    EXPECT_TRUE(Get_Uma_Fuku(jv, 490, false, QString(), true).picture.isNull());
    EXPECT_TRUE(Get_Uma_Fuku(jv, 490, false, QStringLiteral("000000"), true).picture.isNull());
}

TEST_F(UmaFukuTest, RefetchButton)
{
    struct Case {
        const char* what;
        int answer;
        bool jvLeavesFile;
        QColor shown;     // invalid: the picture stays as it was
        bool fileStays;
    };
    // 0 shows red and keeps the file. -1 shows a file left by JV-Link once and then deletes it. -1
    // with nothing left shows nothing. Other answers leave the picture as it was and keep the
    // file.
    const Case cases[] = {
        {"drawn", 0, true, QColor(255, 0, 0), true},
        {"substitute shown once, file deleted", -1, true, QColor(255, 0, 0), false},
        {"nothing left after -1", -1, false, QColor(), false},
        {"other answer", -3, true, QColor(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        jv.codes[QStringLiteral("JVFukuFile")] = {c.answer};
        jv.fukuWrites = {c.jvLeavesFile ? bitmap(qRgb(255, 0, 0)) : QByteArray()};
        // Fuku_Rewrite returns the picture itself, and colourOf reads it.
        EXPECT_EQ(colourOf(Fuku_Rewrite(jv, QStringLiteral("123456"))), c.shown);
        EXPECT_EQ(QFile::exists(path), c.fileStays);
    }
    // A code that is no number or 0 fetches nothing.
    jv.calls.clear();
    EXPECT_TRUE(Fuku_Rewrite(jv, QStringLiteral("ABC")).isNull());
    EXPECT_TRUE(Fuku_Rewrite(jv, QStringLiteral("000000")).isNull());
    // No JVFukuFile call is made for a non-numeric or zero code.
    EXPECT_TRUE(jv.calls.isEmpty());
}

} // namespace uma_profile_test
