// The trainer, breeder and owner windows: how the trainer window shows its trainer and sets up its
// horse list, the one stop flag of its two scans, the breeder and owner windows' profile and
// silks, their horse lists filled through the window, the openers of a horse list, and each
// window's tint of the column it sorted last.
#include "details_fixture.h"
#include "grid_pixels.h"
#include "person_records.h"

#include "details/rc_list_tab.h"
#include "details/uma_list.h"
#include "details/uma_list_panel.h"
#include "platform/clock.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "support/scripted_jvlink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// These codes are shared by every horse stored through horse() and by the openers' default
// hand-over, so each stored horse belongs to this trainer, this owner and this breeder.
constexpr const char* kTrainer = "01001";
constexpr const char* kOwner = "123456";
constexpr const char* kBreeder = "00001234";

// Opens the trainer, owner and breeder windows from the fixture's opener at (100, 60) by filling
// the gOpn hand-over and then calling Opn_Detail_Form with the class name.
class OrgWindowTest : public DatedWindowTest {
protected:
    // A horse of the trainer, the owner and the breeder.
    static void horse(const char* ketto, const char* name, const char* del, const char* chaku, const char* birth)
    {
        // Every horse gets the same prize sum of 5000, so a sort by prize cannot reorder them; it
        // is the record strings and birth dates that tell them apart.
        storeHorse(ketto, {{"Bamei", name},
                           {"BirthDate", birth},
                           {"DelKubun", del},
                           {"ChokyosiCode", kTrainer},
                           {"ChokyosiRyakusyo", "藤田"},
                           {"BanusiCode", kOwner},
                           {"BanusiName", "馬主"},
                           {"BreederCode", kBreeder},
                           {"BreederName", "牧場"},
                           {"ChakuChuo", chaku},
                           {"RuikeiSyutokuHeichi", "5000"}});
    }
    // Two horses have DelKubun 0 and one has DelKubun 1, and the birth years 2018, 2020 and 2021
    // give the oldest-first order キ, アカ, アオ; アオ has an all-zero record string.
    static void threeHorses()
    {
        horse("2020100001", "アカ", "0", "002001000000000003", "20200401");
        horse("2021100002", "アオ", "0", "000000000000000000", "20210401");
        horse("2018100003", "キ", "1", "001000000000000009", "20180401");
    }

    // Returns the global that the opened window sets, not a value from Opn_Detail_Form, so after a
    // failed open the caller gets whatever that global already held.
    template <class W>
    W* openWindow(const char* cls, W*& last)
    {
        EXPECT_TRUE(Opn_Detail_Form(opener, QString::fromLatin1(cls)));
        return last;
    }
    // The name handed over is what the header shows when no stored trainer matches the code, as
    // the 09999 case below checks.
    TfrChokyo* openTrainer(const char* code = kTrainer, const char* name = "藤田")
    {
        gOpnChokyosiCode = u8(code);
        gOpnChokyosiName = u8(name);
        return openWindow("TfrChokyo", frChokyo);
    }
    TfrBnData* openOwner(const char* code = kOwner)
    {
        gOpnBanusiCode = u8(code);
        gOpnBanusiName = u8("馬主");
        return openWindow("TfrBnData", frBnData);
    }
    TfrBrData* openBreeder(const char* code = kBreeder)
    {
        gOpnBreederCode = u8(code);
        gOpnBreederName = u8("牧場");
        return openWindow("TfrBrData", frBrData);
    }
    // Reads the name column from row 1 onward, skipping the heading row; blank rows come out as
    // empty strings.
    static QStringList names(StringGrid* g)
    {
        QStringList s;
        for (int r = 1; r < g->RowCount(); ++r)
            s << g->Cells(kUlBamei, r);
        return s;
    }
};

