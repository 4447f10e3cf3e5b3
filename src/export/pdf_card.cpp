/*
 * Builds the race card PDF. Out_ShutubaPdf derives the race values once with pdfRace and opens an
 * A4 TKilnpage document on an ExportFile. For each card row from 1 it gathers a PdfRunner with
 * pdfRunnerData and draws it with drawRunnerBand, which hands past-race slots to drawPastBlock or
 * drawNewcomerPoints. Bands step down 40 points from 754; after 18 a new page starts and
 * Drw_Pdf_Header draws the title box and heading strip again. Runner values come from the card
 * grid first, then from stored lines looked up by the horse's kettoNum and the race keys, and the
 * small drawing helpers set font size or line width on every call because the canvas keeps them as
 * state.
 */
#include "export/pdf_card.h"

#include "export/export_file.h"
#include "export/past_run.h"
#include "export/pdf/kilnpage.h"
#include "export/pdf/pdfcontents.h"
#include "export/pdf_kako.h"
#include "export/sjis_cut.h"
#include "platform/numfmt.h"
#include "project_info.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/marks.h"
#include "store/odds.h"
#include "store/person.h"
#include "store/placing.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <array>
#include <cmath>

namespace {

// Eighteen 40-point bands from the top at 754 end at 754 - 18 × 40 = 34, which leaves the bottom
// margin of the 842-point page.
constexpr int kBandsPerPage = 18;
// One point below the heading strip, which spans 755 to 780.
constexpr float kFirstBandTop = 754;
constexpr float kBandHeight = 40;

// def is the fallback handed to numfmt::strToIntDef. Most callers take 0 for a blank field, while
// Drw_Pdf_Header passes 11 so that an unreadable racecourse code is treated like one above 10.
int cardNum(const QString& s, int def = 0)
{
    return numfmt::strToIntDef(s, def);
}

// Empty text is skipped before FontSize changes. FontSize is canvas state that later calls
// inherit, so every draw sets it again.
void draw(TPDFContents* c, float size, float x, float y, const QString& s)
{
    if (s.isEmpty())
        return;
    c->FontSize = size;
    c->TextOut(x, y, s);
}

constexpr float kMarkSize = 10;

// A mark in its box from `left` to `right`, at x on the baseline y; one too wide for 10 points
// (two characters) smaller, across the box, so that it stays out of the next one. Left blank and
// added to *unwritten when the document has no font for one of its characters.
void drawMark(TPDFContents* c, float left, float right, float x, float y, const QString& mark, QStringList* unwritten)
{
    // Checked before any measuring, so a mark that cannot be drawn changes neither the font size
    // nor the page.
    if (!c->CanDraw(mark)) {
        noteUnwrittenMark(mark, unwritten);
        return;
    }
    c->FontSize = kMarkSize;
    // FontSize is set first because DrawnWidth measures at the current size.
    const float wide = c->DrawnWidth(mark);
    // A mark fits when it ends at least 1 point before the box's right edge.
    if (x + wide <= right - 1) {
        draw(c, kMarkSize, x, y, mark);
        return;
    }
    // Room leaves 1 point on each side. For the box 15 to 29 and a mark 16 points wide at 10
    // points, room is 12 and size is floor(10 × 12 / 16 × 100) / 100 = 7.5. The mark is then drawn
    // from 16, 12 points wide, and raised by (10 - 7.5) / 2 = 1.25 so it sits centred on the
    // 10-point line.
    const float room = right - left - 2;
    // Down to the hundredths the page writes, so that the rounded size fits too.
    const float size = std::floor(kMarkSize * room / wide * 100) / 100;
    draw(c, size, left + 1, y + (kMarkSize - size) / 2, mark);
}

// LineWidth is canvas state, so it is set on each call; rect does the same.
void line(TPDFContents* c, float width, float x1, float y1, float x2, float y2)
{
    c->LineWidth = width;
    c->LineTo(x1, y1, x2, y2);
}

void rect(TPDFContents* c, float width, float x1, float y1, float x2, float y2)
{
    c->LineWidth = width;
    c->DrawRect(x1, y1, x2, y2, false);
}

// Four counts, each right-aligned in 2 bytes, joined by "-".
QString chakuText(const std::array<int, 4>& n)
{
    // Example: {3, 1, 0, 12} gives " 3- 1- 0-12".
    QString s;
    for (int v : n) {
        if (!s.isEmpty())
            s += u'-';
        s += Pad_SJIS_Left(QString::number(v), 2);
    }
    return s;
}

// The trainer's record by code, or by short name when the code is no positive number.
QByteArray trainerRecord(const QString& code, const QString& name)
{
    // A blank or zero code falls through to the lookup by name.
    return cardNum(code) > 0 ? Fnd_CH_Rec(code) : Fnd_CH_RecByName(name);
}

// The horse's latest run on or before the race date, from its race index.
QByteArray latestRunLine(const QString& KettoNum, const PdfRace& race)
{
    // The race index is read as 10-character entries: an 8-digit date (year, then month-day) and 2
    // more characters, all three passed as the lookup key. The first entry dated on or before the
    // race date is taken, so the order of the index decides which run that is. Reading stops at a
    // blank entry or at a short trailing piece. Unlike Cnt_Chaku_Pdf, a run on the race day itself
    // qualifies.
    const QString runs = Get_URDidx(KettoNum);
    const int raceDate = cardNum(race.Year + race.MonthDay);
    for (qsizetype p = 0; p + 10 <= runs.size(); p += 10) {
        const QString entry = runs.mid(p, 10);
        if (entry.trimmed().isEmpty())
            break;
        if (cardNum(entry.left(8)) <= raceDate)
            return Fnd_SE_RecByDayKetto(entry.left(4), entry.mid(4, 4), entry.mid(8, 2), KettoNum);
    }
    return QByteArray();
}

// Sire, dam and dam's sire: the breeding horses' names, else the names in the horse's own line.
void pedigreeNames(PdfRunner& r)
{
    // Entries 1, 2 and 5 select the sire, dam and dam's sire fields in both the SK line and the UM
    // fallback. The UM line is read at most once, and only when a breeding name is blank. Each
    // name is made half-width, trimmed and cut to its first 20 bytes.
    const QByteArray sk = Fnd_SK_Rec(r.kettoNum);
    QString* names[] = {&r.sire, &r.dam, &r.damSire};
    const int entry[] = {1, 2, 5};
    QByteArray um;
    bool umRead = false;
    for (int k = 0; k < 3; ++k) {
        const QByteArray hn = Fnd_HN_Rec(lineField(sk, Get_SK_FieldA, QStringLiteral("HansyokuNum%1").arg(entry[k])));
        QString name = Cnv_Str_HalfWidth(lineField(hn, Get_HN_FieldA, "Bamei")).trimmed();
        if (name.isEmpty()) {
            if (!umRead) {
                um = Fnd_UM_Rec(r.kettoNum);
                umRead = true;
            }
            name = Cnv_Str_HalfWidth(lineField(um, Get_UM_FieldA, QStringLiteral("Ketto3InfoBamei%1").arg(entry[k])))
                       .trimmed();
        }
        *names[k] = sjisMidText(name, 1, 20);
    }
}

// Prize money and the four statistics: from the runner's placing line, else counted.
void placingStats(PdfRunner& r, const PdfRace& race)
{
    // Without a CK line the four texts are counted from past runs and prize stays empty, which
    // draw skips.
    const QByteArray ck = Fnd_CK_Rec(race.Year, race.MonthDay, race.JyoCD, race.RaceNum, r.kettoNum);
    if (ck.isEmpty()) {
        r.stats = Cnt_Chaku_Pdf(r.kettoNum, race);
        return;
    }
    // The stored sum is divided by 100 before Rnd_Float (123456 becomes 1234.56), then
    // right-aligned in 6 bytes.
    const qint64 prize = numfmt::strToInt64Def(lineField(ck, Get_CK_FieldA, "RuikeiSyutokuHeichi"), 0);
    r.prize = Pad_SJIS_Left(QString::number(Rnd_Float(prize / 100.0L)), 6);
    // The order matches PdfRunner::stats: distance turf, distance dirt, course turf, course dirt.
    for (const char* name : {"Uma_KyoriSiba", "Uma_KyoriDart", "Uma_JyoSiba", "Uma_JyoDart"})
        r.stats << Fmt_Chaku_Cnt(Cnv_SJIS_Uni(Get_CK_FieldA(ck, QString::fromLatin1(name))));
}

} // namespace

