/*
 * Tests for the store's field tables, its line builder, its record copy routines and its per-month
 * files of RA, TK and HR records. Helpers build raw records with RecordBuilder and copy them into
 * a global record with Set_*_Rec; the writer (RGaiyoADD, TokUmaADD, HarModADD) then reads that
 * global, so the copy has to come first. The tests check each writer's WriteResult, file sizes in
 * whole lines, path names, lookups by key, the cutting of a torn tail, waiting on file locks, and
 * failures surfacing as StoreError.
 */
#include "platform/filelock.h"
#include "platform/sysreason.h"
#include "store/glb_dclr.h"
#include "support/lock_holder.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Yields a raw record of 1272 bytes, the only length Set_RA_Rec accepts; the defaults put every
// race on 2024-11-03 with MakeDate 2024-11-01.
QByteArray raRecord(const char* jyo, const char* raceNum, const char* makeDate = "20241101",
                    const QString& name = QStringLiteral("テスト特別"), const char* month = "1103")
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", month)
        .set("JyoCD", jyo).set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum)
        .set("Hondai", name).set("Kyori", "1600").set("TrackCD", "11");
    return b.bytes();
}

WriteResult storeRA(const QByteArray& rec)
{
    EXPECT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
    // The writer reads gRARec, not rec, so a failed copy would store the previous record. Its code
    // argument is the two bytes at offset 19 of the raw record.
    return RGaiyoADD(QString::fromLatin1(rec.mid(19, 2)));
}

TEST(StoreLayout, PositionsOfTheFieldTables)
{
    struct Case {
        const Layout& l;
        const char* name;
        int pos, width;
    } cases[] = {
        {RA_Layout(), "MakeDate", 2, 8},        {RA_Layout(), "JyokenCD5", 633, 3},
        {RA_Layout(), "JyokenName", 636, 60},   {RA_Layout(), "Kyori", 696, 4},
        {RA_Layout(), "Honsyokin1", 712, 8},    {RA_Layout(), "Honsyokin6", 752, 8},
        {RA_Layout(), "FukasyokinBefore3", 864, 8}, {RA_Layout(), "HassoTime", 872, 4},
        {RA_Layout(), "TenkoCD", 886, 1},       {RA_Layout(), "LapTimeALL", 889, 75},
        {RA_Layout(), "HaronTimeL4", 977, 3},   {RA_Layout(), "Corner1", 980, 1},
        {RA_Layout(), "Syukaisu2", 1053, 1},    {RA_Layout(), "Jyuni4", 1198, 70},
        {RA_Layout(), "RecordUpKubun", 1268, 1},
        {TK_Layout(), "SyubetuCD", 614, 2},     {TK_Layout(), "HandiDate", 643, 8},
        {TK_Layout(), "TorokuTosu", 651, 3},    {TK_Layout(), "TokuUmaInfo_all", 654, 21000},
        {HR_Layout(), "FuseirituFlag", 30, 9},  {HR_Layout(), "HenkanUma", 57, 28},
        {HR_Layout(), "PayTansyoUmaban1", 101, 2}, {HR_Layout(), "PayFukusyoNinki5", 203, 2},
        {HR_Layout(), "PayUmarenKumi1", 244, 4}, {HR_Layout(), "PayWideNinki7", 401, 3},
        {HR_Layout(), "PayReserved1_1", 404, 4}, {HR_Layout(), "PayReserved3_3", 449, 3},
        {HR_Layout(), "PayUmatanKumi1", 452, 4}, {HR_Layout(), "PaySanrenpukuKumi1", 548, 6},
        {HR_Layout(), "PaySanrentanKumi1", 602, 6}, {HR_Layout(), "PaySanrentanNinki6", 712, 4},
    };
    for (const auto& c : cases) {
        const Field f = c.l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.name;
        EXPECT_EQ(f.width, c.width) << c.name;
    }
    // A name is valid only as spelled in the table and with a repeat number the table has: the
    // lower-case "kyori", the empty name, a missing suffix and the numbers past the last repeat
    // all give an invalid field.
    for (const char* unknown : {"PayTansyoUmaban4", "PayFukusyoPay6", "PayReserved1", "kyori", ""})
        EXPECT_FALSE(HR_Layout().field(QString::fromLatin1(unknown)).valid()) << unknown;
    // Entry i starts at 654 + 70 * i, so entry 299 starts at 654 + 20930 = 21584. Indexes outside
    // 0 to 299 give 0, which no valid field uses.
    const Field entry = TK_Layout().field(QStringLiteral("TokuUmaInfo"));
    EXPECT_EQ(entry.posAt(0), 654);
    EXPECT_EQ(entry.posAt(299), 21584);
    EXPECT_EQ(entry.posAt(300), 0);
    EXPECT_EQ(entry.posAt(-1), 0);
}

