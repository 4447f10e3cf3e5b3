// The sire and broodmare window: header, pedigree boxes and their painting and double-clicks, the
// broodmare's foal list, the sire's scan with its range, filters, stop and close; and the horse
// window's pedigree and siblings tabs.
#include "breeding_fixture.h"

#include "platform/clock.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr const char* kSire = "1100000001";
constexpr const char* kDam = "1200000002";

class SbOpener : public TMdiChild {
public:
    explicit SbOpener(QWidget* owner) : TMdiChild(owner, QStringLiteral("frOpener"))
    {
        numberWindow();
        show();
        move(50, 40);
    }
};

class SbDataTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        storeHN(kSire, {{"Bamei", "種馬エー"}, {"BameiEng", "Sire A"}, {"BirthYear", "2005"}, {"KettoNum", "2005100001"},
                        {"KeiroCD", "03"}, {"SanchiName", "日高"}, {"HansyokuFNum", "1100000003"}});
        storeHN("1100000003", {{"Bamei", "祖父"}, {"BirthYear", "1990"}});
        storeHorse("2005100001", {{"Bamei", "種馬エー"}});
        storeHN(kDam, {{"Bamei", "母馬"}, {"BameiEng", "Dam B"}, {"BirthYear", "2010"}, {"ImportYear", "0000"},
                       {"HansyokuFNum", "1100000005"}});
        // The sire's offspring: registered (現), retired (消), without a horse line (--), and out of
        // the default ages 2 to 11.
        const struct {
            const char *ketto, *birth, *del;
        } foals[] = {{"2013100001", "20130301", "0"}, {"2016100001", "20160301", "1"}, {"2020100001", "20200301", nullptr},
                     {"2022100001", "20220301", nullptr}, {"2008100001", "20080301", "0"}, {"2009100001", "20090301", "0"},
                     {"2023100001", "20230301", nullptr}};
        for (const auto& f : foals) {
            storeFoal(f.ketto, f.birth, kDam, "1100000005", kSire);
            if (f.del)
                storeHorse(f.ketto, {{"Bamei", "産駒"}, {"BirthDate", f.birth}, {"DelKubun", f.del},
                                     {"BanusiCode", "123456"}, {"BanusiName", "馬主"}});
        }
        opener = new SbOpener(top.get());
    }
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrSbData"), nullptr);
        DetailWindowTest::TearDown();
    }
    TfrSbData* open(const char* kind, const char* num, const char* name)
    {
        EXPECT_TRUE(Open_SbData(opener, u8(kind), QString::fromLatin1(num), u8(name)));
        return frSbData;
    }
    static QStringList kettos(const StringGrid* g)
    {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r)
            out << g->Cells(kUlKettoNum, r);
        return out;
    }

    appclock::FixedNow now{QDateTime(QDate(2024, 6, 1), QTime(12, 0))};
    QPointer<SbOpener> opener;
};

TEST_F(SbDataTest, BroodmareWindowListsItsFoalsAtOnce)
{
    TfrSbData* w = open("繁殖牝馬", kDam, "渡された名");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u8("繁殖牝馬データ - 渡された名"));
    EXPECT_EQ(w->pos(), opener->pos() + QPoint(25, 25));
    EXPECT_EQ(w->lbl_Uname->text() + w->lbl_Uname_EN->text() + w->lbl_BYear->text(), u8("母馬Dam B2010"));
    EXPECT_TRUE(w->lbl_InYear->isHidden()); // "0000": not imported
    EXPECT_TRUE(w->btnUmData->isHidden());
    for (QWidget* c : {static_cast<QWidget*>(w->btnDpk), static_cast<QWidget*>(w->cboFrYear),
                       static_cast<QWidget*>(w->chkGen), static_cast<QWidget*>(w->ProgressBar1),
                       static_cast<QWidget*>(w->stxtPickCnt)})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_EQ(w->stgUmaList->geometry(), QRect(8, 8, 862, 320));
    // One foal per year from 2013 (the dam turned three), oldest first; the state column 4 down.
    EXPECT_EQ(kettos(w->stgUmaList),
              QStringList({"2013100001", "2016100001", "2020100001", "2022100001", "2023100001"}));
    EXPECT_EQ(w->lbl_ClNum->text() + w->lbl_SrtAsc->text(), QStringLiteral("4FALSE"));
    EXPECT_EQ(w->stgUmaList->Cells(kUlSire, 3), u8("種馬エー")); // from HN: no horse line
}

