/*
 * Builds and fills the horse data window: the constructor lays out every control, then FormCreate
 * reads the hand-over state once through Get_Uma_Opening and fills the header, statistics, history
 * grid, pedigree, siblings and training tabs in a fixed order. Later steps read what earlier ones
 * left behind: lbl_ktnum and the hidden lbl_ha_num carry numbers from step to step, and m_profile
 * decides whether the statistics stay hidden. The history grid's mouse handlers share the press
 * position through m_pressAt. They write global gOpn* variables before opening TfrMain, the
 * Opn_Kishu_Form window or a breeding-horse window.
 */
#include "details/fruma.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "app/racevideo.h"
#include "details/frsbdata.h"
#include "details/rireki_paint.h"
#include "details/uma_list.h"
#include "details/uma_rireki.h"
#include "details/uma_training_tab.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/clock.h"
#include "racecard/racecard_dclr.h"
#include "rating/compidx.h"
#include "rating/index_formulas.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/horsemaster.h"
#include "store/text_helpers.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

// The destructor clears it only when it points at the window being destroyed, so destroying some
// other window leaves it alone.
TfrUmaRes* frUmaRes = nullptr;

namespace {

// Pixel height of every row of the history grid, the header row included.
constexpr int kRowHeight = 17;

} // namespace

// buildControls must run first, because FormCreate places, sizes and fills the controls it
// creates.
TfrUmaRes::TfrUmaRes(QWidget* owner) : TDetailForm(owner, QStringLiteral("frUmaRes"))
{
    buildControls();
    FormCreate();
}

TfrUmaRes::~TfrUmaRes()
{
    if (frUmaRes == this)
        frUmaRes = nullptr;
}

