/*
 * Gives tab sheets a solid background colour and lets a page control paint its own tabs. TTabSheet
 * fills itself with its colour unless the colour is clBtnFace. TPageControl swaps in its own tab
 * bar, which calls OnDrawTab for each tab while a handler is set and otherwise paints as usual.
 * Draw_ColorTab is one such handler; it reads the two tab colour globals.
 */
#include "platform/ui/tabsheet.h"

#include "platform/ui/fonts.h"
#include "platform/vclcolor.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTabBar>

// Read on every paint by Draw_ColorTab, so a new value shows at the next repaint of a tab bar.
quint32 gTabColor = 0xE6E8E7;
quint32 gTabColorOff = 0xE2E2E2;

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {}

void TTabSheet::setColor(quint32 Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void TTabSheet::paintEvent(QPaintEvent* e)
{
    // clBtnFace means no colour of its own: the sheet paints like a plain QWidget.
    if (FColor == clBtnFace) {
        QWidget::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), vclColor(FColor));
}

namespace {

// A tab bar whose tabs the page control's draw-tab event paints.
class OwnerDrawTabBar : public QTabBar {
public:
    explicit OwnerDrawTabBar(TPageControl* control) : QTabBar(control), m_control(control) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const TDrawTabEvent& draw = m_control->OnDrawTab();
        // With no handler, the style paints the tabs, so an empty OnDrawTab restores the normal
        // look.
        if (!draw) {
            QTabBar::paintEvent(e);
            return;
        }
        QPainter p(this);
        p.setFont(m_control->font());
        // One painter serves all tabs in index order, so a pen or brush a handler leaves set
        // carries over to the next tab.
        for (int i = 0; i < count(); ++i)
            draw(m_control, i, tabRect(i), i == currentIndex(), p);
    }

private:
    TPageControl* m_control;
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Installed in the constructor so that every page control can take a draw-tab handler later
    // without rebuilding its tabs.
    setTabBar(new OwnerDrawTabBar(this));
}

void TPageControl::setOnDrawTab(TDrawTabEvent handler)
{
    m_onDrawTab = std::move(handler);
    // The bar only checks the handler when it paints, so it is repainted here to apply the change
    // at once.
    tabBar()->update();
}

void Draw_ColorTab(TPageControl* Control, int TabIndex, const QRect& Rect, bool Active, QPainter& Canvas)
{
    // Fills the whole tab rectangle, so the style's frame and background do not show.
    Canvas.fillRect(Rect, vclColor(Active ? gTabColor : gTabColorOff));
    Canvas.setPen(Control->palette().color(QPalette::WindowText));
    drawLayoutText(Canvas, Rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic,
                   Control->tabText(TabIndex));
}
