#include "main/window_system.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <xcb/xcb.h>

namespace {

// The value of the last -option or --option among the arguments, else `fallback`.
QString optionValue(const QStringList& args, const QString& option, const QString& fallback)
{
    QString value = fallback;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u'-' + option || args[i] == QStringLiteral("--") + option)
            value = args[++i];
    }
    return value;
}

// The keys of the platform plugins Qt would find: in the folder -platformpluginpath or
// QT_QPA_PLATFORM_PLUGIN_PATH names, and in platforms/ of that folder and of its plugin folders.
// Only their metadata is read; none is loaded.
QStringList platformPluginKeys(const QStringList& args)
{
    QStringList dirs = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    const QString own = optionValue(args, QStringLiteral("platformpluginpath"), qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    QStringList keys;
    auto addKeys = [&](const QString& dir) {
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files)) {
            const QJsonObject meta = QPluginLoader(file.filePath()).metaData();
            if (!meta.value(QStringLiteral("IID")).toString().startsWith(QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
                continue;
            for (const QJsonValue& key : meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                keys << key.toString().toLower();
        }
    };
    if (!own.isEmpty()) {
        addKeys(own);
        dirs << own;
    }
    for (const QString& dir : dirs)
        addKeys(dir + QStringLiteral("/platforms"));
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

// Whether the X server `display` names takes a connection.
bool displayAccepts(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool accepted = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return accepted;
}

} // namespace

QString windowSystemProblem(const QStringList& args)
{
    QString platforms = optionValue(args, QStringLiteral("platform"), qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (platforms.isEmpty()) {
        // Qt's own choice: Wayland first in a Wayland session, then X11, its default here.
        platforms = QStringLiteral("xcb");
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
            platforms.prepend(QStringLiteral("wayland;"));
    }
    const QStringList keys = platformPluginKeys(args);
    QString why;
    for (const QString& platform : platforms.split(u';', Qt::SkipEmptyParts)) {
        // A platform's options follow its name after a colon.
        const QString key = platform.section(u':', 0, 0).toLower();
        if (!keys.contains(key)) {
            why += QStringLiteral("プラットフォーム「%1」はありません（使えるもの：%2）。").arg(key, keys.join(u'、'));
            continue;
        }
        if (key != u"xcb")
            return QString();
        const QString display = optionValue(args, QStringLiteral("display"), qEnvironmentVariable("DISPLAY"));
        if (display.isEmpty())
            why += QStringLiteral("ディスプレイがありません（環境変数 DISPLAY も -display の指定もありません）。");
        else if (!displayAccepts(display))
            why += QStringLiteral("ディスプレイ「%1」に接続できません。").arg(display);
        else
            return QString();
    }
    return QStringLiteral("ウィンドウを開けません。") + why;
}
