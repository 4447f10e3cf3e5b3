#include "platform/commandline.h"

#include "project_info.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The toolkit's own options, as its documentation lists them for a program with windows.
const QStringList kToolkitValueOptions = {
    QStringLiteral("-platform"),      QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),        QStringLiteral("-qwindowgeometry"),    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"),  QStringLiteral("-session"),            QStringLiteral("-display"),
    QStringLiteral("-geometry"),      QStringLiteral("-style"),              QStringLiteral("-stylesheet"),
};
const QStringList kToolkitFlags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount")};
// Options that carry their value after "=".
const QStringList kToolkitJoinedOptions = {QStringLiteral("-style="), QStringLiteral("-stylesheet="),
                                           QStringLiteral("-qmljsdebugger=")};

} // namespace

QString commandName(const QStringList& args, const QString& fallback)
{
    const QString name = args.isEmpty() ? QString() : QFileInfo(args.first()).fileName();
    return name.isEmpty() ? fallback : name;
}

QString helpOrVersionText(const QStringList& args, const QString& name, const std::function<QString(const QString&)>& help)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--help" || args[i] == u"-h")
            return help(name);
        if (args[i] == u"--version")
            return name + QStringLiteral(" " QV_VERSION "\n");
    }
    return QString();
}

QString unknownWindowedOption(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(u'-') || arg == u"-")
            continue;
        // The toolkit takes its options with two dashes as with one.
        const QString option = arg.startsWith(QStringLiteral("--")) ? arg.mid(1) : arg;
        if (kToolkitValueOptions.contains(option))
            ++i;
        else if (!kToolkitFlags.contains(option)
                 && std::none_of(kToolkitJoinedOptions.begin(), kToolkitJoinedOptions.end(),
                                 [&](const QString& o) { return option.startsWith(o); }))
            return arg;
    }
    return QString();
}

QString unknownOptionLine(const QString& name, const QString& option)
{
    return name + QStringLiteral(": unknown option '") + option + QStringLiteral("'\n");
}

QStringList mainArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}
