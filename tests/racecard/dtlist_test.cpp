// The meeting-date list: the rank of a race, the days of a year with their main races, the year
// and row chosen for the race list's date, and the dialog handing the chosen day back.
#include "card_fixture.h"
#include "grid_support.h"

#include "platform/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RaceRank, ClassAndGrade)
{
    struct Case {
        int cls;
        const char* grade;
        int rank;
    };
    const Case cases[] = {
        {999, "A", 10}, {999, "F", 10}, {999, "B", 9}, {999, "G", 9}, {999, "C", 8}, {999, "H", 8},
        {999, "D", 7},  {999, "L", 6},  {999, "E", 6}, {999, "", 0},  {999, "Z", 0}, {11, "", 5},
        {700, "A", 5},  {701, "", 1},   {702, "", 1},  {703, "", 2},  {6, "", 4},    {10, "", 4},
        {2, "", 3},     {5, "", 3},     {1, "", 0},    {0, "", 0},    {704, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get_Race_Rank(c.cls, QString::fromLatin1(c.grade)), c.rank) << c.cls << " " << c.grade;
}

TEST(DateListYear, TargetBelowAboveBetweenAndListed)
{
    const QStringList years{u"2019"_s, u"2020"_s, u"2023"_s};
    struct Case {
        const char* year;
        int index;
    };
    for (const Case& c : {Case{"2020", 1}, Case{"2018", 0}, Case{"2024", 2}, Case{"2021", -1}})
        EXPECT_EQ(Sel_Year_Index(years, QString::fromLatin1(c.year)), c.index) << c.year;
    EXPECT_EQ(Sel_Year_Index({}, u"2024"_s), -1);
}

class DateList : public CardStoreTest {
protected:
    // A race of 2024 on day md at course jyo.
    static void race(const char* md, const char* jyo, const char* num, const char* cls, const char* grade,
                     const char* name, const char* kubun = "2")
    {
        storeRace({{"MonthDay", md}, {"JyoCD", jyo}, {"RaceNum", num}, {"JyokenCD5", cls}, {"GradeCD", grade},
                   {"Ryakusyo10", name}, {"DataKubun", kubun}});
    }
    static QStringList row(const StringGridModel& g, int r) { return g.rowCells(r).mid(0, kDtListCols); }
    StringGridModel grid;
    void SetUp() override
    {
        CardStoreTest::SetUp();
        grid.setColCount(kDtListCols);
        grid.setFixedRows(1);
        grid.setRowCount(2);
    }
};

TEST_F(DateList, DaysNewestFirstWithMainRaceOfEachCourse)
{
    // 06/01 (Saturday): 東京 first in the file, then 新潟 and 京都; the pairs follow the codes.
    race("0601", "05", "11", "999", "C", "エプソムＣ");
    race("0601", "04", "01", "703", "", "");
    race("0601", "08", "05", "999", "", "オープン");
    race("0601", "08", "06", "701", "", "");          // unnamed 新馬: does not replace the open race
    race("0601", "08", "07", "701", "", "２歳新馬");   // named 新馬 ranks above an open race without grade
    // 06/02: two G1 races at 東京, the first stays; a cancelled race and a local course are skipped.
    race("0602", "05", "11", "999", "A", "日本ダービー");
    race("0602", "05", "12", "999", "A", "後のＧ１");
    race("0602", "09", "11", "999", "A", "中止Ｇ１", "9");
    race("0602", "09", "10", "999", "A", "削除Ｇ１", "0");
    race("0602", "30", "11", "999", "A", "地方");
    EXPECT_TRUE(Dsp_DateList(grid, u"2024"_s).isEmpty());

    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(row(grid, 1), (QStringList{u"06/02"_s, u"20240602"_s, u"日"_s, u"05"_s, u"東京"_s, u"日本ダービー"_s,
                                         QString(), QString(), QString(), QString()}));
    EXPECT_EQ(row(grid, 2), (QStringList{u"06/01"_s, u"20240601"_s, u"土"_s, u"040508"_s, u"新潟"_s, u"<一般戦>"_s,
                                         u"東京"_s, u"エプソムＣ"_s, u"京都"_s, u"２歳新馬"_s}));
}

TEST_F(DateList, AtMostThreeCoursesAndAGrowingDayTable)
{
    // Four courses on one day: the first three codes are shown.
    for (const char* jyo : {"10", "01", "06", "03"})
        race("0105", jyo, "11", "16", "", "特別");
    // More days than the old table of 170 slots held.
    for (int d = 0; d < 200; ++d) {
        const QDate day = QDate(2024, 1, 6).addDays(d);
        race(day.toString(u"MMdd"_s).toLatin1().constData(), "05", "01", "703", "", "");
    }
    Dsp_DateList(grid, u"2024"_s);
    EXPECT_EQ(grid.RowCount(), 202);
    EXPECT_EQ(grid.Cells(1, 1), u"20240723"_s);
    EXPECT_EQ(row(grid, 201).mid(3), (QStringList{u"010306"_s, u"札幌"_s, u"特別"_s, u"福島"_s, u"特別"_s, u"中山"_s,
                                                  u"特別"_s}));
}

TEST_F(DateList, EmptyYearAndUnreadableFile)
{
    // A year folder without races: one empty row.
    QDir().mkpath(gDataDir + u"RA/2023"_s);
    grid.setRowCount(5);
    grid.setCells(0, 3, u"古い"_s);
    EXPECT_TRUE(Dsp_DateList(grid, u"2023"_s).isEmpty());
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(row(grid, 1), QStringList(kDtListCols));
    EXPECT_EQ(grid.Cells(0, 0), QString()); // the heading row is the caller's

    // A race file that cannot be read is named and skipped; the other files still count.
    race("0602", "05", "11", "999", "A", "日本ダービー");
    const QString broken = gDataDir + u"RA/2024/RA2024050.sdt"_s;
    const QByteArray name = QFile::encodeName(broken);
    ASSERT_EQ(::symlink(name.constData(), name.constData()), 0); // opening it loops
    EXPECT_EQ(Dsp_DateList(grid, u"2024"_s), QStringList{broken});
    EXPECT_EQ(grid.Cells(5, 1), u"日本ダービー"_s);
}

TEST(DateListRow, TargetDayNearestLaterOrEnds)
{
    StringGridModel g;
    g.setColCount(kDtListCols);
    g.setRowCount(4);
    const char* days[] = {"20240609", "20240602", "20240601"};
    for (int r = 1; r <= 3; ++r)
        g.setCells(1, r, QString::fromLatin1(days[r - 1]));
    struct Case {
        const char* target;
        int row;
    };
    for (const Case& c : {Case{"20240602", 2}, Case{"20240605", 1}, Case{"20240604", 1}, Case{"20240601", 3},
                          Case{"20241231", 1}, Case{"20240101", 3}, Case{"20240609", 1}})
        EXPECT_EQ(Sel_Date_Row(g, QString::fromLatin1(c.target)), c.row) << c.target;
    // A Wednesday between two race weeks selects the Saturday after it.
    g.setCells(1, 1, u"20240615"_s);
    EXPECT_EQ(Sel_Date_Row(g, u"20240612"_s), 1);
    g.setCells(1, 2, u"20240608"_s);
    EXPECT_EQ(Sel_Date_Row(g, u"20240605"_s), 2);
    // One row, or none: row 1.
    g.setRowCount(2);
    EXPECT_EQ(Sel_Date_Row(g, u"20240101"_s), 1);
    g.setCells(1, 1, QString());
    EXPECT_EQ(Sel_Date_Row(g, u"20240101"_s), 1);
}

class DateListWindow : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        registerLocalWindows();
        for (const char* md : {"0601", "0602", "0608", "0609"})
            storeRace({{"MonthDay", md}, {"JyokenCD5", "16"}, {"Ryakusyo10", "特別"}});
        QDir().mkpath(gDataDir + u"RA/2023"_s);
        QDir().mkpath(gDataDir + u"RA/0"_s);
        QDir().mkpath(gDataDir + u"RA/abc"_s);
    }
    TfrRcSel* openList(const QDate& d)
    {
        auto* list = new TfrRcSel(top.get());
        list->show();
        list->dtpRcDate->setDate(d);
        return list;
    }
    // Runs fn on the date list once it is the modal window (its build handles events before).
    static void whenModal(const std::function<void(TfrmDtList*)>& fn)
    {
        QTimer::singleShot(10, [fn] {
            if (auto* dlg = qobject_cast<TfrmDtList*>(QApplication::activeModalWidget()))
                fn(dlg);
            else
                whenModal(fn);
        });
    }
    const appclock::FixedNow today{QDateTime(QDate(2024, 6, 2), QTime(9, 0))};
};

