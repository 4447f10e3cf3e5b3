// The read loop of one data spec: open, follow the downloads, read and dispatch every record,
// honour a cancel, write the data spec's keys. One body serves the setup, the normal update and
// the race add; the variants differ where the branches say.
#include "app/regist_runs.h"

#include "app/regist_settings.h"
#include "app/regist_datakinds.h"
#include "app/regist_state.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "store/text_helpers.h"

namespace {

// Shown when the data spec is unknown, or is not a race-add kind during a race add; openDataSpec
// compares the label against it.
const QString kUnknownLabel = QStringLiteral("----");

QString n(int v) { return QString::number(v); }

} // namespace

struct RegistRuns::SpecCall {
    // info is looked up from the spec name and may be null. The filter's variant is set from the
    // same kind, so the record filter knows which run it serves.
    SpecCall(RecordFilter::Variant k, const QString& s) : kind(k), spec(s), info(registSpec(s)), tab(tabOf(k))
    {
        filter.variant = k;
    }
    // Setup, Update and any other unlisted variant land on the Normal tab, which isAdd treats as
    // not an add.
    static RegTab tabOf(RecordFilter::Variant k)
    {
        switch (k) {
        case RecordFilter::RaceAdd: return RegTab::Race;
        case RecordFilter::SlopAdd: return RegTab::Slope;
        case RecordFilter::WoodAdd: return RegTab::Wood;
        case RecordFilter::BlodAdd: return RegTab::Breeding;
        default: return RegTab::Normal;
        }
    }

    RecordFilter::Variant kind;
    QString spec;
    const RegistSpec* info; // null: a data spec outside the registration's ten
    RegTab tab;
    QString label;
    // fromtime: the yyyymmddhhmmss stamp passed to JVOpen; adds build it from their start day
    // followed by 000000.
    QString fromtime;
    // readcount, downloadcount and lastfiletimestamp are filled by JVOpen in openDataSpec.
    int readcount = 0;
    int downloadcount = 0;
    QString lastfiletimestamp;
    QString keyFname;     // setup: the resume file
    QString prevStamp;    // update: _ltime before this read
    RecordFilter filter;
    bool resume = false;  // setup: files are passed over up to keyFname
    // readLoop is set only after a successful open that reports at least one file, and only when
    // no error or cancel is pending.
    bool readLoop = false;
    // After an exception, readDataSpec uses opened to decide whether endDataSpec, and with it
    // JVClose, must still run.
    bool opened = false;
    bool cancelShown = false;
    QString lastFinished; // the file that ended last (or was skipped whole for the resume)
    QString lastRead;     // the file of the last record read
    QString seenFile;     // the raw file name last compared with the file text
    QString logPrefix;
    Refusals refusals;

    bool is(RecordFilter::Variant v) const { return kind == v; }
    bool isAdd() const { return tab != RegTab::Normal; }
    // The race and training adds stop right after the read in progress; the others at a file's end.
    bool cancelAfterRead() const { return isAdd() && !is(RecordFilter::BlodAdd); }
    // The setup and the breeding add keep a resume point.
    bool resumable() const { return is(RecordFilter::Setup) || is(RecordFilter::BlodAdd); }
    // The record buffer of JVRead, sized to the records of the add.
    int readSize() const
    {
        // Buffer sizes in bytes for each kind; the setup, the update and the race add use the
        // largest.
        return is(RecordFilter::SlopAdd) ? 100 : is(RecordFilter::WoodAdd) ? 150 : is(RecordFilter::BlodAdd) ? 7000 : 85000;
    }
    // The message of an open that finds nothing.
    QString noDataText() const
    {
        // fromtime.left(8) is the add's start day, so the user is told to move the start earlier
        // than it.
        if (is(RecordFilter::SlopAdd) || is(RecordFilter::WoodAdd))
            return QStringLiteral("登録対象のデータは０件です。\r\n開始日付を") + fromtime.left(8)
                + QStringLiteral("より前の日付にしてください。");
        if (is(RecordFilter::BlodAdd))
            return QStringLiteral("登録するデータがありません");
        return QStringLiteral("開始日付を本日以前にしてください");
    }
    // Builds a settings key name from the spec's prefix: prefix P and suffix "_ltime" give
    // P_ltime.
    QString key(const char* suffix) const { return QString::fromLatin1(info->prefix) + QLatin1String(suffix); }
};

