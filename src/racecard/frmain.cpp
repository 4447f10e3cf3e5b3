/*
 * Builds and runs the race card window, an MDI child whose page control holds the runner and
 * past-runs grids side by side, bet and silks pages, sub lists, odds, changes and results. The
 * constructor builds every control, connects mark changes and runs FormCreate. FormCreate reads
 * the gOpnShu opening globals, lays out the grids for the chosen mode, loads the race and then
 * clears those globals. While active, the card publishes its runner grid, past-runs grid and
 * header texts in the gShu globals. Deactivation, close and destruction withdraw them only while
 * this card still holds them. Resize events of the client and of the runner page move the anchored
 * controls.
 */
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/mark_news.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/card_buttons.h"
#include "racecard/card_layouts.h"
#include "racecard/card_paint.h"
#include "racecard/handover.h"
#include "racecard/racecard_dclr.h"
#include "racecard/user_yoso.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The runner grid's columns are 7 px wider than the form was designed for (win odds, weight
// change, average corner): the runner grid is wider by as much, and what stands to its right moves
// right with the window's edge.
constexpr int kWider = 7;

// The client size the form was designed for; anchored controls follow the difference.
constexpr int kDesignWidth = 973 + kWider;
// placeAnchored grows controls by however much the client exceeds 980 x 598. A smaller client
// never shrinks them below the design layout.
constexpr int kDesignHeight = 598;

// The runner grid shows its last column whole. The past-runs grid leaves one blank pixel after the
// runner grid's last grid line and covers the rest of its right edge; it ends where the bet and
// silks pages begin.
struct MainGrids {
    int umaWidth;
    int kakoLeft;
};
// The normal card's runner grid is 448 wide from x 2, and its past-runs grid starts at x 447. The
// special card takes 14 px off both, giving 434 and 433.
constexpr MainGrids kNormalGrids{441 + kWider, 440 + kWider};
// Without the user-mark column and its grid line.
constexpr MainGrids kSpecialGrids{kNormalGrids.umaWidth - 14, kNormalGrids.kakoLeft - 14};
// This is the past-runs grid's right edge at design size. Its width is this minus its left edge,
// so 831 − 447 gives 384 on a normal card.
constexpr int kKakoRight = 824 + kWider;
// The bet and silks page control starts two pixels right of the past-runs grid, at 833, and
// placeAnchored shifts it right by the extra width.
constexpr int kKaiFukuLeft = 826 + kWider;
// Width of the main page control at design size, 974.
constexpr int kPagesWidth = 967 + kWider;
// The row of the progress bar and the pace labels under the grids, to the page's bottom.
constexpr int kPaceRowHeight = 20;

// Constructs W from the given arguments followed by its parent, then names it. Every helper below
// builds on this.
template <class W, class... A>
W* make(QWidget* parent, const char* name, A&&... args)
{
    return named(new W(std::forward<A>(args)..., parent), name);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = make<QLabel>(parent, name, text);
    l->setGeometry(r);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = make<QPushButton>(parent, name, text);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// An invalid default rectangle leaves the geometry to FormCreate, as happens for the runner,
// past-runs and odds grids.
StringGrid* grid(QWidget* parent, const char* name, const QRect& r = QRect())
{
    auto* g = make<StringGrid>(parent, name);
    g->setFixedCols(0);
    if (r.isValid())
        g->setGeometry(r);
    return g;
}

TStaticText* staticText(QWidget* parent, const char* name, const QRect& r)
{
    auto* t = make<TStaticText>(parent, name);
    t->setFrameShape(QFrame::Panel);
    t->setFrameShadow(QFrame::Sunken);
    t->setGeometry(r);
    return t;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = make<QRadioButton>(parent, name, text);
    b->setGeometry(r);
    return b;
}

// The sheet is created without a parent, and addTab gives it to the page control.
TTabSheet* sheet(TPageControl* pgc, const char* name, const QString& caption)
{
    auto* s = named(new TTabSheet, name);
    pgc->addTab(s, caption);
    return s;
}

// Rectangles given as top, left, height, width.
QRect tlhw(int top, int left, int height, int width)
{
    // Reorders the arguments into QRect's left, top, width, height. For example, tlhw(48, 0, 547,
    // 974) lies at x 0, y 48 and is 974 wide and 547 high.
    return QRect(left, top, width, height);
}

void clearGrid(StringGrid* g)
{
    // Empties each row's cells but keeps the row and column counts.
    for (int r = 0; r < g->RowCount(); ++r)
        g->model().setRowCells(r, {});
}

} // namespace

