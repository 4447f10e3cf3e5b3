#pragma once
// Runner arrays filled directly from hand-written past-performance rows, as a race driver fills
// them, for the tests of the evaluation routines.
#include "figure_fixture.h"

#include <gtest/gtest.h>

#include <vector>

// One past run of a horse as its past-performance row holds it.
struct Past {
    const char* date;
    const char* jyo;
    const char* dist;  // course key of the run
    const char* sg;    // SgIdx
    const char* place; // KakuteiJyuni and NyusenJyuni
    const char* diff = "+005";
    const char* rwBaba = "";
    const char* lsBaba = "";
    const char* weight = ""; // BaTaijyu
    const char* joken = "005";
    const char* syubetu = "14";
    const char* grade = "";
};

struct Horse {
    int umaban;
    std::vector<Past> runs;
    const char* futan = "57";
    const char* sex = "牡";
    const char* age = "5";
    const char* odds = "";
    const char* ninki = "";
    const char* today = ""; // body weight of this race
    const char* last = "";  // body weight at the latest run
    const char* corner = ""; // column 20, the mean fourth-corner position
};

struct Race {
    const char* jyo = "06";
    const char* course = "芝1600";
    const char* going = "良";
    const char* joken = "005";
    const char* syubetu = "14";
    const char* kigo = "000";
    const char* jyuryo = "1";
    const char* md = "0414";
    const char* grade = "";
    const char* name = ""; // Ryakusyo6
};

// Evaluation tests start and end with the odds, body-weight change and going terms off.
class EvalTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        gOddAdd = gTaiAdd = gBcdAdd = false;
    }
    void TearDown() override { gOddAdd = gTaiAdd = gBcdAdd = false; }
};

inline QString row(const Past& r)
{
    RecordBuilder b(KAKO_IDX_Layout());
    b.set("RaceDate", r.date).set("JyoCD", r.jyo).set("RaceNum", "11").set("SyubetuCD", r.syubetu)
        .set("JyokenCD5", r.joken).set("GradeCD", r.grade).set("KigoCD", "000").set("Dist", u8(r.dist))
        .set("TrackCD", "10").set("Futan", "570").set("Time", "1345").set("TimeDiff", r.diff)
        .set("KakuteiJyuni", r.place).set("NyusenJyuni", r.place).set("BaTaijyu", r.weight).set("SgIdx", r.sg)
        .set("RwBaba", r.rwBaba).set("LsBaba", r.lsBaba);
    return Cnv_SJIS_Uni(b.bytes().mid(2, 110));
}

// Sizes the window's set for the horses and fills it as a race driver would.
inline void fill(const QString& windowId, const std::vector<Horse>& horses)
{
    Init_Race_Arrays(windowId, int(horses.size()));
    RaceArrays& a = raceArrays(windowId);
    for (int i = 0; i < int(horses.size()); ++i) {
        const Horse& h = horses[size_t(i)];
        a.KettoNum[i] = QStringLiteral("20191%1").arg(h.umaban, 5, 10, QLatin1Char('0'));
        a.Odds[i] = u8(h.odds);
        a.Ninki[i] = QString::fromLatin1(h.ninki);
        a.Cols[2][i] = QStringLiteral("%1").arg(h.umaban, 2, 10, QLatin1Char('0'));
        for (size_t k = 0; k < h.runs.size(); ++k)
            a.Cols[3 + int(k)][i] = row(h.runs[k]);
        a.Cols[13][i] = QString::fromLatin1(h.today);
        a.Cols[14][i] = QString::fromLatin1(h.last);
        a.Cols[18][i] = Pad_SJIS_Right(u8(h.sex), 2) + Pad_SJIS_Right(QString::fromLatin1(h.age), 2);
        a.Cols[19][i] = QString::fromLatin1(h.futan);
        a.Cols[20][i] = QString::fromLatin1(h.corner);
    }
}

inline void evaluate(const QString& windowId, const Race& r)
{
    Eval_Runners(windowId, QStringLiteral("2024"), QString::fromLatin1(r.md), QString::fromLatin1(r.jyo),
                 QStringLiteral("11"), u8(r.course), u8(r.going), QString::fromLatin1(r.grade),
                 QString::fromLatin1(r.joken), QString::fromLatin1(r.syubetu), QString::fromLatin1(r.kigo),
                 QString::fromLatin1(r.jyuryo), u8(r.name));
}

