/*
 * Implements the settings window, whose tab pages hold switches, rates, marks and folders; most
 * changes are written to the settings file through m_file as soon as they are made. FormCreate
 * must run before the window is shown. It reads the file into an OptionForm, fills the controls
 * and globals, then sets gOptReady; click handlers return early while that flag is false, so
 * changes made while filling, or inside quietly(), write nothing. After a write, showSaved rereads
 * the file and passes the caller what it now holds. Where the file cannot be read, the caller
 * falls back to the written or previous value, and a failed write is reported. The rates and
 * kako_mode are written only by btnCloseClick, which reject also calls.
 */
#include "app/froption.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/mark_news.h"
#include "app/option_rules.h"
#include "app/racevideo.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/numfmt.h"
#include "platform/ui/controls.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/formkit.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "rating/globals.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/marks.h"
#include "store/text_helpers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

// False while FormCreate fills the controls and during each quietly() call, and true from the end
// of a successful FormCreate.
bool gOptReady = false;
// Set in showEvent; FormKeyDown ignores keys until then.
bool gOptShown = false;

namespace {

// Background colour of the selected mark field in Dsp_MrkSel.
constexpr quint32 kMarkSelColor = 0x0057A0EE;

const QString kRatingNote1 = QStringLiteral("この設定変更により予想印が変わる可能性があります。");
const QString kRatingNote2 = QStringLiteral("※地方重賞予想はこの設定に影響されません。");
const QString kRatingNote3 = QStringLiteral("中央レースの出馬表を表示している場合には、レース一覧で");
const QString kShowsTheFile = QStringLiteral("画面には設定ファイルの現在の内容を表示しています。");

void setBackground(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// The value a control takes after a save: the file's (f), or where the file cannot be read the
// value written when the save went through and the one before when it failed.
template <class T>
T held(const std::optional<OptionForm>& f, T OptionForm::*field, bool saved, const T& written, const T& before)
{
    // Example: writeSwitch turning a box on, from off: if the file reads back true, the result is
    // true; if the file cannot be read, a successful save gives true and a failed one gives false.
    return f ? *f.*field : saved ? written : before;
}

// Clears a radio button that takes part in its siblings' exclusive choice.
void clearRadio(QRadioButton* b)
{
    // A checked auto-exclusive radio button cannot be unchecked directly, so exclusivity is
    // switched off around the change, leaving no sibling checked.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

} // namespace

QString Sel_Folder(QWidget* owner, const QString& title, const QString& start, QPoint topLeft)
{
    FileChoice c;
    c.kind = FileChoice::Folder;
    c.title = title;
    // An empty or one-character start leaves the dialog's folder unset.
    if (start.size() > 1)
        c.directory = start;
    c.topLeft = topLeft;
    return chooseFile(owner, c);
}

TfrOption::TfrOption(QWidget* owner) : QDialog(owner), m_file(settingsFilePath())
{
    setObjectName(QStringLiteral("frOption"));
    setCloseOnlyTitleBar(this);

    PageControl1 = named(new TPageControl(this), "PageControl1");
    PageControl1->setOnDrawTab(Draw_ColorTab);
    TabSheet1 = named(new TTabSheet(PageControl1), "TabSheet1");
    TabSheet2 = named(new TTabSheet(PageControl1), "TabSheet2");
    TabSheet3 = named(new TTabSheet(PageControl1), "TabSheet3");
    PageControl1->addTab(TabSheet1, QStringLiteral("本体関連(&H)"));
    PageControl1->addTab(TabSheet2, QStringLiteral("予想関連(&Y)"));
    PageControl1->addTab(TabSheet3, QStringLiteral("その他(&O)"));
    // The hidden label holds the current tab index as text; FormKeyDown compares it with "1".
    lbl_SelTab = named(new QLabel(QStringLiteral("0"), this), "lbl_SelTab");
    lbl_SelTab->hide();
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose");
    buildTab1();
    buildTab2();
    buildTab3();

    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize); // fixed single border
    v->addWidget(PageControl1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    v->addLayout(bottom);

    // Enter in the mark editor must not reach a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrOption::PageControl1Change);
    connect(btnClose, &QPushButton::clicked, this, &TfrOption::btnCloseClick);
    // The window sees every key before its controls do.
    qApp->installEventFilter(this);
}

bool TfrOption::FormCreate()
{
    // Both flags are reset first, so handlers fired while the controls are filled stay idle.
    gOptReady = false;
    gOptShown = false;
    setWindowTitle(QStringLiteral("本体設定"));
    const QString path = settingsFilePath();
    // On a missing or unreadable file the controls stay unfilled and the caller gets false.
    if (!QFileInfo::exists(path)) {
        showMessage(this, kAppCaption, QStringLiteral("Quorvel の設定ファイルがありません。\r\n設定処理を中止します。"),
                    MsgIcon::Error);
        return false;
    }
    const IniFile ini(path);
    if (!ini.loaded()) {
        showMessage(this, kAppCaption, path + QStringLiteral("\r\n") + ini.errorString(), MsgIcon::Error);
        return false;
    }
    // m_V is 0 when there is no top window or the version text is not a number; it feeds
    // Rd_Option_Form and the 240 checks in the video switches.
    m_V = frTop ? numfmt::strToIntDef(frTop->JVLink1->m_JVLinkVersion(), 0) : 0;
    const OptionForm f = Rd_Option_Form(ini, gExeDir, gFileDir, m_V);

    setTextColor(lblErr, Qt::red);
    setTextColor(lblMsg, Qt::red);
    chkOptChb->setChecked(f.chbTicked);
    setChbLook(f.chbTicked);
    showChFile(f.chFile, f.chFileMissing);

    chkOptRViewer->setEnabled(f.videos);
    // The timer switch is usable only when videos are available and the race viewer is on.
    chkOptRVTimer->setEnabled(f.videos && f.raceVtr);
    chkOptRVTimer->setChecked(f.vtrChk);
    chkOptRViewer->setChecked(f.raceVtr);
    chkOptFukuAltupd->setChecked(f.fukuAllTmUpd);
    rdb_kako[f.kakoClr]->setChecked(true);
    // Remembered so that rdb_kakoClick can fall back to it after a failed write.
    m_kakoIndex = f.kakoClr;

    gRenRate = f.renRate;
    gFukRate = f.fukRate;
    upd_Ren->setPosition(f.renRate);
    upd_Fuk->setPosition(f.fukRate);
    stxtRenRate->setText(rateText(f.renRate));
    stxtFukRate->setText(rateText(f.fukRate));
    cboKakoMode->setCurrentIndex(f.kakoMode);
    // The window shows the rates and kako mode as the form clamps them, while m_close also keeps
    // the stored values and each key's raw text for the writes at close. The mode is stored
    // 1-based against the 0-based combo index, so combo index 2 means 3.
    const int shown[3] = {f.renRate, f.fukRate, f.kakoMode + 1};
    const int stored[3] = {f.storedRenRate, f.storedFukRate, f.storedKakoMode + 1};
    for (int i = 0; i < 3; ++i) {
        CloseKey& k = m_close[i];
        k.shown = shown[i];
        k.stored = stored[i];
        k.text = ini.readString(QStringLiteral("DSP_SET"), QString::fromLatin1(k.key));
    }

    gMkFld = f.mkFld;
    stxtTgtOutFld->setText(gMkFld);
    showMarks([&](int n) { return f.marks[n]; });
    gMarkNum = f.markNum;
    showMarkCount();

    chkOptOdds->setChecked(f.oddAdd);
    chkOptWgt->setChecked(f.taiAdd);
    chkOptCon->setChecked(f.bcdAdd);
    chkOptNewVer->setChecked(f.updChk);
    chkFileDlgDsp->setChecked(f.newDlg);
    gStgPos = f.stgPos;
    showStgPos();

    // Values the form asks to be written back are saved at once, and a failure is reported with
    // the note that the screen shows the file.
    if (!f.writes.isEmpty())
        reported(m_file.write(f.writes), true);

    gOptReady = true;
    for (TTabSheet* s : {TabSheet1, TabSheet2, TabSheet3})
        s->setColor(gTabColor);
    PageControl1->setCurrentIndex(0);
    lbl_SelTab->setText(QStringLiteral("0"));
    adjustSize();
    // Sizes the window to its contents before centring it on the screen.
    centreOnScreen(this);
    return true;
}

void TfrOption::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    gOptShown = true;
}

void TfrOption::showSaved(bool saved, const std::function<void(const std::optional<OptionForm>& file)>& show)
{
    // Order: reread the file, show what it holds, then report. The error message adds the note
    // about the screen only when the file could be read.
    const std::optional<OptionForm> f = fileForm();
    show(f);
    reported(saved, f.has_value());
}

bool TfrOption::writeKey(const QString& section, const QString& key, const QString& value)
{
    return m_file.write({{section, key, value}});
}

std::optional<OptionForm> TfrOption::fileForm() const
{
    const IniFile ini(settingsFilePath());
    // nullopt means the file cannot be read, and callers then fall back to the written or previous
    // value.
    if (!ini.loaded())
        return std::nullopt;
    return Rd_Option_Form(ini, gExeDir, gFileDir, m_V);
}

void TfrOption::reported(bool ok, bool shown)
{
    if (!ok)
        showMessage(this, kAppCaption,
                    QStringLiteral("設定ファイルに書き込めません。\r\n") + settingsFilePath() + QStringLiteral("\r\n")
                        + m_file.why() + (shown ? QStringLiteral("\r\n") + kShowsTheFile : QString()),
                    MsgIcon::Error);
}

bool TfrOption::writeSwitch(QCheckBox* box, const char* section, const char* key, bool on, const QString& off,
                            bool OptionForm::*field)
{
    // Handlers run after the click has already toggled the box, so the value before the click is
    // the opposite of the current one.
    const bool before = !box->isChecked(); // the user has just toggled it
    // The off text is empty for most switches and "0" for the rating switches.
    const bool saved = writeKey(QString::fromLatin1(section), QString::fromLatin1(key), on ? QStringLiteral("1") : off);
    bool now = before;
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        now = held(f, field, saved, on, before);
        // quietly() keeps any handler fired by this change from writing again.
        quietly([&] { box->setChecked(now); });
    });
    // Returns what the box now shows, which callers compare with the value they asked for.
    return now;
}

