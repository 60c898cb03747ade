#!/bin/sh
# Sets everything up and runs every test: the formatting check, shellcheck over the job
# scripts' sh programs, the suite with warnings as errors, clang-tidy, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers' short
# runs, then the Windows leg. Each build is a preset of CMakePresets.json.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

# Formatting first: it takes a second and says what to fix.
"$here/scripts/format-check.sh"

"$here/scripts/setup.sh" default

# The job scripts' own sh programs, linted as the sh they are (setup installs shellcheck).
shellcheck "$here"/src/jobs/*.sh

ctest --preset default -j "$jobs"

# --- clang-tidy: the bugprone and performance checks of .clang-tidy over src/, with the
# compile commands of the build above.
"$here/scripts/clang-tidy.sh" "$here/build"
# --- end of clang-tidy

"$here/scripts/setup.sh" asan
ctest --preset asan -j "$jobs"

if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi

# The Windows leg: cross-built with MinGW-w64, tested under Wine (skipped when they cannot be installed).
"$here/scripts/windows-test.sh"
