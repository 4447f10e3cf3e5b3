#include "app/data_guide_window.h"

#include "app/data_guide.h"
#include "platform/ui/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

DataGuideWindow::DataGuideWindow(QWidget* owner, const QString& programDir, const QString& feedDir,
                                 const QString& generator)
    : TMdiChild(owner, QStringLiteral("frDataGuide")), m_programDir(programDir), m_feedDir(feedDir),
      m_generator(generator)
{
    setWindowTitle(QStringLiteral("データの準備"));
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);

    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    lblGuide = new QLabel(dataGuideText(demoCommand(generator, programDir), !generator.isEmpty()), body);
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
    buttons->addWidget(btnDemo);
    buttons->addWidget(btnCancel);
    buttons->addWidget(pbDemo, 1);
    v->addLayout(buttons);

    memOutput = new QPlainTextEdit(body);
    memOutput->setObjectName(QStringLiteral("memOutput"));
    memOutput->setReadOnly(true);
    memOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(memOutput, 1);
    lblResult = new QLabel(body);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lblResult);

    // Without a generator to run there is only the command to tell.
    for (QWidget* w : {static_cast<QWidget*>(btnDemo), static_cast<QWidget*>(btnCancel),
                       static_cast<QWidget*>(pbDemo), static_cast<QWidget*>(memOutput)})
        w->setVisible(!generator.isEmpty());
    connect(btnDemo, &QPushButton::clicked, this, &DataGuideWindow::btnDemoClick);
    connect(btnCancel, &QPushButton::clicked, this, &DataGuideWindow::btnCancelClick);

    setWidget(body);
    resize(560, 400);
    move(10, 10);
}

// The run goes first: the generator is killed before the controls it reports to are gone.
DataGuideWindow::~DataGuideWindow() = default;

void DataGuideWindow::btnDemoClick()
{
    if (m_generator.isEmpty() || (m_run && m_run->state() == DemoFeedRun::State::Running))
        return;
    m_run = std::make_unique<DemoFeedRun>(m_generator, m_programDir, m_feedDir);
    connect(m_run.get(), &DemoFeedRun::printed, this, [this](const QString& text) {
        memOutput->moveCursor(QTextCursor::End);
        memOutput->insertPlainText(text);
        memOutput->verticalScrollBar()->setValue(memOutput->verticalScrollBar()->maximum());
    });
    connect(m_run.get(), &DemoFeedRun::ended, this, &DataGuideWindow::demoEnded);
    memOutput->clear();
    lblResult->clear();
    btnDemo->setEnabled(false);
    btnCancel->setEnabled(true);
    pbDemo->setRange(0, 0); // busy: the generator tells no share of its work
    m_run->start();
}

void DataGuideWindow::btnCancelClick()
{
    if (m_run)
        m_run->cancel();
}

void DataGuideWindow::demoEnded()
{
    btnCancel->setEnabled(false);
    pbDemo->setRange(0, 1);
    pbDemo->setValue(m_run->state() == DemoFeedRun::State::Written ? 1 : 0);
    // A written feed is there to stay; after a failure or a cancel the user may try again.
    btnDemo->setEnabled(m_run->state() != DemoFeedRun::State::Written);
    lblResult->setText(m_run->endText());
}
