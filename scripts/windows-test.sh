#!/bin/sh
# The Windows leg: cross-builds the core, dunefold-cli.exe, win2dos.exe and the tests
# with MinGW-w64 and runs the tests under Wine, in a Wine prefix of its own inside the
# build folder. When the cross compiler or Wine cannot be installed, it says so and
# ends without failing, except on CI (CI=true), where a leg left out is a failure; a
# failed test fails it.
# Usage: scripts/windows-test.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build-mingw}"
jobs=$(nproc 2>/dev/null || echo 2)

packages="cmake ninja-build googletest g++-mingw-w64-x86-64 wine wine64"
if ! "$here/scripts/install-packages.sh" $packages; then
  if [ "${CI:-}" = "true" ]; then
    echo "Windows leg: could not install the cross compiler and Wine" >&2
    exit 1
  fi
  echo "Windows leg skipped: could not install the cross compiler and Wine"
  exit 0
fi

# The 64-bit loader itself: the 'wine' launcher warns on every start that the 32-bit
# half is missing, which this leg does not need.
emulator=/usr/lib/wine/wine64
[ -x "$emulator" ] || emulator=$(command -v wine64 || command -v wine)
server=$(dirname "$emulator")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || echo true)

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DCMAKE_BUILD_TYPE=Release -DDUNEFOLD_WERROR=ON \
  -DDUNEFOLD_BUILD_UI=OFF -DDUNEFOLD_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# Console programs need no display; a UTF-8 locale gives Wine the code pages 1252 and
# 437 of an English Windows, which the tests name.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8 WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Windows leg: creating the Wine prefix $WINEPREFIX"
  "$emulator" wineboot -i >/dev/null 2>&1 || true
  "$server" -w 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Windows leg: the Wine prefix could not be created" >&2
    rm -rf "$WINEPREFIX"
    exit 1
  fi
  # The first console program of a new prefix sets up the console and cmd; let that
  # happen once, alone, before the tests start several programs at a time.
  "$emulator" cmd /c exit 0 >/dev/null 2>&1 || true
  "$server" -w 2>/dev/null || true
fi

# One Wine server for the whole run, started before any test: with none running, the
# first programs that start together each try to start one, and on a new prefix one of
# them can end at once with nothing printed.
"$server" -p 2>/dev/null || true
"$emulator" cmd /c exit 0 >/dev/null 2>&1 || true

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
if [ "$status" -ne 0 ]; then
  # A test that Wine could not start is run once more, alone, and named here, so a
  # start-up failure of the emulator is told apart from a failing test; a test that
  # fails again fails the leg.
  echo "Windows leg: running the failed tests once more, one at a time:" >&2
  sed 's/^[0-9]*:/  /' "$build/Testing/Temporary/LastTestsFailed.log" >&2 || true
  status=0
  ctest --test-dir "$build" --output-on-failure --rerun-failed || status=$?
fi
# Stop this prefix's Wine server now rather than after its idle time.
"$server" -k 2>/dev/null || true
exit "$status"
