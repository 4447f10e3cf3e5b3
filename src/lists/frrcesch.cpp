/*
 * Implements the race search window. The constructor builds the condition controls and then sets
 * their defaults. Exe_Search checks the ranges and copies the controls into an RceSchConds. It
 * locks the form with a DetailRun and scans the race files for the years of the period; a callback
 * moves the progress bar and pumps events, so the cancel button can be handled. It then fills and
 * sorts the result grid. Header sorts use the shared sort pair, a double-click goes through
 * openCell, a right-click shows the race pop-up, and the event filter makes Enter start a search.
 */
#include "lists/frrcesch.h"

#include "app/globals.h"
#include "details/detail_form.h"
#include "lists/list_helpers.h"
#include "lists/race_popup.h"
#include "platform/clock.h"
#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/racecard_dclr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

TfrRceSch* frRceSch = nullptr;

namespace {

// Handed to TBrowseForm by pointer, so every instance of this class works on the same pair.
GridSort s_rceSortPair; // the class's working sort pair

// Columns 2 and 13 have no title; openCell and the pop-up read the course code and horse key from
// them.
constexpr BrowseColumn kRceColumns[kRceSchCols] = {
    {u"レース日", 60}, {u"場名", 35}, {u"", -1},     {u"RN", 20},    {u"レース名", 135}, {u"距離", 50},
    {u"天", 20},       {u"", -1},     {u"状", 20},   {u"", -1},      {u"頭", 20},        {u"番", 20},
    {u"１着馬", 140},  {u"", -1},     {u"性齢", 30}, {u"", -1},      {u"", -1},          {u"Time", 35},
    {u"", -1},         {u"位置", 46}, {u"上3F", 32}, {u"R前3", 32}, {u"R後3", 32},
};

// Each box pairs an object name with a caption.
struct Box {
    const char* name;
    const char16_t* caption;
};
// conditions copies the ticks index by index, so the order of each table is the order of the flags
// in RceSchConds.
constexpr Box kAgeBoxes[RceAgeCount] = {{"chk2sai", u"２歳"}, {"chk3sai", u"３歳"}, {"chk3jyo", u"３上"}, {"chk4jyo", u"４上"}};
constexpr Box kClassBoxes[RceClassCount] = {
    {"chkShin", u"新馬"},     {"chkMisho", u"未勝"},  {"chk500man", u"１勝級"}, {"chk1000man", u"２勝級"},
    {"chk1600man", u"３勝級"}, {"chkOpen", u"OP"},     {"chkListed", u"OP_L"},   {"chkG3", u"G３"},
    {"chkG2", u"Ｇ２"},        {"chkG1", u"Ｇ１"},     {"chkJusho", u"他重賞"}};
constexpr Box kSurfaceBoxes[RceSurfaceCount] = {{"chkTurf", u"芝"}, {"chkDart", u"ダ"}, {"chkSho", u"障"}};
constexpr Box kSexBoxes[RceSexCount] = {
    {"chkZenSei", u"牡・牝・セ"}, {"chkBoHin", u"牡・牝"}, {"chkHinGen", u"牝馬限定"}, {"chkBoSen", u"牡・セ"}};
constexpr Box kWeightBoxes[RceWeightCount] = {
    {"chkBarei", u"馬齢"}, {"chkTeiryo", u"定量"}, {"chkBettei", u"別定"}, {"chkHande", u"ハンデ"}};
constexpr Box kGoingBoxes[RceGoingCount] = {{"chkB1", u"良"}, {"chkB2", u"稍"}, {"chkB3", u"重"}, {"chkB4", u"不"}};

// A group of check boxes in a row, every box ticked.
template <size_t N>
void boxRow(QWidget* group, const Box (&boxes)[N], QCheckBox** out, int left, int top, int step)
{
    // Each box sits at left + i*step and is step-2 wide. For the age row (left 6, step 48) the x
    // positions are 6, 54, 102 and 150.
    for (size_t i = 0; i < N; ++i) {
        out[i] = place(new QCheckBox(QString::fromUtf16(boxes[i].caption), group), boxes[i].name,
                       left + int(i) * step, top, step - 2, 18);
        out[i]->setChecked(true);
    }
}

// A titled group of check boxes in a row.
template <size_t N>
QGroupBox* boxGroup(QWidget* client, const char* name, const QString& title, const QRect& r, const Box (&boxes)[N],
                    QCheckBox** out, int top, int step)
{
    auto* group = named(new QGroupBox(title, client), name);
    group->setGeometry(r);
    boxRow(group, boxes, out, 6, top, step);
    return group;
}

// Fills the list with "01" up to last, so index i stands for i+1, which conditions relies on. With
// last 12 the items are "01" to "12".
QComboBox* fixedList(QWidget* parent, const char* name, int left, int top, int last)
{
    auto* c = place(new QComboBox(parent), name, left, top, 44, 21);
    for (int i = 1; i <= last; ++i)
        c->addItem(QString::number(i).rightJustified(2, u'0'));
    return c;
}

// Short code columns are centred; date, race name and sex-age are left-aligned with an indent of
// 2; the rest are left-aligned with no indent.
BrowseCellLook rceLookOf(int col)
{
    switch (col) {
    case 1: case 3: case 6: case 8: case 10: case 11: case 17: case 19: case 20: case 21: case 22:
        return {Qt::AlignHCenter, 0};
    case 0: case 4: case 14:
        return {Qt::AlignLeft, 2};
    default:
        return {Qt::AlignLeft, 0};
    }
}

// Packs a date as year*10000 + month*100 + day; for month 3, day 5 the low four digits are 0305.
// Dividing by 10000 gets the year back, which Exe_Search uses.
int dateNumber(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

} // namespace

TfrRceSch::TfrRceSch(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrRceSch")), &s_rceSortPair)
{
    buildControls();
    FormCreate();
}

TfrRceSch::~TfrRceSch()
{
    if (frRceSch == this)
        frRceSch = nullptr;
}

void TfrRceSch::buildControls()
{
    QWidget* client = makeClient();
    named(new QLabel(QStringLiteral("期間"), client), "Label1")->setGeometry(8, 8, 30, 15);
    dtpFromDate = place(new QDateEdit(client), "dtpFromDate", 40, 4, 100, 21);
    named(new QLabel(QStringLiteral("～"), client), "Label2")->setGeometry(144, 8, 14, 15);
    dtpToDate = place(new QDateEdit(client), "dtpToDate", 160, 4, 100, 21);
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    named(new QLabel(QStringLiteral("場名"), client), "Label3")->setGeometry(270, 8, 28, 15);
    cboCrs = place(new QComboBox(client), "cboCrs", 300, 4, 64, 21);
    // Editable with NoInsert, so typed text is never added to the list; at most 4 characters are
    // kept. RceSch_JyoCode turns the text into a course code.
    cboCrs->setEditable(true);
    cboCrs->addItems({"札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉", "全場"});
    cboCrs->lineEdit()->setMaxLength(4);
    cboCrs->setInsertPolicy(QComboBox::NoInsert);
    setHint(cboCrs, QStringLiteral("全場を指定すると、中央１０場が対象となります"));
    named(new QLabel(QStringLiteral("レース名"), client), "Label4")->setGeometry(374, 8, 50, 15);
    edtRName = place(new QLineEdit(client), "edtRName", 426, 4, 160, 21);

    boxGroup(client, "GroupBox1", QStringLiteral("年齢"), {8, 30, 200, 40}, kAgeBoxes, chkAge, 16, 48);
    QGroupBox* surfGroup = boxGroup(client, "GroupBox2", QStringLiteral("距離"), {212, 30, 250, 40}, kSurfaceBoxes,
                                    chkSurface, 16, 36);
    cboFrom = place(new QComboBox(surfGroup), "cboFrom", 114, 14, 52, 21);
    named(new QLabel(QStringLiteral("～"), surfGroup), "Label5")->setGeometry(168, 18, 14, 15);
    cboTo = place(new QComboBox(surfGroup), "cboTo", 182, 14, 52, 21);
    named(new QLabel(QStringLiteral("m"), surfGroup), "Label6")->setGeometry(236, 18, 12, 15);
    const QStringList distances = {"1000", "1150", "1200", "1300", "1400", "1500", "1600", "1700",
                                   "1800", "1900", "2000", "2100", "2200", "2300", "2400", "2500",
                                   "2600", "3000", "3200", "3400", "3600", "4000", "4500"};
    for (QComboBox* c : {cboFrom, cboTo}) {
        c->setEditable(true);
        c->addItems(distances);
        c->lineEdit()->setMaxLength(4);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr); // a typed distance stays as typed
        // The filter passes every key press in the distance lists to digitListKey.
        c->installEventFilter(this);
    }
    boxGroup(client, "GroupBox3", QStringLiteral("馬場状態"), {466, 30, 164, 40}, kGoingBoxes, chkGoing, 16, 38);
    boxGroup(client, "GroupBox4", QStringLiteral("レース条件"), {8, 72, 622, 38}, kClassBoxes, chkClass, 15, 56);
    boxGroup(client, "GroupBox5", QStringLiteral("性別"), {8, 112, 340, 38}, kSexBoxes, chkSex, 15, 82);
    boxGroup(client, "GroupBox6", QStringLiteral("重量"), {352, 112, 230, 38}, kWeightBoxes, chkWeight, 15, 56);

    auto* rangeGroup = named(new QGroupBox(QStringLiteral("レース番号・出走頭数"), client), "GroupBox7");
    rangeGroup->setGeometry(635, 0, 150, 68);
    // Two ranges: "01" to "12" races and "01" to "24" runners.
    const struct {
        QComboBox** from;
        QComboBox** to;
        const char *fromName, *toName, *tilde, *unitName;
        const char16_t* unit;
        int top, last;
    } ranges[] = {{&cboFrRc, &cboToRc, "cboFrRc", "cboToRc", "Label7", "Label8", u"R", 16, 12},
                  {&cboFrSh, &cboToSh, "cboFrSh", "cboToSh", "Label9", "Label10", u"頭", 40, 24}};
    // Each pass builds a "from ～ to unit" row from the table above.
    for (const auto& r : ranges) {
        *r.from = fixedList(rangeGroup, r.fromName, 6, r.top, r.last);
        named(new QLabel(QStringLiteral("～"), rangeGroup), r.tilde)->setGeometry(52, r.top + 4, 14, 15);
        *r.to = fixedList(rangeGroup, r.toName, 66, r.top, r.last);
        named(new QLabel(QString::fromUtf16(r.unit), rangeGroup), r.unitName)->setGeometry(112, r.top + 4, 14, 15);
    }

    btnStart = place(new QPushButton(QStringLiteral("検索開始"), client), "btnStart", 635, 72, 75, 22);
    btnCancel = place(new QPushButton(QStringLiteral("検索中止"), client), "btnCancel", 635, 96, 75, 22);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 635, 122, 75, 22);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 8, 152, 767, 9);
    ProgressBar1->setTextVisible(false);
    stgRaceList = place(new StringGrid(client), "stgRaceList", 8, 170, 765, 328);
    stxtPickNum = place(new QLabel(client), "stxtPickNum", 686, 504, 70, 15);
    stxtPickNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    named(new QLabel(QStringLiteral("件"), client), "Label11")->setGeometry(761, 506, 14, 15);
    popup = new TRacePopup(this);

    // Enter in these controls runs the search.
    QList<QWidget*> enterRuns = {dtpFromDate, dtpToDate, cboCrs, edtRName};
    // The going boxes are left out of this list, so Enter in them does not search.
    enterRuns << checkBoxes(false);
    for (QWidget* w : enterRuns) {
        w->installEventFilter(this);
        // eventFilter checks this property before it runs a search on Enter.
        w->setProperty("enterSearches", true);
    }

    setCancelButton(this, btnClose);
    connect(btnStart, &QPushButton::clicked, this, &TfrRceSch::Exe_Search);
    connect(btnCancel, &QPushButton::clicked, this, &TfrRceSch::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrRceSch::close);
    connect(stgRaceList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) { stgRaceListMouseDown(b, X, Y); });
    attachGrid(stgRaceList, 2, rceLookOf);
}

