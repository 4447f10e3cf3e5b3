#pragma once
// The local JV-Link stand-in's settings dialog: feed folder, reported version, download delay.
#include "platform/jvlink_local.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

class JVLinkSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // programDir: the program folder, against which a relative feed folder is resolved.
    explicit JVLinkSettingsDialog(const LocalJVLinkSettings& settings, const QString& programDir = {},
                                  QWidget* parent = nullptr);
    LocalJVLinkSettings settings() const;

public slots:
    // Refuses a feed folder that does not exist, with a box saying so.
    void accept() override;

private:
    void browseFeed();

    LocalJVLinkSettings m_original;
    QString m_programDir;
    QLineEdit* m_feed;
    QLineEdit* m_version;
    QSpinBox* m_delay;
};

// Shows the dialog modally; on OK the settings take the entered values and the result is true.
bool editLocalJVLinkSettings(LocalJVLinkSettings& settings, const QString& programDir);

// Makes LocalJVLink::JVSetUIProperties show this dialog.
void installLocalJVLinkSettingsDialog();
