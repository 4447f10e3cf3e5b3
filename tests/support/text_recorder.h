#pragma once
// Painting that only records text: each run of text drawn, where its glyphs lie and the clip it
// was drawn under, so that a test can see whether a text shows whole where it is drawn.
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <gtest/gtest.h>

class StringGrid;

// A paint engine that draws nothing and keeps each run of text with the clip it was drawn under,
// in device coordinates.
class TextRecorder : public QPaintEngine {
public:
    struct Run {
        QString text;
        QRectF ink; // from the first to the last non-blank glyph, baseline box
        QRectF clip; // empty: no clip
    };
    QList<Run> runs;

    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override;
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override;
    void drawTextItem(const QPointF& p, const QTextItem& ti) override;

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

private:
    QTransform m_transform;
    QRegion m_clip;
    bool m_clipped = false;
};

// A device of screen resolution that only records text.
class TextDevice : public QPaintDevice {
public:
    TextRecorder engine;
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override;
};

// Writes text into the first data row's cell of column col and paints that cell as the grid
// does, at the origin: the span of its glyphs (each run measured in its own font), null when
// nothing shows. The cell is 0 .. ColWidths(col) across.
QRectF paintedCellText(StringGrid& g, int col, const QString& text);

// Pixels a text keeps free beside it in its cell, apart from the next cell's text.
constexpr int kCellTextGap = 2;

// Whether text painted in the cell of column col lies whole inside it and keeps kCellTextGap
// pixels of the cell free at the side its alignment leaves open: the left of a right-aligned
// number, the right of a left-aligned text.
::testing::AssertionResult showsWholeWithGap(StringGrid& g, int col, const QString& text, Qt::Edge open);