QString Get_Race_Weekday(const QString& Date)
{
    return Cnv_Date_Weekday(Date);
}

QString pdfDisplayCourse(const QString& lbl_RcDist)
{
    if (lbl_RcDist.startsWith(u'芝'))
        return lbl_RcDist;
    // The surface word is ダート (6 bytes) or 障害 (4 bytes); what follows is distance and "m".
    const int from = lbl_RcDist.startsWith(u'ダ') ? 7 : 5;
    // sjisMidText positions are 1-based bytes. Only 5 bytes after the surface word are kept, room
    // for a four-digit distance and "m". Anything after them is dropped, while 芝 texts keep their
    // suffix.
    return lbl_RcDist.left(1) + sjisMidText(lbl_RcDist, from, 5);
}

int pdfRaceDistance(const QString& lbl_RcDist)
{
    // The first run of digits is taken: 芝2000m外 gives 2000.
    qsizetype b = 0;
    while (b < lbl_RcDist.size() && !lbl_RcDist.at(b).isDigit())
        ++b;
    qsizetype e = b;
    while (e < lbl_RcDist.size() && lbl_RcDist.at(e).isDigit())
        ++e;
    return cardNum(lbl_RcDist.mid(b, e - b));
}

QString pdfOddsNotice(const QString& DataKubun, const QString& HappyoTime, const QString& MonthDay)
{
    if (HappyoTime.trimmed().isEmpty())
        return QString();
    // HappyoTime is read as month-day (characters 0-3), hour (4-5) and minute (6-7), with the day
    // at 2-3. cardNum drops leading zeros. Example: 11081530 with MonthDay 1108 gives オッズ：15時30分
    // 発表分. With MonthDay 1109 the day is added, giving オッズ：8日15時30分 発表分.
    if (DataKubun == u"1" || DataKubun == u"2") {
        const QString when = QString::number(cardNum(HappyoTime.mid(4, 2))) + QStringLiteral("時")
                             + QString::number(cardNum(HappyoTime.mid(6, 2))) + QStringLiteral("分 発表分");
        if (HappyoTime.left(4) == MonthDay)
            return QStringLiteral("オッズ：") + when;
        return QStringLiteral("オッズ：") + QString::number(cardNum(HappyoTime.mid(2, 2))) + QStringLiteral("日") + when;
    }
    if (DataKubun == u"3")
        return QStringLiteral("オッズ：＜最終オッズ＞");
    if (DataKubun == u"4" || DataKubun == u"5")
        return QStringLiteral("オッズ：＜確定オッズ＞");
    if (DataKubun == u"9")
        return QStringLiteral("オッズ：＜レース中止＞");
    // Any other kubun gives no notice.
    return QString();
}

