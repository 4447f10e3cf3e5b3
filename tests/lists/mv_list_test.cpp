// The training video list: the race weekend and limit of every weekday, the race-that-weekend
// rule, prizes and keys, and the window (fetch, messages, order, pop-up, openers).
#include "lists_fixture.h"

#include "platform/clock.h"
#include "platform/ui/msgbox.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

TEST(MvListDates, WeekendAndLimitForEveryWeekday)
{
    struct Case {
        const char* date;
        const char* sat;
        const char* sun;
        const char* limit;
    } cases[] = {
        // A week over a year end: Wednesday to the next Tuesday fetch the same weekend.
        {"20241225", "20241228", "20241229", "20241231"}, {"20241226", "20241228", "20241229", "20241231"},
        {"20241227", "20241228", "20241229", "20241231"}, {"20241228", "20241228", "20241229", "20241231"},
        {"20241229", "20241228", "20241229", "20241231"}, {"20241230", "20241228", "20241229", "20241231"},
        {"20241231", "20241228", "20241229", "20241231"}, {"20250101", "20250104", "20250105", "20250107"},
        // Month ends, a leap February among them.
        {"20240228", "20240302", "20240303", "20240305"}, {"20240229", "20240302", "20240303", "20240305"},
        {"20240330", "20240330", "20240331", "20240402"}, {"20240401", "20240330", "20240331", "20240402"},
        {"20240402", "20240330", "20240331", "20240402"}, {"20230531", "20230603", "20230604", "20230606"},
    };
    for (const Case& c : cases) {
        const QString d = QString::fromLatin1(c.date);
        const QString days = Get_KaisaiDays(d, Cnv_Weekday_Num(Cnv_Date_Weekday(d)));
        EXPECT_EQ(days, QString::fromLatin1(c.sat) + QString::fromLatin1(c.sun)) << c.date;
        EXPECT_EQ(Get_TueDate(days.left(8), QStringLiteral("6")), QString::fromLatin1(c.limit)) << c.date;
    }
    EXPECT_EQ(Get_TueDate(QStringLiteral("20241228"), QStringLiteral("7")), u"20241228");
}

class MvListTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        gRaceVtr = true;
        appclock::setNow(QDateTime(QDate(2024, 5, 22), QTime(10, 0))); // a Wednesday: the weekend of 25 and 26 May
        storeTrainer("01001", {{"ChokyosiNameKana", "ﾔﾏﾀﾞ           ﾀﾛｳ"}, {"ChokyosiRyakusyo", "山田"}});
        storeHorse("2021100001", {{"Bamei", "イチゴウ"}, {"SexCD", "1"}, {"KeiroCD", "03"}, {"ChokyosiCode", "01001"},
                                  {"ChokyosiRyakusyo", "山田"}, {"TozaiCD", "1"}, {"RuikeiSyutokuHeichi", "99900"}});
        storeHorse("2020100002", {{"Bamei", "ニゴウ"}, {"SexCD", "2"}, {"KeiroCD", "01"}, {"TozaiCD", "2"},
                                  {"RuikeiSyutokuHeichi", "15050"}});
        // Entered on the weekend's Sunday, its prize as of that race in its CK line.
        storeRace("20240526", "05", "11", {{"Ryakusyo6", "ダービー"}});
        storeRunner("20240526", "05", "11", "2021100001",
                    {{"SexCD", "3"}, {"KeiroCD", "00"}, {"ChokyosiCode", "00000"}, {"ChokyosiRyakusyo", ""},
                     {"TozaiCD", "0"}});
        storePrizeAtRace("20240526", "05", "11", "2021100001", "15000", "15000");
        // Last raced two weeks before the weekend.
        storeRace("20240512", "08", "03", {{"Ryakusyo6", ""}, {"SyubetuCD", "13"}, {"JyokenCD5", "005"}});
        storeRunner("20240512", "08", "03", "2020100002", {});
        // No UM line; entered on the Tuesday before the weekend, which still counts.
        storeRace("20240521", "44", "05", {{"DataKubun", "A"}, {"Ryakusyo6", "地方戦"}});
        storeRunner("20240521", "44", "05", "2022100003",
                    {{"DataKubun", "A"}, {"SexCD", "2"}, {"KeiroCD", "02"}, {"ChokyosiRyakusyo", "地方師"},
                     {"ChokyosiCode", "09001"}, {"TozaiCD", "3"}});
    }
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrMvList"), nullptr);
        appclock::setNow(QDateTime());
        ListWindowTest::TearDown();
    }

    static QStringList row(StringGrid* g, const char* ketto)
    {
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(6, r) == QLatin1String(ketto))
                return g->model().rowCells(r);
        return {};
    }
};