TEST_F(DateListWindow, OpensOnTheListsDayAndSetsTheChosenOne)
{
    TfrRcSel* list = openList(QDate(2024, 6, 5)); // a Wednesday
    // The race list's button opens the dialog through the top window, for this list.
    QStringList seen;
    whenModal([&](TfrmDtList* dlg) {
        StringGrid* g = dlg->stgRcDateList;
        const QStringList years{dlg->cboYear->itemText(0), dlg->cboYear->itemText(1)};
        seen << years.join(u',') << dlg->cboYear->currentText() << g->Cells(1, g->Row());
        g->setRow(4);
        dlg->Set_RcSel_Date();
    });
    list->btnDListClick();
    EXPECT_EQ(seen, (QStringList{u"2023,2024"_s, u"2024"_s, u"20240608"_s}));
    EXPECT_EQ(list->dtpRcDate->date(), QDate(2024, 6, 1));
    // The list reloaded for that day.
    EXPECT_EQ(list->stgRcList->Cells(1, 1).isEmpty(), false);

    // A list that closed meanwhile is left alone, and the dialog still closes.
    TfrRcSel* other = openList(QDate(2024, 6, 9));
    TfrmDtList dlg(other, other);
    EXPECT_EQ(dlg.stgRcDateList->Row(), 1);
    dlg.setParent(nullptr);
    delete other;
    dlg.stgRcDateList->setRow(2);
    dlg.show();
    dlg.Set_RcSel_Date();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(DateListWindow, YearChoiceRebuildsAndAnEmptyRowSetsNothing)
{
    TfrRcSel* list = openList(QDate(2022, 3, 1)); // below the first listed year
    TfrmDtList dlg(list, list);
    dlg.show();
    EXPECT_EQ(dlg.cboYear->currentText(), u"2023"_s);
    ASSERT_EQ(dlg.stgRcDateList->RowCount(), 2);
    dlg.Set_RcSel_Date();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(list->dtpRcDate->date(), QDate(2022, 3, 1));
    dlg.cboYear->setCurrentIndex(1);
    EXPECT_EQ(dlg.stgRcDateList->RowCount(), 5);
    EXPECT_EQ(dlg.stgRcDateList->Cells(0, 4), u"06/01"_s);
}

TEST_F(DateListWindow, WeekendColoursInTheWeekdayColumn)
{
    gStgPos = 0;
    TfrRcSel* list = openList(QDate(2024, 6, 9));
    TfrmDtList dlg(list, list);
    dlg.show();
    QApplication::processEvents();
    StringGrid* g = dlg.stgRcDateList;
    const QImage img = g->viewport()->grab().toImage();
    for (int r = 1; r <= 4; ++r) {
        const auto n = colours(img, g->CellRect(2, r));
        const bool sunday = g->Cells(2, r) == u"日"_s;
        ASSERT_EQ(sunday || g->Cells(2, r) == u"土"_s, true) << r;
        EXPECT_GT(near(n, sunday ? QColor(Qt::red) : QColor(Qt::blue)), 5) << r;
        EXPECT_EQ(near(n, sunday ? QColor(Qt::blue) : QColor(Qt::red)), 0) << r;
    }
}

} // namespace
