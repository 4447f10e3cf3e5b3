// Training day list benchmark over a stored generated month: one run of the slope day list for
// the busiest training day (the trainer kana table from every CH file, then the day's file: its
// selection, the rows with their horse lookups, the sort and both duplicate passes), against
// reading the CH files and the day's file whole in this process and against cat of them (warm:
// each phase runs once before it is measured; best of five). Prints wall times, ratios and the
// user and system CPU time of the measured runs.
//
//   bench_training <folder>
//
// The feed (5 weeks from 2024-01-01, seed 1) and the store set up from it are kept in <folder>
// (jvfeed/, data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "lists/cho_kana.h"
#include "lists/training_day.h"
#include "platform/stringgrid_model.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cstdio>

namespace {

void print(const char* what, const Timing& t)
{
    std::printf("  %s %.2f ms (cpu user %.3f s, sys %.3f s)\n", what, t.wall * 1e3, t.cpu.user, t.cpu.sys);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_training <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QFileInfo::exists(gDataDir + QStringLiteral("HC/2024")))
        makeGeneratedStore(folder, 5);

    // The busiest training day of the month.
    QMap<QString, int> perDay;
    QStringList hcFiles;
    Get_FileList(gDataDir + QStringLiteral("HC/2024/"), hcFiles, QStringLiteral("HC202401*.sdt"), false);
    for (const QString& f : std::as_const(hcFiles))
        forEachLine(readStoreFile(f), [&](const char* p, qsizetype n) {
            ++perDay[lineField(QByteArray(p, n), Get_HC_FieldA, "ChokyoDate")];
            return true;
        });
    QString day;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        if (day.isEmpty() || it.value() > perDay.value(day))
            day = it.key();
    if (day.isEmpty()) {
        std::fprintf(stderr, "no slope training in January 2024\n");
        return 1;
    }
    const QString Year = day.left(4), MonthDay = day.mid(4, 4);

    ChoKanaTable kana;
    std::size_t listed = 0, selected = 0;
    const Timing files = measure([&] {
        kana.Ld_ChoKanaTbl();
        selected = Sel_Day_Training(TrainingKind::Slope, Year, MonthDay, true, true).lines.size();
    });
    const Timing whole = measure([&] {
        kana.Ld_ChoKanaTbl();
        const DayTrainingLines sel = Sel_Day_Training(TrainingKind::Slope, Year, MonthDay, true, true);
        StringGridModel grid;
        grid.setColCount(kDayTrainingCols);
        grid.setFixedRows(1);
        grid.setRowCount(int(sel.lines.size()) + 1);
        int r = 1;
        for (const QByteArray& line : sel.lines)
            grid.setRowCells(r++, Mk_Day_Training_Row(TrainingKind::Slope, Rd_Training_Line(TrainingKind::Slope, line),
                                                      Year, kana));
        Srt_Day_Training_Date(grid, TrainingKind::Slope, true);
        std::vector<QStringList> rows = Cpy_TmpList(Grid_Data_Rows(grid));
        Del_DupRows(rows);
        listed = rows.size();
    });

    QStringList read;
    Get_FileList(gDataDir + QStringLiteral("CH/"), read, QStringLiteral("*.sdt"), true);
    read << Mk_HC_Path(Year, MonthDay);
    qint64 bytes = 0;
    for (const QString& f : std::as_const(read))
        bytes += QFileInfo(f).size();
    const Timing readWhole = measure([&] { readAll(read); });
    const Timing catted = measure([&] { cat(read); }, true);

    std::printf("day %s: %zu lines selected, %zu rows listed, kana table of %d trainers\n", qPrintable(day), selected,
                listed, kana.size());
    std::printf("files: %lld (the CH files and the day's file), %.1f KB\n", qint64(read.size()), bytes / 1024.0);
    print("kana table and selection", files);
    print("whole run with the rows", whole);
    print("read whole", readWhole);
    print("cat", catted);
    std::printf("  kana table and selection / cat %.2f, / read whole %.2f\n", files.wall / catted.wall,
                files.wall / readWhole.wall);
    std::printf("  whole run / cat %.2f, / read whole %.2f\n", whole.wall / catted.wall, whole.wall / readWhole.wall);
    return 0;
}
