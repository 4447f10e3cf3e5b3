/*
 * Runs a race day's real-time fetch and its batch marks over the race grid's rows, through the
 * feed, card registry and run view that the window hands in. Each run of the race list holds a
 * RunScope, so the view's start and end steps and the reset of gRcSelCancel bracket it on every
 * way out, exceptions included. The fetch reads each race's status from the store, fetches only
 * races that are not final, then reloads that race's open cards through Refresh_Race_Cards. The
 * batch marks read each race's runner lines into the work set "frRcSel", rate them and write its
 * horse-mark line; a failed write ends the batch.
 */
#include "racecard/raceday.h"

#include "app/globals.h"
#include "platform/numfmt.h"
#include "platform/ui/msgbox.h"
#include "racecard/tgy_file.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/pc_marks.h"
#include "rating/race_yoso.h"
#include "store/globals.h"
#include "store/marks.h"
#include "store/patches.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <functional>
#include <vector>

namespace {

// The work set the batch marks fill and rate; Upd_TGY_File is handed the same id to take the marks
// it writes.
const QString kRcSelId = QStringLiteral("frRcSel");

// Start and end steps of the race list's runs: the end runs on every way out of the run.
class RunScope {
public:
    explicit RunScope(RaceDayRunView& View) : m_view(View)
    {
        // Reset before Run_Start so that a stop left over from an earlier run does not end this
        // one at once.
        gRcSelCancel = false;
        m_view.Run_Start();
    }
    ~RunScope()
    {
        // The destructor runs during unwinding too, so Run_End unlocks the windows even when a
        // store error leaves the run by an exception.
        gRcSelCancel = false;
        m_view.Run_End();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    RaceDayRunView& m_view;
};

bool readOnlyStore()
{
    // With the store in mode "禁止", the fetch skips every store update and only refreshes the open
    // cards.
    return gUmaDbMode == u"禁止";
}

// The race's runner lines with a horse number, in file order. The lines of a race stand
// together: the walk ends at the first line of another race after the race's own.
std::vector<QByteArray> raceBlock(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                  const QString& RaceNum)
{
    // Static: the layout's fields are looked up once per process.
    static const KeyFields race = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    static const Field umaban = SE_Layout().field(QStringLiteral("Umaban"));
    const QByteArray key = joinKey({Year, MonthDay, JyoCD, RaceNum});
    std::vector<QByteArray> lines;
    bool inRace = false;
    const RunFileBytes file(Mk_SE_Path(Year, MonthDay, JyoCD));
    // The callback's result tells whether the walk goes on. Before the race it returns !inRace,
    // which is true; after the race it returns false. For lines A A B B C and race B, both A lines
    // are passed over, both B lines are kept and the first C line ends the walk.
    forEachLine(file.data(), file.size(), SE_Layout().lineLen(), [&](const char* p, qsizetype len) {
        if (!keyEquals(p, len, race, key))
            return !inRace;
        inRace = true;
        // A line with Umaban "00" has no horse number and is left out.
        if (cutField(QByteArray::fromRawData(p, len), umaban) != "00")
            lines.emplace_back(p, len);
        return true;
    });
    return lines;
}

// The weight carried in kilograms as the shortest decimal text: Futan, or FutanBefore when Futan
// is 0 (a weight changed with the jockey keeps its old value there).
QString weightText(const QString& Futan, const QString& FutanBefore)
{
    // Futan is in tenths of a kilogram: "570" gives 57.0, shown as "57", and "555" gives "55.5".
    // An unreadable or zero Futan falls back to FutanBefore; both zero give the text of 0.
    double w = numfmt::strToIntDef(Futan, 0) / 10.0;
    if (w == 0)
        w = numfmt::strToIntDef(FutanBefore, 0) / 10.0;
    return numfmt::formatGeneral(w);
}

} // namespace

bool Is_Refreshed_Card(const OpenCard& Card, const QString& Key)
{
    // The post time "--：--" marks a card with no post time; such a card is not reloaded.
    return Card.caption.contains(QStringLiteral("出馬表")) && !Card.caption.contains(QStringLiteral("地方重賞予想"))
           && Card.key.text() == Key && Card.postTime != QStringLiteral("--：--");
}

void Refresh_Race_Cards(RaceCardRegistry& Cards, const RaceKey& Race, CardRefresh How)
{
    const QString key = Race.text();
    const QList<OpenCard> cards = Cards.openCards();
    // The index i follows openCards' order, which refreshCard relies on.
    for (int i = 0; i < cards.size(); ++i)
        if (Is_Refreshed_Card(cards[i], key))
            Cards.refreshCard(i, How);
}

void Exc_RcDataGet(RaceDayFeed& Feed, RaceCardRegistry& Cards, RaceDayRunView& View, const QString& Date,
                   const QList<RaceDayRow>& Rows, bool Results, bool Odds, bool Info)
{
    const QString Year = Date.left(4);
    const QString MonthDay = Date.mid(4, 4);
    const RunScope run(View);
    // Reset so that a value left by an earlier run cannot stop the meeting steps; it is read after
    // each step.
    gRTOpenRet = 0;

    // Odds alone: the day's scratchings and exclusions reach the runner lines before the odds.
    if (!Results && !Info) {
        const QString kesi = Feed.Chk_KesiJo_Day(Year, MonthDay);
        // The text is a run of 15-character entries, split 4+4+2+2+2 into Upd_SE_IJyoCD's first
        // five arguments, with the 15th character as its last. A shorter tail is ignored.
        for (qsizetype i = 0; i + 15 <= kesi.size(); i += 15) {
            const QString e = kesi.mid(i, 15);
            Upd_SE_IJyoCD(e.left(4), e.mid(4, 4), e.mid(8, 2), e.mid(10, 2), e.mid(12, 2), QString(), e.mid(14, 1));
        }
    }

    // The meeting data; an open that failed hard stops the run.
    if (Info) {
        const std::function<void()> steps[] = {
            [&] { Feed.Update_Kaisai_joho(Year, MonthDay); },
            [&] { Feed.Update_Race_taiju(Year, MonthDay); },
            [&] { Feed.Update_Data_Mining(Year, MonthDay, QStringLiteral("TIME")); },
            [&] { Feed.Update_Data_Mining(Year, MonthDay, QStringLiteral("COMP")); },
        };
        for (const auto& step : steps) {
            if (gRcSelCancel)
                break;
            step();
            if (gRTOpenRet < -99)
                gRcSelCancel = true;
        }
    }
    if (gRcSelCancel)
        return;

    // Other windows are locked only once the meeting steps are done; RunScope's Run_End unlocks
    // them.
    View.Lock_Others();
    for (int i = 0; i < Rows.size(); ++i) {
        // A stop pressed while the last race was fetched ends the run here.
        if (gRcSelCancel)
            break;
        const RaceKey race{Year, MonthDay, Rows[i].JyoCD, Rows[i].RaceNum};
        const QString status = Get_RA_DataKubun(Year, MonthDay, race.JyoCD, race.RaceNum);
        // Statuses 1, 7, 9 and A count as final: no fetch and no card refresh. Status 6 and a
        // read-only store get the refresh without a fetch.
        if (status != u"1" && status != u"7" && status != u"9" && status != u"A") {
            if (!readOnlyStore() && status != u"6") {
                if (Results)
                    Feed.Update_Race_sokuho(Year, MonthDay, race.JyoCD, race.RaceNum);
                else
                    Feed.Update_Cancel_Race(Year, MonthDay, race.JyoCD, race.RaceNum);
                if (Odds)
                    Feed.Update_Race_Odds(QString(), Year, MonthDay, race.JyoCD, race.RaceNum);
            }
            Refresh_Race_Cards(Cards, race, CardRefresh::RaceList);
        }
        View.Set_Progress(i);
        // Pump serves the stop button, so a stop pressed there is seen at the top of the next row.
        if (gRcSelCancel)
            break;
        View.Pump();
    }
    // The day's WIN5 is fetched only when the run was not stopped.
    if (!gRcSelCancel)
        Feed.Update_Win5_Info(Year, MonthDay);
}

QString PCMark_Course_Key(const QString& Dist, const QString& TrackCD)
{
    // "芝1600" with TrackCD "12" gives "芝1600外"; any other TrackCD leaves the text as it is.
    return TrackCD == u"12" || TrackCD == u"18" ? Dist + QStringLiteral("外") : Dist;
}

bool Mk_Race_PCMark(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                    const QString& Dist, const QString& Going, QWidget* BoxParent, QStringList* unwritten)
{
    const QByteArray ra = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
    auto raField = [&](const char* name) { return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(ra, QLatin1String(name)))); };
    const QString TrackCD = raField("TrackCD");
    const QString JyokenCD5 = raField("JyokenCD5");
    const QString GradeCD = raField("GradeCD");
    const QString SyubetuCD = raField("SyubetuCD");

    const std::vector<QByteArray> lines = raceBlock(Year, MonthDay, JyoCD, RaceNum);
    const int n = int(lines.size());
    // No numbered runner: no arrays, no rating and no write.
    if (n == 0)
        return true;
    // The work set is sized to the n runners before any row is filled.
    Init_Race_Arrays(kRcSelId, n);
    RaceArrays& a = raceArrays(kRcSelId);
    for (int p = 0; p < n; ++p) {
        const QByteArray& line = lines[size_t(p)];
        auto field = [&](const char* name) {
            return QString::fromLatin1(Get_SE_FieldA(line, QLatin1String(name))).trimmed();
        };
        Fill_Runner_Arrays(kRcSelId, p, line, Year, MonthDay, RaceNum, JyoCD, GradeCD, JyokenCD5, SyubetuCD, Dist);
        // Written after Fill_Runner_Arrays, so this weight text replaces what the fill put in
        // column 19.
        a.Cols[19][p] = weightText(field("Futan"), field("FutanBefore"));
    }

    const QString courseKey = PCMark_Course_Key(Dist, TrackCD);
    // With four runners or fewer, rating is skipped but the horse-mark line is still written.
    if (n > 4) {
        Eval_Runners(kRcSelId, Year, MonthDay, JyoCD, RaceNum, courseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                     raField("KigoCD"), raField("JyuryoCD"), raField("Ryakusyo6"));
        Set_PC_Marks(kRcSelId, Year, MonthDay, JyoCD, RaceNum, courseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                     raField("KigoCD"), n);
    }
    // The marks are written under "CPU". The result is Upd_TGY_File's, and false ends Exc_TGMark's
    // batch.
    return Upd_TGY_File(Year, MonthDay, JyoCD, RaceNum, raField("Kaiji"), raField("Nichiji"), kRcSelId,
                        QStringLiteral("CPU"), nullptr, BoxParent, unwritten);
}

