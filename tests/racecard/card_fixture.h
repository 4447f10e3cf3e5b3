#pragma once
// A small store made by code for the race card: race, runner and special-registration lines
// written field by field, jockeys, horses and race indexes through the store's writers; and a top
// window with a scripted JV-Link for the window tests.
#include "app/app_dclr.h"
#include "platform/stringgrid_model.h"
#include "racecard/racecard_dclr.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/scripted_jvlink.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <ostream>
#include <utility>

// The texts of a column below the heading row.
inline QStringList columnTexts(const StringGridModel& g, int c)
{
    QStringList l;
    for (int r = 1; r < g.RowCount(); ++r)
        l << g.Cells(c, r);
    return l;
}

using FieldValues = std::initializer_list<std::pair<const char*, const char*>>;

// A stored line of a layout (without CR LF) from field values given as UTF-8.
inline QByteArray storedLine(const Layout& l, FieldValues values)
{
    RecordBuilder b(l);
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    return b.bytes().mid(2, b.bytes().size() - 4);
}

inline void appendLine(const QString& path, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::Append))
        throw std::runtime_error("cannot append to " + path.toStdString());
    f.write(line + "\r\n");
}

// A race of 2024-06-02, race 11 at 東京 unless the values say otherwise.
inline QByteArray raceLine(FieldValues values)
{
    RecordBuilder b(RA_Layout());
    for (const auto& [name, value] : FieldValues{{"DataKubun", "2"}, {"Year", "2024"}, {"MonthDay", "0602"},
                                                  {"JyoCD", "05"}, {"Kaiji", "03"}, {"Nichiji", "02"},
                                                  {"RaceNum", "11"}, {"TrackCD", "11"}, {"Kyori", "2400"},
                                                  {"KyoriBefore", "0000"}, {"TrackCDBefore", "00"},
                                                  {"HassoTime", "1540"}, {"HassoTimeBefore", "0000"}})
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    return b.bytes().mid(2, b.bytes().size() - 4);
}

inline RaceKey raceKeyOf(const QByteArray& ra)
{
    auto f = [&](const char* n) { return QString::fromLatin1(Get_RA_FieldA(ra, QString::fromLatin1(n))); };
    return {f("Year"), f("MonthDay"), f("JyoCD"), f("RaceNum")};
}

inline RaceKey storeRace(FieldValues values)
{
    const QByteArray line = raceLine(values);
    const RaceKey k = raceKeyOf(line);
    appendLine(Mk_RA_Path(k.Year, k.MonthDay, k.JyoCD), line);
    return k;
}

// A runner line of race k; the race fields come from k.
inline void storeRunner(const RaceKey& k, FieldValues values, const char* dataKubun = "2")
{
    RecordBuilder b(SE_Layout());
    b.set("DataKubun", dataKubun).set("Year", k.Year).set("MonthDay", k.MonthDay).set("JyoCD", k.JyoCD)
        .set("RaceNum", k.RaceNum).set("Kaiji", "03").set("Nichiji", "02").set("IJyoCD", "0");
    for (const auto& [name, value] : values)
        b.set(QString::fromLatin1(name), QString::fromUtf8(value));
    appendLine(Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD), b.bytes().mid(2, b.bytes().size() - 4));
}

inline void storeJockey(const char* code, const char* tozai)
{
    RecordBuilder b(KS_Layout());
    b.set("KisyuCode", code).set("TozaiCD", tozai).set("MakeDate", "20240101");
    ASSERT_TRUE(Set_KS_Rec(b.bytes(), int(b.bytes().size()), gKSRec));
    KshMasADD(QString::fromLatin1(code));
}

