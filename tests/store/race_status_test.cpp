/*
 * Checks the day-level race lookups over stored race lines: stepping to the next or previous race
 * of a day, reading a race's data kind, telling whether its results are in or it is stopped, and
 * counting final results. Each test stores RA records through storeRace, which parses a built
 * record into gRARec and writes it to its racecourse's file. The lookups then take only year,
 * month-day, racecourse and race number strings, so those keys must keep their stored two-digit
 * width.
 */
#include "store/odds.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/records.h"
#include "support/store_fixture.h"

#include <QDir>

namespace race_status_test {

// Builds one race line where only the date, racecourse, race number and data kind vary; the
// asserts stop the test if the record does not parse or the write is not reported as written.
void storeRace(const char* monthDay, const QString& jyo, const QString& raceNum, const char* kubun,
               const char* year = "2024")
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", kubun).set("MakeDate", "20241101").set("Year", year).set("MonthDay", monthDay)
        .set("JyoCD", jyo).set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", raceNum);
    ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
    ASSERT_TRUE(written(RGaiyoADD(jyo)));
}

// Every race of the day reached by walking from `start` in one direction, as "jyo-race".
QStringList walk(const QString& start, bool forward, bool withStopped)
{
    // A key is 12 characters: year, month-day, racecourse at 8 and race at 10. The start opens the
    // list, so a walk from 202411030501 begins with "05-01".
    QStringList seen = {start.mid(8, 2) + u'-' + start.mid(10, 2)};
    for (QString key = start;;) {
        key = Get_Next_Race(key.left(4), key.mid(4, 4), key.mid(8, 2), key.mid(10, 2), forward, withStopped);
        if (key.isEmpty())
            return seen;
        EXPECT_EQ(key.size(), 12);
        seen << key.mid(8, 2) + u'-' + key.mid(10, 2);
        // Caps the walk at 200 entries so a lookup that keeps looping ends the test with a
        // mismatch instead of hanging.
        if (seen.size() > 200)
            return seen;
    }
}

class RaceStatus : public StoreTest {
protected:
    // A day with JRA and local races, stored out of order, with a deleted, a stopped and a
    // neighbouring day's race among them.
    void storeDay()
    {
        // Kind 0 marks the deleted line and kind 9 the stopped race, as the tests below use them;
        // the 1102 line belongs to another day.
        storeRace("1103", "44", "02", "2");
        storeRace("1103", "05", "12", "1");
        storeRace("1103", "08", "11", "7");
        storeRace("1103", "05", "01", "7");
        storeRace("1102", "05", "13", "7");
        storeRace("1103", "05", "03", "0");
        storeRace("1103", "08", "05", "9");
        storeRace("1103", "44", "01", "2");
        storeRace("1103", "30", "05", "A");
        storeRace("1103", "08", "01", "7");
        storeRace("1103", "05", "02", "6");
    }
};

TEST_F(RaceStatus, NextAndPreviousRaceOfTheDay)
{
    storeDay();
    // The order is by racecourse, then race number, not storage order: 05-03 (kind 0) and the 1102
    // race drop out, while kinds 6 and A stay listed.
    const QStringList all = {"05-01", "05-02", "05-12", "08-01", "08-05", "08-11", "30-05", "44-01", "44-02"};
    QStringList backward = all;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(walk("202411030501", true, true), all);
    EXPECT_EQ(walk("202411034402", false, true), backward);

    QStringList running = all;
    running.removeAll("08-05");
    // With withStopped false, only 08-05, of kind 9, is skipped.
    EXPECT_EQ(walk("202411030501", true, false), running);

    // Steps cross racecourses: after 05-12 comes 08-01, and backward from 08-01 comes 05-12.
    EXPECT_EQ(Get_Next_Race("2024", "1103", "05", "12", true, true), "202411030801");
    EXPECT_EQ(Get_Next_Race("2024", "1103", "08", "01", false, true), "202411030512");
    // Backward from 08-11 without stopped races passes over 08-05 to 08-01.
    EXPECT_EQ(Get_Next_Race("2024", "1103", "08", "11", false, false), "202411030801");

    const struct {
        const char* jyo;
        const char* race;
        bool forward, withStopped;
    } notInList[] = {
        {"08", "05", true, false}, // stopped, left out
        {"05", "03", true, true},  // deleted
        {"05", "13", true, true},  // another day
        {"5", "01", true, true},   // key not in its stored width
        {"09", "01", false, true}, // not stored
    };
    // A start key absent from the day's list gives an empty string, not its nearest neighbour; "5"
    // does not match a stored "05".
    for (const auto& c : notInList)
        EXPECT_EQ(Get_Next_Race("2024", "1103", c.jyo, c.race, c.forward, c.withStopped), "") << c.jyo << c.race;
    EXPECT_EQ(Get_Next_Race("2024", "1201", "05", "01", true, true), ""); // no file
}

