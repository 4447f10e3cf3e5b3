// The race card PDF: the values derived from the race, each runner's data and look-ups, the page
// header and bands as drawn, and a written card of 19 runners read back by PDF tools.
#include "card_fixture.h"
#include "export/export_job.h"
#include "export/pdf/pdfcontents.h"
#include "export/pdf_card.h"
#include "export_store.h"
#include "pdf_support.h"
#include "platform/clock.h"
#include "platform/fontfaces.h"
#include "platform/sysreason.h"
#include "project_info.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(PdfCardValues, OddsNoticeCourseAndDistance)
{
    const struct {
        const char* kubun;
        const char* happyo;
        const char* notice;
    } notices[] = {
        {"1", "05261540", "オッズ：15時40分 発表分"},
        {"2", "05250905", "オッズ：25日9時5分 発表分"},
        {"3", "05261540", "オッズ：＜最終オッズ＞"},
        {"4", "05261540", "オッズ：＜確定オッズ＞"},
        {"5", "05261540", "オッズ：＜確定オッズ＞"},
        {"9", "05261540", "オッズ：＜レース中止＞"},
        {"0", "05261540", ""},
        {"1", "", ""},
    };
    for (const auto& n : notices)
        EXPECT_EQ(pdfOddsNotice(u8(n.kubun), u8(n.happyo), QStringLiteral("0526")), u8(n.notice)) << n.kubun;

    const struct {
        const char* crs;
        const char* shown;
        int distance;
    } courses[] = {
        {"芝2000m", "芝2000m", 2000},  {"芝1600m外", "芝1600m外", 1600}, {"ダート1200m", "ダ1200m", 1200},
        {"ダート800m", "ダ800m", 800}, {"障害3000m", "障3000m", 3000},  {"ダート1600m外", "ダ1600m", 1600},
        {"", "", 0},
    };
    for (const auto& c : courses) {
        EXPECT_EQ(pdfDisplayCourse(u8(c.crs)), u8(c.shown)) << c.crs;
        EXPECT_EQ(pdfRaceDistance(u8(c.crs)), c.distance) << c.crs;
    }
}

TEST(PdfCardValues, StatisticsTextsAndVerticalNames)
{
    const std::pair<const char*, const char*> counts[] = {
        {"001002003004005006", " 1- 2- 3-15"},
        {"1  2  3  0  0  1  ", " 1- 2- 3- 1"}, // counts as the store keeps them, left-aligned
        {"120000000001000002", "120- 0- 0- 3"},
        {"", " 0- 0- 0- 0"},
    };
    for (const auto& [in, out] : counts)
        EXPECT_EQ(Fmt_Chaku_Cnt(u8(in)), u8(out)) << in;

    const std::pair<const char*, QStringList> names[] = {
        {"ルメール", {u8("ル"), u8("メ"), u8("｜"), u8("ル")}},
        {"武豊", {u8("武"), u8("豊"), u8(""), u8("")}},
        {"Ｍデムーロ", {u8("Ｍ"), u8("デ"), u8("ム"), u8("｜")}},
        // A half-width letter first: no double-byte character is split between two lines.
        {"Aルメール", {u8("A"), u8("ル"), u8("メ"), u8("｜")}},
        {"ﾃｽﾄ", {u8("ﾃｽ"), u8("ﾄ"), u8(""), u8("")}},
    };
    for (const auto& [in, lines] : names)
        EXPECT_EQ(verticalName(u8(in)), lines) << in;
}

class PdfCardTest : public ExportStoreTest {
protected:
    static constexpr const char* kDate = "20240526";

    ExportRaceFields fields(const char* course = "東京", const char* crs = "芝2400m")
    {
        ExportRaceFields f;
        f.stxtRDate = QString::fromLatin1(kDate);
        f.stxtCrs = u8(course);
        f.stxtRnum = QStringLiteral("11");
        f.stxtRName = u8("東京優駿");
        f.lbl_RcTime = QStringLiteral("15:40");
        f.lbl_RcDist = u8(crs);
        f.lbl_RcBiko = u8("３歳オープン (国際)(指定) 定量");
        return f;
    }
    // The race of the card: its race line, so that placing lines can be stored for it.
    void storeCardRace()
    {
        storeRace(kDate, "05", "11", {{"TrackCD", "11"}, {"Kyori", "2400"}, {"SyubetuCD", "12"}, {"JyokenCD5", "999"}});
    }
};

