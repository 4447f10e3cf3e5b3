/*
 * Turns a jockey or trainer master line into the display strings of a profile. Fill_KS_Profile and
 * Fill_CH_Profile set the name and affiliation, then Fill_Person_Common adds the dates, status,
 * six count rows, period years, up to three graded wins and the period choices, reading every
 * field through the PersonFieldReader it is given. Fnd_KS_ByCodeOrName and Fnd_CH_ByCodeOrName
 * pick the line by code or by name. Mk_Count_Row_Hint gives the hint for a count row, and
 * Fill_ChaList gives one row per racecourse or distance band for a period.
 */
#include "details/person_profile.h"

#include "details/chaku_stat.h"
#include "platform/numfmt.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/person.h"
#include "store/text_helpers.h"

namespace {

// A field without blanks at either end, decoded.
QString text(const QByteArray& line, PersonFieldReader get, const QString& name)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(get(line, name)));
}

// A count field as stored: trimming would move its six counts when the first is blank.
QString counts(const QByteArray& line, PersonFieldReader get, const QString& name)
{
    return Cnv_SJIS_Uni(get(line, name));
}

int profileNumber(const QString& s)
{
    // Anything that does not read as a whole number counts as 0.
    return numfmt::strToIntDef(s, 0);
}

// A date part shown as stored, or its stand-in when it reads below `least`.
QString datePart(const QString& part, int least, const char* standIn)
{
    // A month read as "00" is 0, below 1, so "--" is shown in its place.
    return profileNumber(part) < least ? QString::fromLatin1(standIn) : part;
}

// Count fields of the header rows, in their order.
const char* const kRowFields[kPersonCountRows] = {
    "HonZenRuikei3_ChakuKaisuHeichi", "HonZenRuikei3_ChakuKaisuSyogai", "HonZenRuikei1_ChakuKaisuHeichi",
    "HonZenRuikei1_ChakuKaisuSyogai", "HonZenRuikei2_ChakuKaisuHeichi", "HonZenRuikei2_ChakuKaisuSyogai",
};

PersonCountRow countRow(const CHAKU_STAT_REC& s)
{
    // Rates carry their label in front, so they can stand alone in the profile.
    PersonCountRow r;
    r.c1 = QString::number(s.Chaku1);
    r.c2 = QString::number(s.Chaku2);
    r.c3 = QString::number(s.Chaku3);
    r.gai = QString::number(s.ChakuGai);
    r.sum = QString::number(s.Total);
    r.sho = QStringLiteral("勝率 ") + Fmt_Chaku_Rate(s, s.Rate1);
    r.ren = QStringLiteral("連対 ") + Fmt_Chaku_Rate(s, s.Rate2);
    r.san = QStringLiteral("3着 ") + Fmt_Chaku_Rate(s, s.Rate3);
    return r;
}

// The year of a period group as text, "----" when it reads below 1.
QString setYear(const QByteArray& line, PersonFieldReader get, int group)
{
    const int y = profileNumber(text(line, get, QStringLiteral("HonZenRuikei%1_SetYear").arg(group)));
    // A blank or zero year also becomes "----", and through honYear and zenYear it appears in the
    // period captions.
    return y < 1 ? QStringLiteral("----") : QString::number(y);
}

// One graded-win line: date, racecourse, race number, race name with its grade padded to 27
// bytes, horse; empty when the entry has no date.
QString gradedWin(const QByteArray& line, PersonFieldReader get, int n)
{
    const QString s = QStringLiteral("SaikinJyusyo%1_").arg(n);
    const auto f = [&](const char* name) { return text(line, get, s + QLatin1String(name)); };
    const QString date = f("Date");
    // A date below 1 (blank or zero) means no graded win in this slot.
    if (profileNumber(date) < 1)
        return QString();
    // Each date part goes through a number, so leading zeros drop before padding: month digits
    // "03" become "3", padded to 2.
    const auto part = [&](int from, int len, int width) {
        return Pad_SJIS_Left(QString::number(profileNumber(date.mid(from, len))), width);
    };
    const QString ryakusyo = Trm_SJIS_Both(f("Ryakusyo10"));
    const QString grade = Cnv_GradeCD_Name(QStringLiteral("999"), f("GradeCD"), ryakusyo);
    // The race name with its grade is padded to 27 bytes so that the horse names line up.
    return part(0, 4, 4) + u'/' + part(4, 2, 2) + u'/' + part(6, 2, 2) + u' ' + Cnv_JyoCD_Name(f("JyoCD")) +
           f("RaceNum") + QStringLiteral("R ") + Pad_SJIS_Right(ryakusyo + u'[' + grade + u']', 27) + f("Bamei");
}

} // namespace

