/*
 * Works out the class level of a race. Central races are matched against kCentralRules rows, tried
 * in order. Local races are looked up by category, with named local races and named or graded Jpn
 * races taking precedence. Two further kinds get fixed levels from grade, condition and distance.
 * The FigureFields entry points store each result both in the race's shared slot and in a
 * per-thread table keyed by the field bytes, so repeated races are not worked out again. Offset
 * levels are the base-scale level minus 80.
 */
#include "rating/class_levels.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/class_labels.h"
#include "store/text_helpers.h"

#include <QHash>

#include <array>
#include <cstring>
#include <limits>
#include <span>

namespace {

// Returned when no row matches. Get_ChuCls_Ofs passes it on unchanged rather than subtracting 80.
constexpr int kNoLevel = -150;
constexpr int kLow = std::numeric_limits<int>::min();
constexpr int kHigh = std::numeric_limits<int>::max();

// A window of MonthDay compared as the number written (mmdd), both ends included; the windows
// are kept as stated, also those that hold no calendar day (0230-0300).
struct Days {
    // The default {1, 0} has from greater than to, so any unused slot of a row's three windows
    // never matches.
    int from = 1;
    int to = 0; // an unused window is empty
};
// Open ends: upTo(1031) also takes md 0, which is what an unreadable MonthDay yields.
constexpr Days upTo(int md) { return {kLow, md}; }
constexpr Days from(int md) { return {md, kHigh}; }
constexpr Days anyDay{kLow, kHigh};

// Which of the two central functions a row or named race belongs to.
enum Use : unsigned char { kBase = 1, kOfs = 2, kBoth = kBase | kOfs };

// Compared against SyubetuCD "14" only.
enum class Syubetu : unsigned char { Any, Not14, Is14 };

// When the race name matches, the row's level is returned as it stands, with no F or M deduction,
// and only for the functions in `use`.
struct NamedLevel {
    QStringView name;
    int level;
    Use use = kBoth;
};

// The categories a row takes: condition classes by number, or class parts by name (none named:
// every category of the age group).
struct Classes {
    // A `to` above 0 selects by class number. A `to` of 0 selects by the names in `names`.
    int from = 0;
    int to = 0;
    QStringView names[2] = {};
};
constexpr Classes number(int from, int to) { return {from, to, {}}; }
constexpr Classes named(QStringView a, QStringView b = {}) { return {0, 0, {a, b}}; }
constexpr Classes everyCategory{};

// One row of the central table: it matches on function, age group, categories, SyubetuCD and day
// window, and yields a level by course group.
struct CentralRule {
    Use use;
    QStringView age;
    Classes classes;
    Syubetu syubetu;
    Days days[3];
    int omote, ura1, ura2; // 表, 裏１, 裏２
    int F, M;              // fillies-and-mares and M-race deductions
    // Checked before the course-group level; an empty span means the row has no named races.
    std::span<const NamedLevel> races = {};
};

// The same name can appear twice with different uses, giving the base and offset functions
// different levels. For example, アネモネＳ is 81 on the base scale but 80 for the offset, which after
// subtracting 80 gives 0.
constexpr NamedLevel k2yoG3[] = {
    {u"いちょうＳ", 83}, {u"京都２歳Ｓ", 83}, {u"東スポ２歳Ｓ", 84}, {u"ラジＮＩＫ杯", 83},
};
constexpr NamedLevel k2yoG2[] = {{u"ホープフルＳ", 83}, {u"京王杯２歳Ｓ", 82, kBase}};
constexpr NamedLevel k3yoOpen[] = {
    {u"すみれＳ", 81, kOfs}, {u"アネモネＳ", 81, kBase}, {u"アネモネＳ", 80, kOfs},
    {u"プリンシパル", 85}, {u"紫苑Ｓ", 84}, {u"若葉Ｓ", 84},
};
constexpr NamedLevel k3yoG3[] = {
    {u"きさらぎ賞", 84}, {u"チューリップ", 82}, {u"フェアリーＳ", 80, kOfs}, {u"ラジＮＩＫ賞", 84},
    {u"レパードＳ", 85, kBase}, {u"レパードＳ", 88, kOfs}, {u"共同通信杯", 84}, {u"毎日杯", 84, kBase},
};
constexpr NamedLevel k3yoG2[] = {
    {u"スプリングＳ", 85}, {u"セントライト", 86}, {u"フローラＳ", 82}, {u"ローズＳ", 85},
    {u"報知杯弥生賞", 85, kBase}, {u"報知杯弥生賞", 84, kOfs}, {u"神戸新聞杯", 88}, {u"青葉賞", 84},
    {u"Ｆレビュー", 82}, {u"ＮＺＴ", 84},
};
constexpr NamedLevel k3yoG1[] = {{u"ＮＨＫマイル", 85}};
constexpr NamedLevel k3yoOther[] = {{u"菊花賞", 92}, {u"ＮＨＫマイル", 85}};
constexpr NamedLevel kOlderG3[] = {
    {u"みやこＳ", 92}, {u"富士Ｓ", 92}, {u"根岸Ｓ", 91}, {u"武蔵野Ｓ", 92}, {u"阪急杯", 91, kBase},
};
constexpr NamedLevel kOlderG2[] = {
    {u"ステイヤーズ", 90, kBase}, {u"ステイヤーズ", 91, kOfs}, {u"京都大賞典", 92}, {u"日経賞", 92},
    {u"毎日王冠", 93}, {u"産経大阪杯", 91}, {u"阪神大賞典", 92},
};
constexpr NamedLevel kOlderG1[] = {
    {u"スプリンタＳ", 92}, {u"チャンピオン", 93}, {u"フェブラリー", 92}, {u"マイルＣＳ", 92},
    {u"天皇賞（春）", 92}, {u"安田記念", 91}, {u"高松宮記念", 91}, {u"ＪＣダート", 93},
    {u"ＭＣＳ南部杯", 93, kBase},
};

// The central rows in the order they are tried: condition classes first, then the categories.
// A row: functions, age group, categories, SyubetuCD, MonthDay windows, levels at 表, 裏１ and 裏２,
// the F and M deductions, named races. Levels are on the base scale; the offset subtracts 80.
constexpr CentralRule kCentralRules[] = {
    {kBoth, u"２歳", number(1, 500), Syubetu::Any, {upTo(1031)}, 81, 79, 79, -2, -4},
    {kBoth, u"２歳", number(1, 500), Syubetu::Any, {from(1032)}, 82, 80, 80, -2, -4},
    {kBoth, u"３歳", number(1, 500), Syubetu::Any, {upTo(229)}, 82, 80, 80, -2, -4},
    {kBoth, u"３歳", number(1, 500), Syubetu::Any, {{301, 430}}, 83, 81, 81, -2, -4},
    {kBoth, u"３歳", number(1, 500), Syubetu::Any, {{230, 300}, from(431)}, 84, 82, 82, -2, -4},
    {kBoth, u"３歳", number(501, 1000), Syubetu::Any, {anyDay}, 84, 82, 82, -2, 0},
    {kBoth, u"古馬", number(1, 500), Syubetu::Not14, {anyDay}, 84, 83, 82, -2, 0},
    {kBoth, u"古馬", number(1, 500), Syubetu::Is14, {upTo(229)}, 83, 82, 81, -2, 0},
    {kBoth, u"古馬", number(1, 500), Syubetu::Is14, {from(230)}, 82, 81, 80, -2, 0},
    {kBoth, u"古馬", number(501, 1000), Syubetu::Not14, {anyDay}, 87, 86, 85, -3, 0},
    {kBoth, u"古馬", number(501, 1000), Syubetu::Is14, {upTo(229)}, 86, 85, 84, -3, 0},
    {kBoth, u"古馬", number(501, 1000), Syubetu::Is14, {from(230)}, 85, 84, 83, -3, 0},
    {kBoth, u"古馬", number(1001, 1600), Syubetu::Not14, {anyDay}, 89, 88, 87, -3, 0},
    {kBoth, u"古馬", number(1001, 1600), Syubetu::Is14, {upTo(229)}, 88, 87, 86, -3, 0},
    {kBoth, u"古馬", number(1001, 1600), Syubetu::Is14, {from(230)}, 87, 86, 85, -3, 0},

    {kBoth, u"２歳", named(u"新馬", u"未勝利"), Syubetu::Any, {upTo(600)}, 80, 78, 78, -2, -4},
    {kBoth, u"２歳", named(u"新馬", u"未勝利"), Syubetu::Any, {{601, 907}}, 78, 78, 78, -1, -4},
    {kBoth, u"２歳", named(u"新馬", u"未勝利"), Syubetu::Any, {{908, 1031}}, 79, 77, 77, -2, -4},
    {kBoth, u"２歳", named(u"新馬", u"未勝利"), Syubetu::Any, {from(1032)}, 80, 78, 78, -2, -4},
    {kBoth, u"２歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {upTo(907)}, 80, 80, 80, -1, -6},
    {kBoth, u"２歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {{908, 1031}}, 81, 79, 79, -2, -6},
    {kBoth, u"２歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {from(1032)}, 82, 80, 80, -2, -6},
    {kBoth, u"２歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {upTo(907)}, 81, 81, 81, -1, 0, k2yoG3},
    {kBoth, u"２歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {{908, 1031}}, 82, 80, 80, -2, 0, k2yoG3},
    {kBoth, u"２歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {from(1032)}, 83, 81, 81, -2, 0, k2yoG3},
    {kBoth, u"２歳", named(u"Ｇ２"), Syubetu::Any, {upTo(1031)}, 82, 80, 80, -2, 0, k2yoG2},
    {kBoth, u"２歳", named(u"Ｇ２"), Syubetu::Any, {from(1032)}, 83, 81, 81, -2, 0, k2yoG2},
    {kBase, u"２歳", named(u"Ｇ１"), Syubetu::Any, {anyDay}, 85, 83, 83, -2, 0},
    {kOfs, u"２歳", everyCategory, Syubetu::Any, {anyDay}, 85, 83, 83, -2, 0},

    {kBoth, u"３歳", named(u"新馬", u"未出走"), Syubetu::Any, {upTo(229)}, 80, 78, 78, -2, -4},
    {kBoth, u"３歳", named(u"新馬", u"未出走"), Syubetu::Any, {from(230)}, 81, 79, 79, -2, -4},
    {kBoth, u"３歳", named(u"未勝利"), Syubetu::Any, {upTo(229)}, 80, 78, 78, -2, -4},
    {kBoth, u"３歳", named(u"未勝利"), Syubetu::Any, {{301, 430}}, 81, 79, 79, -2, -4},
    {kBoth, u"３歳", named(u"未勝利"), Syubetu::Any, {{501, 630}}, 82, 80, 80, -3, -4},
    {kBoth, u"３歳", named(u"未勝利"), Syubetu::Any, {{230, 300}, {431, 500}, from(631)}, 82, 82, 82, -3, -4},
    {kBoth, u"３歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {upTo(229)}, 82, 80, 80, -2, 0, k3yoOpen},
    {kBoth, u"３歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {{301, 430}}, 83, 81, 81, -2, 0, k3yoOpen},
    {kBoth, u"３歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {{501, 630}}, 84, 81, 81, -2, 0, k3yoOpen},
    {kBoth, u"３歳", named(u"OPEN", u"リステッド"), Syubetu::Any, {{230, 300}, {431, 500}, from(631)}, 85, 82, 82, -3, 0,
     k3yoOpen},
    {kBoth, u"３歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {upTo(331)}, 83, 81, 81, -2, 0, k3yoG3},
    {kBoth, u"３歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {{401, 630}}, 84, 82, 82, -2, 0, k3yoG3},
    {kBoth, u"３歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {{701, 831}}, 85, 83, 83, -3, 0, k3yoG3},
    {kBoth, u"３歳", named(u"Ｇ３", u"重賞"), Syubetu::Any, {{332, 400}, {631, 700}, from(832)}, 86, 84, 84, -3, 0, k3yoG3},
    {kBoth, u"３歳", named(u"Ｇ２"), Syubetu::Any, {upTo(331)}, 84, 82, 82, -2, 0, k3yoG2},
    {kBoth, u"３歳", named(u"Ｇ２"), Syubetu::Any, {{401, 630}}, 85, 83, 83, -3, 0, k3yoG2},
    {kBoth, u"３歳", named(u"Ｇ２"), Syubetu::Any, {{701, 831}}, 86, 84, 84, -3, 0, k3yoG2},
    {kBoth, u"３歳", named(u"Ｇ２"), Syubetu::Any, {{332, 400}, {631, 700}, from(832)}, 87, 85, 85, -3, 0, k3yoG2},
    {kBase, u"３歳", named(u"Ｇ１"), Syubetu::Any, {upTo(630)}, 86, 84, 84, -3, 0, k3yoG1},
    {kBase, u"３歳", named(u"Ｇ１"), Syubetu::Any, {from(631)}, 90, 87, 87, -3, 0, k3yoG1},
    {kOfs, u"３歳", everyCategory, Syubetu::Any, {upTo(630)}, 86, 84, 84, -3, 0, k3yoOther},
    {kOfs, u"３歳", everyCategory, Syubetu::Any, {from(631)}, 90, 87, 87, -3, 0, k3yoOther},

    {kBoth, u"古馬", named(u"OPEN", u"リステッド"), Syubetu::Any, {anyDay}, 89, 88, 87, -3, 0},
    {kBoth, u"古馬", named(u"Ｇ３", u"重賞"), Syubetu::Any, {anyDay}, 90, 89, 88, -4, 0, kOlderG3},
    {kBoth, u"古馬", named(u"Ｇ２"), Syubetu::Any, {anyDay}, 91, 90, 89, -5, 0, kOlderG2},
    {kBoth, u"古馬", named(u"Ｇ１"), Syubetu::Any, {anyDay}, 92, 91, 90, -4, 0, kOlderG1},
};

// Both ends of each window count, so md 1031 falls in upTo(1031).
bool inDays(const Days (&days)[3], int md)
{
    for (const Days& d : days)
        if (md >= d.from && md <= d.to)
            return true;
    return false;
}

// A class part that does not start with a number gives classNumber 0, which never matches a number
// row, so such categories fall through to the named rows.
bool takes(const Classes& c, int classNumber, QStringView classPart)
{
    if (c.to > 0)
        return classNumber >= c.from && classNumber <= c.to;
    if (c.names[0].isNull())
        return true;
    // A null second name is skipped so that an empty class part cannot match a row that names only
    // one part.
    return classPart == c.names[0] || (!c.names[1].isNull() && classPart == c.names[1]);
}

bool takes(Syubetu s, const QString& syubetuCD)
{
    switch (s) {
    case Syubetu::Not14:
        return syubetuCD != u"14";
    case Syubetu::Is14:
        return syubetuCD == u"14";
    default:
        return true;
    }
}

int centralLevel(Use use, const QString& MonthDay, const QString& JyoCD, const QString& SyubetuCD,
                 const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                 const QString& Ryakusyo6)
{
    // The category is the age group (two characters) followed by the class part; a condition
    // class part starts with its class number ("古馬1000").
    const QString category = Cnv_Class_Category(SyubetuCD, JyokenCD5, GradeCD);
    const QStringView age = QStringView(category).left(2);
    const QStringView classPart = QStringView(category).mid(2);
    // "古馬1000" gives classPart "1000" and classNumber 1000, which matches number(501, 1000).
    // "３歳新馬" gives classNumber 0.
    const int classNumber = numfmt::strToIntDef(classPart.left(4).toString(), 0);
    const int md = numfmt::strToIntDef(MonthDay, 0);

    // Course group: 表, 裏１ (also summer at the other courses), 裏２.
    int group = 2;
    // The course codes are tested first, so 05, 06, 08 and 09 stay 表 even in July. Course "04" is
    // 裏１ on 0815 and 裏２ on 1101.
    if (JyoCD == u"05" || JyoCD == u"06" || JyoCD == u"08" || JyoCD == u"09")
        group = 0;
    else if (JyoCD == u"01" || JyoCD == u"02" || (md >= 701 && md <= 1007))
        group = 1;

    // KigoCD characters 2 and 3 read as 20 to 24 mark a fillies-and-mares race; a leading 'M'
    // marks an M race.
    const int kigo23 = numfmt::strToIntDef(KigoCD.mid(1, 2), 0);
    const bool fillies = kigo23 >= 20 && kigo23 <= 24;
    const bool mRace = KigoCD.startsWith(u'M');

    // The first matching row decides, so the order of kCentralRules matters and overlapping rows
    // must not be reordered.
    for (const CentralRule& r : kCentralRules) {
        if (!(r.use & use) || age != r.age || !takes(r.classes, classNumber, classPart)
            || !takes(r.syubetu, SyubetuCD) || !inDays(r.days, md))
            continue;
        // The name is trimmed only when the row has named races to compare against.
        const QString name = r.races.empty() ? QString() : Trm_SJIS_Both(Ryakusyo6);
        for (const NamedLevel& race : r.races)
            if ((race.use & use) && name == race.name)
                return race.level;
        // For example, 古馬1000 on SyubetuCD "13" at course 05 as a fillies race gives 87 - 3 = 84,
        // and the offset function returns 4.
        const int level = group == 0 ? r.omote : group == 1 ? r.ura1 : r.ura2;
        return level + (fillies ? r.F : 0) + (mRace ? r.M : 0);
    }
    return kNoLevel;
}

// Local open and graded races without a Jpn grade, by course group.
struct LocalRule {
    // Levels for the three course groups that Get_ChiCls_Base works out from JyoCD.
    QStringView category;
    int southKanto, mombetsuSonoda, other;
};
constexpr LocalRule kLocalRules[] = {
    {u"２歳地方OP", 78, 75, 71}, {u"２歳地方重", 82, 79, 72}, {u"３歳地方OP", 75, 72, 69},
    {u"３歳地方重", 85, 81, 72}, {u"古馬地方OP", 85, 81, 75}, {u"古馬地方重", 90, 85, 78},
};
// Checked only for races without a Jpn grade, and they override the category level.
constexpr NamedLevel kLocalNamed[] = {{u"ＪＢＣレディ", 96}, {u"レディスプレ", 95}, {u"オーバルスプ", 97}};

// Named Jpn races; a later list overrides an earlier match.
constexpr NamedLevel kJpnNamed1[] = {
    {u"東京大賞典", 104}, {u"川崎記念", 101}, {u"かしわ記念", 100}, {u"帝王賞", 102}, {u"ジャパンＤダ", 93},
    {u"マイルＣｈＳ", 98}, {u"ＪＢＣクラシ", 104}, {u"ＪＢＣスプリ", 97}, {u"ＪＢＣＬクラ", 96},
    {u"全日本２歳優", 86},
};
constexpr NamedLevel kJpnNamed2[] = {
    {u"エンプレス杯", 93}, {u"ダイオライト", 96}, {u"兵庫ＣｈＳ", 88}, {u"さきたま杯", 95}, {u"関東オークス", 87},
    {u"Ｌプレリュー", 95}, {u"日本ＴＶ盃", 97}, {u"東京盃", 96}, {u"兵庫ジュニア", 86}, {u"浦和記念", 97},
    {u"名古屋ＧＰ", 96},
};
constexpr NamedLevel kJpnNamed3[] = {
    {u"ＴＣＫ女王盃", 94}, {u"佐賀記念", 94}, {u"黒船賞", 96}, {u"名古屋大賞典", 95}, {u"マリーンＣ", 90},
    {u"東京スプリン", 96}, {u"かきつばた記", 95}, {u"北海道スプリ", 95}, {u"スパーキング", 92},
    {u"マーキュリー", 96}, {u"クラスターＣ", 95}, {u"サマーＣｈ", 94}, {u"ブリーダーズ", 90},
    {u"オーバルスプ", 97}, {u"白山大賞典", 98}, {u"エーデルワイ", 82}, {u"北海道２歳優", 83},
    {u"クイーン賞", 92}, {u"兵庫ゴールド", 96},
};
// The lists are scanned in order and every match assigns its level, so a name that appears in more
// than one list takes the level of the last one.
constexpr std::span<const NamedLevel> kJpnNamed[] = {kJpnNamed1, kJpnNamed2, kJpnNamed3};

// Level of an unnamed Jpn race by age group, for Jpn1, Jpn2, Jpn3.
struct JpnGradeLevel {
    QStringView age;
    int level[3];
};
// Used only when the name is in no Jpn list; `level` is indexed by Jpn grade minus 1.
constexpr JpnGradeLevel kJpnGradeLevels[] = {
    {u"古馬", {101, 96, 95}}, {u"３歳", {92, 88, 87}}, {u"２歳", {86, 85, 83}},
};

// Overseas deductions by country code; every other country -4.
struct CountryDeduction {
    QStringView code;
    int deduction;
};
// These codes are compared with JyoCD; a code not listed gets -4.
constexpr CountryDeduction kCountryDeductions[] = {
    {u"A4", 0}, {u"A6", 0}, {u"A8", 0}, {u"B2", 0}, {u"C7", 0}, {u"G0", 0},
    {u"M0", -1}, {u"B8", -2}, {u"B6", -3},
};

// The level of a set of fields: from the race's shared slot when it holds these fields, else kept
// by kind and fields (each with its length first), else worked out by `level`; then kept in both.
template <class Level>
int keptLevel(std::optional<RaceShared::Level>* slot, char kind, std::span<const QByteArrayView> fields, Level&& level)
{
    // The key is the kind byte followed, for each field, by a length byte and the field's
    // Shift_JIS bytes.
    char key[160];
    qsizetype n = 0;
    key[n++] = kind;
    for (QByteArrayView f : fields) {
        // A field too long for the key is worked out each time and never kept.
        if (f.size() > 255 || n + 1 + f.size() > qsizetype(sizeof key))
            return level(); // no stored field is that long
        key[n++] = char(f.size());
        // The key's length becomes the end of what sjis::put wrote.
        n = sjis::put(key + n, f) - key;
    }
    const QByteArrayView own(key, n);
    // The slot is used only when its whole key equals this one; a slot holding other fields is
    // worked out again.
    if (slot && *slot && (*slot)->fields == own)
        return (*slot)->value;
    // thread_local gives each thread its own table with no locking. At 8192 entries the whole
    // table is cleared, which bounds its size.
    thread_local QHash<QByteArray, int> kept;
    // The lookup wraps the stack buffer without copying it. An insert copies the key, because the
    // buffer does not outlive this call.
    auto it = kept.constFind(QByteArray::fromRawData(key, n));
    if (it == kept.cend()) {
        if (kept.size() >= 8192)
            kept.clear();
        it = kept.insert(own.toByteArray(), level());
    }
    // The slot records the key and level, so the next call for the same race and fields skips the
    // table.
    if (slot)
        *slot = RaceShared::Level{it.key(), *it};
    return *it;
}

// The fields of a central level, and of a local one.
std::array<QByteArrayView, 7> centralFields(const FigureFields& f)
{
    // The central key includes MonthDay and KigoCD; the local key leaves them out because
    // Get_ChiCls_Base does not use them.
    return {f.MonthDay, f.JyoCD, f.SyubetuCD, f.JyokenCD5, f.GradeCD, f.KigoCD, f.Ryakusyo6};
}

std::array<QByteArrayView, 5> localFields(const FigureFields& f)
{
    return {f.JyoCD, f.SyubetuCD, f.JyokenCD5, f.GradeCD, f.Ryakusyo6};
}

} // namespace

// Kind 'B' keeps base levels apart from offset levels ('O') in the shared table, since both use
// the same fields.
int chuClsBase(const FigureFields& f)
{
    return keptLevel(f.shared ? &f.shared->chuBase : nullptr, 'B', centralFields(f), [&] {
        return Get_ChuCls_Base(fieldText(f.MonthDay), fieldText(f.JyoCD), fieldText(f.SyubetuCD),
                               fieldText(f.JyokenCD5), fieldText(f.GradeCD), fieldText(f.KigoCD),
                               fieldText(f.Ryakusyo6));
    });
}

int chuClsOfs(const FigureFields& f)
{
    return keptLevel(f.shared ? &f.shared->chuOfs : nullptr, 'O', centralFields(f), [&] {
        return Get_ChuCls_Ofs(fieldText(f.MonthDay), fieldText(f.JyoCD), fieldText(f.SyubetuCD),
                              fieldText(f.JyokenCD5), fieldText(f.GradeCD), fieldText(f.KigoCD),
                              fieldText(f.Ryakusyo6));
    });
}

int chiClsBase(const FigureFields& f)
{
    return keptLevel(f.shared ? &f.shared->chiBase : nullptr, 'C', localFields(f), [&] {
        return Get_ChiCls_Base(fieldText(f.JyoCD), fieldText(f.SyubetuCD), fieldText(f.JyokenCD5),
                               fieldText(f.GradeCD), fieldText(f.Ryakusyo6));
    });
}

int Get_ChuCls_Base(const QString& MonthDay, const QString& JyoCD, const QString& SyubetuCD,
                    const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                    const QString& Ryakusyo6)
{
    return centralLevel(kBase, MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
}

int Get_ChuCls_Ofs(const QString& MonthDay, const QString& JyoCD, const QString& SyubetuCD,
                   const QString& JyokenCD5, const QString& GradeCD, const QString& KigoCD,
                   const QString& Ryakusyo6)
{
    const int level = centralLevel(kOfs, MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    // The offset is the base-scale level minus 80, for example 84 gives 4.
    return level == kNoLevel ? kNoLevel : level - 80;
}

int Get_ChiCls_Base(const QString& JyoCD, const QString& SyubetuCD, const QString& JyokenCD5,
                    const QString& GradeCD, const QString& Ryakusyo6)
{
    const QString category = Cnv_Class_Category(SyubetuCD, JyokenCD5, GradeCD);
    const int jyo = numfmt::strToIntDef(JyoCD, 0);
    // Courses 42 to 45 are group 0, and 30 or 50 are group 1. Everything else, including an
    // unreadable JyoCD read as 0, is group 2.
    const int group = jyo >= 42 && jyo <= 45 ? 0 : jyo == 30 || jyo == 50 ? 1 : 2;
    // Jpn1 is tested first, so a category naming several grades takes the lowest number.
    const int jpn = category.contains(u"Jpn1") ? 1 : category.contains(u"Jpn2") ? 2 : category.contains(u"Jpn3") ? 3 : 0;
    // Local names are compared up to their first "（".
    const qsizetype bracket = Ryakusyo6.indexOf(u'（');
    // For example, "帝王賞（Jpn1）" is compared as "帝王賞".
    const QString name = Trm_SJIS_Both(bracket < 0 ? Ryakusyo6 : Ryakusyo6.left(bracket));

    int level = kNoLevel;
    if (!jpn) {
        // If the category matches no local rule and the name no named race, the result is
        // kNoLevel.
        for (const LocalRule& r : kLocalRules)
            if (category == r.category)
                level = group == 0 ? r.southKanto : group == 1 ? r.mombetsuSonoda : r.other;
        for (const NamedLevel& race : kLocalNamed)
            if (name == race.name)
                return race.level;
        return level;
    }
    bool isNamed = false;
    for (std::span<const NamedLevel> list : kJpnNamed)
        for (const NamedLevel& race : list)
            if (name == race.name) {
                level = race.level;
                isNamed = true;
            }
    // With an age group not in kJpnGradeLevels, the result stays kNoLevel.
    if (!isNamed)
        for (const JpnGradeLevel& g : kJpnGradeLevels)
            if (QStringView(category).left(2) == g.age)
                level = g.level[jpn - 1];
    return level;
}

int Get_ShoCls_Base(const QString& GradeCD, const QString& JyokenCD5)
{
    return shoClsBase(Cnv_Uni_SJIS(GradeCD), Cnv_Uni_SJIS(JyokenCD5));
}

int shoClsBase(QByteArrayView GradeCD, QByteArrayView JyokenCD5)
{
    // Any condition other than "999" gives 75. For "999", grade F gives 88, G or H gives 85, and
    // anything else gives 80.
    if (JyokenCD5 != "999")
        return 75;
    if (GradeCD == "F")
        return 88;
    if (GradeCD == "G" || GradeCD == "H")
        return 85;
    return 80;
}

int Get_KaiCls_Base(const QString& JyoCD, const QString& Kyori, const QString& GradeCD, const QString& JyokenCD5)
{
    const int distance = numfmt::strToIntDef(Kyori, 0);
    // A missing or unreadable distance gives 0.
    if (distance <= 0)
        return 0;
    int base = 0;
    if (GradeCD == u"A")
        base = 105;
    else if (GradeCD == u"B")
        base = 102;
    else if (GradeCD == u"C" || GradeCD == u"D")
        base = 99;
    else if (GradeCD == u"E")
        base = 98;
    else if (JyokenCD5 == u"999")
        base = 96;
    if (JyoCD == u"G0" && GradeCD == u"A" && distance == 1200)
        base += 1;
    // With no grade A to E and a condition other than "999", the result is 0 regardless of
    // country.
    if (base <= 0)
        return 0;
    int country = -4;
    for (const CountryDeduction& c : kCountryDeductions)
        if (JyoCD == c.code)
            country = c.deduction;
    // For example, GradeCD "A" at "G0" over 1200 gives 105 + 1 - 2 + 0 = 104. GradeCD "B" at an
    // unlisted code over 2400 gives 102 - 4 = 98.
    return base + (distance <= 1800 ? -2 : 0) + country;
}