void TfrOption::quietly(const std::function<void()>& change)
{
    // exchange and restore put back the previous flag, so nested quietly() calls keep it false
    // until the outermost ends.
    const bool ready = std::exchange(gOptReady, false);
    change();
    gOptReady = ready;
}

void TfrOption::chkOptRViewerClick()
{
    if (!gOptReady)
        return;
    // Below version 240 a tick still writes off, and the box then shows what the file holds.
    const bool on = m_V >= 240 && chkOptRViewer->isChecked();
    gRaceVtr = writeSwitch(chkOptRViewer, "RACE_VIEW", "race_vtr", on, {}, &OptionForm::raceVtr);
    if (gRaceVtr != on || !frTop) // the file kept the value before: nothing changed
        return;
    for (TMdiChild* child : frTop->MDIChildren())
        switchVideoControls(*child, *frTop->JVLink1, m_V, gRaceVtr);
    chkOptRVTimer->setEnabled(gRaceVtr);
    // The timer runs only while both the viewer and the check are on. Checking isActive avoids
    // restarting a running timer, which start() would do.
    if (gRaceVtr && gVtrChk) {
        if (!frTop->tmRVchk->isActive())
            frTop->tmRVchk->start();
    } else {
        frTop->tmRVchk->stop();
    }
}

