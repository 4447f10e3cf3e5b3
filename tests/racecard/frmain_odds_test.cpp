// The race card's odds tab, bet tab and horse-mark button offscreen, the odds refresh through the
// local stand-in of the data service.
#include "odds_fixture.h"
#include "grid_support.h"

#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/ui/controls.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A race list as the top window refreshes it.
class FakeRaceList : public TMdiChild, public RaceListRefresh {
public:
    // Registers under the object name frRcSel, numbers itself and shows at once, so the top window
    // can list and refresh it as it would the real race list.
    explicit FakeRaceList(QWidget* owner) : TMdiChild(owner, QStringLiteral("frRcSel"))
    {
        setWindowTitle(QStringLiteral("レース一覧"));
        numberWindow();
        show();
    }
    // Counts calls to Upd_RaceList, which lets a test check that a feed update refreshed the list
    // exactly once.
    int reloads = 0;
    // The argument is ignored; only the number of calls matters.
    void Upd_RaceList(QString&) override { ++reloads; }
};

class OddsCardWindow : public CardWindowTest {
protected:
    void SetUp() override
    {
        // The fixture's own top window is destroyed and jvlink cleared before a new TfrTop is
        // built around a LocalJVLink rooted at the temporary folder, so every read in these tests
        // goes to files under tmp.
        CardWindowTest::SetUp();
        // The local stand-in serves the feed folder of the program folder.
        top.reset();
        jvlink = nullptr;
        top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(tmp.path()));
        // JVInit must return 0 here; without a working link, every later fetch would find nothing
        // and the tests would fail far from the cause.
        ASSERT_EQ(top->JVLink1->JVInit(QString()), 0);
        top->resize(1300, 960);
        top->show();
        const char* marks[] = {"", "◎", "○", "▲", "△", "×", "☆", "＊", "注"};
        // Index 0 of gYsMark is left as it was; marks 1 to 8 are taken from the table in order.
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = u8(marks[k]);
        gMarkNum = 5;
        gMkFld = tmp.path() + QStringLiteral("ptxt/");
        QDir().mkpath(gMkFld);
    }

    // A race of n runners, one per frame up to 8, named イチ, ニ ... with user marks when given.
    RaceKey storeField(FieldValues race, int n, const char* status = "2", std::initializer_list<const char*> userMarks = {})
    {
        // The race is stored first, because each runner record is keyed by the returned RaceKey.
        const RaceKey k = storeRace(race);
        const char* names[] = {"イチ", "ニ", "サン", "ヨン", "ゴ", "ロク", "ナナ", "ハチ", "キュウ"};
        auto mark = userMarks.begin();
        for (int h = 1; h <= n; ++h) {
            // The frame comes from the horse number and the field size, so with n of 8 or fewer
            // each horse gets its own frame.
            const QByteArray num = two(h), frame = Cnv_Umaban_Wakuban(QString::fromLatin1(num), n).toLatin1();
            // Pedigree numbers run from 2021100001 upward, one per horse, so no two runners share
            // one.
            const QByteArray ketto = QByteArray::number(2021100000 + h);
            // User marks are taken in order; once the list runs out, the remaining runners get an
            // empty UserYoso.
            const QByteArray user = mark != userMarks.end() ? QByteArray(*mark++) : QByteArray();
            storeRunner(k, {{"Umaban", num.constData()}, {"Wakuban", frame.constData()}, {"Bamei", names[h - 1]},
                            {"KettoNum", ketto.constData()}, {"Odds", "0000"}, {"UserYoso", user.constData()}},
                        status);
        }
        return k;
    }
    // A file of the stand-in's feed for one race.
    void feed(const char* folder, const RaceKey& k, const QString& key, const RecordBuilder& b)
    {
        const QString dir = tmp.path() + QStringLiteral("jvfeed/") + QString::fromLatin1(folder) + u'/';
        QDir().mkpath(dir);
        // The file name is built from the record's first two bytes, the key, and a time of
        // 15:00:00 on the race day. Opening for append lets two calls for the same name add to one
        // file.
        QFile f(dir + LocalJVLink::feedFileName(b.bytes().left(2), key, k.Year + k.MonthDay + QStringLiteral("150000")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(b.bytes());
    }
    static QString text(const QWidget* w, const char* name)
    {
        // Returns an empty string when no QLabel of that object name exists, rather than failing.
        const auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
};

TEST_F(OddsCardWindow, KindsAxisAndSelectedCell)
{
    // Default status "2" and five runners, each with a stored odds field of "0000".
    const RaceKey k = storeField({}, 5);
    storeOdds(O1_Layout(), "1", "OddsFukusyo", {"010012003401"}, k);
    storeOdds(O2_Layout(), "3", "OddsUmaren", {"0102000123001"}, k);
    storeOdds(O5_Layout(), "1", "OddsSanren", {"010203000567001"}, k);

    TfrMain* card = openFromList(k);
    EXPECT_EQ(card->oddsKind(), u8("単複"));
    // A stored range of 1.2 to 3.4 shows as the place odds of horse 1 in column 13.
    EXPECT_EQ(card->stgTanfuku->Cells(13, 1), u8("  1.2～  3.4"));
    EXPECT_EQ(card->stgTanfuku->RowHeights(3), 20);
    EXPECT_EQ(card->stxtOddsDate->text(), u8(" 6/02 15:30"));

    // Quinella: its odds are final, so the odds button goes off.
    EXPECT_TRUE(card->btnOddsGet->isEnabled());
    card->rdbUmaren->setChecked(true);
    EXPECT_EQ(card->oddsKind(), u8("馬連"));
    EXPECT_TRUE(!card->stgOddsList->isHidden() && card->stgTanfuku->isHidden() && card->cboTarget->isHidden());
    EXPECT_EQ(card->stgOddsList->Cells(1, 2), u"12.3");
    EXPECT_EQ(card->stxtOddsDate->text(), u8("<最終オッズ>"));
    EXPECT_FALSE(card->btnOddsGet->isEnabled());
    bool can = true;
    // Column 2, row 1 is the pair 1–2, the same pair as column 1, row 2 read above, so the text
    // shows 12.3.
    card->stgOddsListSelectCell(2, 1, can);
    EXPECT_EQ(card->stxtKumi->text(), u8("1番ｲﾁ－2番ﾆ： 12.3倍"));

    // The kind in view again builds nothing, but empties the combination text.
    card->stgOddsList->setCells(1, 2, QStringLiteral("X"));
    card->rdbUmarenClick();
    EXPECT_EQ(card->stgOddsList->Cells(1, 2), u"X");
    EXPECT_EQ(card->stxtKumi->text(), u"");

    // Trio from another kind: the axis goes back to the first horse; another axis rebuilds.
    card->cboTarget->setCurrentIndex(2);
    card->rdbRenhuku->setChecked(true);
    EXPECT_EQ(card->cboTarget->currentIndex(), 0);
    EXPECT_FALSE(card->cboTarget->isHidden());
    EXPECT_EQ(card->stgOddsList->Cells(0, 1), u8(" 2:ﾆ"));
    EXPECT_EQ(card->stgOddsList->Cells(2, 1), u"56.7"); // 01-03-02
    card->cboTarget->setCurrentIndex(2);
    card->cboTargetChange();
    EXPECT_EQ(card->stgOddsList->Cells(0, 3), u8(" 4:ﾖﾝ"));
    // With the axis at index 2, row 2 column 1 gives the trio 1-2-3 shown below.
    card->stgOddsListSelectCell(1, 2, can);
    EXPECT_EQ(card->stxtKumi->text(), u8("1番ｲﾁ－2番ﾆ－3番ｻﾝ： 56.7倍"));
    // Switching to a kind that needs the axis again resets it to the first horse and clears the
    // combination text.
    card->rdbRentan->setChecked(true);
    EXPECT_EQ(card->cboTarget->currentIndex(), 0);
    EXPECT_EQ(card->stgOddsList->Cells(0, 1), u8(" 2:ﾆ"));
    EXPECT_EQ(card->stxtKumi->text(), u"");
    card->rdbWide->setChecked(true);
    EXPECT_TRUE(card->cboTarget->isHidden());
}

TEST_F(OddsCardWindow, OddsRefreshThroughTheStandIn)
{
    // The clock is fixed at 16:00 on the race day so that every case fetches as if after the race.
    const appclock::FixedNow afternoon(QDateTime(QDate(2024, 6, 2), QTime(16, 0)));
    struct Case {
        const char* name;
        const char* jyo;
        const char* raceNum;
        const char* status;
        int n;
        bool fetched;
        bool marked;
    };
    const Case cases[] = {
        {"five runners", "05", "11", "2", 5, true, true},
        {"four runners", "05", "10", "2", 4, true, false},
        {"final results", "05", "09", "7", 5, false, true},
        {"local results", "44", "11", "A", 5, false, true},
    };
    // Each case stores its race under its own course and race number, so the four races live side
    // by side; the card is closed at the end of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaceKey k = storeField({{"JyoCD", c.jyo}, {"RaceNum", c.raceNum}, {"DataKubun", c.status}}, c.n, c.status);
        RecordBuilder o1 = raceRecord(O1_Layout(), "1", k);
        for (int h = 1; h <= c.n; ++h)
            o1.set("OddsTansyo", two(h) + numfmt::zeroPadA(10 * h + 5, 4) + two(h), h - 1);
        feed("0B30", k, k.text(), o1);

        TfrMain* card = openFromList(k);
        StringGrid* g = card->stgUmaList;
        ASSERT_EQ(g->RowCount(), c.n + 1);
        // Column 2 is filled with "x" first, so the test can tell whether the refresh rewrote the
        // marks.
        for (int r = 1; r <= c.n; ++r)
            g->setCells(2, r, QStringLiteral("x"));
        card->Upd_OddsList();

        // Only races still at status "2" get the O1 record from the feed; races with results keep
        // what they had.
        EXPECT_EQ(!Fnd_O1_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum).isEmpty(), c.fetched);
        if (c.fetched) {
            EXPECT_EQ(g->Cells(16, 2), u8("2.5"));
            EXPECT_EQ(g->Cells(17, 2).toInt(), 2);
            EXPECT_EQ(g->Cells(16, c.n), QString::number(c.n) + u8(".5"));
        } else {
            EXPECT_NE(g->Cells(16, 2), u8("2.5"));
        }
        QStringList marks;
        for (int r = 1; r <= c.n; ++r)
            marks << g->Cells(2, r);
        // Column 2 takes the engine's new marks (none without past runs), or keeps its own.
        EXPECT_EQ(marks.contains(QStringLiteral("x")), !c.marked);
        EXPECT_TRUE(card->btnResult->isEnabled() && card->rdbRentan->isEnabled() && card->cboTarget->isEnabled());
        // After each refresh, every column list in gCardCols must be empty again.
        for (const QStringList& col : gCardCols)
            EXPECT_TRUE(std::all_of(col.begin(), col.end(), [](const QString& s) { return s.isEmpty(); }));
        card->close();
    }
}

