/*
 * Formats the past-run cells of the race card: colours by place, the new-horse summary, the hint
 * text of a past run and the menu captions of a past race. Mk_Kako_Hint and Mk_Kako_Popup take a
 * 12-character race key (year, month-day, racecourse code, race number), fetch the race record
 * and, for the hint, the horse's runner line, and build texts from their fields; classText,
 * ageText and localGrade choose the bracketed class label. The Shinba functions read four
 * four-character numbers per row and grade them.
 */
#include "racecard/kako_grid.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/race.h"
#include "store/runner.h"
#include "store/text_helpers.h"

namespace {

int number(const QString& s, int def = 0)
{
    return numfmt::strToIntDef(s, def);
}

// Two bytes of the cell text at a 1-based byte position, trimmed.
QString bytesAt(const QByteArray& cell, int pos)
{
    // Two bytes are one full-width character of the Shift-JIS text.
    return Cnv_SJIS_Uni(Trm_Ansi_Both(cell.mid(pos - 1, 2)));
}

QString grade(int v)
{
    // 25 and up gives Ａ, 15 Ｂ, 5 Ｃ, 1 Ｄ; 0, negative or unreadable values give "--".
    if (v >= 25)
        return QStringLiteral("Ａ");
    if (v >= 15)
        return QStringLiteral("Ｂ");
    if (v >= 5)
        return QStringLiteral("Ｃ");
    if (v >= 1)
        return QStringLiteral("Ｄ");
    return QStringLiteral("--");
}

// A place that is no finishing position, by the runner's IJyoCD.
QString abnormalPlace(const QString& IJyoCD)
{
    // Any other IJyoCD gives "**着".
    if (IJyoCD == u"1")
        return QStringLiteral("取消");
    if (IJyoCD == u"2" || IJyoCD == u"3")
        return QStringLiteral("除外");
    if (IJyoCD == u"4")
        return QStringLiteral("中止");
    if (IJyoCD == u"5")
        return QStringLiteral("失格");
    return QStringLiteral("**着");
}

// The domestic grade of a local race.
QString localGrade(const QString& Name, const QString& GradeCD, const QString& other)
{
    // This race name is Ｇ１ whatever its grade code.
    if (Name == u"東京大賞典")
        return QStringLiteral("Ｇ１");
    if (GradeCD == u"A")
        return QStringLiteral("Jpn1");
    if (GradeCD == u"B")
        return QStringLiteral("Jpn2");
    if (GradeCD == u"C")
        return QStringLiteral("Jpn3");
    if (GradeCD == u"D")
        return QStringLiteral("重賞");
    return other;
}

// The class text of a named past race.
QString classText(const QString& Name, const QString& JyokenCD5, const QString& GradeCD, int Date, int Jn)
{
    // Any JyokenCD5 other than 999 takes the amount or win-class branch: a race before 20190601
    // with 5 gives "500万", a later one with 7 gives "２勝級".
    const int G = number(JyokenCD5);
    if (G != 999) {
        QString c;
        if (Date < 20190601)
            c = G < 1 ? QStringLiteral("----") : QString::number(G) + QStringLiteral("00万");
        else if (G >= 1 && G <= 5)
            c = QStringLiteral("１勝級");
        else if (G >= 6 && G <= 10)
            c = QStringLiteral("２勝級");
        else if (G >= 11 && G <= 16)
            c = QStringLiteral("３勝級");
        else
            c = QStringLiteral("----");
        // For a racecourse code above 10 the local grade replaces that class text, with "----"
        // when there is none.
        return Jn > 10 ? localGrade(Name, GradeCD, QStringLiteral("----")) : c;
    }
    if (GradeCD == u"E")
        return QStringLiteral("ＯＰ");
    if (GradeCD == u"L")
        return QStringLiteral("リステッド");
    if (GradeCD.isEmpty())
        return QStringLiteral("----");
    if (Jn > 10)
        return localGrade(Name, GradeCD, QStringLiteral("重賞"));
    if (GradeCD == u"A") {
        // A grade A race whose name contains one of these texts is Jpn1 rather than Ｇ１.
        for (const char16_t* jpn : {u"ＪＢＣクラシ", u"ＪＢＣスプリ", u"ＪＢＣレディ", u"ＭＣＳ南部杯"})
            if (Name.contains(QString::fromUtf16(jpn)))
                return QStringLiteral("Jpn1");
        return QStringLiteral("Ｇ１");
    }
    if (GradeCD == u"B")
        return QStringLiteral("Ｇ２");
    if (GradeCD == u"C")
        return QStringLiteral("Ｇ３");
    return QStringLiteral("重賞");
}

QString ageText(const QString& SyubetuCD, const QString& GradeCD)
{
    // Graded races (A to D) show no age part.
    if (GradeCD == u"A" || GradeCD == u"B" || GradeCD == u"C" || GradeCD == u"D")
        return QString();
    // The short class label of a class code without class ("000") is its age part alone:
    // ２歳, ３歳, ３上, ４上 or 障害.
    return Cnv_Class_Kyu(SyubetuCD, QStringLiteral("000"), QString());
}

} // namespace

