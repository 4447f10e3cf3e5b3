// Videos and the course map of the race card: the play commands' codes and messages, the
// training-video list, the course map's caption, key, errors, windows and picture, with the
// stand-in and with the scripted double for codes the stand-in never gives.
#include "card_fixture.h"

#include "platform/jvlink_local.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "project_info.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Key of the race the CardMedia card shows. Every expected JVMVPlay and JVMVPlayWithType call for
// that race ends with it, and the race-list cases set it as the popup key.
const QString kRace = QStringLiteral("202406020511");
// Training-video key. It is passed to JVMVPlayWithType with type 11 and is also the training line
// in the StandInMedia feed.
const QString kTraining = QStringLiteral("202405302020100001");

// The messages shown by `act`, in order.
QStringList boxesOf(const std::function<void()>& act)
{
    // Created before act runs, so only the boxes shown during act are recorded and returned, in
    // the order they were shown.
    MessageBoxInterceptor boxes;
    act();
    QStringList texts;
    for (const ShownMessage& m : boxes.shown()) {
        // These are EXPECTs, so a wrong caption or icon is reported without stopping the
        // collection of texts. A caller that expects no boxes gets an empty list and never reaches
        // these checks.
        EXPECT_EQ(m.caption, QStringLiteral("Quorvel Ver." QV_VERSION));
        EXPECT_EQ(m.icon, MsgIcon::Error);
        texts << m.text;
    }
    return texts;
}

