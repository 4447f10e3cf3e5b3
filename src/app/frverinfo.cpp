/*
 * Shows the program's version dialog. The constructor creates and names the labels and the OK
 * button, lays them out in a fixed-size grid, then calls FormCreate to fill in the title, program
 * version, base-time edition and JV-Link version and to centre the dialog. OK and every other way
 * of closing end in accept.
 */
#include "app/frverinfo.h"

#include "app/globals.h"
#include "app/version_check.h"
#include "platform/ui/formkit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrVerInfo::TfrVerInfo(QWidget* owner)
    : QDialog(owner), Image1(named(new QLabel(this), "Image1")), stxtAppTitle(named(new QLabel(this), "stxtAppTitle")),
      stxtAppVer(named(new QLabel(this), "stxtAppVer")), stxtStdVer(named(new QLabel(this), "stxtStdVer")),
      stxtJVver(named(new QLabel(this), "stxtJVver")), btnOK(named(new QPushButton(QStringLiteral("OK"), this), "btnOK"))
{
    setObjectName(QStringLiteral("frVerInfo"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setCloseOnlyTitleBar(this);
    Image1->setFixedSize(49, 49);
    Image1->setScaledContents(true);
    // The application icon is drawn at the label's fixed 49 x 49 size.
    Image1->setPixmap(QApplication::windowIcon().pixmap(49, 49));

    auto* grid = new QGridLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize); // fixed single border
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(stxtAppTitle, 0, 1, 1, 2);
    grid->addWidget(stxtAppVer, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("基準タイム"), this), 2, 1);
    grid->addWidget(stxtStdVer, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("JV-Link Ver."), this), 3, 1);
    grid->addWidget(stxtJVver, 3, 2);
    grid->addWidget(btnOK, 4, 0, 1, 3, Qt::AlignHCenter);
    connect(btnOK, &QPushButton::clicked, this, &TfrVerInfo::btnOKClick);
    FormCreate();
}

void TfrVerInfo::FormCreate()
{
    stxtAppTitle->setText(kAppTitle);
    stxtAppVer->setText(QStringLiteral("Version ") + kAppVersion);
    stxtStdVer->setText(QStringLiteral("2021/05/03 版"));
    // The text is built by jvLinkVersionText from the version stored in gJVLinkVer.
    stxtJVver->setText(jvLinkVersionText(gJVLinkVer));
    // The size is settled first so that centreOnScreen works with the dialog's final size.
    adjustSize();
    centreOnScreen(this);
}

void TfrVerInfo::btnOKClick()
{
    accept();
}

// Escape and the close box would normally reject; here they accept, so exec returns Accepted
// however the dialog is closed.
void TfrVerInfo::reject()
{
    btnOKClick();
}