TEST_F(OddsCardWindow, OddsButtonOnARaceCancelledInTheFeed)
{
    const appclock::FixedNow afternoon(QDateTime(QDate(2024, 6, 2), QTime(16, 0)));
    const RaceKey k = storeField({}, 5);
    auto* list = new FakeRaceList(top.get());
    top->Add_MenuItem(list);
    TfrMain* card = openFromList(k);
    ASSERT_TRUE(card->btnResult->isEnabled());
    EXPECT_TRUE(card->lbl_Cancel->text().isEmpty());

    RecordBuilder ra(RA_Layout());
    // A race record with DataKubun 9 for the same race; it goes in under the day key, not the race
    // key.
    ra.set("DataKubun", "9").set("MakeDate", "20240602").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05")
        .set("Kaiji", "03").set("Nichiji", "02").set("RaceNum", "11").set("TrackCD", "11").set("Kyori", "2400")
        .set("HassoTime", "1540");
    feed("0B12", k, k.Year + k.MonthDay, ra);
    gVtrChk = false;
    card->btnOddsGetClick();
    // The cancelled status has reached the store, not only the card's display.
    EXPECT_EQ(Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum), u"9");
    EXPECT_EQ(card->lbl_Cancel->text(), u8("<中止>"));
    EXPECT_FALSE(card->lbl_Cancel->isHidden());
    EXPECT_FALSE(card->btnResult->isEnabled());
    // The cancellation made the top window reload the open race list once.
    EXPECT_EQ(list->reloads, 1);
    EXPECT_FALSE(top->tmRVchk->isActive());
}

