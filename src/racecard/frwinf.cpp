/*
 * Shows the WIN5 legs of one race date in an MDI window and leads from them to race cards, horse
 * results and race videos. FormCreate takes the date from the gOpnRaceDate hand-over into the
 * hidden lblRDate, which every later step reads. Upd_RcList fills the grid, the ticket count and
 * the result list from Load_Win5_Day. The fetch button locks the other windows, fetches through
 * the top window's feed and reloads. A mouse press records its place for the double-click after
 * it, and a right press on a race name sets the gOpnPop* globals that the pop-up menu's actions
 * read.
 */
#include "racecard/frwinf.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "platform/eventpump.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/winlock.h"
#include "platform/vclcolor.h"
#include "racecard/racecard_dclr.h"
#include "racecard/raceday_top.h"
#include "racecard/win5_info.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/storefile.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// Columns 2, 6, 9 and 18 have width -1 and no heading. The handlers read them: 2 the racecourse
// code, 6 the leg's status, 9 the value passed as gOpnKettoNum, and 18 the key split by the right
// press.
const int kWinfWidths[kWinFCols] = {15, 30, -1, 20, 30, 130, -1, 17, 110, -1, 17, 17, 30, 65, 20, 20, 20, 20, -1};
const char* const kHeadings[kWinFCols] = {"順", "場名", "", "RN", "発走", "レース名", "", "番", "勝ち馬名", "",
                                          "印", "人", "単勝", "残り票数", "", "", "", "", ""};

TStaticText* winfStaticText(QWidget* parent, const char* name, Qt::Alignment align, const QRect& r)
{
    auto* t = named(new TStaticText(parent), name);
    t->setAlignment(align | Qt::AlignVCenter);
    t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont f = t->font();
    f.setPixelSize(15);
    f.setBold(true);
    t->setFont(f);
    t->setGeometry(r);
    return t;
}

} // namespace

CellStyle WinF_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base)
{
    CellStyle s = Base;
    // The heading row keeps the grid's own style.
    if (ARow < 1)
        return s;
    const QString winner = Grid.Cells(7, ARow).trimmed();
    // Columns 14 to 17 are tinted where their trimmed value equals the winner in column 7. For
    // example, with winner "5", any of them holding "5" is tinted.
    if (ACol >= 14 && ACol <= 17 && !winner.isEmpty() && Grid.Cells(ACol, ARow).trimmed() == winner)
        s.brush = vclColor(0xADDEFF);
    switch (ACol) {
    case 0: case 7: case 10: case 11: case 14: case 15: case 16: case 17:
        s.align = Qt::AlignHCenter;
        break;
    case 12: case 13:
        s.align = Qt::AlignRight;
        break;
    default:
        s.align = Qt::AlignLeft;
        s.indent = 1;
    }
    return s;
}

TfrWinF::TfrWinF(QWidget* owner) : TMdiChild(owner, QStringLiteral("frWinF"))
{
    buildControls();
    FormCreate();
}

void TfrWinF::buildControls()
{
    setWindowTitle(QStringLiteral("ＷＩＮ５情報"));
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    // The client has a fixed 622 by 322 size; FormCreate sizes the frame to 630 by 350 around it.
    auto* b = new QWidget;
    b->setObjectName(QStringLiteral("frWinFClient"));
    b->setFixedSize(622, 322);
    setWidget(b);

    Label1 = named(new QLabel(QStringLiteral("レース日付"), b), "Label1");
    Label1->setGeometry(8, 12, 56, 16);
    stxtRDate = winfStaticText(b, "stxtRDate", Qt::AlignHCenter, QRect(66, 8, 96, 24));
    lblRDate = named(new QLabel(b), "lblRDate");
    lblRDate->hide();
    Label2 = named(new QLabel(QStringLiteral("WIN5発売票数"), b), "Label2");
    Label2->setGeometry(176, 12, Label2->sizeHint().width(), 16);
    stxtWF_Hyo = winfStaticText(b, "stxtWF_Hyo", Qt::AlignRight, QRect(254, 8, 120, 24));
    btnGetWF = named(new QPushButton(QStringLiteral("WIN5情報取得"), b), "btnGetWF");
    btnGetWF->setGeometry(500, 8, 114, 25);
    setHint(btnGetWF,
            QStringLiteral("WIN5情報を取得します（予想のため、オッズ情報(対象レース)と開催情報も併せて取得）"));

    stgRcList = named(new StringGrid(b), "stgRcList");
    stgRcList->setColCount(kWinFCols);
    stgRcList->setRowCount(2);
    stgRcList->setFixedRows(1);
    stgRcList->setFixedCols(0);
    stgRcList->setDefaultDrawing(false);
    stgRcList->setGeometry(4, 40, 614, 140);

    lstResult = named(new QListWidget(b), "lstResult");
    QFont listFont(kFontGothic);
    listFont.setPixelSize(13);
    lstResult->setFont(listFont);
    lstResult->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; }"));
    lstResult->setGeometry(4, 184, 614, 134);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayVTR = named(PopupMenu1->addAction(QStringLiteral("レース動画を再生(&R)")), "pmnPlayVTR");
    pmnOpnShu = named(PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)")), "pmnOpnShu");

    connect(btnGetWF, &QPushButton::clicked, this, &TfrWinF::btnGetWFClick);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrWinF::pmnPlayVTRClick);
    connect(pmnOpnShu, &QAction::triggered, this, &TfrWinF::pmnOpnShuClick);
    // The press position is stored before the handler runs. stgRcListDblClick reads it to tell
    // whether the double-click began on a data cell.
    connect(stgRcList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
                m_down = QPoint(X, Y);
                stgRcListMouseDown(Button, X, Y);
            });
    connect(stgRcList, &StringGrid::DblClick, this, &TfrWinF::stgRcListDblClick);
    // Default drawing is off, so every cell is painted here with WinF_Cell_Style, and row 0 is
    // drawn as the heading.
    stgRcList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                               QPainter& Canvas) {
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), WinF_Cell_Style(g->model(), ACol, ARow, gridCellStyle(*g, State)),
                      gStgPos, ARow < 1);
    };
}

