/*
 * Shows one window that lists either breeders or owners, picked by the kind given to the
 * constructor. The constructor lays out the period radios, the zero-run box, the buttons and the
 * grid, then does a first load through Mk_OrgList. Mk_OrgList disables the controls, loads rows
 * for the chosen period and zero-run setting, and fills the grid. It stores the sort state that
 * the fill applied in two hidden labels, which the cell painter and the header sort both read. A
 * double-click on the header re-sorts; a double-click on a name sets globals and opens the
 * matching detail window.
 */
#include "lists/frorglist.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "details/sort_state.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "racecard/opening.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// Set outside this file; each destructor clears its pointer only while the pointer still names the
// object being destroyed.
TfrBrList* frBrList = nullptr;
TfrBnList* frBnList = nullptr;

namespace {

constexpr int kOrgRowHeight = 18;

} // namespace

TOrgListForm::TOrgListForm(QWidget* owner, OrgListKind kind)
    : TDetailForm(owner, kind == OrgListKind::Breeder ? QStringLiteral("frBrList") : QStringLiteral("frBnList")),
      m_kind(kind)
{
    // Picks the captions and object names for the breeder form; anything else gets the owner text.
    const bool br = kind == OrgListKind::Breeder;
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);

    numberWindow();
    setWindowTitle(br ? QStringLiteral("生産者一覧") : QStringLiteral("馬主一覧"));
    move(30, 30);
    resize(785, 467);

    auto* group = named(new QGroupBox(QStringLiteral("成績"), client), "GroupBox1");
    group->setGeometry(8, 4, 130, 46);
    rdbHon = named(new QRadioButton(QStringLiteral("本年"), group), "rdbHon");
    rdbHon->setGeometry(8, 20, 50, 17);
    rdbAll = named(new QRadioButton(QStringLiteral("通算"), group), "rdbAll");
    rdbAll->setGeometry(64, 20, 50, 17);
    chkR0Del = named(new QCheckBox(br ? QStringLiteral("ﾚｰｽ数が０の生産者を一覧から除外")
                                      : QStringLiteral("ﾚｰｽ数が０の馬主を一覧から除外"),
                                   client),
                     "chkR0Del");
    chkR0Del->setGeometry(150, 24, 260, 17);
    // Ticked by default, so the first load already leaves out entries with no races.
    chkR0Del->setChecked(true);
    btnUpd = named(new QPushButton(QStringLiteral("表示更新"), client), "btnUpd");
    btnUpd->setGeometry(685, 17, 73, 25);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    btnClose->setGeometry(685, 0, 73, 17);
    setCancelButton(this, btnClose);
    stxtCnt = placeLabel(client, QLatin1String(br ? "stxtBrCnt" : "stxtBnCnt"), QString(), 687, 404, 57);
    stxtCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeLabel(client, QStringLiteral("Label1"), br ? QStringLiteral("件") : QStringLiteral("名"), 747, 406);
    // The hidden labels hold the sort column and direction as text, starting at column 3, not
    // ascending. SortHolder::direct reads and writes them, and the painter parses the column with
    // -1 as the fallback.
    lbl_srtcol = placeLabel(client, QStringLiteral("lbl_srtcol"), QStringLiteral("3"), 0, 0, 0);
    lbl_srtasc = placeLabel(client, QStringLiteral("lbl_srtasc"), QStringLiteral("false"), 0, 0, 0);
    lbl_srtcol->hide();
    lbl_srtasc->hide();

    grid = named(new StringGrid(client), br ? "stgBreList" : "stgBnuList");
    grid->setGeometry(8, 56, 750, 345);
    grid->setDefaultDrawing(false);
    grid->setColCount(kOlColCount);
    // One header row and one body row, so an empty list still shows a body row under the header.
    grid->setRowCount(2);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < kOlColCount; ++c) {
        grid->setCells(c, 0, OrgList_Headers(kind)[c]);
        grid->setColWidths(c, OrgList_Widths()[c]);
    }
    for (int r = 0; r < grid->RowCount(); ++r)
        grid->setRowHeights(r, kOrgRowHeight);
    // Must be set before Mk_OrgList, which reads this radio to choose the period.
    rdbHon->setChecked(true);

    // Only the label pointer is captured, and its text is read on every paint, so the sort
    // highlight follows each later re-sort.
    QLabel* col = lbl_srtcol;
    grid->OnDrawCell = [col](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_OrgList_Cell(*g, c, r, rect, s, p, numfmt::strToIntDef(col->text(), -1));
    };
    connect(btnUpd, &QPushButton::clicked, this, &TOrgListForm::btnUpdClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // DblClick carries no position, so gridDblClick uses the point stored by the last press.
    connect(grid, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_pressAt = QPoint(X, Y); });
    connect(grid, &StringGrid::DblClick, this, &TOrgListForm::gridDblClick);
    emptyOnClose({grid});
    setUnlockOnClose(true);

    addToWindowMenu();
    Mk_OrgList();
}

