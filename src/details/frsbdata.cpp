/*
 * Builds the breeding-horse window for both sires and mares; the kind, number and name come from
 * the hand-over globals that Open_SbData writes. FormCreate lays the window out, hides the
 * sire-only controls for a mare and calls Set_Ketto_Sb. Set_Ketto_Sb fills the header and the
 * pedigree and, for a mare, lists her foals at once. A sire's foals are fetched on request by
 * Mk_Sanku_Sire, a DetailRun that stops on the cancel button or on a close; after a close, the
 * window closes once the run has returned. Double-clicking a pedigree box opens a window of this
 * class for that ancestor.
 */
#include "details/frsbdata.h"

#include "app/frtop.h"
#include "details/sanku_sire.h"
#include "details/uma_list.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/opening.h"
#include "store/grid_sort.h"
#include "store/horsemaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TfrSbData* frSbData = nullptr;

namespace {

// A label whose text is drawn `pixels` high.
QLabel* sizedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int pixels,
                   bool bold = false)
{
    QLabel* l = placeLabel(parent, QString::fromLatin1(name), text, left, top, width);
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    l->resize(width < 0 ? l->sizeHint().width() : width, pixels + 3);
    return l;
}

// An invisible label that only keeps a value under its name.
QLabel* hidden(QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(parent), name);
    l->hide();
    return l;
}

} // namespace

TfrSbData::TfrSbData(QWidget* owner) : TDetailForm(owner, QStringLiteral("frSbData"))
{
    buildControls();
    FormCreate();
}

TfrSbData::~TfrSbData()
{
    if (frSbData == this)
        frSbData = nullptr;
}

