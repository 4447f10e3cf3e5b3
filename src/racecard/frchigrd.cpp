/*
 * MDI window for putting together a local graded race by hand. A horse search fills lstSchResult
 * with raw result lines, and btnAdd moves the current line into the stgUmaList grid under a number
 * taken from cboNum. The grid is edited through Chi_* functions on its model; each takes and
 * returns the list of free numbers, and the window keeps that list as cboNum's items. The hidden
 * lblUidx holds the selected entrant row as text, with "0" meaning none. The race can be saved to
 * or loaded from .rfl files, or handed to the race-card opening through gOpn* globals. BusyScope
 * locks the window during long work.
 */
#include "racecard/frchigrd.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/filereason.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"
#include "platform/savename.h"
#include "platform/shellfolder.h"
#include "platform/sysreason.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "racecard/chigrd.h"
#include "racecard/chigrd_file.h"
#include "racecard/frchjedt.h"
#include "racecard/opening.h"
#include "racecard/racecard_dclr.h"
#include "racecard/racecard_windows.h"
#include "store/ini_write.h"
#include "store/person.h"
#include "store/text_helpers.h"
#include "platform/inifile.h"
#include "platform/inipath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

// The destructor resets this global only while it still points at the window being destroyed.
TfrChiGrd* frChiGrd = nullptr;

namespace {

// Settings section holding "dir", "file" (last opened) and "sfile" (last saved).
const QString kRaceFile = QStringLiteral("RACE_FILE");
const QString kRflFilter = QStringLiteral("rflファイル（*.rfl） (*.rfl)");

// The label is sized to its text and placed with its top-left corner at left, top.
QLabel* caption(QWidget* parent, const char* text, int left, int top)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QComboBox* editableCombo(QWidget* parent, const char* name, int maxLength)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    // NoInsert keeps typed text out of the item list; maxLength limits only what is typed.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

// Only the digits: the post time and race number boxes.
void digitsOnly(QLineEdit* e)
{
    // "[0-9]*" also accepts an empty box, so these fields may stay blank.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

// All three keys get the same path. After a save, the next open proposes that file, and after an
// open, the next save does.
void writeRaceFileKeys(const QString& path)
{
    const QString dir = QFileInfo(path).absolutePath() + u'/';
    Wrt_Ini_Str(kRaceFile, QStringLiteral("dir"), pathToIni(dir));
    Wrt_Ini_Str(kRaceFile, QStringLiteral("file"), pathToIni(path));
    Wrt_Ini_Str(kRaceFile, QStringLiteral("sfile"), pathToIni(path));
}

} // namespace

TfrChiGrd::TfrChiGrd(QWidget* owner) : TMdiChild(owner, QStringLiteral("frChiGrd"))
{
    buildControls();
    // FormCreate needs the controls, so buildControls has to run first.
    FormCreate();
}

TfrChiGrd::~TfrChiGrd()
{
    if (frChiGrd == this)
        frChiGrd = nullptr;
}

void TfrChiGrd::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    setWindowTitle(QStringLiteral("地方重賞予想"));
    auto* client = new QWidget(this);
    setWidget(client);

    // The race header across the top.
    caption(client, "日付", 8, 4);
    dtpRaceDate = place(new QDateEdit(client), "dtpRaceDate", 8, 18, 100, 22);
    dtpRaceDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpRaceDate->setCalendarPopup(true);
    caption(client, "競馬場", 114, 4);
    cboTName = editableCombo(client, "cboTName", 4);
    cboTName->setGeometry(114, 18, 70, 22);
    caption(client, "ﾚｰｽ", 190, 4);
    cboRnum = editableCombo(client, "cboRnum", 2);
    cboRnum->setGeometry(190, 18, 50, 22);
    for (int i = 1; i <= 12; ++i)
        cboRnum->addItem(numfmt::zeroPad(i, 2));
    // Race numbers 01-12 are offered, but none is chosen until the user picks or types one.
    cboRnum->setCurrentIndex(-1);
    digitsOnly(cboRnum->lineEdit());
    caption(client, "時刻", 246, 4);
    edtHshr = place(new QLineEdit(client), "edtHshr", 246, 18, 26, 22);
    caption(client, "：", 274, 22);
    edtHsmn = place(new QLineEdit(client), "edtHsmn", 286, 18, 26, 22);
    for (QLineEdit* e : {edtHshr, edtHsmn}) {
        e->setMaxLength(2);
        digitsOnly(e);
    }
    caption(client, "距離", 318, 4);
    cboDist = editableCombo(client, "cboDist", 6);
    cboDist->setGeometry(318, 18, 80, 22);
    cboDist->addItems(Chi_Dist_Items());
    cboDist->setCurrentIndex(-1);
    caption(client, "レース名", 404, 4);
    edtRName = place(new QLineEdit(client), "edtRName", 404, 18, 236, 22);