// Race 11 at 東京 of 2024-06-02 (2400 m on turf) with two runners, and its special registration
// (2000 m, track 12).
void storeCardRace()
{
    // Empty overrides store the fixture's default race. The runners and the TK record below all
    // hang off its key k.
    const RaceKey k = storeRace({});
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
    storeRunner(k, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"}});
    // TorokuTosu 001 matches the single tokuEntry placed at index 0. The special-registration test
    // expects the course call built from this record's TrackCD 12 and Kyori 2000.
    RecordBuilder tk(TK_Layout());
    tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
        .set("TrackCD", "12").set("Kyori", "2000").set("TorokuTosu", "001");
    tk.set("TokuUmaInfo", tokuEntry(1, "2020100001", "イチ", "1", "1", "01011", "調教師", "580"), 0);
    // The first two and last two bytes of the built record are dropped before the record is
    // appended as a line of the TK file.
    appendLine(Mk_TK_Path(k.Year, k.MonthDay), tk.bytes().mid(2, tk.bytes().size() - 4));
}

class CardMedia : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        // The race is stored before the card is opened, so the card reads it from the store.
        storeCardRace();
        card = openFromList(RaceKey{QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"), QStringLiteral("11")});
        // The calls made while opening are cleared, so each test sees only the calls its own
        // actions cause.
        jvlink->calls.clear();
    }
    TfrMain* card = nullptr;
};

TEST_F(CardMedia, PlayCommandsCodesAndMessages)
{
    // One play action with the JV-Link answer it gets, the call expected last and the box
    // expected. pdkAfter is the paddock button's expected enabled state; only the withdrawn case
    // expects it disabled.
    struct Case {
        const char* name;
        const char* method; // the JV-Link answer scripted
        QList<int> codes;
        std::function<void(TfrMain*)> act;
        QString call;  // the last call made
        QString box;   // empty: none
        bool pdkAfter = true;
    };
    const auto pdk = [](TfrMain* c) { c->btnPdkClick(); };
    const auto vtr = [](TfrMain* c) { c->btnVtrClick(); };
    // The popup key is a race other than the card's, and the popup item is triggered, so the card
    // first asks JVMVCheck before playing.
    const auto past = [](TfrMain* c) {
        gOpnPopKey = QStringLiteral("202405260511");
        c->pmnPlayVTR->trigger();
    };
    // gRaceVtr must be true here, because the loop after the cases shows that nothing plays while
    // it is false.
    const auto training = [](TfrMain* c) {
        gRaceVtr = true;
        gOpnPopKey = kTraining;
        c->pmnPlayCHVTR->trigger();
    };
    const QString pdkCall = QStringLiteral("JVMVPlayWithType 01 ") + kRace;
    const QString chCall = QStringLiteral("JVMVPlayWithType 11 ") + kTraining;
    const Case cases[] = {
        {"paddock plays", "JVMVPlayWithType", {0}, pdk, pdkCall, {}},
        {"paddock in maintenance", "JVMVPlayWithType", {-504}, pdk, pdkCall, u8("サーバーメンテナンス中です")},
        {"paddock withdrawn", "JVMVPlayWithType", {-1}, pdk, pdkCall,
         u8("対象レースが中止のため、パドック映像の公開が取消となりました"), false},
        {"paddock without player", "JVMVPlayWithType", {-931}, pdk, pdkCall, u8("再生エラー コード：-931")},
        {"race in maintenance", "JVMVPlay", {-504}, vtr, QStringLiteral("JVMVPlay ") + kRace, u8("サーバーメンテナンス中です")},
        {"race without player", "JVMVPlay", {-931}, vtr, QStringLiteral("JVMVPlay ") + kRace, u8("再生エラー コード：-931")},
        {"past race without video", "JVMVCheck", {0}, past, QStringLiteral("JVMVCheck 202405260511"),
         u8("当該レースの映像はありません")},
        {"past race in maintenance", "JVMVPlay", {-504}, past, QStringLiteral("JVMVPlay 202405260511"),
         u8("サーバーメンテナンス中です")},
        {"training in maintenance", "JVMVPlayWithType", {-504}, training, chCall, u8("サーバーメンテナンス中です。")},
        {"training without video", "JVMVPlayWithType", {-1}, training, chCall, u8("該当する映像データがありません。")},
        {"training without player", "JVMVPlayWithType", {-931}, training, chCall, u8("エラー番号[-931]")},
    };
    // Each case starts from the same state: the paddock button is re-enabled after the withdrawn
    // case disables it, and gRaceVtr and the call log are reset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->btnPdk->setEnabled(true);
        gRaceVtr = false;
        jvlink->calls.clear();
        jvlink->codes.clear();
        // JVMVCheck answers 1 by default, so a past race reaches JVMVPlay. This is set before the
        // case's own method, so the "past race without video" case can override it with 0; the
        // last call is then JVMVCheck itself.
        jvlink->codes[QStringLiteral("JVMVCheck")] = {1};
        jvlink->codes[QString::fromLatin1(c.method)] = c.codes;
        const QStringList boxes = boxesOf([&] { c.act(card); });
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        // This is an ASSERT so that calls.last() is never taken on an empty list.
        ASSERT_FALSE(jvlink->calls.isEmpty());
        EXPECT_EQ(jvlink->calls.last(), c.call);
        EXPECT_EQ(card->btnPdk->isEnabled(), c.pdkAfter);
    }

    // With race videos off, or without a key, a training video plays nothing.
    for (const QString& key : {kTraining, QString()}) {
        // There are two runs: a key with race videos off, and race videos on with an empty key.
        // Either condition alone keeps the training slot from calling JV-Link or showing a box.
        gRaceVtr = key.isEmpty();
        gOpnPopKey = key;
        jvlink->calls.clear();
        EXPECT_TRUE(boxesOf([&] { card->pmnPlayCHVTRClick(); }).isEmpty());
        EXPECT_TRUE(jvlink->calls.isEmpty());
    }
}

