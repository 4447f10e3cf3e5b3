// The horse list grid: rows from UM, from the latest runner line or from the name line; the foals
// of a dam with its alias numbers; the header sort; the double-click openers.
#include "breeding_fixture.h"

#include "platform/clock.h"
#include "platform/ui/stringgrid.h"

namespace {

class UmaListTest : public StoreTest {
protected:
    appclock::FixedNow now{QDateTime(QDate(2024, 6, 1), QTime(12, 0))};
};

QString joined(const QStringList& row)
{
    return row.join(u'|');
}

TEST_F(UmaListTest, RowsFromHorseLineRunnerLineOrNameLine)
{
    // A registered horse with a horse line.
    storeHorse("2019100001", {{"Bamei", "登録馬"}, {"SexCD", "1"}, {"BirthDate", "20190401"}, {"DelKubun", "0"},
                              {"ChokyosiCode", "01001"}, {"ChokyosiRyakusyo", "調教太"}, {"TozaiCD", "1"},
                              {"RuikeiSyutokuHeichi", "000012345"}, {"Ketto3InfoBamei1", "父"},
                              {"Ketto3InfoBamei2", "母"}, {"Ketto3InfoBamei5", "母父"},
                              {"Ketto3InfoHansyokuNum1", "1100000001"}, {"Ketto3InfoHansyokuNum2", "1200000002"},
                              {"Ketto3InfoHansyokuNum5", "1100000005"}, {"BanusiName", "馬主A"},
                              {"BanusiCode", "111111"}, {"BreederName", "牧場A"}, {"BreederCode", "00000001"},
                              {"ChakuChuo", "001002003004005106"}});
    storeTrainer("01001", {{"ChokyosiRyakusyo", "調教太"}, {"ChokyosiNameKana", "ﾁｮｳｷｮｳ ﾀﾛｳ"}, {"TozaiCD", "1"}});
    // A retired horse without runs.
    storeHorse("2018100009", {{"Bamei", "抹消馬"}, {"SexCD", "3"}, {"BirthDate", "20180101"}, {"DelKubun", ""},
                              {"ChakuChuo", "000000000000000000"}, {"RuikeiSyutokuHeichi", "000000500"}});
    // A horse that ran but has no horse line: trainer found by short name, breeder by code.
    storeRace("20240505", "05", "11", {{"TrackCD", "11"}, {"Kyori", "1600"}});
    storeRunner("20240505", "05", "11", "2021100002",
                {{"Bamei", "出走馬"}, {"SexCD", "2"}, {"ChokyosiRyakusyo", "調教次"}, {"BanusiName", "馬主B"},
                 {"BanusiCode", "222222"}});
    storeTrainer("01002", {{"ChokyosiRyakusyo", "調教次"}, {"ChokyosiNameKana", "ｱｲｳ"}, {"TozaiCD", "2"}});
    storeBreeder("00000002", "牧場B");
    storeHN("1100000011", {{"Bamei", "種馬"}});
    storeHN("1200000012", {{"Bamei", "繁殖"}});
    storeHN("1100000015", {{"Bamei", "母の父"}});
    const Fields skExtra = {{"BreederCode", "00000002"}};
    storeFoal("2021100002", "20210301", "1200000012", "1100000015", "1100000011", skExtra);
    // Offspring lines only: one with a name line, one unnamed foal.
    storeFoal("2022100003", "20220301", "1200000012", "1100000015", "1100000011", {{"SexCD", "1"}});
    storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, UmaorgADD, withKey("KettoNum", "2022100003", {{"Bamei", "名付き"}}));
    storeFoal("2023100004", "20230301", "1200000012", "1100000015", "1100000011");
    for (const char* k : {"2019100001", "2018100009"})
        storeOffspring(k, {{"BirthDate", "20190401"}});

