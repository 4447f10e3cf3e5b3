/*
 * Generates a seeded race feed once per suite, reads it through a LocalJVLink into a fresh record
 * store, and checks that what arrives is complete and consistent. SetUpTestSuite opens each stored
 * spec in turn and passes every record to the writer that dispatch() picks by its two-letter type.
 * It keeps per-type counts, refused records and copies of selected types in static members that
 * every GeneratedFeed test reads afterwards. Later tests look records up through the store's Fnd_
 * functions, reread kept copies through fieldOf, and open real-time specs on the same link,
 * closing it before the next open. Two standalone tests check that generation is deterministic for
 * a seed and that it stays within a lowered limit of open files.
 */
#include "generator.h"
#include "platform/cp932.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "store/glb_dclr.h"
#include "support/store_fixture.h"
#include "support/together.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <sys/resource.h>

namespace {

// A record's field by the type's layout (layout positions are record positions minus 2).
QByteArray recField(const Layout& l, const QByteArray& rec, const char* name)
{
    // mid(2) gives the bytes from offset 2 to the end, so a field at layout position 0 is read
    // from record byte 2; a record shorter than two bytes gives readFieldA an empty array.
    return readFieldA(l, rec.mid(2), QString::fromLatin1(name));
}

QString recText(const Layout& l, const QByteArray& rec, const char* name)
{
    // Latin-1 maps each byte to one character, so key parts keep their raw bytes; trimming removes
    // leading and trailing whitespace before the parts are passed on as keys.
    return QString::fromLatin1(recField(l, rec, name).trimmed());
}

// What the registration does with a record of each stored type: its copy routine, then its writer.
using Store = std::function<WriteResult(const QByteArray& rec)>;

// Every Set_xx_Rec routine fits this shape: the record bytes, their length and the buffer it
// fills, returning whether the copy succeeded.
template <typename Buffer>
using CopyFn = bool (*)(const QByteArray&, int, Buffer&);

// A writer that takes everything from its buffer.
template <typename Buffer>
Store plain(CopyFn<Buffer> copy, Buffer& buffer, WriteResult (*write)())
{
    // The buffer is captured by reference so the copy fills the same global buffer the writer then
    // reads. A failed copy is reported with the record's type but does not stop the write.
    return [copy, &buffer, write](const QByteArray& r) {
        EXPECT_TRUE(copy(r, int(r.size()), buffer)) << r.left(2).constData();
        return write();
    };
}

// A writer given the record's race key.
template <typename Buffer>
Store byRace(CopyFn<Buffer> copy, Buffer& buffer, const Layout& (*layout)(),
             WriteResult (*write)(const QString&, const QString&, const QString&, const QString&))
{
    // The four key parts are read from the delivered record rather than from the buffer, so the
    // writer gets the key exactly as sent even if the copy failed.
    return [=, &buffer](const QByteArray& r) {
        EXPECT_TRUE(copy(r, int(r.size()), buffer)) << r.left(2).constData();
        const Layout& l = layout();
        return write(recText(l, r, "Year"), recText(l, r, "MonthDay"), recText(l, r, "JyoCD"), recText(l, r, "RaceNum"));
    };
}

// A writer given one field of the record, as delivered or trimmed.
template <typename Buffer>
Store byField(CopyFn<Buffer> copy, Buffer& buffer, const Layout& (*layout)(), const char* field, bool trimmed,
              WriteResult (*write)(const QString&))
{
    return [=, &buffer](const QByteArray& r) {
        EXPECT_TRUE(copy(r, int(r.size()), buffer)) << r.left(2).constData();
        const QByteArray v = recField(layout(), r, field);
        // dispatch() chooses trimming per type: JyoCD is passed as delivered, while the jockey and
        // trainer codes are trimmed.
        return write(QString::fromLatin1(trimmed ? v.trimmed() : v));
    };
}

// Adapts HanChoADD to the no-argument writer that plain() takes, always passing true; wcCho does
// the same for WC_ChoADD.
WriteResult hanCho() { return HanChoADD(true); }
WriteResult wcCho() { return WC_ChoADD(true); }

// Built once on first call as a function-local static. A type missing from this map fails setup
// with "no writer for", and the first test requires every key here to have arrived at least once.
const std::map<QByteArray, Store>& dispatch()
{
    static const std::map<QByteArray, Store> d = {
        {"TK", byRace(Set_TK_Rec, gTKRec, TK_Layout, TokUmaADD)},
        {"RA", byField(Set_RA_Rec, gRARec, RA_Layout, "JyoCD", false, RGaiyoADD)},
        {"SE", byField(Set_SE_Rec, gSERec, SE_RecLayout, "JyoCD", false, RShosaADD)},
        {"HR", plain(Set_HR_Rec, gHRRec, HarModADD)},
        {"O1", byRace(Set_O1_Rec, gO1Rec, O1_Layout, OdTanHukADD)},
        {"O2", byRace(Set_O2_Rec, gO2Rec, O2_Layout, OdUrenADD)},
        {"O3", byRace(Set_O3_Rec, gO3Rec, O3_Layout, OdWideADD)},
        {"O4", byRace(Set_O4_Rec, gO4Rec, O4_Layout, OdUtanADD)},
        {"O5", byRace(Set_O5_Rec, gO5Rec, O5_Layout, OdSanrenADD)},
        {"O6", byRace(Set_O6_Rec, gO6Rec, O6_Layout, OdSantanADD)},
        {"WF", [](const QByteArray& r) {
             // WF needs its own lambda because its writer takes only the year and month-day, not a
             // four-part race key.
             EXPECT_TRUE(Set_WF_Rec(r, int(r.size()), gWFRec));
             return WinFivADD(recText(WF_Layout(), r, "Year"), recText(WF_Layout(), r, "MonthDay"));
         }},
        {"UM", plain(Set_UM_Rec, gUMRec, UmamasADD)},
        {"KS", byField(Set_KS_Rec, gKSRec, KS_Layout, "KisyuCode", true, KshMasADD)},
        {"CH", byField(Set_CH_Rec, gCHRec, CH_Layout, "ChokyosiCode", true, ChoMasADD)},
        {"BR", plain(Set_BR_Rec, gBRRec, BreMasADD)},
        {"BN", plain(Set_BN_Rec, gBNRec, BnuMasADD)},
        {"HN", plain(Set_HN_Rec, gHNRec, HanMasADD)},
        {"SK", plain(Set_SK_Rec, gSKRec, SanMasADD)},
        {"CK", byField(Set_CK_Rec, gCKRec, CK_RecLayout, "JyoCD", false, ChaDosADD)},
        {"RC", plain(Set_RC_Rec, gRCRec, RecMasADD)},
        {"HC", plain(Set_HC_Rec, gHCRec, hanCho)},
        {"WC", plain(Set_WC_Rec, gWCRec, wcCho)},
        {"DM", plain(Set_DM_Rec, gDMRec, TimeDmADD)},
        {"TM", plain(Set_TM_Rec, gTMRec, CompDmADD)},
        {"HS", plain(Set_HS_Rec, gHSRec, SaleIfoADD)},
        {"HY", plain(Set_HY_Rec, gHYRec, UmaorgADD)},
    };
    return d;
}

// The copy routine of a record's type takes it.
bool copies(const QByteArray& r)
{
    // The type is the first two bytes; an unknown type returns false, which readTypes reports as a
    // failure.
    const QByteArray t = r.left(2);
    const int n = int(r.size());
    // Types that have no global buffer get function-local static buffers, overwritten on each call
    // and kept between calls.
    static WH_REC wh;
    static WE_REC we;
    static AV_REC av;
    static JC_REC jc;
    static TC_REC tc;
    static CC_REC cc;
    if (t == "WH") return Set_WH_Rec(r, n, wh);
    if (t == "WE") return Set_WE_Rec(r, n, we);
    if (t == "AV") return Set_AV_Rec(r, n, av);
    if (t == "JC") return Set_JC_Rec(r, n, jc);
    if (t == "TC") return Set_TC_Rec(r, n, tc);
    if (t == "CC") return Set_CC_Rec(r, n, cc);
    // The remaining types reuse the global buffers that the store writers read, so copying here
    // replaces whatever the last stored record left in them.
    if (t == "RA") return Set_RA_Rec(r, n, gRARec);
    if (t == "SE") return Set_SE_Rec(r, n, gSERec);
    if (t == "HR") return Set_HR_Rec(r, n, gHRRec);
    if (t == "DM") return Set_DM_Rec(r, n, gDMRec);
    if (t == "TM") return Set_TM_Rec(r, n, gTMRec);
    if (t == "WF") return Set_WF_Rec(r, n, gWFRec);
    if (t == "O1") return Set_O1_Rec(r, n, gO1Rec);
    if (t == "O2") return Set_O2_Rec(r, n, gO2Rec);
    if (t == "O3") return Set_O3_Rec(r, n, gO3Rec);
    if (t == "O4") return Set_O4_Rec(r, n, gO4Rec);
    if (t == "O5") return Set_O5_Rec(r, n, gO5Rec);
    if (t == "O6") return Set_O6_Rec(r, n, gO6Rec);
    return false;
}

// Two race weeks of a generated feed (with a race abroad) read through the stand-in into a fresh store, as a setup
// from the first day reads them. Shared by the tests of this file.
class GeneratedFeed : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The feed is generated first, then gDataDir and its
    // record folders are prepared, and only then is the link initialised and any writer run.
    static void SetUpTestSuite()
    {
        // Raw pointers owned by the suite and freed in TearDownTestSuite; the temporary folder
        // holds the feed and the store's data folder, and the link is given its path.
        s_tmp = new TempDir;
        jvgen::Options o;
        o.out = s_tmp->file(QStringLiteral("jvfeed/"));
        // 16 to 24 March 2024 spans two weekends. nextWeekend also produces the following weekend,
        // which NextWeekendHasItsRealTimeFiles opens for 30 and 31 March. The fixed seed keeps the
        // counts the tests check reproducible.
        o.from = QDate(2024, 3, 16);
        o.to = QDate(2024, 3, 24);
        o.seed = 42;
        o.nextWeekend = true;
        s_summary = new jvgen::FeedSummary(jvgen::generateFeed(o));

        // The store writes under the global gDataDir; SetUp sets it again before each test.
        gDataDir = s_tmp->file(QStringLiteral("data/"));
        makeRecordFolders(gDataDir);
        s_jv = new LocalJVLink(s_tmp->path());
        // JVInit must return 0 before any JVOpen is attempted.
        ASSERT_EQ(s_jv->JVInit(QStringLiteral("UNKNOWN")), 0);
        s_seen = new std::map<QByteArray, int>;
        s_refused = new QStringList;
        s_kept = new std::map<QByteArray, std::vector<QByteArray>>;
        // Each spec is opened, read to its end and closed before the next one is opened.
        for (const char* spec : {"TOKU", "BLDN", "DIFN", "RACE", "SNPN", "MING", "HOSN", "HOYU", "SLOP", "WOOD"}) {
            const QString s = QString::fromLatin1(spec);
            // These four specs are read from an early from-time so that their whole history
            // arrives; the others start from the feed's first day.
            const bool whole = s == u"BLDN" || s == u"DIFN" || s == u"HOSN" || s == u"HOYU";
            int readCount = 0, downloadCount = 0;
            QString last;
            const int rc = s_jv->JVOpen(s, whole ? QStringLiteral("19860101000000") : QStringLiteral("20240316000000"), 4,
                                        readCount, downloadCount, last);
            ASSERT_EQ(rc, 0) << spec;
            // Every spec must deliver at least one record.
            ASSERT_GT(readCount, 0) << spec;
            readAll([](const QByteArray& rec) {
                const QByteArray type = rec.left(2);
                // The record is counted before dispatch, so a type with no writer still shows up
                // in s_seen.
                ++(*s_seen)[type];
                // Copies of these types are kept for the field-level checks below; every other
                // type is only stored.
                if (QByteArrayList{"RA", "SE", "KS", "CH", "BN", "UM", "HN", "SK", "HY", "HS", "HC", "WC", "RC"}.contains(type))
                    (*s_kept)[type].push_back(rec);
                const auto it = dispatch().find(type);
                // An ASSERT inside the lambda returns only from the lambda, so a record with no
                // writer is skipped and reading continues.
                ASSERT_NE(it, dispatch().end()) << "no writer for " << type.constData();
                // Only Refused is collected; the first 40 bytes identify the record in the first
                // test's failure message.
                if (it->second(rec) == WriteResult::Refused)
                    s_refused->append(QString::fromLatin1(rec.left(40)));
            });
            ASSERT_EQ(s_jv->JVClose(), 0);
        }
    }
    static void TearDownTestSuite()
    {
        // The link is deleted before the temporary folder whose path it was given.
        delete s_jv;
        delete s_summary;
        delete s_seen;
        delete s_refused;
        delete s_kept;
        delete s_tmp;
    }
    // Each test starts with gDataDir pointing at the store the suite filled.
    void SetUp() override { gDataDir = s_tmp->file(QStringLiteral("data/")); }

