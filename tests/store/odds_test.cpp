/*
 * Drives the six odds record types through their layouts, their line readers and the store. The
 * OddsApi table binds each type to its layout, a setter that copies a record into the type's
 * global record, the writer, the finder and the field reader, so one test can loop over all six. A
 * record is built with oddsRecord and RecordBuilder and handed to set before it is written, since
 * the writer takes only the year, month-day, racecourse and race number. The finder looks a line
 * up by those same four keys, and the readers pick a field, or one table entry chosen by its
 * combination key (Kumi), out of that line.
 */
#include "platform/numfmt.h"
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The six odds types as the tests drive them.
struct OddsApi {
    // Two-letter type code, printed in failure messages.
    const char* type;
    const Layout& (*layout)();
    // Copies a built record into the type's global record (gO1Rec and so on); write takes no
    // record argument, so set has to run first.
    bool (*set)(const QByteArray&);
    // Writes the record last set under year, month-day, racecourse and race number; the result
    // tells Created, Appended, Replaced or Refused.
    WriteResult (*write)(const QString&, const QString&, const QString&, const QString&);
    // Returns the stored line for the four keys, or an empty array when no line matches or the
    // file is missing.
    QByteArray (*find)(const QString&, const QString&, const QString&, const QString&);
    // Reads a field by name from a line; the third argument is the Kumi that table fields are
    // searched by.
    QByteArray (*field)(const QByteArray&, const QString&, const QString&);
};

// Index i holds type O(i+1); FilesByMonthDayAndRacecourse turns a file's type digit back into an
// index with that rule.
const OddsApi kOdds[] = {
    {"O1", O1_Layout, [](const QByteArray& r) { return Set_O1_Rec(r, r.size(), gO1Rec); }, OdTanHukADD, Fnd_O1_Rec, Get_O1_FieldA},
    {"O2", O2_Layout, [](const QByteArray& r) { return Set_O2_Rec(r, r.size(), gO2Rec); }, OdUrenADD, Fnd_O2_Rec, Get_O2_FieldA},
    {"O3", O3_Layout, [](const QByteArray& r) { return Set_O3_Rec(r, r.size(), gO3Rec); }, OdWideADD, Fnd_O3_Rec, Get_O3_FieldA},
    {"O4", O4_Layout, [](const QByteArray& r) { return Set_O4_Rec(r, r.size(), gO4Rec); }, OdUtanADD, Fnd_O4_Rec, Get_O4_FieldA},
    {"O5", O5_Layout, [](const QByteArray& r) { return Set_O5_Rec(r, r.size(), gO5Rec); }, OdSanrenADD, Fnd_O5_Rec, Get_O5_FieldA},
    {"O6", O6_Layout, [](const QByteArray& r) { return Set_O6_Rec(r, r.size(), gO6Rec); }, OdSantanADD, Fnd_O6_Rec, Get_O6_FieldA},
};
// Short names for the types the tests use one at a time.
const OddsApi& O1 = kOdds[0];
const OddsApi& O2 = kOdds[1];
const OddsApi& O4 = kOdds[3];
const OddsApi& O5 = kOdds[4];
const OddsApi& O6 = kOdds[5];

// Default race: 3 November, racecourse 05, race 11, meeting 05. Brace lists give month-day,
// racecourse and race, so Kaiji stays 05 unless a fourth value is given, as otherMeeting does.
struct Race {
    const char* monthDay = "1103";
    const char* jyo = "05";
    const char* raceNum = "11";
    const char* kaiji = "05";
};

// Fills the head every odds type shares. HappyoTime is fixed at 11031540, which the reader test
// expects back; the builder is returned so callers can chain more set calls before bytes().
RecordBuilder oddsRecord(const OddsApi& t, const Race& r, const char* dataKubun, const char* makeDate = "20241103")
{
    RecordBuilder b(t.layout());
    b.set("DataKubun", dataKubun).set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", r.monthDay)
        .set("JyoCD", r.jyo).set("Kaiji", r.kaiji).set("Nichiji", "02").set("RaceNum", r.raceNum)
        .set("HappyoTime", "11031540").set("TorokuTosu", "18").set("SyussoTosu", "18");
    return b;
}

