// The day lists of timed training runs: the two duplicate passes, the trainer kana table, and the
// windows (centres, horses without a UM line, prizes, the missing file, sorts and openers).
#include "lists_fixture.h"

#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// A day-list row as the cleaners see it: date, time, KettoNum, MakeDate, DataKubun; the tag goes
// into the name column.
QStringList dayRow(const char* time, const char* ketto, const char* made, const char* kubun, const char* tag)
{
    // Sized to kDayTrainingCols so the cleaners can read any column. Only the date, time, tag (7),
    // KettoNum (8), MakeDate (29) and DataKubun (30) are set.
    QStringList r(kDayTrainingCols);
    r[0] = QStringLiteral("2024.05.02");
    r[4] = QString::fromLatin1(time);
    r[7] = QString::fromLatin1(tag);
    r[8] = QString::fromLatin1(ketto);
    r[29] = QString::fromLatin1(made);
    r[30] = QString::fromLatin1(kubun);
    return r;
}

TEST(TrainingDayCleaners, DuplicatesAndDeletedRecords)
{
    // Each case lists rows in delivery order and the tags expected to survive the cleaning.
    struct Case {
        const char* what;
        std::vector<QStringList> rows;
        QStringList kept;
    } cases[] = {
        {"newer below wins",
         {dayRow("07:00", "A", "20240501", "1", "old"), dayRow("07:00", "A", "20240503", "1", "new")}, {"new"}},
        {"newer above wins",
         {dayRow("07:00", "A", "20240503", "1", "new"), dayRow("07:00", "A", "20240501", "1", "old")}, {"new"}},
        {"newer deletion removes both",
         {dayRow("07:00", "A", "20240501", "1", "a"), dayRow("07:00", "A", "20240503", "0", "b")}, {}},
        {"newer deletion above removes both",
         {dayRow("07:00", "A", "20240503", "0", "a"), dayRow("07:00", "A", "20240501", "1", "b")}, {}},
        {"equal MakeDate keeps the first",
         {dayRow("07:00", "A", "20240501", "1", "a"), dayRow("07:00", "A", "20240501", "1", "b")}, {"a"}},
        {"equal MakeDate with a deletion removes both",
         {dayRow("07:00", "A", "20240501", "0", "a"), dayRow("07:00", "A", "20240501", "1", "b")}, {}},
        {"a lone deletion goes",
         {dayRow("06:00", "A", "20240501", "0", "del"), dayRow("07:00", "A", "20240501", "1", "x")}, {"x"}},
        {"three deliveries keep the newest",
         {dayRow("07:00", "A", "20240501", "1", "a"), dayRow("07:00", "A", "20240504", "1", "b"),
          dayRow("07:00", "A", "20240502", "1", "c")},
         {"b"}},
        {"another horse at the same time is no duplicate",
         {dayRow("07:00", "A", "20240501", "1", "a"), dayRow("07:00", "B", "20240503", "1", "b")}, {"a", "b"}},
        {"all deleted", {dayRow("07:00", "A", "20240501", "0", "a"), dayRow("08:00", "B", "20240501", "0", "b")}, {}},
    };
    // The cases pin down these rules. Rows with the same time and KettoNum form one run, and the
    // larger MakeDate wins from either position. A DataKubun of "0" dated newer, or equal as in
    // the tested case, removes the whole run, and a deletion with no partner is dropped too.
    for (const Case& c : cases) {
        // These are the same two steps, Cpy_TmpList then Del_DupRows, that the generated-store
        // test applies to real lines.
        std::vector<QStringList> rows = Cpy_TmpList(c.rows);
        Del_DupRows(rows);
        QStringList kept;
        for (const QStringList& r : rows)
            kept << r[7];
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(TrainingDayCleaners, SecondPassKeepsTheLargestMakeDateOfARun)
{
    // Rows a to d are one run of horse A at 07:00, with MakeDates 0502, 0505, 0505 and 0503, so b
    // and c tie on the largest. Row e at 08:00 is a run of its own.
    std::vector<QStringList> rows = {dayRow("07:00", "A", "20240502", "1", "a"), dayRow("07:00", "A", "20240505", "1", "b"),
                                     dayRow("07:00", "A", "20240505", "1", "c"), dayRow("07:00", "A", "20240503", "1", "d"),
                                     dayRow("08:00", "A", "20240501", "1", "e")};
    Del_DupRows(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][7], u"c"); // of the two with the largest MakeDate, the lower
    EXPECT_EQ(rows[1][7], u"e");
}

// A StoreTest with nothing added, giving these tests a store to write trainer files into.
class TrainingDayStore : public StoreTest {};

TEST_F(TrainingDayStore, KanaTableKeysAndFirstLineWins)
{
    // Family name in bytes 1-15, given name from 16; a name with "." is kept whole.
    struct Case {
        const char* kana;
        const char* key;
    } cases[] = {
        {"ﾔﾏﾀﾞ           ﾀﾛｳ", "ﾔﾏﾀﾞﾀﾛｳ"},
        {"ﾔﾏﾀﾞ", "ﾔﾏﾀﾞ"},
        {"ｴﾑ. ｽﾐｽ        ｼﾞｮﾝ", "ｴﾑ. ｽﾐｽ        ｼﾞｮﾝ"},
    };
    // Keys are built on Shift-JIS bytes, where each half-width kana is one byte. ﾔﾏﾀﾞ plus eleven
    // spaces fills bytes 1 to 15, so the family name loses its padding and ﾀﾛｳ from byte 16 is
    // appended.
    for (const Case& c : cases)
        EXPECT_EQ(Cnv_SJIS_Uni(ChoKana_Key(Cnv_Uni_SJIS(u8(c.kana)))), u8(c.key)) << c.kana;
    storeTrainer("01001", {{"ChokyosiNameKana", "ﾔﾏﾀﾞ           ﾀﾛｳ"}});
    storeTrainer("05002", {{"ChokyosiNameKana", "ｽｽﾞｷ           ｼﾞﾛｳ"}});
    // The same code in a second file (a copy left in the folder) is not read over the first.
    const QByteArray first = fileBytes(dataPath("CH/CH010.sdt"));
    QByteArray copy = first;
    copy.replace(Cnv_Uni_SJIS(QStringLiteral("ﾔﾏﾀﾞ")), Cnv_Uni_SJIS(QStringLiteral("ｱｵｷ ")));
    ASSERT_NE(copy, first);
    writeBytes(dataPath("CH/CH010b.sdt"), copy);
    ChoKanaTable t;
    t.Ld_ChoKanaTbl();
    // Two entries: the second file's 01001 neither adds an entry nor replaces the first.
    EXPECT_EQ(t.size(), 2);
    // Codes are trimmed before lookup. The stored half-width name comes back as full-width
    // katakana with its spaces removed.
    EXPECT_EQ(t.Get_ChoKana(QStringLiteral(" 01001 ")), QStringLiteral("ヤマダタロウ"));
    EXPECT_EQ(t.Get_ChoKana(QStringLiteral("05002")), QStringLiteral("スズキジロウ"));
    // An unknown code gives a null QString.
    EXPECT_EQ(t.Get_ChoKana(QStringLiteral("09999")), QString());
}

TEST(TrainingDayTexts, CaptionAndMissingFile)
{
    // The caption is the kind's list title plus the date as yyyy.MM.dd in brackets.
    EXPECT_EQ(Day_Training_Caption(TrainingKind::Slope, QDate(2024, 5, 2)), QStringLiteral("坂路調教一覧 [2024.05.02]"));
    EXPECT_EQ(Day_Training_Caption(TrainingKind::Wood, QDate(2024, 12, 31)),
              QStringLiteral("ウッドチップ調教一覧 [2024.12.31]"));
    // Only the first two characters of the month-day string give the month, without a leading
    // zero: "0502" gives 5月 and "1120" gives 11月. The two lines are joined by CRLF.
    EXPECT_EQ(Day_Training_Missing_Text(TrainingKind::Slope, "2024", "0502"),
              QStringLiteral("2024年5月の坂路調教データは\r\n登録されていません。"));
    EXPECT_EQ(Day_Training_Missing_Text(TrainingKind::Wood, "2024", "1120"),
              QStringLiteral("2024年11月のウッドチップ調教データは\r\n登録されていません。"));
}

class TrainingDayWindowTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // Trainers with kana and short names; only the two UM horses refer to them.
        storeTrainer("01001", {{"ChokyosiNameKana", "ﾔﾏﾀﾞ           ﾀﾛｳ"}, {"ChokyosiRyakusyo", "山田"}});
        storeTrainer("01002", {{"ChokyosiNameKana", "ｱｵｷ            ｼﾞﾛｳ"}, {"ChokyosiRyakusyo", "青木"}});
        storeHorse("2021100001", {{"Bamei", "イチゴウ"}, {"SexCD", "1"}, {"ChokyosiCode", "01001"},
                                  {"ChokyosiRyakusyo", "山田"}, {"TozaiCD", "1"}, {"RuikeiSyutokuHeichi", "15050"}});
        storeHorse("2020100002", {{"Bamei", "ニゴウ"}, {"SexCD", "2"}, {"ChokyosiCode", "01002"},
                                  {"ChokyosiRyakusyo", "青木"}, {"TozaiCD", "2"}, {"RuikeiSyutokuHeichi", "15000"}});
        // Two horses without a UM line: one named in its HY line, one known by its dam.
        storeOffspring("2022100003", {{"SexCD", "2"}});
        // 2022100003 has no UM line but takes its name from an HY record. 2022100004 has neither
        // and is named from its dam's breeding-horse record through HansyokuNum2.
        storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, UmaorgADD,
                    withKey("KettoNum", "2022100003", {{"Bamei", "サンゴウ"}}));
        storeOffspring("2022100004", {{"SexCD", "1"}, {"HansyokuNum2", "1100000001"}});
        storeBreedingHorse("1100000001", "ハハウマ");

        // The first argument true stores slope runs for the 坂路 window. In these tests TresenKubun
        // 0 is 美浦 and 1 is 栗東, and 2 matches neither box. The 05/03 run falls on another day and
        // the 10:00 row is a lone deletion, so four runs remain listed.
        storeTraining(true, "20240502", "0700", "2021100001", {{"TresenKubun", "1"}});
        storeTraining(true, "20240502", "0630", "2020100002", {{"TresenKubun", "0"}});
        storeTraining(true, "20240502", "0800", "2022100003", {{"TresenKubun", "0"}});
        storeTraining(true, "20240502", "0900", "2022100004", {{"TresenKubun", "1"}});
        storeTraining(true, "20240502", "0930", "2021100001", {{"TresenKubun", "2"}}); // no centre of ours
        storeTraining(true, "20240503", "0700", "2021100001", {{"TresenKubun", "1"}}); // another day
        storeTraining(true, "20240502", "1000", "2020100002", {{"TresenKubun", "0"}, {"DataKubun", "0"}});
    }
    void TearDown() override
    {
        // Clears the openers under the two list window names so nothing registered for them
        // outlives the test.
        for (const char* c : {"TfrHcList", "TfrWcList"})
            TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
        ListWindowTest::TearDown();
    }

    static QStringList column(StringGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r)
            out << g->Cells(col, r);
        return out;
    }

    // Opens the window through its menu item and sets the date. On failure it records the failure
    // and returns null for the caller's ASSERT.
    TfrHcList* openHc(const QDate& day)
    {
        TfrHcList* w = openFromMenu("mnuHcList", frHcList);
        EXPECT_TRUE(w);
        if (w)
            w->dtpDate->setDate(day);
        return w;
    }
};

