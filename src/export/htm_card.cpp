/*
 * Writes the race card as a Shift-JIS HTML table. Mk_ShutubaHtm builds the page as a list of
 * lines: a title row, a header row, and for each runner a row of bracket, marks and card columns
 * followed by five past-race cells. Each past cell is made in two steps: Mk_KakoCell_Htm reads and
 * rates the run into a two-line Shift-JIS text, then Cnv_KakoCell_Htm cuts that text by byte
 * position into a coloured cell. Out_ShutubaHtm encodes the lines and hands them to ExportFile as
 * one block.
 */
#include "export/htm_card.h"

#include "export/export_file.h"
#include "export/past_run.h"
#include "export/sjis_cut.h"
#include "platform/cp932.h"
#include "platform/fontfaces.h"
#include "platform/numfmt.h"
#include "rating/globals.h"
#include "store/code_tables.h"
#include "store/marks.h"
#include "store/text_helpers.h"

namespace {

const QString kPlain = QStringLiteral("#E2EFCC");
// Mk_ShutubaHtm counts past cells equal to this exact text to find a row with no past races, so
// Cnv_KakoCell_Htm must return it unchanged for an empty cell.
const QString kEmptyCell = QStringLiteral("<td nowrap bgcolor=\"#E2EFCC\">　</td>");

QString plainCell(const QString& html, const QString& colour = kPlain)
{
    return QStringLiteral("<td nowrap bgcolor=\"") + colour + QStringLiteral("\">") + html + QStringLiteral("</td>");
}

// attributes follows the closing quote of bgcolor directly, so it must begin with a space.
QString centredCell(const QString& html, const QString& colour = kPlain, const QString& attributes = {})
{
    return QStringLiteral("<td nowrap align=\"center\" bgcolor=\"") + colour + u'"' + attributes + u'>' + html
           + QStringLiteral("</td>");
}

// A mark's cell. One the page's encoding lacks (✓, ❌) names the faces that draw marks, the
// symbols face after the Japanese ones, so that a browser finds a face that holds it.
QString markCell(const QString& mark)
{
    // An empty mark becomes a full-width blank, so the cell is not empty.
    const QString html = htmlEscape(Cnv_Blank_Htm(mark));
    if (cp932::canEncode(mark))
        return centredCell(html);
    return centredCell(html, kPlain,
                       QStringLiteral(" style=\"font-family:'") + kFontGothic + QStringLiteral("',") + kFaceGothic + u',' + kFaceSymbols
                           + QStringLiteral("\""));
}

// Finish places 01, 02 and 03 get their own colours; any other place, an empty one included, keeps
// the plain background.
QString placeColour(const QByteArray& place)
{
    if (place == "01")
        return QStringLiteral("#FFFF00");
    if (place == "02")
        return QStringLiteral("#00BFFF");
    if (place == "03")
        return QStringLiteral("#FF8C00");
    return kPlain;
}

QString text(const QByteArray& b)
{
    return htmlEscape(Cnv_SJIS_Uni(b));
}

} // namespace

QString Cnv_Waku_Color(const QString& Bracket)
{
    static const char* const colours[] = {"#FFFFFF", "#000000", "#FF0000", "#0000FF",
                                          "#FFFF00", "#33FF33", "#FF6600", "#FF00FF"};
    // Only a single digit from 1 to 8 picks a colour, entry n-1: "1" gives #FFFFFF and "8" gives
    // #FF00FF. An empty string, "0" or "10" gives #FAF0E6.
    int n = 0;
    if (Bracket.size() == 1 && numfmt::tryParseInt(Bracket, n) && n >= 1 && n <= 8)
        return QString::fromLatin1(colours[n - 1]);
    return QStringLiteral("#FAF0E6");
}

QString Cnv_Blank_Htm(const QString& Text)
{
    return Text.isEmpty() ? QStringLiteral("　") : Text;
}

