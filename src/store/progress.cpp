#include "store/progress.h"

#include "platform/clock.h"
#include "platform/heldfolder.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/sysreason.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/storeerror.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace storeprogress {

namespace {

const QString kSection = QStringLiteral("UMA_DB");
// What an older version wrote to tie the settings' keys to one folder.
const QString kStampFile = QStringLiteral("store.id");
const QString kTokenKey = QStringLiteral("store_id");
const QString kFolderKey = QStringLiteral("store_dir");
// The folder that takes the settings' keys over, written before its record holds them.
const QString kTakerKey = QStringLiteral("store_taken");
constexpr qint64 kStampMaxSize = 4096;

bool endsWithCi(QStringView s, QLatin1StringView end)
{
    return s.endsWith(end, Qt::CaseInsensitive);
}

struct Stamp {
    QString run;
    QString prev;
};

// An older version's stamp of dataDir: none when there is no such file; a file that is empty or
// cannot be read gives an empty stamp.
std::optional<Stamp> readStamp(const QString& dataDir)
{
    const QFileInfo info(dataDir + kStampFile);
    if (!info.exists() || info.isSymLink() || !info.isFile())
        return std::nullopt;
    Stamp stamp;
    QFile f(info.filePath());
    if (info.size() > kStampMaxSize || !f.open(QIODevice::ReadOnly))
        return stamp;
    QByteArray text = f.read(kStampMaxSize);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("run="))
            stamp.run = QString::fromLatin1(l.mid(4)).trimmed();
        else if (l.startsWith("prev="))
            stamp.prev = QString::fromLatin1(l.mid(5)).trimmed();
    }
    return stamp;
}

bool sameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool hasProgress(const IniFile& settings)
{
    for (const QString& key : settings.keys(kSection))
        if (isStoreKey(key) && !isSkipKey(key) && !settings.readString(kSection, key).isEmpty())
            return true;
    return false;
}

// The folder dir= names (the program folder's data/ when it is empty).
QString dirFolder(const IniFile& settings)
{
    const QString value = folderReading(settings, kSection, QStringLiteral("dir"));
    return value.isEmpty() ? gExeDir + QStringLiteral("data/") : pathFromIni(value, IniPathKind::Folder);
}

// Whether the settings' keys, which an older version kept for one folder, are dataDir's: the
// folder taking them over, once one does; else by the stamp both got from that version's runs, or,
// before stamps, the folder dir= names. A stamp that says nothing (empty, unreadable) leaves them
// the folder store_dir= names. A folder without a stamp may be a store set up since (no run
// stamps one now, and store_dir= may name it too): not theirs.
bool settingsKeysAreFolders(const IniFile& settings, const QString& dataDir)
{
    if (!hasProgress(settings))
        return false;
    const QString taker = settings.readString(kSection, kTakerKey);
    if (!taker.isEmpty())
        return sameFolder(pathFromIni(taker, IniPathKind::Folder), dataDir);
    const QString token = settings.readString(kSection, kTokenKey);
    const std::optional<Stamp> stamp = readStamp(dataDir);
    // A stamped folder is newer than settings without a stamp.
    if (token.isEmpty())
        return !stamp && sameFolder(dirFolder(settings), dataDir);
    if (!stamp)
        return false;
    if (!stamp->run.isEmpty())
        return token == stamp->run || token == stamp->prev;
    return sameFolder(pathFromIni(folderReading(settings, kSection, kFolderKey), IniPathKind::Folder), dataDir);
}

void saveSettings(IniFile& settings, const std::function<bool(const IniFile&)>& agree = {})
{
    if (!(agree ? settings.save(agree) : settings.save()))
        throw StoreError(settings.path(), settings.errorString());
}

// The settings' keys are taken over once: they name the folder taking them before its record holds
// them (a power cut between leaves them that folder's alone), and give them up once it does.
void claimKeys(IniFile& settings, const QString& dataDir)
{
    settings.writeString(kSection, kTakerKey, pathToIni(dataDir));
    saveSettings(settings);
}

void retireKeys(IniFile& settings, const QString& dataDir)
{
    clearProgress(settings);
    if (!settings.readString(kSection, kTakerKey).isEmpty())
        settings.writeString(kSection, kTakerKey, QString());
    saveSettings(settings, [&dataDir](const IniFile& onDisk) { return settingsKeysAreFolders(onDisk, dataDir); });
}

// Whether dataDir, with a record of its own, took over the keys the settings still hold: named as
// the folder taking them (a power cut stopped their giving up), or theirs by the rules above with
// a record begun from them (the same set_start: the version before took keys over and kept them).
bool keptAfterTakeOver(const IniFile& settings, const QString& dataDir)
{
    if (!settingsKeysAreFolders(settings, dataDir))
        return false;
    if (!settings.readString(kSection, kTakerKey).isEmpty())
        return true;
    const QString start = settings.readString(kSection, QStringLiteral("set_start"));
    return !start.isEmpty() && IniFile(recordPath(dataDir)).readString(kSection, QStringLiteral("set_start")) == start;
}