    // The search on the left.
    caption(client, "馬名", 8, 48);
    edtHsName = place(new QLineEdit(client), "edtHsName", 8, 62, 130, 22);
    edtHsName->setMaxLength(36);
    caption(client, "馬齢", 142, 48);
    cboAge = place(new QComboBox(client), "cboAge", 142, 62, 48, 22);
    cboAge->addItems(Chi_Age_Items());
    chkMishu = place(new QCheckBox(QStringLiteral("簡易"), client), "chkMishu", 194, 62, 48, 22);
    btnSrch = place(new QPushButton(QStringLiteral("検索"), client), "btnSrch", 244, 60, 44, 25);
    caption(client, "候補馬一覧", 8, 90);
    lblNum = place(new QLabel(QStringLiteral("0"), client), "lblNum", 70, 90, 30, 14);
    lblNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(client, "頭", 102, 90);
    lstSchResult = place(new QListWidget(client), "lstSchResult", 8, 106, 280, 284);
    QFont fixed(kFontGothic);
    fixed.setPixelSize(11);
    lstSchResult->setFont(fixed);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 8, 394, 280, 12);
    ProgressBar1->setTextVisible(false);

    // Number, weight and the two arrows between the lists.
    caption(client, "馬番", 292, 106);
    cboNum = place(new QComboBox(client), "cboNum", 292, 120, 58, 22);
    caption(client, "斤量", 292, 148);
    cboWgt = place(new QComboBox(client), "cboWgt", 292, 162, 58, 22);
    cboWgt->addItems(Chi_Weight_Items());
    btnAdd = place(new QPushButton(QStringLiteral("->"), client), "btnAdd", 296, 200, 50, 25);
    btnRmv = place(new QPushButton(QStringLiteral("<-"), client), "btnRmv", 296, 232, 50, 25);

    // The entrants.
    stgUmaList = place(new StringGrid(client), "stgUmaList", 354, 48, 286, 310);
    stgUmaList->setRowSelect(true);
    // Default drawing is off; each cell is painted by Draw_GridCell, with row 0 drawn as the
    // heading.
    stgUmaList->setDefaultDrawing(false);
    stgUmaList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                QPainter& Canvas) {
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), gridCellStyle(*g, State), gStgPos, ARow == 0);
    };
    btnUp = place(new QPushButton(QStringLiteral("↑"), client), "btnUp", 354, 362, 30, 25);
    btnDown = place(new QPushButton(QStringLiteral("↓"), client), "btnDown", 386, 362, 30, 25);
    btnJogai = place(new QPushButton(QStringLiteral("除"), client), "btnJogai", 424, 362, 30, 25);
    btnTori = place(new QPushButton(QStringLiteral("消"), client), "btnTori", 456, 362, 30, 25);
    btnKsCh = place(new QPushButton(QStringLiteral("出走馬編集"), client), "btnKsCh", 494, 362, 70, 25);
    btnEntry = place(new QPushButton(QStringLiteral("出馬表を開く"), client), "btnEntry", 354, 394, 90, 25);
    btnLoad = place(new QPushButton(QStringLiteral("OPEN"), client), "btnLoad", 448, 394, 46, 25);
    btnSave = place(new QPushButton(QStringLiteral("SAVE"), client), "btnSave", 496, 394, 46, 25);
    btnClear = place(new QPushButton(QStringLiteral("CLR"), client), "btnClear", 544, 394, 40, 25);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 588, 394, 52, 25);
    // lblUidx is never shown; selectedRow parses its text, so "0" means no entrant is selected.
    lblUidx = place(new QLabel(QStringLiteral("0"), client), "lblUidx", 0, 0, 0, 0);
    lblUidx->hide();

    setCancelButton(this, btnClose);
    connect(btnSrch, &QPushButton::clicked, this, &TfrChiGrd::btnSrchClick);
    connect(edtHsName, &QLineEdit::returnPressed, this, &TfrChiGrd::btnSrchClick);
    connect(lstSchResult, &QListWidget::itemDoubleClicked, this, &TfrChiGrd::lstSchResultDblClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrChiGrd::btnAddClick);
    connect(btnRmv, &QPushButton::clicked, this, &TfrChiGrd::btnRmvClick);
    connect(btnUp, &QPushButton::clicked, this, &TfrChiGrd::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrChiGrd::btnDownClick);
    connect(btnJogai, &QPushButton::clicked, this, &TfrChiGrd::btnJogaiClick);
    connect(btnTori, &QPushButton::clicked, this, &TfrChiGrd::btnToriClick);
    connect(btnKsCh, &QPushButton::clicked, this, &TfrChiGrd::btnKsChClick);
    connect(btnEntry, &QPushButton::clicked, this, &TfrChiGrd::btnEntryClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrChiGrd::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrChiGrd::btnSaveClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrChiGrd::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrChiGrd::btnCloseClick);
    connect(stgUmaList, &StringGrid::Click, this, &TfrChiGrd::stgUmaListClick);
    // The press position is stored because stgUmaListDblClick finds the clicked cell from this
    // point.
    connect(stgUmaList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_gridDown = QPoint(X, Y); });
    connect(stgUmaList, &StringGrid::DblClick, this, &TfrChiGrd::stgUmaListDblClick);
}