    // Reads the open data to its end, each record to fn; a failed read ends it.
    static void readAll(const std::function<void(const QByteArray&)>& fn)
    {
        // Loops until JVRead returns 0. NoData is skipped and the read retried, any other negative
        // value fails the test and stops, and a positive value means rec holds one record for fn.
        for (;;) {
            QByteArray rec;
            int size = 85000;
            QString file;
            const int n = s_jv->JVRead(rec, size, file);
            if (n == 0)
                return;
            if (n == TJVLink::NoData)
                continue;
            if (n < 0) {
                ADD_FAILURE() << "read failed: " << n;
                return;
            }
            fn(rec);
        }
    }

    // Reads an open real-time spec to its end, every record through its copy routine; the count
    // of records per type.
    static std::map<QByteArray, int> readTypes(const char* spec)
    {
        // The caller opens with JVRTOpen and this closes, so each open is paired with exactly one
        // readTypes call.
        std::map<QByteArray, int> seen;
        readAll([&](const QByteArray& rec) {
            // Every real-time record must be one that copies() knows; a type with no copy routine
            // fails here.
            EXPECT_TRUE(copies(rec)) << spec << " " << rec.left(2).constData();
            ++seen[rec.left(2)];
        });
        EXPECT_EQ(s_jv->JVClose(), 0);
        return seen;
    }

