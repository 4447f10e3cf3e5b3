/*
 * Builds the modal meeting-date dialog: a year combo box, a grid of days with two hidden columns,
 * and a close button. FormCreate fills the years from Set_Year_List and selects the year of the
 * race list's date. It then fills the grid through the free Dsp_DateList function and selects the
 * row that Sel_Date_Row finds for that date. A double-click on a data cell, or Enter, picks the
 * selected row. Set_RcSel_Date then reads the row's hidden date, sets it on the race list's picker
 * with signals blocked, calls the list's change handler once and accepts.
 */
#include "racecard/frdtlist.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "racecard/dtlist.h"
#include "racecard/frrcsel.h"
#include "racecard/local_windows.h"
#include "store/text_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// Heading and width of one grid column.
struct DtColumn {
    const char* heading;
    int width; // -1: hidden
};

// There is one entry per grid column. Columns 1 and 3 are hidden, and column 1 holds the yyyymmdd
// date that Set_RcSel_Date reads. OnDrawCell aligns columns 5, 7 and 9 left and centres the rest.
const DtColumn kDtColumns[kDtListCols] = {
    {"月日", 40}, {"", -1}, {"曜", 20}, {"", -1}, {"場名", 35}, {"主なレース", 140},
    {"場名", 35}, {"主なレース", 140}, {"場名", 35}, {"主なレース", 140},
};

} // namespace

TfrmDtList::TfrmDtList(TfrRcSel* list, QWidget* owner)
    : QDialog(owner), cboYear(named(new QComboBox(this), "cboYear")), Label1(named(new QLabel(this), "Label1")),
      stgRcDateList(named(new StringGrid(this), "stgRcDateList")),
      btnClose(named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose")), m_rcSel(list)
{
    setDialogFrame(this, "frmDtList", QStringLiteral("開催日付（中央競馬）"), QSize(632, 520));
    const QFont font = this->font();

    QFont yearFont = font;
    yearFont.setPixelSize(16);
    yearFont.setBold(true);
    cboYear->setFont(yearFont);
    cboYear->setGeometry(8, 8, 80, 26);
    QFont labelFont = font;
    labelFont.setPixelSize(15);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label1->setText(QStringLiteral("年"));
    Label1->setGeometry(94, 12, 20, 20);

    QFont gridFont(kFontPGothic);
    gridFont.setPixelSize(13);
    stgRcDateList->setFont(gridFont);
    stgRcDateList->setColCount(kDtListCols);
    stgRcDateList->setRowCount(2);
    stgRcDateList->setFixedRows(1);
    stgRcDateList->setFixedCols(0);
    stgRcDateList->setRowSelect(true);
    // With default drawing off, every cell is painted by OnDrawCell below.
    stgRcDateList->setDefaultDrawing(false);
    stgRcDateList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgRcDateList->setGeometry(8, 42, 616, 436);
    btnClose->setGeometry(544, 486, 80, 26);
    setCancelButton(this, btnClose);

    connect(btnClose, &QPushButton::clicked, this, &TfrmDtList::btnCloseClick);
    connect(cboYear, &QComboBox::currentIndexChanged, this, &TfrmDtList::cboYearChange);
    // The press position is stored because the DblClick handler takes no coordinates;
    // stgRcDateListDblClick maps this point to a cell.
    connect(stgRcDateList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_down = QPoint(X, Y); });
    connect(stgRcDateList, &StringGrid::DblClick, this, &TfrmDtList::stgRcDateListDblClick);
    stgRcDateList->OnKeyDown = [this](StringGrid*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            Set_RcSel_Date();
    };
    // In data rows, column 2 takes its font from Weekday_Font_Color of its own text. The heading
    // row keeps the grid's style and is drawn as a heading.
    stgRcDateList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                   QPainter& Canvas) {
        CellStyle s = gridCellStyle(*g, State);
        if (ARow > 0) {
            if (ACol == 2)
                s.font = Weekday_Font_Color(g->Cells(ACol, ARow));
            s.align = ACol == 5 || ACol == 7 || ACol == 9 ? Qt::AlignLeft : Qt::AlignHCenter;
        }
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), s, gStgPos, ARow == 0);
    };
    FormCreate();
}

