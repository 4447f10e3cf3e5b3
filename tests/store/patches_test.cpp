// In-place patches of stored race and runner lines: each procedure changes its fields at their
// byte positions in the stored line and nothing else. Positions below are literal byte positions
// of the stored lines (1-based), so a layout that drifted would show here.
#include "store/glb_dclr.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

using Values = std::vector<std::pair<const char*, QByteArray>>;

// Encodes to Shift-JIS, the form the stored lines keep names in, so expected bytes can be compared
// with the file.
QByteArray sjis(const char* utf8) { return Cnv_Uni_SJIS(QString::fromUtf8(utf8)); }

// A stored line of the layout made by code: blanks, a race card's head, the values, CR LF.
QByteArray storedLine(const Layout& l, const QByteArray& race, const Values& values)
{
    RecordBuilder b(l);
    // Every line gets the same card head: DataKubun 2, 3 November 2024, racecourse 05, meeting 05,
    // day 01. The values are set afterwards, so a value for a head field such as DataKubun or
    // JyoCD overrides it.
    b.set("DataKubun", "2").set("MakeDate", "20241101").set("Year", "2024").set("MonthDay", "1103")
        .set("JyoCD", "05").set("Kaiji", "05").set("Nichiji", "01").set("RaceNum", race);
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    // Dropping the built record's first two bytes puts each field two bytes earlier in the stored
    // line than in the record.
    return b.bytes().mid(2);
}

QByteArray runner(const QByteArray& race, const QByteArray& umaban, const Values& values = {})
{
    // Bamei ends in the horse number, so runners of one race have different names; the extra
    // values are appended after the defaults and so win over them.
    Values all = {{"Umaban", umaban}, {"Bamei", sjis("テストホース") + umaban}, {"Futan", "570"},
                  {"KisyuCode", "01234"}, {"KisyuRyakusyo", sjis("旧騎手")}, {"TrackCD", "11"},
                  {"Kyori", "1600"}, {"UserYoso", "03"}};
    all.insert(all.end(), values.begin(), values.end());
    return storedLine(SE_Layout(), race, all);
}

QByteArray race(const QByteArray& raceNum, const Values& values = {})
{
    return storedLine(RA_Layout(), raceNum, values);
}

// `bytes` written over `line` from 1-based position pos.
QByteArray with(QByteArray line, int pos, const QByteArray& bytes)
{
    // The replaced span has the length of bytes, so the line keeps its length; e.g. with(l, 358,
    // "0123") overwrites indices 357 to 360.
    line.replace(pos - 1, bytes.size(), bytes);
    return line;
}

class PatchTest : public StoreTest {
protected:
    QString sePath() const { return Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("1103"), QStringLiteral("05")); }
    QString raPath() const { return Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("1103"), QStringLiteral("05")); }
    // Creates the directory, then writes the lines back to back, since each already ends with its
    // line end.
    void store(const QString& path, const QByteArrayList& lines)
    {
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, lines.join());
    }
};

// Keys of the target race: 3 November 2024, racecourse 05, race 11.
const QString Y = QStringLiteral("2024");
const QString MD = QStringLiteral("1103");
const QString J = QStringLiteral("05");
const QString R = QStringLiteral("11");