void TfrChiGrd::FormCreate()
{
    numberWindow();
    setGeometry(10, 10, 650, 455);
    chkMishu->setChecked(true);
    dtpRaceDate->setDate(appclock::today());
    // At start every number is free, and the first one is preselected by setFreeNumbers.
    setFreeNumbers(Chi_All_Numbers());
    Set_JyoName_List();
    if (frTop)
        frTop->Add_MenuItem(this);
    cboAge->setCurrentIndex(0);
    // Chi_Setup_Grid sets up the grid's columns and heading row, and row 0 is then set to 14
    // pixels.
    Chi_Setup_Grid(stgUmaList->model());
    stgUmaList->setRowHeights(0, 14);
}

// The constructor locks this window's controls, the top window's close button and the system
// Close. The destructor unlocks the top window's button in any case, but this window's items only
// while m_w is non-null.
TfrChiGrd::BusyScope::BusyScope(TfrChiGrd* w) : m_w(w)
{
    w->Swt_Ctrl_Enable(false);
    if (frTop)
        frTop->swt_formCloseButton(false);
    w->Swt_SysClose(false);
}

TfrChiGrd::BusyScope::~BusyScope()
{
    if (frTop)
        frTop->swt_formCloseButton(true);
    if (!m_w)
        return;
    m_w->Swt_SysClose(true);
    m_w->Swt_Ctrl_Enable(true);
}

void TfrChiGrd::Set_JyoName_List()
{
    cboTName->clear();
    cboTName->addItems(Chi_Jyo_Names());
    // The list is rebuilt with nothing selected, so the course box starts empty.
    cboTName->setCurrentIndex(-1);
}

QStringList TfrChiGrd::freeNumbers() const
{
    QStringList n;
    // The items of cboNum are the numbers not yet given to an entrant, in their current order.
    for (int i = 0; i < cboNum->count(); ++i)
        n << cboNum->itemText(i);
    return n;
}

void TfrChiGrd::setFreeNumbers(const QStringList& Nums)
{
    cboNum->clear();
    cboNum->addItems(Nums);
    // The first free number is preselected so btnAdd works without a choice; an empty list leaves
    // no selection.
    cboNum->setCurrentIndex(Nums.isEmpty() ? -1 : 0);
}

int TfrChiGrd::selectedRow() const
{
    return numfmt::strToIntDef(lblUidx->text(), 0);
}

void TfrChiGrd::selectRow(int Row)
{
    if (Row >= 1 && Row < stgUmaList->RowCount())
        stgUmaList->setRow(Row);
    // The label is set even when Row is outside the grid. For example, Row 0 clears the stored
    // selection and leaves the grid's current row unchanged.
    lblUidx->setText(QString::number(Row));
}

