// The track-condition passes of the registration runs: the full rebuild after a setup, and the
// pass over the races whose final results a normal update or a race add brought, with the list of
// races still owed their track values that outlives the run.
#include "app/regist_runs.h"

#include "app/babadata.h"
#include "app/owed_races.h"
#include "app/regist_datakinds.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "store/babafile.h"
#include "store/race_status.h"
#include "store/text_helpers.h"

#include <QSet>

namespace {

QString readText(int position, int maximum)
{
    return QStringLiteral("読み込み： ") + QString::number(position) + QStringLiteral(" / ") + QString::number(maximum);
}

// The keys of gFinRaceKeys, which the run lays end to end itself: 12 bytes each, trimmed; an
// empty one ends the list.
QList<QByteArray> keysOf(const QByteArray& list)
{
    QList<QByteArray> keys;
    const int n = Rnd_Float(list.size() / static_cast<long double>(kRaceKeyLen));
    for (int i = 0; i < n; ++i) {
        const QByteArray key = Trm_Ansi_Both(list.mid(kRaceKeyLen * i, kRaceKeyLen));
        if (key.isEmpty())
            break;
        keys.append(key);
    }
    return keys;
}

// The bytes of gFinRaceKeys: the run appends each key's record bytes one character a byte, so a
// key stays 12 bytes whatever junk its record holds (a text conversion could lengthen it and shift
// every later key).
QByteArray runKeyBytes()
{
    return gFinRaceKeys.toLatin1();
}

void writeOwedRaces(const QList<QByteArray>& keys)
{
    umadb::writeWrapped(kOwedRacesKey, QString::fromLatin1(keys.join()));
}

} // namespace

QList<QByteArray> RegistRuns::keepOwedRaces(RegTab tab)
{
    OwedRaces owed = readOwedRaces(umadb::readWrapped(kOwedRacesKey));
    // What is no key is named once and leaves the list.
    for (const QString& line : strayLines(owed.stray))
        m_view.addLog(tab, line);
    bool changed = !owed.stray.isEmpty();
    QSet<QByteArray> known(owed.keys.begin(), owed.keys.end());
    for (const QByteArray& key : keysOf(runKeyBytes())) {
        if (isRaceKey(QString::fromLatin1(key)) && !known.contains(key)) {
            known.insert(key);
            owed.keys.append(key);
            changed = true;
        }
    }
    if (changed)
        writeOwedRaces(owed.keys);
    return owed.keys;
}

// The tab's progress row turned to the pass, the pass's log header, and its start time.
QString RegistRuns::bbPassBegin(RegTab tab)
{
    setText(tab, RegText::Kind, QStringLiteral("馬場ﾃﾞｰﾀ 更新"));
    for (RegText t : {RegText::Start, RegText::End, RegText::ReadFile, RegText::ExecRecord})
        setText(tab, t, QString());
    setText(tab, RegText::Count, QStringLiteral("0"));
    m_view.setBar(RegBar::Download, 0, 0);
    setText(tab, RegText::Download, QStringLiteral("ダウンロード： 0 / 0"));
    setText(tab, RegText::FileLabel, QStringLiteral("Race"));
    m_view.addLog(tab, QString());
    m_view.addLog(tab, QStringLiteral("馬場データの更新："));
    m_view.setStatus(tab, QStringLiteral("処理中"), RegColor::Black);
    const QString t1 = registStamp();
    setText(tab, RegText::Start, t1);
    return t1;
}

// The pass's outcome on the tab and in the log; returns the time it ended.
QString RegistRuns::bbPassEnd(RegTab tab, const QString& t1, int count)
{
    const QString t2 = registStamp();
    setText(tab, RegText::End, t2);
    const EndStatus end = endStatus();
    if (end.done) {
        const int max = m_view.barMaximum(RegBar::Read);
        m_view.setBar(RegBar::Read, max, max);
        setText(tab, RegText::Read, readText(max, max));
    }
    m_view.addLog(tab, QStringLiteral("> ") + Pad_SJIS_Right(QStringLiteral("馬場データ処理"), 15) + QStringLiteral("(")
                           + t1 + QStringLiteral("->") + t2 + QStringLiteral(" ")
                           + Pad_SJIS_Left(QString::number(count), 5) + QStringLiteral(" race) [") + end.text
                           + QStringLiteral("]"));
    m_view.setStatus(tab, end.text, end.color);
    setText(tab, RegText::Count, QString::number(count));
    m_view.setBabaTimer(false);
    return t2;
}

