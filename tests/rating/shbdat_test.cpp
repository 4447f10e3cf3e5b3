// Newcomer support data: the yearly build over runner files and horse records made by code, the
// readers and the pedigree points, and the dialog offscreen.
#include "rating/rating_dclr.h"
#include "rating/ui/rating_ui_dclr.h"
#include "support/qstring_util.h"

#include "app/frtop.h"
#include "platform/numfmt.h"
#include "platform/sysreason.h"
#include "platform/ui/msgbox.h"
#include "store/glb_dclr.h"
#include "support/data_folder_away.h"
#include "support/file_size_limit.h"
#include "support/scripted_jvlink.h"
#include "support/store_fixture.h"
#include "support/unreadable_folder.h"
#include "project_info.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Converts a UTF-8 literal to Shift-JIS bytes, the encoding the built files keep names in, so
// expected file contents can be written with readable names.
QByteArray sjis(const char* s)
{
    return Cnv_Uni_SJIS(u8(s));
}

// One runner line for writeDay. The defaults, data kind 7 and condition 701, are the values every
// counted line here carries; makeYear overrides them to show a line with another value left out of
// every count.
struct Line {
    const char* jockey; // KisyuCode
    const char* name;   // KisyuRyakusyo
    const char* horse;  // KettoNum
    const char* track;
    const char* kyori;
    const char* place;  // NyusenJyuni
    const char* dataKubun = "7";
    const char* joken = "701";
};

class ShbdatTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Built files go under the temp store's file/ folder, and the cancel flag is cleared so a
        // cancel left set by an earlier test cannot stop a build before it starts.
        gFileDir = tmp.path() + QStringLiteral("file/");
        gSmbCancel = false;
    }

    // Runner lines of one race day's file, in the order given.
    static void writeDay(const char* year, const char* md, const char* jyo, std::initializer_list<Line> lines)
    {
        QByteArray bytes;
        for (const Line& l : lines) {
            RecordBuilder b(SE_Layout());
            b.set("DataKubun", l.dataKubun).set("Year", year).set("MonthDay", md).set("JyoCD", jyo)
                .set("RaceNum", "05").set("KettoNum", l.horse).set("KisyuCode", l.jockey)
                .set("KisyuRyakusyo", u8(l.name)).set("TrackCD", l.track).set("Kyori", l.kyori)
                .set("NyusenJyuni", l.place).set("JyokenCD5", l.joken);
            // Each SE record is appended without the first two bytes RecordBuilder gives, as the
            // runner file holds it; storeHorse instead hands the full bytes to Set_UM_Rec.
            bytes += b.bytes().mid(2);
        }
        // Mk_SE_Path places the day under a year and month folder, e.g.
        // SE/2024/06/SE2024060105.sdt, which may not exist yet.
        const QString path = Mk_SE_Path(QString::fromLatin1(year), QString::fromLatin1(md), QString::fromLatin1(jyo));
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
    }

    // Stores a horse record; the build counts its Bamei1 name into sbum.txt and its Bamei5 name
    // into sbbs.txt. The ASSERTs only return from this helper, so a failure is reported but the
    // calling test goes on.
    static void storeHorse(const char* ketto, const char* sire, const char* broodmareSire)
    {
        RecordBuilder b(UM_Layout());
        b.set("DataKubun", "1").set("MakeDate", "20241001").set("KettoNum", ketto)
            .set("Ketto3InfoBamei1", u8(sire)).set("Ketto3InfoBamei5", u8(broodmareSire));
        ASSERT_TRUE(Set_UM_Rec(b.bytes(), int(b.bytes().size()), gUMRec));
        ASSERT_TRUE(written(UmamasADD()));
    }

    // A small year 2024: two months, a second short name, every kind of line left out.
    void makeYear()
    {
        storeHorse("2022100001", "父馬一", "母父一");
        storeHorse("2022100002", "父馬一", "母父二"); // 2022100003 has no horse record
        // Counted here: for 00101 turf 1400 first and turf 1500 second, for 00202 dirt 1899 third
        // and dirt 1900 other. Places 00, 96, 97 and 98 and obstacle track 51 count nowhere, and
        // the short name written is 騎手Ａ改, from the later counted line.
        writeDay("2024", "0601", "05",
                 {{"00101", "騎手Ａ", "2022100001", "11", "1400", "01"},
                  {"00101", "騎手Ａ改", "2022100002", "22", "1500", "02"},   // TrackCD 22 is turf
                  {"00202", "騎手Ｂ", "2022100003", "23", "1899", "03"},     // 23 dirt, 1899 band B
                  {"00202", "騎手Ｂ", "2022100001", "24", "1900", "99"},     // 99 counts as other
                  {"00202", "騎手Ｂ", "2022100002", "51", "3000", "01"},     // obstacle: not counted
                  {"00101", "騎手Ｃ", "2022100001", "11", "1400", "00"},     // no place
                  {"00101", "騎手Ｃ", "2022100001", "11", "1400", "96"},     // scratched
                  {"00101", "騎手Ｃ", "2022100001", "11", "1400", "97"},
                  {"00101", "騎手Ｃ", "2022100001", "11", "1400", "98"}});
        // Of this day only the jockey-less line counts, and only for 2022100001's sire and
        // broodmare sire, as a turf 1499 other; an empty jockey code makes no jockey line.
        writeDay("2024", "1103", "08",
                 {{"00101", "騎手Ｃ", "2022100002", "11", "1400", "01", "5"},        // not final
                  {"00101", "騎手Ｃ", "2022100001", "11", "1400", "01", "7", "703"}, // not a newcomer race
                  {"", "", "2022100001", "10", "1499", "04"}}); // no jockey: sires only
    }

    // Reads one year's built file, named shbdat/<year><ending> under gFileDir.
    static QByteArray fileOf(int year, const char* ending)
    {
        return fileBytes(gFileDir + QStringLiteral("shbdat/%1%2").arg(year).arg(QLatin1String(ending)));
    }
};

