#pragma once
// The look the layouts were drawn for, on top of the toolkit's own style: captions drawn by the
// layout text rule (fonts.h), and check boxes and radio buttons with the original platform's box,
// so that a caption starts where the layout left room for it.
#include <QProxyStyle>

class TFormStyle : public QProxyStyle {
    Q_OBJECT
public:
    TFormStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Makes TFormStyle the application's style. Call once, after the application object exists.
void installFormStyle();
