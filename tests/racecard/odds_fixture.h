#pragma once
// Odds and payout lines of a race (2024-06-02 東京 11R unless said otherwise) written through the
// store's writers, and a runner grid made by code (row h is horse h), for the odds tab, the bet tab
// and the horse-mark file.
#include "card_fixture.h"
#include "platform/numfmt.h"

inline QByteArray two(int n)
{
    return numfmt::zeroPadA(n, 2);
}

inline const RaceKey kRace{QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"), QStringLiteral("11")};

// A record of the race with its head filled in (odds records with an announcement time).
inline RecordBuilder raceRecord(const Layout& l, const char* dataKubun, const RaceKey& k = kRace)
{
    RecordBuilder b(l);
    b.set("DataKubun", dataKubun).set("MakeDate", "20240602").set("Year", k.Year).set("MonthDay", k.MonthDay)
        .set("JyoCD", k.JyoCD).set("Kaiji", "03").set("Nichiji", "02").set("RaceNum", k.RaceNum);
    if (l.type().startsWith('O'))
        b.set("HappyoTime", "06021530");
    return b;
}

// Stores an odds or payout record through the writer of its type.
inline void storeRecord(const RecordBuilder& b, const RaceKey& k = kRace)
{
    const QByteArray& rec = b.bytes();
    const int n = int(rec.size());
    const QByteArray type = rec.left(2);
    struct Writer {
        const char* type;
        bool (*copy)(const QByteArray&, int);
        WriteResult (*write)(const RaceKey&);
    };
    static const Writer writers[] = {
        {"HR", [](const QByteArray& r, int n) { return Set_HR_Rec(r, n, gHRRec); }, [](const RaceKey&) { return HarModADD(); }},
        {"O1", [](const QByteArray& r, int n) { return Set_O1_Rec(r, n, gO1Rec); },
         [](const RaceKey& k) { return OdTanHukADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
        {"O2", [](const QByteArray& r, int n) { return Set_O2_Rec(r, n, gO2Rec); },
         [](const RaceKey& k) { return OdUrenADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
        {"O3", [](const QByteArray& r, int n) { return Set_O3_Rec(r, n, gO3Rec); },
         [](const RaceKey& k) { return OdWideADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
        {"O4", [](const QByteArray& r, int n) { return Set_O4_Rec(r, n, gO4Rec); },
         [](const RaceKey& k) { return OdUtanADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
        {"O5", [](const QByteArray& r, int n) { return Set_O5_Rec(r, n, gO5Rec); },
         [](const RaceKey& k) { return OdSanrenADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
        {"O6", [](const QByteArray& r, int n) { return Set_O6_Rec(r, n, gO6Rec); },
         [](const RaceKey& k) { return OdSantanADD(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }},
    };
    for (const Writer& w : writers)
        if (type == w.type) {
            ASSERT_TRUE(w.copy(rec, n)) << w.type;
            ASSERT_NE(w.write(k), WriteResult::Refused) << w.type;
            return;
        }
    FAIL() << "no writer for " << type.constData();
}

// Stores odds of one entry block: the entries in order from the first.
inline void storeOdds(const Layout& l, const char* dataKubun, const char* block,
                      std::initializer_list<const char*> entries, const RaceKey& k = kRace)
{
    RecordBuilder b = raceRecord(l, dataKubun, k);
    int i = 0;
    for (const char* e : entries)
        b.set(QString::fromLatin1(block), e, i++);
    storeRecord(b, k);
}

// A runner grid of n runners: frame, two-digit number, name ウマ<h> (full-width digits), horse id.
inline void runnerGrid(StringGridModel& g, int n)
{
    g.setColCount(20);
    g.setRowCount(n + 1);
    for (int h = 1; h <= n; ++h) {
        g.setCells(0, h, Cnv_Umaban_Wakuban(QString::fromLatin1(two(h)), n));
        g.setCells(1, h, QString::fromLatin1(two(h)));
        g.setCells(4, h, u8("ウマ") + Cnv_Str_FullWidth(QString::number(h)));
        g.setCells(5, h, QStringLiteral("20210%1").arg(h, 5, 10, QLatin1Char('0')));
    }
}
