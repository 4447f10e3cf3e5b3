// The shared frame of the sub tabs: condition headers and colours, change information.
#include "subtab_store.h"

#include "platform/vclcolor.h"

namespace {

// The cases give 25-pixel rows for past-run layouts "1" to "3". Layout "4" and an empty layout
// text both give 38.
TEST(SubTabFrame, RowHeightByPastRunLayout)
{
    const std::pair<const char*, int> cases[] = {{"1", 25}, {"2", 25}, {"3", 25}, {"4", 38}, {"", 38}};
    for (const auto& [mode, height] : cases)
        EXPECT_EQ(Sub_Row_Height(QString::fromLatin1(mode)), height) << mode;
}

// Compares the wanted texts in order, starting at h.text[0]. The column in the failure message is
// 13 + c, taken after the increment, so text[0] is reported as column 14. That matches where
// Fill_Joken_List writes text[0] in the sub grid.
void expectHeaders(const JokenHeaders& h, std::initializer_list<const char*> want, bool hidden)
{
    int c = 0;
    for (const char* w : want)
        EXPECT_EQ(h.text[c++], u8(w)) << "column " << 13 + c;
    // In the Tokyo cases, only the track code 54 row has an empty direction header and expects
    // hideDirection.
    EXPECT_EQ(h.hideDirection, hidden);
}

// The surface prefix follows the track code: 11, 17 and 10 give 芝, 24 and 29 give ダ, 54 gives 障,
// and 99 gives no surface letter. The fifth header changes with the code: 11 gives 左回り, 17 gives
// 右回り, and 10 and 29 give 直線.
TEST(JokenHeaders, ByTrackCodeAtTokyo1600)
{
    struct Case {
        const char* track;
        std::initializer_list<const char*> headers;
        bool hidden;
    } cases[] = {
        {"11", {"東京芝1600m", "東京芝", "芝1600m", "芝成績", "芝左回り", "芝道悪"}, false},
        {"17", {"東京芝1600m", "東京芝", "芝1600m", "芝成績", "芝右回り", "芝道悪"}, false},
        {"10", {"東京芝1600m", "東京芝", "芝1600m", "芝成績", "芝直線", "芝道悪"}, false},
        {"24", {"東京ダ1600m", "東京ダ", "ダ1600m", "ダ成績", "ダ右回り", "ダ道悪"}, false},
        {"29", {"東京ダ1600m", "東京ダ", "ダ1600m", "ダ成績", "ダ直線", "ダ道悪"}, false},
        {"54", {"東京障1600m", "東京障", "障1600m", "障成績", "", "障道悪"}, true},
        {"99", {"東京1600m", "東京", "1600m", "成績", "", "道悪"}, false},
    };
    for (const Case& c : cases) {
        // The trace names the track code, because the messages from expectHeaders only name the
        // column.
        SCOPED_TRACE(c.track);
        expectHeaders(Mk_Joken_Headers(u8("東京"), QString::fromLatin1(c.track), QStringLiteral("1600")), c.headers,
                      c.hidden);
    }
}

// Surface and distance come from the course label, with ダート shortened to ダ. The direction follows
// the course name: 盛岡 and 中チ give 左回り, 大井 gives 右回り.
TEST(JokenHeaders, LocalGradedCardFromTheCourseLabel)
{
    expectHeaders(Mk_Joken_Headers_ChiGrd(u8("盛岡"), u8("ダート1600m")),
                  {"盛岡ダ1600m", "盛岡ダ", "ダ1600m", "ダ成績", "ダ左回り", "ダ道悪"}, false);
    expectHeaders(Mk_Joken_Headers_ChiGrd(u8("大井"), u8("ダート1600m")),
                  {"大井ダ1600m", "大井ダ", "ダ1600m", "ダ成績", "ダ右回り", "ダ道悪"}, false);
    expectHeaders(Mk_Joken_Headers_ChiGrd(u8("中チ"), u8("芝1200m")),
                  {"中チ芝1200m", "中チ芝", "芝1200m", "芝成績", "芝左回り", "芝道悪"}, false);
}

TEST_F(SubTabTest, JokenListTakesTheRaceLineAndKeepsTheConditionCells)
{
    // The fixture's race reads as 東京 in the headers, so track 23 with distance 2100 expects
    // 東京ダ2100m and the direction 左回り.
    storeRace({{"TrackCD", "23"}, {"Kyori", "2100"}});
    StringGridModel uma, sub;
    runners(uma, 2);
    uma.setCells(2, 1, u8("◎"));
    uma.setCells(42, 2, QStringLiteral("77"));
    // Twenty-one columns make column 20 exist for the copied value. The text preset at (15, 1)
    // checks that the fill leaves existing condition cells alone.
    sub.setColCount(21);
    sub.setCells(15, 1, QStringLiteral("kept"));
    // The headers go into row 0 from column 14 on (text[4] lands in column 18) and are also
    // returned. The grid grows to the runner count plus a header row, so 2 runners give 3 rows.
    const JokenHeaders h = Fill_Joken_List(sub, uma, race);
    EXPECT_EQ(h.text[0], u8("東京ダ2100m"));
    EXPECT_EQ(sub.Cells(14, 0), u8("東京ダ2100m"));
    EXPECT_EQ(sub.Cells(18, 0), u8("ダ左回り"));
    EXPECT_EQ(sub.RowCount(), 3);
    EXPECT_EQ(sub.Cells(15, 1), QStringLiteral("kept"));
    EXPECT_EQ(sub.Cells(4, 2), uma.Cells(4, 2));
    EXPECT_EQ(sub.Cells(2, 1), QString()); // the PC mark is drawn, not copied
    // Column 42 of the runner grid reappears in sub column 20.
    EXPECT_EQ(sub.Cells(20, 2), QStringLiteral("77"));

    // A special registration reads its TK line; a local graded card the course label.
    storeRecord(TK_Layout(),
                {{"Year", "2024"}, {"MonthDay", "0602"}, {"JyoCD", "05"}, {"RaceNum", "11"}, {"TrackCD", "54"},
                 {"Kyori", "3000"}},
                Set_TK_Rec, gTKRec, [] { return TokUmaADD(u8("2024"), u8("0602"), u8("05"), u8("11")); });
    // With toku set, the fill reads the TK line stored just above (track 54, 3000) instead of the
    // race line's 23/2100, giving 東京障3000m.
    race.toku = true;
    EXPECT_EQ(Fill_Joken_List(sub, uma, race).text[0], u8("東京障3000m"));
    // toku is cleared first so that only the chiGrd path decides the headers. chiGrd takes surface
    // and distance from race.crs.
    race.toku = false;
    race.chiGrd = true;
    race.crs = u8("芝1800m");
    EXPECT_EQ(Fill_Joken_List(sub, uma, race).text[4], u8("芝右回り")); // 東京 is no left-handed local course
}

TEST(JokenCells, ColouredByTheTwoRates)
{
    // A condition cell: 16 bytes, the top-two rate at bytes 17-21, the top-three rate at 24-28.
    auto cell = [](const char* ren, const char* fuk) {
        return u8("成績") + QStringLiteral("1-2-0-3/10  ") + u8(ren) + QStringLiteral("  ") + u8(fuk)
               + QStringLiteral("\r\n(1-1-0-1)");
    };
    // Yellow and sky are the two highlight colours. A cell that meets neither rate compares equal
    // to a default QColor().
    const QColor yellow = vclColor(0x00FFFF), sky = vclColor(0xEBCE87);
    struct Case {
        const char* ren;
        const char* fuk;
        int renRate, fukRate;
        QColor want;
    } cases[] = {
        {"0.500", "0.600", 500, 700, yellow}, {"0.499", "0.700", 500, 700, sky}, {"0.499", "0.699", 500, 700, QColor()},
        {"1.000", "1.000", 1000, 0, yellow},  {"0.000", "0.250", 0, 0, sky},     {"-.---", "-.---", 0, 0, QColor()},
    };
    // Top-two rate 0.500 against renRate 500 gives yellow. At 0.499 the cell turns sky only if the
    // top-three rate reaches fukRate (0.700 against 700); 0.699 gives no colour. A 0.000 top-two
    // rate is not yellow even with renRate 0, while 0.250 with fukRate 0 is sky. The -.---
    // placeholder stays uncoloured.
    for (const Case& c : cases)
        EXPECT_EQ(Joken_Cell_Brush(cell(c.ren, c.fuk), c.renRate, c.fukRate), c.want) << c.ren << " " << c.fuk;
}

// ---- 変更情報 ----

class ChangeInfoTest : public SubTabTest {
protected:
    void SetUp() override
    {
        SubTabTest::SetUp();
        // Each of the 5 runners gets the text "r.0" in column 16. The scratch test overwrites that
        // column with 取消 or 除外.
        runners(uma, 5);
        for (int r = 1; r <= 5; ++r)
            uma.setCells(16, r, QStringLiteral("%1.0").arg(r));
        // Two jockey master records let the codes 01001 and 01002 resolve to 新騎手 and 前騎手 in the
        // change list. The lambda uses an init-capture because a structured binding cannot be
        // captured directly before C++20.
        for (const auto& [code, name] : {std::pair{"01001", "新騎手"}, std::pair{"01002", "前騎手"}})
            storeRecord(KS_Layout(), {{"KisyuCode", code}, {"KisyuName", name}}, Set_KS_Rec, gKSRec,
                        [code = code] { return KshMasADD(QString::fromLatin1(code)); });
        // The column counts match the row widths checked below: 4 cells per cancel row and 7 per
        // change row.
        cancel.setColCount(4);
        change.setColCount(7);
    }
    // Row r's runner line with a jockey and weights before and after.
    void storeChange(int r, const char* codeBefore, const char* futanBefore, const char* futan)
    {
        // The runner line is keyed by the row's KettoNum from column 5. The current jockey is
        // always 01001, so the after side of a change row reads 新騎手.
        const QByteArray k = uma.Cells(5, r).toLatin1();
        storeRunner(race.key, {{"KettoNum", k.constData()}, {"KisyuCode", "01001"}, {"KisyuCodeBefore", codeBefore},
                         {"Futan", futan}, {"FutanBefore", futanBefore}});
    }
    ChangeInfo fill()
    {
        // Mk_Change_Info builds the info from the runner grid and the race. Fill_Change_Lists then
        // writes that info into both grids.
        const ChangeInfo info = Mk_Change_Info(uma, race);
        Fill_Change_Lists(cancel, change, info);
        return info;
    }

