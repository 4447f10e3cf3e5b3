#pragma once
// The version window: the program's title and version, the edition of the standard-time tables
// and JV-Link's version.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrVerInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrVerInfo(QWidget* owner);

    void btnOKClick();

    QLabel* Image1;
    QLabel* stxtAppTitle;
    QLabel* stxtAppVer;
    QLabel* stxtStdVer;
    QLabel* stxtJVver;
    QPushButton* btnOK;

public slots:
    // Escape, the title bar's close and the window manager's close key do what btnOK does.
    void reject() override;

private:
    void FormCreate();
};
