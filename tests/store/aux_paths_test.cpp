/*
 * Checks how the BB, FK and horse-mark path builders assemble file names under the two global
 * roots, and the two-character racecourse code map that the horse-mark name uses. Each test runs
 * with gDataDir and gMkFld pointed at fixed folders, so every expected path can be written out in
 * full.
 */
#include "store/aux_paths.h"
#include "store/globals.h"

#include <gtest/gtest.h>

namespace {

class AuxPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current roots are saved before they are overwritten, so TearDown can put back
        // whatever other tests in the same process expect.
        m_data = gDataDir;
        m_mk = gMkFld;
        gDataDir = QStringLiteral("/store/data/");
        gMkFld = QStringLiteral("/out/ptxt/");
    }
    void TearDown() override
    {
        gDataDir = m_data;
        gMkFld = m_mk;
    }

private:
    QString m_data, m_mk;
};

TEST_F(AuxPaths, TrackConditionQuarters)
{
    const struct {
        QString monthDay;
        char quarter;
    } cases[] = {
        {"0101", 'A'}, {"0315", 'A'}, {"0401", 'B'}, {"0630", 'B'}, {"0701", 'C'}, {"0930", 'C'},
        {"1001", 'D'}, {"1231", 'D'}, {"0000", 'D'}, {"", 'D'},     {"1301", 'D'}, {"3", 'A'},
        {" 501", 'B'}, {"a101", 'D'},
    };
    // Only the first two characters are read as the month: "3" counts as month 3 and " 501" as
    // month 5, giving A and B, while month 00, 13, a non-number or an empty string falls to D.
    for (const auto& c : cases)
        EXPECT_EQ(Mk_BB_Path("2024", c.monthDay), QStringLiteral("/store/data/BB/2024/BB2024%1.sdt").arg(c.quarter))
            << c.monthDay.toStdString();
    // A year taken from a record that is no plausible code names no file.
    for (const char* year : {"", "..", "20/4", "2024 "})
        EXPECT_EQ(Mk_BB_Path(year, "0101"), "") << year;
}

TEST_F(AuxPaths, SilkPicture)
{
    EXPECT_EQ(Mk_FK_Path("123456"), "/store/data/FK/FK123456.bmp");
    EXPECT_EQ(Mk_FK_Path(""), "/store/data/FK/FK.bmp");
    EXPECT_EQ(Mk_FK_Path("../../x"), "");
    EXPECT_EQ(Mk_FK_Path("12 34"), "");
}

TEST_F(AuxPaths, HorseMarkFiles)
{
    const QString letters = QStringLiteral("札函福新東中名京阪小");
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(Cnv_JyoCD_Char(QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0'))), QString(letters[j - 1]));
    for (const char* other : {"5", "00", "11", "30", "A0", "", "05 "})
        EXPECT_EQ(Cnv_JyoCD_Char(other), "") << other;

    // For example, 2024, 05, 03 gives UM, then 24, then the last kaiji character 3, then the fifth
    // course character. A space inside the year drops out, so "20 4" contributes only 4.
    const struct {
        QString year, jyo, kaiji, want;
    } cases[] = {
        {"2024", "05", "03", "/out/ptxt/UM243東.DAT"},
        {"2024", "07", "11", "/out/ptxt/UM241名.DAT"},
        {"1999", "10", "02", "/out/ptxt/UM992小.DAT"},
        {"20 4", "01", "02", "/out/ptxt/UM42札.DAT"},
        {"2024", "01", "3", ""},
        {"24", "01", "01", ""},
        {"20/4", "01", "01", ""},
        {"2024", "01", "0/", ""},
        {"2024", "30", "01", ""},
        {"2024", "5", "03", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mk_TGY_Path(c.year, c.jyo, c.kaiji), c.want)
            << c.year.toStdString() << ',' << c.jyo.toStdString() << ',' << c.kaiji.toStdString();
}

} // namespace