TEST_F(ShbdatTest, BuildWritesTheThreeFilesOfAYear)
{
    makeYear();
    QString error;
    ASSERT_EQ(Mk_Shbdat_Year(2024, nullptr, &error), ShbdatOutcome::Written) << error.toStdString();
    const QByteArray zero = "000000000";
    // A jockey line is a 13-byte key (short name padded to 8 bytes, then the 5-digit code) and
    // eight groups of 9 digits: firsts, seconds and thirds in 2 digits each, others in 3. Groups
    // run turf total, dirt total, three turf bands, three dirt bands; 00101's 1400 first is in
    // group three, its 1500 second in group four.
    EXPECT_EQ(fileOf(2024, "sbks.txt"),
              sjis("騎手Ａ改") + "00101" + "010100000" + zero + "010000000" + "000100000" + zero + zero + zero + zero
                  + "\r\n" + sjis("騎手Ｂ") + "  00202" + zero + "000001001" + zero + zero + zero + zero
                  + "000001000" + "000000001\r\n");
    // Pedigree lines key on the name padded to 36 bytes. 父馬一 gathers both horses: turf 1 first, 1
    // second and 1 other (track 10 counts as turf), with the 1499 other beside the 1400 first in
    // group three and the 1500 second in group four.
    const QByteArray sire1 = Pad_Ansi_Right(sjis("父馬一"), 36);
    EXPECT_EQ(fileOf(2024, "sbum.txt"), sire1 + "010100001" + "000000001" + "010000001" + "000100000" + zero + zero
                                            + zero + "000000001\r\n");
    // Each broodmare sire gets only its own horse's lines: 母父二 holds just the turf 1500 second, in
    // the turf total and group four.
    EXPECT_EQ(fileOf(2024, "sbbs.txt"),
              Pad_Ansi_Right(sjis("母父一"), 36) + "010000001" + "000000001" + "010000001" + zero + zero + zero + zero
                  + "000000001\r\n" + Pad_Ansi_Right(sjis("母父二"), 36) + "000100000" + zero + zero + "000100000"
                  + zero + zero + zero + zero + "\r\n");

    // The readers of a 2025 race read the 2024 files.
    EXPECT_EQ(Get_Shbdat_Ks(u8("2025"), u8("00101"), u8("芝1600")), u8("010100000000100000"));
    // A reader returns 18 digits, the surface total group followed by the band group of the
    // distance: ダ1200 gives the dirt total and the empty first dirt band, ダ1900外 the last dirt
    // band with its one other.
    EXPECT_EQ(Get_Shbdat_Ks(u8("2025"), u8("00202"), u8("ダ1200")), u8("000001001000000000"));
    EXPECT_EQ(Get_Shbdat_Ks(u8("2025"), u8("00202"), u8("ダ1900外")), u8("000001001000000001"));
    // 1499 still reads group three, while 1500 opens group four.
    EXPECT_EQ(Get_Shbdat_Um(u8("2025"), u8("父馬一"), u8("芝1499")), u8("010100001010000001"));
    EXPECT_EQ(Get_Shbdat_Bs(u8("2025"), u8("母父二"), u8("芝1500")), u8("000100000000100000"));
    // An unknown key or a missing file gives an empty string, not zeros.
    EXPECT_EQ(Get_Shbdat_Ks(u8("2025"), u8("00303"), u8("芝1600")), QString());
    EXPECT_EQ(Get_Shbdat_Ks(u8("2024"), u8("00101"), u8("芝1600")), QString()); // no 2023 file

    // A year without runner files writes three empty files.
    ASSERT_EQ(Mk_Shbdat_Year(2019, nullptr, &error), ShbdatOutcome::Written);
    // Even a year with no runner files leaves all three files present and empty.
    for (const char* ending : {"sbks.txt", "sbum.txt", "sbbs.txt"}) {
        EXPECT_TRUE(QFileInfo::exists(gFileDir + QStringLiteral("shbdat/2019") + QLatin1String(ending)));
        EXPECT_TRUE(fileOf(2019, ending).isEmpty());
    }
}