TfrMain::TfrMain(QWidget* owner) : TMdiChild(owner, QStringLiteral("frMain"))
{
    buildControls();
    // Mark changes made anywhere reach marksChanged for the window's whole life.
    connect(&MarkNews::instance(), &MarkNews::changed, this, &TfrMain::marksChanged);
    FormCreate();
}

// Gives Rnm_Grid_Marks the models of the nine grids that show marks, together with the mark list
// from before the change, then repaints every grid's viewport so the renamed marks appear.
void TfrMain::marksChanged(const QStringList& before)
{
    const QList<StringGrid*> grids = {stgUmaList,   stgSubList1, stgSubList2, stgSubList3, stgSubList4,
                                      stgSubList5,  stgTanfuku,  stgIdxList,  stgRList};
    QList<StringGridModel*> models;
    for (StringGrid* g : grids)
        models.append(&g->model());
    Rnm_Grid_Marks(models, before);
    for (StringGrid* g : grids)
        g->viewport()->update();
}

TfrMain::~TfrMain()
{
    // The hand-over is dropped only while it points at this card's model, so no global keeps a
    // pointer into the destroyed grid.
    withdrawHandOver();
    if (frMain == this)
        frMain = nullptr;
}

void TfrMain::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    // The pages and the grids follow the window's size, so it fills the area when maximised.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The client widget is kept in m_body so that its resize events can drive placeAnchored.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("frMainClient"));
    setWidget(m_body);
    QWidget* b = m_body;

    // Header.
    lbl_Date = label(b, "lbl_Date", QString(), QRect(6, 4, 64, 18));
    lbl_RaceNum = label(b, "lbl_RaceNum", QString(), QRect(72, 4, 64, 18));
    lbl_h_time = label(b, "lbl_h_time", QString(), QRect(138, 4, 48, 18));
    lbl_Crs = label(b, "lbl_Crs", QString(), QRect(188, 4, 96, 18));
    lbl_WeBa = label(b, "lbl_WeBa", QString(), QRect(286, 4, 150, 18));
    lbl_Cancel = label(b, "lbl_Cancel", QString(), QRect(438, 4, 60, 18));
    QFont bold = font;
    bold.setBold(true);
    lbl_Cancel->setFont(bold);
    QPalette red = lbl_Cancel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbl_Cancel->setPalette(red);
    lbl_RaceName = label(b, "lbl_RaceName", QString(), QRect(6, 26, 400, 18));
    lbl_RaceName->setFont(bold);
    lbl_biko = label(b, "lbl_biko", QString(), QRect(410, 26, 470 + kWider, 18));
    lbl_biko->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_Fid = label(b, "lbl_Fid", QString(), QRect());
    lbl_colmode = label(b, "lbl_colmode", QString(), QRect());
    lbl_tkbflg = label(b, "lbl_tkbflg", QString(), QRect());
    lbl_ShName = label(b, "lbl_ShName", QString(), QRect());
    // These hidden labels carry values rather than show them. lbl_Fid holds the window number,
    // lbl_colmode the past-runs mode, and lbl_ShName a text added to the caption.
    for (QLabel* hidden : {lbl_Fid, lbl_colmode, lbl_tkbflg, lbl_ShName})
        hidden->hide();

    btnVtr = button(b, "btnVtr", QStringLiteral("VTR"), QRect(500 + kWider, 0, 44, 24));
    btnPdk = button(b, "btnPdk", QStringLiteral("ﾊﾟﾄﾞｯｸ"), QRect(546 + kWider, 0, 52, 24));
    btnCrsDsp = button(b, "btnCrsDsp", QStringLiteral("ｺｰｽ"), QRect(600 + kWider, 0, 40, 24));
    btnTgtMark = button(b, "btnTgtMark", QStringLiteral("TG馬印"), QRect(642 + kWider, 0, 58, 24));
    btnOddsGet = button(b, "btnOddsGet", QStringLiteral("オッズ更新"), QRect(702 + kWider, 0, 90, 24));
    btnResult = button(b, "btnResult", QStringLiteral("レース結果"), QRect(794 + kWider, 0, 90, 24));
    btnClose = button(b, "btnClose", QStringLiteral("閉じる"), QRect(888 + kWider, 0, 75, 24));
    btnBkw = button(b, "btnBkw", QStringLiteral("↑"), QRect(888 + kWider, 24, 37, 22));
    btnFrw = button(b, "btnFrw", QStringLiteral("↓"), QRect(926 + kWider, 24, 37, 22));
    // FormCreate enables these from the JV-Link version gates.
    for (QPushButton* off : {btnVtr, btnPdk, btnCrsDsp})
        off->setEnabled(false);
    // FormCreate shows this only on a card whose first runner cell holds a number and whose key is
    // a JRA one.
    btnTgtMark->hide();
    setCancelButton(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TfrMain::btnCloseClick);
    connect(btnFrw, &QPushButton::clicked, this, &TfrMain::btnFrwClick);
    connect(btnBkw, &QPushButton::clicked, this, &TfrMain::btnBkwClick);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayVTR = named(PopupMenu1->addAction(QStringLiteral("レース動画を再生(&R)")), "pmnPlayVTR");
    pmnOpnShu = named(PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)")), "pmnOpnShu");
    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    pmnPlayCHVTR = named(PopupMenu2->addAction(QStringLiteral("調教映像を再生(&P)")), "pmnPlayCHVTR");

    // Pages, in form order.
    pgcMain = make<TPageControl>(b, "pgcMain");
    pgcMain->setOnDrawTab(Draw_ColorTab);
    tbsMain = sheet(pgcMain, "tbsMain", QStringLiteral("出馬表"));
    tbsKetto = sheet(pgcMain, "tbsKetto", QStringLiteral("血統"));
    tbsKyori = sheet(pgcMain, "tbsKyori", QStringLiteral("各成績"));
    tbsBnu = sheet(pgcMain, "tbsBnu", QStringLiteral("馬主"));
    tbsChokyo = sheet(pgcMain, "tbsChokyo", QStringLiteral("調教映像"));
    tbsMining = sheet(pgcMain, "tbsMining", QStringLiteral("ﾏｲﾆﾝｸﾞ"));
    tbsIdx = sheet(pgcMain, "tbsIdx", QStringLiteral("指数"));
    tbsChange = sheet(pgcMain, "tbsChange", QStringLiteral("変更情報"));
    tbsOdds = sheet(pgcMain, "tbsOdds", QStringLiteral("オッズ"));
    tbsResult = sheet(pgcMain, "tbsResult", QStringLiteral("レース結果"));

    // 出馬表: the two grids side by side, rows aligned; the runner grid has no scroll bars.
    stgUmaList = grid(tbsMain, "stgUmaList");
    stgUmaList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgUmaList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgUmaList->setDefaultDrawing(false);
    stgUmaList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                QPainter& Canvas) {
        const CellStyle s = UmaList_Cell_Style(g->model(), ACol, ARow, gridCellStyle(*g, State));
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), s, gStgPos, ARow == 0);
    };
    stgKako = grid(tbsMain, "stgKako");
    connect(stgUmaList, &StringGrid::TopLeftChanged, this, &TfrMain::stgUmaListTopLeftChanged);
    connect(stgKako, &StringGrid::TopLeftChanged, this, &TfrMain::stgKakoTopLeftChanged);
    connectKakoGrid();
    prgExec = make<QProgressBar>(tbsMain, "prgExec");
    prgExec->setTextVisible(false);
    prgExec->setGeometry(2, 516, 120, 12);
    lbl_cls3f = label(tbsMain, "lbl_cls3f", QString(), QRect(126, 514, 78, 16));
    lbl_ave3f = label(tbsMain, "lbl_ave3f", QString(), QRect(206, 514, 78, 16));
    lbl_pos = label(tbsMain, "lbl_pos", QString(), QRect(286, 514, 78, 16));
    lbl_pace = label(tbsMain, "lbl_pace", QString(), QRect(366, 514, 74, 16));

    pgcKaiFuku = make<TPageControl>(tbsMain, "pgcKaiFuku");
    pgcKaiFuku->setTabPosition(QTabWidget::South);
    pgcKaiFuku->setOnDrawTab(Draw_ColorTab);
    tbsKaime = sheet(pgcKaiFuku, "tbsKaime", QStringLiteral("買目"));
    tbsFuku = sheet(pgcKaiFuku, "tbsFuku", QStringLiteral("服色"));
    // y steps 114 px per bet grid: a 14 px label, a 96 px grid and a 4 px gap. The four labels
    // therefore sit at 2, 116, 230 and 344.
    int y = 2;
    auto betGrid = [&](QLabel*& l, StringGrid*& g, const char* lname, const char* text, const char* gname) {
        l = label(tbsKaime, lname, QString::fromUtf8(text), QRect(4, y, 110, 14));
        g = grid(tbsKaime, gname, QRect(4, y + 14, 114, 96));
        y += 114;
    };
    betGrid(lbl_Umaren, stgUmaren, "lbl_Umaren", "馬連", "stgUmaren");
    betGrid(lbl_Umatan1, stgUmatan1, "lbl_Umatan1", "馬単１着付け", "stgUmatan1");
    betGrid(lbl_Umatan2, stgUmatan2, "lbl_Umatan2", "馬単２着付け", "stgUmatan2");
    betGrid(lbl_Renfuku, stgRenfuku, "lbl_Renfuku", "３連複", "stgRenfuku");
    GroupBox1 = make<QGroupBox>(tbsKaime, "GroupBox1", QStringLiteral("予想"));
    rbtnPC = radio(GroupBox1, "rbtnPC", QStringLiteral("PC"), QRect(8, 12, 44, 16));
    rbtnUS = radio(GroupBox1, "rbtnUS", QStringLiteral("US"), QRect(54, 12, 44, 16));
    dgrFuku = grid(tbsFuku, "dgrFuku", QRect(2, 2, 124, 440));
    btnAllUpd = button(tbsFuku, "btnAllUpd", QStringLiteral("一括取得"), QRect(2, 446, 80, 22));

    // Sub tabs.
    stgSubList1 = grid(tbsKetto, "stgSubList1", QRect(4, 4, 950, 500));
    stgSubList2 = grid(tbsKyori, "stgSubList2", QRect(4, 30, 950, 474));
    stgSubList4 = grid(tbsBnu, "stgSubList4", QRect(4, 30, 950, 474));
    btnFukuData = button(tbsBnu, "btnFukuData", QStringLiteral("服色取得"), QRect(4, 4, 100, 22));
    setHint(btnFukuData, QStringLiteral("各馬主の服色画像を取得します"));
    stgSubList3 = grid(tbsChokyo, "stgSubList3", QRect(4, 30, 950, 474));
    btnCKGet = button(tbsChokyo, "btnCKGet", QStringLiteral("映像情報取得"), QRect(4, 4, 100, 22));
    stgSubList5 = grid(tbsMining, "stgSubList5", QRect(4, 4, 950, 500));
    stgSubList5->hide();
    stgIdxList = grid(tbsIdx, "stgIdxList", QRect(4, 30, 950, 474));
    Label3 = label(tbsIdx, "Label3", QStringLiteral("指数の集計："), QRect(8, 8, 84, 16));
    rdbAllCrs = radio(tbsIdx, "rdbAllCrs", QStringLiteral("全ての馬場"), QRect(96, 6, 100, 18));
    rdbTgtCrs = radio(tbsIdx, "rdbTgtCrs", QStringLiteral("当該馬場"), QRect(200, 6, 90, 18));
    rdbRgeCrs = radio(tbsIdx, "rdbRgeCrs", QStringLiteral("当該馬場(±100ｍ)"), QRect(294, 6, 140, 18));
    cboKako = make<QComboBox>(tbsIdx, "cboKako");
    cboKako->setGeometry(440, 4, 90, 22);
    cboKako->addItems({QStringLiteral("近２走"), QStringLiteral("近３走"), QStringLiteral("近５走"), QStringLiteral("近10走")});
    cboKako->setCurrentIndex(2);
    lbl_SrCol = label(tbsIdx, "lbl_SrCol", QStringLiteral("1"), QRect());
    lbl_SrAsc = label(tbsIdx, "lbl_SrAsc", QStringLiteral("TRUE"), QRect());
    lbl_SrCol->hide();
    lbl_SrAsc->hide();

    // 変更情報.
    lbl_Ch_HTime = label(tbsChange, "lbl_Ch_HTime", QStringLiteral("発走時刻の変更"), QRect(8, 8, 120, 16));
    stxtBfTime = staticText(tbsChange, "stxtBfTime", QRect(8, 28, 80, 18));
    Label1 = label(tbsChange, "Label1", QStringLiteral("→"), QRect(94, 28, 16, 18));
    stxtAfTime = staticText(tbsChange, "stxtAfTime", QRect(114, 28, 80, 18));
    lbl_Ch_Crs = label(tbsChange, "lbl_Ch_Crs", QStringLiteral("コースの変更"), QRect(240, 8, 120, 16));
    stxtBfCrs = staticText(tbsChange, "stxtBfCrs", QRect(240, 28, 110, 18));
    Label2 = label(tbsChange, "Label2", QStringLiteral("→"), QRect(356, 28, 16, 18));
    stxtAfCrs = staticText(tbsChange, "stxtAfCrs", QRect(376, 28, 110, 18));
    lbl_Ch_Cancel = label(tbsChange, "lbl_Ch_Cancel", QStringLiteral("出走取消・競争除外"), QRect(8, 60, 160, 16));
    stgCancel = grid(tbsChange, "stgCancel", QRect(8, 80, 300, 400));
    lbl_Ch_Jky = label(tbsChange, "lbl_Ch_Jky", QStringLiteral("騎手の変更"), QRect(330, 60, 160, 16));
    stgChange = grid(tbsChange, "stgChange", QRect(330, 80, 420, 400));

    // オッズ.
    stgTanfuku = grid(tbsOdds, "stgTanfuku");
    stgWakuren = grid(tbsOdds, "stgWakuren");
    stgOddsList = grid(tbsOdds, "stgOddsList");
    stg_Kumi = grid(tbsOdds, "stg_Kumi");
    stg_Kumi2 = grid(tbsOdds, "stg_Kumi2");
    // Both combination grids stay hidden and disabled.
    for (StringGrid* g : {stg_Kumi, stg_Kumi2}) {
        g->hide();
        g->setEnabled(false);
    }
    Label8 = label(tbsOdds, "Label8", QStringLiteral("オッズ発表日時"), QRect());
    stxtOddsDate = staticText(tbsOdds, "stxtOddsDate", QRect());
    stxtKumi = staticText(tbsOdds, "stxtKumi", QRect());
    GroupBox2 = make<QGroupBox>(tbsOdds, "GroupBox2", QStringLiteral("種類"));
    GroupBox2->setGeometry(8, 2, 420, 44);
    // Each kind radio steps 68 px, so they sit at x 8, 76, 144, 212, 280 and 348, all inside the
    // 420 px box.
    int x = 8;
    auto kind = [&](const char* name, const char* text) {
        QRadioButton* r = radio(GroupBox2, name, QString::fromUtf8(text), QRect(x, 18, 64, 18));
        x += 68;
        return r;
    };
    rdbTanfuku = kind("rdbTanfuku", "単複枠");
    rdbUmaren = kind("rdbUmaren", "馬連");
    rdbUmatan = kind("rdbUmatan", "馬単");
    rdbWide = kind("rdbWide", "ワイド");
    rdbRenhuku = kind("rdbRenhuku", "３連複");
    rdbRentan = kind("rdbRentan", "３連単");
    rdbTanfuku->setChecked(true);
    cboTarget = make<QComboBox>(tbsOdds, "cboTarget");
    cboTarget->setGeometry(440, 20, 200, 22);

    // レース結果.
    stgRList = grid(tbsResult, "stgRList", QRect(4, 4, 950, 360));
    lstHarai = make<QListWidget>(tbsResult, "lstHarai");
    lstHarai->setGeometry(4, 370, 950, 130);
    setupOddsAndBetTabs();
    buildResultControls();

    buildSubTabs();
    connectCardCommands();
}

