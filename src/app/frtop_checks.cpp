// The top window's two timed checks: a newer program version, and the race videos of open race
// cards.
#include "app/frtop.h"

#include "app/globals.h"
#include "app/racevideo.h"
#include "app/version_check.h"
#include "platform/numfmt.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

// Returns silently when the version list cannot be fetched, when its row lacks a version or an
// archive, or when isNewerVersion says the listed version is not newer. Otherwise it asks, and
// only a Yes opens TfrNvDwn; nothing opens when that class has no registered opener.
void TfrTop::Chk_NewVersion()
{
    VersionRow row;
    if (!fetchVersionList(row) || row.version.isEmpty() || row.archive.isEmpty() || !isNewerVersion(row.version))
        return;
    const QString question = QStringLiteral("Quorvelの最新バージョン [") + row.version
        + QStringLiteral("] が公開されています\r\nダウンロード画面を開きますか？");
    if (showMessage(this, kAppCaption, question, MsgIcon::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        openWindow(QStringLiteral("TfrNvDwn"));
}

void TfrTop::tmRVchkTimer()
{
    if (gRaceVtr && gVtrChk)
        Exc_MovReq();
}

// gJVLinkVer is read as an integer, 0 when it is not a number. It goes with JVLink1 to
// checkCardVideos for each MDI child that isRaceCard accepts, in creation order.
void TfrTop::Exc_MovReq()
{
    const int V = numfmt::strToIntDef(gJVLinkVer, 0);
    for (TMdiChild* child : MDIChildren())
        if (isRaceCard(*child))
            checkCardVideos(*child, *JVLink1, V);
}
