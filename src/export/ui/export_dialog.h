#pragma once
// The export dialog design shared by the PDF, HTML and CSV dialogs: the race it exports, the
// file chosen through a save dialog, the writer's progress. It reads the race card only through
// the hand-over, once, when it is made.
#include "export/export_job.h"
#include "export/export_settings.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

using ExportWriter = std::function<void(const ExportJob& Dialog, const QString& FileName)>;

class ExportDialog : public QDialog, public ExportProgress {
    Q_OBJECT
public:
    // What the save dialog is asked; tests answer through saveDialogHook.
    struct SaveRequest {
        QString objectName;
        QString title;
        QString folder;
        QString fileName;
        QString defaultSuffix;
        QString filter;
    };
    // Answers instead of the save dialog while set: the chosen path, or empty for a cancel.
    static std::function<QString(const SaveRequest&)> saveDialogHook;
    // Opens a written HTML file and calls `ended` once it is known whether it opened
    // (openInDesktop). Tests replace it.
    static std::function<void(const QString& path, std::function<void(bool opened)> ended)> fileOpener;

    ExportDialog(QWidget* owner, const ExportFormat& format, ExportWriter writer);

    // Chooses the file, remembers it and writes it.
    void btnFnSetClick();
    void btnCloseClick() { close(); }

    const ExportRaceFields& raceFields() const { return m_job.fields; }

    QLabel* stxtRDate;
    QLabel* stxtCrs;
    QLabel* stxtRnum;
    QLabel* stxtRName;
    QLabel* lbl_RcTime;
    QLabel* lbl_RcDist;
    QLabel* lbl_RcBiko;
    QLabel* stxtFileName;
    QPushButton* btnFnSet;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;
    QCheckBox* htmOpen = nullptr; // HTML dialog only

    void setProgressMax(int n) override;
    void setProgressPos(int n) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString runSaveDialog(const QString& folder, const QString& fileName);
    // Whether the file was written.
    bool runWriter(const QString& name);

    const ExportFormat& m_format;
    ExportWriter m_writer;
    ExportJob m_job;
    QString m_saveFileName; // the save dialog's file name, kept between exports; the race's at first
    QElapsedTimer m_sincePump;
};
