/*
 * Works out the registration window's starting state from the UMA_DB settings keys and a data
 * folder's own progress record, and checks a period add's range before it runs. storeSetup sorts
 * the folder by two things: whether its record folders hold files, and whether its progress record
 * has a lasttime. storeStateText, pointBackText and storeNoteText turn that state into text for
 * the user. Rd_DataGet_Keys reads the keys once, and Mk_DataGet_Form maps them, with today's date,
 * to enabled flags, skip options and the three add ranges. The last registered folder is read from
 * last_dir, falling back to the older store_dir, and noteStoreFolder writes only last_dir.
 */
#include "app/regist_form.h"

#include "app/regist_settings.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/numfmt.h"
#include "store/ini_write.h"
#include "store/paths.h"
#include "store/progress.h"
#include "store/text_helpers.h"

#include <QDirIterator>

namespace {

// The date of a key's first eight characters, invalid unless they are a real yyyymmdd date.
QDate keyDate(const QString& key)
{
    // Only the leading eight characters are used, so a full fourteen-character yyyymmddhhmmss
    // stamp gives the day of its first eight.
    const QString d = key.left(8);
    // Text that does not read as a positive number is rejected before parsing; the default 0
    // covers unreadable text. Digits that are no real day still fail in fromString.
    if (numfmt::strToIntDef(d, 0) < 1)
        return QDate();
    return QDate::fromString(d, QStringLiteral("yyyyMMdd"));
}

// A training kind's range: from its registered start, else up to today when it was skipped.
AddRange trainingRange(const QString& keyStart, bool skipped, bool registered, const QDate& today, int skipBack)
{
    // A stored start wins: the add then ends the day before it, so nothing already registered is
    // read again.
    const QDate start = keyDate(keyStart);
    if (start.isValid())
        return rangeBefore(start);
    // With no start, a skipped kind is offered from skipBack days before today. Its end shows
    // today only once a registration has run, and its start column shows the skip label.
    if (skipped)
        return {today.addDays(-skipBack), registered ? shownDate(today) : QString(), QStringLiteral("登録スキップ")};
    // Neither started nor skipped: the picker sits on today and both texts are empty.
    // Chk_Add_Range then refuses the add, because an empty end does not parse.
    return {today, QString(), QString()};
}

// Outside setup, the box is shown, frozen and ticked, only for a kind that was skipped. In setup
// it is editable until a setup start has been stored, then frozen, and it always carries the key's
// state.
SkipOption option(bool setupMode, bool frozen, bool key)
{
    if (!setupMode)
        return key ? SkipOption{SkipLook::Frozen, true} : SkipOption{SkipLook::Hidden, false};
    return {frozen ? SkipLook::Frozen : SkipLook::Editable, key};
}

// The folder of the last registration. An older version's store_dir= is left as it wrote it: it
// tells which folder that version's keys describe.
const QString kFolderKey = QStringLiteral("last_dir");
const QString kOlderFolderKey = QStringLiteral("store_dir");

QString folderKey(const IniFile& settings, const QString& key)
{
    // Reads the key from section UMA_DB through folderReading and turns the stored text back into
    // a folder path with pathFromIni.
    return pathFromIni(folderReading(settings, QStringLiteral("UMA_DB"), key), IniPathKind::Folder);
}

// The folder of the settings' last registration, when known and not dataDir.
QString settingsStoreElsewhere(const QString& dataDir)
{
    const QString folder = settingsStoreFolder();
    // A folder equal to dataDir counts as not elsewhere, so pointBackText then gives its general
    // instruction.
    return folder == dataDir ? QString() : folder;
}

} // namespace

bool storeHasRecords(const QString& dataDir)
{
    // One file at any depth under any record folder is enough; the check returns at the first one
    // found.
    for (const QString& folder : recordFolderNames())
        if (QDirIterator(dataDir + folder, QDir::Files, QDirIterator::Subdirectories).hasNext())
            return true;
    return false;
}

QString settingsStoreFolder()
{
    const IniFile settings(settingsFilePath());
    const QString folder = folderKey(settings, kFolderKey);
    // last_dir takes precedence; store_dir is consulted only when last_dir yields an empty folder.
    return folder.isEmpty() ? folderKey(settings, kOlderFolderKey) : folder;
}

