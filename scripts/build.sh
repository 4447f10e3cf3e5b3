#!/usr/bin/env bash
# Configures (once) and builds the project in build/: the targets named as arguments, or all but
# the benchmarks (each by its name, or "benchmarks" for every one). QV_UNITY_BATCH_SIZE, when set
# at the first configure, is the sources per unity batch (0: a target in one unit; see
# CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ${QV_UNITY_BATCH_SIZE:+-DQV_UNITY_BATCH_SIZE="$QV_UNITY_BATCH_SIZE"}
fi
cmake --build build -j"$(nproc)" ${1:+--target "$@"}
