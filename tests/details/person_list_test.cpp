// The jockey and trainer lists as functions: rows per period and record year, status keys,
// filters, captions, headings and the label sort.
#include "person_records.h"
#include "support/store_fixture.h"

#include "details/person_list.h"
#include "platform/stringgrid_model.h"

using personrec::Fields;

namespace {

// Counts of the three blocks: this year 3-2-1-4, last year 1-0-0-1, career 10-10-10-70.
const Fields kCounts = {
    {"HonZenRuikei1_ChakuKaisuHeichi", "000003000002000001000000000000000004"},
    {"HonZenRuikei2_ChakuKaisuHeichi", "000001000000000000000000000000000001"},
    {"HonZenRuikei3_ChakuKaisuHeichi", "000010000010000010000000000000000070"},
};
// Zero counts for this year and career; the last-year block is not set at all, so cases built on
// it reach the no-runs paths.
const Fields kNoRuns = {
    {"HonZenRuikei1_ChakuKaisuHeichi", "000000000000000000000000000000000000"},
    {"HonZenRuikei3_ChakuKaisuHeichi", "000000000000000000000000000000000000"},
};

// Appends rather than merges, so a repeated key stays twice; the cases here expect the later entry
// to win, as when TozaiCD or DelKubun replace the defaults the record helpers put first.
Fields with(Fields base, const Fields& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

class PersonListTest : public StoreTest {
protected:
    // Stores the fields as jockey 01001 and builds one row for the period with 現役 on, 抹消 as given,
    // every region box on, no name filter and 2024 as the current year. An empty list means the
    // row was filtered out; a shown row must have all kPlColCount cells.
    QStringList rowOf(const Fields& fields, int period, bool del = true)
    {
        personrec::storeKS("01001", fields);
        // Argument order: period, racecourse, 現役, 抹消, east, west, local, overseas, name text,
        // current year, the same order as the Case fields in FiltersCellsAndCaption.
        const PersonListFilter f = Mk_PersonList_Filter(period, QStringLiteral("全場"), true, del, true, true, true,
                                                        true, QString(), 2024);
        QStringList row;
        int made = 0;
        if (!Mk_PersonList_Row(PersonListKind::Kisyu, Fnd_KS_Rec(QStringLiteral("01001")), f, row, made))
            return {};
        EXPECT_EQ(row.size(), kPlColCount);
        return row;
    }

    // Codes of the loaded rows in load order; callers sort them when only membership matters.
    static QStringList codes(const PersonListLoad& load)
    {
        QStringList c;
        for (const QStringList& r : load.rows)
            c << r[kPlCode];
        return c;
    }
};

// Period 1 reads block 1, 2 last year and 3 the career, but the set years must fit the filter year
// 2024. A record whose block 1 is set to 2023 serves it as last year, block 2 counts only when set
// to 2023, and a record of a later year blanks the period cells even for the career.
TEST_F(PersonListTest, PeriodCountsBySetYearAndMakeDate)
{
    const Fields thisYear = with(kCounts, {{"MakeDate", "20240601"}, {"HonZenRuikei1_SetYear", "2024"},
                                           {"HonZenRuikei2_SetYear", "2023"}});
    const Fields lastYear = with(kCounts, {{"MakeDate", "20231215"}, {"HonZenRuikei1_SetYear", "2023"},
                                           {"HonZenRuikei2_SetYear", "2022"}});
    const Fields gap = with(kCounts, {{"MakeDate", "20240601"}, {"HonZenRuikei1_SetYear", "2024"},
                                      {"HonZenRuikei2_SetYear", "2022"}});
    const Fields later = with(kCounts, {{"MakeDate", "20250105"}, {"HonZenRuikei1_SetYear", "2025"},
                                        {"HonZenRuikei2_SetYear", "2024"}});
    const Fields old = with(kCounts, {{"MakeDate", "20221201"}, {"HonZenRuikei1_SetYear", "2022"}});
    struct Case {
        const char* what;
        const Fields* fields;
        int period;
        QStringList cells; // 9 to 15
    };
    // A period with no fitting block: empty text, zero counts and no rate, unlike an active rider
    // with zero runs, whose text reads 0-0-0-0.
    const QStringList none = {"", "0", "0", "0", "0", "0", "-.---"};
    // Text cell: each count right-aligned in four places, the outs in five, joined by dashes.
    // 3+2+1+4 gives 10 rides and a win rate of 3/10 = 0.300; the career 10+10+10+70 gives 100 and
    // 10/100 = 0.100.
    const Case cases[] = {
        {"this year", &thisYear, 1, {"   3-   2-   1-    4", "3", "2", "1", "4", "10", "0.300"}},
        {"last year from set 2", &thisYear, 2, {"   1-   0-   0-    1", "1", "0", "0", "1", "2", "0.500"}},
        {"career", &thisYear, 3, {"  10-  10-  10-   70", "10", "10", "10", "70", "100", "0.100"}},
        {"this year of a record made last year", &lastYear, 1, none},
        {"last year of a record made last year", &lastYear, 2, {"   3-   2-   1-    4", "3", "2", "1", "4", "10", "0.300"}},
        {"set 2 not last year", &gap, 2, none},
        {"record of a later year", &later, 1, {"", "", "", "", "", "", "-.---"}},
        {"record of a later year, career", &later, 3, {"", "", "", "", "", "", "-.---"}},
        {"older record", &old, 2, none},
        {"older record, career", &old, 3, {"  10-  10-  10-   70", "10", "10", "10", "70", "100", "0.100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList row = rowOf(*c.fields, c.period);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.mid(9, 7), c.cells);
        // Cells from 18 on come from the career block whatever the period or set year: 10 wins and
        // 100 rides, then the win, top-two and top-three rates 10/100, 20/100 and 30/100.
        EXPECT_EQ(row.mid(18), QStringList({"10", "100", "0.100", "0.200", "0.300"}));
    }
}

// Cell 6 is the status mark, 7 a status key and 9 the count text. Local (TozaiCD 3) and overseas
// (4) riders differ: a local rider with no runs gets an empty text, and a retired local rider
// shows -- with key 0 when he has runs and 1 when not. A retired overseas rider shows -- with set
// year 2023 but 消 with 2021.
TEST_F(PersonListTest, StatusMarksAndKeys)
{
    struct Case {
        const char* what;
        Fields fields;
        QStringList cells; // 6, 7, 9
    };
    // Block 1 set to the filter year, so period 1 reads it.
    const Fields recent = {{"HonZenRuikei1_SetYear", "2024"}};
    const Case cases[] = {
        {"active", with(kCounts, recent), {"現", "0", "   3-   2-   1-    4"}},
        {"active, no runs", with(kNoRuns, recent), {"現", "0", "   0-   0-   0-    0"}},
        {"active local rider, no runs", with(kNoRuns, with(recent, {{"TozaiCD", "3"}})), {"現", "0", ""}},
        {"retired", with(kCounts, with(recent, {{"DelKubun", "1"}})), {"消", "1", "   3-   2-   1-    4"}},
        {"retired local rider with runs", with(kCounts, with(recent, {{"DelKubun", "1"}, {"TozaiCD", "3"}})),
         {"--", "0", "   3-   2-   1-    4"}},
        {"retired local rider without runs", with(kNoRuns, with(recent, {{"DelKubun", "1"}, {"TozaiCD", "3"}})),
         {"--", "1", ""}},
        {"retired overseas rider of last year",
         with(kCounts, {{"HonZenRuikei1_SetYear", "2023"}, {"DelKubun", "1"}, {"TozaiCD", "4"}}), {"--", "1", ""}},
        {"retired overseas rider of long ago",
         with(kCounts, {{"HonZenRuikei1_SetYear", "2021"}, {"DelKubun", "1"}, {"TozaiCD", "4"}}), {"消", "1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList row = rowOf(c.fields, 1);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(QStringList({row[6], row[7], row[9]}), c.cells);
    }
    // With only "現役" checked the retired local rider with runs stays, the one without goes.
    EXPECT_FALSE(rowOf(with(kCounts, with(recent, {{"DelKubun", "1"}, {"TozaiCD", "3"}})), 1, false).isEmpty());
    // The kept row is the one whose key was 0 in the cases above; the dropped one had 1.
    EXPECT_TRUE(rowOf(with(kNoRuns, with(recent, {{"DelKubun", "1"}, {"TozaiCD", "3"}})), 1, false).isEmpty());
}

TEST_F(PersonListTest, FiltersCellsAndCaption)
{
    // The default TozaiCD 1 makes 01001 a Miho rider; the others cover west, a retired local rider
    // and an overseas rider.
    personrec::storeKS("01001", {{"KisyuName", "岩田　一"}, {"KisyuNameKana", "ｲﾜﾀ ﾊｼﾞﾒ"}, {"BirthDate", "19790315"},
                                 {"MakeDate", "20240601"}});
    personrec::storeKS("01002", {{"KisyuName", "森川"}, {"TozaiCD", "2"}, {"MakeDate", "20240708"}});
    personrec::storeKS("05001", {{"KisyuName", "大井　太"}, {"TozaiCD", "3"}, {"DelKubun", "1"}, {"MakeDate", "20240709"}});
    personrec::storeKS("09001", {{"KisyuName", "ドウ"}, {"TozaiCD", "4"}, {"MakeDate", "20240501"}});
    personrec::storeKS("01003", {{"KisyuName", "所属なし"}, {"TozaiCD", ""}}); // listed by no region box
    // A copy of 01001's record file under another name; no case below lists 01001 twice.
    writeBytes(dataPath("KS/notes.txt"), fileBytes(Mk_KS_Path(QStringLiteral("01001"))));

    struct Case {
        bool gen, del, east, west, local, kaigai;
        const char* name;
        QStringList codes;
        const char* caption;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, "", {"01001", "01002", "05001", "09001"}, "騎手一覧 [2024年07月09日現在]"},
        {true, false, true, true, true, true, "", {"01001", "01002", "09001"}, "騎手一覧 [2024年07月08日現在]"},
        {false, true, true, true, true, true, "", {"05001"}, "騎手一覧 [2024年07月09日現在]"},
        {true, true, false, true, false, true, "", {"01002", "09001"}, "騎手一覧 [2024年07月08日現在]"},
        {true, true, true, true, true, true, " 田一 ", {"01001"}, "騎手一覧 [2024年06月01日現在]"},
        {true, true, true, true, true, true, "大井太", {"05001"}, "騎手一覧 [2024年07月09日現在]"},
        {false, false, true, true, true, true, "", {}, "騎手一覧"},
    };
    for (const Case& c : cases) {
        const PersonListLoad load = Load_PersonList(
            PersonListKind::Kisyu, Mk_PersonList_Filter(1, QStringLiteral("全場"), c.gen, c.del, c.east, c.west,
                                                        c.local, c.kaigai, QString::fromUtf8(c.name), 2024));
        QStringList got = codes(load);
        got.sort();
        EXPECT_EQ(got, c.codes) << c.name;
        EXPECT_EQ(PersonList_Caption(PersonListKind::Kisyu, load.newestMakeDate), QString::fromUtf8(c.caption));
    }
    const PersonListLoad all = Load_PersonList(PersonListKind::Kisyu, Mk_PersonList_Filter(1, QStringLiteral("全場"), true,
                                                                                           true, true, true, true, true,
                                                                                           QString(), 2024));
    // Cells 0 to 8: name and reading with a leading blank and inner blanks dropped, the reading
    // turned from half-width to full-width kana, then code, region name, TozaiCD, an empty cell 5
    // for a jockey, status mark, key and birth year.
    const QStringList& first = all.rows[0];
    EXPECT_EQ(first.mid(0, 9),
              QStringList({" 岩田一", " イワタハジメ", "01001", "美浦", "1", "", "現", "0", "1979"}));
}

// CH records fill the trainer list the same way: TozaiCD 2 names 栗東, cell 5 holds 1 here, and
// racecourse 東京 takes its counts from the Jyo9 field of block 1, giving 1-0-0-1.
TEST_F(PersonListTest, TrainerTwin)
{
    personrec::storeCH("00501", {{"ChokyosiName", "藤田　二"}, {"ChokyosiNameKana", "ﾌｼﾞﾀ ｼﾞﾛｳ"}, {"TozaiCD", "2"},
                                 {"MakeDate", "20240602"}, {"HonZenRuikei1_SetYear", "2024"},
                                 {"HonZenRuikei1_ChakuKaisuJyo9", "000001000000000000000000000000000001"}});
    const PersonListLoad load = Load_PersonList(
        PersonListKind::Chokyosi,
        Mk_PersonList_Filter(1, QStringLiteral("東京"), true, true, true, true, true, true, QString(), 2024));
    ASSERT_EQ(load.rows.size(), 1);
    EXPECT_EQ(load.rows[0].mid(0, 10), QStringList({" 藤田二", " フジタジロウ", "00501", "栗東", "2", "1", "現", "0", "",
                                                    "   1-   0-   0-    1"}));
    EXPECT_EQ(PersonList_Caption(PersonListKind::Chokyosi, load.newestMakeDate),
              QStringLiteral("調教師一覧 [2024年06月02日現在]"));
    const QByteArray line = Fnd_CH_Rec(QStringLiteral("00501"));
    EXPECT_EQ(Get_ChakuKaisu(line, QStringLiteral("東京"), QStringLiteral("hon")),
              QStringLiteral("000001000000000000000000000000000001"));
}

TEST_F(PersonListTest, FieldChoiceAndHeadings)
{
    personrec::storeKS("01001", {{"HonZenRuikei2_ChakuKaisuJyo9", "000002000000000000000000000000000000"},
                                 {"HonZenRuikei3_ChakuKaisuKyori6", "000003000000000000000000000000000000"}});
    const QByteArray line = Fnd_KS_Rec(QStringLiteral("01001"));
    // Period words pick the block (hon 1, zen 2, rui 3); 東京 picks Jyo9 and ダ2201m以上 Kyori6.
    EXPECT_EQ(Get_KS_ChakuKaisu(line, QStringLiteral("東京"), QStringLiteral("zen")).left(6), QStringLiteral("000002"));
    EXPECT_EQ(Get_KS_ChakuKaisu(line, QStringLiteral("ダ2201m以上"), QStringLiteral("rui")).left(6),
              QStringLiteral("000003"));
    // An unknown period word or a racecourse outside the list gives a null string, not a count.
    EXPECT_EQ(Get_KS_ChakuKaisu(line, QStringLiteral("東京"), QStringLiteral("all")), QString());
    EXPECT_EQ(Get_KS_ChakuKaisu(line, QStringLiteral("門別"), QStringLiteral("hon")), QString());

    struct Case {
        int period;
        const char* cond;
        const char* heading;
    };
    // Period 1 heads 本年, 2 前年, 3 通算 and any other ----; a racecourse or 全場 adds 平地, and a distance
    // drops its m and turns ～ into -.
    const Case cases[] = {
        {2, "ダ1601m～2200m", "前年 (ダ1601-2200)"}, {3, "東京", "通算平地 (東京)"},
        {1, "全場", "本年平地 (全場)"},               {1, "芝1600m以下", "本年 (芝1600以下)"},
        {3, "芝2201m以上", "通算 (芝2201以上)"},      {0, "ダ1600m以下", "---- (ダ1600以下)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mk_Chaku_Caption(c.period, QString::fromUtf8(c.cond)), QString::fromUtf8(c.heading));
}

TEST_F(PersonListTest, LabelSort)
{
    // Rows of name key, wins, 2nds, 3rds, outs, rides and win rate.
    struct R {
        const char* kana;
        int c1, c2, c3, out;
    };
    // Totals of 4, 4, 3, 8 and 0 rides; オ has none, so its rate is -.---.
    const R rows[] = {{"ア", 1, 0, 0, 3}, {"イ", 2, 0, 0, 2}, {"ウ", 2, 1, 0, 0}, {"エ", 2, 1, 0, 5}, {"オ", 0, 0, 0, 0}};
    PersonListLoad load;
    for (const R& r : rows) {
        QStringList c;
        for (int i = 0; i < kPlColCount; ++i)
            c << QString();
        const int total = r.c1 + r.c2 + r.c3 + r.out;
        c[1] = QString::fromUtf8(r.kana);
        c[10] = QString::number(r.c1);
        c[11] = QString::number(r.c2);
        c[12] = QString::number(r.c3);
        c[13] = QString::number(r.out);
        c[14] = QString::number(total);
        // The same three-place rate, or -.--- for no rides, as the list rows carry.
        c[15] = total ? QString::number(double(r.c1) / total, 'f', 3) : QStringLiteral("-.---");
        load.rows << c;
    }
    StringGridModel grid;
    Set_PersonList_Grid(grid, load);
    // No fixed header row, so data rows start at 0, which the order helper relies on.
    ASSERT_EQ(grid.FixedRows(), 0);
    const auto order = [&] {
        QString s;
        for (int r = 0; r < grid.RowCount(); ++r)
            s += grid.Cells(1, r);
        return s;
    };

    LblSortState st;
    Srt_KshList(grid, st, false); // the first load
    // The default sort is by placings, descending: three riders have 2 wins, エ and ウ tie at 2-1-0
    // with エ first, ア with 1 win follows イ, and オ with none is last.
    EXPECT_EQ(order(), QStringLiteral("エウイアオ"));
    EXPECT_EQ(st.fld, QStringLiteral("lbl_chaku"));
    EXPECT_EQ(st.mae, QStringLiteral("lbl_chaku"));
    EXPECT_EQ(st.jun, QStringLiteral("dsc"));

    // 勝率 (rates 0.250, 0.500, 0.667, 0.250, -.---): ties keep the order by rides.
    Clk_Sort_Label(grid, st, QStringLiteral("lbl_Wrate"));
    EXPECT_EQ(order(), QStringLiteral("ウイエアオ"));
    EXPECT_EQ(st.jun, QStringLiteral("dsc"));
    // A second click on the same label flips the direction; ascending puts the -.--- row first.
    Clk_Sort_Label(grid, st, QStringLiteral("lbl_Wrate"));
    EXPECT_EQ(order(), QStringLiteral("オアエイウ"));
    EXPECT_EQ(st.jun, QStringLiteral("asc"));
    // A refresh keeps the order.
    Srt_KshList(grid, st, false);
    EXPECT_EQ(order(), QStringLiteral("オアエイウ"));

    // A new label sorts ascending here, while lbl_honnum below starts descending, so the first
    // direction depends on the label.
    Clk_Sort_Label(grid, st, QStringLiteral("lbl_Name"));
    EXPECT_EQ(order(), QStringLiteral("アイウエオ"));
    Clk_Sort_Label(grid, st, QStringLiteral("lbl_Name"));
    EXPECT_EQ(order(), QStringLiteral("オエウイア"));
    EXPECT_EQ(st.mae, QStringLiteral("lbl_Name"));

    Clk_Sort_Label(grid, st, QStringLiteral("lbl_honnum"));
    // By rides, 8, 4, 4, 3, 0; イ and ア tie at 4 and stay in the order they had after the name
    // sort.
    EXPECT_EQ(order(), QStringLiteral("エイアウオ"));
    EXPECT_EQ(st.jun, QStringLiteral("dsc"));
}

} // namespace
