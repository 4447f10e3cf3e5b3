/*
 * Builds the market price list window: a year box and a market box, the market box refilled for
 * each year, and each change rebuilds the title and reloads the grid. loadUnderLock disables the
 * inputs and runs Ld_SalesList into a private StringGridModel, advancing the progress bar from its
 * callback. The rows are copied into the visible grid only if the window still exists when the
 * load returns. The m_yearReady and m_saleReady flags mute the combo handlers while the boxes are
 * being filled. Double-clicks either sort by a column or open the horse, sire, broodmare or
 * breeder window of a row.
 */
#include "lists/frsales.h"

#include "app/globals.h"
#include "lists/list_helpers.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "racecard/opening.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Cleared by the destructor only if it still refers to the window being destroyed.
TfrSales* frSales = nullptr;

namespace {

// One set of tables for every window of this class, handed to each load.
SalesTables s_salesTables; // the class's lookup tables

// The prize holds the widest real career, 219876.5 (万), and the blank after it.
constexpr BrowseColumn kSalesColumns[kSalesCols] = {
    {u"市場名", 150}, {u"", -1},       {u"開始日", 35},  {u"", -1},       {u"馬名", 145},   {u"", -1},
    {u"取齢", 25},    {u"", -1},       {u"取価(万", 45}, {u"", -1},       {u"性齢", 28},    {u"", -1},
    {u"", -1},        {u"状態", 30},   {u"", -1},        {u"賞金(万", 50}, {u"", -1},       {u"父名", 125},
    {u"", -1},        {u"母名", 125},  {u"", -1},        {u"生産者", 180}, {u"", -1},
};

// The start date, age and state columns are centred and the price and prize columns right-aligned,
// each with 0 as the second value; every other column is left-aligned with 1.
BrowseCellLook salesLookOf(int col)
{
    switch (col) {
    case 2: case 6: case 13:
        return {Qt::AlignHCenter, 0};
    case 8: case 15:
        return {Qt::AlignRight, 0};
    default:
        return {Qt::AlignLeft, 1};
    }
}

// For the all-markets choice the title ends at 年; any other market name follows after one space.
QString captionOf(const QString& year, const QString& sale)
{
    QString c = QStringLiteral("市場取引価格一覧 - ") + year + u'年';
    if (sale != kAllSales)
        c += u' ' + sale;
    return c;
}

// A code counts as present only when it parses to a non-zero 64-bit number; blank or non-numeric
// text falls back to 0 and does not count.
bool present(const QString& code)
{
    return numfmt::strToInt64Def(code, 0) != 0;
}

} // namespace

TfrSales::TfrSales(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrSales")), nullptr)
{
    // The window starts sorted on column 2, the start date, with true as the direction flag.
    setSortState({2, true});
    QWidget* client = makeClient();
    QFont big(kFontPGothic);
    big.setPixelSize(15);
    QFont bold = big;
    bold.setBold(true);
    cboYear = place(new QComboBox(client), "cboYear", 8, 8, 65, 23);
    cboYear->setFont(bold);
    named(new QLabel(QStringLiteral("年"), client), "Label1")->setGeometry(72, 10, 20, 18);
    client->findChild<QLabel*>(QStringLiteral("Label1"))->setFont(bold);
    cboSalesName = place(new QComboBox(client), "cboSalesName", 96, 8, 441, 23);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 908, 1, 65, 17);
    // The grid is wide enough for its row beside a vertical scroll bar; the controls on its right
    // line up with it.
    stgSalesList = place(new StringGrid(client), "stgSalesList", 8, 40, 965, 465);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 8, 513, 834, 14);
    ProgressBar1->setTextVisible(false);
    stxtPickNum = place(new QLabel(client), "stxtPickNum", 863, 510, 89, 17);
    stxtPickNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtPickNum->setFont(big);
    named(new QLabel(QStringLiteral("件"), client), "Label2")->setGeometry(953, 511, 20, 18);
    client->findChild<QLabel*>(QStringLiteral("Label2"))->setFont(bold);
    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrSales::close);
    connect(cboYear, &QComboBox::currentIndexChanged, this, &TfrSales::cboYearChange);
    connect(cboSalesName, &QComboBox::currentIndexChanged, this, &TfrSales::cboSalesNameChange);
    attachGrid(stgSalesList, 2, salesLookOf);
    // FormCreate must run after every control exists, because it fills the combo boxes and may
    // start the first load.
    FormCreate();
}

