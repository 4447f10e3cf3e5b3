/*
 * Builds the sire results list window: a year box, kind and age boxes, and course, track and
 * distance boxes that are shown only while 条件有 is checked. btnUpdClick swaps the update button for
 * a stop button, disables the inputs and runs Mk_SbList. Mk_SbList totals the chosen year's files
 * through Mk_SbList_Count, whose callback can stop the run, then fills the grid and sorts it on
 * column 2 descending. The sort column and direction are kept as text in two hidden labels read
 * through holder(), and both the cell painter and the header sort use them. A double-click on a
 * name opens the sire window.
 */
#include "lists/frsblist.h"

#include "details/frsbdata.h"
#include "lists/list_helpers.h"
#include "platform/numfmt.h"
#include "platform/ui/formkit.h"
#include "store/globals.h"
#include "store/grid_sort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

TfrSbList* frSbList = nullptr;

namespace {

// Every combo box shares the same top and height; only its left edge and width differ.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, int left, int width)
{
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setGeometry(left, 17, width, 21);
    return c;
}

// Columns 0 and 2 are left-aligned, and all other columns are right-aligned.
BrowseCellLook sbLookOf(int col)
{
    if (col == 0 || col == 2)
        return {Qt::AlignLeft, 1, 0};
    return {Qt::AlignRight, 0, 0};
}

} // namespace

TfrSbList::TfrSbList(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrSbList")), nullptr)
{
    buildControls();
    FormCreate();
}

TfrSbList::~TfrSbList()
{
    if (frSbList == this)
        frSbList = nullptr;
}

void TfrSbList::buildControls()
{
    QWidget* client = makeClient();
    // Starts empty and is filled by Set_YearList during FormCreate.
    cboFrYear = combo(client, "cboFrYear", {}, 8, 60);
    named(new QLabel(QStringLiteral("年"), client), "Label1")->setGeometry(70, 20, 14, 15);
    cboKind = combo(client, "cboKind", {QStringLiteral("種牡馬"), QStringLiteral("ＢＭＳ")}, 88, 70);
    cboAge = combo(client, "cboAge", {QStringLiteral("全馬"), QStringLiteral("２歳")}, 162, 56);
    chkJoken = named(new QCheckBox(QStringLiteral("条件有"), client), "chkJoken");
    chkJoken->setGeometry(226, 19, 64, 18);
    cboCrs = combo(client, "cboCrs",
                   {"全場", "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉"}, 294, 60);
    cboTrk = combo(client, "cboTrk", {"全", "芝", "ダ", "障"}, 358, 44);
    cboDist = combo(client, "cboDist",
                    {"全距離", "1000", "1150", "1200", "1300", "1400", "1500", "1600", "1700", "1800", "1900", "2000",
                     "2100", "2200", "2300", "2400", "2500", "2600", "3000", "3200", "3400", "3600"},
                    406, 64);
    btnUpd = named(new QPushButton(QStringLiteral("表示更新"), client), "btnUpd");
    btnCancel = named(new QPushButton(QStringLiteral("中止"), client), "btnCancel");
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    stgShRcList = named(new StringGrid(client), "stgShRcList");
    ProgressBar1 = named(new QProgressBar(client), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    stxtRecNum = named(new QLabel(client), "stxtRecNum");
    stxtRecNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stxtRecNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    named(new QLabel(QStringLiteral("頭"), client), "Label2")->setGeometry(687, 419, 14, 15);
    // These hidden labels are the only store of this window's sort state. They start as column 3
    // and false, and holder() reads and writes them.
    lbl_srtcol = named(new QLabel(QStringLiteral("3"), this), "lbl_srtcol");
    lbl_srtasc = named(new QLabel(QStringLiteral("false"), this), "lbl_srtasc");
    lbl_srtcol->hide();
    lbl_srtasc->hide();

    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrSbList::close);
    connect(btnUpd, &QPushButton::clicked, this, &TfrSbList::btnUpdClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrSbList::btnCancelClick);
    connect(chkJoken, &QCheckBox::clicked, this, &TfrSbList::chkJokenClick);
    attachGrid(stgShRcList, 2, sbLookOf);
    // The sorted column is the one of this window's own labels.
    stgShRcList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_Browse_Cell(*g, c, r, rect, s, p, holder().state().col, 2, sbLookOf(c));
    };
}

void TfrSbList::FormCreate()
{
    createFrame();
    // btnUpd and btnCancel share one position; btnUpdClick keeps exactly one of them visible.
    btnUpd->setGeometry(625, 17, 73, 25);
    btnCancel->setGeometry(625, 17, 73, 25);
    btnCancel->hide();
    btnClose->setGeometry(625, 1, 73, 17);
    stgShRcList->setGeometry(8, 48, 691, 361);
    ProgressBar1->setGeometry(8, 416, 553, 17);
    stxtRecNum->setGeometry(603, 416, 81, 17);
    addToWindowMenu();
    // Runs after the boxes exist and selects the newest year it finds.
    Set_YearList();
    setColumns(kSbListColumns, kSbListCols, 15);
    stgShRcList->setRowHeights(1, 18);
    for (QComboBox* c : {cboKind, cboAge, cboCrs, cboTrk, cboDist})
        c->setCurrentIndex(0);
    // Called directly because the check box signals only on clicks; this call shows or hides the
    // condition boxes to match its starting state.
    chkJokenClick();
}

