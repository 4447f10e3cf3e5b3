/*
 * Builds the ride-list tab's filters, grid, summary line and race pop-up in code, then runs a scan
 * when the start button is pressed. btnRcPickClick disables the filters, builds a filter from the
 * controls and calls Pick_RcList with hooks that pump events, read the cancel byte and step the
 * progress bar, then fills the grid and summary from the result. The cancel and close-permission
 * bytes belong to the window class and are reached through pointers, so the stop button only sets
 * a byte that the goOn hook reads. prepare must run before the first scan so the grid has its
 * columns and headers. Double-click and right-click read the grid cell under the last mouse-down
 * point and pass their choice to other windows through globals.
 */
#include "details/rc_list_tab.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "details/detail_form.h"
#include "platform/clock.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/racecard_dclr.h"
#include "store/code_tables.h"
#include "store/person.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Pixel height of every grid row, set in prepare and again after each fill because the fill
// changes the row count.
constexpr int kRcRowHeight = 17;

// Packs a date as yyyymmdd so it compares in order with a runner line's Year*10000+MonthDay, e.g.
// 2024-03-05 gives 20240305.
int dateNumber(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

} // namespace

// The tab is parented to sheet, so Qt owns it; cancel and canClose are not owned, and the scope
// guard in btnRcPickClick writes canClose even after the tab is gone.
TRcListTab::TRcListTab(TDetailForm* form, RcListPerson person, QLabel* codeLabel, char* cancel, char* canClose,
                       QWidget* sheet)
    : QWidget(sheet), m_form(form), m_person(person), m_code(codeLabel), m_cancel(cancel), m_canClose(canClose)
{
    setGeometry(0, 0, 481, 293);
    buildControls();
}

