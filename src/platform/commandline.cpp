/*
 * Reads the arguments before any application object exists: the name the command was called by,
 * the answer to --help or --version, and the first option the window toolkit would not take. Each
 * scan skips the program's path in the first argument. It compares a two-dash option, in its
 * one-dash form, against three lists: options followed by a value, flags, and options joined to
 * their value by "=".
 */
#include "platform/commandline.h"

#include "project_info.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Qt's own options, as its documentation lists them for a program with widgets (QGuiApplication's,
// QApplication's) and for its X11 platform, with one dash.
const QStringList kToolkitValueOptions = {
    QStringLiteral("-platform"),      QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),        QStringLiteral("-qwindowgeometry"),    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"),  QStringLiteral("-session"),            QStringLiteral("-qmljsdebugger"),
    QStringLiteral("-style"),         QStringLiteral("-stylesheet"),
    // X11
    QStringLiteral("-display"),       QStringLiteral("-name"),               QStringLiteral("-visual"),
    QStringLiteral("-geometry"),      QStringLiteral("-icon"),               QStringLiteral("-title"),
};
// Toolkit options that stand alone, so the argument after one is checked as an argument of its
// own.
const QStringList kToolkitFlags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                   QStringLiteral("-nograb"), QStringLiteral("-dograb")};
// Options that carry their value after "=".
const QStringList kToolkitJoinedOptions = {QStringLiteral("-style="), QStringLiteral("-stylesheet="),
                                           QStringLiteral("-qmljsdebugger=")};

// A dash and a letter, or two dashes: "-" alone and "-0-0" (a window's place) are no options.
bool isOption(const QString& arg)
{
    return arg.size() > 1 && arg[0] == u'-' && (arg[1] == u'-' || arg[1].isLetter());
}

} // namespace

QString commandName(const QStringList& args, const QString& fallback)
{
    // QFileInfo gives an empty name for an empty argument or a path ending in "/", and that name
    // takes the fallback; "/usr/bin/quorvel" gives "quorvel".
    const QString name = args.isEmpty() ? QString() : QFileInfo(args.first()).fileName();
    return name.isEmpty() ? fallback : name;
}

QString helpOrVersionText(const QStringList& args, const QString& name, const std::function<QString(const QString&)>& help)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        // The first match wins: "--version --help" answers with the version line.
        if (args[i] == u"--help" || args[i] == u"-h")
            return help(name);
        if (args[i] == u"--version")
            return name + QStringLiteral(" " QV_VERSION "\n");
    }
    return QString();
}

RefusedOption refusedWindowedOption(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!isOption(arg))
            continue;
        // The toolkit takes its options with two dashes as with one.
        const QString option = arg.startsWith(QStringLiteral("--")) ? arg.mid(1) : arg;
        // The next argument is the value and is skipped, so "-display :0" passes ":0" over. A
        // value at the end, empty or itself an option ("-style -x") counts as missing, and is
        // reported under the argument as typed.
        if (kToolkitValueOptions.contains(option)) {
            if (++i == args.size() || args[i].isEmpty() || isOption(args[i]))
                return {arg, true};
        } else if (!kToolkitFlags.contains(option)
                   && std::none_of(kToolkitJoinedOptions.begin(), kToolkitJoinedOptions.end(),
                                   [&](const QString& o) { return option.startsWith(o); })) {
            // Anything else is unknown: "--foo" is refused as typed, while "--style=fusion" passes
            // as "-style=fusion" once the dashes are folded.
            return {arg, false};
        }
    }
    return {};
}

QString unknownOptionLine(const QString& name, const QString& option)
{
    return name + QStringLiteral(": unknown option '") + option + QStringLiteral("'\n");
}

QString refusedOptionLine(const QString& name, const RefusedOption& refused)
{
    if (refused.valueMissing)
        return name + QStringLiteral(": option '") + refused.option + QStringLiteral("' needs a value\n");
    return unknownOptionLine(name, refused.option);
}

QStringList mainArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString shellWord(const QString& s)
{
    // A word made only of these characters goes back bare; any other word, the empty word too, is
    // wrapped in single quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=@%-]+$"));
    if (plain.match(s).hasMatch())
        return s;
    QString quoted = s;
    // A quote inside ends the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}
