/*
 * Tests the runner store. The checks cover the fixed positions of the stored line and how files
 * are named by racecourse. They also cover how an incoming runner record becomes a stored line:
 * race attributes are copied from the stored race, mining bytes are dropped, abnormal finishers
 * get placings 96 to 99, and user marks are kept. Further tests decide, by MakeDate, delivery
 * stamps and pedigree number, whether a delivery is created, replaced, appended, kept or refused,
 * and check the lookups and counts over stored files. Records come from the builders in
 * runner_records.h, so a race must be stored before its runners for their race fields to fill. The
 * RunnerStore fixture adds path, lookup and in-place mark helpers on top of StoreTest.
 */
#include "runner_records.h"
#include "support/field_positions.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace testrec;

TEST(RunnerLayout, PositionsOfTheStoredLine)
{
    const Layout& l = SE_Layout();
    // Each entry is a field name, its one-based position and its width in the stored line. The
    // last entry checks the raw incoming record, where KyakusituKubun sits at 551 instead of 535.
    expectFieldsAt({
        {l, "MakeDate", 2, 8},           {l, "KettoNum", 29, 10},           {l, "Bamei", 39, 36},
        {l, "reserved1", 227, 60},       {l, "NyusenJyuni", 331, 2},        {l, "KakuteiJyuni", 333, 2},
        {l, "Time", 337, 4},             {l, "Jyuni1c", 350, 2},            {l, "Jyuni4c", 356, 2},
        {l, "Honsyokin", 364, 8},        {l, "HaronTimeL3", 389, 3},        {l, "ChakuUma_KettoNum1", 392, 10},
        {l, "ChakuUma_Bamei1", 402, 36}, {l, "ChakuUma_KettoNum3", 484, 10}, {l, "ChakuUma_Bamei3", 494, 36},
        {l, "TimeDiff", 530, 4},         {l, "RecordUpKubun", 534, 1},      {l, "KyakusituKubun", 535, 1},
        {l, "SyubetuCD", 542, 2},        {l, "JyokenCD5", 544, 3},          {l, "GradeCD", 547, 1},
        {l, "KigoCD", 548, 3},           {l, "Ryakusyo6", 551, 12},
        {SE_RecLayout(), "KyakusituKubun", 551, 1},
    });
    EXPECT_EQ(SE_Layout().fields().size(), 75u);
    EXPECT_EQ(SE_Layout().lineLen(), 566);
    EXPECT_EQ(SE_RecLayout().recLen(), 555);
    EXPECT_FALSE(SE_Layout().field(QStringLiteral("Jyuni5c")).valid());
}

// The spans that the change notices and the user-mark window rewrite in place.
TEST(RunnerLayout, PositionsRewrittenByOtherWriters)
{
    struct Case {
        int from, to;
        std::vector<const char*> fields;
    } cases[] = {
        {287, 292, {"Futan", "FutanBefore"}},
        {295, 322,
         {"KisyuCode", "KisyuCodeBefore", "KisyuRyakusyo", "KisyuRyakusyoBefore", "MinaraiCD", "MinaraiCDBefore"}},
        {323, 329, {"BaTaijyu", "ZogenFugo", "ZogenSa"}},
        {330, 330, {"IJyoCD"}},
        {358, 363, {"Odds", "Ninki"}},
        {536, 541, {"TrackCD", "Kyori"}},
        {563, 564, {"UserYoso"}},
    };
    // Walks each span's fields in order. Each field must start where the previous one ended, and
    // the span must end exactly at to. For the one-field span 330 to 330, IJyoCD must start at 330
    // and be one byte wide, so next reaches 331.
    for (const auto& c : cases) {
        int next = c.from;
        for (const char* name : c.fields) {
            const Field f = SE_Layout().field(QLatin1String(name));
            EXPECT_EQ(f.pos, next) << name;
            next = f.pos + f.width;
        }
        EXPECT_EQ(next, c.to + 1) << c.fields.front();
    }
    // Blinker and reserved2 fill the gap between the 287-292 and 295-322 spans, outside every span
    // listed above.
    EXPECT_EQ(SE_Layout().field(QStringLiteral("Blinker")).pos, 293);
    EXPECT_EQ(SE_Layout().field(QStringLiteral("reserved2")).pos, 294);
}

