/*
 * Checks the label functions that turn syubetu and jyoken codes, a grade letter, a race name and a
 * date into class and grade texts. It also checks the race-symbol and class-category texts. Dates
 * from 20190601 on give win-count class labels, while earlier or empty dates give the older amount
 * labels. For that reason, many rows run the same codes on both sides of that day.
 */
#include "store/class_labels.h"
#include "store/text_helpers.h"

#include <gtest/gtest.h>

namespace {

// These are the day before the switch and the first day of it, the two dates most cases compare.
const QString kBefore = QStringLiteral("20190531");
const QString kOn = QStringLiteral("20190601");

struct LabelCase {
    QString syubetu, jyoken, date, want;
};

using LabelFn = QString (*)(const QString&, const QString&, const QString&);

// Fixes the grade to "A" so the four-argument padded form fits LabelFn and can share the member
// table.
QString padded(const QString& s, const QString& j, const QString& d)
{
    return Cnv_Class_Padded(s, j, QStringLiteral("A"), d);
}

TEST(ClassLabels, FamilyMembers)
{
    // In the Long rows, jyoken 005 turns from its amount to the first win-count class on the
    // switch day, and 011 and 016 both give the third class. After the switch, 017, 000 and a
    // non-number give no class part. An unknown syubetu leaves only the separating space.
    const struct {
        const char* name;
        LabelFn fn;
        QList<LabelCase> cases;
    } members[] = {
        {"Long", Cnv_Class_Long,
         {{"13", "005", kBefore, "サラ系３歳以上 500万以下"},
          {"13", "005", kOn, "サラ系３歳以上 １勝クラス"},
          {"13", "017", "20240101", "サラ系３歳以上 "},
          {"13", "010", kOn, "サラ系３歳以上 ２勝クラス"},
          {"13", "011", kOn, "サラ系３歳以上 ３勝クラス"},
          {"13", "016", kOn, "サラ系３歳以上 ３勝クラス"},
          {"13", "000", kOn, "サラ系３歳以上 "},
          {"24", "016", "", "アラブ系４歳以上 1600万以下"},
          {"11", "701", kOn, "サラ系２歳 新馬"},
          {"12", "702", kOn, "サラ系３歳 未出走"},
          {"18", "703", kOn, "サラ障害３歳以上 未勝利"},
          {"19", "999", kOn, "サラ障害４歳以上 OPEN"},
          {"99", "999", kOn, " OPEN"},
          {"14", "abc", kOn, "サラ系４歳以上 "},
          {"14", "abc", kBefore, "サラ系４歳以上 000万以下"}}},
        {"Short", Cnv_Class_Short,
         {{"19", "999", kBefore, "障害OPEN"},
          {"19", "999", kOn, "障害OPEN"},
          {"21", "703", kOn, "未勝利"},
          {"13", "016", kBefore, "３上1600万"},
          {"14", "005", kOn, "４上1勝ｸﾗｽ"},
          {"11", "701", kOn, "２歳新馬"}}},
        {"Mid", Cnv_Class_Mid,
         {{"13", "010", kOn, "３歳上２勝クラス"},
          {"12", "005", "", "３歳500万"},
          {"14", "999", kOn, "４歳上OPEN"}}},
        {"Manka", Cnv_Class_Manka,
         {{"14", "016", kBefore, "４歳上1600万下"},
          {"13", "012", kOn, "３歳上３勝クラス"}}},
        {"Padded", padded,
         {{"99", "701", kOn, "      新馬"},
          {"11", "999", kOn, "２歳  OPEN"},
          {"13", "005", kBefore, "３歳上500万下"},
          {"18", "000", kOn, "障害  "}}},
        {"Kyu", Cnv_Class_Kyu,
         {{"12", "999", kOn, "３歳ＯＰ"},
          {"13", "005", kOn, "３上１勝級"},
          {"13", "005", "2019-06-01", "３上500万"},
          {"14", "010", kOn, "４上２勝級"}}},
    };
    // The Kyu row dated "2019-06-01" still gets the older label, unlike the same day written as
    // 20190601.
    for (const auto& m : members)
        for (const auto& c : m.cases)
            EXPECT_EQ(m.fn(c.syubetu, c.jyoken, c.date), c.want)
                << m.name << '(' << c.syubetu.toStdString() << ',' << c.jyoken.toStdString() << ','
                << c.date.toStdString() << ')';
}

TEST(ClassLabels, PaddedAgePartIsSixBytes)
{
    for (const char* s : {"11", "12", "13", "14", "18", "19", "21", "00", ""}) {
        // In Shift_JIS each listed age part, even for an unknown or empty syubetu, is six bytes.
        // For example, "２歳" is two double-byte characters, and two spaces follow, so OPEN starts
        // at byte 6.
        const QByteArray label = Cnv_Uni_SJIS(Cnv_Class_Padded(s, "999", "A", kOn));
        EXPECT_EQ(label.mid(6), "OPEN") << s;
    }
}

TEST(ClassLabels, GradeOfOpenRaceOrClassOfClassRace)
{
    // Open races (jyoken 999) show the grade: A to D and L map one to one, while E and F both give
    // OP. Syubetu 18 and 19 take the J- forms instead, with A and L falling to J-OP. Other jyoken
    // give the class, with 006 already counting as the second win class, or nothing for 017, 703
    // and 000.
    const struct {
        QString syubetu, jyoken, grade, date, want;
    } cases[] = {
        {"13", "999", "A", kOn, "G1"},   {"13", "999", "B", kOn, "G2"},   {"13", "999", "C", kOn, "G3"},
        {"13", "999", "D", kOn, "重"},   {"13", "999", "L", kOn, "L"},    {"13", "999", "E", kOn, "OP"},
        {"13", "999", "F", kOn, "OP"},   {"18", "999", "F", kOn, "J-G1"}, {"19", "999", "G", kOn, "J-G2"},
        {"18", "999", "H", kOn, "J-G3"}, {"18", "999", "D", kOn, "J-重"}, {"18", "999", "L", kOn, "J-OP"},
        {"18", "999", "A", kOn, "J-OP"}, {"13", "005", "", kOn, "1勝"},   {"13", "006", "", kOn, "2勝"},
        {"13", "016", "", kOn, "3勝"},   {"13", "017", "", kOn, ""},      {"13", "005", "", kBefore, "500"},
        {"13", "016", "", "", "1600"},   {"13", "703", "", kOn, ""},      {"13", "000", "", kOn, ""},
        {"18", "005", "", kOn, "1勝"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_Class_Grade(c.syubetu, c.jyoken, c.grade, c.date), c.want)
            << c.syubetu.toStdString() << ',' << c.jyoken.toStdString() << ',' << c.grade.toStdString();
}

TEST(ClassLabels, GradeNames)
{
    // Jyoken 999 maps every listed grade letter, 000 maps only A and E, and other jyoken map none.
    // A grade-A race whose name contains one of the listed short forms gives Jpn1 whatever its
    // jyoken, even with a prefix or trailing spaces. A shorter fragment such as ＣＳ南部杯 or ＪＢＣ alone
    // does not.
    const struct {
        QString jyoken, grade, name, want;
    } cases[] = {
        {"999", "A", "有馬記念", "Ｇ１"},
        {"999", "B", "", "Ｇ２"},
        {"999", "C", "", "Ｇ３"},
        {"999", "D", "", "重賞"},
        {"999", "E", "", "OPEN"},
        {"999", "F", "", "J・G1"},
        {"999", "G", "", "J・G2"},
        {"999", "H", "", "J・G3"},
        {"999", "L", "", "L"},
        {"999", "K", "", ""},
        {"000", "A", "", "Ｇ１"},
        {"000", "E", "", "OPEN"},
        {"000", "F", "", ""},
        {"000", "L", "", ""},
        {"005", "B", "", ""},
        // The domestic first grade, by the race's short or full name.
        {"999", "A", "ＪＢＣスプリ", "Jpn1"},
        {"999", "B", "ＪＢＣスプリ", "Ｇ２"},
        {"005", "A", "ＪＢＣクラシ", "Jpn1"},
        {"000", "A", "ＪＢＣレディ", "Jpn1"},
        {"999", "A", "ＭＣＳ南部杯", "Jpn1"},
        {"999", "A", "マイルＣＳ南部杯    ", "Jpn1"},
        {"999", "A", "ＪＢＣスプリント", "Jpn1"},
        {"999", "A", "ＪＢＣレディスクラシ", "Jpn1"},
        {"999", "A", "第5回ＪＢＣクラシ", "Jpn1"},
        {"999", "A", "ＣＳ南部杯", "Ｇ１"},
        {"999", "A", "ＪＢＣ", "Ｇ１"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_GradeCD_Name(c.jyoken, c.grade, c.name), c.want)
            << c.jyoken.toStdString() << ',' << c.grade.toStdString() << ',' << c.name.toStdString();
}

TEST(ClassLabels, ShortGrades)
{
    const struct {
        // Unlike Cnv_Class_Grade, syubetu 18 here leaves A and L empty, and a flat F gives
        // nothing. The Jpn1 name rule still overrides jyoken 000 and 005.
        QString syubetu, jyoken, grade, name, date, want;
    } cases[] = {
        {"18", "999", "D", "", kOn, "重"},   {"18", "999", "E", "", kOn, "OP"},
        {"19", "999", "F", "", kOn, "JG1"},  {"18", "999", "G", "", kOn, "JG2"},
        {"18", "999", "H", "", kOn, "JG3"},  {"18", "999", "A", "", kOn, ""},
        {"18", "999", "L", "", kOn, ""},     {"18", "005", "", "", kOn, ""},
        {"13", "999", "A", "", kOn, "G1"},   {"13", "999", "B", "", kOn, "G2"},
        {"13", "999", "C", "", kOn, "G3"},   {"13", "999", "D", "", kOn, "重"},
        {"13", "999", "E", "", kOn, "OP"},   {"13", "999", "L", "", kOn, "L"},
        {"13", "999", "F", "", kOn, ""},     {"13", "701", "", "", kOn, ""},
        {"13", "702", "", "", kBefore, ""},  {"13", "703", "", "", kOn, ""},
        {"13", "000", "", "", kOn, ""},      {"13", "005", "", "", kOn, "1勝"},
        {"13", "010", "", "", kOn, "2勝"},   {"13", "011", "", "", kOn, "3勝"},
        {"13", "020", "", "", kOn, ""},      {"13", "010", "", "", kBefore, "1000"},
        {"13", "000", "A", "ＭＣＳ南部杯", kOn, "Jpn1"},
        {"18", "005", "A", "ＪＢＣクラシック", kOn, "Jpn1"},
        {"13", "999", "B", "ＪＢＣクラシ", kOn, "G2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_GradeCD_Short(c.syubetu, c.jyoken, c.grade, c.name, c.date), c.want)
            << c.syubetu.toStdString() << ',' << c.jyoken.toStdString() << ',' << c.grade.toStdString();
}

TEST(ClassLabels, RaceSymbols)
{
    const struct {
        // The first character and the last two digits add markers independently. "a01" still gets
        // the 01 marker even though a lower-case letter adds none. A lone "A" gives only its
        // letter's marker, and "O05" gives nothing.
        QString kigo, want;
    } cases[] = {
        {"A01", "(混)(指)"}, {"N00", "(国際)"},     {"000", ""},           {"B02", "(父)(若手)"},
        {"C03", "(市)[指]"}, {"D04", "(抽)(特)"},   {"G00", "(抽)"},       {"H00", "(抽)"},
        {"E00", "[抽]"},     {"I00", "[抽]"},       {"J00", "[抽]"},       {"F13", "(市)(抽)[指]"},
        {"K00", "(市)(抽)"}, {"L00", "(市)(抽)"},   {"M24", "(九州)(特)"}, {"a01", "(指)"},
        {"A", "(混)"},       {"", ""},              {" 01", "(指)"},       {"O05", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_KigoCD_Name(c.kigo), c.want) << c.kigo.toStdString();
}

TEST(ClassLabels, ClassCategory)
{
    // The age part comes from syubetu, with none for 21 or 99; the rest comes from jyoken and
    // grade with no date involved, so 005 stays 500. The age text "古馬" is four Shift_JIS bytes,
    // which is why the class number begins at byte 5.
    const struct {
        QString syubetu, jyoken, grade, want;
    } cases[] = {
        {"14", "010", "B", "古馬1000"},      {"12", "000", "C", "３歳Jpn3"},
        {"13", "005", "", "古馬500"},        {"13", "016", "", "古馬1600"},
        {"11", "701", "", "２歳新馬"},       {"12", "702", "", "３歳未出走"},
        {"12", "703", "", "３歳未勝利"},     {"18", "999", "L", "障害リステッド"},
        {"19", "999", "A", "障害Ｇ１"},      {"13", "999", "B", "古馬Ｇ２"},
        {"13", "999", "C", "古馬Ｇ３"},      {"13", "999", "D", "古馬重賞"},
        {"13", "999", "E", "古馬OPEN"},      {"13", "999", "F", "古馬"},
        {"12", "000", "A", "３歳Jpn1"},      {"12", "000", "B", "３歳Jpn2"},
        {"12", "000", "D", "３歳地方重"},    {"12", "000", "E", "３歳地方OP"},
        {"12", "000", "F", "３歳"},          {"99", "999", "A", "Ｇ１"},
        {"21", "005", "", "500"},
    };
    for (const auto& c : cases) {
        const QString cat = Cnv_Class_Category(c.syubetu, c.jyoken, c.grade);
        EXPECT_EQ(cat, c.want) << c.syubetu.toStdString() << ',' << c.jyoken.toStdString() << ','
                               << c.grade.toStdString();
    }
    // The rating engine reads the class number from byte 5 on.
    EXPECT_EQ(Cnv_Uni_SJIS(Cnv_Class_Category("14", "010", "")).mid(4), "1000");
}

} // namespace
