/*
 * Turns a race's SyubetuCD, JyokenCD, GradeCD, race name and date into display labels for its
 * class, grade, conditions and rating category. The six Cnv_Class_* label styles all go through
 * classLabel and differ only in the ClassLabel row they pass: its age table, filler for an unknown
 * age, joiner, open-race text, win-class names and prize suffix. The grade and category functions
 * choose among small CodeText tables, which codetable::lookup reads by first exact match, and
 * share classShort and isJpn1. No state is kept between calls.
 */
#include "store/class_labels.h"

#include "platform/numfmt.h"
#include "store/code_table_util.h"

using codetable::CodeText;
using codetable::lookup;

namespace {

int codeNumber(const QString& s)
{
    // Class codes and dates both go through here, so a date reaches namedByWins as the number
    // yyyymmdd.
    return numfmt::strToIntDef(s, 0);
}

bool namedByWins(const QString& date)
{
    // A yyyymmdd date read as a number grows with the calendar, so one comparison is enough:
    // "20190531" gives false and "20190601" gives true. A date read as 0 falls before the
    // threshold and keeps the prize-based labels.
    return codeNumber(date) >= 20190601;
}

// 1 to 3 for the win classes of class number n, 0 for none.
int winClass(int n)
{
    // The ranges are inclusive and meet without gaps from 1 to 16. For example, 5 gives 1, 10
    // gives 2 and 16 gives 3, while 0, negatives and anything above 16 give 0.
    if (n >= 1 && n <= 5)
        return 1;
    if (n >= 6 && n <= 10)
        return 2;
    if (n >= 11 && n <= 16)
        return 3;
    return 0;
}

bool isJump(const QString& syubetuCD)
{
    // The text is compared exactly, so only these two codes pick the jump tables and "9" or " 18"
    // does not.
    return syubetuCD == u"18" || syubetuCD == u"19";
}

// One member of the class label family.
struct ClassLabel {
    // This table is keyed by SyubetuCD and gives the age part.
    std::span<const CodeText> ages;
    // This is used when SyubetuCD matches no row of ages. Only kPadded fills it, with six spaces,
    // which is six bytes in Shift-JIS like each of its age texts.
    const char16_t* otherAge;
    // This goes between the age part and the class part, and only kLong uses a space.
    const char16_t* joiner;
    // This is the class text for JyokenCD "999".
    const char16_t* open;
    // This is indexed by winClass minus one.
    const char16_t* wins[3];
    // This is appended to the class number for dates before 20190601: code "005" gives "5"
    // followed by this suffix.
    const char16_t* prizeSuffix;
};

// Only this age table has codes 21 to 24; in the other tables those codes give otherAge.
constexpr CodeText kAgeLong[] = {
    {u"11", u"サラ系２歳"}, {u"12", u"サラ系３歳"}, {u"13", u"サラ系３歳以上"}, {u"14", u"サラ系４歳以上"},
    {u"18", u"サラ障害３歳以上"}, {u"19", u"サラ障害４歳以上"}, {u"21", u"アラブ系２歳"}, {u"22", u"アラブ系３歳"},
    {u"23", u"アラブ系３歳以上"}, {u"24", u"アラブ系４歳以上"},
};
constexpr CodeText kAgeShort[] = {
    {u"18", u"障害"}, {u"19", u"障害"}, {u"11", u"２歳"}, {u"12", u"３歳"}, {u"13", u"３上"}, {u"14", u"４上"},
};
constexpr CodeText kAgeMid[] = {
    {u"18", u"障害"}, {u"19", u"障害"}, {u"11", u"２歳"}, {u"12", u"３歳"}, {u"13", u"３歳上"}, {u"14", u"４歳上"},
};
// Each text is six Shift-JIS bytes: two full-width characters and two spaces, or three full-width
// characters.
constexpr CodeText kAgePadded[] = {
    {u"18", u"障害  "}, {u"19", u"障害  "}, {u"11", u"２歳  "}, {u"12", u"３歳  "},
    {u"13", u"３歳上"}, {u"14", u"４歳上"},
};

// Each Cnv_Class_* function passes one of these rows, so a new label style needs only a new row.
constexpr ClassLabel kLong{kAgeLong, u"", u" ", u"OPEN",
                           {u"１勝クラス", u"２勝クラス", u"３勝クラス"}, u"00万以下"};
constexpr ClassLabel kShort{kAgeShort, u"", u"", u"OPEN", {u"1勝ｸﾗｽ", u"2勝ｸﾗｽ", u"3勝ｸﾗｽ"}, u"00万"};
constexpr ClassLabel kMid{kAgeMid, u"", u"", u"OPEN",
                          {u"１勝クラス", u"２勝クラス", u"３勝クラス"}, u"00万"};
constexpr ClassLabel kManka{kAgeMid, u"", u"", u"OPEN",
                            {u"１勝クラス", u"２勝クラス", u"３勝クラス"}, u"00万下"};
constexpr ClassLabel kPadded{kAgePadded, u"      ", u"", u"OPEN",
                             {u"１勝クラス", u"２勝クラス", u"３勝クラス"}, u"00万下"};
constexpr ClassLabel kKyu{kAgeShort, u"", u"", u"ＯＰ", {u"１勝級", u"２勝級", u"３勝級"}, u"00万"};

// The result is age, then joiner, then class, and any part may be empty. For example, kLong with
// SyubetuCD "12", JyokenCD "010" and a date from 20190601 on gives row "12" of kAgeLong, a space,
// and wins[1], because codeNumber gives 10 and winClass gives 2.
QString classLabel(const ClassLabel& m, const QString& syubetuCD, const QString& jyokenCD, const QString& date)
{
    const QString age = lookup(m.ages, syubetuCD, QString::fromUtf16(m.otherAge));

    QString cls;
    // The fixed codes 999 and 701 to 703 are tested before the numeric path, and "000" leaves the
    // class empty, so that label is the age and joiner alone.
    if (jyokenCD == u"999") {
        cls = QString::fromUtf16(m.open);
    } else if (jyokenCD == u"701") {
        cls = QStringLiteral("新馬");
    } else if (jyokenCD == u"702") {
        cls = QStringLiteral("未出走");
    } else if (jyokenCD == u"703") {
        cls = QStringLiteral("未勝利");
    } else if (jyokenCD != u"000") {
        const int n = codeNumber(jyokenCD);
        // Before the threshold the number itself is shown, so "016" gives "16" plus prizeSuffix.
        // From then on, a number outside 1 to 16 leaves cls empty.
        if (!namedByWins(date))
            cls = QString::number(n) + QString::fromUtf16(m.prizeSuffix);
        else if (const int w = winClass(n))
            cls = QString::fromUtf16(m.wins[w - 1]);
    }
    return age + QString::fromUtf16(m.joiner) + cls;
}

// The class of a class race as "1勝" .. "3勝", or as its prize money in hundreds ("500").
QString classShort(const QString& jyokenCD, const QString& date)
{
    // This follows the same split as classLabel. Before the date, "005" gives "500" through the
    // two appended zeros. After it, a number outside 1 to 16 gives empty text.
    const int n = codeNumber(jyokenCD);
    if (!namedByWins(date))
        return QString::number(n) + QStringLiteral("00");
    const int w = winClass(n);
    return w ? QString::number(w) + QStringLiteral("勝") : QString();
}

// "Jpn1" for a first-grade race whose name shows it as one of the domestic-grade races.
bool isJpn1(const QString& gradeCD, QString raceName)
{
    // raceName is taken by value, so these rewrites stay local. The first three short forms are
    // prefixes of their full forms, but the last is not, so it is found only through the replace
    // step.
    static const std::pair<QString, QString> shortForms[] = {
        {QStringLiteral("ＪＢＣクラシック"), QStringLiteral("ＪＢＣクラシ")},
        {QStringLiteral("ＪＢＣスプリント"), QStringLiteral("ＪＢＣスプリ")},
        {QStringLiteral("ＪＢＣレディスクラシ"), QStringLiteral("ＪＢＣレディ")},
        {QStringLiteral("マイルＣＳ南部杯"), QStringLiteral("ＭＣＳ南部杯")},
    };
    // Only GradeCD "A" can be Jpn1, and every other grade returns before the name is searched.
    if (gradeCD != u"A")
        return false;
    for (const auto& [full, shortForm] : shortForms)
        raceName.replace(full, shortForm);
    for (const auto& [full, shortForm] : shortForms)
        if (raceName.contains(shortForm))
            return true;
    return false;
}

constexpr CodeText kGradeOpen[] = {
    {u"A", u"Ｇ１"}, {u"B", u"Ｇ２"}, {u"C", u"Ｇ３"}, {u"D", u"重賞"}, {u"E", u"OPEN"},
    {u"F", u"J・G1"}, {u"G", u"J・G2"}, {u"H", u"J・G3"}, {u"L", u"L"},
};
constexpr CodeText kGradeLocal[] = {{u"A", u"Ｇ１"}, {u"B", u"Ｇ２"}, {u"C", u"Ｇ３"}, {u"D", u"重賞"}, {u"E", u"OPEN"}};

// Cnv_Class_Grade reads these two tables only for JyokenCD 999; a grade missing from them gives
// that function's OP default.
constexpr CodeText kGradeFlat[] = {{u"A", u"G1"}, {u"B", u"G2"}, {u"C", u"G3"}, {u"D", u"重"}, {u"L", u"L"}};
constexpr CodeText kGradeJump[] = {{u"F", u"J-G1"}, {u"G", u"J-G2"}, {u"H", u"J-G3"}, {u"D", u"J-重"}};

constexpr CodeText kGradeShortFlat[] = {
    {u"A", u"G1"}, {u"B", u"G2"}, {u"C", u"G3"}, {u"D", u"重"}, {u"E", u"OP"}, {u"L", u"L"},
};
constexpr CodeText kGradeShortJump[] = {{u"D", u"重"}, {u"E", u"OP"}, {u"F", u"JG1"}, {u"G", u"JG2"}, {u"H", u"JG3"}};

// This table is keyed by the first character of KigoCD, and several codes share one text.
constexpr CodeText kKigoFirst[] = {
    {u"A", u"(混)"}, {u"B", u"(父)"}, {u"C", u"(市)"}, {u"D", u"(抽)"}, {u"G", u"(抽)"}, {u"H", u"(抽)"},
    {u"E", u"[抽]"}, {u"I", u"[抽]"}, {u"J", u"[抽]"}, {u"F", u"(市)(抽)"}, {u"K", u"(市)(抽)"},
    {u"L", u"(市)(抽)"}, {u"M", u"(九州)"}, {u"N", u"(国際)"},
};
// This table is keyed by the third character of KigoCD; Cnv_KigoCD_Name never reads the second.
constexpr CodeText kKigoThird[] = {{u"1", u"(指)"}, {u"2", u"(若手)"}, {u"3", u"[指]"}, {u"4", u"(特)"}};

// Every text is two characters, as the category key needs; the two jump codes share one text, and
// so do 13 and 14.
constexpr CodeText kCategoryAge[] = {
    {u"18", u"障害"}, {u"19", u"障害"}, {u"11", u"２歳"}, {u"12", u"３歳"}, {u"13", u"古馬"}, {u"14", u"古馬"},
};
constexpr CodeText kCategoryOpen[] = {
    {u"A", u"Ｇ１"}, {u"B", u"Ｇ２"}, {u"C", u"Ｇ３"}, {u"D", u"重賞"}, {u"E", u"OPEN"}, {u"L", u"リステッド"},
};
constexpr CodeText kCategoryMaiden[] = {{u"701", u"新馬"}, {u"702", u"未出走"}, {u"703", u"未勝利"}};
constexpr CodeText kCategoryLocal[] = {
    {u"A", u"Jpn1"}, {u"B", u"Jpn2"}, {u"C", u"Jpn3"}, {u"D", u"地方重"}, {u"E", u"地方OP"},
};

} // namespace