struct RunnerCase {
    const char* ketto;
    const char* frame;
    const char* name;
    const char* weight;
    const char* col13;
    const char* col14;
    // expected
    const char* frameShown;
    const char* nameShown;
    const char* weightShown;
    const char* coat;
    const char* trainer;
    const char* stable;
    const char* sire;
    const char* dam;
    const char* damSire;
    const char* prize;
    QStringList stats;
};

TEST_F(PdfCardTest, RunnerDataFromTheCardAndTheStore)
{
    storeCardRace();
    storeTrainer("01001", "国枝", "1");
    storeTrainer("01002", "木村", "2");
    // A: its runner line in this race; trainer by code; placing line; names from the breeding data
    // and, for the dam, from the horse line.
    storeRunner(kDate, "05", "11", "2020100001", {{"KeiroCD", "03"}, {"ChokyosiCode", "01001"},
                                                  {"ChokyosiRyakusyo", "別人"}});
    storePedigree("2020100001", "ＡＢＣ", nullptr, "ダムサイア");
    storeHorse("2020100001", "ウマノチチ", "ダムメイ", "ウマノハハチチ");
    storePlacing(kDate, "05", "11", "2020100001", "000012345", "001002003004005006", "000000000000000000",
                 "120000000001000002", "000001000000000000");
    // B: runner line whose trainer code is no number: the record by short name.
    storeRunner(kDate, "05", "11", "2020100002", {{"KeiroCD", "07"}, {"ChokyosiCode", "00000"},
                                                  {"ChokyosiRyakusyo", "木村"}});
    // C: no runner line in this race; its race index holds a later and an earlier run.
    storeRace("20240601", "05", "01", {{"TrackCD", "11"}, {"Kyori", "2000"}});
    storeRace("20240428", "08", "11", {{"TrackCD", "11"}, {"Kyori", "2400"}});
    storeRace("20240317", "06", "05", {{"TrackCD", "24"}, {"Kyori", "1800"}});
    storeRunner("20240601", "05", "01", "2020100003", {{"KeiroCD", "07"}, {"ChokyosiCode", "01009"}});
    storeRunner("20240428", "08", "11", "2020100003", {{"KeiroCD", "01"}, {"ChokyosiCode", "01002"},
                                                      {"ChokyosiRyakusyo", "木村"}, {"KakuteiJyuni", "01"}});
    storeRunner("20240317", "06", "05", "2020100003", {{"KakuteiJyuni", "05"}});
    // D: no runner line here, "**" as trainer: the latest run's trainer, who has no record.
    storeRunner("20240428", "08", "11", "2020100004", {{"KeiroCD", "04"}, {"ChokyosiCode", "01003"},
                                                      {"ChokyosiRyakusyo", "矢作"}});

    const RunnerCase cases[] = {
        {"2020100001", "1", "Aアイウエオカキクケ", "57", "国枝栄", "01001", "1", "Aアイウエオカキク", " 57", "鹿毛",
         "国枝栄", "美浦", "ABC", "ﾀﾞﾑﾒｲ", "ﾀﾞﾑｻｲｱ", "   123",
         {u8(" 1- 2- 3-15"), u8(" 0- 0- 0- 0"), u8("120- 0- 0- 3"), u8(" 0- 1- 0- 0")}},
        {"2020100002", "0", "ホースＢ", "57.5", "木村哲", "", "", "ホースＢ", "57.5", "芦毛", "木村哲", "栗東",
         "", "", "", "", QStringList(4, u8(" 0- 0- 0- 0"))},
        {"2020100003", "仮", "ホースＣ", "57.0", "木村哲", "01002", "", "ホースＣ", " 57", "栗毛", "木村", "栗東", "",
         "", "", "", {u8(" 1- 0- 0- 0"), u8(" 0- 0- 0- 0"), u8(" 0- 0- 0- 0"), u8(" 0- 0- 0- 0")}},
        {"2020100004", "8", "ホースＤ", "", "**", "", "8", "ホースＤ", "", "黒鹿毛", "矢作", "", "", "", "", "",
         {u8(" 0- 0- 0- 0"), u8(" 0- 0- 0- 0"), u8(" 0- 0- 0- 0"), u8(" 0- 0- 0- 0")}},
        // E: nothing stored, not even a race index.
        {"2020100005", "", "ホースＥ", "", "", "", "", "ホースＥ", "", "", "", "", "", "", "", "",
         QStringList(4, u8("  -  -  -  "))},
    };
    TestCard card(int(std::size(cases)));
    int row = 0;
    for (const RunnerCase& c : cases) {
        ++row;
        const std::pair<int, const char*> cells[] = {{0, c.frame}, {4, c.name},   {5, c.ketto},
                                                      {7, c.weight}, {13, c.col13}, {14, c.col14}};
        for (const auto& [col, text] : cells)
            card.uma.setCells(col, row, u8(text));
    }
    const PdfRace race = pdfRace(fields());
    row = 0;
    for (const RunnerCase& c : cases) {
        SCOPED_TRACE(c.ketto);
        const PdfRunner r = pdfRunnerData(activeRaceCard(), ++row, race);
        EXPECT_EQ(r.frame, u8(c.frameShown));
        EXPECT_EQ(r.name, u8(c.nameShown));
        EXPECT_EQ(r.weight, u8(c.weightShown));
        EXPECT_EQ(r.coat, u8(c.coat));
        EXPECT_EQ(r.trainer, u8(c.trainer));
        EXPECT_EQ(r.stable, u8(c.stable));
        EXPECT_EQ(QStringList({r.sire, r.dam, r.damSire}), QStringList({u8(c.sire), u8(c.dam), u8(c.damSire)}));
        EXPECT_EQ(r.prize, u8(c.prize));
        EXPECT_EQ(r.stats, c.stats);
    }
}

