#include "app/dataconv.h"

#include "app/babadata.h"
#include "app/globals.h"
#include "app/regist_datakinds.h"
#include "app/regist_form.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/filereason.h"
#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/savefile_io.h"
#include "platform/sysreason.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/older_format.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool gConvCancel = false;

namespace {

// The eight older data specs of the update, in reading order.
const char* const kConvSpecs[] = {"TOKU", "BLOD", "DIFF", "RACE", "MING", "SNAP", "HOSE", "HOYU"};

// The log texts of a kind of the file conversion, in the order of the run.
struct KindTexts {
    const char* kind;
    const char* heading;
    const char* none;
    const char* stopped;
    const char* done;
};

const KindTexts kKinds[] = {
    {"BR", "[生産者データの処理] ", "＞ 変換対象の生産者データはありません", "＞ 生産者データの変換を中止しました",
     "＞ 生産者データを変換 (ファイル数:"},
    {"HN", "[繁殖馬データの処理] ", "＞ 変換対象の繁殖馬データはありません", "＞ 繁殖馬データの変換を中止しました",
     "＞ 繁殖馬データを変換 (ファイル数:"},
    {"HS", "[市場馬価格データの処理] ", "＞ 変換対象の市場馬価格データはありません",
     "＞ 市場馬価格データの変換を中止しました", "＞ 市場馬価格データを変換 (ファイル数:"},
    {"SD", "[種牡馬成績データの処理] ", "＞ 変換対象の種牡馬成績データはありません",
     "＞ 種牡馬成績データの変換を中止しました", "＞ 種牡馬成績データを変換 (ファイル数:"},
    {"SK", "[産駒データの処理] ", "＞ 変換対象の産駒データはありません", "＞ 産駒データの変換を中止しました",
     "＞ 産駒データを変換 (ファイル数:"},
    {"UM", "[競走馬データの処理] ", "＞ 変換対象の競走馬データはありません", "＞ 競走馬データの変換を中止しました",
     "＞ 競争馬データを変換 (ファイル数:"},
};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// What the user is told of `err` met at `path`: the data folder gone where it comes of that (a disk
// that stopped answering), else `reason`.
QString failureAt(const QString& path, int err, const QString& reason)
{
    const StoreError e = storeprogress::errorAt(path, err, reason);
    return e.path() + QStringLiteral(": ") + e.message();
}

// Syncs each folder, and the files renamed into it where that takes more (syncRenamesInto);
// empty, or the first that failed with its reason.
QString syncFolders(const RenamesByFolder& dirs, QString (*reason)(int err))
{
    for (auto it = dirs.cbegin(); it != dirs.cend(); ++it) {
        if (const int err = syncRenamesInto(it.key(), it.value()))
            return failureAt(QFile::decodeName(it.key()), err, reason(err));
    }
    return QString();
}

QString removalSyncReason(int err)
{
    return QStringLiteral("フォルダーをディスクに書き込めないため、削除したファイルが戻ることがあります（%1）").arg(sysReason(err));
}

QString kindFolder(const char* kind)
{
    return gDataDir + QLatin1String(kind) + QLatin1Char('/');
}

// The older files of a kind's folder; false, with the folder and the reason in `error`, when a
// folder of it cannot be read: a conversion or removal from a part of the list would leave files
// unconverted, or remove them.
bool olderFiles(const QString& folder, QStringList& out, QString& error)
{
    try {
        out = listStoreFiles(folder, QStringLiteral("*.*"), true);
    } catch (const StoreError& e) {
        error = e.path() + QStringLiteral(": ") + e.message();
        return false;
    }
    out.removeIf([](const QString& f) { return !f.endsWith(QLatin1String(".sdt")); });
    return true;
}

// A breeding number of 8 characters as 10: digits 1-3, "00", digits 4-8 when the characters read
// as a whole number of at least 1, else ten zeros.
void widenNumber(QByteArray& out, const char* p, qsizetype n)
{
    bool digits = n == 8;
    bool nonZero = false;
    for (qsizetype i = 0; digits && i < n; ++i) {
        digits = p[i] >= '0' && p[i] <= '9';
        nonZero = nonZero || p[i] != '0';
    }
    const bool positive = digits ? nonZero : numfmt::strToIntDef(QByteArray(p, n), 0) >= 1;
    if (!positive) {
        out.append("0000000000", 10);
        return;
    }
    out.append(p, qMin<qsizetype>(n, 3)).append("00", 2);
    if (n > 3)
        out.append(p + 3, qMin<qsizetype>(n - 3, 5));
}

void appendOldLine(QByteArray& out, const char* p, qsizetype n, const std::vector<OlderSpan>& spans)
{
    for (const OlderSpan& span : spans) {
        const qsizetype at = span.pos - 1;
        const char* q = p + at;
        const qsizetype len = at >= n ? 0 : qMin<qsizetype>(span.width, n - at);
        switch (span.how) {
        case Widening::None: out.append(q, len); break;
        case Widening::Number: widenNumber(out, q, len); break;
        case Widening::Code: out.append(q, len).append("00", 2); break;
        case Widening::Name: out.append(q, len).append("  ", 2); break;
        }
    }
}

} // namespace

