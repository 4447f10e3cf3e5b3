#include "platform/ui/style.h"

#include "platform/ui/fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleFactory>

namespace {

// An editable combo box of numbers (the distance boxes).
bool isNumberBox(const QWidget* w)
{
    const auto* c = qobject_cast<const QComboBox*>(w);
    if (!c || !c->isEditable() || c->count() == 0)
        return false;
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (int i = 0; i < c->count(); ++i)
        if (!number.match(c->itemText(i)).hasMatch())
            return false;
    return true;
}

} // namespace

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

// A group box as the original platform draws it: the caption 8 pixels in at the top, an etched
// frame from the caption's middle. The toolkit's own style frames the box below its caption, so
// that the controls the layouts place in the caption's row cross the frame. The room a layout
// gives a box's children stays the toolkit's.
int TFormStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_GroupBox_TextLabelVerticalAlignment)
        return Qt::AlignVCenter;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect TFormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                                 const QWidget* widget) const
{
    if (control == CC_GroupBox && sc != SC_GroupBoxContents)
        return QCommonStyle::subControlRect(control, option, sc, widget);
    return QProxyStyle::subControlRect(control, option, sc, widget);
}

void TFormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (control == CC_GroupBox)
        QCommonStyle::drawComplexControl(control, option, painter, widget);
    else
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void TFormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == PE_FrameGroupBox)
        QCommonStyle::drawPrimitive(element, option, painter, widget);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TFormStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Date pickers and number boxes show digits and separators only, which the fixed-pitch face
    // draws at the widths the layouts measured in the proportional one; their edit fields draw
    // text themselves, without the layout rule.
    if (widget->font().family() == kFontPGothic && (qobject_cast<QDateTimeEdit*>(widget) || isNumberBox(widget))) {
        QFont f = widget->font();
        f.setFamily(kFontGothic);
        widget->setFont(f);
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
