// The past-race block of the race card PDF: its five lines from the stored race and runner lines,
// the race text of every class rule, and which formula rates which run.
#include "export/pdf_kako.h"
#include "export/sjis_cut.h"
#include "export_store.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

// Horse id under which every test stores its runner line and which each test passes to
// Mk_Kako_Pdf; the stored race and runner lines are told apart by date, course code and race
// number.
const char* const kHorse = "2020100001";

// Test bodies use storeRace, storeRunner and formulas without qualification; gtest builds a new
// fixture for each TEST_F, so each test starts with a fresh fixture.
class PdfKakoTest : public ExportStoreTest {};

// One past run: the key (date, jyo, raceNum), the stored race and runner fields, the gBbdCmp
// setting, the canned formula results, and the five lines and formula calls the block must
// produce.
struct KakoCase {
    const char* what;
    const char* date;
    const char* jyo;
    const char* raceNum;
    Fields race;
    Fields runner;
    bool bbdCmp;
    // Formula name to the value the fake formulas object returns for it, e.g. Calc_RwIdx_Std gives
    // 95 and Calc_LsIdx_Std gives 99, which the fourth line shows as " 97( 95/ 99)".
    std::vector<std::pair<const char*, const char*>> results;
    // Value handed to formulas.pace; the fifth line shows 358 as 35.8 and 402 as 40.2, but only in
    // cases whose calls include Calc_PaceTime_Flat.
    int pace;
    // Expected lines of fixed CP932 byte widths 22, 25, 22, 17 and 22, e.g. "10.06東京 11頭 3番 2人" is
    // 5+4+3+2+2+2+2+2 = 22 bytes.
    const char* lines[5];
    // Calls in the exact order the block makes them; an empty list means the run needs no formula,
    // as for the scratched run.
    std::vector<FormulaCall> calls;
};

