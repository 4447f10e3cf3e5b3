/*
 * TUmaListPanel puts the horse list of a breeder's, owner's or trainer's window on that window,
 * using one of two fixed layouts. The list has filter controls, fetch and cancel buttons, a grid,
 * a progress bar and a count. A fetch click reads the filters and runs Fill_UmaList_Grid into a
 * model of its own, pumping events and watching the caller's cancel flag; it then copies the rows
 * into the shown grid. The cancel and close-permission flags are chars the caller owns. The sort
 * state lives both in m_sort and in two hidden labels.
 */
#include "details/uma_list_panel.h"

#include "app/globals.h"
#include "details/detail_form.h"
#include "details/uma_list.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Places of the controls: under the profile of a breeder or owner window (700 wide), or on the
// trainer window's tab.
struct PanelPlaces {
    QPoint ages, boxes, button;
    QSize buttonSize;
    QRect grid, progress, count;
};

// The fields in order are: age combos, check boxes, button position, button size, grid, progress
// bar and count label.
const PanelPlaces kOrgPlaces = {{100, 184}, {236, 186}, {591, 186}, {81, 17},
                                {6, 208, 667, 268}, {8, 483, 525, 15}, {583, 481, 73, 18}};
const PanelPlaces kTrainerPlaces = {{6, 5}, {142, 7}, {406, 5}, {67, 23},
                                    {6, 31, 467, 234}, {6, 270, 120, 14}, {130, 268, 40, 18}};

} // namespace

TUmaListPanel::TUmaListPanel(TDetailForm* form, UmaListOwner who, QLabel* codeLabel, char* cancel, char* canClose,
                             QWidget* parent, const QString& heading)
    : QObject(parent), m_form(form), m_who(who), m_code(codeLabel), m_cancel(cancel), m_canClose(canClose)
{
    const PanelPlaces& at = who == UmaListOwner::Chokyosi ? kTrainerPlaces : kOrgPlaces;
    if (!heading.isEmpty())
        placeLabel(parent, QStringLiteral("Label70"), heading, 8, at.ages.y() + 4);

    QStringList ages;
    for (int a = 0; a <= 50; ++a)
        ages << QString::number(a);
    // Controls are laid out left to right from x. Each combo is 40 wide plus a 2-pixel gap,
    // followed by a 14-pixel 歳 label, and a 14-pixel ～ follows the first.
    int x = at.ages.x();
    cboFrYear = named(new QComboBox(parent), "cboFrYear");
    cboToYear = named(new QComboBox(parent), "cboToYear");
    for (QComboBox* c : {cboFrYear, cboToYear}) {
        c->addItems(ages);
        c->setGeometry(x, at.ages.y(), 40, 21);
        x += 42;
        placeLabel(parent, QLatin1String(c == cboFrYear ? "Label71" : "Label73"), QStringLiteral("歳"), x, at.ages.y() + 4);
        x += 14;
        if (c == cboFrYear) {
            placeLabel(parent, QStringLiteral("Label72"), QStringLiteral("～"), x, at.ages.y() + 4);
            x += 14;
        }
    }
    // The age range starts as 2 to 11, since each item's index equals its age.
    cboFrYear->setCurrentIndex(2);
    cboToYear->setCurrentIndex(11);

    x = at.boxes.x();
    const auto box = [&](const char* name, const QString& text, int width) {
        auto* b = named(new QCheckBox(text, parent), name);
        b->setGeometry(x, at.boxes.y(), width, 17);
        b->setChecked(true);
        x += width + 4;
        return b;
    };
    // All boxes start checked. chkMit is created only for breeder and owner windows, so the
    // trainer window has none.
    chkGen = box("chkGen", QStringLiteral("現役"), 48);
    switch (who) {
    case UmaListOwner::Breeder:
        chkDel = box("chkDel", QStringLiteral("抹消"), 48);
        chkMit = box("chkMit", QStringLiteral("未登録"), 60);
        break;
    case UmaListOwner::Banusi:
        chkDel = box("chkDel", QStringLiteral("抹消"), 48);
        chkMit = box("chkMit", QStringLiteral("未出走馬を含める"), 120);
        break;
    case UmaListOwner::Chokyosi:
        chkDel = box("chkDel", QStringLiteral("抹消(地方現役馬含む)"), 150);
        break;
    }

    btnDpk = named(new QPushButton(QStringLiteral("一覧取得"), parent), "btnDpk");
    btnCancel = named(new QPushButton(QStringLiteral("取得中止"), parent), "btnCancel");
    // Both buttons share one place and only one is visible at a time; cancel is the one shown
    // while a fetch runs.
    for (QPushButton* b : {btnDpk, btnCancel})
        b->setGeometry(QRect(at.button, at.buttonSize));
    btnCancel->hide();

    stgUmaList = named(new StringGrid(parent), "stgUmaList");
    stgUmaList->setGeometry(at.grid);
    stgUmaList->setDefaultDrawing(false);
    Set_UmaList_Grid(*stgUmaList, true);
    ProgressBar1 = named(new QProgressBar(parent), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(at.progress);
    stxtPickCnt = named(new QLabel(parent), "stxtPickCnt");
    stxtPickCnt->setGeometry(at.count);
    stxtPickCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeLabel(parent, QStringLiteral("Label74"), QStringLiteral("頭"), at.count.right() + 4, at.count.y() + 2);
    // These hidden labels keep the sort state, which Get_UmaList_Sort and Set_UmaList_Sort read
    // and write.
    lbl_ClNum = placeLabel(parent, QStringLiteral("lbl_ClNum"), QString(), 0, 0, 0);
    lbl_SrtAsc = placeLabel(parent, QStringLiteral("lbl_SrtAsc"), QString(), 0, 0, 0);
    lbl_ClNum->hide();
    lbl_SrtAsc->hide();

    stgUmaList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_UmaList_Panel_Cell(*g, c, r, rect, s, p, m_sort.col);
    };
    connect(btnDpk, &QPushButton::clicked, this, &TUmaListPanel::btnDpkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TUmaListPanel::btnCancelClick);
    connect(stgUmaList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_pressAt = QPoint(X, Y); });
    connect(stgUmaList, &StringGrid::DblClick, this, &TUmaListPanel::stgUmaListDblClick);
    // Breeder and owner lists show a cell's full name as a hint while the mouse moves over it.
    if (who != UmaListOwner::Chokyosi)
        connect(stgUmaList, &StringGrid::MouseMove, this, [this](Qt::KeyboardModifiers, int X, int Y) {
            int c = -1, r = -1;
            stgUmaList->MouseToCell(X, Y, c, r);
            setHint(stgUmaList, UmaList_Hint(*stgUmaList, c, r));
        });
}

