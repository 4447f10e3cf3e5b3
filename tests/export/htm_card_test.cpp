// The HTML race card: a written page byte for byte, the past-race cells and their colours, the
// chain of formulas per kind of past race, the newcomer column and escaping.
#include "card_fixture.h"
#include "export/export_job.h"
#include "export/htm_card.h"
#include "export_store.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the HTML card tests: it builds export jobs over the active race card and fills
// runner rows, with the fixture's `formulas` recording every formula call and answering from its
// results map.
class HtmCardTest : public ExportStoreTest {
protected:
    // `kakoClr` is the past-race colour switch, passed on as Latin-1 text. The job is built from
    // the active card, the race fields exported from that card and the fixture's formulas.
    ExportJob job(const char* kakoClr = "2")
    {
        return ExportJob{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, QString::fromLatin1(kakoClr),
                         &formulas};
    }
    // Writes each (column, text) pair into row `r` of the card's runner grid. Columns not named
    // keep whatever the card already holds.
    static void row(TestCard& card, int r, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [col, text] : cells)
            card.uma.setCells(col, r, u8(text));
    }
};

// Loads a golden page kept as UTF-8, turns each LF into CRLF and encodes it as CP932. The result
// can then be compared byte for byte with what the exporter writes.
QByteArray golden(const char* name)
{
    const QByteArray utf8 = fileBytes(QStringLiteral(QV_EXPORT_GOLDEN "/") + QString::fromLatin1(name));
    QString text = QString::fromUtf8(utf8);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return cp932::encode(text);
}

// Builds three runners, writes the page to a file and compares it with `racecard3.html`.
TEST_F(HtmCardTest, WritesThePageByteForByte)
{
    // Runner 1's third-last, second-last and last races: 名古屋 (local), 中京 dirt, 京都 turf.
    storeRace("20240203", "48", "09", {{"TrackCD", "24"}, {"Kyori", "1400"}});
    storeRace("20240317", "07", "05", {{"TrackCD", "24"}, {"Kyori", "1800"}});
    storeRace("20240428", "08", "11", {{"TrackCD", "11"}, {"Kyori", "2400"}});
    // Every run shares these values; the copies differ only in the final placing, 02 for the first
    // race and 01 for the other two.
    const Fields ran = {{"Time", "2245"}, {"HaronTimeL3", "345"}, {"TimeDiff", "-003"}, {"Futan", "570"}};
    Fields second = ran, first = ran;
    second.push_back({"KakuteiJyuni", "02"});
    first.push_back({"KakuteiJyuni", "01"});
    storeRunner("20240203", "48", "09", "2020100001", second);
    storeRunner("20240317", "07", "05", "2020100001", first);
    storeRunner("20240428", "08", "11", "2020100001", first);
    // Runner 3 was scratched from the 京都 race.
    storeRunner("20240428", "08", "11", "2020100003", {{"IJyoCD", "1"}});
    // Any call of these two formulas answers with the value mapped here. Formulas not in the map
    // answer nothing.
    formulas.results = {{u8("Calc_RwIdx_Std"), u8("85")}, {u8("Calc_LsIdx_Std"), u8("90")}};

    TestCard card(3);
    row(card, 1, {{0, "1"}, {1, "01"}, {2, "◎"}, {4, "ドウデュース"}, {5, "2020100001"}, {6, "牡3"}, {7, "57"},
                  {9, "武豊"}, {13, "友道"}, {40, "3.5"}, {42, "98"}, {46, "中3週"}});
    row(card, 2, {{0, "2"}, {1, "02"}, {3, "○"}, {4, "タスティエーラ"}, {5, "2020100002"}, {6, "牡3"}, {7, "57"},
                  {9, "レーン"}, {13, "堀"}, {40, "--"}, {42, "--"}, {46, "初"}});
    row(card, 3, {{0, "仮"}, {1, "03"}, {2, "▲"}, {3, "注"}, {4, "ソールオリエンス"}, {5, "2020100003"}, {6, "牡3"},
                  {7, "57"}, {9, "横山武"}, {13, "手塚"}, {40, "--"}, {42, "--"}, {46, "中5週"}});
    // Columns 35, 37 and 39 hold the keys of runner 1's third-last, second-last and last race.
    // Runner 3 has only a last race, the one it was scratched from.
    card.past.setCells(35, 1, QStringLiteral("202402034809"));
    card.past.setCells(37, 1, QStringLiteral("202403170705"));
    card.past.setCells(39, 1, QStringLiteral("202404280811"));
    card.past.setCells(39, 3, QStringLiteral("202404280811"));

    TempDir dir;
    const QString path = dir.file("card.html");
    Out_ShutubaHtm(job("2"), path);
    const QByteArray expected = golden("racecard3.html");
    // The written page has 19 lines per runner plus 37 fixed lines, so 19*3+37 = 94 CRLF line
    // ends.
    EXPECT_EQ(expected.count("\r\n"), 19 * 3 + 37);
    EXPECT_EQ(fileBytes(path), expected);
    // No second or temporary file is left beside the page.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.html")});
}

