/*
 * Checks the small code tables: racecourse names in both directions, and frame, placing and index
 * colours. It also covers weekdays, Lap and Haron time formats, day intervals, horse number to
 * frame by field size, and several one-code name lookups. Most tests feed a case table through one
 * loop that streams the failing input.
 */
#include "store/code_tables.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    QString in;
    QString want;
};

TEST(CodeTables, RacecourseCodesAndNames)
{
    // Walk every two-character code of digits and capital letters: exactly 108 have a name,
    // each of two characters, and the reverse gives the code back except for the shared name.
    const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int named = 0;
    for (QChar a : chars)
        for (QChar b : chars) {
            const QString code = QString(a) + b;
            const QString name = Cnv_JyoCD_Name(code);
            if (name.isEmpty())
                continue;
            ++named;
            EXPECT_EQ(name.size(), 2) << code.toStdString();
            // I4 and I6 share one name whose reverse lookup gives I4, so I6 is the only named code
            // that does not come back unchanged.
            EXPECT_EQ(Cnv_Name_JyoCD(name), code == u"I6" ? QStringLiteral("I4") : code) << code.toStdString();
        }
    EXPECT_EQ(named, 108);

    // Codes must be exactly two capitals or digits that have a name; gaps such as 11, 29 and 62
    // have none. A name with a trailing space finds no code.
    const TextCase names[] = {
        {"01", "札幌"}, {"05", "東京"}, {"07", "中京"}, {"10", "小倉"}, {"30", "門別"}, {"44", "大井"},
        {"49", "紀三"}, {"61", "中チ"}, {"A0", "他外"}, {"C7", "ア首"}, {"G0", "香港"}, {"M4", "墺国"},
        {"N2", "巴林"}, {"N6", "毛里"}, {"I4", "チェ"}, {"I6", "チェ"},
        {"1", ""}, {"5", ""}, {"11", ""}, {"29", ""}, {"62", ""}, {"a0", ""}, {" 1", ""}, {"", ""},
    };
    for (const auto& c : names)
        EXPECT_EQ(Cnv_JyoCD_Name(c.in), c.want) << c.in.toStdString();
    EXPECT_EQ(Cnv_Name_JyoCD(QStringLiteral("チェ")), "I4");
    EXPECT_EQ(Cnv_Name_JyoCD(QStringLiteral("東京 ")), "");
    EXPECT_EQ(Cnv_Name_JyoCD(QString()), "");
}

TEST(CodeTables, Colours)
{
    const QColor white(255, 255, 255), yellow(255, 255, 0), skyBlue(135, 206, 235);
    const struct {
        QString frame;
        QColor want;
    } frames[] = {
        {"1", white}, {"2", QColor(0, 0, 0)}, {"3", QColor(255, 0, 0)}, {"4", QColor(0, 0, 255)},
        {"5", yellow}, {"6", QColor(0, 255, 0)}, {"7", QColor(255, 102, 0)}, {"8", QColor(255, 0, 153)},
        {"0", white}, {"9", white}, {"01", white}, {"", white},
    };
    // Of the listed frames, only the single digits 1 to 8 have their own colour; 0, 9, "01" and
    // empty all fall back to white.
    for (const auto& c : frames)
        EXPECT_EQ(Cnv_Wakuban_Color(c.frame), c.want) << c.frame.toStdString();

    // Placings need the two-digit form: "1" is white, as is "04".
    EXPECT_EQ(Cnv_Jyuni_Color("01"), yellow);
    EXPECT_EQ(Cnv_Jyuni_Color("02"), skyBlue);
    EXPECT_EQ(Cnv_Jyuni_Color("03"), QColor(255, 99, 71));
    EXPECT_EQ(Cnv_Jyuni_Color("1"), white);
    EXPECT_EQ(Cnv_Jyuni_Color("04"), white);

    // Below 90 gives white, 90 to 99 sky blue, and 100 and up yellow. A leading space is accepted,
    // but a decimal, a negative or a non-number gives white.
    const struct {
        QString idx;
        QColor want;
    } idx[] = {
        {"89", white}, {"90", skyBlue}, {"99", skyBlue}, {"100", yellow}, {"150", yellow},
        {" 95", skyBlue}, {"95.5", white}, {"abc", white}, {"", white}, {"-150", white},
    };
    for (const auto& c : idx)
        EXPECT_EQ(Cnv_Idx_Color(c.idx), c.want) << c.idx.toStdString();
}

