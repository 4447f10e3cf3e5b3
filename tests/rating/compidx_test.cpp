/*
 * Tests that Load_CompIdx_Set fills the rating globals from the settings file, where each key is
 * checked by its own rule and falls back alone when it is missing, unreadable or out of range. The
 * tests also cover a missing or unreadable file, the track-condition file path, and decimals
 * written with a point under a comma locale. The last test checks that Init_Race_Arrays resets
 * only the set that belongs to the window id. Each test sets gExeDir and gFileDir to a temporary
 * folder and writes the settings file before loading. Every load starts from scrambled values, so
 * a value the load left untouched shows up as a failure.
 */
#include "rating/compidx.h"
#include "support/qstring_util.h"

#include "platform/cp932.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>

namespace {

class CompIdxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders point into the temporary home, so the expected fallback path gFileDir +
        // "babadif.csv" depends only on this test's folder.
        gExeDir = home.path();
        gFileDir = home.file(QStringLiteral("file/"));
    }
    void writeSettings(const QStringList& lines)
    {
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The lines are joined and ended with CRLF, including the last one, and the text is
        // encoded as CP932 before writing.
        f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // Every rating variable away from its fallback (switches all `on`), so a load must set each.
    static void scramble(bool on)
    {
        // With on true, the switches whose fallback is 0 start set. With on false, gDistIdx and
        // gDstHyo, whose fallback is 1, start cleared. Running both cases catches a load that
        // skips a switch whichever way its fallback points.
        for (bool* b : {&gCmpChuIdx, &gCmpChiIdx, &gDistIdx, &gDstHyo, &gKshAdd, &gBbdCmp, &gOddAdd, &gTaiAdd,
                        &gBcdAdd, &gDtmAdd})
            *b = on;
        // 123 and the 99 below differ from every expected value in the tables, so a coefficient or
        // count the load skipped keeps a value that fails the comparison.
        for (float* f : {&gCompWeight, &gChuDff, &gShoDff, &gChiDff})
            *f = 123;
        gSmrNum = 99;
        gChDataFile = QStringLiteral("stale");
    }

    TempDir home;
};

