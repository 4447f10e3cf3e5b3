// The race card's commands beside its loading: the double-click openers of its grids, the silks
// page and the video and course-map commands.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/read_only.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "racecard/racecard_dclr.h"
#include "racecard/subtabs_util.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/person.h"
#include "store/text_helpers.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

// Creates a window of a class through the top window's openers, owned by the card; a class
// without an opener (its window not built yet) opens nothing.
void openClass(const QString& Class, QWidget* Owner)
{
    if (frTop)
        frTop->openWindow(Class, Owner);
}

} // namespace

void TfrMain::connectCardCommands()
{
    setHint(dgrFuku, QStringLiteral("勝負服をダブルクリックすると、該当馬の競争馬データ画面が開きます"));
    setHint(btnAllUpd, QStringLiteral("出走馬の勝負服画像を一括取得します"));
    setHint(btnCKGet, QStringLiteral("坂路調教映像の公開状況を確認します"));
    dgrFuku->OnDrawCell = [this](StringGrid*, int ACol, int ARow, const QRect& Rect, GridDrawState, QPainter& Canvas) {
        dgrFukuDrawCell(ACol, ARow, Rect, Canvas);
    };
    connect(btnAllUpd, &QPushButton::clicked, this, &TfrMain::btnAllUpdClick);
    if (auto* fukuData = findChild<QPushButton*>(QStringLiteral("btnFukuData")))
        connect(fukuData, &QPushButton::clicked, this, &TfrMain::btnFukuDataClick);
    connect(btnPdk, &QPushButton::clicked, this, &TfrMain::btnPdkClick);
    connect(btnVtr, &QPushButton::clicked, this, &TfrMain::btnVtrClick);
    connect(btnCrsDsp, &QPushButton::clicked, this, &TfrMain::btnCrsDspClick);
    connect(btnCKGet, &QPushButton::clicked, this, &TfrMain::btnCKGetClick);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrMain::pmnPlayVTRClick);
    connect(pmnPlayCHVTR, &QAction::triggered, this, &TfrMain::pmnPlayCHVTRClick);

    for (StringGrid* g : {stgUmaList, stgSubList1, stgSubList2, stgSubList3, stgSubList4, stgSubList5, stgTanfuku,
                          stgRList, dgrFuku, stgCancel, stgChange, stgIdxList}) {
        connect(g, &StringGrid::MouseDown, this,
                [this, g](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_gridDown[g] = QPoint(X, Y); });
        connect(g, &StringGrid::DblClick, this, [this, g] { Card_Grid_DblClick(g); });
    }
}

void TfrMain::Card_Grid_DblClick(StringGrid* Grid)
{
    const QPoint down = m_gridDown.value(Grid, QPoint(-1, -1));
    int c = -1, r = -1;
    Grid->MouseToCell(down.x(), down.y(), c, r);
    if (c < Grid->FixedCols() || r < Grid->FixedRows())
        return;
    const bool underMouse = Grid == stgSubList3 || Grid == stgCancel || Grid == stgChange || Grid == stgIdxList;
    if (underMouse)
        Opn_Card_Cell(Grid, c, r);
    else
        Opn_Card_Cell(Grid, Grid->Col(), Grid->Row());
}

void TfrMain::Opn_Card_Cell(StringGrid* Grid, int ACol, int ARow)
{
    const CardOpener* o = Find_Card_Opener(Grid->objectName(), ACol);
    if (!o || ARow < Grid->FixedRows() || ARow >= Grid->RowCount())
        return;
    const StringGridModel& uma = stgUmaList->model();
    // The runner row of the clicked row: the sub grids are row-aligned with the runner grid, silks
    // row r shows runner row r + 1, the scratched list names the runner by its number.
    int runner = ARow;
    if (Grid == dgrFuku)
        runner = ARow + 1;
    else if (Grid == stgCancel)
        runner = Fnd_Row_ByUmaban(uma, subtabs::sjisMid(Grid->Cells(0, ARow), 1, 2).trimmed());
    // The silks grid shows pictures only: its values come from the runner grid.
    const StringGridModel& src = Grid == dgrFuku ? uma : Grid->model();
    const int srcRow = Grid == dgrFuku ? runner : ARow;
    auto cell = [&](int col) { return col < 0 ? QString() : src.Cells(col, srcRow).trimmed(); };
    const QString name = cell(o->nameCol);
    const QString key = cell(o->keyCol);

    switch (o->guard) {
    case CardGuard::None: break;
    case CardGuard::Filled:
        if (name.isEmpty())
            return;
        break;
    case CardGuard::Named:
        if (name.isEmpty() || name == u"**")
            return;
        break;
    case CardGuard::Number:
        if (!Is_Open_Number(key))
            return;
        break;
    case CardGuard::ListRow:
        if (Grid->Cells(0, ARow).trimmed().isEmpty())
            return;
        break;
    case CardGuard::RunnerHorse:
        if (runner >= uma.RowCount() || uma.Cells(5, runner).trimmed().isEmpty())
            return;
        break;
    case CardGuard::VideoKey:
        if (!gRaceVtr || key.isEmpty())
            return;
        break;
    }
    if ((o->opens == CardOpens::Horse || o->opens == CardOpens::HorseSilks) && (runner < 1 || runner >= uma.RowCount()))
        return;

    gOpnFrmTop = geometry().top();
    gOpnFrmLeft = geometry().left();
    const QString cls = Card_Opener_Class(o->opens);
    switch (o->opens) {
    case CardOpens::Horse:
    case CardOpens::HorseSilks:
    case CardOpens::HorseResult:
        openHorse(*o, src, srcRow, runner);
        return;
    case CardOpens::Jockey:
    case CardOpens::JockeyChange: {
        gOpnKisyuName = name;
        gOpnKisyuCode = key;
        const QByteArray rec = numfmt::strToInt64Def(key, 0) < 1 ? Fnd_KS_RecByName(name) : Fnd_KS_Rec(key);
        if (rec.isEmpty())
            return;
        // The change list shows the full name: the jockey window is captioned with the short one.
        if (o->opens == CardOpens::JockeyChange)
            gOpnKisyuName = Cnv_SJIS_Uni(Trm_Ansi_Both(Get_KS_FieldA(rec, QStringLiteral("KisyuRyakusyo"))));
        break;
    }
    case CardOpens::Trainer:
        gOpnChokyosiName = name;
        gOpnChokyosiCode = key;
        if ((numfmt::strToInt64Def(key, 0) < 1 ? Fnd_CH_RecByName(name) : Fnd_CH_Rec(key)).isEmpty())
            return;
        break;
    case CardOpens::Sire:
    case CardOpens::Broodmare:
        if (Fnd_HN_Rec(key).isEmpty())
            return;
        gOpnSbKind = o->opens == CardOpens::Sire ? QStringLiteral("種牡馬") : QStringLiteral("繁殖牝馬");
        gOpnHansyokuNum = key;
        gOpnHansyokuName = name;
        break;
    case CardOpens::Owner:
        gOpnBanusiCode = key;
        gOpnBanusiName = name;
        break;
    case CardOpens::Breeder:
        gOpnBreederCode = key;
        gOpnBreederName = name;
        break;
    case CardOpens::UserMark:
        openUserMark(Grid, Grid == stgIdxList ? Grid->Row() : ARow);
        return;
    case CardOpens::TrainingVideo:
        playTrainingVideo(key);
        return;
    }
    openClass(cls, this);
}