TEST_F(PdfKakoTest, BlocksAndTheFormulasThatRateThem)
{
    const KakoCase cases[] = {
        {"JRA flat race: standard-time formulas even with the class method switched on",
         "20241006", "05", "11",
         {{"SyussoTosu", "11"}, {"GradeCD", "B"}, {"Ryakusyo3", "毎日王"}, {"Ryakusyo6", "毎日王冠"},
          {"JyokenCD5", "999"}, {"SyubetuCD", "13"}, {"TrackCD", "11"}, {"Kyori", "1800"}, {"SibaBabaCD", "1"},
          {"DirtBabaCD", "2"}, {"KigoCD", "N01"}},
         {{"Umaban", "03"}, {"Ninki", "02"}, {"Futan", "570"}, {"KisyuRyakusyo", "ルメール"}, {"Time", "1453"},
          {"TimeDiff", "-002"}, {"KakuteiJyuni", "01"}, {"Jyuni2c", "05"}, {"Jyuni3c", "04"}, {"Jyuni4c", "03"},
          {"HaronTimeL3", "332"}, {"BaTaijyu", "486"}},
         false,
         {{"Get_Baba_Val", "-05 +02 "}, {"Calc_RwIdx_Std", "95"}, {"Calc_LsIdx_Std", "99"}},
         358,
         {"10.06東京 11頭 3番 2人", "毎日王(Ｇ２)   57  ルメー", "芝1800 良 1.45.3 -0.2 ", " 97( 95/ 99)  1着",
          "⑤-④-③ 35.8 33.2 486"},
         {fcall("Get_Baba_Val", {"20241006", "05", "11", "芝1800"}),
          fcall("Calc_RwIdx_Std", {"05", "芝1800", "1453", "570", "999", "N01", "-05"}),
          fcall("Calc_LsIdx_Std", {"05", "芝1800", "1453", "332", "570", "-002", "999", "N01", "+02"}),
          fcall("Calc_PaceTime_Flat", {"1453", "芝1800", "332", "6"})}},
        {"JRA obstacle race with track values from the race itself; no closing time, no corner 2",
         "20231223", "06", "11",
         {{"SyussoTosu", "14"}, {"GradeCD", "F"}, {"Ryakusyo3", "中山大"}, {"Ryakusyo6", "中山大障害"},
          {"JyokenCD5", "999"}, {"SyubetuCD", "18"}, {"TrackCD", "54"}, {"Kyori", "4100"}, {"SibaBabaCD", "2"},
          {"DirtBabaCD", "1"}, {"KigoCD", "000"}},
         {{"Umaban", "07"}, {"Ninki", "00"}, {"Futan", "630"}, {"KisyuRyakusyo", "石神深"}, {"Time", "4495"},
          {"TimeDiff", "+003"}, {"KakuteiJyuni", "02"}, {"Jyuni2c", "00"}, {"Jyuni3c", "03"}, {"Jyuni4c", "02"},
          {"HaronTimeL3", "000"}, {"BaTaijyu", "000"}},
         true,
         {{"Calc_Baba_Race", "+03 +01 T"}, {"Calc_RwIdx_Sho", "88"}},
         358,
         {"12.23中山 14頭 7番 *人", "中山大(J-G1)   63  石神深", "障4100 稍 4.49.5 +0.3 ", " 88( 88/ **)  2着",
          "③-③-② **.* **.* ***"},
         {fcall("Calc_Baba_Race", {"2023", "1223", "06", "11", "障4100"}),
          fcall("Calc_RwIdx_Sho",
                {"2023", "1223", "06", "11", "4495", "障4100", "630", "18", "999", "F", "000", "中山大障害"})}},
        {"scratched from 東京大賞典: no time, no index, no formula; weight 57.5; going of the dirt",
         "20231229", "44", "10",
         {{"SyussoTosu", "16"}, {"GradeCD", "A"}, {"Ryakusyo6", "東京大賞典"}, {"JyokenCD5", "000"},
          {"SyubetuCD", "13"}, {"TrackCD", "24"}, {"Kyori", "2000"}, {"SibaBabaCD", "0"}, {"DirtBabaCD", "3"},
          {"KigoCD", "000"}},
         {{"Umaban", "05"}, {"Ninki", "03"}, {"Futan", "575"}, {"KisyuRyakusyo", "森泰斗"}, {"Time", "0000"},
          {"TimeDiff", "0000"}, {"IJyoCD", "1"}, {"KakuteiJyuni", "00"}, {"HaronTimeL3", "000"},
          {"BaTaijyu", "512"}},
         false,
         {},
         358,
         {"12.29大井 16頭 5番 3人", "３歳上Ｇ１     575 森泰斗", "ダ2000 重             ", " **( **/ **) 取消",
          "**-**-** **.* **.* 512"},
         {}},
        {"local race: track values stored even with gBbdCmp, standard-time formula, then the local one",
         "20231103", "44", "11",
         {{"SyussoTosu", "12"}, {"GradeCD", "A"}, {"Ryakusyo6", "ＪＢＣクラシ"}, {"JyokenCD5", "000"},
          {"SyubetuCD", "13"}, {"TrackCD", "24"}, {"Kyori", "2000"}, {"SibaBabaCD", "0"}, {"DirtBabaCD", "1"},
          {"KigoCD", "A00"}},
         {{"Umaban", "12"}, {"Ninki", "01"}, {"Futan", "570"}, {"KisyuRyakusyo", "川田"}, {"Time", "2043"},
          {"TimeDiff", "-005"}, {"KakuteiJyuni", "01"}, {"Jyuni2c", "02"}, {"Jyuni3c", "02"}, {"Jyuni4c", "01"},
          {"HaronTimeL3", "371"}, {"BaTaijyu", "470"}},
         true,
         {{"Get_Baba_Val", "+10 ****"}, {"Calc_RwIdx_Chi", "72"}},
         402,
         {"11.03大井 12頭12番 1人", "３歳上Jpn1     57  川田  ", "ダ2000 良 2.04.3 -0.5 ", " 72( 72/ **)  1着",
          "②-②-① 40.2 37.1 470"},
         {fcall("Get_Baba_Val", {"20231103", "44", "11", "ダ2000"}),
          fcall("Calc_RwIdx_Std", {"44", "ダ2000", "2043", "570", "000", "A00", "+10"}),
          fcall("Calc_RwIdx_Chi",
                {"2023", "1103", "44", "11", "2043", "ダ2000", "570", "13", "000", "A", "A00", "ＪＢＣクラシ"}),
          fcall("Calc_PaceTime_Flat", {"2043", "ダ2000", "371", "6"})}},
        {"overseas race: the overseas formula; a margin without sign",
         "20231210", "G0", "08",
         {{"SyussoTosu", "14"}, {"GradeCD", "A"}, {"Ryakusyo6", "香港カップ"}, {"JyokenCD5", "999"},
          {"SyubetuCD", "13"}, {"TrackCD", "11"}, {"Kyori", "2000"}, {"SibaBabaCD", "1"}, {"KigoCD", "000"}},
         {{"Umaban", "02"}, {"Ninki", "01"}, {"Futan", "570"}, {"KisyuRyakusyo", "ルメール"}, {"Time", "2007"},
          {"TimeDiff", "0000"}, {"KakuteiJyuni", "01"}, {"HaronTimeL3", "000"}, {"BaTaijyu", "000"}},
         false,
         {{"Calc_RwIdx_Kai", "101"}},
         358,
         {"12.10香港 14頭 2番 1人", "３歳上Ｇ１     57  ルメー", "芝2000 良 2.00.7 00.0 ", "101(101/ **)  1着",
          "**-**-** **.* **.* ***"},
         {fcall("Get_Baba_Val", {"20231210", "G0", "08", "芝2000"}),
          fcall("Calc_RwIdx_Kai", {"G0", "芝2000", "570", "01", "0000", "A", "999"})}},
    };
    // Each case is stored under its own date, course and race, so cases do not overwrite each
    // other's lines.
    for (const KakoCase& c : cases) {
        // Names the failing case in gtest output, since all cases share one test.
        SCOPED_TRACE(c.what);
        storeRace(c.date, c.jyo, c.raceNum, c.race);
        storeRunner(c.date, c.jyo, c.raceNum, kHorse, c.runner);
        // gBbdCmp changes its value from case to case while gCmpChuIdx is set to true in every
        // case.
        gBbdCmp = c.bbdCmp;
        gCmpChuIdx = true;
        // Cleared so a result from the previous case cannot answer a formula this case does not
        // list.
        formulas.results.clear();
        for (const auto& [name, value] : c.results)
            formulas.results[QString::fromLatin1(name)] = u8(value);
        formulas.pace = c.pace;
        // Cleared so the comparison below sees only the calls made for this case.
        formulas.calls.clear();

        // Mk_Kako_Pdf takes year and month-day separately: "20241006" becomes "2024" and "1006";
        // note the race number comes before the course code in its arguments.
        const QByteArray d(c.date);
        const QString block = Mk_Kako_Pdf(QString::fromLatin1(d.left(4)), QString::fromLatin1(d.mid(4)),
                                          QString::fromLatin1(kHorse), QString::fromLatin1(c.raceNum),
                                          QString::fromLatin1(c.jyo), formulas);
        // The comparison is on CP932 bytes, because each line's width is fixed in bytes, not
        // characters; full-width text such as ⑤ or 頭 takes two bytes.
        QByteArray expected;
        for (const char* line : c.lines)
            expected += cp932::encode(u8(line));
        // Guards the case data itself: 22+25+22+17+22 = 108, so a mistyped expected line fails
        // here rather than as a confusing block mismatch.
        ASSERT_EQ(expected.size(), 108);
        // Prints the produced block on failure so the differing line can be read.
        EXPECT_EQ(cp932::encode(block), expected) << block.toStdString();
        // Compares name, arguments and order of every formula call.
        EXPECT_EQ(formulas.calls, QList<FormulaCall>(c.calls.begin(), c.calls.end()));
    }
}