PdfRace pdfRace(const ExportRaceFields& f)
{
    PdfRace r;
    // stxtRDate is read as yyyymmdd; the date text and weekday are both taken from it.
    const QString date = f.stxtRDate.trimmed();
    r.Year = date.left(4);
    r.MonthDay = date.mid(4, 4);
    r.JyoCD = Cnv_Name_JyoCD(f.stxtCrs.trimmed());
    r.RaceNum = f.stxtRnum.trimmed();
    r.dateText = r.Year + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2);
    r.weekday = Get_Race_Weekday(date);
    const QString dist = f.lbl_RcDist.trimmed();
    r.course = pdfDisplayCourse(dist);
    r.distance = pdfRaceDistance(dist);
    // Codes above 10 count as local; a non-numeric code reads as 0 and counts as not local.
    r.local = cardNum(r.JyoCD) > 10;
    const QByteArray o2 = Fnd_O2_Rec(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
    // Without an O2 line the notice stays empty and the header draws nothing for it.
    if (!o2.isEmpty()) {
        r.oddsNotice = pdfOddsNotice(Cnv_SJIS_Uni(Trm_Ansi_Both(Get_O2_FieldA(o2, QStringLiteral("DataKubun"), {}))),
                                     Cnv_SJIS_Uni(Trm_Ansi_Both(Get_O2_FieldA(o2, QStringLiteral("HappyoTime"), {}))),
                                     r.MonthDay);
    }
    return r;
}