TEST_F(SbDataTest, SireWindowHeaderPedigreeAndOwnRecord)
{
    QList<QWidget*> horseOwners;
    openWith(QStringLiteral("TfrUmaRes"), [&](TfrTop&, QWidget* owner) { horseOwners << owner; });
    TfrSbData* w = open("種牡馬", kSire, "種馬エー");
    EXPECT_EQ(w->windowTitle(), u8("種牡馬データ - 種馬エー"));
    EXPECT_EQ(w->lbl_Color->text() + w->lbl_home->text() + w->lbl_ha_num->text(), u8("鹿毛日高1100000001"));
    EXPECT_EQ(w->stgUmaList->RowCount(), 2);
    EXPECT_TRUE(w->stxtPickCnt->text().isEmpty());
    EXPECT_EQ(w->cboFrYear->currentText() + u'-' + w->cboToYear->currentText(), QStringLiteral("2-11"));
    EXPECT_EQ(w->ketto.nm[1]->text() + w->ketto.ktn[1]->text(), u8("祖父1100000003"));

    ASSERT_FALSE(w->btnUmData->isHidden());
    w->btnUmData->click();
    EXPECT_EQ(horseOwners, QList<QWidget*>{w});
    EXPECT_EQ(gOpnUmaMode + gOpnBamei + gOpnKettoNum, u8("結果種馬エー2005100001"));

    // Box colours as painted, and double-clicks by box: a named box opens its kind, an empty
    // one nothing.
    w->pgcUList->setCurrentWidget(w->TabSheet1);
    for (int k : {1, 2, 29}) {
        const QImage img = w->ketto.pne[k]->grab().toImage();
        EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), vclColor(Ketto_Box_Color(k))) << k;
    }
    const int before = top->MDIChildren().size();
    QTest::mouseDClick(w->ketto.nm[2], Qt::LeftButton); // no name: nothing
    EXPECT_EQ(top->MDIChildren().size(), before);
    QTest::mouseDClick(w->ketto.nm[1], Qt::LeftButton);
    ASSERT_EQ(top->MDIChildren().size(), before + 1);
    EXPECT_EQ(frSbData->windowTitle(), u8("種牡馬データ - 祖父"));
    EXPECT_EQ(frSbData->pos(), w->pos() + QPoint(25, 25));
}

TEST_F(SbDataTest, SireScanByAgeRangeAndFilters)
{
    TfrSbData* w = open("種牡馬", kSire, "種馬エー");
    const struct {
        int from, to;
        bool gen, del, mit;
        const char* count;
        QStringList rows;
    } cases[] = {
        // Birth years 2013 to 2022, oldest first (age descending).
        {2, 11, true, true, true, "4", {"2013100001", "2016100001", "2020100001", "2022100001"}},
        {2, 11, true, true, false, "2", {"2013100001", "2016100001"}}, // no 未登録
        {2, 11, false, true, true, "3", {"2016100001", "2020100001", "2022100001"}}, // no 現役
        // 0 to 50: only the 35 oldest birth years, 1974 to 2008.
        {0, 50, true, true, true, "1", {"2008100001"}},
        {5, 3, true, true, true, "---", {""}}, // start above end: no year
        {13, 14, true, true, true, "---", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        w->cboFrYear->setCurrentIndex(c.from);
        w->cboToYear->setCurrentIndex(c.to);
        w->chkGen->setChecked(c.gen);
        w->chkDel->setChecked(c.del);
        w->chkMit->setChecked(c.mit);
        w->btnDpk->click();
        EXPECT_EQ(w->stxtPickCnt->text(), u8(c.count));
        EXPECT_EQ(kettos(w->stgUmaList), c.rows);
        EXPECT_EQ(w->lbl_ClNum->text() + w->lbl_SrtAsc->text(), QStringLiteral("4FALSE"));
        EXPECT_TRUE(!w->btnDpk->isHidden() && w->btnCancel->isHidden() && w->btnClose->isEnabled());
        if (c.rows.size() > 1) {
            EXPECT_EQ(w->stgUmaList->Cells(kUlSire, 1), u8("種馬エー"));
        }
    }
    // With every box cleared the cells and the count are emptied, the row count kept.
    w->cboFrYear->setCurrentIndex(2);
    w->cboToYear->setCurrentIndex(11);
    w->btnDpk->click();
    ASSERT_EQ(w->stgUmaList->RowCount(), 5);
    for (QCheckBox* c : {w->chkGen, w->chkDel, w->chkMit})
        c->setChecked(false);
    w->btnDpk->click();
    EXPECT_EQ(kettos(w->stgUmaList), QStringList({"", "", "", ""}));
    EXPECT_TRUE(w->stxtPickCnt->text().isEmpty());
}

TEST_F(SbDataTest, StopWhileCollectingOrBuildingAndCloseDuringTheScan)
{
    TfrSbData* w = open("種牡馬", kSire, "種馬エー");
    // Stopped before the first year: an empty list, no count.
    QTimer::singleShot(0, w->btnCancel, &QPushButton::click);
    w->btnDpk->click();
    EXPECT_EQ(kettos(w->stgUmaList), QStringList({""}));
    EXPECT_TRUE(w->stxtPickCnt->text().isEmpty());

    // Stopped at the third row built: the two rows built stay, the count says "---".
    const auto conn = QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [w](int v) {
        if (v != 1 && v != 2)
            return; // 0 before the run, the maximum after it
        EXPECT_TRUE(!w->btnCancel->isHidden() && !w->btnClose->isEnabled() && !w->chkGen->isEnabled());
        EXPECT_TRUE(w->stgUmaList->isHidden());
        if (v == 2)
            w->btnCancel->click();
    });
    w->btnDpk->click();
    EXPECT_EQ(kettos(w->stgUmaList), QStringList({"2013100001", "2016100001"}));
    EXPECT_EQ(w->stxtPickCnt->text(), QStringLiteral("---"));
    EXPECT_TRUE(w->btnClose->isEnabled() && w->chkGen->isEnabled());
    QObject::disconnect(conn);

    // Closing during the scan ends the scan, then the window goes and the others are enabled.
    QPointer<TfrSbData> p(w);
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [this, w](int v) {
        if (v == 1) {
            EXPECT_FALSE(opener->isEnabled());
            w->close();
            EXPECT_TRUE(w->isVisible());
        }
    });
    w->btnDpk->click();
    settle();
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(opener->isEnabled());
}