// Set and write in one call. A failed set is reported but the write still runs on whatever the
// global record held; the year is always 2024.
WriteResult store(const OddsApi& t, const Race& r, const QByteArray& rec)
{
    EXPECT_TRUE(t.set(rec));
    return t.write("2024", QString::fromLatin1(r.monthDay), QString::fromLatin1(r.jyo), QString::fromLatin1(r.raceNum));
}

// Looks the race up with the same four keys the writer was given.
QByteArray find(const OddsApi& t, const Race& r)
{
    return t.find("2024", QString::fromLatin1(r.monthDay), QString::fromLatin1(r.jyo), QString::fromLatin1(r.raceNum));
}

// Zero-pads to two digits, e.g. 5 gives 05, the form horse numbers take in keys.
QByteArray two(int n)
{
    return numfmt::zeroPadA(n, 2);
}

// Every trifecta of 18 runners fills all 4896 entries; entry k has the odds k+1 and rank k+1.
QByteArray fullTrifecta(const Race& r, const char* dataKubun)
{
    // Entry k is the key a, c, d in two digits each, odds k+1 in seven digits and rank k+1 in
    // four: 6 + 7 + 4 = 17 bytes, the OddsSantan width. The loops count a, then c, then d upward,
    // so entry 0 is 010203 with 0000001 and 0001, and the last, k = 4895, is 181716 with 0004896
    // and 4896.
    RecordBuilder b = oddsRecord(O6, r, dataKubun);
    int k = 0;
    for (int a = 1; a <= 18; ++a)
        for (int c = 1; c <= 18; ++c)
            for (int d = 1; d <= 18; ++d) {
                // Repeated horses are skipped, leaving 18 × 17 × 16 = 4896 permutations, one per
                // table entry.
                if (a == c || a == d || c == d)
                    continue;
                b.set("OddsSantan", two(a) + two(c) + two(d) + numfmt::zeroPadA(k + 1, 7) + numfmt::zeroPadA(k + 1, 4), k);
                ++k;
            }
    return b.bytes();
}

TEST(OddsLayout, PositionsOfTheFieldTables)
{
    struct Case {
        const Layout& l;
        const char* name;
        int pos, width, count;
    } cases[] = {
        {O1_Layout(), "HappyoTime", 26, 8, 0},       {O1_Layout(), "SyussoTosu", 36, 2, 0},
        {O1_Layout(), "TansyoFlag", 38, 1, 0},       {O1_Layout(), "FukuChakuBaraiKey", 41, 1, 0},
        {O1_Layout(), "OddsTansyo", 42, 8, 28},      {O1_Layout(), "OddsFukusyo", 266, 12, 28},
        {O1_Layout(), "OddsWakuren", 602, 9, 36},    {O1_Layout(), "HyosuTansyo", 926, 11, 0},
        {O1_Layout(), "HyosuWakuren", 948, 11, 0},   {O2_Layout(), "UmarenFlag", 38, 1, 0},
        {O2_Layout(), "OddsUmaren", 39, 13, 153},    {O2_Layout(), "HyosuUmaren", 2028, 11, 0},
        {O3_Layout(), "OddsWide", 39, 17, 153},      {O3_Layout(), "HyosuWide", 2640, 11, 0},
        {O4_Layout(), "OddsUmatan", 39, 13, 306},    {O4_Layout(), "HyosuUmaren", 4017, 11, 0},
        {O5_Layout(), "OddsSanren", 39, 15, 816},    {O5_Layout(), "HyosuSanren", 12279, 11, 0},
        {O6_Layout(), "SantanFlag", 38, 1, 0},       {O6_Layout(), "OddsSantan", 39, 17, 4896},
        {O6_Layout(), "HyosuSantan", 83271, 11, 0},
    };
    // Each table ends where the next field starts: OddsTansyo 42 + 28 × 8 = 266, OddsFukusyo 266 +
    // 28 × 12 = 602, OddsWakuren 602 + 36 × 9 = 926, OddsSantan 39 + 4896 × 17 = 83271. A count of
    // 0 marks a plain field.
    for (const auto& c : cases) {
        const Field f = c.l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.l.type().constData() << " " << c.name;
        EXPECT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(f.count, c.count) << c.name;
    }
    // Each line length is the last field's pos plus its width plus 1, e.g. O1 948 + 11 + 1 = 960
    // and O6 83271 + 11 + 1 = 83283.
    const int lineLens[] = {960, 2040, 2652, 4029, 12291, 83283};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kOdds[i].layout().lineLen(), lineLens[i]) << kOdds[i].type;
    // O4 keeps its vote total under the name HyosuUmaren, as the table above checks; HyosuUmatan
    // gives an invalid field.
    EXPECT_FALSE(O4_Layout().field(QStringLiteral("HyosuUmatan")).valid());
}

