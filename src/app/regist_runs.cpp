// The setup and the normal update: ten data specs in order, then the keys that record how far
// the store goes, and the outcome for the user.
#include "app/regist_runs.h"

#include "app/globals.h"
#include "app/regist_datakinds.h"
#include "app/regist_form.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/inifile.h"
#include "platform/openfiles.h"
#include "platform/savefile.h"
#include "store/globals.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

namespace {

// The marker that the sire result lines are complete: one line, the time the setup ended. Saved
// through the anchored folder, as every file of the store.
void writeSetupMarker(const QString& stamp)
{
    const QString path = gDataDir + QStringLiteral("sdmkfin.sdt");
    QString error;
    // The stamp is converted with Cnv_Uni_SJIS and ended with CRLF. On a failed save, checkAnchor
    // runs first, so a folder that is no longer the anchored one can throw its own StoreError;
    // otherwise the save's error is thrown with the path.
    if (!saveWholeFile(path, Cnv_Uni_SJIS(stamp) + "\r\n", &error)) {
        storeprogress::checkAnchor(gDataDir);
        throw StoreError(path, error);
    }
}

} // namespace

bool RegistRuns::takeStore(RegTab tab, bool setup)
{
    QString refusal;
    // A refusal comes either from the data folder recorded as missing or from checkAnchor
    // throwing; the missing folder is checked first, so checkAnchor is not reached then.
    if (!gMissingDataDir.isEmpty()) {
        refusal = QStringLiteral("データフォルダ %1 が見つからないため、登録しません。\r\n"
                                 "ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。")
                      .arg(gMissingDataDir);
    } else {
        try {
            storeprogress::checkAnchor(gDataDir);
        } catch (const StoreError& e) {
            refusal = QStringLiteral("登録しません。\r\n") + QString::fromUtf8(e.what());
        }
    }
    // Setting gErrDataSpec makes runGoesOn false for the rest of the run. Each CRLF-separated line
    // of the refusal is logged with a two-space indent, and the whole text is shown once.
    // finishRun is not called here, so no second error box appears.
    if (!refusal.isEmpty()) {
        gErrDataSpec = QStringLiteral("STORE");
        for (const QString& line : refusal.split(QStringLiteral("\r\n")))
            m_view.addLog(tab, QStringLiteral("  ") + line);
        m_view.message(refusal, RegIcon::Error);
        return false;
    }
    // The folder gets its own record before anything is written to it (an older version's keys
    // taken over), and a setup over a record whose records are gone sets its progress aside.
    const bool anew = setup && setupAnew(storeSetup(gDataDir));
    try {
        if (anew)
            storeprogress::save(gDataDir, [](IniFile& record, const QString&) { storeprogress::clearProgress(record); });
        else
            storeprogress::adopt(gDataDir);
        noteStoreFolder(gDataDir);
        removeDeadReplacements(gDataDir);
    } catch (const std::exception& e) {
        gErrDataSpec = QStringLiteral("STORE"); // no data spec failed; the run stops all the same
        reportFailure(tab, QString::fromUtf8(e.what()));
        finishRun(true);
        return false;
    }
    // The "anew" line is logged only once the record writes and folder notes have all succeeded.
    if (anew)
        m_view.addLog(tab, QStringLiteral("  データフォルダ %1 に最初から新しくセットアップします").arg(gDataDir));
    return true;
}

bool RegistRuns::runGoesOn()
{
    // A gErrDataSpec holding only whitespace counts as no failure.
    return gErrDataSpec.trimmed().isEmpty() && !gDataGetCancel;
}

StoreWriteSession registStoreSession(const std::function<void(const QString& line)>& addLog)
{
    return StoreWriteSession(
        [addLog](const QString& path) { addLog(QStringLiteral("  壊れた行を除いて書き直したファイル：") + path); });
}

QString openFileLimitLine()
{
    // The line reports openfiles::limit(), while the test compares openfiles::share() with the
    // session's DefaultFiles.
    if (openfiles::share() >= StoreWriteSession::DefaultFiles)
        return QString();
    return QStringLiteral("  開けるファイル数の上限が低く設定されています：") + QString::number(openfiles::limit());
}

StoreWriteSession RegistRuns::storeSession(RegTab tab)
{
    return registStoreSession([this, tab](const QString& line) { m_view.addLog(tab, line); });
}

void RegistRuns::logStart(RegTab tab, const QString& line)
{
    m_view.addLog(tab, line);
    if (const QString limit = openFileLimitLine(); !limit.isEmpty())
        m_view.addLog(tab, limit);
}

