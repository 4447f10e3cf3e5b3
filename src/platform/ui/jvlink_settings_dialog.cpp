/*
 * A modal dialog edits a copy of the local JV-Link settings: the feed folder (typed or picked), a
 * four-digit version and a delay in milliseconds. settings() writes the fields over the original
 * values. accept() first checks that the feed folder exists. editLocalJVLinkSettings() runs the
 * dialog and writes the result back only on OK. installLocalJVLinkSettingsDialog() registers that
 * function with LocalJVLink.
 */
#include "platform/ui/jvlink_settings_dialog.h"

#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

JVLinkSettingsDialog::JVLinkSettingsDialog(const LocalJVLinkSettings& s, const QString& programDir, QWidget* parent)
    : QDialog(parent), m_original(s), m_programDir(programDir), m_feed(new QLineEdit(s.feed)), m_version(new QLineEdit(s.version)), m_delay(new QSpinBox)
{
    setObjectName(QStringLiteral("frJVLinkSettings"));
    setWindowTitle(QStringLiteral("JV-Link 設定"));

    m_feed->setObjectName(QStringLiteral("edtFeed"));
    auto* browse = new QPushButton(QStringLiteral("参照..."));
    browse->setObjectName(QStringLiteral("btnFeed"));
    connect(browse, &QPushButton::clicked, this, &JVLinkSettingsDialog::browseFeed);
    auto* feedRow = new QHBoxLayout;
    feedRow->addWidget(m_feed);
    feedRow->addWidget(browse);

    m_version->setObjectName(QStringLiteral("edtVersion"));
    // The validator accepts at most four digits, and hasAcceptableInput() in settings() is true
    // only for exactly four. For example, "201" keeps the earlier version.
    m_version->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{4}")), m_version));

    m_delay->setObjectName(QStringLiteral("spnDelay"));
    // setValue() clamps the stored delay into 0 to 60000.
    m_delay->setRange(0, 60000);
    m_delay->setSuffix(QStringLiteral(" ms"));
    m_delay->setValue(s.delayMs);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("データフォルダ"), feedRow);
    form->addRow(QStringLiteral("バージョン"), m_version);
    form->addRow(QStringLiteral("1ファイルのダウンロード時間"), m_delay);
    form->addRow(buttons);
}

// Fields left empty or not four digits keep their earlier values.
LocalJVLinkSettings JVLinkSettingsDialog::settings() const
{
    LocalJVLinkSettings s = m_original;
    // The text is trimmed, so a field holding only spaces keeps the earlier folder.
    if (!m_feed->text().trimmed().isEmpty())
        s.feed = m_feed->text().trimmed();
    if (m_version->hasAcceptableInput())
        s.version = m_version->text();
    // The delay always comes from the spin box, which cannot be empty.
    s.delayMs = m_delay->value();
    return s;
}

void JVLinkSettingsDialog::accept()
{
    // settings() is used here, so an empty field checks the earlier folder.
    // LocalJVLink::feedFolder() resolves that folder against the program folder.
    const QFileInfo feed(LocalJVLink::feedFolder(m_programDir, settings().feed));
    if (!feed.isDir()) {
        showMessage(this, windowTitle(),
                    QStringLiteral("データフォルダがありません。\r\n") + QDir::toNativeSeparators(feed.filePath())
                        + QStringLiteral("\r\n存在するフォルダを指定してください。"),
                    MsgIcon::Error);
        // Returning without QDialog::accept() leaves the dialog open, so the folder can be
        // corrected.
        return;
    }
    QDialog::accept();
}

void JVLinkSettingsDialog::browseFeed()
{
    // The picker starts at whatever the field holds.
    const QString dir = QFileDialog::getExistingDirectory(this, windowTitle(), m_feed->text());
    // A cancelled picker returns an empty string, which leaves the field as it was.
    if (!dir.isEmpty())
        m_feed->setText(dir);
}

bool editLocalJVLinkSettings(LocalJVLinkSettings& settings, const QString& programDir)
{
    JVLinkSettingsDialog dialog(settings, programDir, QApplication::activeWindow());
    // When the dialog is cancelled or closed, the caller's settings stay untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}

void installLocalJVLinkSettingsDialog() { LocalJVLink::setSettingsEditor(&editLocalJVLinkSettings); }
