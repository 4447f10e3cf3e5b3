#include "app/read_only.h"

#include "app/globals.h"
#include "platform/ui/msgbox.h"
#include "store/ini_write.h"

QString readOnlyTitle(const QString& caption)
{
    if (storeAbsent())
        return caption + QStringLiteral(" - 読み取り専用（データフォルダ %1 が見つかりません）").arg(gMissingDataDir);
    if (gUmaDbMode == u"禁止")
        return caption + QStringLiteral(" - 読み取り専用（設定ファイルの mode=readonly）");
    return caption;
}

QString storeAbsentText(const QString& what)
{
    return QStringLiteral("データフォルダ %1 が見つからないため、今回は読み取り専用で起動しています。\r\n"
                          "%2は行えません。何も保存しません。\r\n\r\n"
                          "ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。")
        .arg(gMissingDataDir, what);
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

bool refusedWithoutStore(QWidget* parent, const QString& what)
{
    if (!storeAbsent())
        return false;
    showMessage(parent, kAppCaption, storeAbsentText(what), MsgIcon::Warning);
    return true;
}