void RegistRuns::endSession(StoreWriteSession& session, RegTab tab)
{
    try {
        // settleKeys runs only when finish did not throw, so keys are not settled over a session
        // that failed to write back.
        session.finish();
        umadb::settleKeys(); // the keys still waiting for the disk
    } catch (const std::exception& e) {
        // When a data spec has already failed, the write error only goes to the log. gErrDataSpec
        // keeps the name of the failed spec, and reportFailure is not called a second time.
        if (!gErrDataSpec.trimmed().isEmpty()) {
            m_view.addLog(tab, QStringLiteral("  書き込みエラー：") + QString::fromUtf8(e.what()));
            return;
        }
        gErrDataSpec = QStringLiteral("STORE"); // no data spec failed; the run stops all the same
        reportFailure(tab, QString::fromUtf8(e.what()));
    }
}

void RegistRuns::beginRun(RegTab tab, int specCount)
{
    gJVStatusErrCnt = 0;
    gReadFileTotal = 0;
    gDataGetCancel = false;
    gNewSetStart.clear();
    gNewLastTime.clear();
    setText(tab, RegText::ReadFile, QString());
    setText(tab, RegText::ExecRecord, QString());
    m_view.clearLog(tab);
    for (RegText t : {RegText::Kind, RegText::Start, RegText::End, RegText::Count})
        setText(tab, t, QString());
    m_view.setStatus(tab, QStringLiteral("登録前"), RegColor::Black);
    setText(tab, RegText::FileLabel, QStringLiteral("File"));
    // The bar runs from 0 to specCount; with 10 specs the text reads "データ種別： 0 / 10".
    m_view.setBar(RegBar::FileCnt, 0, specCount);
    setText(tab, RegText::FileCnt, QStringLiteral("データ種別： 0 / ") + QString::number(specCount));
}

void RegistRuns::runSeries(void (RegistRuns::*read)(const QString&))
{
    bool first = true;
    for (const RegistSpec& s : registSpecs()) {
        // The first spec is always read. Each later one is read only while runGoesOn holds, so a
        // cancel during the third spec leaves the fourth and later specs unread.
        if (!first && !runGoesOn())
            break;
        first = false;
        (this->*read)(QString::fromLatin1(s.spec));
    }
}

void RegistRuns::fillFileCnt()
{
    // The bar's maximum set by beginRun is reused here. Only the successful paths call this, so a
    // run that stops leaves the bar where it stopped.
    const int max = m_view.barMaximum(RegBar::FileCnt);
    m_view.setBar(RegBar::FileCnt, max, max);
    setText(RegTab::Normal, RegText::FileCnt,
            QStringLiteral("データ種別： ") + QString::number(max) + QStringLiteral(" / ") + QString::number(max));
}

void RegistRuns::finishRun(bool failed)
{
    // Both boxes can appear in one run: first the error box, then the cancel box.
    if (failed || !gErrDataSpec.trimmed().isEmpty())
        m_view.message(QStringLiteral("エラーが発生したため、処理を中止しました"), RegIcon::Error);
    if (gDataGetCancel)
        m_view.message(QStringLiteral("キャンセルされたため、処理を中断しました"), RegIcon::Warning);
}