// A runner file's replacement that a killed registration left beside it holds its lines again:
// the build counts the runner files alone.
TEST_F(ShbdatTest, AReplacementLeftBesideARunnerFileIsNotCountedAgain)
{
    makeYear();
    ASSERT_EQ(Mk_Shbdat_Year(2024), ShbdatOutcome::Written);
    const char* endings[] = {"sbks.txt", "sbum.txt", "sbbs.txt"};
    QList<QByteArray> built;
    for (const char* e : endings)
        built << fileOf(2024, e);
    const QString day = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0601"), QStringLiteral("05"));
    // A .new copy of the 0601 file sits beside it; reading it too would double that day's counts
    // and change the files.
    writeBytes(day + QStringLiteral(".new"), fileBytes(day));

    ASSERT_EQ(Mk_Shbdat_Year(2024), ShbdatOutcome::Written);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fileOf(2024, endings[i]), built[i]) << endings[i];
}

TEST_F(ShbdatTest, CountsCapAtTheirWidthsAndTablesGrowPast1500Keys)
{
    std::vector<QByteArray> codes;
    QByteArray bytes;
    // Every line is a turf 1200 newcomer race: jockey 00001 gets 100 firsts and 1000 fifths, then
    // 00002 to 01601 one second each, 1601 keys in all.
    auto line = [&](const QByteArray& code, const char* place) {
        RecordBuilder b(SE_Layout());
        b.set("DataKubun", "7").set("Year", "2024").set("MonthDay", "0601").set("JyoCD", "05").set("KettoNum", "1")
            .set("KisyuCode", code).set("TrackCD", "11").set("Kyori", "1200").set("NyusenJyuni", place)
            .set("JyokenCD5", "701");
        bytes += b.bytes().mid(2);
    };
    for (int i = 0; i < 100; ++i)
        line("00001", "01");
    for (int i = 0; i < 1000; ++i)
        line("00001", "05");
    for (int i = 2; i <= 1601; ++i)
        line(numfmt::zeroPadA(i, 5), "02");
    const QString path = Mk_SE_Path(u8("2024"), u8("0601"), u8("05"));
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, bytes);

    ASSERT_EQ(Mk_Shbdat_Year(2024), ShbdatOutcome::Written);
    // Splitting on LF leaves one empty piece after the last CRLF, hence 1601 lines plus one.
    const QList<QByteArray> lines = fileOf(2024, "sbks.txt").split('\n');
    ASSERT_EQ(lines.size(), 1602); // 1601 jockeys and the end
    // Bytes 13 to 21 are the turf total: 100 firsts cap at 99 and 1000 others at 999, while
    // seconds and thirds stay 00.
    EXPECT_EQ(lines[0].mid(13, 9), "990000999");
    EXPECT_EQ(lines[0].size(), 86); // every field in its place: 85 bytes and CR
    // A jockey without a short name keys on 8 spaces, and the 1601st key is still written.
    EXPECT_EQ(lines[1600].left(13), "        01601");
}