// Records a resume point: the global set_start, plus, for a known spec, its _start, the file to
// resume after and that file's stamp. An unknown spec writes set_start only.
void Set_SetupPoint(const QString& start, const QString& fname, const QString& spec, const QString& tstmp)
{
    umadb::write(QStringLiteral("set_start"), start);
    const RegistSpec* s = registSpec(spec);
    if (!s)
        return;
    const QString p = QString::fromLatin1(s->prefix);
    umadb::write(p + QStringLiteral("_start"), start);
    umadb::write(p + QStringLiteral("_fname"), fname);
    umadb::write(p + QStringLiteral("_tstmp"), tstmp);
}

RegistRuns::RegistRuns(TJVLink& jv, RegistView& view) : m_jv(jv), m_view(view) {}

void RegistRuns::stepFileCnt()
{
    // Advances the data-kind bar by one and shows its position against its maximum.
    const int pos = m_view.barPosition(RegBar::FileCnt) + 1;
    const int max = m_view.barMaximum(RegBar::FileCnt);
    m_view.setBar(RegBar::FileCnt, pos, max);
    setText(RegTab::Normal, RegText::FileCnt, QStringLiteral("データ種別： ") + n(pos) + QStringLiteral(" / ") + n(max));
}

void RegistRuns::showRead(int readcount)
{
    setText(RegTab::Normal, RegText::Read,
            QStringLiteral("読み込み： ") + n(m_view.barPosition(RegBar::Read)) + QStringLiteral(" / ") + n(readcount));
}

void RegistRuns::showDownload(int downloadcount)
{
    setText(RegTab::Normal, RegText::Download,
            QStringLiteral("ダウンロード： ") + n(m_view.barPosition(RegBar::Download)) + QStringLiteral(" / ")
                + n(downloadcount));
}

void RegistRuns::stepRead(int readcount)
{
    m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read) + 1, m_view.barMaximum(RegBar::Read));
    showRead(readcount);
}

void RegistRuns::Skip_JVFile(int readcount)
{
    // Passes over the rest of the current file, counts it as read and lets the window repaint.
    m_jv.JVSkip();
    stepRead(readcount);
    m_view.pump();
}

void RegistRuns::Get_JVData_Setup(const QString& spec)
{
    // A spec outside the known ones is ignored entirely: nothing is reset, opened or logged.
    SpecCall c(RecordFilter::Setup, spec);
    if (c.info)
        readDataSpec(c);
}

void RegistRuns::Get_JVData_Update(const QString& spec)
{
    SpecCall c(RecordFilter::Update, spec);
    if (c.info)
        readDataSpec(c);
}

void RegistRuns::Get_JVData_RaceAdd(const QString& spec, const QString& startDate, const QString& endDate)
{
    readPeriod(RecordFilter::RaceAdd, spec, startDate, endDate);
}

void RegistRuns::Get_JVData_SlopAdd(const QString& spec, const QString& from, const QString& to)
{
    readPeriod(RecordFilter::SlopAdd, spec, from, to);
}

void RegistRuns::Get_JVData_WoodAdd(const QString& spec, const QString& from, const QString& to)
{
    readPeriod(RecordFilter::WoodAdd, spec, from, to);
}

void RegistRuns::readPeriod(RecordFilter::Variant v, const QString& spec, const QString& from, const QString& to)
{
    SpecCall c(v, spec);
    // The add's yyyymmdd start becomes a midnight stamp for JVOpen. The filter gets both ends as
    // integers, 0 when unreadable.
    c.fromtime = from + QStringLiteral("000000");
    c.filter.from = numfmt::strToIntDef(from, 0);
    c.filter.to = numfmt::strToIntDef(to, 0);
    readDataSpec(c);
}

void RegistRuns::Get_JVData_BlodAdd()
{
    // The whole breeding data, resumed after the file an interrupted add ended on.
    SpecCall c(RecordFilter::BlodAdd, QStringLiteral("BLDN"));
    // Always opens from the fixed earliest start; skipDataSpec decides whether earlier files are
    // passed over as a resume.
    c.fromtime = QStringLiteral("19860101000000");
    readDataSpec(c);
}