// Covers the past-race cell with its colours, the frame colours and the blank-cell filler.
TEST(HtmCardCells, PastRaceCellsAndTheirColours)
{
    // A past cell's text has two lines. The first line is course, surface, distance and placing;
    // the second is the index, then the two part-indexes in brackets.
    const QString turfWin = u8("東京芝16 01\r\n 85( 80/ 90)");
    const QString dirtWin = u8("東京ダ16 01\r\n 85( 80/ 90)");
    const struct {
        QString text;
        const char* surface;
        const char* clr;
        const char* cell;
    } cases[] = {
        {turfWin, "芝", "0", "<td nowrap bgcolor=\"#E2EFCC\">東芝16 01着<br>_85( 80/ 90)</td>"},
        {turfWin, "芝", "1", "<td nowrap bgcolor=\"#FFFF00\">東芝16 01着<br>_85( 80/ 90)</td>"},
        {turfWin, "芝", "2", "<td nowrap bgcolor=\"#FFFF00\">東芝16 01着<br>_85( 80/ 90)</td>"},
        {dirtWin, "芝", "2", "<td nowrap bgcolor=\"#E2EFCC\">東ダ16 01着<br>_85( 80/ 90)</td>"},
        {dirtWin, "芝", "1", "<td nowrap bgcolor=\"#FFFF00\">東ダ16 01着<br>_85( 80/ 90)</td>"},
        {u8("中京芝20  2\r\n102(100/104)"), "芝", "1", "<td nowrap bgcolor=\"#E2EFCC\">名芝20  2着<br>102(100/104)</td>"},
        {u8("中京芝20 02\r\n 99(100/ 97)"), "芝", "1", "<td nowrap bgcolor=\"#00BFFF\">名芝20 02着<br>_99(100/ 97)</td>"},
        {u8("名古ダ14 03\r\n  7(  7/ **)"), "ダ", "2", "<td nowrap bgcolor=\"#FF8C00\">古ダ14 03着<br>__7(  7/ **)</td>"},
        {u8("京都芝24 --\r\n 消( --/ --)"), "芝", "1", "<td nowrap bgcolor=\"#E2EFCC\">京芝24 --着<br>_消( --/ --)</td>"},
        {u8("基:85 騎:Ａ\r\n父:Ｂ BM:--"), "芝", "1", "<td nowrap bgcolor=\"#E2EFCC\">基:85 騎:Ａ<br>父:Ｂ BM:--</td>"},
        {u8("東京"), "芝", "1", "<td nowrap bgcolor=\"#E2EFCC\">東 --着<br></td>"},
        {QString(), "芝", "1", "<td nowrap bgcolor=\"#E2EFCC\">　</td>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_KakoCell_Htm(c.text, u8(c.surface), QString::fromLatin1(c.clr)), u8(c.cell)) << c.text.toStdString();

    // Frames 1 to 8 have their own colours. Any other text, including empty, 仮, 9 and 0, falls
    // back to #FAF0E6.
    const std::pair<const char*, const char*> brackets[] = {
        {"1", "#FFFFFF"}, {"2", "#000000"}, {"3", "#FF0000"}, {"4", "#0000FF"}, {"5", "#FFFF00"}, {"6", "#33FF33"},
        {"7", "#FF6600"}, {"8", "#FF00FF"}, {"", "#FAF0E6"},  {"仮", "#FAF0E6"}, {"9", "#FAF0E6"}, {"0", "#FAF0E6"},
    };
    for (const auto& [b, colour] : brackets)
        EXPECT_EQ(Cnv_Waku_Color(u8(b)), QString::fromLatin1(colour)) << b;
    // An empty cell becomes a full-width space so the HTML cell is not left empty; any other text
    // is kept as it is.
    EXPECT_EQ(Cnv_Blank_Htm(QString()), u8("　"));
    EXPECT_EQ(Cnv_Blank_Htm(u8("◎")), u8("◎"));
}

// One case of the past-cell formula chain. `what` labels the trace and `key` is the race key. The
// three flags set the class, class-index and local-index switches. `results` are the formula
// answers, `cell` is the expected text and `calls` the expected formula calls in order.
struct ChainCase {
    const char* what;
    const char* key;
    bool bbdCmp, chuIdx, chiIdx;
    std::vector<std::pair<const char*, const char*>> results;
    const char* cell;
    std::vector<FormulaCall> calls;
};

TEST_F(HtmCardTest, TheChainOfFormulasPerKindOfRace)
{
    const char* const horse = "2020100001";
    // All flat races share these fields. Their class, grade and sign values reappear as arguments
    // of the class-method and local formulas.
    const Fields race = {{"TrackCD", "11"}, {"Kyori", "1600"}, {"SyubetuCD", "13"}, {"JyokenCD5", "005"},
                         {"GradeCD", "E"},  {"KigoCD", "A00"}, {"Ryakusyo6", "テスト"}};
    const Fields ran = {{"Time", "1345"},   {"HaronTimeL3", "340"}, {"TimeDiff", "+002"},
                        {"Futan", "570"},   {"KakuteiJyuni", "03"}};
    storeRace("20240504", "05", "10", race); // 東京 turf
    storeRunner("20240504", "05", "10", horse, ran);
    storeRace("20240505", "05", "04", {{"TrackCD", "54"}, {"Kyori", "3000"}, {"SyubetuCD", "18"}}); // obstacle
    storeRunner("20240505", "05", "04", horse, ran);
    storeRace("20240506", "44", "11", race); // 大井
    storeRunner("20240506", "44", "11", horse, ran);
    storeRace("20240507", "G0", "08", race); // 香港
    storeRunner("20240507", "G0", "08", horse, ran);
    storeRace("20240508", "G0", "09", race);
    storeRunner("20240508", "G0", "09", horse, {{"Time", "0000"}});
    storeRace("20240509", "05", "11", race);
    storeRunner("20240509", "05", "11", horse, {{"IJyoCD", "2"}}); // excluded
    storeRace("20240510", "05", "11", race);
    Fields disqualified = ran;
    disqualified.push_back({"IJyoCD", "5"});
    storeRunner("20240510", "05", "11", horse, disqualified);
    storeRace("20240511", "05", "11", race);
    // Time is set but last-three-furlongs is "000" and there is no time difference or weight. The
    // class formula then gets blanks for those, and the pace formula is not called.
    storeRunner("20240511", "05", "11", horse, {{"Time", "1345"}, {"HaronTimeL3", "000"}, {"KakuteiJyuni", "03"}});

    // In the first case Get_Baba_Val answers " +3  -1 "; its first value, +3, is the last argument
    // of Calc_RwIdx_Std and its second, -1, that of Calc_LsIdx_Std. When Get_Baba_Val has no
    // answer, as in the last-but-one case, they get "**" and "" instead.
    const ChainCase cases[] = {
        {"JRA flat race, stored track values, standard-time formulas", "202405040510", false, false, false,
         {{"Get_Baba_Val", " +3  -1 "}, {"Calc_RwIdx_Std", "84"}, {"Calc_LsIdx_Std", "91"}},
         "東京芝16 03\r\n 88( 84/ 91)",
         {fcall("Get_Baba_Val", {"20240504", "05", "10", "芝1600"}),
          fcall("Calc_RwIdx_Std", {"05", "芝1600", "1345", "570", "005", "A00", "+3"}),
          fcall("Calc_LsIdx_Std", {"05", "芝1600", "1345", "340", "570", "+002", "005", "A00", "-1"})}},
        {"JRA flat race by the class method, track values from the race", "202405040510", true, true, false,
         {{"Calc_Baba_Race", "+03 -01 T"}, {"Calc_RwIdx_ClsDiff", "84"}, {"Calc_LsIdx_Pace", "80"}},
         "東京芝16 03\r\n 84( 84/ 80)",
         {fcall("Calc_Baba_Race", {"2024", "0504", "05", "10", "芝1600"}),
          fcall("Calc_RwIdx_ClsDiff",
                {"2024", "0504", "05", "10", "芝1600", "03", "+002", "570", "11", "13", "005", "E", "A00", "テスト"}),
          fcall("Calc_LsIdx_Pace", {"05", "芝1600", "1345", "340", "570", "+002", "84"})}},
        {"class method without a closing time: no pace formula", "202405110511", false, true, false,
         {{"Calc_RwIdx_ClsDiff", "84"}},
         "東京芝16 03\r\n 84( 84/ **)",
         {fcall("Get_Baba_Val", {"20240511", "05", "11", "芝1600"}),
          fcall("Calc_RwIdx_ClsDiff",
                {"2024", "0511", "05", "11", "芝1600", "03", "", "", "11", "13", "005", "E", "A00", "テスト"})}},
        {"JRA obstacle race, whatever the class switch", "202405050504", false, true, false,
         {{"Calc_RwIdx_Sho", "-150"}},
         "東京障30 03\r\n **(-150/ **)",
         {fcall("Get_Baba_Val", {"20240505", "05", "04", "障3000"}),
          fcall("Calc_RwIdx_Sho",
                {"2024", "0505", "05", "04", "1345", "障3000", "570", "18", "", "", "", ""})}},
        {"local race with the local switch: the local formula alone", "202405064411", false, false, true,
         {{"Calc_RwIdx_Chi", "77"}, {"Calc_RwIdx_Std", "99"}},
         "大井芝16 03\r\n 77( 77/ **)",
         {fcall("Get_Baba_Val", {"20240506", "44", "11", "芝1600"}),
          fcall("Calc_RwIdx_Chi",
                {"2024", "0506", "44", "11", "1345", "芝1600", "570", "13", "005", "E", "A00", "テスト"})}},
        {"local race without the switch, standard-time formula missing", "202405064411", true, false, false,
         {{"Calc_RwIdx_Chi", "77"}},
         "大井芝16 03\r\n 77( 77/ **)",
         {fcall("Get_Baba_Val", {"20240506", "44", "11", "芝1600"}),
          fcall("Calc_RwIdx_Std", {"44", "芝1600", "1345", "570", "005", "A00", "**"}),
          fcall("Calc_RwIdx_Chi",
                {"2024", "0506", "44", "11", "1345", "芝1600", "570", "13", "005", "E", "A00", "テスト"})}},
        {"overseas race with a time", "20240507G008", false, false, false,
         {{"Calc_RwIdx_Kai", "105"}},
         "香港芝16 03\r\n105(105/ **)",
         {fcall("Get_Baba_Val", {"20240507", "G0", "08", "芝1600"}),
          fcall("Calc_RwIdx_Kai", {"G0", "芝1600", "570", "03", "+002", "E", "005"})}},
        {"overseas race without a time: no formula", "20240508G009", false, false, false,
         {{"Calc_RwIdx_Kai", "105"}},
         "香港芝16   \r\n **( **/ **)",
         {fcall("Get_Baba_Val", {"20240508", "G0", "09", "芝1600"})}},
        {"excluded: no formula at all", "202405090511", false, false, false,
         {},
         "東京芝16 --\r\n 除( --/ --)",
         {}},
        {"disqualified: rated as any run", "202405100511", false, false, false,
         {{"Calc_RwIdx_Std", "84"}, {"Calc_LsIdx_Std", "80"}},
         "東京芝16 03\r\n 84( 84/ 80)",
         {fcall("Get_Baba_Val", {"20240510", "05", "11", "芝1600"}),
          fcall("Calc_RwIdx_Std", {"05", "芝1600", "1345", "570", "005", "A00", "**"}),
          fcall("Calc_LsIdx_Std", {"05", "芝1600", "1345", "340", "570", "+002", "005", "A00", ""})}},
        {"empty key", "  ", false, false, false, {}, "", {}},
    };
    // The switches are globals, so each case sets all three before the call.
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        gBbdCmp = c.bbdCmp;
        gCmpChuIdx = c.chuIdx;
        gCmpChiIdx = c.chiIdx;
        // Results and recorded calls are cleared so each case sees only its own answers and calls.
        formulas.results.clear();
        for (const auto& [name, value] : c.results)
            formulas.results[QString::fromLatin1(name)] = u8(value);
        formulas.calls.clear();
        EXPECT_EQ(Mk_KakoCell_Htm(QString::fromLatin1(c.key), QString::fromLatin1(horse), formulas), u8(c.cell));
        // The calls are compared as an ordered list, so a formula called in another order, or once
        // more, fails the case.
        EXPECT_EQ(formulas.calls, QList<FormulaCall>(c.calls.begin(), c.calls.end()));
    }
}

// Covers a newcomer race, where the summary replaces past races, along with HTML escaping and
// marks that Shift-JIS lacks.
TEST_F(HtmCardTest, NewcomerColumnRepeatedRaceNameAndEscaping)
{
    TestCard card(2);
    // Both labels hold <, > or &, to show they are escaped in the title and in the remarks.
    gShuLblRaceName = u8("メイクデビュー<東京>");
    gShuLblBiko = u8("メイクデビュー ２歳新馬 A&B");
    row(card, 1, {{0, "5"}, {1, "09"}, {2, "◎"}, {4, "A&B<C>"}, {5, "2022100001"}, {13, "<堀>"}});
    card.past.setCells(30, 1, u8("基:85 騎:Ａ\r\n父:Ｂ BM:--"));
    card.past.setCells(31, 1, QStringLiteral("202404280811")); // not read in a newcomer race
    // Row 2 has no frame, and its marks ✓ and 🐴 have no Shift-JIS form.
    row(card, 2, {{1, "10"}, {2, "✓"}, {3, "🐴"}, {5, "2022100002"}});

    // Builds the page's lines without writing a file; 19 per runner plus 37 give 75.
    const QStringList lines = Mk_ShutubaHtm(job());
    ASSERT_EQ(lines.size(), 19 * 2 + 37);
    EXPECT_EQ(lines[4], u8("<title>2024.05.26 東京11R メイクデビュー&lt;東京&gt;</title>"));
    EXPECT_EQ(lines[11], u8("<br>")); // the race name's first 10 bytes open the remarks
    EXPECT_EQ(lines[12], u8("メイクデビュー ２歳新馬 A&amp;B<br>"));
    EXPECT_EQ(lines[33 + 1], u8("<td nowrap align=\"center\" bgcolor=\"#FFFF00\">5</td>"));
    EXPECT_EQ(lines[33 + 5], u8("<td nowrap bgcolor=\"#E2EFCC\">A&amp;B&lt;C&gt;</td>"));
    EXPECT_EQ(lines[33 + 9], u8("<td nowrap bgcolor=\"#E2EFCC\">&lt;堀&gt;</td>"));
    // The summary in column 30 fills runner 1's first past cell, and the key in column 31 triggers
    // no formula call.
    EXPECT_EQ(lines[33 + 13], u8("<td nowrap bgcolor=\"#E2EFCC\">基:85 騎:Ａ<br>父:Ｂ BM:--</td>"));
    EXPECT_TRUE(formulas.calls.isEmpty());
    // A newcomer without a summary: the row keeps its two lines of height.
    EXPECT_EQ(lines[52 + 13], u8("<td nowrap bgcolor=\"#E2EFCC\">　<BR>　</td>"));
    EXPECT_EQ(lines[52 + 14], u8("<td nowrap bgcolor=\"#E2EFCC\">　</td>"));
    // Marks the Shift-JIS page lacks are written as their references, their cells naming the faces
    // that hold them; a mark the page holds keeps the plain cell.
    const QString faces = u8(" style=\"font-family:'ＭＳ ゴシック',IPAGothic,Symbola\"");
    // ✓ is U+2713, written as decimal 10003; 🐴 is U+1F434, written as 65536+62516 = 128052.
    EXPECT_EQ(lines[52 + 3], u8("<td nowrap align=\"center\" bgcolor=\"#E2EFCC\"") + faces + u8(">&#10003;</td>"));
    EXPECT_EQ(lines[52 + 4], u8("<td nowrap align=\"center\" bgcolor=\"#E2EFCC\"") + faces + u8(">&#128052;</td>"));
    EXPECT_EQ(lines[33 + 3], u8("<td nowrap align=\"center\" bgcolor=\"#E2EFCC\">◎</td>"));
}

// Checks two things: zero runners write no file, and a write that fails leaves the earlier file as
// it was.
TEST_F(HtmCardTest, NoFileWithoutRunnersAndTheOldFileKeptOnAFailedWrite)
{
    TempDir dir;
    const QString path = dir.file("card.html");
    {
        // A card with no runners; the call must create no file at all.
        TestCard empty(0);
        Out_ShutubaHtm(job(), path);
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    // Thirty runners at 19 lines each, 570 lines in all, give a page above the 4096-byte limit set
    // below.
    TestCard card(30);
    for (int r = 1; r <= 30; ++r)
        row(card, r, {{1, "01"}, {4, "ドウデュース"}});
    bool raised = false;
    {
        // The limit holds only inside this scope. The write must then fail with ExportError.
        FileSizeLimit limit(4096);
        try {
            Out_ShutubaHtm(job(), path);
        } catch (const ExportError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    // The old contents survive and no partial or temporary file is left in the folder.
    EXPECT_EQ(fileBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.html")});
}

} // namespace