TEST_F(TrainingDayWindowTest, RowsForEachCentreChoice)
{
    TfrHcList* w = openHc(QDate(2024, 5, 2));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u8("坂路調教一覧"));
    // The grid holds a header plus a blank row until the list button is clicked.
    EXPECT_EQ(w->stgList->RowCount(), 2); // nothing read at creation
    struct Case {
        bool miho, ritto;
        QStringList kettos; // in the order after the run: centre, then date, time, name
        const char* count;
    } cases[] = {
        {true, true, {"2020100002", "2022100003", "2021100001", "2022100004"}, "4"},
        {true, false, {"2020100002", "2022100003"}, "2"},
        {false, true, {"2021100001", "2022100004"}, "2"},
        {false, false, {""}, "0"},
    };
    // Each click reruns the search with the boxes as set. 美浦 sorts first, so its runs at 06:30 and
    // 08:00 precede the 栗東 runs at 07:00 and 09:00. With neither box checked, the blank row reads
    // {""} and the count is "0".
    for (const Case& c : cases) {
        w->chkMiho->setChecked(c.miho);
        w->chkRitto->setChecked(c.ritto);
        w->btnUpdList->click();
        EXPECT_EQ(column(w->stgList, 8), c.kettos) << c.miho << c.ritto;
        EXPECT_EQ(w->stxtDataNum->text(), QString::fromLatin1(c.count)) << c.miho << c.ritto;
    }
    // The date enters the title only after a run; right after opening it was the plain caption.
    EXPECT_EQ(w->windowTitle(), u8("坂路調教一覧 [2024.05.02]"));
    EXPECT_TRUE(w->btnUpdList->isEnabled());
    // After a run the list button is enabled again and the cancel button is hidden.
    EXPECT_FALSE(w->btnCancel->isVisible());
}

