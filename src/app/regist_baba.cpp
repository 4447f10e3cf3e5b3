// The track-condition passes of the registration runs: the full rebuild after a setup, and the
// pass over the races whose final results a normal update or a race add brought.
#include "app/regist_runs.h"

#include "app/babadata.h"
#include "app/regist_datakinds.h"
#include "app/regist_state.h"
#include "store/babafile.h"
#include "store/race_status.h"
#include "store/text_helpers.h"

namespace {

QString readText(int position, int maximum)
{
    return QStringLiteral("読み込み： ") + QString::number(position) + QStringLiteral(" / ") + QString::number(maximum);
}

} // namespace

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
        Del_BB_Files();
        races = Count_Fin_Race(QString(), QString(), QString(), true);
        m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read), races);
        setText(tab, RegText::Read, readText(m_view.barPosition(RegBar::Read), races));
        Upd_BB_All([this] { m_view.pump(); });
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
    const QByteArray keys = Cnv_Uni_SJIS(gFinRaceKeys);
    const int races = Rnd_Float(keys.size() / 12.0L);
    if (races >= 1) {
        StoreWriteSession session = storeSession(tab);
        m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read), races);
        setText(tab, RegText::Read, readText(m_view.barPosition(RegBar::Read), races));
        m_view.setStatus(tab, QStringLiteral("処理中"), RegColor::Black);
        for (int i = 0; i < races; ++i) {
            const QByteArray key = Trm_Ansi_Both(keys.mid(12 * i, 12));
            if (key.isEmpty())
                break;
            auto part = [&key](int at, int len) { return Cnv_SJIS_Uni(key.mid(at, len)); };
            Upd_BB_Race(part(0, 4), part(4, 4), part(8, 2), part(10, 2), [this] { m_view.pump(); });
            ++gBBRaceCnt;
            if (gBBStop)
                break;
        }
        session.finish();
    }
    m_view.setBabaTimer(false);
}
