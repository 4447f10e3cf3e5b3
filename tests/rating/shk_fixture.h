/*
 * Builds a small store of race, runner and payout lines for the prediction-totals tests, and gives
 * the run eight empty grids to fill. SetUp points gExeDir at the test's temporary folder, installs
 * eight standard marks and sizes each grid. The three-argument storeRace writes the race line,
 * then the runner lines, then rewrites the marked runner lines in place. Last, it appends a payout
 * line when any payout field is given. Every record is built from its layout and written without
 * its first two bytes, and all keys carry the fixed year 2024, Kaiji 01 and Nichiji 02.
 */
#pragma once
// A small stored period for the prediction totals: race, runner and payout lines of January and
// February 2024 written by code, the user's marks set into the runner lines by a helper, and the
// eight grids a run fills.
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <initializer_list>
#include <memory>

class ShkStoreTest : public StoreTest {
public:
    // Field texts of one race line, in the order the brace initialisers below give them. storeRace
    // sets each into the RA field of the matching name. md, jyo and raceNum, with the fixed year,
    // also form the key that the runner and payout lines repeat.
    struct Race {
        const char* kubun;
        const char* md;
        const char* jyo;
        const char* raceNum;
        const char* track;
        const char* kyori;
        const char* syubetu;
        const char* joken;
        const char* grade;
        const char* kigo;
        const char* jyuryo;
        const char* siba;
        const char* dirt;
        const char* tosu;
        const char* hondai;
        const char* ryakusyo10;
        const char* ryakusyo6;
    };
    // A runner: horse number, final place, abnormality code, odds, popularity, the user's mark.
    struct Runner {
        const char* umaban;
        const char* place;
        const char* ijyo;
        const char* odds;
        // An empty text means no mark, and setUserMarks then skips the runner.
        const char* mark;
    };
    // One named payout field and its text, set by name into the HR layout; a race may list any
    // number of them.
    struct Pay {
        const char* field;
        const char* value;
    };

protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        gExeDir = tmp.path();
        // Only marks 1 to 8 are filled here; index 0 is not assigned, and gMarkNum tells the run
        // that eight marks are in use.
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = standardMark(k);
        gMarkNum = 8;
        // Each test gets fresh models with two rows, header row 0 and one blank body row. A run
        // that lists no race leaves Race and Month at this count, as RacesPassingTheConditions
        // checks.
        for (auto& g : m_models) {
            g = std::make_unique<StringGridModel>();
            g->setRowCount(2);
        }
        m_models[int(ShkGrid::Race)]->setColCount(kShkRaceCols);
        // Year and Day get ten columns and the other five tally grids eleven, matching the cell
        // lists the tally test compares row by row.
        for (ShkGrid g : {ShkGrid::Year, ShkGrid::Day})
            m_models[int(g)]->setColCount(10);
        for (ShkGrid g : {ShkGrid::Month, ShkGrid::Course, ShkGrid::Class, ShkGrid::Kyori, ShkGrid::SeiJyu})
            m_models[int(g)]->setColCount(11);
        // grids only borrows these models; m_models owns them, so the pointers stay valid only
        // while the fixture lives.
        for (int i = 0; i < kShkGridCount; ++i)
            grids.grid[i] = m_models[i].get();
    }

    // Creates the folder first and opens for append, so several records written to one path
    // accumulate in call order. ASSERT_TRUE returns from this helper alone: after a failed open
    // the caller goes on while the test is marked failed.
    static void append(const QString& path, const QByteArray& line)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(line);
    }

    // Builds one race line from RA_Layout with MakeDate 20240301 and the fixed year, Kaiji and
    // Nichiji. The three title fields are decoded from UTF-8 literals; every other field is set as
    // given.
    static void storeRace(const Race& r)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", r.kubun).set("MakeDate", "20240301").set("Year", "2024").set("MonthDay", r.md)
            .set("JyoCD", r.jyo).set("Kaiji", "01").set("Nichiji", "02").set("RaceNum", r.raceNum)
            .set("TrackCD", r.track).set("Kyori", r.kyori).set("SyubetuCD", r.syubetu).set("JyokenCD5", r.joken)
            .set("GradeCD", r.grade).set("KigoCD", r.kigo).set("JyuryoCD", r.jyuryo).set("SibaBabaCD", r.siba)
            .set("DirtBabaCD", r.dirt).set("SyussoTosu", r.tosu).set("Hondai", QString::fromUtf8(r.hondai))
            .set("Ryakusyo10", QString::fromUtf8(r.ryakusyo10)).set("Ryakusyo6", QString::fromUtf8(r.ryakusyo6));
        // The first two bytes of the built record are cut before writing, and storeRunners and
        // storePays make the same cut.
        append(Mk_RA_Path(QStringLiteral("2024"), QString::fromLatin1(r.md), QString::fromLatin1(r.jyo)),
               b.bytes().mid(2));
    }

    // The race's runner lines, in the order given, without marks.
    static void storeRunners(const Race& r, std::initializer_list<Runner> runners)
    {
        QByteArray bytes;
        for (const Runner& u : runners) {
            RecordBuilder b(SE_Layout());
            // Each runner line repeats the race key so it can be matched to its race. KettoNum is
            // derived from the horse number: umaban "03" gives "2020103000", distinct for each
            // horse number. Ninki is "01" for every runner.
            b.set("DataKubun", "7").set("Year", "2024").set("MonthDay", r.md).set("JyoCD", r.jyo)
                .set("Kaiji", "01").set("Nichiji", "02").set("RaceNum", r.raceNum).set("Umaban", u.umaban)
                .set("KettoNum", QByteArray("20201") + u.umaban + "000").set("KakuteiJyuni", u.place)
                .set("IJyoCD", u.ijyo).set("Odds", u.odds).set("Ninki", "01").set("TrackCD", r.track);
            // All runner lines of the race are gathered first and written with a single append, in
            // the order given.
            bytes += b.bytes().mid(2);
        }
        append(Mk_SE_Path(QStringLiteral("2024"), QString::fromLatin1(r.md), QString::fromLatin1(r.jyo)), bytes);
    }

    // The user's marks: UserYoso of each runner line of the race by horse number, as mark codes.
    static void setUserMarks(const Race& r, std::initializer_list<Runner> runners)
    {
        const Layout& l = SE_Layout();
        // Lines are matched on year, day, racecourse, race number and horse number. The key k
        // below concatenates the same fields in the same order: runner 03 of race A gives
        // "20240106060103".
        const KeyFields key = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum", "Umaban"});
        const Field userYoso = l.field(QStringLiteral("UserYoso"));
        for (const Runner& u : runners) {
            // Unmarked runners keep the UserYoso bytes that storeRunners wrote.
            if (!*u.mark)
                continue;
            const QByteArray k = QByteArray("2024") + r.md + r.jyo + r.raceNum + u.umaban;
            // The glyph goes through Cnv_Mark_Code and then Cnv_Uni_SJIS to give the bytes written
            // into the field.
            const QByteArray code = Cnv_Uni_SJIS(Cnv_Mark_Code(QString::fromUtf8(u.mark)));
            // The runner file is walked once per marked runner. The callback flags for writing
            // only the line whose key matches, so every other line is left as stored.
            patchStoreLines(Mk_SE_Path(QStringLiteral("2024"), QString::fromLatin1(r.md), QString::fromLatin1(r.jyo)),
                            l.lineLen(), [&](const char* stored, QByteArray& line) {
                                LinePatch p;
                                // The key comparison covers the stored line without its last two
                                // bytes.
                                if (keyEquals(stored, l.lineLen() - 2, key, k)) {
                                    line = QByteArray(stored, l.lineLen());
                                    // Field positions are one-based, hence the -1. The code is
                                    // padded with spaces to at least two bytes and replaces the
                                    // field's width bytes.
                                    line.replace(userYoso.pos - 1, userYoso.width, code.leftJustified(2, ' '));
                                    p.write = true;
                                }
                                return p;
                            });
        }
    }

    // Appends one payout line per race to the file Mk_HR_Path gives for the year and day; the
    // racecourse is not among its arguments. Only the key and the given fields are set.
    static void storePays(const Race& r, std::initializer_list<Pay> pays)
    {
        RecordBuilder b(HR_Layout());
        b.set("DataKubun", "2").set("Year", "2024").set("MonthDay", r.md).set("JyoCD", r.jyo).set("Kaiji", "01")
            .set("Nichiji", "02").set("RaceNum", r.raceNum);
        for (const Pay& p : pays)
            b.set(QString::fromLatin1(p.field), p.value);
        append(Mk_HR_Path(QStringLiteral("2024"), QString::fromLatin1(r.md)), b.bytes().mid(2));
    }

    // The order is needed: setUserMarks rewrites lines storeRunners has just written, so marks set
    // earlier would find no line to patch. An empty payout list writes no payout line at all, as
    // for races E and F.
    static void storeRace(const Race& r, std::initializer_list<Runner> runners, std::initializer_list<Pay> pays)
    {
        storeRace(r);
        storeRunners(r, runners);
        setUserMarks(r, runners);
        if (pays.size() > 0)
            storePays(r, pays);
    }

    // January and February 2024 (the races below) with their runners, the user's marks and the
    // payouts.
    void storeShkPeriod();

    // The race keys (date, racecourse, race number) of the race grid's rows.
    QStringList raceKeys() const
    {
        QStringList keys;
        const StringGridModel& g = grids[ShkGrid::Race];
        // Row 0 is the header, and rows with an empty first cell, such as SetUp's blank body row,
        // are skipped. Columns 0, 2 and 3 give keys in the form of kKeyA, for example "20240106 06
        // 01".
        for (int r = 1; r < g.RowCount(); ++r)
            if (!g.Cells(0, r).isEmpty())
                keys << g.Cells(0, r) + u' ' + g.Cells(2, r) + u' ' + g.Cells(3, r);
        return keys;
    }

    // The cells of a grid row from column `from` to the last.
    static QStringList rowCells(const StringGridModel& g, int row, int from = 0)
    {
        QStringList out;
        for (int c = from; c < g.ColCount(); ++c)
            out << g.Cells(c, row);
        return out;
    }

    // The grids a run fills, indexed by ShkGrid; the pointers are set in SetUp.
    ShkGridSet grids;

