// The result tab, the results by condition and the result button of a race card window
// offscreen: the painted result list, a card closed while it counts, and the button on a
// generated race weekend served by the local stand-in.
#include "card_fixture.h"
#include "grid_support.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace {

// Pixels of a cell that are not its background: the ink of its text.
int ink(const std::map<QRgb, int>& n)
{
    const QRgb bg = majority(n).rgb();
    int count = 0;
    for (const auto& [rgb, k] : n)
        if (rgb != bg)
            count += k;
    return count;
}

class ResultWindow : public CardWindowTest {};

TEST_F(ResultWindow, ResultListPaintsFramesRecordAndChangedJockey)
{
    const RaceKey k = storeRace({{"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "1600"}});
    for (int i = 1; i <= 8; ++i) {
        const QByteArray n = QByteArray::number(i), two = n.rightJustified(2, '0');
        const QByteArray ketto = "20201000" + two;
        storeRunner(k, {{"Umaban", two.constData()}, {"Wakuban", n.constData()}, {"KettoNum", ketto.constData()},
                        {"Bamei", "ウマ"}, {"KakuteiJyuni", two.constData()}, {"NyusenJyuni", two.constData()},
                        {"Time", "1321"}, {"TimeDiff", i == 1 ? "0000" : "0001"},
                        {"RecordUpKubun", i == 1 ? "1" : "0"}, {"KisyuCode", i == 3 ? "*****" : "01001"},
                        {"KisyuRyakusyo", "騎手"}},
                    "7");
    }
    TfrMain* card = openFromList(k);
    card->pgcMain->setCurrentWidget(card->tbsResult);
    QApplication::processEvents();
    StringGrid* g = card->stgRList;
    ASSERT_FALSE(g->isHidden());
    ASSERT_EQ(g->RowCount(), 9);
    ASSERT_EQ(g->Cells(12, 1), u8("R"));
    const QImage img = g->viewport()->grab().toImage();

    for (int r = 1; r <= 8; ++r) {
        const QString frame = g->Cells(4, r);
        SCOPED_TRACE(frame.toStdString());
        expectFrameCell(img, g->CellRect(4, r), frame);
    }
    // The record winner's time and "R" in red, the time bold: more ink than the same time
    // plain on the next row.
    for (int col : {11, 12}) {
        EXPECT_GT(near(colours(img, g->CellRect(col, 1)), Qt::red), 0) << col;
        EXPECT_EQ(near(colours(img, g->CellRect(col, 2)), Qt::red), 0) << col;
    }
    ASSERT_EQ(g->Cells(11, 2), g->Cells(11, 1));
    EXPECT_GT(ink(colours(img, g->CellRect(11, 1))), ink(colours(img, g->CellRect(11, 2))) * 11 / 10);
    // The jockey of code "*****" in red.
    EXPECT_GT(near(colours(img, g->CellRect(9, 3)), Qt::red), 0);
    EXPECT_EQ(near(colours(img, g->CellRect(9, 2)), Qt::red), 0);
}

TEST_F(ResultWindow, OverseasResultLeavesTheButtonOff)
{
    // Without a post time (which gives the button back when the card is made).
    const RaceKey k = storeRace({{"JyoCD", "A6"}, {"DataKubun", "B"}, {"HassoTime", "0000"}});
    storeRunner(k, {{"Umaban", "01"}, {"KakuteiJyuni", "01"}, {"KettoNum", "2020100001"}}, "B");
    storeRunner(k, {{"Umaban", "02"}, {"KakuteiJyuni", "02"}, {"KettoNum", "2020100002"}}, "B");
    TfrMain* card = openFromList(k);
    ASSERT_EQ(card->lbl_h_time->text(), u8("--：--"));
    EXPECT_EQ(card->stgRList->RowCount(), 3);
    EXPECT_FALSE(card->btnResult->isEnabled());
}

TEST_F(ResultWindow, ClosingTheCardWhileItCountsEndsTheLoop)
{
    const RaceKey k = storeRace({});
    storeRunner(k, {{"Umaban", "01"}, {"KettoNum", "2020100001"}});
    TfrMain* card = openFromList(k);
    QPointer<TfrMain> guard(card);
    auto* other = new TMdiChild(top.get(), QStringLiteral("frOther"));
    other->setWidget(new QWidget);
    other->show();
    StringGrid* g = card->stgSubList2;
    g->model().setColCount(20);
    g->model().setRowCount(4);
    g->setCells(16, 0, u8("芝2400m"));
    g->setCells(18, 0, u8("芝左回り"));
    for (int r = 1; r <= 3; ++r) {
        g->setCells(5, r, u8("2020100001"));
        g->setCells(9, r, u8("騎手"));
    }

    // Counted whole, the buttons come back.
    card->btnGetJkn->click();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g->Cells(14, r), Jkn_Cell_Text(0, 0, 0, 0)) << r;
    EXPECT_TRUE(card->btnGetJkn->isEnabled());
    EXPECT_TRUE(card->btnClose->isEnabled());
    EXPECT_EQ(card->prgKyori->value(), 4);

    // Closed at the first pump: the next rows stay empty and the other window is unlocked.
    for (int r = 1; r <= 3; ++r)
        g->setCells(14, r, QString());
    QTimer::singleShot(0, card, [card] { card->close(); });
    card->btnGetJkn->click();
    EXPECT_EQ(card->prgKyori->value(), 1);
    EXPECT_TRUE(g->Cells(14, 2).isEmpty());
    EXPECT_TRUE(other->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ResultWindow, FourRunnersAreRatedWithoutMarksAndReadOnlyFetchesNothing)
{
    gUmaDbMode = u8("禁止");
    const RaceKey k = storeRace({{"TrackCD", "11"}, {"Kyori", "2400"}});
    for (const char* n : {"01", "02", "03", "04"}) {
        const QByteArray ketto = QByteArray("20201000") + n;
        storeRunner(k, {{"Umaban", n}, {"KettoNum", ketto.constData()}, {"Bamei", "ウマ"}});
    }
    // Horse 01 ran four weeks before: the evaluation gives it its interval.
    const RaceKey before = storeRace({{"MonthDay", "0505"}, {"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "2400"}});
    storeRunner(before, {{"Umaban", "05"}, {"KettoNum", "2020100001"}, {"KakuteiJyuni", "01"}, {"Time", "2250"}},
                "7");
    ASSERT_TRUE(written(mk_URDidx("2020100001", "", "1", "20240505", "05")));
    TfrMain* card = openFromList(k);
    for (int r = 1; r <= 4; ++r)
        card->stgUmaList->setCells(2, r, u8("?"));
    ASSERT_EQ(gCardInterval.size(), 4);
    ASSERT_EQ(gCardInterval[0], -1); // the load hands its values to the grid
    jvlink->calls.clear();
    card->btnResult->click();
    EXPECT_FALSE(jvlink->calls.contains(u8("JVRTOpen")));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(card->stgUmaList->Cells(2, r), u8("?")) << r;
    EXPECT_EQ(gCardInterval[0], 28); // rated again
    EXPECT_NE(card->pgcMain->currentWidget(), card->tbsResult);
}

// The local stand-in counting its real-time opens.
class CountingJVLink : public LocalJVLink {
public:
    using LocalJVLink::LocalJVLink;
    int JVRTOpen(const QString& dataspec, const QString& key) override
    {
        ++rtOpens;
        return LocalJVLink::JVRTOpen(dataspec, key);
    }
    int rtOpens = 0;
};

class ResultButtonOnFeed : public CardWindowTest {
protected:
    std::unique_ptr<TJVLink> makeJVLink() override
    {
        auto counting = std::make_unique<CountingJVLink>(tmp.path());
        jv = counting.get();
        return counting;
    }
    QString status(const RaceKey& k) const { return Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum); }
    static int marked(const TfrMain* card)
    {
        int n = 0;
        for (int r = 1; r < card->stgUmaList->RowCount(); ++r)
            n += card->stgUmaList->Cells(2, r).isEmpty() ? 0 : 1;
        return n;
    }
    static void setBold(TfrMain* card, bool bold)
    {
        QFont f = card->btnResult->font();
        f.setBold(bold);
        card->btnResult->setFont(f);
    }
    static void clearMarks(TfrMain* card)
    {
        for (int r = 1; r < card->stgUmaList->RowCount(); ++r)
            card->stgUmaList->setCells(2, r, QString());
    }

    CountingJVLink* jv = nullptr;
    MessageBoxInterceptor boxes;
};

TEST_F(ResultButtonOnFeed, FetchesRatesShowsCancelsAndStops)
{
    // A weekend in the store and the next weekend's cards; its Saturday is the race day.
    jvgen::Options o;
    o.out = tmp.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 3, 2);
    o.to = QDate(2024, 3, 24);
    o.seed = 5;
    o.scale = 0.3;
    o.nextWeekend = true;
    jvgen::generateFeed(o);
    ASSERT_EQ(jv->JVInit(QString()), 0);
    {
        const appclock::FixedNow before(QDateTime(QDate(2024, 3, 29), QTime(20, 0)));
        gErrDataSpec.clear();
        gDataGetCancel = false;
        RegistMemView view;
        view.startDate = o.from;
        RegistRuns runs(*jv, view);
        runs.Get_JVData_Setup(QStringLiteral("DIFN"));
        runs.Get_JVData_Setup(QStringLiteral("RACE"));
        ASSERT_TRUE(gErrDataSpec.isEmpty());
    }
    // Four races of the day at a JRA racecourse with eight runners or more.
    std::vector<RaceKey> day;
    for (int jyo = 1; jyo <= 10; ++jyo)
        for (int race = 1; race <= 12; ++race) {
            const RaceKey k{u8("2024"), u8("0330"), QString::number(jyo).rightJustified(2, u'0'),
                            QString::number(race).rightJustified(2, u'0')};
            if (!Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum).isEmpty()
                && Count_SE_Live(k.Year, k.MonthDay, k.JyoCD, k.RaceNum) >= 8)
                day.push_back(k);
        }
    ASSERT_GE(day.size(), 4u);
    const RaceKey fetched = day[0], cancelled = day[1], early = day.back(), readOnly = day[2];
    for (const RaceKey& k : {fetched, cancelled, early, readOnly})
        ASSERT_LT(numfmt::strToIntDef(status(k), 0), 3) << k.text().toStdString();

    // The cancelled race: its real-time result lines say so.
    const QString raceKey = cancelled.text();
    for (QDirIterator it(o.out + QStringLiteral("0B12")); it.hasNext();) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (!name.contains(raceKey) || !(name.startsWith(u"RA_") || name.startsWith(u"SE_")))
            continue;
        QByteArray b = fileBytes(path);
        for (qsizetype at = 0; at + 2 < b.size();) {
            b[at + 2] = '9'; // DataKubun, after the record type
            const qsizetype end = b.indexOf("\r\n", at);
            if (end < 0)
                break;
            at = end + 2;
        }
        writeBytes(path, b);
    }

    {
        const appclock::FixedNow evening(QDateTime(QDate(2024, 3, 30), QTime(23, 0)));
        // Results not yet stored: fetched, rated again with new marks, the result tab shown.
        TfrMain* card = openFromList(fetched);
        setBold(card, true);
        clearMarks(card);
        jv->rtOpens = 0;
        card->btnResult->click();
        EXPECT_GT(jv->rtOpens, 0);
        EXPECT_EQ(status(fetched), u8("6"));
        EXPECT_GT(marked(card), 0);
        EXPECT_FALSE(card->btnResult->font().bold());
        EXPECT_EQ(card->pgcMain->currentWidget(), card->tbsResult);
        EXPECT_FALSE(card->stgRList->isHidden());
        QStringList places;
        for (int r = 1; r < card->stgRList->RowCount(); ++r)
            places << card->stgRList->Cells(0, r);
        EXPECT_TRUE(places.contains(u8("01"))) << places.join(u',').toStdString();
        EXPECT_GT(card->lstHarai->count(), 10);

        // Results already stored: nothing fetched nor rated, the font back to normal.
        card->pgcMain->setCurrentWidget(card->tbsMain);
        setBold(card, true);
        clearMarks(card);
        jv->rtOpens = 0;
        card->btnResult->click();
        EXPECT_EQ(jv->rtOpens, 0);
        EXPECT_EQ(marked(card), 0);
        EXPECT_FALSE(card->btnResult->font().bold());
        EXPECT_EQ(card->pgcMain->currentWidget(), card->tbsResult);

        // Cancelled on the day.
        TfrMain* off = openFromList(cancelled);
        off->btnResult->click();
        EXPECT_EQ(status(cancelled), u8("9"));
        EXPECT_FALSE(off->lbl_Cancel->isHidden());
        EXPECT_EQ(off->lbl_Cancel->text(), u8("<中止>"));
        EXPECT_FALSE(off->btnResult->isEnabled());
        EXPECT_NE(off->pgcMain->currentWidget(), off->tbsResult);

        // A read-only store: nothing fetched; rated on what is stored, which has no result.
        gUmaDbMode = u8("禁止");
        TfrMain* ro = openFromList(readOnly);
        clearMarks(ro);
        jv->rtOpens = 0;
        ro->btnResult->click();
        gUmaDbMode = u8("通常");
        EXPECT_EQ(jv->rtOpens, 0);
        EXPECT_GT(marked(ro), 0);
        EXPECT_LT(numfmt::strToIntDef(status(readOnly), 0), 3);
        EXPECT_NE(ro->pgcMain->currentWidget(), ro->tbsResult);
    }
    {
        // Before the last race has run: its odds come, its result does not; the button stops.
        const QTime post = QTime::fromString(
            QString::fromLatin1(Trm_Ansi_Both(Get_RA_FieldA(Fnd_RA_Rec(early.Year, early.MonthDay, early.JyoCD,
                                                                        early.RaceNum),
                                                             QStringLiteral("HassoTime")))),
            QStringLiteral("HHmm"));
        ASSERT_TRUE(post.isValid());
        const appclock::FixedNow beforePost(QDateTime(QDate(2024, 3, 30), post.addSecs(-20 * 60)));
        TfrMain* card = openFromList(early);
        setBold(card, true);
        card->stgUmaList->setCells(16, 1, QString());
        jv->rtOpens = 0;
        card->btnResult->click();
        EXPECT_GT(jv->rtOpens, 0);
        EXPECT_LT(numfmt::strToIntDef(status(early), 0), 3);
        EXPECT_FALSE(card->stgUmaList->Cells(16, 1).isEmpty()); // the odds refreshed
        EXPECT_TRUE(card->btnResult->font().bold());
        EXPECT_NE(card->pgcMain->currentWidget(), card->tbsResult);
    }
}

} // namespace
