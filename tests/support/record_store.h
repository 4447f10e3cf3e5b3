#pragma once
// Records stored through the store's own copy routines and writers, for tests: each record is
// built field by field from (field name, UTF-8 value) pairs, a case's fields over the defaults.
#include "store/glb_dclr.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// Field names and their UTF-8 values.
using Fields = std::vector<std::pair<const char*, const char*>>;

inline void put(RecordBuilder& b, const Fields& fields)
{
    for (const auto& [name, value] : fields)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
}

// A record of a layout from fields, copied into its buffer by its copy routine and stored by its
// writer.
template <class Rec>
void storeRecord(const Layout& layout, bool (*set)(const QByteArray&, int, Rec&), Rec& buffer,
                 const std::function<WriteResult()>& write, const Fields& fields)
{
    RecordBuilder b(layout);
    put(b, fields);
    ASSERT_TRUE(set(b.bytes(), int(b.bytes().size()), buffer));
    ASSERT_TRUE(written(write()));
}

// A race with final results on date yyyymmdd at racecourse jyo.
inline void storeRace(const char* date, const char* jyo, const char* raceNum, const Fields& fields)
{
    const QByteArray d(date);
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4))
        .set("JyoCD", jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum);
    put(b, fields);
    ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
    ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(jyo))));
}

// The horse's runner line in that race (stored after the race: it copies the race's fields);
// it also enters the run into the horse's race index.
inline void storeRunner(const char* date, const char* jyo, const char* raceNum, const char* ketto,
                        const Fields& fields)
{
    const QByteArray d(date);
    RecordBuilder b(SE_RecLayout());
    b.set("DataKubun", "7").set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4))
        .set("JyoCD", jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum)
        .set("KettoNum", ketto).set("Bamei", QStringLiteral("テストホース")).set("SexCD", "1").set("IJyoCD", "0");
    put(b, fields);
    ASSERT_TRUE(Set_SE_Rec(b.bytes(), int(b.bytes().size()), gSERec));
    ASSERT_TRUE(written(RShosaADD(QString::fromLatin1(jyo))));
}