    StringGridModel uma, cancel, change;
};

TEST_F(ChangeInfoTest, PostTimeAndCourse)
{
    struct Case {
        FieldValues race;
        const char *bfTime, *afTime, *bfCrs, *afCrs;
    } cases[] = {
        {{}, "変更なし", "", "変更なし", ""},
        {{{"HassoTimeBefore", "1510"}}, "15：10", "15：40", "変更なし", ""},
        {{{"TrackCDBefore", "11"}, {"KyoriBefore", "2000"}, {"TrackCD", "12"}, {"Kyori", "2000"}},
         "変更なし", "", "芝2000", "芝2000外"},
        {{{"TrackCDBefore", "00"}, {"KyoriBefore", "1800"}, {"TrackCD", "24"}, {"Kyori", "1600"}},
         "変更なし", "", "ダ1800", "ダ1600"},
        {{{"TrackCDBefore", "11"}, {"KyoriBefore", "0000"}, {"TrackCD", "24"}, {"Kyori", "1600"}},
         "変更なし", "", "芝1600", "ダ1600"},
        {{{"TrackCDBefore", "00"}, {"KyoriBefore", "0000"}, {"TrackCD", "10"}, {"Kyori", "1000"}},
         "変更なし", "", "変更なし", ""},
    };
    // The cases show how change texts are formed. A before post time 1510 shows as 15：10 against
    // 15：40 after. Track 11 to 12 at 2000 shows 芝2000 to 芝2000外. A before track 00 keeps the
    // current surface (ダ1800 to ダ1600). A before distance 0000 keeps the current distance (芝1600
    // to ダ1600). Both at zero mean 変更なし.
    for (const Case& c : cases) {
        // Deleting the race file before each storeRace makes each case read only its own race
        // line.
        QFile::remove(Mk_RA_Path(race.key.Year, race.key.MonthDay, race.key.JyoCD));
        storeRace(c.race);
        const ChangeInfo info = fill();
        EXPECT_TRUE(info.shown);
        EXPECT_EQ(info.bfTime, u8(c.bfTime));
        EXPECT_EQ(info.afTime, u8(c.afTime));
        EXPECT_EQ(info.bfCrs, u8(c.bfCrs));
        EXPECT_EQ(info.afCrs, u8(c.afCrs));
    }
    // The last case has no scratches and no changes. Each list then holds a header row and one
    // placeholder row, with [変更なし] in cancel column 2 and change column 1.
    EXPECT_EQ(cancel.rowCells(1), texts({"", "", "[変更なし]", ""}));
    EXPECT_EQ(change.rowCells(1), texts({"", "[変更なし]", "", "", "", "", ""}));
    EXPECT_EQ(cancel.RowCount(), 2);
}

TEST_F(ChangeInfoTest, ScratchesAndAJockeyChange)
{
    storeRace({});
    // In column 16, 取消 and 除外 mark scratches. The '*' in column 11 of row 3 marks a jockey change.
    uma.setCells(16, 2, u8("取消"));
    uma.setCells(16, 4, u8("除外"));
    uma.setCells(11, 3, QStringLiteral("*"));
    storeChange(3, "01002", "000", "550");
    // The count text holds the scratches (2) and then the changes (1), each followed by a space.
    EXPECT_EQ(Cnt_Change_Uma(uma), QStringLiteral("2 1 "));
    fill();
    ASSERT_EQ(cancel.RowCount(), 3);
    ASSERT_EQ(change.RowCount(), 2);
    // A cancel row holds the horse number as "02番", the scratch word, and runner columns 4 and 5.
    EXPECT_EQ(cancel.rowCells(1), QStringList({u8("02番"), u8("取消"), uma.Cells(4, 2), uma.Cells(5, 2)}));
    EXPECT_EQ(cancel.rowCells(2), QStringList({u8("04番"), u8("除外"), uma.Cells(4, 4), uma.Cells(5, 4)}));
    // FutanBefore "000" shows as the current weight, so both sides read 55.0 for Futan 550.
    EXPECT_EQ(change.rowCells(1), texts({"03番", "前騎手", "01002", "55.0", "新騎手", "01001", "55.0"}));
}

TEST_F(ChangeInfoTest, AWeightOnlyChangeListsTheSameJockey)
{
    storeRace({});
    // A '*' in column 8 marks row 5 as a weight-only change.
    uma.setCells(8, 5, QStringLiteral("*"));
    // The service sends zeros for an unchanged jockey; a blank code means the same.
    for (const char* before : {"00000", ""}) {
        // Deleting the runner file makes each pass read only the runner line stored by its own
        // storeChange.
        QFile::remove(Mk_SE_Path(race.key.Year, race.key.MonthDay, race.key.JyoCD));
        storeChange(5, before, "550", "570");
        fill();
        ASSERT_EQ(change.RowCount(), 2);
        // Both forms of the before code list 新騎手/01001 on both sides, with weights 550 and 570
        // shown as 55.0 and 57.0.
        EXPECT_EQ(change.rowCells(1), texts({"05番", "新騎手", "01001", "55.0", "新騎手", "01001", "57.0"})) << before;
        EXPECT_EQ(cancel.rowCells(1), texts({"", "", "[変更なし]", ""}));
    }
}

TEST_F(ChangeInfoTest, NothingWithoutPostTimeOrAtALocalCourse)
{
    storeRace({{"HassoTimeBefore", "1510"}});
    uma.setCells(16, 1, u8("取消"));
    // The cancel grid is preset with 3 rows and "old" at (2, 2). This checks that an info that is
    // not shown clears the cells but keeps the row count.
    cancel.setRowCount(3);
    cancel.setCells(2, 2, QStringLiteral("old"));
    SubTabRace noTime = race, local = race;
    // A post time of --：-- and JyoCD 30 are each expected to give an info that is not shown, with
    // an empty bfTime.
    noTime.hTime = u8("--：--");
    local.key.JyoCD = QStringLiteral("30");
    for (const SubTabRace& r : {noTime, local}) {
        const ChangeInfo info = Mk_Change_Info(uma, r);
        EXPECT_FALSE(info.shown);
        EXPECT_TRUE(info.bfTime.isEmpty());
        Fill_Change_Lists(cancel, change, info);
        EXPECT_EQ(cancel.RowCount(), 3);
        EXPECT_EQ(cancel.Cells(2, 2), QString());
    }
}

} // namespace
