/*
 * Reads the settings file at startup into a StartSettings value and copies it into the program's
 * globals with Set_Start_Globals. The keys it should write back are only collected in
 * StartSettings::writes, not written. It also picks the data folder: the dir= folder when it
 * exists and absenceOf finds no reason to doubt it, otherwise the program folder's data/. It then
 * records why in missingDataDir and absence, which missingDataDirText and bringBackText turn into
 * the user's message. The later helpers read gDataDir, gMissingDataDir and gDataDirAbsence, so
 * they need Set_Start_Globals to have run first.
 */
#include "app/settings.h"

#include "app/globals.h"
#include "platform/commandline.h"
#include "platform/cp932.h"
#include "platform/heldfolder.h"
#include "platform/inifile.h"
#include "platform/inilines.h"
#include "platform/inipath.h"
#include "platform/mounts.h"
#include "platform/numfmt.h"
#include "platform/savefile.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/marks.h"
#include "store/progress.h"
#include "store/text_helpers.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines of a fresh settings file in order: each section header, its keys with their defaults, then
// a blank line. UMA_DB is built by hand so that each of ten kinds gets its four progress keys,
// followed by the three skip options turned on.
QStringList defaultIniLines()
{
    QStringList l;
    auto section = [&](const char* name, std::initializer_list<const char*> keys) {
        l << QString::fromUtf8(name);
        for (const char* k : keys)
            l << QString::fromUtf8(k);
        l << QString();
    };
    section("[WINDOW]", {"top=", "left=", "height=", "width=", "state=", "updchk="});
    section("[APP_SET]", {"newdlg=", "stgpos="});
    section("[COMP_IDX]", {"weight=1.0", "oddadd=1", "taiadd=1", "bcdadd=1", "chudff=1.0", "shodff=0.9",
                           "chidff=0.95", "smrnum=5"});
    l << QStringLiteral("[UMA_DB]") << QStringLiteral("mode=") << QStringLiteral("dir=")
      << QStringLiteral("lasttime=") << QStringLiteral("set_start=");
    // Ten prefixes by four suffixes gives 40 keys, from TOKU_start= to WOOD_ltime=.
    for (const char* prefix : {"TOKU", "BLOD", "DIFF", "RACE", "SNAP", "MING", "HOSE", "HOYU", "SLOP", "WOOD"})
        for (const char* suffix : {"_start=", "_fname=", "_tstmp=", "_ltime="})
            l << QString::fromUtf8(prefix) + QString::fromUtf8(suffix);
    l << QStringLiteral("BLOD_skip=1") << QStringLiteral("SLOP_skip=1") << QStringLiteral("WOOD_skip=1") << QString();
    section("[RACE_FILE]", {"dir=", "file=", "sfile="});
    section("[FILE_OUT]", {"csv_dir=", "csv_sfile=", "pdf_dir=", "pdf_sfile=", "shu_dir=", "shu_sfile=",
                           "htm_dir=", "htm_sfile=", "mkfld="});
    section("[RACE_VIEW]", {"race_vtr=", "vtr_chk="});
    section("[FUKU_BMP]", {"all_tm_upd=1"});
    section("[CH_DATA]", {"file="});
    section("[DSP_SET]", {"kako_mode=2", "kako_clr=2", "ren_rate=500", "fuk_rate=650"});
    l << QStringLiteral("[YS_MARK]");
    // mrk1= to mrk8=, each preset to standardMark(n).
    for (int n = 1; n <= 8; ++n)
        l << QStringLiteral("mrk%1=").arg(n) + standardMark(n);
    l << QString();
    section("[BABA_DAT]", {"cmp_chi_idx="});
    return l;
}