TEST_F(RaceStatus, DayWithManyRaces)
{
    // More races than a fixed-size list of a hundred would hold.
    for (int jyo = 30; jyo < 40; ++jyo)
        for (int r = 12; r >= 1; --r)
            storeRace("0505", QString::number(jyo), QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')), "1");
    // Ten racecourses of twelve races make 120 races. Races were stored from 12 down, yet
    // racecourse 30 fills indexes 0 to 11, so index 12 is 31-01.
    const QStringList forward = walk("202405053001", true, true);
    ASSERT_EQ(forward.size(), 120);
    EXPECT_EQ(forward.last(), "39-12");
    EXPECT_EQ(forward[12], "31-01");
    EXPECT_EQ(walk("202405053912", false, true).size(), 120);
}

TEST_F(RaceStatus, DataKindResultsAndStop)
{
    const struct {
        const char* kubun;
        bool results;
    } kinds[] = {
        {"1", false}, {"2", false}, {"3", false}, {"5", false}, {"6", true}, {"7", true},
        {"A", true},  {"B", true},  {"9", false}, {"0", false}, {"a", false},
    };
    int race = 1;
    // Race numbers 01 to 11 go one per kind, so each query sees only its own line. The kind is
    // read back as stored, lower-case "a" included, and results count as in only for 6, 7, A and
    // B.
    for (const auto& c : kinds) {
        const QString rn = QStringLiteral("%1").arg(race++, 2, 10, QLatin1Char('0'));
        storeRace("0601", "06", rn, c.kubun);
        EXPECT_EQ(Get_RA_DataKubun("2024", "0601", "06", rn), c.kubun);
        EXPECT_EQ(Chk_RaceRes("2024", "0601", "06", rn), c.results) << c.kubun;
    }
    // Race 12 was never stored, so its kind is empty and its results read as false.
    EXPECT_EQ(Get_RA_DataKubun("2024", "0601", "06", "12"), "");
    EXPECT_FALSE(Chk_RaceRes("2024", "0601", "06", "12"));
    EXPECT_FALSE(Chk_RaceRes("2024", "0601", "6", "01"));
    EXPECT_FALSE(Chk_RaceRes("2024", "0701", "06", "01")); // no file
}

TEST_F(RaceStatus, StoppedByRaceLineOrWinOdds)
{
    storeRace("0601", "06", "01", "2");
    storeRace("0601", "06", "02", "9");
    storeRace("0601", "06", "03", "2");
    // Race 3's win odds say the race is stopped although its race line does not.
    for (const auto& [raceNum, kubun] : {std::pair{"01", "3"}, std::pair{"03", "9"}}) {
        RecordBuilder b(O1_Layout());
        b.set("DataKubun", kubun).set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", "0601")
            .set("JyoCD", "06").set("Kaiji", "03").set("Nichiji", "01").set("RaceNum", raceNum);
        ASSERT_TRUE(Set_O1_Rec(b.bytes(), b.bytes().size(), gO1Rec));
        OdTanHukADD("2024", "0601", "06", QString::fromLatin1(raceNum));
    }
    EXPECT_FALSE(Chk_Race_Stop("2024", "0601", "06", "01"));
    EXPECT_TRUE(Chk_Race_Stop("2024", "0601", "06", "02"));  // race line only, no odds line
    EXPECT_TRUE(Chk_Race_Stop("2024", "0601", "06", "03"));
    EXPECT_FALSE(Chk_Race_Stop("2024", "0601", "06", "04")); // nothing stored
    EXPECT_FALSE(Chk_Race_Stop("2024", "0601", "6", "02"));  // key not in its stored width
}

TEST_F(RaceStatus, CountOfFinalResults)
{
    EXPECT_EQ(Count_Fin_Race("2024", "1103", "05", true), 0);
    storeDay();                             // JRA finals: 08-11, 05-01, 05-13 of 1102, 08-01
    storeRace("1027", "05", "01", "7");     // another month
    storeRace("1027", "05", "02", "7", "2023");
    storeRace("1103", "A4", "01", "7");     // the "B" file
    storeRace("1103", "45", "01", "7");     // a local file
    // With empty keys and true, kind-7 lines of every day and year are counted: four from storeDay
    // plus the two of 1027 make 6, while the A4 and 45 races add nothing.
    EXPECT_EQ(Count_Fin_Race("", "", "", true), 6);
    // For one racecourse and day, only its kind-7 lines count: 05 has just 05-01, and 08 has 08-01
    // and 08-11, with its stopped 08-05 aside.
    EXPECT_EQ(Count_Fin_Race("2024", "1103", "05", false), 1);
    EXPECT_EQ(Count_Fin_Race("2024", "1103", "08", false), 2);
    EXPECT_EQ(Count_Fin_Race("2024", "1103", "45", false), 0);
    EXPECT_EQ(Count_Fin_Race("2024", "1103", "5", false), 0);

    // Deleting the RA folder leaves nothing to count, giving 0.
    ASSERT_TRUE(QDir(dataPath("RA")).removeRecursively());
    EXPECT_EQ(Count_Fin_Race("", "", "", true), 0);
}

} // namespace race_status_test
