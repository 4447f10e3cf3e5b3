/*
 * Builds two tabs of the horse window. TUmaTrainingTab lists one horse's training records of one
 * kind between two dates: Init_List sets the headers and loads the range, Upd_List reads the
 * monthly files through Rd_Uma_Training, sorts newest first, drops duplicates with Del_HC_Dup and
 * shows the count, and header double-clicks sort again. The sort state lives as text in two hidden
 * labels, which the cell painter reads to mark the sorted column. TUmaVideoTab lists training
 * videos read through frTop's JV-Link with Rd_Mv_List and plays one by its hidden key from a
 * double-click or its context menu.
 */
#include "details/uma_training_tab.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "details/detail_form.h"
#include "details/mv_list_read.h"
#include "platform/jvlink.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/stringgrid.h"
#include "racecard/card_video.h"
#include "racecard/racecard_dclr.h"
#include "store/globals.h"
#include "store/horsemaster.h"
#include "store/text_helpers.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

namespace {

// Used for the header and every data row of both tabs' grids.
constexpr int kTrainingRowHeight = 18;

int trainingDay(const QDate& d)
{
    // Gives a yyyymmdd integer, so later days compare as larger values.
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The cells of rows 1 and below emptied, then the rows given (one empty row when none), every
// data row kRowHeight high.
void putRows(StringGrid& g, const std::vector<QStringList>& rows)
{
    // Old rows are emptied first; with no rows one blank data row stays under the header.
    StringGridModel& m = g.model();
    for (int r = 1; r < m.RowCount(); ++r)
        m.setRowCells(r, QStringList());
    // Example: 3 rows give 4 grid rows; 0 rows give 2.
    m.setRowCount(int(qMax<size_t>(rows.size(), 1)) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        m.setRowCells(int(i) + 1, rows[i]);
    for (int r = 1; r < m.RowCount(); ++r)
        g.setRowHeights(r, kTrainingRowHeight);
}

// Leaves one fixed header row and one data row; col(c) supplies the header text and width of
// column c.
void setHeaders(StringGrid& g, int cols, const std::function<std::pair<QString, int>(int)>& col)
{
    g.setColCount(cols);
    g.setRowCount(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRowHeights(0, kTrainingRowHeight);
    g.setRowHeights(1, kTrainingRowHeight);
    for (int c = 0; c < cols; ++c) {
        const auto [header, width] = col(c);
        g.setCells(c, 0, header);
        g.setColWidths(c, width);
    }
}

} // namespace

TUmaTrainingTab::TUmaTrainingTab(TDetailForm* form, TTabSheet* sheet, TrainingKind kind)
    : QObject(sheet), m_form(form), m_kind(kind)
{
    // The kind's type text goes into every object name, e.g. "dtp" + t + "from".
    const QByteArray t = trainingValues(kind).type;
    const bool slope = kind == TrainingKind::Slope;
    dtpFrom = place(new QDateEdit(sheet), ("dtp" + t + "from").constData(), 4, 4, 100, 21);
    named(new QLabel(QStringLiteral("～"), sheet), ("Label" + t + "to").constData())->setGeometry(108, 8, 14, 15);
    dtpTo = place(new QDateEdit(sheet), ("dtp" + t + "to").constData(), 124, 4, 100, 21);
    for (QDateEdit* d : {dtpFrom, dtpTo}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    btnGet = place(new QPushButton(QStringLiteral("一覧取得"), sheet), ("btn" + t + "get").constData(),
                   232, 3, 75, 23);
    setHint(btnGet, slope ? QStringLiteral("指定範囲の坂路調教情報を取得します")
                          : QStringLiteral("指定範囲のウッドチップ調教情報を取得します"));
    // The cancel button has the same geometry as btnGet and is shown in its place only while a
    // fetch runs.
    btnEsc = place(new QPushButton(QStringLiteral("取得中止"), sheet), ("btn" + t + "esc").constData(),
                   232, 3, 75, 23);
    btnEsc->hide();
    pgc = place(new QProgressBar(sheet), ("pgc" + t).constData(), 316, 8, 400, 14);
    pgc->setTextVisible(false);
    stxtNum = place(new QLabel(sheet), ("stxt" + t + "num").constData(), 740, 6, 100, 17);
    stxtNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    named(new QLabel(QStringLiteral("件"), sheet), ("Label" + t + "num").constData())->setGeometry(844, 8, 14, 15);
    grid = place(new StringGrid(sheet), ("stg" + t + "list").constData(), 4, 30, 866, 300);
    grid->setDefaultDrawing(false);
    // These hidden labels hold the sort column and direction as text; sortState and setSortState
    // read and write them.
    lbl_ClNum = named(new QLabel(sheet), ("lbl_" + t + "_ClNum").constData());
    lbl_SrtAsc = named(new QLabel(sheet), ("lbl_" + t + "_SrtAsc").constData());
    lbl_ClNum->hide();
    lbl_SrtAsc->hide();

    connect(btnGet, &QPushButton::clicked, this, &TUmaTrainingTab::btnGetClick);
    connect(btnEsc, &QPushButton::clicked, this, &TUmaTrainingTab::btnEscClick);
    // DblClick carries no position, so the last press point is kept for MouseToCell.
    connect(grid, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_pressAt = QPoint(X, Y); });
    connect(grid, &StringGrid::DblClick, this, [this] {
        int c = -1, r = -1;
        grid->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
        gridDblClick(c, r);
    });
    // Header cells pass -1 as the sorted column; data cells pass the stored one. Column 2 is
    // centered and coloured by weekday, column 4 centered, and the rest indented.
    grid->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        const bool header = r < g->FixedRows();
        CellStyle style = gridCellStyle(*g, s, c, header ? -1 : sortState().col);
        p.setFont(g->font());
        const QString text = g->Cells(c, r);
        if (header) {
            style.indent = 1;
        } else if (c == 2) {
            style.align = Qt::AlignHCenter;
            style.font = Weekday_Text_Color(text);
        } else if (c == 4) {
            style.align = Qt::AlignHCenter;
        } else {
            style.indent = 2;
        }
        Draw_GridCell(p, rect, text, style, gStgPos, header);
    };
}

void TUmaTrainingTab::Init_List(const QString& KettoNum, const TrainingRange& range)
{
    // The trimmed code is kept for Upd_List, which also uses it to look up the horse name.
    m_ketto = KettoNum.trimmed();
    dtpFrom->setDate(range.from);
    dtpTo->setDate(range.to);
    const std::vector<TrainingColumn> cols = Uma_Training_Columns(m_kind);
    setHeaders(*grid, kUmaTrainingCols,
               [&](int c) { return std::make_pair(QString::fromUtf16(cols[c].header), cols[c].width); });
    // The first load does not pump events; the sort state is set afterwards and so replaces the
    // one Upd_List set.
    Upd_List(range.from, range.to, false);
    setSortState({0, false});
}

void TUmaTrainingTab::Upd_List(const QDate& from, const QDate& to, bool pumping)
{
    // While events are pumped the tab can be destroyed, so every later step checks self.
    const QPointer<TUmaTrainingTab> self(this);
    const QString name = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_UM_FieldA(Fnd_UM_Rec(m_ketto), QStringLiteral("Bamei"))));
    const QStringList files = Training_Month_Files(m_kind, from, to);
    // The range is at least 1 so an empty file list still gives a valid bar; the progress callback
    // adds one step at a time.
    pgc->setRange(0, qMax(1, int(files.size())));
    pgc->setValue(0);
    std::optional<DetailRun> run;
    // Only a pumping load creates a DetailRun; goOn then pumps and stops the read once the tab is
    // gone or m_stop is set.
    if (pumping)
        run.emplace(m_form, false);
    const auto goOn = [&] {
        if (!run)
            return true;
        return run->pump() && self && !m_stop;
    };
    std::vector<QStringList> rows = Rd_Uma_Training(m_kind, files, m_ketto, name, trainingDay(from), trainingDay(to),
                                                    goOn, [&] {
                                                        if (self)
                                                            pgc->setValue(pgc->value() + 1);
                                                    });
    if (!self)
        return;
    putRows(*grid, rows);
    // With no rows the count shows 0 and the sort state is left unchanged.
    if (rows.empty()) {
        stxtNum->setText(QStringLiteral("0"));
        return;
    }
    // The rows are sorted in the model, read back, cleared of duplicates and written again, so the
    // count excludes duplicates.
    Srt_Uma_Training_Newest(grid->model());
    setSortState({0, true});
    rows = Grid_Data_Rows(grid->model());
    Del_HC_Dup(rows);
    putRows(*grid, rows);
    stxtNum->setText(QString::number(rows.size()));
}