// True only for an existing directory; a plain file at the path counts as absent.
bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Why a data folder that is there is not this run's store; none when it is. mount: set to the
// planned mount point of an Unmounted one.
std::optional<DirAbsence> absenceOf(const QString& dir, const IniFile* ini, QString* mount)
{
    // What lies at a planned mount point with nothing mounted is on the disk beneath it, never the
    // store of the disk meant to be there.
    const QString planned = mounts::plannedPointOf(dir);
    // This check comes before the emptiness test, so an unmounted planned point gives Unmounted
    // even when files lie beneath it.
    if (!planned.isEmpty() && !mounts::isMounted(planned)) {
        *mount = planned;
        return DirAbsence::Unmounted;
    }
    // A folder holding any file at any depth is taken as the store as it stands.
    if (!holdsNothing(dir))
        return std::nullopt;
    // Writable means access(W_OK) succeeds for this process's user; any errno counts as not
    // writable.
    const bool writable = dataDirWriteError(dir) == 0;
    if (!writable && mounts::isMounted(dir))
        return DirAbsence::Unwritable; // a disk's own folder (a freshly made one's is root's)
    // Where a store was registered, or where nothing can be written, an empty folder is most
    // likely the mount point of a disk that is not mounted.
    const auto named = [&](const char* key) {
        // True when the key, turned into a path, names this very folder; always false without a
        // settings file.
        return ini && pathFromIni(folderReading(*ini, QStringLiteral("UMA_DB"), QString::fromLatin1(key)), IniPathKind::Folder) == dir;
    };
    // An empty folder that last_dir or store_dir named, whose record source is Inherited, or that
    // cannot be written, is reported Empty; an empty writable folder with none of these is
    // accepted as a new store.
    if (named("last_dir") || named("store_dir") || storeprogress::source(dir, ini) == storeprogress::Source::Inherited
        || !writable)
        return DirAbsence::Empty;
    return std::nullopt;
}

// The effective user's login name, or its numeric id when the password database has no entry for
// it.
QString userName()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

} // namespace

// Hidden and system files count too; a tree of empty subfolders still holds nothing.
bool holdsNothing(const QString& dir)
{
    return !QDirIterator(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories).hasNext();
}

// Empty when no folder is held, or when the held folder and systemFolder share a device; a failed
// stat of either, or different devices, gives the note naming the held folder.
QString busyDiskNote(const QString& systemFolder)
{
    const QString dir = heldfolder::dir();
    if (dir.isEmpty())
        return QString();
    struct stat held, system;
    const heldfolder::At at = heldfolder::at(dir);
    if (::fstatat(at.fd, at.c(), &held, 0) == 0 && ::stat(QFile::encodeName(systemFolder).constData(), &system) == 0
        && held.st_dev == system.st_dev)
        return QString();
    return QStringLiteral("データフォルダ %1 のディスクは、Quorvelを開いている間は使用中です。\n"
                          "取り外すときは、先にQuorvelを終了してください。")
        .arg(dir);
}

// 0 when this user may write the folder, otherwise access's errno (for example EACCES, or ENOENT
// for a path that is not there).
int dataDirWriteError(const QString& dir)
{
    return ::access(QFile::encodeName(dir).constData(), W_OK) == 0 ? 0 : errno;
}

