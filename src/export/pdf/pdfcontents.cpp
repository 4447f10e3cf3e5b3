/*
 * Writes one page's PDF content stream: each p-prefixed method appends one operator with its
 * operands, formatted by FloatToPDF and ColorToPDF, to the Shift-JIS buffer FBuf through op, and
 * GetObjectBody wraps that buffer as the stream. Composite calls for lines, rectangles and text
 * first write state operators from the public properties, so a property change shows only in the
 * next such call. Clipping shares one saved graphics state tracked by FStateSaved. Text goes out
 * as Shift-JIS, as hex when a line holds double-byte characters, with characters code page 932
 * lacks drawn in embedded fonts obtained from the owning page. The width and wrapping methods read
 * the current font's GetCharWidth table, counting each byte of a double-byte character as half of
 * code 0's width.
 */
#include "export/pdf/pdfcontents.h"

#include "export/pdf/kpembed.h"
#include "platform/cp932.h"
#include "store/text_helpers.h"

#include <cmath>

QByteArray FloatToPDF(double Value)
{
    // Half away from zero: adding 0.5 before truncating would write -2 as -1.99.
    const qint64 n = qint64(std::trunc(Value * 100 + (Value < 0 ? -0.5 : 0.5)));
    // Works on the absolute hundredths so the sign is written once: n = -250 gives "-2.5", n = 7
    // gives "0.07".
    const qint64 a = n < 0 ? -n : n;
    QByteArray s = n < 0 ? "-" : "";
    s += QByteArray::number(a / 100);
    // A zero fraction writes no point; a fraction whose last digit is zero writes one digit (50
    // gives "5"), any other writes two with a leading zero (7 gives "07").
    if (const qint64 frac = a % 100) {
        s += '.';
        s += frac % 10 ? QByteArray::number(frac).rightJustified(2, '0') : QByteArray::number(frac / 10);
    }
    return s;
}

QByteArray ColorToPDF(const QColor& Value)
{
    // Each channel 0 to 255 is divided by 255 and rounded at the hundredths: 128 gives 0.50196…,
    // written "0.5".
    return FloatToPDF(Value.red() / 255.0) + ' ' + FloatToPDF(Value.green() / 255.0) + ' '
           + FloatToPDF(Value.blue() / 255.0);
}

QByteArray EscapeText(const QByteArray& S)
{
    QByteArray out;
    out.reserve(S.size() + 8);
    // Steps by whole characters, so a trail byte of a double-byte character that equals one of the
    // three bytes is never escaped.
    for (qsizetype i = 0; i < S.size();) {
        const int len = cp932::charLen(S.constData(), i, S.size());
        const char c = S[i];
        if (len == 1 && (c == '(' || c == ')' || c == '\\'))
            out += '\\';
        out.append(S.constData() + i, len);
        i += len;
    }
    return out;
}

QByteArray EscapeText(const QString& S)
{
    return EscapeText(Cnv_Uni_SJIS(S));
}

QByteArray HexText(const QByteArray& S)
{
    // Each byte becomes two digits, so "A" (0x41) gives "41".
    return S.toHex().toUpper();
}

QByteArray HexText(const QString& S)
{
    return HexText(Cnv_Uni_SJIS(S));
}

QByteArray TPDFContents::GetObjectBody() const
{
    return PDFStream(FBuf);
}

void TPDFContents::op(const QByteArray& text)
{
    // Every operator ends with a single CR; nothing else separates operators.
    FBuf += text;
    FBuf += '\r';
}

void TPDFContents::pCFillStroke() { op("b"); }
void TPDFContents::pFillStroke() { op("B"); }
void TPDFContents::pCEofillStroke() { op("b*"); }
void TPDFContents::pEofillStroke() { op("B*"); }
void TPDFContents::pBeginText() { op("BT"); }
void TPDFContents::pEndText() { op("ET"); }

void TPDFContents::pCurveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    op(FloatToPDF(x1) + ' ' + FloatToPDF(y1) + ' ' + FloatToPDF(x2) + ' ' + FloatToPDF(y2) + ' ' + FloatToPDF(x3)
       + ' ' + FloatToPDF(y3) + " c");
}

void TPDFContents::pSetDash(unsigned char Length1, unsigned char Length2, unsigned char Phase)
{
    // A zero length is left out of the array, so two zeros give "[]" and a solid line; lengths 3
    // and 0 with phase 0 give "[3 ]0 d".
    QByteArray s = "[";
    if (Length1 != 0)
        s += QByteArray::number(Length1) + ' ';
    if (Length2 != 0)
        s += QByteArray::number(Length2);
    op(s + ']' + QByteArray::number(Phase) + " d");
}