// Leading blanks are dropped and the value padded on the right within each elementary part.
// MakeDate "2024 1 5" is read as the parts "2024", " 1" and " 5" and comes out as "20241 5 ". The
// 3-byte lap parts " 12", "123", three NULs and " 11" come out as "12 ", "123", three blanks and
// "11 ".
TEST(StoreLayout, LineBuilderTrimsAndPadsEachElementaryField)
{
    RecordBuilder b(RA_Layout());
    b.set("Kyori", "  16").set("Hondai", QStringLiteral("　有馬記念　　")).set("MakeDate", "2024 1 5");
    b.put(RA_Layout().field(QStringLiteral("LapTimeALL")).pos, QByteArray(" 12123\0\0\0 11", 12));
    const QByteArray line = RA_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    // Line length is 1270: the stored line, CR LF included, is 2 bytes shorter than the 1272-byte
    // record.
    ASSERT_EQ(line.size(), 1270);
    EXPECT_TRUE(line.endsWith("\r\n"));
    EXPECT_EQ(Get_RA_FieldA(line, "Kyori"), QByteArray("16  "));
    EXPECT_EQ(Get_RA_FieldA(line, "Hondai"), Cnv_Uni_SJIS(QStringLiteral("有馬記念")) + QByteArray(52, ' '));
    EXPECT_EQ(Get_RA_FieldA(line, "MakeDate"), QByteArray("20241 5 "));
    // Each lap time is padded by itself; a NUL ends a field's value.
    EXPECT_EQ(Get_RA_FieldA(line, "LapTimeALL").left(12), QByteArray("12 123   11 "));
}

// A record without a NUL takes the builder's short way (the record copied, only the fields that
// trimming changes mended); one with a NUL elsewhere the field-by-field way: both give each field
// its trimmed value.
TEST(StoreLayout, LineBuilderGivesTheSameFieldsWithAndWithoutANul)
{
    const auto sjis = [](const char16_t* s) { return Cnv_Uni_SJIS(QString::fromUtf16(s)); };
    const struct {
        const char* what;
        QByteArray hondai, stored;
    } cases[] = {
        {"plain", sjis(u"有馬記念"), sjis(u"有馬記念")},
        {"full-width blanks around", sjis(u"　有馬記念　　"), sjis(u"有馬記念")},
        {"half-width blanks before", "  ABC", "ABC"},
        {"a full-width blank before half-width ones", sjis(u"有馬記念　") + "  ", sjis(u"有馬記念")},
        {"a trail byte 0x81 before @ is no blank", sjis(u"ａ@"), sjis(u"ａ@")},
        {"@ after a letter", "AB@", "AB@"},
        {"blanks only", sjis(u"　　"), ""},
    };
    for (const auto& c : cases) {
        // Each case is built twice: once plain, and once with a NUL in LapTimeALL, which makes the
        // builder take its field-by-field path; both must give the same Hondai.
        for (const bool nul : {false, true}) {
            RecordBuilder b(RA_Layout());
            b.set("Kyori", "  16").set("Hondai", c.hondai);
            if (nul)
                b.put(RA_Layout().field(QStringLiteral("LapTimeALL")).pos, QByteArray("12\0", 3));
            const QByteArray line = RA_Layout().buildLine(b.bytes().constData(), b.bytes().size());
            EXPECT_EQ(Get_RA_FieldA(line, "Hondai"), c.stored.leftJustified(60, ' ')) << c.what << (nul ? " with a NUL" : "");
            EXPECT_EQ(Get_RA_FieldA(line, "Kyori"), QByteArray("16  ")) << c.what;
            EXPECT_TRUE(line.endsWith("\r\n"));
        }
    }
}