// Horse 2 for a turf race on 2024-04-14: runs 1-3 on dirt, so no three-run form on turf; run 4
// at 2000 m (80), run 5 at 1600 m (90).
inline Horse withoutThreeRunForm()
{
    return {2,
            {{"20240303", "06", "ダ1800", "70", "05"},
             {"20240204", "06", "ダ1800", "70", "05"},
             {"20240107", "06", "ダ1800", "70", "05"},
             {"20231210", "05", "芝2000", "80", "05"},
             {"20231112", "05", "芝1600", "90", "05"}}};
}

// Horse 1 with a three-run form of mean 95 on turf.
inline Horse strongThreeRunForm()
{
    return {1, {{"20240303", "06", "芝1600", "95", "05"}, {"20240204", "06", "芝1600", "95", "05"}}};
}

// Result integer of the flat and obstacle routines.
inline int key(int value, int umaban)
{
    return (value + 3000) * 1000 + 100 - umaban;
}

// Last year's newcomer support files in gFileDir + "shbdat/", for newcomer races of 2024: eight
// groups of 9 characters (turf, dirt, turf up to 1499 m, 1500-1899 m, from 1900 m, dirt by the
// same bands), each first, second, third (2 digits) and other places (3).
//   jockey 00101: turf 2-3-1-10, turf 1500-1899 m 1-1-0-5, dirt 1-2-0-8;
//   jockey 00202: 28 newcomer rides on either surface with one win;
//   sire 父ウマ: turf 3-2, turf 1500-1899 m 1-1; dirt 0-1, dirt up to 1499 m 0-1;
//   broodmare sire 母父ウマ: turf 0-1-0-3 (4 starts); dirt 2-3-1-20, dirt up to 1499 m 1-2.
inline void writeNewcomerSupport()
{
    const QByteArray zero = "000000000";
    auto line = [&](const char* key, int width, std::initializer_list<QByteArray> groups) {
        QByteArray out = Pad_Ansi_Right(Cnv_Uni_SJIS(u8(key)), width);
        for (const QByteArray& g : groups)
            out += g;
        return out + "\r\n";
    };
    auto write = [&](const char* name, const QByteArray& bytes) {
        QDir().mkpath(gFileDir + QStringLiteral("shbdat"));
        QFile f(gFileDir + QStringLiteral("shbdat/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("2023sbks.txt",
          line("騎手Ａ", 8, {"00101", "020301010", "010200008", zero, "010100005", zero, zero, "010100003", zero})
              + line("騎手Ｂ", 8, {"00202", "010000027", "010000027", zero, zero, zero, zero, zero, zero}));
    write("2023sbum.txt",
          line("父ウマ", 36, {"030200010", "000100005", "010000002", "010100004", zero, "000100002", "000000003", zero}));
    write("2023sbbs.txt",
          line("母父ウマ", 36, {"000100003", "020301020", zero, "000000002", zero, "010200003", zero, zero}));
}

// A horse record with the sire and broodmare sire of the support files.
inline void storeNewcomerHorse(const QString& kettoNum)
{
    RecordBuilder b(UM_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240101").set("KettoNum", kettoNum)
        .set("Ketto3InfoBamei1", u8("父ウマ")).set("Ketto3InfoBamei5", u8("母父ウマ"));
    ASSERT_TRUE(Set_UM_Rec(b.bytes(), int(b.bytes().size()), gUMRec));
    ASSERT_TRUE(written(UmamasADD()));
}

// The jockey's turf record in a runner's CK line of a 2024 race: six 4-digit counts each at the
// distance and at the course.
inline void storeJockeyCounts(const char* md, const char* jyo, const char* raceNum, const QString& kettoNum,
                              const char* kisyu, const char* distance, const char* course)
{
    RecordBuilder b(CK_Layout());
    b.set("Year", "2024").set("MonthDay", md).set("JyoCD", jyo).set("Kaiji", "04").set("Nichiji", "08")
        .set("RaceNum", raceNum).set("KettoNum", kettoNum).set("KisyuCode", kisyu).set("Kisyu_KyoriSiba", distance)
        .set("Kisyu_JyoSiba", course);
    const QString path = Mk_CK_Path(QStringLiteral("2024"), QString::fromLatin1(md), QString::fromLatin1(jyo));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(b.bytes().mid(2));
}

// A jockey's record with its east/west stable code.
inline void storeJockey(const char* code, const char* tozai)
{
    RecordBuilder b(KS_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20240101").set("KisyuCode", code).set("TozaiCD", tozai);
    ASSERT_TRUE(Set_KS_Rec(b.bytes(), int(b.bytes().size()), gKSRec));
    ASSERT_TRUE(written(KshMasADD(QString::fromLatin1(code))));
}