class RunnerStore : public StoreTest {
protected:
    QString sePath(const char* jyo = "05") const { return Mk_SE_Path("2024", "1103", QLatin1String(jyo)); }
    QByteArray runner(const char* jyo = "05", const char* ketto = kHorse) const
    {
        // Looks up race 11 of 3 November 2024, the race that seRecord builds by default, by
        // racecourse and pedigree number.
        return Fnd_SE_Rec("2024", "1103", QLatin1String(jyo), "11", QLatin1String(ketto));
    }
    // What the user-mark window does: rewrites UserYoso of the stored line in place.
    void markUser(const QString& path, int lineIndex, const char* mark)
    {
        QByteArray b = fileBytes(path);
        b.replace(lineIndex * 566 + 562, 2, mark);
        writeBytes(path, b);
    }
};

TEST_F(RunnerStore, FileGroupsByRacecourseCode)
{
    struct Case {
        const char* jyo;
        const char* file;
    } cases[] = {{"05", "SE2024110305.sdt"}, {"10", "SE2024110310.sdt"}, {"30", "SE202411030A.sdt"},
                 {"00", "SE202411030B.sdt"}, {"A4", "SE202411030B.sdt"}, {"5", "SE2024110305.sdt"}};
    // Two-digit codes below 30 name the file directly, 30 maps to 0A, 00 and A4 both map to 0B,
    // and a one-digit 5 is padded to 05.
    for (const auto& c : cases)
        EXPECT_EQ(Mk_SE_Path("2024", "1103", QLatin1String(c.jyo)), dataPath(QStringLiteral("SE/2024/11/") + c.file))
            << c.jyo;
    // A two-character month-day yields a name without the day digits, and a one-character one
    // yields no path at all.
    EXPECT_EQ(Mk_SE_Path("2024", "11", "05"), dataPath("SE/2024/11/SE20241105.sdt"));
    EXPECT_EQ(Mk_SE_Path("2024", "1", "05"), QString());
    EXPECT_EQ(Mk_SE_Path("2024", "1103", "05"), sePath());

    EXPECT_EQ(storeSE(seRecord("05")), WriteResult::Created);
    EXPECT_EQ(QFileInfo(sePath()).size(), 566);
    RecordBuilder bad = seRecord("05");
    // A year of ../x would make the path climb out of the year folder, so the store refuses the
    // record.
    bad.set("Year", "../x");
    EXPECT_EQ(storeSE(bad), WriteResult::Refused);
}

TEST_F(RunnerStore, StoredLineDropsTheMiningFieldsAndAddsTheRace)
{
    // The race is stored first because the runner line copies its attributes from the stored race
    // line.
    storeRA(raRecord("05", "11"));
    RecordBuilder b = seRecord("05");
    b.set("JyoCD", "05").set("Bamei", QStringLiteral("　テストホース")).set("Odds", "  25");
    storeSE(b);
    const QByteArray file = fileBytes(sePath());
    ASSERT_EQ(file.size(), 566);
    // The stored line is the first 564 of the file's 566 bytes, and the lookup returns exactly
    // those bytes.
    const QByteArray line = file.left(564);
    EXPECT_EQ(Fnd_SE_Rec("2024", "1103", "05", "11", kHorse), line);
    // Odds given as two spaces followed by 25 come back left-justified.
    EXPECT_EQ(Get_SE_FieldA(line, "Odds"), QByteArray("25  "));
    EXPECT_EQ(Cnv_SJIS_Uni(Get_SE_FieldA(line, "Bamei")).trimmed(), QStringLiteral("テストホース"));
    EXPECT_EQ(Get_SE_FieldA(line, "KyakusituKubun"), QByteArray("2"));
    // Offset 535 is position 536, where TrackCD starts. The 27 bytes are TrackCD 2, Kyori 4,
    // SyubetuCD 2, JyokenCD5 3, GradeCD 1, KigoCD 3 and Ryakusyo6 12, all taken from raRecord.
    EXPECT_EQ(line.mid(535, 27),
              QByteArray("11" "1600" "13" "005" "A" "N02") + Cnv_Uni_SJIS(QStringLiteral("天皇賞")).leftJustified(12, ' '));
    EXPECT_EQ(Get_SE_FieldA(line, "UserYoso"), QByteArray("  "));
    // The bytes that seRecord wrote after TimeDiff are not carried into the stored line.
    EXPECT_FALSE(line.contains("1234567890123456"));
    // Read from the converted line, the 12-byte short name gives three characters followed by six
    // padding spaces.
    EXPECT_EQ(Get_SE_Field(Cnv_SJIS_Uni(line), "Ryakusyo6"), QStringLiteral("天皇賞      "));
}

