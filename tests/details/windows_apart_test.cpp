// Two horse windows and two jockey windows open at once: whatever is done in one window, each
// shows what it would show alone.
#include "breeding_fixture.h"
#include "person_records.h"

#include "details/rc_list_tab.h"
#include "details/uma_list.h"
#include "details/uma_training_tab.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "support/windows_apart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QStringList rowsOf(const char* name, const StringGrid* g)
{
    // The first line holds the grid's current column and row, so moving the selection in one
    // window changes its look.
    return QStringList{QStringLiteral("%1 current %2,%3").arg(QLatin1String(name)).arg(g->Col()).arg(g->Row())}
           + gridRows(name, g->model());
}

QString texts(std::initializer_list<const QLabel*> labels)
{
    QStringList t;
    for (const QLabel* l : labels)
        t << l->text();
    return t.join(u'|');
}

// A heading double-click as the mouse gives it.
void headingDblClick(StringGrid* g, int col)
{
    // Scrolls the heading into view so CellRect gives a point inside the viewport; the single
    // click comes before the double-click as the mouse sends them, and the grid is scrolled back
    // to column 0 afterwards.
    g->setLeftCol(col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, 0).center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, 0).center());
    g->setLeftCol(0);
}

class TwoWindows : public DatedWindowTest {
protected:
    void TearDown() override
    {
        // Resets the TfrKishu window opener to null before the base teardown runs.
        TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), nullptr);
        DatedWindowTest::TearDown();
    }
};

// Two horses of two mares, each with its own siblings, runs and slope and woodchip training.
struct Horse {
    const char *ketto, *name, *dam, *damName;
    int firstFoal; // the mare's first foal year; one foal a year until 2018
};
// Mare 0 has foals 2014 to 2018 and mare 1 has foals 2012 to 2018, so their horses list 5 and 7
// siblings plus themselves.
const Horse kHorses[] = {{"2019100001", "アカイホシ", "1200000081", "アカイハハ", 2014},
                         {"2019100002", "アオイツキ", "1200000082", "アオイハハ", 2012}};

// n gives each family its own numbers: 2+n runs, 3+n training days and its own sibling ids.
void storeHorseFamily(const Horse& h, int n)
{
    storeHN(h.dam, {{"Bamei", h.damName}, {"BirthYear", "2008"}});
    storeHorse(h.ketto, {{"Bamei", h.name}, {"BirthDate", "20190401"}, {"SexCD", "1"}, {"DelKubun", "0"},
                         {"Ketto3InfoHansyokuNum2", h.dam}, {"Ketto3InfoBamei2", h.damName}});
    storeFoal(h.ketto, "20190401", h.dam, "1100000005");
    for (int y = h.firstFoal; y <= 2018; ++y) {
        // The id is year, 100, n and the year's last two digits, e.g. 2014 for mare 0 gives
        // 2014100014.
        const QByteArray ketto = QByteArray::number(y) + "100" + QByteArray::number(n) + QByteArray::number(y % 100);
        // Odd years are born 0301 and even years 0520; SexCD is 2 only in years divisible by 3,
        // such as 2013 and 2016.
        const QByteArray birth = QByteArray::number(y) + (y % 2 ? "0301" : "0520");
        storeFoal(ketto.constData(), birth.constData(), h.dam, "1100000005", "1100000001",
                  {{"SexCD", y % 3 ? "1" : "2"}});
    }
    const char* days[] = {"20240505", "20240512", "20240519"};
    // Horse 0 runs race 11 on the first two days, and horse 1 runs race 10 on all three; its place
    // 3+k+n gives 03 and 04 for horse 0, and 04, 05 and 06 for horse 1.
    for (int k = 0; k < 2 + n; ++k) {
        const QByteArray place = QByteArray::number(3 + k + n);
        const char* race = n ? "10" : "11";
        storeRace(days[k], "05", race, {{"TrackCD", "11"}, {"Kyori", "1600"}, {"Ryakusyo6", "東京特別"}});
        storeRunner(days[k], "05", race, h.ketto,
                    {{"Umaban", "01"}, {"KakuteiJyuni", place.rightJustified(2, '0').constData()}, {"Time", "1335"}});
    }
    for (int d = 0; d < 3 + n; ++d) {
        // Horse 0 trains on May 8, 14 and 20 and horse 1 on May 9, 15, 21 and 27; the lap
        // 520+11*((7d+3n)%5) gives 0520, 0542 and 0564 for horse 0.
        const QByteArray date = "202405" + QByteArray::number(8 + 6 * d + n).rightJustified(2, '0');
        const QByteArray lap = QByteArray::number(520 + 11 * ((d * 7 + n * 3) % 5)).rightJustified(4, '0');
        // The same lap is stored once for each kind of training, with a different time of day and
        // lap field.
        storeTraining(true, date.constData(), "0700", h.ketto, {{"HaronTime4", lap.constData()}});
        storeTraining(false, date.constData(), "0800", h.ketto, {{"HaronTime6", lap.constData()}});
    }
}

