/*
 * Holds the table of data specs the setup and normal update read, and builds from it and from
 * stored keys the texts and from-times the registration runs use. The spec table is a
 * function-local static, built once on first use and never changed; registSpec hands out pointers
 * into it. The other functions keep no state of their own: they turn time stamps, JV-Link answer
 * codes and record counts into log lines and messages. They also pick the from-time a data kind is
 * read again from, using the UMA_DB settings, the record's newest stamp and the clock.
 */
#include "app/regist_datakinds.h"

#include "app/data_guide.h"
#include "app/regist_settings.h"
#include "platform/clock.h"
#include "platform/jvlink.h"
#include "store/globals.h"
#include "store/progress.h"
#include "store/text_helpers.h"

#include <QCoreApplication>

const QList<RegistSpec>& registSpecs()
{
    // The entries stay in reading order. from1986 is set for DIFN, BLDN, HOSN and HOYU, and
    // raceAdd for DIFN, RACE, SNPN and MING.
    static const QList<RegistSpec> specs = {
        {"TOKU", "特別登録", "特別登録", "TOKU", false, false},
        {"BLDN", "繁殖情報", "繁殖情報", "BLOD", true, false},
        {"DIFN", "蓄積情報", "蓄積情報", "DIFF", true, true},
        {"RACE", "競争情報", "競争情報", "RACE", false, true},
        {"SNPN", "着数情報", "着数情報", "SNAP", false, true},
        {"MING", "ﾏｲﾆﾝｸﾞ", "ﾏｲﾆﾝｸﾞ  ", "MING", false, true},
        {"HOSN", "市場価格", "市場価格", "HOSE", true, false},
        {"HOYU", "馬名由来", "馬名由来", "HOYU", true, false},
        {"SLOP", "坂路調教", "坂路調教", "SLOP", false, false},
        {"WOOD", "ｳｯﾄﾞ調教", "ｳｯﾄﾞ調教", "WOOD", false, false},
    };
    return specs;
}

const RegistSpec* registSpec(const QString& spec)
{
    for (const RegistSpec& s : registSpecs()) {
        // The match is exact and against the spec, not the key prefix, so "BLOD" finds nothing
        // while "BLDN" finds the breeding entry.
        if (spec == QLatin1String(s.spec))
            return &s;
    }
    return nullptr;
}

QString stampText(const QString& stamp)
{
    // The pieces are cut by position: "YYYYMMDDhhmmss" becomes "YYYYMMDD hh:mm:ss".
    return stamp.left(8) + QLatin1Char(' ') + stamp.mid(8, 2) + QLatin1Char(':') + stamp.mid(10, 2)
        + QLatin1Char(':') + stamp.mid(12, 2);
}

QString updateTimeLine(const RegistSpec& s, const QString& stamp)
{
    return QString::fromUtf8(s.lineLabel) + QStringLiteral(" 更新日時：") + stampText(stamp);
}

QString readFailureText(int code, const QString& filename, bool update)
{
    const QString again = update ? QStringLiteral("データ登録を再度行ってください。") : QStringLiteral("セットアップを再度行ってください。");
    if (code == TJVLink::FileSizeError)
        return filename + QStringLiteral("のサイズに異常があるため、処理を中止します。\r\n") + again;
    if (code == TJVLink::FileDataError)
        return filename + QStringLiteral("のデータに異常があるため、処理を中止します。\r\n") + again;
    if (code == TJVLink::DownloadFailed)
        return QStringLiteral("データのダウンロードに失敗しました。");
    return QStringLiteral("JVReadエラー：") + QString::number(code);
}

QString openFailureText(int code, const TJVLink::Feed& feed, const QString& generator, const QString& programDir)
{
    QString text = QStringLiteral("JVOpenエラー：") + QString::number(code);
    // The demo hint is added only when the feed names a folder and the code equals that feed's own
    // missing-folder code.
    if (!feed.dir.isEmpty() && code == feed.missingCode)
        text += QStringLiteral("\r\nJV-Linkのデータフォルダがありません。\r\nデモデータは端末で ")
                + demoCommand(generator, programDir) + QStringLiteral(" を実行すると作成できます。");
    return text;
}

QString openFailureText(int code, const TJVLink& source)
{
    return openFailureText(code, source.feed(), demoGeneratorFor(QCoreApplication::applicationDirPath()), gExeDir);
}

QString unknownRecordLine(const QString& filename, int len, int passedOver)
{
    QString line = QStringLiteral("  種別不明のレコード：") + filename.trimmed() + QLatin1Char(' ') + QString::number(len)
        + QStringLiteral("byte");
    // A count of zero or less adds nothing to the line.
    if (passedOver > 0)
        line += QStringLiteral(" [以降の") + QString::number(passedOver) + QStringLiteral("件を読み飛ばし]");
    return line;
}

