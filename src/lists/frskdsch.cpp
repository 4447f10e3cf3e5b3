/*
 * Builds the offspring search window: sex check boxes, an age range from 0 to 50, the sire, dam
 * and dam-sire names each with a 完 box, and a breeder name. Exe_Search turns the boxes into
 * SkdSchConds, disables the inputs, swaps the start button for the stop button and runs Run_SkdSch
 * into a private StringGridModel. Two callbacks pump events and advance the progress bar during
 * the search. The rows are copied into the visible grid only if the window still exists when the
 * search returns. Enter in any filtered input or in the grid starts a search, header double-clicks
 * sort through Srt_SkdSch, and cell double-clicks open the horse, parent or breeder windows.
 */
#include "lists/frskdsch.h"

#include "app/globals.h"
#include "lists/list_helpers.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "racecard/opening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TfrSkdSch* frSkdSch = nullptr;

namespace {

// One set of tables for every window of this class, handed to each search.
SkdTables s_skdTables; // the class's lookup tables

constexpr BrowseColumn kSkdColumns[kSkdSchCols] = {
    {u"馬名", 160}, {u"", -1},      {u"状", 20},    {u"", -1},     {u"性", 20},    {u"", -1},
    {u"齢", 20},    {u"", -1},      {u"持込", 40},  {u"", -1},     {u"輸入", 30},  {u"毛色", 30},
    {u"", -1},      {u"父名", 125}, {u"", -1},      {u"母名", 125}, {u"", -1},     {u"母父", 125},
    {u"", -1},      {u"産地", 80},  {u"生産", 160}, {u"", -1},     {u"", -1},      {u"", -1},
};

// Columns 2, 4, 6 and 8 (状, 性, 齢 and 持込) are centred with 0. Column 10 is left-aligned with 2, and
// every other column with 3.
BrowseCellLook skdLookOf(int col)
{
    switch (col) {
    case 2: case 4: case 6: case 8:
        return {Qt::AlignHCenter, 0};
    case 10:
        return {Qt::AlignLeft, 2};
    default:
        return {Qt::AlignLeft, 3};
    }
}

} // namespace

TfrSkdSch::TfrSkdSch(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrSkdSch")), nullptr)
{
    QWidget* client = makeClient();
    named(new QLabel(QStringLiteral("性別"), client), "Label1")->setGeometry(8, 8, 40, 15);
    chkOsu = place(new QCheckBox(QStringLiteral("牡"), client), "chkOsu", 64, 8, 44, 17);
    chkMesu = place(new QCheckBox(QStringLiteral("牝"), client), "chkMesu", 112, 8, 44, 17);
    chkSen = place(new QCheckBox(QStringLiteral("セン"), client), "chkSen", 160, 8, 60, 17);
    named(new QLabel(QStringLiteral("年齢"), client), "Label2")->setGeometry(8, 32, 40, 15);
    cboFrom = place(new QComboBox(client), "cboFrom", 64, 32, 48, 21);
    named(new QLabel(QStringLiteral("～"), client), "Label3")->setGeometry(104, 34, 14, 15);
    cboTo = place(new QComboBox(client), "cboTo", 120, 32, 48, 21);
    // One entry per parent name. Each label sits 48 pixels left of its edit, and the 完 box sits
    // 168 pixels right of the edit's left edge.
    const struct {
        QLineEdit** edit;
        QCheckBox** kan;
        const char *editName, *kanName, *label, *labelName;
        int left, top;
    } names[] = {{&edt_TitiName, &chkTiKan, "edt_TitiName", "chkTiKan", "父馬名", "Label4", 256, 8},
                 {&edt_HahaName, &chkHaKan, "edt_HahaName", "chkHaKan", "母馬名", "Label5", 256, 32},
                 {&edt_HatiName, &chkHtKan, "edt_HatiName", "chkHtKan", "母父名", "Label6", 512, 8}};
    for (const auto& n : names) {
        named(new QLabel(QString::fromUtf8(n.label), client), n.labelName)->setGeometry(n.left - 48, n.top, 46, 15);
        *n.edit = place(new QLineEdit(client), n.editName, n.left, n.top, 160, 21);
        *n.kan = place(new QCheckBox(QStringLiteral("完"), client), n.kanName, n.left + 168, n.top, 40, 17);
    }
    named(new QLabel(QStringLiteral("生産者"), client), "Label7")->setGeometry(464, 32, 46, 15);
    edt_Breeder = place(new QLineEdit(client), "edt_Breeder", 512, 32, 160, 21);
    btnStart = place(new QPushButton(QStringLiteral("検索実行"), client), "btnStart", 760, 8, 89, 25);
    // btnStop shares btnStart's position; setInputsEnabled shows only one of the two at a time.
    btnStop = place(new QPushButton(QStringLiteral("検索中止"), client), "btnStop", 760, 8, 89, 25);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 760, 40, 89, 25);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 9, 80, 838, 9);
    ProgressBar1->setTextVisible(false);
    stgUmaList = place(new StringGrid(client), "stgUmaList", 8, 104, 839, 361);
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(12);
    stgUmaList->setFont(gridFont);
    stxtPickCnt = place(new QLabel(client), "stxtPickCnt", 760, 472, 70, 15);
    stxtPickCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    named(new QLabel(QStringLiteral("頭"), client), "Label8")->setGeometry(836, 475, 14, 15);

    // Every input except the start and close buttons, plus the grid, sends its keys through
    // eventFilter, so Enter starts a search from any of them.
    for (QWidget* w : inputs())
        if (w != btnStart && w != btnClose)
            w->installEventFilter(this);
    stgUmaList->installEventFilter(this);
    setCancelButton(this, btnClose);
    connect(btnStart, &QPushButton::clicked, this, &TfrSkdSch::Exe_Search);
    connect(btnStop, &QPushButton::clicked, this, &TfrSkdSch::btnStopClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrSkdSch::close);
    attachGrid(stgUmaList, 2, skdLookOf);
    FormCreate();
}

