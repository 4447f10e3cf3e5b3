#include "support/text_recorder.h"

#include "platform/ui/stringgrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <climits>

bool TextRecorder::begin(QPaintDevice*)
{
    m_transform = QTransform();
    m_clip = QRegion();
    m_clipped = false;
    return true;
}

void TextRecorder::updateState(const QPaintEngineState& s)
{
    const DirtyFlags f = s.state();
    if (f & DirtyTransform)
        m_transform = s.transform();
    if (f & DirtyClipEnabled && !s.isClipEnabled())
        m_clipped = false;
    if (f & (DirtyClipRegion | DirtyClipPath)) {
        const QRegion r = f & DirtyClipRegion ? m_transform.map(s.clipRegion())
                                              : QRegion(m_transform.map(s.clipPath()).boundingRect().toAlignedRect());
        switch (s.clipOperation()) {
        case Qt::NoClip: m_clipped = false; break;
        case Qt::ReplaceClip:
            m_clip = r;
            m_clipped = true;
            break;
        case Qt::IntersectClip:
            m_clip = m_clipped ? m_clip & r : r;
            m_clipped = true;
            break;
        }
    }
}

void TextRecorder::drawTextItem(const QPointF& p, const QTextItem& ti)
{
    const QString text = ti.text();
    int first = 0, last = int(text.size());
    while (first < last && text.at(first).isSpace())
        ++first;
    while (last > first && text.at(last - 1).isSpace())
        --last;
    if (first == last)
        return;
    const QFontMetricsF fm(ti.font());
    const qreal left = fm.horizontalAdvance(text.left(first));
    const qreal right = fm.horizontalAdvance(text.left(last));
    const QRectF box(p.x() + left, p.y() - ti.ascent(), right - left, ti.ascent() + ti.descent());
    runs.append({text.mid(first, last - first), m_transform.mapRect(box),
                 m_clipped ? QRectF(m_clip.boundingRect()) : QRectF()});
}

int TextDevice::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth:
    case PdmHeight: return 4000;
    case PdmWidthMM:
    case PdmHeightMM: return 4000 * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

QRectF paintedCellText(StringGrid& g, int col, const QString& text)
{
    if (g.RowCount() < 2)
        g.setRowCount(2);
    g.setCells(col, 1, text);
    TextDevice dev;
    {
        QPainter p(&dev);
        p.setFont(g.font());
        g.paintCell(p, col, 1, QRect(0, 0, g.ColWidths(col), g.RowHeights(1)));
    }
    QRectF glyphs;
    for (const TextRecorder::Run& run : dev.engine.runs)
        glyphs = glyphs.isNull() ? run.ink : glyphs.united(run.ink);
    return glyphs;
}

::testing::AssertionResult showsWholeWithGap(StringGrid& g, int col, const QString& text, Qt::Edge open)
{
    const QRectF glyphs = paintedCellText(g, col, text);
    const int width = g.ColWidths(col);
    // Glyphs land on whole pixels: a fraction past the edge draws nothing there.
    const int left = qRound(glyphs.left()), right = width - qRound(glyphs.right());
    const int free = open == Qt::LeftEdge ? left : right;
    if (!glyphs.isNull() && left >= 0 && right >= 0 && free >= kCellTextGap)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" drawn at " << left << " .. "
                                         << glyphs.right() << " in a cell " << width << " wide, needs " << kCellTextGap
                                         << " free at its " << (open == Qt::LeftEdge ? "left" : "right");
}