TEST_F(RunnerStore, RaceFieldsBlankWithoutTheRaceFilledOnTheNextRecord)
{
    storeSE(seRecord("05"));
    // With no race stored, TrackCD and Ryakusyo6 are 2 + 12 = 14 spaces.
    EXPECT_EQ(Get_SE_FieldA(runner(), "TrackCD") + Get_SE_FieldA(runner(), "Ryakusyo6"), QByteArray(14, ' '));
    storeRA(raRecord("05", "11", "24"));
    // The same runner delivered again replaces its line, now filling the race fields from the race
    // whose TrackCD is 24.
    storeSE(seRecord("05"));
    EXPECT_EQ(Get_SE_FieldA(runner(), "TrackCD"), QByteArray("24"));
    EXPECT_EQ(Get_SE_FieldA(runner(), "Kyori"), QByteArray("1600"));

    // A replaced race line is seen by the next runner record.
    storeRA(raRecord("05", "11", "17"));
    storeSE(seRecord("05"));
    EXPECT_EQ(Get_SE_FieldA(runner(), "TrackCD"), QByteArray("17"));

    // A race line rewritten in place by another writer, which drops the kept month file.
    const QString raPath = Mk_RA_Path("2024", "1103", "05");
    QByteArray ra = fileBytes(raPath);
    // Stored files are addressed with one-based layout positions, hence pos - 1.
    ra.replace(RA_Layout().field(QStringLiteral("TrackCD")).pos - 1, 2, "23");
    writeBytes(raPath, ra);
    // Does to the kept month file what that other writer does, so the next runner reads the
    // rewritten TrackCD 23.
    dropRaceFileCache();
    storeSE(seRecord("05"));
    EXPECT_EQ(Get_SE_FieldA(runner(), "TrackCD"), QByteArray("23"));
}

TEST_F(RunnerStore, AbnormalRunnersArePlaced96To99)
{
    struct Case {
        const char* ijyo;
        const char* placing;
    } cases[] = {{"1", "96"}, {"2", "97"}, {"3", "98"}, {"4", "99"}, {"5", "02"}, {" ", "02"}, {"0", "02"}};
    // IJyoCD 1 to 4 overwrite both placings with 96 to 99. Any other code, a blank included,
    // leaves seRecord's 02.
    for (const auto& c : cases) {
        RecordBuilder b = seRecord("05");
        b.set("IJyoCD", c.ijyo);
        storeSE(b);
        EXPECT_EQ(Get_SE_FieldA(runner(), "NyusenJyuni"), QByteArray(c.placing)) << c.ijyo;
        EXPECT_EQ(Get_SE_FieldA(runner(), "KakuteiJyuni"), QByteArray(c.placing)) << c.ijyo;
    }
}

TEST_F(RunnerStore, UserMarkSurvivesEveryLaterRecordNewLinesHaveNone)
{
    storeSE(seRecord("05"));
    markUser(sePath(), 0, "_1");
    // The newer MakeDate replaces the line, but the stored UserYoso is carried over while MakeDate
    // takes the new value.
    EXPECT_EQ(storeSE(seRecord("05", "11", kHorse, "20241104")), WriteResult::Replaced);
    EXPECT_EQ(Get_SE_FieldA(runner(), "UserYoso"), QByteArray("_1"));
    EXPECT_EQ(Get_SE_FieldA(runner(), "MakeDate"), QByteArray("20241104"));

    // A new pedigree number adds a second line, and that line's mark starts blank.
    EXPECT_EQ(storeSE(seRecord("05", "11", "2021105601")), WriteResult::Appended);
    EXPECT_EQ(Get_SE_FieldA(runner("05", "2021105601"), "UserYoso"), QByteArray("  "));
    EXPECT_EQ(QFileInfo(sePath()).size(), 2 * 566);
}