TEST_F(CompIdxTest, EachKeyFollowsItsRule)
{
    using Read = std::function<double()>;
    // Each reader widens its global to double, so bools read as 0 or 1 and one table can hold
    // every kind. Float expectations are written as 0.1f and similar, because the double 0.1 is
    // not equal to the float 0.1 once widened.
    const Read weight = [] { return gCompWeight; }, chudff = [] { return gChuDff; },
               shodff = [] { return gShoDff; }, chidff = [] { return gChiDff; },
               smrnum = [] { return gSmrNum; }, distidx = [] { return gDistIdx; },
               dsthyo = [] { return gDstHyo; }, kshadd = [] { return gKshAdd; }, bbdcmp = [] { return gBbdCmp; },
               oddadd = [] { return gOddAdd; }, taiadd = [] { return gTaiAdd; }, bcdadd = [] { return gBcdAdd; },
               dtmadd = [] { return gDtmAdd; }, chu = [] { return gCmpChuIdx; }, chi = [] { return gCmpChiIdx; };
    // The table fixes these rules. weight must be 0 or more. chudff must be 0.1 to 2.0, so 2.01
    // and 0.05 give 1. shodff and chidff reject 0.09 and 3. smrnum must be a whole number from 1
    // to 10, or it falls back to 5. distidx and dsthyo clear only on "0". The add switches set
    // only on "1", so "2" and "on" leave 0.
    const struct Case {
        const char* section;
        const char* key;
        const char* text;
        Read read;
        double expected;
    } cases[] = {
        {"COMP_IDX", "weight", "", weight, 1},
        {"COMP_IDX", "weight", "abc", weight, 1},
        {"COMP_IDX", "weight", "-0.5", weight, 1},
        {"COMP_IDX", "weight", "0", weight, 0},
        {"COMP_IDX", "weight", "1.5", weight, 1.5},
        {"COMP_IDX", "chudff", "2.0", chudff, 2},
        {"COMP_IDX", "chudff", "0.1", chudff, 0.1f},
        {"COMP_IDX", "chudff", "2.01", chudff, 1},
        {"COMP_IDX", "chudff", "0.05", chudff, 1},
        {"COMP_IDX", "chudff", "", chudff, 1},
        {"COMP_IDX", "chudff", "x", chudff, 1},
        {"COMP_IDX", "shodff", "0.9", shodff, 0.9f},
        {"COMP_IDX", "shodff", "0.09", shodff, 1},
        {"COMP_IDX", "chidff", "0.95", chidff, 0.95f},
        {"COMP_IDX", "chidff", "3", chidff, 1},
        {"COMP_IDX", "smrnum", "0", smrnum, 5},
        {"COMP_IDX", "smrnum", "11", smrnum, 5},
        {"COMP_IDX", "smrnum", "", smrnum, 5},
        {"COMP_IDX", "smrnum", "3.5", smrnum, 5},
        {"COMP_IDX", "smrnum", "1", smrnum, 1},
        {"COMP_IDX", "smrnum", "10", smrnum, 10},
        {"COMP_IDX", "distidx", "", distidx, 1},
        {"COMP_IDX", "distidx", "yes", distidx, 1},
        {"COMP_IDX", "distidx", "0", distidx, 0},
        {"COMP_IDX", "dsthyo", "", dsthyo, 1},
        {"COMP_IDX", "dsthyo", "0", dsthyo, 0},
        {"COMP_IDX", "oddadd", "", oddadd, 0},
        {"COMP_IDX", "oddadd", "0", oddadd, 0},
        {"COMP_IDX", "oddadd", "2", oddadd, 0},
        {"COMP_IDX", "oddadd", "1", oddadd, 1},
        {"COMP_IDX", "taiadd", "1", taiadd, 1},
        {"COMP_IDX", "bcdadd", "1", bcdadd, 1},
        {"COMP_IDX", "kshadd", "1", kshadd, 1},
        {"COMP_IDX", "kshadd", "on", kshadd, 0},
        {"COMP_IDX", "bbdcmp", "1", bbdcmp, 1},
        {"COMP_IDX", "dtmadd", "1", dtmadd, 1},
        {"BABA_DAT", "cmp_chu_idx", "1", chu, 1},
        {"BABA_DAT", "cmp_chi_idx", "1", chi, 1},
        {"BABA_DAT", "cmp_chi_idx", "", chi, 0},
    };
    // Each file holds only the case's key, so every other key is absent. The assertion checks only
    // the one global named by the case.
    for (const Case& c : cases) {
        writeSettings({QStringLiteral("[%1]").arg(c.section), QStringLiteral("%1=%2").arg(c.key, c.text)});
        for (bool prior : {false, true}) {
            scramble(prior);
            Load_CompIdx_Set();
            EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.text << " prior " << prior;
        }
    }
}

TEST_F(CompIdxTest, EachCoefficientFallsBackOnItsOwn)
{
    // Only the out-of-range chudff falls back to 1. Its neighbours in the same section keep their
    // values, and weight=0 is read as zero rather than as missing.
    writeSettings({"[COMP_IDX]", "chudff=2.01", "shodff=0.5", "chidff=0.95", "weight=0"});
    Load_CompIdx_Set();
    EXPECT_FLOAT_EQ(gChuDff, 1);
    EXPECT_FLOAT_EQ(gShoDff, 0.5);
    EXPECT_FLOAT_EQ(gChiDff, 0.95f);
    EXPECT_FLOAT_EQ(gCompWeight, 0);
}

