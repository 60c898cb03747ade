#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over the sources in src/ that a build
# compiles (its compile_commands.json), on every processor; any finding fails it.
# Usage: scripts/clang-tidy.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build}"
"$here/scripts/install-packages.sh" clang-tidy
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
start=$(date +%s)
# Only the project's own sources: not the tests, and not what the build generates.
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" "^$here/src/" >"$build/clang-tidy.log" 2>&1; then
  # Each finding once (a header's is told by every file that includes it), uncoloured.
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E "(warning|error):" | sort -u >&2 ||
    tail -40 "$build/clang-tidy.log" >&2
  echo "clang-tidy: findings above (the whole output is in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: src/ is clean ($(($(date +%s) - start)) s)"
