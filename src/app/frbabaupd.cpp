/*
 * Implements the two track-condition rebuild windows on a shared base. The base builds the cancel
 * and close buttons, the progress bar and a one-second timer. runPass wraps a pass: the
 * video-check timer is off and Timer1 is on while it runs, and a StoreError becomes an error box
 * and false. Each window's start button clears the global counters the pass advances, fixes the
 * bar's maximum and runs its pass with pump as the callback, so a click on cancel can set gBBStop.
 * Afterwards it reads gBBStop to tell a cancelled run from a finished one. While the pass runs,
 * Timer1Timer copies the global counters onto the bar once a second.
 */
#include "app/frbabaupd.h"

#include "app/babadata.h"
#include "app/frtop.h"
#include "app/globals.h"
#include "app/regist_state.h"
#include "platform/clock.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "store/babafile.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/race_status.h"
#include "store/text_helpers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void information(QWidget* w, const QString& text)
{
    showMessage(w, kAppCaption, text, MsgIcon::Information);
}

// Starts or stops the top window's tmRVchk. runPass turns it off for a pass and on again
// afterwards only when gVtrChk is set.
void videoTimer(bool on)
{
    if (on)
        frTop->tmRVchk->start();
    else
        frTop->tmRVchk->stop();
}

} // namespace

BabaPassDialog::BabaPassDialog(QWidget* owner, const char* name, const QString& caption) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setCloseOnlyTitleBar(this);
    setModal(true);
    btnCancel = named(new QPushButton(this), "btnCancel");
    // Cancel stays disabled until a start button's idle(false) enables it, so gBBStop cannot be
    // raised from here outside a pass.
    btnCancel->setEnabled(false);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    setBar(0, 0);
    Timer1 = named(new QTimer(this), "Timer1");
    // One tick a second: the bar follows the pass's global counters up to a second late.
    Timer1->setInterval(1000);
    connect(btnCancel, &QPushButton::clicked, this, &BabaPassDialog::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &BabaPassDialog::btnCloseClick);
    // Timer1Timer is virtual so that each window picks which global counter feeds the bar.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void BabaPassDialog::FormCreate()
{
    // The size constraint needs the layout the derived constructor builds, so each derived
    // constructor calls FormCreate as its last step.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Placed 100 pixels right of and below the owner's position; without an owner Qt's own
    // placement stands.
    if (QWidget* top = parentWidget())
        move(top->pos() + QPoint(100, 100));
}

void BabaPassDialog::btnCancelClick()
{
    // Only raises the flag. The pass stops at its own checks, and the start handler clears the
    // flag afterwards.
    gBBStop = true;
}

void BabaPassDialog::btnCloseClick()
{
    // While a pass runs, the close button, Escape and the title bar's close (all through reject)
    // do nothing.
    if (!m_running)
        accept();
}

void BabaPassDialog::setBar(int position, int maximum)
{
    // Negative maxima count as 0 and the position is clamped into 0..m_barMax. For example,
    // setBar(12, 10) shows 10 of 10, and setBar(-3, 0) shows 0 on a 0..1 range.
    m_barMax = std::max(0, maximum);
    // A progress bar without a range would show a busy animation.
    ProgressBar1->setRange(0, std::max(1, m_barMax));
    ProgressBar1->setValue(std::clamp(position, 0, m_barMax));
}

bool BabaPassDialog::runPass(const std::function<void()>& pass)
{
    // m_running keeps btnCloseClick from closing the window for as long as the pass runs.
    m_running = true;
    videoTimer(false);
    Timer1->start();
    bool ok = true;
    // A StoreError ends the pass with the top window's error box and a false result; the timer
    // steps below follow either way.
    try {
        pass();
    } catch (const StoreError& e) {
        frTop->storeErrorBox(e);
        ok = false;
    }
    Timer1->stop();
    // tmRVchk comes back only when the video check is on, so a pass never starts it when the check
    // is off.
    if (gVtrChk)
        videoTimer(true);
    m_running = false;
    return ok;
}

// The full rebuild.

TfrBabaUpd::TfrBabaUpd(QWidget* owner)
    : BabaPassDialog(owner, "frBabaUpd", QStringLiteral("馬場データの再作成"))
{
    btnStart = named(new QPushButton(QStringLiteral("馬場データ作成"), this), "btnStart");
    btnCancel->setText(QStringLiteral("作成を中止"));
    stxtMsg = named(new QLabel(this), "stxtMsg");
    stxtMsg->setFrameShape(QFrame::Panel);
    stxtMsg->setFrameShadow(QFrame::Sunken);
    stxtMsg->setWordWrap(true);
    stxtMsg->setFixedWidth(360);

    auto* v = new QVBoxLayout(this);
    v->addWidget(stxtMsg);
    v->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    v->addLayout(buttons);
    connect(btnStart, &QPushButton::clicked, this, &TfrBabaUpd::btnStartClick);

    stxtMsg->setText(QStringLiteral("「馬場データ作成」で登録済レースの馬場データを再作成します")
                     + QStringLiteral("　※対象は中央のレースです(今週開催の競馬は除く)"));
    FormCreate();
}