void RegistRuns::readDataSpec(SpecCall& c)
{
    // Falls back to the placeholder label when the spec is unknown, or during a race add for a
    // spec not marked as a race-add kind.
    c.label = c.info && (!c.is(RecordFilter::RaceAdd) || c.info->raceAdd) ? QString::fromUtf8(c.info->label)
                                                                          : kUnknownLabel;
    try {
        if (skipDataSpec(c))
            return;
        openDataSpec(c);
        if (c.readLoop)
            readRecords(c);
    } catch (const std::exception& e) {
        // A store file or the settings file could not be written: the data spec fails here.
        writeFailed(c, e);
        // If the reader was never opened, the tab shows ERROR and endDataSpec is skipped, as there
        // is nothing to close.
        if (!c.opened) {
            m_view.setStatus(c.tab, QStringLiteral("ERROR"), RegColor::Red);
            return;
        }
    }
    // Reached after a normal finish, after an early return from openDataSpec or readRecords, or
    // after an exception once the reader was opened, so an opened reader is always closed here.
    endDataSpec(c);
}

// Steps before the open: reset, keys, and the data specs that are not read. True when the data
// spec ends here.
bool RegistRuns::skipDataSpec(SpecCall& c)
{
    const RegTab tab = c.tab;
    // The update leaves the kind, times, count and status as they stand; every other run clears
    // them and shows the not-yet-registered status.
    if (!c.is(RecordFilter::Update)) {
        for (RegText t : {RegText::Kind, RegText::Start, RegText::End, RegText::Count})
            setText(tab, t, QString());
        m_view.setStatus(tab, QStringLiteral("登録前"), RegColor::Black);
    }
    if (c.isAdd())
        setText(tab, RegText::FileLabel, QStringLiteral("File"));
    setText(tab, RegText::Download, QStringLiteral("ダウンロード： 0 / 0"));
    setText(tab, RegText::Read, QStringLiteral("読み込み： 0 / 0"));
    m_view.setDownloadTimer(false);
    m_view.setBar(RegBar::Download, 0, m_view.barMaximum(RegBar::Download));
    m_view.setBar(RegBar::Read, 0, m_view.barMaximum(RegBar::Read));
    // A breeding add resumes only when a resume file is stored and its _start begins with the same
    // fixed start that Get_JVData_BlodAdd opens from.
    if (c.is(RecordFilter::BlodAdd)) {
        c.keyFname = umadb::read(c.key("_fname"));
        c.resume = !c.keyFname.isEmpty() && umadb::read(c.key("_start")).left(8) == QLatin1String("19860101");
    }
    // Adds take their period from the caller, so the settings keys below are read only for the
    // setup and the update.
    if (c.isAdd())
        return false;

    // The skip flags are refreshed into the shared globals for each spec, so later steps see the
    // current settings.
    gBlodSkip = umadb::flag(QStringLiteral("BLOD_skip"));
    gSlopSkip = umadb::flag(QStringLiteral("SLOP_skip"));
    gWoodSkip = umadb::flag(QStringLiteral("WOOD_skip"));
    const bool setup = c.is(RecordFilter::Setup);
    const bool slop = c.spec == QLatin1String("SLOP");
    const bool wood = c.spec == QLatin1String("WOOD");
    // The setup day as yyyymmdd with no separator. It serves as the setup's lower bound and as the
    // open time for skipped kinds.
    const QString startDate = Fmt_Date_Sep(m_view.setupDate(), QString());
    QString keyStart = umadb::read(c.key("_start"));
    QString badFrom;
    bool damagedFrom = false;
    if (setup) {
        c.keyFname = umadb::read(c.key("_fname"));
    } else {
        // A time later than any the record's runs wrote is no run's: the record is damaged at that
        // key, and the kind is read anew from the store's own start for it, never from before it.
        const bool damagedStart = laterThanRuns(keyStart, m_recordNewest);
        if (damagedStart)
            tellDamaged(c, "_start", keyStart);
        c.fromtime = umadb::read(c.key("_ltime"));
        damagedFrom = laterThanRuns(c.fromtime, m_recordNewest);
        if (damagedFrom)
            tellDamaged(c, "_ltime", c.fromtime);
        if (damagedStart || damagedFrom)
            keyStart = storeStartOf(QString::fromLatin1(c.info->prefix), keyStart, damagedStart, m_recordNewest);
        // A damaged _ltime is not shown as the previous update time. badFrom keeps the stored text
        // for the floor's log line.
        c.prevStamp = damagedFrom ? QString() : c.fromtime.trimmed();
        badFrom = c.fromtime;
        // filter.lower is the yyyymmdd of the kind's start, or 0 when that is unreadable.
        c.filter.lower = numfmt::strToIntDef(keyStart.left(8), 0);
        // A slope or woodchip kind that is not skipped and has no _ltime starts from today at
        // midnight. The new _start is stored and the window is told, so the update reads from
        // today.
        if (((slop && !gSlopSkip) || (wood && !gWoodSkip)) && c.fromtime.isEmpty()) {
            const QDate today = registNow().date();
            c.fromtime = Fmt_Date_Sep(today, QString()) + QStringLiteral("000000");
            umadb::write(c.key("_start"), c.fromtime);
            m_view.trainingStartMoved(c.spec, today);
        }
    }

    if (setup && c.spec == QLatin1String("TOKU")) {
        // Never opened in a setup: the first normal update reads it from the start date.
        umadb::write(c.key("_start"), startDate + QStringLiteral("000000"));
        umadb::write(c.key("_ltime"), startDate + QStringLiteral("000000"));
        skipLog(c);
        return true;
    }
    // A skipped breeding kind is logged as skipped and never opened.
    if (c.spec == QLatin1String("BLDN") && gBlodSkip) {
        skipLog(c);
        return true;
    }
    // A skipped training kind is still opened from the setup day and closed at once, only to learn
    // the last file stamp. That stamp goes to the shared gNewSetStart and gNewLastTime; nothing is
    // read.
    if ((slop && gSlopSkip) || (wood && gWoodSkip)) {
        skipLog(c);
        const QString from = startDate + QStringLiteral("000000");
        int readcount = 0;
        int downloadcount = 0;
        QString last;
        m_jv.JVOpen(c.spec, from, setup ? 4 : 1, readcount, downloadcount, last);
        m_jv.JVClose();
        gNewSetStart = from;
        gNewLastTime = last;
        return true;
    }

    if (setup) {
        // A from1986 spec starts at the fixed earliest day, the others at the setup day. A stored
        // resume file counts only if the stored _start has that same base, so a resume point from
        // another start is ignored.
        const QString base = c.info->from1986 ? QStringLiteral("19860101") : startDate;
        c.resume = !c.keyFname.isEmpty() && keyStart.left(8) == base;
        // The lower bound stays the setup day even when the open reaches back to the fixed
        // earliest day.
        c.filter.lower = numfmt::strToIntDef(startDate, 0);
        c.fromtime = base + QStringLiteral("000000");
    } else if (!isTimeStamp(c.fromtime) || damagedFrom) {
        c.fromtime = fromTimeFloor(keyStart);
        m_view.addLog(tab, fromTimeFloorLine(c.label, badFrom, c.fromtime));
    }
    return false;
}