TEST(OddsReaders, EntrySearchByCombinationKey)
{
    // Entry i holds the key left-justified to 2 bytes, odds 0123 and rank i+1, so key 01 sits in
    // entry 1 with rank 02.
    RecordBuilder b = oddsRecord(O1, Race(), "3");
    // Unsorted entries; the feed left-aligned horse 9's key without its zero.
    const char* win[] = {"05", "01", "9", "02"};
    for (int i = 0; i < 4; ++i)
        b.set("OddsTansyo", QByteArray(win[i]).leftJustified(2, ' ') + "0123" + two(i + 1), i);
    b.set("OddsFukusyo", "010110015001", 0);
    b.set("OddsWakuren", "12", 0);
    // buildLine adds the two-byte line end; it is cut off so the line has the length a lookup
    // returns.
    const QByteArray line = O1_Layout().buildLine(b.bytes().constData(), b.bytes().size()).chopped(2);

    struct Case {
        const char* name;
        const char* kumi;
        QByteArray expected;
    } cases[] = {
        {"OddsFukusyo", "01", "010110015001"},  // the whole entry, key included
        {"OddsFukusyo", "1", ""},                // keys are zero-filled
        {"OddsFukusyo", " 01", ""},              // Kumi is not trimmed
        {"OddsTansyo", "01", "01012302"},        // found wherever it lies
        {"OddsTansyo", "9", "9 012303"},         // the stored key is trimmed
        {"OddsTansyo", "09", ""},
        {"OddsTansyo", "", QByteArray(8, ' ')},  // the first blank entry
        {"OddsWakuren", "12", "12       "},
        {"OddsWakuren", "21", ""},
        {"HappyoTime", "01", "11031540"},        // other names ignore Kumi
        {"TansyoFlag", "", " "},
        {"OddsUmaren", "0102", ""},              // not a name of this type
    };
    // Only the table fields search by Kumi; the stored key is trimmed and compared whole with the
    // given Kumi, which is why an empty Kumi finds the first blank key.
    for (const auto& c : cases)
        EXPECT_EQ(Get_O1_FieldA(line, c.name, c.kumi), c.expected) << c.name << " [" << c.kumi << "]";

    // The Unicode reader finds the same entries; key 02 is entry 3, with rank 04.
    EXPECT_EQ(Get_O1_Field(Cnv_SJIS_Uni(line), "OddsTansyo", "02"), QStringLiteral("02012304"));
    EXPECT_EQ(Get_O1_FieldA(QByteArray(), "OddsTansyo", ""), QByteArray());
    // Entry 1, key 01, begins 8 bytes after the table start at 42 and runs past 50 but ends before
    // 60, so left(50) misses it and left(60) holds it.
    EXPECT_EQ(Get_O1_FieldA(line.left(50), "OddsTansyo", "01"), QByteArray()); // the entry is cut off
    EXPECT_EQ(Get_O1_FieldA(line.left(60), "OddsTansyo", "01"), QByteArray("01012302"));
}

