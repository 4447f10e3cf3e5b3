// The local graded race card: its header, the rows it makes of the entry grid with the rating
// engine's results, and the card window opened from the entry window.
#include "racecard/chigrd_store.h"

#include "grid_support.h"
#include "platform/clock.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/raceday.h"
#include "racecard/raceday_top.h"
#include "rating/evaluation.h"

#include "platform/numfmt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each case gives the race number, post time, course, racecourse code and date as the card header
// shows them.
TEST(ChiCardHeader, RaceNumberPostTimeAndCourse)
{
    struct Case {
        const char* jyo;
        const char* dist;
        const char* num;
        const char* hour;
        const char* minute;
        const char* raceNum;
        const char* time;
        const char* crs;
        const char* jyoCD;
    };
    // "9" pads to "09R", and an empty number gives "**R". Each empty hour or minute prints as
    // "--". "ダ" expands to "ダート" with "m" added, and a distance without a surface gives no course.
    // With no racecourse name there is no prefix and no code; 大井 maps to 44 and 東京 to 05.
    const Case cases[] = {
        {"大井", "ダ2000", "9", "9", "5", "大井09R", "09：05", "ダート2000m", "44"},
        {"大井", "ダ1870", "", "", "", "大井**R", "--：--", "ダート1870m", "44"},
        {"東京", "芝1600", "11", "20", "10", "東京11R", "20：10", "芝1600m", "05"},
        {"", "1600", "3", "", "30", "03R", "--：30", "", ""},
        {"ばんえい", "ダ200", "12", "15", "", "ばんえい12R", "15：--", "ダート200m", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.jyo) + c.dist);
        const ChiCardHeader h =
            Mk_Chi_Header("20251229", u8(c.jyo), u8(c.dist), u8(" 東京大賞典 "), u8(c.num), u8(c.hour), u8(c.minute));
        EXPECT_EQ(h.RaceNum, u8(c.raceNum));
        EXPECT_EQ(h.HTime, u8(c.time));
        EXPECT_EQ(h.Crs, u8(c.crs));
        // The race name is given with surrounding spaces and comes back trimmed.
        EXPECT_EQ(h.RaceName, u8("東京大賞典"));
        EXPECT_EQ(h.key.JyoCD, c.jyoCD);
        EXPECT_EQ(h.key.Year + h.key.MonthDay, "20251229");
    }
    // A JRA racecourse's name rates the race as a central one, a local one as local, an unknown
    // name not at all.
    EXPECT_EQ(evalRoutineOf(Mk_Chi_Header("20251229", u8("東京"), {}, {}, {}, {}, {}).key.JyoCD, u8("ダ2000"), "000"),
              EvalRoutine::Chu);
    EXPECT_EQ(evalRoutineOf(Mk_Chi_Header("20251229", u8("大井"), {}, {}, {}, {}, {}).key.JyoCD, u8("ダ2000"), "000"),
              EvalRoutine::Chi);
    EXPECT_EQ(evalRoutineOf(Mk_Chi_Header("20251229", u8("園"), {}, {}, {}, {}, {}).key.JyoCD, u8("ダ2000"), "000"),
              EvalRoutine::None);
}

