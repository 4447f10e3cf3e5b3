#pragma once
// The window a first start without data opens in the top window: how to get data, and the demo
// feed written from here with the generator's progress. It closes once the first setup is done.
#include "platform/ui/mdichild.h"

#include <memory>

class DemoFeedRun;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class DataGuideWindow : public TMdiChild {
    Q_OBJECT
public:
    // generator: the feed generator to run; empty when the program cannot run one, and the
    // window only tells the command. feedDir: the folder the JV-Link stand-in reads.
    DataGuideWindow(QWidget* owner, const QString& programDir, const QString& feedDir, const QString& generator);
    ~DataGuideWindow() override;

    void btnDemoClick();
    void btnCancelClick();

    // The run of the last click on btnDemo; null before.
    DemoFeedRun* demoRun() const { return m_run.get(); }

    QLabel* lblGuide;
    QPushButton* btnDemo;
    QPushButton* btnCancel;
    QProgressBar* pbDemo;
    QLabel* lblElapsed;
    QPlainTextEdit* memOutput;
    QLabel* lblResult;

private:
    void showProgress();
    void demoEnded();
    // The program folder and the data folder looked at again.
    void poll();
    // The guide, the button and a written demo's day as the program folder has them now.
    void showState();

    QString m_programDir;
    QString m_feedDir;
    QString m_generator;
    QString m_command; // the command the guide names
    std::unique_ptr<DemoFeedRun> m_run;
    QTimer* m_tick; // the time so far, while a run goes on
    QTimer* m_poll; // the program folder looked at again
};