void TfrRceSch::FormCreate()
{
    createFrame();
    // Column layout from kRceColumns, with body rows 18 pixels high.
    setColumns(kRceColumns, kRceSchCols, 18);
    addToWindowMenu();
    const QDate today = appclock::today();
    dtpFromDate->setDate(today);
    dtpToDate->setDate(today);
    // The last item is "全場".
    cboCrs->setCurrentIndex(cboCrs->count() - 1);
    cboFrom->setCurrentText(QStringLiteral("1000"));
    cboTo->setCurrentText(QStringLiteral("4500"));
    cboFrRc->setCurrentIndex(0);
    // Index 11 is "12", so every race number is included; the runner range defaults to "01" to
    // "18" (index 17), although its list goes up to 24.
    cboToRc->setCurrentIndex(11);
    cboFrSh->setCurrentIndex(0);
    cboToSh->setCurrentIndex(17);
    btnCancel->setEnabled(false);
    // The grid stays hidden until a search finishes.
    stgRaceList->hide();
}

RceSchConds TfrRceSch::conditions() const
{
    RceSchConds c;
    c.fromDate = dateNumber(dtpFromDate->date());
    c.toDate = dateNumber(dtpToDate->date());
    // A blank or non-numeric distance becomes 0.
    c.fromKyori = numfmt::strToIntDef(cboFrom->currentText(), 0);
    c.toKyori = numfmt::strToIntDef(cboTo->currentText(), 0);
    c.jyoCD = RceSch_JyoCode(cboCrs->currentText());
    c.name = RceSch_NameText(edtRName->text());
    // Copies as many ticks as the condition array holds, reading the boxes in the same order.
    auto ticks = [](QCheckBox* const* boxes, auto& out) {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = boxes[i]->isChecked();
    };
    ticks(chkAge, c.age);
    ticks(chkClass, c.cls);
    ticks(chkSurface, c.surface);
    ticks(chkSex, c.sex);
    ticks(chkWeight, c.weight);
    ticks(chkGoing, c.going);
    // Each list index plus one is the number its item shows.
    c.fromRace = cboFrRc->currentIndex() + 1;
    c.toRace = cboToRc->currentIndex() + 1;
    c.fromTosu = cboFrSh->currentIndex() + 1;
    c.toTosu = cboToSh->currentIndex() + 1;
    return c;
}