TEST(StoreLayout, HrFlagsKeepTheirPlaces)
{
    RecordBuilder b(HR_Layout());
    // These flag fields keep their inner and leading blanks ("  1" stays at its third byte), so
    // each flag keeps its offset.
    b.set("HenkanUma", "1 1 1").set("FuseirituFlag", "  1");
    const QByteArray line = HR_Layout().buildLine(b.bytes().constData(), b.bytes().size());
    EXPECT_EQ(Get_HR_FieldA(line, "HenkanUma"), QByteArray("1 1 1") + QByteArray(23, ' '));
    EXPECT_EQ(Get_HR_FieldA(line, "FuseirituFlag"), QByteArray("  1      "));
}

TEST(StoreLayout, ReadersOnShortLinesAndUnicodeLines)
{
    const QByteArray rec = raRecord("05", "11");
    const QByteArray line = RA_Layout().buildLine(rec.constData(), rec.size());
    const QByteArray noCrLf = line.left(line.size() - 2);
    for (const char* name : {"Hondai", "Kyori", "RecordUpKubun", "DataKubun"}) {
        // A line without its CR LF reads the same fields, by byte and by Unicode, as the full
        // line.
        EXPECT_EQ(Get_RA_FieldA(line, name), Get_RA_FieldA(noCrLf, name)) << name;
        EXPECT_EQ(Get_RA_Field(Cnv_SJIS_Uni(line), name), Get_RA_Field(Cnv_SJIS_Uni(noCrLf), name)) << name;
    }
    EXPECT_EQ(Get_RA_Field(Cnv_SJIS_Uni(line), "Hondai").trimmed(), QStringLiteral("テスト特別"));
    EXPECT_EQ(Get_RA_FieldA(line, "Nothing"), QByteArray());
    // A field lying past the end of a short line reads as empty, but one the line cuts through
    // gives the bytes present: the first 18 bytes hold only the first byte of JyoCD, "0".
    EXPECT_EQ(Get_RA_FieldA(line.left(20), "Kyori"), QByteArray());
    EXPECT_EQ(Get_RA_FieldA(line.left(18), "JyoCD"), QByteArray("0"));
    EXPECT_EQ(Get_RA_FieldA(line, "JyoCD"), QByteArray("05"));
}

TEST(StoreRecords, CopyRoutinesRefuseOtherLengths)
{
    const QByteArray rec = raRecord("05", "11");
    ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
    const QByteArray before = gRARec.bytes();
    // Length 1271, length 1273, and a stated length of 1272 with only 100 bytes present are all
    // refused, and a refused copy leaves gRARec as it was.
    EXPECT_FALSE(Set_RA_Rec(rec.left(1271), 1271, gRARec));
    EXPECT_FALSE(Set_RA_Rec(rec + "x", 1273, gRARec));
    EXPECT_FALSE(Set_RA_Rec(rec.left(100), 1272, gRARec));
    EXPECT_EQ(gRARec.bytes(), before);

    QByteArray ck(6864, 'x');
    ck[6862] = '\r';
    ck[6863] = '\n';
    // The old CK copy accepts 6864 bytes and moves the CR LF to the end of its 6866-byte buffer,
    // with two blanks before it; 6866 bytes are accepted as well, while the new CK copy refuses
    // 6864.
    ASSERT_TRUE(Set_CK_Rec_old(ck, 6864, gCKOldRec));
    EXPECT_EQ(gCKOldRec.bytes().mid(6860, 6), QByteArray("xx  \r\n"));
    EXPECT_TRUE(Set_CK_Rec_old(QByteArray(6866, 'y'), 6866, gCKOldRec));
    EXPECT_FALSE(Set_CK_Rec(ck, 6864, gCKRec));
    EXPECT_EQ(sizeof(TK_REC), 21657u);
    EXPECT_EQ(O6_REC::Size, 83285);
}

TEST(StoreRecords, RecordFoldersAreMadeInOrder)
{
    TempDir t;
    const QString dir = t.path() + QStringLiteral("a/data/");
    // Makes the 29 folders, from TK to WC; the second call finds them all present and must still
    // succeed.
    makeRecordFolders(dir);
    ASSERT_EQ(recordFolderNames().size(), 29);
    EXPECT_EQ(recordFolderNames().front(), QStringLiteral("TK"));
    EXPECT_EQ(recordFolderNames().back(), QStringLiteral("WC"));
    for (const QString& n : recordFolderNames())
        EXPECT_TRUE(QFileInfo(dir + n).isDir()) << n.toStdString();
    makeRecordFolders(dir); // a second start finds them all
}

