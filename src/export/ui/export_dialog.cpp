/*
 * Builds the export dialog the three formats share. On construction it takes the active race card
 * into the job, fills the race labels and proposes a file name. The output button runs the save
 * dialog (or saveDialogHook), refuses a file in use, stores the choice in the settings and then
 * runs the writer synchronously, which reports through setProgressMax and setProgressPos. For a
 * dialog with the open checkbox, a successful write may then be opened through fileOpener, whose
 * answer can come after the dialog is gone.
 */
#include "export/ui/export_dialog.h"

#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/fileopen.h"
#include "platform/ui/msgbox.h"
#include "store/marks.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

std::function<QString(const ExportDialog::SaveRequest&)> ExportDialog::saveDialogHook;
std::function<void(const QString&, std::function<void(bool)>)> ExportDialog::fileOpener = openInDesktop;

namespace {

// Progress repaints are handed to the event loop at most this often.
constexpr int kPumpIntervalMs = 30;

// Every control gets an object name and a fixed geometry; the dialog uses no layouts.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    return l;
}

QLabel* staticText(QWidget* parent, const char* name, const QString& text, QRect at)
{
    QLabel* l = label(parent, name, text, at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// A hidden zero-size label that only holds a race text, reachable through the public lbl_Rc*
// members.
QLabel* carrier(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = label(parent, name, text, QRect(0, 0, 0, 0));
    l->setVisible(false);
    return l;
}

} // namespace

ExportDialog::ExportDialog(QWidget* owner, const ExportFormat& format, ExportWriter writer)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_format(format),
      m_writer(std::move(writer))
{
    // Skips the class name's first character; e.g. a class name "TfrPdfWrite" would give the
    // object name "frPdfWrite".
    setObjectName(QString::fromLatin1(format.className + 1));
    setWindowTitle(QString::fromUtf8(format.caption));
    setFixedSize(403, 124);
    if (owner)
        move(owner->geometry().x() + 200, owner->geometry().y() + 200);

    m_job.card = activeRaceCard();
    // The fields are derived from the card taken on the line above, so these two steps must stay
    // in this order.
    m_job.fields = exportRaceFields(m_job.card);
    m_job.progress = this;
    // gKakoClr is copied at creation, so a change made while the dialog is open is not used by its
    // exports.
    m_job.kakoClr = gKakoClr;
    const ExportRaceFields& f = m_job.fields;
    m_saveFileName = exportProposedName(format, f);

    label(this, "Label1", QStringLiteral("日付"), QRect(8, 6, 70, 14));
    label(this, "Label2", QStringLiteral("場名"), QRect(84, 6, 40, 14));
    label(this, "Label3", QStringLiteral("レース"), QRect(130, 6, 40, 14));
    label(this, "Label4", QStringLiteral("レース名"), QRect(176, 6, 100, 14));
    stxtRDate = staticText(this, "stxtRDate", f.stxtRDate, QRect(8, 22, 70, 20));
    stxtCrs = staticText(this, "stxtCrs", f.stxtCrs, QRect(84, 22, 40, 20));
    stxtRnum = staticText(this, "stxtRnum", f.stxtRnum, QRect(130, 22, 40, 20));
    stxtRName = staticText(this, "stxtRName", f.stxtRName, QRect(176, 22, 219, 20));
    lbl_RcTime = carrier(this, "lbl_RcTime", f.lbl_RcTime);
    lbl_RcDist = carrier(this, "lbl_RcDist", f.lbl_RcDist);
    lbl_RcBiko = carrier(this, "lbl_RcBiko", f.lbl_RcBiko);
    label(this, "Label5", QStringLiteral("出力ファイル名"), QRect(8, 48, 120, 14));
    stxtFileName = staticText(this, "stxtFileName", QString(), QRect(8, 64, 387, 20));

    btnFnSet = new QPushButton(QStringLiteral("ファイル出力"), this);
    btnFnSet->setObjectName(QStringLiteral("btnFnSet"));
    btnFnSet->setGeometry(232, 92, 80, 25);
    btnFnSet->setDefault(true);
    connect(btnFnSet, &QPushButton::clicked, this, &ExportDialog::btnFnSetClick);
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(316, 92, 80, 25);
    connect(btnClose, &QPushButton::clicked, this, &ExportDialog::btnCloseClick);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // A 0..0 range shows Qt's busy indicator until the writer sets a maximum.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    // Only formats with htmOpen get the checkbox; the progress bar then shrinks to leave it room.
    if (format.htmOpen) {
        htmOpen = new QCheckBox(QStringLiteral("出力後にファイルを開く"), this);
        htmOpen->setObjectName(QStringLiteral("htmOpen"));
        htmOpen->setGeometry(8, 92, 150, 25);
        ProgressBar1->setGeometry(160, 96, 68, 16);
    } else {
        ProgressBar1->setGeometry(8, 96, 220, 16);
    }
}

void ExportDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (htmOpen)
        btnFnSet->setFocus();
}