void TfrUmaRes::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);

    lbl_Uname = placeLabel(client, "lbl_Uname", QString(), 16, 13, 153);
    QFont bold = font;
    bold.setPixelSize(15);
    bold.setBold(true);
    lbl_Uname->setFont(bold);
    lbl_Uname->setFixedHeight(18);
    lbl_Uname_EN = placeLabel(client, "lbl_Uname_EN", QString(), 25, 30, 165);
    lbl_seirei = placeLabel(client, "lbl_seirei", QString(), 176, 14, 44);
    lbl_color = placeLabel(client, "lbl_color", QString(), 224, 14, 44);
    lbl_toroku = placeLabel(client, "lbl_toroku", QString(), 272, 14, 40);

    placeLabel(client, "Label5", QStringLiteral("生年月日"), 16, 50);
    lbl_BYear = placeLabel(client, "lbl_BYear", QString(), 70, 50, 28);
    placeLabel(client, "Label6", QStringLiteral("年"), 100, 50);
    lbl_BMonth = placeLabel(client, "lbl_BMonth", QString(), 114, 50, 14);
    placeLabel(client, "Label7", QStringLiteral("月"), 130, 50);
    lbl_BDay = placeLabel(client, "lbl_BDay", QString(), 144, 50, 14);
    placeLabel(client, "Label8", QStringLiteral("日"), 158, 50);

    // The six prize labels are kept in one list so showProfile can hide them together for an
    // unnamed foal.
    m_prizeLabels = {placeLabel(client, "Label1", QStringLiteral("平地収得賞金"), 16, 68),
                     lbl_HiraShu = placeLabel(client, "lbl_HiraShu", QString(), 92, 68, 40),
                     placeLabel(client, "Label3", QStringLiteral("万円"), 134, 68),
                     placeLabel(client, "Label2", QStringLiteral("平地本賞金"), 16, 84),
                     lbl_HiraHon = placeLabel(client, "lbl_HiraHon", QString(), 92, 84, 40),
                     placeLabel(client, "Label4", QStringLiteral("万円"), 134, 84)};
    lbl_HiraShu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_HiraHon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    imgFuku = named(new QLabel(client), "imgFuku");
    imgFuku->setGeometry(196, 47, 49, 49);
    imgFuku->setScaledContents(true);
    btnRewrite = named(new QPushButton(QStringLiteral("再取得"), client), "btnRewrite");
    btnRewrite->setGeometry(252, 79, 50, 20);

    lbl_Titi = placeLabel(client, "lbl_Titi", QString(), 328, 16, 160);
    lbl_Haha = placeLabel(client, "lbl_Haha", QString(), 328, 36, 160);
    lbl_Hati = placeLabel(client, "lbl_Hati", QString(), 328, 56, 160);
    lbl_yutitle = placeLabel(client, "lbl_yutitle", QStringLiteral("馬名の意味由来"), 328, 84);
    lbl_Yurai = placeLabel(client, "lbl_Yurai", QString(), 328, 98, 420);
    lbl_stable = placeLabel(client, "lbl_stable", QString(), 496, 16, 260);
    lbl_Banushi = placeLabel(client, "lbl_Banushi", QString(), 496, 36, 260);
    lbl_Farm = placeLabel(client, "lbl_Farm", QString(), 496, 56, 393);
    lbl_Sale = placeLabel(client, "lbl_Sale", QString(), 496, 76, 393);

    // Condition statistics: three rows of captions and 80-pixel count labels.
    const char* captions[10] = {"総合成績", "中央成績", "中央芝", "右回", "左回", "重不", "中央ダ", "右回", "左回", "重不"};
    const char* countNames[10] = {"lbl_ChaSogo",  "lbl_ChaChuo",  "lbl_SibaSogo", "lbl_SibaRight", "lbl_SibaLeft",
                                  "lbl_SibaOmo",  "lbl_DartSogo", "lbl_DartRight", "lbl_DartLeft", "lbl_DartOmo"};
    const int rowTop[3] = {119, 140, 160};
    const QString stars = QStringLiteral("**-**-**-**");
    // Indices 0–1 fill row 0, while 2–5 and 6–9 fill rows 1 and 2, four to a row and 140 pixels
    // apart. For i = 7: row 2, slot (7 − 2) % 4 = 1, caption at x 156 and count label at x 210, y
    // 160. The captions are named Label9 to Label18.
    for (int i = 0; i < 10; ++i) {
        const int row = i < 2 ? 0 : (i < 6 ? 1 : 2);
        const int slot = i < 2 ? i : (i - 2) % 4;
        const int left = 16 + slot * 140;
        const QByteArray capName = "Label" + QByteArray::number(9 + i);
        m_statCaptions << placeLabel(client, capName.constData(), QString::fromUtf8(captions[i]), left, rowTop[row]);
        countLabels[i] = placeLabel(client, countNames[i], stars, left + 54, rowTop[row], 80);
    }
    // The three bracketed relative groups sit on the first row, right of its two count labels,
    // which end at x 290. Each group takes 160 pixels from x 300, so the groups start at 300, 460
    // and 620.
    struct Group {
        const char *open, *caption, *count, *close;
        QLabel** captionLabel;
        QLabel** countLabel;
    };
    const Group groups[3] = {{"Label26", "lbl_RaceDst", "lbl_DstChaku", "Label29", &lbl_RaceDst, &lbl_DstChaku},
                             {"Label19", "lbl_RaceCrs", "lbl_CrsChaku", "Label21", &lbl_RaceCrs, &lbl_CrsChaku},
                             {"Label20", "lbl_SameDist", "lbl_SameChaku", "Label22", &lbl_SameDist, &lbl_SameChaku}};
    int left = 300;
    for (const Group& g : groups) {
        m_brackets << placeLabel(client, g.open, QStringLiteral("("), left, rowTop[0], 6);
        *g.captionLabel = placeLabel(client, g.caption, QString(), left + 6, rowTop[0], 58);
        *g.countLabel = placeLabel(client, g.count, stars, left + 66, rowTop[0], 80);
        m_brackets << placeLabel(client, g.close, QStringLiteral("）"), left + 146, rowTop[0], 12);
        left += 160;
    }

    lbl_ktnum = placeLabel(client, "lbl_ktnum", QString(), 769, 0, 60);
    lbl_ktnum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnClose = named(new QPushButton(QStringLiteral("閉じる"), client), "btnClose");
    btnClose->setGeometry(832, 0, 60, 22);

    pgcUList = named(new TPageControl(client), "pgcUList");
    pgcUList->setTabPosition(QTabWidget::South);
    pgcUList->setOnDrawTab(Draw_ColorTab);
    // Tabs are added in this array's order, so TabSheet6 comes before TabSheet5 on the page
    // control.
    const std::pair<TTabSheet**, std::pair<const char*, const char*>> sheets[6] = {
        {&TabSheet1, {"TabSheet1", "成績"}},     {&TabSheet2, {"TabSheet2", "血統表"}},
        {&TabSheet3, {"TabSheet3", "兄弟"}},     {&TabSheet4, {"TabSheet4", "坂路調教"}},
        {&TabSheet6, {"TabSheet6", "ウッド調教"}}, {&TabSheet5, {"TabSheet5", "調教映像"}}};
    for (const auto& [sheet, names] : sheets) {
        *sheet = named(new TTabSheet(pgcUList), names.first);
        pgcUList->addTab(*sheet, QString::fromUtf8(names.second));
    }

    stgRc_rireki = named(new StringGrid(TabSheet1), "stgRc_rireki");
    stgRc_rireki->setGeometry(4, 4, 866, 327);
    // With default drawing off, the grid relies on the OnDrawCell handler set at the end of this
    // method.
    stgRc_rireki->setDefaultDrawing(false);

    ketto.build(TabSheet2, [this](int k) { pneDblClick(k); });
    stgUmaList = named(new StringGrid(TabSheet3), "stgUmaList");
    QFont gridFont(kFontGothic);
    gridFont.setPixelSize(12);
    stgUmaList->setFont(gridFont);
    // These labels stay hidden and only hold values: lbl_ha_num the breeding number for the
    // siblings list, lbl_ClNum and lbl_SrtAsc what Attach_UmaList and Set_UmaList_Sort are given.
    for (auto [l, name] : {std::pair{&lbl_ha_num, "lbl_ha_num"}, std::pair{&lbl_ClNum, "lbl_ClNum"},
                           std::pair{&lbl_SrtAsc, "lbl_SrtAsc"}}) {
        *l = named(new QLabel(client), name);
        (*l)->hide();
    }
    Attach_UmaList(this, stgUmaList, lbl_ClNum, lbl_SrtAsc);
    hcTab = new TUmaTrainingTab(this, TabSheet4, TrainingKind::Slope);
    wcTab = new TUmaTrainingTab(this, TabSheet6, TrainingKind::Wood);
    mvTab = new TUmaVideoTab(this, TabSheet5);
    // The number and name are read from the labels when the button is pressed, the number trimmed.
    connect(mvTab->btnMvlstGet, &QPushButton::clicked, this,
            [this] { mvTab->Upd_Mv_List(lbl_ktnum->text().trimmed(), lbl_Uname->text()); });

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pmnPlayVTR = named(PopupMenu1->addAction(QStringLiteral("レース動画を再生(&P)")), "pmnPlayVTR");
    pmnOpnShu = named(PopupMenu1->addAction(QStringLiteral("出馬表を開く(&S)")), "pmnOpnShu");

    setCancelButton(this, btnClose);
    emptyOnClose({stgRc_rireki, stgUmaList});
    emptyOnClose({hcTab->grid, wcTab->grid});
    connect(btnClose, &QPushButton::clicked, this, &TfrUmaRes::btnCloseClick);
    connect(btnRewrite, &QPushButton::clicked, this, &TfrUmaRes::btnRewriteClick);
    connect(stgRc_rireki, &StringGrid::DblClick, this, &TfrUmaRes::stgRc_rirekiDblClick);
    connect(stgRc_rireki, &StringGrid::MouseDown, this, &TfrUmaRes::stgRc_rirekiMouseDown);
    connect(pmnPlayVTR, &QAction::triggered, this, &TfrUmaRes::pmnPlayVTRClick);
    connect(pmnOpnShu, &QAction::triggered, this, &TfrUmaRes::pmnOpnShuClick);
    stgRc_rireki->OnDrawCell = [](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_Rireki_Cell(*g, c, r, rect, s, p);
    };
}

