#pragma once
// The newest-version download window: the program's and the newest version, and the download of
// the newest version's archive onto the desktop.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
struct VersionRow;

class TfrNvDwn : public QDialog {
    Q_OBJECT
public:
    // Creates the window for its owner (the top window) and fetches the version list.
    explicit TfrNvDwn(QWidget* owner);

    void btnDownloadClick();
    void btnCloseClick();

    QLabel* stxtNowVer;
    QLabel* stxtNowUpd;
    QLabel* stxtNewVer;
    QLabel* stxtNewUpd;
    QLabel* stxtSize;
    QLabel* stxtFname; // hidden: the archive's file name
    QLabel* stxtMsg;
    QProgressBar* ProgressBar1;
    QPushButton* btnDownload;
    QPushButton* btnClose;

public slots:
    // Esc and the window manager's close do nothing while a download runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void Dsp_NewVerInfo(const VersionRow& row);

    bool m_downloading = false;
};
