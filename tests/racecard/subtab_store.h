#pragma once
// The race card's store made by code, with the master records of the sub tabs stored through the
// store's writers, and a runner grid filled by the test.
#include "card_fixture.h"
#include "platform/numfmt.h"
#include "racecard/index_tab.h"
#include "racecard/subtabs.h"
#include "store/kako_idx.h"

#include <functional>

inline void setAll(RecordBuilder& b, FieldValues values)
{
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), u8(value));
}

// A record of the layout through its copy routine and writer.
template <class Rec>
void storeRecord(const Layout& l, FieldValues values, bool (*copy)(const QByteArray&, int, Rec&), Rec& buffer,
                 const std::function<WriteResult()>& add)
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", "20240101");
    setAll(b, values);
    ASSERT_TRUE(copy(b.bytes(), int(b.bytes().size()), buffer));
    ASSERT_TRUE(written(add()));
}

inline QStringList texts(std::initializer_list<const char*> t)
{
    QStringList l;
    for (const char* s : t)
        l << u8(s);
    return l;
}

// The texts of some cells of a row.
inline QStringList rowTexts(const StringGridModel& g, int r, std::initializer_list<int> cols)
{
    QStringList l;
    for (int c : cols)
        l << g.Cells(c, r);
    return l;
}

// A past-run line of the rating engine (runner-grid columns 51-60) at 東京 on 2024-01-01.
struct PastRun {
    const char* dist;
    const char* rw;
    const char* ls;
    const char* sg;
    const char* time = "";
    const char* l3 = "";
};

inline QString kakoLine(const PastRun& r)
{
    RecordBuilder b(KAKO_IDX_Layout());
    b.set("RaceDate", "20240101").set("JyoCD", "05").set("RaceNum", "11").set("Dist", u8(r.dist))
        .set("RwIdx", r.rw).set("LsIdx", r.ls).set("SgIdx", r.sg).set("Time", r.time).set("HaronTimeL3", r.l3);
    return Cnv_SJIS_Uni(Trm_Ansi_Right(b.bytes().mid(2, 110)));
}

// A runner grid of n rows with frames, horse numbers, names and KettoNum; the test sets the
// rest.
inline void runners(StringGridModel& uma, int n)
{
    uma.setColCount(kCardGridCols);
    uma.setRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
        uma.setCells(0, r, QString::number((r + 1) / 2));
        uma.setCells(1, r, numfmt::zeroPad(r, 2));
        uma.setCells(4, r, u8("テスト%1").arg(r));
        uma.setCells(5, r, QStringLiteral("20210%1").arg(r, 5, 10, QLatin1Char('0')));
    }
}

class SubTabTest : public CardStoreTest {
protected:
    // 東京 11R of 2024-06-02 (the race of storeRace) with post time, unless a test changes it.
    SubTabRace race{{QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"), QStringLiteral("11")},
                    u8("芝1600m"),
                    u8("15：40")};

    static void storeHorseRecord(FieldValues values) { storeRecord(UM_Layout(), values, Set_UM_Rec, gUMRec, UmamasADD); }
};
