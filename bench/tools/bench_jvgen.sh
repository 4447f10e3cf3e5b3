#!/usr/bin/env bash
# Runs bench_jvgen: this tree's jvgen against jvgen as it was before it wrote the feed files one at a
# time, built from that commit into a folder of its own under /tmp (kept for the next run), with
# the later change of the world model applied so that both write the same feed.
#
#   bench/tools/bench_jvgen.sh [work folder [demo rounds]]
#
# The work folder (a temporary one by default) needs room for two demo feeds, about 3.6 GB.
# JVGEN_BASE and JVGEN_PICKS name another older commit and the commits applied to it.
set -euo pipefail
cd "$(dirname "$0")/../.."
base=$(git rev-parse --short "${JVGEN_BASE:-cecb6c7^}")
picks=${JVGEN_PICKS:-7ae6f58}
older=/tmp/jvgen-older-$base-${picks// /-}
if [ ! -x "$older/build/tools/jvgen/jvgen" ]; then
  rm -rf "$older"
  mkdir -p "$older"
  git archive "$base" | tar -x -C "$older"
  for c in $picks; do
    git diff "$c^" "$c" -- tools/jvgen | git -C "$older" apply
  done
  cmake -S "$older" -B "$older/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$older/build" -j4 --target jvgen
fi
./scripts/build.sh jvgen bench_jvgen
work=${1:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
build/bench/bench_jvgen "$older/build/tools/jvgen/jvgen" build/tools/jvgen/jvgen "$work" "${2:-3}"
