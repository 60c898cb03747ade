#!/bin/sh
# Installs what DUNEFOLD needs from Debian's packages (only what is missing) and builds
# it. Usage: scripts/setup.sh [BUILD_DIR [cmake options...]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

packages="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libtag1-dev clang libclang-rt-14-dev
  lame flac vorbis-tools faad musepack-tools wavpack sox ffmpeg
  xvfb xauth xterm"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi

build="${1:-$here/build}"
[ $# -gt 0 ] && shift
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build"