TEST_F(OrgWindowTest, TrainerAffiliationsAndTheLocalDefaults)
{
    struct Case {
        const char *code, *tozai, *syotai;
        const char* shozoku;
        bool gen, del;
    };
    // TozaiCD picks the affiliation text, and for 3 and 4 it is followed by the Syotai text; the
    // two status boxes' defaults also follow the trainer, so only the 01003 trainer starts with
    // the deleted box checked and the current box unchecked.
    const Case cases[] = {
        {"01001", "2", "", "栗東", true, false},
        {"01002", "1", "", "美浦", true, false},
        {"01003", "3", "大井", "地方・大井", false, true},
        {"01004", "4", "香港", "海外・香港", true, false},
    };
    for (const Case& c : cases) {
        personrec::storeCH(c.code, {{"ChokyosiName", "藤田　二"}, {"ChokyosiRyakusyo", "藤田"}, {"TozaiCD", c.tozai},
                                    {"Syotai", c.syotai}});
        TfrChokyo* w = openTrainer(c.code);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lbl_Shozoku->text(), u8(c.shozoku)) << c.code;
        EXPECT_EQ(w->umaList->chkGen->isChecked(), c.gen) << c.code;
        EXPECT_EQ(w->umaList->chkDel->isChecked(), c.del) << c.code;
        // The year range reads 2-11 for every affiliation, so the range itself does not depend on
        // the trainer.
        EXPECT_EQ(w->umaList->cboFrYear->currentText() + u'-' + w->umaList->cboToYear->currentText(), u8("2-11"));
        EXPECT_TRUE(w->umaList->btnDpk->isEnabled());
        EXPECT_TRUE(w->rcList->btnRcPick->isEnabled());
    }
    // w is the window opened last, for 01004; it stands at the opener's (100, 60) moved by (50,
    // 20).
    TfrChokyo* w = frChokyo;
    EXPECT_EQ(w->windowTitle(), u8("調教師データ - 藤田"));
    EXPECT_EQ(w->pos(), QPoint(150, 80));
    EXPECT_EQ(w->lbl_Cname->objectName(), u8("lbl_Cname"));
    const QStringList tabs = {w->pgcChList->tabText(0), w->pgcChList->tabText(1), w->pgcChList->tabText(2)};
    EXPECT_EQ(tabs, (QStringList{u8("条件別成績"), u8("管理馬一覧"), u8("管理馬成績")}));
    EXPECT_EQ(w->TabSheet3->Color(), gTabColor);
    // The ride list shows the jockey column and hides the trainer's own.
    EXPECT_EQ(w->rcList->stgRcList->ColWidths(kRcKisyu), 52);
    EXPECT_EQ(w->rcList->stgRcList->ColWidths(kRcChokyosi), -1);

    // Opened by name only: the first trainer of that short name, both list buttons disabled.
    w = openTrainer("0", "藤田");
    EXPECT_EQ(w->lbl_Cname->text(), u8("藤田　二"));
    EXPECT_EQ(w->lbl_Shozoku->text(), u8("栗東"));
    EXPECT_FALSE(w->umaList->btnDpk->isEnabled());
    EXPECT_FALSE(w->rcList->btnRcPick->isEnabled());
    // No record: the affiliation stays empty and the header shows the name handed over.
    w = openTrainer("09999", "無名");
    EXPECT_EQ(w->lbl_Shozoku->text(), QString());
    EXPECT_EQ(w->lbl_Cname->text(), u8("無名"));
}