TEST_F(RunnerStore, OlderRecordKeepsTheLineButStillWritesSireLineAndIndex)
{
    storeUM(umRecord(kHorse));
    storeSE(seRecord("05", "11", kHorse, "20241105"));
    const QByteArray before = fileBytes(sePath());
    // The SD file is removed after the first store, so its presence later shows that the older
    // record wrote it.
    QFile::remove(Mk_SD_Path("2024", "1103", "05"));

    RecordBuilder older = seRecord("05", "11", kHorse, "20241104");
    older.set("Bamei", QStringLiteral("古い名前")).set("Honsyokin", "999");
    // The older MakeDate leaves the runner file byte for byte. Its 201-byte sire result line and
    // the horse's udx file still take the older values: Honsyokin 999 left-justified in 8 bytes,
    // and the name in the 36 bytes from offset 11.
    EXPECT_EQ(storeSE(older), WriteResult::Kept);
    EXPECT_EQ(fileBytes(sePath()), before);
    const QByteArray sd = fileBytes(Mk_SD_Path("2024", "1103", "05"));
    ASSERT_EQ(sd.size(), 201);
    EXPECT_EQ(Get_SD_FieldA(sd, "Honsyokin"), QByteArray("999     "));
    const QByteArray udx = fileBytes(Mk_UM_Path(kHorse, "udx"));
    EXPECT_EQ(udx.mid(11, 36), Cnv_Uni_SJIS(QStringLiteral("古い名前")).leftJustified(36, ' '));
    // The race index entry is year, month-day and racecourse: 2024, 1103 and 05.
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("2024110305"));

    // Same MakeDate: replaced.
    EXPECT_EQ(storeSE(seRecord("05", "11", kHorse, "20241105")), WriteResult::Replaced);
}

// MakeDate decides which delivery of a race or runner is kept: one that is no date would hide
// every later delivery (the results), so it is refused; a stored one yields to the next.
TEST_F(RunnerStore, AMakeDateThatIsNoDateIsRefusedAndAStoredOneYields)
{
    const Field raDate = RA_Layout().field(QStringLiteral("MakeDate"));
    const Field seDate = SE_RecLayout().field(QStringLiteral("MakeDate"));
    // Layout positions count from the byte after the record type.
    auto dated = [](QByteArray rec, const Field& f, const QByteArray& date) { return rec.replace(f.pos + 1, 8, date); };
    // The junk dates are a letter O among digits, a run of nines, month 13, all blanks and all NUL
    // bytes.
    const QByteArray junk[] = {"2O241101", "99999999", "20241301", "        ", QByteArray(8, '\0')};
    for (const QByteArray& date : junk) {
        SCOPED_TRACE(date.toStdString());
        const QByteArray ra = dated(raRecord("05", "11"), raDate, date);
        ASSERT_TRUE(Set_RA_Rec(ra, ra.size(), gRARec));
        // Parsing succeeds, yet both the race add and the runner add refuse the record.
        EXPECT_EQ(RGaiyoADD("05"), WriteResult::Refused);
        const QByteArray se = dated(seRecord("05").bytes(), seDate, date);
        ASSERT_TRUE(Set_SE_Rec(se, se.size(), gSERec));
        EXPECT_EQ(RShosaADD("05"), WriteResult::Refused);
    }
    // Nothing reached disk: there is no race file, no runner file and no race index for the horse.
    EXPECT_FALSE(QFileInfo::exists(Mk_RA_Path("2024", "1103", "05")));
    EXPECT_FALSE(QFileInfo::exists(sePath()));
    EXPECT_TRUE(Get_URDidx(kHorse).isEmpty());

    // Lines stored with such a date (by an earlier version) take the next delivery.
    storeRA(raRecord("05", "11"));
    storeSE(seRecord("05"));
    for (const QString& path : {Mk_RA_Path("2024", "1103", "05"), sePath()}) {
        QByteArray b = fileBytes(path);
        // Puts 99999999 into both stored files at the RA layout's MakeDate offset.
        writeBytes(path, b.replace(raDate.pos - 1, 8, "99999999"));
    }
    const QByteArray ra = raRecord("05", "11");
    ASSERT_TRUE(Set_RA_Rec(ra, ra.size(), gRARec));
    // A real date now replaces the stored value instead of being kept as the older delivery.
    EXPECT_EQ(RGaiyoADD("05"), WriteResult::Replaced);
    EXPECT_EQ(Get_RA_FieldA(Fnd_RA_Rec("2024", "1103", "05", "11"), "MakeDate"), QByteArray("20241101"));
    EXPECT_EQ(storeSE(seRecord("05")), WriteResult::Replaced);
    EXPECT_EQ(Get_SE_FieldA(runner(), "MakeDate"), QByteArray("20241103"));
}