TEST_F(PdfCardTest, CountedStatisticsTakeOnlyRunsBeforeTheRace)
{
    const char* const horse = "2020100009";
    const struct {
        const char* date;
        const char* jyo;
        const char* track;
        const char* kyori;
        const char* place;
    } runs[] = {
        {"20240526", "05", "11", "2400", "01"}, // the race day itself: skipped
        {"20240407", "05", "11", "2400", "01"}, // distance turf and course turf
        {"20240302", "05", "11", "2400", "04"}, // both again, as other
        {"20240203", "05", "23", "1600", "02"}, // course dirt
        {"20240106", "06", "24", "2400", "03"}, // distance dirt
        {"20231223", "06", "11", "2400", "00"}, // no placing: nowhere
        {"20231125", "05", "54", "2400", "01"}, // obstacle: nowhere
    };
    for (const auto& r : runs) {
        storeRace(r.date, r.jyo, "11", {{"TrackCD", r.track}, {"Kyori", r.kyori}});
        storeRunner(r.date, r.jyo, "11", horse, {{"KakuteiJyuni", r.place}});
    }
    const QStringList expected = {u8(" 1- 0- 0- 1"), u8(" 0- 0- 1- 0"), u8(" 1- 0- 0- 1"), u8(" 0- 1- 0- 0")};
    EXPECT_EQ(Cnt_Chaku_Pdf(QString::fromLatin1(horse), pdfRace(fields())), expected);
    // An obstacle race compares with its own distance.
    EXPECT_EQ(Cnt_Chaku_Pdf(QString::fromLatin1(horse), pdfRace(fields("東京", "障害2400m"))).value(0),
              u8(" 1- 0- 0- 1"));
}

// The header and one band drawn on one page, as drawn texts.
QList<DrawnText> headerAndBand(const ExportRaceFields& f, const PdfRunner& runner, IndexFormulas& formulas)
{
    TKilnpage pdf;
    const PdfRace race = pdfRace(f);
    TestCard card(1);
    return drawnTexts(writeDoc(pdf, [&](TKilnpage& p) {
        Drw_Pdf_Header(p.Canvas(), f, race);
        drawRunnerBand(p.Canvas(), runner, activeRaceCard(), 1, 754, race, formulas);
    }));
}