void TRcListTab::buildControls()
{
    dtpFromDt = named(new QDateEdit(this), "dtpFromDt");
    dtpToDt = named(new QDateEdit(this), "dtpToDt");
    for (QDateEdit* d : {dtpFromDt, dtpToDt}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    dtpFromDt->setGeometry(3, 6, 86, 21);
    placeLabel(this, "Label81", QStringLiteral("～"), 91, 9);
    dtpToDt->setGeometry(106, 6, 86, 21);
    cboCrs = named(new QComboBox(this), "cboCrs");
    // "全場" is the no-racecourse-limit item for Mk_RcList_Filter; any other item is turned into a
    // racecourse code by its name.
    cboCrs->addItems({"全場", "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉"});
    cboCrs->setGeometry(196, 6, 56, 21);
    chkSiba = named(new QCheckBox(QStringLiteral("芝"), this), "chkSiba");
    chkSiba->setGeometry(256, 8, 34, 17);
    chkDart = named(new QCheckBox(QStringLiteral("ダ"), this), "chkDart");
    chkDart->setGeometry(290, 8, 34, 17);
    chkSiba->setChecked(true);
    chkDart->setChecked(true);
    cboDist = named(new QComboBox(this), "cboDist");
    // "全距離" means no distance limit; any other item is parsed as an exact distance, since the
    // filter sets its low and high bounds alike.
    cboDist->addItems({"全距離", "1000", "1150", "1200", "1300", "1400", "1500", "1600", "1700", "1800", "1900", "2000",
                       "2100", "2200", "2300", "2400", "2500", "2600", "3000", "3200", "3400", "3600"});
    cboDist->setGeometry(326, 6, 64, 21);
    placeLabel(this, "Label82", QStringLiteral("ｍ"), 392, 9);
    btnRcPick = named(new QPushButton(QStringLiteral("一覧取得"), this), "btnRcPick");
    btnRPccl = named(new QPushButton(QStringLiteral("取得中止"), this), "btnRPccl");
    // Both buttons share one place: the stop button stays hidden until a scan starts, and the
    // guard swaps them back when it ends.
    for (QPushButton* b : {btnRcPick, btnRPccl})
        b->setGeometry(406, 5, 67, 23);
    btnRPccl->hide();
    setHint(btnRcPick, m_person == RcListPerson::Kisyu
                           ? QStringLiteral("中央競馬での騎乗成績を取得します。開催週の成績は確定データ（全馬の着順・位置あり）取得済のものが対象となります。")
                           : QStringLiteral("中央競馬での管理馬成績を取得します。開催週の成績は確定データ（全馬の着順・位置あり）取得済のものが対象となります。"));

    stgRcList = named(new StringGrid(this), "stgRcList");
    stgRcList->setGeometry(3, 34, 470, 218);
    // With default drawing off, every cell is painted by OnDrawCell, that is, Paint_RcList_Cell.
    stgRcList->setDefaultDrawing(false);

    ProgressBar2 = named(new QProgressBar(this), "ProgressBar2");
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setGeometry(3, 256, 120, 14);
    stxtRcCnt = placeLabel(this, "stxtRcCnt", QString(), 126, 256, 36);
    stxtRcCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeLabel(this, "Label83", QStringLiteral("件"), 164, 256);

    // Summary: 着度数 1st-2nd-3rd-out [runs] and the three rates.
    int left = 3;
    // put places a fixed-width value label and text a caption at its own width; both move left on
    // by the width plus 2, so the summary runs left to right at y 274 in call order.
    const auto put = [&](QLabel*& l, const char* name, const char* text, int width) {
        l = placeLabel(this, name, QString::fromUtf8(text), left, 274, width);
        left += width + 2;
    };
    const auto text = [&](const char* name, const char* t) {
        QLabel* l = placeLabel(this, name, QString::fromUtf8(t), left, 274);
        left += l->width() + 2;
    };
    text("Label84", "着度数");
    put(lbl_Shu1, "lbl_Shu1", "***", 24);
    text("Label85", "-");
    put(lbl_Shu2, "lbl_Shu2", "***", 24);
    text("Label86", "-");
    put(lbl_Shu3, "lbl_Shu3", "***", 24);
    text("Label87", "-");
    put(lbl_Shu_gai, "lbl_Shu_gai", "****", 30);
    text("Label88", "[");
    put(lbl_Shu_sum, "lbl_Shu_sum", "****", 30);
    text("Label89", "]");
    text("Label90", "勝率");
    put(lbl_ShuSho, "lbl_ShuSho", "*.***", 34);
    text("Label91", "連対");
    put(lbl_ShuRen, "lbl_ShuRen", "*.***", 34);
    text("Label92", "３着");
    put(lbl_ShuSan, "lbl_ShuSan", "*.***", 34);
    for (QLabel* l : {lbl_Shu1, lbl_Shu2, lbl_Shu3, lbl_Shu_gai, lbl_Shu_sum})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayVTR = named(PopupMenu1->addAction(QStringLiteral("レース動画を再生(&R)")), "pmnPlayVTR");
    pmnOpnShu = named(PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)")), "pmnOpnShu");

    connect(btnRcPick, &QPushButton::clicked, this, &TRcListTab::btnRcPickClick);
    connect(btnRPccl, &QPushButton::clicked, this, &TRcListTab::btnRPcclClick);
    connect(stgRcList, &StringGrid::DblClick, this, &TRcListTab::stgRcListDblClick);
    connect(stgRcList, &StringGrid::MouseDown, this, &TRcListTab::stgRcListMouseDown);
    connect(pmnPlayVTR, &QAction::triggered, this, &TRcListTab::pmnPlayVTRClick);
    connect(pmnOpnShu, &QAction::triggered, this, &TRcListTab::pmnOpnShuClick);
    // The lambda captures m_person, so the jockey and trainer windows colour and align different
    // name columns.
    stgRcList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_RcList_Cell(*g, m_person, c, r, rect, s, p);
    };
}