void TUmaTrainingTab::btnGetClick()
{
    // Cleared so a stop from an earlier fetch does not end this one.
    m_stop = false;
    const QDate from = dtpFrom->date();
    const QDate to = dtpTo->date();
    // A reversed range is ignored without a message.
    if (to < from)
        return;
    const QPointer<TUmaTrainingTab> self(this);
    // During the fetch the inputs are disabled, the grid hidden and the cancel button shown; they
    // are restored only if the tab still exists.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFrom, dtpTo, btnGet})
        w->setEnabled(false);
    grid->hide();
    btnEsc->show();
    Upd_List(from, to, true);
    if (!self)
        return;
    btnEsc->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFrom, dtpTo, btnGet})
        w->setEnabled(true);
    grid->show();
}

void TUmaTrainingTab::gridDblClick(int ACol, int ARow)
{
    // Only double-clicks on the header row sort; a point outside any cell gives a column of -1.
    if (ACol < 0 || ARow != 0)
        return;
    grid->setEnabled(false);
    // The grid is disabled while the model is sorted and enabled again after the new state is
    // stored.
    const GridSort next = Next_Header_Sort(sortState(), ACol, ACol != 0);
    Srt_Uma_Training(grid->model(), m_kind, ACol, next.asc);
    setSortState(next);
    grid->setEnabled(true);
}

