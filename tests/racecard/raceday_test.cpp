// The race-day runs without a window: the fetch of the race list and of the WIN5 window over a
// recording double of the real-time routines, the open cards and the window; the batch marks over
// a store made by code.
#include "card_fixture.h"

#include "platform/ui/msgbox.h"
#include "racecard/raceday.h"
#include "racecard/tgy_file.h"
#include "support/file_size_limit.h"

#include <QDir>

#include <functional>
#include <stdexcept>

namespace {

// Records every call of a run as one short line; a hook may act on a call (set gRTOpenRet, press
// "中止", throw).
class Recorder : public RaceDayFeed, public RaceCardRegistry, public RaceDayRunView {
public:
    QStringList log;
    QList<OpenCard> cards;
    QString kesi;
    std::function<void(const QString&)> onCall;

    QString Chk_KesiJo_Day(const QString& yr, const QString& md) override
    {
        note("KesiJo " + yr + md);
        return kesi;
    }
    void Update_Kaisai_joho(const QString& yr, const QString& md) override { note("Kaisai " + yr + md); }
    void Update_Race_taiju(const QString&, const QString&) override { note("Taiju"); }
    void Update_Data_Mining(const QString&, const QString&, const QString& mflg) override { note("Mining " + mflg); }
    void Update_Race_sokuho(const QString&, const QString&, const QString& jcd, const QString& rnm) override
    {
        note("Sokuho " + jcd + rnm);
    }
    void Update_Cancel_Race(const QString&, const QString&, const QString& jcd, const QString& rnm) override
    {
        note("Cancel " + jcd + rnm);
    }
    void Update_Race_Odds(const QString& flg, const QString&, const QString&, const QString& jcd,
                          const QString& rnm) override
    {
        note("Odds " + jcd + rnm + (flg.isEmpty() ? QString() : " " + flg));
    }
    void Update_Win5_Info(const QString&, const QString&) override { note("Win5"); }

    QList<OpenCard> openCards() override { return cards; }
    void refreshCard(int i, CardRefresh how) override
    {
        note(QStringLiteral("Card %1%2").arg(i).arg(how == CardRefresh::Win5 ? " win5" : ""));
    }

    void Run_Start() override { note("Start"); }
    void Run_End() override { note("End"); }
    void Lock_Others() override { note("Lock"); }
    void Set_Progress(int) override {}
    void Pump() override
    {
        if (onCall)
            onCall(QStringLiteral("Pump"));
    }

private:
    void note(const QString& s)
    {
        log << s;
        if (onCall)
            onCall(s);
    }
};

const QString kDay = QStringLiteral("20240602");

RaceKey race(const char* jyo, const char* num)
{
    return {u8("2024"), u8("0602"), u8(jyo), u8(num)};
}

class RaceDayTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        gRTOpenRet = 0;
        gRcSelCancel = false;
    }
    void TearDown() override
    {
        gUmaDbMode = u8("通常");
        gRcSelCancel = false;
        CardStoreTest::TearDown();
    }
    // Races 01 to 06 at 東京 in the statuses 2, 6, 7, 1, 9 and A; the rows list them all.
    QList<RaceDayRow> storeDay()
    {
        const char* statuses[] = {"2", "6", "7", "1", "9", "A"};
        QList<RaceDayRow> rows;
        for (int i = 0; i < 6; ++i) {
            const QByteArray num = QByteArray::number(i + 1).rightJustified(2, '0');
            storeRace({{"RaceNum", num.constData()}, {"DataKubun", statuses[i]}});
            rows.append({u8("05"), QString::fromLatin1(num), u8("芝2400"), u8("良")});
        }
        return rows;
    }
    Recorder rec;
};

// The open windows: race 01's card, a local graded card, a special registration and a card
// without post time of the same race, race 01 opened a second time, race 02's card and a window
// that is no race card.
QList<OpenCard> openWindows()
{
    return {
        {u8("出馬表 - 2024.06.02 東京01R"), race("05", "01"), u8("10：05")},
        {u8("地方重賞予想 出馬表 - 東京01R"), race("05", "01"), u8("10：05")},
        {u8("特別登録馬 - 2024.06.02 東京01R"), race("05", "01"), u8("10：05")},
        {u8("出馬表 - 2024.06.02 東京01R"), race("05", "01"), u8("--：--")},
        {u8("出馬表 - 2024.06.02 東京01R"), race("05", "01"), u8("10：05")},
        {u8("出馬表 - 2024.06.02 東京02R"), race("05", "02"), u8("10：35")},
        {u8("レース一覧 - 東京"), {}, {}},
    };
}

