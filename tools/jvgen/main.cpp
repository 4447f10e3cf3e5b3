// jvgen (installed as quorvel-jvgen): writes a synthetic JV-Data feed for the local JV-Link
// stand-in, or checks one.
//   jvgen --help | --version
//   jvgen --out <feedDir> --from yyyymmdd --to yyyymmdd --seed N [--next-weekend] [--older] [--no-history]
//   jvgen --check <feedDir>
//   jvgen --demo [--from yyyymmdd] [--to yyyymmdd] [--seed N] [--no-history]
// The feed holds the results of the races before --from that the careers of its horses were run
// in, from the day "history from" names, unless --no-history.
// --demo writes the demo feed into the program folder (found as the program finds it) unless it
// is there, and prints the day its first setup starts on.
#include "check.h"
#include "demo.h"
#include "generator.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"
#include "project_info.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTextStream>

#include <exception>
#include <unistd.h>

namespace {

QString usage(const QString& name)
{
    const QString pad(name.size(), u' ');
    return QStringLiteral("usage: %1 --demo [--from yyyymmdd] [--to yyyymmdd] [--seed N] [--no-history]\n"
                          "       %1 --out <feedDir> --from yyyymmdd --to yyyymmdd --seed N\n"
                          "       %2 [--next-weekend] [--older] [--no-history]\n"
                          "       %1 --check <feedDir>\n"
                          "       %1 --help | --version\n")
        .arg(name, pad);
}

QString helpText(const QString& name)
{
    return usage(name)
        + QStringLiteral("\n"
                         "Writes a synthetic race-data feed for Quorvel, or checks one.\n"
                         "  --demo          write the demo feed into the program folder, unless it is\n"
                         "                  there, and print the day its first setup starts on\n"
                         "  --out DIR       the folder to write a feed to (missing or empty)\n"
                         "  --from, --to    the first and the last race day\n"
                         "  --seed N        the seed of the world; the same seed makes the same feed\n"
                         "  --next-weekend  add the cards and real-time data of the next race days\n"
                         "  --older         write the older data format\n"
                         "  --no-history    leave out the results before --from\n"
                         "  --check DIR     check a feed's invariants; exits with 1 when one breaks\n"
                         "  --help          show this text and exit\n"
                         "  --version       show the version and exit\n"
                         "See the manual page " QV_GENERATOR_NAME "(1).\n");
}

// The program's window reads every line; a terminal shows one, updated in place.
DemoProgressForm progressForm()
{
    if (qEnvironmentVariableIsSet(kDemoProgressReader))
        return DemoProgressForm::Lines;
    return ::isatty(STDOUT_FILENO) ? DemoProgressForm::InPlace : DemoProgressForm::Tenths;
}

// Writes the feed and prints what it holds; false when it could not. progress: told how far it is.
// japanese: the demo's lines in a Japanese session.
bool generate(jvgen::Options o, const QString& name, QTextStream& out, QTextStream& err,
              DemoProgressPrinter* progress = nullptr, bool japanese = false)
{
    if (progress)
        o.progress = std::ref(*progress);
    try {
        QElapsedTimer t;
        t.start();
        const jvgen::FeedSummary s = jvgen::generateFeed(o);
        const QString history = jvgen::historyStart(o.from).toString(QStringLiteral("yyyyMMdd"));
        if (japanese) {
            out << QStringLiteral("%1 レース、%2 レコード、%3 ファイル、%4 MiB、%5 秒\n")
                       .arg(s.races.size())
                       .arg(s.records)
                       .arg(s.files)
                       .arg(s.bytes / (1024 * 1024))
                       .arg(t.elapsed() / 1000.0);
            if (o.history)
                out << QStringLiteral("%1 からの過去のレース結果を含みます\n").arg(history);
        } else {
            out << s.races.size() << " races, " << s.records << " records in " << s.files << " files, "
                << s.bytes / (1024 * 1024) << " MiB, " << t.elapsed() / 1000.0 << " s\n";
            if (o.history)
                out << "history from " << history << "\n";
        }
    } catch (const std::exception& e) {
        if (progress)
            progress->end();
        err << name << ": " << (japanese ? QStringLiteral("デモデータを作成できません: ") : QString()) << e.what() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = mainArguments(argc, argv);
    const QString name = commandName(args, QStringLiteral("jvgen"));
    const QString answer = helpOrVersionText(args, name, helpText);
    if (!answer.isEmpty()) {
        QTextStream(stdout) << answer;
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (args.size() == 3 && args[1] == u"--check") {
        QElapsedTimer t;
        t.start();
        const jvgen::CheckReport report = jvgen::checkFeed(args[2]);
        QTextStream(stdout) << report.text() << "checked in " << t.elapsed() / 1000.0 << " s\n";
        return report.ok() ? 0 : 1;
    }
    jvgen::Options o;
    o.history = true;
    bool demo = false;
    bool ok = true;
    QString unknown; // an option this command does not know
    // The options that take a value: one met in the loop below lacks it.
    const QStringList kValueOptions = {QStringLiteral("--out"), QStringLiteral("--from"), QStringLiteral("--to"),
                                       QStringLiteral("--seed"), QStringLiteral("--check")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--next-weekend")
            o.nextWeekend = true;
        else if (a == u"--older")
            o.older = true;
        else if (a == u"--no-history")
            o.history = false;
        else if (a == u"--demo")
            demo = true;
        else if (a == u"--out" && hasValue)
            o.out = args[++i];
        else if (a == u"--from" && hasValue)
            o.from = QDate::fromString(args[++i], QStringLiteral("yyyyMMdd"));
        else if (a == u"--to" && hasValue)
            o.to = QDate::fromString(args[++i], QStringLiteral("yyyyMMdd"));
        else if (a == u"--seed" && hasValue)
            o.seed = args[++i].toULongLong(&ok);
        else if (a.startsWith(u'-') && a != u"-" && !kValueOptions.contains(a))
            unknown = a;
        else
            ok = false; // a value missing, or an argument out of place
        ok = ok && unknown.isEmpty();
        if (!ok)
            break;
    }
    // The program's window shows the demo's lines as they are: in Japanese in a Japanese session.
    const bool japanese = demo && japaneseSession(QProcessEnvironment::systemEnvironment());
    DemoFeedWriter demoFeed(programFolder(), japanese);
    if (demo) {
        const jvgen::Options d = jvgen::demoOptions(QDate::currentDate());
        ok = ok && o.out.isEmpty();
        o.from = o.from.isValid() ? o.from : d.from;
        o.to = o.to.isValid() ? o.to : d.to;
        o.nextWeekend = d.nextWeekend;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!ok || (!demo && o.out.isEmpty()) || !o.from.isValid() || !o.to.isValid() || o.to < o.from) {
        if (!unknown.isEmpty())
            err << unknownOptionLine(name, unknown);
        err << usage(name);
        return 2;
    }
    if (!demo)
        return generate(o, name, out, err) ? 0 : 1;

    const DemoFeedFiles& files = demoFeed.files();
    QString error;
    // Looked at again once the lock is held: another generator may have written it meanwhile.
    if (!files.written() && !demoFeed.prepare(out, &error)) {
        err << name << ": " << error << "\n";
        return 1;
    }
    if (!files.written()) {
        out << (japanese ? QStringLiteral("デモデータを %1 に作成しています（1分ほどかかります）…")
                         : QStringLiteral("Writing the demo feed to %1 (a minute or so) ..."))
                   .arg(files.feedDir())
            << Qt::endl;
        o.out = demoFeed.partDir();
        DemoProgressPrinter progress(out, progressForm());
        if (!generate(o, name, out, err, &progress, japanese))
            return 1;
        if (!demoFeed.finish(o.history ? jvgen::historyStart(o.from) : o.from, out, &error)) {
            err << name << ": " << error << "\n";
            return 1;
        }
    } else if (!demoFeed.keepDayBeside(&error)) {
        err << name << ": " << error << "\n";
        return 1;
    }
    if (files.firstDay().isValid())
        out << jvgen::demoDayLine(files.firstDay(), japanese) << "\n";
    return 0;
}
