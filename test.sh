#!/usr/bin/env bash
# Installs what is missing, builds everything but the benchmarks (which no test runs) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh test "$0"
./scripts/build.sh
cd build
# The soft limit of open files that a desktop session gives a user; the hard one as it is.
hard=$(ulimit -Hn)
if [ "$hard" = unlimited ] || [ "$hard" -gt 1024 ]; then
  ulimit -Sn 1024
fi
# One test more than cores: several suites mostly wait (for the installed program and a display,
# for another process's lock or save), and the one more keeps the cores busy meanwhile.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(( $(nproc) + 1 ))" --timeout 900