void TfrMain::FormCreate()
{
    // The opening globals gOpnShuToku and gOpnShuChiGrd are copied here, because step 15-16 clears
    // them.
    m_creating = true;
    m_toku = gOpnShuToku != 0;
    m_chiGrd = gOpnShuChiGrd;

    // 1-3. Place, flags, window number.
    setGeometry(5, 5, 985 + kWider, 640);
    // The area size is read before the layout, and only the widest past-runs mode in step 9 uses
    // it.
    const QSize topClient = frTop && frTop->MDIClient() ? frTop->MDIClient()->size() : QSize();
    m_idxRadioOn = false;
    numberWindow();
    // The window number is kept as text in the hidden lbl_Fid.
    lbl_Fid->setText(QString::number(Tag()));

    // 4. Colours; the runner card in front.
    for (TTabSheet* s : {tbsMain, tbsOdds, tbsKaime, tbsFuku, tbsKetto, tbsKyori, tbsChokyo, tbsResult, tbsChange,
                         tbsMining, tbsBnu, tbsIdx})
        s->setColor(gTabColor);
    pgcMain->setCurrentWidget(tbsMain);

    // 5. Fixed positions and the layout of the card's past runs.
    btnClose->move(888 + kWider, 0);
    pgcMain->setGeometry(tlhw(48, 0, 547, kPagesWidth));
    stgTanfuku->setGeometry(tlhw(56, 8, 420, 512));
    stgWakuren->setGeometry(tlhw(56, 524, 195, 430));
    stgOddsList->setGeometry(tlhw(56, 8, 420, 942));
    Label8->setGeometry(tlhw(490, 8, 12, 80));
    stxtOddsDate->setGeometry(tlhw(490, 96, 17, 145));
    stxtKumi->setGeometry(tlhw(490, 472, 17, 473));
    GroupBox1->setGeometry(tlhw(460, 10, 31, 103));
    // The special-registration card uses grids 14 px narrower, without the user-mark column.
    const MainGrids& places = m_toku ? kSpecialGrids : kNormalGrids;
    stgUmaList->setGeometry(tlhw(6, 2, 508, places.umaWidth));
    // The width is 831 − 447 = 384 on a normal card and 831 − 433 = 398 on a special one.
    stgKako->setGeometry(tlhw(6, places.kakoLeft, 508, kKakoRight - places.kakoLeft));
    pgcKaiFuku->setGeometry(tlhw(6, kKaiFukuLeft, 508, 133));
    lbl_colmode->setText(QString::number(gKakoMode));
    // The anchor base is the design size, not the current size, so every later client resize is
    // measured against 980 x 598.
    m_anchorSize = QSize(kDesignWidth, kDesignHeight);
    // The filters start only after every control has its design geometry.
    m_body->installEventFilter(this);
    tbsMain->installEventFilter(this);

    // 6. JV-Link's version gates.
    if (frTop && frTop->JVLink1)
        gJVLinkVer = frTop->JVLink1->m_JVLinkVersion();
    // Card_Creation_Gates turns the version number and gRaceVtr into the enable states of four
    // buttons.
    const CreationGates gates = Card_Creation_Gates(JVLink_Version_Number(gJVLinkVer), gRaceVtr);
    btnCrsDsp->setEnabled(gates.crsDsp);
    btnVtr->setEnabled(gates.vtr);
    btnCKGet->setEnabled(gates.ckGet);
    btnPdk->setEnabled(gates.pdk);

    // 7. Buttons of the race; the bet tab reads the PC marks.
    btnOddsGet->setEnabled(false);
    btnResult->setEnabled(false);
    // gKaimeRadioOn is false only across this programmatic check of rbtnPC.
    gKaimeRadioOn = false;
    rbtnPC->setChecked(true);
    gKaimeRadioOn = true;

    // 8. Header and the two grids.
    Clr_RaceHeader();
    // Both layouts depend on the grid, on whether the card is special, and on gKakoMode.
    Apply_Grid_Layout(*stgUmaList, Card_Grid_Layout(CardGrid::UmaList, m_toku, gKakoMode));
    Apply_Grid_Layout(*stgKako, Card_Grid_Layout(CardGrid::Kako, m_toku, gKakoMode));

    // 9. The widest layout takes the top window's space, up to 1530 x 875.
    if (gKakoMode == 4 && topClient.isValid()) {
        resize(topClient.width() < 1531 ? topClient.width() - 30 : 1530,
               topClient.height() < 876 ? topClient.height() - 30 : 875);
    }

    // 12. The other grids, before the race loads into them: they stand for the grids' design, so
    // that the load's condition headers and direction column stay.
    const std::pair<StringGrid*, CardGrid> grids[] = {
        {stgUmaren, CardGrid::Umaren},     {stgUmatan1, CardGrid::Umatan1},   {stgUmatan2, CardGrid::Umatan2},
        {stgRenfuku, CardGrid::Renfuku},   {stgSubList1, CardGrid::SubList1}, {stgSubList2, CardGrid::SubList2},
        {stgSubList3, CardGrid::SubList3}, {stgSubList4, CardGrid::SubList4}, {stgSubList5, CardGrid::SubList5},
        {stgRList, CardGrid::RList},       {stgCancel, CardGrid::Cancel},     {stgChange, CardGrid::Change},
        {stgIdxList, CardGrid::IdxList}};
    for (const auto& [g, which] : grids)
        Apply_Grid_Layout(*g, Card_Grid_Layout(which, m_toku, gKakoMode));

    // 10. The race.
    if (m_chiGrd) {
        // With m_chiGrd set, the card loads through Upd_Shutuba_Chi, and this step sets no caption
        // and no bet or silks page.
        Upd_Shutuba_Chi();
    } else {
        Upd_Shutuba();
        const QString date = lbl_Date->text();
        // After the load, lbl_Date holds yyyymmdd, so 20240317 is shown as 2024.03.17. An empty
        // date leaves that part of the caption empty.
        const QString shown = date.isEmpty() ? QString() : date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2);
        const QString rest = shown + u' ' + lbl_RaceNum->text().trimmed() + u' ' + lbl_ShName->text().trimmed();
        if (m_toku) {
            // A special-registration card cannot step to the next or previous race.
            btnFrw->setEnabled(false);
            btnBkw->setEnabled(false);
            pgcKaiFuku->setCurrentWidget(tbsFuku);
            setWindowTitle(QStringLiteral("特別登録馬 - ") + rest);
        } else {
            // Place codes below 11 open on the bet page, and any other code opens on the silks
            // page.
            pgcKaiFuku->setCurrentWidget(m_key.jyo() < 11 ? tbsKaime : tbsFuku);
            setWindowTitle(QStringLiteral("出馬表 - ") + rest);
        }
    }

    // 11. The horse-mark button for a JRA card with horse numbers.
    const QString caption = windowTitle();
    // For the two excluded captions the button keeps its current state. Otherwise it hides when
    // row 1, column 1 is not a number of 1 or more, and shows only when the key is JRA.
    if (!caption.contains(QStringLiteral("特別登録")) && !caption.contains(QStringLiteral("地方重賞"))) {
        if (numfmt::strToIntDef(stgUmaList->Cells(1, 1).trimmed(), 0) < 1)
            btnTgtMark->hide();
        else if (m_key.isJra())
            btnTgtMark->show();
    }

    // 13. The index tab over every going.
    rdbAllCrs->setChecked(true);
    // The index radio flag, false since step 1-3, turns on only after rdbAllCrs is checked in
    // code.
    m_idxRadioOn = true;

    // 14. Odds.
    if (!m_chiGrd) {
        // A special card keeps the odds and result buttons disabled. Any other card also fills the
        // odds target list.
        if (m_toku) {
            btnOddsGet->setEnabled(false);
            btnResult->setEnabled(false);
        } else {
            tbsOdds->setEnabled(true);
            Set_OddsTarget();
        }
    }

    // 15-16. The window menu; the opening mode is used up.
    if (frTop)
        frTop->Add_MenuItem(this);
    // The opening globals are cleared so that the next card does not inherit this card's mode.
    gOpnShuMode.clear();
    gOpnShuChiGrd = false;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    m_creating = false;

    // Activation of this window calls FormActivate, and activation of any other sub-window calls
    // FormDeactivate. A null window, meaning none is active, changes nothing.
    if (QMdiArea* area = mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w == this)
                FormActivate();
            else if (w)
                FormDeactivate();
        });
}

