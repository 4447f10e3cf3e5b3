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

// Result integer of the flat and obstacle routines.
inline int key(int value, int umaban)
{
    return (value + 3000) * 1000 + 100 - umaban;
}