void TPDFContents::pFillPath() { op("f"); }
void TPDFContents::pEofillPath() { op("f*"); }
void TPDFContents::pClosePath() { op("h"); }
void TPDFContents::pEndPath() { op("n"); }
void TPDFContents::pSetFlatness(float Value) { op(FloatToPDF(Value) + " i"); }
void TPDFContents::pSetLineJoin(TLineJoinStyle Value) { op(QByteArray::number(int(Value)) + " j"); }
void TPDFContents::pSetLineCap(TLineCapStyle Value) { op(QByteArray::number(int(Value)) + " J"); }
void TPDFContents::pLineTo(float x, float y) { op(FloatToPDF(x) + ' ' + FloatToPDF(y) + " l"); }
void TPDFContents::pMoveTo(float x, float y) { op(FloatToPDF(x) + ' ' + FloatToPDF(y) + " m"); }
void TPDFContents::pSetMitterLimit(float Value) { op(FloatToPDF(Value) + " M"); }
void TPDFContents::pSetRGBFillColor(const QColor& Value) { op(ColorToPDF(Value) + " rg "); }
void TPDFContents::pSetRGBStrokeColor(const QColor& Value) { op(ColorToPDF(Value) + " RG "); }
void TPDFContents::pClosePathStroke() { op("s"); }
void TPDFContents::pStroke() { op("S"); }
void TPDFContents::pSetCharSpace(float Value) { op(FloatToPDF(Value) + " Tc"); }
void TPDFContents::pMoveTextPoint(float x, float y) { op(FloatToPDF(x) + ' ' + FloatToPDF(y) + " Td"); }

void TPDFContents::pSetFontAndSize(int AFont, float ASize)
{
    // The resource name is "/F" followed by the number FontName returns for the owner's font
    // object of AFont.
    op("/F" + QByteArray::number(FOwner->GetFont(AFont)->FontName()) + ' ' + FloatToPDF(ASize) + " Tf");
}

void TPDFContents::pShowText(const QString& Value) { op('(' + EscapeText(Value) + ") Tj"); }
void TPDFContents::pShowJText(const QString& Value) { op('<' + HexText(Value) + "> Tj"); }
void TPDFContents::pSetLeading(float Value) { op(FloatToPDF(Value) + " TL"); }
void TPDFContents::pSetTextRendering(TTextRenderingMode Value) { op(QByteArray::number(int(Value)) + " Tr"); }
void TPDFContents::pSetWordSpace(float Value) { op(FloatToPDF(Value) + " Tw"); }
// Value is the horizontal scale as a percentage; 100 draws glyphs at normal width.
void TPDFContents::pSetHolizontalScaling(unsigned char Value) { op(FloatToPDF(Value) + " Tz"); }
void TPDFContents::pMoveToNextLine() { op("T*"); }
void TPDFContents::pSetLineWidth(float Value) { op(FloatToPDF(Value) + " w"); }
void TPDFContents::pClip() { op("W"); }
void TPDFContents::pSaveGState() { op("q"); }
void TPDFContents::pRestoreGState() { op("Q"); }
void TPDFContents::pEoclip() { op("W*"); }
void TPDFContents::pTextShowNextLine(const QString& Value) { op('(' + Cnv_Uni_SJIS(Value) + ") '"); }
void TPDFContents::pJTextShowNextLine(const QString& Value) { op('<' + HexText(Value) + "> '"); }

void TPDFContents::LineTo(float x1, float y1, float x2, float y2)
{
    // Sets cap, colour and width from the properties, strokes the segment, then "n" ends the path.
    pMoveTo(x1, y1);
    pSetLineCap(LineCapStyle);
    pSetRGBStrokeColor(StrokeColor);
    pSetLineWidth(LineWidth);
    pLineTo(x2, y2);
    pStroke();
    pEndPath();
}

void TPDFContents::beginClipOrClose(bool Clip)
{
    // With Clip, the path becomes the clip inside the one saved state and is left open; without
    // it, "h" closes the path before the caller paints it.
    if (Clip) {
        SaveClipState();
        pClip();
    } else {
        pClosePath();
    }
}

void TPDFContents::DrawRect(float x1, float y1, float x2, float y2, bool Clip)
{
    pMoveTo(x1, y1);
    pSetLineWidth(LineWidth);
    pSetLineJoin(LineJoinStyle);
    pSetRGBStrokeColor(StrokeColor);
    pLineTo(x1, y2);
    pLineTo(x2, y2);
    pLineTo(x2, y1);
    // With Clip, the W after the four sides makes the rectangle the clip area once the closing
    // stroke "s" paints it; the saved state stays open until CancelClip.
    if (Clip) {
        SaveClipState();
        pClip();
    }
    pClosePathStroke();
}