UmaListFilter TUmaListPanel::filter(int year) const
{
    UmaListFilter f;
    f.year = year;
    f.fromAge = numfmt::strToIntDef(cboFrYear->currentText(), 0);
    f.toAge = numfmt::strToIntDef(cboToYear->currentText(), 0);
    f.gen = chkGen->isChecked();
    f.del = chkDel->isChecked();
    f.mit = chkMit && chkMit->isChecked();
    return f;
}

void TUmaListPanel::setRunning(bool on)
{
    // While a fetch runs, the grid and the fetch button are hidden, cancel is shown, and the
    // filters plus m_others are disabled.
    btnDpk->setVisible(!on);
    stgUmaList->setVisible(!on);
    btnCancel->setVisible(on);
    QList<QWidget*> off = {cboFrYear, cboToYear, chkGen, chkDel};
    if (chkMit)
        off << chkMit;
    for (QWidget* w : off + m_others)
        w->setEnabled(!on);
}

void TUmaListPanel::btnDpkClick()
{
    *m_cancel = 0;
    // A code that is not a nonzero number fetches nothing; the cancel flag has already been reset.
    const QString code = m_code->text().trimmed();
    if (numfmt::strToIntDef(code, 0) == 0)
        return;
    // Events are pumped during the fetch, so the panel may be deleted with its window; self tells
    // the later steps whether it still exists.
    const QPointer<TUmaListPanel> self(this);
    DetailRun run(m_form);
    // The close-permission pointer is copied so the guard can restore it even after the panel is
    // gone. It stays 0 while the fetch runs.
    char* canClose = m_canClose;
    if (canClose)
        *canClose = 0;
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    stxtPickCnt->clear();
    // However the fill ends (done, stopped, a store error, the window gone), the controls and the
    // close permission come back; the run unlocks the other windows.
    const auto restore = qScopeGuard([this, self, canClose] {
        if (canClose)
            *canClose = 1;
        if (!self)
            return;
        setRunning(false);
        ProgressBar1->setValue(ProgressBar1->maximum());
    });
    const UmaListFilter f = filter(appclock::today().year());
    // Only these filters make the store walk happen; an owner window's 未出走馬を含める alone does not.
    // Without a walk, the controls stay enabled and the sort state is left as it was.
    const bool walks = f.gen || f.del || (m_who == UmaListOwner::Breeder && f.mit);
    if (walks) {
        setRunning(true);
        // One pump runs before the walk. If the window closed during it, the fetch stops here.
        run.pump();
        if (!run.form())
            return; // gone with its window: this panel too
    }

    char* cancel = m_cancel;
    UmaListHooks hooks;
    // Each step of the walk pumps events and stops on cancel. cancel is a copied pointer, so the
    // check does not read through the panel.
    hooks.goOn = [&run, cancel] { return run.pump() && *cancel == 0; };
    hooks.setMax = [this, &run](int n) {
        if (run.live())
            ProgressBar1->setRange(0, qMax(n, 1));
    };
    hooks.setPos = [this, &run](int n) {
        if (run.live())
            ProgressBar1->setValue(n);
    };
    // The walk fills a model of its own: its window may be gone when it ends.
    GridSort sort = m_sort;
    // found mirrors the grid's shape: all columns, one header row and one data row.
    StringGridModel found;
    found.setColCount(kUmaListCols);
    found.setRowCount(2);
    found.setFixedRows(1);
    const QString count = Fill_UmaList_Grid(found, m_who, code, f, sort, hooks);
    if (!self)
        return;
    StringGridModel& g = stgUmaList->model();
    // After a walk the grid takes found's row count. Otherwise it keeps its own count, and rows
    // beyond found's are blanked.
    if (walks)
        g.setRowCount(found.RowCount());
    for (int r = 1; r < g.RowCount(); ++r) {
        g.setRowCells(r, r < found.RowCount() ? found.rowCells(r) : QStringList());
        stgUmaList->setRowHeights(r, 18);
    }
    stxtPickCnt->setText(count);
    if (walks) {
        m_sort = sort;
        Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, sort);
    }
}

