// The generator's people at its world's start and on a race day: the horses that raced before
// it began ride with main jockeys of their own training centre, and a G2 or G3 at a racecourse
// where no leading jockey is at home draws the best riders of its side.
#include "model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class WorldPeople : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_world = new jvgen::World(4);
        s_world->populate(QDate(2024, 1, 6), 0.25);
    }
    static void TearDownTestSuite() { delete s_world; }
    static jvgen::World* s_world;
};
jvgen::World* WorldPeople::s_world = nullptr;

TEST_F(WorldPeople, HorsesThatRacedBeforeKeepMainJockeysOfTheirSide)
{
    const jvgen::People& p = s_world->people;
    int mains = 0, across = 0;
    for (const jvgen::Horse& h : s_world->horses) {
        if (h.mainJockey < 0)
            continue;
        ++mains;
        across += p.jockeys[std::size_t(h.mainJockey)].tozai != p.trainers[std::size_t(h.trainer)].tozai;
    }
    EXPECT_GT(mains, 1000);
    EXPECT_EQ(across, 0);
}

TEST_F(WorldPeople, AGradedRaceAwayFromTheMainRacecoursesDrawsItsSidesBestRiders)
{
    const jvgen::People& p = s_world->people;
    int days = 0;
    for (QDate d(2024, 1, 6); d < QDate(2024, 3, 1); d = d.addDays(7)) {
        const std::vector<jvgen::MeetingDay> ms = s_world->meetings(d);
        const std::vector<std::vector<int>> pools = p.bookings(d, ms);
        for (std::size_t m = 0; m < ms.size(); ++m) {
            const int jyo = ms[m].jyo.toInt();
            const jvgen::SpecialRace* g = s_world->calendar.special(d, jyo, 11);
            if (!g || (g->grade != u'B' && g->grade != u'C') || jyo == 5 || jyo == 6 || jyo == 8 || jyo == 9)
                continue;
            // The flat riders of its side by their standing on the world's first days: their riding.
            std::vector<int> side;
            for (int j = 0; j < int(p.jockeys.size()); ++j) {
                const jvgen::Person& r = p.jockeys[std::size_t(j)];
                if (!r.jumps && r.tozai == jvgen::homeSide(jyo) && r.rides(d))
                    side.push_back(j);
            }
            std::sort(side.begin(), side.end(), [&](int a, int b) { return p.jockeys[std::size_t(a)].riding(d) > p.jockeys[std::size_t(b)].riding(d); });
            ASSERT_GE(side.size(), 3u);
            ++days;
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NE(std::find(pools[m].begin(), pools[m].end(), side[k]), pools[m].end())
                    << d.toString(Qt::ISODate).toStdString() << " racecourse " << jyo << " rider " << k + 1;
        }
    }
    EXPECT_GT(days, 2);
}

} // namespace
