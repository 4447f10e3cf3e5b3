/*
 * Builds the training video list window. buildControls makes and wires the widgets and a one-item
 * pop-up menu. FormCreate sets the date and columns, and enables fetching only when gRaceVtr
 * allows it. A fetch works out the race weekend from the picked date and reads the video entries
 * for Saturday and Sunday through the top window's JV-Link control. Each entry becomes a row using
 * the class's trainer kana table, the rows are sorted by date, and any read error is reported. A
 * right-click stores the row's key in gOpnPopKey for the menu item that plays the video.
 */
#include "lists/frmvlist.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "details/detail_form.h"
#include "details/mv_list_read.h"
#include "details/training_list.h"
#include "lists/cho_kana.h"
#include "lists/list_helpers.h"
#include "lists/training_day.h"
#include "platform/clock.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "racecard/card_video.h"
#include "racecard/racecard_dclr.h"
#include "store/code_tables.h"
#include "store/globals.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

TfrMvList* frMvList = nullptr;

namespace {

GridSort s_mvSortPair;   // the class's working sort pair
ChoKanaTable s_kana;   // the class's trainer kana table

// Applied to every data row after each fetch.
constexpr int kMvRowHeight = 18;

// The prize holds the widest real career with its mark, "*219876.5" (万), in the grid's 13-pixel face;
// the trainer's short name (four characters at most) gives up the pixels that keep the row whole
// beside a vertical scroll bar.
constexpr BrowseColumn kMvColumns[kMvListCols] = {
    {u"調教日付", 75}, {u"", -1},        {u"曜日", 30},     {u"", -1},    {u"", -1},      {u"馬名", 165},
    {u"", -1},         {u"性齢", 30},     {u"", -1},         {u"", -1},    {u"毛色", 35},   {u"", -1},
    {u"調教師", 59},   {u"", -1},        {u"", -1},         {u"所属", 35}, {u"", -1},      {u"賞金", 61},
    {u"", -1},         {u"出走予定", 75}, {u"", -1},         {u"場名", 35}, {u"", -1},      {u"RN", 25},
    {u"レース名", 100}, {u"", -1},
};

BrowseCellLook mvLookOf(int col)
{
    switch (col) {
    case 2:
    case 15:
    case 21:
    case 23:
        // Columns 2, 15, 21 and 23 are centred, and column 17 (prize) is right-aligned; every
        // other column is left-aligned.
        return {Qt::AlignHCenter, 0};
    case 17:
        return {Qt::AlignRight, 0};
    default:
        return {Qt::AlignLeft, 2};
    }
}

} // namespace

TfrMvList::TfrMvList(QWidget* owner) : TBrowseForm(owner, *browseValues(QStringLiteral("TfrMvList")), &s_mvSortPair)
{
    buildControls();
    FormCreate();
}

TfrMvList::~TfrMvList()
{
    if (frMvList == this)
        frMvList = nullptr;
}

void TfrMvList::buildControls()
{
    QWidget* client = makeClient();
    dtpChDate = place(new QDateEdit(client), "dtpChDate", 8, 8, 97, 21);
    dtpChDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpChDate->setCalendarPopup(true);
    btnUpdList = place(new QPushButton(QStringLiteral("一覧取得"), client), "btnUpdList", 112, 8, 73, 19);
    setHint(btnUpdList, QStringLiteral("当該週の調教映像一覧を取得します（開催日または調教日を日付欄に指定してクリックしてください）"));
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 693, 0, 65, 17);
    stgMvList = place(new StringGrid(client), "stgMvList", 8, 40, 753, 365);
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(13);
    stgMvList->setFont(gridFont);
    stxtMvNum = place(new QLabel(client), "stxtMvNum", 665, 416, 72, 18);
    stxtMvNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stxtMvNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stxtMvNum->setStyleSheet(QStringLiteral("font-weight: bold"));
    place(new QLabel(QStringLiteral("件"), client), "Label1", 742, 420, 16, 15);
    Label2 = place(new QLabel(QStringLiteral("※賞金の先頭が「*」の馬は、賞金額が最新データの値になっています。"), client),
                   "Label2", 8, 418, 600, 15);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayCHVTR = named(PopupMenu1->addAction(QStringLiteral("調教映像を再生(&P)")), "pmnPlayCHVTR");

    setCancelButton(this, btnClose);
    connect(btnUpdList, &QPushButton::clicked, this, &TfrMvList::btnUpdListClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrMvList::close);
    connect(pmnPlayCHVTR, &QAction::triggered, this, &TfrMvList::pmnPlayCHVTRClick);
    connect(stgMvList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) { stgMvListMouseDown(b, X, Y); });
    attachGrid(stgMvList, 2, mvLookOf);
    stgMvList->OnDrawCell = [this](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_Weekday_Cell(*g, c, r, rect, s, p, sortState().col, mvLookOf);
    };
}