private:
    std::unique_ptr<StringGridModel> m_models[kShkGridCount];
};

// January: A a turf 1-win race, B a named dirt G2 of four runners, C an obstacle race on TrackCD
// 52 without runners, D one on TrackCD 51; E entries only, F a local race. February: G a maiden
// race without ◎, H a dead heat for first.
inline const ShkStoreTest::Race kA{"7", "0106", "06", "01", "11", "1600", "13", "005", "", "000", "4", "1", "1", "06", "", "", ""};
// B's three title texts are full-width; its race row shows the short title with the grade,
// "ＪＣ杯(G2)".
inline const ShkStoreTest::Race kB{"7", "0107", "08", "11", "23", "1800", "14", "999", "B", "020", "2", "1", "3", "04",
                                   "ＪＣカップ", "ＪＣカップ", "ＪＣ杯"};
// C and D carry runner counts of 10 and 08, but storeShkPeriod writes no runner or payout lines
// for them, so their bet columns stay empty.
inline const ShkStoreTest::Race kC{"7", "0113", "06", "04", "52", "3200", "18", "703", "", "000", "3", "1", "3", "10", "", "", ""};
inline const ShkStoreTest::Race kD{"7", "0114", "06", "05", "51", "3000", "18", "999", "", "000", "3", "2", "3", "08", "", "", ""};
// E differs from A only in day, racecourse, runner count and a kubun of "2" instead of "7"; it
// appears in no expected key list.
inline const ShkStoreTest::Race kE{"2", "0120", "05", "01", "11", "1600", "13", "005", "", "000", "4", "1", "1", "16", "", "", ""};
// F, on racecourse 44, is listed by no run, not even the one filtered on 大井.
inline const ShkStoreTest::Race kF{"7", "0110", "44", "01", "23", "1200", "13", "000", "", "000", "4", "1", "1", "12", "", "", ""};
inline const ShkStoreTest::Race kG{"7", "0201", "04", "02", "11", "2000", "12", "703", "", "000", "3", "1", "1", "05", "", "", ""};
inline const ShkStoreTest::Race kH{"7", "0203", "09", "03", "24", "1400", "13", "010", "", "000", "4", "1", "1", "08", "", "", ""};