bool drawnAt(const QList<DrawnText>& texts, double x, double y, const QString& text)
{
    for (const DrawnText& t : texts)
        if (t.x == x && t.y == y && t.text == text)
            return true;
    return false;
}

TEST_F(PdfCardTest, JraLocalAndOverseasHeadingsAndStatisticsRows)
{
    PdfRunner runner;
    runner.stats = QStringList{u8("KS"), u8("KD"), u8("JS"), u8("JD")};
    const struct {
        const char* course;
        const char* heading;
        const char* rows; // texts drawn at x 162, top to bottom
    } cases[] = {
        {"東京", "東京(芝・ダ)", "KS KD JS JD"},
        {"大井", "大井(ダ)", "KS KD JD"},
        {"香港", "香港(ダ)", "KS KD JS JD"},
    };
    for (const auto& c : cases) {
        const QList<DrawnText> texts = headerAndBand(fields(c.course), runner, formulas);
        EXPECT_TRUE(drawnAt(texts, 163, 762, u8(c.heading))) << c.course;
        QStringList rows;
        for (const DrawnText& t : texts)
            if (t.x == 162)
                rows << t.text;
        EXPECT_EQ(rows.join(u' '), u8(c.rows)) << c.course;
    }
}

QString horseName(int r)
{
    return u8("ホース") + QChar(0xFF20 + r); // ホースＡ ..
}