int count_tgt_file(const QString& ddir)
{
    QStringList files;
    QString error;
    // A folder that cannot be read may hold older files: the start does not take the conversion
    // as done over it, and the conversion names it.
    return olderFiles(ddir, files, error) ? int(files.size()) : std::max(1, int(files.size()));
}

int sum_all_tgt_file()
{
    int n = 0;
    for (const KindTexts& k : kKinds)
        n += count_tgt_file(kindFolder(k.kind));
    return n;
}

QByteArray Cnv_OldLine(const QByteArray& line, const QString& kind)
{
    const std::vector<OlderSpan>& spans = olderSpans(kind.toLatin1());
    if (spans.empty())
        return line;
    QByteArray out;
    out.reserve(line.size() + 40);
    appendOldLine(out, line.constData(), line.size(), spans);
    return out;
}

QString Cnv_NewFilePath(const QString& oldPath, const QString& kind)
{
    if (kind != QLatin1String("HN"))
        return oldPath + QLatin1Char('n');
    const qsizetype name = oldPath.lastIndexOf(QLatin1Char('/')) + 1;
    return oldPath.left(name + 5) + QStringLiteral("00") + oldPath.mid(name + 5) + QLatin1Char('n');
}

QString Del_SdtFiles(const QString& folder)
{
    RenamesByFolder removedFrom;
    QString refused;
    QStringList files;
    if (!olderFiles(folder, files, refused))
        return refused;
    for (const QString& f : std::as_const(files)) {
        const QByteArray name = QFile::encodeName(f);
        if (const heldfolder::At at = heldfolder::at(name); ::unlinkat(at.fd, at.c(), 0) != 0) {
            const int err = errno;
            refused = failureAt(f, err, QStringLiteral("削除できません（%1）").arg(sysReason(err)));
            break;
        }
        removedFrom.insert(folderOfPath(name), {});
    }
    noteStoreChange();
    // The removals made go on the disk all the same.
    const QString unsynced = syncFolders(removedFrom, removalSyncReason);
    return refused.isEmpty() ? unsynced : refused;
}

DataConv::DataConv(TJVLink& jv, DataConvView& view) : m_jv(jv), m_view(view) {}

bool DataConv::failed() const
{
    return !gErrDataSpec.trimmed().isEmpty() || m_fileFailed;
}

void DataConv::log(const QString& line, bool blankAfter)
{
    m_view.addLog(line);
    if (blankAfter)
        m_view.addLog(QString());
}

void DataConv::step(DataConvView::Bar bar)
{
    m_view.setBar(bar, m_view.barPosition(bar) + 1, m_view.barMaximum(bar));
}