// The opener goes at the scan's first pump: the window goes with it, the scan ends and the other
// windows are enabled again.
TEST_F(SbDataTest, ScanEndsWhenTheWindowGoesWithItsOpener)
{
    QPointer<TfrSbData> w = open("種牡馬", kSire, "種馬エー");
    QTimer::singleShot(0, opener, [this] { delete opener; });
    w->btnDpk->click();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

class UmaResTabsTest : public SbDataTest {};

TEST_F(UmaResTabsTest, HorseWindowShowsPedigreeAndSiblings)
{
    // The horse 2016100001 has a horse line naming the sire in box 1; the sire's own horse number
    // has a horse line: navy bold. Its siblings: the dam's foals but itself.
    storeHorse("2016100001", {{"Bamei", "本馬"}, {"BirthDate", "20160301"}, {"DelKubun", "1"},
                              {"Ketto3InfoBamei1", "種馬エー"}, {"Ketto3InfoHansyokuNum1", kSire},
                              {"Ketto3InfoBamei2", "母馬"}, {"Ketto3InfoHansyokuNum2", kDam}});
    ASSERT_TRUE(Opn_UmaRes_Form(opener, u8("本馬"), QStringLiteral("2016100001")));
    TfrUmaRes* w = frUmaRes;
    EXPECT_EQ(w->lbl_ha_num->text(), QString::fromLatin1(kDam));
    EXPECT_EQ(w->ketto.byr[2]->text(), QStringLiteral("2010"));
    w->pgcUList->setCurrentWidget(w->TabSheet2);
    QLabel* sire = w->ketto.nm[1];
    EXPECT_TRUE(sire->font().bold());
    EXPECT_FALSE(w->ketto.nm[2]->font().bold());
    const QImage img = sire->grab().toImage();
    bool navy = false, black = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            navy = navy || (c.red() < 30 && c.green() < 30 && c.blue() > 100);
            black = black || (c.red() < 30 && c.green() < 30 && c.blue() < 30);
        }
    EXPECT_TRUE(navy);
    EXPECT_FALSE(black);

    StringGrid* g = w->stgUmaList;
    EXPECT_EQ(kettos(g), QStringList({"2013100001", "2020100001", "2022100001", "2023100001"}));
    EXPECT_EQ(g->ColWidths(kUlTrainer), 62);
    // Painting: the sorted column (4) tinted; an owner without a code in red.
    w->pgcUList->setCurrentWidget(w->TabSheet3);
    const auto cellImage = [&](int col, int row) {
        const QImage all = g->viewport()->grab().toImage();
        return all.copy(g->CellRect(col, row));
    };
    const auto hasRed = [](const QImage& i) {
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) {
                const QColor c = i.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    EXPECT_EQ(cellImage(kUlAge, 1).pixelColor(1, 1), vclColor(0xEEFFE0));
    EXPECT_NE(cellImage(kUlBamei, 1).pixelColor(1, 1), vclColor(0xEEFFE0));
    g->setCells(kUlOwner, 1, u8("馬主"));
    g->setCells(kUlBanusiCode, 1, QStringLiteral("123456"));
    EXPECT_FALSE(hasRed(cellImage(kUlOwner, 1)));
    for (const char* code : {"", "0"}) {
        g->setCells(kUlBanusiCode, 1, QString::fromLatin1(code));
        EXPECT_TRUE(hasRed(cellImage(kUlOwner, 1))) << code;
    }
}

} // namespace