void RegistRuns::tellDamaged(const SpecCall& c, const char* suffix, const QString& stored)
{
    const QString key = c.key(suffix);
    m_view.addLog(c.tab, damagedKeyLine(c.label, key, stored, m_recordNewest));
    // m_damagedKeys gathers every damaged key name across all data specs of the run.
    m_damagedKeys << key;
}

void RegistRuns::skipLog(SpecCall& c)
{
    // A skipped spec still advances the data-kind counter and gets log lines with equal start and
    // end times, so the log lists every kind.
    stepFileCnt();
    setText(c.tab, RegText::Kind, c.label + QStringLiteral("の登録"));
    m_view.setStatus(c.tab, QStringLiteral("SKIP"), RegColor::Black);
    const QString now = registStamp();
    setText(c.tab, RegText::Start, now);
    setText(c.tab, RegText::End, now);
    m_view.addLog(c.tab, QString());
    // Asterisks stand where the update time would be, since nothing was opened.
    m_view.addLog(c.tab, updateTimeLine(*c.info, QStringLiteral("**************")));
    m_view.addLog(c.tab, QStringLiteral("> ") + Pad_SJIS_Right(c.label + QStringLiteral("の処理"), 15)
                             + QStringLiteral("(") + now + QStringLiteral("->") + now
                             + QStringLiteral(") [登録スキップ]"));
    m_view.pump();
}