bool DataConv::run()
{
    gErrDataSpec.clear();
    gConvCancel = false;
    m_fileFailed = false;
    m_view.setBar(DataConvView::Bar::DataDone, 0, m_view.barMaximum(DataConvView::Bar::DataDone));
    const QString limit = openFileLimitLine();
    log(u("＜処理開始＞ ") + registStamp(), limit.isEmpty());
    if (!limit.isEmpty())
        log(limit, true);
    // The update goes on from the progress an older version kept in the settings: only over the
    // folder it describes.
    if (storeprogress::source(gDataDir) == storeprogress::Source::New && storeprogress::settingsHoldProgress()) {
        const QString text = storeStateText(gDataDir, StoreSetup::Unrecorded) + u("\r\n") + pointBackText(gDataDir);
        log(text, true);
        m_view.message(text);
        return false;
    }

    {
        // Only for the records: the file conversion below writes whole files of its own.
        StoreWriteSession session = registStoreSession([this](const QString& line) { log(line); });
        Exc_ConvUpdate();
        try {
            session.finish();
        } catch (const std::exception& e) {
            // After a failure already shown, only the log names it.
            if (failed())
                log(u("  書き込みエラー：") + QString::fromUtf8(e.what()));
            else
                writeFailed(QStringLiteral("STORE"), e);
        }
    }

    m_view.setBar(DataConvView::Bar::DataDone, 0, 6);
    if (!gConvCancel && !failed()) {
        log(u(">>データ変換処理を開始します。"), true);
        for (const KindTexts& k : kKinds) {
            Cnv_OldFiles(QLatin1String(k.kind));
            step(DataConvView::Bar::DataDone);
        }
    }
    if (gConvCancel)
        log(u("> キャンセル処理が行われたため、データ変換を中止しました。"), true);
    if (failed())
        log(u("> 処理中にエラーが発生したため、データ変換を中止しました。"), true);
    if (gConvCancel || failed())
        return false;
    Del_OldFiles();
    if (m_fileFailed || sum_all_tgt_file() != 0)
        return false;
    gDataConvFin = true;
    return true;
}

void DataConv::Exc_ConvUpdate()
{
    m_view.setBar(DataConvView::Bar::DataDone, m_view.barPosition(DataConvView::Bar::DataDone), 8);
    gFinRaceKeys.clear();
    m_recordNewest = recordNewestStamp();
    bool first = true;
    for (const char* spec : kConvSpecs) {
        if (!first && (!gErrDataSpec.trimmed().isEmpty() || gConvCancel))
            break;
        first = false;
        Get_JVData_Conv(QLatin1String(spec));
    }
}

void DataConv::Get_JVData_Conv(const QString& spec)
{
    int place = 1;
    while (place < 8 && spec != QLatin1String(kConvSpecs[place - 1]))
        ++place;
    gBlodSkip = false;
    m_view.setBar(DataConvView::Bar::FileExc, 0, m_view.barMaximum(DataConvView::Bar::FileExc));
    log(QStringLiteral("データ登録[%1/ 8]： ").arg(place, 2) + registStamp());
    m_view.setBar(DataConvView::Bar::DataDone, place, m_view.barMaximum(DataConvView::Bar::DataDone));
    m_view.pump();

    gBlodSkip = umadb::flag(QStringLiteral("BLOD_skip"));
    QString from = umadb::read(spec + QStringLiteral("_ltime"));
    QString keyStart = umadb::read(spec + QStringLiteral("_start"));
    if (spec == QLatin1String("BLOD") && gBlodSkip) {
        log(u("> 登録スキップの対象データです。"), true);
        return;
    }
    // A time later than any the record's runs wrote is no run's: the record is damaged at that
    // key, and the kind is read anew from the store's own start for it (as where its last time is
    // no time at all), never from before it.
    const bool damagedStart = laterThanRuns(keyStart, m_recordNewest);
    if (damagedStart)
        log(damagedKeyLine(spec, spec + QStringLiteral("_start"), keyStart, m_recordNewest));
    const bool damaged = laterThanRuns(from, m_recordNewest);
    if (damaged)
        log(damagedKeyLine(spec, spec + QStringLiteral("_ltime"), from, m_recordNewest));
    if (damagedStart || damaged)
        keyStart = storeStartOf(spec, keyStart, damagedStart, m_recordNewest);
    const int start = numfmt::strToIntDef(keyStart.left(8), 0);
    if (!isTimeStamp(from) || damaged) {
        const QString floor = fromTimeFloor(keyStart);
        log(fromTimeFloorLine(spec, from, floor));
        from = floor;
    }

    int readcount = 0;
    QString last;
    const int rc = m_jv.JVOpen(spec, from, 1, readcount, gDownloadCnt, last);
    if (rc != 0 && rc != TJVLink::NoData) {
        // Maintenance fails the data spec without a word.
        if (rc != TJVLink::Maintenance)
            m_view.message(u("JVOpenエラー：") + QString::number(rc));
        gErrDataSpec = spec;
    }
    if (rc == 0) {
        m_view.setBar(DataConvView::Bar::FileExc, 0, readcount);
        if (!failed() && !gConvCancel && readcount >= 1) {
            log(u(">ファイル数：") + QString::number(readcount), true);
            readRecords(spec, start, last.trimmed());
        }
    }
    if (spec == QLatin1String("RACE") && !failed() && !gConvCancel) {
        try {
            Upd_BB_RegRace();
        } catch (const std::exception& e) {
            writeFailed(spec, e);
        }
    }

    const int closed = m_jv.JVClose();
    if (closed != 0) {
        gErrDataSpec = spec;
        m_view.message(u("JVCloseエラー：") + QString::number(closed));
    } else if (!gConvCancel && readcount > 0 && !failed()) {
        try {
            umadb::write(spec + QStringLiteral("_ltime"), last);
        } catch (const std::exception& e) {
            writeFailed(spec, e);
        }
    }
}

