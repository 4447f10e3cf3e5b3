/*
 * Builds the course map window as an MDI child with a picture label on the left, a read-only text
 * box on the right and a close button. On creation it asks the top window's JV-Link object for the
 * course file of gCrsDspKey, then shows the picture and the explanation. When its own sub-window
 * is activated, focus moves to the text box, and Escape pressed there closes the window as the
 * button does. Closing empties both panes, and the destructor clears the global pointer only while
 * it still names this window.
 */
#include "racecard/frcrsdsp.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/jvlink.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/card_video.h"
#include "racecard/racecard_dclr.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

// The destructor resets this only while it still points here, so closing an older window leaves a
// newer window's pointer alone.
TfrCrsDsp* frCrsDsp = nullptr;

TfrCrsDsp::TfrCrsDsp(QWidget* owner) : TMdiChild(owner, QStringLiteral("frCrsDsp"))
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("frCrsDspClient"));
    setWidget(body);
    imgCrs = named(new QLabel(body), "imgCrs");
    imgCrs->setGeometry(8, 26, 256, 200);
    imgCrs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memExp = named(new QPlainTextEdit(body), "memExp");
    memExp->setReadOnly(true);
    memExp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memExp->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter lets eventFilter see the text box's key presses before the box handles them,
    // which is how Escape can close the window.
    memExp->installEventFilter(this);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), body), "btnClose");
    btnClose->resize(75, 24);
    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrCrsDsp::btnCloseClick);
    // Activations of other sub-windows pass by, and only this window's own activation calls
    // FormActivate.
    if (QMdiArea* area = mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w == this)
                FormActivate();
        });
    // This runs last because it places and fills the controls built above.
    FormCreate();
}

TfrCrsDsp::~TfrCrsDsp()
{
    if (frCrsDsp == this)
        frCrsDsp = nullptr;
}

void TfrCrsDsp::FormCreate()
{
    numberWindow();
    // The window opens 50 px right of and 50 px below the position in gOpnFrmLeft and gOpnFrmTop.
    setGeometry(gOpnFrmLeft + 50, gOpnFrmTop + 50, 603, 290);
    btnClose->move(513, 0);
    memExp->setGeometry(272, 24, 305, 217);
    setWindowTitle(CrsDsp_Caption(gCrsDspKey));
    if (frTop)
        frTop->Add_MenuItem(this);

    TJVLink* jv = frTop ? frTop->JVLink1 : nullptr;
    if (!jv)
        return;
    QString path, explanation;
    // A return code of 0 means success, with path naming an image file and explanation holding its
    // text. Any other code becomes the message text through CrsDsp_Error_Text.
    const int rc = jv->JVCourseFile(gCrsDspKey, path, explanation);
    if (rc == 0) {
        imgCrs->setPixmap(QPixmap(path));
        memExp->appendPlainText(explanation);
        return;
    }
    // The window stays open, empty, under its course's caption.
    showMessage(this, kAppCaption, CrsDsp_Error_Text(rc), MsgIcon::Error);
}

void TfrCrsDsp::FormActivate()
{
    memExp->setFocus();
}

void TfrCrsDsp::btnCloseClick()
{
    close();
}

bool TfrCrsDsp::eventFilter(QObject* watched, QEvent* e)
{
    // memExpKeyDown: Esc closes the window.
    if (watched == memExp && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        // Returning true consumes the key, so the text box never sees it.
        return true;
    }
    return TMdiChild::eventFilter(watched, e);
}

bool TfrCrsDsp::FormCloseQuery()
{
    // Both panes are emptied before true lets the close go on.
    imgCrs->clear();
    memExp->clear();
    return true;
}
