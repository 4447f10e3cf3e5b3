/*
 * Builds the horse search window: a name, sex boxes, an age range from 2 to 50, a 現役のみ box, parent
 * names with 完 boxes, and trainer, owner and breeder names. Exe_Search loads the trainer kana
 * table, lists the files for the age range with Mk_UM_FileList and scans them with
 * Exe_UmaSch_Scan, while a callback moves the progress bar and pumps events. The rows reach the
 * grid only if the window still exists, and they are sorted on column 0 when there is more than
 * one. The grid uses the horse window's columns and cell style. Closing the window empties the
 * grid and the kana table.
 */
#include "lists/frumasch.h"

#include "app/globals.h"
#include "details/uma_list.h"
#include "lists/list_helpers.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/cellpaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

TfrUmaSch* frUmaSch = nullptr;

namespace {

// Passed to the base constructor as its sort pair; every window of this class uses this one
// variable.
GridSort s_umaSortPair;  // the class's working sort pair
// Loaded at the start of each search and cleared when a window closes.
ChoKanaTable s_kanaTbl; // the trainer kana table, loaded per search

} // namespace

TfrUmaSch::TfrUmaSch(QWidget* owner)
    : TBrowseForm(owner, *browseValues(QStringLiteral("TfrUmaSch")), &s_umaSortPair)
{
    QWidget* client = makeClient();
    named(new QLabel(QStringLiteral("競争馬名"), client), "Label1")->setGeometry(8, 8, 54, 15);
    edt_UmaName = place(new QLineEdit(client), "edt_UmaName", 64, 8, 156, 21);
    chkUmKan = place(new QCheckBox(QStringLiteral("完"), client), "chkUmKan", 224, 8, 40, 17);
    named(new QLabel(QStringLiteral("性別"), client), "Label2")->setGeometry(8, 32, 40, 15);
    chkOsu = place(new QCheckBox(QStringLiteral("牡"), client), "chkOsu", 64, 32, 44, 17);
    chkMesu = place(new QCheckBox(QStringLiteral("牝"), client), "chkMesu", 112, 32, 44, 17);
    chkSen = place(new QCheckBox(QStringLiteral("セン"), client), "chkSen", 160, 32, 60, 17);
    named(new QLabel(QStringLiteral("年齢"), client), "Label3")->setGeometry(8, 56, 40, 15);
    cboFrom = place(new QComboBox(client), "cboFrom", 64, 56, 48, 21);
    named(new QLabel(QStringLiteral("～"), client), "Label4")->setGeometry(106, 58, 14, 15);
    cboTo = place(new QComboBox(client), "cboTo", 120, 56, 48, 21);
    chkGen = place(new QCheckBox(QStringLiteral("現役のみ"), client), "chkGen", 176, 56, 80, 17);
    const struct {
        QLineEdit** edit;
        QCheckBox** kan;
        const char *editName, *kanName, *label, *labelName;
        int left, top;
    } names[] = {{&edt_TitiName, &chkTiKan, "edt_TitiName", "chkTiKan", "父馬名", "Label5", 312, 8},
                 {&edt_HahaName, &chkHaKan, "edt_HahaName", "chkHaKan", "母馬名", "Label6", 312, 32},
                 {&edt_HatiName, &chkHtKan, "edt_HatiName", "chkHtKan", "母父名", "Label7", 312, 56},
                 {&edt_Chokyo, nullptr, "edt_Chokyo", nullptr, "調教師", "Label8", 568, 8},
                 {&edt_Banushi, nullptr, "edt_Banushi", nullptr, "馬主名", "Label9", 568, 32},
                 {&edt_Breeder, nullptr, "edt_Breeder", nullptr, "生産者", "Label10", 568, 56}};
    for (const auto& n : names) {
        named(new QLabel(QString::fromUtf8(n.label), client), n.labelName)->setGeometry(n.left - 46, n.top, 44, 15);
        *n.edit = place(new QLineEdit(client), n.editName, n.left, n.top, 160, 21);
        // Only the three parent rows get a 完 box; the trainer, owner and breeder rows have none.
        if (n.kan)
            *n.kan = place(new QCheckBox(QStringLiteral("完"), client), n.kanName, n.left + 168, n.top, 40, 17);
    }
    Label12 = place(new QLabel(QStringLiteral("※中央レースに出走のない地方馬・海外馬は検索対象に含まれません"), client),
                    "Label12", 8, 82, 600, 15);
    btnStart = place(new QPushButton(QStringLiteral("検索実行"), client), "btnStart", 752, 8, 89, 25);
    btnStop = place(new QPushButton(QStringLiteral("検索中止"), client), "btnStop", 752, 40, 89, 25);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 752, 72, 89, 25);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 8, 104, 833, 9);
    ProgressBar1->setTextVisible(false);
    stgUmaList = place(new StringGrid(client), "stgUmaList", 8, 120, 839, 345);
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(12);
    stgUmaList->setFont(gridFont);
    stxtPickCnt = place(new QLabel(client), "stxtPickCnt", 752, 472, 73, 18);
    stxtPickCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    named(new QLabel(QStringLiteral("頭"), client), "Label11")->setGeometry(828, 475, 14, 15);

    // Enter in any of these starts a search; the two age boxes hand their keys to digitListKey
    // instead.
    for (QWidget* w : QList<QWidget*>{edt_UmaName, edt_TitiName, edt_HahaName, edt_HatiName, edt_Chokyo, edt_Banushi,
                                      edt_Breeder, chkOsu, chkMesu, chkSen, chkGen, cboFrom, cboTo})
        w->installEventFilter(this);
    setCancelButton(this, btnClose);
    connect(btnStart, &QPushButton::clicked, this, &TfrUmaSch::Exe_Search);
    connect(btnStop, &QPushButton::clicked, this, &TfrUmaSch::btnStopClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrUmaSch::close);
    attachGrid(stgUmaList, 2, [](int) { return BrowseCellLook(); });
    // The horse list's painting, the owner never in red.
    stgUmaList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        // The style comes from UmaList_Cell_Style and the current sort column, the font from the
        // browse grid's cell style, and the painter draws with the grid's own font.
        CellStyle style = UmaList_Cell_Style(*g, c, r, s, sortState().col);
        style.font = gridCellStyle(*g, s).font;
        p.setFont(g->font());
        Draw_GridCell(p, rect, g->Cells(c, r), style, gStgPos, r < g->FixedRows());
    };
    FormCreate();
}

