// The jockey list and its twin, the trainer list (a browse window): opened from the top window's
// menu, loaded before their window-menu entry is made, a grid from row 0, the heading labels that
// sort it, later loads, and the double-click into the person's window without a look-up.
#include "lists_fixture.h"
#include "details/person_records.h"

#include "lists/lists_dclr.h"
#include "platform/clock.h"
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace person_list_form_test {

struct Twin {
    const char* cls;     // the class the menu opens
    const char* target;  // the class a double-click opens
    const char* caption; // caption without a date
    PersonListKind kind;
};
const Twin kTwins[] = {{"TfrKshList", "TfrKishu", "騎手一覧", PersonListKind::Kisyu},
                       {"TfrChoList", "TfrChokyo", "調教師一覧", PersonListKind::Chokyosi}};

class PersonListFormTest : public DatedListTest {
protected:
    PersonListFormTest() : DatedListTest({kTwins[0].cls, kTwins[1].cls}) {}

    // A person of this year with `wins` wins in 10 runs; jockeys and trainers alike.
    static void storePerson(PersonListKind kind, const char* code, const char* name, const char* kana,
                            const char* made, const char* wins)
    {
        // wins, one 2nd, one 3rd, no 4th or 5th, the rest unplaced.
        const QByteArray counts = QByteArray(wins) + "000001000001000000000000" +
                                  QByteArray::number(8 - QByteArray(wins).toInt()).rightJustified(6, '0');
        const Fields f = {{"MakeDate", made},
                          {"HonZenRuikei1_SetYear", "2024"},
                          {"HonZenRuikei1_ChakuKaisuHeichi", counts.constData()},
                          {kind == PersonListKind::Kisyu ? "KisyuName" : "ChokyosiName", name},
                          {kind == PersonListKind::Kisyu ? "KisyuNameKana" : "ChokyosiNameKana", kana}};
        if (kind == PersonListKind::Kisyu)
            personrec::storeKS(code, f);
        else
            personrec::storeCH(code, f);
    }

    TPersonListForm* open(const Twin& t)
    {
        storePerson(t.kind, "01001", "岩田　一", "ｲﾜﾀ", "20240601", "000001");
        storePerson(t.kind, "01002", "森川　二", "ﾓﾘｶﾜ", "20240705", "000003");
        EXPECT_TRUE(top->openWindow(QString::fromLatin1(t.cls)));
        auto* w = qobject_cast<TPersonListForm*>(top->MDIChildren().last());
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList names(const TPersonListForm* w)
    {
        QStringList n;
        for (int r = 0; r < w->grid->RowCount(); ++r)
            n << w->grid->Cells(kPlName, r);
        return n;
    }
    static void click(TStaticText* label) { QTest::mouseClick(label, Qt::LeftButton); }
};

TEST_F(PersonListFormTest, FirstLoadNamesTheWindowMenuEntryAndSortsByWins)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.cls);
        TPersonListForm* w = open(t);
        const QString dated = u8(t.caption) + u8(" [2024年07月05日現在]");
        EXPECT_EQ(w->windowTitle(), dated);
        EXPECT_EQ(top->mnuWindow->actions().last()->text(), dated);
        EXPECT_EQ(w->pos(), QPoint(50, 50));
        EXPECT_EQ(w->size(), QSize(705, 530));
        EXPECT_EQ(w->grid->FixedRows(), 0);
        // Rows from row 0, most wins first.
        EXPECT_EQ(names(w), QStringList({u8(" 森川二"), u8(" 岩田一")}));
        EXPECT_EQ(w->grid->Cells(kPlCounts, 0), u8("   3-   1-   1-    5"));
        EXPECT_EQ(w->stxtPickCnt->text(), u8("2"));
        EXPECT_EQ(w->lbl_chaku->text(), u8("本年平地 (全場)"));
        EXPECT_TRUE(w->lbl_chaku->font().bold());
        EXPECT_EQ(w->sortState().fld + w->sortState().mae + w->sortState().jun, u8("lbl_chakulbl_chakudsc"));
        EXPECT_TRUE(w->btnUpdate->isEnabled());
        EXPECT_FALSE(w->lbl_chaku->isHidden());
        EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());

        // A later load keeps the entry's caption, the filters apply, and the last sort stays.
        click(w->headings[0]); // 名前: kana ascending
        EXPECT_EQ(names(w), QStringList({u8(" 岩田一"), u8(" 森川二")}));
        EXPECT_TRUE(w->headings[0]->font().bold());
        EXPECT_FALSE(w->lbl_chaku->font().bold());
        storePerson(t.kind, "01003", "上田　三", "ｳｴﾀﾞ", "20240710", "000000");
        w->chkDel->setChecked(true);
        w->btnUpdate->click();
        EXPECT_EQ(w->windowTitle(), u8(t.caption) + u8(" [2024年07月10日現在]"));
        EXPECT_EQ(top->mnuWindow->actions().last()->text(), dated);
        EXPECT_EQ(names(w), QStringList({u8(" 岩田一"), u8(" 上田三"), u8(" 森川二")}));
        click(w->headings[0]); // descending
        EXPECT_EQ(names(w), QStringList({u8(" 森川二"), u8(" 上田三"), u8(" 岩田一")}));
        w->close();
        settle();
    }
}

TEST_F(PersonListFormTest, NameFilterAndEmptyList)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.cls);
        TPersonListForm* w = open(t);
        w->edtName->setText(u8("森"));
        QTest::keyClick(w->edtName, Qt::Key_Return); // Enter alone does not load
        EXPECT_EQ(w->stxtPickCnt->text(), u8("2"));
        w->btnUpdate->click();
        EXPECT_EQ(names(w), QStringList({u8(" 森川二")}));
        // No region: no row, one empty grid row, the plain caption.
        for (QCheckBox* c : {w->chkEast, w->chkWest, w->chkLocal, w->chkKaigai})
            c->setChecked(false);
        w->btnUpdate->click();
        EXPECT_EQ(names(w), QStringList({QString()}));
        EXPECT_EQ(w->stxtPickCnt->text(), u8("0"));
        EXPECT_EQ(w->windowTitle(), u8(t.caption));
        w->close();
        settle();
    }
}

TEST_F(PersonListFormTest, DoubleClickOnANameOpensThePersonWithoutALookUp)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.cls);
        int* opened = countOpenings(QString::fromLatin1(t.target));
        TPersonListForm* w = open(t);
        w->move(80, 40);
        StringGrid* g = w->grid;
        const auto dblClick = [&](int col, int row) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        };
        dblClick(kPlName, 1);
        ASSERT_EQ(*opened, 1);
        const QString code = t.kind == PersonListKind::Kisyu ? gOpnKisyuCode : gOpnChokyosiCode;
        const QString name = t.kind == PersonListKind::Kisyu ? gOpnKisyuName : gOpnChokyosiName;
        EXPECT_EQ(code + name, u8("01001岩田一"));
        EXPECT_EQ(QPoint(gOpnFrmLeft, gOpnFrmTop), QPoint(80, 40));
        // A code that is stored nowhere still opens; a code that is no number, or another
        // column, does not.
        g->setCells(kPlCode, 0, QStringLiteral("09999"));
        dblClick(kPlName, 0);
        EXPECT_EQ(*opened, 2);
        g->setCells(kPlCode, 0, QStringLiteral("0"));
        dblClick(kPlName, 0);
        dblClick(kPlCounts, 1);
        EXPECT_EQ(*opened, 2);
        w->close();
        settle();
    }
}

} // namespace person_list_form_test