void TfrUmaRes::FormCreate()
{
    numberWindow();
    resize(915, 590);
    pgcUList->setGeometry(8, 176, 880, 363);
    lbl_Sale->setGeometry(496, 76, 393, 15);

    // The opening is read once; later changes to the hand-over variables do not reach this window.
    // Race mode opens 20 pixels from the opener and mode "結果" 30 pixels; any other mode keeps the
    // default position.
    m_open = Get_Uma_Opening();
    if (m_open.raceMode())
        placeBesideOpener(20, 20);
    else if (m_open.mode == u"結果")
        placeBesideOpener(30, 30);
    lbl_Uname->setText(m_open.Bamei);
    // lbl_ktnum must be set here, because Set_Ketto_Uma and Mk_Kyodai_List read it below.
    lbl_ktnum->setText(m_open.KettoNum);

    stgRc_rireki->setGeometry(4, 4, 866, 327);
    stgRc_rireki->setColCount(kRirekiCols);
    stgRc_rireki->setFixedCols(0);
    stgRc_rireki->setFixedRows(1);
    stgRc_rireki->setRowHeights(0, kRowHeight);
    // Rireki_Headers and Rireki_Widths must each have at least kRirekiCols entries.
    for (int c = 0; c < kRirekiCols; ++c) {
        stgRc_rireki->setCells(c, 0, Rireki_Headers()[c]);
        stgRc_rireki->setColWidths(c, Rireki_Widths()[c]);
    }

    // Order matters: showProfile fills m_profile, which showStatistics checks for an unnamed foal,
    // and Set_Ketto_Uma fills lbl_ha_num and the pedigree boxes that Mk_Kyodai_List reads.
    showProfile();
    showHistory();
    Set_Ketto_Uma();
    Mk_Kyodai_List();
    // Both training tabs start with the same range, derived from the opening mode, its race date
    // and today.
    const TrainingRange range = Training_First_Range(m_open.mode, m_open.RaceDate, appclock::today());
    hcTab->Init_List(m_open.KettoNum, range);
    wcTab->Init_List(m_open.KettoNum, range);
    mvTab->Init_Mv_List();

    for (TTabSheet* s : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet6, TabSheet5})
        s->setColor(gTabColor);
    // An unnamed foal has its prize and statistics rows hidden, so the tab control moves up from y
    // 176 to 90, the window shrinks from 590 to 505 pixels high and the pedigree tab opens first.
    if (m_profile.unnamedFoal) {
        setWindowTitle(QStringLiteral("産駒データ - ") + m_open.Bamei);
        pgcUList->setGeometry(8, 90, 880, 363);
        resize(width(), 505);
        pgcUList->setCurrentWidget(TabSheet2);
    } else {
        setWindowTitle(QStringLiteral("競走馬データ - ") + m_open.Bamei);
        pgcUList->setCurrentWidget(TabSheet1);
    }
    addToWindowMenu();
}