QString Cnv_Class_Long(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date)
{
    return classLabel(kLong, SyubetuCD, JyokenCD, Date);
}

QString Cnv_Class_Short(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date)
{
    return classLabel(kShort, SyubetuCD, JyokenCD, Date);
}

QString Cnv_Class_Mid(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date)
{
    return classLabel(kMid, SyubetuCD, JyokenCD, Date);
}

QString Cnv_Class_Manka(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date)
{
    return classLabel(kManka, SyubetuCD, JyokenCD, Date);
}

// GradeCD is accepted but never read, so the label depends on SyubetuCD, JyokenCD and Date alone.
QString Cnv_Class_Padded(const QString& SyubetuCD, const QString& JyokenCD, const QString& /*GradeCD*/,
                         const QString& Date)
{
    return classLabel(kPadded, SyubetuCD, JyokenCD, Date);
}

QString Cnv_Class_Kyu(const QString& SyubetuCD, const QString& JyokenCD, const QString& Date)
{
    return classLabel(kKyu, SyubetuCD, JyokenCD, Date);
}

QString Cnv_Class_Grade(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD,
                        const QString& Date)
{
    // Any JyokenCD but 999 is labelled by classShort alone, so GradeCD and SyubetuCD matter only
    // for open races.
    if (JyokenCD != u"999")
        return classShort(JyokenCD, Date);
    if (isJump(SyubetuCD))
        return lookup(kGradeJump, GradeCD, QStringLiteral("J-OP"));
    return lookup(kGradeFlat, GradeCD, QStringLiteral("OP"));
}

