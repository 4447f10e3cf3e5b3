/*
 * Builds and fills the header and the condition-table tab shared by the jockey and trainer
 * windows; the differences between the two come in PersonFormValues. buildControls creates the
 * widgets and must run before FormCreate. FormCreate sets sizes and the grid shape, marks the
 * class's Escape byte, lets the subclass prepare its tabs, and then reads the hand-over code and
 * name and fills the profile. Fill_Profile stores the result of fillProfile and also fills the
 * condition combo. Each combo choice re-reads the record and refills the grid through the free
 * Fill_ChaList.
 */
#include "details/person_form.h"

#include "app/globals.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/racecard_dclr.h"

#include <QComboBox>
#include <QLabel>
#include <QShortcut>

namespace {

// Names of the count rows' labels: prefix, then 1, 2, 3, _gai, _sum, Sho, Ren, San.
const char* const kRowPrefix[kPersonCountRows] = {"lbl_Hira", "lbl_Sho", "lbl_Hon_Hira", "lbl_Hon_Sho", "lbl_Zen_Hira",
                                                  "lbl_Zen_Sho"};
const char* const kRowCaption[kPersonCountRows] = {"Label1", "Label7", "Label10", "Label25", "Label36", "Label47"};
// Suffix order matches the texts Fill_Profile writes: first, second, third, out, total, then the
// three rates. For example, "lbl_Hon_Sho" + "_gai" names one label.
const char* const kCountSuffix[8] = {"1", "2", "3", "_gai", "_sum", "Sho", "Ren", "San"};

const char* const kChaHeaders[9] = {"条件", "１着", "２着", "３着", "着外", "合計", "勝率", "連対率", "３着内"};
// The nine widths add up to 420 pixels inside the 453-pixel grid.
constexpr int kChaWidths[9] = {120, 30, 30, 30, 35, 40, 45, 45, 45};

} // namespace

// Only stores the values; no widget exists until buildControls runs.
TPersonForm::TPersonForm(QWidget* owner, const PersonFormValues& values)
    : TDetailForm(owner, QLatin1String(values.formName)), m_values(values)
{
}