TfrSales::~TfrSales()
{
    if (frSales == this)
        frSales = nullptr;
}

void TfrSales::FormCreate()
{
    // Both flags stay false while the boxes are filled, so the currentIndexChanged signals fired
    // by addItems and setCurrentIndex start no loads of their own; the single first load runs at
    // the end.
    m_yearReady = m_saleReady = false;
    createFrame();
    setColumns(kSalesColumns, kSalesCols, 18);
    stgSalesList->setRowHeights(1, 18);
    cboYear->addItems(Set_YearList());
    QString year;
    if (cboYear->count() > 0) {
        // The last year in the list is selected, and the market box is filled for that year with
        // its first entry selected.
        cboYear->setCurrentIndex(cboYear->count() - 1);
        year = cboYear->currentText().trimmed();
        cboSalesName->addItems(Set_SaleNameList(year));
        cboSalesName->setCurrentIndex(0);
        setWindowTitle(captionOf(year, kAllSales));
    }
    addToWindowMenu();
    m_yearReady = m_saleReady = true;
    // More than one market entry is required before anything loads; with one entry or none,
    // including when no year was found, the grid stays empty.
    if (cboSalesName->count() > 1)
        loadUnderLock(year, kAllSales);
}

void TfrSales::loadUnderLock(const QString& year, const QString& sale)
{
    // A second load is refused while one is already running, which also covers a combo change made
    // while a load is in progress.
    if (running())
        return;
    // run.pump() lets events run during the load, and the window can be closed in the meantime;
    // run.form() is how the code tells afterwards whether the window is still there.
    DetailRun run(this, WindowLockGuard::tagFirst);
    for (QWidget* w : QList<QWidget*>{btnClose, cboYear, cboSalesName})
        w->setEnabled(false);
    stgSalesList->hide();
    ProgressBar1->setValue(0);
    stxtPickNum->clear();
    // The load works on a grid of its own, so that nothing runs on a window that is gone.
    StringGridModel work;
    work.setColCount(kSalesCols);
    work.setFixedRows(1);
    // The first callback fixes the maximum from the work grid's row count at that moment, at five
    // ticks per data row: 41 rows (a header plus 40) give 200. Each tick then adds one, clamped at
    // the maximum.
    bool first = true;
    const int n = Ld_SalesList(work, year, sale, s_salesTables, appclock::today().year(), [&] {
        if (run.form()) {
            if (first)
                ProgressBar1->setMaximum((work.RowCount() - 1) * 5);
            first = false;
            ProgressBar1->setValue(qMin(ProgressBar1->value() + 1, ProgressBar1->maximum()));
        }
        run.pump();
    });
    if (!run.form())
        return;
    ProgressBar1->setValue(ProgressBar1->maximum());
    // The sort state is reset to column 2 with true, the same as at construction, before the new
    // rows are shown.
    setSortState({2, true});
    std::vector<QStringList> rows;
    // Only rows 1 to n are copied, n being the count Ld_SalesList returns; row 0 of the work grid
    // is its header.
    for (int r = 1; r <= n; ++r)
        rows.push_back(work.rowCells(r));
    Put_Grid_Rows(stgSalesList->model(), rows);
    stxtPickNum->setText(QString::number(n));
    stgSalesList->show();
    for (QWidget* w : QList<QWidget*>{btnClose, cboYear, cboSalesName})
        w->setEnabled(true);
}