TEST_F(CardMedia, RaceListVideoItemsPlayWithTheCardsChecksAndMessages)
{
    // The race list is parented to the top window. Its menu items must follow the card's order of
    // a check before play and show the card's texts.
    auto* list = new TfrRcSel(top.get());
    list->show();
    struct Case {
        QAction* item;
        QHash<QString, QList<int>> codes;
        QString call;
        const char* box;
    };
    const QString pdkCall = QStringLiteral("JVMVPlayWithType 01 ") + kRace;
    const Case cases[] = {
        {list->pmnPlayVTR, {{QStringLiteral("JVMVCheck"), {0}}}, QStringLiteral("JVMVCheck ") + kRace,
         "当該レースの映像はありません"},
        {list->pmnPlayVTR, {{QStringLiteral("JVMVCheck"), {1}}, {QStringLiteral("JVMVPlay"), {-931}}},
         QStringLiteral("JVMVPlay ") + kRace, "再生エラー コード：-931"},
        {list->pmnPlayVTR, {{QStringLiteral("JVMVCheck"), {1}}, {QStringLiteral("JVMVPlay"), {0}}},
         QStringLiteral("JVMVPlay ") + kRace, nullptr},
        {list->pmnPlayPDK, {{QStringLiteral("JVMVPlayWithType"), {-1}}}, pdkCall,
         "対象レースが中止のため、パドック映像の公開が取消となりました"},
        {list->pmnPlayPDK, {{QStringLiteral("JVMVPlayWithType"), {-504}}}, pdkCall, "サーバーメンテナンス中です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        gOpnPopKey = kRace;
        // The whole code table is replaced per case, so no answer leaks from one case into the
        // next. With JVMVCheck at 0, play is never called, and the last call is the check.
        jvlink->codes = c.codes;
        jvlink->calls.clear();
        // A null box means the item must show no message.
        EXPECT_EQ(boxesOf([&] { c.item->trigger(); }), c.box ? QStringList{u8(c.box)} : QStringList());
        ASSERT_FALSE(jvlink->calls.isEmpty());
        EXPECT_EQ(jvlink->calls.last(), c.call);
    }
}

TEST_F(CardMedia, TrainingVideoList)
{
    // Each record is 18 bytes. Row r expects column 20 to show day 31 - r, so row 1 expects 30 and
    // row 2 expects 29, matching the day digits inside one and two.
    const QByteArray one = "20240530" "2020100001";
    const QByteArray two = "20240529" "2020100002";
    struct Case {
        const char* name;
        int open;
        QList<ScriptedJVLink::ReadAnswer> reads;
        QString box;
        QStringList marks; // column 19 of rows 1..3 afterwards
    };
    using J = ScriptedJVLink;
    // This retry line follows both the download-failure text and the damaged-data text.
    const QString again = u8("\r\n映像一覧取得を再度行ってください。");
    const QStringList none = {u8("--"), u8("--"), u8("--")};
    const Case cases[] = {
        {"two videos over two reads", 0, {J::record(one), J::record(two + "   "), J::code(0)}, {}, {u8("有"), u8("有"), u8("--")}},
        {"one read, cut at 18 bytes, ends at a blank record", 0, {J::record(one + QByteArray(18, ' ') + two)}, {},
         {u8("有"), u8("--"), u8("--")}},
        {"no list", -1, {}, {}, none},
        {"maintenance", -504, {}, u8("サーバーメンテナンス中です。"), none},
        {"open failed", -201, {}, u8("エラー番号 [-201]"), none},
        {"download failed", 0, {J::record(one), J::code(-502)}, u8("ダウンロードに失敗しました。") + again, none},
        {"damaged size", 0, {J::code(-402)}, u8("ダウンロードしたデータが異常です。") + again, none},
        {"damaged data", 0, {J::code(-403)}, u8("ダウンロードしたデータが異常です。") + again, none},
        {"read failed", 0, {J::code(-9)}, u8("エラー番号 [-9]"), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 0 is left untouched. Rows 1 to 3 carry blood numbers ending 1, 2 and 3, plus an old
        // mark and old data. This shows that every outcome rewrites all three rows, and that a
        // failure leaves them at "--" with columns 20 and 21 empty.
        StringGridModel sub;
        sub.setColCount(23);
        sub.setRowCount(4);
        for (int r = 1; r <= 3; ++r) {
            sub.setCells(5, r, QStringLiteral("202010000%1").arg(r));
            sub.setCells(19, r, u8("有")); // an earlier fetch
            sub.setCells(21, r, QStringLiteral("old"));
        }
        // A fresh double per case. JVMVOpen answers the case's code, and the case's reads are
        // served in order.
        ScriptedJVLink jv;
        jv.codes[QStringLiteral("JVMVOpen")] = {c.open};
        jv.mvReads = c.reads;
        // The date argument has a trailing space, while the expected JVMVOpen call shows the date
        // without it.
        EXPECT_EQ(Get_ChVtr_List(jv, QStringLiteral("20240602 "), sub), c.box);
        EXPECT_EQ(jv.calls.first(), QStringLiteral("JVMVOpen 11 20240602"));
        // JVClose is expected last in every case, even when the open or a read fails.
        EXPECT_EQ(jv.calls.last(), QStringLiteral("JVClose"));
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(sub.Cells(19, r), c.marks[r - 1]) << r;
            const bool marked = c.marks[r - 1] == u8("有");
            EXPECT_EQ(sub.Cells(20, r), marked ? QStringLiteral("2024.05.%1").arg(31 - r) : QString()) << r;
            // Column 21 holds the whole 18-byte record that matched the row. Row 3 has no record
            // in any case, so it always ends at "--".
            EXPECT_EQ(sub.Cells(21, r), marked ? QString::fromLatin1(r == 1 ? one : two) : QString()) << r;
        }
    }
}

TEST_F(CardMedia, CourseMapCaptionsAndErrors)
{
    // The distance in each caption is the three digits after the place code times ten, so "160"
    // gives 1600m and "335" gives 3350m. A final "0000" leaves the surface as dashes.
    const std::pair<const char*, const char*> captions[] = {
        {"2024060205160011", "コース図 - 東京芝1600m"},
        {"2024060204100010", "コース図 - 新潟芝1000m直"},
        {"2024060205200012", "コース図 - 東京芝2000m外"},
        {"2024060206160018", "コース図 - 中山芝1600m外"},
        {"2024060205200017", "コース図 - 東京芝2000m"},
        {"2024060205140023", "コース図 - 東京ダート1400m"},
        {"2024060204100029", "コース図 - 新潟ダート1000m直"},
        {"2024060206335051", "コース図 - 中山障害3350m"},
        {"2024060205160000", "コース図 - 東京----1600m"},
    };
    for (const auto& [key, caption] : captions)
        EXPECT_EQ(CrsDsp_Caption(QString::fromLatin1(key)), u8(caption)) << key;

    // Codes without their own text, such as -432 and 5, fall back to the generic error-code form.
    const std::pair<int, const char*> errors[] = {
        {-1, "該当レースがないため、画像を取得できません"}, {-420, "サーバーエラー：-420"},
        {-411, "サーバーエラー：-411"}, {-431, "サーバーエラー：-431"}, {-432, "エラーコード：-432"},
        {-502, "ダウンロードに失敗しました"}, {-504, "サーバーメンテナンス中です"}, {5, "エラーコード：5"},
    };
    for (const auto& [code, text] : errors) {
        SCOPED_TRACE(code);
        // The queued course answer gives the code with no file and no explanation.
        jvlink->courses = {{code, QString(), QString()}};
        EXPECT_EQ(boxesOf([&] { card->btnCrsDspClick(); }), QStringList{u8(text)});
        // The window stays, empty, under its course's caption.
        ASSERT_NE(frCrsDsp, nullptr);
        EXPECT_EQ(frCrsDsp->windowTitle(), u8("コース図 - 東京芝2400m"));
        EXPECT_TRUE(frCrsDsp->imgCrs->pixmap().isNull());
        EXPECT_TRUE(frCrsDsp->memExp->toPlainText().isEmpty());
    }
    // The requested key comes from the card's race (distance 240), not from any caption key above.
    EXPECT_EQ(jvlink->calls.last(), QStringLiteral("JVCourseFile 2024060205240011"));
}

TEST_F(CardMedia, CourseMapWindowsBelongToTheCard)
{
    // The course picture is a solid green image saved as a BMP, so the drawn window can be checked
    // by colour.
    QImage picture(256, 200, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    const QString file = tmp.path() + QStringLiteral("course.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    // One answer is queued per click. The second answer has a different text, so the two windows
    // can be told apart.
    jvlink->courses = {{0, file, u8("東京芝2400mのコースです。")}, {0, file, u8("二つ目")}};
    // The card is moved so that the windows' place can be checked against it: both expect (90,
    // 80), which is the card's (40, 30) plus 50 on each axis.
    card->move(40, 30);
    card->btnCrsDspClick();
    card->btnCrsDspClick();
    QList<QPointer<TfrCrsDsp>> open;
    for (TMdiChild* w : card->ownedWindows())
        if (auto* m = qobject_cast<TfrCrsDsp*>(w))
            open << m;
    ASSERT_EQ(open.size(), 2);
    // Each click opens a new window with its own Tag, rather than reusing the first one.
    EXPECT_NE(open[0]->Tag(), open[1]->Tag());
    for (const QPointer<TfrCrsDsp>& m : open) {
        EXPECT_EQ(m->geometry().topLeft(), QPoint(90, 80));
        EXPECT_EQ(m->geometry().size(), QSize(603, 290));
    }
    EXPECT_EQ(open[0]->memExp->toPlainText(), u8("東京芝2400mのコースです。"));
    // Pending events are processed first, so the grab shows the laid-out, painted window.
    QApplication::processEvents();
    const QImage shot = open[0]->grab().toImage();
    // Point (128, 100) is the centre of the 256 by 200 picture, mapped into the window's
    // coordinates.
    const QPoint inPicture = open[0]->imgCrs->mapTo(open[0], QPoint(128, 100));
    EXPECT_EQ(shot.pixelColor(inPicture), QColor(0, 128, 0));
    // Each window is in the window menu under its caption.
    EXPECT_EQ(top->mnuWindow->actions().last()->text(), u8("コース図 - 東京芝2400m"));

    card->close();
    // Closing the card schedules its windows for deletion. Flushing the deferred deletes lets the
    // QPointers show that both course windows went with the card.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open[0].isNull());
    EXPECT_TRUE(open[1].isNull());
}

TEST_F(CardMedia, CourseOfASpecialRegistrationAndNoneOutsideTheJra)
{
    // gOpnShuToku set to 1 opens the special-registration card for the stored race. Its course
    // call must use that card's TK record (2000 m, track 12), not the race's 2400 m.
    gOpnShuToku = 1;
    gOpnRaceDate = QStringLiteral("20240602");
    gOpnJyoCD = QStringLiteral("05");
    gOpnRaceNum = QStringLiteral("11");
    TfrMain* toku = Opn_Race_Card(top.get());
    ASSERT_TRUE(toku->windowTitle().startsWith(u8("特別登録馬")));
    jvlink->calls.clear();
    boxesOf([&] { toku->btnCrsDspClick(); });
    EXPECT_EQ(jvlink->calls, QStringList{QStringLiteral("JVCourseFile 2024060205200012")});

    // A local race: nothing is asked, no window opens.
    const RaceKey local = storeRace({{"JyoCD", "44"}, {"HassoTime", "0000"}});
    TfrMain* chi = openFromList(local);
    jvlink->calls.clear();
    boxesOf([&] { chi->btnCrsDspClick(); });
    EXPECT_TRUE(jvlink->calls.isEmpty());
    EXPECT_TRUE(chi->ownedWindows().isEmpty());
}

// A top window with the stand-in serving a feed of videos and a course.
class StandInMedia : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        const QString feed = tmp.path() + QStringLiteral("jvfeed/");
        // The feed's video list publishes the card's race, its paddock and one training video. The
        // course files are named after the card's place, distance and track.
        QDir().mkpath(feed + QStringLiteral("COURSE"));
        writeBytes(feed + QStringLiteral("video.txt"),
                   "race 202406020511\r\npaddock 202406020511\r\ntraining 202405302020100001\r\n");
        QImage picture(256, 200, QImage::Format_RGB32);
        picture.fill(QColor(200, 0, 0));
        ASSERT_TRUE(picture.save(feed + QStringLiteral("COURSE/05240011.bmp"), "BMP"));
        // The explanation is written in Shift JIS, and the window is expected to show it converted
        // back.
        writeBytes(feed + QStringLiteral("COURSE/05240011.txt"), Cnv_Uni_SJIS(u8("左回り、最後の直線は525.9m。")));
        storeCardRace();
        // Race 10 is stored but has no paddock line in the feed, so its paddock play is refused.
        const RaceKey r10 = storeRace({{"RaceNum", "10"}});
        storeRunner(r10, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
        // Race videos are on, so the training-video slot is not skipped.
        gFrmIDCount = 0;
        gKakoMode = 1;
        gRaceVtr = true;
        // The top window takes ownership of a LocalJVLink rooted at the temporary store. JVInit
        // must succeed before any card is opened.
        top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(tmp.path()));
        ASSERT_EQ(top->JVLink1->JVInit(QString()), 0);
        top->resize(1280, 960);
        top->show();
    }
    void TearDown() override
    {
        // The top window and the LocalJVLink it owns are destroyed before the base class tears
        // down.
        top.reset();
        CardStoreTest::TearDown();
    }
    TfrMain* open(const char* raceNum)
    {
        // These globals select the race that Opn_Race_Card opens from the race list.
        gOpnShuRcList = 1;
        gOpnRaceDate = QStringLiteral("20240602");
        gOpnJyoCD = QStringLiteral("05");
        gOpnRaceNum = QString::fromLatin1(raceNum);
        return Opn_Race_Card(top.get());
    }

    std::unique_ptr<TfrTop> top;
};

TEST_F(StandInMedia, VideosListAndCourseMap)
{
    TfrMain* card = open("11");
    TfrMain* other = open("10");
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* box;
    };
    // Published videos fail to play with -931 here, which gives the play-error texts. Unpublished
    // ones fail with the withdrawn or no-video texts.
    const Case cases[] = {
        {"paddock", [&] { card->btnPdkClick(); }, "再生エラー コード：-931"},
        {"race", [&] { card->btnVtrClick(); }, "再生エラー コード：-931"},
        {"unpublished paddock", [&] { other->btnPdkClick(); },
         "対象レースが中止のため、パドック映像の公開が取消となりました"},
        {"past race without video", [&] { gOpnPopKey = QStringLiteral("202405260511"); card->pmnPlayVTRClick(); },
         "当該レースの映像はありません"},
        {"past race", [&] { gOpnPopKey = kRace; card->pmnPlayVTRClick(); }, "再生エラー コード：-931"},
        {"training", [&] { gOpnPopKey = kTraining; card->pmnPlayCHVTRClick(); }, "エラー番号[-931]"},
        {"unpublished training", [&] { gOpnPopKey = QStringLiteral("202405302020100002"); card->pmnPlayCHVTRClick(); },
         "該当する映像データがありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boxesOf(c.act), QStringList{u8(c.box)});
    }
    // The unpublished-paddock case leaves that card's paddock button disabled.
    EXPECT_FALSE(other->btnPdk->isEnabled());

    // The day's training list marks the horse of the published video.
    StringGridModel sub;
    sub.setColCount(23);
    sub.setRowCount(3);
    sub.setCells(5, 1, QStringLiteral("2020100001"));
    sub.setCells(5, 2, QStringLiteral("2020100002"));
    // Only the first row's blood number appears in the feed's training line, so only row 1 is
    // marked, with its date in column 20.
    EXPECT_EQ(Get_ChVtr_List(*top->JVLink1, QStringLiteral("20240602"), sub), QString());
    EXPECT_EQ(sub.Cells(19, 1), u8("有"));
    EXPECT_EQ(sub.Cells(20, 1), QStringLiteral("2024.05.30"));
    EXPECT_EQ(sub.Cells(19, 2), u8("--"));

    // The course map with the stand-in's picture and explanation.
    EXPECT_TRUE(boxesOf([&] { card->btnCrsDspClick(); }).isEmpty());
    ASSERT_NE(frCrsDsp, nullptr);
    EXPECT_EQ(frCrsDsp->memExp->toPlainText(), u8("左回り、最後の直線は525.9m。"));
    // The pixel is read from the label's pixmap, and it must match the red picture written in
    // SetUp.
    EXPECT_EQ(frCrsDsp->imgCrs->pixmap().toImage().pixelColor(10, 10), QColor(200, 0, 0));
}

} // namespace