void RegistRuns::openDataSpec(SpecCall& c)
{
    const RegTab tab = c.tab;
    // The update passes 1 to JVOpen and every other run passes 4. The counts and the last file
    // stamp come back through the reference arguments.
    const int rc = m_jv.JVOpen(c.spec, c.fromtime, c.is(RecordFilter::Update) ? 1 : 4, c.readcount,
                               c.downloadcount, c.lastfiletimestamp);
    // Set before the result is checked: from here on endDataSpec must run to close the reader,
    // even after a failure.
    c.opened = true;
    // gReadFileTotal accumulates over all specs, while gDownloadCnt holds this spec's count for
    // tmrDownloadTimer.
    gReadFileTotal += c.readcount;
    gDownloadCnt = c.downloadcount;
    c.filter.readcount = c.readcount;
    c.filter.newest = c.lastfiletimestamp.trimmed();
    const QString now = registStamp();
    setText(tab, RegText::Start, now);
    c.logPrefix = QStringLiteral("> ") + Pad_SJIS_Right(c.label + QStringLiteral("の処理"), 15) + QStringLiteral("(")
        + now + QStringLiteral("->");
    setText(tab, RegText::Kind, c.label + QStringLiteral("の登録"));
    setText(tab, RegText::Count, n(c.readcount));

    // For an update, NoData only logs an unchanged line and returns with no error; Maintenance
    // sets the error without a message. For the other runs each code shows its own message, and
    // every failure path below marks the spec failed.
    if (rc != 0) {
        if (c.is(RecordFilter::Update)) {
            if (rc == TJVLink::NoData) {
                // Nothing new since the last update: no message, no error.
                m_view.addLog(tab, QString());
                const QString line = updateTimeLine(*c.info, c.prevStamp) + QStringLiteral(" [更新なし]");
                // logContains keeps the same line from being added twice to the tab's log.
                if (!m_view.logContains(tab, line))
                    m_view.addLog(tab, line);
                return;
            }
            if (rc != TJVLink::Maintenance)
                m_view.message(openFailureText(rc, m_jv), RegIcon::Error);
        } else if (rc == TJVLink::NoData) {
            m_view.message(c.noDataText(), RegIcon::Error);
        } else if (rc == -2) {
            m_view.message(QStringLiteral("セットアップを中止しました"), RegIcon::Information);
        } else if (rc == TJVLink::Maintenance) {
            m_view.message(QStringLiteral("サーバーメンテナンス中です"), RegIcon::Information);
        } else {
            m_view.message(openFailureText(rc, m_jv), RegIcon::Error);
        }
        gErrDataSpec = c.spec;
        return;
    }

    showDownload(c.downloadcount);
    showRead(c.readcount);
    m_view.addLog(tab, QString());
    QString line;
    if (c.isAdd()) {
        line = (c.label == kUnknownLabel ? c.label : QString::fromUtf8(c.info->lineLabel)) + QStringLiteral(" 追加");
    } else {
        line = updateTimeLine(*c.info, c.lastfiletimestamp);
        // An update compares its previous _ltime with the new last file stamp: equal means nothing
        // changed, otherwise the previous time is appended.
        if (c.is(RecordFilter::Update) && !c.prevStamp.isEmpty()) {
            line += c.prevStamp == c.lastfiletimestamp
                ? QStringLiteral(" [更新なし]")
                : QStringLiteral(" [前回更新 ") + stampText(c.prevStamp) + QStringLiteral("]");
        }
    }
    if (!m_view.logContains(tab, line)) {
        m_view.addLog(tab, line);
        m_view.pump();
    }
    // With downloads pending, the download bar's maximum becomes their count and tmrDownloadTimer
    // polls progress; with none, the bar is shown full.
    if (c.downloadcount > 0) {
        m_view.setBar(RegBar::Download, m_view.barPosition(RegBar::Download), c.downloadcount);
        m_view.setDownloadTimer(true);
        m_view.setStatus(tab, QStringLiteral("ＤＬ中"), RegColor::Black);
    } else {
        m_view.setBar(RegBar::Download, 100, 100);
    }
    m_view.setBar(RegBar::Read, m_view.barPosition(RegBar::Read), c.readcount);
    m_view.pump();

    // An error set elsewhere, or a cancel, stops here before any read, leaving readLoop false.
    if (!gErrDataSpec.trimmed().isEmpty() || gDataGetCancel)
        return;
    if (c.is(RecordFilter::Update))
        m_view.setStatus(tab, QStringLiteral("処理中"), RegColor::Black);
    c.readLoop = c.readcount >= 1;
}

