// The CSV race card: the past-race summaries of the three layouts and the written file.
#include "card_fixture.h"
#include "export/csv_card.h"
#include "export/export_job.h"
#include "support/temp_store.h"

#include <QDir>
#include <gtest/gtest.h>


namespace {

// Each case runs one past-race cell through Cnv_KakoCell_Csv and compares the result with a UTF-8
// literal. The null QString case checks that an empty cell gives an empty summary. The other cases
// cover every course letter and status the three layouts can produce.
TEST(CsvCard, PastRaceSummaries)
{
    struct Case {
        QString cell;
        const char* summary;
    };
    // Spaces are trimmed but leading zeros are kept. Worked example: standard("中京", "ダ12", " 3", "
    // 70") gives "名ダ12(3着)(70)", while a place of "01" stays "01着".
    const Case cases[] = {
        {QString(), ""},
        // Layout 1: the letter as the race card shows it.
        {kako::compact("東芝16", "01", " 85"), "東芝16(01着)(85)"},
        {kako::compact("中ダ12", "12", "  7"), "中ダ12(12着)(7)"},
        // Layout 2: 中京 and 名古屋 get letters of their own.
        {kako::standard("東京", "芝16", "01", " 85"), "東芝16(01着)(85)"},
        {kako::standard("中京", "ダ12", " 3", " 70"), "名ダ12(3着)(70)"},
        {kako::standard("名古", "ダ14", "10", " 55"), "古ダ14(10着)(55)"},
        {kako::standard("阪神", "障30", "**", " **"), "阪障30(**着)(**)"},
        // Layout 3: the index is cut before "(", a status is shortened.
        {kako::detailed("東京", "芝24", "01", " 85( 80/ 90)"), "東芝24(01着)(85)"},
        {kako::detailed("中京", "芝20", "05", "102(100/104)"), "名芝20(05着)(102)"},
        {kako::detailed("名古", "ダ14", "02", " 61(60/62)"), "古ダ14(02着)(61)"},
        {kako::detailed("東京", "芝24", "--", "取消"), "東芝24(--着)(消)"},
        {kako::detailed("東京", "芝24", "--", "除外"), "東芝24(--着)(除)"},
        {kako::detailed("東京", "芝24", "--", "中止"), "東芝24(--着)(止)"},
        // A cell of no layout is cut as layout 2; short texts give empty parts.
        {QStringLiteral("東京"), "東(着)()"},
    };
    // Streaming the cell text makes a failing case name its own input in the gtest output.
    for (const Case& c : cases)
        EXPECT_EQ(Cnv_KakoCell_Csv(c.cell), QString::fromUtf8(c.summary)) << c.cell.toStdString();
}

// Records what the export reports to its progress sink. max starts at -1, so a run that never
// calls setProgressMax shows up as a mismatch.
struct Recorder : ExportProgress {
    void setProgressMax(int n) override { max = n; }
    void setProgressPos(int n) override { positions << n; }
    int max = -1;
    QList<int> positions;
};

// Runner 1 fills past-race slots 0, 1 and 4. The expected row shows the columns run oldest first.
// Slot 4 lands under ５走前, slot 1 under ２走前 and slot 0 under 前走, and the empty slots stay "".
TEST(CsvCard, WritesTheCardByteForByte)
{
    TestCard card(3);
    card.runner(1, "01", "◎", "", "ドウデュース", "57", "3.5", "98");
    card.pastRace(1, 0, kako::standard("東京", "芝24", "01", " 98"));
    card.pastRace(1, 1, kako::standard("中京", "芝20", " 3", " 90"));
    card.pastRace(1, 4, kako::standard("名古", "ダ14", "12", " 40"));
    // The name holds a double quote, which the quoted field must double: ア"イ becomes "ア""イ".
    card.runner(2, "02", "", "○", "ア\"イ", "55.5", "--", "--");
    card.runner(3, "10", "▲", "注", "ｼﾝﾊﾞ", "56", "--", "--");
    // This cell matches no layout and contains CR LF. The expected field keeps the whole text,
    // with the line break turned into one space.
    card.pastRace(3, 4, QStringLiteral("基:85 騎:Ａ\r\n父:Ｂ BM:--"));

    TempDir dir;
    const QString path = dir.file("card.csv");
    Recorder rec;
    // The Recorder is passed as the job's progress sink. The other members are left at their
    // defaults.
    Out_ShutubaCsv(ExportJob{activeRaceCard(), {}, &rec, {}, nullptr}, path);

    // The header is unquoted. Every data field is quoted, the runner number gets "番" appended, and
    // every line ends in CR LF.
    const QString expected = QStringLiteral(
        "馬番,PC,US,馬名,斤量,５走前,４走前,３走前,２走前,前走,位置,総合\r\n"
        "\"01番\",\"◎\",\"\",\"ドウデュース\",\"57\",\"古ダ14(12着)(40)\",\"\",\"\",\"名芝20(3着)(90)\","
        "\"東芝24(01着)(98)\",\"3.5\",\"98\"\r\n"
        "\"02番\",\"\",\"○\",\"ア\"\"イ\",\"55.5\",\"\",\"\",\"\",\"\",\"\",\"--\",\"--\"\r\n"
        "\"10番\",\"▲\",\"注\",\"ｼﾝﾊﾞ\",\"56\",\"基:85 騎:Ａ 父:Ｂ BM:--\",\"\",\"\",\"\",\"\",\"--\",\"--\"\r\n");
    // The comparison is on raw bytes, so the file must be code page 932 with no byte order mark or
    // other prefix.
    EXPECT_EQ(fileBytes(path), cp932::encode(expected));
    EXPECT_EQ(rec.max, 3);
    // There are five reports: 0 first, one per written runner up to the maximum 3, then 3 once
    // more.
    EXPECT_EQ(rec.positions, (QList<int>{0, 1, 2, 3, 3}));
    // A single file in the folder shows that no temporary or partial file was left beside the
    // card.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.csv")});
}

// A mark code page 932 lacks cannot go into the Shift-JIS file: its field stays empty, never
// "?", and the job is told which marks were left out.
TEST(CsvCard, MarksCodePage932LacksAreLeftOutAndTold)
{
    // ✓ and ❌ appear in both mark columns, while ◎ is one that code page 932 holds and must
    // survive.
    TestCard card(2);
    card.runner(1, "01", "✓", "❌", "ドウデュース", "57", "3.5", "98");
    card.runner(2, "02", "◎", "✓", "ｼﾝﾊﾞ", "56", "--", "--");
    TempDir dir;
    const QString path = dir.file("card.csv");
    QStringList unwritten;
    ExportJob job{activeRaceCard(), {}, nullptr, {}, nullptr};
    // The pointer is set after the aggregate initialisation because the braced list leaves
    // unwrittenMarks at its default.
    job.unwrittenMarks = &unwritten;
    Out_ShutubaCsv(job, path);
    const QString expected = QStringLiteral(
        "馬番,PC,US,馬名,斤量,５走前,４走前,３走前,２走前,前走,位置,総合\r\n"
        "\"01番\",\"\",\"\",\"ドウデュース\",\"57\",\"\",\"\",\"\",\"\",\"\",\"3.5\",\"98\"\r\n"
        "\"02番\",\"◎\",\"\",\"ｼﾝﾊﾞ\",\"56\",\"\",\"\",\"\",\"\",\"\",\"--\",\"--\"\r\n");
    EXPECT_EQ(fileBytes(path), cp932::encode(expected));
    // Each mark is listed once, in the order first met. Runner 2's ✓ is not added a second time.
    EXPECT_EQ(unwritten, (QStringList{QStringLiteral("✓"), QStringLiteral("❌")}));
}

TEST(CsvCard, ACardWithoutRunnersGivesTheHeaderOnly)
{
    TempDir dir;
    const QString path = dir.file("empty.csv");
    // A default ExportJob carries no race card, so only the header line is written.
    Out_ShutubaCsv(ExportJob{}, path);
    EXPECT_EQ(fileBytes(path), cp932::encode(QStringLiteral(
                                   "馬番,PC,US,馬名,斤量,５走前,４走前,３走前,２走前,前走,位置,総合\r\n")));
}

TEST(CsvCard, AFailedWriteKeepsTheOldFile)
{
    // Thirty runners with a past race each make the file larger than the 1024-byte limit set
    // below.
    TestCard card(30);
    for (int r = 1; r <= 30; ++r) {
        card.runner(r, "01", "◎", "", "ドウデュース", "57", "3.5", "98");
        card.pastRace(r, 0, kako::standard("東京", "芝24", "01", " 98"));
    }
    TempDir dir;
    const QString path = dir.file("card.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    bool raised = false;
    {
        // The limit lasts only for this block, so the checks after it read the file without the
        // limit in force.
        FileSizeLimit limit(1024);
        try {
            Out_ShutubaCsv(ExportJob{activeRaceCard(), {}, nullptr, {}, nullptr}, path);
        } catch (const ExportError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    // The failed export leaves the earlier bytes in place, and the single-file check shows no
    // partial file remains.
    EXPECT_EQ(fileBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.csv")});
}

} // namespace