TEST_F(TrainingDayWindowTest, HorsesWithAndWithoutUmPrizesAndKeys)
{
    TfrHcList* w = openHc(QDate(2024, 5, 2));
    ASSERT_TRUE(w);
    w->btnUpdList->click();
    ASSERT_EQ(w->stgList->RowCount(), 5);
    auto row = [&](const char* ketto) {
        for (int r = 1; r < w->stgList->RowCount(); ++r)
            if (w->stgList->Cells(8, r) == QLatin1String(ketto))
                return w->stgList->model().rowCells(r);
        // Returns an empty list when the KettoNum is absent, which the size ASSERT below catches.
        return QStringList();
    };
    struct Case {
        const char* ketto;
        const char *name, *sexAge, *trainer, *kana, *tozai, *prize, *key;
    } cases[] = {
        {"2021100001", "イチゴウ", "牡3", "山田", "ヤマダタロウ", "美浦", "150.5", "15050"},
        {"2020100002", "ニゴウ", "牝4", "青木", "アオキジロウ", "栗東", "150", "15000"},
        {"2022100003", "サンゴウ", "牝2", "", "", "", "未登録", "-1"},
        {"2022100004", "(ハハウマの2022)", "牡2", "", "", "", "未登録", "-1"},
    };
    // The prize text is RuikeiSyutokuHeichi divided by 100, so 15050 gives 150.5 and 15000 gives
    // 150, with the raw value as the key in column 18. Horses without a UM line show 未登録 with key
    // -1 and empty trainer, kana and 東西 cells. A horse born in 2021 and listed in 2024 shows age
    // 3.
    for (const Case& c : cases) {
        const QStringList r = row(c.ketto);
        ASSERT_EQ(r.size(), kDayTrainingCols) << c.ketto;
        EXPECT_EQ(r[7], u8(c.name)) << c.ketto;
        EXPECT_EQ(r[9], u8(c.sexAge)) << c.ketto;
        EXPECT_EQ(r[12], u8(c.trainer)) << c.ketto;
        EXPECT_EQ(r[14], u8(c.kana)) << c.ketto;
        EXPECT_EQ(r[15], u8(c.tozai)) << c.ketto;
        EXPECT_EQ(r[17], u8(c.prize)) << c.ketto;
        EXPECT_EQ(r[18], u8(c.key)) << c.ketto;
    }
    const QStringList first = row("2021100001");
    // TresenKubun 1 shows 栗東 in column 5 although this horse's own 東西 is 美浦, so the centre comes
    // from the run, not the horse.
    EXPECT_EQ(first.mid(0, 7), QStringList({"2024.05.02", "20240502", u8("[木]"), "4", "07:00", u8("栗東"), "1"}));

    // "賞金" ascending puts the unregistered horses (key -1) first; "調教師" sorts by the kana.
    dblClickCell(w, 17, 0);
    EXPECT_EQ(column(w->stgList, 18), QStringList({"-1", "-1", "15000", "15050"}));
    dblClickCell(w, 12, 0);
    // mid(2) skips the two unregistered horses, whose empty kana sort before any name.
    EXPECT_EQ(column(w->stgList, 12).mid(2), QStringList({u8("青木"), u8("山田")}));
}