TEST(OddsReaders, NoBlankEntryGivesEmptyTextForAnEmptyKumi)
{
    RecordBuilder b = oddsRecord(O1, Race(), "3");
    // All 28 entries carry keys, so no blank entry is left for an empty Kumi.
    for (int i = 0; i < 28; ++i)
        b.set("OddsTansyo", two(i + 1) + "0050" + two(i + 1), i);
    const QByteArray line = O1_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    EXPECT_EQ(Get_O1_FieldA(line, "OddsTansyo", ""), QByteArray());
    EXPECT_EQ(Get_O1_FieldA(line, "OddsTansyo", "28"), QByteArray("28005028"));
}

TEST(OddsReaders, TrioAndTrifectaKeysInTheirOwnOrder)
{
    RecordBuilder trio = oddsRecord(O5, Race(), "3");
    // Entry 1 gets only its key; its odds and rank bytes stay blank.
    trio.set("OddsSanren", "010203001234005", 0).set("OddsSanren", "010204", 1);
    const QByteArray sanren = O5_Layout().buildLine(trio.bytes().constData(), trio.bytes().size());
    EXPECT_EQ(Get_O5_FieldA(sanren, "OddsSanren", "010203"), QByteArray("010203001234005"));
    // Keys are compared as given, six digits: reversed order, missing zeros, spaces or five digits
    // all miss.
    for (const char* other : {"030201", "123", "1 2 3", "01020"})
        EXPECT_EQ(Get_O5_FieldA(sanren, "OddsSanren", other), QByteArray()) << other;

    const QByteArray rec = fullTrifecta(Race(), "3");
    const QByteArray santan = O6_Layout().buildLine(rec.constData(), rec.size());
    EXPECT_EQ(Get_O6_FieldA(santan, "OddsSantan", "010203"), QByteArray("01020300000010001"));
    EXPECT_EQ(Get_O6_FieldA(santan, "OddsSantan", "181716"), QByteArray("18171600048964896")); // the last entry
    EXPECT_EQ(Get_O6_FieldA(santan, "OddsSantan", "010101"), QByteArray());
    EXPECT_EQ(Get_O6_FieldA(santan, "OddsSantan", ""), QByteArray()); // every entry is filled
    // A plain field ignores Kumi; the unset vote total reads as 11 blanks.
    EXPECT_EQ(Get_O6_FieldA(santan, "HyosuSantan", "010203"), QByteArray(11, ' '));
}

// Store tests use the StoreTest fixture's dataPath and fileBytes helpers.
class OddsStore : public StoreTest {};