QString Cnv_GradeCD_Name(const QString& JyokenCD, const QString& GradeCD, const QString& RaceName)
{
    // isJpn1 is checked first, so a matching race name overrides both tables. After it, 999 uses
    // kGradeOpen, 000 uses kGradeLocal, and every other code has no grade name.
    if (isJpn1(GradeCD, RaceName))
        return QStringLiteral("Jpn1");
    if (JyokenCD == u"999")
        return lookup(kGradeOpen, GradeCD);
    if (JyokenCD == u"000")
        return lookup(kGradeLocal, GradeCD);
    return QString();
}

QString Cnv_GradeCD_Short(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD,
                          const QString& RaceName, const QString& Date)
{
    if (isJpn1(GradeCD, RaceName))
        return QStringLiteral("Jpn1");
    if (JyokenCD == u"999")
        return isJump(SyubetuCD) ? lookup(kGradeShortJump, GradeCD) : lookup(kGradeShortFlat, GradeCD);
    // Jump races, codes 701 to 703 and 000 get empty text, so only numeric class codes of flat
    // races reach classShort.
    if (isJump(SyubetuCD) || JyokenCD == u"701" || JyokenCD == u"702" || JyokenCD == u"703"
        || JyokenCD == u"000")
        return QString();
    return classShort(JyokenCD, Date);
}

QString Cnv_KigoCD_Name(const QString& KigoCD)
{
    // QStringView::mid past the end gives an empty view that matches no row, so a code shorter
    // than three characters only loses that part: "A" gives the first-table text alone.
    return lookup(kKigoFirst, QStringView(KigoCD).mid(0, 1)) + lookup(kKigoThird, QStringView(KigoCD).mid(2, 1));
}

QString Cnv_Class_Category(const QString& SyubetuCD, const QString& JyokenCD, const QString& GradeCD)
{
    QString cls;
    if (JyokenCD == u"999")
        cls = lookup(kCategoryOpen, GradeCD);
    else if (JyokenCD == u"000")
        cls = lookup(kCategoryLocal, GradeCD);
    else if (cls = lookup(kCategoryMaiden, JyokenCD); cls.isEmpty())
        // A class code keeps one category across the change of class names.
        cls = QString::number(codeNumber(JyokenCD)) + QStringLiteral("00");
    // The key is the age part followed by the class. For example, SyubetuCD "13" with JyokenCD
    // "010" gives the age text shared by 13 and 14, then "1000". An unknown SyubetuCD leaves the
    // age part empty.
    return lookup(kCategoryAge, SyubetuCD) + cls;
}