    // Static so that one generated feed and one filled store serve every test; all are created in
    // SetUpTestSuite.
    static TempDir* s_tmp;
    static jvgen::FeedSummary* s_summary;
    static LocalJVLink* s_jv;
    // Records read per two-letter type, across every stored spec.
    static std::map<QByteArray, int>* s_seen;
    // First 40 bytes of each record whose writer answered Refused.
    static QStringList* s_refused;
    // The records of the types the checks below read, as delivered.
    static std::map<QByteArray, std::vector<QByteArray>>* s_kept;
};

// Null until SetUpTestSuite runs.
TempDir* GeneratedFeed::s_tmp = nullptr;
jvgen::FeedSummary* GeneratedFeed::s_summary = nullptr;
LocalJVLink* GeneratedFeed::s_jv = nullptr;
std::map<QByteArray, int>* GeneratedFeed::s_seen = nullptr;
QStringList* GeneratedFeed::s_refused = nullptr;
std::map<QByteArray, std::vector<QByteArray>>* GeneratedFeed::s_kept = nullptr;

TEST_F(GeneratedFeed, EveryStoredTypeArrivesAndNoRecordIsRefused)
{
    for (const auto& [type, store] : dispatch())
        EXPECT_GT(s_seen->count(type) ? s_seen->at(type) : 0, 0) << type.constData();
    EXPECT_TRUE(s_refused->isEmpty()) << s_refused->join(u'\n').toStdString();
}