void RegistRuns::readRecords(SpecCall& c)
{
    const bool afterRead = c.cancelAfterRead();
    QByteArray buff;
    QString filename;
    int size = c.readSize();
    for (;;) {
        // For runs that stop at a file end, a cancel only relabels the button, once, and reading
        // goes on until the current file ends.
        if (!afterRead && gDataGetCancel && !c.cancelShown) {
            setText(c.tab, RegText::CancelButton, QStringLiteral("中止待機"));
            c.cancelShown = true;
        }
        m_view.pump();
        // Results are handled as follows: a positive value is a record length, 0 the end of all
        // data, NoData the end of one file, and Downloading a reason to poll again. Any other code
        // ends the loop as a failure.
        const int rc = m_jv.JVRead(buff, size, filename);
        // The race and training adds stop right after the read in progress; the others at the end of a file.
        if (afterRead && gDataGetCancel)
            return;
        if (rc > 0) {
            record(c, buff, rc, filename);
        } else if (rc == 0) {
            m_view.setBar(RegBar::Read, m_view.barMaximum(RegBar::Read), m_view.barMaximum(RegBar::Read));
            showRead(c.readcount);
            m_view.pump();
            return;
        } else if (rc == TJVLink::NoData) {
            // At a file end under a cancel, resumable runs store the finished file as their resume
            // point. The others write an _ltime set just before that file's stamp.
            c.lastFinished = filename;
            if (gDataGetCancel) {
                const QString stamp = m_jv.m_CurrentFileTimeStamp().trimmed();
                if (c.resumable()) {
                    Set_SetupPoint(c.fromtime, filename, c.spec, stamp);
                } else {
                    keepOwedRaces(c.tab);
                    // Files after this one may share its stamp: they must not be passed over.
                    umadb::write(c.key("_ltime"), resumeTimeBefore(stamp));
                }
                return;
            }
            stepRead(c.readcount);
            m_view.pump();
        } else if (rc != TJVLink::Downloading) {
            readFailed(c, rc, filename);
            return;
        }
    }
}

void RegistRuns::record(SpecCall& c, const QByteArray& buff, int len, const QString& filename)
{
    c.lastRead = filename;
    // The file label is touched only when the file name changes and the shown text differs,
    // sparing repaints.
    if (filename != c.seenFile) {
        c.seenFile = filename;
        const QString shown = filename.trimmed();
        if (m_view.text(c.tab, RegText::ReadFile).trimmed() != shown) {
            setText(c.tab, RegText::ReadFile, shown);
            m_view.pump();
        }
    }
    if (c.resume) {
        // Every file up to and including the resume file was read by the interrupted setup.
        m_view.setStatus(c.tab, QStringLiteral("SKIP中"), RegColor::Black);
        // Resuming stops once the stored resume file itself is reached. That file is passed over
        // too, so reading restarts with the next one.
        if (filename.trimmed() == c.keyFname)
            c.resume = false;
        c.lastFinished = filename;
        m_jv.JVSkip();
        stepRead(c.readcount);
        m_view.pump();
        return;
    }
    if (!c.is(RecordFilter::Update)) {
        m_view.setStatus(c.tab, QStringLiteral("処理中"), RegColor::Black);
        m_view.pump();
    }
    int passedOver = 0;
    const Dispatched d = dispatchRecord(buff, len, c.filter, c.tab, &passedOver);
    // When refusals.count returns false, nothing is logged for the record.
    if (!c.refusals.count(d, passedOver))
        return;
    if (d == Dispatched::Unknown) {
        // The rest of its file was passed over unread.
        m_view.addLog(c.tab, unknownRecordLine(filename, len, passedOver));
        return;
    }
    const QString type = QString::fromLatin1(buff.left(2));
    // A dropped record is logged by type, length and file; any other refusal by type and the
    // window's current record text.
    const QString what = d == Dispatched::Dropped
        ? type + QStringLiteral(" ") + n(len) + QStringLiteral("byte ") + filename.trimmed()
        : type + QStringLiteral(" ") + m_view.text(c.tab, RegText::ExecRecord);
    m_view.addLog(c.tab, QStringLiteral("  登録できないレコード：") + what);
}

