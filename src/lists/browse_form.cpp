/*
 * Holds the fixed table of the browse windows' values and the frame code their forms share. A
 * form's row is found by class name; its creation goes through createFrame, makeClient and
 * attachGrid, whose painter and double-click handler read the sort through sortState, which asks
 * the holder the row names. A double-click is mapped to the cell under the last mouse-down point,
 * then to a header sort or the subclass's openCell.
 */
#include "lists/browse_form.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"

#include <QComboBox>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {
using H = BrowseSortHolder;
} // namespace

const std::vector<BrowseValues>& browseWindowValues()
{
    // class, name, caption, menu command, top, left, height, width, run on create, sort holder,
    // stop control, empties its grid on close, unlocks on close, first sorting column
    static const std::vector<BrowseValues> v = {
        {"TfrGrcList", "frGrcList", u"重賞一覧", "mnuGrdList", 10, 10, 534, 548, true, H::L, nullptr, true, true, 0},
        {"TfrWFList", "frWFList", u"ＷＩＮ５一覧", "mnuWFList", 1, 1, 495, 1072, true, H::L, "brnMkCancel", false, true,
         1},
        {"TfrMvList", "frMvList", u"調教映像一覧", "mnuMvList", 50, 50, 482, 785, false, H::L, nullptr, true, false, 0},
        {"TfrSbList", "frSbList", u"種牡馬成績", "mnuShuList", 20, 20, 480, 723, false, H::D, "btnCancel", true, true, 0},
        {"TfrHcList", "frHcList", u"坂路調教一覧", "mnuHcList", 15, 15, 482, 882, false, H::L, "btnCancel", true, false,
         0},
        {"TfrBrList", "frBrList", u"生産者一覧", "mnuBreList", 30, 30, 467, 785, true, H::D, nullptr, true, true, 0},
        {"TfrBnList", "frBnList", u"馬主一覧", "mnuBnuList", 30, 30, 467, 785, true, H::D, nullptr, true, true, 0},
        {"TfrChoList", "frChoList", u"調教師一覧", "mnuChoList", 50, 50, 530, 705, true, H::Labels, nullptr, false, true,
         0},
        {"TfrRecList", "frRecList", u"レコードタイム一覧", "mnuRecList", 10, 10, 574, 674, true, H::L, nullptr, true,
         true, 0},
        {"TfrSkdSch", "frSkdSch", u"産駒の検索", nullptr, 30, 30, 536, 874, false, H::D, "btnStop", true, true, 0},
        {"TfrRceSch", "frRceSch", u"レースの検索", "mnuRceSch", 30, 30, 572, 801, false, H::L, "btnCancel", true, true,
         0},
        {"TfrUmaSch", "frUmaSch", u"競争馬の検索", "mnuUmaSch", 30, 30, 536, 868, false, H::L, "btnStop", true, true, 0},
        {"TfrSales", "frSales", u"市場取引価格一覧", "mnuSalesList", 15, 15, 575, 992, true, H::C, nullptr, true, false,
         0},
        {"TfrWcList", "frWcList", u"ウッドチップ調教一覧", "mnuWcList", 15, 15, 482, 1165, false, H::L, "btnCancel", true,
         false, 0},
    };
    return v;
}

// A linear search by class name; the pointer returned refers into the function-local static table,
// so it stays valid for the program's life.
const BrowseValues* browseValues(const QString& className)
{
    for (const BrowseValues& v : browseWindowValues())
        if (className == QLatin1String(v.className))
            return &v;
    return nullptr;
}

GridClickTarget Browse_Click_Target(int ACol, int ARow, int FixedRows, int FirstSortCol)
{
    // e.g. FixedRows 1 and FirstSortCol 1 (the WIN5 list): (0,0) is Nothing, (1,0) is a Header,
    // (0,3) is a DataCell, and any -1 is Nothing.
    if (ACol < 0 || ARow < 0)
        return GridClickTarget::Nothing;
    if (ARow >= FixedRows)
        return GridClickTarget::DataCell;
    return ACol >= FirstSortCol ? GridClickTarget::Header : GridClickTarget::Nothing;
}

TBrowseForm::TBrowseForm(QWidget* owner, const BrowseValues& values, GridSort* classPair)
    : TDetailForm(owner, QString::fromLatin1(values.formName)), m_values(values),
      m_classPair(classPair ? classPair : &m_ownPair)
{
    lbl_ClNum = new QLabel(this);
    lbl_ClNum->setObjectName(QStringLiteral("lbl_ClNum"));
    lbl_SrtAsc = new QLabel(this);
    lbl_SrtAsc->setObjectName(QStringLiteral("lbl_SrtAsc"));
    // The labels are never shown; they only store the sort column and direction for the holders
    // that read labels.
    lbl_ClNum->hide();
    lbl_SrtAsc->hide();
}

void TBrowseForm::createFrame()
{
    numberWindow();
    setWindowTitle(QString::fromUtf16(m_values.caption));
    move(m_values.left, m_values.top);
    resize(m_values.width, m_values.height);
    setUnlockOnClose(m_values.unlockOnClose);
}