void Fill_Person_Common(PersonProfile& P, const QByteArray& Line, PersonFieldReader Get)
{
    const auto f = [&](const char* name) { return text(Line, Get, QLatin1String(name)); };

    const QString made = f("MakeDate");
    // Each part that reads below 1 shows dashes instead, so a blank MakeDate still yields a
    // complete caption.
    P.makeDate = datePart(made.mid(0, 4), 1, "----") + QStringLiteral("年") + datePart(made.mid(4, 2), 1, "--") +
                 QStringLiteral("月") + datePart(made.mid(6, 2), 1, "--") + QStringLiteral("日現在");

    const QString birth = f("BirthDate");
    P.bdYr = datePart(birth.mid(0, 4), 1, "****");
    P.bdMt = datePart(birth.mid(4, 2), 1, "**");
    P.bdDy = datePart(birth.mid(6, 2), 1, "**");

    const QString tozai = f("TozaiCD");
    // Status and issue year are filled only for TozaiCD "1" or "2"; for other regions they keep
    // their previous values.
    P.regShown = tozai == u"1" || tozai == u"2";
    if (P.regShown) {
        P.delKbn = f("DelKubun") == u"1" ? QStringLiteral("抹消") : QStringLiteral("現役");
        P.ishYr = datePart(f("IssueDate").left(4), 1, "****");
    }

    // The six rows follow kRowFields: career flat and jump, then this year's, then last year's;
    // the counts are decoded untrimmed.
    for (int i = 0; i < kPersonCountRows; ++i)
        P.rows[i] = countRow(Get_Chaku_Stat(counts(Line, Get, QLatin1String(kRowFields[i]))));

    const QString hon = setYear(Line, Get, 1);
    const QString zen = setYear(Line, Get, 2);
    P.honYear = QStringLiteral("（") + hon + QStringLiteral("年）");
    P.zenYear = QStringLiteral("（") + zen + QStringLiteral("年）");

    // A blank line (person not found) gives no graded wins and no period choices.
    const bool found = !Line.trimmed().isEmpty();
    for (int n = 0; n < 3; ++n)
        P.grdWin[n] = found ? gradedWin(Line, Get, n + 1) : QString();
    // A placeholder appears whenever the first slot is empty, whether the line was blank or the
    // person has no graded win.
    if (P.grdWin[0].isEmpty())
        P.grdWin[0] = QStringLiteral("<重賞未勝利>");

    P.cboCond.clear();
    // The three choices are this year, last year and career, in the order Fill_ChaList's Index
    // counts them.
    if (found)
        P.cboCond = {hon + QStringLiteral("年平地成績"), zen + QStringLiteral("年平地成績"), QStringLiteral("通算平地成績")};
}

QString Mk_Person_Reading(const QByteArray& Line, PersonFieldReader Get, const char* KanaField, const char* EngField)
{
    // For TozaiCD "4" the English name is used as the reading instead of the kana.
    if (text(Line, Get, QStringLiteral("TozaiCD")) == u"4")
        return text(Line, Get, QLatin1String(EngField));
    const QByteArray kana = Trm_Ansi_Both(Get(Line, QLatin1String(KanaField)));
    // A trail byte is never 0x20, so the first 0x20 byte is a blank.
    const qsizetype p = kana.indexOf(' ');
    if (p < 0)
        return Cnv_SJIS_Uni(kana);
    // The part up to the first blank and the rest are trimmed separately and joined by one blank,
    // so a run of blanks becomes one: "AB   CD" gives "AB CD".
    return Cnv_SJIS_Uni(Trm_Ansi_Both(kana.left(p + 1)) + ' ' + Trm_Ansi_Both(kana.mid(p)));
}

QString Mk_Person_Name(const QString& Name, const QString& Reading)
{
    // A reading that is blank once trimmed adds nothing, not even the brackets.
    return Trm_SJIS_Both(Reading).isEmpty() ? Name : Name + QStringLiteral("（") + Reading + QStringLiteral("）");
}

PersonProfile Fill_KS_Profile(const QByteArray& KsLine, const QString& Name)
{
    PersonProfile p;
    const auto f = [&](const char* name) { return text(KsLine, Get_KS_FieldA, QLatin1String(name)); };
    QString name = Trm_SJIS_Both(f("KisyuName"));
    if (name.isEmpty())
        name = Name.trimmed();
    p.name = Mk_Person_Name(name, Mk_Person_Reading(KsLine, Get_KS_FieldA, "KisyuNameKana", "KisyuNameEng"));

    const QString tozai = f("TozaiCD");
    QString after;
    // After the region comes the trainer's short name when a trainer code is set, otherwise the
    // Syotai field for TozaiCD "3" or "4", otherwise "フリー".
    if (f("ChokyosiCode") != u"00000")
        after = Trm_SJIS_Both(f("ChokyosiRyakusyo"));
    else if (tozai == u"3" || tozai == u"4")
        after = f("Syotai");
    else
        after = QStringLiteral("フリー");
    p.shozoku = Cnv_TozaiCD_Name(tozai) + QStringLiteral("・") + after;

    Fill_Person_Common(p, KsLine, Get_KS_FieldA);
    return p;
}

