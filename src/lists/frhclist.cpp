/*
 * Builds the slope and woodchip training day lists from one base class. Each subclass hands the
 * base its kind, a class-wide sort pair and a class-wide trainer kana table. A click on 一覧取得 locks
 * the controls and runs Mk_List. Mk_List reloads the kana table, selects the day's training lines
 * and makes a row from each while pumping and advancing the progress bar. It sorts the rows on the
 * hidden stgTmpList, removes duplicates and shows the result in the visible grid. An accepted
 * close empties the class's kana table.
 */
#include "lists/frhclist.h"

#include "app/globals.h"
#include "details/detail_form.h"
#include "lists/list_helpers.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "store/globals.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

TfrHcList* frHcList = nullptr;
TfrWcList* frWcList = nullptr;

namespace {

// Per class: the working sort pair and the trainer kana table.
GridSort s_hcSort, s_wcSort;
// Each table is reloaded at every run and emptied when a window of its class closes.
ChoKanaTable s_hcKana, s_wcKana;

// Applied to every data row after each fill of a grid.
constexpr int kHcRowHeight = 18;

BrowseCellLook hcLookOf(int col)
{
    switch (col) {
    case 2:
    case 4:
        // Columns 2 and 4 are centred and column 17 is right-aligned; every other column is
        // left-aligned.
        return {Qt::AlignHCenter, 0};
    case 17:
        return {Qt::AlignRight, 0};
    default:
        return {Qt::AlignLeft, 2};
    }
}

// Starts at 1, so the header row keeps its own height.
void setRowHeights(StringGrid& g)
{
    for (int r = 1; r < g.RowCount(); ++r)
        g.setRowHeights(r, kHcRowHeight);
}

} // namespace

TfrTrainingDayList::TfrTrainingDayList(QWidget* owner, TrainingKind kind, GridSort* classPair, ChoKanaTable* kana)
    : TBrowseForm(owner,
                  *browseValues(kind == TrainingKind::Slope ? QStringLiteral("TfrHcList") : QStringLiteral("TfrWcList")),
                  classPair),
      m_kind(kind), m_kana(kana)
{
    buildControls();
    FormCreate();
}

TfrTrainingDayList::~TfrTrainingDayList() = default;

TfrHcList::TfrHcList(QWidget* owner) : TfrTrainingDayList(owner, TrainingKind::Slope, &s_hcSort, &s_hcKana) {}
TfrHcList::~TfrHcList()
{
    if (frHcList == this)
        frHcList = nullptr;
}

TfrWcList::TfrWcList(QWidget* owner) : TfrTrainingDayList(owner, TrainingKind::Wood, &s_wcSort, &s_wcKana) {}
TfrWcList::~TfrWcList()
{
    if (frWcList == this)
        frWcList = nullptr;
}

void TfrTrainingDayList::buildControls()
{
    const bool slope = m_kind == TrainingKind::Slope;
    QWidget* client = makeClient();
    dtpDate = place(new QDateEdit(client), slope ? "dtpHcDate" : "dtpWcDate", 8, 8, 112, 24);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpDate->setCalendarPopup(true);
    QFont bold = dtpDate->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    dtpDate->setFont(bold);
    btnUpdList = place(new QPushButton(QStringLiteral("一覧取得"), client), "btnUpdList", 128, 8, 75, 25);
    setHint(btnUpdList, slope ? QStringLiteral("指定日の坂路調教データを一覧に出力します")
                              : QStringLiteral("指定日のウッドチップ調教データを一覧に出力します"));
    // Placed on the same rectangle as 一覧取得 and hidden until a run starts.
    btnCancel = place(new QPushButton(QStringLiteral("取得中止"), client), "btnCancel", 128, 8, 75, 25);
    btnCancel->hide();
    // The woodchip twin gets wider boxes, positions and grid.
    const int boxWidth = slope ? 65 : 73;
    chkMiho = place(new QCheckBox(slope ? QStringLiteral("美浦坂路") : QStringLiteral("美浦ウッド"), client), "chkMiho",
                    212, 12, boxWidth, 17);
    chkRitto = place(new QCheckBox(slope ? QStringLiteral("栗東坂路") : QStringLiteral("栗東ウッド"), client),
                     "chkRitto", slope ? 280 : 288, 12, boxWidth, 17);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", slope ? 793 : 1070, 0, 65, 17);
    stgList = place(new StringGrid(client), slope ? "stgHcList" : "stgWcList", 8, 40, slope ? 850 : 1130, 365);
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(13);
    stgList->setFont(gridFont);
    // The hidden scratch grid holds the raw rows while they are sorted, before they are copied to
    // stgList.
    stgTmpList = named(new StringGrid(client), "stgTmpList");
    stgTmpList->hide();
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 8, 416, 729, 17);
    ProgressBar1->setTextVisible(false);
    stxtDataNum = place(new QLabel(client), "stxtDataNum", slope ? 750 : 1032, 416, 89, 18);
    stxtDataNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtDataNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stxtDataNum->setStyleSheet(QStringLiteral("font-weight: bold"));
    place(new QLabel(QStringLiteral("件"), client), "Label1", slope ? 842 : 1122, 418, 16, 15);

    setCancelButton(this, btnClose);
    connect(btnUpdList, &QPushButton::clicked, this, &TfrTrainingDayList::btnUpdListClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrTrainingDayList::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrTrainingDayList::close);
    attachGrid(stgList, 2, hcLookOf);
    // The weekday cell in its colour; every other cell the browse way.
    stgList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_Weekday_Cell(*g, c, r, rect, s, p, sortState().col, hcLookOf);
    };
}

