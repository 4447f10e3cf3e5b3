// The sire results list: counting a year by sire or dam's sire from the sire result lines and from
// the runner lines (the two agree), the conditions, the row texts and keys, the caption; the
// window's run, sort, stop and double-click.
#include "lists_fixture.h"

#include "platform/ui/stringgrid.h"
#include "platform/vclcolor.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Horses, their sires (11...) and dams' sires (13...), and a year of races: Tokyo turf 1600 for
// older horses, Kyoto dirt 1200 for two-year-olds, a race with entries only, and a local race.
void storeSireYear()
{
    const struct {
        const char *ketto, *sire, *sireName, *bms, *bmsName;
    } horses[] = {
        {"2020100001", "1100000001", "父一", "1300000001", "母父一"}, {"2020100002", "1100000001", "父一", "1300000002", "母父二"},
        {"2020100003", "1100000002", "父二", "1300000001", "母父一"}, {"2020100004", "1100000002", "父二", "1300000002", "母父二"},
        {"2020100005", "1100000002", "父二", "1300000002", "母父二"}, {"2022100006", "1100000003", "父三", "1300000001", "母父一"},
        {"2020100007", "1100000004", "父四", "1300000002", "母父二"}, {"2020100008", "1100000005", "父五", "1300000002", "母父二"},
        {"2020100010", "1100000006", "父六", "1300000002", "母父二"},
    };
    for (const auto& h : horses)
        storeHorse(h.ketto, {{"Bamei", "馬"}, {"Ketto3InfoHansyokuNum1", h.sire}, {"Ketto3InfoBamei1", h.sireName},
                             {"Ketto3InfoHansyokuNum5", h.bms}, {"Ketto3InfoBamei5", h.bmsName}});
    storeRace("20240505", "05", "11", {{"TrackCD", "11"}, {"Kyori", "1600"}, {"SyubetuCD", "13"}});
    const auto run = [](const char* date, const char* jyo, const char* rn, const char* ketto, const char* jyuni,
                        const char* ijyo, const char* hon = "00000000", const char* fuka = "00000000",
                        const char* kubun = "7") {
        storeRunner(date, jyo, rn, ketto,
                    {{"DataKubun", kubun}, {"KakuteiJyuni", jyuni}, {"IJyoCD", ijyo}, {"Honsyokin", hon},
                     {"Fukasyokin", fuka}});
    };
    run("20240505", "05", "11", "2020100001", "01", "0", "00010000", "00000050");
    run("20240505", "05", "11", "2020100002", "02", "0", "00004000");
    run("20240505", "05", "11", "2020100003", "05", "0");
    run("20240505", "05", "11", "2020100004", "00", "1"); // scratched: no run, but a horse
    run("20240505", "05", "11", "2020100005", "00", "4"); // disqualified: a run and out
    run("20240505", "05", "11", "2020100010", "00", "2"); // excluded: its sire has no run at all
    run("20240505", "05", "11", "2020100099", "03", "0"); // no horse line: no sire, not counted
    storeRace("20240512", "08", "01", {{"TrackCD", "24"}, {"Kyori", "1200"}, {"SyubetuCD", "11"}});
    run("20240512", "08", "01", "2020100001", "01", "0", "00000010");
    run("20240512", "08", "01", "2022100006", "03", "0");
    storeRace("20240519", "05", "02", {{"DataKubun", "6"}, {"TrackCD", "11"}, {"Kyori", "2000"}});
    run("20240519", "05", "02", "2020100007", "01", "0", "00000000", "00000000", "6");
    storeRace("20240519", "44", "03", {{"DataKubun", "A"}, {"TrackCD", "24"}, {"Kyori", "1200"}});
    run("20240519", "44", "03", "2020100008", "01", "0", "00000000", "00000000", "7");
}

