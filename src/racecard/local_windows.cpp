/*
 * Registers the openers of three local windows with the top window and supplies the helpers the
 * local dialogs share: the error box for skipped files, a fixed dialog frame and hand-placed
 * labels and edits.
 */
#include "racecard/local_windows.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/frchdtwd.h"
#include "racecard/frchihkn.h"
#include "racecard/frdtlist.h"
#include "racecard/frrcsel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void registerLocalWindows()
{
    // The date list opener passes its owner on as a TfrRcSel; qobject_cast gives null for an owner
    // of any other type, and Opn_DtList then receives that null.
    TfrTop::setWindowOpener(QStringLiteral("TfrmDtList"), [](TfrTop&, QWidget* owner) {
        Opn_DtList(qobject_cast<TfrRcSel*>(owner));
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrChiHkn"), [](TfrTop& top) { Opn_ChiHkn(&top); });
    TfrTop::setWindowOpener(QStringLiteral("TfrChDtWd"), [](TfrTop& top) { Opn_ChDtWd(&top); });
}

void unreadableFilesBox(QWidget* parent, const QStringList& files)
{
    if (files.isEmpty())
        return;
    showMessage(parent, kAppCaption,
                QStringLiteral("次のファイルを読み込めないため、読み飛ばしました。\r\n") + files.join(QStringLiteral("\r\n")),
                MsgIcon::Error);
}

void setDialogFrame(QDialog* d, const char* name, const QString& caption, const QSize& size)
{
    d->setObjectName(QString::fromLatin1(name));
    d->setWindowTitle(caption);
    setCloseOnlyTitleBar(d);
    // The fixed size keeps the hand-placed control geometry from being stretched, and the font is
    // set on the dialog so its child controls inherit it.
    d->setFixedSize(size);
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    d->setFont(font);
}

QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& r, const char* name)
{
    auto* l = new QLabel(text, parent);
    // Without a name the label keeps an empty object name.
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
}

QLineEdit* placeEdit(QWidget* parent, const char* name, const QRect& r, int maxLength)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    e->setGeometry(r);
    return e;
}