bool Is_Kako_Col(int ACol)
{
    // Only the even columns from kKakoFirstCol to kKakoLastCol hold past runs.
    return ACol >= kKakoFirstCol && ACol <= kKakoLastCol && ACol % 2 == 0;
}

QColor Kako_Cell_Brush(const QString& Cell, int Mode, const QString& KakoClr, const QString& Today,
                       const QColor& Base)
{
    // Byte positions of the surface letter and the place in the three layouts.
    const int surfacePos = Mode == 1 ? 3 : (Mode == 2 || Mode == 3) ? 5 : 10;
    const int placePos = Mode == 1 ? 9 : (Mode == 2 || Mode == 3) ? 10 : 58;
    const QByteArray b = Cnv_Uni_SJIS(Cell);
    // KakoClr "1" colours every past-run cell by its place, "2" only cells whose surface letter
    // equals Today; any other setting keeps Base.
    if (KakoClr == u"1" || (KakoClr == u"2" && bytesAt(b, surfacePos) == Today))
        return Cnv_Jyuni_Color(bytesAt(b, placePos));
    return Base;
}

bool Is_Shinba_Race(const QString& JyoCD, const QString& JyokenCD5)
{
    const int j = number(JyoCD);
    // True only for racecourse codes 1-10 with conditions 701 or 702.
    return j >= 1 && j <= 10 && (JyokenCD5 == u"701" || JyokenCD5 == u"702");
}

QString Mk_Shinba_Summary(const QString& ShinbaTxt)
{
    // Four-character numbers at offsets 0, 4, 8 and 12; a field that is not a number gives -1.
    auto value = [&](int from) { return number(ShinbaTxt.mid(from, 4).trimmed(), -1); };
    const int J = value(0), S = value(4), M = value(8), B = value(12);
    // "  30  12   4  85" gives "基:85 騎:Ａ" CR LF "父:Ｄ BM:--"; a negative base shows "**" and one
    // above 99 shows "99".
    const QString base = B < 0 ? QStringLiteral("**") : B <= 99 ? Pad_SJIS_Left(QString::number(B), 2)
                                                                : QStringLiteral("99");
    return QStringLiteral("基:") + base + QStringLiteral(" 騎:") + grade(J) + QStringLiteral("\r\n父:") + grade(S)
         + QStringLiteral(" BM:") + grade(M);
}

void Set_Shinba_Summary(StringGridModel& Kako, const QStringList& ShinbaTxt)
{
    // Row r takes list item r - 1; rows past the end of the list get "**" and "--" throughout.
    for (int r = 1; r < Kako.RowCount(); ++r)
        Kako.setCells(kShinbaCol, r, Mk_Shinba_Summary(ShinbaTxt.value(r - 1)));
}