TEST_F(GeneratedFeed, EveryRaceWithItsPayoutsAndOddsIsFound)
{
    // The summary must list at least 96 races before any lookup is made.
    ASSERT_GE(s_summary->races.size(), 4u * 24u);
    int cancelled = 0, abroad = 0;
    for (const auto& r : s_summary->races) {
        // Each race in the summary must be found by its four-part key and carry the summary's
        // DataKubun.
        const QByteArray ra = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        ASSERT_FALSE(ra.isEmpty()) << r.year.toStdString() << r.monthDay.toStdString() << r.jyo.toStdString() << r.raceNum.toStdString();
        EXPECT_EQ(Get_RA_FieldA(ra, QStringLiteral("DataKubun")), QByteArray(1, r.dataKubun));
        cancelled += r.dataKubun == '9';
        abroad += r.dataKubun == 'A' || r.dataKubun == 'B';
        // Runners are looked up by horse number and, unless DataKubun is 'B', by registration
        // number too, and both lookups must return the same record.
        for (qsizetype i = 0; i < r.umaban.size(); ++i) {
            const QByteArray se = Fnd_SE_RecByUmaban(r.year, r.monthDay, r.jyo, r.raceNum, r.umaban[i]);
            ASSERT_FALSE(se.isEmpty()) << r.raceNum.toStdString() << " " << r.umaban[i].toStdString();
            EXPECT_EQ(Get_SE_FieldA(se, QStringLiteral("DataKubun")), QByteArray(1, r.dataKubun));
            if (r.dataKubun != 'B') { // abroad the foreign runners have no registration number
                EXPECT_EQ(Fnd_SE_Rec(r.year, r.monthDay, r.jyo, r.raceNum, r.kettoNum[i]), se);
            }
        }
        // Races without a payout skip the payout, odds and DM/TM checks.
        if (!r.payout)
            continue;
        EXPECT_FALSE(Fnd_HR_Rec(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
        for (auto find : {Fnd_O1_Rec, Fnd_O2_Rec, Fnd_O3_Rec, Fnd_O4_Rec, Fnd_O5_Rec, Fnd_O6_Rec})
            EXPECT_FALSE(find(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
        // DM and TM records are required only where DataKubun is '7'.
        if (r.dataKubun == '7') {
            EXPECT_FALSE(Fnd_DM_Rec(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
            EXPECT_FALSE(Fnd_TM_Rec(r.year, r.monthDay, r.jyo, r.raceNum).isEmpty());
        }
    }
    // The feed must contain at least one race counted as cancelled ('9') and one counted abroad
    // ('A' or 'B').
    EXPECT_GE(cancelled, 1);
    EXPECT_GE(abroad, 1);
}

TEST_F(GeneratedFeed, EveryHorseAndPersonIsFound)
{
    // More than 1000 horses, each needing UM, SK and HY records; every jockey, trainer, owner and
    // breeder code needs its own master record.
    ASSERT_GT(s_summary->horses.size(), 1000);
    for (const QString& k : s_summary->horses) {
        ASSERT_FALSE(Fnd_UM_Rec(k).isEmpty()) << k.toStdString();
        ASSERT_FALSE(Fnd_SK_Rec(k).isEmpty()) << k.toStdString();
        ASSERT_FALSE(Fnd_HY_Rec(k).isEmpty()) << k.toStdString();
    }
    for (const QString& c : s_summary->jockeys)
        EXPECT_FALSE(Fnd_KS_Rec(c).isEmpty()) << c.toStdString();
    for (const QString& c : s_summary->trainers)
        EXPECT_FALSE(Fnd_CH_Rec(c).isEmpty()) << c.toStdString();
    for (const QString& c : s_summary->owners)
        EXPECT_FALSE(Fnd_BN_Rec(c).isEmpty()) << c.toStdString();
    for (const QString& c : s_summary->breeders)
        EXPECT_FALSE(Fnd_BR_Rec(c).isEmpty()) << c.toStdString();
}

} // namespace

namespace {

// Takes width bytes from offset from within one fixed-width odds entry and trims them; (2, 4)
// reads entry bytes 2 to 5.
QByteArray entryValue(const QByteArray& entry, int from, int width)
{
    return entry.mid(from, width).trimmed();
}

TEST_F(GeneratedFeed, PayoutsFollowTheFinalOdds)
{
    int checked = 0;
    for (const auto& r : s_summary->races) {
        // Only races with DataKubun '7' are checked; the others have no final payouts to compare.
        if (r.dataKubun != '7')
            continue;
        const QByteArray hr = Fnd_HR_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        const QByteArray winner = Get_HR_FieldA(hr, QStringLiteral("PayTansyoUmaban1"));
        // Defaults to -1 when the payout is missing or not numeric, so it can never match a
        // missing odds value, which reads as 0 × 10.
        const int winPay = numfmt::strToIntDef(Get_HR_FieldA(hr, QStringLiteral("PayTansyoPay1")), -1);
        // Win odds are kept in tenths: 12.3 pays 1,230 yen for 100.
        const QByteArray o1 = Get_O1_FieldA(Fnd_O1_Rec(r.year, r.monthDay, r.jyo, r.raceNum), QStringLiteral("OddsTansyo"),
                                            QString::fromLatin1(winner));
        ASSERT_FALSE(o1.isEmpty()) << r.raceNum.toStdString();
        // Entry bytes 2 to 5 times ten give the yen paid: an entry reading '0045' must pay 450.
        EXPECT_EQ(winPay, numfmt::strToIntDef(entryValue(o1, 2, 4), 0) * 10);
        // Entry bytes 6 and 7 must equal PayTansyoNinki1.
        EXPECT_EQ(Get_HR_FieldA(hr, QStringLiteral("PayTansyoNinki1")).trimmed(), entryValue(o1, 6, 2));

        // The first trifecta combination selects its O6 entry, whose bytes 6 to 12 times ten must
        // equal the trifecta payout.
        const QByteArray trifecta = Get_HR_FieldA(hr, QStringLiteral("PaySanrentanKumi1"));
        const QByteArray o6 = Get_O6_FieldA(Fnd_O6_Rec(r.year, r.monthDay, r.jyo, r.raceNum), QStringLiteral("OddsSantan"),
                                            QString::fromLatin1(trifecta));
        ASSERT_FALSE(o6.isEmpty());
        EXPECT_EQ(numfmt::strToIntDef(Get_HR_FieldA(hr, QStringLiteral("PaySanrentanPay1")), -1),
                  numfmt::strToIntDef(entryValue(o6, 6, 7), 0) * 10);
        // The winner's horse number must lead the first trifecta combination.
        EXPECT_EQ(trifecta.left(2), winner);

        // The runner lines agree: the winner placed first, its stored odds those of the market.
        const QByteArray se = Fnd_SE_RecByUmaban(r.year, r.monthDay, r.jyo, r.raceNum, QString::fromLatin1(winner));
        EXPECT_EQ(Get_SE_FieldA(se, QStringLiteral("KakuteiJyuni")), "01");
        EXPECT_EQ(Get_SE_FieldA(se, QStringLiteral("Odds")), entryValue(o1, 2, 4));

        // The place payouts lie inside the announced range.
        const QByteArray place = Get_O1_FieldA(Fnd_O1_Rec(r.year, r.monthDay, r.jyo, r.raceNum), QStringLiteral("OddsFukusyo"),
                                               QString::fromLatin1(winner));
        const int placePay = numfmt::strToIntDef(Get_HR_FieldA(hr, QStringLiteral("PayFukusyoPay1")), -1);
        // The place payout must lie between the low and high place odds times ten: bounds '0012'
        // and '0018' allow 120 to 180 yen.
        EXPECT_GE(placePay, numfmt::strToIntDef(entryValue(place, 2, 4), 0) * 10);
        EXPECT_LE(placePay, numfmt::strToIntDef(entryValue(place, 6, 4), 0) * 10);
        ++checked;
    }
    // More than 90 races that were run must have been checked.
    EXPECT_GT(checked, 90);
}

TEST_F(GeneratedFeed, WinningTimesFollowDistanceAndSurface)
{
    // The race's laps add up to the winner's time: a turf mile in about 1:33-1:37, a dirt 1800 m
    // in about 1:50-1:55.
    int checked = 0;
    for (const auto& r : s_summary->races) {
        if (r.dataKubun != '7')
            continue;
        const QByteArray ra = Fnd_RA_Rec(r.year, r.monthDay, r.jyo, r.raceNum);
        const int kyori = numfmt::strToIntDef(Get_RA_FieldA(ra, QStringLiteral("Kyori")), 0);
        const int track = numfmt::strToIntDef(Get_RA_FieldA(ra, QStringLiteral("TrackCD")), 0);
        const QByteArray laps = Get_RA_FieldA(ra, QStringLiteral("LapTimeALL"));
        int tenths = 0;
        // Sums up to 25 three-character lap values in tenths of a second; empty or non-numeric
        // slots count as 0.
        for (int k = 0; k < 25; ++k)
            tenths += numfmt::strToIntDef(laps.mid(3 * k, 3), 0);
        // Only TrackCD up to 22 at 1600 m, or 23 to 29 at 1800 m, is checked. 925 to 975 tenths is
        // 1:32.5 to 1:37.5, and 1095 to 1150 is 1:49.5 to 1:55.0.
        if (track <= 22 && kyori == 1600) {
            EXPECT_GE(tenths, 925);
            EXPECT_LE(tenths, 975);
            ++checked;
        } else if (track >= 23 && track <= 29 && kyori == 1800) {
            EXPECT_GE(tenths, 1095);
            EXPECT_LE(tenths, 1150);
            ++checked;
        }
    }
    EXPECT_GT(checked, 5);
}

TEST_F(GeneratedFeed, NextWeekendHasItsRealTimeFiles)
{
    const QString sat = QStringLiteral("20240330");
    const QString sun = QStringLiteral("20240331");
    // Each real-time data spec with the types it carries.
    const struct {
        const char* spec;
        QString key;
        std::vector<QByteArray> types;
    } cases[] = {
        {"0B11", sat, {"WH"}}, {"0B12", sat, {"RA", "SE", "HR"}}, {"0B13", sat, {"DM"}},
        {"0B14", sun, {"WE", "AV", "JC", "TC", "CC"}}, {"0B17", sat, {"TM"}}, {"0B51", sun, {"WF"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(s_jv->JVRTOpen(QString::fromLatin1(c.spec), c.key), 0) << c.spec;
        const std::map<QByteArray, int> seen = readTypes(c.spec);
        for (const QByteArray& t : c.types)
            EXPECT_GT(seen.count(t), 0u) << c.spec << " " << t.constData();
        // Every listed type is present and the sizes are equal, so no other type arrived.
        EXPECT_EQ(seen.size(), c.types.size()) << c.spec;
    }
    // Odds of one race, by its race key: intermediate, then final.
    ASSERT_EQ(s_jv->JVRTOpen(QStringLiteral("0B30"), sat + QStringLiteral("0601")), 0);
    // The key is the Saturday date plus four more characters; that race must deliver O1 to O4
    // exactly twice each and no other type.
    const std::map<QByteArray, int> odds = readTypes("0B30");
    EXPECT_EQ(odds, (std::map<QByteArray, int>{{"O1", 2}, {"O2", 2}, {"O3", 2}, {"O4", 2}}));
    // Another key on the same day must answer NoData, and the link is closed regardless before the
    // test ends.
    EXPECT_EQ(s_jv->JVRTOpen(QStringLiteral("0B30"), sat + QStringLiteral("0613")), TJVLink::NoData);
    s_jv->JVClose();
}

TEST_F(GeneratedFeed, PreliminaryResultsComeInSteps)
{
    // Per race of the next Saturday: the kinds of its race records in delivery order, and the
    // runners placed and with corner positions at each step.
    std::map<QByteArray, QByteArray> kinds;
    std::map<QByteArray, int> placed, cornered;
    ASSERT_EQ(s_jv->JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240330")), 0);
    readAll([&](const QByteArray& rec) {
        // Drops two leading and two trailing bytes before reading fields with the Get_ accessors.
        const QByteArray line = rec.mid(2, rec.size() - 4);
        // Appends each RA record's DataKubun per race, so a race delivered as 3, then 5, then 6
        // reads "356".
        if (rec.startsWith("RA")) {
            kinds[Get_RA_FieldA(line, QStringLiteral("JyoCD")) + Get_RA_FieldA(line, QStringLiteral("RaceNum"))] +=
                Get_RA_FieldA(line, QStringLiteral("DataKubun"));
        } else if (rec.startsWith("SE")) {
            // SE counts are keyed by race plus DataKubun, so a runner at step 5 adds to the race's
            // key followed by "5".
            const QByteArray step = Get_SE_FieldA(line, QStringLiteral("JyoCD")) + Get_SE_FieldA(line, QStringLiteral("RaceNum"))
                + Get_SE_FieldA(line, QStringLiteral("DataKubun"));
            placed[step] += numfmt::strToIntDef(Get_SE_FieldA(line, QStringLiteral("KakuteiJyuni")), 0) > 0;
            cornered[step] += numfmt::strToIntDef(Get_SE_FieldA(line, QStringLiteral("Jyuni4c")), 0) > 0;
        }
    });
    ASSERT_EQ(s_jv->JVClose(), 0);
    ASSERT_GT(kinds.size(), 20u);
    for (const auto& [race, seq] : kinds) {
        SCOPED_TRACE(race.constData());
        ASSERT_EQ(seq, "356");
        // At step 3 exactly three runners are placed and none is cornered. Step 5 places more,
        // still with no corners. Step 6 places the same number as step 5 and adds corner
        // positions.
        EXPECT_EQ(placed[race + "3"], 3);
        EXPECT_GT(placed[race + "5"], 3);
        EXPECT_EQ(placed[race + "5"], placed[race + "6"]);
        EXPECT_EQ(cornered[race + "3"] + cornered[race + "5"], 0);
        EXPECT_GT(cornered[race + "6"], 0);
    }
}

TEST_F(GeneratedFeed, VideosOfTheRacesRunArePublished)
{
    int runs = 0;
    for (const auto& r : s_summary->races) {
        if (r.dataKubun != '7')
            continue;
        // Every race that was run must report a video (1) for its twelve-character key.
        EXPECT_EQ(s_jv->JVMVCheck(r.year + r.monthDay + r.jyo + r.raceNum), 1);
        ++runs;
    }
    EXPECT_GT(runs, 0);
    EXPECT_EQ(s_jv->JVMVCheck(QStringLiteral("202403300601")), 0); // not run yet
}

// A field of a kept record, trimmed.
QByteArray fieldOf(const QByteArray& rec, const char* name)
{
    // The layout is chosen by the record's two-letter type; at() throws std::out_of_range for any
    // type not listed, so only these types may be passed.
    static const std::map<QByteArray, const Layout& (*)()> layouts = {
        {"RA", RA_Layout}, {"SE", SE_RecLayout}, {"KS", KS_Layout}, {"CH", CH_Layout}, {"BN", BN_Layout},
        {"UM", UM_Layout}, {"HN", HN_Layout}, {"SK", SK_Layout}, {"HY", HY_Layout}, {"HS", HS_Layout},
        {"HC", HC_Layout}, {"WC", WC_Layout}, {"RC", RC_Layout}, {"CC", CC_Layout},
    };
    return recField(layouts.at(rec.left(2))(), rec, name).trimmed();
}

QByteArray raceKeyOf(const QByteArray& rec)
{
    // Joins trimmed Year, MonthDay, JyoCD and RaceNum; used to match SE records to RA records and
    // CC records to courses.
    return fieldOf(rec, "Year") + fieldOf(rec, "MonthDay") + fieldOf(rec, "JyoCD") + fieldOf(rec, "RaceNum");
}

bool central(const QByteArray& rec)
{
    // JyoCD 1 to 10 counts as central; a non-numeric code converts to 0 and is not central.
    const int jyo = fieldOf(rec, "JyoCD").toInt();
    return jyo >= 1 && jyo <= 10;
}

TEST_F(GeneratedFeed, SomeRunnersChangeTheirJockeyAfterTheEntries)
{
    std::set<QByteArray> newcomerRaces;
    // Races whose JyokenCD5 is "701" are collected by key, so changes can be counted inside them.
    for (const QByteArray& ra : s_kept->at("RA"))
        if (fieldOf(ra, "JyokenCD5") == "701")
            newcomerRaces.insert(raceKeyOf(ra));
    int runners = 0, changed = 0, inNewcomerRaces = 0;
    for (const QByteArray& se : s_kept->at("SE")) {
        const QByteArray before = fieldOf(se, "KisyuCodeBefore");
        if (fieldOf(se, "DataKubun") == "1") { // the entries name the jockey first named
            EXPECT_TRUE(before.isEmpty()) << se.left(40).constData();
            continue;
        }
        // Only records past the entries count as runners.
        ++runners;
        if (before.isEmpty())
            continue;
        ++changed;
        // A changed jockey must differ from the current KisyuCode, and KisyuRyakusyoBefore must be
        // filled in.
        EXPECT_NE(before, fieldOf(se, "KisyuCode"));
        EXPECT_FALSE(fieldOf(se, "KisyuRyakusyoBefore").isEmpty());
        inNewcomerRaces += int(newcomerRaces.count(raceKeyOf(se)));
    }
    // About one in fifty.
    EXPECT_GT(changed, runners / 100);
    // With 5000 runners, changed must lie between 51 and 199, and at least one change must fall in
    // a "701" race.
    EXPECT_LT(changed, runners / 25);
    EXPECT_GT(inNewcomerRaces, 0);
}

TEST_F(GeneratedFeed, RetiredVisitingAndLastYearsPersonsAreDelivered)
{
    std::set<QByteArray> rode, trained; // in races here
    for (const QByteArray& se : s_kept->at("SE")) {
        if (central(se)) {
            rode.insert(fieldOf(se, "KisyuCode"));
            trained.insert(fieldOf(se, "ChokyosiCode"));
        }
    }
    const struct {
        QByteArray type;
        const char* code;
        const std::set<QByteArray>& ran;
    } groups[] = {{"KS", "KisyuCode", rode}, {"CH", "ChokyosiCode", trained}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.type.constData());
        // Keeps per code the record with the greatest MakeDate; with >=, an equal date lets the
        // later delivery replace the earlier one.
        std::map<QByteArray, QByteArray> latest;
        for (const QByteArray& r : s_kept->at(g.type)) {
            QByteArray& cur = latest[fieldOf(r, g.code)];
            if (cur.isEmpty() || fieldOf(r, "MakeDate") >= fieldOf(cur, "MakeDate"))
                cur = r;
        }
        int retired = 0, lastYear = 0;
        std::map<QByteArray, int> visitorsHere; // by TozaiCD
        for (const auto& [code, r] : latest) {
            // A code whose latest record was made in 2023 must carry HonZenRuikei1_SetYear 2023
            // and must not appear among this feed's central runners.
            if (fieldOf(r, "MakeDate").startsWith("2023")) {
                ++lastYear;
                EXPECT_EQ(fieldOf(r, "HonZenRuikei1_SetYear"), "2023") << code.constData();
                EXPECT_EQ(g.ran.count(code), 0u) << code.constData(); // none runs after his last record
            }
            const QByteArray tozai = fieldOf(r, "TozaiCD");
            // TozaiCD 3 or 4 must have Syotai set and counts per code when it ran here. Any other
            // code must leave Syotai empty and counts as retired when DelKubun is '1'.
            if (tozai == "3" || tozai == "4") {
                EXPECT_FALSE(fieldOf(r, "Syotai").isEmpty()) << code.constData();
                visitorsHere[tozai] += int(g.ran.count(code));
            } else {
                EXPECT_TRUE(fieldOf(r, "Syotai").isEmpty()) << code.constData();
                retired += fieldOf(r, "DelKubun") == "1";
            }
        }
        EXPECT_GT(retired, 0);
        EXPECT_GT(lastYear, 0);
        EXPECT_GT(visitorsHere["3"], 0);
        EXPECT_GT(visitorsHere["4"], 0);
    }
}

// The trimmed KettoNum of each record, with duplicates collapsed.
std::set<QByteArray> kettoNums(const std::vector<QByteArray>& records)
{
    std::set<QByteArray> out;
    for (const QByteArray& r : records)
        out.insert(fieldOf(r, "KettoNum"));
    return out;
}

// Foals come with their birth and sale records, unnamed until they are registered to race.
TEST_F(GeneratedFeed, FoalsComeWithBirthRecordsOnly)
{
    // Each foal needs exactly one SK number, no UM number and no HY number.
    const std::set<QByteArray> sk = kettoNums(s_kept->at("SK")), um = kettoNums(s_kept->at("UM")),
                               hy = kettoNums(s_kept->at("HY"));
    ASSERT_GT(s_summary->foals.size(), 100);
    std::set<QByteArray> foals, years;
    int named = 0;
    for (const QString& k : s_summary->foals) {
        const QByteArray n = k.toLatin1();
        EXPECT_EQ(sk.count(n), 1u) << n.constData();
        EXPECT_EQ(um.count(n), 0u) << n.constData();
        named += int(hy.count(n));
        // The first four characters of the foals' numbers must cover exactly 2023 and 2024.
        years.insert(n.left(4));
        foals.insert(n);
    }
    EXPECT_EQ(years, (std::set<QByteArray>{"2023", "2024"}));
    EXPECT_EQ(named, 0);
    int sold = 0, unsold = 0;
    for (const QByteArray& hs : s_kept->at("HS")) {
        if (!foals.count(fieldOf(hs, "KettoNum")))
            continue;
        ++sold;
        // A zero Price counts as unsold; sold counts every HS record of a foal and must exceed ten
        // times unsold.
        unsold += fieldOf(hs, "Price").toLongLong() == 0;
    }
    EXPECT_GT(unsold, 0);
    EXPECT_GT(sold, 10 * unsold);
}

TEST_F(GeneratedFeed, SomeBreedingHorsesHaveTheirRacingRecords)
{
    std::map<QByteArray, QByteArray> um;
    for (const QByteArray& r : s_kept->at("UM"))
        um[fieldOf(r, "KettoNum")] = r;
    int raced = 0;
    // HN records with an empty KettoNum are skipped. The others must match a UM record with the
    // same Bamei and SexCD, DelKubun '1' and a positive RaceCount.
    for (const QByteArray& hn : s_kept->at("HN")) {
        const QByteArray ketto = fieldOf(hn, "KettoNum");
        if (ketto.isEmpty())
            continue;
        ++raced;
        const auto it = um.find(ketto);
        ASSERT_NE(it, um.end()) << ketto.constData();
        EXPECT_EQ(fieldOf(it->second, "Bamei"), fieldOf(hn, "Bamei"));
        EXPECT_EQ(fieldOf(it->second, "DelKubun"), "1");
        EXPECT_EQ(fieldOf(it->second, "SexCD"), fieldOf(hn, "SexCD"));
        EXPECT_GT(fieldOf(it->second, "RaceCount").toInt(), 0);
    }
    EXPECT_GT(raced, 50);
}

TEST_F(GeneratedFeed, SomeTrainingRunsAreDeliveredAgainOrWithdrawn)
{
    for (const char* type : {"HC", "WC"}) {
        SCOPED_TRACE(type);
        // Per run (date, time, horse): make date and data kind of each delivery, in delivery order.
        std::map<QByteArray, std::vector<std::pair<QByteArray, QByteArray>>> runs;
        // Deliveries of one run share date, time and horse, and appear in the vector in delivery
        // order.
        for (const QByteArray& r : s_kept->at(type))
            runs[fieldOf(r, "ChokyoDate") + fieldOf(r, "ChokyoTime") + fieldOf(r, "KettoNum")].push_back(
                {fieldOf(r, "MakeDate"), fieldOf(r, "DataKubun")});
        int again = 0, withdrawn = 0, lone = 0;
        for (const auto& [run, v] : runs) {
            // A single delivery counts as lone only when its DataKubun is '0'.
            if (v.size() == 1) {
                lone += v[0].second == "0";
                continue;
            }
            // Otherwise there must be exactly two deliveries: the first with DataKubun '1', the
            // second made later. The second counts as withdrawn when it is '0' and as delivered
            // again otherwise.
            ASSERT_EQ(v.size(), 2u) << run.constData();
            EXPECT_EQ(v[0].second, "1") << run.constData();
            EXPECT_GT(v[1].first, v[0].first) << run.constData();
            ++(v[1].second == "0" ? withdrawn : again);
        }
        EXPECT_GT(again, 0);
        EXPECT_GT(withdrawn, 0);
        EXPECT_GT(lone, 0);
    }
}

TEST_F(GeneratedFeed, RecordTimesOfEveryKind)
{
    // Every jockey code delivered in KS records, collected once by an immediately invoked lambda.
    const std::set<QByteArray> jockeys = [] {
        std::set<QByteArray> out;
        for (const QByteArray& r : s_kept->at("KS"))
            out.insert(fieldOf(r, "KisyuCode"));
        return out;
    }();
    std::map<QByteArray, std::set<QByteArray>> g1Courses; // by TokuNum
    std::set<QByteArray> kinds;
    int twoYear = 0, jump = 0, knownJockey = 0, pastJockey = 0;
    for (const QByteArray& rc : s_kept->at("RC")) {
        // RecUmaInfo1 is read untrimmed so the fixed offsets hold: ketto is bytes 0 to 9, the
        // jockey code bytes 91 to 95, the name bytes 96 to 129.
        const QByteArray holder = recField(RC_Layout(), rc, "RecUmaInfo1");
        const QByteArray ketto = holder.left(10), jockey = holder.mid(91, 5);
        EXPECT_FALSE(holder.mid(96, 34).trimmed().isEmpty()) << rc.left(40).constData(); // the jockey's name
        // "00000" counts as pastJockey; any other code must be one delivered in KS.
        if (jockey == "00000") {
            ++pastJockey;
        } else {
            EXPECT_EQ(jockeys.count(jockey), 1u) << jockey.constData();
            ++knownJockey;
        }
        kinds.insert(fieldOf(rc, "RecKubun"));
        // RecInfoKubun '2' records must have GradeCD 'A' and are grouped by TokuNum with their
        // course string; every other record must be '1'.
        if (fieldOf(rc, "RecInfoKubun") == "2") {
            EXPECT_EQ(fieldOf(rc, "GradeCD"), "A");
            g1Courses[fieldOf(rc, "TokuNum")].insert(fieldOf(rc, "JyoCD") + fieldOf(rc, "TrackCD") + fieldOf(rc, "Kyori"));
            continue;
        }
        EXPECT_EQ(fieldOf(rc, "RecInfoKubun"), "1");
        if (fieldOf(rc, "SyubetuCD") == "11") {
            ++twoYear;
            // For SyubetuCD '11', ketto's first four characters must equal Year minus 2: a record
            // of Year 2024 needs "2022".
            EXPECT_EQ(ketto.left(4).toInt(), fieldOf(rc, "Year").toInt() - 2) << rc.left(40).constData();
        }
        // TrackCD 51 or above counts as jump.
        jump += fieldOf(rc, "TrackCD").toInt() >= 51;
    }
    EXPECT_EQ(kinds, (std::set<QByteArray>{"1", "2", "3", "4"}));
    EXPECT_GT(twoYear, 0);
    EXPECT_GT(jump, 0);
    EXPECT_GT(knownJockey, 0);
    EXPECT_GT(pastJockey, 0);
    // The G1 races by special number, each with a record at the course it is run on now.
    EXPECT_EQ(g1Courses.size(), 24u);
    // There must be exactly 24 TokuNum groups. Each course string joins JyoCD, TrackCD and Kyori,
    // so "05231600" means JyoCD 05, TrackCD 23 and Kyori 1600.
    const struct {
        const char* tokuNum;
        const char* course;
    } g1[] = {{"0020", "05231600"}, {"0001", "09181600"}, {"0006", "08183200"}, {"0135", "06172000"}, {"0200", "07231800"}};
    for (const auto& c : g1)
        EXPECT_EQ(g1Courses[c.tokuNum].count(c.course), 1u) << c.tokuNum;
}

TEST_F(GeneratedFeed, SilksAndCourseMapsAreServed)
{
    // Silks: a picture for the description of most owners, the placeholder for the others.
    ASSERT_TRUE(QDir().mkpath(s_tmp->file(QStringLiteral("FK"))));
    // The FK folder is created first because JVFukuFile writes its bitmap there. The map counts
    // return codes per value.
    std::map<int, int> answers;
    for (const QByteArray& bn : s_kept->at("BN")) {
        const QString path = s_tmp->file(QStringLiteral("FK/FK%1.bmp").arg(QString::fromLatin1(fieldOf(bn, "BanusiCode"))));
        // Only 0 and NoData may occur, 0 more than twenty times as often. Either way a 32×32
        // picture must be written.
        ++answers[s_jv->JVFukuFile(cp932::decode(fieldOf(bn, "Fukusyoku")), path)];
        EXPECT_EQ(QImage(path).size(), QSize(32, 32)) << path.toStdString();
    }
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_GT(answers[0], 20 * answers[TJVLink::NoData]);
    EXPECT_GT(answers[TJVLink::NoData], 0);

    // Course maps: every course a race used, also one changed on race day.
    std::set<QString> courses;
    // Course keys join date, JyoCD, Kyori and TrackCD, taken only from central races.
    for (const QByteArray& ra : s_kept->at("RA"))
        if (central(ra))
            courses.insert(QString::fromLatin1(fieldOf(ra, "Year") + fieldOf(ra, "MonthDay") + fieldOf(ra, "JyoCD")
                                               + fieldOf(ra, "Kyori") + fieldOf(ra, "TrackCD")));
    // The CC records of the Saturday spec add changed courses, keyed by the first ten characters
    // of their race key.
    ASSERT_EQ(s_jv->JVRTOpen(QStringLiteral("0B14"), QStringLiteral("20240330")), 0);
    int changes = 0;
    readAll([&](const QByteArray& rec) {
        if (!rec.startsWith("CC"))
            return;
        ++changes;
        courses.insert(QString::fromLatin1(raceKeyOf(rec).left(10) + fieldOf(rec, "Kyori") + fieldOf(rec, "TrackCD")));
    });
    ASSERT_EQ(s_jv->JVClose(), 0);
    EXPECT_GT(changes, 0);
    for (const QString& key : courses) {
        QString path, explanation;
        // Every course key must yield a 256×200 picture and a non-empty explanation.
        ASSERT_EQ(s_jv->JVCourseFile(key, path, explanation), 0) << key.toStdString();
        EXPECT_FALSE(explanation.isEmpty());
        EXPECT_EQ(QImage(path).size(), QSize(256, 200)) << key.toStdString();
    }
}

// A digest of a feed folder's files, names and bytes.
QByteArray feedDigest(const QString& dir)
{
    // Hashes each file's path relative to dir, then its bytes, in sorted order. The digest
    // therefore ignores listing order but changes if any file is renamed, moved or altered.
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    files.sort();
    for (const QString& f : files) {
        // mid(dir.size()) strips the folder prefix, so feeds written to different folders can
        // produce equal digests.
        h.addData(f.mid(dir.size()).toUtf8());
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        h.addData(file.readAll());
    }
    return h.result();
}

// The same seed gives the same feed, byte for byte; another seed another feed.
TEST(JvgenFeed, IsDeterministicForASeed)
{
    TempDir tmp;
    // Each call writes a two-day feed into its own folder under tmp and returns that folder's
    // digest.
    auto digest = [&](const QString& dir, std::uint64_t seed) {
        jvgen::Options o;
        o.out = tmp.file(dir);
        o.from = QDate(2024, 3, 2);
        o.to = QDate(2024, 3, 3);
        o.seed = seed;
        jvgen::generateFeed(o);
        return feedDigest(o.out);
    };
    const QByteArray a = digest(QStringLiteral("a/"), 5);
    EXPECT_EQ(a, digest(QStringLiteral("b/"), 5));
    EXPECT_NE(a, digest(QStringLiteral("c/"), 6));
    // A second feed is never written over a first one.
    EXPECT_THROW(digest(QStringLiteral("a/"), 5), std::invalid_argument);
}

// The coming weekend's cards and real-time files, well over a thousand files written at once, go
// out within the program's own limit of open files, in either format, and the feed is the one
// written without that limit. The limit is set soft and hard in a child process, so that nothing
// raises it again and this process keeps its own.
TEST(JvgenFeed, WritesARaceWeekendWithinTheProgramsLimitOfOpenFiles)
{
    // 256 is set as both the soft and the hard open-file limit in the child.
    constexpr rlim_t kLimit = 256;
    TempDir tmp;
    // Each format is written twice, once freely in this process and once in a child under the
    // limit, and the two digests must match.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "the older format" : "the current format");
        auto options = [&](const char* dir) {
            jvgen::Options o;
            o.out = tmp.file(QString::fromLatin1(dir) + (older ? "-older/" : "/"));
            o.from = QDate(2024, 1, 13);
            o.to = QDate(2024, 1, 14);
            o.seed = 3;
            o.nextWeekend = true;
            o.older = older;
            o.scale = 0.2;
            return o;
        };
        const jvgen::Options free = options("free");
        jvgen::generateFeed(free);
        const jvgen::Options low = options("low");
        // inChild returns the child's wait status. Exit code 3 means setrlimit failed, 1 means
        // generation threw, and its message is printed.
        const int status = inChild([&] {
            const rlimit limit{kLimit, kLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                return 3;
            try {
                jvgen::generateFeed(low);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        int coming = 0;
        // Counts .txt files whose name after the last underscore sorts after 20240114235959,
        // beyond the generated range. More than 1024 are required, four times the limit.
        for (QDirIterator it(low.out, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            coming += it.next().section(u'_', -1) > u"20240114235959";
        EXPECT_GT(coming, int(kLimit) * 4);
        // The feed written under the limit must match the unrestricted one byte for byte.
        EXPECT_EQ(feedDigest(low.out), feedDigest(free.out));
    }
}

} // namespace