void TfrOption::chkOptRVTimerClick()
{
    if (!gOptReady)
        return;
    const bool on = m_V >= 240 && chkOptRVTimer->isChecked();
    gVtrChk = writeSwitch(chkOptRVTimer, "RACE_VIEW", "vtr_chk", on, {}, &OptionForm::vtrChk);
    if (gVtrChk != on || !frTop)
        return;
    // Here start() restarts the timer even if it is already running.
    if (gVtrChk)
        frTop->tmRVchk->start();
    else
        frTop->tmRVchk->stop();
}

// A rating switch: its key and its field of the form, the first line of the warning ticked and
// not ticked, and the last line.
struct RatingSwitch {
    const char* key;
    bool OptionForm::*field;
    const char* on;
    const char* off;
    const char* last;
};

namespace {
const RatingSwitch kOdds{"oddadd", &OptionForm::oddAdd, "オッズを予想条件に組み込みました。",
                         "オッズを予想条件から外しました。", "当該レースを再指定、またはオッズ更新を行ってください。"};
const RatingSwitch kWeight{"taiadd", &OptionForm::taiAdd, "馬体重を予想条件に組み込みました。",
                           "馬体重を予想条件から外しました。",
                           "当該レースを再指定、または開催情報取得をクリックしてください。"};
const RatingSwitch kGoing{"bcdadd", &OptionForm::bcdAdd, "道悪補正を有効にしました。", "道悪補正を無効にしました。",
                          "当該レースを再指定、または開催情報取得をクリックしてください。"};
} // namespace