// A ".0" is dropped and leading space trimmed, as in " 54.0" giving "54". ".5" is kept, and a
// value without decimals or an empty one is unchanged.
TEST(ChiCardHeader, WeightWithoutItsZeroTenths)
{
    const std::pair<const char*, const char*> cases[] = {{"56.0", "56"}, {"56.5", "56.5"}, {"", ""},
                                                         {" 54.0", "54"}, {"55", "55"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Cut_Futan_Zero(in), out) << in;
}

// The entry grid is set up as the entry window would have it, and the two card grids get the
// card's column count before any load.
class ChiCardTest : public ChiStoreTest {
protected:
    void SetUp() override
    {
        ChiStoreTest::SetUp();
        Chi_Setup_Grid(entrants);
        uma.setColCount(kCardGridCols);
        kako.setColCount(kCardGridCols);
    }
    // An entrant of the entry grid; a horse with a run (2025-11-01 東京 11R, turf 1600, placed
    // by its number) unless noRun.
    void entrant(const QString& num, int i, const char* futan = "56.0", bool noRun = false)
    {
        // Blood numbers are "20211060" plus i padded to two digits; for example, i=3 gives
        // "2021106003".
        const QByteArray ketto = "20211060" + QByteArray::number(i).rightJustified(2, '0');
        if (!noRun) {
            // The past race and its BB line are stored once, by the first entrant with a run, so
            // later entrants only add runner rows to it.
            if (!pastRace) {
                Set_StdTime_Tbls();
                ::storeRace("20251101", "05", "11",
                            {{"TrackCD", "11"}, {"Kyori", "1600"}, {"SyubetuCD", "14"}, {"JyokenCD5", "010"},
                             {"KigoCD", "000"}});
                QByteArray bb = "2025110105";
                for (int n = 1; n <= 24; ++n)
                    bb += n == 11 ? "-03T" : n == 23 ? "+01T" : "****";
                appendLine(Mk_BB_Path(QStringLiteral("2025"), QStringLiteral("1101")), bb);
                pastRace = true;
            }
            // Each runner's number and finishing place both equal i, and its time is 1346+i, so
            // runner 1 ran fastest.
            const QByteArray place = QByteArray::number(i).rightJustified(2, '0');
            ::storeRunner("20251101", "05", "11", ketto.constData(),
                          {{"Umaban", place.constData()}, {"KakuteiJyuni", place.constData()},
                           {"Time", QByteArray::number(1346 + i).constData()}, {"TimeDiff", "+003"},
                           {"Futan", "570"}, {"Jyuni4c", "03"}, {"ChokyosiRyakusyo", "東京二"}, {"ChokyosiCode", "01002"}});
            storeUM(ketto.constData(), "1", "000123");
        }
        // The entry grid starts with one empty data row. The first entrant fills it, and each
        // later one appends a row.
        if (!entrants.Cells(0, 1).isEmpty())
            entrants.setRowCount(entrants.RowCount() + 1);
        // Only entrant 1 gets a jockey name and a non-zero jockey code; every entrant has the same
        // trainer.
        entrants.setRowCells(entrants.RowCount() - 1,
                             {num, u8("ホース") + QString::number(i), u8("牡4"), QString::fromLatin1(futan),
                              QString::fromLatin1(ketto), i == 1 ? u8("武田") : QString(), i == 1 ? "01001" : "00000",
                              u8("東京二"), "01002"});
    }
    // Loads a card for the given racecourse on 2025-12-29, race 11 at 20:10, turf 1600, and
    // returns the loader's runner count.
    int load(const char* jyo = "大井")
    {
        ChiCardArgs a;
        a.header = Mk_Chi_Header("20251229", u8(jyo), u8("芝1600"), u8("名"), "11", "20", "10");
        a.dist = u8("芝1600");
        return Load_Chi_Runner_Grids(uma, kako, entrants, a);
    }
    QStringList col(int c) const { return columnTexts(uma, c); }
    StringGridModel entrants, uma, kako;
    bool pastRace = false;
};

TEST_F(ChiCardTest, RowsOfTheEntrants)
{
    entrant(u8("01番"), 1);
    entrant(u8("02除>"), 2, "56.5");
    entrant(u8("03消>"), 3);
    entrant(u8("04番"), 4, "57.0", true);
    // Four entrants make four runners plus the header row.
    ASSERT_EQ(load(), 4);
    ASSERT_EQ(uma.RowCount(), 5);
    const QStringList r1 = uma.rowCells(1);
    // Runner 1 has frame 1, weight "56" without its zero tenths, and the trainer name and code
    // copied from the entry.
    const std::pair<int, QString> expected[] = {
        {0, "1"},           {1, "01"},         {4, u8("ホース1")}, {5, "2021106001"},   {6, u8("牡4")},
        {7, "56"},          {9, u8("武田")},   {10, "01001"},      {13, u8("東京二")},  {14, "01002"},
        {16, ""},           {44, "000123"},    {45, Mk_FK_Path("000123")}, {50, "01"}, {63, "01001"},
        {64, ""},           {65, "01002"},     {66, u8("牡4")},    {67, "56"}};
    for (const auto& [c, text] : expected)
        EXPECT_EQ(r1[c], text) << "column " << c;
    EXPECT_EQ(col(7), (QStringList{"56", "56.5", "56", "57"}));
    // An entrant without a jockey name shows "**".
    EXPECT_EQ(col(9), (QStringList{u8("武田"), "**", "**", "**"}));
    // The suffix after the number gives the status: 除 becomes 除外, 消 becomes 取消, and 番 leaves it
    // empty.
    EXPECT_EQ(col(16), (QStringList{"", u8("除外"), u8("取消"), ""}));
    // Past runs and their lines for the runners with a run; "--" without.
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(uma.Cells(51, r).isEmpty());
        EXPECT_TRUE(uma.Cells(52, r).isEmpty());
        EXPECT_FALSE(kako.Cells(38, r).isEmpty());
        // The past run's key is its date, racecourse 05 and race 11, as stored by entrant().
        EXPECT_EQ(kako.Cells(39, r), "202511010511");
        EXPECT_NE(uma.Cells(40, r), "--");
        EXPECT_EQ(uma.Cells(68, r), uma.Cells(40, r));
    }
    // Runner 4 has no run and no UM record, so its lines show "--" and its column 44 is empty.
    EXPECT_EQ(uma.Cells(40, 4), "--");
    EXPECT_EQ(uma.Cells(42, 4), "--");
    EXPECT_TRUE(uma.Cells(51, 4).isEmpty());
    EXPECT_TRUE(kako.Cells(38, 4).isEmpty());
    EXPECT_EQ(uma.Cells(44, 4), "");
    // Four runners: no marks and no intervals.
    EXPECT_EQ(col(2), QStringList(4));
    EXPECT_EQ(col(46), QStringList(4));
    for (const QStringList& c : gCardCols)
        EXPECT_EQ(c, QStringList(4));
}