    const struct {
        const char* ketto;
        const char* row;
    } cases[] = {
        {"2019100001", "登録馬|2019100001|牡|1|5|5|現|0|調教太|01001|チョウキョウタロウ|美浦|1| 1- 2- 3-115|"
                       "10203115|123.45|12345|父|1100000001|母|1200000002|母父|1100000005|馬主A|111111|牧場A|00000001"},
        {"2018100009", "抹消馬|2018100009|ｾﾝ|3|6|6|消||--|||--|| 0- 0- 0-  0|0|未出走|-1||||||||||"},
        {"2021100002", "出走馬|2021100002|牝|2|3|3|--||調教次|01002|アイウ|栗東|2|||未出走|-1|種馬|1100000011|繁殖|"
                       "1200000012|母の父|1100000015|馬主B|222222|牧場B|00000002"},
        {"2022100003", "名付き|2022100003|牡|1|2|2|--||--|||--||||未出走|-1|種馬|1100000011|繁殖|1200000012|母の父|"
                       "1100000015||||"},
        {"2023100004", "(繁殖の2023)|2023100004|牝|2|1|1|--||--|||--||||未出走|-1|種馬|1100000011|繁殖|1200000012|"
                       "母の父|1100000015||||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ketto);
        const QByteArray sk = Fnd_SK_Rec(QString::fromLatin1(c.ketto));
        ASSERT_FALSE(sk.isEmpty());
        EXPECT_EQ(joined(Mk_UmaList_Row(sk, std::nullopt, 2024)), u8(c.row));
    }
    // In the sire's offspring list the sire's name is the window's, on every row.
    const QStringList row = Mk_UmaList_Row(Fnd_SK_Rec(QStringLiteral("2021100002")), u8("表示名"), 2024);
    EXPECT_EQ(row[kUlSire] + row[kUlSireNum], u8("表示名1100000011"));
}

class FoalListTest : public UmaListTest {
protected:
    static constexpr const char* kDam = "1200000050";
    void SetUp() override
    {
        UmaListTest::SetUp();
        storeHN(kDam, {{"Bamei", "母馬"}, {"BameiEng", "Mare Fifty"}, {"BirthYear", "2010"},
                       {"HansyokuFNum", "1100000060"}});
        // The same mare under a second number (the same sire), and a namesake of another sire.
        storeHN("1200000051", {{"Bamei", "母馬"}, {"BameiEng", "Mare Fifty"}, {"HansyokuFNum", "1100000060"}});
        storeHN("1200000052", {{"Bamei", "同名馬"}, {"BameiEng", "Mare Fifty (GB)"}, {"HansyokuFNum", "1100000061"}});
        storeFoal("2013100001", "20130401", kDam, "1100000060");
        storeFoal("2014100001", "20140401", kDam, "1100000060");
        storeFoal("2014100002", "20140501", kDam, "1100000060"); // a second foal in one year
        storeFoal("2015100001", "20150401", "1200000051", "1100000060"); // under the alias number
        storeFoal("2016100001", "20160401", "1200000051", "1100000099"); // alias with another dam's sire
        storeFoal("2016100002", "20160401", "1200000052", "1100000061"); // the namesake's foal
        storeFoal("2017100001", "20170401", kDam, "1100000060"); // the horse itself, first in its year
        storeFoal("2017100002", "20170501", kDam, "1100000060");
        storeFoal("2009100001", "20090401", kDam, "1100000060"); // before the dam was three
    }
    static QStringList kettos(const std::optional<QList<QByteArray>>& lines)
    {
        QStringList out;
        for (const QByteArray& l : lines.value())
            out << lineField(l, Get_SK_FieldA, "KettoNum");
        return out;
    }
};

TEST_F(FoalListTest, OneFoalPerYearWithAliasNumbers)
{
    const QString dam = QString::fromLatin1(kDam);
    EXPECT_EQ(kettos(Get_Foal_Lines(dam, QStringLiteral("2010"), QString(), 2024)),
              QStringList({"2013100001", "2014100001", "2015100001", "2017100001"}));
    EXPECT_EQ(kettos(Get_Foal_Lines(dam, QStringLiteral("2010"), QStringLiteral("2017100001"), 2024)),
              QStringList({"2013100001", "2014100001", "2015100001"}));
    // The scan ends with the current year; a missing birth year scans years 3 to 37.
    EXPECT_EQ(kettos(Get_Foal_Lines(dam, QStringLiteral("2010"), QString(), 2014)),
              QStringList({"2013100001", "2014100001"}));
    EXPECT_TRUE(kettos(Get_Foal_Lines(dam, QString(), QString(), 2024)).isEmpty());
    // A missing dam number lists nothing at all.
    EXPECT_FALSE(Get_Foal_Lines(QString(), QStringLiteral("2010"), QString(), 2024).has_value());
    EXPECT_FALSE(Get_Foal_Lines(QStringLiteral("0"), QStringLiteral("2010"), QString(), 2024).has_value());
}

TEST_F(FoalListTest, DamWithoutEnglishNameTakesNoAlias)
{
    // Two mares without English names; the other's foal has a blank dam's sire, which the
    // other's blank sire would pair with.
    storeHN("1200000070", {{"Bamei", "無名母"}, {"BirthYear", "2010"}});
    storeHN("1200000071", {{"Bamei", "他の母"}});
    storeFoal("2014100070", "20140401", "1200000070", "");
    storeFoal("2015100071", "20150401", "1200000071", "");
    EXPECT_EQ(kettos(Get_Foal_Lines(QStringLiteral("1200000070"), QStringLiteral("2010"), QString(), 2024)),
              QStringList({"2014100070"}));
}

TEST(UmaListSort, HeaderSortKeysAndDirections)
{
    StringGridModel g;
    g.setColCount(kUmaListCols);
    g.setFixedRows(1);
    g.setRowCount(4);
    const auto row = [&](int r, const char* name, const char* ageNum, const char* trainer, const char* kana,
                         const char* recKey, const char* prizeKey) {
        g.setCells(kUlBamei, r, u8(name));
        g.setCells(kUlAgeNum, r, u8(ageNum));
        g.setCells(kUlTrainer, r, u8(trainer));
        g.setCells(kUlKana, r, u8(kana));
        g.setCells(kUlRecordKey, r, u8(recKey));
        g.setCells(kUlPrizeKey, r, u8(prizeKey));
    };
    row(1, "ア", "3", "佐藤", "サトウ", "10000002", "-1");
    row(2, "イ", "10", "伊藤", "イトウ", "9", "500");
    row(3, "ウ", "5", "加藤", "カトウ", "1000000", "40");
    const auto names = [&] { return g.Cells(0, 1) + g.Cells(0, 2) + g.Cells(0, 3); };

    // After a fill the state is column 4 descending: the first click on 齢 sorts ascending.
    const struct {
        int click;
        GridSort expect;
        const char* order;
    } steps[] = {
        {kUlAge, {kUlAge, true}, "アウイ"},         // by the age number, not its text
        {kUlRecord, {kUlRecord, false}, "アウイ"},  // 中央成績 descending by its key
        {kUlRecord, {kUlRecord, true}, "イウア"},   // then ascending
        {kUlTrainer, {kUlTrainer, true}, "イウア"}, // by the kana key: イトウ カトウ サトウ
        {kUlPrize, {kUlPrize, false}, "イウア"},    // 賞金 descending, 未出走 (-1) last
        {kUlBamei, {kUlBamei, true}, "アイウ"},
        {kUlBamei, {kUlBamei, false}, "ウイア"},
    };
    GridSort state{kUlAge, false};
    for (const auto& s : steps) {
        state = Srt_UmaList_Header(g, state, s.click);
        EXPECT_EQ(state, s.expect) << s.click;
        EXPECT_EQ(names(), u8(s.order)) << s.click;
    }
}

class UmaListOpenTest : public DetailWindowTest {};

TEST_F(UmaListOpenTest, DoubleClickOpensTheWindowOfTheCell)
{
    QStringList opened;
    for (const char* cls : {"TfrUmaRes", "TfrChokyo", "TfrSbData", "TfrBnData", "TfrBrData"})
        openWith(QString::fromLatin1(cls), [&opened, cls](TfrTop&, QWidget*) { opened << QString::fromLatin1(cls); });
    StringGrid g;
    Set_UmaList_Grid(g, true);
    const QStringList cells = {u8("馬"), "2019100001", u8("牡"), "1", "5", "5", u8("現"), "0", u8("調教"), "01001",
                               "", u8("美浦"), "1", "", "", "", "", u8("父馬"), "1100000001", u8("母馬"),
                               "1200000002", u8("母父馬"), "1100000005", u8("馬主"), "111111", u8("牧場"), "00000001"};
    g.model().setRowCells(1, cells);
    QWidget opener;
    opener.move(30, 40);

    const struct {
        int col;
        const char* cls;
        QString* var1;
        QString* var2;
        const char *v1, *v2;
    } cases[] = {
        {kUlBamei, "TfrUmaRes", &gOpnBamei, &gOpnKettoNum, "馬", "2019100001"},
        {kUlTrainer, "TfrChokyo", &gOpnChokyosiName, &gOpnChokyosiCode, "調教", "01001"},
        {kUlSire, "TfrSbData", &gOpnHansyokuName, &gOpnHansyokuNum, "父馬", "1100000001"},
        {kUlDam, "TfrSbData", &gOpnHansyokuName, &gOpnHansyokuNum, "母馬", "1200000002"},
        {kUlDamSire, "TfrSbData", &gOpnHansyokuName, &gOpnHansyokuNum, "母父馬", "1100000005"},
        {kUlOwner, "TfrBnData", &gOpnBanusiName, &gOpnBanusiCode, "馬主", "111111"},
        {kUlBreeder, "TfrBrData", &gOpnBreederName, &gOpnBreederCode, "牧場", "00000001"},
        {kUlSex, "", nullptr, nullptr, "", ""},
        {kUlRecord, "", nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        opened.clear();
        gOpnFrmTop = gOpnFrmLeft = 0;
        EXPECT_EQ(UmaList_Open(&opener, g, c.col, 1), u8(c.cls));
        EXPECT_EQ(opened, *c.cls ? QStringList{u8(c.cls)} : QStringList());
        if (!c.var1)
            continue;
        EXPECT_EQ(*c.var1 + u'/' + *c.var2, u8(c.v1) + u'/' + u8(c.v2));
        EXPECT_EQ(QPoint(gOpnFrmLeft, gOpnFrmTop), QPoint(30, 40));
    }
    EXPECT_EQ(gOpnUmaMode, u8("結果"));
    UmaList_Open(&opener, g, kUlDam, 1);
    EXPECT_EQ(gOpnSbKind, u8("繁殖牝馬"));
    UmaList_Open(&opener, g, kUlDamSire, 1);
    EXPECT_EQ(gOpnSbKind, u8("種牡馬"));

    // A key that is missing, 0 or no 32-bit number opens nothing.
    for (const char* key : {"", "0", "abc", "9999999999"}) {
        for (int col : {kUlKettoNum, kUlChokyosiCode, kUlSireNum, kUlDamNum, kUlDamSireNum, kUlBanusiCode,
                        kUlBreederCode})
            g.setCells(col, 1, QString::fromLatin1(key));
        opened.clear();
        for (int col : {kUlBamei, kUlTrainer, kUlSire, kUlDam, kUlDamSire, kUlOwner, kUlBreeder})
            EXPECT_TRUE(UmaList_Open(&opener, g, col, 1).isEmpty()) << key << ' ' << col;
        EXPECT_TRUE(opened.isEmpty());
    }
}

} // namespace