void TfrOption::ratingSwitch(QCheckBox* box, bool& value, const RatingSwitch& sw)
{
    if (!gOptReady)
        return;
    const bool on = box->isChecked();
    value = writeSwitch(box, "COMP_IDX", sw.key, on, QStringLiteral("0"), sw.field);
    // The warning is shown only when the file took the new value.
    if (value != on)
        return;
    const QString text = QString::fromUtf8(value ? sw.on : sw.off) + QStringLiteral("\r\n") + kRatingNote1
        + QStringLiteral("\r\n") + kRatingNote2 + QStringLiteral("\r\n\r\n") + kRatingNote3 + QStringLiteral("\r\n")
        + QString::fromUtf8(sw.last);
    showMessage(this, kAppCaption, text, MsgIcon::Warning);
}

void TfrOption::chkOptOddsClick()
{
    ratingSwitch(chkOptOdds, gOddAdd, kOdds);
}

void TfrOption::chkOptWgtClick()
{
    ratingSwitch(chkOptWgt, gTaiAdd, kWeight);
}

void TfrOption::chkOptConClick()
{
    ratingSwitch(chkOptCon, gBcdAdd, kGoing);
}

void TfrOption::chkOptFukuAltupdClick()
{
    if (!gOptReady)
        return;
    gFukuAllTmUpd = writeSwitch(chkOptFukuAltupd, "FUKU_BMP", "all_tm_upd", chkOptFukuAltupd->isChecked(), {},
                                &OptionForm::fukuAllTmUpd);
}

void TfrOption::chkOptNewVerClick()
{
    if (!gOptReady)
        return;
    gUpdChk = writeSwitch(chkOptNewVer, "WINDOW", "updchk", chkOptNewVer->isChecked(), {}, &OptionForm::updChk);
}

void TfrOption::chkFileDlgDspClick()
{
    if (!gOptReady)
        return;
    const bool newer = writeSwitch(chkFileDlgDsp, "APP_SET", "newdlg", chkFileDlgDsp->isChecked(), {},
                                   &OptionForm::newDlg);
    // With newdlg off, native file dialogs are switched off for the whole application from now on.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !newer);
}

void TfrOption::setChbLook(bool ticked)
{
    // A ticked switch greys the file name and disables the choice of a local track data file.
    btnRef->setEnabled(!ticked);
    setTextColor(stxtChFileName, ticked ? Qt::gray : Qt::black);
    lblErr->setEnabled(!ticked);
    lblMsg->setEnabled(!ticked);
}

void TfrOption::chkOptChbClick()
{
    if (!gOptReady)
        return;
    setChbLook(writeSwitch(chkOptChb, "BABA_DAT", "cmp_chi_idx", chkOptChb->isChecked(), {}, &OptionForm::chbTicked));
}