TEST_F(OrgWindowTest, TrainerHorseListAndOneStopForBothScans)
{
    threeHorses();
    personrec::storeCH(kTrainer, {{"ChokyosiRyakusyo", "藤田"}, {"TozaiCD", "1"}});
    TfrChokyo* w = openTrainer();
    TUmaListPanel* p = w->umaList;
    // The trainer has TozaiCD 1, and for that affiliation the deleted box starts unchecked;
    // checking it brings in キ (DelKubun 1), so all three horses are listed.
    p->chkDel->setChecked(true);
    p->btnDpk->click();
    EXPECT_EQ(names(p->stgUmaList), (QStringList{u8("アオ"), u8("アカ"), u8("キ")})); // by name
    EXPECT_EQ(p->stxtPickCnt->text(), u8("3"));
    // The fill leaves column 0 ascending as the recorded state, matching the name order above.
    EXPECT_EQ(p->lbl_ClNum->text() + p->lbl_SrtAsc->text(), u8("0TRUE"));
    // gChCanClose is 1 while the window is idle; the timer below sees it as 0 during the walk.
    EXPECT_EQ(gChCanClose, 1);
    EXPECT_FALSE(p->btnDpk->isHidden());
    EXPECT_TRUE(p->btnCancel->isHidden());
    EXPECT_TRUE(w->rcList->dtpFromDt->isEnabled());

    // The ride list's stop button stops the horse list's walk: the two share one flag. Meanwhile
    // Escape is blocked, the ride list's controls are disabled and the close is refused.
    bool blocked = false, disabled = false, refused = false;
    // The single-shot fires inside the event pumping of the walk started by the click below, so
    // its checks see the window mid-scan; btnRPcclClick is the ride list's stop, which must end
    // the horse list's walk.
    QTimer::singleShot(0, w, [&] {
        blocked = gChCanClose == 0;
        disabled = !w->rcList->dtpFromDt->isEnabled() && !w->cboCond->isEnabled();
        refused = !w->close();
        w->rcList->btnRPcclClick();
    });
    p->btnDpk->click();
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(refused);
    // A walk that was stopped shows "---" instead of a count, and afterwards both gChCanClose and
    // the ride list's controls are back to normal.
    EXPECT_EQ(p->stxtPickCnt->text(), u8("---"));
    EXPECT_EQ(gChCanClose, 1);
    EXPECT_TRUE(w->rcList->dtpFromDt->isEnabled());

    // And the horse list's stop button stops the ride list's scan.
    w->rcList->dtpFromDt->setDate(QDate(2024, 1, 1));
    // Here the horse list's cancel fires during the ride scan; the ride count shows "--" and the
    // horse list's button is enabled again.
    QTimer::singleShot(0, w, [&] { p->btnCancelClick(); });
    w->rcList->btnRcPick->click();
    EXPECT_EQ(w->rcList->stxtRcCnt->text(), u8("--"));
    EXPECT_TRUE(p->btnDpk->isEnabled());
}

TEST_F(OrgWindowTest, OwnerAndBreederWindowsFillTheirLists)
{
    threeHorses();
    storeOwner(kOwner, "青，白星");
    TfrBnData* bn = openOwner();
    EXPECT_EQ(bn->windowTitle(), u8("馬主データ - 馬主"));
    // The owner window stands at the opener's (100, 60) moved by (25, 25).
    EXPECT_EQ(bn->pos(), QPoint(125, 85));
    EXPECT_EQ(bn->lbl_BnCode->text(), QString::fromLatin1(kOwner));
    TUmaListPanel* p = bn->umaList;
    p->btnDpk->click();
    // The owner window's list starts with column 4 descending, which gives the oldest-first order.
    EXPECT_EQ(names(p->stgUmaList), (QStringList{u8("キ"), u8("アカ"), u8("アオ")})); // oldest first
    EXPECT_EQ(p->lbl_ClNum->text() + p->lbl_SrtAsc->text(), u8("4FALSE"));
    // Unchecking chkMit drops アオ, the horse whose record string is all zeros.
    p->chkMit->setChecked(false);
    p->btnDpk->click();
    EXPECT_EQ(names(p->stgUmaList), (QStringList{u8("キ"), u8("アカ")}));
    EXPECT_EQ(p->stxtPickCnt->text(), u8("2"));
    // No status box: the list is emptied and nothing runs.
    p->chkGen->setChecked(false);
    p->chkDel->setChecked(false);
    p->btnDpk->click();
    // With neither status box checked, the two rows stay but are blank, and the count label is
    // emptied.
    EXPECT_EQ(names(p->stgUmaList), (QStringList{QString(), QString()}));
    EXPECT_EQ(p->stxtPickCnt->text(), QString());
    EXPECT_TRUE(bn->btnClose->isEnabled());

    // The breeder window without a BR record: empty profile, "//", its list still works.
    TfrBrData* br = openBreeder();
    EXPECT_EQ(br->lbl_MkDate->text(), u8("//"));
    EXPECT_EQ(br->lbl_HonCap->text(), u8("年："));
    EXPECT_EQ(br->lbl_Hon[5]->text() + br->lbl_Hon[9]->text(), u8("-.----.-"));
    br->umaList->btnDpk->click();
    EXPECT_EQ(br->umaList->stxtPickCnt->text(), u8("---")); // no SK lines stored
    // A breeder code "0" starts nothing.
    TfrBrData* zero = openBreeder("0");
    zero->umaList->btnDpk->click();
    EXPECT_EQ(zero->umaList->stxtPickCnt->text(), QString());
}