bool TfrMain::eventFilter(QObject* watched, QEvent* e)
{
    // Only resizes of the client and of the runner page are handled, and every event still goes on
    // to the base filter.
    if (e->type() == QEvent::Resize) {
        if (watched == m_body)
            placeAnchored();
        else if (watched == tbsMain)
            placePaceRow();
    }
    return TMdiChild::eventFilter(watched, e);
}

void TfrMain::placeAnchored()
{
    // The page control grows with the window; the past-runs grid grows to the right, the bet and
    // silks pages keep to the right.
    const int dw = qMax(0, m_body->width() - m_anchorSize.width());
    const int dh = qMax(0, m_body->height() - m_anchorSize.height());
    pgcMain->resize(kPagesWidth + dw, 547 + dh);
    // The past-runs grid keeps its left edge and grows by dw.
    stgKako->resize(kKakoRight - stgKako->x() + dw, stgKako->height());
    pgcKaiFuku->setGeometry(kKaiFukuLeft + dw, 6, 133, 508 + dh);
}

void TfrMain::placePaceRow()
{
    // The progress bar and the pace labels keep to the page's bottom, whatever height the tabs
    // leave it; the two grids fill the page down to them (508 high in a window of its first size).
    const int row = tbsMain->height() - kPaceRowHeight;
    stgUmaList->resize(stgUmaList->width(), row - stgUmaList->y());
    stgKako->resize(stgKako->width(), row - stgKako->y());
    for (QWidget* w : std::initializer_list<QWidget*>{prgExec, lbl_cls3f, lbl_ave3f, lbl_pos, lbl_pace})
        w->move(w->x(), row + (w == prgExec ? 2 : 0));
}