void TfrSbData::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);

    Label1 = sizedLabel(client, "Label1", QStringLiteral("馬名："), 16, 10, -1, 15, true);
    lbl_Uname = sizedLabel(client, "lbl_Uname", QString(), 70, 10, 200, 15, true);
    lbl_Color = sizedLabel(client, "lbl_Color", QString(), 280, 10, 80, 15, true);
    lbl_Uname_EN = sizedLabel(client, "lbl_Uname_EN", QString(), 70, 30, 290, 13);
    placeLabel(client, "Label2", QStringLiteral("生年"), 380, 12);
    lbl_BYear = placeLabel(client, "lbl_BYear", QString(), 410, 12, 30);
    placeLabel(client, "Label5", QStringLiteral("年"), 442, 12);
    Label3 = placeLabel(client, "Label3", QStringLiteral("輸入"), 470, 12);
    lbl_InYear = placeLabel(client, "lbl_InYear", QString(), 500, 12, 30);
    Label4 = placeLabel(client, "Label4", QStringLiteral("年"), 532, 12);
    placeLabel(client, "Label6", QStringLiteral("産地"), 380, 32);
    lbl_home = placeLabel(client, "lbl_home", QString(), 410, 32, 200);
    lbl_ha_num = placeLabel(client, "lbl_ha_num", QString(), 774, 0, 60);
    // Hidden state: lbl_mode holds the kind and lbl_ktnum the pedigree number. lbl_ClNum and
    // lbl_SrtAsc are handed to Attach_UmaList and Set_UmaList_Sort.
    lbl_mode = hidden(client, "lbl_mode");
    lbl_ktnum = hidden(client, "lbl_ktnum");
    lbl_ClNum = hidden(client, "lbl_ClNum");
    lbl_SrtAsc = hidden(client, "lbl_SrtAsc");
    btnUmData = named(new QPushButton(QStringLiteral("競争馬データを開く"), client), "btnUmData");
    btnUmData->setGeometry(640, 30, 130, 20);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");

    pgcUList = named(new TPageControl(client), "pgcUList");
    pgcUList->setTabPosition(QTabWidget::South);
    pgcUList->setOnDrawTab(Draw_ColorTab);
    TabSheet1 = named(new TTabSheet(pgcUList), "TabSheet1");
    TabSheet2 = named(new TTabSheet(pgcUList), "TabSheet2");
    pgcUList->addTab(TabSheet1, QStringLiteral("血統表"));
    pgcUList->addTab(TabSheet2, QStringLiteral("産駒"));
    // Each pedigree box reports its index k to pneDblClick on a double-click.
    ketto.build(TabSheet1, [this](int k) { pneDblClick(k); });

    QStringList ages;
    // Item i holds age i (0 to 50), so FormCreate's indexes 2 and 11 select ages 2 and 11.
    for (int i = 0; i <= 50; ++i)
        ages << QString::number(i);
    cboFrYear = named(new QComboBox(TabSheet2), "cboFrYear");
    cboFrYear->addItems(ages);
    cboFrYear->setGeometry(8, 2, 44, 18);
    cboFrYear->setAttribute(Qt::WA_InputMethodEnabled, false);
    QLabel* l7 = placeLabel(TabSheet2, "Label7", QStringLiteral("歳"), 54, 4);
    QLabel* l8 = placeLabel(TabSheet2, "Label8", QStringLiteral("～"), 70, 4);
    cboToYear = named(new QComboBox(TabSheet2), "cboToYear");
    cboToYear->addItems(ages);
    cboToYear->setGeometry(86, 2, 44, 18);
    cboToYear->setAttribute(Qt::WA_InputMethodEnabled, false);
    QLabel* l9 = placeLabel(TabSheet2, "Label9", QStringLiteral("歳"), 132, 4);
    chkGen = named(new QCheckBox(QStringLiteral("現役"), TabSheet2), "chkGen");
    chkGen->setGeometry(170, 2, 56, 18);
    chkDel = named(new QCheckBox(QStringLiteral("抹消"), TabSheet2), "chkDel");
    chkDel->setGeometry(230, 2, 56, 18);
    chkMit = named(new QCheckBox(QStringLiteral("未登録"), TabSheet2), "chkMit");
    chkMit->setGeometry(290, 2, 66, 18);
    for (QCheckBox* c : {chkGen, chkDel, chkMit})
        c->setChecked(true);
    btnDpk = named(new QPushButton(QStringLiteral("一覧取得"), TabSheet2), "btnDpk");
    btnCancel = named(new QPushButton(QStringLiteral("取得中止"), TabSheet2), "btnCancel");
    stgUmaList = named(new StringGrid(TabSheet2), "stgUmaList");
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(12);
    stgUmaList->setFont(gridFont);
    ProgressBar1 = named(new QProgressBar(TabSheet2), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    stxtPickCnt = named(new QLabel(TabSheet2), "stxtPickCnt");
    stxtPickCnt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stxtPickCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label10 = placeLabel(TabSheet2, "Label10", QStringLiteral("頭"), 856, 316);
    // Shown only for a sire; FormCreate sets their visibility from the kind.
    m_sireOnly = {btnDpk, stxtPickCnt, Label10, ProgressBar1, cboFrYear, l7, l8, cboToYear, l9, chkGen, chkDel, chkMit};

    setCancelButton(this, btnClose);
    emptyOnClose({stgUmaList});
    // A sire scan locks every other window, so closing enables them again.
    setUnlockOnClose(true);
    Attach_UmaList(this, stgUmaList, lbl_ClNum, lbl_SrtAsc);
    connect(btnDpk, &QPushButton::clicked, this, &TfrSbData::btnDpkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrSbData::btnCancelClick);
    connect(btnUmData, &QPushButton::clicked, this, &TfrSbData::btnUmDataClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrSbData::btnCloseClick);
}

void TfrSbData::FormCreate()
{
    numberWindow();
    placeBesideOpener(25, 25);
    resize(915, 475);
    TabSheet1->setColor(gTabColor);
    TabSheet2->setColor(gTabColor);
    pgcUList->setGeometry(8, 64, 880, 364);
    // The window opens on the pedigree tab.
    pgcUList->setCurrentWidget(TabSheet1);
    btnDpk->setGeometry(788, 2, 81, 17);
    // Stays hidden until Set_Ketto_Sb finds a horse record for the pedigree number.
    btnUmData->hide();
    // Same place as btnDpk: the two swap while a scan runs.
    btnCancel->setGeometry(788, 2, 81, 17);
    btnCancel->hide();
    stxtPickCnt->setGeometry(780, 313, 73, 18);
    Label10->setGeometry(856, 316, 13, 13);
    lbl_ha_num->setGeometry(774, 0, 60, 12);
    ProgressBar1->setGeometry(8, 314, 600, 15);
    btnClose->setGeometry(835, 0, 57, 17);
    cboFrYear->setCurrentIndex(2);
    cboToYear->setCurrentIndex(11);

    // The globals are read only here. From now on the kind and number are read back from lbl_mode
    // and lbl_ha_num.
    const QString kind = gOpnSbKind;
    const QString num = gOpnHansyokuNum;
    const QString name = gOpnHansyokuName;
    lbl_mode->setText(kind);
    lbl_ha_num->setText(num);
    lbl_Uname->setText(name);
    // Only the exact kind "種牡馬" counts as a sire; any other text, including an empty one, is
    // treated as a mare.
    const bool sire = kind == u"種牡馬";
    if (sire) {
        setWindowTitle(QStringLiteral("種牡馬データ - ") + name);
        // A sire's grid starts at 24 to leave room for the filter row above it. A mare's grid
        // starts at 8 and is 34 pixels taller.
        stgUmaList->setGeometry(8, 24, 862, 286);
    } else {
        setWindowTitle(QStringLiteral("繁殖牝馬データ - ") + name);
        stgUmaList->setGeometry(8, 8, 862, 320);
    }
    for (QWidget* w : std::as_const(m_sireOnly))
        w->setVisible(sire);
    Set_UmaList_Grid(*stgUmaList, true);
    addToWindowMenu();
    Set_Ketto_Sb();
}

