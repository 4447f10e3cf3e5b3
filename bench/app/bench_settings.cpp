// Settings file benchmark: a settings file with many small sections after the default ones, read,
// saved, taken through the start's read and write-back, the close's write and one key write,
// against reading its bytes whole. Prints the best wall time of the runs, its user and system CPU
// time and the ratio to the plain read.
//
//   bench_settings <work folder> [sections] [runs]   (defaults 200000 and 3)
#include "../bench_measure.h"

#include "app/settings.h"
#include "platform/inifile.h"
#include "store/globals.h"
#include "store/ini_write.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_settings <work folder> [sections] [runs]\n");
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int sections = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    if (!QDir().mkpath(work))
        return 1;
    gExeDir = work;
    const QString path = settingsFilePath();

    // The default file, then the sections, each with one key.
    if (!Mk_Default_Ini())
        return 1;
    QByteArray bytes = readFile(path);
    bytes.reserve(bytes.size() + qsizetype(sections) * 20);
    for (int i = 0; i < sections; ++i)
        bytes += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i % 97) + "\r\n";
    if (!writeFile(path, bytes))
        return 1;
    std::printf("settings file: %d sections, %.1f MB\n", sections, bytes.size() / 1e6);

    const auto restore = [&] {
        if (!writeFile(path, bytes))
            std::exit(1);
    };
    struct Phase {
        const char* name;
        std::function<void()> reset, run;
    };
    const Phase phases[] = {
        {"read bytes", {}, [&] { readFile(path); }},
        {"load", {}, [&] { IniFile ini(path); }},
        {"load, save", restore,
         [&] {
             IniFile ini(path);
             if (!ini.save())
                 std::exit(1);
         }},
        // As the start does: the values, then their write-back in one save.
        {"start", restore,
         [&] {
             IniFile ini(path);
             const StartSettings s = Rd_Start_Settings(&ini, work, 490);
             for (const IniKey& k : s.writes)
                 ini.writeString(k.section, k.key, k.value);
             if (!ini.save())
                 std::exit(1);
         }},
        // As the close does: the window's bounds and state in one save.
        {"close", restore,
         [&] {
             IniFile ini(path);
             for (const char* key : {"top", "left", "height", "width", "state"})
                 ini.writeString(QStringLiteral("WINDOW"), QString::fromLatin1(key), QStringLiteral("100"));
             if (!ini.save())
                 std::exit(1);
         }},
        {"one new key", restore,
         [&] {
             if (!Wrt_Ini_Str(QStringLiteral("UMA_DB"), QStringLiteral("HOYU_ltime"), QStringLiteral("20240101000000")))
                 std::exit(1);
         }},
    };
    double readWall = 0;
    for (const Phase& p : phases) {
        const Timing t = measure(p.run, false, runs, p.reset);
        if (readWall == 0)
            readWall = t.wall;
        std::printf("%-12s %9.4f s  user %8.4f s  sys %7.4f s  %7.1f x read\n", p.name, t.wall, t.cpu.user, t.cpu.sys,
                    t.wall / readWall);
    }
    QFile::remove(path);
    return 0;
}
