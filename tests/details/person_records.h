#pragma once
// Jockey, trainer, race and runner records for the person windows' tests: the shared stored
// records, with the defaults these tests rely on (an active Miho person; a runner with a number).
#include "support/record_store.h"

namespace personrec {

using ::Fields;

inline Fields masterDefaults(const char* keyName, const char* key, const Fields& fields)
{
    Fields all = {{"DataKubun", "1"}, {"MakeDate", "20240601"}, {keyName, key}, {"DelKubun", "0"}, {"TozaiCD", "1"}};
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}

inline void storeKS(const char* code, const Fields& fields)
{
    storeRecord(KS_Layout(), Set_KS_Rec, gKSRec, [code] { return KshMasADD(QString::fromLatin1(code)); },
                masterDefaults("KisyuCode", code, fields));
}

inline void storeCH(const char* code, const Fields& fields)
{
    storeRecord(CH_Layout(), Set_CH_Rec, gCHRec, [code] { return ChoMasADD(QString::fromLatin1(code)); },
                masterDefaults("ChokyosiCode", code, fields));
}

using ::storeRace;

// A runner of that race: horse number 01 unless the fields say otherwise.
inline void storeRunner(const char* date, const char* jyo, const char* raceNum, const char* ketto, const Fields& fields)
{
    Fields all = {{"Umaban", "01"}};
    all.insert(all.end(), fields.begin(), fields.end());
    ::storeRunner(date, jyo, raceNum, ketto, all);
}

} // namespace personrec