TfrUmaSch::~TfrUmaSch()
{
    if (frUmaSch == this)
        frUmaSch = nullptr;
}

void TfrUmaSch::FormCreate()
{
    createFrame();
    // The horse window's columns with a narrower name.
    Set_UmaList_Grid(*stgUmaList, false);
    stgUmaList->setColWidths(kUlBamei, 120);
    stgUmaList->setRowHeights(1, 18);
    addToWindowMenu();
    // Ages run from 2 to 50, so index 0 is 2 and index 9 is 11; that range is the default.
    for (int i = 2; i <= 50; ++i) {
        cboFrom->addItem(QString::number(i));
        cboTo->addItem(QString::number(i));
    }
    cboFrom->setCurrentIndex(0);
    cboTo->setCurrentIndex(9);
    for (QCheckBox* c : {chkOsu, chkMesu, chkSen})
        c->setChecked(true);
    // btnStop is enabled exactly while the inputs are disabled, and it starts disabled.
    btnStop->setEnabled(false);
    stgUmaList->hide();
}

UmaSchConds TfrUmaSch::conditions() const
{
    UmaSchConds c;
    c.fromAge = numfmt::strToIntDef(cboFrom->currentText().trimmed(), 0);
    c.toAge = numfmt::strToIntDef(cboTo->currentText().trimmed(), 0);
    c.sexes = QString(chkOsu->isChecked() ? "1" : "") + (chkMesu->isChecked() ? "2" : "") +
              (chkSen->isChecked() ? "3" : "");
    c.genOnly = chkGen->isChecked();
    c.umName = edt_UmaName->text();
    c.tiName = edt_TitiName->text();
    c.haName = edt_HahaName->text();
    c.htName = edt_HatiName->text();
    c.umKan = chkUmKan->isChecked();
    c.tiKan = chkTiKan->isChecked();
    c.haKan = chkHaKan->isChecked();
    c.htKan = chkHtKan->isChecked();
    c.chokyo = edt_Chokyo->text();
    c.banushi = edt_Banushi->text();
    c.breeder = edt_Breeder->text();
    return c;
}

