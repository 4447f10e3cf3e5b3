#pragma once
// The local JV-Link stand-in's settings dialog: feed folder, reported version, download delay.
#include "platform/jvlink_local.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

class JVLinkSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit JVLinkSettingsDialog(const LocalJVLinkSettings& settings, QWidget* parent = nullptr);
    LocalJVLinkSettings settings() const;

private:
    void browseFeed();

    LocalJVLinkSettings m_original;
    QLineEdit* m_feed;
    QLineEdit* m_version;
    QSpinBox* m_delay;
};

// Shows the dialog modally; on OK the settings take the entered values and the result is true.
bool editLocalJVLinkSettings(LocalJVLinkSettings& settings);

// Makes LocalJVLink::JVSetUIProperties show this dialog.
void installLocalJVLinkSettingsDialog();