TEST_F(MvListTest, RowsTakeTheRaceOfThatWeekendAndTheMatchingPrize)
{
    ChoKanaTable kana;
    kana.Ld_ChoKanaTbl();
    const QString limit = QStringLiteral("20240528");
    struct Case {
        const char* ketto;
        const char* raceDate; // column 19
        const char *jyo, *rn, *race, *prize, *key, *sexAge, *colour, *trainer, *kanaKey, *tozai;
    } cases[] = {
        // Entered values that are null codes give way to the UM line's (sex 3 and colour 00 of
        // the first; the second's entered sex 1 stands over its UM line's 2).
        {"2021100001", "2024.05.26", "東京", "11", "ダービー", "150", "15000", "ｾﾝ3", "鹿", "山田", "ヤマダタロウ", "美浦"},
        {"2020100002", "[出走なし]", "----", "--", "----", "*150.5", "15050", "牡4", "栗", "", "", "栗東"},
        {"2022100003", "2024.05.21", "", "05", "地方戦", "*0", "0", "牝2", "栃栗", "地方師", "", "地方"},
    };
    for (const Case& c : cases) {
        const QStringList r = Mk_MvList_Row(QStringLiteral("20240522"), QString::fromLatin1(c.ketto), limit, 2024, kana);
        ASSERT_EQ(r.size(), kMvListCols);
        EXPECT_EQ(r[19], u8(c.raceDate)) << c.ketto;
        if (*c.jyo) {
            EXPECT_EQ(r[21], u8(c.jyo)) << c.ketto;
        }
        EXPECT_EQ(r[23], u8(c.rn)) << c.ketto;
        EXPECT_EQ(r[24], u8(c.race)) << c.ketto;
        EXPECT_EQ(r[17], u8(c.prize)) << c.ketto;
        EXPECT_EQ(r[18], u8(c.key)) << c.ketto;
        EXPECT_EQ(r[7], u8(c.sexAge)) << c.ketto;
        EXPECT_EQ(r[10], u8(c.colour)) << c.ketto;
        EXPECT_EQ(r[12], u8(c.trainer)) << c.ketto;
        EXPECT_EQ(r[13], u8(c.kanaKey)) << c.ketto;
        EXPECT_EQ(r[15], u8(c.tozai)) << c.ketto;
    }
    const QStringList none = Mk_MvList_Row("20240522", "2020100002", limit, 2024, kana);
    EXPECT_EQ(none.mid(20, 6), QStringList({"000000", "----", "00", "--", "----", ""}));
    const QStringList entered = Mk_MvList_Row("20240522", "2021100001", limit, 2024, kana);
    EXPECT_EQ(entered.mid(0, 7), QStringList({"2024.05.22", "20240522", u8("[水]"), "3", "202405222021100001",
                                              u8("イチゴウ"), "2021100001"}));
    EXPECT_EQ(entered[25], u"202405260511");
    // A week later the same Sunday race is more than 7 days before the limit.
    EXPECT_EQ(Mk_MvList_Row("20240529", "2021100001", "20240604", 2024, kana)[19], u8("[出走なし]"));
    // The limit cuts off later races: the newest race on or before it counts.
    EXPECT_EQ(Mk_MvList_Row("20240515", "2021100001", "20240521", 2024, kana)[19], u8("[出走なし]"));
}