void TfrOption::rdb_kakoClick(int index)
{
    if (!gOptReady)
        return;
    // The index is written as a number, and gKakoClr keeps it as text.
    const bool saved = writeKey(QStringLiteral("DSP_SET"), QStringLiteral("kako_clr"), QString::number(index));
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        m_kakoIndex = held(f, &OptionForm::kakoClr, saved, index, m_kakoIndex);
        quietly([&] { rdb_kako[m_kakoIndex]->setChecked(true); });
    });
    gKakoClr = QString::number(m_kakoIndex);
    // Open race cards are repainted even after a failed write, using whichever index is now shown.
    Rfs_Opn_Shutuba();
}

void TfrOption::Rfs_Opn_Shutuba()
{
    if (!frTop)
        return;
    for (TMdiChild* child : frTop->MDIChildren()) {
        if (!isRaceCard(*child))
            continue;
        if (auto* grid = child->findChild<QWidget*>(QStringLiteral("stgUmaList"))) {
            grid->update();
            // For a scroll area the content is painted in its viewport, which needs its own
            // update.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(grid))
                area->viewport()->update();
        }
    }
}

void TfrOption::upd_RenClick()
{
    // The rate arrows change only the global and the label; the file gets the rate in
    // btnCloseClick.
    gRenRate = upd_Ren->Position();
    stxtRenRate->setText(rateText(gRenRate));
}

void TfrOption::upd_FukClick()
{
    gFukRate = upd_Fuk->Position();
    stxtFukRate->setText(rateText(gFukRate));
}

void TfrOption::upd_sposChanging(int steps)
{
    if (gOptReady)
        pressArrow(m_spos, upd_spos, steps, &OptionForm::stgPos, gStgPos, &TfrOption::showStgPos);
}

void TfrOption::pressArrow(const ArrowKey& arrow, const TUpDown* upDown, int steps, int OptionForm::*field,
                           int& global, void (TfrOption::*show)())
{
    // An empty result counts as a failed save; on success the pressed value is the fallback when
    // the file cannot be read.
    const std::optional<int> pressed = arrow.press(m_file, steps, upDown->Position());
    showSaved(pressed.has_value(), [&](const std::optional<OptionForm>& f) {
        global = held(f, field, pressed.has_value(), pressed.value_or(global), global);
        (this->*show)();
    });
}

void TfrOption::showStgPos()
{
    upd_spos->setPosition(gStgPos);
    stxtStgPos->setText(stgPosText(gStgPos));
}

void TfrOption::upd_ymk_numChanging(int steps)
{
    if (gOptReady)
        pressArrow(m_ymkNum, upd_ymk_num, steps, &OptionForm::markNum, gMarkNum, &TfrOption::showMarkCount);
}

void TfrOption::showMarkCount()
{
    upd_ymk_num->setPosition(gMarkNum);
    stxtYmkNum->setText(QString::number(gMarkNum));
    Dsp_MarkCount();
}

void TfrOption::Dsp_MarkCount()
{
    for (int n = 1; n <= 8; ++n) {
        // Unavailable marks are disabled, unselected and given the plain background.
        const bool on = markAvailable(n, gMarkNum);
        lblMrk[n]->setEnabled(on);
        rdbMrk[n]->setEnabled(on);
        stxtMrk[n]->setEnabled(on);
        if (!on) {
            clearRadio(rdbMrk[n]);
            setBackground(stxtMrk[n], palette().color(QPalette::Button));
        }
    }
}

