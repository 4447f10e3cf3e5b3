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
    const QString value = settings.readString(kSection, QStringLiteral("dir"));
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
    return sameFolder(pathFromIni(settings.readString(kSection, kFolderKey), IniPathKind::Folder), dataDir);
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
    const QString was = record.readString(section, newestStampKey());
    QString newest = was;
    if (!isTimeStamp(newest)) {
        // A record from before the key: its keys count as its runs' as far as the clock lets them.
        const QString limit = keyTimeLimit(QString());
        newest.clear();
        for (const QString& key : record.keys(section)) {
            const QString v = record.readString(section, key);
            if (isStoreKey(key) && isTimeStamp(v) && v <= limit)
                newest = std::max(newest, v);
        }
    }
    newest = std::max(newest, value);
    if (newest != was)
        record.writeString(section, newestStampKey(), newest);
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
    throw StoreError(dataDir, goneText());
}

void checkMakeFolder(const QByteArray& dir)
{
    // Inside the anchored folder a folder is made through it (the folder itself never): only a
    // folder that is gone refuses.
    if (heldfolder::holds(dir) && heldfolder::goneReason() != 0)
        throw StoreError(heldfolder::dir(), goneText());
}

void checkGone(const QString& path, int err)
{
    const QByteArray name = QFile::encodeName(path);
    heldfolder::met(name, err);
    if (heldfolder::mayBeGone(err) && heldfolder::holds(name) && heldfolder::goneReason() != 0)
        throw StoreError(heldfolder::dir(), goneText());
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
