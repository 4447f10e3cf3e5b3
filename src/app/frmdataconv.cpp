/*
 * Builds the modal conversion dialog and acts as the view that m_conv drives. The constructor lays
 * out two labels, a read-only log, two progress bars and three buttons, then FormCreate centres
 * the window and enables the start button. btnExecClick runs m_conv.run() to its end inside the
 * click handler, showing the cancel button in place of the start button meanwhile. During the run
 * the conversion calls back into addLog, setBar, barPosition, barMaximum, pump and message. The
 * window closes only after btnCloseClick sets m_closing, because closeEvent ignores every other
 * close request.
 */
#include "app/frmdataconv.h"

#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/vclcolor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kLabel1 = QStringLiteral("既存の登録データを新形式のデータに変換します。");
const QString kLabel2 = QStringLiteral("データ変換ボタンを押して、変換処理を行ってください。");

// Range 0..1 at value 0 gives an empty bar that still has a determinate range until setBar sets
// the real one.
QProgressBar* convProgressBar(const char* name)
{
    auto* p = named(new QProgressBar, name);
    p->setTextVisible(false);
    p->setRange(0, 1);
    p->setValue(0);
    return p;
}

} // namespace

// m_conv gets *this as its view before any widget exists, so a view call made before the widgets
// below are created would reach null pointers.
TfrmDataConv::TfrmDataConv(TJVLink& jv, QWidget* parent) : QDialog(parent), m_conv(jv, *this)
{
    setObjectName(QStringLiteral("frmDataConv"));
    setWindowTitle(QStringLiteral("Quorvel_新形式データ変換"));
    // A fixed dialog without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);

    Label1 = named(new QLabel(kLabel1), "Label1");
    Label2 = named(new QLabel(kLabel2), "Label2");
    mem_Msg = named(new QPlainTextEdit, "mem_Msg");
    mem_Msg->setReadOnly(true);
    mem_Msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mem_Msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    pgb_DataDone = convProgressBar("pgb_DataDone");
    pgb_FileExc = convProgressBar("pgb_FileExc");
    btnExec = named(new QPushButton(QStringLiteral("変換実行")), "btnExec");
    // Stays disabled until FormCreate has placed the window.
    btnExec->setEnabled(false);
    btnCancel = named(new QPushButton(QStringLiteral("処理中止")), "btnCancel");
    btnCancel->hide();
    btnClose = named(new QPushButton(QStringLiteral("閉じる")), "btnClose");

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(mem_Msg, 1);
    v->addWidget(pgb_DataDone);
    v->addWidget(pgb_FileExc);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The cancel button takes the place of the start button while a run goes on.
    buttons->addWidget(btnExec);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnClose);
    v->addLayout(buttons);
    // FormCreate runs after this, so width() and height() already read 480 and 400 when it centres
    // the window.
    setFixedSize(480, 400);

    connect(btnExec, &QPushButton::clicked, this, &TfrmDataConv::btnExecClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDataConv::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmDataConv::btnCloseClick);
    FormCreate();
}

void TfrmDataConv::FormCreate()
{
    // Example: a 1920x1080 primary screen at the origin gives x = (1920-480)/2 = 720 and y =
    // (1080-400)/2 = 340. Without a primary screen the window keeps the position Qt gives it, and
    // the button is still enabled.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    btnExec->setEnabled(true);
}

void TfrmDataConv::setLabels(const QString& first, const QString& second, const QColor& color)
{
    for (auto [label, text] : {std::pair{Label1, first}, std::pair{Label2, second}}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
        label->setText(text);
    }
}

void TfrmDataConv::btnExecClick()
{
    // Restores the starting texts and colour, so a run after a failed or cancelled one begins from
    // the same labels.
    setLabels(kLabel1, kLabel2, vclColor(0x000000));
    // The close button is disabled and the cancel button shown only while run() holds this
    // handler.
    btnClose->setEnabled(false);
    btnExec->hide();
    btnCancel->show();

    // On success the start button stays disabled, so the conversion cannot be run twice. A failed
    // or cancelled run leaves it enabled for another try.
    if (m_conv.run()) {
        btnExec->setEnabled(false);
        setLabels(QStringLiteral("既存の登録データを新形式のデータに変換しました。"),
                  QStringLiteral("閉じるボタンを押して、画面を閉じてください。"), vclColor(0xFF0000));
    }

    // Runs on every outcome and puts the buttons back to their idle layout.
    btnClose->setEnabled(true);
    btnExec->show();
    btnCancel->hide();
}

void TfrmDataConv::btnCancelClick()
{
    // Only sets the global flag. The click itself is handled while run() still holds btnExecClick,
    // whenever events reach the loop, for example through pump().
    gConvCancel = true;
}

void TfrmDataConv::btnCloseClick()
{
    // The flag is set before accept() so that closeEvent lets a close through while the dialog
    // ends.
    m_closing = true;
    accept();
}

void TfrmDataConv::closeEvent(QCloseEvent* e)
{
    if (m_closing)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void TfrmDataConv::addLog(const QString& line)
{
    // Scrolling to the maximum after each append keeps the newest line in view.
    mem_Msg->appendPlainText(line);
    mem_Msg->verticalScrollBar()->setValue(mem_Msg->verticalScrollBar()->maximum());
}

void TfrmDataConv::setBar(Bar b, int position, int maximum)
{
    // m_bars keeps the values the conversion reads back, apart from the widget. Example: setBar(b,
    // 12, 10) stores 10 of 10, and setBar(b, 5, -3) stores 0 of 0, while the widget gets range
    // 0..1 at value 0.
    BarState& st = m_bars[int(b)];
    st.maximum = std::max(0, maximum);
    st.position = std::clamp(position, 0, st.maximum);
    // A progress bar without a range would show a busy animation.
    QProgressBar* p = bar(b);
    p->setRange(0, std::max(1, st.maximum));
    p->setValue(st.position);
}

int TfrmDataConv::barPosition(Bar b) const
{
    // Returns the stored value, so a maximum of 0 reads back as 0 even though the widget's range
    // ends at 1.
    return m_bars[int(b)].position;
}

int TfrmDataConv::barMaximum(Bar b) const
{
    return m_bars[int(b)].maximum;
}

void TfrmDataConv::pump()
{
    m_pump.pump();
}

void TfrmDataConv::message(const QString& text)
{
    // Shows the text in an error box owned by this dialog.
    showMessage(this, kAppCaption, text, MsgIcon::Error);
}
