#!/usr/bin/env bash
# Builds the project but the benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test there; any report fails the run. Arguments go to ctest (e.g.
# -R test_details).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh test "$0"

# float-cast-overflow is undefined behaviour too, but not part of GCC's "undefined" group.
sanitizers="address,undefined,float-cast-overflow"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
cmake --build build-asan -j"${JOBS:-3}"

# Leaks are not checked: Qt, fontconfig and ICU keep process-wide caches that are never freed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:suppressions=$PWD/scripts/asan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
cd build-asan
# A suite runs up to about 20 minutes here on a busy machine (the generated feeds' checks and
# setups): the limit only catches one that hangs.
ctest -j"${JOBS:-3}" --output-on-failure --no-tests=error --timeout 3600 "$@"