// Whether the file `path` is there, asked through the anchored folder where it lies in it.
bool there(const QString& path)
{
    struct stat st;
    const heldfolder::At at = heldfolder::at(path);
    return ::fstatat(at.fd, at.c(), &st, 0) == 0;
}

Source sourceWith(const QString& dataDir, const IniFile& settings)
{
    if (there(recordPath(dataDir)))
        return Source::Own;
    return settingsKeysAreFolders(settings, dataDir) ? Source::Inherited : Source::New;
}

// The reason a run stops at a folder that is gone or disconnected (the folder follows it).
QString goneText()
{
    return QStringLiteral("Quorvelを起動したときのデータフォルダが見つからないか、接続が切れています（フォルダが削除されたか、"
                          "ディスクが取り外されたか、ネットワークの共有フォルダへの接続が切れた可能性があります。"
                          "ディスクや共有フォルダを接続してから、Quorvelを起動し直してください）");
}

// What the user can do where the error that told the folder gone was met at `path` (in dataDir)
// while the disk is in fact connected: that spot of the disk may be damaged. The file is named,
// with the pass that makes or fetches it again.
QString faultAdvice(const QString& dataDir, const QString& path, int err)
{
    const QString what = path.endsWith(u'/') ? QStringLiteral("フォルダ") : QStringLiteral("ファイル");
    const QString met = QStringLiteral("最初に読み書きできなかった%1：%2（%3）").arg(what, path, sysReason(err));
    const QString dir = dataDir.endsWith(u'/') ? dataDir : dataDir + u'/';
    const QString rest = path.startsWith(dir) ? path.mid(dir.size()) : QString();
    if (rest.isEmpty())
        return met; // the folder itself
    const QString advice = met
        + QStringLiteral("\r\nディスクや共有フォルダが接続されているのにこの表示が出るときは、この%1が記録されている"
                         "ディスクの場所が傷んでいる可能性があります。")
              .arg(what);
    const QString removed = QStringLiteral("この%1を削除してから、Quorvelを起動し直し、").arg(what);
    const QString setUp = QStringLiteral("「更新」→「JRA-VANからデータを追加」の登録開始で、このフォルダに最初からセットアップし直してください");
    const QString top = rest.section(u'/', 0, 0);
    if (top.compare(QLatin1String("BB"), Qt::CaseInsensitive) == 0)
        return advice + removed + QStringLiteral("「更新」→「馬場データの再作成」で作り直してください。");
    if (top.compare(QLatin1String("FK"), Qt::CaseInsensitive) == 0)
        return advice + removed + QStringLiteral("出馬表の「馬主」タブの「服色取得」で取得し直してください。");
    // The record, or a temporary file of its save: without it the folder is set up again over what
    // it holds.
    if (top.startsWith(recordPath(QString())))
        return advice + removed + setUp + QStringLiteral("（登録済みのデータは消しません）。");
    // A record file (a user's marks are in the race's runner file) or any other file of the store.
    return advice
        + QStringLiteral("この%1と登録状況の記録 %2 を削除してから、Quorvelを起動し直し、").arg(what, recordPath(dir)) + setUp
        + QStringLiteral("。レースデータ開始日付からのデータを取り込み直します（登録済みのほかのデータは消しません）。");
}

// The error of the anchored folder gone: its text, naming the folder, and where an error met in it
// told it so, the file with that error and what to do.
StoreError goneError()
{
    const QString dir = heldfolder::dir();
    const heldfolder::Fault fault = heldfolder::firstFault();
    return StoreError(dir, goneText(), fault.path.isEmpty() ? QString() : faultAdvice(dir, QFile::decodeName(fault.path), fault.err));
}

} // namespace

bool isStoreKey(QStringView key)
{
    for (const char* name : {"lasttime", "RCD_cmp", "BB_owed", "newest_stamp"})
        if (key.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* end : {"_start", "_fname", "_tstmp", "_ltime", "_skip"})
        if (endsWithCi(key, QLatin1StringView(end)))
            return true;
    return false;
}

bool isSkipKey(QStringView key)
{
    return endsWithCi(key, QLatin1StringView("_skip"));
}

QString recordPath(const QString& dataDir)
{
    return dataDir + QStringLiteral("progress.ini");
}

Source source(const QString& dataDir, const IniFile* settings)
{
    if (settings)
        return sourceWith(dataDir, *settings);
    return sourceWith(dataDir, IniFile(settingsFilePath()));
}

bool settingsHoldProgress()
{
    return hasProgress(IniFile(settingsFilePath()));
}

QString read(const QString& dataDir, const QString& key, const IniFile* given)
{
    const QString path = recordPath(dataDir);
    if (there(path))
        return IniFile(path).readWrappedString(kSection, key);
    std::optional<IniFile> loaded;
    const IniFile& settings = given ? *given : loaded.emplace(settingsFilePath());
    if (settingsKeysAreFolders(settings, dataDir))
        return settings.readWrappedString(kSection, key);
    return isSkipKey(key) ? settings.readString(kSection, key) : QString();
}

