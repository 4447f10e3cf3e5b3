#pragma once
// What the records of horses and people count: placings by period, racecourse and distance, and
// the prize money of a placing.
#include "calendar.h"

#include <algorithm>
#include <array>

namespace jvgen {

// Six placing counts: first to fifth and below fifth.
struct Counts {
    std::array<int, 6> c{};
    void add(int place) { ++c[std::size_t(place >= 1 && place <= 5 ? place - 1 : 5)]; }
    int starts() const { return c[0] + c[1] + c[2] + c[3] + c[4] + c[5]; }
    Counts& operator+=(const Counts& o)
    {
        for (std::size_t k = 0; k < c.size(); ++k)
            c[k] += o.c[k];
        return *this;
    }
};

// The slot of a racecourse 1..10 in a record's racecourse rows: flat, then jumps.
inline int courseSlot(int jyo, Surface s)
{
    return (jyo - 1) * 2 + (s == Surface::Jump ? 1 : 0);
}

// The slot of a flat distance: turf up to 1600 m, to 2200 m, longer; dirt the same.
inline int distanceSlot(Surface s, int kyori)
{
    const int band = kyori <= 1600 ? 0 : kyori <= 2200 ? 1 : 2;
    return (s == Surface::Dirt ? 3 : 0) + band;
}

// Placing counts and prize money of a person or a horse over one period, in races of the ten
// racecourses.
struct Tally {
    Counts flat, jump;
    std::array<Counts, 20> byCourse; // racecourse 1..10, flat then jumps
    std::array<Counts, 6> byDistance; // see distanceSlot
    qint64 prize = 0;                 // hundreds of yen, flat
    qint64 prizeJump = 0;
    qint64 added = 0;
    void add(int place, Surface s, int jyo, int kyori, qint64 money, qint64 addedMoney)
    {
        byCourse[std::size_t(courseSlot(jyo, s))].add(place);
        if (s == Surface::Jump) {
            jump.add(place);
            prizeJump += money;
            return;
        }
        flat.add(place);
        prize += money;
        added += addedMoney;
        byDistance[std::size_t(distanceSlot(s, kyori))].add(place);
    }
    Tally& operator+=(const Tally& o)
    {
        flat += o.flat;
        jump += o.jump;
        for (std::size_t k = 0; k < byCourse.size(); ++k)
            byCourse[k] += o.byCourse[k];
        for (std::size_t k = 0; k < byDistance.size(); ++k)
            byDistance[k] += o.byDistance[k];
        prize += o.prize;
        prizeJump += o.prizeJump;
        added += o.added;
        return *this;
    }
};

// The distance band of a card's distance rows.
inline int ckBand(int kyori)
{
    static const int upper[] = {1200, 1400, 1600, 1800, 2000, 2200, 2400, 2800};
    int k = 0;
    while (k < 8 && kyori > upper[k])
        ++k;
    return k;
}

// The flat runs by distance band and by racecourse that a horse's or a person's record keeps.
template <typename Who>
void addSplits(Who& who, Surface s, int jyo, int kyori, int place)
{
    if (s == Surface::Jump)
        return;
    (s == Surface::Turf ? who.sibaKyori : who.dartKyori)[std::size_t(ckBand(kyori))].add(place);
    (s == Surface::Turf ? who.sibaJyo : who.dartJyo)[std::size_t(jyo - 1)].add(place);
}

// Prize money for the winner of a race of a class (0 newcomers, 1 maidens, 2..4 win classes,
// 5 open), hundreds of yen.
inline qint64 classPrize(int cls)
{
    static const qint64 byClass[] = {72000, 55000, 78000, 105000, 155000, 220000};
    return byClass[std::clamp(cls, 0, 5)];
}

// The shares of the winner's prize money for the first five.
inline qint64 placePrize(qint64 first, int place)
{
    static const int percent[] = {100, 40, 25, 15, 10};
    return place >= 1 && place <= 5 ? first * percent[place - 1] / 100 : 0;
}

} // namespace jvgen
