/*
 * Lays out and draws the five past-race slots of a card band. Mk_Kako_Pdf reads one past run and
 * builds a single text of five lines, 108 Shift-JIS bytes when every field fits its width, with
 * each field padded to a fixed byte width. drawPastBlock turns that text back into Shift-JIS and
 * cuts the fields out again at fixed byte offsets, shifted 71 points per slot, so the widths in
 * one and the offsets in the other must change together. pdfRaceText and the helpers above it turn
 * codes into grade, class, going, finish and time texts. drawNewcomerPoints draws four point
 * values from a summary text in place of the first slot.
 */
#include "export/pdf_kako.h"

#include "export/past_run.h"
#include "export/pdf/pdfcontents.h"
#include "export/sjis_cut.h"
#include "platform/numfmt.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/text_helpers.h"

namespace {

int kakoNum(const QString& s, int def = 0)
{
    return numfmt::strToIntDef(s, def);
}

// Left-aligned (padded behind) and right-aligned (padded in front) to w bytes; never cut.
QString left(const QString& s, int w)
{
    // Widths are Shift-JIS bytes, so a full-width character takes 2. Because nothing is cut, a
    // value longer than its width pushes back every later offset that drawPastBlock reads.
    return Pad_SJIS_Right(s, w);
}
QString right(const QString& s, int w)
{
    return Pad_SJIS_Left(s, w);
}

// Tenths of three digits as "34.5"; "**.*" for a value that is not positive.
QString tenths(int v)
{
    // The value is padded to three digits first: 345 gives 34.5, and 5 gives 00.5.
    if (v <= 0)
        return QStringLiteral("**.*");
    const QString t = numfmt::zeroPad(v, 3);
    return t.left(t.size() - 1) + u'.' + t.right(1);
}

QString gradeText(const QString& GradeCD, const QString& Ryakusyo6)
{
    // For grade code A, a short name containing one of these words gives Jpn1 before the table is
    // consulted.
    static const char* const jbc[] = {"ＪＢＣクラシ", "ＪＢＣスプリ", "ＪＢＣレディ", "ＭＣＳ南部杯"};
    if (GradeCD == u"A") {
        for (const char* name : jbc)
            if (Ryakusyo6.contains(QString::fromUtf8(name)))
                return QStringLiteral("Jpn1");
    }
    static const std::pair<const char*, const char*> grades[] = {
        {"A", "Ｇ１"}, {"B", "Ｇ２"}, {"C", "Ｇ３"},   {"D", "重賞"}, {"E", "ＯＰ"},
        {"F", "J-G1"}, {"G", "J-G2"}, {"H", "J-G3"}, {"L", "Ｌ"},
    };
    for (const auto& [code, text] : grades)
        if (GradeCD == QLatin1String(code))
            return QString::fromUtf8(text);
    return QString();
}

QString ageText(const QString& SyubetuCD)
{
    switch (kakoNum(SyubetuCD)) {
    case 11: return QStringLiteral("２歳");
    case 12: return QStringLiteral("３歳");
    case 13: return QStringLiteral("３歳上");
    case 14: return QStringLiteral("４歳上");
    case 18:
    case 19: return QStringLiteral("障害");
    default: return QString();
    }
}

QString classText(const QString& JyokenCD5, const QString& grade, const QString& GradeCD, const QString& Ryakusyo3,
                  const QString& Ryakusyo6, const QString& RaceDate, const QString& JyoCD)
{
    // Codes are compared as text, so they must be exactly these three characters.
    if (JyokenCD5 == u"999")
        return grade.isEmpty() ? QStringLiteral("ＯＰ") : grade;
    if (JyokenCD5 == u"701")
        return QStringLiteral("新馬");
    if (JyokenCD5 == u"702")
        return QStringLiteral("未出走");
    if (JyokenCD5 == u"703")
        return QStringLiteral("未勝利");
    if (JyokenCD5 != u"000") {
        const int n = kakoNum(JyokenCD5);
        // RaceDate is yyyymmdd. Before the cutoff date the code's number is followed by 00万, or by
        // 00 when there is a short name; 005 gives 500万 or 500. From the cutoff on, 1 to 5, 6 to
        // 10 and 11 to 16 map to win classes, and any other number gives ----.
        if (kakoNum(RaceDate) < 20190601)
            return QString::number(n) + (Ryakusyo3.isEmpty() ? QStringLiteral("00万") : QStringLiteral("00"));
        if (n >= 1 && n <= 5)
            return QStringLiteral("１勝");
        if (n >= 6 && n <= 10)
            return QStringLiteral("２勝");
        if (n >= 11 && n <= 16)
            return QStringLiteral("３勝");
        return QStringLiteral("----");
    }
    // 000: a local graded race is named by its Jpn grade; a JRA race has no such class.
    if (kakoNum(JyoCD) < 11)
        return QStringLiteral("****");
    if (GradeCD == u"D")
        return QStringLiteral("重賞");
    if (GradeCD == u"B")
        return QStringLiteral("Jpn2");
    if (GradeCD == u"C")
        return QStringLiteral("Jpn3");
    if (GradeCD == u"A")
        return Ryakusyo6 == u"東京大賞典" ? grade : QStringLiteral("Jpn1");
    return QStringLiteral("****");
}

QString goingText(const PastRun& r)
{
    // Flat races use the turf going when SibaBabaCD is positive, else the dirt going. Jump races
    // (course key starting with 障) use the dirt going only for track code 52.
    const QString siba = r.ra("SibaBabaCD");
    const QString dirt = r.ra("DirtBabaCD");
    if (!r.CourseKey.startsWith(u'障'))
        return Cnv_BabaCD_Name(kakoNum(siba) > 0 ? siba : dirt);
    return Cnv_BabaCD_Name(r.TrackCD == u"52" ? dirt : siba);
}

QString finishText(const PastRun& r)
{
    // Status codes 1 to 5 name why there is no place. Any other value shows the place
    // right-aligned in 2 bytes: 3 gives " 3着".
    switch (kakoNum(r.IJyoCD)) {
    case 1: return QStringLiteral("取消");
    case 2:
    case 3: return QStringLiteral("除外");
    case 4: return QStringLiteral("中止");
    case 5: return QStringLiteral("失格");
    default: return right(QString::number(kakoNum(r.KakuteiJyuni)), 2) + QStringLiteral("着");
    }
}

QString cornersText(const PastRun& r)
{
    QString c2 = Cnv_Num_Circled(r.se("Jyuni2c"));
    const QString c3 = Cnv_Num_Circled(r.se("Jyuni3c"));
    const QString c4 = Cnv_Num_Circled(r.se("Jyuni4c"));
    // When the 2nd-corner position is **, the 3rd is repeated in its place.
    if (c2 == u"**")
        c2 = c3;
    return c2 + u'-' + c3 + u'-' + c4;
}

// MSSd as M.SS.d; empty without a four-digit time.
QString timeText(const QString& t)
{
    if (t.size() < 4)
        return QString();
    return t.left(1) + u'.' + t.mid(1, 2) + u'.' + t.mid(3, 1);
}

// Sign and three digits as the sign, the whole tenths and the tenth (+003 gives +0.3); a field
// without sign ("0000") gives "00.0".
QString timeDiffText(const QString& d)
{
    if (d.size() < 4)
        return QString();
    return d.left(1) + QString::number(kakoNum(d.mid(1, 2))) + u'.' + d.mid(3, 1);
}

// Text (bytes from .. from + count - 1) of a block's Shift-JIS form.
QString part(const QByteArray& b, int from, int count)
{
    // from is 1-based, matching the offsets that Mk_Kako_Pdf lays out.
    return Cnv_SJIS_Uni(sjisMid(b, from, count));
}

void kakoDraw(TPDFContents* c, float size, float x, float y, const QString& text)
{
    if (text.isEmpty())
        return;
    c->FontSize = size;
    c->TextOut(x, y, text);
}

} // namespace