TEST_F(OddsStore, EveryLaterRecordReplacesTheRaceWhateverItsState)
{
    const Race r;
    // O1 files hold a year-month: 1103 goes to O1202411.sdt.
    const QString path = Mk_O1_Path("2024", "1103");
    EXPECT_EQ(path, dataPath("O1/2024/O1202411.sdt"));
    EXPECT_EQ(store(O1, r, oddsRecord(O1, r, "3", "20241103").set("OddsTansyo", "01002501", 0).bytes()), WriteResult::Created);
    // Another race in the same month adds a second 960-byte line.
    EXPECT_EQ(store(O1, {"1103", "05", "12"}, oddsRecord(O1, {"1103", "05", "12"}, "3").bytes()), WriteResult::Appended);
    const QByteArray before = fileBytes(path);

    // Interim odds made earlier arrive after the final ones: they still overwrite in place.
    EXPECT_EQ(store(O1, r, oddsRecord(O1, r, "1", "20241102").set("OddsTansyo", "01003101", 0).bytes()), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    // Replacing keeps the file size and leaves the second line, from byte 960 on, as it was.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(960), before.mid(960));
    const QByteArray line = find(O1, r);
    // The interim record won although its DataKubun 1 and MakeDate are lower than the stored ones.
    EXPECT_EQ(Get_O1_FieldA(line, "DataKubun", ""), QByteArray("1"));
    EXPECT_EQ(Get_O1_FieldA(line, "OddsTansyo", "01"), QByteArray("01003101"));
}

TEST_F(OddsStore, FilesByMonthDayAndRacecourse)
{
    // Two racecourses on 3 November, another day and another month, so each type's way of
    // splitting files shows in the counts.
    const Race races[] = {{"1103", "05", "11"}, {"1103", "08", "11"}, {"1104", "05", "01"}, {"1201", "05", "01"}};
    for (const Race& r : races)
        for (const OddsApi& t : kOdds)
            store(t, r, oddsRecord(t, r, "3").bytes());

    struct Case {
        const char* file;
        int lines;
    } cases[] = {
        {"O1/2024/O1202411.sdt", 3},     {"O1/2024/O1202412.sdt", 1},     {"O2/2024/O2202411.sdt", 3},
        {"O3/2024/O3202411.sdt", 3},     {"O4/2024/O4202411.sdt", 3},     {"O4/2024/O4202412.sdt", 1},
        {"O5/2024/O520241103.sdt", 2},   {"O5/2024/O520241104.sdt", 1},   {"O6/2024/O62024110305.sdt", 1},
        {"O6/2024/O62024110308.sdt", 1}, {"O6/2024/O62024110405.sdt", 1}, {"O6/2024/O62024120105.sdt", 1},
    };
    // O1 to O4 file by year-month, O5 by day, O6 by day and racecourse; e.g. November holds three
    // races in O1202411.sdt and 3 November two in O520241103.sdt.
    for (const auto& c : cases) {
        const QString type = QString::fromLatin1(c.file).left(2);
        // The type digit picks the table row: O5 gives 5 − 1 = 4.
        const int lineLen = kOdds[type.mid(1).toInt() - 1].layout().lineLen();
        // Sizes are whole lines, so every write here added one full line, line end included.
        EXPECT_EQ(QFileInfo(dataPath(c.file)).size(), qint64(c.lines) * lineLen) << c.file;
    }
    EXPECT_EQ(QDir(dataPath("O6/2024")).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(Mk_O5_Path("2024", "1103"), dataPath("O5/2024/O520241103.sdt"));
    EXPECT_EQ(Mk_O6_Path("2024", "1103", "05"), dataPath("O6/2024/O62024110305.sdt"));
    // Every race written is found again in its own file, with its own race number.
    for (const Race& r : races)
        for (const OddsApi& t : kOdds)
            EXPECT_EQ(t.field(find(t, r), "RaceNum", ""), QByteArray(r.raceNum)) << t.type << " " << r.monthDay << r.jyo;
}

TEST_F(OddsStore, TrifectaLineIsOverwrittenInPlace)
{
    const Race r;
    // The full trifecta race sits between two others in the same file, so a replace must keep its
    // neighbours byte for byte.
    store(O6, {"1103", "05", "10"}, oddsRecord(O6, {"1103", "05", "10"}, "3").bytes());
    store(O6, r, fullTrifecta(r, "1"));
    store(O6, {"1103", "05", "12"}, oddsRecord(O6, {"1103", "05", "12"}, "3").bytes());
    const QString path = Mk_O6_Path("2024", "1103", "05");
    const QByteArray before = fileBytes(path);
    // Three lines of 83283 bytes each.
    ASSERT_EQ(before.size(), 3 * 83283);

    // The value is shorter than the 17-byte entry, so the builder fills the rest with blanks, as
    // the read below shows.
    EXPECT_EQ(store(O6, r, oddsRecord(O6, r, "4").set("OddsSantan", "0102030000999", 0).bytes()), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(83283), before.left(83283));
    EXPECT_EQ(after.mid(2 * 83283), before.mid(2 * 83283));
    const QByteArray line = find(O6, r);
    // The found line lacks the two line-end bytes: 83283 − 2 = 83281.
    ASSERT_EQ(line.size(), 83281);
    EXPECT_EQ(Get_O6_FieldA(line, "OddsSantan", "010203"), QByteArray("0102030000999    "));
    // The whole line is rewritten, not merged, so entries of the older full record read as absent.
    EXPECT_EQ(Get_O6_FieldA(line, "OddsSantan", "010204"), QByteArray()); // the old entries are gone
}

TEST_F(OddsStore, LookupComparesDateRacecourseAndRaceOnly)
{
    const Race r;
    // Same date, racecourse and race, but meeting 06.
    const Race otherMeeting{"1103", "05", "11", "06"};
    store(O1, r, oddsRecord(O1, r, "3").set("OddsTansyo", "01001001", 0).bytes());
    // The writer's key holds the meeting numbers: another meeting is another race for it.
    EXPECT_EQ(store(O1, otherMeeting, oddsRecord(O1, otherMeeting, "3").set("OddsTansyo", "01002001", 0).bytes()),
              WriteResult::Appended);
    // Both stored lines match the finder's keys, and it returns the one written first.
    EXPECT_EQ(Get_O1_FieldA(find(O1, r), "OddsTansyo", "01"), QByteArray("01001001"));
    // Keys must match as zero-filled text: racecourse 5 is not 05.
    EXPECT_TRUE(Fnd_O1_Rec("2024", "1103", "5", "11").isEmpty());
    EXPECT_TRUE(Fnd_O1_Rec("2024", "1103", "05", "13").isEmpty());
    EXPECT_TRUE(Fnd_O1_Rec("2024", "0103", "05", "11").isEmpty()); // no such file
    // Only O1 was written, so there is no O6 file for racecourse 06.
    EXPECT_TRUE(Fnd_O6_Rec("2024", "1103", "06", "11").isEmpty());
}

TEST_F(OddsStore, OddsFinalWhenQuinellaAndExactaAreBoth)
{
    // In these cases FIN comes when both the O2 and O4 lines exist and each DataKubun is a digit
    // from 3 to 9; 1 or 2 on either side, a letter, a blank or a missing line gives empty text.
    struct Case {
        const char* race;
        const char* umaren; // nullptr: no line
        const char* umatan;
        const char* expected;
    } cases[] = {
        {"01", "3", "5", "FIN"}, {"02", "9", "9", "FIN"}, {"03", "4", "3", "FIN"},
        {"04", "3", "2", ""},    {"05", "2", "3", ""},    {"06", "3", nullptr, ""},
        {"07", nullptr, "3", ""}, {"08", nullptr, nullptr, ""}, {"09", "A", "4", ""},
        {"10", " ", "3", ""},    {"11", "1", "1", ""},
    };
    // All races are stored before any check, so each check runs with the other races' lines in the
    // same files.
    for (const auto& c : cases) {
        const Race r{"1103", "05", c.race};
        if (c.umaren)
            store(O2, r, oddsRecord(O2, r, c.umaren).bytes());
        if (c.umatan)
            store(O4, r, oddsRecord(O4, r, c.umatan).bytes());
    }
    for (const auto& c : cases)
        EXPECT_EQ(Chk_Odds_Fin("2024", "1103", "05", c.race), QString::fromLatin1(c.expected)) << c.race;
}

TEST_F(OddsStore, ImplausiblePathPartsAreRefused)
{
    const Race r;
    const QByteArray rec = oddsRecord(O6, r, "3").bytes();
    // The writer takes no record, so each type's record is set before its write.
    ASSERT_TRUE(O6.set(rec));
    // A racecourse or month-day with a slash or dot-dot is refused, and so is a year of dot-dot.
    EXPECT_EQ(OdSantanADD("2024", "1103", "../x", "11"), WriteResult::Refused);
    EXPECT_EQ(OdSantanADD("2024", "11/03", "05", "11"), WriteResult::Refused);
    ASSERT_TRUE(O1.set(oddsRecord(O1, r, "3").bytes()));
    EXPECT_EQ(OdTanHukADD("..", "1103", "05", "11"), WriteResult::Refused);
    // Refused writes leave no file or directory under either type.
    EXPECT_TRUE(QDir(dataPath("O6")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QDir(dataPath("O1")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