QWidget* TBrowseForm::makeClient()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);
    return client;
}

QComboBox* TBrowseForm::makeYearBox(QWidget* client)
{
    auto* box = named(new QComboBox(client), "cboYear");
    box->setGeometry(8, 0, 70, 19);
    named(new QLabel(QStringLiteral("年"), client), "Label1")->setGeometry(82, 2, 14, 15);
    return box;
}

void TBrowseForm::setColumns(const BrowseColumn* columns, int count, int headerHeight)
{
    m_grid->setColCount(count);
    m_grid->setRowCount(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setRowHeights(0, headerHeight);
    for (int c = 0; c < count; ++c) {
        m_grid->setCells(c, 0, QString::fromUtf16(columns[c].header));
        m_grid->setColWidths(c, columns[c].width);
    }
}

void TBrowseForm::attachGrid(StringGrid* grid, int headerIndent, BrowseCellLook (*look)(int col))
{
    m_grid = grid;
    // With default drawing off, every cell goes through OnDrawCell; the sort column is read at
    // paint time, so after a re-sort the next repaint tints the new column.
    grid->setDefaultDrawing(false);
    grid->OnDrawCell = [this, headerIndent, look](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s,
                                                  QPainter& p) {
        // look is called without a null check for every cell, headers included, so it must be
        // non-null; header cells ignore its result.
        Paint_Browse_Cell(*g, c, r, rect, s, p, sortState().col, headerIndent, look(c));
    };
    if (m_values.emptyGridOnClose)
        emptyOnClose({grid});
    connect(grid, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_pressAt = QPoint(X, Y); });
    connect(grid, &StringGrid::DblClick, this, [this] { gridDblClickAt(m_pressAt); });
}

SortHolder TBrowseForm::sortHolder() const
{
    // Holders L and Labels both fall to the default and read the labels with the class pair; D
    // uses the labels with "TRUE"/"FALSE" and no pair; C uses only the pair.
    switch (m_values.sort) {
    case BrowseSortHolder::C:
        return SortHolder::classOnly(m_classPair);
    case BrowseSortHolder::D:
        return SortHolder(SortHolder::Kind::D, lbl_ClNum, lbl_SrtAsc, QStringLiteral("TRUE"), QStringLiteral("FALSE"),
                          nullptr);
    default:
        return SortHolder::classLoaded(lbl_ClNum, lbl_SrtAsc, m_classPair);
    }
}

GridSort TBrowseForm::sortState() const
{
    return sortHolder().state();
}

void TBrowseForm::setSortState(GridSort s)
{
    sortHolder().setState(s);
}

void TBrowseForm::Set_Browse_Caption(const QString& caption)
{
    setWindowTitle(caption);
    // With no top window only the caption changes.
    if (frTop)
        frTop->Upd_MnuWinCap(Tag(), caption);
}

void TBrowseForm::gridDblClickAt(const QPoint& viewportPos)
{
    if (!m_grid)
        return;
    int c = -1, r = -1;
    m_grid->MouseToCell(viewportPos.x(), viewportPos.y(), c, r);
    switch (Browse_Click_Target(c, r, m_grid->FixedRows(), m_values.firstSortCol)) {
    case GridClickTarget::DataCell:
        // openCell receives the grid's current Col() and Row(), not the cell found under the
        // mouse.
        openCell(m_grid->Col(), m_grid->Row());
        break;
    case GridClickTarget::Header:
        // The grid is disabled during the sort and enabled again once Srt_HeaderCol returns.
        m_grid->setEnabled(false);
        Srt_HeaderCol(c);
        m_grid->setEnabled(true);
        break;
    case GridClickTarget::Nothing:
        break;
    }
}

bool TBrowseForm::digitListKey(QKeyEvent* key)
{
    // Enter is eaten and moves the focus to the next control.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    const QString t = key->text();
    // Keys without text, such as arrows, pass through along with backspace and tab.
    if (t.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab)
        return false;
    // Anything else is eaten unless it is one ASCII digit; e.g. "7" passes, while "a" or a
    // full-width "７" is dropped.
    return !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9');
}

void Paint_Browse_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State, QPainter& Canvas,
                       int SortCol, int HeaderIndent, const BrowseCellLook& Look)
{
    const bool header = ARow < Grid.FixedRows();
    // Headers pass -1 as the sort column, so only the sorted column's data cells are tinted.
    CellStyle style = gridCellStyle(Grid, State, ACol, header ? -1 : SortCol);
    QFont font = Grid.font();
    // The look's point size applies to data cells only; headers keep the grid's font.
    if (!header && Look.pointSize > 0)
        font.setPointSize(Look.pointSize);
    Canvas.setFont(font);
    if (header) {
        // The header's own one-pixel step is part of its indent.
        style.indent = qMax(0, HeaderIndent - 1);
    } else {
        style.align = Look.align;
        style.indent = Look.indent;
    }
    // gStgPos is a global, so every browse grid gets the same left-edge offset.
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), style, gStgPos, header);
}