TEST_F(CompIdxTest, MissingOrUnreadableFileGivesEveryFallback)
{
    // In the first pass no settings file exists yet. In the second pass a folder sits at its path,
    // so opening it fails. The folder stays in place, so both prior states see the same failure.
    for (bool unreadable : {false, true}) {
        if (unreadable) { // a folder where the file should be cannot be read as one
            ASSERT_TRUE(QDir().mkpath(settingsFilePath()));
        }
        for (bool prior : {false, true}) {
            scramble(prior);
            Load_CompIdx_Set();
            SCOPED_TRACE(testing::Message() << "unreadable " << unreadable << " prior " << prior);
            // These are the fallbacks in full: the babadif.csv path, every switch off except
            // gDistIdx and gDstHyo, the coefficients at 1 and the summary count at 5.
            EXPECT_EQ(gChDataFile, gFileDir + "babadif.csv");
            EXPECT_FALSE(gCmpChuIdx || gCmpChiIdx || gKshAdd || gBbdCmp || gOddAdd || gTaiAdd || gBcdAdd || gDtmAdd);
            EXPECT_TRUE(gDistIdx && gDstHyo);
            EXPECT_FLOAT_EQ(gCompWeight, 1);
            EXPECT_FLOAT_EQ(gChuDff, 1);
            EXPECT_FLOAT_EQ(gShoDff, 1);
            EXPECT_FLOAT_EQ(gChiDff, 1);
            EXPECT_EQ(gSmrNum, 5);
        }
    }
}

