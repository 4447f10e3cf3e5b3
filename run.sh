#!/usr/bin/env bash
# Installs what is missing, builds the program and the feed generator, writes a demo feed on
# first use and starts the program with its program folder in build/quorvel-home/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh run "$0"
if [ ! -x build/src/main/quorvel ]; then
  echo "Building the program: the first build takes a few minutes, later ones only what changed."
fi
./scripts/build.sh quorvel jvgen

home="$PWD/build/quorvel-home"
jvgen=build/tools/jvgen/jvgen
if [ -x "$jvgen" ]; then
  # The demo feed, written the first time (as the installed quorvel-jvgen --demo does for an
  # installed program), and the day its first setup starts on.
  QUORVEL_HOME="$home" "$jvgen" --demo
else
  echo "The feed generator is not built yet: starting without a demo feed."
fi

QUORVEL_HOME="$home" exec build/src/main/quorvel