GridSort TUmaTrainingTab::sortState() const
{
    bool ok = false;
    const int col = lbl_ClNum->text().toInt(&ok);
    // A label text that is not an integer gives column -1; only the exact text "TRUE" means
    // ascending.
    return {ok ? col : -1, lbl_SrtAsc->text() == u"TRUE"};
}

void TUmaTrainingTab::setSortState(GridSort s)
{
    lbl_ClNum->setText(QString::number(s.col));
    lbl_SrtAsc->setText(s.asc ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    // The repaint lets the cell painter pick up the new sorted column.
    grid->viewport()->update();
}

// ---- 調教映像 ----

TUmaVideoTab::TUmaVideoTab(TDetailForm* form, TTabSheet* sheet) : QObject(sheet), m_form(form)
{
    btnMvlstGet = place(new QPushButton(QStringLiteral("映像情報取得"), sheet), "btnMvlstGet", 4, 3, 100, 23);
    setHint(btnMvlstGet, QStringLiteral("調教映像の公開状況を確認して一覧を作成します"));
    stxtMvNum = place(new QLabel(sheet), "stxtMvNum", 740, 6, 100, 17);
    stxtMvNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtMvNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    named(new QLabel(QStringLiteral("件"), sheet), "LabelMvnum")->setGeometry(844, 8, 14, 15);
    stgChMovList = place(new StringGrid(sheet), "stgChMovList", 4, 30, 866, 300);
    stgChMovList->setDefaultDrawing(false);
    PopupMenu2 = named(new QMenu(form), "PopupMenu2");
    pmnPlayCHVTR = named(PopupMenu2->addAction(QStringLiteral("調教映像を再生")), "pmnPlayCHVTR");

    connect(stgChMovList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) { stgChMovListMouseDown(b, X, Y); });
    connect(stgChMovList, &StringGrid::DblClick, this, &TUmaVideoTab::stgChMovListDblClick);
    connect(pmnPlayCHVTR, &QAction::triggered, this, &TUmaVideoTab::pmnPlayCHVTRClick);
    stgChMovList->OnDrawCell = [](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        const bool header = r < g->FixedRows();
        CellStyle style = gridCellStyle(*g, s);
        p.setFont(g->font());
        style.indent = header ? 1 : 0;
        Draw_GridCell(p, rect, g->Cells(c, r), style, gStgPos, header);
    };
}

