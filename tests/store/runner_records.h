/*
 * Builds raw race (RA), runner (SE) and horse (UM) records with RecordBuilder and passes them to
 * the store's parse-then-add pairs. Each store helper first fills a global record (gRARec, gSERec,
 * gUMRec or gUMOldRec) with the matching Set_ call, then calls the add routine that reads that
 * global. The race and runner builders share the date, course, meeting and race fields, so a
 * stored race supplies the attributes that its runner lines copy.
 */
#pragma once
// JV-Data records of a race, its runners and their horses, made field by field for store tests.
#include "store/glb_dclr.h"

#include <gtest/gtest.h>

namespace testrec {

// Default pedigree number for runners and horses; the tests look stored lines up by it.
inline const char* const kHorse = "2021105678";

// A race of 3 November 2024 with every attribute that runner lines copy.
inline QByteArray raRecord(const char* jyo, const char* raceNum, const char* trackCD = "11")
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", "20241101").set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", jyo).set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum)
        .set("TrackCD", trackCD).set("Kyori", "1600").set("SyubetuCD", "13").set("JyokenCD5", "005")
        .set("GradeCD", "A").set("KigoCD", "N02").set("Ryakusyo6", QStringLiteral("天皇賞"));
    return b.bytes();
}

inline void storeRA(const QByteArray& rec)
{
    // ASSERT_TRUE is allowed here because the helper returns void, and a failed parse stops the
    // test before RGaiyoADD reads gRARec. The two bytes at offset 19 of the raw record are passed
    // as the racecourse code.
    ASSERT_TRUE(Set_RA_Rec(rec, rec.size(), gRARec));
    RGaiyoADD(QString::fromLatin1(rec.mid(19, 2)));
}

// A final-results runner of that race.
inline RecordBuilder seRecord(const char* jyo, const char* raceNum = "11", const char* ketto = kHorse,
                              const char* makeDate = "20241103")
{
    RecordBuilder b(SE_RecLayout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", jyo).set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum)
        .set("Wakuban", "2").set("Umaban", "03").set("KettoNum", ketto).set("Bamei", QStringLiteral("テストホース"))
        .set("SexCD", "1").set("IJyoCD", "0").set("NyusenJyuni", "02").set("KakuteiJyuni", "02")
        .set("Jyuni1c", "05").set("Jyuni2c", "04").set("Jyuni3c", "03").set("Jyuni4c", "02")
        .set("HaronTimeL3", "345").set("Honsyokin", "4000").set("Fukasyokin", "10").set("KyakusituKubun", "2");
    // The 16-byte run goes after TimeDiff so that a test can check that the stored line leaves
    // these bytes out.
    b.put(SE_RecLayout().field(QStringLiteral("TimeDiff")).pos + 5, "1234567890123456"); // data-mining bytes
    return b;
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
// returning void; the caller checks the WriteResult instead.
inline WriteResult storeSE(const RecordBuilder& b, bool olderSireLayout = false)
{
    const QByteArray& rec = b.bytes();
    EXPECT_TRUE(Set_SE_Rec(rec, rec.size(), gSERec));
    const QString jcd = QString::fromLatin1(rec.mid(19, 2));
    return olderSireLayout ? RShosaADD_old(jcd) : RShosaADD(jcd);
}

// A horse with a sire (pedigree entry 1) and a dam's sire (entry 5), other entries filled too.
inline QByteArray umRecord(const char* ketto, bool older = false)
{
    RecordBuilder b(older ? UM_OldLayout() : UM_Layout());
    // Pedigree numbers are 10 bytes wide in the current layout and 8 in the older one. For k = 1,
    // 1100000001 becomes 00000001 under the older layout.
    const int w = older ? 8 : 10;
    b.set("DataKubun", "1").set("MakeDate", "20241001").set("KettoNum", ketto).set("Bamei", QStringLiteral("テストホース"));
    for (int k = 1; k <= 14; ++k) {
        b.set(QStringLiteral("Ketto3InfoHansyokuNum%1").arg(k), QByteArray::number(1100000000 + k).right(w));
        b.set(QStringLiteral("Ketto3InfoBamei%1").arg(k), QStringLiteral("祖先%1").arg(k));
    }
    return b.bytes();
}

inline void storeUM(const QByteArray& rec)
{
    // The record length picks the layout. Only a record of exactly UM_REC::Size goes through the
    // current parser and add routine; any other length goes through the older pair.
    if (rec.size() == UM_REC::Size) {
        ASSERT_TRUE(Set_UM_Rec(rec, rec.size(), gUMRec));
        UmamasADD();
    } else {
        ASSERT_TRUE(Set_UM_Rec_old(rec, rec.size(), gUMOldRec));
        UmamasADD_old();
    }
}

} // namespace testrec