void TfrMvList::FormCreate()
{
    createFrame();
    dtpChDate->setDate(appclock::today());
    // Without the gRaceVtr flag, the fetch button stays disabled.
    btnUpdList->setEnabled(gRaceVtr);
    setColumns(kMvColumns, kMvListCols, kMvRowHeight);
    // Before any fetch, row 1 is the only data row. Later rows get their height after each fill.
    stgMvList->setRowHeights(1, kMvRowHeight);
    addToWindowMenu();
}

void TfrMvList::btnUpdListClick()
{
    // The date and the grid are locked and hidden while the list is rebuilt, then restored.
    dtpChDate->setEnabled(false);
    stgMvList->hide();
    Mk_MvList();
    dtpChDate->setEnabled(true);
    stgMvList->show();
}

void TfrMvList::Mk_MvList()
{
    stxtMvNum->clear();
    // Reloaded at each fetch, so the rows use the current CH files.
    s_kana.Ld_ChoKanaTbl();
    Put_Grid_Rows(stgMvList->model(), {});

    const QDate picked = dtpChDate->date();
    // D is yyyymmdd; for example, 2024-05-06 gives "20240506".
    const QString D = numfmt::zeroPad(picked.year(), 4) + numfmt::zeroPad(picked.month(), 2) +
                      numfmt::zeroPad(picked.day(), 2);
    const QString days = Get_KaisaiDays(D, Cnv_Weekday_Num(Cnv_Date_Weekday(D)));
    // The days string is split into two 8-character dates: Saturday first, then Sunday at offset
    // 8.
    const QString sat = days.left(8), sun = days.mid(8, 8);
    // The result of Get_TueDate for Saturday is passed to every row maker.
    const QString limit = Get_TueDate(sat, QStringLiteral("6"));

    MvListRead read;
    // Without the top window or its JV-Link control, read stays empty, no rows are made and the
    // count shows 0.
    if (frTop && frTop->JVLink1)
        read = Rd_Mv_List(*frTop->JVLink1, QStringLiteral("11"), {sat, sun});
    std::vector<QStringList> rows;
    for (const QString& e : read.entries)
        rows.push_back(Mk_MvList_Row(e.left(8).trimmed(), e.mid(8, 10).trimmed(), limit, picked.year(), s_kana));
    Put_Grid_Rows(stgMvList->model(), rows);
    for (int r = 1; r < stgMvList->RowCount(); ++r)
        stgMvList->setRowHeights(r, kMvRowHeight);
    stxtMvNum->setText(QString::number(rows.size()));
    // Sorted by column 0 ascending, with the sort state set to match.
    Srt_MvList(stgMvList->model(), 0, true);
    setSortState({0, true});
    stgMvList->viewport()->update();

    // The message is shown after the grid is filled, so whatever entries were read stay on screen.
    const QString message = Mv_List_Message(read.r1, read.r2);
    if (!message.isEmpty())
        showMessage(this, kAppCaption, message, MsgIcon::Error);
}

void TfrMvList::Srt_HeaderCol(int Col)
{
    sortHolder().headerSort(Col, true, [this](GridSort s) { Srt_MvList(stgMvList->model(), s.col, s.asc); });
    stgMvList->viewport()->update();
}

void TfrMvList::openCell(int ACol, int ARow)
{
    auto cell = [&](int c) { return stgMvList->Cells(c, ARow).trimmed(); };
    // On column 5, the horse window opens from columns 5 and 6. On column 12, the trainer window
    // gets columns 14 and 12, in that order.
    if (ACol == 5 && !cell(5).isEmpty())
        Opn_UmaRes_Form(this, cell(5), cell(6));
    else if (ACol == 12 && !cell(12).isEmpty())
        Opn_Chokyo_Form(this, cell(14), cell(12));
}

void TfrMvList::stgMvListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgMvList->MouseToCell(X, Y, c, r);
    // Rows below 1, including the header, give no menu.
    if (r < 1)
        return;
    // The key in column 4 is kept in this global because the menu item reads it later, when it is
    // clicked.
    gOpnPopKey = stgMvList->Cells(4, r).trimmed();
    // Enabled again at each opening from gRaceVtr; the item's text names the row's date and horse.
    pmnPlayCHVTR->setEnabled(gRaceVtr);
    pmnPlayCHVTR->setText(QStringLiteral("調教映像を再生 [") + stgMvList->Cells(0, r).trimmed() + u' ' +
                          stgMvList->Cells(5, r).trimmed() + QStringLiteral("] (&R)"));
    PopupMenu1->popup(stgMvList->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrMvList::pmnPlayCHVTRClick()
{
    // Checked again at click time: the flag, the stored key and the JV-Link control must all be
    // present.
    if (!gRaceVtr || gOpnPopKey.isEmpty() || !frTop || !frTop->JVLink1)
        return;
    const QString message = Play_Training_Video(*frTop->JVLink1, gOpnPopKey, gRaceVtr);
    if (!message.isEmpty())
        showMessage(this, kAppCaption, message, MsgIcon::Error);
}

bool TfrMvList::FormCloseQuery()
{
    if (!TBrowseForm::FormCloseQuery())
        return false;
    // A refused close keeps the table loaded. An accepted close empties the table shared by the
    // class.
    s_kana.clear();
    return true;
}