void TPDFContents::FillRect(float x1, float y1, float x2, float y2, bool Clip)
{
    pMoveTo(x1, y1);
    pSetLineWidth(LineWidth);
    pSetLineJoin(LineJoinStyle);
    // Only the fill colour is set; the line width and join are written but "f" strokes nothing.
    pSetRGBFillColor(FillColor);
    pLineTo(x1, y2);
    pLineTo(x2, y2);
    pLineTo(x2, y1);
    beginClipOrClose(Clip);
    pFillPath();
}

void TPDFContents::DrawAndFillRect(float x1, float y1, float x2, float y2, bool Clip)
{
    pMoveTo(x1, y1);
    pSetLineWidth(LineWidth);
    pSetLineJoin(LineJoinStyle);
    pSetRGBFillColor(FillColor);
    pSetRGBStrokeColor(StrokeColor);
    pLineTo(x1, y2);
    pLineTo(x2, y2);
    pLineTo(x2, y1);
    beginClipOrClose(Clip);
    // "B" fills with FillColor, then strokes the same path with StrokeColor.
    pFillStroke();
}

void TPDFContents::SaveClipState()
{
    // Only the first call writes "q"; later clips narrow within that state until CancelClip writes
    // the matching "Q", so the two stay paired.
    if (!FStateSaved) {
        pSaveGState();
        FStateSaved = true;
    }
}

void TPDFContents::CancelClip()
{
    if (FStateSaved) {
        pRestoreGState();
        FStateSaved = false;
    }
}

void TPDFContents::showLine(const QByteArray& line)
{
    // One double-byte character anywhere makes the whole line hex; a line of single-byte
    // characters is a literal string with "(", ")" and "\" escaped.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (cp932::charLen(line.constData(), i, line.size()) == 2) {
            op('<' + HexText(line) + "> Tj");
            return;
        }
    }
    op('(' + EscapeText(line) + ") Tj");
}

void TPDFContents::showAnyLine(const QString& line)
{
    // When the whole line fits Shift-JIS it goes out as one string.
    if (cp932::canEncode(line)) {
        showLine(Cnv_Uni_SJIS(line));
        return;
    }
    // Runs of the document's font and of embedded fonts, each font set where its run starts.
    TPDFEmbeddedFont* runFont = nullptr;
    QString run;
    QByteArray codes; // two bytes each, big-endian
    // Writes the pending run in its own form: embedded codes as one hex string, document-font text
    // through showLine; an empty run writes nothing.
    auto flush = [&] {
        if (runFont)
            op('<' + HexText(codes) + "> Tj");
        else if (!run.isEmpty())
            showLine(Cnv_Uni_SJIS(run));
        run.clear();
        codes.clear();
    };
    for (const char32_t c : line.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        // A character no face holds stays with the document's font, as "?".
        const auto [font, code] =
            cp932::canEncode(one) ? std::pair<TPDFEmbeddedFont*, quint16>{} : FOwner->EmbeddedCode(c);
        // A change of font closes the run and selects the new one: "/E" with the face's number for
        // an embedded face, Font and FontSize otherwise. A first character in the document's font
        // writes no Tf, since TextOut already set it. Example: "A", a character only a face holds,
        // then "B" shows "A", selects the face, shows its hex code, sets the document font again
        // and shows "B".
        if (font != runFont) {
            flush();
            if (font)
                op("/E" + QByteArray::number(font->FontName()) + ' ' + FloatToPDF(FontSize) + " Tf");
            else
                pSetFontAndSize(Font, FontSize);
            runFont = font;
        }
        if (font) {
            codes += char(code >> 8);
            codes += char(code & 0xFF);
        } else {
            run += one;
        }
    }
    flush();
    // After a final embedded run the document's font is set again, so the next line and later text
    // start in it.
    if (runFont)
        pSetFontAndSize(Font, FontSize);
}

void TPDFContents::TextOut(float X, float Y, const QString& Text)
{
    // The text state is rewritten from the properties on every call; with a positive Leading each
    // T* moves the following line down by that distance.
    pBeginText();
    pSetFontAndSize(Font, FontSize);
    pSetRGBFillColor(FillColor);
    pSetLeading(Leading);
    pSetCharSpace(CharSpace);
    pSetWordSpace(WordSpace);
    pMoveTextPoint(X, Y);
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i] != u'\r')
            continue;
        showAnyLine(Text.mid(start, i - start));
        // A CR at the very end closes the last line without moving to a new one: "ab\r" shows "ab"
        // only.
        if (i + 1 == n) {
            start = n;
            break;
        }
        // A CR alone breaks the line as CR LF does; the LF of a CR LF belongs to the break.
        if (Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
        pMoveToNextLine();
    }
    // Shows the text after the last break, or all of it when there was none; an empty Text writes
    // only the state and ET.
    if (start < n)
        showAnyLine(Text.mid(start));
    pEndText();
}

bool TPDFContents::CanDraw(const QString& S)
{
    return FOwner->CanDraw(S);
}

