/*
 * Checks how training records of the two kinds, HC and WC, are laid out, where they are stored and
 * when a write is refused or replaces a line. The builders fill a raw record through
 * RecordBuilder. Each store helper must parse that record into its global (gHCRec or gWCRec)
 * before calling the matching ADD, because the ADD reads the global, not the bytes. Files sit
 * under year folders and are split by ten-day period of the training date. Results are checked
 * through WriteResult values and by reading the stored bytes back.
 */
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Date, time and horse id are the parameters because they are what the tests vary to make records
// match or differ. The lap and furlong values stay fixed.
QByteArray hcRecord(const char* date, const char* time, const char* ketto = "2021104567")
{
    RecordBuilder b(HC_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("TresenKubun", "1").set("ChokyoDate", date)
        .set("ChokyoTime", time).set("KettoNum", ketto).set("HaronTime4", "0532").set("LapTime4", "135")
        .set("LapTime1", "125");
    return b.bytes();
}

QByteArray wcRecord(const char* date)
{
    RecordBuilder b(WC_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("TresenKubun", "0").set("ChokyoDate", date)
        .set("ChokyoTime", "0712").set("KettoNum", "2021104567").set("Course", "2").set("HaronTime5", "0689")
        .set("LapTime5", "139");
    return b.bytes();
}

// A failed parse is reported, but the ADD still runs on whatever gHCRec holds. setupflg defaults
// to true, and KeyedModeOverwritesTheSameRun passes false.
WriteResult storeHC(const QByteArray& rec, bool setupflg = true)
{
    EXPECT_TRUE(Set_HC_Rec(rec, rec.size(), gHCRec));
    return HanChoADD(setupflg);
}

WriteResult storeWC(const QByteArray& rec, bool setupflg = true)
{
    EXPECT_TRUE(Set_WC_Rec(rec, rec.size(), gWCRec));
    return WC_ChoADD(setupflg);
}

// Positions are 1-based and count from the byte after the two-byte record type. That is why
// KettoNum at 23 lives at byte index 24 of a raw record.
TEST(TrainingLayout, PositionsOfTheFieldTables)
{
    struct Case {
        const Layout& l;
        const char* name;
        int pos, width;
    } cases[] = {
        {HC_Layout(), "ChokyoDate", 11, 8},  {HC_Layout(), "ChokyoTime", 19, 4}, {HC_Layout(), "KettoNum", 23, 10},
        {HC_Layout(), "HaronTime4", 33, 4},  {HC_Layout(), "LapTime2", 51, 3},   {HC_Layout(), "LapTime1", 54, 3},
        {WC_Layout(), "Course", 33, 1},      {WC_Layout(), "reserved", 35, 1},   {WC_Layout(), "HaronTime10", 36, 4},
        {WC_Layout(), "LapTime10", 40, 3},   {WC_Layout(), "HaronTime9", 43, 4}, {WC_Layout(), "HaronTime5", 71, 4},
        {WC_Layout(), "LapTime5", 75, 3},    {WC_Layout(), "HaronTime2", 92, 4}, {WC_Layout(), "LapTime2", 96, 3},
        {WC_Layout(), "LapTime1", 99, 3},
    };
    for (const auto& c : cases) {
        const Field f = c.l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.l.type().constData() << " " << c.name;
        EXPECT_EQ(f.width, c.width) << c.name;
    }
    // HC has no HaronTime5, so asking for it yields an invalid field, and reading it gives an
    // empty string.
    EXPECT_EQ(HC_Layout().fields().size(), 13u);
    EXPECT_EQ(WC_Layout().fields().size(), 28u);
    EXPECT_FALSE(HC_Layout().field(QStringLiteral("HaronTime5")).valid());
}

class TrainingStore : public StoreTest {};

// Days 1 to 10 go to file A, 11 to 20 to B and 21 onward to C. Each HC line is 58 bytes, CR LF
// included.
TEST_F(TrainingStore, TenDayFilesByTrainingDate)
{
    struct Case {
        const char* date;
        const char* file;
    } cases[] = {
        {"20241101", "HC/2024/HC202411A.sdt"}, {"20241110", "HC/2024/HC202411A.sdt"},
        {"20241111", "HC/2024/HC202411B.sdt"}, {"20241120", "HC/2024/HC202411B.sdt"},
        {"20241221", "HC/2024/HC202412C.sdt"}, {"20241231", "HC/2024/HC202412C.sdt"},
    };
    for (const auto& c : cases) {
        const QString date = QString::fromLatin1(c.date);
        EXPECT_EQ(Mk_HC_Path(date.left(4), date.mid(4)), dataPath(c.file)) << c.date;
        EXPECT_TRUE(written(storeHC(hcRecord(c.date, "0700")))) << c.date;
    }
    EXPECT_EQ(QFileInfo(dataPath("HC/2024/HC202411A.sdt")).size(), 2 * 58);
    // November produces A and B and December produces C, so there are three files.
    EXPECT_EQ(QDir(dataPath("HC/2024")).entryList(QDir::Files).size(), 3);
    // Day 31 still falls in period C.
    EXPECT_EQ(Mk_WC_Path("2024", "1131"), dataPath("WC/2024/WC202411C.sdt"));
    EXPECT_EQ(Mk_WC_Path("2024", "11xx"), dataPath("WC/2024/WC202411A.sdt")); // a day that is no number
    // The month is used as given, yielding "20241", while day 05 selects A.
    EXPECT_EQ(Mk_WC_Path("2024", "1 05"), dataPath("WC/2024/WC20241A.sdt"));
    // A year that is no number gives no path at all.
    EXPECT_EQ(Mk_WC_Path("20/4", "1105"), QString());
}

// The horse id keys a training line: one that is not ten digits is refused, as in a runner record.
TEST_F(TrainingStore, AHorseIdThatIsNotTenDigitsIsRefused)
{
    const Field ketto = WC_Layout().field(QStringLiteral("KettoNum"));
    // These ids contain a letter, blanks, path characters or a control byte, and none of them is
    // ten digits.
    for (const char* junk : {"20211O4567", "2021 04567", "          ", "../../x12 ", "202110456\x01"}) {
        SCOPED_TRACE(junk);
        EXPECT_EQ(storeHC(hcRecord("20241105", "0700", junk)), WriteResult::Refused);
        // Layout positions count from the byte after the record type.
        EXPECT_EQ(storeWC(wcRecord("20241105").replace(ketto.pos + 1, 10, junk)), WriteResult::Refused);
    }
    // Refused writes leave not even a folder behind.
    EXPECT_TRUE(QDir(dataPath("HC")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QDir(dataPath("WC")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A valid record written after the refusals is stored as new.
    EXPECT_EQ(storeHC(hcRecord("20241105", "0700")), WriteResult::Created);
    EXPECT_EQ(storeWC(wcRecord("20241105")), WriteResult::Created);
}

// A setup run twice, or resumed at a file it had read, registers the same records again.
TEST_F(TrainingStore, TheSetupsWritesAreKeyedSoARecordReadTwiceIsStoredOnce)
{
    // The first write creates the year folder and the file. The identical second write replaces
    // that line, so the file holds a single line of 103 bytes, 101 without CR LF.
    EXPECT_FALSE(QFileInfo::exists(dataPath("WC/2025")));
    const QByteArray wc = wcRecord("20250105");
    EXPECT_EQ(storeWC(wc), WriteResult::Created);
    EXPECT_EQ(storeWC(wc), WriteResult::Replaced);
    const QByteArray file = fileBytes(dataPath("WC/2025/WC202501A.sdt"));
    ASSERT_EQ(file.size(), 103);
    EXPECT_EQ(Get_WC_FieldA(file, "HaronTime5"), QByteArray("0689"));
    EXPECT_EQ(Get_WC_Field(Cnv_SJIS_Uni(file.left(101)), "LapTime5"), QStringLiteral("139"));
    EXPECT_EQ(Get_WC_FieldA(file, "Course"), QByteArray("2"));

    const QByteArray hc = hcRecord("20250105", "0700");
    const QByteArray other = hcRecord("20250105", "0715");
    // Two runs of the same two records leave two lines, in the order they were first written.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(written(storeHC(hc)));
        EXPECT_TRUE(written(storeHC(other)));
    }
    const QByteArray hcFile = fileBytes(dataPath("HC/2025/HC202501A.sdt"));
    ASSERT_EQ(hcFile.size(), 2 * 58);
    EXPECT_EQ(Get_HC_FieldA(hcFile, "ChokyoTime"), QByteArray("0700"));
    EXPECT_EQ(Get_HC_FieldA(hcFile.mid(58), "ChokyoTime"), QByteArray("0715"));
    EXPECT_EQ(Get_HC_FieldA(hcFile, "LapTime1"), QByteArray("125"));
    EXPECT_EQ(Get_HC_Field(Cnv_SJIS_Uni(hcFile), "HaronTime5"), QString());
}

// With setupflg false, a different time or horse id appends a line. The same horse, date and time
// replaces its line in place: the 0540 lands in the first line and the second line keeps 0532.
TEST_F(TrainingStore, KeyedModeOverwritesTheSameRun)
{
    storeHC(hcRecord("20241105", "0700"), false);
    EXPECT_EQ(storeHC(hcRecord("20241105", "0715"), false), WriteResult::Appended);
    EXPECT_EQ(storeHC(hcRecord("20241105", "0700", "2021100001"), false), WriteResult::Appended);
    QByteArray again = hcRecord("20241105", "0700");
    // HaronTime4 is at position 33, which is byte index 34 in the raw record.
    again.replace(2 + 32, 4, "0540");
    EXPECT_EQ(storeHC(again, false), WriteResult::Replaced);
    const QByteArray file = fileBytes(dataPath("HC/2024/HC202411A.sdt"));
    ASSERT_EQ(file.size(), 3 * 58);
    EXPECT_EQ(Get_HC_FieldA(file, "HaronTime4"), QByteArray("0540"));
    EXPECT_EQ(Get_HC_FieldA(file.mid(58), "HaronTime4"), QByteArray("0532"));
}

} // namespace