QString ExportDialog::runSaveDialog(const QString& folder, const QString& fileName)
{
    const SaveRequest req{QString::fromLatin1(m_format.saveDialogName), QStringLiteral("出力ファイル名の設定"),
                          folder, fileName, QString::fromLatin1(m_format.defaultSuffix),
                          QString::fromUtf8(m_format.filter)};
    if (saveDialogHook)
        return saveDialogHook(req);
    QFileDialog dlg(this, req.title, req.folder, req.filter);
    dlg.setObjectName(req.objectName);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(req.defaultSuffix);
    if (!req.fileName.isEmpty())
        dlg.selectFile(req.fileName);
    // A cancel or an empty selection returns empty, which btnFnSetClick treats as no export.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

void ExportDialog::btnFnSetClick()
{
    const SaveStart start = exportSaveStart(m_format, m_saveFileName);
    // The name from exportSaveStart is kept even if the save dialog is then cancelled.
    m_saveFileName = start.fileName;
    QString name;
    bool written = false;
    const QString chosen = runSaveDialog(start.folder, m_saveFileName);
    if (!chosen.isEmpty()) {
        // The untrimmed choice is remembered for the next save dialog, while the trimmed name is
        // the one checked and written.
        m_saveFileName = chosen;
        name = chosen.trimmed();
        // A file in use clears name, so nothing is written and the settings keep their previous
        // name.
        if (Chk_File_InUse(name)) {
            showMessage(this, kAppCaption, exportInUseText(m_format, name), MsgIcon::Error);
            name.clear();
        } else {
            stxtFileName->setText(name);
        }
    }
    // The checkbox stays disabled from the save dialog until the opener has been started.
    if (htmOpen)
        htmOpen->setEnabled(false);
    if (!name.isEmpty()) {
        // Remembered before the file is written, so the settings name it even when writing fails.
        Wrt_Export_Keys(m_format, name);
        written = runWriter(name);
    }
    if (htmOpen) {
        // A failed export left the older file: opening that would show it as the new one. The
        // opener answers later, perhaps once this dialog is closed.
        if (written && htmOpen->isChecked())
            fileOpener(name, [self = QPointer<ExportDialog>(this), name](bool opened) {
                if (!opened)
                    showMessage(self, kAppCaption, exportOpenFailedText(name), MsgIcon::Warning);
            });
        htmOpen->setEnabled(true);
    }
}

bool ExportDialog::runWriter(const QString& name)
{
    QString error;
    // setProgressPos pumps events during the write, so without this a click could start a second
    // export; lockClose decides whether closing is blocked too.
    btnFnSet->setEnabled(false);
    if (m_format.lockClose)
        btnClose->setEnabled(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    m_sincePump.start();
    QStringList unwritten;
    // The writer appends the marks it could not write to this local list; the pointer is cleared
    // afterwards because the list ends with this call.
    m_job.unwrittenMarks = &unwritten;
    try {
        m_writer(m_job, name);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    m_job.unwrittenMarks = nullptr;
    // The bar is filled even after an error.
    ProgressBar1->setValue(ProgressBar1->maximum());
    btnFnSet->setEnabled(true);
    btnClose->setEnabled(true);
    // The unwritten-marks warning is shown only after a successful write, never together with the
    // error.
    if (error.isEmpty() && !unwritten.isEmpty())
        showMessage(this, kAppCaption, m_format.unwrittenMarksText(name, unwritten), MsgIcon::Warning);
    if (error.isEmpty())
        return true;
    showMessage(this, kAppCaption, name + QStringLiteral("\r\nファイルに書き込めませんでした。\r\n") + error,
                MsgIcon::Error);
    return false;
}

void ExportDialog::setProgressMax(int n)
{
    ProgressBar1->setMaximum(n);
}

void ExportDialog::setProgressPos(int n)
{
    ProgressBar1->setValue(n);
    // Pumping lets the bar repaint during the synchronous writer; the timer keeps it from pumping
    // at every position.
    if (m_sincePump.elapsed() >= kPumpIntervalMs) {
        eventpump::pump();
        m_sincePump.restart();
    }
}
