// Lookups of the rating engine that the speed figures make per past run: standard times and
// class levels.
#include "rating/class_levels.h"
#include "rating/stdtime.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StdTimeHit(benchmark::State& st)
{
    Set_StdTime_Tbls();
    const QString jyo = QStringLiteral("05"), key = QStringLiteral("ダ2100");
    for (auto _ : st)
        benchmark::DoNotOptimize(Get_StdTbl1_Val(jyo, key));
}
BENCHMARK(BM_StdTimeHit);

// A key with no row (an obstacle course) also compares the row bytes.
void BM_StdTimeMiss(benchmark::State& st)
{
    Set_StdTime_Tbls();
    const QString jyo = QStringLiteral("05"), key = QStringLiteral("障3000");
    for (auto _ : st)
        benchmark::DoNotOptimize(Get_StdTbl1_Val(jyo, key));
}
BENCHMARK(BM_StdTimeMiss);

void BM_CentralLevel(benchmark::State& st)
{
    const QString md = QStringLiteral("1124"), jyo = QStringLiteral("05"), syu = QStringLiteral("13"),
                  joken = QStringLiteral("999"), grade = QStringLiteral("A"), kigo = QStringLiteral("A00"),
                  name = QStringLiteral("ジャパンＣ");
    for (auto _ : st)
        benchmark::DoNotOptimize(Get_ChuCls_Base(md, jyo, syu, joken, grade, kigo, name));
}
BENCHMARK(BM_CentralLevel);

} // namespace

BENCHMARK_MAIN();
