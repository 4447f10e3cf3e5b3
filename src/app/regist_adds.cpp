// The period adds: races before the registered start, training of a kind before its start (or up
// to today when the setup skipped it), and the whole breeding data. Each moves its kind's
// registered start back when it completes.
#include "app/regist_runs.h"

#include "app/regist_datakinds.h"
#include "app/regist_form.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"

namespace {

QDate dateOf(const QString& key)
{
    return QDate::fromString(key, QStringLiteral("yyyyMMdd"));
}

} // namespace

// The start of an add: the run state cleared and the first log line, with the range when there is
// one. False when the add must not go on.
bool RegistRuns::beginAdd(RegTab tab, const QString& from)
{
    gErrDataSpec.clear();
    gFinRaceKeys.clear();
    gNewLastTime.clear();
    gDataGetCancel = false;
    QString line = QStringLiteral("<データ登録開始> ") + registStamp();
    if (!from.isEmpty())
        line += QStringLiteral("  [追加範囲] ") + shownDate(dateOf(from)) + QStringLiteral(" ～ ")
            + m_view.text(tab, RegText::AddEnd).trimmed();
    logStart(tab, line);
    return takeStore(tab, false);
}

void RegistRuns::Exc_RaceAdd(const QString& from, const QString& to)
{
    const RegTab tab = RegTab::Race;
    if (!beginAdd(tab, from))
        return;
    {
        const umadb::KeysAfterSync keys;
        StoreWriteSession session = storeSession(tab);
        bool first = true;
        for (const char* spec : {"DIFN", "RACE", "SNPN", "MING"}) {
            if (!first && !runGoesOn())
                break;
            first = false;
            Get_JVData_RaceAdd(QString::fromLatin1(spec), from, to);
        }
        endSession(session, tab);
    }
    if (runGoesOn())
        bbFinPass(tab);
    const bool failed = !writeAddKeys(tab, QStringLiteral("RACE"), true);
    if (runGoesOn() && !failed)
        endAdd(tab, from);
    finishRun(failed);
}

void RegistRuns::Exc_SlopAdd(const QString& from, const QString& to)
{
    trainingAdd(RegTab::Slope, QStringLiteral("SLOP"), from, to);
}

void RegistRuns::Exc_WoodAdd(const QString& from, const QString& to)
{
    trainingAdd(RegTab::Wood, QStringLiteral("WOOD"), from, to);
}

void RegistRuns::trainingAdd(RegTab tab, const QString& spec, const QString& from, const QString& to)
{
    if (!beginAdd(tab, from))
        return;
    {
        const umadb::KeysAfterSync keys;
        StoreWriteSession session = storeSession(tab);
        if (tab == RegTab::Slope)
            Get_JVData_SlopAdd(spec, from, to);
        else
            Get_JVData_WoodAdd(spec, from, to);
        endSession(session, tab);
    }
    const bool failed = !writeAddKeys(tab, spec, false);
    if (runGoesOn() && !failed) {
        m_view.addLog(tab, QString());
        endAdd(tab, from);
    }
    finishRun(failed);
}

void RegistRuns::Exc_BlodAdd()
{
    const RegTab tab = RegTab::Breeding;
    if (!beginAdd(tab, QString()))
        return;
    {
        const umadb::KeysAfterSync keys;
        StoreWriteSession session = storeSession(tab);
        Get_JVData_BlodAdd();
        endSession(session, tab);
    }
    setText(tab, RegText::CancelButton, QStringLiteral("追加中止"));
    const bool failed = !writeAddKeys(tab, QStringLiteral("BLOD"), false);
    if (runGoesOn() && !failed) {
        m_view.addLog(tab, QString());
        endAdd(tab, QString());
    }
    finishRun(failed);
}

// The end keys of a complete add that read at least one file: the race add's starts, or a
// training kind's start and the end of its skip. False when the settings file could not be written.
bool RegistRuns::writeAddKeys(RegTab tab, const QString& prefix, bool raceStarts)
{
    if (!runGoesOn() || gNewLastTime.trimmed().isEmpty())
        return true;
    try {
        if (raceStarts) {
            // DIFF_start stays: the accumulated data always reads from the beginning.
            for (const char* key : {"set_start", "RACE_start", "SNAP_start", "MING_start"})
                umadb::write(QString::fromLatin1(key), gNewSetStart);
            return true;
        }
        if (tab != RegTab::Breeding)
            umadb::write(prefix + QStringLiteral("_start"), gNewSetStart);
        // A kind that was skipped is read by the normal update from the end of this add on.
        if (umadb::flag(prefix + QStringLiteral("_skip"))) {
            umadb::write(prefix + QStringLiteral("_skip"), QString());
            umadb::write(prefix + QStringLiteral("_ltime"), gNewLastTime);
        }
        m_view.skipOptionHidden(tab);
    } catch (const std::exception& e) {
        reportFailure(tab, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// The end of a complete add: the data-spec bar full, the closing log line, then, for an add with
// a range, the tab moved to its new start and the box (the breeding add shows none).
void RegistRuns::endAdd(RegTab tab, const QString& from)
{
    fillFileCnt();
    const bool none = gReadFileTotal <= 0;
    m_view.addLog(tab, none ? QStringLiteral("<データ登録なし>")
                            : QStringLiteral("<データ登録終了> ") + registStamp() + QStringLiteral(" [")
                                  + QString::number(gReadFileTotal) + QStringLiteral(" file]"));
    if (from.isEmpty())
        return;
    m_view.addStartMoved(tab, dateOf(from));
    m_view.message(none ? QStringLiteral("最新のデータが登録されています") : QStringLiteral("データ登録を完了しました"),
                       RegIcon::Information);
}
