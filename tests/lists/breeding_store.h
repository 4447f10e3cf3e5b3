#pragma once
// A small breeding store for the offspring search, the horse search and the market price list:
// foals of 2022 and 2021 with their offspring lines, horse, name and breeder records around them.
#include "details/details_fixture.h"

inline QString T(const char* s)
{
    return QString::fromUtf8(s);
}

inline void storeFoal(const char* ketto, const char* sex, const Fields& more)
{
    Fields f = {{"BirthDate", QByteArray(ketto).left(4) == "2021" ? "20210401" : "20220301"},
                {"SexCD", sex},
                {"HansyokuNum1", "1000001001"},
                {"HansyokuNum2", "1000002001"},
                {"HansyokuNum5", "1000001002"},
                {"BreederCode", "01000001"},
                {"SankuMochiKubun", "0"},
                {"KeiroCD", "03"},
                {"SanchiName", "日高"},
                {"ImportYear", "0000"}};
    f.insert(f.end(), more.begin(), more.end());
    storeOffspring(ketto, f);
}
inline void storeBreederFull(const char* code, const char* name, const char* kana, const char* eng)
{
    storeRecord(BR_Layout(), Set_BR_Rec, gBRRec, BreMasADD,
                withKey("BreederCode", code, {{"BreederName", name}, {"BreederNameKana", kana}, {"BreederNameEng", eng}}));
}
inline void storeNamed(const char* ketto, const char* name)
{
    storeRecord(HY_Layout(), Set_HY_Rec, gHYRec, UmaorgADD, withKey("KettoNum", ketto, {{"Bamei", name}}));
}

// Foals of 2022: アルファ (colt, registered), ベータ (filly, struck off), ガンマ (filly, named but
// no horse record), one gelding without any name; a colt of 2021, デルタ, by another sire and
// bred by a farm whose name holds a space.
class BreedingStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeBreedingHorse("1000001001", "ディープシャドウ");
        storeBreedingHorse("1000001002", "キングカメハ");
        storeBreedingHorse("1000002001", "マザーッキー");
        storeBreedingHorse("1000001003", "ゴールドシップス");
        storeBreederFull("01000001", "ノーザンファーム", "ﾉｰｻﾞﾝﾌｧｰﾑ", "Northern Farm");
        storeBreederFull("01000002", "社台 ファーム", "ｼｬﾀﾞｲﾌｧｰﾑ", "Shadai Farm");
        storeFoal("2022100001", "1", {});
        storeFoal("2022100002", "2", {{"SankuMochiKubun", "3"}, {"ImportYear", "2023"}});
        storeFoal("2022100003", "2", {});
        storeFoal("2022100004", "3", {});
        storeFoal("2021100001", "1", {{"HansyokuNum1", "1000001003"}, {"BreederCode", "01000002"}});
        storeHorse("2022100001", {{"Bamei", "アルファ"}, {"DelKubun", "0"}, {"SexCD", "1"}});
        storeHorse("2022100002", {{"Bamei", "ベータ"}, {"DelKubun", "1"}, {"SexCD", "2"}});
        storeHorse("2021100001", {{"Bamei", "デルタ"}, {"DelKubun", "0"}, {"SexCD", "1"}});
        storeNamed("2022100003", "ガンマ");
    }
};
