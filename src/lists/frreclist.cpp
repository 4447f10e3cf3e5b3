/*
 * Shows a list of records for a course, for the G1 races or for the whole JRA, as chosen in the
 * course list; the obstacle box leaves out jump races. Dsp_RecList locks the form with a
 * DetailRun, scans the records, finishes each row while moving the progress bar, fills the grid
 * and applies the first sort. A change made while a scan runs is only flagged, and cboCrsChange
 * scans again once the current scan returns. openCell opens a race, a horse or a jockey from the
 * cell that was double-clicked.
 */
#include "lists/frreclist.h"

#include "details/detail_form.h"
#include "lists/list_helpers.h"
#include "platform/ui/formkit.h"
#include "racecard/racecard_dclr.h"
#include "store/horsemaster.h"
#include "store/race.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

TfrRecList* frRecList = nullptr;

namespace {

GridSort s_recSortPair; // the class's working sort pair

constexpr int kRecRowHeight = 16;

BrowseCellLook recLookOf(int col)
{
    // Column 0 is centred; every other column is left-aligned with an indent of 2.
    return col == 0 ? BrowseCellLook{Qt::AlignHCenter, 0} : BrowseCellLook{Qt::AlignLeft, 2};
}

} // namespace

TfrRecList::TfrRecList(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrRecList")), &s_recSortPair)
{
    buildControls();
    FormCreate();
}

TfrRecList::~TfrRecList()
{
    if (frRecList == this)
        frRecList = nullptr;
}

void TfrRecList::buildControls()
{
    QWidget* client = makeClient();
    cboCrs = named(new QComboBox(client), "cboCrs");
    cboCrs->setGeometry(8, 8, 90, 24);
    cboCrs->addItems({"全場", "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉", "Ｇ１", "JRA"});
    QFont bold = cboCrs->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    cboCrs->setFont(bold);
    // Input methods are turned off for the course list.
    cboCrs->setAttribute(Qt::WA_InputMethodEnabled, false);
    chkHDReg = named(new QCheckBox(QStringLiteral("障害戦のレコードを除外"), client), "chkHDReg");
    chkHDReg->setGeometry(110, 12, 180, 17);
    chkHDReg->setChecked(true);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    ProgressBar1 = named(new QProgressBar(client), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    stgRecList = named(new StringGrid(client), "stgRecList");

    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrRecList::close);
    connect(cboCrs, &QComboBox::activated, this, &TfrRecList::cboCrsChange);
    connect(chkHDReg, &QCheckBox::clicked, this, &TfrRecList::cboCrsChange);
    attachGrid(stgRecList, 2, recLookOf);
}

void TfrRecList::FormCreate()
{
    createFrame();
    // Starts on the first course rather than "全場" before the first scan.
    cboCrs->setCurrentIndex(1);
    btnClose->setGeometry(575, 0, 65, 22);
    ProgressBar1->setGeometry(8, 512, 639, 15);
    stgRecList->setGeometry(8, 40, 640, 465);
    addToWindowMenu();
    Dsp_RecList();
}

void TfrRecList::cboCrsChange()
{
    // While a scan is running, the change is only remembered.
    if (running()) {
        m_pending = true;
        return;
    }
    const QPointer<TfrRecList> self(this);
    // Scans again as long as changes arrived during the last scan and the form still exists.
    do {
        m_pending = false;
        Dsp_RecList();
    } while (self && m_pending);
}

void TfrRecList::Dsp_RecList()
{
    const QString text = cboCrs->currentText().trimmed();
    // "JRA" and "Ｇ１" pick their own views; any other text, "全場" included, is the course view.
    const RecView v = text == u"JRA" ? RecView::Jra : text == u"Ｇ１" ? RecView::G1 : RecView::Course;
    m_view = v;
    DetailRun run(this);
    ProgressBar1->setValue(0);
    // The course list is locked only in the course view.
    if (v == RecView::Course)
        cboCrs->setEnabled(false);
    chkHDReg->setEnabled(false);
    btnClose->setEnabled(false);
    stgRecList->hide();
    const std::vector<BrowseColumn> cols = RecList_Columns(v);
    setColumns(cols.data(), kRecListCols, kRecRowHeight);
    const bool noObstacle = chkHDReg->isChecked();

    std::vector<QStringList> rows = Scan_RecList(v, text, noObstacle, [&] { return run.pump(); });
    if (!run.form())
        return;
    // The maximum is at least 1, so an empty result still fills the bar.
    ProgressBar1->setMaximum(qMax<int>(1, int(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Fin_RecRow(v, rows[i]);
        ProgressBar1->setValue(int(i) + 1);
        if (!run.pump())
            return;
    }
    Put_Grid_Rows(stgRecList->model(), rows);
    for (int r = 1; r < stgRecList->RowCount(); ++r)
        stgRecList->setRowHeights(r, kRecRowHeight);
    // Srt_RecList_Initial sorts by the view and returns the state it applied.
    setSortState(Srt_RecList_Initial(stgRecList->model(), v, int(rows.size())));
    ProgressBar1->setValue(ProgressBar1->maximum());
    for (QWidget* w : std::initializer_list<QWidget*>{cboCrs, chkHDReg, btnClose})
        w->setEnabled(true);
    stgRecList->show();
}

void TfrRecList::Srt_HeaderCol(int Col)
{
    sortHolder().headerSort(Col, true, [this](GridSort s) { Srt_RecList(stgRecList->model(), s.col, s.asc); });
    stgRecList->viewport()->update();
}

void TfrRecList::openCell(int ACol, int ARow)
{
    auto cell = [&](int c) { return stgRecList->Cells(c, ARow).trimmed(); };
    // Race columns 1 and 23 take their key from the next column. The key splits 4/4/2/2, and the
    // last two pairs are the course code and the race number; a key that Fnd_RA_Rec cannot find
    // opens nothing.
    if (ACol == 1 || ACol == 23) {
        const QString key = cell(ACol + 1);
        if (key.isEmpty() || Fnd_RA_Rec(key.mid(0, 4), key.mid(4, 4), key.mid(8, 2), key.mid(10, 2)).isEmpty())
            return;
        gOpnShuMode = QStringLiteral("過去");
        gOpnRaceDate = key;
        gOpnJyoCD = key.mid(8, 2);
        gOpnRaceNum = key.mid(10, 2);
        Opn_Detail_Form(this, QStringLiteral("TfrMain"));
    } else if (ACol == 26 && !cell(26).isEmpty()) {
        if (!Fnd_UM_Rec(cell(27)).isEmpty())
            Opn_UmaRes_Form(this, cell(26), cell(27));
    } else if (ACol == 32 && !cell(32).isEmpty()) {
        Opn_Kishu_Form(this, cell(33), cell(32));
    }
}