TEST_F(OddsCardWindow, OddsButtonPatchesTheIndexTab)
{
    const appclock::FixedNow afternoon(QDateTime(QDate(2024, 6, 2), QTime(16, 0)));
    const RaceKey k = storeField({}, 5);
    RecordBuilder o1 = raceRecord(O1_Layout(), "1", k);
    for (int h = 1; h <= 5; ++h)
        o1.set("OddsTansyo", two(h) + numfmt::zeroPadA(10 * h + 5, 4) + two(h), h - 1);
    feed("0B30", k, k.text(), o1);
    TfrMain* card = openFromList(k);
    StringGrid* idx = card->stgIdxList;
    ASSERT_EQ(idx->RowCount(), 6);
    ASSERT_EQ(idx->Cells(12, 2), QString()); // no odds stored before the fetch
    gVtrChk = false;
    card->btnOddsGetClick();
    for (int r = 1; r <= 5; ++r) {
        // 10*r+5 gives "r.5": 1.5 for horse 1 up to 5.5 for horse 5, patched into column 12 of the
        // index tab by the odds button.
        EXPECT_EQ(idx->Cells(12, r), QStringLiteral("%1.5").arg(r)) << r;
        // Column 2 of the index tab mirrors the marks in column 2 of the runner list after the
        // fetch.
        EXPECT_EQ(idx->Cells(2, r), card->stgUmaList->Cells(2, r)) << r;
    }
}

