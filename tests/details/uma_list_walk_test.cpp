// The horse lists of the breeder, owner and trainer windows: which UM files the walk reads, the
// key field, the status and unraced filters, the breeder walk's three sources for a horse without
// a UM line, and the fill into the grid with its count and default order.
#include "breeding_fixture.h"
#include "details/uma_list_walk.h"
#include "person_records.h"
#include "platform/stringgrid_model.h"

#include <QSet>

namespace uma_list_walk_test {

// The three codes every fixture horse is stored under. The walk matches codes as exact strings, so
// "1001" in KeyFieldEqualsTheCodeExactly is a different code from kTrainer only because this one
// keeps its leading zero.
constexpr const char* kTrainer = "01001";
constexpr const char* kOwner = "123456";
constexpr const char* kBreeder = "00001234";

// Builds the filter each test uses: year 2024 with ages 2 to 11, which the first test turns into
// birth years 2013 to 2022. The three flags default to true, so no status or unraced case is
// dropped unless a test clears one.
UmaListFilter filter2024(bool gen = true, bool del = true, bool mit = true)
{
    UmaListFilter f;
    f.year = 2024;
    f.fromAge = 2;
    f.toAge = 11;
    f.gen = gen;
    f.del = del;
    f.mit = mit;
    return f;
}

// Gathers the name column of each row into a set, so listings compare without regard to row order.
// Two horses with the same name would collapse into one entry, so each fixture horse gets its own
// name.
QSet<QString> names(const UmaListWalk& w)
{
    QSet<QString> s;
    for (const QStringList& r : w.rows)
        s.insert(r[kUlBamei]);
    return s;
}

// A horse of the trainer and the owner; chaku: ChakuChuo (six counts of 3 digits).
void horse(const char* ketto, const char* name, const char* del, const char* chaku, const Fields& extra = {})
{
    // Every horse shares kTrainer, kOwner and birth date 20200401. It therefore passes the filter
    // unless its Ketto number's year or an extra field moves it out.
    Fields f = {{"Bamei", name},       {"BirthDate", "20200401"}, {"SexCD", "1"},
                {"DelKubun", del},     {"ChokyosiCode", kTrainer}, {"ChokyosiRyakusyo", "調教"},
                {"BanusiCode", kOwner}, {"BanusiName", "馬主"},      {"ChakuChuo", chaku},
                {"RuikeiSyutokuHeichi", "12345"}};
    // Extra fields go after the defaults. The cases rely on the later entry of a repeated key
    // being the one stored: "01002" must replace kTrainer, or 他厩舎 would still be in the trainer
    // list.
    f.insert(f.end(), extra.begin(), extra.end());
    storeHorse(ketto, f);
}

class UmaListWalkTest : public StoreTest {};

TEST_F(UmaListWalkTest, UmFilesOfTheAcceptedBirthYearsOnly)
{
    struct Case {
        const char* path;
        bool read;
    };
    // Each path is paired with whether the walk reads it. The year folder and the digits right
    // after "UM" must lie in 2013..2022, and only the .sdtn ending is read. A path padded with
    // spaces is still read.
    const Case cases[] = {
        {"/d/UM/2013/UM2013100A.sdtn", true},  {"/d/UM/2022/UM2022123E.sdtn", true},
        {"/d/UM/2012/UM2012100A.sdtn", false}, {"/d/UM/2023/UM2023100A.sdtn", false},
        {"/d/UM/2015/UM2015100A.sdt", false},  {"/d/UM/2015/UM2015100A.udx", false},
        {"/d/UM/2015/UMxx15100A.sdtn", false}, {" /d/UM/2015/UM2015100A.sdtn ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_UmaList_File(QString::fromLatin1(c.path), 2013, 2022), c.read) << c.path;

    // Ages 2 to 11 in 2024: birth years 2013 to 2022, whatever the horse's own birth date says.
    horse("2012100001", "十二年", "0", "001000000000000000");
    horse("2013100001", "十三年", "0", "001000000000000000");
    horse("2022100001", "二十二年", "0", "001000000000000000");
    horse("2023100001", "二十三年", "0", "001000000000000000");
    // All four horses carry BirthDate 20200401, so only the first four digits of the Ketto number
    // decide. 2012 and 2023 fall outside 2013..2022.
    const UmaListWalk w = Fill_UM_UmaList(UmaListOwner::Chokyosi, QString::fromLatin1(kTrainer), filter2024());
    EXPECT_EQ(names(w), (QSet<QString>{u8("十三年"), u8("二十二年")}));
}

TEST_F(UmaListWalkTest, KeyFieldEqualsTheCodeExactly)
{
    // Each horse after the first differs from it in exactly one key field.
    horse("2020100001", "本命", "0", "001000000000000000");
    horse("2020100002", "他厩舎", "0", "001000000000000000", {{"ChokyosiCode", "01002"}});
    horse("2020100003", "他馬主", "0", "001000000000000000", {{"BanusiCode", "123457"}});
    // The trainer code written without its leading zero names no one.
    horse("2020100004", "短い", "0", "001000000000000000", {{"ChokyosiCode", "1001"}});

    struct Case {
        UmaListOwner who;
        const char* code;
        QSet<QString> listed;
    };
    // 他馬主 stays in the trainer list because only its owner code differs. "1001" picks out only the
    // horse stored with that unpadded code, and an owner code nobody has gives an empty set.
    const Case cases[] = {
        {UmaListOwner::Chokyosi, kTrainer, {u8("本命"), u8("他馬主")}},
        {UmaListOwner::Banusi, kOwner, {u8("本命"), u8("他厩舎"), u8("短い")}},
        {UmaListOwner::Chokyosi, "1001", {u8("短い")}},
        {UmaListOwner::Banusi, "999999", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(Fill_UM_UmaList(c.who, QString::fromLatin1(c.code), filter2024())), c.listed) << c.code;
}

TEST_F(UmaListWalkTest, StatusAndUnracedFilters)
{
    // An all-zero ChakuChuo marks a horse as unraced, and any nonzero count marks it as raced.
    // DelKubun 0 and 1 are the two states that gen and del select.
    horse("2020100001", "現役出走", "0", "001002000000000003");
    horse("2020100002", "現役未出走", "0", "000000000000000000");
    horse("2020100003", "抹消出走", "1", "000000001000000000");
    horse("2020100004", "抹消未出走", "1", "000000000000000000");

    struct Case {
        UmaListOwner who;
        bool gen, del, mit;
        QSet<QString> listed;
    };
    // gen keeps DelKubun 0, del keeps DelKubun 1, and mit false removes the all-zero records. The
    // last case leaves mit false and still lists 現役未出走, so the trainer walk ignores mit.
    const Case cases[] = {
        {UmaListOwner::Banusi, true, true, true, {u8("現役出走"), u8("現役未出走"), u8("抹消出走"), u8("抹消未出走")}},
        {UmaListOwner::Banusi, true, true, false, {u8("現役出走"), u8("抹消出走")}},
        {UmaListOwner::Banusi, true, false, true, {u8("現役出走"), u8("現役未出走")}},
        {UmaListOwner::Banusi, false, true, false, {u8("抹消出走")}},
        // The trainer's list has no unraced box: mit is not asked.
        {UmaListOwner::Chokyosi, true, false, false, {u8("現役出走"), u8("現役未出走")}},
    };
    for (const Case& c : cases) {
        // All horses share both codes, so the code only has to match the kind of list asked for.
        const QString code = QString::fromLatin1(c.who == UmaListOwner::Banusi ? kOwner : kTrainer);
        EXPECT_EQ(names(Fill_UM_UmaList(c.who, code, filter2024(c.gen, c.del, c.mit))), c.listed)
            << c.gen << c.del << c.mit;
    }
}

TEST_F(UmaListWalkTest, RowTextsAndKeysFromTheUmLine)
{
    // A raced horse with every column set. The second horse has no trainer, sex or earnings, so it
    // shows the fallbacks.
    storeHorse("2020100001", {{"Bamei", "カゼノウタ"}, {"BirthDate", "20200401"}, {"SexCD", "2"}, {"DelKubun", "0"},
                              {"ChokyosiCode", kTrainer}, {"ChokyosiRyakusyo", "調教"}, {"TozaiCD", "2"},
                              {"ChakuChuo", "003012001000002010"}, {"RuikeiSyutokuHeichi", "123450"},
                              {"BanusiCode", kOwner}});
    storeHorse("2020100002", {{"Bamei", "ミシュツ"}, {"BirthDate", "20200401"}, {"DelKubun", "1"},
                              {"BanusiCode", kOwner}, {"ChakuChuo", "000000000000000000"}});
    // The kana column comes from the trainer's CH record, not the UM line. The half-width text
    // with a space comes back in full-width kana without the space.
    personrec::storeCH(kTrainer, {{"ChokyosiNameKana", "ﾁｮｳｷｮｳ ﾀﾛｳ"}});
    const UmaListWalk w = Fill_UM_UmaList(UmaListOwner::Banusi, QString::fromLatin1(kOwner), filter2024());
    ASSERT_EQ(w.rows.size(), 2);
    // The walk's row order is not fixed, so each row is picked by its name.
    const QStringList& raced = w.rows[0][kUlBamei] == u8("カゼノウタ") ? w.rows[0] : w.rows[1];
    const QStringList& unraced = w.rows[0][kUlBamei] == u8("カゼノウタ") ? w.rows[1] : w.rows[0];
    EXPECT_EQ(raced[kUlSex], u8("牝"));
    // Age is the filter year minus the birth year: 2024 - 2020 = 4.
    EXPECT_EQ(raced[kUlAge], u8("4"));
    EXPECT_EQ(raced[kUlStatus], u8("現"));
    EXPECT_EQ(raced[kUlTozai], u8("栗東"));
    EXPECT_EQ(raced[kUlKana], u8("チョウキョウタロウ"));
    // 3-12-1 and out = 0 + 2 + 10; the key pads 2, 2, 2 and 3 digits.
    EXPECT_EQ(raced[kUlRecord], u8(" 3-12- 1- 12"));
    // The padded pieces 03, 12, 01 and 012 join to 031201012. The key holds that digit string
    // without its leading zero.
    EXPECT_EQ(raced[kUlRecordKey], u8("31201012"));
    // 123450 is shown with its last digit after a decimal point, while the key keeps the raw
    // digits.
    EXPECT_EQ(raced[kUlPrize], u8("1234.5"));
    EXPECT_EQ(raced[kUlPrizeKey], u8("123450"));
    EXPECT_EQ(unraced[kUlStatus], u8("消"));
    EXPECT_EQ(unraced[kUlTrainer], u8("--"));
    EXPECT_EQ(unraced[kUlTozai], u8("--"));
    EXPECT_EQ(unraced[kUlPrize], u8("未出走"));
    // The unraced key -1 falls below any earning of zero or more when read as a number.
    EXPECT_EQ(unraced[kUlPrizeKey], u8("-1"));
}

TEST_F(UmaListWalkTest, BreederWalkCompletesHorsesWithoutUmLines)
{
    // Every foal has the same three parents. The HN names stored below show up as sire チチ and dam
    // sire ハハチチ, and ハハ is used in a made-up name.
    const auto foal = [](const char* ketto, const char* birth, const char* breeder) {
        storeFoal(ketto, birth, "1200000002", "1100000005", "1100000001", {{"BreederCode", breeder}, {"SexCD", "1"}});
    };
    storeHN("1100000001", {{"Bamei", "チチ"}});
    storeHN("1200000002", {{"Bamei", "ハハ"}});
    storeHN("1100000005", {{"Bamei", "ハハチチ"}});
    storeBreeder(kBreeder, "牧場");
    personrec::storeCH(kTrainer, {{"ChokyosiRyakusyo", "調教"}, {"TozaiCD", "1"}});

    // Six foals, one for each case: UM line, latest run only, HY name line only, SK line only,
    // another breeder, and a birth year outside 2013..2022.
    foal("2020100001", "20200301", kBreeder); // UM line
    storeHorse("2020100001", {{"Bamei", "トウロク"}, {"DelKubun", "0"}, {"BirthDate", "20200301"},
                              {"ChakuChuo", "001000000000000000"}, {"Ketto3InfoBamei1", "チチ"}});
    foal("2021100002", "20210301", kBreeder); // latest run only
    personrec::storeRace("20240301", "05", "01", {});
    personrec::storeRunner("20240301", "05", "01", "2021100002",
                           {{"Bamei", "ハシッタ"}, {"ChokyosiRyakusyo", "調教"}, {"BanusiCode", kOwner},
                            {"BanusiName", "馬主"}});
    foal("2022100003", "20220301", kBreeder); // name line only
    // The HY record, keyed by KettoNum, gives this foal nothing but a name.
    storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, UmaorgADD, withKey("KettoNum", "2022100003", {{"Bamei", "ナマエ"}}));
    foal("2022100004", "20220302", kBreeder); // nothing but the SK line
    foal("2022100005", "20220303", "00009999");
    foal("2012100006", "20120303", kBreeder); // born outside the accepted years

    const UmaListWalk w = Fill_BR_UmaList(QString::fromLatin1(kBreeder), filter2024());
    // Four foals are collected: the other breeder's foal and the 2012 foal are left out.
    EXPECT_EQ(w.collected, 4);
    QMap<QString, QStringList> byKetto;
    for (const QStringList& r : w.rows)
        byKetto[r[kUlKettoNum]] = r;
    ASSERT_EQ(byKetto.size(), 4);
    EXPECT_EQ(byKetto["2020100001"][kUlStatus], u8("現"));
    const QStringList& ran = byKetto["2021100002"];
    EXPECT_EQ(ran[kUlBamei], u8("ハシッタ"));
    // The expected trainer code and 美浦 match the CH record stored above for kTrainer with TozaiCD
    // 1.
    EXPECT_EQ(ran[kUlChokyosiCode], QString::fromLatin1(kTrainer));
    EXPECT_EQ(ran[kUlTozai], u8("美浦"));
    EXPECT_EQ(ran[kUlBanusiCode], QString::fromLatin1(kOwner));
    EXPECT_EQ(byKetto["2022100003"][kUlBamei], u8("ナマエ"));
    const QStringList& bare = byKetto["2022100004"];
    // When no name exists anywhere, the row is named from the dam's name and the birth year in
    // parentheses.
    EXPECT_EQ(bare[kUlBamei], u8("(ハハの2022)"));
    EXPECT_EQ(bare[kUlTrainer], u8("--"));
    // The three horses without a UM line share the same fallbacks: status "--", empty DelKubun and
    // record, 未出走, pedigree from the HN lines, and the breeder's name.
    for (const char* k : {"2021100002", "2022100003", "2022100004"}) {
        const QStringList& r = byKetto[k];
        EXPECT_EQ(r[kUlStatus], u8("--")) << k;
        EXPECT_EQ(r[kUlDelKubun], QString()) << k;
        EXPECT_EQ(r[kUlRecord], QString()) << k;
        EXPECT_EQ(r[kUlPrize], u8("未出走")) << k;
        EXPECT_EQ(r[kUlSire], u8("チチ")) << k;
        EXPECT_EQ(r[kUlDamSire], u8("ハハチチ")) << k;
        EXPECT_EQ(r[kUlBreeder], u8("牧場")) << k;
    }
    // Without 未登録 only the horse with its UM line stays.
    const UmaListWalk registered = Fill_BR_UmaList(QString::fromLatin1(kBreeder), filter2024(true, true, false));
    ASSERT_EQ(registered.rows.size(), 1);
    EXPECT_EQ(registered.rows[0][kUlKettoNum], u8("2020100001"));
}

TEST_F(UmaListWalkTest, FillIntoTheGridWithCountOrderAndStop)
{
    // Ages 10, 4 and 2. The names are chosen so that age order and name order differ, with アオ
    // first by name.
    horse("2014100001", "十歳", "0", "001000000000000000", {{"BirthDate", "20140401"}});
    horse("2020100002", "四歳", "0", "001000000000000000");
    horse("2022100003", "アオ", "0", "001000000000000000", {{"BirthDate", "20220401"}});

    // The grid starts with one fixed row and four data rows. Its header text must survive every
    // fill, and the stale data cell must be cleared.
    StringGridModel g;
    g.setColCount(kUmaListCols);
    g.setFixedRows(1);
    g.setRowCount(5);
    g.setCells(0, 0, u8("馬名"));
    g.setCells(0, 3, u8("古い行"));
    // Reads one column from row 1 downward, skipping the fixed row. Cells takes the column first.
    const auto column = [&](int c) {
        QStringList s;
        for (int r = 1; r < g.RowCount(); ++r)
            s << g.Cells(c, r);
        return s;
    };

    GridSort sort;
    // The count comes back as text. The owner list is ordered by age, oldest first, and the sort
    // state records that.
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Banusi, QString::fromLatin1(kOwner), filter2024(), sort), u8("3"));
    EXPECT_EQ(column(kUlBamei), (QStringList{u8("十歳"), u8("四歳"), u8("アオ")})); // oldest first
    EXPECT_EQ(sort, (GridSort{kUlAge, false}));
    EXPECT_EQ(g.Cells(0, 0), u8("馬名"));

    // The same grid refilled for the trainer is ordered by name ascending. The earlier row set
    // does not carry over.
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Chokyosi, QString::fromLatin1(kTrainer), filter2024(), sort), u8("3"));
    EXPECT_EQ(column(kUlBamei), (QStringList{u8("アオ"), u8("十歳"), u8("四歳")})); // by name
    EXPECT_EQ(sort, (GridSort{kUlBamei, true}));

    // Nothing listed: "---" and one empty row; no status box: nothing runs, the count stays empty.
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Banusi, QStringLiteral("654321"), filter2024(), sort), u8("---"));
    // An empty result still leaves one blank data row under the header.
    EXPECT_EQ(column(kUlBamei), QStringList{QString()});
    g.setRowCount(3);
    g.setCells(0, 1, u8("残り"));
    // A sort set beforehand, so that the next call can be seen to leave it unchanged.
    sort = GridSort{7, true};
    // gen and del are both false, so nothing passes. The data cells come back blank while the row
    // count of 3 stays.
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Chokyosi, QString::fromLatin1(kTrainer),
                                filter2024(false, false, true), sort),
              QString());
    EXPECT_EQ(column(kUlBamei), (QStringList{QString(), QString()}));
    EXPECT_EQ(sort, (GridSort{7, true}));
    // A breeder code that is no number other than 0 starts nothing.
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Breeder, QStringLiteral("0"), filter2024(), sort), QString());

    // A stop at the second file (the walk asks at each file and line) keeps the first file's
    // horse, and the count reads "---".
    int asked = 0;
    UmaListHooks stopLate;
    // The calls go 1 true, 2 true, 3 false, so the walk stops at the third ask, which is the
    // second file.
    stopLate.goOn = [&] { return ++asked < 3; };
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Banusi, QString::fromLatin1(kOwner), filter2024(), sort, stopLate),
              u8("---"));
    // The 2014 file is read first, so its horse 十歳 is the one row kept.
    EXPECT_EQ(column(kUlBamei), QStringList{u8("十歳")});
    UmaListHooks stopNow;
    // Stopping at the first ask lists nothing, yet the count is still "---" and not empty.
    stopNow.goOn = [] { return false; };
    EXPECT_EQ(Fill_UmaList_Grid(g, UmaListOwner::Banusi, QString::fromLatin1(kOwner), filter2024(), sort, stopNow),
              u8("---"));
    EXPECT_EQ(column(kUlBamei), QStringList{QString()});
}

} // namespace uma_list_walk_test
