#pragma once
// A store made by code for the sub-tab loaders: master records through the store's writers,
// race and runner lines appended field by field, and a runner grid filled by the test.
#include "platform/stringgrid_model.h"
#include "racecard/index_tab.h"
#include "racecard/subtabs.h"
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

using Values = std::initializer_list<std::pair<const char*, const char*>>;

inline void setAll(RecordBuilder& b, Values values)
{
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), u8(value));
}

// A record of the layout through its copy routine and writer.
template <class Rec>
void storeRecord(const Layout& l, Values values, bool (*copy)(const QByteArray&, int, Rec&), Rec& buffer,
                 const std::function<WriteResult()>& add)
{
    RecordBuilder b(l);
    b.set("DataKubun", "1").set("MakeDate", "20240101");
    setAll(b, values);
    ASSERT_TRUE(copy(b.bytes(), int(b.bytes().size()), buffer));
    ASSERT_TRUE(written(add()));
}

// The stored line (without CR LF) of a built record appended to its file.
inline void appendStored(const RecordBuilder& b, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(b.bytes().mid(2, b.bytes().size() - 4) + "\r\n");
}

class SubTabTest : public StoreTest {
protected:
    // 東京 11R of 2024-06-02 unless a test changes it.
    SubTabRace race{QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"), QStringLiteral("11"),
                    u8("芝1600m"), u8("15：40")};

    // This test's race line: turf 1600 m, post time 15:40, no changes.
    void storeRace(Values values)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "2").set("Year", race.Year).set("MonthDay", race.MonthDay).set("JyoCD", race.JyoCD)
            .set("RaceNum", race.RaceNum).set("TrackCD", "11").set("Kyori", "1600").set("HassoTime", "1540")
            .set("HassoTimeBefore", "0000").set("KyoriBefore", "0000").set("TrackCDBefore", "00");
        setAll(b, values);
        appendStored(b, Mk_RA_Path(race.Year, race.MonthDay, race.JyoCD));
    }
    // A runner line of the race date yyyymmdd, racecourse and race number.
    static void storeRunner(const QString& date, const QString& jyo, const QString& raceNum, Values values)
    {
        RecordBuilder b(SE_Layout());
        b.set("DataKubun", "7").set("Year", date.left(4)).set("MonthDay", date.mid(4, 4)).set("JyoCD", jyo)
            .set("RaceNum", raceNum);
        setAll(b, values);
        appendStored(b, Mk_SE_Path(date.left(4), date.mid(4, 4), jyo));
    }
    // A runner line of this test's race.
    void storeThisRunner(Values values)
    {
        storeRunner(race.Year + race.MonthDay, race.JyoCD, race.RaceNum, values);
    }
    static void storeHorse(Values values) { storeRecord(UM_Layout(), values, Set_UM_Rec, gUMRec, UmamasADD); }

    // A runner grid of n rows with horse numbers, names and KettoNum; the test sets the rest.
    static void runners(StringGridModel& uma, int n)
    {
        uma.setColCount(81);
        uma.setRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
            uma.setCells(0, r, QString::number((r + 1) / 2));
            uma.setCells(1, r, QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
            uma.setCells(4, r, u8("テスト%1").arg(r));
            uma.setCells(5, r, QStringLiteral("20210%1").arg(r, 5, 10, QLatin1Char('0')));
        }
    }
};
