/*
 * Stores two races at venue 05 through the record writers: the past race 2024-05-05 11R with a
 * track-value line, and today's 2024-06-02 11R, whose seven lines each also have a past run in the
 * past race. storeRace and storeRunner set a full default record, let the given fields replace the
 * defaults, then write it through RGaiyoADD or RShosaADD. SetUp has to call FigureTest::SetUp
 * before storing anything, and it writes the user's mark straight into the stored bytes after
 * every line is written. rate runs Mk_Race_Yoso for today's race as the frWinF window, and
 * TearDown puts back the mark table that SetUp replaced.
 */
#pragma once
// One small race stored with the store writers for the race drivers: 2024-06-02 東京 11R of six
// runners (one more line without a horse number, stored out of horse-number order) whose horses
// ran in 2024-05-05 東京 11R, with its track values; the user's mark of runner 1.
#include "figure_fixture.h"

#include <utility>

using YosoFields = std::initializer_list<std::pair<const char*, QString>>;

class RaceYosoTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gExeDir = tmp.path(); // no settings file: every rating switch off
        // Saves gYsMark and shows marks as digits; gMarkNum 5 allows up to five marks.
        std::copy(std::begin(gYsMark), std::end(gYsMark), std::begin(m_marks));
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = QString::number(k);
        gMarkNum = 5;

        // The past race: 2024-05-05 東京 11R, turf 1600 m, with its track values.
        storeRace("0505", "11", {{"DataKubun", u8("7")}});
        // A ten-byte prefix followed by 24 four-byte cells; only cells 11 and 23 hold values, and
        // every other cell is "****".
        QByteArray bb = "2024050505";
        for (int n = 1; n <= 24; ++n)
            bb += n == 11 ? "-03T" : n == 23 ? "+01T" : "****";
        append(Mk_BB_Path(QStringLiteral("2024"), QStringLiteral("0505")), bb + "\r\n");
        // Today: 2024-06-02 東京 11R, the runners stored out of horse-number order, with a line
        // without a horse number; runner 3 (scratched) ran fastest, then 1, 6, 2, 4 and 5.
        storeRace("0602", "11", {{"DataKubun", u8("2")}});
        // Per line: the horse number, the time of its past run, and the fields that override
        // today's defaults.
        const struct {
            const char* umaban;
            const char* time;
            YosoFields today;
        } runners[] = {
            {"06", "1350", {{"Odds", u8("0000")}}},
            {"02", "1352", {{"Odds", u8("1234")}, {"Ninki", u8("05")}, {"Futan", u8("555")}}},
            {"00", "1340", {}},
            {"01", "1348",
             {{"Odds", u8("0035")}, {"Ninki", u8("01")}, {"SexCD", u8("2")}, {"Barei", u8("03")},
              {"KisyuCodeBefore", u8("00999")}, {"BaTaijyu", u8("484")}}},
            {"05", "1356", {{"Odds", u8("----")}}},
            {"03", "1340", {{"IJyoCD", u8("1")}}},
            {"04", "1354", {{"IJyoCD", u8("2")}, {"Odds", u8("0050")}, {"Ninki", u8("04")}}},
        };
        for (const auto& r : runners) {
            // The horse number ends the ketto number, so line "00" gets 2020100000 and runner 1
            // gets 2020100001, which the mark step below searches for.
            const QString ketto = QStringLiteral("20201000") + QLatin1String(r.umaban);
            const YosoFields past = {{"Time", u8(r.time)}, {"BaTaijyu", u8("476")}};
            const YosoFields pastOfRunner1 = {{"Time", u8(r.time)}, {"BaTaijyu", u8("476")}, {"Jyuni4c", u8("05")},
                                          {"HaronTimeL3", u8("348")}};
            // Only runner 1's past run carries Jyuni4c and HaronTimeL3, so only its corner and
            // closing columns have values in the test.
            storeRunner("0505", "11", r.umaban, ketto, QByteArray(r.umaban) == "01" ? pastOfRunner1 : past);
            storeRunner("0602", "11", r.umaban, ketto, r.today);
        }
        // The user's mark of runner 1, kept in the stored line.
        const QString path = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"));
        QByteArray bytes = fileBytes(path);
        // Rounds the ketto number's offset down to a multiple of the line length to find the start
        // of its line; with length L and a hit at 2L + 30, at = 2L.
        const int at = int(bytes.indexOf("2020100001")) / SE_Layout().lineLen() * SE_Layout().lineLen();
        // Field positions are 1-based, hence the - 1; the two bytes "_1" become the "1" in column
        // 1 of runner 1.
        bytes.replace(at + SE_Layout().field(QStringLiteral("UserYoso")).pos - 1, 2, "_1");
        writeBytes(path, bytes);
    }
    void TearDown() override { std::copy(std::begin(m_marks), std::end(m_marks), std::begin(gYsMark)); }

    // ASSERT_TRUE in a void helper returns only from the helper, so a failed write ends this call
    // but not the caller's SetUp.
    static void storeRace(const char* md, const char* raceNum, YosoFields fields)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "7").set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", md).set("JyoCD", "05")
            .set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", raceNum).set("TrackCD", "11").set("Kyori", "1600")
            .set("SyubetuCD", "14").set("JyokenCD5", "010").set("KigoCD", "000");
        for (const auto& [name, value] : fields)
            b.set(QLatin1String(name), value);
        ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
        ASSERT_TRUE(written(RGaiyoADD(QStringLiteral("05"))));
    }

    static void storeRunner(const char* md, const char* raceNum, const char* umaban, const QString& ketto,
                            YosoFields fields)
    {
        RecordBuilder b(SE_RecLayout());
        // DataKubun is "7" for the past race and "2" for today's race.
        b.set("DataKubun", QByteArray(md) == "0505" ? "7" : "2").set("MakeDate", "20240601").set("Year", "2024")
            .set("MonthDay", md).set("JyoCD", "05").set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", raceNum)
            .set("Umaban", umaban).set("KettoNum", ketto).set("SexCD", "1").set("Barei", "04").set("Futan", "570")
            .set("KisyuCode", "01234").set("ChokyosiCode", "05678").set("BaTaijyu", "480").set("IJyoCD", "0")
            .set("Odds", "0123").set("Ninki", "02").set("TimeDiff", "+003").set("KakuteiJyuni", "05")
            .set("NyusenJyuni", "05");
        for (const auto& [name, value] : fields)
            b.set(QLatin1String(name), value);
        ASSERT_TRUE(Set_SE_Rec(b.bytes(), int(b.bytes().size()), gSERec));
        ASSERT_TRUE(written(RShosaADD(QStringLiteral("05"))));
    }

    static void rate(const char* md, const char* raceNum)
    {
        // Rates today's race at venue 05 with course 芝1600 and going 良.
        Mk_Race_Yoso(QStringLiteral("frWinF"), QStringLiteral("2024"), QString::fromLatin1(md), QStringLiteral("05"),
                     QString::fromLatin1(raceNum), u8("芝1600"), u8("良"), QStringLiteral("010"), QString(),
                     QStringLiteral("3"), QStringLiteral("14"), QStringLiteral("000"), QString());
    }

private:
    QString m_marks[9];
};
