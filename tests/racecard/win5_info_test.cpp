// The WIN5 information of a day over stored lines made by code: rows of the legs with their
// winners, the sales, carry-overs and the result text by the WF line's kind.
#include "odds_fixture.h"

#include "racecard/win5_info.h"

namespace {

const QString kDate = QStringLiteral("20240602");

// A WF record of 2024-06-02: legs 東京 10R, 東京 11R, 京都 11R, 東京 12R, 阪神 11R with the
// remaining tickets given, payouts as "combination payout tickets" entries.
void storeWF(const char* kind, const char* hyo, const char* coShoki, const char* coZan,
             std::initializer_list<const char*> remaining, const QList<QByteArray>& pays)
{
    RecordBuilder b(WF_Layout());
    b.set("DataKubun", kind).set("MakeDate", "20240602").set("Year", "2024").set("MonthDay", "0602")
        .set("Hatsubai_Hyo", hyo).set("COShoki", coShoki).set("COZanDaka", coZan);
    const char* legs[] = {"05030210", "05030211", "08030211", "05030212", "09030211"};
    int i = 0;
    for (const char* r : remaining) {
        b.set("RaceInfo", legs[i], i).set("YukoHyoInfo", r, i);
        ++i;
    }
    for (int p = 0; p < pays.size(); ++p)
        b.set("PayInfo", pays[p], p);
    ASSERT_TRUE(Set_WF_Rec(b.bytes(), int(b.bytes().size()), gWFRec));
    ASSERT_NE(WinFivADD(u8("2024"), u8("0602")), WriteResult::Refused);
}

// A payout entry: five horse numbers, payout (9 digits), tickets (10 digits).
QByteArray pay(const char* combination, qint64 payout, qint64 tickets)
{
    return QByteArray(combination) + QByteArray::number(payout).rightJustified(9, '0')
           + QByteArray::number(tickets).rightJustified(10, '0');
}

void storeWinners(const RaceKey& k, std::initializer_list<const char*> winners)
{
    RecordBuilder hr = raceRecord(HR_Layout(), "2", k);
    int i = 1;
    for (const char* w : winners)
        hr.set(QStringLiteral("PayTansyoUmaban%1").arg(i++), w);
    storeRecord(hr, k);
}

class Win5InfoTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        gExeDir = tmp.path();
    }
    void TearDown() override
    {
        gWorkSet = RaceArrays();
        CardStoreTest::TearDown();
    }
    // The legs' race, runner and payout lines: 10R won by 5; 11R a dead heat of 3 and 7; 京都
    // nothing; 12R no payout line; 阪神 11R without a race name, won by 1.
    static void storeLegs()
    {
        const RaceKey r10 = storeRace({{"RaceNum", "10"}, {"Ryakusyo10", "青嵐賞"}, {"HassoTime", "1505"},
                                       {"DataKubun", "7"}});
        const RaceKey r11 = storeRace({{"RaceNum", "11"}, {"Ryakusyo10", "東京優駿"}, {"DataKubun", "7"}});
        storeRace({{"RaceNum", "12"}, {"Ryakusyo10", "目黒記念"}, {"DataKubun", "2"}});
        const RaceKey h11 = storeRace({{"JyoCD", "09"}, {"RaceNum", "11"}, {"SyubetuCD", "13"},
                                       {"JyokenCD5", "010"}, {"DataKubun", "5"}});
        for (int u = 1; u <= 8; ++u) {
            const QByteArray n = two(u);
            for (const RaceKey& k : {r10, r11, h11})
                storeRunner(k, {{"Umaban", n.constData()},
                                {"KettoNum", ("20200" + k.RaceNum.toLatin1() + "0" + n).constData()},
                                {"Bamei", (u8("ウマ") + QString::number(u)).toUtf8().constData()},
                                {"Ninki", n.constData()},
                                {"Odds", u == 7 ? "0000" : (QByteArray::number(u * 10 + 4).rightJustified(4, '0')).constData()}});
        }
        storeWinners(r10, {"05"});
        storeWinners(r11, {"03", "07"});
        storeWinners(h11, {"01"});
    }
};