// Nothing is stored for this date, course and race, so the block is built from empty fields.
TEST_F(PdfKakoTest, AMissingRaceOrRunnerLineGivesEmptyFields)
{
    const QString block = Mk_Kako_Pdf(QStringLiteral("2024"), QStringLiteral("0101"), QString::fromLatin1(kHorse),
                                      QStringLiteral("01"), QStringLiteral("05"), formulas);
    // Month-day "0101" shows as " 1.01", counts as 0, an empty race text as 25 spaces, and the
    // finish as " 0着"; every character here is one byte, so QString comparison suffices.
    const QString expected = QStringLiteral(" 1.01東京  0頭 0番 *人") + QString(25, u' ')
                             + QStringLiteral("??     **             ") + QStringLiteral(" **( **/ **)  0着")
                             + QStringLiteral("**-**-** **.* **.* ***");
    EXPECT_EQ(block, expected);
}

TEST_F(PdfKakoTest, AnEarlyPaceTheFormulaCannotGiveShowsStars)
{
    // A course too short for the early-pace formula gives -150, which is no time to show.
    storeRace("20240504", "44", "01", {{"TrackCD", "24"}, {"Kyori", "0600"}});
    // Only these fields are stored, so corners and weight show as stars while the closing time 372
    // still shows as 37.2.
    storeRunner("20240504", "44", "01", kHorse, {{"Time", "0372"}, {"HaronTimeL3", "372"}});
    // The fake returns -150 as the early pace, the value the comment above says is not shown.
    formulas.pace = -150;
    const QString block = Mk_Kako_Pdf(QStringLiteral("2024"), QStringLiteral("0504"), QString::fromLatin1(kHorse),
                                      QStringLiteral("01"), QStringLiteral("44"), formulas);
    // Checks only the fifth line, which follows 22+25+22+17 = 86 bytes of the block.
    EXPECT_EQ(sjisMidText(block, 87, 22), u8("**-**-** **.* 37.2 ***"));
}