void DataConv::Upd_BB_RegRace()
{
    gBBStop = false;
    const int races = Rnd_Float(gFinRaceKeys.size() / 12.0L);
    if (races <= 0)
        return;
    m_view.setBar(DataConvView::Bar::FileExc, 0, races);
    // A race's key comes once per runner: each race is rebuilt once, the progress counts every key.
    QSet<QStringView> done;
    readBBDistIdx();
    for (int i = 0; i < races; ++i) {
        const QStringView key = QStringView(gFinRaceKeys).mid(12 * i, 12).trimmed();
        if (key.isEmpty())
            break;
        if (!done.contains(key)) {
            done.insert(key);
            rebuildBBRace(key.left(4).toString(), key.mid(4, 4).toString(), key.mid(8, 2).toString(),
                          key.mid(10, 2).toString());
        }
        step(DataConvView::Bar::FileExc);
        m_view.pump();
        if (gBBStop)
            break;
    }
}

void DataConv::readRecords(const QString& spec, int start, const QString& newest)
{
    m_refusals = Refusals();
    QByteArray buff;
    QString filename;
    int size = 85000;
    try {
        for (;;) {
            if (gConvCancel) {
                log(u(" 処理中にキャンセルが実行されました。"), true);
                break;
            }
            m_view.pump();
            const int rc = m_jv.JVRead(buff, size, filename);
            if (rc > 0) {
                record(buff, rc, start, filename, newest);
            } else if (rc == 0) {
                const int max = m_view.barMaximum(DataConvView::Bar::FileExc);
                m_view.setBar(DataConvView::Bar::FileExc, max, max);
                break;
            } else if (rc == TJVLink::NoData) {
                step(DataConvView::Bar::FileExc);
                m_view.pump();
            } else if (rc != TJVLink::Downloading) {
                // A code the loop does not know ends the data spec too, so the loop cannot spin on it.
                gErrDataSpec = spec;
                if (rc == TJVLink::FileSizeError || rc == TJVLink::FileDataError)
                    m_jv.JVFiledelete(filename);
                m_view.message(readFailureText(rc, filename, true));
                break;
            }
        }
    } catch (const std::exception& e) {
        // A store file or the settings file could not be written: the data spec fails here.
        writeFailed(spec, e);
    }
    if (m_refusals.refused > 0)
        log(refusedTotalLine(m_refusals.refused, m_refusals.passedOver));
}

void DataConv::record(const QByteArray& buff, int len, int start, const QString& filename, const QString& newest)
{
    QByteArray label;
    const Dispatched d =
        Cnv_DispatchRecord(buff, len, start, &label, {m_jv.m_CurrentFileTimeStamp().trimmed(), newest});
    // The records a junk line loses with the rest of its file, counted before the skip.
    const int passedOver = d == Dispatched::Unknown ? std::max(0, m_jv.recordsLeftInFile()) : 0;
    if (d == Dispatched::FileSkipped || d == Dispatched::Unknown)
        m_jv.JVSkip();
    if (!m_refusals.count(d, passedOver))
        return;
    if (d == Dispatched::Unknown) {
        // The rest of its file was passed over unread.
        log(unknownRecordLine(filename, len, passedOver));
        return;
    }
    const QString type = QString::fromLatin1(buff.left(2));
    log(u("  登録できないレコード：") + type + QLatin1Char(' ')
        + (d == Dispatched::Dropped ? QString::number(len) + u("byte ") + filename.trimmed() : Cnv_SJIS_Uni(label)));
}