QString htmlEscape(const QString& Text)
{
    // The page is Shift-JIS: a character it lacks (a mark ✓) is written as its reference.
    const bool lacking = !cp932::canEncode(Text);
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar ch = Text[i];
        if (ch == u'&') {
            out += QStringLiteral("&amp;");
        } else if (ch == u'<') {
            out += QStringLiteral("&lt;");
        } else if (ch == u'>') {
            out += QStringLiteral("&gt;");
        } else if (lacking && ch.unicode() >= 0x80) {
            // A surrogate pair is taken together, so a character beyond the basic plane becomes
            // one reference to its full code point.
            const qsizetype n = ch.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate() ? 2 : 1;
            const QString one = Text.mid(i, n);
            // Each non-ASCII character is kept when code page 932 has it, and otherwise written as
            // a decimal reference: ✓ (U+2713) gives &#10003;.
            out += cp932::canEncode(one) ? one
                                         : QStringLiteral("&#%1;").arg(one.toUcs4().value(0));
            i += n - 1;
        } else {
            out += ch;
        }
    }
    return out;
}

QString Mk_KakoCell_Htm(const QString& RaceKey, const QString& KettoNum, IndexFormulas& f)
{
    // An empty or blank key gives empty text, which Cnv_KakoCell_Htm turns into kEmptyCell.
    const QString K = RaceKey.trimmed();
    if (K.isEmpty())
        return QString();
    // The trimmed key is cut into parts of 4, 4, 2 and 2 characters; any characters after the
    // twelfth are not used.
    const PastRun r = readPastRun(K.left(4), K.mid(4, 4), K.mid(8, 2), K.mid(10, 2), KettoNum);
    const QString shortCourse = sjisMidText(r.CourseKey, 1, 4);

    QString place = r.KakuteiJyuni;
    RunIndices x;
    const int status = numfmt::strToIntDef(r.IJyoCD, 0);
    // IJyoCD 1 gives 消, 4 gives 止, and 2 or 3 give 除, with the other two indices and the place set
    // to --. Any other code, an unreadable one (0) included, rates the run.
    if (status >= 1 && status <= 4) {
        // Did not finish normally: the status stands in for the total index.
        x.sg = status == 1 ? QStringLiteral("消") : status == 4 ? QStringLiteral("止") : QStringLiteral("除");
        x.rw = x.ls = place = QStringLiteral("--");
    } else {
        x = ratePastRun(f, r, gCmpChuIdx);
    }
    return Pad_SJIS_Left(Cnv_JyoCD_Name(r.JyoCD), 4) + Pad_SJIS_Left(shortCourse, 4) + u' ' + Pad_SJIS_Left(place, 2)
           + QStringLiteral("\r\n") + Pad_SJIS_Left(x.sg, 3) + u'(' + Pad_SJIS_Left(x.rw, 3) + u'/'
           + Pad_SJIS_Left(x.ls, 3) + u')';
}

QString Cnv_KakoCell_Htm(const QString& CellText, const QString& Surface, const QString& KakoClr)
{
    if (CellText.isEmpty())
        return kEmptyCell;
    const QByteArray B = Cnv_Uni_SJIS(CellText);
    // A cell starting with 基: (the newcomer text of column 30) shows bytes 1-11 and 11 bytes from
    // byte 14 as two lines, uncoloured.
    if (B.startsWith(Cnv_Uni_SJIS(QStringLiteral("基:"))))
        return plainCell(text(sjisMid(B, 1, 11)) + QStringLiteral("<br>") + text(sjisMid(B, 14, 11)));

    const QByteArray A = sjisMid(B, 1, 11);
    const QByteArray Z = sjisMid(B, 14, 12);
    const QByteArray name = sjisMid(A, 1, 4);
    // 中京 and 名古 share their first character, so they show as 名 and 古; any other racecourse shows
    // its first two bytes.
    const QString letter = name == Cnv_Uni_SJIS(QStringLiteral("中京"))   ? QStringLiteral("名")
                           : name == Cnv_Uni_SJIS(QStringLiteral("名古")) ? QStringLiteral("古")
                                                                         : Cnv_SJIS_Uni(sjisMid(A, 1, 2));
    const QByteArray surf = sjisMid(A, 5, 2);
    const QByteArray place = sjisMid(A, 10, 2);
    const QByteArray placeText = (place.isEmpty() ? QByteArray("--") : place) + Cnv_Uni_SJIS(QStringLiteral("着"));
    QByteArray idx = sjisMid(Z, 1, 3);
    // Padding blanks in the index become _, which a browser does not collapse the way it collapses
    // blanks.
    idx.replace(' ', '_');
    const QString html = htmlEscape(letter) + text(sjisMid(A, 5, 4) + ' ' + placeText) + QStringLiteral("<br>")
                         + text(idx + sjisMid(Z, 4, 9));
    // KakoClr "1" colours every past cell by place, and "2" colours only those whose first two
    // course bytes match the race's surface S. Any other value leaves every cell plain.
    const bool colour = KakoClr == u"1" || (KakoClr == u"2" && surf == Cnv_Uni_SJIS(Surface));
    return plainCell(html, colour ? placeColour(place) : kPlain);
}

