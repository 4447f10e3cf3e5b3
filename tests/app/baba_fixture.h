#pragma once
// Races stored by code for the track-condition passes: the race line with its course and class,
// and its first three runners, each with the same time and last three furlongs.
#include "jv_records.h"
#include "rating/rating_dclr.h"

#include <gtest/gtest.h>

struct BabaRace {
    const char* date; // yyyymmdd
    const char* jyo;
    const char* race;
    const char* kubun;                  // DataKubun of the race line
    const char *track, *kyori;          // TrackCD, Kyori
    const char *syubetu, *joken, *kigo; // class: SyubetuCD, JyokenCD5, KigoCD (GradeCD "E")
    const char *time, *l3;              // of each of the first three
};

inline void storeBabaRace(const BabaRace& r)
{
    const QByteArray date(r.date);
    const QByteArray ra = jvRecord(RA_Layout(), date,
                                   {{"DataKubun", r.kubun}, {"JyoCD", r.jyo}, {"RaceNum", r.race}, {"TrackCD", r.track},
                                    {"Kyori", r.kyori}, {"SyubetuCD", r.syubetu}, {"JyokenCD5", r.joken},
                                    {"GradeCD", "E"}, {"KigoCD", r.kigo}});
    ASSERT_TRUE(Set_RA_Rec(ra, int(ra.size()), gRARec));
    ASSERT_TRUE(written(RGaiyoADD(QString::fromLatin1(r.jyo))));
    for (int place = 1; place <= 3; ++place) {
        const QByteArray p = QByteArray::number(place).rightJustified(2, '0');
        const QByteArray se = jvRecord(SE_RecLayout(), date,
                                       {{"DataKubun", "7"}, {"JyoCD", r.jyo}, {"RaceNum", r.race}, {"Umaban", p},
                                        {"KettoNum", "20201000" + p}, {"NyusenJyuni", p}, {"KakuteiJyuni", p},
                                        {"Time", r.time}, {"HaronTimeL3", r.l3}});
        ASSERT_TRUE(Set_SE_Rec(se, int(se.size()), gSERec));
        ASSERT_TRUE(written(RShosaADD(QString::fromLatin1(r.jyo))));
    }
}

inline QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

// The stored value pair of a race, as the past-performance rows read it.
inline QString storedBaba(const BabaRace& r)
{
    return Get_Baba_Val(latin(r.date), latin(r.jyo), latin(r.race), QString());
}

// The value pair Calc_Baba_Race gives the race, as its course key makes it.
inline QString computedBaba(const BabaRace& r)
{
    const QString d = latin(r.date);
    const QString course = Cnv_TrackCD_Short(latin(r.track), latin(r.kyori));
    return Calc_Baba_Race(d.left(4), d.mid(4), latin(r.jyo), latin(r.race), course).left(8);
}
