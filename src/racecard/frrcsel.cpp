/*
 * Shows one race day in an MDI child window, with the day's races in one grid and its 特別登録 races
 * in another. Changing the date runs Upd_RaceList, which refills both grids, recomputes the
 * buttons and retitles the window. A double-click or Enter on a row stores that race in the gOpn…
 * globals and opens its card; a right-click on the race list offers that race's videos. The data
 * fetch and the mark run go to the free Exc_RcDataGet and Exc_TGMark, which receive this window as
 * *this. Run_Start and Run_End set and clear m_running, and while it is set a second run is
 * refused and the window will not close.
 */
#include "racecard/frrcsel.h"

#include "app/globals.h"
#include "app/racevideo.h"
#include "platform/clock.h"
#include "platform/eventpump.h"
#include "platform/jvlink.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/winlock.h"
#include "racecard/kako_grid.h"
#include "racecard/racecard_dclr.h"
#include "racecard/racelist_load.h"
#include "racecard/racelist_paint.h"
#include "racecard/raceday_top.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QAction>
#include <QDateEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

// Cleared in FormCreate and set only by btnCancelClick; this file never reads it.
bool gRcSelCancel = false;

namespace {

const QString kCaption = QStringLiteral("レース一覧");
const QString kShutu = QStringLiteral("出馬表");
const QString kToroku = QStringLiteral("特別登録");

// One list column: a UTF-8 heading for the fixed row, and a pixel width.
struct Column {
    const char* heading;
    int width; // -1: hidden
};

// Hidden columns still hold data. Opn_Shutuba reads columns 0, 2 and 3, raceDayRows reads 2, 3, 7
// and 9, and Run_End reads column 12 (WIN5).
const Column kRcListColumns[kRcListCols] = {
    {"", -1},      {"場名", 29}, {"", -1},       {"Ｒ", 18},   {"発走", 29},   {"", -1},   {"レース名", 150}, {"距離", 39},
    {"", -1},      {"状態", 25}, {"天候", 27},   {"頭", 17},   {"WIN5", 23},   {"取除", 23}, {"騎変", 23},
};
const Column kTkListColumns[kTkListCols] = {
    {"", -1}, {"場名", 28}, {"", -1}, {"Ｒ", 17}, {"レース名", 173}, {"年齢", 36}, {"条件", 55}, {"重量", 38},
    {"距離", 40}, {"頭", 20},
};

// Passes the extra arguments first and the parent last, then sets the object name through named.
template <class W, class... A>
W* selMake(QWidget* parent, const char* name, A&&... args)
{
    return named(new W(std::forward<A>(args)..., parent), name);
}

// One fixed heading row 15 pixels high, whole rows selected, a vertical scroll bar only.
StringGrid* listGrid(TTabSheet* sheet, const char* name, const Column* cols, int n)
{
    auto* g = selMake<StringGrid>(sheet, name);
    g->setColCount(n);
    // Starts with the heading and one data row; fillGrid sets the real row count later.
    g->setRowCount(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setRowSelect(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setDefaultDrawing(false);
    for (int c = 0; c < n; ++c) {
        g->setCells(c, 0, QString::fromUtf8(cols[c].heading));
        g->setColWidths(c, cols[c].width);
    }
    return g;
}

// The rows of a list, or one empty data row; rows 13 pixels high.
void fillGrid(StringGrid* g, const QList<QStringList>& rows)
{
    // There is always at least one data row. For example, 0 races gives RowCount 2 with one blank
    // row, and 12 races gives RowCount 13.
    g->setRowCount(int(qMax<qsizetype>(rows.size(), 1)) + 1);
    for (int r = 1; r < g->RowCount(); ++r) {
        // Grid row r holds list entry r - 1; rows past the list end are cleared with an empty
        // list.
        g->model().setRowCells(r, r <= rows.size() ? rows[r - 1] : QStringList());
        g->setRowHeights(r, 13);
    }
    g->setRowHeights(0, 15);
}

} // namespace

TfrRcSel::TfrRcSel(QWidget* owner) : TMdiChild(owner, QStringLiteral("frRcSel"))
{
    // FormCreate uses the grids, the tabs and the date picker, so the controls must exist before
    // it runs.
    buildControls();
    FormCreate();
}

void TfrRcSel::buildControls()
{
    setWindowTitle(kCaption);
    // A single border with only the minimise button.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* b = new QWidget;
    b->setObjectName(QStringLiteral("frRcSelClient"));
    b->setFixedSize(466, 611);
    setWidget(b);
    adjustSize(); // an MDI child added before its client area would keep its empty size

    dtpRcDate = selMake<QDateEdit>(b, "dtpRcDate");
    dtpRcDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpRcDate->setCalendarPopup(true);
    // Input methods are turned off, so the date field takes only direct key input.
    dtpRcDate->setAttribute(Qt::WA_InputMethodEnabled, false);
    QFont pickerFont(kFontGothic);
    pickerFont.setPixelSize(13);
    pickerFont.setBold(true);
    dtpRcDate->setFont(pickerFont);
    dtpRcDate->setGeometry(8, 8, 120, 25);
    btnDList = placeButton(b, "btnDList", QStringLiteral("ﾘｽﾄ"), QRect(132, 8, 36, 25),
                           QStringLiteral("開催日付の画面を開きます（開催日付の画面からも開催日選択ができます）"));
    btnWin5 = placeButton(b, "btnWin5", QStringLiteral("WIN5情報"), QRect(172, 8, 58, 25),
                          QStringLiteral("当日のWIN5情報を開きます"));
    btnDataGet = placeButton(b, "btnDataGet", QStringLiteral("開催情報取得"), QRect(232, 8, 100, 25),
                             QStringLiteral("当日の開催情報（オッズ情報・レース結果を含む）を取得します"));
    btnTGMark = placeButton(b, "btnTGMark", QStringLiteral("印"), QRect(334, 8, 51, 25),
                            QStringLiteral("当日のレースについて、PC予想の馬印データを一括作成します"));
    btnTGMark->setEnabled(false);
    // btnCancel covers 232–385, the span of btnDataGet and btnTGMark; Run_Start shows it in their
    // place and Run_End swaps them back.
    btnCancel = placeButton(b, "btnCancel", QStringLiteral("中止"), QRect(232, 8, 153, 25));
    btnCancel->hide();
    btnClose = placeButton(b, "btnClose", QStringLiteral("閉じる"), QRect(390, 8, 70, 25));
    setCancelButton(this, btnClose);

    pgcRcSel = selMake<TPageControl>(b, "pgcRcSel");
    pgcRcSel->setTabPosition(QTabWidget::South);
    pgcRcSel->setOnDrawTab(Draw_ColorTab);
    pgcRcSel->setGeometry(0, 40, 466, 556);
    tbsShutu = named(new TTabSheet, "tbsShutu");
    tbsToroku = named(new TTabSheet, "tbsToroku");
    pgcRcSel->addTab(tbsShutu, kShutu);
    pgcRcSel->addTab(tbsToroku, kToroku);
    stgRcList = listGrid(tbsShutu, "stgRcList", kRcListColumns, kRcListCols);
    stgTkList = listGrid(tbsToroku, "stgTkList", kTkListColumns, kTkListCols);
    for (StringGrid* g : {stgRcList, stgTkList})
        g->setGeometry(2, 2, 456, 524);
    prgRcSel = selMake<QProgressBar>(b, "prgRcSel");
    prgRcSel->setTextVisible(false);
    prgRcSel->setGeometry(4, 598, 458, 10);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayVTR = named(PopupMenu1->addAction(QStringLiteral("レース映像を再生")), "pmnPlayVTR");
    pmnPlayPDK = named(PopupMenu1->addAction(QStringLiteral("パドック映像を再生")), "pmnPlayPDK");
    popGetInfo = named(new QMenu(this), "popGetInfo");
    pmnGetAll = named(popGetInfo->addAction(QStringLiteral("情報を取得 [開催情報・オッズ・レース結果]（&A）")),
                      "pmnGetAll");
    N1 = named(popGetInfo->addSeparator(), "N1");
    pmuGetInfo = named(popGetInfo->addAction(QStringLiteral("開催情報を取得（&K）")), "pmuGetInfo");
    pmuGetOdds = named(popGetInfo->addAction(QStringLiteral("オッズ情報を取得（&O）")), "pmuGetOdds");
    pmuGetInfoOdds =
        named(popGetInfo->addAction(QStringLiteral("開催情報・オッズ情報を取得（&S）")), "pmuGetInfoOdds");
    connect(pmnGetAll, &QAction::triggered, this, &TfrRcSel::pmnGetAllClick);
    connect(pmuGetInfo, &QAction::triggered, this, &TfrRcSel::pmuGetInfoClick);
    connect(pmuGetOdds, &QAction::triggered, this, &TfrRcSel::pmuGetOddsClick);
    connect(pmuGetInfoOdds, &QAction::triggered, this, &TfrRcSel::pmuGetInfoOddsClick);
    connect(btnDataGet, &QPushButton::clicked, this, &TfrRcSel::btnDataGetClick);
    connect(btnTGMark, &QPushButton::clicked, this, &TfrRcSel::btnTGMarkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrRcSel::btnCancelClick);
    // The clicked signal does not report which mouse button was used, so a right-press on
    // btnDataGet is caught in eventFilter to open popGetInfo.
    btnDataGet->installEventFilter(this);

    connect(btnClose, &QPushButton::clicked, this, &TfrRcSel::btnCloseClick);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrRcSel::pmnPlayVTRClick);
    connect(pmnPlayPDK, &QAction::triggered, this, &TfrRcSel::pmnPlayPDKClick);
    connect(btnWin5, &QPushButton::clicked, this, &TfrRcSel::btnWin5Click);
    connect(btnDList, &QPushButton::clicked, this, &TfrRcSel::btnDListClick);
    connect(dtpRcDate, &QDateEdit::dateChanged, this, &TfrRcSel::dtpRcDateChange);
    connect(pgcRcSel, &QTabWidget::currentChanged, this, &TfrRcSel::pgcRcSelChange);
    stgRcList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                               QPainter& Canvas) {
        Draw_ListCell(Canvas, Rect, g->Cells(ACol, ARow),
                      RcList_Cell_Style(g->model(), ACol, ARow, gridCellStyle(*g, State)));
    };
    stgTkList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                               QPainter& Canvas) {
        Draw_ListCell(Canvas, Rect, g->Cells(ACol, ARow), TkList_Cell_Style(ACol, ARow, gridCellStyle(*g, State)));
    };
    // A double-click opens a card only over a data cell: the press before it tells where.
    for (auto [g, kind, down] : {std::tuple{stgRcList, kShutu, &m_rcDown}, {stgTkList, kToroku, &m_tkDown}}) {
        connect(g, &StringGrid::MouseDown, this,
                [this, g, down](Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
                    *down = QPoint(X, Y);
                    if (g == stgRcList)
                        stgRcListMouseDown(Button, X, Y);
                });
        connect(g, &StringGrid::DblClick, this, [this, g, down, kind] {
            int c = -1, r = -1;
            g->MouseToCell(down->x(), down->y(), c, r);
            // The double-click opens a card only when the last press was over a cell below the
            // heading. Opn_Shutuba then opens the grid's current row (g->Row()).
            if (c >= 0 && r >= g->FixedRows())
                Opn_Shutuba(kind);
        });
        // Return and keypad Enter open the current row, with no check of a press position.
        g->OnKeyDown = [this, kind](StringGrid*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
                Opn_Shutuba(kind);
        };
    }
}

