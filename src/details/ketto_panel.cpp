/*
 * Lays out the 30 pedigree boxes as framed panels in four columns, one column per generation, and
 * fills them from a KettoBoxes. build must run before show, because show reads every panel and its
 * name, year and number labels. The English name, colour and birthplace labels exist only in the
 * generations that have them and stay null elsewhere. Each label lets mouse events pass through to
 * its panel, so a double-click anywhere in a box reaches TKettoPanel, which reports the box number
 * to the shared handler.
 */
#include "details/ketto_panel.h"

#include "platform/ui/fonts.h"
#include "platform/vclcolor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Left edge, width and box height of a generation's column. The heights 160, 80, 40 and 20, times
// 2, 4, 8 and 16 boxes, give every column the same 320 pixels.
struct Column {
    int left, width, height;
};

Column columnOf(int gen)
{
    switch (gen) {
    case 1:
        return {8, 220, 160};
    case 2:
        return {228, 220, 80};
    case 3:
        return {448, 210, 40};
    default:
        return {658, 205, 20};
    }
}

// First box of each generation.
int firstBox(int gen)
{
    // Generation 1 gives 1, 2 gives 3, 3 gives 7 and 4 gives 15.
    return (1 << gen) - 1;
}

QLabel* boxLabel(QWidget* panel, const QString& name, int pixels, int left, int top, int width, int height)
{
    auto* l = new QLabel(panel);
    l->setObjectName(name);
    QFont f(kFontPGothic);
    f.setPixelSize(pixels);
    l->setFont(f);
    l->setGeometry(left, top, width, height);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

TKettoPanel::TKettoPanel(QWidget* parent, int k) : QFrame(parent), m_k(k)
{
    setObjectName(QStringLiteral("pne%1").arg(k, 2, 10, QLatin1Char('0')));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
}

void TKettoPanel::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick(m_k);
    e->accept();
}

void KettoPanels::build(QWidget* sheet, const std::function<void(int k)>& handler)
{
    for (int k = 1; k <= kKettoBoxes; ++k) {
        const int gen = Ketto_Generation(k);
        const Column c = columnOf(gen);
        auto* p = new TKettoPanel(sheet, k);
        // Boxes stack from the top of their column: box 9 is the third box of generation 3, so it
        // sits at left 448, top 8 + 2 × 40 = 88.
        p->setGeometry(c.left, 8 + (k - firstBox(gen)) * c.height, c.width, c.height);
        p->OnDblClick = handler;
        pne[k] = p;
        // Name and English-name labels carry two-digit numbers (lbl_nm09); the others carry one
        // digit (lbl_byr9).
        const QString two = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        const QString one = QString::number(k);
        switch (gen) {
        case 1:
            nm[k] = boxLabel(p, "lbl_nm" + two, 19, 8, 8, 204, 24);
            en[k] = boxLabel(p, "lbl_en" + two, 13, 8, 36, 204, 16);
            byr[k] = boxLabel(p, "lbl_byr" + one, 15, 8, 60, 204, 18);
            iro[k] = boxLabel(p, "lbl_iro" + one, 15, 8, 84, 204, 18);
            san[k] = boxLabel(p, "lbl_san" + one, 15, 8, 108, 204, 18);
            break;
        case 2:
            nm[k] = boxLabel(p, "lbl_nm" + two, 19, 8, 4, 204, 22);
            en[k] = boxLabel(p, "lbl_en" + two, 13, 8, 27, 204, 15);
            byr[k] = boxLabel(p, "lbl_byr" + one, 15, 8, 44, 96, 17);
            iro[k] = boxLabel(p, "lbl_iro" + one, 15, 108, 44, 96, 17);
            break;
        case 3:
            nm[k] = boxLabel(p, "lbl_nm" + two, 16, 6, 2, 198, 19);
            byr[k] = boxLabel(p, "lbl_byr" + one, 13, 6, 22, 100, 15);
            break;
        default:
            nm[k] = boxLabel(p, "lbl_nm" + two, 13, 4, 2, 150, 16);
            byr[k] = boxLabel(p, "lbl_byr" + one, 12, 156, 3, 45, 14);
            break;
        }
        // Every box gets this hidden number label, whatever its generation.
        ktn[k] = boxLabel(p, "lbl_ktn" + one, 12, 0, 0, 10, 10);
        ktn[k]->hide();
    }
}

void KettoPanels::show(const KettoBoxes& boxes)
{
    for (int k = 1; k <= kKettoBoxes; ++k) {
        const KettoBox& b = boxes.box[k];
        QPalette pal = pne[k]->palette();
        pal.setColor(QPalette::Window, vclColor(Ketto_Box_Color(k)));
        pne[k]->setPalette(pal);
        nm[k]->setText(b.name);
        QFont f = nm[k]->font();
        f.setBold(b.navy);
        nm[k]->setFont(f);
        QPalette np = nm[k]->palette();
        np.setColor(QPalette::WindowText, b.navy ? QColor(0, 0, 128) : QColor(Qt::black));
        nm[k]->setPalette(np);
        // Generations without English name, colour or birthplace labels have null entries here,
        // and those are skipped.
        for (auto [label, text] : {std::pair{en[k], &b.eng}, std::pair{iro[k], &b.iro}, std::pair{san[k], &b.san}})
            if (label)
                label->setText(*text);
        byr[k]->setText(b.byr);
        ktn[k]->setText(b.num);
    }
}