TEST_F(PdfCardTest, NineteenRunnersGiveTwoPagesThatToolsReadBack)
{
    storeCardRace();
    storeOdds(kDate, "05", "11", "1", "05261540");
    storeTrainer("01001", "国枝", "1");
    storeRunner(kDate, "05", "11", "2020100001", {{"KeiroCD", "03"}, {"ChokyosiCode", "01001"}});
    storePlacing(kDate, "05", "11", "2020100001", "000012345", "001002003004005006", "000000000000000000",
                 "120000000001000002", "000001000000000000");
    // Runner 1's last three races (slots 2 to 4; slots 0 and 1 stay empty).
    const char* const past[][3] = {{"20240428", "08", "11"}, {"20240317", "06", "05"}, {"20240203", "05", "09"}};
    for (const auto& p : past) {
        storeRace(p[0], p[1], p[2], {{"TrackCD", "11"}, {"Kyori", "2000"}, {"SyussoTosu", "16"}});
        storeRunner(p[0], p[1], p[2], "2020100001",
                    {{"Umaban", "03"}, {"Futan", "575"}, {"Time", "2003"}, {"TimeDiff", "0000"},
                     {"KakuteiJyuni", "01"}, {"HaronTimeL3", "345"}, {"BaTaijyu", "480"}});
    }
    formulas.results = {{u8("Calc_RwIdx_Std"), u8("85")}, {u8("Calc_LsIdx_Std"), u8("80")}};

    TestCard card(19);
    for (int r = 1; r <= 19; ++r) {
        card.uma.setCells(0, r, QString::number((r + 1) / 2 > 8 ? 8 : (r + 1) / 2));
        card.uma.setCells(1, r, QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
        card.uma.setCells(4, r, horseName(r));
        card.uma.setCells(5, r, QStringLiteral("20201000%1").arg(r, 2, 10, QLatin1Char('0')));
        card.uma.setCells(7, r, r == 2 ? QStringLiteral("57.5") : QStringLiteral("57"));
        card.uma.setCells(9, r, u8("ルメール"));
        card.uma.setCells(13, r, u8("国枝"));
    }
    for (int k = 0; k < 3; ++k)
        card.past.setCells(39 - 2 * k, 1, QString::fromLatin1(past[k][0]) + past[k][1] + past[k][2]);
    card.past.setCells(30, 3, u8("基:85 騎:Ａ\r\n父:Ｂ BM:--"));

    TempDir dir;
    const QString path = dir.file("card.pdf");
    ExportJob job{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, {}, &formulas};
    {
        appclock::FixedNow clock(QDateTime(QDate(2024, 5, 26), QTime(15, 0, 0)));
        Out_ShutubaPdf(job, path);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.pdf")});
    const QByteArray doc = fileBytes(path);
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc.contains("/Count 2\r\n"));
    EXPECT_TRUE(doc.contains("/MediaBox [ 0 0 595 842 ]"));
    EXPECT_TRUE(doc.contains("/Title <" + TextToPDFHex(u8("出馬表：東京優駿")) + ">"));
    EXPECT_TRUE(doc.contains("/Subject <" + TextToPDFHex(u8("2024.05.26 東京11R 芝2400m ３歳オープン (国際)(指定) 定量"))
                             + ">"));
    EXPECT_TRUE(doc.contains("/Author <" + TextToPDFHex(u8("Quorvel for JRA-VAN Data Lab. Ver." QV_VERSION)) + ">"));

    const QList<DrawnText> texts = drawnTexts(doc);
    auto at = [&](int page, double x, double y, double size, const char* text) {
        for (const DrawnText& t : texts)
            if (t.page == page && t.x == x && t.y == y && t.size == size && t.text == u8(text))
                return true;
        return false;
    };
    // The header of both pages at the places of the header table.
    for (int page : {1, 2}) {
        EXPECT_TRUE(at(page, 16, 809, 10, "2024.05.26(日)"));
        EXPECT_TRUE(at(page, 19, 788, 17, "15:40"));
        EXPECT_TRUE(at(page, 62, 788, 8, "発走"));
        EXPECT_TRUE(at(page, 85, 808, 12, "東京"));
        EXPECT_TRUE(at(page, 87, 787, 19, "11"));
        EXPECT_TRUE(at(page, 115, 808, 11, "芝2400m"));
        EXPECT_TRUE(at(page, 115, 788, 16, "東京優駿"));
        EXPECT_TRUE(at(page, 170, 808, 12, "３歳オープン (国際)(指定) 定量"));
        EXPECT_TRUE(at(page, 16, 822, 6, "オッズ：15時40分 発表分"));
        EXPECT_TRUE(at(page, 163, 762, 5, "東京(芝・ダ)"));
        EXPECT_TRUE(at(page, 221, 758, 7, "５走前"));
        EXPECT_TRUE(at(page, 507, 758, 7, "前走"));
        EXPECT_TRUE(at(page, 554, 757, 5, "前３ハロン"));
    }
    // Bands at T = 754 - 40k, 18 on page 1, the 19th at the top of page 2.
    for (int r = 1; r <= 19; ++r) {
        const int k = (r - 1) % 18;
        const double T = 754 - 40 * k;
        const int page = r <= 18 ? 1 : 2;
        EXPECT_TRUE(at(page, 47, T - 20, 8, horseName(r).toUtf8().constData())) << r;
        EXPECT_TRUE(at(page, 31, T - 18, 11, QByteArray::number(r).rightJustified(2, '0').constData())) << r;
        EXPECT_TRUE(at(page, 134, T - 22, 7, "｜")) << r;
    }
    // Runner 1: prize, statistics, weight; its last race in slot 4 and the third-last in slot 2.
    EXPECT_TRUE(at(1, 111, 723, 6, "   123"));
    EXPECT_TRUE(at(1, 162, 747, 6, " 1- 2- 3-15"));
    EXPECT_TRUE(at(1, 131, 716, 7, " 57"));
    EXPECT_TRUE(at(1, 131, 676, 7, "57.5")); // runner 2
    EXPECT_TRUE(at(1, 196 + 284, 747, 7, "4.28"));
    EXPECT_TRUE(at(1, 214 + 284, 747, 7, "京都"));
    EXPECT_TRUE(at(1, 196 + 142, 747, 7, "2.03"));
    EXPECT_TRUE(at(1, 199 + 142, 732, 6, "57.5"));
    EXPECT_TRUE(at(1, 254 + 142, 732, 6, "---"));
    EXPECT_TRUE(at(1, 199 + 284, 724, 8, " 85"));
    EXPECT_TRUE(at(1, 229 + 284, 716, 7, "34.5("));
    for (const DrawnText& t : texts) // nothing in slots 0 and 1 of runner 1
        EXPECT_FALSE(t.page == 1 && t.y > 714 && t.y < 754 && t.x >= 196 && t.x < 335) << t.text.toStdString();
    // Runner 3, a newcomer: its points in slot 0.
    EXPECT_TRUE(at(1, 199, 674 - 9, 9, "基礎Ｐ:85"));
    EXPECT_TRUE(at(1, 199, 674 - 35, 9, "母父Ｐ:--"));

    const ToolRun check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.code, 0) << check.out.toStdString();

    const ToolRun fonts = run(QStringLiteral("pdffonts"), {path});
    ASSERT_EQ(fonts.code, 0);
    const QStringList rows = fonts.out.trimmed().split(u'\n');
    ASSERT_EQ(rows.size(), 3) << fonts.out.toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("CID TrueType")) && rows[2].contains(QStringLiteral("90msp-RKSJ-H")))
        << rows[2].toStdString();
    const QStringList cols = rows[2].split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(cols.size(), 7);
    EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("no")) << rows[2].toStdString();

    // The text in drawing order: the header, then the bands one after another.
    const ToolRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    QStringList order = {u8("2024.05.26(日)"), u8("東京優駿"), u8("オッズ：15時40分 発表分"), u8("前３ハロン")};
    for (int r = 1; r <= 18; ++r)
        order << horseName(r);
    order << u8("東京優駿") << horseName(19);
    qsizetype from = 0;
    for (const QString& s : order) {
        const qsizetype p = text.out.indexOf(s, from);
        EXPECT_GE(p, from) << s.toStdString() << " not found in order";
        if (p >= 0)
            from = p + s.size();
    }
}