TEST_F(PatchTest, RunnerPatchesWriteTheirFieldsAtTheirPositionsOnly)
{
    struct Change {
        int pos;
        QByteArray bytes;
    };
    const struct {
        const char* name;
        std::function<void()> patch;
        std::vector<Change> changes; // on the runner with Umaban 02
    } cases[] = {
        {"odds", [] { Upd_SE_Odds(Y, MD, J, R, QStringLiteral("02"), QStringLiteral("0123"), QStringLiteral("3")); },
         {{358, "0123"}, {362, "3 "}}},
        {"weight",
         [] {
             // The name differs from the stored one but number 02 is drawn, so the name plays no
             // part; weight 480, sign + and change 12 land at 323 as 480+12 padded to 7 bytes.
             Upd_SE_BaTaijyu(Y, MD, J, R, QStringLiteral("02"), QStringLiteral("別の名"), QStringLiteral("480"),
                             QStringLiteral("+"), QStringLiteral("12"));
         },
         {{323, "480+12 "}}},
        {"scratched",
         [] { Upd_SE_IJyoCD(Y, MD, J, R, QStringLiteral("02"), QString(), QStringLiteral("1")); }, {{330, "1"}}},
        {"jockey",
         [] {
             // New then old values sit side by side: burden 550 then 570 at 287, codes at 295,
             // names of 8 Shift-JIS bytes each at 305, apprentice codes 1 then 0 at 321.
             Upd_SE_Kisyu(Y, MD, J, R, QStringLiteral("02"), QString(), QStringLiteral("570"), QStringLiteral("01234"),
                          QStringLiteral("旧騎手"), QStringLiteral("0"), QStringLiteral("550"), QStringLiteral("05678"),
                          QStringLiteral("新人"), QStringLiteral("1"));
         },
         {{287, "550570"}, {295, "0567801234"}, {305, sjis("新人    ") + sjis("旧騎手  ")}, {321, "10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Race 12 also has a horse 02, so the patch has to match race and number together.
        const QByteArrayList lines = {runner("11", "01"), runner("11", "02"), runner("12", "02")};
        store(sePath(), lines);
        c.patch();
        QByteArray want = lines[1];
        for (const Change& ch : c.changes)
            want = with(want, ch.pos, ch.bytes);
        // Only the target runner's line may differ, and only at the listed positions.
        EXPECT_EQ(fileBytes(sePath()), lines[0] + want + lines[2]);
    }
}

TEST_F(PatchTest, RacePatchesWriteTheirFieldsAtTheirPositionsOnly)
{
    const QByteArrayList races = {race("10", {{"HassoTime", "1500"}}), race("11", {{"HassoTime", "1530"}}),
                                  race("12", {{"HassoTime", "1610"}})};
    const QByteArrayList runners = {runner("11", "01"), runner("11", "02")};
    store(raPath(), races);
    store(sePath(), runners);

    // New post time then old: 1540 and 1530 at 872.
    Upd_RA_HassoTime(Y, MD, J, R, QStringLiteral("1530"), QStringLiteral("1540"));
    const QByteArray timed = with(races[1], 872, "15401530");
    EXPECT_EQ(fileBytes(raPath()), races[0] + timed + races[2]);

    Upd_RA_Course(Y, MD, J, R, QStringLiteral("1600"), QStringLiteral("11"), QStringLiteral("1400"),
                  QStringLiteral("24"));
    // The card gets new then old distance and new then old track at 696; each runner of race 11
    // gets track 24 then distance 1400 at 536.
    EXPECT_EQ(fileBytes(raPath()), races[0] + with(timed, 696, "140016002411") + races[2]);
    EXPECT_EQ(fileBytes(sePath()), with(runners[0], 536, "241400") + with(runners[1], 536, "241400"));
}

TEST_F(PatchTest, NoticesLeaveLinesWithResultsAlone)
{
    // DataKubun 7 holds final results: only the odds and the weights, which have no filter, reach it.
    const struct {
        const char* name;
        std::function<void()> patch;
        bool changes;
    } cases[] = {
        {"odds", [] { Upd_SE_Odds(Y, MD, J, R, QStringLiteral("01"), QStringLiteral("0123"), QStringLiteral("3")); }, true},
        {"weight",
         [] {
             Upd_SE_BaTaijyu(Y, MD, J, R, QStringLiteral("01"), QString(), QStringLiteral("480"), QString(),
                             QStringLiteral("0"));
         },
         true},
        {"scratched", [] { Upd_SE_IJyoCD(Y, MD, J, R, QStringLiteral("01"), QString(), QStringLiteral("1")); }, false},
        {"jockey",
         [] {
             Upd_SE_Kisyu(Y, MD, J, R, QStringLiteral("01"), QString(), QStringLiteral("570"), QStringLiteral("01234"),
                          QStringLiteral("旧騎手"), QStringLiteral("0"), QStringLiteral("550"), QStringLiteral("05678"),
                          QStringLiteral("新人"), QStringLiteral("1"));
         },
         false},
        {"post time", [] { Upd_RA_HassoTime(Y, MD, J, R, QStringLiteral("1530"), QStringLiteral("1540")); }, false},
        {"course",
         [] {
             Upd_RA_Course(Y, MD, J, R, QStringLiteral("1600"), QStringLiteral("11"), QStringLiteral("1400"),
                           QStringLiteral("24"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HassoTime 1530 is the old time the post-time notice names.
        const QByteArray ra = race("11", {{"DataKubun", "7"}, {"HassoTime", "1530"}});
        const QByteArray se = runner("11", "01", {{"DataKubun", "7"}});
        store(raPath(), {ra});
        store(sePath(), {se});
        c.patch();
        EXPECT_EQ(fileBytes(raPath()), ra);
        // The odds and weight cases must change the runner line; the others must leave it as it
        // was.
        EXPECT_EQ(fileBytes(sePath()) != se, c.changes);
    }
}

TEST_F(PatchTest, EntriesBeforeTheDrawAreFoundByName)
{
    const QByteArray a = runner("11", "00", {{"Bamei", sjis("アルファ")}});
    // Beta's stored name starts with a tab.
    const QByteArray b = runner("11", "00", {{"Bamei", QByteArray("\t") + sjis("ベータ")}});
    const QByteArray c = runner("11", "03", {{"Bamei", sjis("ガンマ")}});
    store(sePath(), {a, b, c});
    auto weigh = [](const char* umaban, const char* name, const char* kg) {
        Upd_SE_BaTaijyu(Y, MD, J, R, QString::fromLatin1(umaban), QString::fromUtf8(name), QString::fromLatin1(kg),
                        QStringLiteral("-"), QStringLiteral("2"));
    };
    weigh("00", "ベータ", "470");   // the line's name without its control character
    weigh("00", "デルタ", "480");   // no such horse
    weigh("03", "別の名前", "490"); // a drawn number: the name plays no part
    // Alpha is untouched, Beta is found by name and weighed, Gamma is weighed under its number;
    // 470-2 is padded to 7 bytes.
    EXPECT_EQ(fileBytes(sePath()), a + with(b, 323, "470-2  ") + with(c, 323, "490-2  "));
}

TEST_F(PatchTest, GoingGoesToTheSurfacesTheRaceIsRunOn)
{
    // Stored going "1" on turf and dirt; the notice brings turf "2" and dirt "3", or "0" for none.
    const struct {
        const char* track;
        const char* both;    // turf and dirt codes after a notice with both
        const char* turfOnly; // with dirt "0"
        const char* dirtOnly; // with turf "0"
    } cases[] = {
        {"11", "21", "21", "11"}, {"22", "21", "21", "11"}, {"23", "13", "11", "13"}, {"29", "13", "11", "13"},
        {"52", "23", "11", "11"}, {"51", "21", "21", "11"}, {"55", "21", "21", "11"}, {"59", "21", "21", "11"},
        {"30", "11", "11", "11"}, {"  ", "11", "11", "11"},
    };
    // From the cases: tracks 11, 22, 51, 55 and 59 take the turf code, 23 and 29 the dirt code, 52
    // both but only from a notice bringing both, and 30 or blank neither; a code of 0 leaves that
    // surface as stored.
    for (const auto& c : cases) {
        const std::tuple<const char*, const char*, const char*> notices[] = {
            {"2", "3", c.both}, {"2", "0", c.turfOnly}, {"0", "3", c.dirtOnly}, {"0", "0", "11"}};
        for (const auto& [siba, dirt, want] : notices) {
            SCOPED_TRACE(QStringLiteral("track %1, notice %2 %3").arg(c.track, siba, dirt).toStdString());
            const QByteArray ra = race("11", {{"TrackCD", c.track}, {"HassoTime", "1530"}, {"TenkoCD", "1"},
                                              {"SibaBabaCD", "1"}, {"DirtBabaCD", "1"}});
            store(raPath(), {ra});
            // Announced at 1200, before the race's 1530 post time, so the notice reaches it;
            // weather 2 is written in every case.
            Upd_RA_TenkoBaba(Y, MD, QStringLiteral("1200"), J, QStringLiteral("2"), QString::fromLatin1(siba),
                             QString::fromLatin1(dirt));
            // Weather, turf and dirt codes sit together from 886, e.g. track 52 with notice 2 and
            // 3 gives 223.
            EXPECT_EQ(fileBytes(raPath()), with(ra, 886, QByteArray("2") + want));
        }
    }
}

TEST_F(PatchTest, WeatherGoesToTheCardsRunAtOrAfterTheAnnouncement)
{
    // Turf track 11 with dirt code 0, so only the turf going moves.
    auto at = [&](const char* raceNum, const char* hasso, const char* jyo = "05", const char* kubun = "2") {
        return race(raceNum, {{"TrackCD", "11"}, {"TenkoCD", "1"}, {"SibaBabaCD", "1"}, {"DirtBabaCD", "0"},
                              {"HassoTime", hasso}, {"JyoCD", jyo}, {"DataKubun", kubun}});
    };
    const QByteArray early = at("05", "1210");
    const QByteArray onTime = at("06", "1230");
    const QByteArray late = at("11", "1540");
    const QByteArray entriesOnly = at("12", "1610", "05", "1");
    const QByteArray otherCourse = at("11", "1540", "06");
    // The other racecourse's line sits among the target course's lines; it is passed over and the
    // scan still reaches the late race.
    store(raPath(), {early, onTime, otherCourse, late, entriesOnly});

    Upd_RA_TenkoBaba(Y, MD, QStringLiteral("1230"), J, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("0"));
    const QByteArray afterRain = fileBytes(raPath());
    // Races at 1230 and 1540 get weather 3 and turf 2; the 1210 race, the entries-only card of
    // DataKubun 1 and the other racecourse keep their bytes.
    EXPECT_EQ(afterRain, early + with(onTime, 886, "32") + otherCourse + with(late, 886, "32") + entriesOnly);

    // Weather "0": the stored weather stays, the going still changes.
    Upd_RA_TenkoBaba(Y, MD, QStringLiteral("1230"), J, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("0"));
    // Weather stays 3 from the first notice; turf becomes 4.
    EXPECT_EQ(fileBytes(raPath()), early + with(onTime, 886, "34") + otherCourse + with(late, 886, "34") + entriesOnly);
}

TEST_F(PatchTest, CourseChangeStopsAtTheNextRace)
{
    const QByteArray first = runner("11", "01");
    const QByteArray result = runner("11", "02", {{"DataKubun", "7"}});
    const QByteArray third = runner("11", "03");
    const QByteArray next = runner("12", "01");
    const QByteArray stray = runner("11", "04"); // out of place after the next race: not reached
    // Only the runner file exists here; the course notice still patches it.
    store(sePath(), {runner("10", "01"), first, result, third, next, stray});
    Upd_RA_Course(Y, MD, J, R, QStringLiteral("1600"), QStringLiteral("11"), QStringLiteral("1700"),
                  QStringLiteral("17"));
    // Race 11's runners get 171700 at 536 except the DataKubun 7 line, and the scan stops at race
    // 12.
    EXPECT_EQ(fileBytes(sePath()), runner("10", "01") + with(first, 536, "171700") + result
                                       + with(third, 536, "171700") + next + stray);
}

TEST_F(PatchTest, ANoticeAppliedTwiceGivesTheSameFile)
{
    store(raPath(), {race("11", {{"TrackCD", "11"}, {"HassoTime", "1530"}})});
    store(sePath(), {runner("11", "01"), runner("11", "02")});
    auto notices = [] {
        Upd_SE_Kisyu(Y, MD, J, R, QStringLiteral("02"), QString(), QStringLiteral("570"), QStringLiteral("01234"),
                     QStringLiteral("旧騎手"), QStringLiteral("0"), QStringLiteral("550"), QStringLiteral("05678"),
                     QStringLiteral("新人"), QStringLiteral("1"));
        Upd_RA_Course(Y, MD, J, R, QStringLiteral("1600"), QStringLiteral("11"), QStringLiteral("1400"),
                      QStringLiteral("24"));
        // Announced at 0800, before the 1530 post time, so it reaches the card.
        Upd_RA_TenkoBaba(Y, MD, QStringLiteral("0800"), J, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        Upd_RA_HassoTime(Y, MD, J, R, QStringLiteral("1530"), QStringLiteral("1545"));
    };
    notices();
    const QByteArray ra = fileBytes(raPath());
    const QByteArray se = fileBytes(sePath());
    // The before-change values come from the arguments, so a second run writes the same bytes
    // again.
    notices();
    EXPECT_EQ(fileBytes(raPath()), ra);
    EXPECT_EQ(fileBytes(sePath()), se);
    // The course notice runs before the going notice, so the going notice sees track 24 and writes
    // dirt code 4.
    EXPECT_EQ(Get_RA_FieldA(ra.left(1268), QStringLiteral("DirtBabaCD")), "4"); // the changed course is dirt now
}

TEST_F(PatchTest, OnlyWholeLinesArePatched)
{
    const QByteArray whole = runner("11", "01");
    // A line cut to 400 bytes is not a whole runner line, so neither patch touches it.
    const QByteArray torn = runner("11", "02").left(400);
    store(sePath(), {whole, torn});
    Upd_SE_Odds(Y, MD, J, R, QStringLiteral("02"), QStringLiteral("0123"), QStringLiteral("3"));
    Upd_SE_IJyoCD(Y, MD, J, R, QStringLiteral("02"), QString(), QStringLiteral("2"));
    EXPECT_EQ(fileBytes(sePath()), whole + torn);

    // A missing file stays missing.
    const QString other = Mk_SE_Path(Y, MD, QStringLiteral("06"));
    // There is no runner file for racecourse 06, and the patch creates none.
    Upd_SE_Odds(Y, MD, QStringLiteral("06"), R, QStringLiteral("01"), QStringLiteral("0123"), QStringLiteral("3"));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(PatchTest, LongValuesAreCutAtACharacterBoundary)
{
    const QByteArray line = runner("11", "01");
    const struct {
        const char* name;
        QByteArray stored; // 8 bytes at position 305
    } cases[] = {
        {"騎手名前長い", sjis("騎手名前")},
        {"a騎手名前", QByteArray("a") + sjis("騎手名") + " "},
        {"  武　豊  ", sjis("武　豊") + "  "},
    };
    // Names are cut to 8 bytes without splitting a two-byte character, padded with blanks, and
    // trimmed of outer spaces; e.g. a plus three kanji is 7 bytes, the fourth would need 2 more,
    // so one blank follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(sePath(), {line});
        Upd_SE_Kisyu(Y, MD, J, R, QStringLiteral("01"), QString(), QStringLiteral("570"), QStringLiteral("01234"),
                     QStringLiteral("旧騎手"), QStringLiteral("0"), QStringLiteral("570"), QStringLiteral("01234"),
                     QString::fromUtf8(c.name), QStringLiteral("0"));
        // The before-change values are written too.
        const QByteArray want = with(with(with(line, 290, "570"), 300, "01234"), 305, c.stored + sjis("旧騎手  "));
        // Apprentice codes 0 and 0 at 321.
        EXPECT_EQ(fileBytes(sePath()), with(want, 321, "00"));
    }
}

} // namespace