TEST_F(RaceDayTest, FetchByMenuItem)
{
    const QList<RaceDayRow> rows = storeDay();
    rec.cards = openWindows();
    const QStringList meeting = {"Kaisai 20240602", "Taiju", "Mining TIME", "Mining COMP"};
    // Race 01 (status 2) is fetched and its two plain cards refreshed; race 02 (status 6) only
    // refreshed; statuses 7, 1, 9 and A passed over.
    const QStringList refresh01 = {"Card 0", "Card 4"};
    const QStringList refresh02 = {"Card 5"};
    struct Case {
        const char* item;
        bool results, odds, info;
        QStringList before; // after Start
        QStringList race01; // the fetch of race 01
    } cases[] = {
        {"開催情報取得", true, true, true, meeting, {"Sokuho 0501", "Odds 0501"}},
        {"開催情報を取得", false, false, true, meeting, {"Cancel 0501"}},
        {"オッズ情報を取得", false, true, false, {"KesiJo 20240602"}, {"Cancel 0501", "Odds 0501"}},
        {"開催情報・オッズ情報を取得", false, true, true, meeting, {"Cancel 0501", "Odds 0501"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        rec.log.clear();
        gRTOpenRet = 5;
        Exc_RcDataGet(rec, rec, rec, kDay, rows, c.results, c.odds, c.info);
        const QStringList want = QStringList{"Start"} + c.before + QStringList{"Lock"} + c.race01 + refresh01
                                 + refresh02 + QStringList{"Win5", "End"};
        EXPECT_EQ(rec.log, want);
        EXPECT_EQ(gRTOpenRet, 0);
    }

    // Read-only: no race, cancellation or odds data, but the cards, the meeting data and WIN5.
    gUmaDbMode = u8("禁止");
    rec.log.clear();
    Exc_RcDataGet(rec, rec, rec, kDay, rows, true, true, true);
    EXPECT_EQ(rec.log, (QStringList{"Start"} + meeting + QStringList{"Lock"} + refresh01 + refresh02
                        + QStringList{"Win5", "End"}));
}

TEST_F(RaceDayTest, MeetingStepBelowMinus99StopsTheFetch)
{
    const QList<RaceDayRow> rows = storeDay();
    struct Case {
        const char* failing; // the step whose open fails
        int code;
        QStringList log;
    } cases[] = {
        {"Kaisai 20240602", -100, {"Start", "Kaisai 20240602", "End"}},
        {"Mining TIME", -502, {"Start", "Kaisai 20240602", "Taiju", "Mining TIME", "End"}},
        // -99 and above only report their box in the routine: the fetch goes on.
        {"Kaisai 20240602",
         -99,
         {"Start", "Kaisai 20240602", "Taiju", "Mining TIME", "Mining COMP", "Lock", "Cancel 0501", "Win5",
          "End"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        rec.log.clear();
        rec.onCall = [&](const QString& call) {
            if (call == QLatin1String(c.failing))
                gRTOpenRet = c.code;
        };
        Exc_RcDataGet(rec, rec, rec, kDay, rows, false, false, true);
        EXPECT_EQ(rec.log, c.log);
        EXPECT_FALSE(gRcSelCancel);
    }
}

TEST_F(RaceDayTest, StopAfterTheCurrentRaceSkipsWin5AndEndStepsRunAfterAnException)
{
    storeRace({{"RaceNum", "01"}});
    storeRace({{"RaceNum", "02"}});
    const QList<RaceDayRow> rows = {{u8("05"), u8("01"), {}, {}}, {u8("05"), u8("02"), {}, {}}};
    // "中止" pressed while race 01 is fetched: served at the next pump.
    bool pressed = false;
    rec.onCall = [&](const QString& call) {
        if (call == u"Sokuho 0501")
            pressed = true;
        if (call == u"Pump" && pressed)
            gRcSelCancel = true;
    };
    Exc_RcDataGet(rec, rec, rec, kDay, rows, true, true, false);
    EXPECT_EQ(rec.log, (QStringList{"Start", "Lock", "Sokuho 0501", "Odds 0501", "End"}));
    EXPECT_FALSE(gRcSelCancel);

    rec.log.clear();
    rec.onCall = [](const QString& call) {
        if (call == u"Sokuho 0502")
            throw std::runtime_error("failed");
    };
    EXPECT_THROW(Exc_RcDataGet(rec, rec, rec, kDay, rows, true, true, false), std::runtime_error);
    EXPECT_EQ(rec.log.last(), u"End");
}

TEST_F(RaceDayTest, OddsOnlyMarksTheScratchingsBeforeTheOdds)
{
    const RaceKey k = storeRace({{"RaceNum", "03"}});
    for (const char* n : {"01", "02", "03", "04", "05", "06", "07"})
        storeRunner(k, {{"Umaban", n}, {"KettoNum", (QByteArray("20200000") + n).constData()}});
    rec.kesi = u8("202406020503021") + u8("202406020503072");
    QString atOdds;
    rec.onCall = [&](const QString& call) {
        if (!call.startsWith(u"Odds"))
            return;
        for (const char* n : {"01", "02", "07"})
            atOdds += QString::fromLatin1(Trm_Ansi_Both(
                Get_SE_FieldA(Fnd_SE_RecByUmaban(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, u8(n)), u8("IJyoCD"))));
    };
    Exc_RcDataGet(rec, rec, rec, kDay, {{u8("05"), u8("03"), {}, {}}}, false, true, false);
    EXPECT_EQ(rec.log, (QStringList{"Start", "KesiJo 20240602", "Lock", "Cancel 0503", "Odds 0503", "Win5",
                                    "End"}));
    EXPECT_EQ(atOdds, u8("012"));
}

TEST_F(RaceDayTest, Win5FetchSkipsFinishedLegsAndRefreshesCards)
{
    storeRace({{"RaceNum", "01"}, {"DataKubun", "2"}});
    storeRace({{"RaceNum", "02"}, {"DataKubun", "7"}});
    storeRace({{"RaceNum", "03"}, {"DataKubun", "5"}});
    rec.cards = openWindows();
    const QList<RaceDayRow> legs = {{u8("05"), u8("01"), {}, {}}, {u8("05"), u8("02"), {}, {}},
                                    {u8("05"), u8("03"), {}, {}}};
    gRTOpenRet = -200;
    Exc_Win5DataGet(rec, rec, kDay, legs);
    EXPECT_EQ(gRTOpenRet, 0);
    EXPECT_EQ(rec.log, (QStringList{"Kaisai 20240602", "Win5", "Sokuho 0501", "Odds 0501 frWinF", "Card 0 win5",
                                    "Card 4 win5", "Sokuho 0503", "Odds 0503 frWinF"}));
    gUmaDbMode = u8("禁止");
    rec.log.clear();
    Exc_Win5DataGet(rec, rec, kDay, legs);
    EXPECT_EQ(rec.log, (QStringList{"Kaisai 20240602", "Win5", "Card 0 win5", "Card 4 win5"}));
}

// The batch marks.
class BatchMarksTest : public RaceDayTest {
protected:
    void SetUp() override
    {
        RaceDayTest::SetUp();
        gMkFld = tmp.path() + QStringLiteral("mark/");
        QDir().mkpath(gMkFld);
        for (int m = 1; m <= 8; ++m)
            gYsMark[m] = QString(QChar(0x2460 + m - 1)); // ① .. ⑧
        gMarkNum = 8;
    }
    void TearDown() override
    {
        gWorkSet = RaceArrays();
        RaceDayTest::TearDown();
    }
    // n runners of a race, horse numbers 1..n in the given file order.
    static void storeField(const RaceKey& k, const QList<int>& order)
    {
        for (int u : order) {
            const QByteArray n = QByteArray::number(u).rightJustified(2, '0');
            storeRunner(k, {{"Umaban", n.constData()},
                            {"KettoNum", ("20200001" + n).constData()},
                            {"Futan", "560"},
                            {"Odds", (QByteArray::number(u * 10 + 3).rightJustified(4, '0')).constData()},
                            {"Ninki", n.constData()},
                            {"SexCD", "1"},
                            {"Barei", "04"}});
        }
    }
    QByteArray markFile() const { return fileBytes(gMkFld + u8("UM243東.DAT")); }
    static QByteArray lineOf(const QByteArray& file, int race) { return file.mid((2 - 1) * 12 * 44 + (race - 1) * 44, 44); }
};

TEST_F(BatchMarksTest, LinesForRacesInStatusTwoToSeven)
{
    // Day 2 of the meeting: races 1 to 6 in the statuses 2, 7, 1, 9, A and 6; race 2 has four
    // runners, race 6 none stored; 新潟's race has no runner file.
    const char* statuses[] = {"2", "7", "1", "9", "A", "6"};
    QList<RaceDayRow> rows;
    for (int r = 1; r <= 6; ++r) {
        const QByteArray num = QByteArray::number(r).rightJustified(2, '0');
        const RaceKey k = storeRace({{"RaceNum", num.constData()}, {"DataKubun", statuses[r - 1]}});
        if (r != 6)
            storeField(k, r == 2 ? QList<int>{1, 2, 3, 4} : QList<int>{1, 2, 3, 4, 5, 6});
        rows.append({k.JyoCD, k.RaceNum, u8("芝2400"), u8("良")});
    }
    storeRace({{"JyoCD", "04"}, {"RaceNum", "01"}});
    rows.append({u8("04"), u8("01"), u8("芝2400"), u8("良")});
    // A file of marker lines shows which lines the batch wrote.
    const QByteArray marker = QByteArray("XXXXXX").leftJustified(42, 'X') + "\r\n";
    writeBytes(gMkFld + u8("UM243東.DAT"), marker.repeated(96));

    Recorder view;
    EXPECT_TRUE(Exc_TGMark(view, kDay, rows));
    EXPECT_EQ(view.log, (QStringList{"Start", "Lock", "End"}));
    const QByteArray file = markFile();
    ASSERT_EQ(file.size(), 96 * 44);
    // Races 1 and 2 written (their runners have no past runs, so no marks), the others kept.
    for (int r : {1, 2})
        EXPECT_EQ(lineOf(file, r), QByteArray(42, ' ') + "\r\n") << "race " << r;
    for (int r : {3, 4, 5, 6})
        EXPECT_EQ(lineOf(file, r), marker) << "race " << r;
    EXPECT_FALSE(QFileInfo::exists(gMkFld + u8("UM243新.DAT")));
}

TEST_F(BatchMarksTest, WorkSetTextsOfARace)
{
    // Runners in file order 3, 1, 2, 5, 4, 6 (the file order counts), then a runner of the next race
    // and a stray line of this race after it, which the walk does not reach.
    const RaceKey k = storeRace({{"RaceNum", "05"}, {"TrackCD", "12"}});
    storeField(k, {3, 1, 2});
    storeRunner(k, {{"Umaban", "05"}, {"KettoNum", "2020000105"}, {"Futan", "000"}, {"FutanBefore", "560"},
                    {"Odds", "0123"}, {"IJyoCD", "0"}, {"SexCD", "1"}, {"Barei", "04"}});
    storeRunner(k, {{"Umaban", "04"}, {"KettoNum", "2020000104"}, {"Futan", "555"}, {"Odds", "----"}});
    storeRunner(k, {{"Umaban", "00"}, {"KettoNum", "2020000100"}});
    storeRunner(k, {{"Umaban", "06"}, {"KettoNum", "2020000106"}, {"Futan", "540"}, {"Odds", "0456"},
                    {"IJyoCD", "2"}});
    storeRunner(race("05", "06"), {{"Umaban", "01"}});
    storeRunner(k, {{"Umaban", "09"}});
    ASSERT_TRUE(Mk_Race_PCMark(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, u8("芝1600"), u8("良")));
    ASSERT_EQ(gWorkCols[2], (QStringList{"03", "01", "02", "05", "04", "06"}));
    EXPECT_EQ(gWorkCols[19], (QStringList{"56", "56", "56", "56", "55.5", "54"}));
    EXPECT_EQ(gWorkCols[18][3], u8("牡04"));
    EXPECT_EQ(gWorkOdds, (QStringList{"3.3", "1.3", "2.3", "12.3", u8("取消"), u8("除外")}));
    EXPECT_EQ(gWorkKettoNum[3], u8("2020000105"));

    // The outer turf course (TrackCD 12, 18) rates with "外".
    for (const auto& [track, key] : {std::pair{"11", "芝1600"}, {"12", "芝1600外"}, {"17", "芝1600"},
                                     {"18", "芝1600外"}, {"24", "芝1600"}})
        EXPECT_EQ(PCMark_Course_Key(u8("芝1600"), u8(track)), u8(key)) << track;
}

TEST_F(BatchMarksTest, NoCapOnTheRunnersOfARace)
{
    const RaceKey k = storeRace({{"RaceNum", "07"}});
    QList<int> order;
    for (int u = 1; u <= 28; ++u)
        order << u;
    storeField(k, order);
    ASSERT_TRUE(Mk_Race_PCMark(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, u8("ダ1200"), u8("良")));
    EXPECT_EQ(gWorkCols[2].size(), 28);
    EXPECT_EQ(gWorkCols[2].last(), u8("28"));
}

TEST_F(BatchMarksTest, WriteErrorIsShownOnceAndEndsTheBatch)
{
    QList<RaceDayRow> rows;
    for (const char* n : {"01", "02"}) {
        const RaceKey k = storeRace({{"RaceNum", n}});
        storeField(k, {1, 2, 3, 4, 5});
        rows.append({k.JyoCD, k.RaceNum, u8("芝2400"), u8("良")});
    }
    // The mark file's place is taken by a folder.
    QDir().mkpath(gMkFld + u8("UM243東.DAT"));
    MessageBoxInterceptor boxes;
    Recorder view;
    EXPECT_FALSE(Exc_TGMark(view, kDay, rows));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(view.log, (QStringList{"Start", "Lock", "End"}));
}

} // namespace