bool Exc_TGMark(RaceDayRunView& View, const QString& Date, const QList<RaceDayRow>& Rows, QWidget* BoxParent)
{
    const QString Year = Date.left(4);
    const QString MonthDay = Date.mid(4, 4);
    const RunScope run(View);
    View.Lock_Others();
    // Loaded once for the whole batch, as Mk_Race_PCMark requires.
    Load_CompIdx_Set();
    // The store does not change during the batch: each file is read once.
    const StoreRunCache cache;
    QStringList unwritten;
    bool written = true;
    for (int i = 0; i < Rows.size(); ++i) {
        const RaceDayRow& r = Rows[i];
        // A status that is not a number, such as "A", becomes 0, and the race is skipped.
        const int k = numfmt::strToIntDef(Get_RA_DataKubun(Year, MonthDay, r.JyoCD, r.RaceNum), 0);
        if (k >= 2 && k <= 7
            && !Mk_Race_PCMark(Year, MonthDay, r.JyoCD, r.RaceNum, r.Dist, r.Going, BoxParent, &unwritten)) {
            // A failed write breaks before the progress step; the races after it get no marks.
            written = false;
            break;
        }
        View.Set_Progress(i);
        View.Pump();
        if (gRcSelCancel)
            break;
    }
    // Marks that could not be written are collected over all races and told in one message, also
    // after a failed write.
    if (!unwritten.isEmpty())
        showMessage(BoxParent, kAppCaption, marksNotWrittenText(gMkFld, unwritten), MsgIcon::Warning);
    return written;
}

void Exc_Win5DataGet(RaceDayFeed& Feed, RaceCardRegistry& Cards, const QString& Date, const QList<RaceDayRow>& Legs)
{
    const QString Year = Date.left(4);
    const QString MonthDay = Date.mid(4, 4);
    // Reset for the top window's routines. This fetch has no RunScope, no stop and no progress.
    gRTOpenRet = 0;
    Feed.Update_Kaisai_joho(Year, MonthDay);
    Feed.Update_Win5_Info(Year, MonthDay);
    for (const RaceDayRow& leg : Legs) {
        // A leg that already has results gets neither a fetch nor a card refresh.
        if (Chk_RaceRes(Year, MonthDay, leg.JyoCD, leg.RaceNum))
            continue;
        if (!readOnlyStore()) {
            Feed.Update_Race_sokuho(Year, MonthDay, leg.JyoCD, leg.RaceNum);
            // The flag "frWinF" names the WIN5 window as the odds' requester.
            Feed.Update_Race_Odds(QStringLiteral("frWinF"), Year, MonthDay, leg.JyoCD, leg.RaceNum);
        }
        Refresh_Race_Cards(Cards, {Year, MonthDay, leg.JyoCD, leg.RaceNum}, CardRefresh::Win5);
    }
}