bool TfrMain::holdsHandOver() const
{
    // A card holds the hand-over while the global runner-grid pointer is its own model.
    return gShuUmaList == &stgUmaList->model();
}

void TfrMain::publishHandOver()
{
    // Every activation republishes the pointers and header texts, so they describe the card
    // activated last.
    gShuUmaList = &stgUmaList->model();
    gShuKako = &stgKako->model();
    gShuLblDate = lbl_Date->text();
    gShuLblRaceNum = lbl_RaceNum->text();
    gShuLblRaceName = lbl_RaceName->text();
    gShuLblHTime = lbl_h_time->text();
    gShuLblCrs = lbl_Crs->text();
    gShuLblBiko = lbl_biko->text();
}

void TfrMain::withdrawHandOver()
{
    if (holdsHandOver())
        clearHandOver();
}

void TfrMain::FormActivate()
{
    publishHandOver();
    if (frTop)
        for (QAction* a : {frTop->mnuCsvOut, frTop->mnuPdfOut, frTop->mnuHtmOut})
            a->setEnabled(true);
}

void TfrMain::FormDeactivate()
{
    // Another window took over: the hand-over goes, unless another card has taken it already.
    if (!holdsHandOver())
        return;
    withdrawHandOver();
    if (frTop)
        for (QAction* a : {frTop->mnuCsvOut, frTop->mnuPdfOut, frTop->mnuHtmOut})
            a->setEnabled(false);
}