void TfrRcSel::FormCreate()
{
    // 1-5. Number, stop flag, place, colours, today.
    numberWindow();
    gRcSelCancel = false;
    move(1, 1);
    tbsShutu->setColor(gTabColor);
    tbsToroku->setColor(gTabColor);
    pgcRcSel->setCurrentWidget(tbsShutu);
    {
        // The blocker stops setDate from firing dtpRcDateChange. The list is then loaded once, by
        // the explicit Upd_RaceList below, after the window menu entry exists.
        const QSignalBlocker quiet(dtpRcDate);
        dtpRcDate->setDate(appclock::now().date());
    }
    // 6-8. The grids are laid out; the window menu; the day.
    if (frTop)
        frTop->Add_MenuItem(this);
    QString dtflg;
    // dtflg starts empty, and Upd_RaceList overwrites it with the day's flag.
    Upd_RaceList(dtflg);
    // With no MDI area nothing is connected, so FormActivate never runs for this window.
    if (QMdiArea* area = mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w == this)
                FormActivate();
        });
}

void TfrRcSel::showEvent(QShowEvent* e)
{
    TMdiChild::showEvent(e);
    // m_shown makes FormShow run on the first show only, not when the window is restored or shown
    // again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrRcSel::FormShow()
{
    dtpRcDate->setFocus();
}

void TfrRcSel::FormActivate()
{
    if (frTop) {
        frTop->mnuCsvOut->setEnabled(false);
        frTop->mnuPdfOut->setEnabled(false);
    }
}

QString TfrRcSel::raceDate() const
{
    // The date is given with an empty separator. The window-menu caption in Upd_RaceList uses "."
    // instead.
    return Fmt_Date_Sep(dtpRcDate->date(), QString());
}

void TfrRcSel::setButtons(bool dataGet, bool win5, bool tgMark)
{
    btnDataGet->setEnabled(dataGet);
    btnWin5->setEnabled(win5);
    btnTGMark->setEnabled(tgMark);
}

void TfrRcSel::Upd_RaceList(QString& dtflg)
{
    const QString date = raceDate();
    const RaceListDay day = Load_RaceList_Day(date, dtflg);
    dtflg = day.dtflg;
    fillGrid(stgRcList, day.races);
    fillGrid(stgTkList, day.toku);

    // The new button states depend on the race list, on whether the 特別登録 tab is current, on dtflg,
    // the WIN5 data, whether gUmaDbMode differs from 通常, and the buttons' current states.
    const RcSelButtons b = RcSel_Reload_Buttons(
        stgRcList->model(), pgcRcSel->tabText(pgcRcSel->currentIndex()).trimmed() == kToroku, dtflg, day.win5,
        gUmaDbMode != u"通常", {btnDataGet->isEnabled(), btnWin5->isEnabled(), btnTGMark->isEnabled()});
    setButtons(b.dataGet, b.win5, b.tgMark);

    if (frTop)
        frTop->Upd_MnuWinCap(Tag(),
                             kCaption + QStringLiteral(" - ") + Fmt_Date_Sep(dtpRcDate->date(), QStringLiteral(".")));
    setWindowTitle(day.caption);
}

void TfrRcSel::dtpRcDateChange()
{
    QString dtflg;
    // A StoreError is shown through frTop and not rethrown, so a date whose load fails leaves the
    // window open.
    try {
        Upd_RaceList(dtflg);
    } catch (const StoreError& e) {
        if (frTop)
            frTop->storeErrorBox(e);
    }
}

void TfrRcSel::pgcRcSelChange()
{
    const RcSelButtons b =
        RcSel_Page_Buttons(stgRcList->model(), pgcRcSel->tabText(pgcRcSel->currentIndex()).trimmed() == kShutu);
    setButtons(b.dataGet, b.win5, b.tgMark);
}

void TfrRcSel::btnCloseClick()
{
    close();
}

void TfrRcSel::Opn_Shutuba(const QString& kind)
{
    const bool toku = kind == kToroku;
    StringGrid* g = toku ? stgTkList : stgRcList;
    // An empty column 0 in row 1 means the list holds only fillGrid's blank row, so no card opens.
    if (g->Cells(0, 1).trimmed().isEmpty())
        return;
    gOpnRaceDate = raceDate();
    gOpnJyoCD = g->Cells(2, g->Row()).trimmed();
    gOpnRaceNum = g->Cells(3, g->Row()).trimmed();
    // These two are opposite 0/1 flags: 特別登録 sets gOpnShuToku, the race list sets gOpnShuRcList.
    gOpnShuRcList = toku ? 0 : 1;
    gOpnShuToku = toku ? 1 : 0;
    // The other windows are locked while the card is created, and unlocked on every way out.
    const WindowLockGuard lock(Tag());
    Try_Open_Race_Card(this);
}

void TfrRcSel::stgRcListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    int c = -1, r = -1;
    stgRcList->MouseToCell(X, Y, c, r);
    // Only a right-press over a data cell builds the menu. Left presses, the heading row and
    // presses outside any cell return here.
    if (Button != Qt::RightButton || c < 0 || r < 1)
        return;
    auto cell = [&](int col) { return stgRcList->Cells(col, r).trimmed(); };
    const QString date = raceDate();
    // The video key joins the date with columns 2 and 3, the same fields Opn_Shutuba stores as
    // JyoCD and RaceNum. The label uses the visible columns 1 and 6.
    const QString key = date + cell(2) + cell(3);
    gOpnPopKey = key;
    const QString label = date + u'.' + cell(1) + cell(3) + QStringLiteral("R.") + cell(6);
    pmnPlayVTR->setText(Popup_VTR_Caption(label));
    pmnPlayPDK->setText(Popup_PDK_Caption(label));
    pmnPlayVTR->setEnabled(gRaceVtr);
    pmnPlayPDK->setEnabled(gRaceVtr);
    // The items start enabled from gRaceVtr alone. A check result of 0 or less then disables each
    // item, but only when the link exists.
    if (gRaceVtr && frTop && frTop->JVLink1) {
        if (frTop->JVLink1->JVMVCheck(key) <= 0)
            pmnPlayVTR->setEnabled(false);
        if (frTop->JVLink1->JVMVCheckWithType(QStringLiteral("01"), key) <= 0)
            pmnPlayPDK->setEnabled(false);
    }
    PopupMenu1->popup(stgRcList->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrRcSel::pmnPlayVTRClick()
{
    if (frTop && frTop->JVLink1)
        Play_Race_Video(this, *frTop->JVLink1, gOpnPopKey);
}

void TfrRcSel::pmnPlayPDKClick()
{
    if (frTop && frTop->JVLink1)
        if (const QString text = Pdk_Play_Message(frTop->JVLink1->JVMVPlayWithType(QStringLiteral("01"), gOpnPopKey));
            !text.isEmpty())
            showMessage(this, kAppCaption, text, MsgIcon::Error);
}

void TfrRcSel::btnWin5Click()
{
    btnClose->setEnabled(false);
    btnDList->setEnabled(false);
    gOpnRaceDate = raceDate();
    {
        // Locked while the WIN5 window is created, and unlocked however that ends.
        const WindowLockGuard lock(Tag());
        // gOpnRaceDate is cleared when no WIN5 window opened, so a stale date is not left behind.
        if (!frTop || !frTop->openWindow(QStringLiteral("TfrWinF"), this))
            gOpnRaceDate.clear();
    }
    // The two buttons come back only after the lock guard's scope has ended.
    btnDList->setEnabled(true);
    btnClose->setEnabled(true);
}

void TfrRcSel::btnDListClick()
{
    if (frTop)
        frTop->openWindow(QStringLiteral("TfrmDtList"), this);
}

bool TfrRcSel::eventFilter(QObject* watched, QEvent* e)
{
    // The press is forwarded but not consumed, because the base result is returned, so the button
    // still clicks normally.
    if (watched == btnDataGet && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        btnDataGetMouseDown(m->button(), m->position().toPoint());
    }
    return TMdiChild::eventFilter(watched, e);
}

bool TfrRcSel::FormCloseQuery()
{
    // Closing is refused while a fetch or mark run is in progress.
    return !m_running;
}

void TfrRcSel::btnDataGetMouseDown(Qt::MouseButton Button, const QPoint& Pos)
{
    if (Button == Qt::RightButton)
        popGetInfo->popup(btnDataGet->mapToGlobal(Pos));
}

void TfrRcSel::btnDataGetClick()
{
    // The flags are results, odds, info: the button and pmnGetAll ask for all three, and the menu
    // items below ask for subsets.
    Exc_RcDataGet(true, true, true);
}

void TfrRcSel::pmnGetAllClick()
{
    Exc_RcDataGet(true, true, true);
}

void TfrRcSel::pmuGetInfoClick()
{
    Exc_RcDataGet(false, false, true);
}

void TfrRcSel::pmuGetOddsClick()
{
    Exc_RcDataGet(false, true, false);
}

void TfrRcSel::pmuGetInfoOddsClick()
{
    Exc_RcDataGet(false, true, true);
}

void TfrRcSel::btnCancelClick()
{
    gRcSelCancel = true;
}

void TfrRcSel::btnTGMarkClick()
{
    Exc_TGMark();
}

QList<RaceDayRow> TfrRcSel::raceDayRows() const
{
    QList<RaceDayRow> rows;
    for (int r = 1; r < stgRcList->RowCount(); ++r) {
        auto cell = [&](int c) { return stgRcList->Cells(c, r).trimmed(); };
        // Rows with an empty column 2, such as fillGrid's blank row, are left out.
        if (!cell(2).isEmpty())
            rows.append({cell(2), cell(3), cell(7), cell(9)});
    }
    return rows;
}

void TfrRcSel::Exc_RcDataGet(bool results, bool odds, bool info)
{
    // This returns without fetching when a run is active or there is no top window. Because of
    // that check, the catch below uses frTop without testing it again.
    if (m_running || !frTop)
        return;
    const QString date = raceDate();
    TopRaceDayFeed feed(*frTop);
    TopRaceCards cards(*frTop);
    try {
        ::Exc_RcDataGet(feed, cards, *this, date, raceDayRows(), results, odds, info);
    } catch (const StoreError& e) {
        frTop->storeErrorBox(e);
    }
    // Every open race list reloads, this one included: the WIN5 marks and buttons come from there.
    frTop->Upd_Opn_Rcsel(date);
}

void TfrRcSel::Exc_TGMark()
{
    // Unlike Exc_RcDataGet, this needs no frTop and does not reload the race lists afterwards.
    if (m_running)
        return;
    try {
        ::Exc_TGMark(*this, raceDate(), raceDayRows(), this);
    } catch (const StoreError& e) {
        if (frTop)
            frTop->storeErrorBox(e);
    }
}

void TfrRcSel::Run_Start()
{
    m_running = true;
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swt_formCloseButton(false);
    btnCancel->show();
    btnDataGet->hide();
    btnTGMark->hide();
    // Events are pumped after the cancel/fetch button swap and before the other controls are
    // disabled. btnCancel is not in the list, so it stays usable.
    eventpump::pump();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpRcDate, stgRcList, btnWin5, btnClose, btnDList})
        w->setEnabled(false);
    // The range is the data-row count minus one. For example, 13 rows (12 races) gives 0..11, and
    // qMax keeps a one-row grid at 0.
    prgRcSel->setRange(0, qMax(stgRcList->RowCount() - 2, 0));
    prgRcSel->setValue(0);
}

void TfrRcSel::Run_End()
{
    btnDataGet->show();
    btnTGMark->show();
    btnCancel->hide();
    // btnWin5 is not re-enabled with the rest. It turns on only if some row has text in column 12.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpRcDate, stgRcList, btnClose, btnDList})
        w->setEnabled(true);
    bool win5 = false;
    for (int r = 1; r < stgRcList->RowCount(); ++r)
        win5 = win5 || !stgRcList->Cells(12, r).isEmpty();
    btnWin5->setEnabled(win5);
    if (TWindowLocking* lock = TWindowLocking::instance()) {
        lock->swt_formCloseButton(true);
        lock->swc_enable(QString(), true);
    }
    // m_running is cleared last, after the close button and the other windows are enabled again.
    m_running = false;
}

void TfrRcSel::Lock_Others()
{
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swc_enable_tag(Tag(), false);
}

void TfrRcSel::Set_Progress(int Position)
{
    prgRcSel->setValue(Position);
}

void TfrRcSel::Pump()
{
    eventpump::pump();
}
