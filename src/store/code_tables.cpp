/*
 * Converts small race and horse codes into display text and colours, and turns a few texts back
 * into codes. Most functions are one codetable::lookup into a CodeText table: the first exact
 * match wins, and a miss gives the default, which is usually empty text. The rest compute their
 * result. The colour functions pick fixed values through vclColor, and the two time formatters
 * share tenthsText, which works on the Shift-JIS bytes from Cnv_Uni_SJIS. The track names share
 * surfaceOf, and frame numbers come from the horse number and the field size. Nothing is kept
 * between calls.
 */
#include "store/code_tables.h"

#include "platform/numfmt.h"
#include "platform/vclcolor.h"
#include "store/code_table_util.h"
#include "store/text_helpers.h"

#include <QDate>

using codetable::CodeText;
using codetable::lookup;

namespace {

constexpr quint32 clWhite = 0xFFFFFF;
constexpr quint32 clYellow = 0x00FFFF;
constexpr quint32 clSkyBlue = 0xEBCE87;

int intOf(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

// The order matters: the reverse lookup takes the first row with the name ("チェ" is I4 and I6).
constexpr CodeText kJyo[] = {
    {u"01", u"札幌"}, {u"02", u"函館"}, {u"03", u"福島"}, {u"04", u"新潟"}, {u"05", u"東京"},
    {u"06", u"中山"}, {u"07", u"中京"}, {u"08", u"京都"}, {u"09", u"阪神"}, {u"10", u"小倉"},
    {u"30", u"門別"}, {u"31", u"北見"}, {u"32", u"岩見"}, {u"33", u"帯広"}, {u"34", u"旭川"},
    {u"35", u"盛岡"}, {u"36", u"水沢"}, {u"37", u"上山"}, {u"38", u"三条"}, {u"39", u"足利"},
    {u"40", u"宇都"}, {u"41", u"高崎"}, {u"42", u"浦和"}, {u"43", u"船橋"}, {u"44", u"大井"},
    {u"45", u"川崎"}, {u"46", u"金沢"}, {u"47", u"笠松"}, {u"48", u"名古"}, {u"49", u"紀三"},
    {u"50", u"園田"}, {u"51", u"姫路"}, {u"52", u"益田"}, {u"53", u"福山"}, {u"54", u"高知"},
    {u"55", u"佐賀"}, {u"56", u"荒尾"}, {u"57", u"中津"}, {u"58", u"札チ"}, {u"59", u"函チ"},
    {u"60", u"新チ"}, {u"61", u"中チ"},
    {u"A0", u"他外"}, {u"A2", u"日本"}, {u"A4", u"アメ"}, {u"A6", u"イギ"}, {u"A8", u"フラ"},
    {u"B0", u"イン"}, {u"B2", u"アイ"}, {u"B4", u"ニュ"}, {u"B6", u"オー"}, {u"B8", u"カナ"},
    {u"C0", u"イタ"}, {u"C2", u"ドイ"}, {u"C5", u"オマ"}, {u"C6", u"イラ"}, {u"C7", u"ア首"},
    {u"C8", u"シリ"}, {u"D0", u"スウ"}, {u"D2", u"ハン"}, {u"D4", u"ポル"}, {u"D6", u"ロシ"},
    {u"D8", u"ウル"}, {u"E0", u"ペル"}, {u"E2", u"アル"}, {u"E4", u"ブラ"}, {u"E6", u"ベル"},
    {u"E8", u"トル"}, {u"F0", u"韓国"}, {u"F1", u"中国"}, {u"F2", u"チリ"}, {u"F8", u"パナ"},
    {u"G0", u"香港"}, {u"G2", u"スペ"}, {u"H0", u"西独"}, {u"H2", u"南ア"}, {u"H4", u"スイ"},
    {u"H6", u"モナ"}, {u"H8", u"フィ"}, {u"I0", u"プエ"}, {u"I2", u"コロ"}, {u"I4", u"チェ"},
    {u"I6", u"チェ"}, {u"I8", u"スロ"}, {u"J0", u"エク"}, {u"J2", u"ギリ"}, {u"J4", u"マレ"},
    {u"J6", u"メキ"}, {u"J8", u"モロ"}, {u"K0", u"パキ"}, {u"K2", u"ポー"}, {u"K4", u"パラ"},
    {u"K6", u"サウ"}, {u"K8", u"キプ"}, {u"L0", u"タイ"}, {u"L2", u"ウク"}, {u"L4", u"ベネ"},
    {u"L6", u"ユー"}, {u"L8", u"デン"}, {u"M0", u"シン"}, {u"M2", u"マカ"}, {u"M4", u"墺国"},
    {u"M6", u"ヨル"}, {u"M8", u"カタ"}, {u"N0", u"東独"}, {u"N2", u"巴林"}, {u"N4", u"カザ"},
    {u"N6", u"毛里"},
};
// This counts the rows, so adding or dropping a row fails to compile until the count is changed
// too.
static_assert(std::size(kJyo) == 108);

// The keys are QDate::dayOfWeek values as text, from 1 for Monday to 7 for Sunday.
constexpr CodeText kWeekday[] = {
    {u"1", u"月"}, {u"2", u"火"}, {u"3", u"水"}, {u"4", u"木"}, {u"5", u"金"}, {u"6", u"土"}, {u"7", u"日"},
};

constexpr CodeText kCourseLetter[] = {{u"0", u"A"}, {u"1", u"B"}, {u"2", u"C"}, {u"3", u"D"}, {u"4", u"E"}};
constexpr CodeText kJyuryo[] = {{u"1", u"ハンデ"}, {u"2", u"別定"}, {u"3", u"馬齢"}, {u"4", u"定量"}};
constexpr CodeText kSex[] = {{u"1", u"牡"}, {u"2", u"牝"}, {u"3", u"ｾﾝ"}};
// Two texts map to code 3, so Cnv_Name_SexCD accepts both, while Cnv_SexCD_Name gives back only
// the kSex text.
constexpr CodeText kSexReverse[] = {{u"牡", u"1"}, {u"牝", u"2"}, {u"ｾﾝ", u"3"}, {u"セ", u"3"}};
// This table is keyed by the one second byte that Cnv_KigoCD_Sex takes from a kigo code.
constexpr CodeText kKigoSex[] = {{u"1", u"牡"}, {u"2", u"牝"}, {u"3", u"牡・ｾﾝ"}, {u"4", u"牡・牝"}};
constexpr CodeText kBaba[] = {{u"1", u"良"}, {u"2", u"稍"}, {u"3", u"重"}, {u"4", u"不"}};
constexpr CodeText kTenko[] = {{u"1", u"晴"}, {u"2", u"曇"}, {u"3", u"雨"}, {u"4", u"小雨"}, {u"5", u"雪"}, {u"6", u"小雪"}};
constexpr CodeText kTozai[] = {{u"1", u"美浦"}, {u"2", u"栗東"}, {u"3", u"地方"}, {u"4", u"海外"}};
constexpr CodeText kKeiro[] = {
    {u"01", u"栗毛"}, {u"02", u"栃栗毛"}, {u"03", u"鹿毛"}, {u"04", u"黒鹿毛"}, {u"05", u"青鹿毛"}, {u"06", u"青毛"},
    {u"07", u"芦毛"}, {u"08", u"栗粕毛"}, {u"09", u"鹿粕毛"}, {u"10", u"青粕毛"}, {u"11", u"白毛"},
};
constexpr CodeText kKeiroShort[] = {
    {u"01", u"栗"}, {u"02", u"栃栗"}, {u"03", u"鹿"}, {u"04", u"黒鹿"}, {u"05", u"青鹿"}, {u"06", u"青"},
    {u"07", u"芦"}, {u"08", u"栗粕"}, {u"09", u"鹿粕"}, {u"10", u"青粕"}, {u"11", u"白"},
};

// A training time in tenths of a second as "seconds.tenths": bytes 1-3 are the seconds and
// byte 4 the tenths, after a "0" is put in front of a text of three bytes or fewer.
QString tenthsText(const QString& time)
{
    // The positions are byte positions of the Shift-JIS text. For example, "123" becomes "0123",
    // which gives seconds 12 and tenths 3, so the result is "12.3". "1234" gives "123.4", and
    // empty text gives "0.0".
    QByteArray t = Cnv_Uni_SJIS(time);
    if (t.size() <= 3)
        t.prepend('0');
    const int seconds = numfmt::strToIntDef(t.left(3), 0);
    const int tenths = numfmt::strToIntDef(t.mid(3, 1), 0);
    return QString::number(seconds) + QLatin1Char('.') + QString::number(tenths);
}

// The enumerator order is the index into the name arrays of Cnv_TrackCD_Dist and
// Cnv_TrackCD_Short, so it must stay in step with them.
enum class Surface { Turf, Dirt, Jump, Other };

Surface surfaceOf(const QString& trackCD)
{
    // Codes outside 10 to 29 and 51 to 59, including text that intOf reads as 0, give Other: "24"
    // gives Dirt and "30" gives Other.
    const int t = intOf(trackCD);
    if (t >= 10 && t <= 22)
        return Surface::Turf;
    if (t >= 23 && t <= 29)
        return Surface::Dirt;
    if (t >= 51 && t <= 59)
        return Surface::Jump;
    return Surface::Other;
}

} // namespace

QColor Cnv_Wakuban_Color(const QString& Wakuban)
{
    static constexpr quint32 frame[] = {0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000,
                                        0x00FFFF, 0x00FF00, 0x0066FF, 0x9900FF};
    // The size and range check keeps the index within the eight entries, so text like "10", " 1"
    // or "0" gets white.
    if (Wakuban.size() == 1 && Wakuban.at(0) >= QLatin1Char('1') && Wakuban.at(0) <= QLatin1Char('8'))
        return vclColor(frame[Wakuban.at(0).unicode() - '1']);
    return vclColor(clWhite);
}

QColor Cnv_Jyuni_Color(const QString& Jyuni)
{
    // The rank text is compared exactly, so "1" or " 1" gets white.
    if (Jyuni == u"01")
        return vclColor(clYellow);
    if (Jyuni == u"02")
        return vclColor(clSkyBlue);
    if (Jyuni == u"03")
        return vclColor(0x4763FF);
    return vclColor(clWhite);
}

QColor Cnv_Idx_Color(const QString& Idx)
{
    const int v = intOf(Idx);
    // The thresholds are tested from the top: 100 and up first, then 90 to 99. Text that intOf
    // reads as 0 gets white.
    if (v >= 100)
        return vclColor(clYellow);
    if (v >= 90)
        return vclColor(clSkyBlue);
    return vclColor(clWhite);
}

QString Cnv_JyoCD_Name(const QString& JyoCD)
{
    return lookup(kJyo, JyoCD);
}

QString Cnv_Name_JyoCD(const QString& Name)
{
    return codetable::reverseLookup(kJyo, Name);
}

QString Cnv_Date_Weekday(const QString& Date)
{
    const QByteArray d = Cnv_Uni_SJIS(Date);
    // Each part is trimmed before it is read, and a part read as 0 makes the QDate invalid, so a
    // blank date gives empty text.
    const QDate date(numfmt::strToIntDef(Trm_Ansi_Both(d.left(4)), 0),
                     numfmt::strToIntDef(Trm_Ansi_Both(d.mid(4, 2)), 0),
                     numfmt::strToIntDef(Trm_Ansi_Both(d.mid(6, 2)), 0));
    // Callers pass dates of stored records; anything else shows no weekday.
    if (!date.isValid())
        return QString();
    return lookup(kWeekday, QString::number(date.dayOfWeek()));
}

QString Cnv_Weekday_Num(const QString& Weekday)
{
    const QString n = codetable::reverseLookup(kWeekday, Weekday);
    // An unknown weekday gives "0" rather than empty text.
    return n.isEmpty() ? QStringLiteral("0") : n;
}

QString Cnv_Course_Letter(const QString& CourseCD)
{
    return lookup(kCourseLetter, CourseCD);
}

QString Fmt_Lap_Time(const QString& Time)
{
    const QString t = tenthsText(Time);
    // "0.0" comes from an empty or all-zero time, and this format shows a fixed marker for it.
    return t == u"0.0" ? QStringLiteral("計不") : t;
}

QString Fmt_Haron_Time(const QString& Time)
{
    QString t = tenthsText(Time);
    if (t == u"0.0")
        t = QStringLiteral("****");
    // Text of four or fewer characters gets one leading space: "12.3" becomes " 12.3" and the
    // marker gets one too, while "123.4" stays as it is.
    if (t.size() <= 4)
        t.prepend(QLatin1Char(' '));
    return t;
}

QString Cnv_Days_Interval(int Days)
{
    if (Days < 0)
        return QStringLiteral("---");
    if (Days <= 10)
        return QStringLiteral("連闘");
    // Weeks round up when the remainder is 4 or more. For example, 24 days gives 3, 25 days gives
    // 4, and 11 days, the first count that reaches this line, gives 2.
    const int weeks = Days / 7 + (Days % 7 >= 4 ? 1 : 0);
    if (weeks <= 8)
        return QString::number(weeks) + QStringLiteral("週");
    // Months start at 60 days, where 8 remainder 4 rounds to 9 weeks, and are truncated 30-day
    // counts. For example, 719 days gives 23, while 720 gives 24, which falls through to 720 / 365
    // = 1 year.
    const int months = Days / 30;
    if (months <= 23)
        return QString::number(months) + QStringLiteral("月");
    return QString::number(Days / 365) + QStringLiteral("年");
}

QString Cnv_Umaban_Wakuban(const QString& Umaban, int Tosu)
{
    const int u = intOf(Umaban);
    // Horse numbers outside 1 to 18, and field sizes outside 1 to 18 below, give empty text.
    if (u < 1 || u > 18)
        return QString();
    int frame;
    if (Tosu >= 1 && Tosu <= 8) {
        frame = u;
    } else if (Tosu >= 9 && Tosu <= 15) {
        // 16 - Tosu frames hold one horse each; the others share the highest frames.
        const int single = 16 - Tosu;
        // With Tosu 12, single is 4, so horses 1 to 4 take frames 1 to 4, horse 6 gives (6 + 4) /
        // 2 = 5 and horse 12 gives 8. Odd sums leave a half for Rnd_Float to round.
        frame = u <= single ? u : Rnd_Float((u + single) / 2.0L);
    } else if (Tosu >= 16 && Tosu <= 18) {
        // Frames hold pairs from horse 1, so (u + 1) / 2 gives 1, 1, 2, 2 and so on up to 7 for
        // horses 13 and 14. Horse 15 is in frame 7 only when 18 run, and higher numbers are in
        // frame 8.
        if (u <= 14)
            frame = (u + 1) / 2;
        else if (u == 15)
            frame = Tosu == 18 ? 7 : 8;
        else
            frame = 8;
    } else {
        return QString();
    }
    return QString::number(frame);
}

QString Cnv_JyuryoCD_Name(const QString& JyuryoCD)
{
    return lookup(kJyuryo, JyuryoCD);
}

QString Cnv_TrackCD_Dist(const QString& TrackCD, const QString& Kyori)
{
    static const QString names[] = {QStringLiteral("芝"), QStringLiteral("ダート"), QStringLiteral("障害"),
                                    QStringLiteral("??")};
    // The cast of surfaceOf picks the name, so Other gives the last entry.
    return names[int(surfaceOf(TrackCD))] + Kyori + QStringLiteral("m");
}

QString Cnv_TrackCD_Short(const QString& TrackCD, const QString& Kyori)
{
    static const QString names[] = {QStringLiteral("芝"), QStringLiteral("ダ"), QStringLiteral("障"),
                                    QStringLiteral("??")};
    return names[int(surfaceOf(TrackCD))] + Kyori;
}

QString Cnv_KigoCD_Sex(const QString& KigoCD)
{
    // Only the second byte of the code holds the sex condition.
    const QByteArray b = Cnv_Uni_SJIS(KigoCD);
    // Codes shorter than two bytes give empty text. The byte is then widened as Latin-1 into a
    // one-character key.
    if (b.size() < 2)
        return QString();
    return lookup(kKigoSex, QString(QLatin1Char(b.at(1))));
}

QString Cnv_SexCD_Name(const QString& SexCD)
{
    return lookup(kSex, SexCD);
}

QString Cnv_Name_SexCD(const QString& Name)
{
    return lookup(kSexReverse, Name);
}

QString Cnv_BabaCD_Name(const QString& BabaCD)
{
    // "**" marks any code outside the table, empty text included.
    return lookup(kBaba, BabaCD, QStringLiteral("**"));
}

QString Cnv_TenkoCD_Name(const QString& TenkoCD)
{
    return lookup(kTenko, TenkoCD, QStringLiteral("**"));
}

QString Cnv_KeiroCD_Name(const QString& KeiroCD)
{
    return lookup(kKeiro, KeiroCD);
}

QString Cnv_KeiroCD_Short(const QString& KeiroCD)
{
    return lookup(kKeiroShort, KeiroCD);
}

QString Cnv_TozaiCD_Name(const QString& TozaiCD)
{
    return lookup(kTozai, TozaiCD);
}