TfrSkdSch::~TfrSkdSch()
{
    if (frSkdSch == this)
        frSkdSch = nullptr;
}

void TfrSkdSch::FormCreate()
{
    createFrame();
    setColumns(kSkdColumns, kSkdSchCols, 18);
    for (int r = 0; r < 2; ++r)
        stgUmaList->setRowHeights(r, 18);
    addToWindowMenu();
    // Both age boxes list 0 to 50, and both start at 0.
    for (int i = 0; i <= 50; ++i) {
        cboFrom->addItem(QString::number(i));
        cboTo->addItem(QString::number(i));
    }
    cboFrom->setCurrentIndex(0);
    cboTo->setCurrentIndex(0);
    for (QCheckBox* c : {chkOsu, chkMesu, chkSen})
        c->setChecked(true);
    btnStop->hide();
    // The grid stays hidden until the first search has finished.
    stgUmaList->hide();
}

SkdSchConds TfrSkdSch::conditions() const
{
    SkdSchConds c;
    // An age text that is not a number becomes 0.
    c.fromAge = numfmt::strToIntDef(cboFrom->currentText().trimmed(), 0);
    c.toAge = numfmt::strToIntDef(cboTo->currentText().trimmed(), 0);
    // The sex codes are built in a fixed order: 牡 and セン checked give "13", and no boxes checked
    // give an empty string.
    c.sexes = QString(chkOsu->isChecked() ? "1" : "") + (chkMesu->isChecked() ? "2" : "") +
              (chkSen->isChecked() ? "3" : "");
    c.tiName = edt_TitiName->text();
    c.haName = edt_HahaName->text();
    c.htName = edt_HatiName->text();
    c.tiKan = chkTiKan->isChecked();
    c.haKan = chkHaKan->isChecked();
    c.htKan = chkHtKan->isChecked();
    c.breeder = edt_Breeder->text();
    return c;
}

QList<QWidget*> TfrSkdSch::inputs() const
{
    return {edt_TitiName, edt_HahaName, edt_HatiName, edt_Breeder, chkOsu,   chkMesu,  chkSen,
            cboFrom,      cboTo,        btnStart,     btnClose,    chkTiKan, chkHaKan, chkHtKan};
}

