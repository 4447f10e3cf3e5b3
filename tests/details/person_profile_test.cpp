// The jockey window's header texts and condition table from a stored KS line.
#include "person_records.h"
#include "support/store_fixture.h"

#include "details/person_profile.h"

using personrec::Fields;

namespace {

class PersonProfileTest : public StoreTest {
protected:
    // Stores the fields as jockey 01001 and fills the profile from its line; the handed-over name
    // shows only when the record carries none.
    PersonProfile profileOf(const Fields& fields, const QString& handedName = QStringLiteral("渡し名"))
    {
        personrec::storeKS("01001", fields);
        return Fill_KS_Profile(Fnd_KS_Rec(QStringLiteral("01001")), handedName);
    }
};

TEST_F(PersonProfileTest, NameAffiliationAndReading)
{
    struct Case {
        const char* what;
        Fields fields;
        const char* name;
        const char* shozoku;
        bool regShown;
    };
    // The reading goes in parentheses after the name, with runs of blanks cut to one; trainer code
    // 00000 reads フリー. TozaiCD 1 and 2 name Miho and Ritto, while 3 and 4 name 地方 or 海外 with
    // Syotai and hide the registration; 4 reads the English name.
    const Case cases[] = {
        {"attached trainer, kana blanks collapsed",
         {{"KisyuName", "岩田　一"}, {"KisyuNameKana", "ｲﾜﾀ   ﾊｼﾞﾒ"}, {"ChokyosiCode", "01234"}, {"ChokyosiRyakusyo", "藤田"}},
         "岩田　一（ｲﾜﾀ ﾊｼﾞﾒ）", "美浦・藤田", true},
        {"free rider, reading without a blank",
         {{"KisyuName", "岩田一"}, {"KisyuNameKana", "ｲﾜﾀﾊｼﾞﾒ"}, {"TozaiCD", "2"}, {"ChokyosiCode", "00000"}},
         "岩田一（ｲﾜﾀﾊｼﾞﾒ）", "栗東・フリー", true},
        {"local rider shows his region",
         {{"KisyuName", "森川"}, {"TozaiCD", "3"}, {"ChokyosiCode", "00000"}, {"Syotai", "大井"}},
         "森川", "地方・大井", false},
        {"overseas rider reads in English",
         {{"KisyuName", "Ｊ．ドウ"}, {"KisyuNameKana", "ｼﾞｪｲ ﾄﾞｳ"}, {"KisyuNameEng", "John  Doe"}, {"TozaiCD", "4"},
          {"ChokyosiCode", "00000"}, {"Syotai", "フランス"}},
         "Ｊ．ドウ（John  Doe）", "海外・フランス", false},
        {"empty trainer code is no free rider", {{"KisyuName", "木村"}}, "木村", "美浦・", true},
        {"full-width blanks around the name go", {{"KisyuName", "　木村　"}, {"ChokyosiCode", "00001"},
                                                  {"ChokyosiRyakusyo", "　藤田　"}}, "木村", "美浦・藤田", true},
        {"no name in the record: the handed-over one", {{"KisyuNameKana", "ｷﾑﾗ"}}, "渡し名（ｷﾑﾗ）", "美浦・", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PersonProfile p = profileOf(c.fields);
        EXPECT_EQ(p.name, QString::fromUtf8(c.name));
        EXPECT_EQ(p.shozoku, QString::fromUtf8(c.shozoku));
        EXPECT_EQ(p.regShown, c.regShown);
    }
}

TEST_F(PersonProfileTest, DatesAndRegistration)
{
    struct Case {
        Fields fields;
        const char* makeDate;
        const char* birth[3];
        const char* issueYear;
        const char* state;
    };
    // Zero date parts show as dashes in the make date and as stars in the birth and issue dates;
    // DelKubun 1 reads 抹消, otherwise 現役.
    const Case cases[] = {
        {{{"MakeDate", "20240305"}, {"BirthDate", "19790315"}, {"IssueDate", "19980301"}},
         "2024年03月05日現在", {"1979", "03", "15"}, "1998", "現役"},
        {{{"MakeDate", "00000000"}, {"BirthDate", "19790300"}, {"IssueDate", "00000000"}, {"DelKubun", "1"}},
         "----年--月--日現在", {"1979", "03", "**"}, "****", "抹消"},
        {{{"MakeDate", "20240000"}, {"BirthDate", "00000000"}, {"TozaiCD", "2"}},
         "2024年--月--日現在", {"****", "**", "**"}, "****", "現役"},
    };
    for (const Case& c : cases) {
        const PersonProfile p = profileOf(c.fields);
        EXPECT_EQ(p.makeDate, QString::fromUtf8(c.makeDate));
        EXPECT_EQ(QStringList({p.bdYr, p.bdMt, p.bdDy}), QStringList({c.birth[0], c.birth[1], c.birth[2]}));
        EXPECT_EQ(p.ishYr, QString::fromUtf8(c.issueYear));
        EXPECT_EQ(p.delKbn, QString::fromUtf8(c.state));
    }
}

TEST_F(PersonProfileTest, CountRowsYearsAndPeriodChoices)
{
    // A count string holds six six-digit counts: 1st to 5th and the rest. The career 2,1,0,3,0,10
    // gives outs 3+0+10 = 13 of 16 rides, rates 2/16 = 0.125 and 3/16 = 0.188 for top two and top
    // three; block 1 gives 1 of 4 = 0.250.
    const PersonProfile p = profileOf({
        {"HonZenRuikei3_ChakuKaisuHeichi", "000002000001000000000003000000000010"},
        {"HonZenRuikei1_SetYear", "2024"},
        {"HonZenRuikei1_ChakuKaisuHeichi", "000001000000000000000003000000000000"},
        {"HonZenRuikei2_SetYear", "0000"},
    });
    const PersonCountRow& career = p.rows[0];
    EXPECT_EQ(QStringList({career.c1, career.c2, career.c3, career.gai, career.sum}),
              QStringList({"2", "1", "0", "13", "16"}));
    EXPECT_EQ(QStringList({career.sho, career.ren, career.san}),
              QStringList({"勝率 0.125", "連対 0.188", "3着 0.188"}));
    EXPECT_EQ(p.rows[2].sho, QStringLiteral("勝率 0.250"));
    // Rows without a count string read 0 rides and dashed rates.
    for (int row : {1, 3, 4, 5}) {
        EXPECT_EQ(p.rows[row].sum, QStringLiteral("0"));
        EXPECT_EQ(QStringList({p.rows[row].sho, p.rows[row].ren, p.rows[row].san}),
                  QStringList({"勝率 -.---", "連対 -.---", "3着 -.---"}));
    }
    EXPECT_EQ(p.honYear, QStringLiteral("（2024年）"));
    // A set year of 0000 reads as ----, in the label and in the choice list.
    EXPECT_EQ(p.zenYear, QStringLiteral("（----年）"));
    EXPECT_EQ(p.cboCond, QStringList({"2024年平地成績", "----年平地成績", "通算平地成績"}));

    EXPECT_EQ(Mk_Count_Row_Hint(0, p.honYear), QStringLiteral("中央(芝＋ダート)の通算成績です"));
    EXPECT_EQ(Mk_Count_Row_Hint(1, p.honYear), QStringLiteral("中央(障害)の通算成績です"));
    EXPECT_EQ(Mk_Count_Row_Hint(2, p.honYear), QStringLiteral("中央(芝＋ダート)の2024年成績です"));
    EXPECT_EQ(Mk_Count_Row_Hint(3, p.honYear), QStringLiteral("中央(障害)の2024年成績です"));
    // With the last-year label ---- the hints of rows 4 and 5 are null strings.
    EXPECT_TRUE(Mk_Count_Row_Hint(4, p.zenYear).isNull());
    EXPECT_TRUE(Mk_Count_Row_Hint(5, p.zenYear).isNull());
}

TEST_F(PersonProfileTest, GradedWinLinesAlignTheHorseNames)
{
    const PersonProfile p = profileOf({
        {"SaikinJyusyo1_Date", "20240512"}, {"SaikinJyusyo1_JyoCD", "05"}, {"SaikinJyusyo1_RaceNum", "11"},
        {"SaikinJyusyo1_Ryakusyo10", "ＮＨＫマイルＣ"}, {"SaikinJyusyo1_GradeCD", "A"}, {"SaikinJyusyo1_Bamei", "アカイホシ"},
        {"SaikinJyusyo2_Date", "20231223"}, {"SaikinJyusyo2_JyoCD", "06"}, {"SaikinJyusyo2_RaceNum", "10"},
        {"SaikinJyusyo2_Ryakusyo10", "中山大障害ジャンプＳ"}, {"SaikinJyusyo2_GradeCD", "F"},
        {"SaikinJyusyo2_Bamei", "アオイソラ"},
    });
    // Widths are checked in Shift JIS bytes, where full-width characters take two: 2024/ 5/12 and
    // a blank is 11 bytes, 東京 4 and 11R with its blank 4, so 19. The race name and grade pad to 27
    // bytes and the horse starts at byte 46.
    const QByteArray first = Cnv_Uni_SJIS(p.grdWin[0]);
    EXPECT_EQ(first.left(19), Cnv_Uni_SJIS(QStringLiteral("2024/ 5/12 東京11R ")));
    EXPECT_EQ(first.mid(19, 27), Cnv_Uni_SJIS(QStringLiteral("ＮＨＫマイルＣ[Ｇ１]")).leftJustified(27, ' '));
    EXPECT_EQ(first.mid(46), Cnv_Uni_SJIS(QStringLiteral("アカイホシ")));
    // A name of the full width leaves no blank before the horse.
    EXPECT_EQ(p.grdWin[1], QStringLiteral("2023/12/23 中山10R 中山大障害ジャンプＳ[J・G1]アオイソラ"));
    // Only two graded wins are set, so the third line is empty; with none at all the first line
    // holds the placeholder.
    EXPECT_EQ(p.grdWin[2], QString());

    EXPECT_EQ(profileOf({}).grdWin[0], QStringLiteral("<重賞未勝利>"));
}

TEST_F(PersonProfileTest, MissingRecord)
{
    // An empty line stands for a jockey not found: the handed-over name, nothing around ・, dashed
    // dates, hidden registration, zero counts and no period choices.
    const PersonProfile p = Fill_KS_Profile(QByteArray(), QStringLiteral("岩田"));
    EXPECT_EQ(p.name, QStringLiteral("岩田"));
    EXPECT_EQ(p.shozoku, QStringLiteral("・"));
    EXPECT_EQ(p.makeDate, QStringLiteral("----年--月--日現在"));
    EXPECT_EQ(QStringList({p.bdYr, p.bdMt, p.bdDy}), QStringList({"****", "**", "**"}));
    EXPECT_FALSE(p.regShown);
    EXPECT_EQ(p.rows[0].sum, QStringLiteral("0"));
    EXPECT_EQ(p.rows[0].sho, QStringLiteral("勝率 -.---"));
    EXPECT_EQ(p.honYear, QStringLiteral("（----年）"));
    EXPECT_EQ(p.grdWin[0], QStringLiteral("<重賞未勝利>"));
    EXPECT_TRUE(p.cboCond.isEmpty());
    EXPECT_TRUE(Fill_ChaList(QByteArray(), 0, Get_KS_FieldA).isEmpty());
}

TEST_F(PersonProfileTest, ConditionTableOfEachPeriod)
{
    personrec::storeKS("01001", {
        {"HonZenRuikei1_ChakuKaisuJyo9", "000001000000000000000000000000000003"},
        {"HonZenRuikei2_ChakuKaisuJyo9", "000000000002000000000000000000000000"},
        {"HonZenRuikei3_ChakuKaisuJyo9", "000005000004000003000002000001000010"},
        {"HonZenRuikei3_ChakuKaisuKyori6", "000000000000000001000000000000000001"},
        {"HonZenRuikei3_ChakuKaisuJyo10", "000009000009000009000009000009000009"}, // jumps: never shown
    });
    const QByteArray line = Fnd_KS_Rec(QStringLiteral("01001"));
    // Periods 0, 1 and 2 read blocks 1, 2 and 3. Tokyo's career is 5, 4, 3 and outs 2+1+10 = 13 of
    // 25, giving 5/25 = 0.200, 9/25 = 0.360 and 12/25 = 0.480.
    const QStringList tokyo[3] = {
        {"東京競馬場", "1", "0", "0", "3", "4", "0.250", "0.250", "0.250"},
        {"東京競馬場", "0", "2", "0", "0", "2", "0.000", "1.000", "1.000"},
        {"東京競馬場", "5", "4", "3", "13", "25", "0.200", "0.360", "0.480"},
    };
    for (int period = 0; period < 3; ++period) {
        const QList<QStringList> rows = Fill_ChaList(line, period, Get_KS_FieldA);
        // Each period gives 16 rows, racecourses from 札幌 first and distances last; a racecourse
        // without counts gets zeros and dashed rates.
        ASSERT_EQ(rows.size(), 16);
        EXPECT_EQ(rows[4], tokyo[period]);
        EXPECT_EQ(rows[5], QStringList({"中山競馬場", "0", "0", "0", "0", "0", "-.---", "-.---", "-.---"}));
    }
    const QList<QStringList> career = Fill_ChaList(line, 2, Get_KS_FieldA);
    EXPECT_EQ(career[0][0], QStringLiteral("札幌競馬場"));
    EXPECT_EQ(career[15], QStringList({"ダ2201m以上", "0", "0", "1", "1", "2", "0.000", "0.000", "0.500"}));
}

TEST_F(PersonProfileTest, LookUpByCodeOrShortName)
{
    personrec::storeKS("01001", {{"KisyuRyakusyo", "岩田"}});
    personrec::storeKS("01002", {{"KisyuRyakusyo", "森川"}});
    // Code 0 finds nobody, so the short name decides.
    EXPECT_EQ(Get_KS_Field(Cnv_SJIS_Uni(Fnd_KS_ByCodeOrName(QStringLiteral("0"), QStringLiteral("森川"))),
                           QStringLiteral("KisyuCode")),
              QStringLiteral("01002"));
    // A code, blanks trimmed, wins over the name.
    EXPECT_EQ(Get_KS_Field(Cnv_SJIS_Uni(Fnd_KS_ByCodeOrName(QStringLiteral(" 01001 "), QStringLiteral("森川"))),
                           QStringLiteral("KisyuCode")),
              QStringLiteral("01001"));
    // When neither code nor name matches, the line is empty.
    EXPECT_TRUE(Fnd_KS_ByCodeOrName(QString(), QStringLiteral("無名")).isEmpty());
}

} // namespace