void TfrOption::btnRefClick()
{
    // The path currently in the file is shown even if the user then cancels.
    const QString path =
        pathFromIni(IniFile(settingsFilePath()).readString(QStringLiteral("CH_DATA"), QStringLiteral("file")));
    stxtChFileName->setText(path);
    const QFileInfo info(path);
    FileChoice c;
    c.title = QStringLiteral("地方馬場データ");
    c.filter = QStringLiteral("csvファイル（*.csv） (*.csv)");
    // The dialog starts in the current file's folder with that file selected when the folder
    // exists, otherwise in gFileDir, or gExeDir when gFileDir is not a folder.
    if (!path.isEmpty() && QFileInfo(info.path()).isDir()) {
        c.directory = info.path();
        c.selectFile = info.fileName();
    } else {
        c.directory = QFileInfo(gFileDir).isDir() ? gFileDir : gExeDir;
    }
    const QString chosen = chooseFile(this, c);
    // Cancelling, or choosing a file that does not exist, writes nothing.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    const bool saved = writeKey(QStringLiteral("CH_DATA"), QStringLiteral("file"), pathToIni(chosen));
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        // When the file cannot be read, a successful save shows the chosen file as present, and a
        // failed one leaves the display as it was.
        if (f)
            showChFile(f->chFile, f->chFileMissing);
        else if (saved)
            showChFile(chosen, false);
    });
}

void TfrOption::showChFile(const QString& file, bool missing)
{
    stxtChFileName->setText(file);
    lblErr->setText(missing ? QStringLiteral("上記の地方馬場データがありません") : QString());
    lblMsg->setText(missing ? QStringLiteral("馬場データを使用する場合は、参照からデータを指定してください") : QString());
}

void TfrOption::btnTgtMrkRefClick()
{
    QString start = stxtTgtOutFld->text().trimmed();
    if (start.isEmpty())
        start = gExeDir + QStringLiteral("ptxt/");
    const QString chosen =
        Sel_Folder(this, QStringLiteral("馬印データの保存先"), start, QPoint(x() + 10, y() + 30));
    if (chosen.isEmpty())
        return;
    // The stored folder always ends in a slash.
    const QString folder = chosen.endsWith(u'/') ? chosen : chosen + u'/';
    const bool saved = writeKey(QStringLiteral("FILE_OUT"), QStringLiteral("mkfld"), pathToIni(folder));
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        gMkFld = held(f, &OptionForm::mkFld, saved, folder, gMkFld);
        stxtTgtOutFld->setText(gMkFld);
    });
}

void TfrOption::showMarks(const std::function<QString(int n)>& mark)
{
    MarkNews::setMarks(mark);
    // The fields show gYsMark for marks 1 to 8 once setMarks has run.
    for (int n = 1; n <= 8; ++n)
        stxtMrk[n]->setText(gYsMark[n]);
}

void TfrOption::btnUpdMrkClick()
{
    lblMrkMsg->clear();
    int N = 0;
    // Scans from 8 down and stops at the first checked radio; with none checked N stays 0.
    for (int n = 8; n >= 1 && !N; --n)
        if (rdbMrk[n]->isChecked())
            N = n;
    if (!N) {
        lblMrkMsg->setText(QStringLiteral("変更する印を指定してください。"));
        return;
    }
    const MarkStored r = storeMark(m_file, N, trimmedBlanks(edtSetMrk->text()));
    // What the file holds, whether it took the symbol or refused it.
    showSaved(r.saved, [&](const std::optional<OptionForm>& f) {
        // f->marks is indexed from 1 and r.marks from 0, hence n - 1. With neither available the
        // fields stay unchanged.
        if (f || !r.marks.isEmpty())
            showMarks([&](int n) { return f ? f->marks[n] : r.marks[n - 1]; });
    });
    lblMrkMsg->setText(r.message);
    if (!r.warning.isEmpty())
        showMessage(this, kAppCaption, r.warning, MsgIcon::Warning);
}

void TfrOption::btnDefMrkClick()
{
    lblMrkMsg->clear();
    if (showMessage(this, kAppTitle, QStringLiteral("予想印を初期状態に戻しますか？"), MsgIcon::Question,
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The eight in one save: a failure leaves all eight as they were.
    QList<IniKey> keys;
    for (int n = 1; n <= 8; ++n)
        keys.append({QStringLiteral("YS_MARK"), QStringLiteral("mrk") + QString::number(n), standardMark(n)});
    const bool saved = m_file.write(keys);
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        // Falls back from the file to the standard marks after a successful save, or to the
        // current gYsMark after a failed one.
        showMarks([&](int n) { return f ? f->marks[n] : saved ? standardMark(n) : gYsMark[n]; });
    });
}

