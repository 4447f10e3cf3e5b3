#pragma once
// Breeding horses (HN) and offspring (SK) stored by code for the pedigree and horse list tests.
#include "details_fixture.h"

inline void storeHN(const char* num, const Fields& fields)
{
    storeRecord(HN_Layout(), Set_HN_Rec, gHNRec, HanMasADD, withKey("HansyokuNum", num, fields));
}

// An SK line: birth date, dam and dam's sire (and the sire when given).
inline void storeFoal(const char* ketto, const char* birth, const char* dam, const char* damSire,
                      const char* sire = "1100000001", const Fields& extra = {})
{
    Fields f = {{"BirthDate", birth}, {"SexCD", "2"}, {"HansyokuNum1", sire}, {"HansyokuNum2", dam},
                {"HansyokuNum5", damSire}};
    f.insert(f.end(), extra.begin(), extra.end());
    storeOffspring(ketto, f);
}