void TfrWinF::FormCreate()
{
    numberWindow();
    lblRDate->setText(gOpnRaceDate);
    const QString d = gOpnRaceDate;
    // The date yyyymmdd becomes yyyy.mm.dd for the caption and the window title.
    stxtRDate->setText(d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2));
    // Cleared once copied; lblRDate keeps the date for this window.
    gOpnRaceDate.clear();
    move(50, 50);
    resize(630, 350);
    setWindowTitle(QStringLiteral("ＷＩＮ５情報- ") + stxtRDate->text());
    for (int c = 0; c < kWinFCols; ++c) {
        // Columns 14 to 17 are headed by gYsMark[1] to gYsMark[4] (c - 13); the others take their
        // heading from kHeadings.
        stgRcList->setCells(c, 0, c >= 14 && c <= 17 ? gYsMark[c - 13] : QString::fromUtf8(kHeadings[c]));
        stgRcList->setColWidths(c, kWinfWidths[c]);
    }
    stgRcList->setRowHeights(0, 15);
    Upd_RcList();
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swc_enable(QString(), true);
    if (frTop)
        frTop->Add_MenuItem(this);
}

void TfrWinF::Upd_RcList()
{
    const Win5Day day = Load_Win5_Day(lblRDate->text());
    stxtWF_Hyo->setText(day.hyo);
    lstResult->clear();
    btnGetWF->setEnabled(day.getEnabled);
    // There is always at least one data row under the heading. No legs gives 2 rows and five legs
    // give 6; rows past the loaded data get empty cells.
    stgRcList->setRowCount(int(qMax<qsizetype>(day.rows.size(), 1)) + 1);
    for (int r = 1; r < stgRcList->RowCount(); ++r) {
        stgRcList->model().setRowCells(r, r <= day.rows.size() ? day.rows[r - 1] : QStringList());
        stgRcList->setRowHeights(r, 15);
    }
    lstResult->addItems(day.result);
}

void TfrWinF::btnGetWFClick()
{
    if (!frTop)
        return;
    const QString date = lblRDate->text();
    // Stays disabled until Upd_RcList sets it from the loaded day. If the event pump returns
    // false, the click ends here.
    btnGetWF->setEnabled(false);
    const QPointer<TfrWinF> self(this);
    if (!eventpump::pump(self))
        return;
    // A leg not announced yet has no racecourse: there is nothing of it to fetch.
    QList<RaceDayRow> legs;
    for (int r = 1; r < stgRcList->RowCount(); ++r)
        if (const QString jyo = stgRcList->Cells(2, r).trimmed(); !jyo.isEmpty())
            legs.append({jyo, stgRcList->Cells(3, r).trimmed(), {}, {}});
    // Every other window is disabled during the fetch and enabled again however it ends.
    struct Unlock {
        ~Unlock()
        {
            if (frTop)
                frTop->swc_enable(QString(), true);
        }
    } unlock;
    frTop->Lock_MDI_Form(objectName());
    TopRaceDayFeed feed(*frTop);
    TopRaceCards cards(*frTop);
    try {
        // The window can close while the fetch runs, so it reloads only while self is still set.
        Exc_Win5DataGet(feed, cards, date, legs);
        if (self)
            Upd_RcList();
    } catch (const StoreError& e) {
        // A store error leaves the grid as it was and the button disabled.
        frTop->storeErrorBox(e);
    }
}

