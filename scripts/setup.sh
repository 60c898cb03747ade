#!/bin/sh
# Installs what DUNEFOLD needs from Debian's packages (only what is missing) and builds
# it. Usage: scripts/setup.sh [BUILD_DIR [cmake options...]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

# fonts-liberation2: Liberation Sans, with Arial's metrics, is the nearest free face to
# the one the windows were drawn in, so they open at their designed sizes (with any other
# face they grow to fit). The UI tests also run under DejaVu alone.
# python3-mutagen: the tag tests read the MP3s that dunefold-tag wrote with a reader of
# its own (and add the tags that no encoder writes, as MusicBrainz Picard does with it).
# dosfstools: a job check's test mounts a small FAT file system (case-blind names) on
# CI. lintian checks the Debian package. shellcheck lints the sh programs of the job
# scripts.
packages="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libtag1-dev clang libclang-rt-14-dev fonts-dejavu-core fonts-liberation2
  lame flac vorbis-tools faad musepack-tools wavpack sox ffmpeg python3-mutagen
  parallel openssh-server
  xvfb xauth xterm dbus-daemon dosfstools
  librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev groff-base lintian shellcheck"

"$here/scripts/install-packages.sh" $packages

build="${1:-$here/build}"
[ $# -gt 0 ] && shift
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build"
