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
inline void storeBreedingFixture()
{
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

class BreedingStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeBreedingFixture();
    }
};

inline void storeSale(const char* ketto, const char* code, const char* market, const char* from, const char* price,
                      const char* dam = "1000002001")
{
    storeRecord(HS_Layout(), Set_HS_Rec, gHSRec, SaleIfoADD,
                withKey("KettoNum", ketto,
                        {{"HansyokuFNum", "1000001001"}, {"HansyokuMNum", dam}, {"SaleCode", code},
                         {"SaleName", market}, {"FromDate", from}, {"Barei", "1"}, {"Price", price}}));
}

// Sales of 2023 at three markets (the first-stored one in the file of 2021) and one of 2022.
inline void storeSalesFixture()
{
    storeHorse("2022100001", {{"Bamei", "アルファ"}, {"DelKubun", "0"}, {"SexCD", "1"}, {"RuikeiSyutokuHeichi", "15050"}});
    storeSale("2021100009", "0003", "ホッカイドウセール", "20230822", "0000300000");
    storeSale("2021100001", "0004", "オータムセール", "20221003", "0002000000");
    storeSale("2022100001", "0001", "セレクトセール", "20230710", "0050000000");
    storeSale("2022100003", "0002", "サマーセール", "20230821", "0000000000");
    storeSale("2022100004", "0001", "セレクトセール", "20230711", "0001000000");
}

// The trainer kana field: family name in bytes 1-15, given name after.
inline QByteArray kanaField(const char* family, const char* given)
{
    return Cnv_Uni_SJIS(T(family)).leftJustified(15, ' ') + Cnv_Uni_SJIS(T(given));
}

inline void storeUma(const char* ketto, const char* birth, const Fields& more)
{
    Fields f = {{"BirthDate", birth},
                {"DelKubun", "0"}, {"SexCD", "1"}, {"TozaiCD", "1"},
                {"Ketto3InfoBamei1", "ディープシャドウ"}, {"Ketto3InfoHansyokuNum1", "1000001001"},
                {"Ketto3InfoBamei2", "マザーッキー"}, {"Ketto3InfoHansyokuNum2", "1000002001"},
                {"Ketto3InfoBamei5", "キングカメハ"}, {"Ketto3InfoHansyokuNum5", "1000001002"}};
    f.insert(f.end(), more.begin(), more.end());
    storeHorse(ketto, f);
}

// Horses of 2020, 2019 and 2023 for the horse search, and the kana lines of two trainers.
inline void storeHorseSearchFixture()
{
    storeTrainer("01001", {{"ChokyosiRyakusyo", "田中 一"}});
    storeUma("2020100001", "20200310", {{"Bamei", "アルファ"}, {"ChokyosiCode", "01001"}, {"ChokyosiRyakusyo", "田中 一"},
                {"ChakuChuo", "002001000003001000"}, {"RuikeiSyutokuHeichi", "12345"},
                {"BanusiCode", "000001"}, {"BanusiName", "山田 太郎"}, {"BreederCode", "01000001"},
                {"BreederName", "ノーザン ファーム"}});
    storeUma("2020100002", "20200401", {{"Bamei", "ベータ"}, {"SexCD", "2"}, {"DelKubun", "1"}, {"ChokyosiCode", "01002"},
                {"ChokyosiRyakusyo", "佐藤"}, {"ChakuChuo", "000000000000000000"},
                {"RuikeiSyutokuHeichi", "500"}, {"Ketto3InfoBamei1", "ゴールドシップス"}});
    storeUma("2019100001", "20190401", {{"Bamei", "ガンマ"}, {"SexCD", "3"}, {"ChakuChuo", "120000000000000000"},
                {"RuikeiSyutokuHeichi", "1000000"}, {"BanusiName", "株式会社 ガンマ"}});
    storeUma("2023100001", "20230401", {{"Bamei", "デルタ"}});
    // Kana: the family and given names joined; a name with "." whole; the first line of a
    // code wins.
    const QString path = gDataDir + "CH/CH010.sdt";
    const auto line = [](const char* code, const QByteArray& kana) {
        RecordBuilder r(CH_Layout());
        r.set("ChokyosiCode", code).set("ChokyosiNameKana", kana);
        return CH_Layout().buildLine(r.bytes().constData(), r.bytes().size());
    };
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(line("01001", kanaField("ﾀﾅｶ", "ﾊｼﾞﾒ")) + line("01002", Cnv_Uni_SJIS(T("ｻﾄｳ.ﾏｺﾄ"))) +
            line("01001", kanaField("ﾍﾞﾂ", "ﾆﾝ")));
}