TEST(CodeTables, Weekdays)
{
    // "2024 1 6" still reads as 6 January 2024, a Saturday. An impossible date such as 29 February
    // 2023, an empty string or letters give nothing.
    const TextCase days[] = {
        {"20241101", "金"}, {"20241102", "土"}, {"20241103", "日"}, {"20241104", "月"},
        {"20000229", "火"}, {"2024 1 6", "土"}, {"20230229", ""}, {"", ""}, {"abcdefgh", ""},
    };
    for (const auto& c : days)
        EXPECT_EQ(Cnv_Date_Weekday(c.in), c.want) << c.in.toStdString();

    // Monday to Sunday give 1 to 7; anything that is not exactly one weekday character gives 0.
    const TextCase nums[] = {
        {"月", "1"}, {"火", "2"}, {"水", "3"}, {"木", "4"}, {"金", "5"}, {"土", "6"}, {"日", "7"},
        {"", "0"}, {"1", "0"}, {"日曜", "0"},
    };
    for (const auto& c : nums)
        EXPECT_EQ(Cnv_Weekday_Num(c.in), c.want) << c.in.toStdString();
}

TEST(CodeTables, TrainingTimes)
{
    const struct {
        // Input is in tenths of a second: "125" is 12.5, and "0523" is 52.3 with the leading zero
        // dropped. The Haron form pads to five characters. All-zero, blank or empty input shows 計不
        // and " ****". Only the first four characters count ("12345" gives 123.4), and "ab1" reads
        // as 0.1.
        QString in, lap, haron;
    } cases[] = {
        {"125", "12.5", " 12.5"},    {"095", "9.5", " 9.5"},     {"0523", "52.3", " 52.3"},
        {"1234", "123.4", "123.4"},  {"000", "計不", " ****"},    {"0000", "計不", " ****"},
        {"", "計不", " ****"},       {"5", "5.0", " 5.0"},       {"12345", "123.4", "123.4"},
        {"ab1", "0.1", " 0.1"},     {"    ", "計不", " ****"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fmt_Lap_Time(c.in), c.lap) << c.in.toStdString();
        EXPECT_EQ(Fmt_Haron_Time(c.in), c.haron) << c.in.toStdString();
    }
}