TEST_F(ShbdatTest, ReadersTakeTheYearBeforeAndShortLinesAsZero)
{
    // Made by hand, since no build runs in this test.
    QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
    // A year that is no number reads year 0; a line cut after its surface groups.
    writeBytes(gFileDir + QStringLiteral("shbdat/0sbks.txt"),
               "        00101" "123456789" "987654321\r\n");
    // Only the two total groups are present; the band group for 芝1600 or ダ2100 lies past the
    // line's end and reads as nine zeros.
    EXPECT_EQ(Get_Shbdat_Ks(u8("abcd"), u8("00101"), u8("芝1600")), u8("123456789000000000"));
    EXPECT_EQ(Get_Shbdat_Ks(u8("abcd"), u8("00101"), u8("ダ2100")), u8("987654321000000000"));

    // 5 points: the sire's 3 + 2 + 1 + 1 halved is 3.5 → 4, the broodmare sire's 1 halved → 1.
    const QByteArray zero = "000000000";
    writeBytes(gFileDir + QStringLiteral("shbdat/2024sbum.txt"),
               Pad_Ansi_Right(sjis("父馬三"), 36) + "030200000" + zero + zero + "010100000" + zero + zero + zero + zero
                   + "\r\n");
    writeBytes(gFileDir + QStringLiteral("shbdat/2024sbbs.txt"),
               Pad_Ansi_Right(sjis("母父三"), 36) + "000100000" + zero + zero + zero + zero + zero + zero + zero
                   + "\r\n");
    storeHorse("2023100009", "父馬三", "母父三");
    EXPECT_EQ(Calc_Shinba_KettoPt(u8("2023100009"), u8("芝1600"), u8("2025")), 5);
    // Every dirt group in both pedigree files is zero, so the points are 0.
    EXPECT_EQ(Calc_Shinba_KettoPt(u8("2023100009"), u8("ダ1600"), u8("2025")), 0);
    EXPECT_EQ(Calc_Shinba_KettoPt(u8("2023100099"), u8("芝1600"), u8("2025")), 0); // no horse record
}

TEST_F(ShbdatTest, AFileThatCannotBeWrittenFailsAndKeepsTheEarlierOne)
{
    makeYear();
    QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
    const QString target = gFileDir + QStringLiteral("shbdat/2024sbks.txt");
    writeBytes(target, "earlier");
    QString error;
    {
        // Files capped at 100 bytes cannot take the two 86-byte jockey lines, so the build fails
        // on sbks.txt.
        FileSizeLimit limit(100);
        EXPECT_EQ(Mk_Shbdat_Year(2024, nullptr, &error), ShbdatOutcome::Failed);
    }
    // The error names the file, then CRLF, then a reason that is not empty.
    EXPECT_TRUE(error.startsWith(target + u8("\r\n"))) << error.toStdString();
    EXPECT_GT(error.size(), target.size() + 2);
    EXPECT_EQ(fileBytes(target), "earlier");
}