TEST_F(Win5InfoTest, LegsWinnersAndDecidedLegs)
{
    storeLegs();
    storeWF("2", "00001234567", "000000012345678", "000000000000000",
            {"00000012345", "00000001234", "00000000123", "00000000000", "00000000000"},
            {pay("0508120103", 0, 0), pay("0503120101", 0, 0)});
    const Win5Day day = Load_Win5_Day(kDate);
    EXPECT_EQ(day.hyo, u8("1,234,567"));
    EXPECT_TRUE(day.getEnabled);
    // The dead heat gives two rows of leg 2, each with its own winner.
    ASSERT_EQ(day.rows.size(), 6);
    auto col = [&](int c) {
        QStringList out;
        for (const QStringList& r : day.rows)
            out << r[c];
        return out;
    };
    EXPECT_EQ(col(0), QStringList({"1", "2", "2", "3", "4", "5"}));
    EXPECT_EQ(col(1), QStringList({u8("東京"), u8("東京"), u8("東京"), u8("京都"), u8("東京"), u8("阪神")}));
    EXPECT_EQ(col(3), QStringList({"10", "11", "11", "11", "12", "11"}));
    EXPECT_EQ(col(4), QStringList({"15:05", "15:40", "15:40", ":", "15:40", "15:40"}));
    EXPECT_EQ(col(5), QStringList({u8("青嵐賞"), u8("東京優駿"), u8("東京優駿"), "", u8("目黒記念"), Cnv_Class_Manka(u8("13"), u8("010"), kDate).trimmed()}));
    EXPECT_EQ(col(6), QStringList({"7", "7", "7", "", "2", "5"}));
    EXPECT_EQ(col(7), QStringList({"05", "03", "07", "", "", "01"}));
    EXPECT_EQ(col(8), QStringList({u8("ウマ5"), u8("ウマ3"), u8("ウマ7"), "", "", u8("ウマ1")}));
    EXPECT_EQ(col(9), QStringList({"2020010005", "2020011003", "2020011007", "", "", "2020011001"}));
    EXPECT_EQ(col(11), QStringList({"5", "3", "7", "", "", "1"}));
    // Win odds only above 0 (runner 7 has none).
    EXPECT_EQ(col(12), QStringList({"5.4", "3.4", "", "", "", "1.4"}));
    EXPECT_EQ(col(13), QStringList({"12,345", "1,234", "1,234", "123", "", ""}));
    EXPECT_EQ(col(18), QStringList({"202406020510", "202406020511", "202406020511", "202406020811", "202406020512",
                                    "202406020911"}));
    // Runners without past runs get no marks.
    for (int c : {10, 14, 15, 16, 17})
        EXPECT_EQ(col(c), QStringList(6)) << c;
    EXPECT_EQ(day.result, QStringList({u8("[前回からのキャリーオーバー]"), QString(23, u' ') + u8("12,345,678円"),
                                       QString(), u8("[対象3レース確定]"), u8("馬番： 5- 8-12- 1- 3"),
                                       u8("馬番： 5- 3-12- 1- 1")}));
}

TEST_F(Win5InfoTest, ResultTextByKind)
{
    QList<QByteArray> pays = {pay("0508120103", 123450, 12), pay("0508120104", 0, 0)};
    const QString paid = u8("的中馬番： 5- 8-12- 1- 3   払戻金：") + QString(6, u' ') + u8("123,450円    的中票数：")
                         + QString(10, u' ') + u8("12票");
    const QString none = u8("馬番： 5- 8-12- 1- 4    ＜的中なし＞");
    const QStringList carry = {QString(), u8("[次回へのキャリーオーバー]"), QString(19, u' ') + u8("987,654,321円")};
    struct Case {
        const char* kind;
        const char* zan;
        bool getEnabled;
        QStringList result;
    } cases[] = {
        {"3", "000000987654321", true, QStringList{u8("[ＷＩＮ５結果]"), paid, none} + carry},
        {"7", "000000000000000", false, {u8("[ＷＩＮ５結果]"), paid, none}},
        {"9", "000000987654321", false, {}},
        {"1", "000000987654321", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        storeWF(c.kind, "00000000000", "000000000000000", c.zan, {"0", "0", "0", "0", "0"}, pays);
        const Win5Day day = Load_Win5_Day(kDate);
        EXPECT_EQ(day.hyo, u8("--"));
        EXPECT_EQ(day.getEnabled, c.getEnabled);
        EXPECT_EQ(day.result, c.result);
    }

    // Every stored payout entry up to the first blank one: the twelfth is listed.
    pays.clear();
    for (int i = 1; i <= 12; ++i)
        pays << pay(("01020304" + two(i)).constData(), 1000 * i, i);
    storeWF("7", "00000000000", "000000000000000", "000000000000000", {"0", "0", "0", "0", "0"}, pays);
    const QStringList result = Load_Win5_Day(kDate).result;
    ASSERT_EQ(result.size(), 13);
    EXPECT_TRUE(result.last().startsWith(u8("的中馬番： 1- 2- 3- 4-12   払戻金：")));
}

TEST_F(Win5InfoTest, NoWinFiveLineGivesFiveEmptyLegs)
{
    const Win5Day day = Load_Win5_Day(kDate);
    EXPECT_EQ(day.hyo, u8("--"));
    EXPECT_TRUE(day.getEnabled);
    EXPECT_TRUE(day.result.isEmpty());
    ASSERT_EQ(day.rows.size(), 5);
    for (int k = 0; k < 5; ++k) {
        QStringList want(kWinFCols);
        want[0] = QString::number(k + 1);
        want[4] = u8(":");
        want[18] = kDate;
        EXPECT_EQ(day.rows[k], want);
    }
}

TEST_F(Win5InfoTest, MarksOfTheWorkSet)
{
    for (int m = 1; m <= 8; ++m)
        gYsMark[m] = QString::number(m);
    Init_Race_Arrays(u8("frWinF"), 6);
    gWorkCols[2] = QStringList({"01", "02", "03", "04", "05", "06"});
    struct Case {
        QStringList marks; // column 0
        QStringList holders;
    } cases[] = {
        {{"1", "2", "3", "4", "", ""}, {"01", "02", "03", "04"}},
        // No mark 3: its place is empty, the others keep theirs.
        {{"", "4", "", "1", "2", "5"}, {"04", "05", "", "02"}},
        // A mark held twice: the last holder counts.
        {{"1", "2", " 2 ", "", "", ""}, {"01", "03", "", ""}},
    };
    for (const Case& c : cases) {
        gWorkCols[0] = c.marks;
        EXPECT_EQ(Get_Mark_Umaban(), c.holders);
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(Get_Uma_Mark(gWorkCols[2][p]), c.marks[p].trimmed());
        EXPECT_EQ(Get_Uma_Mark(u8("07")), QString());
    }
}

} // namespace