void TfrSbData::Set_Ketto_Sb()
{
    const SbHeader h = Get_Sb_Header(lbl_ha_num->text());
    lbl_Uname->setText(h.Bamei);
    lbl_Uname_EN->setText(h.BameiEng);
    lbl_ktnum->setText(h.KettoNum);
    lbl_Color->setText(h.Color);
    lbl_home->setText(h.home);
    lbl_BYear->setText(h.BYear);
    lbl_InYear->setText(h.InYear);
    // The import year and its two labels are shown only when the header says so.
    for (QWidget* w : {static_cast<QWidget*>(lbl_InYear), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setVisible(h.inYearShown);
    ketto.show(::Set_Ketto_Sb(lbl_ha_num->text()));
    // A mare's foals are listed here at once; a sire's wait for btnDpk.
    if (lbl_mode->text() != u"種牡馬")
        Mk_Sanku_Hinba();
    // The button appears only when the pedigree number is non-empty and Fnd_UM_Rec finds a
    // non-blank record for it.
    if (!lbl_ktnum->text().isEmpty() && !Fnd_UM_Rec(lbl_ktnum->text()).trimmed().isEmpty())
        btnUmData->show();
}

void TfrSbData::Mk_Sanku_Hinba()
{
    const int thisYear = appclock::today().year();
    const auto lines = Get_Foal_Lines(lbl_ha_num->text(), lbl_BYear->text(), QString(), thisYear);
    // When no lines come back, the grid is left as it was.
    if (!lines)
        return;
    QList<QStringList> rows;
    for (const QByteArray& sk : *lines)
        rows << Mk_UmaList_Row(sk, std::nullopt, thisYear);
    Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, Fill_UmaList(*stgUmaList, rows, true));
}

QList<QWidget*> TfrSbData::sireControls() const
{
    // btnUmData is included only when visible, so a hidden button is neither disabled nor enabled
    // again by the scan.
    QList<QWidget*> out = {btnClose, cboFrYear, cboToYear, chkGen, chkDel, chkMit};
    if (!btnUmData->isHidden())
        out << btnUmData;
    return out;
}

void TfrSbData::btnDpkClick()
{
    const QString num = lbl_ha_num->text().trimmed();
    // Both the breeding number and the birth year must be present codes before a scan.
    if (!Is_Present_Code(num) || !Is_Present_Code(lbl_BYear->text().trimmed()))
        return;
    // Events pumped during the run may destroy the window. self shows whether close() may still be
    // called for a close requested meanwhile.
    const QPointer<TfrSbData> self(this);
    Mk_Sanku_Sire(num);
    if (self && m_closeAfterRun)
        close();
}

void TfrSbData::Mk_Sanku_Sire(const QString& num)
{
    StringGrid* g = stgUmaList;
    ProgressBar1->setValue(0);
    // Rows from 1 on are emptied; row 0 is left as it is.
    for (int r = 1; r < g->RowCount(); ++r)
        g->model().setRowCells(r, QStringList());
    stxtPickCnt->clear();
    if (!Is_Present_Code(num))
        return;
    const bool gen = chkGen->isChecked(), del = chkDel->isChecked(), mit = chkMit->isChecked();
    // With no status box checked no foal could be kept, so no run starts.
    if (!gen && !del && !mit)
        return;

    // Until run is destroyed at a return, the window refuses to close and the other windows, menus
    // and the top window's Close are locked.
    DetailRun run(this);
    const QPointer<TfrSbData> self(this);
    btnDpk->hide();
    g->hide();
    btnCancel->show();
    // The first pump lets the hidden grid and the swapped buttons take effect before the long
    // scan.
    run.pump();
    if (!self)
        return;
    const QList<QWidget*> disabled = sireControls();
    for (QWidget* w : disabled)
        w->setEnabled(false);
    // Undoes the swap and enables exactly the controls disabled above. It is called on both the
    // stopped path and the finished path.
    const auto restore = [&] {
        btnCancel->hide();
        btnDpk->show();
        g->show();
        for (QWidget* w : disabled)
            w->setEnabled(true);
    };

    const QString sireName = lbl_Uname->text().trimmed();
    const int Y = appclock::today().year();
    const int From = numfmt::strToIntDef(cboFrYear->currentText(), 0);
    const int To = numfmt::strToIntDef(cboToYear->currentText(), 0);
    // Sire_Scan_Years takes this year and the chosen age range. The callback pumps events, and the
    // scan ends when it returns false.
    const SireLines found = Collect_Sire_Lines(num, Sire_Scan_Years(Y, From, To), [&] { return run.pump(); });
    if (!self)
        return;
    // The grid always keeps at least one data row under row 0.
    g->setRowCount(qMax<int>(found.lines.size(), 1) + 1);
    // A stopped collection leaves one empty data row and no count.
    if (found.stopped) {
        g->setRowCount(2);
        restore();
        return;
    }

    // The maximum is at least 1, so the bar has a range even when nothing was found.
    ProgressBar1->setMaximum(qMax<int>(found.lines.size(), 1));
    ProgressBar1->setValue(0);
    int kept = 0;
    for (int i = 0; i < found.lines.size(); ++i) {
        ProgressBar1->setValue(i);
        // A stop or a close between lines ends the loop, and the rows kept so far stay.
        if (!run.pump())
            break;
        const QStringList row = Mk_UmaList_Row(found.lines[i], sireName, Y);
        // A line whose status is not among the checked boxes takes no row, so kept counts the rows
        // written. For example, 5 lines with 2 skipped fill rows 1 to 3.
        if (!Sire_Status_Kept(row[kUlStatus], gen, del, mit))
            continue;
        ++kept;
        g->setRowHeights(kept, 18);
        g->model().setRowCells(kept, row);
    }
    if (!self)
        return;
    const bool stopped = stopRequested();
    // The rows shrink to the kept ones plus row 0, with at least one data row.
    g->setRowCount(qMax(kept, 1) + 1);
    // A count is shown only for an unstopped run that kept rows; otherwise "---" is shown.
    stxtPickCnt->setText(kept > 0 && !stopped ? QString::number(kept) : QStringLiteral("---"));
    Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, GridSort{kUlAge, false});
    // The test uses the number of found lines, not the number kept.
    if (found.lines.size() > 1)
        Srt_Grid_Desc(g->model(), kUlAgeNum, true);
    restore();
    // The bar is set full on every path that reaches here, including a stop inside the loop.
    ProgressBar1->setValue(ProgressBar1->maximum());
}