float TPDFContents::TextWidth(const QString& S)
{
    // Width entries are thousandths of the size: a Century "$" (533) at size 10 is 5.33 points.
    // Each byte of a double-byte character counts half of code 0's width, so in the Japanese fonts
    // (1000) such a character at size 10 is 10 points.
    const QByteArray b = Cnv_Uni_SJIS(S);
    const TPDFFontDef* def = FOwner->GetFont(Font)->FontDef();
    const float half = def->GetCharWidth(0) / 2.0f * FontSize / 1000;
    float w = 0;
    for (qsizetype i = 0; i < b.size();) {
        if (cp932::charLen(b.constData(), i, b.size()) == 2) {
            w += half;
            w += half;
            if (i != 0) // CharSpace once per character after the first
                w += CharSpace;
            i += 2;
            continue;
        }
        const auto c = static_cast<unsigned char>(b[i]);
        if (i != 0)
            w += CharSpace;
        w += def->GetCharWidth(c) * FontSize / 1000;
        // WordSpace is added for each space byte, since the Tw operator applies to single-byte
        // code 32.
        if (c == ' ')
            w += WordSpace;
        ++i;
    }
    return w;
}

float TPDFContents::DrawnWidth(const QString& S)
{
    // Embedded characters count their face's advance in thousandths of the size; the rest, with
    // "?" for characters no face holds, is measured by TextWidth.
    if (cp932::canEncode(S))
        return TextWidth(S);
    float w = 0;
    int embedded = 0;
    QString rest; // what the document's font draws, "?" for a character no face holds
    for (const char32_t c : S.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const int advance = cp932::canEncode(one) ? -1 : FOwner->EmbeddedAdvance(c);
        if (advance < 0) {
            rest += one;
        } else {
            w += advance * FontSize / 1000;
            ++embedded;
        }
    }
    // CharSpace once per character after the first; TextWidth counts those within `rest`.
    w += CharSpace * (rest.isEmpty() ? embedded - 1 : embedded);
    // Example with 2 embedded and 3 other characters: 2 gaps counted here and 2 inside TextWidth
    // make the 4 gaps of 5 characters.
    return w + TextWidth(rest);
}

int TPDFContents::measureBytes(const QByteArray& b, float AWidth)
{
    // breakAt is the end of the last place a line may break: after a space, after a double-byte
    // character or at the end. Overflow counts only once such a place exists, so a first word
    // wider than AWidth stays whole and the line ends after the space that follows it.
    const TPDFFontDef* def = FOwner->GetFont(Font)->FontDef();
    const float half = def->GetCharWidth(0) / 2.0f * FontSize / 1000;
    const qsizetype n = b.size();
    float w = 0;
    qsizetype breakAt = 0;
    auto overflow = [&] { return w > AWidth && breakAt > 0; };
    for (qsizetype i = 0; i < n;) {
        if (cp932::charLen(b.constData(), i, n) == 2) {
            // Checking after the lead byte breaks before a character whose first half already
            // overflows. Example: AWidth 10, size 10, Japanese font: the first character reaches
            // 10 and fits, the second's lead byte makes 15, so 2 bytes are returned.
            w += half; // lead byte
            if (overflow())
                return int(breakAt);
            w += half; // trail byte
            if (i != 0) // CharSpace once per character after the first
                w += CharSpace;
            i += 2;
            breakAt = i;
        } else {
            const auto c = static_cast<unsigned char>(b[i]);
            if (i != 0)
                w += CharSpace;
            w += def->GetCharWidth(c) * FontSize / 1000;
            ++i;
            if (c == ' ') {
                w += WordSpace;
                breakAt = i;
            } else if (i == n) {
                breakAt = i;
            }
        }
        if (overflow())
            return int(breakAt);
    }
    // Nothing overflowed, so every byte fits.
    return int(n);
}

int TPDFContents::MeasureText(const QString& S, float AWidth)
{
    return measureBytes(Cnv_Uni_SJIS(S), AWidth);
}

int TPDFContents::ArrangeText(const QString& Src, QString& Dst, float AWidth)
{
    // measureBytes returns at least one byte for non-empty input, so each pass advances; an empty
    // Src gives 0 lines and an empty Dst.
    Dst.clear();
    const QByteArray b = Cnv_Uni_SJIS(Src);
    int lines = 0;
    for (qsizetype pos = 0; pos < b.size();) {
        const QByteArray rest = b.mid(pos);
        const int n = measureBytes(rest, AWidth);
        // The bytes go back through Shift-JIS, so a character code page 932 lacks comes back as
        // "?".
        Dst += Cnv_SJIS_Uni(rest.left(n)) + QStringLiteral("\r\n");
        pos += n;
        ++lines;
    }
    return lines;
}