// Every run of a choice, from one source: the rows as the window lists them before sorting.
QStringList rowsOf(const SbListChoice& c, bool fromSD)
{
    const QString marker = gDataDir + QStringLiteral("sdmkfin.sdt");
    if (fromSD) {
        QFile f(marker);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    } else {
        QFile::remove(marker);
    }
    bool sd = false;
    const QStringList files = SbList_Files(c.year, sd);
    EXPECT_EQ(sd, fromSD);
    const SbListResult r = Mk_SbList_Count(c, files, sd, [](int) { return true; });
    EXPECT_FALSE(r.stopped);
    QStringList out;
    for (const TShukei& s : r.sires)
        out << Mk_SbList_Row(s).join(u'|');
    return out;
}

class SbListCountTest : public StoreTest {};

TEST_F(SbListCountTest, CountsBySireFromEitherSource)
{
    storeSireYear();
    const QString s1 = u8("父一|1100000001|  2-  1-  0-   0|0020010000000|2|1|3|0.667|0.666666686534882|1.000|1|1.000|1|"
                          "141|70.5|47.0");
    const QString s2 = u8("父二|1100000002|  0-  0-  0-   2|0000000000002|3|0|2|0.000|0|0.000|0|0.000|0|0|0.0|0.0");
    const QString s3 = u8("父三|1100000003|  0-  0-  1-   0|0000000010000|1|0|1|0.000|0|0.000|0|1.000|1|0|0.0|0.0");
    const QString s6 = u8("父六|1100000006|  0-  0-  0-   0|0000000000000|1|0|0|-.---|0|-.---|0|-.---|0|0|0.0|0.0");
    SbListChoice all;
    all.year = QStringLiteral("2024");
    SbListChoice two = all;
    two.age = u8("２歳");
    SbListChoice bms = all;
    bms.kind = u8("ＢＭＳ");
    SbListChoice tokyo = all;
    tokyo.joken = true;
    tokyo.course = u8("東京");
    tokyo.track = u8("芝");
    tokyo.dist = QStringLiteral("1600");
    SbListChoice dirt = all;
    dirt.joken = true;
    dirt.track = u8("ダ");
    SbListChoice jump = dirt;
    jump.track = u8("障");
    SbListChoice kyoto1600 = tokyo;
    kyoto1600.course = u8("京都");
    const struct {
        const char* name;
        SbListChoice c;
        QStringList rows;
    } cases[] = {
        {"all", all, {s1, s2, s6, s3}},
        {"two-year-olds", two, {u8("父一|1100000001|  1-  0-  0-   0|0010000000000|1|1|1|1.000|1|1.000|1|1.000|1|0|0.0|0.0"), s3}},
        {"Tokyo turf 1600", tokyo,
         {u8("父一|1100000001|  1-  1-  0-   0|0010010000000|2|1|2|0.500|0.5|1.000|1|1.000|1|141|70.5|70.5"), s2, s6}},
        {"dirt anywhere", dirt,
         {u8("父一|1100000001|  1-  0-  0-   0|0010000000000|1|1|1|1.000|1|1.000|1|1.000|1|0|0.0|0.0"), s3}},
        {"jump", jump, {}},
        {"Kyoto turf 1600", kyoto1600, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(c.c, true), c.rows);
        EXPECT_EQ(rowsOf(c.c, false), c.rows);
    }
    // By dam's sire: 母父一 has h1 (two wins) and h3, h6; 母父二 the rest.
    const QStringList b = rowsOf(bms, false);
    EXPECT_EQ(rowsOf(bms, true), b);
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[0].startsWith(u8("母父一|1300000001|  2-  0-  1-   1|"))) << b[0].toStdString();
    EXPECT_TRUE(b[1].startsWith(u8("母父二|1300000002|  0-  1-  0-   1|"))) << b[1].toStdString();
    // A year without a folder has no files.
    SbListChoice none = all;
    none.year = QStringLiteral("2023");
    EXPECT_TRUE(rowsOf(none, false).isEmpty());
}

