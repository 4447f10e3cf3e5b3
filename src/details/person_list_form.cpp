/*
 * Builds and drives the jockey and trainer list window. buildControls lays out the filters, the
 * fourteen heading labels from kHeadings and the grid. FormCreate sizes the grid columns, places
 * the headings over them, runs the first load and only then adds the window-menu entry. Upd_List
 * reads the controls into a filter, runs Load_PersonList while pumping events, fills the grid and
 * re-sorts it; a heading click re-sorts it too. The sort state lives between calls as text in
 * three hidden labels. A double click on a name opens that person's detail window through shared
 * globals.
 */
#include "details/person_list_form.h"

#include "app/globals.h"
#include "platform/clock.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "racecard/racecard_dclr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// Cleared by ~TfrKshList only when it still points at the window being destroyed, so an older list
// going away never clears a newer one.
TfrKshList* frKshList = nullptr;

namespace {

// Given to every row after each load, including the single empty row of an empty result.
constexpr int kFormRowHeight = 18;

// A heading label spans the whole heading of the grid column it sorts (the column and its grid
// line), so that a click anywhere above the column sorts by it; its text starts kHeadingIndent in.
constexpr int kHeadingTop = 96;
constexpr int kHeadingHeight = 15;
constexpr int kHeadingIndent = 5;

// One heading label: name is both its object name and the name the sort state stores; col decides
// where placeHeadings puts it.
struct Heading {
    const char* name;
    const char16_t* ks; // caption of the jockey list
    const char16_t* ch; // caption of the trainer list
    int col;            // the grid column under it
    const char16_t* ksHint;
    const char16_t* chHint;
};

// The order matters: buildControls takes headings[4] as lbl_chaku, and headingNames() reports this
// order. The lbl_chaku caption is left empty here because Upd_List sets it from the period and
// course on every load.
constexpr Heading kHeadings[] = {
    {"lbl_Name", u"名前", u"名前", 0, nullptr, nullptr},
    {"lbl_tozai", u"所属", u"所属", 3, nullptr, nullptr},
    {"lbl_toroku", u"登", u"登", 6, nullptr, nullptr},
    {"lbl_seinen", u"生年", u"生年", 8, nullptr, nullptr},
    {"lbl_chaku", u"", u"", 9, nullptr, nullptr},
    {"lbl_honnum", u"騎乗", u"出走", 14, nullptr, nullptr},
    {"lbl_Wrate", u"勝率", u"勝率", 15, nullptr, nullptr},
    {"lbl_Rrate", u"連対", u"連対", 16, nullptr, nullptr},
    {"lbl_Frate", u"３着", u"３着", 17, nullptr, nullptr},
    {"lbl_Towin", u"通勝", u"通勝", 18, u"平地の通算勝利数です", u"平地の通算勝利数です"},
    {"lbl_Tonum", u"通乗", u"通出", 19, u"平地の通算騎乗数です", u"平地の通算出走数です"},
    {"lbl_ToWrate", u"勝率", u"勝率", 20, u"平地の通算勝率です", u"平地の通算勝率です"},
    {"lbl_ToRrate", u"連対", u"連対", 21, u"平地の通算連対率です", u"平地の通算連対率です"},
    {"lbl_ToFrate", u"３着", u"３着", 22, u"平地の通算３着内率です", u"平地の通算３着内率です"},
};

// A width below 1 marks a column that placeHeadings leaves out when it sums widths. For example,
// lbl_tozai over column 3 starts at the grid's left plus 120 and one grid line, because columns 1
// and 2 are -1.
constexpr int kWidths[kPlColCount] = {120, -1, -1, 30, -1, -1, 20, -1, 32, 125, -1, -1, -1, -1, 30, 35, 35, 35, 34, 40,
                                      35, 35, 35};

} // namespace

const QStringList& TPersonListForm::headingNames()
{
    // Built once, on first use, from kHeadings.
    static const QStringList names = [] {
        QStringList n;
        for (const Heading& h : kHeadings)
            n << QLatin1String(h.name);
        return n;
    }();
    return names;
}

TPersonListForm::TPersonListForm(QWidget* owner, PersonListKind kind, const QString& name)
    : TDetailForm(owner, name), m_kind(kind)
{
    buildControls();
}