TEST_F(CompIdxTest, TrackConditionFileIsTheSettingOnlyWhenThatFileExists)
{
    // An empty own.csv is enough, because the setting is taken only when the file exists.
    ASSERT_TRUE(QDir().mkpath(home.file("baba")));
    QFile csv(home.file("baba/own.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.close();
    // Every separator becomes a backslash, yet the expected value is the slash form, so the load
    // must turn the separators back.
    QString windowsForm = home.file("baba\\own.csv");
    windowsForm.replace('/', '\\');
    const QString fallback = gFileDir + "babadif.csv";
    // A missing file, a folder and an empty setting all give the fallback, not the text as
    // written.
    const struct {
        QString setting;
        QString expected;
    } cases[] = {
        {home.file("baba/own.csv"), home.file("baba/own.csv")},
        {windowsForm, home.file("baba/own.csv")},
        {home.file("baba/none.csv"), fallback},
        {home.file("baba"), fallback},
        {"", fallback},
    };
    for (const auto& c : cases) {
        writeSettings({"[CH_DATA]", "file=" + c.setting});
        Load_CompIdx_Set();
        EXPECT_EQ(gChDataFile, c.expected) << qPrintable(c.setting);
    }
}

// The C locale switched to German (decimal point ",") for the object's life. The locale is
// compiled into a temporary folder, so none need be installed.
class CommaLocale {
public:
    CommaLocale()
    {
        const QString name = QStringLiteral("de_DE.ISO-8859-1");
        // The exit status is not read here. The test checks active() instead, so a failed
        // localedef shows as a failed assertion.
        QProcess::execute(QStringLiteral("localedef"),
                          {"-c", "-i", "de_DE", "-f", "ISO-8859-1", m_dir.file(name)});
        m_oldLocpath = qgetenv("LOCPATH");
        // The name is copied into a std::string because the C library may overwrite the string
        // setlocale returns on its next call.
        m_oldLocale = std::setlocale(LC_ALL, nullptr);
        // setlocale looks up de_DE.ISO-8859-1 through LOCPATH, so it finds the compiled copy in
        // m_dir.
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        std::setlocale(LC_ALL, name.toLatin1().constData());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_oldLocale.c_str());
        // A null QByteArray from qgetenv means LOCPATH was unset, so it is removed again rather
        // than set to an empty value.
        if (m_oldLocpath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", m_oldLocpath);
        QLocale::setDefault(QLocale::c());
    }
    // True only when the current C locale uses a comma as its decimal point.
    static bool active() { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    TempDir m_dir;
    QByteArray m_oldLocpath;
    std::string m_oldLocale;
};

TEST_F(CompIdxTest, DecimalsReadWithAPointUnderACommaLocale)
{
    CommaLocale german;
    // Without this check a failed localedef would leave the point locale in place, and the test
    // would pass without testing anything.
    ASSERT_TRUE(CommaLocale::active()) << "localedef could not make de_DE";
    // Under this locale a locale-dependent parse such as strtod would stop at the point. The
    // expected 0.5, 1.5, 0.9 and 0.95 therefore show that the reader ignores the locale.
    writeSettings({"[COMP_IDX]", "weight=0.5", "chudff=1.5", "shodff=0.9", "chidff=0.95"});
    Load_CompIdx_Set();
    EXPECT_FLOAT_EQ(gCompWeight, 0.5f);
    EXPECT_FLOAT_EQ(gChuDff, 1.5f);
    EXPECT_FLOAT_EQ(gShoDff, 0.9f);
    EXPECT_FLOAT_EQ(gChiDff, 0.95f);
}

// Only the exact id "frmMain" selects gCardSet, so "frmmain" goes to gWorkSet. Even n = 0 yields
// 40 columns.
TEST(RaceArrays, InitSizesAndClearsOnlyTheWindowsSet)
{
    // The two sets are marked "card" and "work", so the test can tell which set the call touched.
    auto fill = [](RaceArrays& a, const QString& mark) {
        a.KettoNum = a.Odds = a.Ninki = QStringList{mark};
        a.Interval = a.Score = a.BestIdx = QList<int>{7};
        for (QList<int>& key : a.Key)
            key = QList<int>{7};
        a.Cols = QList<QStringList>(3, QStringList{mark});
    };
    auto expectFilled = [](const RaceArrays& a, const QString& mark) {
        EXPECT_EQ(a.KettoNum, QStringList{mark});
        EXPECT_EQ(a.Score, QList<int>{7});
        EXPECT_EQ(a.Key[4], QList<int>{7});
        EXPECT_EQ(a.Cols, QList<QStringList>(3, QStringList{mark}));
    };
    const struct {
        QString id;
        int n;
        bool raceCard;
    } cases[] = {
        {"frmMain", 3, true}, {"frmMain", 0, true}, {"frRcSel", 2, false},
        {"frmShkMain", 0, false}, {"frWinF", 1, false}, {"frmmain", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.id + " " + QString::number(c.n)));
        fill(gCardSet, "card");
        fill(gWorkSet, "work");
        gCardShinbaTxt = {"old"};
        gCardKakoKey = gCardKakoTxt1 = gCardKakoTxt2 = gCardKakoTxt3 = {{"old"}};
        gKakoIdx = {"row 1", "row 2"};

        Init_Race_Arrays(c.id, c.n);

        // The chosen set gets n empty texts, Interval at -1, the scores, keys and BestIdx at 0,
        // and 40 columns of n empty texts.
        const RaceArrays& set = c.raceCard ? gCardSet : gWorkSet;
        const QStringList empty(c.n);
        for (const QStringList* texts : {&set.KettoNum, &set.Odds, &set.Ninki})
            EXPECT_EQ(*texts, empty);
        EXPECT_EQ(set.Interval, QList<int>(c.n, -1));
        for (const QList<int>* ints : {&set.Score, &set.Key[0], &set.Key[1], &set.Key[2], &set.Key[3], &set.Key[4],
                                       &set.BestIdx})
            EXPECT_EQ(*ints, QList<int>(c.n, 0));
        EXPECT_EQ(set.Cols, QList<QStringList>(40, empty));
        expectFilled(c.raceCard ? gWorkSet : gCardSet, c.raceCard ? "work" : "card");
        // The newcomer text and the four past-run lists are reset to 10 lists of n only for the
        // race card. Other ids leave them as they were.
        if (c.raceCard) {
            EXPECT_EQ(gCardShinbaTxt, empty);
            for (const QList<QStringList>* pastRuns : {&gCardKakoKey, &gCardKakoTxt1, &gCardKakoTxt2, &gCardKakoTxt3})
                EXPECT_EQ(*pastRuns, QList<QStringList>(10, empty));
        } else {
            EXPECT_EQ(gCardShinbaTxt, QStringList{"old"});
            EXPECT_EQ(gCardKakoTxt3, QList<QStringList>{{"old"}});
        }
        // gKakoIdx is always sized to 10 rows. It keeps its existing leading rows and pads with
        // empty rows.
        EXPECT_EQ(gKakoIdx.size(), 10);
        EXPECT_EQ(gKakoIdx.mid(0, 3), (QStringList{"row 1", "row 2", ""}));
    }
}

} // namespace
