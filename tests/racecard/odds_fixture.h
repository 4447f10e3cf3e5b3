#pragma once
// A small store for the odds and bet tabs: the race line, odds lines O1-O6 and the payout line of
// one race (2024-06-02, 東京 11R) written through the store's writers, and a runner grid made by
// code (row h is horse h).
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

inline QByteArray two(int n)
{
    return numfmt::zeroPadA(n, 2);
}

struct Race {
    QString Year = QStringLiteral("2024");
    QString MonthDay = QStringLiteral("0602");
    QString JyoCD = QStringLiteral("05");
    QString RaceNum = QStringLiteral("11");
};

class OddsStoreTest : public StoreTest {
protected:
    // A record of the race with its head filled in.
    RecordBuilder record(const Layout& l, const char* dataKubun, const Race& r = Race()) const
    {
        RecordBuilder b(l);
        b.set("DataKubun", dataKubun).set("MakeDate", "20240602").set("Year", r.Year).set("MonthDay", r.MonthDay)
            .set("JyoCD", r.JyoCD).set("Kaiji", "03").set("Nichiji", "02").set("RaceNum", r.RaceNum);
        return b;
    }
    RecordBuilder odds(const Layout& l, const char* dataKubun, const Race& r = Race()) const
    {
        RecordBuilder b = record(l, dataKubun, r);
        b.set("HappyoTime", "06021530");
        return b;
    }

    // Stores a record through the writer of its type.
    void store(const RecordBuilder& b, const Race& r = Race())
    {
        const QByteArray& rec = b.bytes();
        const int n = int(rec.size());
        const QByteArray type = rec.left(2);
        bool copied = false;
        WriteResult w = WriteResult::Refused;
        if (type == "RA") {
            copied = Set_RA_Rec(rec, n, gRARec);
            w = RGaiyoADD(r.JyoCD);
        } else if (type == "HR") {
            copied = Set_HR_Rec(rec, n, gHRRec);
            w = HarModADD();
        } else if (type == "O1") {
            copied = Set_O1_Rec(rec, n, gO1Rec);
            w = OdTanHukADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        } else if (type == "O2") {
            copied = Set_O2_Rec(rec, n, gO2Rec);
            w = OdUrenADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        } else if (type == "O3") {
            copied = Set_O3_Rec(rec, n, gO3Rec);
            w = OdWideADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        } else if (type == "O4") {
            copied = Set_O4_Rec(rec, n, gO4Rec);
            w = OdUtanADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        } else if (type == "O5") {
            copied = Set_O5_Rec(rec, n, gO5Rec);
            w = OdSanrenADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        } else if (type == "O6") {
            copied = Set_O6_Rec(rec, n, gO6Rec);
            w = OdSantanADD(r.Year, r.MonthDay, r.JyoCD, r.RaceNum);
        }
        ASSERT_TRUE(copied) << type.constData();
        ASSERT_NE(w, WriteResult::Refused) << type.constData();
    }

    void storeRace(const char* dataKubun, const Race& r = Race()) { store(record(RA_Layout(), dataKubun, r), r); }

    // A runner grid of n runners: frame, two-digit number, name ウマ<h> (full-width), horse id.
    static void runnerGrid(StringGridModel& g, int n)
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

    Race race;
};