void TfrWinF::stgRcListDblClick()
{
    int c = -1, r = -1;
    // A double-click whose recorded press missed the cells or hit the heading row does nothing.
    // Otherwise the cell used is the grid's current one.
    stgRcList->MouseToCell(m_down.x(), m_down.y(), c, r);
    if (c < 0 || r < 1)
        return;
    c = stgRcList->Col();
    r = stgRcList->Row();
    // Windows opened from here read these for their position, as the user-mark dialog does.
    gOpnFrmTop = geometry().top();
    gOpnFrmLeft = geometry().left();
    auto cell = [&](int col) { return stgRcList->Cells(col, r).trimmed(); };
    if (c == 5 && !cell(5).isEmpty()) {
        const QString status = cell(6);
        gOpnRaceDate = lblRDate->text().trimmed();
        gOpnJyoCD = cell(2);
        gOpnRaceNum = cell(3);
        // Status 6 or 7 opens the card in 過去 mode, owned by this window. Any other status opens it
        // with no owner, under a window lock on this window's tag.
        if (status != u"6" && status != u"7") {
            // An unfinished leg's card belongs to the application: it outlives this window.
            gOpnShuRcList = 0;
            gOpnShuToku = 0;
            const WindowLockGuard lock(Tag());
            Try_Open_Race_Card(nullptr);
        } else {
            gOpnShuMode = QStringLiteral("過去");
            Try_Open_Race_Card(this);
        }
    } else if (c == 8 && !cell(8).isEmpty()) {
        gOpnUmaMode = QStringLiteral("結果");
        // The name is passed on untrimmed, unlike the other cells.
        gOpnBamei = stgRcList->Cells(8, r);
        gOpnKettoNum = cell(9);
        if (frTop)
            frTop->openWindow(QStringLiteral("TfrUmaRes"), this);
    }
}

void TfrWinF::stgRcListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    int c = -1, r = -1;
    stgRcList->MouseToCell(X, Y, c, r);
    // Only a right press on a race name in a data row opens the menu.
    if (Button != Qt::RightButton || c != 5 || r < 1)
        return;
    // The key is split by position: 4 characters of year, 4 of month and day, 2 of racecourse and
    // 2 of race number. The menu label becomes yyyymmdd, a dot, the course name, the race number,
    // "R." and the race name.
    gOpnPopKey = stgRcList->Cells(18, r).trimmed();
    gOpnPopYear = gOpnPopKey.mid(0, 4);
    gOpnPopMonthDay = gOpnPopKey.mid(4, 4);
    gOpnPopJyoCD = gOpnPopKey.mid(8, 2);
    gOpnPopRaceNum = gOpnPopKey.mid(10, 2);
    const QString label = gOpnPopYear + gOpnPopMonthDay + u'.' + Cnv_JyoCD_Name(gOpnPopJyoCD) + gOpnPopRaceNum
                          + QStringLiteral("R.") + stgRcList->Cells(5, r);
    pmnPlayVTR->setEnabled(gRaceVtr);
    pmnPlayVTR->setText(QStringLiteral("レース動画を再生 [") + label + QStringLiteral("] (&R)"));
    pmnOpnShu->setText(QStringLiteral("出馬表を開く       [") + label + QStringLiteral("] (&S)"));
    // The video item stays enabled only with gRaceVtr set and a JVMVCheck result above 0 for the
    // key.
    if (gRaceVtr && frTop && frTop->JVLink1 && frTop->JVLink1->JVMVCheck(gOpnPopKey) <= 0)
        pmnPlayVTR->setEnabled(false);
    PopupMenu1->popup(stgRcList->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrWinF::pmnPlayVTRClick()
{
    if (frTop && frTop->JVLink1)
        Play_Race_Video(this, *frTop->JVLink1, gOpnPopKey);
}

void TfrWinF::pmnOpnShuClick()
{
    // Same hand-over as a double-click on an unfinished leg, but with gOpnShuPopup set to 1 and
    // this window as the card's owner.
    gOpnShuPopup = 1;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    Try_Open_Race_Card(this);
}

bool TfrWinF::FormCloseQuery()
{
    // Every row, the heading included, is emptied, the other windows are enabled again, and the
    // close is always allowed.
    for (int r = 0; r < stgRcList->RowCount(); ++r)
        stgRcList->model().setRowCells(r, QStringList());
    if (TWindowLocking* lock = TWindowLocking::instance())
        lock->swc_enable(QString(), true);
    return true;
}