bool TfrSbData::FormCloseQuery()
{
    // During a run the close is refused but not ignored. It stops the run and marks the window,
    // and btnDpkClick closes it once Mk_Sanku_Sire has returned.
    if (running()) {
        requestStop();
        m_closeAfterRun = true;
        return false;
    }
    return TDetailForm::FormCloseQuery();
}

void TfrSbData::btnCancelClick()
{
    requestStop();
}

void TfrSbData::btnUmDataClick()
{
    const QString num = lbl_ktnum->text().trimmed();
    if (!Is_Present_Code(num))
        return;
    Opn_UmaRes_Form(this, lbl_Uname->text().trimmed(), num);
}

void TfrSbData::btnCloseClick()
{
    close();
}

void TfrSbData::pneDblClick(int k)
{
    // Both the name and the pedigree number of box k must be non-empty before anything opens.
    const QString name = ketto.nm[k]->text().trimmed();
    const QString num = ketto.ktn[k]->text().trimmed();
    if (!name.isEmpty() && !num.isEmpty())
        Open_SbData(this, Ketto_Box_Kind(k), num, name);
}

// Writes the three hand-over values, then opens through the opening protocol with the opener's
// position. Returns false when nothing opened.
bool Open_SbData(QWidget* opener, const QString& kind, const QString& num, const QString& name)
{
    gOpnSbKind = kind;
    gOpnHansyokuNum = num;
    gOpnHansyokuName = name;
    return Opn_Detail_Form(opener, QStringLiteral("TfrSbData"));
}