void TPersonForm::buildControls()
{
    QFont font(kFontPGothic);
    font.setPixelSize(12);
    setFont(font);
    auto* client = new QWidget(this);
    setWidget(client);

    // These two labels hold the hand-over code and name that findRecord searches by.
    lbl_code = placeLabel(client, QLatin1String(m_values.codeLabel), QString(), 0, 0, 0);
    lbl_name = placeLabel(client, QLatin1String(m_values.nameLabel), QString(), 0, 0, 0);

    lbl_Name = placeLabel(client, QLatin1String(m_values.nameHeader), QString::fromUtf16(m_values.nameCaption), 8, 8,
                     m_values.nameWidth);
    QFont bold = font;
    bold.setBold(true);
    lbl_Name->setFont(bold);
    lbl_Shozoku = placeLabel(client, QStringLiteral("lbl_Shozoku"), QString(), 278, 8, 101);
    lbl_MakeDate = placeLabel(client, QStringLiteral("lbl_MakeDate"), QString(), 384, 8, 120);

    placeLabel(client, QStringLiteral("Label54"), QStringLiteral("生年月日"), 8, 28);
    lbl_bd_yr = placeLabel(client, QStringLiteral("lbl_bd_yr"), QString(), 58, 28, 28);
    placeLabel(client, QStringLiteral("Label56"), QStringLiteral("年"), 88, 28);
    lbl_bd_mt = placeLabel(client, QStringLiteral("lbl_bd_mt"), QString(), 102, 28, 14);
    placeLabel(client, QStringLiteral("Label58"), QStringLiteral("月"), 118, 28);
    lbl_bd_dy = placeLabel(client, QStringLiteral("lbl_bd_dy"), QString(), 132, 28, 14);
    placeLabel(client, QStringLiteral("Label59"), QStringLiteral("日"), 148, 28);
    lbl_ish_cap = placeLabel(client, QStringLiteral("lbl_ish_cap"), QStringLiteral("免許交付"), 300, 28);
    lbl_ish_yr = placeLabel(client, QStringLiteral("lbl_ish_yr"), QString(), 352, 28, 28);
    lbl_ish_cap2 = placeLabel(client, QStringLiteral("lbl_ish_cap2"), QStringLiteral("年"), 382, 28);
    lbl_del_cap = placeLabel(client, QStringLiteral("lbl_del_cap"), QStringLiteral("["), 404, 28);
    lbl_del_kbn = placeLabel(client, QStringLiteral("lbl_del_kbn"), QString(), 410, 28, 28);
    lbl_del_cap2 = placeLabel(client, QStringLiteral("lbl_del_cap2"), QStringLiteral("]"), 440, 28);

    // Six count rows: a period caption for each pair, the surface, the counts and the rates.
    placeLabel(client, QStringLiteral("Label60"), QStringLiteral("（通算）"), 8, 50);
    lbl_Hon_Year = placeLabel(client, QStringLiteral("lbl_Hon_Year"), QString(), 8, 86, 70);
    lbl_Zen_Year = placeLabel(client, QStringLiteral("lbl_Zen_Year"), QString(), 8, 122, 70);
    // Left edges and widths of the eight labels in each row. The separators placed below fall in
    // the gaps: the first count ends at 142 and "-" sits at 144, and the total at 268 is enclosed
    // by "[" at 262 and "]" at 306.
    const int counts[8] = {112, 150, 188, 226, 268, 316, 380, 444};
    const int widths[8] = {30, 30, 30, 34, 36, 62, 62, 62};
    // Runs across all rows, so the 30 separator labels get distinct names, Label100 to Label129.
    int sep = 0;
    for (int row = 0; row < kPersonCountRows; ++row) {
        // Rows are 18 pixels apart, so row 2 at 86 and row 4 at 122 line up with the two year
        // labels placed above, one per pair.
        const int top = 50 + row * 18;
        rowCaption[row] = placeLabel(client, QLatin1String(kRowCaption[row]),
                                row % 2 == 0 ? QStringLiteral("平地") : QStringLiteral("障害"), 80, top, 30);
        for (int i = 0; i < 8; ++i) {
            QLabel* l = placeLabel(client, QLatin1String(kRowPrefix[row]) + QLatin1String(kCountSuffix[i]), QString(),
                              counts[i], top, widths[i]);
            // Counts and total are right-aligned; the rates keep the default alignment.
            if (i < 5)
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rowLabels[row][i] = l;
        }
        for (const auto& [left, text] : {std::pair{144, "-"}, {182, "-"}, {220, "-"}, {262, "["}, {306, "]"}})
            placeLabel(client, QStringLiteral("Label%1").arg(100 + sep++), QString::fromLatin1(text), left, top);
    }

    placeLabel(client, QStringLiteral("Label61"), QStringLiteral("（重賞勝）"), 8, 160);
    QFont fixed(kFontGothic);
    fixed.setPixelSize(12);
    for (int n = 0; n < 3; ++n) {
        // Three graded-win lines at 160, 178 and 196, in the fixed-pitch font.
        stxtGrdWin[n] = placeLabel(client, QStringLiteral("stxtGrdWin%1").arg(n + 1), QString(), 80, 160 + n * 18, 409);
        stxtGrdWin[n]->setFont(fixed);
    }

    pgcChList = named(new TPageControl(client), "pgcChList");
    pgcChList->setOnDrawTab(Draw_ColorTab);
    TabSheet1 = named(new TTabSheet(pgcChList), "TabSheet1");
    pgcChList->addTab(TabSheet1, QStringLiteral("条件別成績"));
    // FormCreate colours every sheet in this list.
    m_sheets = {TabSheet1};

    placeLabel(TabSheet1, QStringLiteral("Label62"), QStringLiteral("条件別成績"), 8, 8);
    cboCond = named(new QComboBox(TabSheet1), "cboCond");
    cboCond->setGeometry(80, 4, 140, 21);
    stgChaList = named(new StringGrid(TabSheet1), "stgChaList");
    stgChaList->setDefaultDrawing(false);
    stgChaList->OnDrawCell = [](StringGrid* g, int c, int r, const QRect& rect, GridDrawState s, QPainter& p) {
        Paint_ChaList_Cell(*g, c, r, rect, s, p);
    };

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // The byte is read at each key press, so Escape closes the window only while the class byte is
    // 1 at that moment.
    char* canClose = m_values.canClose;
    connect(esc, &QShortcut::activated, this, [this, canClose] {
        if (*canClose == 1)
            close();
    });
    connect(cboCond, &QComboBox::activated, this, &TPersonForm::cboCondChange);
    setUnlockOnClose(true);
}

