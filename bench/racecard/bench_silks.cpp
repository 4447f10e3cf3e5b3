// Racing-colour pictures of a card: the fetch of every runner's picture (the card's 服色取得)
// through the stand-in, over an 18-runner card whose owners' pictures the feed holds but two (the
// placeholder, kept once as the shared picture). The data folder is held as the start holds it.
// Prints the best wall time of a fetch with its user and system CPU time, its syncs (fdatasync,
// fsync and syncfs calls) and the pictures it left in the store, against the store's saves of the
// same pictures alone and against reading them from the feed in this process; and the fetch with its
// syncs answered at once (its own work, without the disk's waits).
//
//   bench_silks [folder [runs]]   (the store in a temporary folder under folder, by default the
//                                  system's; 20 timed runs after one to warm up)
#include "../bench_measure.h"
#include "../sync_count.h"
#include "pictures.h"

#include "platform/cp932.h"
#include "platform/jvlink_local.h"
#include "platform/savefile.h"
#include "platform/stringgrid_model.h"
#include "racecard/card_silks.h"
#include "store/aux_paths.h"
#include "store/breeder.h"
#include "store/globals.h"
#include "store/layout.h"
#include "store/paths.h"
#include "store/progress.h"
#include "store/records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRunners = 18;
constexpr int kWithout = 2; // owners whose description has no picture

QString ownerCode(int i)
{
    return QStringLiteral("3%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

QString description(int i)
{
    return QStringLiteral("青、白星%1本輪").arg(i + 1);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The feed's pictures and their index, the owners' lines in the store, the card's runner grid.
bool makeCard(const QString& home, StringGridModel& uma, QStringList& pictures)
{
    const QString fuku = home + QStringLiteral("jvfeed/FUKU/");
    if (!QDir().mkpath(fuku) || !writeFile(fuku + QStringLiteral("placeholder.bmp"), jvgen::placeholderBitmap()))
        return false;
    QByteArray index;
    uma.setColCount(46);
    uma.setRowCount(kRunners + 1);
    for (int i = 0; i < kRunners; ++i) {
        if (i >= kWithout) {
            const QString file = QStringLiteral("fk%1.bmp").arg(i);
            // Pictures of the generator's size, each its own.
            QByteArray bitmap = jvgen::placeholderBitmap();
            bitmap[bitmap.size() - 1] = char(i);
            if (!writeFile(fuku + file, bitmap))
                return false;
            pictures << fuku + file;
            index += file.toLatin1() + '\t' + cp932::encode(description(i)) + "\r\n";
        }
        RecordBuilder b(BN_Layout());
        b.set("DataKubun", "1").set("MakeDate", "20240101").set("BanusiCode", ownerCode(i)).set("Fukusyoku", description(i));
        if (!Set_BN_Rec(b.bytes(), int(b.bytes().size()), gBNRec))
            return false;
        BnuMasADD();
        uma.setCells(44, i + 1, ownerCode(i));
        uma.setCells(45, i + 1, Mk_FK_Path(ownerCode(i)));
    }
    return writeFile(fuku + QStringLiteral("fuku.txt"), index);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir(base + QStringLiteral("/bench_silks-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString home = dir.path() + QStringLiteral("/");
    gDataDir = home + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    storeprogress::anchor(gDataDir);
    StringGridModel uma;
    QStringList pictures;
    if (!makeCard(home, uma, pictures)) {
        std::fprintf(stderr, "cannot write the card's feed or owners in %s\n", qPrintable(home));
        return 1;
    }
    LocalJVLink jv(home);
    if (jv.JVInit(QString()) != 0) {
        std::fprintf(stderr, "the stand-in does not start in %s\n", qPrintable(home));
        return 1;
    }

    Get_All_Fuku(uma, kRunners, jv); // the first fetch keeps the shared picture too
    const synccount::Syncs before = synccount::Syncs::now();
    Get_All_Fuku(uma, kRunners, jv);
    const synccount::Syncs syncs = synccount::Syncs::now() - before;
    const int kept = int(QDir(gDataDir + QStringLiteral("FK")).entryList(QDir::Files).size());

    const Timing fetch = measure([&] { Get_All_Fuku(uma, kRunners, jv); }, false, runs);
    synccount::g_skip = true;
    const Timing unsynced = measure([&] { Get_All_Fuku(uma, kRunners, jv); }, false, runs);
    synccount::g_skip = false;
    const Timing read = measure([&] { readAll(pictures); }, false, runs);
    // The store's saves alone: each picture the fetch keeps, saved as the store saves it.
    QList<QByteArray> bytes;
    for (const QString& p : std::as_const(pictures))
        bytes << readStoreFile(p);
    const Timing saves = measure([&] {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            saveWholeFile(Mk_FK_Path(ownerCode(int(i) + kWithout)), bytes[i]);
    }, false, runs);
    std::printf("a card's pictures (%d runners, %d without a picture), the store in %s\n", kRunners, kWithout,
                qPrintable(gDataDir));
    std::printf("  fetch   %8.2f ms  user %6.2f ms  sys %6.2f ms  %ld fdatasync, %ld fsync, %ld syncfs; %d pictures in FK/\n",
                fetch.wall * 1e3, fetch.cpu.user * 1e3, fetch.cpu.sys * 1e3, syncs.calls[0], syncs.calls[1],
                syncs.calls[2], kept);
    std::printf("  the fetch with its syncs answered at once %8.2f ms  user %6.2f ms  sys %6.2f ms\n", unsynced.wall * 1e3,
                unsynced.cpu.user * 1e3, unsynced.cpu.sys * 1e3);
    std::printf("  the store's saves of those pictures alone %8.2f ms  user %6.2f ms  sys %6.2f ms: the fetch takes %.2f x that\n",
                saves.wall * 1e3, saves.cpu.user * 1e3, saves.cpu.sys * 1e3, fetch.wall / saves.wall);
    std::printf("  reading the feed's pictures %8.3f ms: the fetch takes %.0f x that\n", read.wall * 1e3,
                fetch.wall / read.wall);
    storeprogress::anchor(QString());
    return 0;
}