void RegistRuns::Exc_DataSetup()
{
    const RegTab tab = RegTab::Normal;
    gErrDataSpec.clear();
    gDataGetCancel = false;
    m_newestStamp.clear();
    // The setup date stays disabled while the run lasts. It is enabled again on a refusal, or at
    // the end after a failure or stop, but only when TOKU_start is empty.
    m_view.setSetupDateEnabled(false);
    m_view.setBabaTimer(false);
    logStart(tab, QStringLiteral("<データセットアップ開始> ") + registStamp());
    if (!takeStore(tab, true)) {
        m_view.setSetupDateEnabled(true);
        return;
    }

    {
        // A key is saved once the lines it claims are on the disk, while the run goes on.
        const umadb::KeysAfterSync keys;
        // The session and keys live in this block only, so both are released before set_start and
        // the other final keys are written.
        StoreWriteSession session = storeSession(tab);
        runSeries(&RegistRuns::Get_JVData_Setup);
        endSession(session, tab);
    }

    bool failed = false;
    // bbFullPass may itself fail the run, which is why runGoesOn is tested again on the next line.
    const QString passEnd = runGoesOn() ? bbFullPass() : QString();
    if (runGoesOn()) {
        try {
            // A finished setup always leaves its start and its last time stamp: when the last
            // data spec handed none, the newest time stamp it registered, else its start.
            const QString start = Fmt_Date_Sep(m_view.setupDate(), QString()) + QStringLiteral("000000");
            QString last = gNewLastTime.trimmed();
            if (last.isEmpty())
                last = m_newestStamp.isEmpty() ? start : m_newestStamp;
            // A blank gNewSetStart falls back to the start; otherwise its untrimmed value is
            // written.
            umadb::write(QStringLiteral("set_start"), gNewSetStart.trimmed().isEmpty() ? start : gNewSetStart);
            umadb::write(QStringLiteral("lasttime"), last);
            for (const RegistSpec& s : registSpecs())
                umadb::write(QString::fromLatin1(s.prefix) + QStringLiteral("_fname"), QString());
            // The marker and RCD_cmp are written last. Any earlier write that throws skips them
            // and marks the run failed.
            writeSetupMarker(passEnd);
            umadb::write(QStringLiteral("RCD_cmp"), QStringLiteral("1"));
        } catch (const std::exception& e) {
            reportFailure(tab, QString::fromUtf8(e.what()));
            failed = true;
        }
    }
    if (runGoesOn() && !failed) {
        // The three skip flags are read after the final writes and handed to setupFinished.
        const bool blod = umadb::flag(QStringLiteral("BLOD_skip"));
        const bool slop = umadb::flag(QStringLiteral("SLOP_skip"));
        const bool wood = umadb::flag(QStringLiteral("WOOD_skip"));
        fillFileCnt();
        m_view.addLog(tab, QString());
        m_view.addLog(tab, QStringLiteral("<データセットアップ終了> ") + registStamp() + QStringLiteral(" [")
                               + QString::number(gReadFileTotal) + QStringLiteral(" file]"));
        m_view.setupFinished(blod, slop, wood);
        m_view.message(QStringLiteral("セットアップ処理が完了しました"), RegIcon::Information);
    }
    finishRun(failed);
    // A successful setup leaves the date disabled.
    if ((failed || !runGoesOn()) && umadb::read(QStringLiteral("TOKU_start")).isEmpty())
        m_view.setSetupDateEnabled(true);
}

void RegistRuns::Exc_DataUpdate()
{
    const RegTab tab = RegTab::Normal;
    gErrDataSpec.clear();
    gFinRaceKeys.clear();
    gNewLastTime.clear();
    gDataGetCancel = false;
    m_newestStamp.clear();
    m_damagedKeys.clear();
    logStart(tab, QStringLiteral("<データ登録開始> ") + registStamp());
    if (!takeStore(tab, false))
        return;
    // Before the run writes a key: the keys are judged against what the runs before it wrote.
    m_recordNewest = recordNewestStamp();

    {
        const umadb::KeysAfterSync keys;
        StoreWriteSession session = storeSession(tab);
        runSeries(&RegistRuns::Get_JVData_Update);
        endSession(session, tab);
    }
    // bbFinPass runs only after a read that went on, and it may fail the run itself, so the later
    // steps check again.
    if (runGoesOn())
        bbFinPass(tab);

    bool failed = false;
    // lasttime is written only when a spec handed a time; otherwise the stored value stays as it
    // is.
    if (runGoesOn() && !gNewLastTime.trimmed().isEmpty()) {
        try {
            umadb::write(QStringLiteral("lasttime"), gNewLastTime);
        } catch (const std::exception& e) {
            reportFailure(tab, QString::fromUtf8(e.what()));
            failed = true;
        }
    }
    if (runGoesOn() && !failed) {
        fillFileCnt();
        m_view.addLog(tab, QString());
        // A run that read no file reports that the newest data is already registered.
        const bool none = gReadFileTotal <= 0;
        m_view.addLog(tab, none ? QStringLiteral("<データ登録なし>")
                                : QStringLiteral("<データ登録終了> ") + registStamp() + QStringLiteral(" [")
                                      + QString::number(gReadFileTotal) + QStringLiteral(" file]"));
        QString done = none ? QStringLiteral("最新のデータが登録されています") : QStringLiteral("データ登録を完了しました");
        // Damaged keys follow the message after a blank line.
        if (!m_damagedKeys.isEmpty())
            done += QStringLiteral("\r\n\r\n") + damagedKeysText(m_damagedKeys);
        m_view.message(done, RegIcon::Information);
    }
    finishRun(failed);
    // Breeding add is enabled from BLOD_skip whatever the outcome, including after a failure or
    // refusal past takeStore.
    m_view.setBreedingAddEnabled(umadb::flag(QStringLiteral("BLOD_skip")));
}