// Keys in the form raceKeys builds: day, racecourse and race number. E and F have none because no
// run lists them.
inline const char* const kKeyA = "20240106 06 01";
inline const char* const kKeyB = "20240107 08 11";
inline const char* const kKeyC = "20240113 06 04";
inline const char* const kKeyD = "20240114 06 05";
inline const char* const kKeyG = "20240201 04 02";
inline const char* const kKeyH = "20240203 09 03";

inline void ShkStoreTest::storeShkPeriod()
{
    // A's ◎ is runner 03, which won. The quinella and exacta pay on 03-05 and the trio on
    // 01-03-05, so each bet type the tests use hits here.
    storeRace(kA,
              {{"01", "03", "0", "0052", "▲"},
                   {"02", "05", "0", "0123", ""},
                   {"03", "01", "0", "0035", "◎"},
                   {"04", "06", "0", "0410", ""},
                   {"05", "02", "0", "0061", "○"},
                   {"06", "04", "0", "0099", "△"}},
              {{"PayTansyoUmaban1", "03"}, {"PayTansyoPay1", "350"}, {"PayUmarenKumi1", "0305"},
                   {"PayUmarenPay1", "1200"}, {"PayUmatanKumi1", "0305"}, {"PayUmatanPay1", "2000"},
                   {"PaySanrenpukuKumi1", "010305"}, {"PaySanrenpukuPay1", "3000"}});
    // B's ◎ runner 02 finished second behind the ○ runner 01. The win and exacta runs therefore
    // miss B, while the quinella on 01-02 hits.
    storeRace(kB,
              {{"01", "01", "0", "0050", "○"},
                   {"02", "02", "0", "0021", "◎"},
                   {"03", "03", "0", "0150", "▲"},
                   {"04", "04", "0", "0300", ""}},
              {{"PayTansyoUmaban1", "01"}, {"PayTansyoPay1", "500"}, {"PayUmarenKumi1", "0102"},
                   {"PayUmarenPay1", "900"}, {"PayUmatanKumi1", "0102"}, {"PayUmatanPay1", "1500"},
                   {"PaySanrenpukuKumi1", "010203"}, {"PaySanrenpukuPay1", "2000"}});
    storeRace(kC);
    storeRace(kD);
    // E and F get runners and marks but no payout line, because their payout lists are empty.
    storeRace(kE, {{"01", "01", "0", "0020", "◎"}, {"02", "02", "0", "0030", "○"}}, {});
    storeRace(kF, {{"01", "01", "0", "0020", "◎"}, {"02", "02", "0", "0030", "○"}}, {});
    // G has ○ and ▲ but no ◎, and its race row shows dashes in the bet columns in every run.
    storeRace(kG,
              {{"01", "01", "0", "0020", "○"},
                   {"02", "02", "0", "0030", "▲"},
                   {"03", "03", "0", "0040", ""},
                   {"04", "04", "0", "0050", ""},
                   {"05", "05", "0", "0060", ""}},
              {{"PayTansyoUmaban1", "01"}, {"PayTansyoPay1", "200"}});
    // H's runners 04 and 07 share first place, and the ◎ is 07. Two win and two exacta payouts are
    // stored but only one quinella payout, 0407.
    storeRace(kH,
              {{"01", "05", "0", "0400", ""},
                   {"04", "01", "0", "0031", "○"},
                   {"07", "01", "0", "0042", "◎"},
                   {"08", "03", "0", "0200", ""}},
              {{"PayTansyoUmaban1", "04"}, {"PayTansyoPay1", "180"}, {"PayTansyoUmaban2", "07"},
                   {"PayTansyoPay2", "240"}, {"PayUmarenKumi1", "0407"}, {"PayUmarenPay1", "400"},
                   {"PayUmatanKumi1", "0407"}, {"PayUmatanPay1", "600"}, {"PayUmatanKumi2", "0704"},
                   {"PayUmatanPay2", "650"}});
}