QList<QWidget*> TfrRceSch::checkBoxes(bool withGoing) const
{
    QList<QWidget*> w;
    auto add = [&](auto& boxes) {
        for (QCheckBox* c : boxes)
            w << c;
    };
    add(chkAge);
    add(chkClass);
    add(chkSurface);
    add(chkSex);
    add(chkWeight);
    if (withGoing)
        add(chkGoing);
    return w;
}

QList<QWidget*> TfrRceSch::inputs() const
{
    return QList<QWidget*>{dtpFromDate, dtpToDate, cboCrs, edtRName, cboFrom,  cboTo,
                           cboFrRc,     cboToRc,   cboFrSh, cboToSh, btnStart, btnClose}
        + checkBoxes(true);
}

void TfrRceSch::setInputsEnabled(bool on)
{
    for (QWidget* w : inputs())
        w->setEnabled(on);
    // Cancel is enabled exactly while the inputs are disabled.
    btnCancel->setEnabled(!on);
}

void TfrRceSch::Exe_Search()
{
    // Blocks a second search while one is running.
    if (running())
        return;
    stxtPickNum->clear();
    ProgressBar1->setValue(0);
    // Gets the day span and the raw list indices. A non-empty message stops the search before the
    // lock is taken and before anything is cleared.
    const QString warning =
        Chk_RceSch_Ranges(dtpFromDate->date().daysTo(dtpToDate->date()), cboFrRc->currentIndex(),
                          cboToRc->currentIndex(), cboFrSh->currentIndex(), cboToSh->currentIndex());
    if (!warning.isEmpty()) {
        showMessage(this, kAppCaption, warning, MsgIcon::Warning);
        return;
    }
    const RceSchConds conds = conditions();

    DetailRun run(this);
    setInputsEnabled(false);
    stgRaceList->hide();
    // Resets the grid to a header row and one empty body row.
    stgRaceList->setRowCount(2);
    for (int c = 0; c < kRceSchCols; ++c)
        stgRaceList->setCells(c, 1, QString());
    // Only the years of the two dates (YYYYMMDD divided by 10000) choose the files to scan.
    const std::vector<RaFile> files = Mk_RA_FileList(conds.fromDate / 10000, conds.toDate / 10000);
    // The progress maximum is the last file index, so an empty file list gives 0 rather than -1.
    ProgressBar1->setMaximum(qMax(0, int(files.size()) - 1));
    std::vector<QStringList> rows = Exe_RceSch_Scan(conds, files, [&](int read) {
        // The bar moves only while the form exists; the pump's result is returned to the scan.
        if (run.form())
            ProgressBar1->setValue(read);
        return run.pump();
    });
    if (!run.form())
        return;
    // One more round of pending events runs after the scan, so the form can be gone again and is
    // checked a second time.
    eventpump::pump();
    if (!run.form())
        return;
    ProgressBar1->setValue(ProgressBar1->maximum());
    // Recorded as column 0 ascending before Srt_RceSch_Found orders the found rows.
    setSortState({0, true});
    const int n = int(rows.size());
    Put_Grid_Rows(stgRaceList->model(), rows);
    Srt_RceSch_Found(stgRaceList->model());
    stgRaceList->show();
    stxtPickNum->setText(QString::number(n));
    setInputsEnabled(true);
}