class RaceStore : public StoreTest {};

TEST_F(RaceStore, FirstRecordMakesYearFolderAndOneLineFile)
{
    EXPECT_FALSE(QFileInfo::exists(dataPath("RA/2024")));
    EXPECT_EQ(storeRA(raRecord("05", "11")), WriteResult::Created);
    // One file per year and month, here RA2024110.sdt; a single race makes it exactly one
    // 1270-byte line.
    const QString path = dataPath("RA/2024/RA2024110.sdt");
    EXPECT_EQ(Mk_RA_Path("2024", "1103", "05"), path);
    EXPECT_EQ(QFileInfo(path).size(), 1270);
}

TEST_F(RaceStore, SameKeyReplacesOnlyItsLineNewKeyAppends)
{
    storeRA(raRecord("05", "10"));
    storeRA(raRecord("05", "11"));
    storeRA(raRecord("05", "12"));
    const QString path = Mk_RA_Path("2024", "1103", "05");
    const QByteArray before = fileBytes(path);
    ASSERT_EQ(before.size(), 3 * 1270);

    // The replaced line is rewritten in place: the lines before and after it keep their bytes, and
    // the file keeps its size.
    EXPECT_EQ(storeRA(raRecord("05", "11", "20241102", QStringLiteral("変更後"))), WriteResult::Replaced);
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(1270), before.left(1270));
    EXPECT_EQ(after.mid(2540), before.mid(2540));
    EXPECT_EQ(Get_RA_Field(Cnv_SJIS_Uni(after.mid(1270, 1270)), "Hondai").trimmed(), QStringLiteral("変更後"));

    EXPECT_EQ(storeRA(raRecord("05", "01")), WriteResult::Appended);
    EXPECT_EQ(QFileInfo(path).size(), 4 * 1270);
}

TEST_F(RaceStore, OlderMakeDateLeavesTheFileUntouched)
{
    storeRA(raRecord("05", "11", "20241102"));
    const QString path = Mk_RA_Path("2024", "1103", "05");
    const QByteArray before = fileBytes(path);
    // An older MakeDate is Kept and leaves the file byte for byte; an equal one replaces.
    EXPECT_EQ(storeRA(raRecord("05", "11", "20241101", QStringLiteral("古い"))), WriteResult::Kept);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(storeRA(raRecord("05", "11", "20241102", QStringLiteral("同日"))), WriteResult::Replaced);
    EXPECT_NE(fileBytes(path), before);
}