bool TfrMain::FormCloseQuery()
{
    // A card that is loading or whose Close command is greyed stays open.
    if (m_loading > 0 || !m_sysClose)
        return false;
    // Empties the cells of fourteen grids and the payout list before the close.
    for (StringGrid* g : {stgUmaList, stgKako, stgSubList1, stgSubList2, stgSubList3, stgUmaren, stgUmatan1,
                          stgUmatan2, stgTanfuku, stgWakuren, stgOddsList, stg_Kumi, stg_Kumi2, stgRList})
        clearGrid(g);
    lstHarai->clear();
    // There may be no locking instance, in which case this step is skipped.
    if (TWindowLocking* locking = TWindowLocking::instance())
        locking->swc_enable(QString(), true);
    return true;
}

void TfrMain::closeEvent(QCloseEvent* e)
{
    TMdiChild::closeEvent(e);
    // FormClose runs only when the base close handling left the event accepted. m_closed records
    // that the close went through.
    if (e->isAccepted()) {
        m_closed = true;
        FormClose();
    }
}

void TfrMain::FormClose()
{
    withdrawHandOver();
    if (frMain == this)
        frMain = nullptr;
    // Disables two of the output menu items.
    if (frTop) {
        frTop->mnuCsvOut->setEnabled(false);
        frTop->mnuPdfOut->setEnabled(false);
    }
}