inline void storeHorse(const char* ketto, const char* owner)
{
    RecordBuilder b(UM_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240101").set("KettoNum", ketto).set("BanusiCode", owner);
    ASSERT_TRUE(Set_UM_Rec(b.bytes(), int(b.bytes().size()), gUMRec));
    UmamasADD();
}

// A special-registration entry of 70 bytes: number, KettoNum, name, sex, training centre,
// trainer code and short name, weight carried.
inline QByteArray tokuEntry(int num, const char* ketto, const char* name, const char* sex, const char* tozai,
                            const char* trainerCode, const char* trainer, const char* futan)
{
    auto pad = [](const QByteArray& b, int w) { return b + QByteArray(w - b.size(), ' '); };
    QByteArray e = QByteArray::number(num).rightJustified(3, '0') + pad(ketto, 10) + pad(Cnv_Uni_SJIS(u8(name)), 36)
                   + "  " + pad(sex, 1) + pad(tozai, 1) + pad(trainerCode, 5) + pad(Cnv_Uni_SJIS(u8(trainer)), 8)
                   + pad(futan, 3) + " ";
    return e;
}

class CardStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        gExeDir = tmp.path();
        gFileDir = tmp.path() + QStringLiteral("file/");
        gYsMark[1] = u8("◎");
        gYsMark[2] = u8("○");
        gUmaDbMode = u8("通常");
        resetOpening();
    }
    void TearDown() override { resetOpening(); }
    static void resetOpening()
    {
        gOpnShuMode.clear();
        gOpnShuRcList = gOpnShuToku = gOpnShuPopup = 0;
        gOpnShuChiGrd = false;
        for (QString* s : {&gOpnRaceDate, &gOpnJyoCD, &gOpnRaceNum, &gOpnPopYear, &gOpnPopMonthDay, &gOpnPopJyoCD,
                           &gOpnPopRaceNum})
            s->clear();
    }

    // The runner grids of a race loaded without a window.
    struct Loaded {
        StringGridModel uma;
        StringGridModel kako;
        RunnerLoad load;
        QString cell(int col, int row) const { return uma.Cells(col, row); }
        int rows() const { return uma.RowCount() - 1; }
    };
    static std::unique_ptr<Loaded> loadRunners(const RaceKey& k, bool toku = false)
    {
        auto l = std::make_unique<Loaded>();
        l->uma.setColCount(kCardGridCols);
        l->kako.setColCount(kCardGridCols);
        RunnerLoadArgs a;
        a.key = k;
        a.toku = toku;
        a.crs = u8("芝2400m");
        l->load = Load_Runner_Grids(l->uma, l->kako, a);
        return l;
    }
};

// The store and a top window with a scripted JV-Link; race cards open in its window area.
class CardWindowTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        top = std::make_unique<TfrTop>(makeJVLink());
        top->resize(1280, 960);
        top->show();
        gFrmIDCount = 0;
        gKakoMode = 1;
        gRaceVtr = false;
    }
    void TearDown() override
    {
        top.reset();
        CardStoreTest::TearDown();
    }
    // The top window's JV-Link: the scripted double unless a test serves a feed.
    virtual std::unique_ptr<TJVLink> makeJVLink()
    {
        auto jv = std::make_unique<ScriptedJVLink>();
        jvlink = jv.get();
        return jv;
    }
    // Opens the card of race k from the race list.
    TfrMain* openFromList(const RaceKey& k)
    {
        gOpnShuRcList = 1;
        gOpnRaceDate = k.Year + k.MonthDay;
        gOpnJyoCD = k.JyoCD;
        gOpnRaceNum = k.RaceNum;
        return Opn_Race_Card(top.get());
    }
    // The real-time opens made through the scripted JV-Link: the data kind and key of each.
    QStringList realTimeOpens() const
    {
        QStringList out;
        for (const QString& c : jvlink->calls)
            if (c.startsWith(u"JVRTOpen "))
                out << c.mid(9);
        return out;
    }
    // The race cards in the window area, oldest first.
    QList<TfrMain*> openCards() const
    {
        QList<TfrMain*> out;
        for (TMdiChild* c : top->MDIChildren())
            if (auto* card = qobject_cast<TfrMain*>(c))
                out << card;
        return out;
    }

    std::unique_ptr<TfrTop> top;
    ScriptedJVLink* jvlink = nullptr;
};