QString Fmt_Chaku_Cnt(const QString& Counts)
{
    // Counts is read as six 3-character fields, and the 4th to 6th are summed into the rest.
    // Example: 001002000001003010 gives 1, 2, 0, 1, 3 and 10, and so " 1- 2- 0-14".
    int c[6];
    for (int k = 0; k < 6; ++k)
        c[k] = cardNum(Counts.mid(3 * k, 3).trimmed());
    return chakuText({c[0], c[1], c[2], c[3] + c[4] + c[5]});
}

QStringList Cnt_Chaku_Pdf(const QString& KettoNum, const PdfRace& race)
{
    const QString runs = Get_URDidx(KettoNum);
    // A horse with no index gets four placeholder texts instead of zero counts.
    if (runs.isEmpty())
        return QStringList(4, QStringLiteral("  -  -  -  "));
    // Rows: distance turf, distance dirt, course turf, course dirt; columns 1st, 2nd, 3rd, other.
    std::array<std::array<int, 4>, 4> rows{};
    const int raceDate = cardNum(race.Year + race.MonthDay);
    for (qsizetype p = 0; p + 10 <= runs.size(); p += 10) {
        const QString entry = runs.mid(p, 10);
        if (entry.trimmed().isEmpty())
            break;
        // Only runs strictly before the race date count, so the race being printed is left out.
        if (cardNum(entry.left(8)) >= raceDate)
            continue;
        const QByteArray se = Fnd_SE_RecByJyoKetto(entry.left(4), entry.mid(4, 4), entry.mid(8, 2), KettoNum);
        const int place = cardNum(lineField(se, Get_SE_FieldA, "KakuteiJyuni"));
        const int track = cardNum(lineField(se, Get_SE_FieldA, "TrackCD"));
        // Track codes 10 to 22 count as turf (row 0 or 2) and 23 to 29 as dirt (row 1 or 3). Any
        // other code, or a place of 0 or blank, skips the run.
        const int surface = track >= 10 && track <= 22 ? 0 : track >= 23 && track <= 29 ? 1 : -1;
        if (place <= 0 || surface < 0)
            continue;
        // Places 1 to 3 keep their own column; 4th and below go to the last.
        const int col = place <= 3 ? place - 1 : 3;
        // A run counts in the distance row when its distance equals the race's. Separately, it
        // counts in the course row when its racecourse code matches, so one run can add to two
        // rows.
        if (cardNum(lineField(se, Get_SE_FieldA, "Kyori")) == race.distance)
            ++rows[surface][col];
        if (lineField(se, Get_SE_FieldA, "JyoCD") == race.JyoCD)
            ++rows[2 + surface][col];
    }
    QStringList out;
    for (const auto& row : rows)
        out << chakuText(row);
    return out;
}