void TfrMain::btnCloseClick()
{
    close();
}

void TfrMain::stgUmaListTopLeftChanged()
{
    // The two grids scroll together, each handler setting the other's top row. The inequality
    // check ends the round trip, since the echoed call finds both rows equal.
    if (stgUmaList->TopRow() != stgKako->TopRow())
        stgKako->setTopRow(stgUmaList->TopRow());
}

void TfrMain::stgKakoTopLeftChanged()
{
    if (stgKako->TopRow() != stgUmaList->TopRow())
        stgUmaList->setTopRow(stgKako->TopRow());
}

// Scrolls the grid towards its last column.
void TfrMain::Scr_GridRight(StringGrid* Grid)
{
    // The grid keeps its left column where the last columns still fill the view.
    Grid->setLeftCol(Grid->ColCount() - 1);
}

void TfrMain::Swt_SysClose(bool Enable)
{
    // FormCloseQuery reads this flag. Each system-menu action whose shortcut is the Close sequence
    // or Ctrl+F4 is greyed or enabled to match.
    m_sysClose = Enable;
    if (QMenu* menu = systemMenu())
        for (QAction* a : menu->actions())
            if (a->shortcut() == QKeySequence(QKeySequence::Close) || a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4))
                a->setEnabled(Enable);
}

void TfrMain::Set_JraCtrl(const QString& JyoCD)
{
    // Codes 1 to 10 show stgSubList3 with its button and every control of the change page. Any
    // other value, including non-numeric text, which reads as 0, hides them.
    const int jyo = numfmt::strToIntDef(JyoCD, 0);
    const bool v = jyo >= 1 && jyo <= 10;
    for (QWidget* w : std::initializer_list<QWidget*>{stgSubList3, btnCKGet, lbl_Ch_HTime, stxtBfTime, Label1,
                                                      stxtAfTime, lbl_Ch_Crs, stxtBfCrs, Label2, stxtAfCrs,
                                                      lbl_Ch_Cancel, stgCancel, lbl_Ch_Jky, stgChange})
        w->setVisible(v);
}