void TfrTrainingDayList::FormCreate()
{
    createFrame();
    // Starts on today's date with both centres checked.
    dtpDate->setDate(appclock::today());
    chkMiho->setChecked(true);
    chkRitto->setChecked(true);
    const std::vector<BrowseColumn> columns = Day_Training_Columns(m_kind);
    setColumns(columns.data(), int(columns.size()), kHcRowHeight);
    setRowHeights(*stgList);
    // The scratch grid gets the full column count, one header row and one data row.
    stgTmpList->setColCount(kDayTrainingCols);
    stgTmpList->setRowCount(2);
    stgTmpList->setFixedRows(1);
    emptyOnClose({stgTmpList});
    addToWindowMenu();
}

void TfrTrainingDayList::setRunControls(bool running)
{
    // During a run, only the cancel button is usable and the list grid is hidden.
    btnCancel->setVisible(running);
    for (QWidget* w : std::initializer_list<QWidget*>{btnClose, btnUpdList, dtpDate, chkMiho, chkRitto})
        w->setEnabled(!running);
    stgList->setVisible(!running);
}

void TfrTrainingDayList::btnUpdListClick()
{
    // A click made while a run is going is ignored.
    if (running())
        return;
    const QDate d = dtpDate->date();
    // For example, 2024-05-06 gives Year "2024" and MonthDay "0506".
    const QString Year = numfmt::zeroPad(d.year(), 4);
    const QString MonthDay = numfmt::zeroPad(d.month(), 2) + numfmt::zeroPad(d.day(), 2);
    // The window can close during the pumps in Mk_List. In that case the guard skips restoring the
    // controls.
    const QPointer<TfrTrainingDayList> self(this);
    setRunControls(true);
    Mk_List(Year, MonthDay);
    if (self)
        setRunControls(false);
}

void TfrTrainingDayList::Mk_List(const QString& Year, const QString& MonthDay)
{
    const QString caption = Day_Training_Caption(m_kind, dtpDate->date());
    DetailRun run(this);
    // Reloaded at every run, so the rows get the kana from the current CH files.
    m_kana->Ld_ChoKanaTbl();
    // Both grids are emptied first, so a stopped or empty run leaves no rows from an earlier day.
    for (StringGrid* g : {stgList, stgTmpList}) {
        Put_Grid_Rows(g->model(), {});
        setRowHeights(*g);
    }
    stxtDataNum->clear();
    ProgressBar1->setValue(0);
    run.pump();
    // The form closed during the pump, so the method stops without touching its widgets.
    if (!run.form())
        return;

    const DayTrainingLines sel =
        Sel_Day_Training(m_kind, Year, MonthDay, chkMiho->isChecked(), chkRitto->isChecked());
    // If no file is found, the grids stay empty and a message follows once the caption is set.
    if (sel.fileFound) {
        const int count = int(sel.lines.size());
        // qMax keeps the maximum at 1 or more, so an empty day does not give the bar a zero range.
        ProgressBar1->setMaximum(qMax(count, 1));
        if (count < 1) {
            stxtDataNum->setText(QStringLiteral("0"));
        } else {
            std::vector<QStringList> rows;
            for (const QByteArray& line : sel.lines) {
                // A stop ends the loop, but the rows made so far are still sorted and shown.
                if (!run.live())
                    break;
                rows.push_back(Mk_Day_Training_Row(m_kind, Rd_Training_Line(m_kind, line), Year, *m_kana));
                ProgressBar1->setValue(int(rows.size()));
                run.pump();
            }
            if (!run.form())
                return;
            Put_Grid_Rows(stgTmpList->model(), rows);
            // The rows are sorted by date on the scratch grid, then copied out through Cpy_TmpList
            // and stripped of duplicates before they reach stgList.
            Srt_Day_Training_Date(stgTmpList->model(), m_kind, true);
            // The sort state is recorded as column 0 ascending, to match the sort just done.
            setSortState({0, true});
            rows = Cpy_TmpList(Grid_Data_Rows(stgTmpList->model()));
            Del_DupRows(rows);
            Put_Grid_Rows(stgList->model(), rows);
            setRowHeights(*stgList);
            // The count is taken after duplicates are removed.
            stxtDataNum->setText(QString::number(rows.size()));
        }
    }
    Set_Browse_Caption(caption);
    if (!sel.fileFound)
        showMessage(this, kAppCaption, Day_Training_Missing_Text(m_kind, Year, MonthDay), MsgIcon::Information);
}

void TfrTrainingDayList::Srt_HeaderCol(int Col)
{
    // A newly clicked column always starts ascending.
    sortHolder().headerSort(Col, true, [this](GridSort s) { Srt_Day_Training(stgList->model(), m_kind, s.col, s.asc); });
    stgList->viewport()->update();
}

void TfrTrainingDayList::openCell(int ACol, int ARow)
{
    auto cell = [&](int c) { return stgList->Cells(c, ARow).trimmed(); };
    // On column 7, the horse window opens from columns 7 and 8. On column 12, the trainer window
    // gets columns 13 and 12, in that order.
    if (ACol == 7 && !cell(7).isEmpty())
        Opn_UmaRes_Form(this, cell(7), cell(8));
    else if (ACol == 12 && !cell(12).isEmpty())
        Opn_Chokyo_Form(this, cell(13), cell(12));
}

bool TfrTrainingDayList::FormCloseQuery()
{
    // A refused close leaves the table loaded. An accepted close empties the table shared by the
    // whole class.
    if (!TBrowseForm::FormCloseQuery())
        return false;
    m_kana->clear();
    return true;
}