void noteStoreFolder(const QString& dataDir)
{
    // Comparing first avoids rewriting the settings file when the folder is already recorded.
    if (folderKey(IniFile(settingsFilePath()), kFolderKey) == dataDir)
        return;
    QString why;
    // Stored through pathToIni, the counterpart of the pathFromIni used when reading. A failed
    // write is raised as SettingsWriteError carrying the writer's reason.
    if (!Wrt_Ini_Str(QStringLiteral("UMA_DB"), kFolderKey, pathToIni(dataDir), &why))
        throw SettingsWriteError(kFolderKey, why);
}

StoreSetup storeSetup(const QString& dataDir)
{
    const bool records = storeHasRecords(dataDir);
    // An empty lasttime means no setup finished. Records present together with a progress source
    // of New give Unrecorded; every other case gives None.
    if (storeprogress::read(dataDir, QStringLiteral("lasttime")).isEmpty())
        return records && storeprogress::source(dataDir) == storeprogress::Source::New ? StoreSetup::Unrecorded
                                                                                      : StoreSetup::None;
    // With lasttime set, the folder's records decide between normal updates and a fresh setup.
    return records ? StoreSetup::Done : StoreSetup::FolderEmpty;
}

bool setupAnew(StoreSetup s)
{
    // Only FolderEmpty begins anew; Unrecorded sets up over the data already present.
    return s == StoreSetup::FolderEmpty;
}

QString storeStateText(const QString& dataDir, StoreSetup s)
{
    if (s == StoreSetup::FolderEmpty)
        return QStringLiteral("データフォルダ %1 にはデータがありません（このフォルダの登録状況の記録ではセットアップが完了しています）。").arg(dataDir);
    // None and Done have nothing to report, which also makes storeNoteText return empty for them.
    if (s != StoreSetup::Unrecorded)
        return QString();
    return QStringLiteral("データフォルダ %1 にはデータがありますが、どこまで登録したかの記録（%2）がありません。"
                          "続けての登録をすると抜けるデータが出ることがあるため、続けての登録はしません。")
        .arg(dataDir, storeprogress::recordPath(dataDir));
}

QString pointBackText(const QString& dataDir)
{
    const QString elsewhere = settingsStoreElsewhere(dataDir);
    if (elsewhere.isEmpty())
        return QStringLiteral("別のフォルダにあるデータを使う場合は、設定ファイル %1 の [UMA_DB] の dir= をそのフォルダにして、起動し直してください。")
            .arg(settingsFilePath());
    return QStringLiteral("前回登録した %1 のデータを使う場合は、設定ファイル %2 の [UMA_DB] の dir= を %1 にして、起動し直してください。")
        .arg(elsewhere, settingsFilePath());
}

QString storeNoteText(const QString& dataDir, StoreSetup s)
{
    const QString state = storeStateText(dataDir, s);
    if (state.isEmpty())
        return QString();
    // Joins the state, the way back to another folder, and what starting a registration will do.
    // That last part differs between Unrecorded, where registered data is kept, and FolderEmpty.
    return state + u'\n' + pointBackText(dataDir)
           + (s == StoreSetup::Unrecorded
                  ? QStringLiteral("登録開始で、このフォルダに最初からセットアップします（登録済みのデータは消しません）。")
                  : QStringLiteral("登録開始で、このフォルダに最初から新しくセットアップします。"));
}

DataGetKeys Rd_DataGet_Keys()
{
    DataGetKeys k;
    k.lasttime = umadb::read(QStringLiteral("lasttime"));
    k.setStart = umadb::read(QStringLiteral("set_start"));
    k.raceStart = umadb::read(QStringLiteral("RACE_start"));
    k.slopStart = umadb::read(QStringLiteral("SLOP_start"));
    k.tokuStart = umadb::read(QStringLiteral("TOKU_start"));
    k.woodStart = umadb::read(QStringLiteral("WOOD_start"));
    k.blodSkip = umadb::flag(QStringLiteral("BLOD_skip"));
    k.slopSkip = umadb::flag(QStringLiteral("SLOP_skip"));
    k.woodSkip = umadb::flag(QStringLiteral("WOOD_skip"));
    return k;
}

QString shownDate(const QDate& d)
{
    return Fmt_Date_Sep(d, QStringLiteral("/"));
}

AddRange rangeBefore(const QDate& start)
{
    // For a start day D, both the end and the picker sit on D minus one day, and the start column
    // shows D.
    const QDate before = start.addDays(-1);
    return {before, shownDate(before), shownDate(start)};
}