void TfrSkdSch::setInputsEnabled(bool on)
{
    for (QWidget* w : inputs())
        w->setEnabled(on);
    // btnStart is also in inputs(), so while a search runs it is both disabled and hidden; btnStop
    // becomes the default button only during the search.
    btnStart->setVisible(on);
    btnStop->setVisible(!on);
    btnStop->setDefault(!on);
}

void TfrSkdSch::Exe_Search()
{
    // Enter pressed during a search reaches this point and is ignored.
    if (running())
        return;
    stxtPickCnt->clear();
    ProgressBar1->setValue(0);
    const SkdSchConds conds = conditions();
    DetailRun run(this);
    setInputsEnabled(false);
    stgUmaList->hide();
    Put_Grid_Rows(stgUmaList->model(), {});
    // The search works on a grid of its own, so that nothing runs on a window that is gone.
    StringGridModel work;
    work.setColCount(kSkdSchCols);
    work.setFixedRows(1);
    bool first = true;
    // The first callback only pumps events. The second also advances the bar and returns
    // run.pump()'s result to Run_SkdSch.
    const int count = Run_SkdSch(
        work, conds, appclock::today().year(), s_skdTables, [&] { run.pump(); },
        [&] {
            if (run.form()) {
                // The maximum is fixed on the first tick from the work grid's row count at that
                // moment, at six ticks per data row: 21 rows (a header plus 20) give 120.
                if (first)
                    ProgressBar1->setMaximum((work.RowCount() - 1) * 6);
                first = false;
                ProgressBar1->setValue(ProgressBar1->value() + 1);
            }
            return run.pump();
        });
    if (!run.form())
        return;
    ProgressBar1->setValue(ProgressBar1->maximum());
    setSortState({0, true});
    std::vector<QStringList> rows;
    // A count of 0 or less copies no rows, and a negative count is shown as "--" instead of a
    // number.
    if (count > 0)
        for (int r = 1; r < work.RowCount(); ++r)
            rows.push_back(work.rowCells(r));
    Put_Grid_Rows(stgUmaList->model(), rows);
    stxtPickCnt->setText(count < 0 ? QStringLiteral("--") : QString::number(count));
    stgUmaList->show();
    setInputsEnabled(true);
    // Focus returns to the window after the inputs are enabled again.
    setFocus();
}

void TfrSkdSch::Srt_HeaderCol(int Col)
{
    // SkdSch_Default_Asc supplies the direction flag that headerSort receives for the clicked
    // column.
    sortHolder().headerSort(Col, SkdSch_Default_Asc(Col), [this](GridSort s) { Srt_SkdSch(stgUmaList->model(), s); });
    stgUmaList->viewport()->update();
}

void TfrSkdSch::openCell(int ACol, int ARow)
{
    const auto cell = [&](int c) { return stgUmaList->Cells(c, ARow).trimmed(); };
    // Column 0 opens the horse when column 1 holds a non-zero code. Columns 13, 15 and 17 open the
    // parent window with the code in the next column, column 15 as 繁殖牝馬 and the others as 種牡馬.
    // Column 20 opens the breeder only when column 23 holds a non-zero code.
    switch (ACol) {
    case 0:
        if (numfmt::strToInt64Def(cell(1), 0) != 0)
            Opn_UmaRes_Form(this, cell(0), cell(1));
        break;
    case 13:
    case 15:
    case 17:
        gOpnSbKind = ACol == 15 ? QStringLiteral("繁殖牝馬") : QStringLiteral("種牡馬");
        gOpnHansyokuNum = cell(ACol + 1);
        gOpnHansyokuName = cell(ACol);
        Opn_Detail_Form(this, QStringLiteral("TfrSbData"));
        break;
    case 20:
        if (numfmt::strToInt64Def(cell(23), 0) == 0)
            break;
        gOpnBreederName = cell(20);
        gOpnBreederCode = cell(23);
        Opn_Detail_Form(this, QStringLiteral("TfrBrData"));
        break;
    default:
        break;
    }
}

bool TfrSkdSch::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter on any filtered widget starts the search and is consumed; every other event
    // goes to the base class.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Exe_Search();
            return true;
        }
    }
    return TBrowseForm::eventFilter(watched, event);
}
