// Shift-JIS conversion and field padding of a stored-line sized text.
#include "store/text_helpers.h"

#include <benchmark/benchmark.h>

namespace {

QString sampleLine()
{
    QString line = QStringLiteral("東京優駿（日本ダービー）");
    // The 12-character title plus 111 copies of the 11-character chunk gives 1233 characters, the
    // first length not below 1230.
    while (line.size() < 1230)
        line += QStringLiteral("2024110305 ");
    return line;
}

void BM_EncodeLine(benchmark::State& st)
{
    const QString line = sampleLine();
    // DoNotOptimize keeps each result, so the conversion is not dropped as unused.
    for (auto _ : st)
        benchmark::DoNotOptimize(Cnv_Uni_SJIS(line));
}
BENCHMARK(BM_EncodeLine);

void BM_DecodeLine(benchmark::State& st)
{
    // The line is encoded once before the loop, so only decoding is timed.
    const QByteArray line = Cnv_Uni_SJIS(sampleLine());
    for (auto _ : st)
        benchmark::DoNotOptimize(Cnv_SJIS_Uni(line));
}
BENCHMARK(BM_DecodeLine);

void BM_PadField(benchmark::State& st)
{
    const QByteArray v = Cnv_Uni_SJIS(QStringLiteral("　ディープインパクト　　"));
    for (auto _ : st)
        benchmark::DoNotOptimize(Pad_Ansi_Right(v, 36));
}
BENCHMARK(BM_PadField);

} // namespace

BENCHMARK_MAIN();