// A store file that could not be read or written ends the pass and the run as failed.
void RegistRuns::bbPassFailed(RegTab tab, const std::exception& e)
{
    gErrDataSpec = QStringLiteral("BB"); // no data spec failed; the run stops all the same
    reportFailure(tab, QString::fromUtf8(e.what()));
}

// The setup's pass: every track-condition file made anew from every stored race with final
// results. Returns the time it ended.
QString RegistRuns::bbFullPass()
{
    const RegTab tab = RegTab::Normal;
    m_view.setBabaTimer(true);
    const QString t1 = bbPassBegin(tab);
    int races = 0;
    try {
        races = Count_Fin_Race(QString(), QString(), QString(), true);
        m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read), races);
        setText(tab, RegText::Read, readText(m_view.barPosition(RegBar::Read), races));
        Upd_BB_All([this] { m_view.pump(); });
        // Every race is rebuilt: nothing is owed any more.
        if (!gBBStop && !umadb::readWrapped(kOwedRacesKey).isEmpty())
            writeOwedRaces({});
    } catch (const std::exception& e) {
        bbPassFailed(tab, e);
    }
    return bbPassEnd(tab, t1, races);
}

// The pass of the normal update and the race add over the races they finished.
void RegistRuns::bbFinPass(RegTab tab)
{
    const QString t1 = bbPassBegin(tab);
    m_view.setBar(RegBar::Read, 0, 0);
    setText(tab, RegText::Read, readText(0, 0));
    try {
        Upd_BB_FinRace(tab);
    } catch (const std::exception& e) {
        bbPassFailed(tab, e);
    }
    bbPassEnd(tab, t1, gBBRaceCnt);
}

void RegistRuns::Upd_BB_FinRace(RegTab tab)
{
    gBBRaceCnt = 0;
    gBBStop = false;
    m_view.setBabaTimer(true);
    // The races earlier runs left owed come first, then this run's as they were read.
    const QByteArray run = runKeyBytes();
    const QList<QByteArray> runKeys = keysOf(run);
    const QSet<QByteArray> ofRun(runKeys.begin(), runKeys.end());
    QList<QByteArray> owed = keepOwedRaces(tab);
    QList<QByteArray> keys;
    for (const QByteArray& key : std::as_const(owed)) {
        if (!ofRun.contains(key))
            keys.append(key);
    }
    const int races = int(keys.size()) + Rnd_Float(run.size() / static_cast<long double>(kRaceKeyLen));
    keys += runKeys;
    if (races >= 1) {
        StoreWriteSession session = storeSession(tab);
        m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read), races);
        setText(tab, RegText::Read, readText(m_view.barPosition(RegBar::Read), races));
        m_view.setStatus(tab, QStringLiteral("処理中"), RegColor::Black);
        QSet<QByteArray> done;
        readBBDistIdx(); // once for the pass: the settings hold the owed list, which can be long
        for (const QByteArray& key : std::as_const(keys)) {
            auto part = [&key](int at, int len) { return Cnv_SJIS_Uni(key.mid(at, len)); };
            const bool rebuilt = rebuildBBRace(part(0, 4), part(4, 4), part(8, 2), part(10, 2), [this] { m_view.pump(); });
            done.insert(key);
            // A key that digits beside the owed keys made up names no race: it costs its lookup,
            // and counts as no race.
            if (rebuilt || ofRun.contains(key))
                ++gBBRaceCnt;
            if (gBBStop)
                break;
        }
        session.finish();
        // The races written leave the list (a failure above leaves it whole: the next pass
        // writes them again, to the same values).
        if (owed.removeIf([&done](const QByteArray& k) { return done.contains(k); }) > 0)
            writeOwedRaces(owed);
    }
    m_view.setBabaTimer(false);
}