QByteArray Fnd_KS_ByCodeOrName(const QString& Code, const QString& Name)
{
    const QString code = Code.trimmed();
    // A code that reads below 1 (empty, zero or not a number) falls back to a search by name.
    return profileNumber(code) < 1 ? Fnd_KS_RecByName(Name.trimmed()) : Fnd_KS_Rec(code);
}

PersonProfile Fill_CH_Profile(const QByteArray& ChLine, const QString& Name)
{
    PersonProfile p;
    const auto f = [&](const char* name) { return text(ChLine, Get_CH_FieldA, QLatin1String(name)); };
    QString name = Trm_SJIS_Both(f("ChokyosiName"));
    if (name.isEmpty())
        name = Name.trimmed();
    p.name = Mk_Person_Name(name, Mk_Person_Reading(ChLine, Get_CH_FieldA, "ChokyosiNameKana", "ChokyosiNameEng"));

    const QString tozai = f("TozaiCD");
    // Syotai is appended only for TozaiCD "3" or "4".
    p.shozoku = Cnv_TozaiCD_Name(tozai);
    if (tozai == u"3" || tozai == u"4")
        p.shozoku += QStringLiteral("・") + f("Syotai");

    Fill_Person_Common(p, ChLine, Get_CH_FieldA);
    return p;
}

QByteArray Fnd_CH_ByCodeOrName(const QString& Code, const QString& Name)
{
    const QString code = Code.trimmed();
    return profileNumber(code) < 1 ? Fnd_CH_RecByName(Name.trimmed()) : Fnd_CH_Rec(code);
}

QString Mk_Count_Row_Hint(int Row, const QString& YearLabel)
{
    // Even rows are flat and odd rows are jump; rows 0 and 1 are the career rows, matching the
    // order of kRowFields.
    const QString surface = Row % 2 == 0 ? QStringLiteral("中央(芝＋ダート)の") : QStringLiteral("中央(障害)の");
    if (Row < 2)
        return surface + QStringLiteral("通算成績です");
    // The four digits after "（" (bytes 3 to 6 of the caption).
    const QString year = Cnv_SJIS_Uni(Cnv_Uni_SJIS(YearLabel).mid(2, 4));
    // A year that does not read above 1900, such as "----", gives no hint at all.
    if (profileNumber(year) <= 1900)
        return QString();
    return surface + year + QStringLiteral("年成績です");
}

QList<QStringList> Fill_ChaList(const QByteArray& Line, int Index, PersonFieldReader Get)
{
    // Label and field of each row, split at the comma.
    static const char16_t* const kRows[16] = {
        u"札幌競馬場,ChakuKaisuJyo1",     u"函館競馬場,ChakuKaisuJyo3",     u"福島競馬場,ChakuKaisuJyo5",
        u"新潟競馬場,ChakuKaisuJyo7",     u"東京競馬場,ChakuKaisuJyo9",     u"中山競馬場,ChakuKaisuJyo11",
        u"中京競馬場,ChakuKaisuJyo13",    u"京都競馬場,ChakuKaisuJyo15",    u"阪神競馬場,ChakuKaisuJyo17",
        u"小倉競馬場,ChakuKaisuJyo19",    u"芝1600m以下,ChakuKaisuKyori1",  u"芝1601m～2200m,ChakuKaisuKyori2",
        u"芝2201m以上,ChakuKaisuKyori3",  u"ダ1600m以下,ChakuKaisuKyori4",  u"ダ1601m～2200m,ChakuKaisuKyori5",
        u"ダ2201m以上,ChakuKaisuKyori6",
    };
    QList<QStringList> rows;
    // Index 0 to 2 maps to groups 1 to 3 (this year, last year, career); a blank line or any other
    // index gives no rows.
    if (Line.trimmed().isEmpty() || Index < 0 || Index > 2)
        return rows;
    const QString group = QStringLiteral("HonZenRuikei%1_").arg(Index + 1);
    for (const char16_t* def : kRows) {
        const QStringList parts = QString::fromUtf16(def).split(u',');
        const CHAKU_STAT_REC s = Get_Chaku_Stat(counts(Line, Get, group + parts[1]));
        // Nine cells per row: label, 1st, 2nd, 3rd, out, total and the three rates without their
        // labels.
        rows.append({parts[0], QString::number(s.Chaku1), QString::number(s.Chaku2), QString::number(s.Chaku3),
                     QString::number(s.ChakuGai), QString::number(s.Total), Fmt_Chaku_Rate(s, s.Rate1),
                     Fmt_Chaku_Rate(s, s.Rate2), Fmt_Chaku_Rate(s, s.Rate3)});
    }
    return rows;
}
