#include "platform/ui/fonts.h"

#include "platform/fontfaces.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <optional>

void installFontSubstitutions()
{
    // The IPA faces keep the metrics the layouts were drawn for (a 13-pixel line at 12 pixels,
    // the kana of the proportional face narrower than an em); Noto CJK, wider and 17 pixels
    // high, only where they are missing. The symbols face last, for the marks neither holds
    // (❌): a face listed is tried for a missing glyph before the system's other faces.
    QFont::insertSubstitutions(kFontGothic, {kFaceGothic, QStringLiteral("Noto Sans Mono CJK JP"), kFaceSymbols});
    QFont::insertSubstitutions(kFontPGothic, {kFacePGothic, QStringLiteral("Noto Sans CJK JP"), kFaceSymbols});
}

namespace {

bool mixesFaces(const QFont& font)
{
    return font.family() == kFontPGothic;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// One line cut into runs of digits and of other characters, each with its face.
struct Run {
    QString text;
    QFont font;
    qreal width;
};

// The fixed-pitch face at the size and style of font. Kept for the last font asked, which a grid
// asks for cell after cell: a new QFont looks its engine up anew, substitutions and all.
const QFont& digitFace(const QFont& font)
{
    struct Faces {
        QFont base, digits;
    };
    thread_local std::optional<Faces> kept;
    if (!kept || !(kept->base == font) || kept->base.resolveMask() != font.resolveMask()) {
        QFont digits = font;
        digits.setFamily(kFontGothic);
        kept = Faces{font, digits};
    }
    return kept->digits;
}

QList<Run> runsOf(const QFont& font, const QString& line, const QPaintDevice* device, int underline = -1)
{
    const QFont& fixed = digitFace(font);
    // An underline leaves the advances as they are.
    const QFontMetricsF fm(font, device), fixedFm(fixed, device);
    QList<Run> runs;
    for (int i = 0; i < line.size();) {
        const bool digit = isDigit(line.at(i));
        int j = i + 1;
        while (j < line.size() && isDigit(line.at(j)) == digit && j != underline && i != underline)
            ++j;
        Run r{line.mid(i, j - i), digit ? fixed : font, 0};
        if (i == underline)
            r.font.setUnderline(true);
        r.width = (digit ? fixedFm : fm).horizontalAdvance(r.text);
        runs.append(r);
        i = j;
    }
    return runs;
}

qreal widthOf(const QList<Run>& runs)
{
    qreal w = 0;
    for (const Run& r : runs)
        w += r.width;
    return w;
}

// Takes the access-key marks out of a line: "&&" stands for "&", a single "&" underlines the
// character after it (its index is returned in underline, -1 when none).
QString withoutMnemonic(const QString& line, int& underline)
{
    QString out;
    underline = -1;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'&' && i + 1 < line.size()) {
            ++i;
            if (line.at(i) != u'&' && underline < 0)
                underline = int(out.size());
        }
        out += line.at(i);
    }
    return out;
}

} // namespace

qreal layoutTextWidth(const QFont& font, const QString& text, const QPaintDevice* device)
{
    if (!mixesFaces(font))
        return QFontMetricsF(font, device).horizontalAdvance(text);
    return widthOf(runsOf(font, text, device));
}

void drawLayoutText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const QFont font = painter.font();
    if (!mixesFaces(font) || (flags & Qt::TextWordWrap)) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QPaintDevice* device = painter.device();
    const QStringList lines = flags & Qt::TextSingleLine ? QStringList{QString(text).replace(u'\n', u' ')}
                                                        : text.split(u'\n');
    const QFontMetricsF fm(font, device);
    const qreal height = fm.height() * lines.size();
    qreal y = rect.top();
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - height) / 2;

    painter.save();
    if (!(flags & Qt::TextDontClip))
        painter.setClipRect(rect, Qt::IntersectClip);
    // The face the painter has; each change costs it a font lookup, so only a change sets one.
    QFont set = font;
    for (const QString& raw : lines) {
        int underline = -1;
        const QString line = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic) ? withoutMnemonic(raw, underline) : raw;
        if (flags & Qt::TextHideMnemonic)
            underline = -1;
        const QList<Run> runs = runsOf(font, line, device, underline);
        const qreal width = widthOf(runs);
        qreal x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - width;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2;
        // The line starts on a whole pixel, as the platform's text drawer placed it.
        x = qRound(x);
        for (const Run& r : runs) {
            if (!(r.font == set)) {
                painter.setFont(r.font);
                set = r.font;
            }
            painter.drawText(QPointF(x, qRound(y + fm.ascent())), r.text);
            x += r.width;
        }
        y += fm.height();
    }
    painter.restore();
}
