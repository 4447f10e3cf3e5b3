#pragma once
// The look the layouts were drawn for, on top of the toolkit's own style: captions drawn by the
// layout text rule (fonts.h), check boxes and radio buttons with the original platform's box, so
// that a caption starts where the layout left room for it, and group boxes framed through the
// middle of their caption, so that the controls the layouts place just below a caption lie inside
// the frame.
#include <QProxyStyle>

class TFormStyle : public QProxyStyle {
    Q_OBJECT
public:
    TFormStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Makes TFormStyle the application's style. Call once, after the application object exists.
void installFormStyle();