void TfrSbList::showEvent(QShowEvent* e)
{
    TBrowseForm::showEvent(e);
    cboFrYear->setFocus();
}

void TfrSbList::Set_YearList()
{
    // Only directory names that parse to a positive integer become years. Sorting by name puts the
    // highest year last when all the names have the same length, and the last entry is the one
    // selected.
    const QStringList entries =
        QDir(gDataDir + QStringLiteral("RA/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& e : entries)
        if (numfmt::strToIntDef(e, 0) > 0)
            cboFrYear->addItem(e);
    if (cboFrYear->count() > 0)
        cboFrYear->setCurrentIndex(cboFrYear->count() - 1);
}

void TfrSbList::chkJokenClick()
{
    for (QComboBox* c : {cboCrs, cboTrk, cboDist})
        c->setVisible(chkJoken->isChecked());
}

SbListChoice TfrSbList::choice() const
{
    SbListChoice c;
    c.year = cboFrYear->currentText().trimmed();
    c.age = cboAge->currentText().trimmed();
    c.kind = cboKind->currentText().trimmed();
    c.course = cboCrs->currentText().trimmed();
    c.track = cboTrk->currentText().trimmed();
    c.dist = cboDist->currentText().trimmed();
    c.joken = chkJoken->isChecked();
    return c;
}

QList<QWidget*> TfrSbList::inputs() const
{
    // The controls that are disabled during a run. btnUpd is hidden at that point, and btnCancel
    // is left out so that it stays usable.
    return {btnClose, cboFrYear, cboKind, cboAge, chkJoken, cboCrs, cboTrk, cboDist};
}

void TfrSbList::btnUpdClick()
{
    if (running())
        return;
    {
        DetailRun run(this);
        btnUpd->hide();
        btnCancel->show();
        stgShRcList->hide();
        for (QWidget* w : inputs())
            w->setEnabled(false);
        Mk_SbList(run);
        if (!run.form())
            return;
    }
    btnCancel->hide();
    btnUpd->show();
    for (QWidget* w : inputs())
        w->setEnabled(true);
    stgShRcList->show();
}

void TfrSbList::Mk_SbList(DetailRun& run)
{
    const SbListChoice c = choice();
    StringGrid* g = stgShRcList;
    ProgressBar1->setValue(0);
    stxtRecNum->clear();
    // Every row from 1 on is blanked before the count, and the header row is kept.
    for (int r = 1; r < g->RowCount(); ++r)
        g->model().setRowCells(r, QStringList());

    bool fromSD = false;
    // SbList_Files sets fromSD, which is then handed on to the count.
    const QStringList files = SbList_Files(c.year, fromSD);
    ProgressBar1->setMaximum(int(files.size()));
    // Progress is shown only for a non-negative i while the window exists; the callback returns
    // run.pump()'s result to Mk_SbList_Count.
    const SbListResult res = Mk_SbList_Count(c, files, fromSD, [&](int i) {
        if (i >= 0 && run.form())
            ProgressBar1->setValue(i);
        return run.pump();
    });
    if (!run.form())
        return;
    // A stopped count leaves two rows: the header and one blank row.
    if (res.stopped) {
        g->setRowCount(2);
        return;
    }
    Set_Browse_Caption(SbList_Caption(c));
    std::vector<QStringList> rows;
    rows.reserve(res.sires.size());
    for (const TShukei& s : res.sires)
        rows.push_back(Mk_SbList_Row(s));
    Put_Grid_Rows(g->model(), rows);
    // Every data row gets height 18, including any rows that Put_Grid_Rows added.
    for (int r = 1; r < g->RowCount(); ++r)
        g->setRowHeights(r, 18);
    stxtRecNum->setText(QString::number(res.sires.size()));
    ProgressBar1->setValue(ProgressBar1->maximum());
    // The hidden labels are set to column 2 with false before the grid is sorted, so the drawn
    // marker matches the order.
    holder().setState({2, false});
    Srt_Grid_Desc(g->model(), 2, false);
}

SortHolder TfrSbList::holder() const
{
    // A new holder is built on each call, so all sort state stays in the two labels.
    return SortHolder::direct(lbl_srtcol, lbl_srtasc);
}

void TfrSbList::Srt_HeaderCol(int Col)
{
    // Col == 0 is passed as headerSort's second argument. SbList_SortKey maps the clicked column
    // to the model column to sort on and says whether to compare numerically.
    holder().headerSort(Col, Col == 0, [&](GridSort s) {
        int key = 0;
        bool numeric = false;
        SbList_SortKey(s.col, key, numeric);
        Srt_Grid_Dir(stgShRcList->model(), key, numeric, s.asc);
    });
}

void TfrSbList::openCell(int ACol, int ARow)
{
    // Only the name column opens anything; the sire's number comes from column 1, and a blank
    // number opens nothing.
    if (ACol != 0)
        return;
    const QString num = stgShRcList->Cells(1, ARow).trimmed();
    if (num.isEmpty())
        return;
    Open_SbData(this, QStringLiteral("種牡馬"), num, stgShRcList->Cells(0, ARow).trimmed());
}

void TfrSbList::btnCancelClick()
{
    // This only asks for a stop; the controls are restored by btnUpdClick once Mk_SbList returns.
    requestStop();
}