void TfrBabaUpd::btnStartClick()
{
    // Cleared before the pass so that the bar and Timer1Timer start from 0.
    gBBRaceCnt = 0;
    // idle(false) takes start and close away and gives cancel for the pass; idle(true) does the
    // opposite.
    const auto idle = [this](bool on) {
        btnStart->setEnabled(on);
        btnClose->setEnabled(on);
        btnCancel->setEnabled(!on);
    };
    idle(false);
    const bool ok = runPass([this] {
        // The maximum is fixed once before the pass; from then on gBBRaceCnt moves the position
        // against it.
        setBar(0, Count_Fin_Race(QString(), QString(), QString(), true));
        setWindowTitle(QStringLiteral("馬場データの再作成(馬場データ作成中)"));
        // pump lets the window handle its events during the pass, which is how a click on cancel
        // reaches btnCancelClick.
        Upd_BB_All([this] { pump(); });
    });
    idle(true);
    // A cancelled run ended without a store error and with gBBStop set. The flag is cleared so
    // that the next start does not stop at once, and no finish box is shown.
    if (ok && gBBStop) {
        gBBStop = false;
        setWindowTitle(QStringLiteral("馬場データの再作成(馬場データの作成を中止しました)"));
        return;
    }
    // After a store error the error box stands alone; the title goes back to its resting text
    // either way.
    if (ok)
        information(this, QStringLiteral("馬場データ再作成が終了しました"));
    setWindowTitle(QStringLiteral("馬場データの再作成"));
}

void TfrBabaUpd::Timer1Timer()
{
    // gBBRaceCnt against the maximum fixed at the start; setBar clamps a count beyond it.
    setBar(gBBRaceCnt, barMaximum());
}

// The rebuild of a period.

TfrBbUpdrg::TfrBbUpdrg(QWidget* owner)
    : BabaPassDialog(owner, "frBbUpdrg", QStringLiteral("期間内の馬場データ更新"))
{
    auto picker = [this](const char* name) {
        auto* d = named(new QDateEdit(this), name);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
        d->setDate(appclock::today());
        return d;
    };
    dtpFrmDate = picker("dtpFrmDate");
    dtpToDate = picker("dtpToDate");
    btnUpd = named(new QPushButton(QStringLiteral("指定期間の馬場を更新"), this), "btnUpd");
    btnUpd->setDefault(true);
    btnCancel->setText(QStringLiteral("更新中止"));
    stxtFileName = named(new QLabel(this), "stxtFileName");
    stxtFileName->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("馬場データを更新する期間を指定してください"), this));
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtpFrmDate);
    dates->addWidget(new QLabel(QStringLiteral("～"), this));
    dates->addWidget(dtpToDate);
    dates->addStretch();
    v->addLayout(dates);
    v->addWidget(ProgressBar1);
    v->addWidget(stxtFileName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnUpd);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    v->addLayout(buttons);
    connect(btnUpd, &QPushButton::clicked, this, &TfrBbUpdrg::btnUpdClick);
    FormCreate();
}

void TfrBbUpdrg::btnUpdClick()
{
    // A single day (from equal to to) passes; only a reversed order is refused.
    if (dtpToDate->date() < dtpFrmDate->date()) {
        information(this, QStringLiteral("開始と終了の順序を正しく設定してください"));
        return;
    }
    const QString from = Fmt_Date_Sep(dtpFrmDate->date(), QString());
    const QString to = Fmt_Date_Sep(dtpToDate->date(), QString());
    gBBRaceCnt = 0;
    // This window's bar counts files through gBBFileIdx. gBBRaceCnt counts the races the pass
    // found and picks the closing message.
    gBBFileIdx = 0;
    const auto idle = [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{dtpFrmDate, dtpToDate, btnUpd, btnClose})
            w->setEnabled(on);
        btnCancel->setEnabled(!on);
    };
    idle(false);
    const bool ok = runPass([&] {
        QStringList files;
        // The bar's maximum is the number of names Get_FileList gives for gDataDir's RA folder
        // with the pattern *.*.
        Get_FileList(gDataDir + QStringLiteral("RA/"), files, QStringLiteral("*.*"), true);
        setBar(0, int(files.size()));
        setWindowTitle(QStringLiteral("期間内の馬場データ更新(馬場データ作成中)"));
        Upd_BB_Range(from, to, [this] { pump(); });
    });
    idle(true);
    if (ok && gBBStop) {
        gBBStop = false;
        setWindowTitle(QStringLiteral("期間内の馬場データ更新(馬場データの更新を中止しました)"));
        return;
    }
    if (ok) {
        // Filled to the end on success, since the last timer tick may have shown an earlier index.
        setBar(barMaximum(), barMaximum());
        // A count of 0 or less means that nothing in the period was updated, and the box says that
        // there is no data for it.
        information(this, gBBRaceCnt <= 0 ? QStringLiteral("該当する期間のデータはありません")
                                          : QStringLiteral("馬場データ更新が終了しました"));
    }
    setWindowTitle(QStringLiteral("期間内の馬場データ更新"));
}

void TfrBbUpdrg::Timer1Timer()
{
    // gBBFileIdx moves the bar, and the label takes gBBFileName, the file the pass is on.
    setBar(gBBFileIdx, barMaximum());
    stxtFileName->setText(gBBFileName);
}