// A MakeDate more than a day after the delivery it comes in cannot be right and would hide every
// later delivery too: the record is refused, and a stored one yields, judged by the delivery's
// time stamps alone.
TEST_F(RunnerStore, AMakeDateAfterItsDeliveryIsRefusedAndAStoredOneYields)
{
    const Field raDate = RA_Layout().field(QStringLiteral("MakeDate"));
    auto storeRace = [&](const QByteArray& made, const Delivery& d) {
        QByteArray ra = raRecord("05", "11");
        ra.replace(raDate.pos + 1, 8, made); // layout positions count from the byte after the type
        EXPECT_TRUE(Set_RA_Rec(ra, ra.size(), gRARec));
        return RGaiyoADD("05", d);
    };
    auto storeRunner = [&](const char* made, const Delivery& d) {
        const QByteArray se = seRecord("05", "11", kHorse, made).bytes();
        EXPECT_TRUE(Set_SE_Rec(se, se.size(), gSERec));
        return RShosaADD("05", d);
    };
    // Each delivery holds the stamp of the record's own file, then the newest stamp known to the
    // read; the traces label these fileStamp and newestStamp.
    const struct {
        const char* made;
        Delivery delivery;
        bool stored;
    } firsts[] = {
        {"20991231", {"20241103120000", "20241110120000"}, false},
        {"29240301", {"20241103120000", "20241110120000"}, false},
        {"20241105", {"20241103235959", ""}, false},       // more than a day after its file
        {"20241104", {"20241103000000", ""}, true},        // within a day
        {"20991231", {"", ""}, true},                      // no delivery known: nothing to judge by
        {"20991231", {"20241399120000", "x"}, true},       // stamps that are no date
        {"20250101", {"20241231230000", ""}, true},        // across the year's end
    };
    // 20241105 against a file stamp of 20241103 23:59:59 is refused as over a day later. 20241104
    // against 20241103 00:00:00 is stored. 20250101 against 20241231 23:00 is stored, so the day
    // count runs across the year's end. Empty stamps, or stamps that are no date, judge nothing,
    // so even 20991231 is stored.
    for (const auto& c : firsts) {
        SCOPED_TRACE(std::string(c.made) + " in " + c.delivery.fileStamp.toStdString());
        // Clearing both folders makes each case a first delivery.
        QDir(dataPath("RA")).removeRecursively();
        QDir(dataPath("SE")).removeRecursively();
        // Race and runner adds follow the same rule, and the runner file exists exactly when the
        // runner was written.
        EXPECT_EQ(written(storeRace(c.made, c.delivery)), c.stored);
        EXPECT_EQ(written(storeRunner(c.made, c.delivery)), c.stored);
        EXPECT_EQ(QFileInfo::exists(sePath()), c.stored);
    }

    // A stored line made after every delivery the read knows of (left by an earlier version)
    // yields to the next delivery; one made after the record's own file but not after the
    // read's newest file is a newer delivery read before, and stays.
    const struct {
        const char* stored;
        Delivery delivery;
        WriteResult result;
    } later[] = {
        {"20991231", {"20241103090000", ""}, WriteResult::Replaced},
        {"29240301", {"20241103090000", "20241201090000"}, WriteResult::Replaced},
        {"20241110", {"20241103090000", "20241110090000"}, WriteResult::Kept},
        {"20241110", {"20241103090000", ""}, WriteResult::Replaced},
        {"20241110", {"", ""}, WriteResult::Kept},
    };
    // Each case first stores the line with no delivery stamps, so that no date is refused, then
    // sends 20241103 with the case's stamps. A stored 20241110 stays when the newest stamp is
    // 20241110, but yields when only the file stamp 20241103 is known.
    for (const auto& c : later) {
        SCOPED_TRACE(std::string(c.stored) + " against " + c.delivery.fileStamp.toStdString() + " "
                     + c.delivery.newestStamp.toStdString());
        EXPECT_TRUE(written(storeRace(c.stored, {})));
        EXPECT_TRUE(written(storeRunner(c.stored, {})));
        EXPECT_EQ(storeRace("20241103", c.delivery), c.result);
        EXPECT_EQ(storeRunner("20241103", c.delivery), c.result);
        // The expected MakeDate is the stored one when the line is kept, and the delivered
        // 20241103 otherwise.
        const QByteArray made = c.result == WriteResult::Kept ? QByteArray(c.stored) : QByteArray("20241103");
        EXPECT_EQ(Get_RA_FieldA(Fnd_RA_Rec("2024", "1103", "05", "11"), "MakeDate"), made);
        EXPECT_EQ(Get_SE_FieldA(runner(), "MakeDate"), made);
    }
}

