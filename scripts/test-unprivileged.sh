#!/usr/bin/env bash
# Runs the tests already built in build/ once more as a user who is not root, as a Japanese desktop
# session has them: file modes that hold, a soft limit of 1,024 open files, LANG=ja_JP.UTF-8, a
# temporary folder deep in its home. Run as root (CI does, after ./test.sh, whose setup-deps.sh
# test makes the locale); the user is made when missing. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "test-unprivileged.sh: run it as root" >&2
  exit 2
fi
if ! locale -a | grep -qiE '^ja_JP\.utf-?8$'; then
  echo "test-unprivileged.sh: the locale ja_JP.UTF-8 is missing; scripts/setup-deps.sh test makes it" >&2
  exit 2
fi
user=quorvel-test
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi

# The tests read the build tree and the sources' fixtures: the folders above them let the user
# pass (search only, none is listed), and what lies below is readable.
dir=$PWD
while [ "$dir" != / ]; do
  [ -n "$(find "$dir" -maxdepth 0 -perm -o=x)" ] || chmod o+x "$dir"
  dir=$(dirname "$dir")
done
chmod -R a+rX build tests

# ctest writes its logs below the folder it runs in: a folder of the user's own, whose test file
# points at the build tree, which is also the user's home for the run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's temporary folder lies deep in its home, as a user's own may: no test may depend on
# where it is.
mkdir -p "$work/a/b/c/d/e/tmp"
# The times of the tests' last run here, so that ctest starts the longest first.
if [ -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p "$work/Testing/Temporary"
  cp build/Testing/Temporary/CTestCostData.txt "$work/Testing/Temporary/"
fi
chown -R "$user:$user" "$work"
printf 'subdirs("%s")\n' "$PWD/build" > "$work/CTestTestfile.cmake"

hard=$(ulimit -Hn)
if [ "$hard" = unlimited ] || [ "$hard" -gt 1024 ]; then
  ulimit -Sn 1024
fi
cd "$work"
# One test more than cores, as test.sh runs them.
setpriv --reuid="$user" --regid="$user" --init-groups --reset-env \
  env HOME="$work" TMPDIR="$work/a/b/c/d/e/tmp" LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(( $(nproc) + 1 ))" --timeout 900 "$@"