// Whether page 1, rendered at 72 dpi (a pixel a point, y from the page's top), has a dark pixel
// in the box [x1, x2] x [y1, y2].
bool inked(const QImage& page, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

// The first page at `dots` dots a point; a null image when it could not be made.
QImage firstPage(const QString& pdf, const TempDir& dir, int dots = 1)
{
    const ToolRun shot = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(72 * dots), QStringLiteral("-f"),
                                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                                          dir.file("page")});
    EXPECT_EQ(shot.code, 0) << shot.out.toStdString();
    return QImage(dir.file("page.png"));
}

TEST_F(PdfCardTest, MarksCodePage932LacksAreDrawnFromAnEmbeddedFaceOrLeftOutAndTold)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(kFaceSymbols))
        << "the symbols face is not installed: ./scripts/setup-deps.sh test installs fonts-symbola";
    const QString none = QString::fromUcs4(U"\U0010FFFD"); // a character no face holds
    const struct {
        QString pc, us;
        bool pcDrawn, usDrawn;
    } rows[] = {
        {u8("✓"), u8("❌"), true, true},
        {u8("◎"), u8("◎✓"), true, true},
        {none, QString(), false, false},
        {u8("✓") + none, u8("❌"), false, true}, // a mark is drawn whole or not at all
    };
    TestCard card(int(std::size(rows)));
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        card.uma.setCells(1, r, QString::number(r));
        card.uma.setCells(2, r, rows[r - 1].pc);
        card.uma.setCells(3, r, rows[r - 1].us);
        card.uma.setCells(4, r, horseName(r));
    }
    TempDir dir;
    const QString path = dir.file("card.pdf");
    QStringList unwritten;
    ExportJob job{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, {}, &formulas, &unwritten};
    Out_ShutubaPdf(job, path);
    EXPECT_EQ(unwritten, QStringList({none, u8("✓") + none}));

    const ToolRun check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
    // The symbols face embedded as a subset, with a map back to the characters.
    const ToolRun fonts = run(QStringLiteral("pdffonts"), {path});
    ASSERT_EQ(fonts.code, 0);
    bool embedded = false;
    for (const QString& row : fonts.out.split(u'\n')) {
        const QStringList cols = row.split(u' ', Qt::SkipEmptyParts);
        if (row.contains(QStringLiteral("+Symbola ")) && row.contains(QStringLiteral("CID TrueType"))
            && row.contains(QStringLiteral("Identity-H")) && cols.size() >= 7
            && cols.mid(cols.size() - 5, 3) == QStringList({QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("yes")}))
            embedded = true;
    }
    EXPECT_TRUE(embedded) << fonts.out.toStdString();
    const ToolRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    for (const char* mark : {"✓", "❌", "◎✓"})
        EXPECT_TRUE(text.out.contains(u8(mark))) << mark << "\n" << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(none) || text.out.contains(u'?')) << text.out.toStdString();

    // Drawn where the band puts them: PC at x 17, US at x 32, on the baseline 36.5 below the top.
    const QImage page = firstPage(path, dir);
    ASSERT_EQ(page.size(), QSize(595, 842));
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        const int top = 842 - (754 - 40 * (r - 1)); // the band's top, from the page's top
        EXPECT_EQ(inked(page, 18, top + 30, 27, top + 39), rows[r - 1].pcDrawn) << r;
        EXPECT_EQ(inked(page, 33, top + 30, 43, top + 39), rows[r - 1].usDrawn) << r;
    }
}

