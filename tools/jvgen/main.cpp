// jvgen: writes a synthetic JV-Data feed for the local JV-Link stand-in, or checks one.
//   jvgen --out <feedDir> --from yyyymmdd --to yyyymmdd --seed N [--next-weekend] [--older] [--no-history]
//   jvgen --check <feedDir>
// The feed holds the results of the races before --from that the careers of its horses were run
// in, from the day "history from" names, unless --no-history.
#include "check.h"
#include "generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <exception>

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
    QTextStream err(stderr);
    if (!ok || o.out.isEmpty() || !o.from.isValid() || !o.to.isValid() || o.to < o.from) {
        err << "usage: jvgen --out <feedDir> --from yyyymmdd --to yyyymmdd --seed N [--next-weekend] [--older] [--no-history]\n"
               "       jvgen --check <feedDir>\n";
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        const jvgen::FeedSummary s = jvgen::generateFeed(o);
        QTextStream out(stdout);
        out << s.races.size() << " races, " << s.records << " records in " << s.files << " files, "
            << s.bytes / (1024 * 1024) << " MiB, " << t.elapsed() / 1000.0 << " s\n";
        if (o.history)
            out << "history from " << jvgen::historyStart(o.from).toString(QStringLiteral("yyyyMMdd")) << "\n";
    } catch (const std::exception& e) {
        err << "jvgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
