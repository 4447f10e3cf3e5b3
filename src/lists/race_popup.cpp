/*
 * Builds the race pop-up menu for one window and handles its two items through process-wide
 * globals. prepare stores the right-clicked race key and its parts, and the click handlers read
 * them later, so prepare must run before each popup.
 */
#include "lists/race_popup.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "details/detail_form.h"
#include "platform/numfmt.h"
#include "racecard/kako_grid.h"
#include "racecard/racecard_dclr.h"

#include <QMenu>

QString Race_Popup_Label(const QString& Date, const QString& JyoName, const QString& RaceNum, const QString& RaceName)
{
    // The date comes first, then "." and the racecourse name, the race number, "R", "." and the
    // race name.
    return Date + u'.' + JyoName + RaceNum + u'R' + u'.' + RaceName;
}

TRacePopup::TRacePopup(QWidget* window) : QObject(window), m_window(window)
{
    PopupMenu1 = new QMenu(window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    pmnPlayVTR = PopupMenu1->addAction(QStringLiteral("レース動画を再生(&R)"));
    pmnPlayVTR->setObjectName(QStringLiteral("pmnPlayVTR"));
    pmnOpnShu = PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)"));
    pmnOpnShu->setObjectName(QStringLiteral("pmnOpnShu"));
    connect(pmnPlayVTR, &QAction::triggered, this, &TRacePopup::pmnPlayVTRClick);
    connect(pmnOpnShu, &QAction::triggered, this, &TRacePopup::pmnOpnShuClick);
}

bool TRacePopup::prepare(const QString& key, const QString& label, bool shuNeedsJyo)
{
    // The key is stored before the empty check, so an empty key still overwrites the previous one.
    gOpnPopKey = key.trimmed();
    if (gOpnPopKey.isEmpty())
        return false;
    pmnPlayVTR->setEnabled(gRaceVtr);
    pmnPlayVTR->setText(Popup_VTR_Caption(label));
    gOpnPopYear = gOpnPopKey.mid(0, 4).trimmed();
    gOpnPopMonthDay = gOpnPopKey.mid(4, 4).trimmed();
    gOpnPopJyoCD = gOpnPopKey.mid(8, 2).trimmed();
    gOpnPopRaceNum = gOpnPopKey.mid(10, 2).trimmed();
    pmnOpnShu->setText(Popup_OpnShu_Caption(label));
    // Without shuNeedsJyo, the card item keeps whatever enabled state it already had.
    if (shuNeedsJyo)
        pmnOpnShu->setEnabled(numfmt::strToIntDef(gOpnPopJyoCD, 0) > 0);
    // A JVMVCheck answer of 0 or below disables the video item even when videos are switched on.
    if (gRaceVtr && frTop && frTop->JVLink1 && frTop->JVLink1->JVMVCheck(gOpnPopKey) <= 0)
        pmnPlayVTR->setEnabled(false);
    return true;
}

void TRacePopup::popupFor(const QString& key, const QString& label, bool shuNeedsJyo, const QPoint& globalPos)
{
    if (prepare(key, label, shuNeedsJyo))
        PopupMenu1->popup(globalPos);
}

void TRacePopup::pmnPlayVTRClick()
{
    if (frTop && frTop->JVLink1)
        Play_Race_Video(m_window, *frTop->JVLink1, gOpnPopKey);
}

void TRacePopup::pmnOpnShuClick()
{
    gOpnShuPopup = 1;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    Opn_Detail_Form(m_window, QStringLiteral("TfrMain"), false);
}