void TPersonForm::FormCreate()
{
    numberWindow();
    resize(520, 588);
    *m_values.canClose = 1;
    prepareTabs();

    for (TTabSheet* sheet : std::as_const(m_sheets))
        sheet->setColor(gTabColor);
    pgcChList->setCurrentWidget(TabSheet1);
    pgcChList->setGeometry(8, 221, 489, 321);
    StringGrid* g = stgChaList;
    g->setGeometry(8, 32, 453, 257);
    g->setColCount(9);
    // One heading row and 16 data rows, which are the rows Fill_ChaList clears and refills.
    g->setRowCount(17);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setLeftCol(0);
    g->setRowHeights(0, 15);
    for (int c = 0; c < 9; ++c) {
        g->setColWidths(c, kChaWidths[c]);
        g->setCells(c, 0, QString::fromUtf8(kChaHeaders[c]));
    }

    placeBesideOpener(20, 50);
    // The hand-over texts must be in these labels before Fill_Profile, since findRecord reads
    // them.
    lbl_code->setText(*m_values.opnCode);
    lbl_name->setText(*m_values.opnName);
    Fill_Profile(lbl_name->text().trimmed());
    // Fill_Profile filled the combo; with no items, nothing is selected and the grid stays empty.
    if (cboCond->count() > 0) {
        cboCond->setCurrentIndex(0);
        Fill_ChaList(0);
    }
    setWindowTitle(QString::fromUtf16(m_values.captionPrefix) + lbl_name->text().trimmed());
    addToWindowMenu();
    afterMenu();
}

QByteArray TPersonForm::findRecord() const
{
    return m_values.find(lbl_code->text(), lbl_name->text());
}

void TPersonForm::Fill_Profile(const QString& Name)
{
    // Kept so that profile() returns what is on screen.
    m_profile = fillProfile(findRecord(), Name);
    const PersonProfile& p = m_profile;
    lbl_Name->setText(p.name);
    lbl_Shozoku->setText(p.shozoku);
    lbl_MakeDate->setText(p.makeDate);
    lbl_bd_yr->setText(p.bdYr);
    lbl_bd_mt->setText(p.bdMt);
    lbl_bd_dy->setText(p.bdDy);
    lbl_ish_yr->setText(p.ishYr);
    lbl_del_kbn->setText(p.delKbn);
    // The registration year and the delete-class text show or hide together, along with their
    // captions and brackets.
    for (QLabel* l : {lbl_del_kbn, lbl_ish_yr, lbl_ish_cap, lbl_ish_cap2, lbl_del_cap, lbl_del_cap2})
        l->setVisible(p.regShown);
    for (int row = 0; row < kPersonCountRows; ++row) {
        const PersonCountRow& r = p.rows[row];
        const QString texts[8] = {r.c1, r.c2, r.c3, r.gai, r.sum, r.sho, r.ren, r.san};
        for (int i = 0; i < 8; ++i)
            rowLabels[row][i]->setText(texts[i]);
    }
    lbl_Hon_Year->setText(p.honYear);
    lbl_Zen_Year->setText(p.zenYear);
    for (int n = 0; n < 3; ++n)
        stxtGrdWin[n]->setText(p.grdWin[n]);
    // Cleared first so that a second fill does not append duplicates.
    cboCond->clear();
    cboCond->addItems(p.cboCond);

    // Hints: the texts never change while the window is open, so they are set once.
    const QLabel* years[kPersonCountRows] = {nullptr, nullptr, lbl_Hon_Year, lbl_Hon_Year, lbl_Zen_Year, lbl_Zen_Year};
    for (int row = 0; row < kPersonCountRows; ++row) {
        // Rows 0 and 1 pass a null year; a null hint leaves that caption without a hint.
        const QString hint = Mk_Count_Row_Hint(row, years[row] ? years[row]->text() : QString());
        if (!hint.isNull())
            setHint(rowCaption[row], hint);
    }
    setHint(lbl_Name, lbl_Name->text().trimmed());
    setHint(lbl_Shozoku, lbl_Shozoku->text().trimmed());
}

void TPersonForm::Fill_ChaList(int Index)
{
    StringGrid* g = stgChaList;
    // Every data row is emptied and reset to 20 pixels first, so a condition with fewer rows
    // leaves no text from the previous one.
    for (int r = 1; r <= 16; ++r) {
        g->setRowHeights(r, 20);
        for (int c = 0; c < 9; ++c)
            g->setCells(c, r, QString());
    }
    // The record is looked up again on each call; every returned row must hold nine texts, one per
    // column.
    const QList<QStringList> rows = ::Fill_ChaList(findRecord(), Index, m_values.get);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 9; ++c)
            g->setCells(c, r + 1, rows[r][c]);
}

void TPersonForm::cboCondChange()
{
    Fill_ChaList(cboCond->currentIndex());
}

void Paint_ChaList_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State, QPainter& Canvas)
{
    CellStyle style = gridCellStyle(Grid, State);
    // Heading cells get an indent of 2; data cells are right-aligned, except the condition column
    // 0.
    if (ARow < Grid.FixedRows())
        style.indent = 2;
    else if (ACol > 0)
        style.align = Qt::AlignRight;
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), style, gStgPos);
}