void TfrUmaRes::showProfile()
{
    // Kept in m_profile because showStatistics later reads unnamedFoal from it.
    m_profile = Dsp_Uma_Profile(m_open, appclock::today());
    const UmaProfile& p = m_profile;
    lbl_Uname_EN->setText(p.lbl_Uname_EN);
    lbl_seirei->setText(p.lbl_seirei);
    lbl_color->setText(p.lbl_color);
    lbl_stable->setText(p.lbl_stable);
    lbl_toroku->setText(p.lbl_toroku);
    lbl_Banushi->setText(p.lbl_Banushi);
    lbl_Farm->setText(p.lbl_Farm);
    lbl_Titi->setText(p.lbl_Titi);
    lbl_Haha->setText(p.lbl_Haha);
    lbl_Hati->setText(p.lbl_Hati);
    lbl_BYear->setText(p.lbl_BYear);
    lbl_BMonth->setText(p.lbl_BMonth);
    lbl_BDay->setText(p.lbl_BDay);
    lbl_HiraShu->setText(p.lbl_HiraShu);
    lbl_HiraHon->setText(p.lbl_HiraHon);
    lbl_yutitle->setVisible(p.lbl_yutitleVisible);
    lbl_Yurai->setText(p.lbl_Yurai);
    lbl_Sale->setText(p.lbl_Sale);

    // Without frTop no silks are fetched: the picture stays empty and the rewrite button is
    // hidden. A gJVLinkVer that is not a number is passed as 0.
    const UmaFuku fuku = frTop ? Get_Uma_Fuku(*frTop->JVLink1, numfmt::strToIntDef(gJVLinkVer, 0), gFukuAllTmUpd,
                                              p.BanusiCode, p.hasUM)
                               : UmaFuku{QImage(), false};
    imgFuku->setPixmap(QPixmap::fromImage(fuku.picture));
    btnRewrite->setVisible(fuku.rewriteVisible);

    // The name label widens from 153 to 190 pixels, so lbl_seirei and lbl_color shift right by 48
    // (176 to 224, 224 to 272), lbl_color into the place of the hidden lbl_toroku.
    if (p.unnamedFoal) {
        lbl_Uname->setFixedWidth(190);
        lbl_seirei->move(224, lbl_seirei->y());
        lbl_color->move(272, lbl_color->y());
        lbl_toroku->hide();
        for (QWidget* w : m_prizeLabels + statisticsLabels())
            w->hide();
    }
}

