/*
 * Shows the running program's version and file time beside the newest version from the version
 * list, and downloads that version's archive to the desktop. The constructor lays out the widgets
 * and calls FormCreate, which fetches the list and hands it to Dsp_NewVerInfo. That method enables
 * the download button only when the list names an archive and a newer version. The hidden
 * stxtFname label carries the archive name from there to btnDownloadClick. The download runs
 * inside the click handler, feeding the progress bar from a callback that also pumps events, and
 * m_downloading makes reject and closeEvent refuse to close the window meanwhile.
 */
#include "app/frnvdwn.h"

#include "app/globals.h"
#include "app/version_check.h"
#include "platform/eventpump.h"
#include "platform/shellfolder.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

namespace {
// The progress events hand pending events to the event loop at most this often.
constexpr qint64 kDownloadPumpIntervalMs = 25;

// Each value label is parented to the dialog, sunken, and at least 140 pixels wide even while
// empty.
QLabel* sunkenLabel(QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(140);
    return l;
}
} // namespace

TfrNvDwn::TfrNvDwn(QWidget* owner)
    : QDialog(owner), stxtNowVer(sunkenLabel(this, "stxtNowVer")), stxtNowUpd(sunkenLabel(this, "stxtNowUpd")),
      stxtNewVer(sunkenLabel(this, "stxtNewVer")), stxtNewUpd(sunkenLabel(this, "stxtNewUpd")),
      stxtSize(sunkenLabel(this, "stxtSize")),
      stxtFname(named(new QLabel(this), "stxtFname")), stxtMsg(named(new QLabel(this), "stxtMsg")),
      ProgressBar1(named(new QProgressBar(this), "ProgressBar1")),
      btnDownload(named(new QPushButton(QStringLiteral("最新版をダウンロード(デスクトップに保存)"), this), "btnDownload")),
      btnClose(named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose"))
{
    setObjectName(QStringLiteral("frNvDwn"));
    setWindowTitle(QStringLiteral("Quorvelの最新版をダウンロード"));
    setCloseOnlyTitleBar(this);
    stxtFname->hide();
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    btnDownload->setDefault(true);
    // Stays disabled when the fetch fails, when the list is damaged, when no archive is named, or
    // when no newer version is listed.
    btnDownload->setEnabled(false);

    auto* grid = new QGridLayout(this);
    auto row = [&](int r, const QString& label, QLabel* value) {
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(value, r, 1);
    };
    row(0, QStringLiteral("Quorvel の現在バージョン："), stxtNowVer);
    row(1, QStringLiteral("更新日時："), stxtNowUpd);
    row(2, QStringLiteral("Quorvel の最新バージョン："), stxtNewVer);
    row(3, QStringLiteral("更新日時："), stxtNewUpd);
    row(4, QStringLiteral("ダウンロードするファイルのサイズ(MB)："), stxtSize);
    grid->addWidget(stxtMsg, 5, 0, 1, 2);
    grid->addWidget(ProgressBar1, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDownload);
    buttons->addWidget(btnClose);
    grid->addLayout(buttons, 7, 0, 1, 2);
    connect(btnDownload, &QPushButton::clicked, this, &TfrNvDwn::btnDownloadClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrNvDwn::btnCloseClick);
    // The version list is fetched before the constructor returns.
    FormCreate();
}

void TfrNvDwn::FormCreate()
{
    // Placed 100 and 80 pixels right of and below the owner's top-left corner.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().x() + 100, owner->geometry().y() + 80);
    stxtNowVer->setText(kAppVersion);
    // The current update time is the modification time of the running executable.
    stxtNowUpd->setText(QFileInfo(QCoreApplication::applicationFilePath())
                            .lastModified()
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    VersionRow row;
    // Both failure paths show a message and leave the new-version labels empty and the download
    // button disabled.
    if (!fetchVersionList(row)) {
        stxtMsg->setText(QStringLiteral("接続エラーです。サポートサイトを閲覧することができるか、ご確認ください。"));
        return;
    }
    if (row.damaged) {
        stxtMsg->setText(QStringLiteral("最新版の情報が壊れているため、確認できません。しばらくしてから、もう一度お試しください。"));
        return;
    }
    Dsp_NewVerInfo(row);
}

void TfrNvDwn::Dsp_NewVerInfo(const VersionRow& row)
{
    stxtNewVer->setText(row.version);
    stxtFname->setText(row.archive);
    stxtNewUpd->setText(row.date);
    stxtSize->setText(row.size);
    // With no archive name the labels are filled, but no status message appears and the download
    // button stays disabled.
    if (row.archive.isEmpty())
        return;
    if (isNewerVersion(row.version)) {
        stxtMsg->setText(QStringLiteral("Quorvelの最新版が公開されています。"));
        btnDownload->setEnabled(true);
    } else {
        stxtMsg->setText(QStringLiteral("現在ご利用のQuorvelは最新版です。"));
    }
}

void TfrNvDwn::btnDownloadClick()
{
    btnDownload->setEnabled(false);
    btnClose->setEnabled(false);
    QString folder = Get_SpecialFolder(kDesktopFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // An empty name skips the download, and the outcome stays Failed.
    const QString name = plainArchiveName(stxtFname->text());
    const QString target = folder + name;

    DownloadOutcome outcome = DownloadOutcome::Failed;
    if (!name.isEmpty()) {
        // The callback hands events to the loop, so the dialog can be destroyed during the
        // download. self turns null then, and both the callback and the code after the download
        // return without touching members.
        QPointer<TfrNvDwn> self(this);
        m_downloading = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ProgressBar1->setValue(0);
        QElapsedTimer sincePump;
        sincePump.start();
        outcome = downloadArchive(webHostFile(name), target, [&](qint64 total, qint64 done) {
            if (!self)
                return;
            // Example: total = 5,000,000,000 gives unit = 2 + 1 = 3, a maximum of 1,666,666,666,
            // and done = 3,000,000,000 shows as 1,000,000,000. Any total up to INT_MAX gives unit
            // 1.
            const qint64 unit = total / INT_MAX + 1; // the bar counts in int
            ProgressBar1->setMaximum(int(std::max<qint64>(total / unit, 1)));
            // Taking the minimum keeps the value at or below the maximum even if done exceeds
            // total. A total of 0 gives maximum 1 and value 0 for any done that is not negative.
            ProgressBar1->setValue(int(std::min(done / unit, total / unit)));
            if (sincePump.elapsed() >= kDownloadPumpIntervalMs) {
                sincePump.restart();
                eventpump::pump();
            }
        });
        // The cursor is restored before the self check, so it is restored even when the dialog is
        // gone.
        QApplication::restoreOverrideCursor();
        if (!self)
            return;
        m_downloading = false;
    }

    // Both buttons come back on every outcome.
    btnDownload->setEnabled(true);
    btnClose->setEnabled(true);
    switch (outcome) {
    // Only success closes the window. InUse and Failed leave it open for another try.
    case DownloadOutcome::Success:
        showMessage(this, kAppCaption,
                    QStringLiteral("ダウンロードが終了しました。\r\n最新版の更新は、Quorvelを終了させてから、\r\n"
                                   "ダウンロードした自己解凍ファイル[")
                        + name + QStringLiteral("]を\r\n実行してください。"),
                    MsgIcon::Information);
        accept();
        break;
    case DownloadOutcome::InUse:
        showMessage(this, kAppCaption,
                    target + QStringLiteral("\r\nこのファイルは別のアプリケーションで開かれているため、\r\n"
                                            "ダウンロードを中止しました。"),
                    MsgIcon::Error);
        break;
    case DownloadOutcome::Failed:
        showMessage(this, kAppCaption, QStringLiteral("ダウンロードに失敗しました。"), MsgIcon::Error);
        break;
    }
}

void TfrNvDwn::btnCloseClick()
{
    // done() goes around the overridden reject. The close button is disabled during a download
    // anyway.
    done(QDialog::Rejected);
}

void TfrNvDwn::reject()
{
    // Esc and a reject while downloading are dropped.
    if (!m_downloading)
        QDialog::reject();
}

void TfrNvDwn::closeEvent(QCloseEvent* e)
{
    // Refused only while a download runs.
    if (m_downloading)
        e->ignore();
    else
        QDialog::closeEvent(e);
}
