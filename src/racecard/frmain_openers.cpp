// The race card's commands beside its loading: the double-click openers of its grids, the silks
// page and the video and course-map buttons.
#include "racecard/frmain.h"

#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"

#include <QAction>
#include <QPushButton>

void TfrMain::connectCardCommands()
{
    setHint(dgrFuku, QStringLiteral("勝負服をダブルクリックすると、該当馬の競争馬データ画面が開きます"));
    setHint(btnAllUpd, QStringLiteral("出走馬の勝負服画像を一括取得します"));
    setHint(btnCKGet, QStringLiteral("坂路調教映像の公開状況を確認します"));
    dgrFuku->OnDrawCell = [this](StringGrid*, int ACol, int ARow, const QRect& Rect, GridDrawState, QPainter& Canvas) {
        dgrFukuDrawCell(ACol, ARow, Rect, Canvas);
    };
    connect(btnAllUpd, &QPushButton::clicked, this, &TfrMain::btnAllUpdClick);
    connect(btnPdk, &QPushButton::clicked, this, &TfrMain::btnPdkClick);
    connect(btnVtr, &QPushButton::clicked, this, &TfrMain::btnVtrClick);
    connect(btnCrsDsp, &QPushButton::clicked, this, &TfrMain::btnCrsDspClick);
    connect(btnCKGet, &QPushButton::clicked, this, &TfrMain::btnCKGetClick);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrMain::pmnPlayVTRClick);
    connect(pmnPlayCHVTR, &QAction::triggered, this, &TfrMain::pmnPlayCHVTRClick);
}