void TfrRceSch::Srt_HeaderCol(int Col)
{
    // headerSort updates the shared sort pair and calls the lambda with the new state; the repaint
    // shows the change.
    sortHolder().headerSort(Col, true, [this](GridSort s) { Srt_RceSch(stgRaceList->model(), s); });
    stgRaceList->viewport()->update();
}

void TfrRceSch::openCell(int ACol, int ARow)
{
    auto cell = [&](int c) { return stgRaceList->Cells(c, ARow).trimmed(); };
    // An empty cell opens nothing.
    if (cell(ACol).isEmpty())
        return;
    // The race name column opens that race from its date, course code and race number; the winner
    // column opens the horse, using its name in column 12 and its key in column 13.
    if (ACol == 4) {
        gOpnShuMode = QStringLiteral("過去");
        gOpnRaceDate = cell(0);
        gOpnJyoCD = cell(2);
        gOpnRaceNum = cell(3);
        Opn_Detail_Form(this, QStringLiteral("TfrMain"));
    } else if (ACol == 12) {
        Opn_UmaRes_Form(this, cell(12), cell(13));
    }
}

void TfrRceSch::stgRaceListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgRaceList->MouseToCell(X, Y, c, r);
    // Only body rows in columns 0 to 4 get the pop-up.
    if (r < 1 || c < 0 || c > 4)
        return;
    auto cell = [&](int col) { return stgRaceList->Cells(col, r).trimmed(); };
    // The pop-up key joins date, course code and race number.
    popup->popupFor(cell(0) + cell(2) + cell(3), Race_Popup_Label(cell(0), cell(1), cell(3), cell(4)), false,
                    stgRaceList->viewport()->mapToGlobal(QPoint(X, Y)));
}

bool TfrRceSch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TBrowseForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // All key presses in the distance lists go to digitListKey, so Enter there never starts a
    // search.
    if (watched == cboFrom || watched == cboTo)
        return digitListKey(key);
    if (enter && watched->property("enterSearches").toBool()) {
        Exe_Search();
        return true;
    }
    return TBrowseForm::eventFilter(watched, event);
}