QStringList lookHorse(TfrUmaRes* w)
{
    // The look covers the title, current page, labels, the history and siblings grids, and for
    // each training tab its date range, count and grid.
    QStringList out{w->windowTitle(), QStringLiteral("page %1").arg(w->pgcUList->currentIndex()),
                    texts({w->lbl_Uname, w->lbl_seirei, w->lbl_ha_num, w->lbl_ClNum, w->lbl_SrtAsc})};
    out << rowsOf("stgRc_rireki", w->stgRc_rireki) << rowsOf("stgUmaList", w->stgUmaList);
    for (const TUmaTrainingTab* t : {w->hcTab, w->wcTab})
        out << t->dtpFrom->date().toString() + u' ' + t->dtpTo->date().toString() + u' ' + t->stxtNum->text()
                   + u' ' + texts({t->lbl_ClNum, t->lbl_SrtAsc})
            << rowsOf("training", t->grid);
    return out;
}

TEST_F(TwoWindows, HorseWindows)
{
    for (int n = 0; n < 2; ++n)
        storeHorseFamily(kHorses[n], n);
    WindowsApart<TfrUmaRes> windows;
    windows.open = [this](int i) {
        // The opening position and mode globals are cleared before each opening, so the second
        // window opens the same way as the first.
        gOpnFrmTop = gOpnFrmLeft = 0;
        gOpnUmaMode.clear();
        EXPECT_TRUE(Opn_UmaRes_Form(opener, u8(kHorses[i].name), QString::fromLatin1(kHorses[i].ketto)));
        return frUmaRes;
    };
    windows.close = [](TfrUmaRes* w) { EXPECT_TRUE(w->close()); };
    windows.look = lookHorse;

    using Step = WindowStep<TfrUmaRes>;
    // Makes a step that shows the given tab sheet of the window.
    const auto page = [](TTabSheet* TfrUmaRes::*sheet) {
        return [sheet](TfrUmaRes* w) { w->pgcUList->setCurrentWidget(w->*sheet); };
    };
    const auto siblingsBy = [](int col) { return [col](TfrUmaRes* w) { headingDblClick(w->stgUmaList, col); }; };
    // Makes a step that moves the slope tab's start date to the given day of May 2024 and presses
    // its get button.
    const auto slopeFrom = [](int day) {
        return [day](TfrUmaRes* w) {
            w->hcTab->dtpFrom->setDate(QDate(2024, 5, day));
            w->hcTab->btnGet->click();
        };
    };
    // Each step gives the window index, a label and an action; both windows often get the same
    // action, and the same heading is double-clicked twice in a row.
    const std::vector<Step> steps = {
        {0, "siblings tab", page(&TfrUmaRes::TabSheet3)},
        {1, "siblings tab", page(&TfrUmaRes::TabSheet3)},
        {0, "siblings by sex", siblingsBy(kUlSex)},
        {1, "siblings by sex", siblingsBy(kUlSex)},
        {0, "siblings by sex again", siblingsBy(kUlSex)},
        {1, "siblings by name", siblingsBy(kUlBamei)},
        {1, "slope tab", page(&TfrUmaRes::TabSheet4)},
        {0, "slope by lap", [](TfrUmaRes* w) { w->hcTab->gridDblClick(11, 0); }},
        {1, "slope by lap", [](TfrUmaRes* w) { w->hcTab->gridDblClick(11, 0); }},
        {0, "slope from May 20", slopeFrom(20)},
        {1, "woodchip by date", [](TfrUmaRes* w) { w->wcTab->gridDblClick(0, 0); }},
        {0, "history cell 3,2", [](TfrUmaRes* w) { w->stgRc_rireki->setCurrentCell(3, 2); }},
        {1, "slope from May 1", slopeFrom(1)},
        {0, "siblings by age", siblingsBy(kUlAge)},
        {1, "pedigree tab", page(&TfrUmaRes::TabSheet2)},
    };
    // Runs the steps over two windows; by this file's header, each window must then look as it
    // would alone.
    windows.expectApart(2, steps);
}

// Two jockeys with their own counts and rides.
const char* const kJockeys[] = {"01111", "02222"};
const char* const kJockeyNames[] = {"岩田", "武田"};

