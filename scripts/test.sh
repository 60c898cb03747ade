#!/bin/sh
# Sets everything up and runs every test: the formatting check, shellcheck over the job
# scripts' sh programs, the suite with warnings as errors, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers' short runs, then the
# Windows leg.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Formatting first: it takes a second and says what to fix.
"$here/scripts/format-check.sh"

"$here/scripts/setup.sh" "$here/build" -DDUNEFOLD_WERROR=ON

# The job scripts' own sh programs, linted as the sh they are (setup installs shellcheck).
shellcheck "$here"/src/jobs/*.sh

ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

"$here/scripts/setup.sh" "$here/build-asan" -DDUNEFOLD_WERROR=ON -DDUNEFOLD_SANITIZE=ON \
  -DDUNEFOLD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi

# The Windows leg: cross-built with MinGW-w64, tested under Wine (skipped when they cannot be installed).
"$here/scripts/windows-test.sh"