QStringList verticalName(const QString& name)
{
    // The long-vowel mark becomes a vertical bar so that it reads top to bottom. Bytes 1-2, 3-4,
    // 5-6 and 7-8 give one full-width or two half-width characters per line. The list always has
    // four entries, so drawRunnerBand can index 0 to 3; blank lines are skipped when drawn.
    const QString s = Rep_SJIS_All(name, QStringLiteral("ー"), QStringLiteral("｜"));
    QStringList lines;
    for (int k = 0; k < 4; ++k)
        lines << sjisMidText(s, 2 * k + 1, 2).trimmed();
    return lines;
}

PdfRunner pdfRunnerData(const RaceCardView& card, int row, const PdfRace& race)
{
    // cell trims each card value; row is the card row as Out_ShutubaPdf numbers it, starting at 1.
    auto cell = [&](int col) { return card.uma(col, row).trimmed(); };
    PdfRunner r;
    r.kettoNum = cell(5);
    const QString frame = cell(0);
    // A frame of 0 or of non-numeric text is left blank.
    r.frame = cardNum(frame) == 0 ? QString() : frame;
    r.umaban = cell(1);
    r.pcMark = cell(2);
    r.usMark = cell(3);
    r.name = sjisMidText(cell(4), 1, 18);
    r.sexAge = cell(6);
    r.weight = cell(7);
    // Weights lose a trailing .0, and whole ones get a leading space: 55.0 becomes " 55", while
    // 55.5 stays as it is.
    if (r.weight.endsWith(QLatin1String(".0")))
        r.weight.chop(2);
    if (!r.weight.isEmpty() && r.weight.mid(2, 1) != u".")
        r.weight.prepend(u' ');
    r.jockey = cell(9);
    r.odds = Pad_SJIS_Left(cell(16), 5);
    r.horseWeight = cell(18);
    r.weightChange = cell(19);
    r.avgPosition = Pad_SJIS_Left(cell(40), 4);
    QString pace = cell(41);
    // A pace of three or more characters gets a point after the second: 345 becomes 34.5.
    if (pace.size() >= 3)
        pace = pace.left(2) + u'.' + pace.mid(2, 1);
    r.avgPace = Pad_SJIS_Left(pace, 4);
    r.totalIndex = Pad_SJIS_Left(cell(42), 3);

    const QByteArray se = Fnd_SE_Rec(race.Year, race.MonthDay, race.JyoCD, race.RaceNum, r.kettoNum);
    // With an SE line for this race, the trainer name comes from the card as it is, and the CH
    // record only supplies the stable.
    if (!se.isEmpty()) {
        r.coat = Cnv_KeiroCD_Name(lineField(se, Get_SE_FieldA, "KeiroCD"));
        r.trainer = cell(13);
        const QByteArray ch =
            trainerRecord(lineField(se, Get_SE_FieldA, "ChokyosiCode"), lineField(se, Get_SE_FieldA, "ChokyosiRyakusyo"));
        if (!ch.isEmpty())
            r.stable = Cnv_TozaiCD_Name(lineField(ch, Get_CH_FieldA, "TozaiCD"));
    } else {
        // A card without runner lines of its own: the horse's latest run says who trains it.
        const QByteArray last = latestRunLine(r.kettoNum, race);
        QString name = cell(13), code = cell(14);
        // A blank or ** card name is replaced, together with its code, by the latest run's
        // trainer.
        if (name.isEmpty() || name == u"**") {
            name = lineField(last, Get_SE_FieldA, "ChokyosiRyakusyo");
            code = lineField(last, Get_SE_FieldA, "ChokyosiCode");
        }
        r.coat = Cnv_KeiroCD_Name(lineField(last, Get_SE_FieldA, "KeiroCD"));
        const QByteArray ch = trainerRecord(code, name);
        // A found record supplies its own short name and stable; otherwise the name used for the
        // lookup is shown without a stable.
        if (!ch.isEmpty()) {
            r.trainer = lineField(ch, Get_CH_FieldA, "ChokyosiRyakusyo");
            r.stable = Cnv_TozaiCD_Name(lineField(ch, Get_CH_FieldA, "TozaiCD"));
        } else {
            r.trainer = name;
        }
    }
    // Both need kettoNum, which is set above.
    pedigreeNames(r);
    placingStats(r, race);
    return r;
}