// The data folder gone, or another in its place, before the build or during it: the build fails
// with the reason and the earlier files stay.
TEST_F(ShbdatTest, ADataFolderGoneFailsTheBuildAndKeepsTheEarlierFiles)
{
    makeYear();
    QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
    const QString target = gFileDir + QStringLiteral("shbdat/2024sbks.txt");
    writeBytes(target, "earlier");
    storeprogress::anchor(gDataDir); // as the program's start does
    // The guard clears the anchor however the test ends, so later tests do not inherit it.
    const auto reset = qScopeGuard([] { storeprogress::anchor(QString()); });
    const QString reason = DataFolderAway::goneReason();
    ASSERT_FALSE(reason.isEmpty());
    // Pulls the data folder away when the build reports starting the file at index `at`; -1
    // matches no file, so that case calls move by hand before the build.
    struct MoveAt : ShbdatProgress {
        std::function<void()> move;
        int at;
        void fileStarted(int index, const QString&) override
        {
            if (index == at)
                move();
        }
    };
    const struct {
        const char* name;
        int atFile; // -1: before the build
        bool emptyThere;
    } cases[] = {
        {"gone before", -1, false},
        {"gone at the second file, an empty folder there", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderAway store;
        MoveAt progress;
        progress.at = c.atFile;
        progress.move = [&] {
            // In the second case an empty folder takes the pulled one's place, so the build must
            // notice a different folder, not only a missing one.
            if (store.pull() && c.emptyThere)
                QDir().mkdir(store.folder());
        };
        if (c.atFile < 0)
            progress.move();
        QString error;
        const ShbdatOutcome outcome = Mk_Shbdat_Year(2024, &progress, &error);
        // Put back before any check, so a failed expectation does not leave later cases or tests
        // without the data folder.
        ASSERT_TRUE(store.back());
        EXPECT_EQ(outcome, ShbdatOutcome::Failed);
        EXPECT_EQ(error, gDataDir + u8("\r\n") + reason);
        EXPECT_EQ(fileBytes(target), "earlier");
    }
    // The folder back, the build goes on.
    EXPECT_EQ(Mk_Shbdat_Year(2024), ShbdatOutcome::Written);
    EXPECT_NE(fileBytes(target), "earlier");
}

// A runner folder of the year that cannot be read (a failing disk or share, no rights) fails the
// build with the folder and the reason; the year's three earlier files stay byte for byte.
TEST_F(ShbdatTest, AFolderThatCannotBeReadFailsTheBuildAndKeepsTheEarlierFiles)
{
    makeYear();
    QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
    const char* endings[] = {"sbks.txt", "sbum.txt", "sbbs.txt"};
    // Each earlier file holds its own text, so the checks can tell whether any of the three was
    // touched.
    for (const char* e : endings)
        writeBytes(gFileDir + QStringLiteral("shbdat/2024") + QLatin1String(e), QByteArray("earlier ") + e);
    const struct {
        const char* name;
        const char* folder;
        Unreadable how;
    } cases[] = {
        {"a month's read fails", "SE/2024/11/", Unreadable::ReadFails},
        {"the year's read fails", "SE/2024/", Unreadable::ReadFails},
        {"the year a file", "SE/2024/", Unreadable::NotAFolder},
        {"a month without rights", "SE/2024/06/", Unreadable::NoPermission},
        // The year put on a disk of its own through a link, that disk not there.
        {"the year on a disk not there", "SE/2024/", Unreadable::LinkToNothing},
        {"the year on a disk not mounted", "SE/2024/", Unreadable::LinkToUnmounted},
        {"a month on a disk not mounted", "SE/2024/06/", Unreadable::LinkToMountPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = gDataDir + QLatin1String(c.folder);
        // Held as the program holds the data folder: a link in it is met through the folder.
        storeprogress::anchor(throughLink(c.how) ? gDataDir : QString());
        UnreadableFolder unreadable(folder, c.how);
        // err() is zero when the folder could not be made unreadable; only the rights cases may
        // end that way.
        if (!unreadable.err()) {
            ASSERT_TRUE(onlyForUsers(c.how));
            continue; // rights do not bind root
        }
        QString error;
        EXPECT_EQ(Mk_Shbdat_Year(2024, nullptr, &error), ShbdatOutcome::Failed);
        // The message is the folder as UnreadableFolder names it, CRLF, then the fixed text with
        // the system reason for that error.
        EXPECT_TRUE(error.startsWith(unreadable.named()
                                     + QStringLiteral("\r\nフォルダーの中身を読み込めません（%1").arg(sysReason(unreadable.err()))))
            << error.toStdString();
        for (const char* e : endings)
            EXPECT_EQ(fileOf(2024, e), QByteArray("earlier ") + e);
    }
    // With the anchor cleared and each UnreadableFolder gone at the end of its loop pass, the year
    // builds again.
    storeprogress::anchor(QString());
    EXPECT_EQ(Mk_Shbdat_Year(2024), ShbdatOutcome::Written);
    EXPECT_NE(fileOf(2024, "sbks.txt"), "earlier sbks.txt");
}

// The dialog over a store with the race years 2022-2024 (and a folder that is no year).
class SmbDtMkTest : public ShbdatTest {
protected:
    void SetUp() override
    {
        ShbdatTest::SetUp();
        // The year lists come from these RA folder names; abc is left out, so three years are
        // offered.
        for (const char* y : {"2022", "2023", "2024", "abc"})
            QDir().mkpath(gDataDir + QStringLiteral("RA/") + QLatin1String(y));
        makeYear();
        // 2023 gets two runner days so that a second file exists in it for the progress checks.
        writeDay("2023", "0601", "05", {{"00101", "騎手Ａ", "2022100001", "11", "1400", "01"}});
        writeDay("2023", "0602", "05", {{"00101", "騎手Ａ", "2022100001", "11", "1400", "02"}});
        writeDay("2022", "0601", "05", {{"00101", "騎手Ａ", "2022100001", "11", "1400", "03"}});
        QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
        // Every year starts with placeholder files, so each test can tell which years were
        // rebuilt.
        for (int y : {2022, 2023, 2024})
            for (const char* e : {"sbks.txt", "sbum.txt", "sbbs.txt"})
                writeBytes(gFileDir + QStringLiteral("shbdat/%1%2").arg(y).arg(QLatin1String(e)), "earlier");
    }

    MessageBoxInterceptor boxes;
};

TEST_F(SmbDtMkTest, BuildsTheChosenYearsWithProgress)
{
    TfrSmbDtMk dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), u8("新馬予想用補助データ作成"));
    EXPECT_EQ(dlg.size(), QSize(473, 183));
    ASSERT_EQ(dlg.cboFrYear->count(), 3);
    // By default the range runs from the first year offered to the last.
    EXPECT_EQ(dlg.cboFrYear->currentText(), u8("2022"));
    EXPECT_EQ(dlg.cboToYear->currentText(), u8("2024"));
    EXPECT_TRUE(dlg.btnCancel->isHidden());

    // From 2023, so the year bar counts two years: 2023 is step 0 and 2024 step 1.
    dlg.cboFrYear->setCurrentIndex(1);
    // Each step of the file bar: the year bar, the path shown, whether the dialog was building.
    struct Step {
        int years;
        QString path;
        bool building;
    };
    std::vector<Step> seen;
    // Recorded on every file-bar change, so the dialog's controls are sampled while it is still
    // building.
    QObject::connect(dlg.ProgressBar1, &QProgressBar::valueChanged, [&] {
        seen.push_back({dlg.ProgressBar0->value(), dlg.StaticText1->text(),
                        !dlg.btnCancel->isHidden() && !dlg.Button1->isEnabled() && !dlg.btnClose->isEnabled()
                            && !dlg.cboFrYear->isEnabled() && !dlg.cboToYear->isEnabled()});
    });
    auto sawFile = [&](int years, const char* name) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const Step& s) { return s.years == years && s.path.endsWith(u8(name)) && s.building; });
    };
    dlg.Button1Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("集計処理が終了しました"));
    EXPECT_EQ(boxes.shown()[0].caption, u8("Quorvel Ver." QV_VERSION));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dlg.ProgressBar0->maximum(), 2);
    EXPECT_EQ(dlg.ProgressBar0->value(), 2);
    EXPECT_EQ(dlg.ProgressBar1->value(), dlg.ProgressBar1->maximum());
    EXPECT_TRUE(dlg.btnCancel->isHidden() && dlg.Button1->isEnabled() && dlg.btnClose->isEnabled());
    // The second file of each year moved the file bar while its path was shown.
    EXPECT_TRUE(sawFile(0, "SE/2023/06/SE2023060205.sdt"));
    EXPECT_TRUE(sawFile(1, "SE/2024/11/SE2024110308.sdt"));
    // 2022 lies outside the range and keeps its placeholder.
    EXPECT_EQ(fileOf(2022, "sbks.txt"), "earlier");
    EXPECT_NE(fileOf(2023, "sbks.txt"), "earlier");
    EXPECT_NE(fileOf(2024, "sbks.txt"), "earlier");
}