// Jockey n rides from day n to the last day, giving 5 rides for jockey 0 and 4 for jockey 1, in
// race 9+d. Place is 1+(3d+n)%9, e.g. d 3 of jockey 0 gives 01, and odd days use a 1400 m TrackCD
// 23 course while even days use a 2000 m TrackCD 11 one.
void storeJockeyRides(int n)
{
    const char* code = kJockeys[n];
    personrec::storeKS(code, {{"KisyuName", n ? "武田　二" : "岩田　一"}, {"KisyuRyakusyo", kJockeyNames[n]},
                              {"HonZenRuikei1_SetYear", "2024"}, {"HonZenRuikei2_SetYear", "2023"},
                              {"HonZenRuikei1_ChakuKaisuJyo9", n ? "000003000001000000000002000006"
                                                                 : "000001000000000001000000000002"},
                              {"HonZenRuikei2_ChakuKaisuJyo9", n ? "000001000001000001000001000004"
                                                                 : "000002000002000000000000000004"},
                              {"HonZenRuikei3_ChakuKaisuJyo9", n ? "000020000010000005000005000040"
                                                                 : "000010000005000000000005000020"}});
    const char* days[] = {"20240421", "20240505", "20240512", "20240519", "20240526"};
    for (int d = n; d < 5; ++d) {
        const QByteArray race = QByteArray::number(9 + d);
        const QByteArray place = QByteArray::number(1 + (d * 3 + n) % 9).rightJustified(2, '0');
        personrec::storeRace(days[d], "05", race.constData(),
                             {{"TrackCD", d % 2 ? "23" : "11"}, {"Kyori", d % 2 ? "1400" : "2000"},
                              {"Ryakusyo6", "特別"}, {"SyussoTosu", "16"}});
        personrec::storeRunner(days[d], "05", race.constData(), n ? "2020100002" : "2020100001",
                               {{"Umaban", n ? "02" : "01"}, {"KisyuCode", code}, {"KisyuRyakusyo", kJockeyNames[n]},
                                {"KakuteiJyuni", place.constData()}, {"Ninki", "01"}, {"Time", "1335"}});
    }
}

QStringList lookJockey(TfrKishu* w)
{
    const TRcListTab* t = w->rcList;
    // The look covers the title, page and condition, the ride-list date range, its count labels,
    // whether each of its two buttons is hidden, and both grids.
    QStringList out{w->windowTitle(), QStringLiteral("page %1").arg(w->pgcChList->currentIndex()),
                    QStringLiteral("condition %1 ").arg(w->cboCond->currentIndex()) + w->cboCond->currentText(),
                    t->dtpFromDt->date().toString() + u' ' + t->dtpToDt->date().toString(),
                    texts({t->stxtRcCnt, t->lbl_Shu1, t->lbl_Shu2, t->lbl_Shu3, t->lbl_Shu_gai, t->lbl_Shu_sum,
                           t->lbl_ShuSho, t->lbl_ShuRen, t->lbl_ShuSan}),
                    QStringLiteral("buttons %1%2").arg(t->btnRcPick->isHidden()).arg(t->btnRPccl->isHidden())};
    out << rowsOf("stgChaList", w->stgChaList) << rowsOf("stgRcList", t->stgRcList);
    return out;
}

TEST_F(TwoWindows, JockeyWindows)
{
    for (int n = 0; n < 2; ++n)
        storeJockeyRides(n);
    WindowsApart<TfrKishu> windows;
    windows.open = [this](int i) {
        EXPECT_TRUE(Opn_Kishu_Form(opener, u8(kJockeys[i]), u8(kJockeyNames[i])));
        return frKishu;
    };
    windows.close = [](TfrKishu* w) { EXPECT_TRUE(w->close()); };
    windows.look = lookJockey;

    using Step = WindowStep<TfrKishu>;
    // Sets the condition index and then calls the change handler itself.
    const auto condition = [](int index) {
        return [index](TfrKishu* w) {
            w->cboCond->setCurrentIndex(index);
            w->cboCondChange();
        };
    };
    // Makes a step that picks rides from the given day up to May 31, 2024.
    const auto ridesFrom = [](int month, int day) {
        return [month, day](TfrKishu* w) {
            w->rcList->dtpFromDt->setDate(QDate(2024, month, day));
            w->rcList->dtpToDt->setDate(QDate(2024, 5, 31));
            w->rcList->btnRcPick->click();
        };
    };
    const std::vector<Step> steps = {
        {0, "career table", condition(2)},
        {1, "last year's table", condition(1)},
        {1, "ride list tab", [](TfrKishu* w) { w->pgcChList->setCurrentWidget(w->TabSheet2); }},
        {0, "rides of May", ridesFrom(5, 1)},
        {1, "rides of May", ridesFrom(5, 1)},
        {0, "rides from April", ridesFrom(4, 1)},
        {1, "this year's table", condition(0)},
        {0, "ride 2 selected", [](TfrKishu* w) { w->rcList->stgRcList->setCurrentCell(4, 2); }},
        {1, "rides from May 15", ridesFrom(5, 15)},
        {0, "career table again", condition(2)},
    };
    windows.expectApart(2, steps);
}

} // namespace