QList<QWidget*> TfrUmaRes::statisticsLabels() const
{
    // Captions and brackets, then the ten counts, the three relative counts and the three relative
    // captions.
    QList<QWidget*> out = m_statCaptions + m_brackets;
    for (QLabel* l : countLabels)
        out << l;
    out << lbl_DstChaku << lbl_CrsChaku << lbl_SameChaku << lbl_RaceDst << lbl_RaceCrs << lbl_SameDist;
    return out;
}

void TfrUmaRes::showHistory()
{
    Load_CompIdx_Set();
    // The race date is passed only in race mode; other modes pass an empty date.
    const RirekiResult h = Mk_Race_Rireki(ratingFormulas(), m_open.KettoNum,
                                          m_open.raceMode() ? m_open.RaceDate : QString(), m_open.openJyoCD,
                                          m_open.sameDistKey);
    StringGrid* g = stgRc_rireki;
    // There is always at least one data row under the header: no history gives 2 grid rows with
    // h.note in cell (0, 1), and 5 history rows give 6 grid rows.
    g->setRowCount(qMax(int(h.rows.size()), 1) + 1);
    for (int r = 1; r < g->RowCount(); ++r)
        g->setRowHeights(r, kRowHeight);
    for (int i = 0; i < h.rows.size(); ++i)
        for (int c = 0; c < kRirekiCols; ++c)
            g->setCells(c, i + 1, h.rows[i][c]);
    if (h.rows.isEmpty())
        g->setCells(0, 1, h.note);
    // Without an index the count labels keep the "**-**-**-**" text set in buildControls.
    if (h.hasIndex)
        showStatistics(Dsp_Chaku_Cnt(h.counts, Cnv_JyoCD_Name(m_open.openJyoCD), m_open.sameDistKey));
}