TEST_F(RunnerStore, LocalRacesKeepCornersAndLastFurlongsJraRacesTakeTheRecords)
{
    // 30 is a local racecourse and 05 is not. Each gets a first record, then a second with a blank
    // first corner, blank last furlongs, new corners 09 and 01, and a new Time.
    for (const char* jyo : {"30", "05"}) {
        storeSE(seRecord(jyo));
        RecordBuilder b = seRecord(jyo);
        b.set("Jyuni1c", "").set("Jyuni2c", "09").set("Jyuni4c", "01").set("HaronTimeL3", "").set("Time", "1345");
        storeSE(b);
        const QByteArray line = runner(jyo);
        const bool local = QByteArray(jyo) == "30";
        EXPECT_EQ(Get_SE_FieldA(line, "Time"), QByteArray("1345")) << jyo;
        // The local line keeps the first record's corners and last furlongs (05, 04, 02 and 345)
        // but takes the new Time. The 05 line takes all of the second record's values, blanks
        // included.
        EXPECT_EQ(Get_SE_FieldA(line, "Jyuni1c") + Get_SE_FieldA(line, "Jyuni2c") + Get_SE_FieldA(line, "Jyuni4c"),
                  QByteArray(local ? "050402" : "  0901")) << jyo;
        EXPECT_EQ(Get_SE_FieldA(line, "HaronTimeL3"), QByteArray(local ? "345" : "   ")) << jyo;
    }
}

TEST_F(RunnerStore, OverseasRunnersAreToldApartByName)
{
    for (const char* jyo : {"A4", "05"}) {
        storeSE(seRecord(jyo));
        RecordBuilder b = seRecord(jyo);
        b.set("Bamei", QStringLiteral("別の馬")).set("Umaban", "07");
        // At the overseas code A4, another name with the same pedigree number adds a line; at 05
        // it replaces the stored line.
        EXPECT_EQ(storeSE(b), QByteArray(jyo) == "A4" ? WriteResult::Appended : WriteResult::Replaced) << jyo;
    }
    EXPECT_EQ(QFileInfo(sePath("A4")).size(), 2 * 566);
    EXPECT_EQ(QFileInfo(sePath("05")).size(), 566);
    EXPECT_EQ(Get_SE_FieldA(runner("05"), "Umaban"), QByteArray("07"));
}

TEST_F(RunnerStore, LookupsNeedStoredWidths)
{
    storeSE(seRecord("05"));
    // Race and horse numbers must come in their stored two-digit width: 3 and 1 find nothing where
    // 03 and 11 do.
    EXPECT_FALSE(Fnd_SE_RecByUmaban("2024", "1103", "05", "11", "03").isEmpty());
    EXPECT_TRUE(Fnd_SE_RecByUmaban("2024", "1103", "05", "11", "3").isEmpty());
    EXPECT_TRUE(Fnd_SE_RecByUmaban("2024", "1103", "05", "1", "03").isEmpty());
    EXPECT_FALSE(Fnd_SE_RecByJyoKetto("2024", "1103", "05", kHorse).isEmpty());
    EXPECT_TRUE(Fnd_SE_RecByJyoKetto("2024", "1103", "06", kHorse).isEmpty()); // no such file
    EXPECT_TRUE(Fnd_SE_Rec("2024", "1103", "05", "12", kHorse).isEmpty());
}