void Drw_Pdf_Header(TPDFContents* c, const ExportRaceFields& f, const PdfRace& race)
{
    // Font and character spacing are set here once per page, and all later draws on the page rely
    // on them.
    c->Font = fiGothic;
    c->CharSpace = 0;
    // The title box runs from 780 to 820; the odds notice goes above it at 822, in 6 points.
    rect(c, 1.3f, 15, 780, 580, 820);
    draw(c, 10, 16, 809, race.dateText + u'(' + race.weekday + u')');
    draw(c, 17, 19, 788, f.lbl_RcTime.trimmed());
    draw(c, 8, 62, 788, QStringLiteral("発走"));
    draw(c, 12, 85, 808, f.stxtCrs.trimmed());
    draw(c, 19, 87, 787, f.stxtRnum.trimmed());
    draw(c, 11, 115, 808, race.course);
    draw(c, 16, 115, 788, f.stxtRName.trimmed());
    draw(c, 12, 170, 808, f.lbl_RcBiko.trimmed());
    draw(c, 6, 16, 822, race.oddsNotice);

    // The heading strip runs from 755 to 780, with its vertical lines at the same x values the
    // bands use.
    rect(c, 1.3f, 15, 755, 580, 780);
    for (float x : {29.0f, 45.0f, 130.0f})
        line(c, 1.0f, x, 755, x, 780);
    for (float x : {146.0f, 162.0f})
        line(c, 0.7f, x, 755, x, 780);
    line(c, 0.9f, 197, 755, 197, 780);
    line(c, 0.7f, 197, 765, 553, 765);
    for (float x : {269.0f, 340.0f, 411.0f, 482.0f})
        line(c, 0.7f, x, 755, x, 765);
    line(c, 0.7f, 553, 755, 553, 780);
    line(c, 0.7f, 16, 767, 45, 767);

    draw(c, 8, 17.5f, 770, QStringLiteral("枠"));
    draw(c, 8, 33, 770, QStringLiteral("番"));
    draw(c, 6, 16, 759, QStringLiteral("PC印"));
    draw(c, 6, 31, 759, QStringLiteral("US印"));
    draw(c, 6, 46, 774, QStringLiteral("父名"));
    draw(c, 6, 58, 768, QStringLiteral("競争馬名"));
    draw(c, 6, 46, 762, QStringLiteral("母名"));
    draw(c, 6, 46, 756, QStringLiteral("母父名"));
    draw(c, 6, 97, 774, QStringLiteral("毛色"));
    draw(c, 6, 117, 774, QStringLiteral("性齢"));
    draw(c, 6, 105, 762, QStringLiteral("収得賞金"));
    draw(c, 6, 99, 756, QStringLiteral("単勝オッズ"));
    draw(c, 6, 134, 773, QStringLiteral("騎"));
    draw(c, 6, 134, 766, QStringLiteral("手"));
    draw(c, 6, 131, 757, QStringLiteral("斤量"));
    draw(c, 6, 150, 773, QStringLiteral("調"));
    draw(c, 6, 150, 766, QStringLiteral("教"));
    draw(c, 6, 150, 759, QStringLiteral("師"));
    draw(c, 5, 163, 774, QStringLiteral("当該距離(芝)"));
    draw(c, 5, 163, 768, QStringLiteral("当該距離(ダ)"));
    // Codes up to 10 carry both surfaces. An unreadable code defaults to 11 and gets the dirt-only
    // label, matching the local layout in drawRunnerBand.
    const bool turfAndDirt = cardNum(race.JyoCD, 11) <= 10;
    draw(c, 5, 163, 762, f.stxtCrs.trimmed() + (turfAndDirt ? QStringLiteral("(芝・ダ)") : QStringLiteral("(ダ)")));
    draw(c, 5, 163, 756, QStringLiteral("馬体重(増減)"));
    const char* const headings[] = {"５走前", "４走前", "３走前", "２走前", "前走"};
    // Each past-race slot is 71 points wide, starting at 197.
    const float slotX[] = {221, 292, 363, 434, 507};
    for (int i = 0; i < 5; ++i)
        draw(c, 7, slotX[i], 758, QString::fromUtf8(headings[i]));
    draw(c, 6, 197, 774,
         QStringLiteral("[１行目]ﾚ-ｽ日付,競馬場,出走頭数,馬番,単勝人気　[２行目]ﾚｰｽ名(条件),距離,馬場状態　"
                        "[３行目]斤量,騎手名,走破ﾀｲﾑ,ﾀｲﾑ差"));
    draw(c, 6, 197, 767,
         QStringLiteral("[４行目]総合指数(RW指数/LS指数),着順,馬体重　　[５行目]ｺｰﾅｰ位置(２角-３角-４角),上がり3Fﾀｲﾑ(前3Fﾀｲﾑ)"));
    draw(c, 6, 554, 772, QStringLiteral("総合指数"));
    draw(c, 6, 554, 764, QStringLiteral("位置平均"));
    draw(c, 5, 554, 757, QStringLiteral("前３ハロン"));
}

