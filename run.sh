#!/usr/bin/env bash
# Installs what is missing, builds the program and the feed generator, writes a demo feed on
# first use and starts the program with its program folder in build/quorvel-home/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
./scripts/build.sh quorvel jvgen

home="$PWD/build/quorvel-home"
mkdir -p "$home"
jvgen=build/tools/jvgen/jvgen
if [ ! -d "$home/jvfeed" ]; then
  if [ -x "$jvgen" ]; then
    echo "Writing the demo feed to $home/jvfeed ..."
    rm -rf "$home/jvfeed.part"
    "$jvgen" --out "$home/jvfeed.part" --from "$(date -d '-3 months' +%Y%m%d)" --to "$(date +%Y%m%d)" \
      --seed 1 --next-weekend
    mv "$home/jvfeed.part" "$home/jvfeed"
  else
    echo "The feed generator is not built yet: starting without a demo feed."
  fi
fi

QUORVEL_HOME="$home" exec build/src/app/quorvel
