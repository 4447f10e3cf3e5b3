/*
 * Ties the registration progress in section UMA_DB of the settings file to one data folder through
 * a random token held in two places: the store.id file in the folder and the key store_id in the
 * settings. storeTie checks whether the settings record any progress and, if so, compares their
 * token with the folder stamp's run and prev lines. stampStore writes a fresh token to the folder
 * first, then saves it in the settings together with the folder path, and can empty the old
 * progress in that same save.
 */
#include "app/store_tie.h"

#include "app/owed_races.h"
#include "app/regist_datakinds.h"
#include "app/regist_settings.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/savefile.h"
#include "store/ini_write.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kSection = QStringLiteral("UMA_DB");
const QString kTokenKey = QStringLiteral("store_id");
const QString kFolderKey = QStringLiteral("store_dir");
const QString kStampFile = QStringLiteral("store.id");
// Larger files are taken as no stamp, and the read is capped at the same size.
constexpr qint64 kStampMaxSize = 4096;

QString newToken()
{
    // 128 random bits as two words, each printed as 16 zero-padded lower-case hex digits, so every
    // token has 32 characters: {0x1f, 0} gives fifteen zeros, then "1f", then sixteen zeros.
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QStringLiteral("%1%2").arg(words[0], 16, 16, QLatin1Char('0')).arg(words[1], 16, 16, QLatin1Char('0'));
}

} // namespace

QStringList storeProgressKeys()
{
    // Two fixed keys plus four per registration spec: a spec with prefix "BLOD" adds BLOD_start,
    // BLOD_fname, BLOD_tstmp and BLOD_ltime.
    QStringList keys = {QStringLiteral("lasttime"), QStringLiteral("set_start")};
    for (const RegistSpec& s : registSpecs())
        for (const char* suffix : {"_start", "_fname", "_tstmp", "_ltime"})
            keys << QString::fromLatin1(s.prefix) + QLatin1String(suffix);
    return keys;
}

std::optional<StoreStamp> readStoreStamp(const QString& dataDir)
{
    const QString path = dataDir + kStampFile;
    // Only a small regular file: anything else at that name is no stamp of ours.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > kStampMaxSize)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    StoreStamp stamp;
    // Lines are trimmed, so the CR LF endings stampStore writes still parse. Other lines are
    // ignored, and a repeated run= line overrides the earlier one.
    for (const QByteArray& line : f.read(kStampMaxSize).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("run="))
            stamp.run = QString::fromLatin1(l.mid(4));
        else if (l.startsWith("prev="))
            stamp.prev = QString::fromLatin1(l.mid(5));
    }
    // A file without run= is no stamp. An empty prev is kept: it is written empty on a first or
    // anew stamp.
    if (stamp.run.isEmpty())
        return std::nullopt;
    return stamp;
}

StoreTie storeTie(const QString& dataDir)
{
    const IniFile ini(settingsFilePath());
    bool progress = false;
    for (const QString& key : storeProgressKeys())
        progress = progress || !ini.readString(kSection, key).isEmpty();
    if (!progress)
        return StoreTie::Free;
    const QString token = ini.readString(kSection, kTokenKey);
    const std::optional<StoreStamp> stamp = readStoreStamp(dataDir);
    // Settings and a folder both from before the stamps are taken as they always were; a stamped
    // folder is newer than settings that lack a stamp.
    if (token.isEmpty())
        return stamp ? StoreTie::Other : StoreTie::Same;
    // Matching prev accepts settings left one run behind the folder, when the settings save after
    // the folder's stamp did not happen.
    return stamp && (token == stamp->run || token == stamp->prev) ? StoreTie::Same : StoreTie::Other;
}

QString settingsStoreFolder()
{
    return pathFromIni(IniFile(settingsFilePath()).readString(kSection, kFolderKey), IniPathKind::Folder);
}

void stampStore(const QString& dataDir, bool anew)
{
    const QString token = newToken();
    // prev carries the settings' current token into the folder, so storeTie still finds the pair
    // Same if the settings save below fails.
    const QString prev = anew ? QString() : IniFile(settingsFilePath()).readString(kSection, kTokenKey);
    // The folder first: a folder that cannot be written fails here, before the settings change.
    const QString path = dataDir + kStampFile;
    QString error;
    // The folder is written before the settings: a failure throws here with the path, and the
    // settings stay untouched.
    if (!saveWholeFile(path, "run=" + token.toLatin1() + "\r\nprev=" + prev.toLatin1() + "\r\n", &error))
        throw std::runtime_error((path + QStringLiteral(": ") + error).toStdString());
    umadb::saveTogether(kTokenKey, [&](IniFile& ini, const QString& section) {
        if (anew) {
            // Only non-empty keys are written, so keys that are already empty cause no writes.
            for (const QString& key : storeProgressKeys())
                if (!ini.readString(section, key).isEmpty())
                    ini.writeString(section, key, QString());
            if (!ini.readWrappedString(section, kOwedRacesKey).isEmpty())
                ini.writeWrappedString(section, kOwedRacesKey, QString());
        }
        ini.writeString(section, kTokenKey, token);
        // settingsStoreFolder reads this value back with pathFromIni.
        ini.writeString(section, kFolderKey, pathToIni(dataDir));
    });
}