void drawRunnerBand(TPDFContents* c, const PdfRunner& r, const RaceCardView& card, int row, float T,
                    const PdfRace& race, IndexFormulas& formulas, QStringList* unwritten)
{
    // B is the band's bottom, 40 points below T.
    const float B = T - kBandHeight;
    line(c, 1.3f, 15, T, 15, B);
    line(c, 1.3f, 580, T, 580, B);
    rect(c, 0.8f, 15, B, 580, T);
    draw(c, 16, 18, T - 19, r.frame);
    draw(c, 11, 31, T - 18, r.umaban);
    line(c, 1.0f, 29, T, 29, B);
    line(c, 1.0f, 45, T, 45, B);
    line(c, 0.4f, 16, T - 26, 45, T - 26);
    drawMark(c, 15, 29, 17, T - 36.5f, r.pcMark, unwritten);
    drawMark(c, 29, 45, 32, T - 36.5f, r.usMark, unwritten);
    draw(c, 8, 47, T - 20, r.name);
    draw(c, 6, 46, T - 7, r.sire);
    draw(c, 6, 46, T - 31, r.dam);
    draw(c, 6, 46, T - 37, r.damSire);
    draw(c, 6, 97, T - 7, r.coat);
    draw(c, 6, 118, T - 7, r.sexAge);
    draw(c, 6, 111, T - 31, r.prize);
    draw(c, 6, 114, T - 37, r.odds);
    line(c, 1.0f, 130, T, 130, B);
    const float nameY[] = {T - 7, T - 15, T - 22, T - 29};
    const QStringList jockey = verticalName(r.jockey);
    for (int k = 0; k < 4; ++k)
        draw(c, 7, 134, nameY[k], jockey[k]);
    draw(c, 7, 131, T - 38, r.weight);
    line(c, 0.7f, 146, T, 146, B);
    const QStringList trainer = verticalName(r.trainer);
    for (int k = 0; k < 4; ++k)
        draw(c, 7, 150, nameY[k], trainer[k]);
    if (!r.stable.isEmpty())
        draw(c, 6, 145, T - 37, u'(' + r.stable + u')');
    line(c, 0.7f, 162, T, 162, B);
    // value() returns empty text for a missing entry, so a shorter list draws blanks. A local race
    // shows only the course-dirt line in the third row, which matches the header's dirt-only
    // label.
    draw(c, 6, 162, T - 7, r.stats.value(0));
    draw(c, 6, 162, T - 13, r.stats.value(1));
    if (race.local) {
        draw(c, 6, 162, T - 19, r.stats.value(3));
    } else {
        draw(c, 6, 162, T - 19, r.stats.value(2));
        draw(c, 6, 162, T - 25, r.stats.value(3));
    }
    draw(c, 7, 164, T - 37, r.horseWeight);
    if (!r.weightChange.isEmpty())
        draw(c, 7, 173, T - 37, u'(' + r.weightChange + u')');
    line(c, 0.9f, 197, T, 197, B);

    for (int i = 0; i < 5; ++i) {
        // Past slot i is keyed by kakoCell column 31 + 2i. Characters 0-3 are the year and 4-7 the
        // month-day; 8-9 are passed as JyoCD and 10-11 as RaceNum.
        const QString key = card.kakoCell(31 + 2 * i, row).trimmed();
        const QString first = card.kakoCell(30, row);
        // A column-30 value starting with 基 replaces the first slot with newcomer points; the
        // other slots still draw from their keys.
        if (i == 0 && first.startsWith(u'基'))
            drawNewcomerPoints(c, first, T);
        else if (!key.isEmpty())
            drawPastBlock(c, Mk_Kako_Pdf(key.left(4), key.mid(4, 4), r.kettoNum, key.mid(10, 2), key.mid(8, 2), formulas),
                          T, i);
        // Slot dividers sit at 269 + 71i; the last one, at 553, borders the summary column.
        line(c, 0.7f, 269 + 71.0f * i, T, 269 + 71.0f * i, B);
    }

    draw(c, 7, 554, T - 9.5f, QStringLiteral("指"));
    draw(c, 7, 554, T - 22.5f, QStringLiteral("位"));
    draw(c, 7, 554, T - 35, QStringLiteral("前"));
    draw(c, 10, 562.5f, T - 11, r.totalIndex);
    draw(c, 8, 562, T - 23, r.avgPosition);
    draw(c, 8, 562, T - 36, r.avgPace);
}