GridSort TOrgListForm::sortState() const
{
    return SortHolder::direct(lbl_srtcol, lbl_srtasc).state();
}

void TOrgListForm::setControlsEnabled(bool on)
{
    for (QWidget* w : QList<QWidget*>{rdbHon, rdbAll, chkR0Del, btnClose, btnUpd})
        w->setEnabled(on);
    grid->setVisible(on);
}

void TOrgListForm::Mk_OrgList(DetailRun* run)
{
    // Clears the body rows and keeps header row 0.
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->model().setRowCells(r, QStringList());
    setControlsEnabled(false);
    const QPointer<TOrgListForm> self(this);
    // The pump may let events close and delete the form. The guard runs on every exit, including
    // the early return, and re-enables the controls only if the form still exists.
    const auto restore = qScopeGuard([this, self] {
        if (self)
            setControlsEnabled(true);
    });
    const int year = appclock::today().year();
    const bool hon = rdbHon->isChecked();
    const QString caption = OrgList_Caption(m_kind, hon, year);
    setWindowTitle(caption);
    // frTop may be null; the window menu entry for this form's Tag gets the new caption.
    if (frTop)
        frTop->Upd_MnuWinCap(Tag(), caption);
    stxtCnt->clear();

    // Pending events run between files only during "表示更新", when the other windows are locked.
    const QList<QStringList> rows = Load_OrgList(m_kind, {hon, chkR0Del->isChecked(), year}, [run] {
        if (run)
            run->pump();
    });
    // If the form was deleted while events ran during the load, no widget may be touched.
    if (!self)
        return;
    const GridSort s = Set_OrgList_Grid(grid->model(), rows);
    SortHolder::direct(lbl_srtcol, lbl_srtasc).setState(s);
    // Row heights are set again because the fill may have changed the row count.
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->setRowHeights(r, kOrgRowHeight);
    stxtCnt->setText(QString::number(rows.size()));
}

void TOrgListForm::btnUpdClick()
{
    DetailRun run(this);
    Mk_OrgList(&run);
}

void TOrgListForm::Srt_HeaderCol(int Col)
{
    // Reads the current state from the labels, sorts by Col, and writes back the state the sort
    // returns.
    SortHolder holder = SortHolder::direct(lbl_srtcol, lbl_srtasc);
    holder.setState(Srt_OrgList_Header(grid->model(), holder.state(), Col));
}

void TOrgListForm::gridDblClick()
{
    // c and r start at -1, so a negative value after the lookup ends the handler.
    int c = -1, r = -1;
    grid->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
    if (c < 0 || r < 0)
        return;
    if (r < grid->FixedRows()) {
        // The grid is disabled while the sort runs, which blocks input to it.
        grid->setEnabled(false);
        Srt_HeaderCol(c);
        grid->setEnabled(true);
        return;
    }
    // The opener uses the grid's current row and column, not the cell under the stored press
    // point.
    const int row = grid->Row();
    if (grid->Col() != kOlName)
        return;
    const QString code = grid->Cells(kOlCode, row).trimmed();
    // A row without a code (the empty row of an empty list) names nobody.
    if (numfmt::strToIntDef(code, 0) == 0)
        return;
    const QString name = grid->Cells(kOlName, row).trimmed();
    if (m_kind == OrgListKind::Breeder) {
        gOpnBreederCode = code;
        gOpnBreederName = name;
        Opn_Detail_Form(this, QStringLiteral("TfrBrData"));
    } else {
        gOpnBanusiCode = code;
        gOpnBanusiName = name;
        Opn_Detail_Form(this, QStringLiteral("TfrBnData"));
    }
}

void Paint_OrgList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol)
{
    const bool header = ARow < Grid.FixedRows();
    // Only body cells get the sort column; header cells get -1.
    CellStyle style = gridCellStyle(Grid, State, ACol, header ? -1 : SortCol);
    if (header) {
        // Header cells indent by 2, name and record cells indent by 1, and every other column is
        // right-aligned.
        style.indent = 2;
    } else if (ACol == kOlName || ACol == kOlRecord) {
        style.indent = 1;
    } else {
        style.align = Qt::AlignRight;
    }
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), style, gStgPos);
}

TfrBrList::TfrBrList(QWidget* owner) : TOrgListForm(owner, OrgListKind::Breeder) {}

TfrBrList::~TfrBrList()
{
    if (frBrList == this)
        frBrList = nullptr;
}

TfrBnList::TfrBnList(QWidget* owner) : TOrgListForm(owner, OrgListKind::Owner) {}

TfrBnList::~TfrBnList()
{
    if (frBnList == this)
        frBnList = nullptr;
}