TEST_F(MvListTest, FetchTriesSundayAfterSaturdayAndSortsByTrainingDate)
{
    TfrMvList* w = openFromMenu("mnuMvList", frMvList);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stgMvList->RowCount(), 2); // nothing fetched at creation
    EXPECT_EQ(w->Label2->text(), u8("※賞金の先頭が「*」の馬は、賞金額が最新データの値になっています。"));
    jvlink->calls.clear();
    jvlink->codes[QStringLiteral("JVMVOpen")] = {-1, 0};
    jvlink->mvReads = {ScriptedJVLink::record("202405232021100001202405222020100002"),
                       ScriptedJVLink::record("202405222021100001")};
    MessageBoxInterceptor boxes;
    w->btnUpdList->click();
    EXPECT_EQ(jvlink->calls, QStringList({"JVMVOpen 11 20240525", "JVClose", "JVMVOpen 11 20240526", "JVMVRead",
                                          "JVMVRead", "JVMVRead", "JVClose"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(w->stxtMvNum->text(), u"3");
    QStringList order;
    for (int r = 1; r < w->stgMvList->RowCount(); ++r)
        order << w->stgMvList->Cells(4, r);
    // Training date, then affiliation (美浦 1 before 栗東 2), then name.
    EXPECT_EQ(order, QStringList({"202405222021100001", "202405222020100002", "202405232021100001"}));
    EXPECT_EQ(w->lbl_ClNum->text(), u"0");
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"TRUE");
    dblClickCell(w, 0, 0); // the first click on "調教日付" reverses
    EXPECT_EQ(w->stgMvList->Cells(4, 1), u"202405232021100001");
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"FALSE");
    // "賞金" by its key, without the star.
    dblClickCell(w, 17, 0);
    EXPECT_EQ(w->stgMvList->Cells(17, 1), u"150");
    EXPECT_EQ(w->stgMvList->Cells(17, 3), u"*150.5");

    // Play from the pop-up: -1 has its own text.
    jvlink->codes[QStringLiteral("JVMVPlayWithType")] = {-1};
    const QRect cell = w->stgMvList->CellRect(5, 1);
    w->stgMvListMouseDown(Qt::RightButton, cell.center().x(), cell.center().y());
    EXPECT_EQ(gOpnPopKey, w->stgMvList->Cells(4, 1));
    EXPECT_EQ(w->pmnPlayCHVTR->text(), u8("調教映像を再生 [") + w->stgMvList->Cells(0, 1) + u' ' +
                                            w->stgMvList->Cells(5, 1) + u8("] (&R)"));
    w->PopupMenu1->hide();
    w->pmnPlayCHVTRClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u8("該当する映像データがありません。"));
    EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
}

TEST_F(MvListTest, ErrorsLeaveAnEmptyListWithTheirMessage)
{
    TfrMvList* w = openFromMenu("mnuMvList", frMvList);
    ASSERT_TRUE(w);
    struct Case {
        QList<int> opens;
        QList<ScriptedJVLink::ReadAnswer> reads;
        QString text;
        int closes;
    } cases[] = {
        {{-1, -1}, {}, QString(), 2},
        {{-504}, {}, u8("サーバーメンテナンス中です。"), 1},
        {{-1, -201}, {}, u8("エラー番号 [-201]"), 2},
        {{0}, {ScriptedJVLink::record("202405222021100001"), ScriptedJVLink::code(-403)},
         u8("ダウンロードしたデータが異常です。\r\n映像一覧取得を再度行ってください。"), 1},
    };
    for (const Case& c : cases) {
        MessageBoxInterceptor boxes;
        jvlink->calls.clear();
        jvlink->codes[QStringLiteral("JVMVOpen")] = c.opens;
        jvlink->mvReads = c.reads;
        w->btnUpdList->click();
        EXPECT_EQ(w->stxtMvNum->text(), u"0") << c.text.toStdString();
        EXPECT_EQ(w->stgMvList->RowCount(), 2);
        EXPECT_EQ(w->stgMvList->Cells(4, 1), QString());
        EXPECT_EQ(jvlink->calls.filter(QStringLiteral("JVClose")).size(), c.closes) << c.text.toStdString();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, c.text);
        }
    }
    // The empty row of an empty list still offers the item, which then does nothing.
    jvlink->calls.clear();
    const QRect cell = w->stgMvList->CellRect(5, 1);
    w->stgMvListMouseDown(Qt::RightButton, cell.center().x(), cell.center().y());
    EXPECT_EQ(gOpnPopKey, QString());
    w->PopupMenu1->hide();
    w->pmnPlayCHVTRClick();
    EXPECT_TRUE(jvlink->calls.isEmpty());
}

TEST_F(MvListTest, WithoutRaceVideosTheFetchIsOffAndTheHorseOpens)
{
    gRaceVtr = false;
    TfrMvList* w = openFromMenu("mnuMvList", frMvList);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->btnUpdList->isEnabled());
    // A row put there by hand: the horse opens without a lookup.
    w->stgMvList->setCells(5, 1, u8("イチゴウ"));
    w->stgMvList->setCells(6, 1, QStringLiteral("2021100001"));
    frUmaRes = nullptr;
    dblClickCell(w, 5, 1);
    ASSERT_TRUE(frUmaRes);
    EXPECT_EQ(frUmaRes->opening().KettoNum, u"2021100001");
}

} // namespace