TEST_F(OddsCardWindow, TargetMarkButtonWritesTheCardsMarks)
{
    const RaceKey k = storeField({}, 5);
    TfrMain* card = openFromList(k);
    ASSERT_FALSE(card->btnTgtMark->isHidden());
    for (int r = 1; r <= 5; ++r)
        card->stgUmaList->setCells(2, r, QString());
    card->stgUmaList->setCells(2, 2, u8("◎"));
    card->stgUmaList->setCells(2, 5, u8("注"));
    card->btnTgtMark->click();
    EXPECT_TRUE(card->btnTgtMark->isEnabled());
    const QByteArray file = fileBytes(gMkFld + u8("UM243東.DAT"));
    // 4224 bytes is 96 lines of 44 bytes.
    ASSERT_EQ(file.size(), 4224);
    // Day 2, race 11: line 23.
    EXPECT_EQ(file.mid(22 * 44, 44), QByteArray(8, ' ') + Cnv_Uni_SJIS(u8("◎")) + QByteArray(4, ' ')
                                         + Cnv_Uni_SJIS(u8("注")) + QByteArray(26, ' ') + "\r\n");
}

TEST_F(OddsCardWindow, PaintsThePaidCombinations)
{
    // Eight runners, one per frame; user marks ◎ on 2, ○ on 4, ▲ on 6.
    const RaceKey k = storeField({{"DataKubun", "7"}}, 8, "7", {"", "_1", "", "_2", "", "_3"});
    // Win odds are set only for horse 2 (index 1); place odds are set for all eight horses.
    RecordBuilder o1 = raceRecord(O1_Layout(), "5", k);
    o1.set("OddsTansyo", "02002501", 1);
    for (int h = 1; h <= 8; ++h)
        o1.set("OddsFukusyo", two(h) + "0011002201", h - 1);
    o1.set("OddsWakuren", "240105003", 0);
    storeRecord(o1, k);
    storeOdds(O2_Layout(), "5", "OddsUmaren", {"0204000550001"}, k);
    RecordBuilder hr = raceRecord(HR_Layout(), "2", k);
    hr.set("PayTansyoUmaban1", "02").set("PayFukusyoUmaban1", "02").set("PayFukusyoUmaban2", "04")
        .set("PayFukusyoUmaban3", "06").set("PayWakurenKumi1", "24").set("PayUmarenKumi1", "0204")
        .set("PayUmarenPay1", "000005500");
    storeRecord(hr, k);

    TfrMain* card = openFromList(k);
    card->pgcMain->setCurrentWidget(card->tbsOdds);
    QApplication::processEvents();
    const QColor hit = vclColor(0x00C8FF);
    // A VCL colour stores blue in the low byte, so 0x00C8FF reads as red FF, green C8, blue 00.
    ASSERT_EQ(hit, QColor(0xFF, 0xC8, 0x00));

    StringGrid* t = card->stgTanfuku;
    ASSERT_EQ(t->RowCount(), 9);
    QImage img = t->viewport()->grab().toImage();
    auto at = [&](StringGrid* g, int c, int r) { return colours(img, g->CellRect(c, r)); };
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        // The number column takes the colour of the horse's frame.
        EXPECT_EQ(majority(at(t, 0, r)), Cnv_Wakuban_Color(t->Cells(0, r)));
        // Place column 13 is painted for exactly the three horses paid in PayFukusyoUmaban1 to 3:
        // 2, 4 and 6.
        EXPECT_EQ(majority(at(t, 13, r)) == hit, r == 2 || r == 4 || r == 6);
        // Win column 11 is painted only for horse 2, the one in PayTansyoUmaban1.
        EXPECT_EQ(majority(at(t, 11, r)) == hit, r == 2);
    }
    EXPECT_GT(near(at(t, 0, 2), Qt::white), 0);
    EXPECT_GT(near(at(t, 0, 4), Qt::white), 0);

    StringGrid* w = card->stgWakuren;
    img = w->viewport()->grab().toImage();
    for (int f = 1; f <= 8; ++f) {
        SCOPED_TRACE(f);
        const QColor frame = Cnv_Wakuban_Color(QString::number(f));
        // The frame headings appear both along the top row and down the first column; both must
        // take the frame colour.
        for (const auto& [c, r] : {std::pair{f, 0}, std::pair{0, f}}) {
            const auto n = at(w, c, r);
            EXPECT_EQ(majority(n), frame);
            if (f == 2 || f == 4) {
                EXPECT_GT(near(n, Qt::white), 0);
            }
        }
    }
    // Paid frame pair 24 is painted at both (2,4) and (4,2), while a neighbouring cell such as
    // (2,3) is not.
    EXPECT_EQ(majority(at(w, 2, 4)), hit);
    EXPECT_EQ(majority(at(w, 4, 2)), hit);
    EXPECT_NE(majority(at(w, 2, 3)), hit);

    card->rdbUmaren->setChecked(true);
    QApplication::processEvents();
    StringGrid* m = card->stgOddsList;
    img = m->viewport()->grab().toImage();
    EXPECT_EQ(m->Cells(2, 4), u"55.0");
    // The quinella grid is painted the same way: cell (2,4) holds the paid 55.0, and its mirror
    // (4,2) is painted as well.
    EXPECT_EQ(majority(at(m, 2, 4)), hit);
    EXPECT_EQ(majority(at(m, 4, 2)), hit);
    EXPECT_NE(majority(at(m, 3, 4)), hit);

    // The bet tab with the user's marks: rows of 12 pixels, the paid quinella at its paid odds.
    card->rbtnUS->setChecked(true);
    QApplication::processEvents();
    StringGrid* u = card->stgUmaren;
    // A heading row and two bets; only the first, the paid 02–04, is checked.
    ASSERT_EQ(u->RowCount(), 3);
    EXPECT_EQ(u->Cells(0, 1), u8("02－04"));
    EXPECT_EQ(u->Cells(1, 1), u"55.0");
    EXPECT_EQ(u->Cells(2, 1), u8("○"));
    EXPECT_EQ(card->lbl_Umaren->text(), u8("馬連<的中>"));
    EXPECT_EQ(u->RowHeights(1), 12);
    EXPECT_EQ(u->CellRect(0, 1).height(), 12);
    EXPECT_EQ(u->CellRect(0, 2).height(), 12);
}

} // namespace
