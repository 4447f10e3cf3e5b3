// The breeder and owner list windows: opened by their menu commands and loaded while created,
// the caption by period and its window-menu entry wherever it stands, "表示更新" under the lock,
// the zero-run box, the header sort, the tint, and the double-click into the breeder or owner
// window.
#include "lists_fixture.h"
#include "details/grid_pixels.h"

#include "lists/lists_dclr.h"
#include "platform/clock.h"
#include "platform/vclcolor.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

struct Twin {
    const char* menu;
    const char* target; // the class a double-click opens
    OrgListKind kind;
    const char* countName;
};
const Twin kTwins[] = {{"mnuBreList", "TfrBrData", OrgListKind::Breeder, "stxtBrCnt"},
                       {"mnuBnuList", "TfrBnData", OrgListKind::Owner, "stxtBnCnt"}};

class OrgListFormTest : public DatedListTest {
protected:
    OrgListFormTest() : DatedListTest({"TfrBrList", "TfrBnList"}) {}

    // A breeder or owner with `wins` wins this year (set 1) and over the whole record (set 2).
    static void storeOrg(OrgListKind k, int n, const char* name, const char* kana, const char* year1,
                         const char* counts)
    {
        const bool br = k == OrgListKind::Breeder;
        const QByteArray code = QByteArray::number(n).rightJustified(br ? 8 : 6, '0');
        const Fields f = {{"DataKubun", "1"},
                          {"MakeDate", "20240601"},
                          {br ? "BreederCode" : "BanusiCode", code.constData()},
                          {br ? "BreederName" : "BanusiName", name},
                          {br ? "BreederNameKana" : "BanusiNameKana", kana},
                          {br ? "HonRuikei_SetYear1" : "Ruikei_SetYear1", year1},
                          {br ? "HonRuikei_ChakuKaisu1" : "Ruikei_ChakuKaisu1", counts},
                          {br ? "HonRuikei_ChakuKaisu2" : "Ruikei_ChakuKaisu2", counts}};
        if (br)
            storeRecord(BR_Layout(), Set_BR_Rec, gBRRec, BreMasADD, f);
        else
            storeRecord(BN_Layout(), Set_BN_Rec, gBNRec, BnuMasADD, f);
    }
    TOrgListForm* open(const Twin& t)
    {
        top->findChild<QAction*>(QString::fromLatin1(t.menu))->trigger();
        auto* w = qobject_cast<TOrgListForm*>(top->MDIChildren().last());
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList names(const TOrgListForm* w)
    {
        QStringList n;
        for (int r = 1; r < w->grid->RowCount(); ++r)
            n << w->grid->Cells(kOlName, r);
        return n;
    }
    QStringList menuTexts() const
    {
        QStringList s;
        for (QAction* a : top->mnuWindow->actions())
            s << a->text();
        return s;
    }
};

constexpr const char* kTwo = "000002000001000000000000000000000001";
constexpr const char* kOne = "000001000003000000000000000000000000";
constexpr const char* kNone = "000000000000000000000000000000000000";

TEST_F(OrgListFormTest, LoadsOnCreationAndUpdatesCaptionAndEntry)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.menu);
        storeOrg(t.kind, 1, "一", "ｲﾁ", "2024", kOne);
        storeOrg(t.kind, 2, "二", "ﾆ", "2024", kTwo);
        storeOrg(t.kind, 3, "昨年", "ｻｸ", "2023", kTwo);
        storeOrg(t.kind, 4, "無", "ﾑ", "2024", kNone);
        TOrgListForm* w = open(t);
        TOrgListForm* other = open(t); // this window's entry is then not the last
        const QString head = t.kind == OrgListKind::Breeder ? u8("生産者一覧") : u8("馬主一覧");
        EXPECT_EQ(w->windowTitle(), head + u8(" - 本年成績(2024年)"));
        EXPECT_EQ(w->pos(), QPoint(30, 30));
        EXPECT_EQ(names(w), (QStringList{u8("二"), u8("一")})); // most wins first
        EXPECT_EQ(w->findChild<QLabel*>(QString::fromLatin1(t.countName))->text(), u8("2"));
        EXPECT_EQ(w->sortState(), (GridSort{kOlRecord, false}));

        // The whole record with the zero-run records: caption and entry change.
        w->rdbAll->setChecked(true);
        w->chkR0Del->setChecked(false);
        bool locked = false;
        QTimer::singleShot(0, w, [&] { locked = !other->isEnabled() && !w->btnUpd->isEnabled(); });
        w->btnUpd->click();
        EXPECT_EQ(w->windowTitle(), head + u8(" - 通算成績"));
        EXPECT_TRUE(menuTexts().contains(w->windowTitle()));
        EXPECT_TRUE(menuTexts().contains(other->windowTitle()));
        EXPECT_EQ(names(w), (QStringList{u8("二"), u8("昨年"), u8("一"), u8("無")}));
        // The other windows and the window's own controls were locked during the load only.
        EXPECT_TRUE(locked);
        EXPECT_TRUE(other->isEnabled());
        EXPECT_TRUE(w->btnUpd->isEnabled());

        // Kana ascending, then descending; the tint follows the sorted column.
        for (const QStringList& order : {QStringList{u8("一"), u8("昨年"), u8("二"), u8("無")},
                                         QStringList{u8("無"), u8("二"), u8("昨年"), u8("一")}}) {
            StringGrid* g = w->grid;
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(kOlName, 0).center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(kOlName, 0).center());
            EXPECT_EQ(names(w), order);
        }
        EXPECT_EQ(cellPixels(w->grid, kOlName, 1).middle, vclColor(0xEEFFE0));
        EXPECT_NE(cellPixels(w->grid, kOlRecord, 1).middle, vclColor(0xEEFFE0));
        w->close();
        other->close();
        settle();
    }
}

TEST_F(OrgListFormTest, DoubleClickOnANameOpensItsWindow)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.menu);
        int* opened = countOpenings(QString::fromLatin1(t.target));
        TOrgListForm* w = open(t); // nothing stored: one empty row
        StringGrid* g = w->grid;
        const auto dblClick = [&](int col, int row) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        };
        dblClick(kOlName, 1);
        EXPECT_EQ(*opened, 0);
        storeOrg(t.kind, 7, "七", "ﾅﾅ", "2024", kOne);
        w->btnUpd->click();
        dblClick(kOlRecord, 1); // other columns open nothing
        EXPECT_EQ(*opened, 0);
        dblClick(kOlName, 1);
        EXPECT_EQ(*opened, 1);
        const QString code = t.kind == OrgListKind::Breeder ? gOpnBreederCode : gOpnBanusiCode;
        const QString name = t.kind == OrgListKind::Breeder ? gOpnBreederName : gOpnBanusiName;
        EXPECT_EQ(code.toInt(), 7);
        EXPECT_EQ(name, u8("七"));
        EXPECT_EQ(QPoint(gOpnFrmLeft, gOpnFrmTop), w->geometry().topLeft());
        w->close();
        settle();
    }
}

} // namespace
