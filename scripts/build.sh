#!/usr/bin/env bash
# Configures (once) and builds the project in build/: the targets named as arguments, or all but
# the benchmarks (each by its name, or "benchmarks" for every one).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build -j"$(nproc)" ${1:+--target "$@"}