TEST(CodeTables, DaysInterval)
{
    // Negative days give ---, and up to 10 days give 連闘. After that come weeks, then months from
    // 60 days and years from 720. For example, 17 days is still 2週 and 18 is 3週, while 719 days is
    // 23月.
    const struct {
        int days;
        QString want;
    } cases[] = {
        {-1, "---"}, {-100, "---"}, {0, "連闘"}, {10, "連闘"}, {11, "2週"}, {13, "2週"}, {17, "2週"},
        {18, "3週"}, {59, "8週"}, {60, "2月"}, {719, "23月"}, {720, "1年"}, {1094, "2年"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cnv_Days_Interval(c.days), c.want) << c.days;
}

// The frame of every horse number 1..t in a field of t, as one string of digits.
QString frames(int t)
{
    QString s;
    for (int u = 1; u <= t; ++u)
        s += Cnv_Umaban_Wakuban(QString::number(u), t);
    return s;
}

TEST(CodeTables, FramesByFieldSize)
{
    // Up to eight horses each get their own frame. Above eight, the extra horses double up from
    // frame 8 downward, so 10 horses share frames 7 and 8 and 16 put two in every frame. With 17
    // and 18, a third horse goes into frame 8 and then frame 7.
    const struct {
        int t;
        QString frames;
    } fields[] = {
        {1, "1"},
        {8, "12345678"},
        {9, "123456788"},
        {10, "1234567788"},
        {12, "123455667788"},
        {15, "122334455667788"},
        {16, "1122334455667788"},
        {17, "11223344556677888"},
        {18, "112233445566777888"},
    };
    for (const auto& c : fields)
        EXPECT_EQ(frames(c.t), c.frames) << c.t;

    // A horse number outside 1..t, or a field size outside 1..18, gives nothing. Leading zeros and
    // leading spaces in the number are accepted.
    const struct {
        QString u;
        int t;
        QString want;
    } edges[] = {
        {"0", 10, ""}, {"19", 18, ""}, {"1", 0, ""}, {"1", 19, ""}, {"", 10, ""}, {"x", 10, ""},
        {"01", 16, "1"}, {" 7", 8, "7"},
    };
    for (const auto& c : edges)
        EXPECT_EQ(Cnv_Umaban_Wakuban(c.u, c.t), c.want) << c.u.toStdString() << " of " << c.t;
}

TEST(CodeTables, CodeTexts)
{
    using Fn = QString (*)(const QString&);
    // Unknown codes give an empty string, except in the BabaCD and TenkoCD tables, which show
    // "**". Name_SexCD takes both "ｾﾝ" and "セ" for 3. KigoCD_Sex goes by the second character when
    // the first is one such as A, 0, N or X.
    const struct {
        const char* name;
        Fn fn;
        QList<TextCase> cases;
    } tables[] = {
        {"JyuryoCD", Cnv_JyuryoCD_Name, {{"1", "ハンデ"}, {"2", "別定"}, {"3", "馬齢"}, {"4", "定量"}, {"0", ""}, {"", ""}}},
        {"SexCD", Cnv_SexCD_Name, {{"1", "牡"}, {"2", "牝"}, {"3", "ｾﾝ"}, {"4", ""}, {"01", ""}}},
        {"Name_SexCD", Cnv_Name_SexCD, {{"牡", "1"}, {"牝", "2"}, {"ｾﾝ", "3"}, {"セ", "3"}, {"セン", ""}, {"", ""}}},
        {"BabaCD", Cnv_BabaCD_Name, {{"1", "良"}, {"2", "稍"}, {"3", "重"}, {"4", "不"}, {"0", "**"}, {"", "**"}}},
        {"TenkoCD", Cnv_TenkoCD_Name,
         {{"1", "晴"}, {"2", "曇"}, {"3", "雨"}, {"4", "小雨"}, {"5", "雪"}, {"6", "小雪"}, {"7", "**"}, {" 1", "**"}}},
        {"TozaiCD", Cnv_TozaiCD_Name, {{"1", "美浦"}, {"2", "栗東"}, {"3", "地方"}, {"4", "海外"}, {"5", ""}}},
        {"KeiroCD", Cnv_KeiroCD_Name,
         {{"01", "栗毛"}, {"02", "栃栗毛"}, {"03", "鹿毛"}, {"04", "黒鹿毛"}, {"05", "青鹿毛"}, {"06", "青毛"},
          {"07", "芦毛"}, {"08", "栗粕毛"}, {"09", "鹿粕毛"}, {"10", "青粕毛"}, {"11", "白毛"}, {"1", ""}, {"12", ""}}},
        {"KeiroCD_Short", Cnv_KeiroCD_Short,
         {{"01", "栗"}, {"02", "栃栗"}, {"03", "鹿"}, {"04", "黒鹿"}, {"05", "青鹿"}, {"06", "青"},
          {"07", "芦"}, {"08", "栗粕"}, {"09", "鹿粕"}, {"10", "青粕"}, {"11", "白"}, {"00", ""}}},
        {"Course_Letter", Cnv_Course_Letter,
         {{"0", "A"}, {"1", "B"}, {"2", "C"}, {"3", "D"}, {"4", "E"}, {"5", ""}, {"", ""}}},
        {"KigoCD_Sex", Cnv_KigoCD_Sex,
         {{"A10", "牡"}, {"020", "牝"}, {"N21", "牝"}, {"X2", "牝"}, {"030", "牡・ｾﾝ"}, {"040", "牡・牝"},
          {"000", ""}, {"0", ""}, {"", ""}, {"混2", ""}}},
    };
    for (const auto& t : tables)
        for (const auto& c : t.cases)
            EXPECT_EQ(t.fn(c.in), c.want) << t.name << " of \"" << c.in.toStdString() << '"';
}

TEST(CodeTables, SurfaceAndDistance)
{
    const struct {
        QString track, dist, full, brief;
    } cases[] = {
        {"10", "2000", "芝2000m", "芝2000"},     {"22", "1600", "芝1600m", "芝1600"},
        {"23", "1800", "ダート1800m", "ダ1800"}, {"29", "1200", "ダート1200m", "ダ1200"},
        {"51", "3000", "障害3000m", "障3000"},   {"59", "3930", "障害3930m", "障3930"},
        {"30", "1000", "??1000m", "??1000"},     {"09", "1400", "??1400m", "??1400"},
        {"", "", "??m", "??"},                   {"24", " 900", "ダート 900m", "ダ 900"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cnv_TrackCD_Dist(c.track, c.dist), c.full) << c.track.toStdString();
        EXPECT_EQ(Cnv_TrackCD_Short(c.track, c.dist), c.brief) << c.track.toStdString();
    }
}

} // namespace
