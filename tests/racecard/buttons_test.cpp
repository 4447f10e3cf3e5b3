// The race card's buttons by the race's state and by the JV-Link version.
#include "card_fixture.h"

#include <gtest/gtest.h>

namespace {

// Odds fetching is enabled only for a JRA race card in status 2 without final odds and outside the
// 禁止 mode. The result button is off only for entries (1) and cancelled races (9).
TEST(CardButtons, OddsAndResultByStatus)
{
    struct Case {
        const char* name;
        const char* status;
        const char* oddsFinal;
        bool jra;
        const char* mode;
        bool oddsGet, result;
    };
    const Case cases[] = {
        {"race card", "2", "", true, "通常", true, true},
        {"final odds", "2", "FIN", true, "通常", false, true},
        {"entries", "1", "", true, "通常", false, false},
        {"results", "7", "", true, "通常", false, true},
        {"cancelled", "9", "", true, "通常", false, false},
        {"local race", "A", "", false, "通常", false, true},
        {"read-only race card", "2", "", true, "禁止", false, true},
        {"read-only cancelled", "9", "", true, "禁止", false, false},
        {"read-only results", "7", "", true, "禁止", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadButtons b = Card_Load_Buttons(u8(c.status), u8(c.oddsFinal), c.jra, u8(c.mode));
        EXPECT_EQ(b.oddsGet, c.oddsGet);
        EXPECT_EQ(b.result, c.result);
    }
}

TEST(CardButtons, VersionGates)
{
    struct Case {
        const char* version;
        bool raceVtr;
        bool crsDsp, vtr, pdk;
        QStringList calls; // what JV-Link is asked after a load
    };
    const RaceKey k{"2024", "0602", "05", "11"};
    // The key joins year, month-day, course and race number: 2024, 0602, 05 and 11 give
    // 202406020511, and the paddock check adds type 01.
    const QStringList both{QStringLiteral("JVMVCheck 202406020511"), QStringLiteral("JVMVCheckWithType 01 202406020511")};
    // The version strings are read as numbers, with 0239 read as 239, and x opens no gate. The
    // course map needs 320, race video 240 and paddock 430. The two videos also need raceVtr on,
    // and ckGet follows the race video gate.
    const Case cases[] = {
        {"0239", true, false, false, false, {}},
        {"0240", true, false, true, false, {both[0]}},
        {"0240", false, false, false, false, {}},
        {"0320", true, true, true, false, {both[0]}},
        {"0430", true, true, true, true, both},
        {"0430", false, true, false, false, {}},
        {"x", true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.raceVtr ? " videos on" : " videos off"));
        const int v = JVLink_Version_Number(u8(c.version));
        const CreationGates g = Card_Creation_Gates(v, c.raceVtr);
        EXPECT_EQ(g.crsDsp, c.crsDsp);
        EXPECT_EQ(g.vtr, c.vtr);
        EXPECT_EQ(g.ckGet, c.vtr);
        EXPECT_EQ(g.pdk, c.pdk);

        ScriptedJVLink jv;
        jv.codes[QStringLiteral("JVMVCheck")] = {1};
        jv.codes[QStringLiteral("JVMVCheckWithType")] = {1};
        // After a load, JV-Link is asked only about videos whose gate is open: JVMVCheck for the
        // race video and JVMVCheckWithType for the paddock.
        const VideoGates after = Card_Video_Gates(jv, v, c.raceVtr, k);
        EXPECT_EQ(after.vtr, c.vtr);
        EXPECT_EQ(after.pdk, c.pdk);
        EXPECT_EQ(jv.calls, c.calls);
    }
    // A video not published leaves its button off.
    ScriptedJVLink jv;
    jv.codes[QStringLiteral("JVMVCheck")] = {0};
    jv.codes[QStringLiteral("JVMVCheckWithType")] = {-1};
    // Answers of 0 and -1 both count as not published.
    const VideoGates none = Card_Video_Gates(jv, 490, true, k);
    EXPECT_FALSE(none.vtr || none.pdk);
}

TEST(CardButtons, CourseMapAfterALoad)
{
    const std::tuple<int, bool, const char*, bool> cases[] = {
        {320, true, "芝", true}, {320, true, "ダ", true}, {319, true, "芝", false},
        {490, false, "芝", false}, {490, true, "障", false},
    };
    // The course map needs version 320 or later, a JRA race and a 芝 or ダ surface; 障 stays off.
    for (const auto& [version, jra, surface, on] : cases)
        EXPECT_EQ(Card_CrsDsp_Enabled(version, jra, u8(surface)), on) << version << jra << surface;
}

TEST(CardButtons, ResultButtonVideoGates)
{
    struct Case {
        int version;
        bool raceVtr, vtrOn, pdkOn; // the buttons before
        int published;              // JV-Link's answer for either video
        bool vtr, pdk;
        int asked; // questions to JV-Link
    };
    const RaceKey k{"2024", "0602", "05", "11"};
    // Result_Video_Gates asks only about buttons that are still off and within their version gate,
    // so a button already on stays on unasked. A gate closed by the version or by raceVtr turns a
    // button off even when it was on, as with 429's paddock.
    const Case cases[] = {
        {490, true, false, false, 1, true, true, 2},   // published since the load
        {490, true, false, false, 0, false, false, 2}, // not yet
        {490, true, true, true, 0, true, true, 0},     // an enabled button stays, unasked
        {430, true, false, false, 1, true, true, 2},
        {429, true, false, true, 1, true, false, 1},   // too old for the paddock
        {239, true, true, true, 1, false, false, 0},   // too old for either
        {490, false, true, true, 1, false, false, 0},  // videos off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.raceVtr ? " on" : " off") + std::to_string(c.published));
        ScriptedJVLink jv;
        jv.codes[QStringLiteral("JVMVCheck")] = {c.published};
        jv.codes[QStringLiteral("JVMVCheckWithType")] = {c.published};
        const VideoGates g = Result_Video_Gates(&jv, c.version, c.raceVtr, k, {c.vtrOn, c.pdkOn});
        EXPECT_EQ(g.vtr, c.vtr);
        EXPECT_EQ(g.pdk, c.pdk);
        EXPECT_EQ(jv.calls.size(), c.asked);
    }
    // Before a fetch and after it: below 3 (or nothing) the result is not in yet.
    for (const char* s : {"", "1", "2", "0"})
        EXPECT_TRUE(Res_Not_Yet(u8(s))) << s;
    // Status 3 and above, and the letters A and B, count as a result being in.
    for (const char* s : {"3", "5", "7", "9", "A", "B"})
        EXPECT_FALSE(Res_Not_Yet(u8(s))) << s;
}

} // namespace