QString refusedTotalLine(int refused, int passedOver)
{
    // Passed-over records are part of the total: 3 refused and 5 passed over give "8件 [うち読み飛ばし
    // 5件]".
    QString line = QStringLiteral("  登録できないレコード：") + QString::number(refused + passedOver) + QStringLiteral("件");
    if (passedOver > 0)
        line += QStringLiteral(" [うち読み飛ばし ") + QString::number(passedOver) + QStringLiteral("件]");
    return line;
}

bool isTimeStamp(const QString& s)
{
    return storeprogress::isTimeStamp(s);
}

QString resumeTimeBefore(const QString& stamp)
{
    // Counted in UTC: a clock change of the computer's zone must not move the second.
    const QDateTime t(QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd")),
                      QTime::fromString(stamp.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
    // Stepping back one second crosses day ends: a stamp at 00:00:00 becomes 23:59:59 of the day
    // before. A stamp that fails either check comes back unchanged.
    return isTimeStamp(stamp) && t.isValid() ? t.addSecs(-1).toString(QStringLiteral("yyyyMMddHHmmss")) : stamp;
}

namespace {

// Whether a key's value begins with a calendar date yyyymmdd.
bool isDateKey(const QString& key)
{
    // Padding the first eight characters to fourteen lets isTimeStamp check that they are digits,
    // and the QDate check then rejects impossible days such as month 13.
    return isTimeStamp(key.left(8) + QStringLiteral("000000"))
        && QDate::fromString(key.left(8), QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace

QString fromTimeFloor(const QString& keyStart)
{
    // Any time part of the _start key is dropped, so reading begins at the start of that day.
    return (isDateKey(keyStart) ? keyStart.left(8) : QStringLiteral("19860101")) + QStringLiteral("000000");
}

QString storeStartOf(const QString& prefix, const QString& keyStart, bool startDamaged, const QString& newest)
{
    // A sound date key is returned whole, time part included.
    if (!startDamaged && isDateKey(keyStart))
        return keyStart;
    // The kind is found by its key prefix, so a spec whose prefix differs from its name still
    // matches.
    for (const RegistSpec& s : registSpecs())
        if (prefix == QLatin1String(s.prefix) && s.from1986)
            return QStringLiteral("19860101000000");
    // A damaged start of the kind is never taken: later than the truth, it would leave records out.
    const QString setStart = umadb::read(QStringLiteral("set_start"));
    // Either test is enough, so a newest stamp damaged downward cannot by itself throw out a
    // set_start that the clock still allows.
    const bool sound = !laterThanRuns(setStart, newest) || !laterThanRuns(setStart, QString());
    return isDateKey(setStart) && sound ? setStart : QString();
}

QString fromTimeFloorLine(const QString& label, const QString& stored, const QString& floor)
{
    return QStringLiteral("  ") + label + QStringLiteral("：前回更新日時「") + stored
        + QStringLiteral("」が使えないため、") + stampText(floor) + QStringLiteral(" から読み込みます");
}

QString recordNewestStamp()
{
    return umadb::read(storeprogress::newestStampKey());
}

bool laterThanRuns(const QString& stamp, const QString& newest)
{
    // Fixed-width digit stamps compare in time order as strings. A value that is no stamp never
    // counts as later.
    return isTimeStamp(stamp) && stamp > storeprogress::keyTimeLimit(newest);
}

QString damagedKeyLine(const QString& label, const QString& key, const QString& stored, const QString& newest)
{
    // The reason names the newest stamp when there is one, and otherwise the present time.
    const QString why = isTimeStamp(newest)
        ? QStringLiteral("、これまでの登録で受け取った最新の日時 %1 より後の日時").arg(stampText(newest))
        : QStringLiteral("現在より後の日時");
    return QStringLiteral("  ") + label + QStringLiteral("：登録状況の記録 ") + storeprogress::recordPath(gDataDir)
        + QStringLiteral(" の ") + key + QStringLiteral("「") + stored + QStringLiteral("」は") + why
        + QStringLiteral("のため、壊れています");
}

QString damagedKeysText(const QStringList& keys)
{
    return QStringLiteral("登録状況の記録 %1 の %2 が、どの登録も書くことのない日時になっていて壊れていたため、"
                          "その日時は使わずに登録しました（どこから読み込んだかはログにあります）。")
        .arg(storeprogress::recordPath(gDataDir), keys.join(QStringLiteral("、")));
}

QDateTime registNow()
{
    return appclock::now();
}

QString registStamp()
{
    return Fmt_DateTime_Sep(registNow(), QString());
}