// A stored race line (the record without its type and line end) with the class fields of a case.
QByteArray raceLine(const char* joken, const char* grade, const char* ryakusyo3, const char* ryakusyo6,
                    const char* syubetu)
{
    // Builds a full record with the race layout so the class fields sit at their layout offsets.
    RecordBuilder b(RA_Layout());
    b.set("JyokenCD5", joken).set("GradeCD", grade).set("Ryakusyo3", u8(ryakusyo3)).set("Ryakusyo6", u8(ryakusyo6))
        .set("SyubetuCD", syubetu);
    // Drops two bytes at each end: a record of n bytes yields n-4 bytes starting at offset 2.
    return b.bytes().mid(2, b.bytes().size() - 4);
}

// Cases show that the date selects the class name (joken 005 is "500万" on 20190526 but "１勝" on
// 20190602), that a short name replaces the age text, and that course 44 with grade A reads Ｇ１ or
// Jpn1 by race name.
TEST(PdfKakoRaceText, ClassesGradesAndShortNames)
{
    const struct {
        const char* joken;
        const char* grade;
        const char* ryakusyo3;
        const char* ryakusyo6;
        const char* syubetu;
        const char* date;
        const char* jyo;
        const char* text;
    } cases[] = {
        {"005", "", "", "", "13", "20190526", "05", "３歳上500万"},
        {"005", "", "春日特", "", "13", "20190526", "05", "春日特(500)"},
        {"005", "", "", "", "13", "20190602", "05", "３歳上１勝"},
        {"010", "", "", "", "14", "20190602", "05", "４歳上２勝"},
        {"016", "", "", "", "12", "20240602", "05", "３歳３勝"},
        {"017", "", "", "", "11", "20240602", "05", "２歳----"},
        {"701", "", "", "", "11", "20240602", "05", "２歳新馬"},
        {"702", "", "", "", "11", "20240602", "05", "２歳未出走"},
        {"703", "", "", "", "12", "20240602", "05", "３歳未勝利"},
        {"999", "", "", "", "13", "20240602", "05", "３歳上ＯＰ"},
        {"999", "L", "", "", "13", "20240602", "05", "３歳上Ｌ"},
        {"999", "C", "京都大", "", "13", "20240602", "08", "京都大(Ｇ３)"},
        {"999", "G", "", "", "19", "20240602", "08", "障害J-G2"},
        {"999", "A", "", "ＪＢＣクラシ", "13", "20231103", "08", "３歳上Jpn1"},
        {"000", "A", "", "", "13", "20240602", "05", "３歳上****"},
        {"000", "A", "", "東京大賞典", "13", "20231229", "44", "３歳上Ｇ１"},
        {"000", "A", "", "帝王賞", "14", "20240626", "44", "４歳上Jpn1"},
        {"000", "B", "", "", "13", "20240626", "44", "３歳上Jpn2"},
        {"000", "C", "", "", "13", "20240626", "44", "３歳上Jpn3"},
        {"000", "D", "", "", "13", "20240626", "44", "３歳上重賞"},
        {"000", "E", "", "", "13", "20240626", "44", "３歳上****"},
    };
    // Printing joken, grade and date on failure identifies the row, since several rows differ only
    // in these.
    for (const auto& c : cases) {
        EXPECT_EQ(pdfRaceText(raceLine(c.joken, c.grade, c.ryakusyo3, c.ryakusyo6, c.syubetu),
                              QString::fromLatin1(c.date), QString::fromLatin1(c.jyo)),
                  u8(c.text))
            << c.joken << ' ' << c.grade << ' ' << c.date;
    }
    // An empty race line gives an empty text, not an age or class fallback.
    EXPECT_TRUE(pdfRaceText(QByteArray(), QStringLiteral("20240602"), QStringLiteral("05")).isEmpty());
}

} // namespace