TEST_F(PdfCardTest, AMarkOfTwoCharactersStaysWithinItsBox)
{
    // The PC box runs from x 15 to 29, the US box to 45, the horse's names from 46; the boxes'
    // lines lie at 29 and 45.
    const struct {
        QString pc, us;
    } rows[] = {
        {u8("◎○"), QString()},
        {QString(), u8("◎✓")},
        {u8("✓❌"), QString()},
        {u8("◎"), u8("穴穴")},
    };
    TestCard card(int(std::size(rows)));
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        card.uma.setCells(1, r, QString::number(r));
        card.uma.setCells(2, r, rows[r - 1].pc);
        card.uma.setCells(3, r, rows[r - 1].us);
    }
    TempDir dir;
    const QString path = dir.file("card.pdf");
    QStringList unwritten;
    Out_ShutubaPdf(ExportJob{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, {}, &formulas, &unwritten},
                   path);
    EXPECT_EQ(unwritten, QStringList());
    const ToolRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    // Two dots a point: a mark of six points has strokes of a dot or more.
    const QImage page = firstPage(path, dir, 2);
    ASSERT_EQ(page.size(), QSize(2 * 595, 2 * 842));
    // Ink within points x1..x2 and y1..y2 from the page's top.
    const auto ink = [&](int x1, int y1, int x2, int y2) { return inked(page, 2 * x1, 2 * y1, 2 * x2, 2 * y2); };
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        SCOPED_TRACE(r);
        const int top = 842 - (754 - 40 * (r - 1));
        // Each half of the box holds ink of a two-character mark: drawn whole, not cut.
        const auto inBox = [&](const QString& mark, int left, int right) {
            const int middle = (left + right) / 2;
            EXPECT_EQ(ink(left, top + 27, middle, top + 39), !mark.isEmpty()) << mark.toStdString();
            if (mark.size() == 2) {
                EXPECT_TRUE(ink(middle, top + 27, right, top + 39)) << mark.toStdString();
            }
            EXPECT_TRUE(mark.isEmpty() || text.out.contains(mark)) << mark.toStdString();
        };
        inBox(rows[r - 1].pc, 16, 27);
        inBox(rows[r - 1].us, 31, 43);
        // Nothing beyond the box: the next box keeps only its own mark, the names column none.
        if (rows[r - 1].us.isEmpty()) {
            EXPECT_FALSE(ink(30, top + 27, 44, top + 39));
        }
        EXPECT_FALSE(ink(46, top + 27, 60, top + 39));
    }
}

TEST_F(PdfCardTest, AFailedWriteLeavesNoPartialFile)
{
    TestCard card(18);
    for (int r = 1; r <= 18; ++r)
        card.uma.setCells(4, r, horseName(r));
    TempDir dir;
    const QString path = dir.file("card.pdf");
    bool raised = false;
    QString why;
    {
        FileSizeLimit limit(4096);
        try {
            Out_ShutubaPdf(ExportJob{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, {}, &formulas},
                           path);
        } catch (const std::exception& e) {
            raised = true;
            why = QString::fromLocal8Bit(e.what());
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_TRUE(why.contains(sysReason(EFBIG))) << why.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

} // namespace