void TfrUmaRes::showStatistics(const UmaChakuLabels& l)
{
    for (int i = 0; i < 10; ++i)
        countLabels[i]->setText(l.counts[i]);
    lbl_DstChaku->setText(l.lbl_DstChaku);
    lbl_CrsChaku->setText(l.lbl_CrsChaku);
    lbl_SameChaku->setText(l.lbl_SameChaku);
    // An unnamed foal shows no statistics at all.
    const bool shown = l.relativeShown && !m_profile.unnamedFoal;
    // showStatistics runs after showProfile, so without the unnamedFoal check these calls would
    // show again the captions and brackets that showProfile hid.
    for (QLabel* c : {lbl_RaceDst, lbl_RaceCrs, lbl_SameDist})
        c->setVisible(shown);
    for (QWidget* b : m_brackets)
        b->setVisible(shown);
    lbl_RaceDst->setText(l.lbl_RaceDst);
    lbl_RaceCrs->setText(l.lbl_RaceCrs);
    lbl_SameDist->setText(l.lbl_SameDist);
}

void TfrUmaRes::Set_Ketto_Uma()
{
    // lbl_ha_num keeps box 2's breeding number, an even box and so opened as 繁殖牝馬, for
    // Mk_Kyodai_List.
    const KettoBoxes boxes = ::Set_Ketto_Uma(lbl_ktnum->text());
    ketto.show(boxes);
    lbl_ha_num->setText(boxes.ha_num);
}

void TfrUmaRes::Mk_Kyodai_List()
{
    // The grid is set up before the lookup, so it shows an empty list when no lines are found.
    Set_UmaList_Grid(*stgUmaList, false);
    stgUmaList->setGeometry(8, 8, 862, 320);
    const int thisYear = appclock::today().year();
    // The lookup uses box 2's breeding number, the byr text of box 2, this horse's number and the
    // current year, and the rows are built with that same year.
    const auto lines = Get_Foal_Lines(lbl_ha_num->text(), ketto.byr[2]->text(), lbl_ktnum->text(), thisYear);
    if (!lines)
        return;
    QList<QStringList> rows;
    for (const QByteArray& sk : *lines)
        rows << Mk_UmaList_Row(sk, std::nullopt, thisYear);
    Set_UmaList_Sort(lbl_ClNum, lbl_SrtAsc, Fill_UmaList(*stgUmaList, rows, true));
}

void TfrUmaRes::pneDblClick(int k)
{
    // The box text is treated as a breeding number, and a box without an HN record does nothing.
    // Odd boxes open as 種牡馬 and even ones as 繁殖牝馬, named from the HN record.
    const QString num = ketto.ktn[k]->text().trimmed();
    const QByteArray hn = Fnd_HN_Rec(num);
    if (hn.trimmed().isEmpty())
        return;
    Open_SbData(this, Ketto_Box_Kind(k), num, lineField(hn, Get_HN_FieldA, "Bamei"));
}

void TfrUmaRes::btnCloseClick()
{
    close();
}

void TfrUmaRes::btnRewriteClick()
{
    // In race mode the owner code comes from the opening; otherwise it is read again from the
    // horse's UM record. A null picture from Fuku_Rewrite keeps the current one.
    QString code = m_open.BanusiCode;
    if (!m_open.raceMode())
        code = lineField(Fnd_UM_Rec(lbl_ktnum->text().trimmed()), Get_UM_FieldA, "BanusiCode");
    if (frTop) {
        const QImage picture = Fuku_Rewrite(*frTop->JVLink1, code);
        if (!picture.isNull())
            imgFuku->setPixmap(QPixmap::fromImage(picture));
    }
    stgRc_rireki->setFocus();
}

