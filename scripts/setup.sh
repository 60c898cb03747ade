#!/bin/sh
# Installs what DUNEFOLD needs from Debian's packages (only what is missing) and builds
# it through a configure preset of CMakePresets.json (default: "default", in build/).
# Usage: scripts/setup.sh [PRESET [cmake options...]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

# fonts-liberation2: Liberation Sans, with Arial's metrics, is the nearest free face to
# the one the windows were drawn in, so they open at their designed sizes (with any other
# face they grow to fit). The UI tests also run under DejaVu alone.
# python3-mutagen: the tag tests read the MP3s that dunefold-tag wrote with a reader of
# its own (and add the tags that no encoder writes, as MusicBrainz Picard does with it).
# dosfstools: a job check's test mounts a small FAT file system (case-blind names) on
# CI; fusefat mounts one without the kernel's FAT, where a container has none. lintian
# checks the Debian package. shellcheck lints the sh programs of the job scripts.
packages="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev qt6-base-dev libtag1-dev clang clang-tidy libclang-rt-14-dev fonts-dejavu-core fonts-liberation2
  lame flac vorbis-tools faad musepack-tools wavpack sox ffmpeg python3-mutagen
  parallel openssh-server
  xvfb xauth xterm dbus-daemon dosfstools fusefat
  librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev groff-base lintian shellcheck"

"$here/scripts/install-packages.sh" $packages

preset="${1:-default}"
[ $# -gt 0 ] && shift
cd "$here"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