void Out_ShutubaPdf(const ExportJob& Dialog, const QString& FileName)
{
    const ExportRaceFields& f = Dialog.fields;
    const PdfRace race = pdfRace(f);
    // When the job carries no formulas, the shared ratingFormulas() are used.
    IndexFormulas& formulas = Dialog.formulas ? *Dialog.formulas : ratingFormulas();
    const int n = Dialog.card.runnerCount();
    if (Dialog.progress)
        Dialog.progress->setProgressMax(n);

    TKilnpage pdf;
    pdf.setPageHeight(842);
    pdf.setPageWidth(595);
    pdf.Author = QStringLiteral("Quorvel for JRA-VAN Data Lab. Ver." QV_VERSION);
    pdf.Title = QStringLiteral("出馬表：") + f.stxtRName.trimmed();
    pdf.Subject = race.dateText + u' ' + f.stxtCrs.trimmed() + f.stxtRnum.trimmed() + QStringLiteral("R ") + race.course
                  + u' ' + f.lbl_RcBiko.trimmed();
    pdf.Creator = QString();

    ExportFile file(FileName);
    pdf.BeginDoc(file.device());
    Drw_Pdf_Header(pdf.Canvas(), f, race);
    float T = kFirstBandTop;
    int j = 0;
    // Card rows are numbered from 1, and j counts the bands already placed on the page. A new page
    // with its header starts only when another row follows, so the last page is never left blank.
    for (int row = 1; row <= n; ++row) {
        drawRunnerBand(pdf.Canvas(), pdfRunnerData(Dialog.card, row, race), Dialog.card, row, T, race, formulas,
                       Dialog.unwrittenMarks);
        if (row < n) {
            if (j == kBandsPerPage - 1) {
                pdf.NewPage();
                Drw_Pdf_Header(pdf.Canvas(), f, race);
                T = kFirstBandTop;
                j = 0;
            } else {
                T -= kBandHeight;
                ++j;
            }
        }
        if (Dialog.progress)
            Dialog.progress->setProgressPos(row);
    }
    // commit follows EndDoc, so the file is put in place only once the document is finished; an
    // exception while drawing leaves before the commit.
    pdf.EndDoc(false);
    file.commit();
}