void TfrMain::openHorse(const CardOpener& O, const StringGridModel& Src, int SrcRow, int RunnerRow)
{
    const StringGridModel& uma = stgUmaList->model();
    gOpnUmaMode = O.opens == CardOpens::HorseResult ? QStringLiteral("結果")
                : O.opens == CardOpens::HorseSilks  ? QStringLiteral("服色")
                                                    : QStringLiteral("通常");
    gOpnBamei = Src.Cells(O.nameCol, SrcRow).trimmed();
    gOpnKettoNum = Src.Cells(O.keyCol, SrcRow).trimmed();
    if (O.opens == CardOpens::HorseResult) {
        openClass(QStringLiteral("TfrUmaRes"), this);
        return;
    }
    // The race is the card's kept key: its labels would name a local racecourse for a card
    // without post time at 札幌, 函館, 新潟 or 中京.
    gOpnRaceDate = lbl_Date->text().trimmed();
    gOpnRaceLbl = lbl_RaceNum->text().trimmed();
    gOpnCrsLbl = lbl_Crs->text().trimmed();
    gOpnJyoCD = m_key.JyoCD;
    gOpnRaceNum = m_key.RaceNum;
    auto own = [&](int col, int runnerCol) {
        return (col >= 0 ? Src.Cells(col, SrcRow) : uma.Cells(runnerCol, RunnerRow)).trimmed();
    };
    gOpnUmaBanusiCode = own(O.ownerCol, 44);
    gOpnSexBarei = own(O.sexCol, 6);
    gOpnSexCD = Cnv_Name_SexCD(subtabs::sjisMid(gOpnSexBarei, 1, 2));
    gOpnChokyosiCode = own(O.trainerCol, 14);
    openClass(QStringLiteral("TfrUmaRes"), this);
    // The horse window may have fetched a new silks picture.
    dgrFuku->viewport()->update();
}

void TfrMain::openUserMark(StringGrid* Grid, int ARow)
{
    const bool fromIdx = Grid == stgIdxList;
    // Special-registration and local graded cards do not store the mark.
    gUsyNoSave =
        subtabs::sjisMid(windowTitle(), 1, 8).trimmed() == u"出馬表 -" ? QString() : QStringLiteral("nosave");
    // A mark that could not be stored is not shown either: refused before it is chosen.
    if (gUsyNoSave.isEmpty() && refusedWithoutStore(this, QStringLiteral("ユーザー予想の印の入力")))
        return;
    gUsyFromIdx = fromIdx ? -1 : 0;
    gUsyUmaList = stgUmaList;
    gUsySubList1 = stgSubList1;
    gUsySubList2 = stgSubList2;
    gUsySubList3 = stgSubList3;
    gUsySubList4 = stgSubList4;
    gUsySubList5 = stgSubList5;
    gUsyTanfuku = stgTanfuku;
    gUsyIdxList = stgIdxList;
    gUsyRow = ARow;
    gUsyRaceKey = m_key;
    gOpnRaceDate = lbl_Date->text().trimmed();
    gOpnRaceLbl = lbl_RaceNum->text().trimmed();
    // From the index grid its own row; else the runner grid's row of the runner.
    const StringGridModel& src = fromIdx ? Grid->model() : stgUmaList->model();
    gUsyMark = src.Cells(3, ARow).trimmed();
    gUsyUmaban = src.Cells(1, ARow).trimmed();
    gOpnBamei = src.Cells(4, ARow).trimmed();
    openClass(QStringLiteral("TfrUserYoso"), this);
}