QString Mk_Kako_Hint(const QString& Key, const QString& KettoNum)
{
    const QString K = Key.trimmed();
    // Key characters: year 0-3, month 4-5, day 6-7, racecourse 8-9, race number 10-11.
    const QString Y = K.left(4), MD = K.mid(4, 4), MM = K.mid(4, 2).trimmed(), DD = K.mid(6, 2).trimmed();
    const QString J = K.mid(8, 2), R = K.mid(10, 2);
    const int Date = number(Y + MD), Jn = number(J);
    const QString day = Y + u'.' + MM + u'.' + DD + u' ';

    const QByteArray ra = Fnd_RA_Rec(Y, MD, J, R);
    QString Name = lineField(ra, Get_RA_FieldA, "Ryakusyo6");
    // Full-width parentheses become ASCII ones so the name is cut at its first "(", dropping the
    // bracketed part.
    Name.replace(QStringLiteral("（"), QStringLiteral("(")).replace(QStringLiteral("）"), QStringLiteral(")"));
    if (const qsizetype cut = Name.indexOf(u'('); cut >= 0)
        Name = Name.left(cut);
    Name = Trm_SJIS_Both(Name);
    const QString SyubetuCD = lineField(ra, Get_RA_FieldA, "SyubetuCD");
    const QString JyokenCD5 = lineField(ra, Get_RA_FieldA, "JyokenCD5");
    const QString GradeCD = lineField(ra, Get_RA_FieldA, "GradeCD");

    const QByteArray se = Fnd_SE_Rec(Y, MD, J, R, KettoNum);
    auto f = [&](const char* name) { return lineField(se, Get_SE_FieldA, name); };
    const QString Time = f("Time"), TimeDiff = f("TimeDiff"), L3 = f("HaronTimeL3"), IJyoCD = f("IJyoCD"),
                  BaTaijyu = f("BaTaijyu"), Kisyu = f("KisyuRyakusyo");
    const int F = number(f("KakuteiJyuni"));

    QString P;
    // Places 1-95 are shown as finishes; otherwise racecourse codes 1-10 and places 96-99 take the
    // IJyoCD text, and the rest "**着".
    if (F >= 1 && F <= 95)
        P = QString::number(F) + QStringLiteral("着");
    else if ((Jn >= 1 && Jn <= 10) || (F >= 96 && F <= 99))
        P = abnormalPlace(IJyoCD);
    else
        P = QStringLiteral("**着");

    QString TimeT, DiffT, L3T;
    // Time "1345" becomes "1.34.5" and L3 "345" becomes "34.5"; a difference that is missing or
    // below -9999 shows "----".
    if (number(Time) >= 1) {
        TimeT = Time.left(1) + u'.' + Time.mid(1, 2) + u'.' + Time.mid(3, 1);
        DiffT = number(TimeDiff, -10000) < -9999 ? QStringLiteral("----") : TimeDiff;
        L3T = number(L3) < 1 ? QStringLiteral("**.*") : L3.left(2) + u'.' + L3.mid(2, 1);
    }

    QString hint;
    // A named race shows age and class in brackets; an unnamed one the class label of its codes
    // and date.
    if (!Name.isEmpty())
        hint = day + Name + QStringLiteral(" [") + ageText(SyubetuCD, GradeCD)
             + classText(Name, JyokenCD5, GradeCD, Date, Jn) + u']';
    else
        hint = day + Cnv_Class_Kyu(SyubetuCD, JyokenCD5, Y + MD);
    // The time block only when the run has a time, otherwise the place alone.
    if (!TimeT.isEmpty())
        hint += QStringLiteral("  ") + P + QStringLiteral("  ") + TimeT + u'(' + L3T + QStringLiteral(") 差") + DiffT;
    else if (!P.isEmpty())
        hint += QStringLiteral("  ") + P;
    if (number(BaTaijyu) > 0)
        hint += QStringLiteral("  体") + BaTaijyu;
    if (!Kisyu.isEmpty())
        hint += QStringLiteral("  <") + Kisyu + u'>';
    return hint;
}

KakoPopup Mk_Kako_Popup(const QString& Key)
{
    KakoPopup p;
    p.Year = Key.left(4);
    p.MonthDay = Key.mid(4, 4);
    p.JyoCD = Key.mid(8, 2);
    p.RaceNum = Key.mid(10, 2);
    const QByteArray ra = Fnd_RA_Rec(p.Year, p.MonthDay, p.JyoCD, p.RaceNum);
    QString name = lineField(ra, Get_RA_FieldA, "Ryakusyo6");
    if (name.isEmpty())
        name = Cnv_Class_Kyu(lineField(ra, Get_RA_FieldA, "SyubetuCD"), lineField(ra, Get_RA_FieldA, "JyokenCD5"),
                             p.Year + p.MonthDay);
    p.Label = p.Year + p.MonthDay + u'.' + Cnv_JyoCD_Name(p.JyoCD) + p.RaceNum + QStringLiteral("R.") + name;
    // The race card can be opened only when the racecourse code is a number above 0.
    p.OpnShu = number(p.JyoCD) > 0;
    return p;
}

QString Popup_VTR_Caption(const QString& Label)
{
    // The "&R" makes R the menu item's keyboard accelerator, as P and S do in the two captions
    // below.
    return QStringLiteral("レース動画を再生 [") + Label + QStringLiteral("] (&R)");
}

QString Popup_PDK_Caption(const QString& Label)
{
    return QStringLiteral("ﾊﾟﾄﾞｯｸ動画を再生 [") + Label + QStringLiteral("] (&P)");
}

QString Popup_OpnShu_Caption(const QString& Label)
{
    return QStringLiteral("出馬表を開く       [") + Label + QStringLiteral("] (&S)");
}
