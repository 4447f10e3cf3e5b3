/*
 * Builds and drives the data-registration window: a child of the top window's MDI area with three
 * shared progress bars, a setup start date, three skip options and five tabs (the normal run and
 * four adds), each with a log and start and cancel buttons. FormCreate probes the service, reads
 * the stored keys and fills the controls with what Mk_DataGet_Form computes. Every start button
 * goes through runFrame. It checks an add's range, disables what runLocks names, hands the work to
 * RegistRuns and afterwards re-enables controls and restores them from the store's flags.
 * RegistRuns reports back through the view methods at the end of the file, keyed by tab, bar or
 * text. Cancel only raises gDataGetCancel and gBBStop, and closing during a run waits until
 * runFrame returns.
 */
#include "app/frdataget.h"

#include "app/data_guide.h"
#include "app/frtop.h"
#include "app/globals.h"
#include "app/regist_form.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/clock.h"
#include "platform/eventpump.h"
#include "platform/ui/fonts.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/winlock.h"
#include "platform/vclcolor.h"
#include "store/text_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so an older window's destruction never unsets a newer one.
TfrDataGet* frDataGet = nullptr;

namespace {

// Also the resting caption that setupFinished restores, and the name FormCreate gives to
// swc_enable.
const QString kDesignCaption = QStringLiteral("JRA-VANデータ登録");
// The client area's height as designed; a small screen gets less.
constexpr int kBodyHeight = 594;

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A sunken one-line text.
QLabel* staticText(QWidget* parent, const char* name)
{
    QLabel* l = label(parent, name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(80);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setCalendarPopup(true);
    return d;
}

QProgressBar* progressBar(QWidget* parent, const char* name)
{
    auto* p = new QProgressBar(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setTextVisible(false);
    // A 0..1 range with value 0 shows an empty bar until setBar gives the real range.
    p->setRange(0, 1);
    p->setValue(0);
    return p;
}

QCheckBox* hiddenCheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    // Starts hidden; applyForm and setupFinished decide whether it is shown, frozen or hidden.
    c->hide();
    return c;
}

// vclColor takes blue in the high byte and red in the low one, as Blue's 0xFF0000 and Red's
// 0x0000FF show. Black and any other value give 0x000000.
QColor statusColor(RegColor c)
{
    switch (c) {
    case RegColor::Blue: return vclColor(0xFF0000);
    case RegColor::Teal: return vclColor(0x808000);
    case RegColor::Red: return vclColor(0x0000FF);
    case RegColor::Black: break;
    }
    return vclColor(0x000000);
}

// The names of one tab's controls, in the order of its sheet number.
struct TabNames {
    const char* sheet;
    const char* caption;
    const char* progress;
    const char* kind;
    const char* status;
    const char* start;
    const char* arrow;
    const char* end;
    const char* count;
    const char* file;
    const char* memo;
    const char* read;
    const char* exec;
    const char* startButton;
    const char* startCaption;
    const char* cancelButton;
    const char* cancelCaption;
    // The range controls of the adds with a period (null for the others).
    const char* rangeLabel;
    const char* picker;
    const char* tilde;
    const char* addEnd;
    const char* dtStartLabel;
    const char* dtStart;
};

// Entry i belongs to the tab whose RegTab value is i + 1, as the Breeding check in buildControls
// relies on. Only the Race, Slope and Wood entries carry range names.
const TabNames kTabs[5] = {
    {"TabSheet1", "通常処理(&U)", "Label1", "lbl_Kind", "lbl_STS", "lbl_Start", "Label8", "lbl_End", "lbl_Cnt",
     "Label11", "memMsg", "stxtRead", "stxtExec", "btnDataAdd", "登録開始(&A)", "btnCancel", "登録中止(&C)",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"TabSheet2", "追加 <レース>(&R)", "Label2", "lbl_Kind2", "lbl_STS2", "lbl_Start2", "Label6", "lbl_End2",
     "lbl_Cnt2", "Label10", "memMsg2", "stxtRead2", "stxtExec2", "btnAddStart", "追加開始(&A)", "btnAddCancel",
     "追加中止(&C)", "Label3", "dtp_Add_Start", "Label4", "stxtAddEnd", "Label16", "stxtDtStart2"},
    {"TabSheet3", "追加 <坂路>(&S)", "Label9", "lbl_Kind3", "lbl_STS3", "lbl_Start3", "Label13", "lbl_End3",
     "lbl_Cnt3", "Label14", "memMsg3", "stxtRead3", "stxtExec3", "btnAddStart3", "追加開始(&A)", "btnAddCancel3",
     "追加中止(&C)", "Label5", "dtp_Add_Start3", "Label7", "stxtAddEnd3", "Label15", "stxtDtStart3"},
    {"TabSheet4", "追加＜繁殖＞(&B)", "Label17", "lbl_Kind4", "lbl_STS4", "lbl_Start4", "Label18", "lbl_End4",
     "lbl_Cnt4", "Label19", "memMsg4", "stxtRead4", "stxtExec4", "btnAddStart4", "追加開始(&A)", "btnAddCancel4",
     "追加中止(&C)", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"TabSheet5", "追加 <ウッド>(&W)", "Label23", "lbl_Kind5", "lbl_STS5", "lbl_Start5", "Label24", "lbl_End5",
     "lbl_Cnt5", "Label25", "memMsg5", "stxtRead5", "stxtExec5", "btnAddStart5", "追加開始(&A)", "btnAddCancel5",
     "追加中止(&C)", "Label20", "dtp_Add_Start5", "Label21", "stxtAddEnd5", "Label22", "stxtDtStart5"},
};

} // namespace

TfrDataGet::TfrDataGet(QWidget* owner) : TMdiChild(owner, QStringLiteral("frDataGet"))
{
    frDataGet = this;
    // RegistRuns gets the top window's JVLink1 and this window as its view, so frTop must exist
    // before this window is built.
    m_runs = std::make_unique<RegistRuns>(*frTop->JVLink1, *this);
    buildControls();
    FormCreate();
}

TfrDataGet::~TfrDataGet()
{
    if (frDataGet == this)
        frDataGet = nullptr;
}

void TfrDataGet::buildControls()
{
    setWindowTitle(kDesignCaption);
    // A fixed border without border icons: the window closes only through its own button.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);

    auto* body = new QWidget(this);
    // Designed at 564 by kBodyHeight pixels; fitFrame later trims the height to the MDI area.
    body->setFixedSize(564, kBodyHeight);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(8, 6, 8, 6);

    auto* top = new QGridLayout();
    top->setVerticalSpacing(4);
    lbl_FileCnt = label(body, "lbl_FileCnt", QStringLiteral("データ種別"));
    lblDownload = label(body, "lblDownload", QStringLiteral("ダウンロード"));
    lblRead = label(body, "lblRead", QStringLiteral("読み込み"));
    // The grid below places m_bars[0], [1] and [2] in rows 0 to 2. These match the bars set here
    // only while RegBar numbers FileCnt, Download and Read as 0, 1 and 2.
    m_bars[int(RegBar::FileCnt)].bar = progressBar(body, "ProgressBar1");
    m_bars[int(RegBar::Download)].bar = progressBar(body, "prgDownload");
    m_bars[int(RegBar::Read)].bar = progressBar(body, "prgJVRead");
    btnClose = button(body, "btnClose", QStringLiteral("閉じる"));
    top->addWidget(lbl_FileCnt, 0, 0);
    top->addWidget(m_bars[0].bar, 0, 1);
    top->addWidget(btnClose, 0, 2);
    top->addWidget(lblDownload, 1, 0);
    top->addWidget(m_bars[1].bar, 1, 1);
    top->addWidget(lblRead, 2, 0);
    top->addWidget(m_bars[2].bar, 2, 1);
    QLabel* label12 = label(body, "Label12", QStringLiteral("レースデータ開始日付："));
    QFont bold = font;
    bold.setBold(true);
    label12->setFont(bold);
    dtp_start_date = datePicker(body, "dtp_start_date");
    dtp_start_date->setFont(bold);
    chkBldSkip = hiddenCheckBox(body, "chkBldSkip", QStringLiteral("繁殖情報の登録をスキップする"));
    chkSlpSkip = hiddenCheckBox(body, "chkSlpSkip", QStringLiteral("坂路調教の登録をスキップする"));
    chkWdSkip = hiddenCheckBox(body, "chkWdSkip", QStringLiteral("ウッドチップ調教の登録をスキップする"));
    // The labels repeat the boxes' texts for the frozen look, in which freezeOption clears the
    // box's own text and shows the label.
    lbl_BldSkip = label(body, "lbl_BldSkip", chkBldSkip->text());
    lbl_SlpSkip = label(body, "lbl_SlpSkip", chkSlpSkip->text());
    lbl_WdSkip = label(body, "lbl_WdSkip", chkWdSkip->text());
    // The date and the three options share two rows: a small screen keeps room for the logs.
    auto* dateRow = new QHBoxLayout();
    auto* optionRow = new QHBoxLayout();
    dateRow->addWidget(dtp_start_date);
    const std::tuple<QHBoxLayout*, QCheckBox*, QLabel*> options[] = {
        {dateRow, chkBldSkip, lbl_BldSkip}, {optionRow, chkSlpSkip, lbl_SlpSkip}, {optionRow, chkWdSkip, lbl_WdSkip}};
    // A 16-pixel gap goes only before a widget that is not first in its row. The breeding option
    // follows the date picker and gets one; the slope option opens optionRow without one; the wood
    // option gets one.
    for (const auto& [h, box, lbl] : options) {
        lbl->hide();
        if (h->count() > 0)
            h->addSpacing(16);
        h->addWidget(box);
        h->addWidget(lbl);
    }
    dateRow->addStretch();
    optionRow->addStretch();
    top->addWidget(label12, 3, 0);
    top->addLayout(dateRow, 3, 1, 1, 2);
    top->addLayout(optionRow, 4, 0, 1, 3);
    // The note scrolls where the window is short: its paths may be of any length, the window's
    // buttons must stay in sight.
    m_storeNoteArea = new QScrollArea(body);
    m_storeNoteArea->setFrameShape(QFrame::NoFrame);
    m_storeNoteArea->setWidgetResizable(true);
    m_storeNoteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden with its area until showStoreNote has text to show.
    lbl_StoreNote = label(m_storeNoteArea, "lbl_StoreNote");
    lbl_StoreNote->setWordWrap(true);
    lbl_StoreNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_storeNoteArea->setWidget(lbl_StoreNote);
    m_storeNoteArea->hide();
    top->addWidget(m_storeNoteArea, 5, 0, 1, 3);
    v->addLayout(top);

    PageControl1 = new TPageControl(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tabs are drawn by Draw_ColorTab; FormCreate gives every sheet gTabColor.
    PageControl1->setOnDrawTab(Draw_ColorTab);
    v->addWidget(PageControl1, 1);
    for (int i = 0; i < 5; ++i) {
        const TabNames& n = kTabs[i];
        Tab& t = m_tabs[i];
        t.sheet = new TTabSheet(PageControl1);
        t.sheet->setObjectName(QString::fromLatin1(n.sheet));
        auto* tv = new QVBoxLayout(t.sheet);
        tv->setContentsMargins(6, 4, 6, 4);
        tv->setSpacing(4);
        // Only Race, Slope and Wood get this row. For Normal and Breeding, picker, addEnd and
        // dtStart stay null: runFrame tests picker, setRange is only called for the three, and
        // textLabel gives null for AddEnd on the other two.
        if (n.picker) {
            auto* range = new QHBoxLayout();
            t.picker = datePicker(t.sheet, n.picker);
            t.addEnd = staticText(t.sheet, n.addEnd);
            t.dtStart = staticText(t.sheet, n.dtStart);
            range->addWidget(label(t.sheet, n.rangeLabel, QStringLiteral("追加する範囲")));
            range->addWidget(t.picker);
            range->addWidget(label(t.sheet, n.tilde, QStringLiteral("～")));
            range->addWidget(t.addEnd);
            range->addSpacing(16);
            range->addWidget(label(t.sheet, n.dtStartLabel, QStringLiteral("現在の開始日付")));
            range->addWidget(t.dtStart);
            range->addStretch();
            tv->addLayout(range);
        }
        // Index 3 is the Breeding tab; showBreedingNotes later shows one of its two pairs of
        // notes.
        if (i == int(RegTab::Breeding) - 1) {
            lbl_AddFin = label(t.sheet, "lbl_AddFin", QStringLiteral("繁殖情報は登録される設定になっています。"));
            lbl_AddFin2 = label(t.sheet, "lbl_AddFin2", QStringLiteral("データ追加は 通常処理 から行ってください。"));
            lbl_NoAdd = label(t.sheet, "lbl_NoAdd", QStringLiteral("繁殖情報の登録がスキップされる設定です。"));
            lbl_NoAdd2 = label(t.sheet, "lbl_NoAdd2",
                               QStringLiteral("スキップ設定の解除には、こちらで追加処理を完了してください。"));
            for (QLabel* l : {lbl_AddFin, lbl_AddFin2, lbl_NoAdd, lbl_NoAdd2})
                tv->addWidget(l);
        }
        auto* progress = new QHBoxLayout();
        t.kind = label(t.sheet, n.kind);
        t.status = label(t.sheet, n.status);
        t.start = label(t.sheet, n.start);
        t.end = label(t.sheet, n.end);
        t.count = label(t.sheet, n.count);
        t.fileLabel = label(t.sheet, n.file, QStringLiteral("File"));
        progress->addWidget(label(t.sheet, n.progress, QStringLiteral("進捗状況")));
        progress->addWidget(t.kind);
        progress->addWidget(t.status);
        progress->addWidget(t.start);
        progress->addWidget(label(t.sheet, n.arrow, QStringLiteral("->")));
        progress->addWidget(t.end);
        progress->addWidget(t.count);
        progress->addWidget(t.fileLabel);
        progress->addStretch();
        tv->addLayout(progress);
        t.memo = new QPlainTextEdit(t.sheet);
        t.memo->setObjectName(QString::fromLatin1(n.memo));
        t.memo->setReadOnly(true);
        t.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        // A few lines at the least: what is left of a small screen goes to the memo.
        t.memo->setMinimumHeight(t.memo->fontMetrics().lineSpacing() * 3 + 2 * t.memo->frameWidth());
        tv->addWidget(t.memo, 1);
        t.readFile = staticText(t.sheet, n.read);
        t.execRecord = staticText(t.sheet, n.exec);
        tv->addWidget(t.readFile);
        tv->addWidget(t.execRecord);
        auto* buttons = new QHBoxLayout();
        t.startButton = button(t.sheet, n.startButton, QString::fromUtf8(n.startCaption));
        t.cancelButton = button(t.sheet, n.cancelButton, QString::fromUtf8(n.cancelCaption));
        buttons->addStretch();
        buttons->addWidget(t.startButton);
        buttons->addWidget(t.cancelButton);
        tv->addLayout(buttons);
        PageControl1->addTab(t.sheet, QString::fromUtf8(n.caption));
        // Only the Normal tab's cancel button is left enabled here, and FormCreate disables it
        // too; runFrame enables the running tab's cancel button.
        if (i > 0)
            t.cancelButton->setEnabled(false);
    }
    setWidget(body);
    adjustSize();

    tmrDownload = new QTimer(this);
    tmrDownload->setObjectName(QStringLiteral("tmrDownload"));
    // Started and stopped by RegistRuns through setDownloadTimer; each tick goes to
    // m_runs->tmrDownloadTimer.
    tmrDownload->setInterval(1000);
    tmrBabaUpd = new QTimer(this);
    tmrBabaUpd->setObjectName(QStringLiteral("tmrBabaUpd"));
    // When on, each tick copies gBBRaceCnt onto the Read bar (tmrBabaUpdTimer); RegistRuns
    // switches it through setBabaTimer.
    tmrBabaUpd->setInterval(1000);

    connect(btnClose, &QPushButton::clicked, this, &TfrDataGet::btnCloseClick);
    // The close button answers Esc within this window; a disabled one does nothing.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, btnClose, &QPushButton::click);
    connect(tab(RegTab::Normal).startButton, &QPushButton::clicked, this, &TfrDataGet::btnDataAddClick);
    connect(tab(RegTab::Normal).cancelButton, &QPushButton::clicked, this, &TfrDataGet::btnCancelClick);
    connect(tab(RegTab::Race).startButton, &QPushButton::clicked, this, &TfrDataGet::btnAddStartClick);
    connect(tab(RegTab::Slope).startButton, &QPushButton::clicked, this, &TfrDataGet::btnAddStart3Click);
    connect(tab(RegTab::Breeding).startButton, &QPushButton::clicked, this, &TfrDataGet::btnAddStart4Click);
    connect(tab(RegTab::Wood).startButton, &QPushButton::clicked, this, &TfrDataGet::btnAddStart5Click);
    // All four add tabs share one handler, which raises the same flags as the normal tab's cancel.
    for (RegTab t : {RegTab::Race, RegTab::Slope, RegTab::Breeding, RegTab::Wood})
        connect(tab(t).cancelButton, &QPushButton::clicked, this, &TfrDataGet::btnAddCancelClick);
    // clicked, not toggled: setChecked from applyForm or setupFinished does not write the store,
    // and only a user's click does.
    connect(chkBldSkip, &QCheckBox::clicked, this, &TfrDataGet::chkBldSkipClick);
    connect(chkSlpSkip, &QCheckBox::clicked, this, &TfrDataGet::chkSlpSkipClick);
    connect(chkWdSkip, &QCheckBox::clicked, this, &TfrDataGet::chkWdSkipClick);
    connect(tmrDownload, &QTimer::timeout, this, &TfrDataGet::tmrDownloadTimer);
    connect(tmrBabaUpd, &QTimer::timeout, this, &TfrDataGet::tmrBabaUpdTimer);
}

void TfrDataGet::FormCreate()
{
    // Until the end of FormCreate, writeSkip ignores the skip options, while applyForm sets them.
    gDataGetReady = false;
    numberWindow();
    // The setup menu and the window lock's switch for this caption stay off while the window is
    // open; FormCloseQuery gives both back.
    frTop->mnuSetUp->setEnabled(false);
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swc_enable(kDesignCaption, false);

    // Placed near the MDI area's corner; fitFrame may move it higher on a short area.
    move(10, 10);
    tab(RegTab::Normal).cancelButton->setEnabled(false);
    tmrBabaUpd->stop();
    for (Tab& t : m_tabs)
        t.sheet->setColor(gTabColor);
    for (RegTab t : {RegTab::Normal, RegTab::Race, RegTab::Slope, RegTab::Breeding, RegTab::Wood})
        setStatus(t, QStringLiteral("登録前"), RegColor::Black);

    // A probe of the service; its answers are not looked at.
    int readcount = 0;
    int downloadcount = 0;
    QString last;
    frTop->JVLink1->JVOpen(QStringLiteral("RACE"), QStringLiteral("19860101000000"), 1, readcount, downloadcount, last);
    frTop->JVLink1->JVClose();

    const QDate demoDay = demoSetupDay(gDataDir, frTop->JVLink1->feed().dir, DemoFeedFiles(gExeDir));
    DataGetKeys keys = Rd_DataGet_Keys();
    // A data folder that holds nothing while its record says a setup finished gets a setup begun
    // anew (Exc_DataSetup): shown as a first setup, with the skip options the record holds.
    const StoreSetup state = storeSetup(gDataDir);
    if (setupAnew(state)) {
        // Only the three skip flags carry over into the setup begun anew; every other key keeps
        // DataGetKeys's defaults.
        DataGetKeys skips;
        skips.blodSkip = keys.blodSkip;
        skips.slopSkip = keys.slopSkip;
        skips.woodSkip = keys.woodSkip;
        keys = skips;
    }
    // Mk_DataGet_Form computes the caption, dates, ranges and option looks from the keys, today
    // and demoDay; applyForm only copies them onto the controls.
    applyForm(Mk_DataGet_Form(keys, appclock::today(), demoDay));
    showStoreNote(state);
    // Runs after the note is set, because the note's height changes what the body needs.
    fitFrame();

    PageControl1->setCurrentIndex(0);
    frTop->Add_MenuItem(this);
    // Raised last, so that the option writes made by applyForm above were ignored.
    gDataGetReady = true;
}

void TfrDataGet::applyForm(const DataGetForm& f)
{
    setWindowTitle(f.caption);
    dtp_start_date->setDate(f.startDate);
    dtp_start_date->setEnabled(f.startDateEnabled);
    // The Race and Slope start buttons and all three pickers follow addStartEnabled; the Wood
    // start button has its own flag.
    for (RegTab t : {RegTab::Race, RegTab::Slope})
        tab(t).startButton->setEnabled(f.addStartEnabled);
    tab(RegTab::Wood).startButton->setEnabled(f.addStart5Enabled);
    for (RegTab t : {RegTab::Race, RegTab::Slope, RegTab::Wood})
        tab(t).picker->setEnabled(f.addStartEnabled);
    showBreedingNotes(f.noAddNotes);
    tab(RegTab::Breeding).startButton->setEnabled(f.breedingStartEnabled);
    tab(RegTab::Breeding).memo->setEnabled(f.breedingMemoEnabled);
    // Each option takes one of three looks: frozen (its state shown in a disabled box, its text on
    // the label), hidden, or a live check box.
    const std::tuple<const SkipOption&, QCheckBox*, QLabel*> options[] = {
        {f.bld, chkBldSkip, lbl_BldSkip}, {f.slp, chkSlpSkip, lbl_SlpSkip}, {f.wd, chkWdSkip, lbl_WdSkip}};
    for (const auto& [o, box, lbl] : options) {
        if (o.look == SkipLook::Frozen) {
            freezeOption(box, lbl, o.checked);
        } else if (o.look == SkipLook::Hidden) {
            hideOption(box, lbl);
        } else {
            box->setChecked(o.checked);
            box->show();
        }
    }
    setRange(tab(RegTab::Race), f.race);
    setRange(tab(RegTab::Slope), f.slope);
    setRange(tab(RegTab::Wood), f.wood);
}

// The tab must have a range row; only Race, Slope and Wood do.
void TfrDataGet::setRange(Tab& t, const AddRange& r)
{
    t.picker->setDate(r.picker);
    t.addEnd->setText(r.end);
    t.dtStart->setText(r.start);
}

// The box keeps its checked state but can no longer be changed, and its label shows the text the
// box gave up.
void TfrDataGet::freezeOption(QCheckBox* box, QLabel* label, bool checked)
{
    box->setChecked(checked);
    box->setText(QString());
    box->setEnabled(false);
    box->show();
    label->show();
}

void TfrDataGet::hideOption(QCheckBox* box, QLabel* label)
{
    box->hide();
    label->hide();
}

void TfrDataGet::btnCloseClick()
{
    close();
}

bool TfrDataGet::FormCloseQuery()
{
    // The run's loop still works on this window: it is stopped, and the window closes when it ends.
    if (m_running) {
        btnCancelClick();
        // runFrame sees this flag after its run returns and closes the window then; returning
        // false keeps it open until that happens.
        m_closeAfterRun = true;
        return false;
    }
    if (TWindowLocking* lock = TWindowLocking::instance()) {
        // Gives back what FormCreate and runFrame took: the lock's close button, its switches and
        // the setup menu.
        lock->swt_formCloseButton(true);
        lock->swc_enable(QString(), true);
    }
    if (frTop)
        frTop->mnuSetUp->setEnabled(true);
    return true;
}

void TfrDataGet::btnDataAddClick()
{
    runFrame(RegTab::Normal);
}

// The controls a run of the tab disables, and those it enables again afterwards (the start
// buttons of the adds come back by the run's own rules).
TfrDataGet::RunLocks TfrDataGet::runLocks(RegTab t)
{
    const auto c = [this](RegTab k) -> Tab& { return tab(k); };
    QWidget* const btnDataAdd = c(RegTab::Normal).startButton;
    RunLocks l;
    switch (t) {
    // A normal run re-enables its list afterwards. It also disables the four add start buttons and
    // the three skip boxes, which come back afterwards only by the stored flags.
    case RegTab::Normal:
        l.enabled = {btnDataAdd, btnClose, c(RegTab::Race).picker, c(RegTab::Race).memo, c(RegTab::Slope).picker,
                     c(RegTab::Wood).picker, c(RegTab::Slope).memo, c(RegTab::Breeding).memo, c(RegTab::Wood).memo};
        l.disabled = l.enabled;
        l.disabled << c(RegTab::Race).startButton << c(RegTab::Slope).startButton << c(RegTab::Breeding).startButton
                   << c(RegTab::Wood).startButton << chkBldSkip << chkSlpSkip << chkWdSkip;
        return l;
    case RegTab::Race:
        l.enabled = {c(RegTab::Race).picker, c(RegTab::Race).startButton, btnClose, btnDataAdd,
                     c(RegTab::Slope).startButton, c(RegTab::Slope).picker, c(RegTab::Wood).picker,
                     c(RegTab::Wood).startButton};
        break;
    default:
        l.enabled = {btnClose, c(RegTab::Normal).memo, btnDataAdd, c(RegTab::Race).picker, c(RegTab::Race).startButton,
                     c(RegTab::Slope).picker, c(RegTab::Slope).startButton, c(RegTab::Wood).picker,
                     c(RegTab::Wood).startButton};
        break;
    }
    // For every add the Breeding start button is disabled but not re-enabled here; runFrame sets
    // it afterwards from BLOD_skip.
    l.disabled = l.enabled;
    l.disabled << c(RegTab::Breeding).startButton;
    // A breeding run also enables the Race tab's memo afterwards, which its disabled list does not
    // hold.
    if (t == RegTab::Breeding)
        l.enabled << c(RegTab::Race).memo;
    return l;
}

// One run of a tab in its frame: the add's range checked, the window and the program locked,
// the run, then everything given back.
void TfrDataGet::runFrame(RegTab t)
{
    // The status-error count starts at 0 for each run.
    gJVStatusErrCnt = 0;
    Tab& c = tab(t);
    QString from, to;
    if (c.picker) {
        const QString end = c.addEnd->text();
        // A non-empty error text refuses the run before anything is locked or started.
        const QString error = Chk_Add_Range(t, c.picker->date(), end, frTop->JVLink1->m_JVLinkVersion());
        if (!error.isEmpty()) {
            message(error, RegIcon::Error);
            return;
        }
        from = Fmt_Date_Sep(c.picker->date(), QString());
        // The end text is cut at offsets 0, 5 and 8 into four, two and two characters, so a text
        // laid out as yyyy/MM/dd becomes yyyyMMdd.
        to = end.mid(0, 4) + end.mid(5, 2) + end.mid(8, 2);
    }
    TWindowLocking* lock = TWindowLocking::instance();
    if (lock)
        lock->swt_formCloseButton(false);
    frTop->tmRVchk->stop();
    m_running = true;
    m_runs->beginRun(t, t == RegTab::Normal ? 10 : t == RegTab::Race ? 4 : 1);
    // The running tab's cancel button is in none of the lock lists; it is enabled before the lock
    // and disabled after the run.
    c.cancelButton->setEnabled(true);
    const RunLocks locks = runLocks(t);
    for (QWidget* w : locks.disabled)
        w->setEnabled(false);

    // The download timer runs once a data spec is open with files to download (the run starts
    // it): polled before, JV-Link answers that nothing is open, over the run's own reason.
    try {
        switch (t) {
        case RegTab::Normal:
            // A title holding セットアップ runs the setup. setupFinished puts kDesignCaption back, so
            // later runs in this window are updates.
            if (windowTitle().contains(QStringLiteral("セットアップ")))
                m_runs->Exc_DataSetup();
            else
                m_runs->Exc_DataUpdate();
            break;
        case RegTab::Race: m_runs->Exc_RaceAdd(from, to); break;
        case RegTab::Slope: m_runs->Exc_SlopAdd(from, to); break;
        case RegTab::Breeding: m_runs->Exc_BlodAdd(); break;
        case RegTab::Wood: m_runs->Exc_WoodAdd(from, to); break;
        }
    } catch (const std::exception& e) {
        // The runs handle their own failures; this keeps the window usable after anything else.
        message(QString::fromUtf8(e.what()), RegIcon::Error);
    }

    // Stopped whatever the outcome, since a run may return with it still on.
    tmrDownload->stop();
    c.cancelButton->setEnabled(false);
    if (lock)
        lock->swt_formCloseButton(true);
    for (QWidget* w : locks.enabled)
        w->setEnabled(true);
    if (t == RegTab::Normal) {
        c.cancelButton->setText(QStringLiteral("登録中止"));
        // A non-empty lasttime value in the store counts as registered. Only then do the three
        // range adds become startable, and the top window's menu items follow the same flag.
        const bool registered = !umadb::read(QStringLiteral("lasttime")).isEmpty();
        if (registered) {
            for (RegTab k : {RegTab::Race, RegTab::Slope, RegTab::Wood})
                tab(k).startButton->setEnabled(true);
        }
        frTop->Swh_MnuItem(registered);
        // Computed anew, as a normal run may change what the data folder holds.
        showStoreNote(storeSetup(gDataDir));
    } else {
        const bool blodSkip = umadb::flag(QStringLiteral("BLOD_skip"));
        // After any add, the breeding start button follows the stored BLOD_skip flag; a breeding
        // run also switches its notes.
        tab(RegTab::Breeding).startButton->setEnabled(blodSkip);
        if (t == RegTab::Breeding)
            showBreedingNotes(blodSkip);
    }
    if (t == RegTab::Normal || t == RegTab::Race)
        frTop->Upd_Opn_Rcsel(Fmt_Date_Sep(appclock::today(), QString()));
    if (gVtrChk)
        frTop->tmRVchk->start();
    m_running = false;
    // The close that FormCloseQuery put off while the run was going.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

void TfrDataGet::fitFrame()
{
    // On a small screen the window gives up height (its logs'), and then its place below the
    // frame's top, rather than put its start buttons out of sight below the frame's client area.
    QWidget* body = widget();
    const QWidget* area = frTop ? frTop->MDIClient()->viewport() : nullptr;
    if (!body || !area)
        return;
    // The height of the window's own frame and title around the body.
    const int frame = height() - body->height();
    // The note's lines may have changed what the controls need: asked anew, nested layouts too.
    body->layout()->invalidate();
    body->layout()->activate();
    const int need = body->layout()->minimumSize().height();
    // The top stays unless the body cannot fit below it. With an area 500 high, a frame of 30, a
    // need of 400 and y 10, clamp(70, 0, 10) keeps 10; with a need of 480, clamp(-10, 0, 10) moves
    // the window to 0.
    move(x(), std::clamp(area->height() - frame - need, 0, y()));
    // The body takes the room below it up to kBodyHeight but never less than its need. With area
    // 500, y 0 and frame 30, min(470, 594) gives 470, which is kept over a need of 400.
    body->setFixedHeight(std::max(need, std::min(area->height() - y() - frame, kBodyHeight)));
    resize(width(), frame + body->height());
}

void TfrDataGet::showStoreNote(StoreSetup state)
{
    const QString note = storeNoteText(gDataDir, state);
    lbl_StoreNote->setText(note);
    lbl_StoreNote->setVisible(!note.isEmpty());
    m_storeNoteArea->setVisible(!note.isEmpty());
    // All its lines where there is room, three at the least (a layout's hint knows no wrapping).
    const QMargins m = widget()->layout()->contentsMargins();
    // The pixel height of the whole wrapped note at the body's inner width. It is the area's
    // maximum, and its minimum is that height or three line spacings, whichever is smaller.
    const int lines = lbl_StoreNote->heightForWidth(widget()->width() - m.left() - m.right());
    m_storeNoteArea->setMaximumHeight(lines);
    m_storeNoteArea->setMinimumHeight(std::min(lines, 3 * lbl_StoreNote->fontMetrics().lineSpacing()));
}

void TfrDataGet::showBreedingNotes(bool skipped)
{
    lbl_NoAdd->setVisible(skipped);
    lbl_NoAdd2->setVisible(skipped);
    lbl_AddFin->setVisible(!skipped);
    lbl_AddFin2->setVisible(!skipped);
}

void TfrDataGet::btnCancelClick()
{
    // Stops both the registration run and a track-condition pass that RegistRuns may be running.
    gDataGetCancel = true;
    gBBStop = true;
}

void TfrDataGet::btnAddCancelClick()
{
    btnCancelClick();
}

void TfrDataGet::btnAddStartClick()
{
    runFrame(RegTab::Race);
}

void TfrDataGet::btnAddStart3Click()
{
    runFrame(RegTab::Slope);
}

void TfrDataGet::btnAddStart4Click()
{
    runFrame(RegTab::Breeding);
}

void TfrDataGet::btnAddStart5Click()
{
    runFrame(RegTab::Wood);
}

void TfrDataGet::writeSkip(QCheckBox* box, const char* key)
{
    if (!gDataGetReady)
        return;
    try {
        // "1" when checked, an empty value when not. A failed store write shows an error box
        // instead of leaving the slot.
        umadb::write(QString::fromLatin1(key), box->isChecked() ? QStringLiteral("1") : QString());
    } catch (const std::exception& e) {
        message(QString::fromUtf8(e.what()), RegIcon::Error);
    }
}

void TfrDataGet::chkBldSkipClick()
{
    writeSkip(chkBldSkip, "BLOD_skip");
}

void TfrDataGet::chkSlpSkipClick()
{
    writeSkip(chkSlpSkip, "SLOP_skip");
}

void TfrDataGet::chkWdSkipClick()
{
    writeSkip(chkWdSkip, "WOOD_skip");
}

void TfrDataGet::tmrDownloadTimer()
{
    m_runs->tmrDownloadTimer();
}

void TfrDataGet::tmrBabaUpdTimer()
{
    // The position is clamped to the maximum the run set. For example, a gBBRaceCnt of 120 against
    // 100 shows 100 / 100 in the label.
    setBar(RegBar::Read, gBBRaceCnt, barMaximum(RegBar::Read));
    lblRead->setText(QStringLiteral("読み込み： ") + QString::number(barPosition(RegBar::Read)) + QStringLiteral(" / ")
                     + QString::number(barMaximum(RegBar::Read)));
}

QLabel* TfrDataGet::textLabel(RegTab t, RegText which) const
{
    const Tab& c = tab(t);
    // CancelButton, and AddEnd on Normal or Breeding, give null. setText and text route
    // CancelButton to the button before textLabel is called.
    switch (which) {
    case RegText::FileCnt: return lbl_FileCnt;
    case RegText::Download: return lblDownload;
    case RegText::Read: return lblRead;
    case RegText::Kind: return c.kind;
    case RegText::Start: return c.start;
    case RegText::End: return c.end;
    case RegText::Count: return c.count;
    case RegText::FileLabel: return c.fileLabel;
    case RegText::ReadFile: return c.readFile;
    case RegText::ExecRecord: return c.execRecord;
    case RegText::AddEnd: return c.addEnd;
    case RegText::CancelButton: break;
    }
    return nullptr;
}

void TfrDataGet::setText(RegTab t, RegText which, const QString& text)
{
    if (which == RegText::CancelButton)
        tab(t).cancelButton->setText(text);
    else
        textLabel(t, which)->setText(text);
}

QString TfrDataGet::text(RegTab t, RegText which) const
{
    return which == RegText::CancelButton ? tab(t).cancelButton->text() : textLabel(t, which)->text();
}

void TfrDataGet::setStatus(RegTab t, const QString& text, RegColor color)
{
    QLabel* l = tab(t).status;
    QPalette p = l->palette();
    // The status colour is set as the label's text colour through its palette.
    p.setColor(QPalette::WindowText, statusColor(color));
    l->setPalette(p);
    l->setText(text);
}

void TfrDataGet::setBar(RegBar bar, int position, int maximum)
{
    Bar& b = m_bars[int(bar)];
    // The clamped values are stored, so barPosition and barMaximum give what the bar shows. For
    // example, setBar(x, 5, -2) stores 0 of 0 on a 0..1 range.
    b.maximum = std::max(0, maximum);
    b.position = std::clamp(position, 0, b.maximum);
    // A progress bar without a range would show a busy animation.
    b.bar->setRange(0, std::max(1, b.maximum));
    b.bar->setValue(b.position);
}

int TfrDataGet::barPosition(RegBar bar) const
{
    return m_bars[int(bar)].position;
}

int TfrDataGet::barMaximum(RegBar bar) const
{
    return m_bars[int(bar)].maximum;
}

void TfrDataGet::addLog(RegTab t, const QString& line)
{
    QPlainTextEdit* memo = tab(t).memo;
    memo->appendPlainText(line);
    // Scrolls to the bottom so that the newest line stays in sight.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void TfrDataGet::clearLog(RegTab t)
{
    tab(t).memo->clear();
}

bool TfrDataGet::logContains(RegTab t, const QString& text) const
{
    // A substring search over the whole log.
    return tab(t).memo->toPlainText().contains(text);
}

void TfrDataGet::setDownloadTimer(bool on)
{
    if (on)
        tmrDownload->start();
    else
        tmrDownload->stop();
}

bool TfrDataGet::downloadTimer() const
{
    return tmrDownload->isActive();
}

void TfrDataGet::setBabaTimer(bool on)
{
    if (on)
        tmrBabaUpd->start();
    else
        tmrBabaUpd->stop();
}

bool TfrDataGet::babaTimer() const
{
    return tmrBabaUpd->isActive();
}

void TfrDataGet::pump()
{
    m_pump.pump();
}

void TfrDataGet::message(const QString& text, RegIcon icon)
{
    // Any icon other than Error or Warning shows as Information.
    const MsgIcon i = icon == RegIcon::Error ? MsgIcon::Error
                                             : icon == RegIcon::Warning ? MsgIcon::Warning : MsgIcon::Information;
    showMessage(this, kAppCaption, text, i);
}

QDate TfrDataGet::setupDate() const
{
    return dtp_start_date->date();
}

void TfrDataGet::setSetupDateEnabled(bool on)
{
    dtp_start_date->setEnabled(on);
}

void TfrDataGet::setupFinished(bool blodSkip, bool slopSkip, bool woodSkip)
{
    setWindowTitle(kDesignCaption);
    const QDate today = appclock::today();
    // The Race tab's range ends before the setup's start date; an add that is not skipped gets the
    // same range.
    const AddRange race = rangeBefore(dtp_start_date->date());
    setRange(tab(RegTab::Race), race);
    const std::tuple<RegTab, bool, QCheckBox*, QLabel*, int> kinds[] = {
        {RegTab::Slope, slopSkip, chkSlpSkip, lbl_SlpSkip, 0}, {RegTab::Wood, woodSkip, chkWdSkip, lbl_WdSkip, 7}};
    for (const auto& [t, skipped, box, lbl, back] : kinds) {
        if (skipped) {
            // A skipped add's range starts today for Slope and seven days back for Wood (back 0
            // and 7), with its start shown as 登録スキップ and its option frozen.
            setRange(tab(t), {today.addDays(-back), shownDate(today), QStringLiteral("登録スキップ")});
            freezeOption(box, lbl, box->isChecked());
        } else {
            setRange(tab(t), race);
            hideOption(box, lbl);
        }
    }
    if (blodSkip) {
        // Skipped breeding keeps a frozen option and a startable add; otherwise its add and memo
        // are disabled and the option hidden.
        freezeOption(chkBldSkip, lbl_BldSkip, chkBldSkip->isChecked());
        tab(RegTab::Breeding).startButton->setEnabled(true);
    } else {
        tab(RegTab::Breeding).memo->setEnabled(false);
        tab(RegTab::Breeding).startButton->setEnabled(false);
        hideOption(chkBldSkip, lbl_BldSkip);
    }
}

void TfrDataGet::trainingStartMoved(const QString& spec, const QDate& start)
{
    // Any spec other than SLOP moves the Wood tab's range.
    setRange(tab(spec == QLatin1String("SLOP") ? RegTab::Slope : RegTab::Wood), rangeBefore(start));
}

void TfrDataGet::setBreedingAddEnabled(bool on)
{
    tab(RegTab::Breeding).startButton->setEnabled(on);
}

void TfrDataGet::addStartMoved(RegTab t, const QDate& start)
{
    // A moved race start also moves the setup start date.
    if (t == RegTab::Race)
        dtp_start_date->setDate(start);
    setRange(tab(t), rangeBefore(start));
}

void TfrDataGet::skipOptionHidden(RegTab t)
{
    // Normal and Race have no skip option; for them nothing changes.
    if (t == RegTab::Slope)
        hideOption(chkSlpSkip, lbl_SlpSkip);
    else if (t == RegTab::Wood)
        hideOption(chkWdSkip, lbl_WdSkip);
    else if (t == RegTab::Breeding)
        hideOption(chkBldSkip, lbl_BldSkip);
}
