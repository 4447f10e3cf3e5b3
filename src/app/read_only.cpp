#include "app/read_only.h"

#include "app/globals.h"
#include "platform/ui/msgbox.h"
#include "platform/inifile.h"
#include "store/ini_write.h"
#include "store/progress.h"

namespace {

// Why the data folder is absent, as a sentence's subject and its end ("ため" follows).
QString absentReason()
{
    return gDataDirEmpty ? QStringLiteral("データフォルダ %1 にデータがない").arg(gMissingDataDir)
                         : QStringLiteral("データフォルダ %1 が見つからない").arg(gMissingDataDir);
}

} // namespace

QString readOnlyTitle(const QString& caption)
{
    if (storeAbsent())
        return caption
               + (gDataDirEmpty ? QStringLiteral(" - 読み取り専用（データフォルダ %1 にデータがありません）")
                                : QStringLiteral(" - 読み取り専用（データフォルダ %1 が見つかりません）"))
                     .arg(gMissingDataDir);
    if (gUmaDbMode == u"禁止")
        return caption + QStringLiteral(" - 読み取り専用（設定ファイルの mode=readonly）");
    return caption;
}

QString storeAbsentText(const QString& what)
{
    return QStringLiteral("%1ため、今回は読み取り専用で起動しています。\r\n"
                          "%2は行えません。何も保存しません。\r\n\r\n")
               .arg(absentReason(), what)
           + (gDataDirEmpty ? QStringLiteral("ディスクを接続してこのフォルダにマウントしてから、Quorvelを起動し直してください。")
                            : QStringLiteral("ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。"));
}

QString setUpRefusalText()
{
    if (storeAbsent())
        return storeAbsentText(QStringLiteral("データの追加"));
    if (gUmaDbMode == u"禁止")
        return QStringLiteral("設定ファイル %1 の [UMA_DB] の mode=readonly により、読み取り専用で起動しています。\r\n"
                              "データの追加は行えません。")
            .arg(settingsFilePath());
    return QString();
}

const QStringList& storeWritingCommands()
{
    static const QStringList names = {"mnuBabaUpd", "mnuBabaUpdDate", "mnuSBmake"};
    return names;
}

QString setUpHereText()
{
    return setUpRefusalText()
           + QStringLiteral("\r\n\r\nこのフォルダに最初から新しくセットアップする場合は「はい」を押してください。"
                            "前回のデータ（マウントされていないディスクの中）には何も書き込みません。"
                            "Quorvelを起動し直すと、このフォルダにセットアップできます。");
}

void askSetUp(QWidget* parent)
{
    if (!storeAbsent() || !gDataDirEmpty) {
        showMessage(parent, kAppCaption, setUpRefusalText(), MsgIcon::Warning);
        return;
    }
    if (showMessage(parent, kAppCaption, setUpHereText(), MsgIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The folder gets a record of its own with nothing registered: no longer empty, it is a new
    // store at the next start.
    try {
        storeprogress::save(gMissingDataDir, [](IniFile& record, const QString&) { storeprogress::clearProgress(record); });
    } catch (const std::exception& e) {
        showMessage(parent, kAppCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
        return;
    }
    showMessage(parent, kAppCaption,
                QStringLiteral("Quorvelを起動し直すと、データフォルダ %1 にセットアップできます。").arg(gMissingDataDir),
                MsgIcon::Information);
}

bool refusedWithoutStore(QWidget* parent, const QString& what)
{
    if (!storeAbsent())
        return false;
    showMessage(parent, kAppCaption, storeAbsentText(what), MsgIcon::Warning);
    return true;
}