void save(const QString& dataDir, const std::function<void(IniFile& record, const QString& section)>& edit)
{
    checkAnchor(dataDir);
    const QString path = recordPath(dataDir);
    const bool own = there(path);
    IniFile record(path);
    if (!record.loaded()) {
        checkAnchor(dataDir);
        throw StoreError(path, record.errorString());
    }
    // A folder's first record starts from its source's keys; the settings are read only then, not
    // at each key a run saves.
    std::optional<IniFile> settings;
    bool inherited = false;
    if (!own) {
        settings.emplace(settingsFile());
        inherited = settingsKeysAreFolders(*settings, dataDir);
        for (const QString& key : settings->keys(kSection))
            if (inherited ? isStoreKey(key) : isSkipKey(key))
                record.writeString(kSection, key, settings->readWrappedString(kSection, key));
    }
    edit(record, kSection);
    // A record that keeps the inherited progress takes it over; one that clears it (a setup begun
    // anew, a new store chosen) leaves the settings as they are.
    const bool takes = inherited && hasProgress(record);
    if (takes)
        claimKeys(*settings, dataDir);
    if (!record.save()) {
        checkAnchor(dataDir); // a folder gone is told as such, whatever step found it
        throw StoreError(path, record.errorString());
    }
    if (takes)
        retireKeys(*settings, dataDir);
}

void adopt(const QString& dataDir)
{
    const QString path = recordPath(dataDir);
    const heldfolder::At folder = heldfolder::at(dataDir);
    const heldfolder::At record = heldfolder::at(path);
    struct stat st;
    // A link in the record's place is told as one, whether it leads anywhere or not.
    const bool link = ::fstatat(record.fd, record.c(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    if (!link && !there(path)) {
        save(dataDir, [](IniFile&, const QString&) {});
        return;
    }
    checkAnchor(dataDir);
    // The run writes the folder and its record: refused before anything is read when it cannot.
    int err = link                                        ? heldfolder::linkReason(record, ELOOP)
        : ::fstatat(record.fd, record.c(), &st, 0) != 0 ? errno
        : S_ISREG(st.st_mode)                             ? 0
        : S_ISDIR(st.st_mode)                             ? EISDIR
                                                          : kNotRegularFile;
    if (!err && (::faccessat(record.fd, record.c(), W_OK, 0) != 0 || ::faccessat(folder.fd, folder.c(), W_OK, 0) != 0))
        err = errno;
    if (err) {
        checkAnchor(dataDir);
        throw errorAt(path, err, QStringLiteral("書き込めません（%1）").arg(sysReason(err)));
    }
    IniFile settings = settingsFile();
    if (keptAfterTakeOver(settings, dataDir))
        retireKeys(settings, dataDir);
}

void clearProgress(IniFile& record)
{
    for (const QString& key : record.keys(kSection))
        if (isStoreKey(key) && !isSkipKey(key) && !record.readWrappedString(kSection, key).isEmpty())
            record.writeWrappedString(kSection, key, QString());
}

QString newestStampKey()
{
    return QStringLiteral("newest_stamp");
}

bool isTimeStamp(QStringView s)
{
    return s.size() == 14 && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void noteKeyTime(IniFile& record, const QString& section, const QString& value)
{
    if (!isTimeStamp(value))
        return;
    QString newest = value;
    if (!isTimeStamp(record.readString(section, newestStampKey()))) {
        // A record from before the key: its keys count as its runs' as far as the clock lets them.
        const QString limit = keyTimeLimit(QString());
        for (const QString& key : record.keys(section)) {
            const QString v = record.readString(section, key);
            if (isStoreKey(key) && isTimeStamp(v) && v <= limit)
                newest = std::max(newest, v);
        }
    }
    // Raised, never set: onto what another program saved meanwhile too (the save's merge), so that
    // no order of two programs' saves leaves a key above it.
    record.raiseString(section, newestStampKey(), newest);
}

QString keyTimeLimit(const QString& newest)
{
    if (isTimeStamp(newest))
        return newest;
    return appclock::now().addDays(1).toString(QStringLiteral("yyyyMMddHHmmss"));
}

void anchor(const QString& dataDir)
{
    // A folder that cannot be opened holds nothing: the store's paths are then reached as named.
    heldfolder::hold(dataDir);
}

void checkAnchor(const QString& dataDir)
{
    if (dataDir.isEmpty() || dataDir != heldfolder::dir() || heldfolder::goneReason() == 0)
        return;
    throw goneError();
}

void checkMakeFolder(const QByteArray& dir)
{
    // Inside the anchored folder a folder is made through it (the folder itself never): only a
    // folder that is gone refuses.
    if (heldfolder::holds(dir) && heldfolder::goneReason() != 0)
        throw goneError();
}

void checkGone(const QString& path, int err)
{
    const QByteArray name = QFile::encodeName(path);
    heldfolder::met(name, err);
    if (heldfolder::mayBeGone(err) && heldfolder::holds(name) && heldfolder::goneReason() != 0)
        throw goneError();
}

StoreError errorAt(const QString& path, int err, const QString& reason)
{
    try {
        checkGone(path, err);
    } catch (const StoreError& gone) {
        return gone;
    }
    return StoreError(path, reason);
}

} // namespace storeprogress