DataGetForm Mk_DataGet_Form(const DataGetKeys& k, const QDate& today, const QDate& demoDay)
{
    DataGetForm f;
    // Setup mode is chosen only by a blank lasttime; whitespace alone counts as blank.
    f.setupMode = k.lasttime.trimmed().isEmpty();
    f.caption = f.setupMode ? QStringLiteral("JRA-VANデータ登録<セットアップ>") : QStringLiteral("JRA-VANデータ登録");
    f.startDateEnabled = f.setupMode;
    f.addStartEnabled = !f.setupMode;
    f.addStart5Enabled = !f.setupMode;
    f.noAddNotes = f.setupMode || k.blodSkip;
    f.breedingStartEnabled = !f.setupMode && k.blodSkip;
    f.breedingMemoEnabled = f.setupMode || k.blodSkip;
    // A stored set_start means a setup began, so its skip choices are shown frozen.
    const bool frozen = !k.setStart.isEmpty();
    f.bld = option(f.setupMode, frozen, k.blodSkip);
    f.slp = option(f.setupMode, frozen, k.slopSkip);
    f.wd = option(f.setupMode, frozen, k.woodSkip);

    // The proposed setup start is the demo's first day when there is one, else a year before
    // today.
    f.startDate = demoDay.isValid() ? demoDay : today.addDays(-365);
    f.race = f.slope = f.wood = {today, QString(), QString()};
    // With neither set_start nor TOKU_start, the defaults stand: all three adds sit on today with
    // empty texts.
    if (k.setStart.isEmpty() && k.tokuStart.isEmpty())
        return f;
    // The race range is based on RACE_start, else TOKU_start. When neither parses, startDate and
    // race keep their defaults.
    QDate base = keyDate(k.raceStart);
    if (!base.isValid())
        base = keyDate(k.tokuStart);
    if (base.isValid()) {
        f.startDate = base;
        f.race = rangeBefore(base);
    }
    const bool registered = !k.lasttime.isEmpty();
    // Slope gets skipBack 0 and woodchip 7, so a skipped woodchip kind is offered from a week
    // before today.
    f.slope = trainingRange(k.slopStart, k.slopSkip, registered, today, 0);
    f.wood = trainingRange(k.woodStart, k.woodSkip, registered, today, 7);
    return f;
}

QString Chk_Add_Range(RegTab tab, const QDate& from, const QString& end, const QString& jvLinkVersion)
{
    // The version text is read as a number, so anything unreadable counts as 0 and is refused for
    // the woodchip tab.
    if (tab == RegTab::Wood && numfmt::strToIntDef(jvLinkVersion, 0) < 470)
        return QStringLiteral("JV-Linkが古いため、ウッドチップ調教に対応していません。\r\n"
                              "Quorvelを終了後、JV-LinkをVer4.7.0以降に更新してください。");
    // Both ends become yyyymmdd integers: the picker through Fmt_Date_Sep with no separator, and
    // the end by taking characters 0–3, 5–6 and 8–9 of yyyy/mm/dd. An invalid picker or an empty
    // end gives 0.
    const int fromKey = from.isValid() ? numfmt::strToIntDef(Fmt_Date_Sep(from, QString()), 0) : 0;
    const int toKey = numfmt::strToIntDef(end.mid(0, 4) + end.mid(5, 2) + end.mid(8, 2), 0);
    if (fromKey <= 0)
        return QStringLiteral("開始日を設定してください");
    // An end that does not parse means the kind has no registered range yet, so each tab says what
    // has to run first.
    if (toKey <= 0) {
        if (tab == RegTab::Race)
            return QStringLiteral("レースデータの追加はセットアップ完了後に実行できます");
        if (tab == RegTab::Slope)
            return QStringLiteral("坂路調教情報の追加は通常処理でデータ追加後に実行できます");
        return QStringLiteral("ウッドチップ調教の追加は通常処理でデータ追加後に実行できます");
    }
    // A race add must start strictly before its end day, while the other adds may start on it:
    // equal keys pass for slope and woodchip but fail for race.
    if (tab == RegTab::Race)
        return fromKey < toKey ? QString() : QStringLiteral("開始日は終了日より前の日付にしてください");
    return fromKey <= toKey ? QString() : QStringLiteral("開始日は終了日以前の日付にしてください");
}