TEST_F(TrainingDayWindowTest, SortStateAfterARunAndTheDateHeader)
{
    TfrHcList* w = openHc(QDate(2024, 5, 2));
    ASSERT_TRUE(w);
    w->btnUpdList->click();
    // After a run the hidden labels record column 0 ascending as the current sort.
    EXPECT_EQ(w->lbl_ClNum->text(), u"0");
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"TRUE");
    const QStringList after = column(w->stgList, 8);
    dblClickCell(w, 0, 0); // right after a run: descending
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"FALSE");
    // The run leaves the rows in column 0 ascending order, so descending yields exactly the
    // reversed list, and a second click restores it.
    QStringList reversed = after;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(column(w->stgList, 8), reversed);
    dblClickCell(w, 0, 0);
    EXPECT_EQ(column(w->stgList, 8), after);
}

TEST_F(TrainingDayWindowTest, MissingFileShowsTheMonthAndLeavesTheCountEmpty)
{
    TfrHcList* w = openHc(QDate(2024, 5, 25)); // the third "C" of May has no file
    ASSERT_TRUE(w);
    // Collects the message box instead of showing it, so its text and icon can be checked.
    MessageBoxInterceptor boxes;
    w->btnUpdList->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("2024年5月の坂路調教データは\r\n登録されていません。"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    // The count label is emptied, not set to "0" as for an empty search, and the grid returns to
    // its blank row. The title still takes the date.
    EXPECT_EQ(w->stxtDataNum->text(), QString());
    EXPECT_EQ(w->stgList->RowCount(), 2);
    EXPECT_EQ(w->windowTitle(), u8("坂路調教一覧 [2024.05.25]"));
}

TEST_F(TrainingDayWindowTest, WoodchipListGroupsByCentreAndCourse)
{
    // Four wood runs, one per horse, spread over both centres and Course codes 0 to 3.
    for (const auto& [time, ketto, centre, course] :
         {std::tuple{"0700", "2021100001", "1", "0"}, std::tuple{"0710", "2020100002", "0", "3"},
          std::tuple{"0720", "2022100003", "1", "2"}, std::tuple{"0730", "2022100004", "0", "1"}})
        storeTraining(false, "20240502", time, ketto, {{"TresenKubun", centre}, {"Course", course}});
    TfrWcList* w = openFromMenu("mnuWcList", frWcList);
    ASSERT_TRUE(w);
    w->dtpDate->setDate(QDate(2024, 5, 2));
    w->btnUpdList->click();
    // The course letter follows Course (0 is A, up to 3 as D) after the centre name. Column 6
    // holds "1", the TresenKubun digit and the letter, so centre 0 with course 1 gives 10B, and
    // sorting groups by centre then course.
    EXPECT_EQ(column(w->stgList, 5), QStringList({u8("美浦B"), u8("美浦D"), u8("栗東A"), u8("栗東C")}));
    EXPECT_EQ(column(w->stgList, 6), QStringList({"10B", "10D", "11A", "11C"}));
    EXPECT_EQ(w->stgList->ColWidths(19), 420);
    EXPECT_EQ(w->windowTitle(), u8("ウッドチップ調教一覧 [2024.05.02]"));
}

TEST_F(TrainingDayWindowTest, OpensTheHorseWithoutLookupAndTheTrainerOnlyWhenFound)
{
    TfrHcList* w = openHc(QDate(2024, 5, 2));
    ASSERT_TRUE(w);
    w->btnUpdList->click();
    int unregistered = -1, registered = -1;
    for (int r = 1; r < w->stgList->RowCount(); ++r) {
        if (w->stgList->Cells(8, r) == u"2022100004")
            unregistered = r;
        if (w->stgList->Cells(8, r) == u"2021100001")
            registered = r;
    }
    ASSERT_GT(unregistered, 0);
    // Cleared first so the assertion proves that this double-click created the horse window.
    frUmaRes = nullptr;
    // The horse has no UM line, yet its window opens on the KettoNum in 結果 mode.
    dblClickCell(w, 7, unregistered);
    ASSERT_TRUE(frUmaRes);
    EXPECT_EQ(frUmaRes->opening().KettoNum, u"2022100004");
    EXPECT_EQ(frUmaRes->opening().mode, u8("結果"));

    // The empty trainer cell opens nothing; a found trainer asks for the trainer window.
    const int before = top->MDIChildren().size();
    dblClickCell(w, 12, unregistered);
    EXPECT_EQ(top->MDIChildren().size(), before);
    QString opened;
    // The opener stands in for the trainer window and records the code found in gOpnChokyosiCode
    // when it is called.
    TfrTop::setWindowOpener(QStringLiteral("TfrChokyo"), [&](TfrTop&, QWidget*) { opened = gOpnChokyosiCode; });
    dblClickCell(w, 12, registered);
    EXPECT_EQ(opened, u"01001");
    TfrTop::setWindowOpener(QStringLiteral("TfrChokyo"), nullptr);
}

} // namespace
