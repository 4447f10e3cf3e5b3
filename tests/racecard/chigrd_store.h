#pragma once
// A store made by code for the local graded race entry: horse names, horses, breeding records,
// trainers and runs, each through the store's own writers.
#include "racecard/card_fixture.h"
#include "support/record_store.h"

inline void storeHY(const char* ketto, const char* name)
{
    storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, [] { return UmaorgADD(); },
                {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"KettoNum", ketto}, {"Bamei", name}});
}
inline void storeUM(const char* ketto, const char* sex, const char* owner = "")
{
    storeRecord(UM_Layout(), Set_UM_Rec, gUMRec, [] { return UmamasADD(); },
                {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"KettoNum", ketto}, {"SexCD", sex},
                 {"BanusiCode", owner}});
}
inline void storeSK(const char* ketto, const char* sex)
{
    storeRecord(SK_Layout(), Set_SK_Rec, gSKRec, [] { return SanMasADD(); },
                {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"KettoNum", ketto}, {"SexCD", sex}});
}
inline void storeCH(const char* code, const char* shortName)
{
    storeRecord(CH_Layout(), Set_CH_Rec, gCHRec, [code] { return ChoMasADD(QString::fromLatin1(code)); },
                {{"DataKubun", "1"}, {"MakeDate", "20240101"}, {"ChokyosiCode", code},
                 {"ChokyosiRyakusyo", shortName}, {"DelKubun", "0"}});
}
// A run of the horse on date at racecourse jyo (race 11) under a trainer; the runner writer
// also enters it into the horse's race index.
inline void storeRun(const char* date, const char* jyo, const char* ketto, const char* trainer,
                     const char* trainerCode, const Fields& more = {})
{
    ::storeRace(date, jyo, "11", {{"TrackCD", "23"}, {"Kyori", "2000"}});
    Fields f = {{"Umaban", "01"}, {"ChokyosiRyakusyo", trainer}, {"ChokyosiCode", trainerCode}};
    f.insert(f.end(), more.begin(), more.end());
    ::storeRunner(date, jyo, "11", ketto, f);
}

using ChiStoreTest = CardStoreTest;
