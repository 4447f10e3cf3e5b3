#pragma once
// Stores made by code for the detail windows: horses, their runs and the people and breeding
// horses around them, stored through the store's writers; and a top window with a scripted JV-Link
// for the windows themselves.
#include "app/app_fixture.h"
#include "details/details_dclr.h"
#include "platform/clock.h"
#include "racecard/racecard_dclr.h"
#include "support/qstring_util.h"
#include "support/record_store.h"
#include "support/store_fixture.h"

#include <QCoreApplication>

#include <optional>

// Fields after the defaults of a master record (DataKubun 1, MakeDate) and its key.
inline Fields withKey(const char* keyName, const char* key, const Fields& fields)
{
    Fields all = {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {keyName, key}};
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}

inline void storeHorse(const char* ketto, const Fields& fields)
{
    storeRecord(UM_Layout(), Set_UM_Rec, gUMRec, UmamasADD, withKey("KettoNum", ketto, fields));
}
inline void storeTrainer(const char* code, const Fields& fields)
{
    storeRecord(CH_Layout(), Set_CH_Rec, gCHRec, [code] { return ChoMasADD(QString::fromLatin1(code)); },
                withKey("ChokyosiCode", code, fields));
}
inline void storeJockey(const char* code, const char* shortName)
{
    storeRecord(KS_Layout(), Set_KS_Rec, gKSRec, [code] { return KshMasADD(QString::fromLatin1(code)); },
                withKey("KisyuCode", code, {{"KisyuRyakusyo", shortName}}));
}
inline void storeOffspring(const char* ketto, const Fields& fields)
{
    storeRecord(SK_Layout(), Set_SK_Rec, gSKRec, SanMasADD, withKey("KettoNum", ketto, fields));
}
inline void storeBreedingHorse(const char* num, const char* name)
{
    storeRecord(HN_Layout(), Set_HN_Rec, gHNRec, HanMasADD, withKey("HansyokuNum", num, {{"Bamei", name}}));
}
inline void storeBreeder(const char* code, const char* name)
{
    storeRecord(BR_Layout(), Set_BR_Rec, gBRRec, BreMasADD, withKey("BreederCode", code, {{"BreederName", name}}));
}
inline void storeOwner(const char* code, const char* silks)
{
    storeRecord(BN_Layout(), Set_BN_Rec, gBNRec, BnuMasADD, withKey("BanusiCode", code, {{"Fukusyoku", silks}}));
}
inline void storeOrigin(const char* ketto, const char* origin)
{
    storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, UmaorgADD, withKey("KettoNum", ketto, {{"Origin", origin}}));
}
// The runner's prize sums (units of 100 yen) as of a stored race.
inline void storePrizeAtRace(const char* date, const char* jyo, const char* raceNum, const char* ketto,
                             const char* earning, const char* total)
{
    const QByteArray d(date);
    storeRecord(CK_RecLayout(), Set_CK_Rec, gCKRec, [jyo] { return ChaDosADD(QString::fromLatin1(jyo)); },
                {{"DataKubun", "7"}, {"MakeDate", date}, {"Year", d.left(4).constData()},
                 {"MonthDay", d.mid(4, 4).constData()}, {"JyoCD", jyo}, {"Kaiji", "01"}, {"Nichiji", "01"},
                 {"RaceNum", raceNum}, {"KettoNum", ketto}, {"RuikeiSyutokuHeichi", earning},
                 {"RuikeiHonsyoHeiti", total}});
}

// A timed training run (slope or woodchip) stored through its writer: a registered run of the
// horse at Ritto unless the fields say otherwise.
inline void storeTraining(bool slope, const char* date, const char* time, const char* ketto, const Fields& fields)
{
    Fields all = {{"DataKubun", "1"}, {"MakeDate", date}, {"TresenKubun", "1"}, {"ChokyoDate", date},
                  {"ChokyoTime", time}, {"KettoNum", ketto}};
    all.insert(all.end(), fields.begin(), fields.end());
    if (slope)
        storeRecord(HC_Layout(), Set_HC_Rec, gHCRec, [] { return HanChoADD(true); }, all);
    else
        storeRecord(WC_Layout(), Set_WC_Rec, gWCRec, [] { return WC_ChoADD(true); }, all);
}

// A window that opens others (a race card), standing at a known place.
class Opener : public TMdiChild {
public:
    Opener(QWidget* owner, int left, int top) : TMdiChild(owner, QStringLiteral("frMain"))
    {
        numberWindow();
        setWindowTitle(QStringLiteral("出馬表"));
        show();
        move(left, top);
    }
};

// A top window with a scripted JV-Link, the detail windows registered, and the store of its
// program folder.
class DetailWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({"[UMA_DB]", "lasttime=20240526120000"});
        ASSERT_TRUE(start());
        show();
        registerDetailWindows();
        gFukuAllTmUpd = false;
        gRaceVtr = false;
    }
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), nullptr);
        TfrTop::setWindowOpener(QStringLiteral("TfrMain"), nullptr);
        // Left by a test that registers the race card's windows, the race list would open at the
        // next test's start.
        TfrTop::setWindowOpener(QStringLiteral("TfrRcSel"), nullptr);
        AppTest::TearDown();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The same at noon of 2024-06-08, with an opener at (100, 60).
class DatedWindowTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        clock.emplace(QDateTime(QDate(2024, 6, 8), QTime(12, 0)));
        opener = new Opener(top.get(), 100, 60);
    }
    void TearDown() override
    {
        clock.reset();
        DetailWindowTest::TearDown();
    }

    std::optional<appclock::FixedNow> clock;
    Opener* opener = nullptr;
};
