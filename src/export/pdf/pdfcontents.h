#pragma once
// The content stream of one page and the drawing surface the document hands out as its canvas.
// The properties only store values; each drawing call writes PDF operators (each ended by one
// CR) into a Shift-JIS buffer. Coordinates are points with the origin at the bottom left.
#include "export/pdf/kilnpage.h"

#include <QColor>

enum TLineJoinStyle { ljMiterJoin, ljRoundJoin, ljBevelJoin };
enum TLineCapStyle { lcButtEnd, lcRoundEnd, lcProjectingSquareEnd };
enum TTextRenderingMode {
    trFill, trStroke, trFillThenStroke, trInvisible, trFillClipping, trStrokeClipping, trFillStrokeClipping, trClipping
};

// A number operand: rounded half away from zero at the hundredths, in its shortest decimal form
// (10, 36.5, 0.67, -2).
QByteArray FloatToPDF(double Value);
// The three colour operands "r g b", each byte / 255.
QByteArray ColorToPDF(const QColor& Value);
// The Shift-JIS bytes with "(", ")" and "\" escaped by a backslash where they are characters of
// their own (never the trail byte of a double-byte character).
QByteArray EscapeText(const QByteArray& S);
QByteArray EscapeText(const QString& S);
// Every Shift-JIS byte as two upper-case hex digits.
QByteArray HexText(const QByteArray& S);
QByteArray HexText(const QString& S);

class TPDFContents : public TPDFObject {
public:
    explicit TPDFContents(TKilnpage* AOwner) : TPDFObject(AOwner) {}
    // The stream object: /Length, the buffer, one LF (not counted), "endstream".
    QByteArray GetObjectBody() const override;
    const QByteArray& Buffer() const { return FBuf; }

    TPDFFontID Font = fiCentury;
    float FontSize = 10;
    float LineWidth = 1;
    TLineJoinStyle LineJoinStyle = ljMiterJoin;
    TLineCapStyle LineCapStyle = lcButtEnd;
    QColor FillColor = Qt::black;
    QColor StrokeColor = Qt::black;
    float Leading = 0;
    float CharSpace = 0;
    float WordSpace = 0;

    // Raw operators.
    void pCFillStroke();
    void pFillStroke();
    void pCEofillStroke();
    void pEofillStroke();
    void pBeginText();
    void pEndText();
    void pCurveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    void pSetDash(unsigned char Length1, unsigned char Length2, unsigned char Phase);
    void pFillPath();
    void pEofillPath();
    void pClosePath();
    void pEndPath();
    void pSetFlatness(float Value);
    void pSetLineJoin(TLineJoinStyle Value);
    void pSetLineCap(TLineCapStyle Value);
    void pLineTo(float x, float y);
    void pMoveTo(float x, float y);
    void pSetMitterLimit(float Value);
    void pSetRGBFillColor(const QColor& Value);
    void pSetRGBStrokeColor(const QColor& Value);
    void pClosePathStroke();
    void pStroke();
    void pSetCharSpace(float Value);
    void pMoveTextPoint(float x, float y);
    void pSetFontAndSize(int AFont, float ASize);
    void pShowText(const QString& Value);
    void pShowJText(const QString& Value);
    void pSetLeading(float Value);
    void pSetTextRendering(TTextRenderingMode Value);
    void pSetWordSpace(float Value);
    void pSetHolizontalScaling(unsigned char Value);
    void pMoveToNextLine();
    void pSetLineWidth(float Value);
    void pClip();
    void pSaveGState();
    void pRestoreGState();
    void pEoclip();
    void pTextShowNextLine(const QString& Value);
    void pJTextShowNextLine(const QString& Value);

    // Composite calls.
    void LineTo(float x1, float y1, float x2, float y2);
    void DrawRect(float x1, float y1, float x2, float y2, bool Clip);
    void FillRect(float x1, float y1, float x2, float y2, bool Clip);
    void DrawAndFillRect(float x1, float y1, float x2, float y2, bool Clip);
    // At most one saved state is open: the first clip saves it, CancelClip restores it.
    void SaveClipState();
    void CancelClip();

    // A text block at (X, Y): the text state, then each line (CR LF or CR breaks it) as a literal
    // string when it holds only single-byte characters, else as hex. A character code page 932
    // lacks is drawn in the embedded font of a face that holds it (TKilnpage::EmbeddedFaces),
    // the current font set again after it; one that no face holds is drawn as "?".
    void TextOut(float X, float Y, const QString& Text);
    // Whether TextOut draws every character of S as it is: each one code page 932 holds or one of
    // the embedded faces holds.
    bool CanDraw(const QString& S);
    // Width of S in points in the current font and size, with CharSpace and WordSpace. This and
    // the two calls below measure the Shift-JIS form of a text (a character it lacks as "?").
    float TextWidth(const QString& S);
    // Width of S in points as TextOut draws it: a character code page 932 lacks by the advance
    // of the face that draws it.
    float DrawnWidth(const QString& S);
    // How many leading Shift-JIS bytes of S fit in AWidth, broken after a space, after a
    // double-byte character or at the end; a word of single-byte characters is never cut.
    int MeasureText(const QString& S, float AWidth);
    // S broken into lines of AWidth, each ended by CR LF; returns the number of lines.
    int ArrangeText(const QString& Src, QString& Dst, float AWidth);

private:
    void op(const QByteArray& text);
    void showLine(const QByteArray& line);
    // One line of TextOut, its characters code page 932 lacks in embedded fonts.
    void showAnyLine(const QString& line);
    // MeasureText on Shift-JIS bytes.
    int measureBytes(const QByteArray& b, float AWidth);
    void beginClipOrClose(bool Clip);

    QByteArray FBuf;
    bool FStateSaved = false;
};
