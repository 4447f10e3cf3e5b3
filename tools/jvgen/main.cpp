// jvgen: writes a synthetic JV-Data feed for the local JV-Link stand-in, or checks one.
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
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <exception>

namespace {

// Writes the feed and prints what it holds; false when it could not.
bool generate(const jvgen::Options& o, QTextStream& out, QTextStream& err)
{
    try {
        QElapsedTimer t;
        t.start();
        const jvgen::FeedSummary s = jvgen::generateFeed(o);
        out << s.races.size() << " races, " << s.records << " records in " << s.files << " files, "
            << s.bytes / (1024 * 1024) << " MiB, " << t.elapsed() / 1000.0 << " s\n";
        if (o.history)
            out << "history from " << jvgen::historyStart(o.from).toString(QStringLiteral("yyyyMMdd")) << "\n";
    } catch (const std::exception& e) {
        err << "jvgen: " << e.what() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
        else
            ok = false;
        if (!ok)
            break;
    }
    const jvgen::DemoFeed demoFeed(programFolder());
    if (demo) {
        const jvgen::Options d = jvgen::demoOptions(QDate::currentDate());
        ok = ok && o.out.isEmpty();
        o.out = demoFeed.partDir();
        o.from = o.from.isValid() ? o.from : d.from;
        o.to = o.to.isValid() ? o.to : d.to;
        o.nextWeekend = d.nextWeekend;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!ok || o.out.isEmpty() || !o.from.isValid() || !o.to.isValid() || o.to < o.from) {
        err << "usage: jvgen --out <feedDir> --from yyyymmdd --to yyyymmdd --seed N [--next-weekend] [--older] [--no-history]\n"
               "       jvgen --check <feedDir>\n"
               "       jvgen --demo [--from yyyymmdd] [--to yyyymmdd] [--seed N] [--no-history]\n";
        return 2;
    }
    if (!demo)
        return generate(o, out, err) ? 0 : 1;

    if (!demoFeed.exists()) {
        QString error;
        if (!demoFeed.prepare(&error)) {
            err << "jvgen: " << error << "\n";
            return 1;
        }
        out << "Writing the demo feed to " << demoFeed.feedDir() << " (a minute or so) ..." << Qt::endl;
        if (!generate(o, out, err))
            return 1;
        if (!demoFeed.finish(o.history ? jvgen::historyStart(o.from) : o.from, &error)) {
            err << "jvgen: " << error << "\n";
            return 1;
        }
    }
    if (demoFeed.firstDay().isValid())
        out << jvgen::demoDayLine(demoFeed.firstDay()) << "\n";
    return 0;
}