void TPersonListForm::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);
    const bool ks = m_kind == PersonListKind::Kisyu;

    auto* status = new QGroupBox(client);
    status->setGeometry(8, 4, 120, 44);
    chkGen = place(new QCheckBox(QStringLiteral("現役"), status), "chkGen", 8, 16, 50, 20);
    chkDel = place(new QCheckBox(QStringLiteral("抹消"), status), "chkDel", 60, 16, 50, 20);
    auto* region = new QGroupBox(client);
    region->setGeometry(134, 4, 220, 44);
    chkEast = place(new QCheckBox(QStringLiteral("関東"), region), "chkEast", 8, 16, 50, 20);
    chkWest = place(new QCheckBox(QStringLiteral("関西"), region), "chkWest", 60, 16, 50, 20);
    chkLocal = place(new QCheckBox(QStringLiteral("地方"), region), "chkLocal", 112, 16, 50, 20);
    chkKaigai = place(new QCheckBox(QStringLiteral("海外"), region), "chkKaigai", 164, 16, 50, 20);
    // Defaults: only active people, every region.
    chkGen->setChecked(true);
    for (QCheckBox* c : {chkEast, chkWest, chkLocal, chkKaigai})
        c->setChecked(true);

    named(new QLabel(QStringLiteral("名前"), client), "Label1")->setGeometry(364, 22, 30, 15);
    edtName = place(new QLineEdit(client), "edtName", 396, 18, 120, 21);
    // Only the trainer list has chkNmKan; on the jockey list it stays null, which
    // setControlsEnabled skips.
    if (!ks) {
        chkNmKan = place(new QCheckBox(QStringLiteral("完全一致"), client), "chkNmKan", 520, 20, 80, 20);
        chkNmKan->hide();
    }
    named(new QLabel(QStringLiteral("条件"), client), "Label2")->setGeometry(8, 60, 30, 15);
    cboJyo = place(new QComboBox(client), "cboJyo", 40, 56, 130, 21);
    cboJyo->addItems({"全場", "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉", "芝1600m以下",
                      "芝1601m～2200m", "芝2201m以上", "ダ1600m以下", "ダ1601m～2200m", "ダ2201m以上"});
    auto* period = named(new QGroupBox(QStringLiteral("成績"), client), "GroupBox3");
    period->setGeometry(180, 48, 180, 40);
    rbtnHonnen = place(new QRadioButton(QStringLiteral("本年"), period), "rbtnHonnen", 8, 16, 52, 20);
    rbtnZennen = place(new QRadioButton(QStringLiteral("前年"), period), "rbtnZennen", 62, 16, 52, 20);
    rbtnRuikei = place(new QRadioButton(QStringLiteral("通算"), period), "rbtnRuikei", 116, 16, 52, 20);
    btnUpdate = place(new QPushButton(QStringLiteral("表示更新"), client), "btnUpdate", 530, 56, 75, 25);
    btnClose = place(new QPushButton(QStringLiteral("閉じる"), client), "btnClose", 612, 56, 75, 25);
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 370, 60, 150, 16);
    ProgressBar1->setTextVisible(false);

    auto* note = named(new QLabel(QStringLiteral("※下の見出しをクリックすると、一覧をソートします"), client), "Label3");
    QFont red = font;
    red.setBold(true);
    note->setFont(red);
    note->setStyleSheet(QStringLiteral("color: red"));
    note->setGeometry(14, 80, 340, 15);

    for (const Heading& h : kHeadings) {
        auto* l = named(new TStaticText(QString::fromUtf16(ks ? h.ks : h.ch), client), h.name);
        l->setIndent(kHeadingIndent);
        const char16_t* hint = ks ? h.ksHint : h.chHint;
        if (hint)
            setHint(l, QString::fromUtf16(hint));
        // The label is captured so that lbl_NameClick knows which heading was clicked.
        connect(l, &TStaticText::clicked, this, [this, l] { lbl_NameClick(l); });
        headings << l;
    }
    lbl_chaku = headings[4];
    // Zero-sized and hidden; only their texts matter, as the sort state read by sortState and
    // written by setSortState.
    lbl_sort_fld = place(new QLabel(client), "lbl_sort_fld", 0, 0, 0, 0);
    lbl_sort_mae = place(new QLabel(client), "lbl_sort_mae", 0, 0, 0, 0);
    lbl_sort_jun = place(new QLabel(client), "lbl_sort_jun", 0, 0, 0, 0);
    for (QLabel* l : {lbl_sort_fld, lbl_sort_mae, lbl_sort_jun})
        l->hide();

    grid = place(new StringGrid(client), ks ? "stgKshList" : "stgChoList", 8, 114, 680, 350);
    // All painting goes through Paint_PersonList_Cell.
    grid->setDefaultDrawing(false);
    grid->OnDrawCell = [](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_PersonList_Cell(*g, c, r, rect, s, p);
    };
    stxtPickCnt = place(new QLabel(client), "stxtPickCnt", 600, 470, 50, 15);
    stxtPickCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    named(new QLabel(QStringLiteral("件"), client), "Label4")->setGeometry(654, 470, 20, 15);

    setCancelButton(this, btnClose);
    setUnlockOnClose(true);
    connect(btnUpdate, &QPushButton::clicked, this, &TPersonListForm::Upd_List);
    connect(btnClose, &QPushButton::clicked, this, &TPersonListForm::btnCloseClick);
    connect(grid, &StringGrid::DblClick, this, &TPersonListForm::gridDblClick);
}