void TfrOption::stxtMrkClick(int n)
{
    Sel_MrkRdb(n);
}

void TfrOption::Sel_MrkRdb(int n)
{
    rdbMrk[n]->setChecked(true);
}

void TfrOption::rdbMrkClick(int)
{
    Dsp_MrkSel();
}

void TfrOption::Dsp_MrkSel()
{
    // Only the checked mark gets the selection colour; the rest get the button colour.
    for (int n = 1; n <= 8; ++n)
        setBackground(stxtMrk[n], rdbMrk[n]->isChecked() ? vclColor(kMarkSelColor) : palette().color(QPalette::Button));
}

void TfrOption::PageControl1Change(int index)
{
    lbl_SelTab->setText(QString::number(index));
}

void TfrOption::FormKeyDown(int key)
{
    // Shortcuts act only once the window is shown and the second tab is current: S focuses the
    // first mark and P the odds switch.
    if (!gOptShown || lbl_SelTab->text() != u"1")
        return;
    if (key == Qt::Key_S)
        rdbMrk[1]->setFocus();
    else if (key == Qt::Key_P)
        chkOptOdds->setFocus();
}

bool TfrOption::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter in the mark editor runs the update and is consumed, so nothing else sees it.
    if (watched == edtSetMrk && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        btnUpdMrkClick();
        return true; // swallowed
    }
    // Each key once: a key no control takes travels on to the control's parent.
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys for other windows are never touched.
    if (!w || w->window() != this)
        return false;
    // Qt offers an unhandled key event to the parent of the widget that ignored it, so this filter
    // sees the same event again. When the event matches the last one and this widget is the last
    // target's parent, FormKeyDown does not run a second time.
    const bool travelling = e == m_lastKey && m_lastKeyTarget && m_lastKeyTarget->parentWidget() == w;
    m_lastKey = e;
    m_lastKeyTarget = w;
    if (!travelling)
        FormKeyDown(k->key());
    // Returns false so that the control still gets the key.
    return false;
}

void TfrOption::btnCloseClick()
{
    using Three = std::array<int, 3>; // ren_rate, fuk_rate, kako_mode
    const Three now = {upd_Ren->Position(), upd_Fuk->Position(), cboKakoMode->currentIndex() + 1};
    QList<CloseWrite> writes;
    // Only keys for which closeWrite returns a write are stored, all in one save.
    for (int i = 0; i < 3; ++i)
        if (const auto w = closeWrite(m_close[i], now[i]))
            writes.append(*w);
    const bool saved = storeCloseWrites(m_file, writes);
    showSaved(saved, [&](const std::optional<OptionForm>& f) {
        // When the file cannot be read, a successful save keeps the values on screen, and a failed
        // one goes back to those shown when the window was filled.
        const Three kept = saved ? now : Three{m_close[0].shown, m_close[1].shown, m_close[2].shown};
        // The window shows the rates clamped; the program uses them as its start-up reads them.
        const Three shown = f ? Three{f->renRate, f->fukRate, f->kakoMode + 1} : kept;
        const Three used = f ? Three{f->storedRenRate, f->storedFukRate, f->storedKakoMode + 1} : kept;
        gRenRate = used[0];
        gFukRate = used[1];
        gKakoMode = used[2];
        upd_Ren->setPosition(shown[0]);
        upd_Fuk->setPosition(shown[1]);
        stxtRenRate->setText(rateText(shown[0]));
        stxtFukRate->setText(rateText(shown[1]));
        cboKakoMode->setCurrentIndex(shown[2] - 1);
    });
    // The window closes even after a failed save, once the error has been shown.
    accept();
}

void TfrOption::reject()
{
    // Esc and the title-bar close run the same save as the close button.
    btnCloseClick();
}