void TfrUmaRes::stgRc_rirekiDblClick()
{
    // DblClick carries no position, so the cell is found from m_pressAt, recorded by
    // stgRc_rirekiMouseDown. A press outside the cells or on the header does nothing.
    int c = -1, r = -1;
    stgRc_rireki->MouseToCell(m_pressAt.x(), m_pressAt.y(), c, r);
    if (c < 0 || r < stgRc_rireki->FixedRows())
        return;
    Set_Opener_Pos(this);
    // When the first data row's date is not a positive number, as when the grid holds only the
    // note row, there is no race to open.
    if (numfmt::strToIntDef(stgRc_rireki->Cells(kRkDate, 1), 0) <= 0)
        return;
    // The current cell is used from here on, not the cell under m_pressAt.
    const int col = stgRc_rireki->Col(), row = stgRc_rireki->Row();
    const QString cell = stgRc_rireki->Cells(col, row).trimmed();
    // The race id is split by position: characters 0–7 into gOpnRaceDate, 8–9 into gOpnJyoCD and
    // 10–11 into gOpnRaceNum, each trimmed. TfrMain then opens in "過去" mode.
    if (col == kRkRaceName && !cell.isEmpty()) {
        const QString id = stgRc_rireki->Cells(kRkRaceId, row).trimmed();
        gOpnShuMode = QStringLiteral("過去");
        gOpnRaceDate = id.mid(0, 8).trimmed();
        gOpnJyoCD = id.mid(8, 2).trimmed();
        gOpnRaceNum = id.mid(10, 2).trimmed();
        Opn_Detail_Form(this, QStringLiteral("TfrMain"), false);
    } else if (col == kRkKisyu && !cell.isEmpty() && cell != u"**") {
        Opn_Kishu_Form(this, stgRc_rireki->Cells(kRkKisyuCode, row), cell);
    }
}

void TfrUmaRes::stgRc_rirekiMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    // The position is kept for every button because stgRc_rirekiDblClick needs it; only a right
    // press goes on to the menu.
    m_pressAt = QPoint(X, Y);
    if (Button != Qt::RightButton)
        return;
    int c = -1, r = -1;
    stgRc_rireki->MouseToCell(X, Y, c, r);
    // Only columns 0 to kRkRaceName of data rows open the menu.
    if (c < 0 || c > kRkRaceName || r < stgRc_rireki->FixedRows())
        return;
    const auto cell = [&](int col) { return stgRc_rireki->Cells(col, r).trimmed(); };
    // gOpnPopKey is written before Set_PopKey_Parts runs, and gOpnPopJyoCD is read only after it.
    // The second item is enabled when that code is a positive number.
    gOpnPopKey = cell(kRkRaceId);
    pmnPlayVTR->setEnabled(gRaceVtr);
    // Both items show the same label: date, ".", venue, race number, "R.", race name.
    const QString lbl = cell(kRkDate) + u'.' + cell(kRkJyo) + cell(kRkRaceNum) + u'R' + u'.' + cell(kRkRaceName);
    pmnPlayVTR->setText(QStringLiteral("レース映像を再生 [") + lbl + QStringLiteral("] (&R)"));
    Set_PopKey_Parts();
    pmnOpnShu->setText(QStringLiteral("出馬表を開く       [") + lbl + QStringLiteral("] (&S)"));
    pmnOpnShu->setEnabled(numfmt::strToIntDef(gOpnPopJyoCD, 0) > 0);
    // The video item starts from gRaceVtr and is disabled when JVMVCheck gives 0 or less for the
    // key; without frTop no check is made.
    if (gRaceVtr && frTop && frTop->JVLink1->JVMVCheck(gOpnPopKey) <= 0)
        pmnPlayVTR->setEnabled(false);
    PopupMenu1->popup(stgRc_rireki->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrUmaRes::pmnPlayVTRClick()
{
    // Plays the race of the gOpnPopKey set at the last right press; nothing happens without frTop.
    if (frTop)
        Play_Race_Video(this, *frTop->JVLink1, gOpnPopKey);
}

void TfrUmaRes::pmnOpnShuClick()
{
    // TfrMain opens with gOpnShuPopup set to 1 and gOpnShuRcList and gOpnShuToku cleared.
    gOpnShuPopup = 1;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    Opn_Detail_Form(this, QStringLiteral("TfrMain"), false);
}