// goOn returns false once this flag is set.
void TUmaListPanel::btnCancelClick()
{
    *m_cancel = 1;
}

void TUmaListPanel::stgUmaListDblClick()
{
    int c = -1, r = -1;
    // The double-click uses the last mouse-down point recorded by the MouseDown handler.
    stgUmaList->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
    if (c < 0 || r < 0)
        return;
    // A data row opens its current cell's window; a header row sorts.
    if (r >= stgUmaList->FixedRows()) {
        UmaList_Open(m_form, *stgUmaList, stgUmaList->Col(), stgUmaList->Row());
        return;
    }
    // The sort goes on from this window's labels and is written back to them.
    stgUmaList->setEnabled(false);
    m_sort = Srt_UmaList_Header(stgUmaList->model(), Get_UmaList_Sort(lbl_ClNum, lbl_SrtAsc), c);
    Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, m_sort);
    stgUmaList->setEnabled(true);
}

QString TUmaListPanel::UmaList_Hint(const StringGrid& Grid, int ACol, int ARow)
{
    // Only the data cells of the name columns give a hint, which is their trimmed text; other
    // cells clear it by returning an empty string.
    if (ARow < Grid.FixedRows())
        return QString();
    switch (ACol) {
    case kUlBamei:
    case kUlSire:
    case kUlDam:
    case kUlDamSire:
    case kUlOwner:
    case kUlBreeder:
        return Grid.Cells(ACol, ARow).trimmed();
    default:
        return QString();
    }
}

void Paint_UmaList_Panel_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                              QPainter& Canvas, int SortCol)
{
    // The tint, alignment and indent come from UmaList_Cell_Style unchanged.
    CellStyle style = UmaList_Cell_Style(Grid, ACol, ARow, State, SortCol);
    // These lists draw an owner without a code like any other name.
    style.font = gridCellStyle(Grid, State).font;
    Canvas.setFont(Grid.font());
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), style, gStgPos, ARow < Grid.FixedRows());
}