void TfrChiGrd::Swt_Ctrl_Enable(bool Enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnClose, stgUmaList, dtpRaceDate, cboTName, cboDist, edtRName, cboRnum, edtHshr, edtHsmn, btnEntry,
             btnKsCh, btnUp, btnDown, btnJogai, btnTori, btnLoad, btnSave, btnClear, btnAdd, btnRmv, btnSrch,
             edtHsName, cboAge, chkMishu, lstSchResult, cboNum, cboWgt})
        w->setEnabled(Enabled);
}

void TfrChiGrd::Swt_SysClose(bool Enabled)
{
    // FormCloseQuery returns m_sysClose, and the matching system-menu Close items are greyed to
    // match.
    m_sysClose = Enabled;
    if (QMenu* menu = systemMenu())
        for (QAction* a : menu->actions())
            if (a->shortcut() == QKeySequence(QKeySequence::Close) || a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4))
                a->setEnabled(Enabled);
}

bool TfrChiGrd::FormCloseQuery()
{
    // Busy (a search, a card being built): its Close is greyed.
    return m_sysClose;
}

void TfrChiGrd::btnSrchClick()
{
    const QString name = edtHsName->text().trimmed();
    if (!name.isEmpty())
        Sch_Uma_List(name);
}

void TfrChiGrd::Sch_Uma_List(const QString& Name)
{
    // The progress callback pumps events, and the window may be destroyed while it does. The
    // callback and the code after the search check self and stop before touching any member.
    const QPointer<TfrChiGrd> self(this);
    const BusyScope busy(this);
    lstSchResult->clear();
    lblNum->setText(QStringLiteral("0"));
    // The age is 0 when the combo text is not a number.
    const int age = numfmt::strToIntDef(cboAge->currentText().trimmed(), 0);
    ChiSearchResult result;
    int shown = 0;
    // The lines found so far show while the search goes on.
    const auto showFound = [&] {
        // shown counts the lines already listed, so each call adds only the lines that are new
        // since the last one.
        for (; shown < result.lines().size(); ++shown)
            addResultLine(result.lines()[shown]);
        lblNum->setText(QString::number(lstSchResult->count()));
    };
    ::Sch_Uma_List(Name, chkMishu->isChecked(), age, appclock::today().year(), dtpRaceDate->date().year(), result,
                   [&](int done, int total) {
                       if (!self)
                           return;
                       showFound();
                       ProgressBar1->setRange(0, total);
                       ProgressBar1->setValue(done);
                       // Lets the window repaint and take events while the search runs.
                       m_pump.pump();
                   });
    if (!self)
        return;
    showFound();
    // The bar is filled at the end, even if the last progress call reported less.
    ProgressBar1->setValue(ProgressBar1->maximum());
}

QListWidgetItem* TfrChiGrd::addResultLine(const QByteArray& Line)
{
    // The item keeps the line's bytes: its fields are cut by byte positions.
    auto* item = new QListWidgetItem(cp932::decode(Line));
    item->setData(Qt::UserRole, Line);
    lstSchResult->addItem(item);
    return item;
}

void TfrChiGrd::lstSchResultDblClick()
{
    QListWidgetItem* item = lstSchResult->currentItem();
    if (!item)
        return;
    const QByteArray line = item->data(Qt::UserRole).toByteArray();
    Swt_Ctrl_Enable(false);
    const auto restore = qScopeGuard([this] { Swt_Ctrl_Enable(true); });
    gOpnFrmTop = geometry().y();
    gOpnFrmLeft = geometry().x();
    gOpnUmaMode = QStringLiteral("結果");
    // The name (bytes 0-27) and the pedigree number (bytes 35-44) are cut from the raw bytes and
    // trimmed before decoding, so multibyte characters cannot shift the positions.
    gOpnBamei = cp932::decode(Trm_Ansi_Both(line.mid(0, 28)));
    gOpnKettoNum = cp932::decode(Trm_Ansi_Both(line.mid(35, 10)));
    if (frTop)
        frTop->openWindow(QStringLiteral("TfrUmaRes"), this);
}