TEST_F(RaceStore, FileLetterByRacecourseGroup)
{
    struct Case {
        const char* jyo;
        const char* file;
        bool stored; // codes outside the racecourse table are refused
    } cases[] = {{"01", "RA2024110.sdt", true}, {"10", "RA2024110.sdt", true}, {"44", "RA202411A.sdt", true},
                 {"00", "RA202411B.sdt", false}, {"A4", "RA202411B.sdt", true}, {"  ", "RA202411B.sdt", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(storeRA(raRecord(c.jyo, "01")) == WriteResult::Refused, !c.stored) << c.jyo;
        EXPECT_EQ(Mk_RA_Path("2024", "1103", QString::fromLatin1(c.jyo)), dataPath(QStringLiteral("RA/2024/") + c.file)) << c.jyo;
        EXPECT_EQ(Fnd_RA_Rec("2024", "1103", QString::fromLatin1(c.jyo), "01").isEmpty(), !c.stored) << c.jyo;
    }
}

TEST_F(RaceStore, LookupsNeedStoredWidthsAndFindTheFirstLine)
{
    storeRA(raRecord("05", "03"));
    EXPECT_FALSE(Fnd_RA_Rec("2024", "1103", "05", "03").isEmpty());
    // Lookups compare codes at their stored width, so "5" or "3" never matches "05" or "03".
    EXPECT_TRUE(Fnd_RA_Rec("2024", "1103", "5", "03").isEmpty());
    EXPECT_TRUE(Fnd_RA_Rec("2024", "1103", "05", "3").isEmpty());
    EXPECT_TRUE(Fnd_RA_Rec("2024", "1203", "05", "03").isEmpty()); // no such file

    // Two lines with one key (Kaiji differs, which the lookup does not compare): the first is found.
    QByteArray second = raRecord("05", "03", "20241101", QStringLiteral("二番目"));
    // Offset 21 holds Kaiji. The first race's name is still found afterwards, so the writer, which
    // compares Kaiji, appended this record as a second line; the lookup, which does not compare
    // it, returns the first line, without its CR LF (1268 bytes).
    second.replace(21, 2, "06");
    storeRA(second);
    const QByteArray found = Fnd_RA_Rec("2024", "1103", "05", "03");
    EXPECT_EQ(found.size(), 1268);
    EXPECT_EQ(Cnv_SJIS_Uni(Get_RA_FieldA(found, "Hondai")).trimmed(), QStringLiteral("テスト特別"));
}

TEST_F(RaceStore, TornTailIsCutBeforeAnAppend)
{
    storeRA(raRecord("05", "01"));
    const QString path = Mk_RA_Path("2024", "1103", "05");
    const QByteArray good = fileBytes(path);
    // Leaves 500 bytes of a second line after the good one. Before appending, the writer cuts
    // them, so the file holds exactly two whole lines.
    writeBytes(path, good + raRecord("05", "02").mid(2, 500)); // a write cut short
    EXPECT_EQ(storeRA(raRecord("05", "03")), WriteResult::Appended);
    const QByteArray now = fileBytes(path);
    ASSERT_EQ(now.size(), 2 * 1270);
    EXPECT_EQ(now.left(1270), good);
    EXPECT_FALSE(Fnd_RA_Rec("2024", "1103", "05", "03").isEmpty());
}

TEST_F(RaceStore, PathBreakingCodesAreRefused)
{
    for (const char* year : {"../x", "20/4", "2 24"}) {
        QByteArray rec = raRecord("05", "01");
        // Offset 11 holds the year: a slash, dots or a blank there is refused before any folder is
        // made, as are dots in the month-day at offset 15.
        rec.replace(11, 4, year);
        EXPECT_EQ(storeRA(rec), WriteResult::Refused) << year;
    }
    QByteArray rec = raRecord("05", "01");
    rec.replace(15, 4, "..03");
    EXPECT_EQ(storeRA(rec), WriteResult::Refused);
    EXPECT_TRUE(QDir(dataPath("RA")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Nothing may be made outside the data folder: the temporary folder holds only "data".
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).contains("data"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    EXPECT_TRUE(Fnd_RA_Rec("../x", "1103", "05", "01").isEmpty());
}

TEST_F(RaceStore, ALockHeldForAMomentIsWaitedForOneHeldOnIsInUse)
{
    storeRA(raRecord("05", "01"));
    const QString path = Mk_RA_Path("2024", "1103", "05");
    const struct {
        int holdMs; // < 0: held until after the write
        bool written;
    } cases[] = {{0, true}, {30, true}, {300, true}, {-1, false}};
    int race = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holdMs);
        // Race numbers 02, 03 and so on give each case a new key, so a success shows as Appended
        // and as a line the lookup then finds.
        const QByteArray num = QByteArray::number(race++).rightJustified(2, '0');
        const QByteArray rec = raRecord("05", num.constData());
        ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
        LockHolder other(path, c.holdMs);
        ASSERT_TRUE(other.held());
        QString error;
        try {
            EXPECT_EQ(RGaiyoADD("05"), WriteResult::Appended);
        } catch (const StoreError& e) {
            error = QString::fromUtf8(e.what());
        }
        // Released before the lookup, so the check reads the file whatever the case.
        other.release();
        EXPECT_EQ(error.contains(heldLockReason()), !c.written) << error.toStdString();
        EXPECT_EQ(Fnd_RA_Rec("2024", "1103", "05", num).isEmpty(), !c.written);
    }
}

TEST_F(RaceStore, LookupsInAWriteSessionNeverWaitForAFileAnotherProgramHolds)
{
    for (const char* num : {"01", "02", "03"})
        storeRA(raRecord("05", num));
    const QString path = Mk_RA_Path("2024", "1103", "05");
    LockHolder other(path, -1);
    ASSERT_TRUE(other.held());
    StoreWriteSession session;
    // Each lookup tries the lock once, then reads the file as without a session.
    const long long before = lockTries();
    for (const char* num : {"01", "02", "03"})
        EXPECT_FALSE(Fnd_RA_Rec("2024", "1103", "05", num).isEmpty()) << num;
    // Three lookups cost at most three lock tries, and the session keeps no file it did not lock.
    EXPECT_LE(lockTries() - before, 3);
    EXPECT_EQ(session.heldFiles(), 0);
    // A write still waits for the lock, and then reports the file in use.
    const QByteArray rec = raRecord("05", "04");
    ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
    EXPECT_THROW(RGaiyoADD("05"), StoreError);
    // The lookups used at most three tries, so more than four in all means the write tried the
    // lock several times before throwing.
    EXPECT_GT(lockTries() - before, 4);
}

TEST_F(RaceStore, FileErrorsReachTheCaller)
{
    storeRA(raRecord("05", "01"));

    // A folder where the month file should be: it cannot be opened as a file.
    QDir().mkpath(dataPath("RA/2024/RA2024120.sdt"));
    QByteArray dec = raRecord("05", "01", "20241101", QStringLiteral("x"), "1201");
    ASSERT_TRUE(Set_RA_Rec(dec, dec.size(), gRARec));
    EXPECT_THROW(RGaiyoADD("05"), StoreError);
}

class TokuStore : public StoreTest {};

QByteArray tkRecord(const char* raceNum, const char* makeDate, int horses)
{
    RecordBuilder b(TK_Layout());
    b.set("DataKubun", "1").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", "1124")
        .set("JyoCD", "05").set("Kaiji", "05").set("Nichiji", "08").set("RaceNum", raceNum)
        .set("TorokuTosu", QByteArray::number(horses));
    const int base = TK_Layout().field(QStringLiteral("TokuUmaInfo")).pos;
    for (int i = 0; i < horses; ++i) {
        // Each entry starts with a 3-digit number and a 10-digit code followed by a 36-byte name;
        // the builder's filling is left in the rest of its 70 bytes.
        const QByteArray entry = QByteArray::number(i + 1).rightJustified(3, '0') + "20210" + QByteArray::number(10000 + i)
            + Cnv_Uni_SJIS(QStringLiteral("ウマ%1").arg(i)).leftJustified(36, ' ');
        b.put(base + 70 * i, entry);
    }
    return b.bytes();
}

TEST_F(TokuStore, EntriesByIndexAndTheWholeList)
{
    const QByteArray rec = tkRecord("11", "20241118", 3);
    ASSERT_TRUE(Set_TK_Rec(rec, rec.size(), gTKRec));
    EXPECT_EQ(TokUmaADD("2024", "1124", "05", "11"), WriteResult::Created);
    EXPECT_EQ(Mk_TK_Path("2024", "1124"), dataPath("TK/2024/TK202411.sdt"));
    const QByteArray line = Fnd_TK_Rec("2024", "1124", "05", "11");
    // A TK line is 21653 bytes without its CR LF; the file holds 21655 per line.
    ASSERT_EQ(line.size(), 21653);
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo", 0).left(13), QByteArray("0012021010000"));
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo", 2).size(), 70);
    // Entry 299 exists and is blank, while 300 and -1 read as empty.
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo", 299), QByteArray(70, ' '));
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo", 300), QByteArray());
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo", -1), QByteArray());
    const QByteArray all = Get_TK_FieldA(line, "TokuUmaInfo_all", 0);
    EXPECT_TRUE(all.startsWith("0012021010000"));
    // The list reads as two full 70-byte entries plus the third entry's 13 digits and name, since
    // the blanks after the last entry are trimmed.
    EXPECT_EQ(all.size(), 140 + 13 + Cnv_Uni_SJIS(QStringLiteral("ウマ2")).size());
    EXPECT_EQ(Get_TK_Field(Cnv_SJIS_Uni(line), "TokuUmaInfo", 1).mid(13, 3), QStringLiteral("ウマ1"));
    EXPECT_EQ(Get_TK_FieldA(line, "TorokuTosu", 0), QByteArray("3  "));
    // Only the entries take an index.
    EXPECT_EQ(Get_TK_FieldA(line, "TorokuTosu", 5), QByteArray("3  "));
    EXPECT_EQ(Get_TK_FieldA(line, "TokuUmaInfo_all", 2), all);
    EXPECT_EQ(Get_TK_Field(Cnv_SJIS_Uni(line), "RaceNum", 7), QStringLiteral("11"));
}

TEST_F(TokuStore, AnOlderRecordStillReplacesAndOtherRacesAppend)
{
    QByteArray rec = tkRecord("11", "20241118", 3);
    Set_TK_Rec(rec, rec.size(), gTKRec);
    TokUmaADD("2024", "1124", "05", "11");
    rec = tkRecord("11", "20241101", 1);
    Set_TK_Rec(rec, rec.size(), gTKRec);
    // Unlike RA, a TK record with an older MakeDate still replaces the stored line.
    EXPECT_EQ(TokUmaADD("2024", "1124", "05", "11"), WriteResult::Replaced);
    EXPECT_EQ(Get_TK_FieldA(Fnd_TK_Rec("2024", "1124", "05", "11"), "TorokuTosu", 0), QByteArray("1  "));
    rec = tkRecord("10", "20241101", 1);
    Set_TK_Rec(rec, rec.size(), gTKRec);
    EXPECT_EQ(TokUmaADD("2024", "1124", "05", "10"), WriteResult::Appended);
    EXPECT_EQ(QFileInfo(Mk_TK_Path("2024", "1124")).size(), 2 * 21655);
}

class PayoutStore : public StoreTest {};

QByteArray hrRecord(const char* kaiji, const char* raceNum, const char* makeDate, const char* dataKubun, const char* pay)
{
    RecordBuilder b(HR_Layout());
    b.set("DataKubun", dataKubun).set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", "05").set("Kaiji", kaiji).set("Nichiji", "02").set("RaceNum", raceNum)
        .set("PayTansyoUmaban1", "07").set("PayTansyoPay1", pay).set("PayTansyoNinki1", "2");
    return b.bytes();
}

WriteResult storeHR(const QByteArray& rec)
{
    EXPECT_TRUE(Set_HR_Rec(rec, rec.size(), gHRRec));
    return HarModADD();
}

// The payout line for a key is replaced by any later record, whatever its MakeDate or DataKubun;
// each line is 717 bytes. The pay "        0" is stored left-justified as "0        ".
TEST_F(PayoutStore, EveryLaterRecordReplacesTheRace)
{
    EXPECT_EQ(storeHR(hrRecord("04", "11", "20241103", "2", "      450")), WriteResult::Created);
    EXPECT_EQ(storeHR(hrRecord("04", "12", "20241103", "2", "      300")), WriteResult::Appended);
    EXPECT_EQ(storeHR(hrRecord("04", "11", "20241001", "9", "        0")), WriteResult::Replaced);
    const QString path = Mk_HR_Path("2024", "1103");
    EXPECT_EQ(path, dataPath("HR/2024/HR202411.sdt"));
    EXPECT_EQ(QFileInfo(path).size(), 2 * 717);
    const QByteArray line = Fnd_HR_Rec("2024", "1103", "05", "11");
    EXPECT_EQ(Get_HR_FieldA(line, "DataKubun"), QByteArray("9"));
    EXPECT_EQ(Get_HR_FieldA(line, "PayTansyoPay1"), QByteArray("0        "));
    EXPECT_EQ(Get_HR_FieldA(line, "PayTansyoNinki1"), QByteArray("2 "));
}

TEST_F(PayoutStore, LookupIgnoresMeetingNumbersWhileTheWriterDoesNot)
{
    storeHR(hrRecord("04", "11", "20241103", "2", "450"));
    // Kaiji 05 against a stored 04 makes the writer append a second line for race 11, but the
    // lookup skips Kaiji and returns the first line, with pay 450.
    EXPECT_EQ(storeHR(hrRecord("05", "11", "20241103", "2", "999")), WriteResult::Appended);
    EXPECT_EQ(Get_HR_FieldA(Fnd_HR_Rec("2024", "1103", "05", "11"), "PayTansyoPay1"), QByteArray("450      "));
}

} // namespace