TEST_F(RunnerStore, DayLookupFindsAnyLocalRacecourseAndLatestFollowsTheIndex)
{
    RecordBuilder local = seRecord("44");
    local.set("MonthDay", "1020");
    storeSE(local);
    // Local code 44 is stored in the same 0A file as 30. The day lookup finds it when asked with
    // 30, while the racecourse lookup also requires the code to match.
    EXPECT_FALSE(Fnd_SE_RecByDayKetto("2024", "1020", "30", kHorse).isEmpty()); // same "0A" file
    EXPECT_TRUE(Fnd_SE_RecByJyoKetto("2024", "1020", "30", kHorse).isEmpty());

    EXPECT_EQ(Fnd_SE_RecLatest(kHorse), Fnd_SE_RecByDayKetto("2024", "1020", "44", kHorse));
    storeSE(seRecord("05"));
    EXPECT_EQ(Fnd_SE_RecLatest(kHorse), runner());
    RecordBuilder older = seRecord("06");
    older.set("MonthDay", "0901");
    storeSE(older);
    EXPECT_EQ(Fnd_SE_RecLatest(kHorse), runner());
    // The index keeps entries newest first, whatever the order of storing: 2024110305, 2024102044
    // and 2024090106. So Latest returns the 3 November line.
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("202411030520241020442024090106"));
    EXPECT_TRUE(Fnd_SE_RecLatest("2021105601").isEmpty());
}

TEST_F(RunnerStore, NoIndexEntryWithoutAPedigreeNumber)
{
    for (const char* ketto : {"0000000000", "          "})
        storeSE(seRecord("05", "11", ketto));
    EXPECT_TRUE(QDir(dataPath("UM")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(RunnerStore, JunkPedigreeNumbersAreRefusedWithNothingWritten)
{
    // The junk numbers are a path, blanks, letters, padding on either side, an inner space, a
    // sign, a NUL and non-ASCII bytes.
    const QByteArray junk[] = {
        "../../../.", "          ", "2021AB5678", "12345     ", "     12345", "2021 05678", "-202110567",
        QByteArray("202110567\0", 10), QByteArray("2021\x82\xa0" "5678", 10),
    };
    for (const QByteArray& k : junk) {
        SCOPED_TRACE(k.toHex(' ').constData());
        RecordBuilder b = seRecord("05");
        b.set("KettoNum", k);
        EXPECT_EQ(storeSE(b), WriteResult::Refused);
    }
    // Neither the runner file, nor the sire result line, nor any race index.
    for (const char* folder : {"SE", "SD", "UM"})
        EXPECT_TRUE(QDir(dataPath(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << folder;

    // The builder's default pedigree number is then stored and indexed as usual.
    EXPECT_TRUE(written(storeSE(seRecord("05"))));
    EXPECT_FALSE(runner().isEmpty());
    EXPECT_EQ(Get_URDidx(kHorse), QStringLiteral("2024110305"));
}

TEST_F(RunnerStore, CountsOfOneRace)
{
    struct Runner {
        const char* race;
        const char* umaban;
        const char* dataKubun;
    } runners[] = {{"11", "01", "7"}, {"11", "02", "0"}, {"11", "00", "1"}, {"11", "03", "1"}, {"12", "01", "7"}};
    int n = 0;
    for (const auto& r : runners) {
        // ++n gives each runner its own pedigree number, 2021105601 to 2021105605, so every record
        // adds its own line.
        RecordBuilder b = seRecord("05", r.race, QByteArray::number(2021105600 + ++n).constData());
        b.set("Umaban", r.umaban).set("DataKubun", r.dataKubun);
        storeSE(b);
    }
    // Race 11's four lines give 4, 3 and 2 by the three counts. Race 12 counts only its own line,
    // and an unknown course or a one-digit race counts 0.
    EXPECT_EQ(Count_SE_All("2024", "1103", "05", "11"), 4);
    EXPECT_EQ(Count_SE_Uma("2024", "1103", "05", "11"), 3);
    EXPECT_EQ(Count_SE_Live("2024", "1103", "05", "11"), 2);
    EXPECT_EQ(Count_SE_All("2024", "1103", "05", "12"), 1);
    EXPECT_EQ(Count_SE_All("2024", "1103", "06", "11"), 0);
    EXPECT_EQ(Count_SE_All("2024", "1103", "05", "1"), 0);
}

} // namespace
