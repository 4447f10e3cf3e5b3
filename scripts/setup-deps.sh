#!/usr/bin/env bash
# Installs the Debian packages that one use of the project needs, only when some are missing:
#   package  make the Debian package (scripts/package.sh)
#   run      build the program in build/ and start it (run.sh)
#   test     build everything in build/ but the benchmarks and run every test (test.sh)
# A second argument names the command the user ran (the script that calls this one), which the
# user is told to run again once root has installed what is missing.
set -euo pipefail

# The program and the feed generator compiled (CMake asks pkg-config where curl and some of Qt's
# libraries are).
BUILD=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libicu-dev libcurl4-openssl-dev)
# The package made: CPack finds the libraries' packages with dpkg-shlibdeps, the programs with file.
PACKAGE=(dpkg-dev file)
# build/ is configured with its tests and benchmarks, whose frameworks it must find; the program
# started from there needs its Japanese font, the font of the marks that one lacks (❌), which its
# windows and PDF race cards draw, and Qt's Japanese texts.
RUN=(libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic fonts-symbola qt6-translations-l10n)
# What the tests run or read: the fallback font, an X server and its tools for the installed
# program's window, the PDF checkers, the locale sources, the desktop files' validators, and the
# tracer that counts a save's system calls.
TEST=(fonts-noto-cjk xvfb x11-utils xdotool poppler-utils poppler-data qpdf locales
      desktop-file-utils appstream strace)

case "${1:-}" in
  package) PACKAGES=("${BUILD[@]}" "${PACKAGE[@]}") ;;
  run) PACKAGES=("${BUILD[@]}" "${RUN[@]}") ;;
  test) PACKAGES=("${BUILD[@]}" "${RUN[@]}" "${TEST[@]}") ;;
  *)
    echo "usage: $0 package|run|test [COMMAND]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The tests run once in a Japanese session: its locale, made from the sources of locales when
# locale -a does not list it.
LOCALE=(localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8)
makeLocale=false
if [ "$1" = test ] && ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
  makeLocale=true
fi
[ ${#missing[@]} -eq 0 ] && ! $makeLocale && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # Without sudo only root can install them: say what to run.
    commands=()
    if [ ${#missing[@]} -gt 0 ]; then
      echo "These packages are missing: ${missing[*]}" >&2
      commands+=("apt-get update" "apt-get install --no-install-recommends ${missing[*]}")
    fi
    if $makeLocale; then
      echo "The locale ja_JP.UTF-8 is missing." >&2
      commands+=("${LOCALE[*]}")
    fi
    joined=$(printf ' && %s' "${commands[@]}")
    echo "sudo is not installed; run as root, with root's password:" >&2
    echo "  su -c '${joined:4}'" >&2
    echo "then run ${2:-$0 $1} again." >&2
    exit 1
  fi
  SUDO="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if $makeLocale; then
  echo "Making the locale ja_JP.UTF-8"
  $SUDO "${LOCALE[@]}"
fi