void RegistRuns::readFailed(SpecCall& c, int code, const QString& filename)
{
    gErrDataSpec = c.spec;
    // Size and data errors count as a damaged file.
    const bool damaged = code == TJVLink::FileSizeError || code == TJVLink::FileDataError;
    // The setup resumes after a damaged file, the breeding add after any failed read.
    if (!c.lastFinished.isEmpty() && (c.is(RecordFilter::BlodAdd) || (damaged && c.is(RecordFilter::Setup))))
        Set_SetupPoint(c.fromtime, c.lastFinished, c.spec, QString());
    // A damaged file is removed through JVFiledelete after any resume point has been stored.
    if (damaged)
        m_jv.JVFiledelete(filename);
    // A code the loop does not know ends the data spec too, so the loop cannot spin on it.
    m_view.message(readFailureText(code, filename, c.is(RecordFilter::Update)), RegIcon::Error);
}

void RegistRuns::endDataSpec(SpecCall& c)
{
    // If downloads were still being polled, the bar is shown finished before the timer stops.
    if (m_view.downloadTimer())
        m_view.setBar(RegBar::Download, m_view.barMaximum(RegBar::Download), m_view.barMaximum(RegBar::Download));
    m_view.setDownloadTimer(false);
    const QString now = registStamp();
    setText(c.tab, RegText::End, now);
    c.logPrefix += now + QStringLiteral(" ");
    // A close failure marks the spec failed. Keys are written only after a clean close with no
    // cancel, no error and at least one file.
    const int rc = m_jv.JVClose();
    if (rc != 0) {
        gErrDataSpec = c.spec;
        m_view.message(QStringLiteral("JVCloseエラー：") + n(rc), RegIcon::Error);
    } else if (!gDataGetCancel && c.readcount > 0 && gErrDataSpec.trimmed().isEmpty()) {
        // After a failure the keys keep their values, so the next run reads the data again.
        try {
            writeSpecKeys(c);
        } catch (const std::exception& e) {
            writeFailed(c, e);
        }
    }

    const EndStatus end = endStatus();
    const QString& status = end.text;
    // A finished spec shows its file total; an interrupted or failed one shows how far the read
    // bar got.
    const int count = end.done ? c.readcount : m_view.barPosition(RegBar::Read);
    m_view.setStatus(c.tab, status, end.color);
    setText(c.tab, RegText::Count, n(count));
    if (c.refusals.refused > 0)
        m_view.addLog(c.tab, refusedTotalLine(c.refusals.refused, c.refusals.passedOver));
    if (c.is(RecordFilter::BlodAdd))
        m_view.addLog(c.tab, QString());
    m_view.addLog(c.tab, c.logPrefix + Pad_SJIS_Left(n(count), 5) + QStringLiteral(" file) [") + status
                             + QStringLiteral("]"));
    // The data-kind counter advances once per spec that ends here, as skipLog does for skipped
    // ones.
    stepFileCnt();
    m_view.pump();
}

