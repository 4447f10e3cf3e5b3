#pragma once
// A store in a temporary folder for the PDF and HTML race cards: races, runners, horses,
// trainers, placing counts and odds stored through the store's own writers, and index formulas
// that record every call.
#include "rating/globals.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/record_store.h"
#include "support/recording_formulas.h"
#include "support/store_fixture.h"

#include <QMap>
#include <QStringList>

#include <ostream>
#include <utility>
#include <vector>

class ExportStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        gBbdCmp = gCmpChuIdx = gCmpChiIdx = false;
    }
    void TearDown() override { gBbdCmp = gCmpChuIdx = gCmpChiIdx = false; }

    static void storeTrainer(const char* code, const char* shortName, const char* tozai)
    {
        RecordBuilder b(CH_Layout());
        b.set("DataKubun", "1").set("MakeDate", "20240101").set("ChokyosiCode", code)
            .set("ChokyosiRyakusyo", u8(shortName)).set("TozaiCD", tozai).set("DelKubun", "0");
        ASSERT_TRUE(Set_CH_Rec(b.bytes(), int(b.bytes().size()), gCHRec));
        ASSERT_TRUE(written(ChoMasADD(QString::fromLatin1(code))));
    }

    // The breeding line naming the sire, dam and dam's sire by breeding number, and their names.
    static void storePedigree(const char* ketto, const char* sire, const char* dam, const char* damSire)
    {
        RecordBuilder sk(SK_Layout());
        sk.set("DataKubun", "1").set("MakeDate", "20240101").set("KettoNum", ketto);
        const char* names[] = {sire, dam, damSire};
        const int entry[] = {1, 2, 5};
        for (int k = 0; k < 3; ++k) {
            const QByteArray num = QByteArray(ketto).right(7) + QByteArray::number(100 + entry[k]);
            sk.set(QStringLiteral("HansyokuNum%1").arg(entry[k]), num);
            if (!names[k])
                continue;
            RecordBuilder hn(HN_Layout());
            hn.set("DataKubun", "1").set("MakeDate", "20240101").set("HansyokuNum", num).set("Bamei", u8(names[k]));
            ASSERT_TRUE(Set_HN_Rec(hn.bytes(), int(hn.bytes().size()), gHNRec));
            ASSERT_TRUE(written(HanMasADD()));
        }
        ASSERT_TRUE(Set_SK_Rec(sk.bytes(), int(sk.bytes().size()), gSKRec));
        ASSERT_TRUE(written(SanMasADD()));
    }

    // The horse line with the pedigree names of entries 1, 2 and 5.
    static void storeHorse(const char* ketto, const char* sire, const char* dam, const char* damSire)
    {
        RecordBuilder b(UM_Layout());
        b.set("DataKubun", "1").set("MakeDate", "20240101").set("KettoNum", ketto).set("Bamei", u8("テストホース"))
            .set("Ketto3InfoBamei1", u8(sire)).set("Ketto3InfoBamei2", u8(dam)).set("Ketto3InfoBamei5", u8(damSire));
        ASSERT_TRUE(Set_UM_Rec(b.bytes(), int(b.bytes().size()), gUMRec));
        ASSERT_TRUE(written(UmamasADD()));
    }

    // The runner's placing counts of a stored race: prize (units of 100 yen) and the six counts
    // of each of distance turf, distance dirt, course turf and course dirt.
    static void storePlacing(const char* date, const char* jyo, const char* raceNum, const char* ketto,
                             const char* prize, const char* kyoriSiba, const char* kyoriDart, const char* jyoSiba,
                             const char* jyoDart)
    {
        const QByteArray d(date);
        RecordBuilder b(CK_RecLayout());
        b.set("DataKubun", "7").set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4))
            .set("JyoCD", jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum).set("KettoNum", ketto)
            .set("RuikeiSyutokuHeichi", prize);
        // Every group of a series gets the same counts, whatever band the race falls in.
        const std::pair<const char*, const char*> series[] = {
            {"UmaSibaKyori", kyoriSiba}, {"UmaDartKyori", kyoriDart}, {"UmaSibaJyo", jyoSiba}, {"UmaDartJyo", jyoDart}};
        for (const auto& [name, counts] : series) {
            for (int g = 0; g < 10 && CK_RecLayout().field(QString::fromLatin1(name)).posAt(g) > 0; ++g)
                b.set(QString::fromLatin1(name), QByteArray(counts), g);
        }
        ASSERT_TRUE(Set_CK_Rec(b.bytes(), int(b.bytes().size()), gCKRec));
        ASSERT_TRUE(written(ChaDosADD(QString::fromLatin1(jyo))));
    }

    static void storeOdds(const char* date, const char* jyo, const char* raceNum, const char* dataKubun,
                          const char* happyoTime)
    {
        const QByteArray d(date);
        RecordBuilder b(O2_Layout());
        b.set("DataKubun", dataKubun).set("MakeDate", d).set("Year", d.left(4)).set("MonthDay", d.mid(4, 4))
            .set("JyoCD", jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", raceNum)
            .set("HappyoTime", happyoTime);
        ASSERT_TRUE(Set_O2_Rec(b.bytes(), int(b.bytes().size()), gO2Rec));
        ASSERT_TRUE(written(OdUrenADD(QString::fromLatin1(d.left(4)), QString::fromLatin1(d.mid(4, 4)),
                                      QString::fromLatin1(jyo), QString::fromLatin1(raceNum))));
    }

    RecordingFormulas formulas;
};
