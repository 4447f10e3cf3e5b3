// Build helper: writes the program's icon as <dir>/<n>x<n>/apps/quorvel.png for each size n
// given, the same picture the program's windows show.
#include "app/program_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: icon_png <dir> <size>...\n";
        return 2;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        const int n = args[i].toInt();
        const QString dir = args[1] + QStringLiteral("/%1x%1/apps").arg(n);
        const QString file = dir + QStringLiteral("/quorvel.png");
        if (n < 1 || !QDir().mkpath(dir) || !programIconImage(n).save(file, "PNG")) {
            QTextStream(stderr) << "icon_png: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