QList<QWidget*> TfrUmaSch::inputs() const
{
    return {edt_UmaName, edt_TitiName, edt_HahaName, edt_HatiName, edt_Chokyo, edt_Banushi, edt_Breeder,
            chkOsu,      chkMesu,      chkSen,       cboFrom,      cboTo,      btnStart,    btnClose,
            chkUmKan,    chkGen,       chkTiKan,     chkHaKan,     chkHtKan};
}

void TfrUmaSch::setInputsEnabled(bool on)
{
    for (QWidget* w : inputs())
        w->setEnabled(on);
    btnStop->setEnabled(!on);
}

void TfrUmaSch::Exe_Search()
{
    if (running())
        return;
    // The table is reloaded before every search, because FormCloseQuery clears it and every window
    // of this class shares it.
    s_kanaTbl.Ld_ChoKanaTbl();
    stxtPickCnt->clear();
    ProgressBar1->setValue(0);
    const UmaSchConds conds = conditions();
    // The year is read once, so the file list and the scan both use the same year.
    const int thisYear = appclock::today().year();
    DetailRun run(this);
    setInputsEnabled(false);
    stgUmaList->hide();
    Put_Grid_Rows(stgUmaList->model(), {});
    const QStringList files = Mk_UM_FileList(conds.fromAge, conds.toAge, thisYear);
    // The maximum is the file count less one, floored at 0: 12 files give 11, and no files give 0.
    ProgressBar1->setMaximum(qMax(0, int(files.size()) - 1));
    // The callback shows the count it receives as the bar's value and returns run.pump()'s result
    // to the scan.
    std::vector<QStringList> rows = Exe_UmaSch_Scan(conds, thisYear, s_kanaTbl, files, [&](int read) {
        if (run.form())
            ProgressBar1->setValue(read);
        return run.pump();
    });
    if (!run.form())
        return;
    ProgressBar1->setValue(ProgressBar1->maximum());
    setSortState({0, true});
    const int n = int(rows.size());
    Put_Grid_Rows(stgUmaList->model(), rows);
    // One row or none needs no sort; otherwise column 0 is sorted as text in ascending order.
    if (n > 1)
        Srt_Grid_Dir(stgUmaList->model(), 0, false, true);
    stgUmaList->show();
    stxtPickCnt->setText(QString::number(n));
    setInputsEnabled(true);
}

void TfrUmaSch::Srt_HeaderCol(int Col)
{
    // Srt_UmaList_Header sorts the model and returns the new sort pair, which replaces the stored
    // one.
    setSortState(Srt_UmaList_Header(stgUmaList->model(), sortState(), Col));
    stgUmaList->viewport()->update();
}

void TfrUmaSch::openCell(int ACol, int ARow)
{
    UmaList_Open(this, *stgUmaList, ACol, ARow);
}

// The grid is shrunk to a single empty cell and the kana table freed only after the base class
// agrees to close; a refused close keeps both.
bool TfrUmaSch::FormCloseQuery()
{
    if (!TBrowseForm::FormCloseQuery())
        return false;
    stgUmaList->setColCount(1);
    stgUmaList->setRowCount(1);
    stgUmaList->setCells(0, 0, QString());
    s_kanaTbl.clear();
    return true;
}

bool TfrUmaSch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TBrowseForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The age boxes give every key, Enter included, to digitListKey, and its result decides
    // whether the key is consumed.
    if (watched == cboFrom || watched == cboTo)
        return digitListKey(key);
    if (enter) {
        Exe_Search();
        return true;
    }
    return TBrowseForm::eventFilter(watched, event);
}