void TUmaVideoTab::Init_Mv_List()
{
    // The fetch button works only when gRaceVtr is set.
    btnMvlstGet->setEnabled(gRaceVtr);
    // Only the date and name columns show; Upd_Mv_List fills the hidden ones with the raw date,
    // the horse code and the play key.
    static const std::pair<const char16_t*, int> cols[5] = {
        {u"調教日付", 85}, {u"", -1}, {u"馬名", 170}, {u"", -1}, {u"", -1}};
    setHeaders(*stgChMovList, 5, [](int c) { return std::make_pair(QString::fromUtf16(cols[c].first), cols[c].second); });
}

void TUmaVideoTab::Upd_Mv_List(const QString& KettoNum, const QString& name)
{
    // Without a JV-Link the grid and count are left as they were.
    if (!frTop || !frTop->JVLink1)
        return;
    const MvListRead read = Rd_Mv_List(*frTop->JVLink1, QStringLiteral("13"), {KettoNum});
    std::vector<QStringList> rows;
    for (const QString& e : read.entries) {
        const QString date = e.left(8).trimmed();
        // Example: "yyyymmdd" becomes "yyyy.mm.dd" for display; the key in column 4 is the raw
        // date followed by the horse code.
        rows.push_back({date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2), date, name.trimmed(), KettoNum,
                        date + KettoNum});
    }
    putRows(*stgChMovList, rows);
    stxtMvNum->setText(QString::number(rows.size()));
    // Any message from the two read results is shown after the grid has been filled.
    const QString message = Mv_List_Message(read.r1, read.r2);
    if (!message.isEmpty())
        showMessage(m_form, kAppCaption, message, MsgIcon::Error);
}

void TUmaVideoTab::stgChMovListDblClick()
{
    int c = -1, r = -1;
    stgChMovList->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
    // Header rows, points outside the grid and a cleared gRaceVtr do nothing; the key comes from
    // column 4.
    if (c < 0 || r < stgChMovList->FixedRows() || !gRaceVtr)
        return;
    play(stgChMovList->Cells(4, r).trimmed());
}

void TUmaVideoTab::stgChMovListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // Every press is recorded because stgChMovListDblClick uses it to find the cell.
    m_pressAt = QPoint(X, Y);
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgChMovList->MouseToCell(X, Y, c, r);
    if (r < stgChMovList->FixedRows())
        return;
    // The key goes into the global gOpnPopKey for pmnPlayCHVTRClick; the menu opens only when the
    // row has a date, so the blank row putRows leaves gets no menu.
    gOpnPopKey = stgChMovList->Cells(4, r).trimmed();
    pmnPlayCHVTR->setEnabled(gRaceVtr);
    const QString date = stgChMovList->Cells(0, r).trimmed();
    pmnPlayCHVTR->setText(QStringLiteral("調教映像を再生 [") + date + QStringLiteral("] (&R)"));
    if (!date.isEmpty())
        PopupMenu2->popup(stgChMovList->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TUmaVideoTab::pmnPlayCHVTRClick()
{
    // The checks are repeated because gRaceVtr or the stored key may have changed since the menu
    // opened.
    if (!gRaceVtr || gOpnPopKey.isEmpty())
        return;
    play(gOpnPopKey);
}

void TUmaVideoTab::play(const QString& key)
{
    if (key.isEmpty() || !frTop || !frTop->JVLink1)
        return;
    // A non-empty answer from Play_Training_Video is shown as an error.
    const QString message = Play_Training_Video(*frTop->JVLink1, key, gRaceVtr);
    if (!message.isEmpty())
        showMessage(m_form, kAppCaption, message, MsgIcon::Error);
}
