#pragma once
// The two windows that rebuild the track-condition data: TfrBabaUpd over every stored race,
// TfrBbUpdrg over the races of a period. Both are modal dialogs opened from the top window's menu;
// the passes themselves are app/babadata.h.
#include "platform/eventpump.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What the two windows share: a fixed dialog beside the top window whose title bar only closes and
// moves it, closed as by its close button and never while a pass runs; a progress bar that Timer1
// feeds once a second; the video check timer off while a pass runs.
class BabaPassDialog : public QDialog {
    Q_OBJECT
public:
    void btnCancelClick();
    void btnCloseClick();
    virtual void Timer1Timer() = 0;

    // Escape, the title bar's close and the window manager's close key do what btnClose does.
    void reject() override { btnCloseClick(); }

    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    BabaPassDialog(QWidget* owner, const char* name, const QString& caption);
    // Places the window and fixes its size once its controls are laid out.
    void FormCreate();
    // Runs a pass between the locks (tmRVchk off, Timer1 on; afterwards Timer1 off, tmRVchk on
    // again when gVtrChk). A store file that cannot be read or written ends the pass with an error
    // box; false then.
    bool runPass(const std::function<void()>& pass);
    void pump() { m_pump.pump(); }
    void setBar(int position, int maximum);
    int barMaximum() const { return m_barMax; }

    bool m_running = false;

private:
    eventpump::Throttled m_pump;
    int m_barMax = 0;
};

class TfrBabaUpd : public BabaPassDialog {
    Q_OBJECT
public:
    explicit TfrBabaUpd(QWidget* owner);

    void btnStartClick();
    void Timer1Timer() override;

    QPushButton* btnStart = nullptr;
    QLabel* stxtMsg = nullptr;
};

class TfrBbUpdrg : public BabaPassDialog {
    Q_OBJECT
public:
    explicit TfrBbUpdrg(QWidget* owner);

    void btnUpdClick();
    void Timer1Timer() override;

    QDateEdit* dtpFrmDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QPushButton* btnUpd = nullptr;
    QLabel* stxtFileName = nullptr;
};