void TfrSales::cboYearChange()
{
    // Ignored while FormCreate or this handler is filling the boxes, and when there is no year.
    if (!m_yearReady || cboYear->count() == 0)
        return;
    const QString year = cboYear->currentText().trimmed();
    // m_saleReady is dropped so that clearing and refilling the market box does not fire
    // cboSalesNameChange and start a second load.
    m_saleReady = false;
    cboSalesName->clear();
    cboSalesName->addItems(Set_SaleNameList(year));
    cboSalesName->setCurrentIndex(0);
    m_saleReady = true;
    // With only one market entry or none, the title and the grid are left as they were.
    if (cboSalesName->count() <= 1)
        return;
    setWindowTitle(captionOf(year, kAllSales));
    loadUnderLock(year, kAllSales);
    Set_Browse_Caption(windowTitle());
}

void TfrSales::cboSalesNameChange()
{
    // Nothing happens while the box is being refilled or when it holds a single entry.
    if (!m_saleReady || cboSalesName->count() <= 1)
        return;
    const QString year = cboYear->currentText().trimmed();
    const QString sale = cboSalesName->currentText().trimmed();
    setWindowTitle(captionOf(year, sale));
    loadUnderLock(year, sale);
    Set_Browse_Caption(windowTitle());
}

void TfrSales::gridDblClickAt(const QPoint& viewportPos)
{
    int c = -1, r = -1;
    stgSalesList->MouseToCell(viewportPos.x(), viewportPos.y(), c, r);
    // A hit on a data row opens the grid's current cell, taken from Col() and Row() rather than
    // from c and r. A hit on the header row keeps its c and goes straight to the sort.
    if (c >= 0 && r >= stgSalesList->FixedRows()) {
        openCell(stgSalesList->Col(), stgSalesList->Row());
        return;
    }
    if (c < 0) {
        // Below the last row: the column whose header lies above the mouse.
        for (int k = 0; k < stgSalesList->ColCount() && c < 0; ++k) {
            const QRect h = stgSalesList->CellRect(k, 0);
            // Hidden columns give an empty rectangle and are skipped, and the loop stops at the
            // first match.
            if (!h.isEmpty() && viewportPos.x() >= h.left() && viewportPos.x() <= h.right() &&
                viewportPos.y() > h.bottom())
                c = k;
        }
    }
    if (c < 0)
        return;
    stgSalesList->setEnabled(false);
    Srt_HeaderCol(c);
    stgSalesList->setEnabled(true);
}

void TfrSales::Srt_HeaderCol(int Col)
{
    // headerSort receives the clicked column and true, then calls Srt_Sales with the resulting
    // sort; the viewport is repainted afterwards so that the new order is drawn.
    sortHolder().headerSort(Col, true, [this](GridSort s) { Srt_Sales(stgSalesList->model(), s); });
    stgSalesList->viewport()->update();
}

void TfrSales::openCell(int ACol, int ARow)
{
    const auto cell = [&](int c) { return stgSalesList->Cells(c, ARow).trimmed(); };
    // Column 4 opens the horse by its name and the code in column 5. Columns 17 and 19 open the
    // sire or broodmare window with the code in the next column, and column 21 opens the breeder
    // window with the code in column 22. A zero or blank code opens nothing.
    switch (ACol) {
    case 4:
        if (present(cell(5)))
            Opn_UmaRes_Form(this, cell(4), cell(5));
        break;
    case 17:
    case 19:
        if (!present(cell(ACol + 1)))
            break;
        // Column 19 selects 繁殖牝馬 and column 17 selects 種牡馬; the three globals are filled before
        // the opener runs and are not reset afterwards.
        gOpnSbKind = ACol == 19 ? QStringLiteral("繁殖牝馬") : QStringLiteral("種牡馬");
        gOpnHansyokuNum = cell(ACol + 1);
        gOpnHansyokuName = cell(ACol);
        Opn_Detail_Form(this, QStringLiteral("TfrSbData"));
        break;
    case 21:
        if (!present(cell(22)))
            break;
        gOpnBreederName = cell(21);
        gOpnBreederCode = cell(22);
        Opn_Detail_Form(this, QStringLiteral("TfrBrData"));
        break;
    default:
        break;
    }
}
