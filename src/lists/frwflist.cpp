/*
 * Builds and runs the WIN5 list window. The constructor lays out the controls, then FormCreate
 * fills the year box and loads the first listed year. Ld_WFList clears the grid, fills it with the
 * year's rows while the other windows are locked, and sorts it. Set_WF_PcMarks walks the rows with
 * a DetailRun and writes each row's marks and key into columns 25 and 26, with the run controls
 * off until it ends. openCell and the right-button handler read race keys from the column just
 * right of each race name; from these they open the WIN5 window, a race card or the race pop-up.
 */
#include "lists/frwflist.h"

#include "app/frtop.h"
#include "details/detail_form.h"
#include "lists/list_helpers.h"
#include "lists/race_popup.h"
#include "platform/ui/formkit.h"
#include "racecard/racecard_dclr.h"
#include "store/code_tables.h"
#include "store/grid_sort.h"
#include "store/runcache.h"
#include "store/win5.h"

#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

TfrWFList* frWFList = nullptr;

namespace {

// Every TfrWFList hands the base this one pair by address, so all instances share one sort pair.
GridSort s_wfSortPair; // the class's working sort pair
constexpr int kWfRowHeight = 15;

// There is one entry per grid column. Untitled entries hold values the code reads: column 2 holds
// the date that Ld_WFList sorts on and openCell passes on, the even columns 16 to 24 hold the race
// keys, and column 26 holds the mark key.
constexpr BrowseColumn kWfColumns[kWFCols] = {
    {u"", -1},           {u"日付", 73},   {u"", -1},       {u"的中馬番", 90}, {u"払戻金", 83},  {u"", -1},
    {u"的中数", 58},     {u"", -1},       {u"発売票数", 80}, {u"", -1},       {u"ＣＯ残高", 83}, {u"", -1},
    {u"単勝人気", 90},   {u"", -1},       {u"", -1},       {u"第１Ｒ", 76},  {u"", -1},       {u"第２Ｒ", 76},
    {u"", -1},           {u"第３Ｒ", 76}, {u"", -1},       {u"第４Ｒ", 76},  {u"", -1},       {u"第５Ｒ", 76},
    {u"", -1},           {u"PC印", 70},   {u"", -1},
};

// Columns 3, 4, 6, 8, 10 and 12 are right-aligned. Every other column is left-aligned with a 1 in
// the middle field. Column 1 is the only one whose last value is 10 instead of 9.
BrowseCellLook wfLookOf(int col)
{
    switch (col) {
    case 3: case 4: case 6: case 8: case 10: case 12:
        return {Qt::AlignRight, 0, 9};
    default:
        return {Qt::AlignLeft, 1, col == 1 ? 10 : 9};
    }
}

} // namespace

// This is a function-local static, so one rater is built on first use and every mark run shares
// it.
RaceRater& TfrWFList::markRater()
{
    static RaceRater rater;
    return rater;
}

// The base takes the values stored under the class name and the shared sort pair. buildControls
// must run before FormCreate, because FormCreate positions and fills the widgets that
// buildControls creates.
TfrWFList::TfrWFList(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrWFList")), &s_wfSortPair)
{
    buildControls();
    FormCreate();
}

// The global is cleared only when it still points at this window. A newer window already stored
// there by the opener is left in place.
TfrWFList::~TfrWFList()
{
    if (frWFList == this)
        frWFList = nullptr;
}

void TfrWFList::buildControls()
{
    QWidget* client = makeClient();
    cboYear = makeYearBox(client);
    btnMarkPut = named(new QPushButton(QStringLiteral("予想印"), client), "btnMarkPut");
    btnMarkPut->setGeometry(110, 0, 65, 19);
    setHint(btnMarkPut, QStringLiteral("１着馬のPC予想印を表示。"));
    brnMkCancel = named(new QPushButton(QStringLiteral("中止"), client), "brnMkCancel");
    brnMkCancel->setGeometry(180, 0, 65, 19);
    // The stop button stays hidden until setRunControls(true) shows it for a mark run.
    brnMkCancel->hide();
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    stgWFList = named(new StringGrid(client), "stgWFList");
    setHint(stgWFList,
            QStringLiteral("列見出しをダブルクリックでソートします（降順昇順の切替は同じ列をダブルクリック）"));
    ProgressBar1 = named(new QProgressBar(client), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    popup = new TRacePopup(this);

    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrWFList::close);
    connect(btnMarkPut, &QPushButton::clicked, this, &TfrWFList::Set_WF_PcMarks);
    connect(brnMkCancel, &QPushButton::clicked, this, &TfrWFList::brnMkCancelClick);
    connect(cboYear, &QComboBox::activated, this, &TfrWFList::cboYearSelect);
    connect(stgWFList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) { stgWFListMouseDown(b, X, Y); });
    attachGrid(stgWFList, 1, wfLookOf);
}

void TfrWFList::FormCreate()
{
    createFrame();
    stgWFList->setGeometry(8, 24, 1042, 390);
    btnClose->setGeometry(984, 0, 65, 17);
    ProgressBar1->setGeometry(8, 434, 1042, 12);
    addToWindowMenu();
    setColumns(kWfColumns, kWFCols, kWfRowHeight);
    stgWFList->setRowHeights(1, kWfRowHeight);
    cboYear->addItems(WF_Year_List());
    if (cboYear->count() > 0)
        cboYear->setCurrentIndex(0);
    // Column 1 descending is the starting sort state, and Ld_WFList's own descending sort on
    // column 2 produces that order. With no years, an empty year is passed.
    setSortState({1, false});
    Ld_WFList(cboYear->count() > 0 ? cboYear->itemText(0) : QString());
}