void TfrChiGrd::btnAddClick()
{
    QListWidgetItem* item = lstSchResult->currentItem();
    const QString num = cboNum->currentText().trimmed();
    if (!item || num.isEmpty())
        return;
    const QByteArray line = item->data(Qt::UserRole).toByteArray();
    const QString ketto = cp932::decode(Trm_Ansi_Both(line.mid(35, 10)));
    // The trainer is looked up for the race date and the horse's pedigree number.
    const QString trainer = Get_Chokyosi_Rdt(dtpRaceDate->date().toString(QStringLiteral("yyyyMMdd")), ketto);
    QStringList nums = freeNumbers();
    const ChiAddResult r = Chi_Add_Entrant(stgUmaList->model(), nums, line, num, cboWgt->currentText(), trainer);
    // On a duplicate, the function returns before setFreeNumbers, so the updated nums are dropped
    // and cboNum is unchanged.
    if (!r.duplicate.isEmpty()) {
        showMessage(this, kAppCaption, r.duplicate + QStringLiteral(" は既に追加されています"), MsgIcon::Information);
        return;
    }
    setFreeNumbers(nums);
    // A row of 0 or less leaves the selection as it was.
    if (r.row > 0)
        selectRow(r.row);
}

void TfrChiGrd::btnRmvClick()
{
    const int row = selectedRow();
    if (row < 1)
        return;
    QStringList nums = freeNumbers();
    // The removed entrant's line comes back, with its number returned to nums. An empty line means
    // nothing was removed, and cboNum stays unchanged.
    const QByteArray line = Chi_Remove_Entrant(stgUmaList->model(), nums, row);
    if (line.isEmpty())
        return;
    const int current = cboNum->currentIndex() < 0 ? 0 : cboNum->currentIndex();
    setFreeNumbers(nums);
    // The earlier position is kept and clamped to the new list. If the list is empty, the index
    // becomes -1.
    cboNum->setCurrentIndex(qMin(current, cboNum->count() - 1));
    QListWidgetItem* found = nullptr;
    // The line is added back to the results unless it is already listed, for example when the
    // search was not rerun. It is then made current so it can be added again.
    for (int i = 0; i < lstSchResult->count() && !found; ++i)
        if (lstSchResult->item(i)->data(Qt::UserRole).toByteArray() == line)
            found = lstSchResult->item(i);
    if (!found)
        found = addResultLine(line);
    lstSchResult->setCurrentItem(found);
    lblUidx->setText(QStringLiteral("0"));
}

void TfrChiGrd::moveEntrant(int Delta)
{
    // Chi_Move_Entrant returns the entrant's new row, or 0 or less when it did not move.
    const int to = Chi_Move_Entrant(stgUmaList->model(), selectedRow(), Delta);
    if (to > 0)
        selectRow(to);
}

void TfrChiGrd::btnUpClick()
{
    moveEntrant(-1);
}

void TfrChiGrd::btnDownClick()
{
    moveEntrant(1);
}

void TfrChiGrd::markEntrant(QChar Mark)
{
    Chi_Mark_Entrant(stgUmaList->model(), selectedRow(), Mark);
}

void TfrChiGrd::btnJogaiClick()
{
    markEntrant(u'除');
}

void TfrChiGrd::btnToriClick()
{
    markEntrant(u'消');
}

void TfrChiGrd::btnClearClick()
{
    QStringList nums;
    Chi_Clear_Entrants(stgUmaList->model(), nums);
    lblUidx->setText(QStringLiteral("0"));
    setFreeNumbers(nums);
    // nums is filled by Chi_Clear_Entrants; the header fields are emptied, and the date goes back
    // to today.
    for (QComboBox* c : {cboTName, cboDist, cboRnum})
        c->setCurrentText(QString());
    for (QLineEdit* e : {edtRName, edtHshr, edtHsmn})
        e->clear();
    dtpRaceDate->setDate(appclock::today());
}

ChiRaceFile TfrChiGrd::raceFile() const
{
    ChiRaceFile f;
    f.date = dtpRaceDate->date();
    f.jyoName = cboTName->currentText();
    f.dist = cboDist->currentText();
    f.raceName = edtRName->text();
    f.raceNum = cboRnum->currentText();
    f.hour = edtHshr->text();
    f.minute = edtHsmn->text();
    for (int r = 1; r < stgUmaList->RowCount(); ++r)
        f.rows << stgUmaList->model().rowCells(r).mid(0, kChiCols);
    return f;
}