// The record line from inilines::recordLine comes first, then each line of defaultIniLines encoded
// in CP932 and ended with CRLF.
QByteArray defaultSettingsFile()
{
    QByteArray lines;
    QList<inilines::Entry> own; // the program wrote every line; those beyond ASCII are told
    for (const QString& line : defaultIniLines()) {
        lines += cp932::encode(line) + "\r\n";
        if (std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
            own.append({line, false, true});
    }
    return inilines::recordLine(false, own) + "\r\n" + lines;
}

// Writes the whole default file at settingsFilePath, following a symlink at that name; returns
// false with error filled on failure.
bool Mk_Default_Ini(QString* error)
{
    return saveWholeFile(settingsFilePath(), defaultSettingsFile(), error, false, LinkAtName::Followed);
}

// Keeps the window inside the available area, one axis at a time; an empty area leaves the
// placement as it is. Example: area x 0, width 1000, frame 5 and 5, left 900, width 300: the width
// stays 300 and left becomes min(900, 1000-5-300-5) = 690.
TopPlacement fitPlacement(const TopPlacement& p, const QRect& area, const QMargins& frame)
{
    if (area.isEmpty())
        return p;
    const TopPlacement defaults;
    TopPlacement out = p;
    // pos places the frame, size is the client's: the frame takes `before` + `after` of the area.
    auto fit = [](int& pos, int& size, int defSize, int areaPos, int areaSize, int before, int after) {
        if (size < 1)
            size = defSize;
        size = qMax(1, qMin(size, areaSize - before - after));
        // When the area is smaller than the frame plus one pixel, the min falls below areaPos and
        // the max puts the window at the area's start.
        pos = qMax(areaPos, qMin(pos, areaPos + areaSize - before - size - after)); // the start wins on a tiny area
    };
    fit(out.left, out.width, defaults.width, area.x(), area.width(), frame.left(), frame.right());
    fit(out.top, out.height, defaults.height, area.y(), area.height(), frame.top(), frame.bottom());
    return out;
}

// Keys that are missing or not numbers keep TopPlacement's defaults; state is taken as read.
TopPlacement storedPlacement(const IniFile& ini)
{
    auto rd = [&](const char* key) { return ini.readString(QStringLiteral("WINDOW"), QString::fromLatin1(key)); };
    TopPlacement p;
    p.top = numfmt::strToIntDef(rd("top"), p.top);
    p.left = numfmt::strToIntDef(rd("left"), p.left);
    p.height = numfmt::strToIntDef(rd("height"), p.height);
    p.width = numfmt::strToIntDef(rd("width"), p.width);
    p.state = rd("state");
    return p;
}

// held is what the file holds, placed what the window started with, now where it is. Position goes
// as a pair when either coordinate moved; size goes when either side changed or the file held no
// usable size (a side below 1).
QList<IniKey> placementToStore(const TopPlacement& held, const TopPlacement& placed, const TopPlacement& now)
{
    QList<IniKey> out;
    auto write = [&](const char* key, const QString& value) {
        out.append({QStringLiteral("WINDOW"), QString::fromLatin1(key), value});
    };
    if (now.left != placed.left || now.top != placed.top) {
        write("top", QString::number(now.top));
        write("left", QString::number(now.left));
    }
    if (now.width != placed.width || now.height != placed.height || held.width < 1 || held.height < 1) {
        write("height", QString::number(now.height));
        write("width", QString::number(now.width));
    }
    // Any other stored text started the window in the normal state.
    const bool startedOther = placed.state == QLatin1String("max") || placed.state == QLatin1String("min");
    // Example: started "max" and still "max" writes nothing; started with "foo" and now "" writes
    // nothing, since "foo" counts as the normal state.
    if (now.state != (startedOther ? placed.state : QString()))
        write("state", now.state);
    return out;
}

// ini may be null, with no settings file: every read is then empty and the defaults apply. The
// writes it decides are only gathered in s.writes. The race view keys are read only for a
// jvVersion of 240 or more.
StartSettings Rd_Start_Settings(const IniFile* ini, const QString& exeDir, int jvVersion)
{
    StartSettings s;
    auto rd = [ini](const char* section, const char* key) {
        return ini ? ini->readString(QString::fromLatin1(section), QString::fromLatin1(key)) : QString();
    };
    auto write = [&s](const char* section, const QString& key, const QString& value) {
        s.writes.append({QString::fromLatin1(section), key, value});
    };

    if (ini) {
        s.placement = storedPlacement(*ini);
        s.stgPos = numfmt::strToIntDef(rd("APP_SET", "stgpos"), 0);
        // Any stgpos outside -5 to 5, or not a number, becomes 0.
        if (s.stgPos < -5 || s.stgPos > 5)
            s.stgPos = 0;
        s.newDlg = rd("APP_SET", "newdlg") == QLatin1String("1");

        // Files of older versions lack the woodchip keys. A key holding "NONE" counts as missing,
        // as a read with that default cannot tell them apart.
        const QStringList umaKeys = ini->keys(QStringLiteral("UMA_DB"));
        // The key lookup ignores case, so wood_start counts as present.
        auto missing = [&](const char* key) {
            const QString k = QString::fromLatin1(key);
            return rd("UMA_DB", key) == QLatin1String("NONE")
                || !umaKeys.contains(k, Qt::CaseInsensitive);
        };
        for (const char* key : {"WOOD_start", "WOOD_fname", "WOOD_tstmp", "WOOD_ltime"})
            if (missing(key))
                write("UMA_DB", QString::fromLatin1(key), QString());
        if (missing("WOOD_skip"))
            write("UMA_DB", QStringLiteral("WOOD_skip"), QStringLiteral("1"));
    }

    s.nfmdtCv = rd("UMA_DB", "nfmdt_cv");
    s.updChk = rd("WINDOW", "updchk") == QLatin1String("1");
    if (jvVersion >= 240) {
        s.raceVtr = rd("RACE_VIEW", "race_vtr") == QLatin1String("1");
        s.vtrChk = rd("RACE_VIEW", "vtr_chk") == QLatin1String("1");
    }
    s.readOnly = rd("UMA_DB", "mode") == QLatin1String("readonly");
    s.cmpChuIdx = rd("BABA_DAT", "cmp_chu_idx") == QLatin1String("1");
    s.cmpChiIdx = rd("BABA_DAT", "cmp_chi_idx") == QLatin1String("1");
    s.kakoClr = rd("DSP_SET", "kako_clr").trimmed();
    if (s.kakoClr.isEmpty())
        s.kakoClr = QStringLiteral("0");
    const QString kakoMode = rd("DSP_SET", "kako_mode");
    // Only the exact texts "2", "3" and "4" pick those modes; any other text, "1" included, gives
    // 1.
    s.kakoMode = 1;
    for (int m = 2; m <= 4; ++m)
        if (kakoMode == QString::number(m))
            s.kakoMode = m;
    // A rate that is missing or not a number reads as 0.
    s.renRate = numfmt::strToIntDef(rd("DSP_SET", "ren_rate"), 0);
    s.fukRate = numfmt::strToIntDef(rd("DSP_SET", "fuk_rate"), 0);
    s.fukuAllTmUpd = rd("FUKU_BMP", "all_tm_upd") == QLatin1String("1");

    const QString defaultMkFld = exeDir + QStringLiteral("ptxt/");
    const auto folder = [ini](const char* section, const char* key) {
        return ini ? folderReading(*ini, QString::fromLatin1(section), QString::fromLatin1(key)) : QString();
    };
    const QString mkfldValue = folder("FILE_OUT", "mkfld");
    bool sibling = false;
    const QString mkfld = pathFromIni(mkfldValue, IniPathKind::Folder, &sibling);
    // The folder counts only when the value gives a non-empty path to an existing directory;
    // otherwise this run uses ptxt/ under the program folder.
    const bool mkfldThere = !mkfld.isEmpty() && folderExists(mkfld);
    s.mkFld = mkfldThere ? mkfld : defaultMkFld;
    // A chosen folder that is not there now (a drive not mounted, a folder of another host) stays
    // the user's choice in the file; only this run uses the default folder, or a folder whose
    // name has the same CP932 form. A value that is the folder as this run uses it stays as
    // written: in a file in UTF-8 it may hold letters that pathToIni would write as a URL.
    if (((mkfldThere && !sibling) || mkfldValue.isEmpty()) && mkfldValue != s.mkFld)
        write("FILE_OUT", QStringLiteral("mkfld"), pathToIni(s.mkFld));

    // Each mark is written back as it is used, so a blank one is stored as its standard mark; the
    // array is indexed 1 to 8.
    for (int n = 1; n <= 8; ++n) {
        const QString key = QStringLiteral("mrk") + QString::number(n);
        s.ysMark[n] = storedMark(ini, n);
        write("YS_MARK", key, s.ysMark[n]);
    }

    // mxnm from 2 to 8 is used as is, anything else gives 8. Only a read of 0 (missing, not a
    // number, or 0) adds mxnm=8 to the file; a 1 or 9 is replaced for this run but left in the
    // file.
    const int mxnm = numfmt::strToIntDef(rd("YS_MARK", "mxnm"), 0);
    s.markNum = mxnm >= 2 && mxnm <= 8 ? mxnm : 8;
    if (mxnm == 0)
        write("YS_MARK", QStringLiteral("mxnm"), QStringLiteral("8"));

    const QString dirValue = folder("UMA_DB", "dir");
    const QString dir = pathFromIni(dirValue, IniPathKind::Folder);
    const bool dirThere = !dir.isEmpty() && folderExists(dir);
    s.ownDataDir = dirValue.isEmpty();
    // Example: an empty dir= sets ownDataDir and uses data/ under the program folder with nothing
    // missing; a dir= naming a folder that is not there keeps that fallback and reports the folder
    // in missingDataDir.
    s.dataDir = dirThere ? dir : exeDir + QStringLiteral("data/");
    if (!dirValue.isEmpty() && !dirThere) {
        // When the value gives no path at all, the text as written is reported.
        s.missingDataDir = dir.isEmpty() ? dirValue : dir;
    } else if (dirThere) {
        // A folder that is there but judged not this run's store is reported, and the program
        // folder's data/ is used instead.
        if (const std::optional<DirAbsence> why = absenceOf(dir, ini, &s.absentMount)) {
            s.absence = *why;
            s.missingDataDir = dir;
            s.dataDir = exeDir + QStringLiteral("data/");
        }
    }
    // Read from the record of the folder chosen above, so a fallback folder gives its own
    // lasttime.
    s.lasttime = storeprogress::read(s.dataDir, QStringLiteral("lasttime"), ini);
    return s;
}

// The stored mark with blanks trimmed from both ends; an empty one gives standardMark(n), also
// when there is no settings file.
QString storedMark(const IniFile* ini, int n)
{
    const QString key = QStringLiteral("mrk") + QString::number(n);
    // As written, a mark code page 932 lacks too (✓ in a file in UTF-8): shown so wherever marks
    // are; the Shift-JIS files they go into tell the marks they cannot hold.
    const QString mark = trimmedBlanks(ini ? ini->readString(QStringLiteral("YS_MARK"), key) : QString());
    return mark.isEmpty() ? standardMark(n) : mark;
}

void Set_Start_Globals(const StartSettings& s)
{
    gStgPos = s.stgPos;
    gUpdChk = s.updChk;
    gRaceVtr = s.raceVtr;
    gVtrChk = s.vtrChk;
    // The store is read-only (禁止) when mode=readonly or the data folder is missing; otherwise it
    // is 通常.
    gUmaDbMode = s.readOnly || !s.missingDataDir.isEmpty() ? QStringLiteral("禁止") : QStringLiteral("通常");
    gMissingDataDir = s.missingDataDir;
    gDataDirAbsence = s.absence;
    gDataDirMount = s.absentMount;
    gCmpChuIdx = s.cmpChuIdx;
    gCmpChiIdx = s.cmpChiIdx;
    gKakoClr = s.kakoClr;
    gKakoMode = s.kakoMode;
    gRenRate = s.renRate;
    gFukRate = s.fukRate;
    gKaimeRadioOn = true;
    gFukuAllTmUpd = s.fukuAllTmUpd;
    gMkFld = s.mkFld;
    for (int n = 1; n <= 8; ++n)
        gYsMark[n] = s.ysMark[n];
    gMarkNum = s.markNum;
    gDataDir = s.dataDir;
}

// The hint for bringing the data folder back, by the reason recorded at start. Missing falls
// through to the general hint about connecting a disk or shared folder. Unwritable suggests a
// chown to this user, with both words shell-quoted.
QString bringBackText()
{
    switch (gDataDirAbsence) {
    case DirAbsence::Missing:
        break;
    case DirAbsence::Empty:
        return QStringLiteral("ディスクを接続してこのフォルダにマウントしてから、Quorvelを起動し直してください。");
    case DirAbsence::Unmounted:
        return QStringLiteral("ディスクを接続して %1 にマウントしてから、Quorvelを起動し直してください。").arg(gDataDirMount);
    case DirAbsence::Unwritable:
        return QStringLiteral("このフォルダを使う場合は、端末で %1 を実行してこのユーザーのフォルダにしてから、Quorvelを起動し直してください。")
            .arg(QStringLiteral("sudo chown ") + shellWord(userName() + u':') + u' ' + shellWord(gMissingDataDir));
    }
    return QStringLiteral("ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。");
}

// Builds the startup message in four parts: why the folder is not used, the read-only notice
// naming fallback (or saying that no earlier data exists when it is empty), how to bring the
// folder back or pick another, and for an empty folder an offer to register a new store.
QString missingDataDirText(const QString& fallback)
{
    const QString setting = QStringLiteral("（設定ファイル %1 の [UMA_DB] の dir=）").arg(settingsFilePath());
    const QString& dir = gMissingDataDir;
    QString text;
    switch (gDataDirAbsence) {
    case DirAbsence::Missing:
        text = QStringLiteral("データフォルダ %1 が見つかりません%2。\r\n"
                              "ディスクが接続されていないか、ネットワークの共有フォルダに接続されていない可能性があります。")
                   .arg(dir, setting);
        break;
    case DirAbsence::Empty:
        text = QStringLiteral("データフォルダ %1 にデータがありません%2。\r\n"
                              "このフォルダにマウントするディスクが接続されていないか、マウントされていない可能性があります。")
                   .arg(dir, setting);
        break;
    case DirAbsence::Unmounted:
        text = QStringLiteral("データフォルダ %1 のディスクがマウントされていません%2。\r\n"
                              "%3 は %4 でディスクをマウントするフォルダになっていますが、今は何もマウントされていません。")
                   .arg(dir, setting, gDataDirMount, mounts::plannedTable());
        break;
    case DirAbsence::Unwritable:
        text = QStringLiteral("データフォルダ %1 に書き込めません%2。\r\n"
                              "このフォルダにはディスクがマウントされていますが、このユーザー（%3）には書き込む権限がありません。")
                   .arg(dir, setting, userName());
        break;
    }
    text = text
           + QStringLiteral("\r\n\r\n今回は読み取り専用で起動します。データの登録と、レース当日のデータの取得は行いません。")
           + (fallback.isEmpty() ? QStringLiteral("表示できる以前のデータはありません。")
                                 : QStringLiteral("表示するのは %1 にある以前のデータです。").arg(fallback));
    text += QStringLiteral("\r\n\r\n") + bringBackText()
            + QStringLiteral("別のフォルダを使う場合は、dir= をそのフォルダにして起動し直してください。");
    // The Ctrl+R offer is made only for an Empty folder that this user can write now.
    if (gDataDirAbsence == DirAbsence::Empty && dataDirWriteError(gMissingDataDir) == 0)
        text += QStringLiteral("このフォルダに新しくデータを登録する場合は、Ctrl+R を押してください。");
    return text;
}

// Appends to error where the data folder comes from and what to do, naming the settings file.
QString dataDirFailedText(const QString& error)
{
    return error
           + QStringLiteral("\r\n\r\nデータフォルダは、設定ファイル %1 の [UMA_DB] の dir= で決まります（空のときはプログラムフォルダの data/）。"
                            "書き込めるフォルダを dir= にして、Quorvelを起動し直してください。")
                 .arg(settingsFilePath());
}

namespace {
// A key counts as set when gDataDir's record gives it a non-empty value.
bool umaDbSet(const char* key)
{
    return !storeprogress::read(gDataDir, QString::fromLatin1(key)).isEmpty();
}
} // namespace

// Breeding counts as finished when BLOD_start and BLOD_ltime are set and BLOD_fname is empty.
bool Chk_Blod_Fin()
{
    return umaDbSet("BLOD_start") && umaDbSet("BLOD_ltime") && !umaDbSet("BLOD_fname");
}

// The setup counts as finished once both set_start and lasttime are set in gDataDir's record.
bool Chk_Setup_Fin()
{
    return umaDbSet("set_start") && umaDbSet("lasttime");
}

// Trailing slashes are stripped, so "host///" becomes "host"; a value that is missing, empty or
// only slashes gives the built-in host.
QString Get_WebHost()
{
    QString host = IniFile(settingsFilePath()).readString(QStringLiteral("APP_SET"), QStringLiteral("webhost"));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host.isEmpty() ? QStringLiteral("http://quorvel.example") : host;
}
