// The condition statistics of the horse window, and the finishing-statistics row the detail
// windows share.
#include "details_fixture.h"

namespace {

// One past run: course code, track code, distance key, going and place; places 消 and 失 are counted
// nowhere.
struct Run {
    const char *jyo, *track, *dist, *going, *place;
};

// Counts runs for a window opened from a race at openJyo with key, and returns the label texts.
UmaChakuLabels count(std::initializer_list<Run> runs, const char* openJyo, const char* key)
{
    // The counters are cleared first, then each run is added against the opening course and key,
    // and the labels take the opening course's name.
    UmaChakuCounts c;
    Clr_Chaku_Cnt(c);
    for (const Run& r : runs)
        Add_Chaku_Cnt(c, u8(r.jyo), u8(r.track), u8(r.dist), u8(r.going), u8(r.place), u8(openJyo), u8(key));
    return Dsp_Chaku_Cnt(c, Cnv_JyoCD_Name(u8(openJyo)), u8(key));
}

// Places 01, 03, 12, 02 and 05 give a total of 1-1-1-2, and the two runs placed 消 and 失 add
// nothing. Same course and 芝1600 leaves only 01, giving 1-0-0-0; course 05 turf gives 01 and 03,
// so 1-0-1-0; 芝1600 on any course gives 01 and 12, so 1-0-0-1.
TEST(UmaChaku, RunsOfATokyoMileCard)
{
    const UmaChakuLabels l = count({{"05", "11", "芝1600", "良", "01"},
                                    {"05", "11", "芝2000", "重", "03"},
                                    {"06", "17", "芝1600", "不", "12"},
                                    {"05", "23", "ダ1600", "良", "02"},
                                    {"06", "24", "ダ1800", "稍", "05"},
                                    {"05", "11", "芝1600", "良", "消"},
                                    {"05", "11", "芝1600", "良", "失"}},
                                   "05", "芝1600");
    const QString expected[10] = {" 1- 1- 1- 2", " 1- 1- 1- 2", " 1- 0- 1- 1", " 0- 0- 0- 1", " 1- 0- 1- 0",
                                  " 0- 0- 1- 1", " 0- 1- 0- 1", " 0- 0- 0- 1", " 0- 1- 0- 0", " 0- 0- 0- 0"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(l.counts[i], expected[i]) << i;
    EXPECT_TRUE(l.relativeShown);
    EXPECT_EQ(l.lbl_DstChaku, u8(" 1- 0- 0- 0"));
    EXPECT_EQ(l.lbl_CrsChaku, u8(" 1- 0- 1- 0"));
    EXPECT_EQ(l.lbl_SameChaku, u8(" 1- 0- 0- 1"));
    EXPECT_EQ(l.lbl_RaceDst + u'|' + l.lbl_RaceCrs + u'|' + l.lbl_SameDist, u8("東京芝16|東京芝|芝1600"));
}

TEST(UmaChaku, LocalAndOverseasRuns)
{
    // From a central card a local run counts in the total only; a run abroad also in the same
    // surface and distance.
    UmaChakuLabels l = count({{"44", "24", "ダ1200", "良", "01"}, {"C0", "10", "ダ1200", "良", "11"}}, "05",
                             "ダ1200");
    // Both runs reach the total: the 01 as a win and the 11 as out.
    EXPECT_EQ(l.counts[0], u8(" 1- 0- 0- 1"));
    EXPECT_EQ(l.counts[1], u8(" 0- 0- 0- 0"));
    EXPECT_EQ(l.lbl_DstChaku + u'|' + l.lbl_CrsChaku + u'|' + l.lbl_SameChaku,
              u8(" 0- 0- 0- 0| 0- 0- 0- 0| 0- 0- 0- 1"));
    // From a local card the local runs count in the relative groups as well.
    l = count({{"44", "24", "ダ1200", "良", "01"}, {"44", "23", "ダ1600", "良", "02"},
               {"45", "24", "ダ1200", "良", "03"}, {"44", "10", "芝1200", "良", "04"}},
              "44", "ダ1200");
    EXPECT_TRUE(l.relativeShown);
    // Course 44 with ダ1200 keeps only the 01; course 44 dirt adds the 02; ダ1200 on any course adds
    // course 45's 03.
    EXPECT_EQ(l.lbl_DstChaku + u'|' + l.lbl_CrsChaku + u'|' + l.lbl_SameChaku,
              u8(" 1- 0- 0- 0| 1- 1- 0- 0| 1- 0- 1- 0"));
    EXPECT_EQ(l.lbl_RaceDst, u8("大井ダ12"));
}

TEST(UmaChaku, WhenTheRelativeGroupsShow)
{
    struct Case {
        const char *openJyo, *key;
        bool shown;
    };
    // Flat keys from courses 05, 44 and 30 show the groups; a 障 key, an empty opening or course A4
    // hides them.
    const Case cases[] = {{"05", "芝1600", true},  {"05", "ダ1200", true}, {"05", "障00m", false},
                          {"", "", false},          {"44", "ダ1200", true}, {"30", "ダ1400", true},
                          {"A4", "芝2400", false}};
    for (const Case& c : cases) {
        const UmaChakuLabels l = count({{"05", "11", "芝1600", "良", "01"}}, c.openJyo, c.key);
        EXPECT_EQ(l.relativeShown, c.shown) << c.openJyo << c.key;
        if (!c.shown) {
            // Hidden groups also leave their label texts empty.
            EXPECT_EQ(l.lbl_DstChaku + l.lbl_CrsChaku + l.lbl_SameChaku + l.lbl_RaceDst, QString());
        }
    }
}

TEST(UmaChaku, SameDistanceKeyOfTheCourseLabel)
{
    // 芝 is kept, ダート shortens to ダ, and the trailing m and any 外 or 直 are dropped; 障害 always gives
    // 障00m.
    const std::pair<const char*, const char*> keys[] = {
        {"芝1600m外", "芝1600"}, {"芝1000m直", "芝1000"}, {"ダート1200m", "ダ1200"}, {"ダート2100m", "ダ2100"},
        {"障害3000m", "障00m"}, {"", ""}};
    for (const auto& [label, key] : keys)
        EXPECT_EQ(Get_SameDist_Key(u8(label)), u8(key)) << label;
}

TEST(ChakuStat, CountsAndRates)
{
    struct Case {
        const char* field;
        const char* counts; // 1st/2nd/3rd/out/total
        const char *rate1, *rate2, *rate3;
    };
    // The field holds six 6-digit counts: the first three are 1st to 3rd, and ChakuGai is the sum
    // of the other three. So 4+5+6=15, the total is 21, and the rates are cumulative: 1/21, 3/21
    // and 6/21. A blank or non-numeric count is read as 0, and a zero total shows -.---.
    const Case cases[] = {
        {"000001000002000003000004000005000006", "1/2/3/15/21", "0.048", "0.143", "0.286"},
        {"000000000000000000000000000000000000", "0/0/0/0/0", "-.---", "-.---", "-.---"},
        {"", "0/0/0/0/0", "-.---", "-.---", "-.---"},
        {"000001000000000000000000000000000015", "1/0/0/15/16", "0.063", "0.063", "0.063"},
        // 247 of 2000 is 0.1235 exactly; in single precision it lies just below and shows 0.123.
        {"000247000000000000000000000000001753", "247/0/0/1753/2000", "0.123", "0.123", "0.123"},
        {"000003      000001xx0001000000000000", "3/0/1/0/4", "0.750", "0.750", "1.000"},
    };
    for (const Case& c : cases) {
        const CHAKU_STAT_REC r = Get_Chaku_Stat(u8(c.field));
        EXPECT_EQ(QStringLiteral("%1/%2/%3/%4/%5").arg(r.Chaku1).arg(r.Chaku2).arg(r.Chaku3).arg(r.ChakuGai).arg(r.Total),
                  u8(c.counts))
            << c.field;
        // The record goes along with the rate so that a zero total can be shown as -.---.
        EXPECT_EQ(Fmt_Chaku_Rate(r, r.Rate1), u8(c.rate1)) << c.field;
        EXPECT_EQ(Fmt_Chaku_Rate(r, r.Rate2), u8(c.rate2)) << c.field;
        EXPECT_EQ(Fmt_Chaku_Rate(r, r.Rate3), u8(c.rate3)) << c.field;
    }
}

} // namespace