TEST_F(SbListCountTest, StopsAtAFileOrALineAndSkipsLocalFiles)
{
    storeSireYear();
    bool sd = false;
    const QStringList files = SbList_Files(QStringLiteral("2024"), sd);
    ASSERT_FALSE(sd);
    // Runner files of 2024: 05-05 Tokyo, 05-12 Kyoto, 05-19 Tokyo and the local "0A" file.
    ASSERT_EQ(files.size(), 4);
    EXPECT_TRUE(files[3].endsWith(QStringLiteral("0A.sdt")));
    SbListChoice c;
    c.year = QStringLiteral("2024");
    QList<int> asked;
    int lines = 0;
    const SbListResult all = Mk_SbList_Count(c, files, sd, [&](int i) {
        if (i >= 0)
            asked << i;
        else
            ++lines;
        return true;
    });
    EXPECT_EQ(asked, QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(lines, 7 + 2 + 1); // the local file is never read
    EXPECT_EQ(all.sires.size(), 4u);

    int left = 3;
    EXPECT_TRUE(Mk_SbList_Count(c, files, sd, [&](int i) { return i >= 0 || --left > 0; }).stopped);
    EXPECT_TRUE(Mk_SbList_Count(c, files, sd, [&](int i) { return i < 1; }).stopped);
}

TEST(SbListTexts, CaptionAndSortKeys)
{
    SbListChoice c;
    c.year = QStringLiteral("2024");
    EXPECT_EQ(SbList_Caption(c), u8("種牡馬成績 - 2024年[全馬]"));
    c.kind = u8("ＢＭＳ");
    c.age = u8("２歳");
    c.joken = true;
    c.course = u8("東京");
    c.track = u8("芝");
    c.dist = QStringLiteral("1600");
    EXPECT_EQ(SbList_Caption(c), u8("ＢＭＳ成績 - 2024年[２歳] 東京 芝 1600"));

    const struct {
        int col, key;
        bool numeric;
    } keys[] = {{0, 0, false}, {2, 3, false}, {4, 4, true},   {5, 5, true},   {6, 6, true},   {7, 8, true},
                {9, 10, true}, {11, 12, true}, {13, 13, true}, {14, 14, true}, {15, 15, true}};
    for (const auto& k : keys) {
        int key = -1;
        bool numeric = !k.numeric;
        SbList_SortKey(k.col, key, numeric);
        EXPECT_EQ(key, k.key) << k.col;
        EXPECT_EQ(numeric, k.numeric) << k.col;
    }
}

class SbListWindowTest : public ListWindowTest {
protected:
    void TearDown() override
    {
        for (const char* c : {"TfrSbList", "TfrSbData"})
            TfrTop::setWindowOpener(QString::fromLatin1(c), nullptr);
        ListWindowTest::TearDown();
    }
};

TEST_F(SbListWindowTest, RunSortStopAndOpen)
{
    storeSireYear();
    QDir().mkpath(gDataDir + QStringLiteral("RA/2023"));
    QDir().mkpath(gDataDir + QStringLiteral("RA/abc"));
    TfrSbList* w = openFromMenu("mnuShuList", frSbList);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(w->windowTitle(), u8("種牡馬成績"));
    QStringList years;
    for (int i = 0; i < w->cboFrYear->count(); ++i)
        years << w->cboFrYear->itemText(i);
    EXPECT_EQ(years, QStringList({"2023", "2024"}));
    EXPECT_EQ(w->cboFrYear->currentText(), QStringLiteral("2024"));
    EXPECT_TRUE(w->cboCrs->isHidden());
    w->chkJoken->click();
    EXPECT_FALSE(w->cboCrs->isHidden() || w->cboTrk->isHidden() || w->cboDist->isHidden());
    w->chkJoken->click();

    // A stop leaves one empty row, no count, the caption and sort state as they were.
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [w](int v) {
        if (v == 1 && !w->btnCancel->isHidden())
            w->btnCancel->click();
    });
    w->btnUpd->click();
    EXPECT_EQ(w->stgShRcList->RowCount(), 2);
    EXPECT_TRUE(w->stgShRcList->Cells(0, 1).isEmpty() && w->stxtRecNum->text().isEmpty());
    EXPECT_EQ(w->windowTitle(), u8("種牡馬成績"));
    EXPECT_EQ(w->lbl_srtcol->text() + w->lbl_srtasc->text(), QStringLiteral("3false"));
    EXPECT_FALSE(w->btnUpd->isHidden() || w->stgShRcList->isHidden());
    EXPECT_TRUE(w->btnClose->isEnabled());
    QObject::disconnect(w->ProgressBar1, nullptr, w, nullptr);

    w->btnUpd->click();
    const auto names = [&] {
        QString s;
        for (int r = 1; r < w->stgShRcList->RowCount(); ++r)
            s += w->stgShRcList->Cells(0, r) + u' ';
        return s;
    };
    EXPECT_EQ(names(), u8("父一 父三 父二 父六 "));
    EXPECT_EQ(w->stxtRecNum->text(), QStringLiteral("4"));
    EXPECT_EQ(w->windowTitle(), u8("種牡馬成績 - 2024年[全馬]"));
    EXPECT_EQ(windowMenu().last()->text(), w->windowTitle());
    EXPECT_EQ(w->lbl_srtcol->text() + w->lbl_srtasc->text(), QStringLiteral("2false"));

    const struct {
        int col;
        const char *order, *state;
    } sorts[] = {
        {0, "父一 父三 父二 父六 ", "0true"},   // 馬名 ascending first
        {0, "父六 父二 父三 父一 ", "0false"},  // then reversed
        // 勝率 descending by its hidden rate (父六 has none: 0); equal keys keep their order.
        {7, "父一 父六 父二 父三 ", "7false"},
        {4, "父二 父一 父六 父三 ", "4false"},  // 頭数: 3, 2, 1, 1
        {13, "父一 父二 父六 父三 ", "13false"}, // 賞金: 141, then the others in their order
    };
    for (const auto& s : sorts) {
        dblClickCell(w, s.col, 0);
        EXPECT_EQ(names(), u8(s.order)) << s.col;
        EXPECT_EQ(w->lbl_srtcol->text() + w->lbl_srtasc->text(), QString::fromLatin1(s.state)) << s.col;
    }
    // The sorted column's data cells are tinted.
    const QImage img = w->stgShRcList->viewport()->grab().toImage();
    const QRect cell = w->stgShRcList->CellRect(13, 1);
    EXPECT_EQ(img.pixelColor(cell.left() + 2, cell.top() + 2), vclColor(0xEEFFE0));

    // A name opens the sire window (also from a dam's-sire list); other columns nothing.
    QList<QWidget*> owners;
    openWith(QStringLiteral("TfrSbData"), [&](TfrTop&, QWidget* owner) { owners << owner; });
    w->cboKind->setCurrentIndex(1);
    w->btnUpd->click();
    EXPECT_EQ(w->windowTitle(), u8("ＢＭＳ成績 - 2024年[全馬]"));
    dblClickCell(w, 4, 1);
    EXPECT_TRUE(owners.isEmpty());
    dblClickCell(w, 0, 1);
    EXPECT_EQ(owners, QList<QWidget*>{w});
    EXPECT_EQ(gOpnSbKind + gOpnHansyokuNum + gOpnHansyokuName, u8("種牡馬1300000001母父一"));

    // A year without results: an empty list, a count of 0, the new caption.
    w->cboFrYear->setCurrentIndex(0);
    w->btnUpd->click();
    EXPECT_EQ(w->stxtRecNum->text(), QStringLiteral("0"));
    EXPECT_EQ(w->stgShRcList->RowCount(), 2);
    EXPECT_EQ(w->windowTitle(), u8("ＢＭＳ成績 - 2023年[全馬]"));
}

} // namespace
