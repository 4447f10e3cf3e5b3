// The race card's videos and course map: the paddock and race videos, a past race's video from the
// past-runs pop-up, the training-video list and its videos, and the course map windows.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "platform/jvlink.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "racecard/card_video.h"
#include "racecard/frcrsdsp.h"
#include "racecard/racecard_dclr.h"

#include <QPushButton>

namespace {

TJVLink* jvLink()
{
    return frTop ? frTop->JVLink1 : nullptr;
}

void errorBox(QWidget* parent, const QString& text)
{
    if (!text.isEmpty())
        showMessage(parent, kAppCaption, text, MsgIcon::Error);
}

} // namespace

// The videos take the card's kept key: read back from the labels, a card without post time at
// 札幌, 函館, 新潟 or 中京 would name a local racecourse.

void TfrMain::btnPdkClick()
{
    TJVLink* jv = jvLink();
    if (!jv)
        return;
    const int rc = jv->JVMVPlayWithType(QStringLiteral("01"), m_key.text());
    if (rc == TJVLink::NoData)
        btnPdk->setEnabled(false);
    errorBox(this, Pdk_Play_Message(rc));
}

void TfrMain::btnVtrClick()
{
    if (TJVLink* jv = jvLink())
        errorBox(this, Vtr_Play_Message(jv->JVMVPlay(m_key.text())));
}

void TfrMain::pmnPlayVTRClick()
{
    if (TJVLink* jv = jvLink())
        Play_Race_Video(this, *jv, gOpnPopKey);
}

void TfrMain::btnCrsDspClick()
{
    const QString key = Mk_CrsDsp_Key(m_key, windowTitle().contains(QStringLiteral("特別登録")));
    if (key.isEmpty())
        return;
    gCrsDspKey = key;
    gOpnFrmTop = geometry().y();
    gOpnFrmLeft = geometry().x();
    frCrsDsp = new TfrCrsDsp(this);
    frCrsDsp->show();
}

void TfrMain::btnCKGetClick()
{
    if (TJVLink* jv = jvLink()) {
        errorBox(this, Get_ChVtr_List(*jv, m_key.Year + m_key.MonthDay, stgSubList3->model()));
        stgSubList3->viewport()->update();
    }
}

void TfrMain::pmnPlayCHVTRClick()
{
    playTrainingVideo(gOpnPopKey);
}

void TfrMain::playTrainingVideo(const QString& Key)
{
    if (TJVLink* jv = jvLink())
        errorBox(this, Play_Training_Video(*jv, Key, gRaceVtr));
}