QStringList Mk_ShutubaHtm(const ExportJob& Dialog)
{
    const ExportRaceFields& f = Dialog.fields;
    const RaceCardView& card = Dialog.card;
    IndexFormulas& formulas = Dialog.formulas ? *Dialog.formulas : ratingFormulas();
    const int n = card.runnerCount();

    const QByteArray date = Cnv_Uni_SJIS(f.stxtRDate);
    const QString D = htmlEscape(Cnv_SJIS_Uni(date.mid(0, 4) + '.' + date.mid(4, 2) + '.' + date.mid(6, 2)));
    const QString C = htmlEscape(f.stxtCrs + f.stxtRnum + u'R');
    const QString S = Cnv_SJIS_Uni(Trm_Ansi_Both(sjisMid(Cnv_Uni_SJIS(f.lbl_RcDist), 1, 2)));
    const bool newcomer = f.lbl_RcBiko.contains(QStringLiteral("新馬"));
    // When the first 10 bytes of the race name and the conditions match, the bold name line gives
    // way to an empty line, so the text is not shown twice.
    const bool sameName = Cnv_Uni_SJIS(f.stxtRName).left(10) == Cnv_Uni_SJIS(f.lbl_RcBiko).left(10);
    // A mark no installed face draws is left blank, as the PDF card leaves it, and told.
    QStringList marks;
    // The marks of both mark columns of all runners are checked together; each mark no face draws
    // is noted and then blanked wherever it appears.
    for (int r = 1; r <= n; ++r)
        marks << card.uma(2, r).trimmed() << card.uma(3, r).trimmed();
    const QStringList undrawn = marksNoFaceDraws(marks);
    for (const QString& m : undrawn)
        noteUnwrittenMark(m, Dialog.unwrittenMarks);
    const auto mark = [&](int col, int r) {
        const QString m = card.uma(col, r).trimmed();
        return markCell(undrawn.contains(m) ? QString() : m);
    };

    QStringList L;
    // Each runner row is 19 lines (<tr>, 12 cells, 5 past cells, </tr>); the page adds 33 lines
    // before the runners and 4 after, giving 37.
    L.reserve(19 * n + 37);
    L << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html>") << QStringLiteral("<head>")
      << QStringLiteral("<meta content=\"text/html; charset=Shift_JIS\" http-equiv=\"content-type\">")
      << QStringLiteral("<title>") + D + u' ' + C + u' ' + htmlEscape(f.stxtRName) + QStringLiteral("</title>")
      << QStringLiteral("</head>") << QStringLiteral("<body>")
      << QStringLiteral("<table border=\"0\" bgcolor=\"#000000\">") << QStringLiteral("<tbody>")
      << QStringLiteral("<tr>")
      << QStringLiteral("<td colspan=\"17\" rowspan=\"1\" bgcolor=\"#90ee90\">") + D + u' ' + C + u' '
             + htmlEscape(f.lbl_RcTime) + QStringLiteral("発走 ") + htmlEscape(f.lbl_RcDist) + QStringLiteral("<br>")
      << (sameName ? QStringLiteral("<br>")
                   : QStringLiteral("<b>") + htmlEscape(f.stxtRName) + QStringLiteral("</b><br>"))
      << htmlEscape(f.lbl_RcBiko) + QStringLiteral("<br>")
      // The title cell is left without its closing tag, as browsers close it at the row's end.
      << QStringLiteral("</tr>") << QStringLiteral("<tr>");
    // Twelve card columns and five past-race columns, which are the 17 the title cell spans.
    for (const char* h : {"枠", "番", "PC", "US", "馬名", "齢", "斤", "騎手", "調教師", "位", "指", "間"})
        L << QStringLiteral("<td nowrap bgcolor=\"#8fcc8f\">") + QString::fromUtf8(h) + QStringLiteral("</td>");
    for (const char* h : {"５走前", "４走前", "３走前", "２走前", "前走"})
        L << QStringLiteral("<td nowrap bgcolor=\"#8fcc8f\" width=\"85\">") + QString::fromUtf8(h)
                 + QStringLiteral("</td>");
    L << QStringLiteral("</tr>");

    for (int r = 1; r <= n; ++r) {
        auto cell = [&](int col) { return card.uma(col, r).trimmed(); };
        auto escaped = [&](int col) { return htmlEscape(cell(col)); };
        auto blank = [&](int col) { return htmlEscape(Cnv_Blank_Htm(cell(col))); };
        const QString bracket = cell(0);
        // Brackets 2 and 4 have the dark backgrounds #000000 and #0000FF, so their number is
        // written in white.
        const bool white = bracket == u"2" || bracket == u"4";
        L << QStringLiteral("<tr>")
          << centredCell(white ? QStringLiteral("<font color=\"#FFFFFF\">") + htmlEscape(bracket) + QStringLiteral("</font>")
                               : htmlEscape(bracket),
                         Cnv_Waku_Color(bracket))
          << centredCell(escaped(1)) << mark(2, r) << mark(3, r) << plainCell(escaped(4))
          << plainCell(escaped(6)) << centredCell(blank(7)) << plainCell(blank(9)) << plainCell(blank(13))
          << centredCell(escaped(40)) << centredCell(escaped(42)) << centredCell(escaped(46));
        const QString ketto = cell(5);
        QStringList past;
        for (int k = 0; k < 5; ++k) {
            // Past runs come from columns 31, 33, 35, 37 and 39 in header order. In a newcomer
            // race, the first cell shows column 30's text instead.
            const QString cellText = newcomer && k == 0
                                         ? card.kakoCell(30, r).trimmed()
                                         : Mk_KakoCell_Htm(card.kakoCell(31 + 2 * k, r), ketto, formulas);
            past << Cnv_KakoCell_Htm(cellText, S, Dialog.kakoClr);
        }
        // A row without past races keeps two lines of height.
        if (past.count(kEmptyCell) == 5)
            past[0] = QStringLiteral("<td nowrap bgcolor=\"#E2EFCC\">　<BR>　</td>");
        L << past << QStringLiteral("</tr>");
    }
    L << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</body>")
      << QStringLiteral("</html>");
    return L;
}

void Out_ShutubaHtm(const ExportJob& Dialog, const QString& FileName)
{
    if (Dialog.progress)
        Dialog.progress->setProgressPos(0);
    // A card without runners writes no file and raises nothing.
    if (Dialog.card.runnerCount() < 1)
        return;
    const QStringList lines = Mk_ShutubaHtm(Dialog);
    if (Dialog.progress)
        Dialog.progress->setProgressMax(int(lines.size()));
    QByteArray page;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line that trims to empty ends the page here, so every line Mk_ShutubaHtm makes must
        // carry text.
        if (lines[i].trimmed().isEmpty())
            break;
        page += Cnv_Uni_SJIS(lines[i]) + "\r\n";
        if (Dialog.progress)
            Dialog.progress->setProgressPos(int(i + 1));
    }
    // The file is opened only after the whole page is encoded. write and commit raise ExportError
    // on failure, and the target is replaced only at commit.
    ExportFile file(FileName);
    file.write(page);
    file.commit();
}
