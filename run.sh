#!/usr/bin/env bash
# Installs what is missing, builds the program and the feed generator, writes a demo feed on
# first use and starts the program with its program folder in build/quorvel-home/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
if [ ! -x build/src/main/quorvel ]; then
  echo "Building the program: the first build takes a few minutes, later ones only what changed."
fi
./scripts/build.sh quorvel jvgen

home="$PWD/build/quorvel-home"
mkdir -p "$home"
jvgen=build/tools/jvgen/jvgen
if [ ! -d "$home/jvfeed" ]; then
  if [ -x "$jvgen" ]; then
    # A year and a half of races up to yesterday, so that the runners of the coming race days show
    # their ten past runs, then the coming race days' cards and real-time data; before it the
    # results of the races its horses' careers began in, from the day jvgen names.
    from=$(date -d '-18 months' +%Y%m%d)
    echo "Writing the demo feed to $home/jvfeed (a minute or so) ..."
    rm -rf "$home/jvfeed.part"
    out=$("$jvgen" --out "$home/jvfeed.part" --from "$from" --to "$(date -d yesterday +%Y%m%d)" \
      --seed 1 --next-weekend)
    echo "$out"
    mv "$home/jvfeed.part" "$home/jvfeed"
    first=$(sed -n 's/^history from //p' <<< "$out")
    echo "${first:-$from}" > "$home/jvfeed-from.txt"
  else
    echo "The feed generator is not built yet: starting without a demo feed."
  fi
fi
if [ -f "$home/jvfeed-from.txt" ]; then
  echo "The demo feed starts on $(date -d "$(cat "$home/jvfeed-from.txt")" +%Y/%m/%d):" \
    "set レースデータ開始日付 to that day in the first setup to register all of it."
fi

QUORVEL_HOME="$home" exec build/src/main/quorvel