QString pdfRaceText(const QByteArray& raLine, const QString& RaceDate, const QString& JyoCD)
{
    // With no RA line the text is empty, which Mk_Kako_Pdf pads to 14 blanks.
    if (raLine.isEmpty())
        return QString();
    auto ra = [&](const char* name) { return lineField(raLine, Get_RA_FieldA, name); };
    const QString GradeCD = ra("GradeCD");
    const QString Ryakusyo3 = ra("Ryakusyo3");
    const QString Ryakusyo6 = ra("Ryakusyo6");
    const QString grade = gradeText(GradeCD, Ryakusyo6);
    const QString cls = classText(ra("JyokenCD5"), grade, GradeCD, Ryakusyo3, Ryakusyo6, RaceDate, JyoCD);
    // With a short name, the name is padded to 6 bytes and followed by the class in brackets;
    // without one, the age text is followed by the class.
    if (!Ryakusyo3.isEmpty())
        return left(Ryakusyo3, 6) + u'(' + cls + u')';
    return ageText(ra("SyubetuCD")) + cls;
}

QString Mk_Kako_Pdf(const QString& Year, const QString& MonthDay, const QString& KettoNum, const QString& RaceNum,
                    const QString& JyoCD, IndexFormulas& f)
{
    const PastRun r = readPastRun(Year, MonthDay, JyoCD, RaceNum, KettoNum);

    // MonthDay 0108 gives 1.08, which is right-aligned to 5 bytes.
    const QString date = QString::number(kakoNum(MonthDay.left(2))) + u'.' + MonthDay.mid(2, 2);
    const int ninki = kakoNum(r.se("Ninki"));
    const QString line1 = right(date, 5) + left(Cnv_JyoCD_Name(JyoCD), 4) + u' '
                          + right(QString::number(kakoNum(r.ra("SyussoTosu"))), 2) + QStringLiteral("頭")
                          + right(QString::number(kakoNum(r.se("Umaban"))), 2) + QStringLiteral("番")
                          + right(ninki > 0 ? QString::number(ninki) : QStringLiteral("*"), 2) + QStringLiteral("人");

    // If Futan's third character is 5, three characters are kept, else two: 555 stays 555 (drawn
    // as 55.5), and 570 becomes 57.
    const QString weight = r.Futan.mid(2, 1) == u"5" ? r.Futan.left(3) : r.Futan.left(2);
    const QString line2 = left(pdfRaceText(r.raLine, Year + MonthDay, JyoCD), 14) + u' ' + left(weight, 3) + u' '
                          + left(sjisMidText(r.se("KisyuRyakusyo"), 1, 6), 6);

    QString time, diff, indices;
    const int status = kakoNum(r.IJyoCD);
    // Status 1 to 5 leaves time and difference blank and puts a 12-byte placeholder in place of
    // the indices, the same width as the rated form.
    if (status >= 1 && status <= 5) {
        // Scratched, excluded, stopped or disqualified: nothing to rate.
        indices = QStringLiteral(" **( **/ **)");
    } else {
        time = timeText(r.Time);
        diff = timeDiffText(r.TimeDiff);
        const RunIndices x = ratePastRun(f, r, false);
        indices = right(x.sg, 3) + u'(' + right(x.rw, 3) + u'/' + right(x.ls, 3) + u')';
    }
    const QString line3 = left(r.CourseKey, 6) + u' ' + left(goingText(r), 2) + u' ' + left(time, 6) + u' '
                          + left(diff, 5);
    const QString line4 = indices + u' ' + right(finishText(r), 4);

    const int l3 = kakoNum(r.HaronTimeL3);
    // The early pace is computed only with a positive last-3F time; otherwise both values show
    // **.*.
    const QString early = l3 > 0 ? tenths(f.Calc_PaceTime_Flat(r.Time, r.CourseKey, r.HaronTimeL3, 6)) : tenths(0);
    const int bataijyu = kakoNum(r.se("BaTaijyu"));
    const QString line5 = left(cornersText(r), 8) + u' ' + left(early, 4) + u' ' + left(tenths(l3), 4) + u' '
                          + left(bataijyu == 0 ? QStringLiteral("***") : r.se("BaTaijyu"), 3);
    return line1 + line2 + line3 + line4 + line5;
}