TEST_F(ChiCardTest, FromFiveRunnersMarksAndIntervalsButNoneForAnExcludedOne)
{
    // Eight mark texts are set, but only four marks appear below with gMarkNum set to 5.
    gMarkNum = 5;
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = QString::number(k);
    for (int i = 1; i <= 6; ++i)
        entrant(i == 1 ? u8("01除>") : numfmt::zeroPad(i, 2) + u8("番"), i);
    // A central and a local racecourse: both rate the runners.
    for (const char* jyo : {"東京", "大井"}) {
        SCOPED_TRACE(jyo);
        ASSERT_EQ(load(jyo), 6);
        // The excluded runner, the fastest of the past race, gets no mark; mark 1 goes to the next.
        EXPECT_EQ(col(2), (QStringList{"", "1", "2", "3", "4", ""}));
        // November 1 to November 30 is 29 days, plus 29 days of December, giving 58.
        EXPECT_EQ(col(46), QStringList(6, Cnv_Days_Interval(58))) << "2025-11-01 to 2025-12-29";
        for (const QStringList& c : gCardCols)
            EXPECT_EQ(c, QStringList(6));
    }
}

// Twelve entrants, but the last one's number is 16, so frames are dealt as for a field of 16.
TEST_F(ChiCardTest, FramesByTheNumberOfTheLastEntrant)
{
    for (int i = 1; i <= 11; ++i)
        entrant(numfmt::zeroPad(i, 2) + u8("番"), i, "56.0", true);
    entrant(u8("16番"), 16, "56.0", true);
    EXPECT_EQ(Chi_Field_Size(entrants), 16);
    load();
    // Numbers 1–11 take frames 1,1,2,2,…,6, and number 16 takes frame 8, the last frame in a field
    // of 16.
    EXPECT_EQ(col(0), (QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "8"}));
}

