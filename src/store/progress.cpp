#include "store/progress.h"

#include "platform/heldfolder.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/sysreason.h"
#include "store/ini_write.h"
#include "store/storeerror.h"

#include <QFile>
#include <QFileInfo>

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

// Whether the settings' keys, which an older version kept for one folder, are dataDir's: by the
// stamp both got from that version's runs, or, before stamps, for whatever folder dir= named. A
// stamp lost or unreadable leaves the folder the settings name as their store's.
bool settingsKeysAreFolders(const IniFile& settings, const QString& dataDir)
{
    if (!hasProgress(settings))
        return false;
    const QString token = settings.readString(kSection, kTokenKey);
    const std::optional<Stamp> stamp = readStamp(dataDir);
    // A stamped folder is newer than settings without a stamp.
    if (token.isEmpty())
        return !stamp;
    if (stamp && !stamp->run.isEmpty())
        return token == stamp->run || token == stamp->prev;
    return sameFolder(pathFromIni(settings.readString(kSection, kFolderKey), IniPathKind::Folder), dataDir);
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
    for (const char* name : {"lasttime", "RCD_cmp", "BB_owed"})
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
    if (!own) {
        const IniFile settings(settingsFilePath());
        const bool inherited = settingsKeysAreFolders(settings, dataDir);
        for (const QString& key : settings.keys(kSection))
            if (inherited ? isStoreKey(key) : isSkipKey(key))
                record.writeString(kSection, key, settings.readWrappedString(kSection, key));
    }
    edit(record, kSection);
    if (!record.save()) {
        checkAnchor(dataDir); // a folder gone is told as such, whatever step found it
        throw StoreError(path, record.errorString());
    }
}

void adopt(const QString& dataDir)
{
    const QString path = recordPath(dataDir);
    if (!there(path)) {
        save(dataDir, [](IniFile&, const QString&) {});
        return;
    }
    checkAnchor(dataDir);
    // The run writes the folder and its record: refused before anything is read when it cannot.
    const heldfolder::At folder = heldfolder::at(dataDir);
    const heldfolder::At record = heldfolder::at(path);
    struct stat st;
    int err = ::fstatat(record.fd, record.c(), &st, 0) != 0 ? errno
        : S_ISREG(st.st_mode)                             ? 0
        : S_ISDIR(st.st_mode)                             ? EISDIR
                                                          : kNotRegularFile;
    if (!err && (::faccessat(record.fd, record.c(), W_OK, 0) != 0 || ::faccessat(folder.fd, folder.c(), W_OK, 0) != 0))
        err = errno;
    if (err) {
        checkAnchor(dataDir);
        throw StoreError(path, QStringLiteral("書き込めません（%1）").arg(sysReason(err)));
    }
}

void clearProgress(IniFile& record)
{
    for (const QString& key : record.keys(kSection))
        if (isStoreKey(key) && !isSkipKey(key) && !record.readWrappedString(kSection, key).isEmpty())
            record.writeWrappedString(kSection, key, QString());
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
    if (heldfolder::mayBeGone(err) && heldfolder::holds(QFile::encodeName(path)) && heldfolder::goneReason() != 0)
        throw StoreError(heldfolder::dir(), goneText());
}

} // namespace storeprogress
