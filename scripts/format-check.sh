#!/bin/sh
# Fails when a C++ source of the project is not formatted as .clang-format says.
# Usage: scripts/format-check.sh [--fix]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-packages.sh" clang-format
cd "$here"
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
if ! clang-format --dry-run -Werror $files; then
  echo "format-check: run scripts/format-check.sh --fix" >&2
  exit 1
fi
echo "format-check: every source is formatted"