void TfrWFList::Ld_WFList(const QString& Year)
{
    // Every data cell is blanked first, so a year without a file shows a header and one empty row
    // after the row count is cut to 2.
    for (int r = 1; r < stgWFList->RowCount(); ++r)
        for (int c = 0; c < kWFCols; ++c)
            stgWFList->setCells(c, r, QString());
    const QString path = Mk_WF_Path(Year);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        stgWFList->setRowCount(2);
        return;
    }
    // Close stays disabled until after the lock's scope ends at the closing brace. At that point
    // the other windows are unlocked before the controls return.
    btnClose->setEnabled(false);
    {
        // The other windows are locked while the file is read; nothing is pumped.
        const WindowLockGuard lock(Tag());
        btnMarkPut->hide();
        if (cboYear->count() > 0)
            Set_Browse_Caption(QStringLiteral("ＷＩＮ５一覧 - ") + Year + u'年');
        const std::vector<QStringList> rows = Ld_WFList_Rows(Year);
        Put_Grid_Rows(stgWFList->model(), rows);
        for (int r = 1; r < stgWFList->RowCount(); ++r)
            stgWFList->setRowHeights(r, kWfRowHeight);
        // This is a numeric descending sort on the date column, which gives the newest entries
        // first.
        Srt_Grid_Desc(stgWFList->model(), 2, true);
    }
    btnClose->setEnabled(true);
    btnMarkPut->show();
    stgWFList->viewport()->update();
}

void TfrWFList::cboYearSelect()
{
    if (cboYear->count() == 0)
        return;
    setSortState({1, false});
    // The grid is hidden for the reload and shown again once Ld_WFList returns.
    stgWFList->hide();
    Ld_WFList(cboYear->currentText().trimmed());
    stgWFList->show();
}

void TfrWFList::setRunControls(bool running)
{
    btnMarkPut->setEnabled(!running);
    cboYear->setEnabled(!running);
    btnClose->setEnabled(!running);
    stgWFList->setEnabled(!running);
    brnMkCancel->setVisible(running);
}

void TfrWFList::Set_WF_PcMarks()
{
    // A click while a mark run is in progress is ignored.
    if (running())
        return;
    DetailRun run(this);
    // n counts the data rows below the header. With n as the bar maximum, the value r reaches the
    // full bar on the last row.
    const int n = stgWFList->RowCount() - 1;
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(n);
    setRunControls(true);
    // Old marks are blanked first, so rows the run never reaches stay empty if it is stopped.
    for (int r = 1; r <= n; ++r) {
        stgWFList->setCells(25, r, QString());
        stgWFList->setCells(26, r, QString());
    }
    const StoreRunCache cache; // each race's files are read once for the whole run
    WFMarkRun marks(markRater());
    for (int r = 1; r <= n; ++r) {
        // When pump() returns false the loop ends, and the remaining rows keep their blank marks.
        if (!run.pump())
            break;
        QStringList keys;
        // The keys are gathered for i = 1 to 5, from columns 16, 18, 20, 22 and 24, which are the
        // columns right of each race name.
        for (int i = 1; i <= 5; ++i)
            keys << stgWFList->Cells(14 + 2 * i, r);
        const WFMarkRun::Marks m = marks.rowMarks(stgWFList->Cells(3, r), keys);
        ProgressBar1->setValue(r);
        stgWFList->setCells(25, r, m.marks);
        stgWFList->setCells(26, r, m.key);
    }
    // The controls are turned back on only when run.form() is true after the loop.
    if (run.form())
        setRunControls(false);
}

void TfrWFList::Srt_HeaderCol(int Col)
{
    sortHolder().headerSort(Col, false, [this](GridSort s) { Srt_WFList(stgWFList->model(), s); });
    stgWFList->viewport()->update();
}

void TfrWFList::openCell(int ACol, int ARow)
{
    // The opener position is recorded even when the clicked cell is empty and nothing opens.
    Set_Opener_Pos(this);
    if (stgWFList->Cells(ACol, ARow).trimmed().isEmpty())
        return;
    // Columns 1 to 12 and the mark column 25 open the WIN5 window for the row's date in column 2.
    // The date is cleared again when there is no top window or openWindow returns false.
    if ((ACol >= 1 && ACol <= 12) || ACol == 25) {
        gOpnRaceDate = stgWFList->Cells(2, ARow).trimmed();
        // Locked while the WIN5 window is created, and unlocked however that ends.
        const WindowLockGuard lock(Tag());
        if (!frTop || !frTop->openWindow(QStringLiteral("TfrWinF"), this))
            gOpnRaceDate.clear();
    } else if (ACol >= 15) {
        const QString key = stgWFList->Cells(ACol + 1, ARow).trimmed();
        gOpnShuMode = QStringLiteral("過去");
        gOpnRaceDate = key.mid(0, 8);
        gOpnJyoCD = key.mid(8, 2);
        gOpnRaceNum = key.mid(10, 2);
        Opn_Detail_Form(this, QStringLiteral("TfrMain"), false);
    }
}

void TfrWFList::stgWFListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgWFList->MouseToCell(X, Y, c, r);
    // Only header-free rows in columns 15 to 23 open the menu. This covers the five race-name
    // columns and the key columns between them.
    if (r < 1 || c < 15 || c > 23)
        return;
    const QString key = stgWFList->Cells(c + 1, r).trimmed();
    // The label is built from the key's date, racecourse name and race number plus the clicked
    // text. The menu opens at the click point mapped to screen coordinates.
    popup->popupFor(key,
                    Race_Popup_Label(key.mid(0, 8), Cnv_JyoCD_Name(key.mid(8, 2)), key.mid(10, 2),
                                     stgWFList->Cells(c, r).trimmed()),
                    false, stgWFList->viewport()->mapToGlobal(QPoint(X, Y)));
}