void TPersonListForm::FormCreate()
{
    numberWindow();
    move(50, 50);
    setFixedSize(705, 530);
    rbtnHonnen->setChecked(true);
    cboJyo->setCurrentIndex(0);
    // Bold marks the current sort heading; the first load has no sort label, so Srt_KshList sorts
    // by wins and names lbl_chaku.
    QFont bold = lbl_chaku->font();
    bold.setBold(true);
    lbl_chaku->setFont(bold);
    grid->setColCount(kPlColCount);
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setTopRow(0);
    grid->setLeftCol(0);
    grid->setRowHeights(0, kFormRowHeight);
    // The widths must be set before placeHeadings, which reads them back.
    for (int c = 0; c < kPlColCount; ++c)
        grid->setColWidths(c, kWidths[c]);
    placeHeadings();
    // Loaded before addToWindowMenu, so the menu entry takes the caption of this load.
    Upd_List();
    addToWindowMenu();
}

void TPersonListForm::placeHeadings()
{
    // Heading i starts after the visible columns left of its column, each counted with its grid
    // line. Its width is its own column plus one grid line, so a click above the column or its
    // line reaches it.
    const int gridLeft = grid->x() + grid->frameWidth();
    for (int i = 0; i < headings.size(); ++i) {
        int left = gridLeft;
        for (int c = 0; c < kHeadings[i].col; ++c)
            if (grid->ColWidths(c) >= 1)
                left += grid->ColWidths(c) + StringGrid::GridLineWidth;
        headings[i]->setGeometry(left, kHeadingTop, grid->ColWidths(kHeadings[i].col) + StringGrid::GridLineWidth,
                                 kHeadingHeight);
    }
}

LblSortState TPersonListForm::sortState() const
{
    // Trimmed, so blank label texts read as an empty state, which is what the first load sees.
    return {lbl_sort_fld->text().trimmed(), lbl_sort_mae->text().trimmed(), lbl_sort_jun->text().trimmed()};
}

void TPersonListForm::setSortState(const LblSortState& s)
{
    lbl_sort_fld->setText(s.fld);
    lbl_sort_mae->setText(s.mae);
    lbl_sort_jun->setText(s.jun);
}

void TPersonListForm::setControlsEnabled(bool on)
{
    for (QWidget* w : QList<QWidget*>{chkGen, chkDel, chkEast, chkWest, chkLocal, chkKaigai, rbtnHonnen, rbtnZennen,
                                      rbtnRuikei, edtName, btnUpdate, btnClose, cboJyo, chkNmKan})
        if (w)
            w->setEnabled(on);
    // Headings are hidden during a load, so no sort click can reach the grid while it is being
    // refilled.
    for (TStaticText* h : std::as_const(headings))
        h->setVisible(on);
}