TEST_F(SmbDtMkTest, CancelInTheSecondOfThreeYearsKeepsItsFilesAndTheLaterOnes)
{
    TfrSmbDtMk dlg(nullptr);
    // The second file of 2023 is about to be read: cancel.
    QObject::connect(dlg.ProgressBar1, &QProgressBar::valueChanged, [&](int file) {
        // With all three years chosen, year bar 1 is 2023 and file value 1 its second file.
        if (dlg.ProgressBar0->value() == 1 && file == 1)
            dlg.btnCancel->click();
    });
    dlg.Button1Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("集計処理を中止しました"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    // 2022 finished before the cancel and was written; the cancelled year writes none of its three
    // files and 2024 stays as it was.
    EXPECT_NE(fileOf(2022, "sbks.txt"), "earlier");
    for (int y : {2023, 2024})
        for (const char* e : {"sbks.txt", "sbum.txt", "sbbs.txt"})
            EXPECT_EQ(fileOf(y, e), "earlier") << y << e;
    EXPECT_TRUE(dlg.Button1->isEnabled() && dlg.btnCancel->isHidden());
}

TEST_F(SmbDtMkTest, ToYearBeforeFromYearBuildsNothing)
{
    TfrSmbDtMk dlg(nullptr);
    // From 2024 to 2022 is an empty range, yet the finish message still shows and the year bar's
    // maximum is 0.
    dlg.cboFrYear->setCurrentIndex(2);
    dlg.cboToYear->setCurrentIndex(0);
    dlg.Button1Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("集計処理が終了しました"));
    EXPECT_EQ(dlg.ProgressBar0->maximum(), 0);
    for (int y : {2022, 2023, 2024})
        EXPECT_EQ(fileOf(y, "sbks.txt"), "earlier");
}