void RegistRuns::writeSpecKeys(SpecCall& c)
{
    const bool wood = c.spec == QLatin1String("WOOD");
    if (c.is(RecordFilter::Setup)) {
        // A one-file setup that never reached a file end uses the file of its last record as the
        // resume file.
        if (c.readcount == 1 && c.lastFinished.isEmpty())
            c.lastFinished = c.lastRead;
        // The setup stores its start, the last finished file and the last stamp, and clears the
        // stamp of any resume point.
        umadb::write(c.key("_start"), c.fromtime);
        umadb::write(c.key("_fname"), c.lastFinished);
        umadb::write(c.key("_tstmp"), QString());
        umadb::write(c.key("_ltime"), c.lastfiletimestamp);
        if (wood) {
            gNewSetStart = c.fromtime;
            gNewLastTime = c.lastfiletimestamp;
        }
    } else if (c.is(RecordFilter::Update)) {
        // The update advances only _ltime. For woodchip, gNewLastTime falls back to the global
        // lasttime when the stamp is blank.
        keepOwedRaces(c.tab);
        umadb::write(c.key("_ltime"), c.lastfiletimestamp);
        if (wood) {
            gNewLastTime = c.lastfiletimestamp.trimmed().isEmpty() ? umadb::read(QStringLiteral("lasttime"))
                                                                   : c.lastfiletimestamp;
        }
    } else if (c.is(RecordFilter::BlodAdd)) {
        // A finished breeding add clears its resume file and stamp and publishes its start and
        // last time to the shared globals.
        umadb::write(c.key("_start"), c.fromtime);
        umadb::write(c.key("_fname"), QString());
        umadb::write(c.key("_tstmp"), QString());
        umadb::write(c.key("_ltime"), c.lastfiletimestamp);
        gNewSetStart = c.fromtime;
        gNewLastTime = c.lastfiletimestamp;
    } else if (c.is(RecordFilter::SlopAdd) || c.is(RecordFilter::WoodAdd)) {
        umadb::write(c.key("_tstmp"), QString());
        gNewSetStart = c.fromtime;
        gNewLastTime = c.lastfiletimestamp;
    } else if (c.info && c.info->raceAdd && c.spec != QLatin1String("DIFN")) {
        umadb::write(c.key("_tstmp"), QString());
        if (c.spec == QLatin1String("MING")) {
            gNewSetStart = c.fromtime;
            gNewLastTime = c.lastfiletimestamp;
        }
    }
    // m_newestStamp keeps the newest trimmed stamp across all specs, compared as text.
    const QString stamp = c.lastfiletimestamp.trimmed();
    if (stamp > m_newestStamp)
        m_newestStamp = stamp;
}

RegistRuns::EndStatus RegistRuns::endStatus()
{
    // Error outranks cancel: a spec that failed during a cancelled run shows ERROR.
    if (!gErrDataSpec.trimmed().isEmpty())
        return {QStringLiteral("ERROR"), RegColor::Red, false};
    if (gDataGetCancel)
        return {QStringLiteral("中断"), RegColor::Teal, false};
    return {QStringLiteral("登録済"), RegColor::Blue, true};
}

void RegistRuns::writeFailed(SpecCall& c, const std::exception& e)
{
    gErrDataSpec = c.spec;
    // The failure is both logged in the tab and shown as a message.
    reportFailure(c.tab, QString::fromUtf8(e.what()));
}

void RegistRuns::reportFailure(RegTab tab, const QString& what)
{
    m_view.addLog(tab, QStringLiteral("  書き込みエラー：") + what);
    m_view.message(QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n") + what, RegIcon::Error);
}

void RegistRuns::tmrDownloadTimer()
{
    // The result is compared with gDownloadCnt as a count of finished downloads; negative values
    // are error codes.
    const int got = m_jv.JVStatus();
    if (got >= 0) {
        // A count beyond the expected total is ignored; reaching the total stops the timer.
        if (got > gDownloadCnt)
            return;
        if (got == gDownloadCnt)
            m_view.setDownloadTimer(false);
        m_view.setBar(RegBar::Download, got, m_view.barMaximum(RegBar::Download));
        showDownload(gDownloadCnt);
        return;
    }
    // gJVStatusErrCnt is not reset here, so the first 99 DownloadFailed results are ignored. The
    // hundredth, or any other negative code, stops the timer, reports the code and closes the
    // reader.
    if (got == TJVLink::DownloadFailed && ++gJVStatusErrCnt < 100)
        return;
    m_view.setDownloadTimer(false);
    m_view.message(QStringLiteral("JVStatusエラー：") + n(got), RegIcon::Error);
    const int rc = m_jv.JVClose();
    if (rc != 0)
        m_view.message(QStringLiteral("JVCloseエラー：") + n(rc), RegIcon::Error);
}