// The opener is deleted from a timer while the walk runs; the trainer window goes with it, and the
// walk must still end with gChCanClose back at 1 and the File menu enabled.
TEST_F(OrgWindowTest, FillEndsWhenTheWindowGoesWithItsOpener)
{
    threeHorses();
    QPointer<TfrChokyo> w = openTrainer();
    QTimer::singleShot(0, opener, [this] { delete opener; });
    w->umaList->btnDpk->click();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(gChCanClose, 1);
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

// Only the name, owner and breeder cells give a hint here; the trainer and record cells give none,
// and the heading row at index 0 always gives an empty string.
TEST_F(OrgWindowTest, HintsOfTheNameCells)
{
    threeHorses();
    TfrBnData* w = openOwner();
    w->umaList->btnDpk->click();
    const StringGrid& g = *w->umaList->stgUmaList;
    const std::pair<int, const char*> cells[] = {{kUlBamei, "キ"}, {kUlOwner, "馬主"}, {kUlBreeder, "牧場"},
                                                 {kUlTrainer, ""}, {kUlRecord, ""}};
    for (const auto& [col, hint] : cells)
        EXPECT_EQ(TUmaListPanel::UmaList_Hint(g, col, 1), u8(hint)) << col;
    EXPECT_EQ(TUmaListPanel::UmaList_Hint(g, kUlBamei, 0), QString());
}

// JVFukuFile is scripted to return -1, so no picture can be made; the status tip becomes the silks
// text followed by the failure note, and the rewrite button is disabled.
TEST_F(OrgWindowTest, OwnerSilksInTheWindow)
{
    storeOwner(kOwner, "青，白星");
    gJVLinkVer = QStringLiteral("0490");
    auto& jv = static_cast<ScriptedJVLink&>(*top->JVLink1);
    jv.codes[QStringLiteral("JVFukuFile")] = {-1};
    TfrBnData* w = openOwner();
    EXPECT_EQ(w->imgFuku->statusTip(), u8("青，白星<画像を作成できません>"));
    EXPECT_FALSE(w->btnRewrite->isEnabled());
    // Owner code "0": no picture and the button disabled, without asking JV-Link.
    jv.calls.clear();
    w = openOwner("0");
    EXPECT_FALSE(w->btnRewrite->isEnabled());
    EXPECT_TRUE(w->imgFuku->statusTip().endsWith(u8("<画像を作成できません>")));
    EXPECT_TRUE(jv.calls.isEmpty());
}

TEST_F(OrgWindowTest, HorseListOpenersNeedACode)
{
    horse("2020100001", "アカ", "0", "002001000000000003", "20200401");
    // The second horse has trainer code "00000" and breeder code "0", which the openers treat as
    // having no code.
    storeHorse("2020100002", {{"Bamei", "ナシ"}, {"BirthDate", "20200401"}, {"DelKubun", "0"},
                              {"BanusiCode", kOwner}, {"ChokyosiCode", "00000"}, {"ChokyosiRyakusyo", "不明"},
                              {"BreederCode", "0"}, {"BreederName", "誰か"}, {"ChakuChuo", "000000000000000000"}});
    TfrBnData* w = openOwner();
    StringGrid* g = w->umaList->stgUmaList;
    w->umaList->btnDpk->click();
    ASSERT_EQ(names(g), (QStringList{u8("アカ"), u8("ナシ")}));
    int* horses = countOpenings(QStringLiteral("TfrUmaRes"));
    int* trainers = countOpenings(QStringLiteral("TfrChokyo"));
    int* breeders = countOpenings(QStringLiteral("TfrBrData"));
    // setLeftCol scrolls the column into view so that CellRect gives a point inside the viewport;
    // a single click comes before the double-click, as a user's would.
    const auto dblClick = [&](int col, int row) {
        g->setLeftCol(col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
    };
    struct Case {
        int col, row;
        int horses, trainers, breeders;
    };
    // The counts are cumulative across the rows of the table: each row gives the totals after its
    // double-click.
    const Case cases[] = {
        {kUlTrainer, 2, 0, 0, 0},  // trainer code "00000"
        {kUlBreeder, 2, 0, 0, 0},  // breeder code "0"
        {kUlTrainer, 1, 0, 1, 0},
        {kUlBreeder, 1, 0, 1, 1},
        {kUlBamei, 2, 1, 1, 1},
        {kUlSex, 1, 1, 1, 1},      // a column that opens nothing
    };
    for (const Case& c : cases) {
        dblClick(c.col, c.row);
        EXPECT_EQ((QList<int>{*horses, *trainers, *breeders}), (QList<int>{c.horses, c.trainers, c.breeders}))
            << c.col << "," << c.row;
    }
    // The breeder double-click on row 1 left that horse's code and name in the hand-over, and the
    // name double-click on row 2 left mode 結果 with that horse's KettoNum.
    EXPECT_EQ(gOpnBreederCode + gOpnBreederName, QString::fromLatin1(kBreeder) + u8("牧場"));
    EXPECT_EQ(gOpnUmaMode + gOpnKettoNum, u8("結果2020100002"));
}

TEST_F(OrgWindowTest, HeadingSortAndEachWindowsTint)
{
    threeHorses();
    TfrBnData* first = openOwner();
    // Two windows for the same owner, each filled, so their sort states and tints can be compared.
    TfrBnData* second = openOwner();
    for (TfrBnData* w : {first, second})
        w->umaList->btnDpk->click();
    StringGrid* g = first->umaList->stgUmaList;
    // Double-clicks the heading cell at row 0, then scrolls back to column 0 so later reads and
    // clicks start from the left.
    const auto heading = [&](int col) {
        g->setLeftCol(col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, 0).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, 0).center());
        g->setLeftCol(0);
    };
    struct Step {
        int col;
        const char* state;
        QStringList order;
    };
    // The state string is the column followed by the ascending text: the first click on a new
    // column starts descending (13FALSE), and a second click on it flips to ascending.
    const Step steps[] = {
        {kUlRecord, "13FALSE", {u8("アカ"), u8("キ"), u8("アオ")}}, // most wins first
        {kUlRecord, "13TRUE", {u8("アオ"), u8("キ"), u8("アカ")}},
        {kUlPrize, "15FALSE", {u8("キ"), u8("アカ"), u8("アオ")}},  // equal prizes keep their order; unraced last
        {kUlAge, "4TRUE", {u8("アオ"), u8("アカ"), u8("キ")}},      // the fill left 4 descending
    };
    for (const Step& s : steps) {
        heading(s.col);
        EXPECT_EQ(first->umaList->lbl_ClNum->text() + first->umaList->lbl_SrtAsc->text(), u8(s.state));
        EXPECT_EQ(names(g), s.order) << s.col;
    }
    // The second window keeps its own labels and tints its own column, whatever the first sorts.
    EXPECT_EQ(second->umaList->lbl_ClNum->text(), u8("4"));
    heading(kUlBamei);
    StringGrid* g2 = second->umaList->stgUmaList;
    // The tint marks the body cells of the column each window sorted last.
    const QColor tint = vclColor(0xEEFFE0);
    const struct {
        StringGrid* grid;
        int sorted, other;
    } windows[] = {{g, kUlBamei, kUlAge}, {g2, kUlAge, kUlBamei}};
    // In each window, only the body cell of its own sorted column carries the tint; the other
    // sorted column, the Sex column and the heading cell do not.
    for (const auto& w : windows) {
        EXPECT_EQ(cellPixels(w.grid, w.sorted, 1).middle, tint);
        EXPECT_NE(cellPixels(w.grid, w.other, 1).middle, tint);
        EXPECT_NE(cellPixels(w.grid, kUlSex, 1).middle, tint);
        EXPECT_NE(cellPixels(w.grid, w.sorted, 0).middle, tint);
    }
}

} // namespace