TEST_F(SmbDtMkTest, AWriteErrorIsShownAndTheDialogIsIdleAgain)
{
    TfrSmbDtMk dlg(nullptr);
    // Only 2024 is built, under the 100-byte cap that makes sbks.txt fail.
    dlg.cboFrYear->setCurrentIndex(2);
    {
        FileSizeLimit limit(100);
        dlg.Button1Click();
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(gFileDir + u8("shbdat/2024sbks.txt\r\n")));
    EXPECT_EQ(fileOf(2024, "sbks.txt"), "earlier");
    EXPECT_TRUE(dlg.Button1->isEnabled() && dlg.btnClose->isEnabled() && dlg.btnCancel->isHidden());
}

TEST_F(SmbDtMkTest, WithoutTheDataFolderTheListsStayEmpty)
{
    // A data folder that does not exist makes the constructor show its error box and offer no
    // years.
    gDataDir = tmp.path() + QStringLiteral("missing/");
    TfrSmbDtMk dlg(nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              u8("データフォルダ[") + gDataDir + u8("]が\r\n存在しないため、補助データ作成を行えません。"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(dlg.cboFrYear->count(), 0);
    // With no years, a build click shows no further box.
    dlg.Button1Click();
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(SmbDtMkTest, TheMenuCommandOpensTheDialogModally)
{
    TfrTop top(std::make_unique<ScriptedJVLink>());
    registerRatingWindows();
    bool seen = false;
    // Runs once the modal loop started by the menu command is spinning; it checks the open dialog
    // and closes it so trigger() can return.
    QTimer::singleShot(0, [&] {
        seen = frSmbDtMk && frSmbDtMk->isModal() && frSmbDtMk->parentWidget() == &top;
        if (frSmbDtMk)
            frSmbDtMk->btnClose->click();
    });
    QAction* item = top.menuItem(QStringLiteral("mnuSBmake"));
    item->setEnabled(true);
    item->trigger();
    EXPECT_TRUE(seen);
    // Closing the dialog leaves frSmbDtMk null.
    EXPECT_EQ(frSmbDtMk, nullptr);
    // Clears the opener that registerRatingWindows set, so later tests start without it.
    TfrTop::setWindowOpener(QStringLiteral("TfrSmbDtMk"), nullptr);
}

} // namespace
