#include "racecard/local_windows.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/ui/msgbox.h"
#include "racecard/frchdtwd.h"
#include "racecard/frchihkn.h"
#include "racecard/frdtlist.h"
#include "racecard/frrcsel.h"

void registerLocalWindows()
{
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
