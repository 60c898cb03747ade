#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (and AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each briefly from its seed corpus. A crash, a
# broken check or a hang fails the run. Usage: scripts/fuzz.sh [SECONDS_EACH]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
build="$here/build-fuzz"

if ! "$here/scripts/install-packages.sh" clang libclang-rt-14-dev || ! command -v clang++ >/dev/null 2>&1; then
  # On CI a leg that cannot run is a failure, not a silent pass.
  if [ "${CI:-}" = "true" ]; then
    echo "fuzz.sh: clang and its fuzzing runtime could not be installed" >&2
    exit 1
  fi
  echo "fuzz.sh: clang++ is not installed; the fuzz targets are left out"
  exit 0
fi

cd "$here"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

for name in ini_file presets tag_input switch_words; do
  # The seeds stay as they are; what the run finds goes into the build folder.
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz_$name: ${seconds}s"
  (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "./fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "$corpus" "$here/fuzz/corpus/$name" 2>"$build/fuzz_$name.log") || {
    tail -40 "$build/fuzz_$name.log"
    echo "fuzz_$name failed; the input is in $build"
    exit 1
  }
done
echo "fuzz targets: no failure"
