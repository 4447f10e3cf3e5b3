/*
 * Checks the two readers of a past-run index line, one over text and one over its Shift-JIS bytes,
 * against a line built field by field. It also checks how both readers answer for unknown names
 * and for lines cut short.
 */
#include "store/kako_idx.h"
#include "store/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(KakoIdx, FieldsOfThePastRunLine)
{
    // One past run, each field written out at its place.
    const QString line = QStringLiteral(
        "20241103" "05" "11" "13" "999" "A" "A10" "天皇賞秋    " "  2000" "11" "武豊    " "01234" "580"
        "1572" "-002" "335" "01" "01" "486" " 105" "  98" " -12" "03" "02" "01" "2" "05" "1" "0" "0032" "01"
        " 10" "-20");
    // Field places count Shift-JIS bytes, not characters. Six kanji take two bytes each, so the
    // 104-character line is 110 bytes, and Ryakusyo6 is twelve bytes that hold eight characters.
    ASSERT_EQ(Cnv_Uni_SJIS(line).size(), 110);

    const struct {
        const char* name;
        QString want;
    } cases[] = {
        {"RaceDate", "20241103"}, {"JyoCD", "05"},           {"RaceNum", "11"},       {"SyubetuCD", "13"},
        {"JyokenCD5", "999"},     {"GradeCD", "A"},          {"KigoCD", "A10"},       {"Ryakusyo6", "天皇賞秋    "},
        {"Dist", "  2000"},       {"TrackCD", "11"},         {"KisyuRyakusyo", "武豊    "},
        {"KisyuCode", "01234"},   {"Futan", "580"},          {"Time", "1572"},        {"TimeDiff", "-002"},
        {"HaronTimeL3", "335"},   {"KakuteiJyuni", "01"},    {"NyusenJyuni", "01"},   {"BaTaijyu", "486"},
        {"SgIdx", " 105"},        {"RwIdx", "  98"},         {"LsIdx", " -12"},       {"Jyuni2c", "03"},
        {"Jyuni3c", "02"},        {"Jyuni4c", "01"},         {"KyakusituKubun", "2"}, {"Barei", "05"},
        {"TozaiCD", "1"},         {"IJyoCD", "0"},           {"Odds", "0032"},        {"Ninki", "01"},
        {"RwBaba", " 10"},        {"LsBaba", "-20"},
        {"sgidx", ""},            {"Kyori", ""},             {"", ""},
    };
    const QByteArray bytes = Cnv_Uni_SJIS(line);
    // Names are matched exactly: a lower-case name, an unknown name or an empty one reads as empty
    // from both readers.
    for (const auto& c : cases) {
        EXPECT_EQ(Get_KakoIdx_Field(line, c.name), c.want) << c.name;
        EXPECT_EQ(Get_KakoIdx_FieldA(bytes, c.name), Cnv_Uni_SJIS(c.want)) << c.name;
    }

    // A short line gives the bytes that exist: 94 characters are 100 bytes here.
    const QString shortLine = line.left(94);
    ASSERT_EQ(Cnv_Uni_SJIS(shortLine).size(), 100);
    // Odds starts at byte 98 and is four wide, and the cut line ends at byte 100, so only its
    // first two bytes come back. Ninki starts at byte 102, wholly past the end.
    EXPECT_EQ(Get_KakoIdx_Field(shortLine, "Odds"), "00");
    EXPECT_EQ(Get_KakoIdx_Field(shortLine, "Ninki"), "");
    EXPECT_EQ(Get_KakoIdx_Field(QString(), "RaceDate"), "");
}

} // namespace