void TRcListTab::prepare()
{
    const QDate today = appclock::today();
    dtpToDt->setDate(today);
    dtpFromDt->setDate(today.addMonths(-2));
    cboCrs->setCurrentIndex(0);
    cboDist->setCurrentIndex(0);
    StringGrid* g = stgRcList;
    g->setColCount(kRcColCount);
    g->setRowCount(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setLeftCol(0);
    for (int r = 0; r < g->RowCount(); ++r)
        g->setRowHeights(r, kRcRowHeight);
    for (int c = 0; c < kRcColCount; ++c) {
        g->setCells(c, 0, RcList_Header(m_person, c));
        g->setColWidths(c, RcList_ColWidth(m_person, c));
    }
    // strToIntDef gives 0 for a blank or non-numeric code, so the start button is only enabled for
    // a code above 0; btnRcPickClick checks this again.
    btnRcPick->setEnabled(numfmt::strToIntDef(m_code->text().trimmed(), 0) > 0);
}

void TRcListTab::setScanning(bool on)
{
    // m_others comes from setScanControls; the guard in btnRcPickClick calls this with false to
    // enable them all again and show the grid.
    for (QWidget* w : QList<QWidget*>{dtpFromDt, dtpToDt, cboCrs, chkSiba, chkDart, cboDist} + m_others)
        w->setEnabled(!on);
    stgRcList->setVisible(!on);
}

void TRcListTab::showSummary(const RcListSum& s)
{
    const std::pair<QLabel*, QString> texts[] = {{lbl_Shu1, s.c1},   {lbl_Shu2, s.c2},     {lbl_Shu3, s.c3},
                                                 {lbl_Shu_gai, s.gai}, {lbl_Shu_sum, s.sum}, {lbl_ShuSho, s.sho},
                                                 {lbl_ShuRen, s.ren}, {lbl_ShuSan, s.san}};
    for (const auto& [l, t] : texts)
        l->setText(t);
}

// The scan blocks inside this call while run.pump() handles events, so the window can be closed
// and the tab deleted during it; self and the local byte pointers let the code after the scan work
// out what is still there.
void TRcListTab::btnRcPickClick()
{
    *m_cancel = 0;
    const QString code = m_code->text().trimmed();
    if (numfmt::strToIntDef(code, 0) <= 0)
        return;
    const QPointer<TRcListTab> self(this);
    // The run keeps the other windows locked for as long as it lives.
    DetailRun run(m_form);
    *m_canClose = 0;
    btnRPccl->show();
    btnRcPick->hide();
    showSummary(RcListSum());
    stxtRcCnt->clear();
    // Range 0..1 holds until setFileCount reports the real number of files.
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    setScanning(true);
    // However the scan ends (done, stopped, a store error, the window gone), the controls and the
    // close permission come back; the run unlocks the other windows.
    char* canClose = m_canClose;
    const auto restore = qScopeGuard([this, self, canClose] {
        *canClose = 1;
        if (!self)
            return;
        setScanning(false);
        btnRPccl->hide();
        btnRcPick->show();
    });

    const RcListFilter filter =
        Mk_RcList_Filter(m_person, code, dateNumber(dtpFromDt->date()), dateNumber(dtpToDt->date()), cboCrs->currentText(),
                         cboDist->currentText(), chkSiba->isChecked(), chkDart->isChecked());
    // Copied for the same reason, so the goOn hook never has to go through this.
    char* cancel = m_cancel;
    RcListHooks hooks;
    hooks.goOn = [&run, cancel] { return run.pump() && *cancel == 0; };
    // qMax keeps the range above 0..0 when the date range has no files.
    hooks.setFileCount = [this](int n) { ProgressBar2->setRange(0, qMax(n, 1)); };
    hooks.fileRead = [this, &run] {
        if (run.live())
            ProgressBar2->setValue(ProgressBar2->value() + 1);
    };
    // On a stop the scan has no rows, so the grid gets one empty data row, the count shows "--"
    // and the summary falls back to its asterisks.
    const RcListScan scan = Pick_RcList(filter, hooks);
    if (!self)
        return;

    StringGridModel& grid = stgRcList->model();
    stxtRcCnt->setText(Set_RcList_Grid(grid, scan));
    // Row 0 is the header and keeps its height; only the rows just created need theirs set.
    for (int r = 1; r < grid.RowCount(); ++r)
        stgRcList->setRowHeights(r, kRcRowHeight);
    // The summary is worked out from the grid, after Set_RcList_Grid has filled and sorted it.
    showSummary(Fill_RcList_Sum(grid));
}

// The scan notices this at its next goOn call, between lines of a file or between files.
void TRcListTab::btnRPcclClick()
{
    *m_cancel = 1;
}

// The double-click carries no position, so the cell under the last mouse-down is used to ignore
// the header and empty space, while the grid's current cell decides what opens.
void TRcListTab::stgRcListDblClick()
{
    int c = -1, r = -1;
    stgRcList->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
    if (c < 0 || r < stgRcList->FixedRows())
        return;
    Set_Opener_Pos(m_form);
    const int col = stgRcList->Col(), row = stgRcList->Row();
    const auto cell = [&](int k) { return stgRcList->Cells(k, row).trimmed(); };
    const QString text = cell(col);
    // A race name opens the race card in "過去" mode for the race whose date, racecourse and race
    // number are passed through globals; a horse name opens the horse window; the other person's
    // name opens that person's window by code, except "**".
    if (col == kRcRaceName && !text.isEmpty()) {
        gOpnShuMode = QStringLiteral("過去");
        gOpnRaceDate = cell(kRcDate);
        gOpnJyoCD = cell(kRcJyoCD);
        gOpnRaceNum = cell(kRcRaceNum);
        Opn_Detail_Form(m_form, QStringLiteral("TfrMain"), false);
    } else if (col == kRcBamei && !text.isEmpty()) {
        Opn_UmaRes_Form(m_form, text, cell(kRcKettoNum));
    } else if (m_person == RcListPerson::Kisyu && col == kRcChokyosi && !text.isEmpty()) {
        Opn_Chokyo_Form(m_form, cell(kRcChokyosiCode), text);
    } else if (m_person == RcListPerson::Chokyosi && col == kRcKisyu && !text.isEmpty() && text != u"**") {
        Opn_Kishu_Form(m_form, cell(kRcKisyuCode), text);
    }
}

// Every press is stored for the double-click handler; only a right-click on a data row, in columns
// up to the race name, goes on to the pop-up.
void TRcListTab::stgRcListMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    m_pressAt = QPoint(X, Y);
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgRcList->MouseToCell(X, Y, c, r);
    if (r < 1 || c < 0 || c > kRcRaceName)
        return;
    gOpnPopKey = stgRcList->Cells(kRcRaceKey, r).trimmed();
    // A row without a race key, such as the empty row after a stop, gets no menu.
    if (gOpnPopKey.isEmpty())
        return;
    pmnPlayVTR->setEnabled(gRaceVtr);
    const QStringList captions = RcList_Popup_Captions(stgRcList->model(), r);
    pmnPlayVTR->setText(captions[0]);
    pmnOpnShu->setText(captions[1]);
    // Set_PopKey_Parts takes no arguments and is only called here once gOpnPopKey holds this row's
    // key.
    Set_PopKey_Parts();
    // Video play stays on only when gRaceVtr is set and JVMVCheck reports above 0 for this key.
    if (gRaceVtr && frTop && frTop->JVLink1->JVMVCheck(gOpnPopKey) <= 0)
        pmnPlayVTR->setEnabled(false);
    PopupMenu1->popup(stgRcList->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TRcListTab::pmnPlayVTRClick()
{
    // The key comes from the right-click that opened the menu; without frTop nothing plays.
    if (frTop)
        Play_Race_Video(m_form, *frTop->JVLink1, gOpnPopKey);
}

void TRcListTab::pmnOpnShuClick()
{
    // The flags are set before the race card opens; the race is the one whose key is in gOpnPopKey
    // since the right-click.
    gOpnShuPopup = 1;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    Opn_Detail_Form(m_form, QStringLiteral("TfrMain"), false);
}

// Header cells get only the indent of 2. In data rows Cnv_Jyuni_Color colours the popularity and
// place cells, the time turns red when the record column holds "*", and the race name, horse name
// and other person's name are indented while columns 12, 13 and 25 keep the style's alignment and
// the rest are centred.
void Paint_RcList_Cell(StringGrid& Grid, RcListPerson Person, int ACol, int ARow, const QRect& Rect,
                       GridDrawState State, QPainter& Canvas)
{
    CellStyle look = gridCellStyle(Grid, State);
    const QString text = Grid.Cells(ACol, ARow);
    if (ARow < Grid.FixedRows()) {
        look.indent = 2;
    } else {
        if (ACol == kRcNinki || ACol == kRcJyuni)
            look.brush = Cnv_Jyuni_Color(text);
        if (ACol == kRcTime && Grid.Cells(kRcRecord, ARow) == u"*")
            look.font = Qt::red;
        const int nameCol = Person == RcListPerson::Kisyu ? kRcChokyosi : kRcKisyu;
        if (ACol == kRcRaceName || ACol == kRcBamei || ACol == nameCol)
            look.indent = 2;
        else if (ACol != 12 && ACol != 13 && ACol != 25)
            look.align = Qt::AlignHCenter;
    }
    Draw_GridCell(Canvas, Rect, text, look, gStgPos);
}
