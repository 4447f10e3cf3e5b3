#pragma once
// Jockey, trainer, race and runner records stored through the store's copy routines and writers,
// each built from (field name, UTF-8 value) pairs over a few defaults.
#include "store/glb_dclr.h"

#include <QString>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace personrec {

using Fields = std::vector<std::pair<const char*, const char*>>;

inline void put(RecordBuilder& b, const Fields& fields)
{
    for (const auto& [name, value] : fields)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
}

inline void storeKS(const char* code, const Fields& fields)
{
    RecordBuilder b(KS_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240601").set("KisyuCode", code).set("DelKubun", "0").set("TozaiCD", "1");
    put(b, fields);
    ASSERT_TRUE(Set_KS_Rec(b.bytes(), int(b.bytes().size()), gKSRec));
    ASSERT_TRUE(written(KshMasADD(QString::fromLatin1(code))));
}

inline void storeCH(const char* code, const Fields& fields)
{
    RecordBuilder b(CH_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240601").set("ChokyosiCode", code).set("DelKubun", "0").set("TozaiCD", "1");
    put(b, fields);
    ASSERT_TRUE(Set_CH_Rec(b.bytes(), int(b.bytes().size()), gCHRec));
    ASSERT_TRUE(written(ChoMasADD(QString::fromLatin1(code))));
}

// A race of date yyyymmdd at racecourse jyo.
inline void storeRace(const char* date, const char* jyo, const char* raceNum, const Fields& fields)
{
    const QByteArray d(date);
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4)).set("JyoCD", jyo)
        .set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum);
    put(b, fields);
    ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
    ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(jyo))));
}

// A runner of that race: a turf mile run with final results unless the fields say otherwise.
inline void storeRunner(const char* date, const char* jyo, const char* raceNum, const char* ketto,
                        const Fields& fields)
{
    const QByteArray d(date);
    RecordBuilder b(SE_RecLayout());
    b.set("DataKubun", "7").set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4)).set("JyoCD", jyo)
        .set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum).set("KettoNum", ketto)
        .set("Bamei", QStringLiteral("テストホース")).set("SexCD", "1").set("IJyoCD", "0").set("Umaban", "01");
    put(b, fields);
    ASSERT_TRUE(Set_SE_Rec(b.bytes(), int(b.bytes().size()), gSERec));
    ASSERT_TRUE(written(RShosaADD(QString::fromLatin1(jyo))));
}

} // namespace personrec
