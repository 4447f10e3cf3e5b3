#pragma once
// The windows name their fonts by the Windows faces; these are mapped to the installed CJK faces.
#include "platform/fontfaces.h"

#include <QString>

class QFont;
class QPainter;
class QPaintDevice;
class QRectF;

// Maps "ＭＳ ゴシック" to IPAGothic and "ＭＳ Ｐゴシック" to IPAPGothic (package fonts-ipafont-gothic),
// which are metric-compatible with them; Noto Sans Mono CJK JP and Noto Sans CJK JP stand in when
// those are not installed. Symbols neither holds (a mark ❌) come from Symbola (package
// fonts-symbola). Call once, after the application object exists.
void installFontSubstitutions();

// Text as the layouts measured it. At the sizes the windows use, the proportional face drew its
// digits at half an em, as the fixed-pitch face does: a post time "09:50" fits the race list's
// 29-pixel column, a horse number the card's 13, a date "2012.09.16" the record list's 56. Its
// substitute draws them at 0.63 em, so text in "ＭＳ Ｐゴシック" is drawn with its digits in the
// fixed-pitch face at the same size; any other font draws as usual.
qreal layoutTextWidth(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);

// QPainter::drawText(rect, flags, text) by that rule, in the painter's font and pen. Takes the
// horizontal and vertical alignment flags, Qt::TextSingleLine, Qt::TextDontClip and the mnemonic
// flags; text with Qt::TextWordWrap is drawn as QPainter draws it.
void drawLayoutText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