void TfrChiGrd::setRaceFile(const ChiRaceFile& File)
{
    cboTName->setCurrentText(File.jyoName);
    cboDist->setCurrentText(File.dist);
    edtRName->setText(File.raceName);
    cboRnum->setCurrentText(File.raceNum);
    edtHshr->setText(File.hour);
    edtHsmn->setText(File.minute);
    dtpRaceDate->setDate(File.date);
    // The grid is emptied first: no row of the earlier list stays behind.
    QStringList nums;
    Chi_Clear_Entrants(stgUmaList->model(), nums);
    // The grid grows only for more than one row; otherwise the row count left by
    // Chi_Clear_Entrants stays.
    if (File.rows.size() > 1)
        stgUmaList->setRowCount(int(File.rows.size()) + 1);
    for (int i = 0; i < File.rows.size(); ++i)
        stgUmaList->model().setRowCells(i + 1, File.rows[i]);
    for (int r = 1; r < stgUmaList->RowCount(); ++r)
        nums.removeOne(stgUmaList->Cells(0, r).left(2) + u'番');
    setFreeNumbers(nums);
    selectRow(1);
}

QString TfrChiGrd::chooseRaceFile(int Kind, const QString& LastKey)
{
    // The folder of the last race file while it exists. Before one was used, a file is opened from
    // the program folder, where the demo writes its race file, and saved in the user's documents
    // folder under the race's name.
    const IniFile ini(settingsFilePath());
    const QString dir = pathFromIni(folderReading(ini, kRaceFile, QStringLiteral("dir")), IniPathKind::Folder);
    const QString last = pathFromIni(ini.readString(kRaceFile, LastKey));
    FileChoice c;
    c.kind = FileChoice::Kind(Kind);
    c.filter = kRflFilter;
    c.defaultSuffix = QStringLiteral("rfl");
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) {
        // When opening, the folder of the last opened file is used before the stored folder, once
        // that file is known.
        c.directory = Kind == FileChoice::OpenFile && !last.isEmpty() ? QFileInfo(last).absolutePath() : dir;
        c.selectFile = QFileInfo(last).fileName();
    } else if (Kind == FileChoice::SaveFile) {
        c.directory = Get_SpecialFolder(kDocumentsFolder);
        c.selectFile = raceSaveName(dtpRaceDate->date().toString(QStringLiteral("yyyyMMdd")), cboTName->currentText(),
                                    cboRnum->currentText(), c.defaultSuffix);
    } else {
        c.directory = gExeDir;
    }
    return chooseFile(this, c);
}

void TfrChiGrd::btnSaveClick()
{
    const QString path = chooseRaceFile(FileChoice::SaveFile, QStringLiteral("sfile"));
    if (path.isEmpty())
        return;
    QString error;
    if (!saveWholeFile(path, Chi_Race_File_Bytes(raceFile()), &error)) {
        showMessage(this, kAppCaption, QStringLiteral("レースファイルを保存できません：") + path + QStringLiteral("\r\n") + error,
                    MsgIcon::Error);
        return;
    }
    // The keys are written only after the save succeeded.
    writeRaceFileKeys(path);
}

void TfrChiGrd::btnLoadClick()
{
    const QString path = chooseRaceFile(FileChoice::OpenFile, QStringLiteral("file"));
    if (path.isEmpty())
        return;
    // The whole file is read and parsed before the window's race is replaced.
    ChiRaceFile file = raceFile();
    QString error;
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes))
        error = sysReason(err);
    else if (Chi_Parse_Race_File(bytes, file, error))
        Chi_Fill_Short_Form(file);
    // Any error text returns before setRaceFile, so the window keeps the race it showed.
    if (!error.isEmpty()) {
        showMessage(this, kAppCaption, QStringLiteral("レースファイルを読み込めません：") + path + QStringLiteral("\r\n") + error,
                    MsgIcon::Error);
        return;
    }
    setRaceFile(file);
    writeRaceFileKeys(path);
}