void DataConv::writeFailed(const QString& spec, const std::exception& e)
{
    gErrDataSpec = spec;
    const QString what = QString::fromUtf8(e.what());
    log(u("  書き込みエラー：") + what);
    m_view.message(u("データの書き込みに失敗したため、処理を中止します。\r\n") + what);
}

void DataConv::Cnv_OldFiles(const QString& kind)
{
    const KindTexts* texts = nullptr;
    for (const KindTexts& k : kKinds) {
        if (kind == QLatin1String(k.kind))
            texts = &k;
    }
    if (!texts)
        return;
    const QString folder = kindFolder(texts->kind);
    QStringList files;
    QString unlisted;
    olderFiles(folder, files, unlisted);
    const int n = int(files.size());
    m_view.setBar(DataConvView::Bar::FileExc, 0, n);
    log(u(texts->heading) + registStamp());

    QString result;
    if (!unlisted.isEmpty()) {
        fileWriteFailed(unlisted);
        result = u(texts->stopped);
    } else if (n < 1) {
        result = u(texts->none);
    } else {
        // Every current file of the kind, and its entry, is on the disk before an older file goes:
        // a power cut leaves each line in one of the two.
        RenamesByFolder renamed;
        for (const QString& f : files) {
            if (gConvCancel || m_fileFailed)
                break;
            QString error;
            if (!convertFile(f, kind, renamed, error)) {
                // Nothing of this kind or a later one is deleted: the older files stay whole.
                fileWriteFailed(error);
                break;
            }
            step(DataConvView::Bar::FileExc);
            m_view.pump();
        }
        if (!gConvCancel && !m_fileFailed) {
            QString error = syncFolders(renamed, folderSyncReason);
            if (error.isEmpty())
                error = Del_SdtFiles(folder);
            if (!error.isEmpty())
                fileWriteFailed(error);
        }
        if (gConvCancel || m_fileFailed)
            result = u(texts->stopped);
        else
            result = u(texts->done) + QString::number(n) + QLatin1Char(')');
    }
    log(result, true);
    if (kind == QLatin1String("UM"))
        log(u("＜処理終了＞ ") + registStamp(), true);
}

void DataConv::fileWriteFailed(const QString& error)
{
    m_fileFailed = true;
    log(u("  書き込みエラー：") + error);
    m_view.message(u("データの書き込みに失敗したため、処理を中止します。\r\n") + error);
}

// Reads the older file whole, converts its lines into one buffer and puts them into the current
// file, which is synced. False, with the reason, when either file fails.
bool DataConv::convertFile(const QString& oldPath, const QString& kind, RenamesByFolder& renamed, QString& error)
{
    // Read through the data folder held, as its files are written and removed.
    const heldfolder::At at = heldfolder::at(oldPath);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    int err = 0;
    if (fd < 0 || !saveio::readWhole(fd, m_in, st))
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFile;
    if (fd >= 0)
        ::close(fd);
    if (err) {
        error = failureAt(oldPath, err, sysReason(err));
        return false;
    }
    const qint64 size = m_in.size();

    const QByteArray k = kind.toLatin1();
    const std::vector<OlderSpan>& spans = olderSpans(k);
    m_out.resize(0);
    m_out.reserve(size + size / 8);
    forEachLine(m_in.constData(), m_in.size(), olderLineLayout(k)->lineLen(), [&](const char* p, qsizetype n) {
        appendOldLine(m_out, p, n, spans);
        m_out.append("\r\n", 2);
        return true;
    });
    try {
        // A run cut off before the older file's removal reached the disk converts it again: the
        // lines go in by key, as the writers put them, never twice.
        putCurrentLines(Cnv_NewFilePath(oldPath, kind), k, m_out, renamed);
    } catch (const StoreError& e) {
        error = e.path() + QStringLiteral(": ") + e.message();
        return false;
    }
    return true;
}

void DataConv::Del_OldFiles()
{
    for (const char* kind : {"BR", "UM", "HN", "SK", "HS", "SD"}) {
        const QString error = Del_SdtFiles(kindFolder(kind));
        if (!error.isEmpty())
            fileWriteFailed(error);
    }
}
