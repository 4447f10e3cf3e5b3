#include "platform/commandline.h"

#include "project_info.h"

#include <QFileInfo>

QString commandName(const QStringList& args, const QString& fallback)
{
    const QString name = args.isEmpty() ? QString() : QFileInfo(args.first()).fileName();
    return name.isEmpty() ? fallback : name;
}

QString infoOptionAnswer(const QStringList& args, const QString& name, const std::function<QString(const QString&)>& help)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--help" || args[i] == u"-h")
            return help(name);
        if (args[i] == u"--version")
            return name + QStringLiteral(" " QV_VERSION "\n");
    }
    return QString();
}

QStringList mainArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}
