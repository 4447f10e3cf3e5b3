#include "platform/ui/style.h"

#include "platform/ui/fonts.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>

TFormStyle::TFormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int TFormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // A check box or radio button of the original platform: a 13-pixel box, its caption 16 pixels
    // in (the totals window's 46-pixel "3連複" leaves its text 30). The toolkit places a check
    // box's caption one pixel nearer its box than a radio button's.
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 13;
    case PM_CheckBoxLabelSpacing: return 4;
    case PM_RadioButtonLabelSpacing: return 3;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void TFormStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool,
                              const QString& text, QPalette::ColorRole textRole) const
{
    // The palette comes in the colour group of the control's state, as the toolkit's styles use it.
    if (text.isEmpty())
        return;
    painter->save();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(pal.brush(textRole), painter->pen().widthF()));
    drawLayoutText(*painter, rect, flags, text);
    painter->restore();
}

void installFormStyle()
{
    QApplication::setStyle(new TFormStyle);
}
