#include "app/data_guide_window.h"

#include "app/data_guide.h"
#include "app/globals.h"
#include "app/regist_form.h"
#include "platform/ui/fonts.h"
#include "store/globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

DataGuideWindow::DataGuideWindow(QWidget* owner, const QString& programDir, const QString& feedDir,
                                 const QString& generator)
    : TMdiChild(owner, QStringLiteral("frDataGuide")), m_programDir(programDir), m_feedDir(feedDir),
      m_generator(generator), m_command(demoCommand(generator, programDir))
{
    setWindowTitle(QStringLiteral("データの準備"));
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);

    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    lblGuide = new QLabel(body);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    lblGuide->setWordWrap(true);
    lblGuide->setTextInteractionFlags(Qt::TextSelectableByMouse); // the command is copied from here
    v->addWidget(lblGuide);

    auto* buttons = new QHBoxLayout;
    btnDemo = new QPushButton(QStringLiteral("デモデータを作成"), body);
    btnDemo->setObjectName(QStringLiteral("btnDemo"));
    btnCancel = new QPushButton(QStringLiteral("中止"), body);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setEnabled(false);
    pbDemo = new QProgressBar(body);
    pbDemo->setObjectName(QStringLiteral("pbDemo"));
    pbDemo->setTextVisible(false);
    pbDemo->setRange(0, 1);
    pbDemo->setValue(0);
    lblElapsed = new QLabel(body);
    lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
    buttons->addWidget(btnDemo);
    buttons->addWidget(btnCancel);
    buttons->addWidget(pbDemo, 1);
    buttons->addWidget(lblElapsed);
    v->addLayout(buttons);

    memOutput = new QPlainTextEdit(body);
    memOutput->setObjectName(QStringLiteral("memOutput"));
    memOutput->setReadOnly(true);
    memOutput->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // a long path too
    v->addWidget(memOutput, 1);
    lblResult = new QLabel(body);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lblResult);

    connect(btnDemo, &QPushButton::clicked, this, &DataGuideWindow::btnDemoClick);
    connect(btnCancel, &QPushButton::clicked, this, &DataGuideWindow::btnCancelClick);
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &DataGuideWindow::showProgress);
    // What another copy of the program or a terminal does to the demo shows here too.
    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("tmPoll"));
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &DataGuideWindow::poll);
    m_poll->start();
    showState();

    setWidget(body);
    resize(560, 400);
    move(10, 10);
}

// The run goes first: the generator is killed before the controls it reports to are gone.
DataGuideWindow::~DataGuideWindow() = default;

void DataGuideWindow::btnDemoClick()
{
    showState(); // another writer may have begun since the last look
    if (!btnDemo->isEnabled())
        return;
    m_run = std::make_unique<DemoFeedRun>(m_generator, m_programDir, m_feedDir);
    connect(m_run.get(), &DemoFeedRun::printed, this, [this](const QString& text) {
        memOutput->moveCursor(QTextCursor::End);
        memOutput->insertPlainText(text);
        memOutput->verticalScrollBar()->setValue(memOutput->verticalScrollBar()->maximum());
        showState(); // the guide goes with what the run just told (a stopped demo's part removed)
    });
    connect(m_run.get(), &DemoFeedRun::progressed, this, &DataGuideWindow::showProgress);
    connect(m_run.get(), &DemoFeedRun::ended, this, &DataGuideWindow::demoEnded);
    memOutput->clear();
    lblResult->clear();
    btnDemo->setEnabled(false);
    btnCancel->setEnabled(true);
    m_run->start();
    showProgress();
    m_tick->start();
}

void DataGuideWindow::btnCancelClick()
{
    if (m_run)
        m_run->cancel();
}

void DataGuideWindow::showProgress()
{
    const std::optional<DemoProgress>& p = m_run->progress();
    // Busy until the generator's first line of progress.
    pbDemo->setRange(0, p ? p->total : 0);
    pbDemo->setValue(p ? p->done : 0);
    lblElapsed->setText(demoElapsedText(m_run->elapsedMs()));
}

void DataGuideWindow::demoEnded()
{
    m_tick->stop();
    showProgress();
    btnCancel->setEnabled(false);
    const bool written = m_run->state() == DemoFeedRun::State::Written;
    pbDemo->setRange(0, 1);
    pbDemo->setValue(written ? 1 : 0);
    lblResult->setText(m_run->endText());
    showState();
}

void DataGuideWindow::poll()
{
    // Once set up, from this window's demo or any other feed, nothing is left to ask of the user;
    // a run of this window's goes on in view.
    if (!(m_run && m_run->state() == DemoFeedRun::State::Running) && setupDone(gDataDir)) {
        m_poll->stop();
        close();
        return;
    }
    showState();
}

void DataGuideWindow::showState()
{
    const DemoFeedFiles files(m_programDir);
    // While its own run goes on, the window shows that run, and the guide what is left of a
    // stopped demo as the run leaves it. What the data folder is, against the settings, is told
    // first: the setup goes there.
    const bool running = m_run && m_run->state() == DemoFeedRun::State::Running;
    const DemoOffer offer = running ? DemoOffer::Button : demoOffer(!m_generator.isEmpty(), files);
    lblGuide->setText(guideText(gDataDir, m_command, offer, files));
    if (running)
        return;
    // Without a generator to run, while another writes the demo, once it is written, or in a run
    // that sets nothing up (its data folder missing), there is nothing to press; a run of this
    // window's stays in view.
    const bool offered = !storeAbsent();
    for (QWidget* w : {static_cast<QWidget*>(btnDemo), static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(pbDemo),
                       static_cast<QWidget*>(lblElapsed), static_cast<QWidget*>(memOutput)})
        w->setVisible((offered && offer == DemoOffer::Button) || m_run);
    btnDemo->setEnabled(offered && offer == DemoOffer::Button);
    if (offered && offer == DemoOffer::Written)
        lblResult->setText(demoWrittenText(files, m_feedDir));
}