void TPersonListForm::Upd_List()
{
    // run.pump lets events run during the load, and the window can be closed and deleted then;
    // self turns null in that case, and both the guard and the code after the load check it.
    const QPointer<TPersonListForm> self(this);
    DetailRun run(this);
    setControlsEnabled(false);
    // The controls come back however the load ends (a store error included).
    const auto restore = qScopeGuard([this, self] {
        if (!self)
            return;
        grid->show();
        setControlsEnabled(true);
    });
    // With no radio button checked, the period falls through to 3 (career).
    const int period = rbtnHonnen->isChecked() ? 1 : rbtnZennen->isChecked() ? 2 : 3;
    const QString cond = cboJyo->currentText().trimmed();
    lbl_chaku->setText(Mk_Chaku_Caption(period, cond));

    grid->hide();
    // The grid is cut to one empty row before the load so that no stale rows show if the load
    // stops early.
    grid->setRowCount(1);
    for (int c = 0; c < kPlColCount; ++c)
        grid->setCells(c, 0, QString());
    stxtPickCnt->clear();

    const PersonListFilter filter =
        Mk_PersonList_Filter(period, cond, chkGen->isChecked(), chkDel->isChecked(), chkEast->isChecked(),
                             chkWest->isChecked(), chkLocal->isChecked(), chkKaigai->isChecked(), edtName->text(),
                             appclock::today().year());
    PersonListHooks hooks;
    hooks.setFileCount = [this](int n) {
        ProgressBar1->setRange(0, qMax(n, 1));
        ProgressBar1->setValue(0);
    };
    // The progress bar moves only while the run is live, but events are pumped after every file
    // either way.
    hooks.fileDone = [this, &run](int index) {
        if (run.live())
            ProgressBar1->setValue(index);
        run.pump();
    };
    const PersonListLoad load = Load_PersonList(m_kind, filter, hooks);
    if (!self)
        return;

    setWindowTitle(PersonList_Caption(m_kind, load.newestMakeDate));
    // Filled to the end even when the file count was 0, whose range was widened to 1.
    ProgressBar1->setValue(ProgressBar1->maximum());
    Set_PersonList_Grid(grid->model(), load);
    for (int r = 0; r < grid->RowCount(); ++r)
        grid->setRowHeights(r, kFormRowHeight);
    // Toggle is false, so a reload keeps the heading and direction of the last sort; the hidden
    // labels carry them across loads.
    LblSortState st = sortState();
    Srt_KshList(grid->model(), st, false);
    setSortState(st);

    // Counts the loaded rows, so an empty result shows 0 even though the grid keeps one empty row.
    stxtPickCnt->setText(QString::number(load.rows.size()));
}

void TPersonListForm::lbl_NameClick(TStaticText* Label)
{
    // Only the clicked heading is bold from now on.
    for (TStaticText* h : std::as_const(headings)) {
        QFont f = h->font();
        f.setBold(h == Label);
        h->setFont(f);
    }
    LblSortState st = sortState();
    // Clk_Sort_Label flips the direction when the same heading is clicked again.
    Clk_Sort_Label(grid->model(), st, Label->objectName());
    setSortState(st);
}

void TPersonListForm::gridDblClick()
{
    const int row = grid->Row();
    const QString code = grid->Cells(kPlCode, row).trimmed();
    // Acts only on the name column and only when the code reads as a nonzero number; the empty row
    // of an empty list has no code and is ignored.
    if (grid->Col() != kPlName || numfmt::strToIntDef(code, 0) == 0)
        return;
    const QString name = grid->Cells(kPlName, row).trimmed();
    if (m_kind == PersonListKind::Kisyu) {
        // The detail window reads the person from these globals, so they are set before it opens.
        gOpnKisyuCode = code;
        gOpnKisyuName = name;
        Opn_Detail_Form(this, QStringLiteral("TfrKishu"));
    } else {
        gOpnChokyosiCode = code;
        gOpnChokyosiName = name;
        Opn_Detail_Form(this, QStringLiteral("TfrChokyo"));
    }
}

void TPersonListForm::btnCloseClick()
{
    close();
}

void Paint_PersonList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                           QPainter& Canvas)
{
    CellStyle look = gridCellStyle(Grid, State);
    switch (ACol) {
    // Centred: region, status, birth year and the rate columns.
    case 3: case 6: case 8: case 15: case 16: case 17: case 20: case 21: case 22:
        look.align = Qt::AlignHCenter;
        break;
    case 9:
        // The counts column of the chosen period keeps its text alignment with a small indent.
        look.indent = 3;
        break;
    // Ride or start counts and the career win and ride counts are numbers, right-aligned.
    case 14: case 18: case 19:
        look.align = Qt::AlignRight;
        break;
    default:
        break;
    }
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), look, gStgPos);
}

TfrKshList::TfrKshList(QWidget* owner) : TPersonListForm(owner, PersonListKind::Kisyu, QStringLiteral("frKshList"))
{
    // A placeholder title; the load in FormCreate replaces it with PersonList_Caption.
    setWindowTitle(QStringLiteral("騎手一覧"));
    FormCreate();
}

TfrKshList::~TfrKshList()
{
    if (frKshList == this)
        frKshList = nullptr;
}