class ChiCardWindowTest : public CardWindowTest {
protected:
    // The entry window with entrants 01-11 and 16, all without runs, and the race header.
    TfrChiGrd* entryWindow()
    {
        // Cleared so the tests see only a card that the entry window opens.
        frMain = nullptr;
        auto* w = new TfrChiGrd(top.get());
        w->show();
        StringGridModel& g = w->stgUmaList->model();
        // Twelve entrants plus the header make the 13 rows the card is expected to have.
        const int nums[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
        g.setRowCount(int(std::size(nums)) + 1);
        for (int i = 0; i < int(std::size(nums)); ++i)
            g.setRowCells(i + 1, {numfmt::zeroPad(nums[i], 2) + u8("番"), u8("ホース"), u8("牡4"), "56.0",
                                  "20211060" + numfmt::zeroPad(i + 1, 2), "**", "00000", "**", "00000"});
        w->cboTName->setCurrentText(u8("大井"));
        w->cboDist->setCurrentText(u8("ダ2000"));
        w->cboRnum->setCurrentText("11");
        w->edtRName->setText(u8("東京大賞典"));
        w->edtHshr->setText("15");
        w->edtHsmn->setText("40");
        return w;
    }
};

TEST_F(ChiCardWindowTest, OpensAsALocalCardOwnedByTheEntryWindow)
{
    TfrChiGrd* w = entryWindow();
    w->btnEntryClick();
    // Lets events posted by the click be handled before frMain is read.
    QApplication::processEvents();
    TfrMain* card = frMain;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ownerWindow(), w);
    EXPECT_EQ(card->windowTitle(), u8("出馬表<地方重賞予想>- 大井11R 東京大賞典"));
    // The card's date is today's date by the application clock, not a date from the entry window.
    EXPECT_EQ(card->lbl_Date->text(), appclock::today().toString("yyyyMMdd"));
    EXPECT_EQ(card->lbl_h_time->text(), u8("15：40"));
    EXPECT_EQ(card->lbl_Crs->text(), u8("ダート2000m"));
    EXPECT_EQ(card->stgUmaList->RowCount(), 13);
    EXPECT_TRUE(frTop->mnuCsvOut->isEnabled());
    EXPECT_TRUE(frTop->mnuPdfOut->isEnabled());
    // What a local race lacks is off; the entry window is free again.
    for (QWidget* off : std::initializer_list<QWidget*>{card->btnFrw, card->btnBkw, card->btnOddsGet, card->btnResult,
                                                        card->btnVtr, card->tbsOdds})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w->btnEntry->isEnabled());
    // Opening clears the entry window's open-state globals except for the race number.
    EXPECT_FALSE(gOpnShuChiGrd);
    EXPECT_EQ(gOpnChiGrid, nullptr);
    EXPECT_TRUE(gOpnChiDate.isEmpty());
    EXPECT_EQ(gOpnChiRaceNum, "11");

    // The race list's refresh after a fetch passes the local card over, by its caption alone.
    TopRaceCards cards(*top);
    const QList<OpenCard> open = cards.openCards();
    const auto local = std::find_if(open.cbegin(), open.cend(),
                                    [](const OpenCard& c) { return c.caption.startsWith(u8("出馬表")); });
    ASSERT_NE(local, open.cend());
    // The key is the date plus 44 (大井) plus race 11.
    const QString key = card->lbl_Date->text() + QStringLiteral("4411");
    EXPECT_EQ(local->key.text(), key);
    // The decision rests on the caption alone: the local card's caption is passed over, and a
    // plain caption with the same key is refreshed.
    EXPECT_FALSE(Is_Refreshed_Card(*local, key));
    OpenCard plain = *local;
    plain.caption = u8("出馬表 - 大井11R");
    EXPECT_TRUE(Is_Refreshed_Card(plain, key));

    // Later edits of the entry window do not reach the card; closing the entry window closes it.
    w->stgUmaList->setCells(1, 1, u8("別の馬"));
    EXPECT_EQ(card->stgUmaList->Cells(4, 1), u8("ホース"));
    // QPointer becomes null when the card is deleted, which shows closing the entry window
    // destroyed it.
    const QPointer<TfrMain> alive(card);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ChiCardWindowTest, PaintsFrameColoursOfSixteenAndHidesTheBetPage)
{
    // A larger top window gives the grid room to paint the rows that are grabbed below.
    top->resize(1300, 900);
    TfrChiGrd* w = entryWindow();
    w->btnEntryClick();
    QApplication::processEvents();
    TfrMain* card = frMain;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->pgcKaiFuku->currentWidget(), card->tbsFuku);
    EXPECT_TRUE(card->pgcKaiFuku->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{card->stgUmaren, card->rbtnPC, card->GroupBox1,
                                                           card->stgSubList3, card->stgSubList5})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    StringGrid* g = card->stgUmaList;
    const QImage img = g->viewport()->grab().toImage();
    // Rows 1, 3 and 11 are numbers 1, 3 and 11; row 12 is number 16, which is in frame 8.
    const std::pair<int, const char*> rows[] = {{1, "1"}, {3, "2"}, {11, "6"}, {12, "8"}};
    for (const auto& [row, frame] : rows) {
        SCOPED_TRACE(row);
        ASSERT_EQ(g->Cells(0, row), frame);
        const QRect cell = g->CellRect(0, row);
        ASSERT_FALSE(cell.isEmpty());
        // The colour covering most of the cell's pixels must be the frame's colour.
        EXPECT_EQ(majority(colours(img, cell)), Cnv_Wakuban_Color(frame));
    }
}

TEST_F(ChiCardWindowTest, NothingOpensWithoutEntrantsOrDistance)
{
    TfrChiGrd* w = entryWindow();
    // An empty distance is enough to stop the card opening.
    w->cboDist->setCurrentText(QString());
    w->btnEntryClick();
    EXPECT_EQ(frMain, nullptr);
    w->cboDist->setCurrentText(u8("ダ2000"));
    // Clearing the first entrant's number empties the entry grid as far as opening is concerned.
    w->stgUmaList->setCells(0, 1, QString());
    w->btnEntryClick();
    EXPECT_EQ(frMain, nullptr);
    EXPECT_FALSE(gOpnShuChiGrd);
}

} // namespace