void TfrChiGrd::btnEntryClick()
{
    // These two globals are reset on every click, even when the checks below stop the opening.
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    // The card needs at least one entrant and a distance.
    if (stgUmaList->Cells(0, 1).isEmpty() || stgUmaList->RowCount() < 2 || cboDist->currentText().trimmed().isEmpty())
        return;
    const BusyScope busy(this);
    gOpnShuChiGrd = true;
    gOpnChiDate = dtpRaceDate->date().toString(QStringLiteral("yyyyMMdd"));
    gOpnChiJyoName = cboTName->currentText().trimmed();
    gOpnChiDist = cboDist->currentText().trimmed();
    gOpnChiRaceName = edtRName->text().trimmed();
    gOpnChiRaceNum = cboRnum->currentText().trimmed();
    gOpnChiHour = edtHshr->text().trimmed();
    gOpnChiMinute = edtHsmn->text().trimmed();
    // The opening reads the grid through this pointer. If it fails, the flag and the pointer are
    // reset; if it succeeds, they stay set.
    gOpnChiGrid = &stgUmaList->model();
    if (!Try_Open_Race_Card(this)) {
        gOpnShuChiGrd = false;
        gOpnChiGrid = nullptr;
    }
}

void TfrChiGrd::btnKsChClick()
{
    if (stgUmaList->Cells(0, 1).isEmpty())
        return;
    // With no selection, row 1 is edited. The editor gets the grid, the index label and the row,
    // together with cells 0, 1, 3, 5, 6, 7 and 8 of that row.
    const int row = qMax(selectedRow(), 1);
    auto cell = [&](int c) { return stgUmaList->Cells(c, row).trimmed(); };
    gChjGrid = stgUmaList;
    gChjIdxLabel = lblUidx;
    gChjRow = row;
    gChjUmaban = cell(0);
    gChjBamei = cell(1);
    gChjFutan = cell(3);
    gChjKisyuName = cell(5);
    gChjKisyuCode = cell(6);
    gChjChokyosiName = cell(7);
    gChjChokyosiCode = cell(8);
    gOpnFrmTop = geometry().y();
    gOpnFrmLeft = geometry().x();
    Opn_ChjEdt(this);
}

void TfrChiGrd::stgUmaListClick()
{
    // A click stores the grid's current row as the selected entrant.
    lblUidx->setText(QString::number(stgUmaList->Row()));
}

void TfrChiGrd::stgUmaListDblClick()
{
    int c = -1, r = -1;
    stgUmaList->MouseToCell(m_gridDown.x(), m_gridDown.y(), c, r);
    // Nothing opens for a fixed cell, an empty grid or when no entrant is selected.
    if (c < stgUmaList->FixedCols() || r < stgUmaList->FixedRows() || stgUmaList->Cells(0, 1).isEmpty()
        || lblUidx->text() == u"0")
        return;
    const QString name = stgUmaList->Cells(c, r).trimmed();
    // The key is in the column to the right of the name: jockey 5→6, trainer 7→8. The horse is the
    // exception, with the name in column 1 and the key in column 4. Any other clicked column
    // returns just below.
    const QString key = c == 1 ? stgUmaList->Cells(4, r).trimmed() : stgUmaList->Cells(c + 1, r).trimmed();
    if (c != 1 && c != 5 && c != 7)
        return;
    Swt_Ctrl_Enable(false);
    // The guard enables the controls again on every return, including when no person record is
    // found.
    const auto restore = qScopeGuard([this] { Swt_Ctrl_Enable(true); });
    gOpnFrmTop = geometry().y();
    gOpnFrmLeft = geometry().x();
    QString window;
    if (c == 1) {
        gOpnUmaMode = QStringLiteral("結果");
        gOpnBamei = name;
        gOpnKettoNum = key;
        window = QStringLiteral("TfrUmaRes");
    } else {
        // A person opens only when the store knows him: by code, or by name without one.
        const bool byCode = numfmt::strToIntDef(key, 0) > 0;
        QByteArray rec;
        if (c == 5) {
            gOpnKisyuName = name;
            gOpnKisyuCode = key;
            rec = byCode ? Fnd_KS_Rec(key) : Fnd_KS_RecByName(name);
            window = QStringLiteral("TfrKishu");
        } else {
            gOpnChokyosiName = name;
            gOpnChokyosiCode = key;
            rec = byCode ? Fnd_CH_Rec(key) : Fnd_CH_RecByName(name);
            window = QStringLiteral("TfrChokyo");
        }
        // A blank record means the store does not know the person, so no window opens.
        if (rec.trimmed().isEmpty())
            return;
    }
    if (frTop)
        frTop->openWindow(window, this);
}

void TfrChiGrd::btnCloseClick()
{
    close();
}