void drawPastBlock(TPDFContents* c, const QString& block, float T, int i)
{
    // The block goes back to Shift-JIS so that Mk_Kako_Pdf's byte offsets can be cut out again; a
    // is the slot's x shift, 71 points per slot.
    const QByteArray b = Cnv_Uni_SJIS(block);
    const float a = 71.0f * i;
    const QString date = part(b, 1, 5).trimmed();
    // A five-character date such as 11.08 is drawn 2 points right of a four-character one, and the
    // racecourse 1 point right.
    const bool wide = date.size() == 5;
    kakoDraw(c, 7, (wide ? 198 : 196) + a, T - 7, date);
    kakoDraw(c, 7, (wide ? 215 : 214) + a, T - 7, part(b, 6, 4));
    kakoDraw(c, 7, 229 + a, T - 7, part(b, 11, 4));
    kakoDraw(c, 7, 242 + a, T - 7, part(b, 15, 4));
    kakoDraw(c, 7, 255 + a, T - 7, part(b, 19, 4));

    kakoDraw(c, 7, 199 + a, T - 14, part(b, 23, 14));
    kakoDraw(c, 7, 240 + a, T - 14, part(b, 48, 6));
    kakoDraw(c, 7, 261 + a, T - 14, part(b, 55, 2));

    const QString weight = part(b, 38, 3).trimmed();
    // A three-character weight is drawn at 6 points with a point added: 555 becomes 55.5.
    if (weight.size() == 3)
        kakoDraw(c, 6, 199 + a, T - 22, weight.left(2) + u'.' + weight.right(1));
    else
        kakoDraw(c, 7, 199 + a, T - 22, weight);
    kakoDraw(c, 7, 210 + a, T - 22, part(b, 42, 6));
    kakoDraw(c, 7, 232 + a, T - 22, part(b, 58, 6));
    const QString diff = part(b, 65, 5);
    // A difference of 00.0 is shown as ---.
    kakoDraw(c, 6, 254 + a, T - 22, diff.trimmed() == u"00.0" ? QStringLiteral("---") : diff);

    kakoDraw(c, 8, 199 + a, T - 30, part(b, 70, 3));
    kakoDraw(c, 7, 210 + a, T - 30, part(b, 73, 5));
    kakoDraw(c, 7, 226 + a, T - 30, part(b, 78, 4));
    kakoDraw(c, 8, 240 + a, T - 30, part(b, 83, 4));
    kakoDraw(c, 7, 257 + a, T - 30, part(b, 106, 3));

    kakoDraw(c, 7, 199 + a, T - 38, part(b, 87, 8));
    // The last 3F is drawn before the bracketed early pace, in the heading's 上がり3F(前3F) order.
    kakoDraw(c, 7, 229 + a, T - 38, part(b, 101, 4) + u'(');
    kakoDraw(c, 7, 246 + a, T - 38, part(b, 96, 4) + u')');
}

void drawNewcomerPoints(TPDFContents* c, const QString& summary, float T)
{
    const QByteArray b = Cnv_Uni_SJIS(summary);
    // Offsets are 1-based bytes of the summary, and each value is trimmed on both sides.
    auto value = [&](int from, int count) { return Cnv_SJIS_Uni(Trm_Ansi_Both(sjisMid(b, from, count))); };
    kakoDraw(c, 9, 199, T - 9, QStringLiteral("基礎Ｐ:") + value(4, 3));
    kakoDraw(c, 9, 199, T - 18, QStringLiteral("騎手Ｐ:") + value(10, 2));
    kakoDraw(c, 9, 199, T - 27, QStringLiteral("父馬Ｐ:") + value(17, 2));
    kakoDraw(c, 9, 199, T - 35, QStringLiteral("母父Ｐ:") + value(23, 2));
}
