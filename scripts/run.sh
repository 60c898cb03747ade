#!/bin/sh
# Sets everything up, builds and starts DUNEFOLD.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" default
if [ -x "$here/build/src/app/dunefold" ]; then
  exec "$here/build/src/app/dunefold" "$@"
fi
exec "$here/build/src/app/dunefold-cli" --help
