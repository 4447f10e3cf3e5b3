#!/usr/bin/env bash
# Makes the Debian package in build-package/, a build of its own without the tests and the
# benchmarks, and prints the package file's path. Installs the build packages first when some
# are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh package "$0"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
cmake --build build-package -j"$(nproc)"
# One package in the folder, whatever version an earlier run made.
rm -f build-package/quorvel_*.deb
(cd build-package && cpack -G DEB)
ls build-package/quorvel_*.deb