void TfrmDtList::FormCreate()
{
    // 1. Placed by the top window.
    if (frTop)
        move(frTop->geometry().topLeft() + QPoint(200, 60));
    // 2-5. The years of the store and the one of the race list's date.
    m_ready = false;
    // m_ready is false here, so the currentIndexChanged signals fired by addItems and
    // setCurrentIndex do not load the grid. The single load happens in step 7.
    const QStringList years = Set_Year_List();
    cboYear->addItems(years);
    // The first four characters of target are taken as the year. Without a race list, target is
    // empty.
    const QString target = m_rcSel ? Fmt_Date_Sep(m_rcSel->dtpRcDate->date(), QString()) : QString();
    cboYear->setCurrentIndex(Sel_Year_Index(years, target.left(4)));
    // 6. Headings and widths.
    for (int c = 0; c < kDtListCols; ++c) {
        stgRcDateList->setCells(c, 0, QString::fromUtf8(kDtColumns[c].heading));
        stgRcDateList->setColWidths(c, kDtColumns[c].width);
    }
    stgRcDateList->setRowHeights(0, 15);
    // 7. The list of the year shown.
    m_ready = true;
    // With no years in the store, no load runs and the grid keeps its single empty data row.
    if (cboYear->count() > 0)
        Dsp_DateList();
    // 8. The race list's day, or the nearest later one.
    const int row = Sel_Date_Row(stgRcDateList->model(), target);
    // The row comes from the loaded model and the target date. Setting TopRow as well scrolls that
    // row to the top of the view.
    stgRcDateList->setRow(row);
    stgRcDateList->setTopRow(row);
}

void TfrmDtList::Dsp_DateList()
{
    // The free function fills the model for the trimmed year text and returns the files it could
    // not read. Those files are then listed in a message box.
    const QStringList unreadable = ::Dsp_DateList(stgRcDateList->model(), cboYear->currentText().trimmed());
    for (int r = 1; r < stgRcDateList->RowCount(); ++r)
        stgRcDateList->setRowHeights(r, 18);
    unreadableFilesBox(this, unreadable);
}

void TfrmDtList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus goes to the grid once the dialog is shown, so arrow keys and Enter reach it at once.
    stgRcDateList->setFocus();
}

void TfrmDtList::btnCloseClick()
{
    done(QDialog::Rejected);
}

void TfrmDtList::cboYearChange()
{
    if (m_ready)
        Dsp_DateList();
}

void TfrmDtList::stgRcDateListDblClick()
{
    int c = -1, r = -1;
    // This uses the point saved at MouseDown. A double-click outside any cell leaves c at -1, and
    // one on the heading row is below FixedRows, so neither does anything.
    stgRcDateList->MouseToCell(m_down.x(), m_down.y(), c, r);
    if (c >= 0 && r >= stgRcDateList->FixedRows())
        Set_RcSel_Date();
}

void TfrmDtList::Set_RcSel_Date()
{
    const int row = stgRcDateList->Row();
    // Column 1 holds yyyymmdd. For example, 20240317 gives year 2024, month 3 and day 17.
    const QString ymd = stgRcDateList->Cells(1, row).trimmed();
    // The heading row and an empty or non-numeric date leave the dialog open and change nothing.
    if (row < 1 || numfmt::strToIntDef(ymd, 0) <= 0)
        return;
    const QDate date(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
    // If the race list closed meanwhile, the QPointer is null and the dialog still closes as
    // accepted. An impossible date such as month 13 is not set either.
    if (m_rcSel && date.isValid()) {
        {
            // The list reloads once, through its own handler, also when the date stays the same.
            const QSignalBlocker quiet(m_rcSel->dtpRcDate);
            m_rcSel->dtpRcDate->setDate(date);
        }
        m_rcSel->dtpRcDateChange();
    }
    done(QDialog::Accepted);
}

void Opn_DtList(TfrRcSel* list)
{
    if (!list)
        return;
    // The race list serves both as the dialog's list and as its owner widget.
    execModal<TfrmDtList>(list, list);
}
