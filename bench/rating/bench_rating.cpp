// Lookups of the rating engine that the speed figures make per past run: standard times and
// class levels.
#include "rating/class_levels.h"
#include "rating/stdtime.h"

#include <benchmark/benchmark.h>

namespace {

// A key without a row (an obstacle course) also compares the rows' bytes.
void BM_StdTime(benchmark::State& st, const char* key)
{
    Set_StdTime_Tbls();
    const QString jyo = QStringLiteral("05"), courseKey = QString::fromUtf8(key);
    for (auto _ : st)
        benchmark::DoNotOptimize(Get_StdTbl1_Val(jyo, courseKey));
}
BENCHMARK_CAPTURE(BM_StdTime, hit, "ダ2100");
BENCHMARK_CAPTURE(BM_StdTime, miss, "障3000");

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
