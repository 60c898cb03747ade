#!/bin/sh
# The Windows leg: cross-builds the core, dunefold.exe, dunefold-cli.exe, win2dos.exe
# and the tests with MinGW-w64 and runs the tests under Wine, in a Wine prefix of its own
# inside the build folder; the desktop program's windows get a display from Xvfb. When
# the cross compiler, Wine or Xvfb cannot be installed, it says so and leaves out what
# needs them, except on CI (CI=true), where a leg left out is a failure; a failed test
# fails it.
# Usage: scripts/windows-test.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build-mingw}"
jobs=$(nproc 2>/dev/null || echo 2)

packages="cmake ninja-build googletest libcli11-dev g++-mingw-w64-x86-64 wine wine64"
if ! "$here/scripts/install-packages.sh" $packages; then
  if [ "${CI:-}" = "true" ]; then
    echo "Windows leg: could not install the cross compiler and Wine" >&2
    exit 1
  fi
  echo "Windows leg skipped: could not install the cross compiler and Wine"
  exit 0
fi

display_tests=yes
if ! "$here/scripts/install-packages.sh" xvfb; then
  if [ "${CI:-}" = "true" ]; then
    echo "Windows leg: could not install Xvfb for the desktop program's tests" >&2
    exit 1
  fi
  echo "Windows leg: the desktop program's tests are skipped: could not install Xvfb"
  display_tests=no
fi

# The 64-bit loader itself: the 'wine' launcher warns on every start that the 32-bit
# half is missing, which this leg does not need.
emulator=/usr/lib/wine/wine64
[ -x "$emulator" ] || emulator=$(command -v wine64 || command -v wine)
server=$(dirname "$emulator")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || echo true)

cd "$here"
cmake --preset mingw -B "$build" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" >/dev/null
cmake --build "$build" -j "$jobs"

# Console programs need no display; a UTF-8 locale gives Wine the code pages 1252 and
# 437 of an English Windows, which the tests name.
unset DISPLAY WAYLAND_DISPLAY
xvfb_pid=""
stop_xvfb() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
if [ "$display_tests" = yes ]; then
  # The desktop program's windows are drawn on a virtual screen of this run's own.
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ "$tries" -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
  if [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
  else
    echo "Windows leg: Xvfb did not start" >&2
    [ "${CI:-}" != "true" ] || exit 1
    display_tests=no
  fi
fi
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

exclude=""
if [ "$display_tests" = yes ]; then
  # The desktop tests run in a Wine desktop window of their own, where Wine draws the
  # frames and keeps the window order itself (no window manager runs on Xvfb).
  "$emulator" reg add 'HKCU\Software\Wine\AppDefaults\desktop_window_tests.exe\Explorer' \
    /v Desktop /d DunefoldTests /f >/dev/null 2>&1 || true
  "$emulator" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v DunefoldTests /d 1024x768 /f \
    >/dev/null 2>&1 || true
else
  exclude="desktop_window_tests"
fi

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" ${exclude:+-E "$exclude"} || status=$?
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
