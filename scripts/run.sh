#!/usr/bin/env bash
# The main job: install what is missing, build, derive the rate equations of a bundled
# example, and open the window where a display is present.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo "== build/lorimel-cli examples/michaelis_menten.txt"
build/lorimel-cli examples/michaelis_menten.txt | tr -d '\r'

# Then the window, where there is a display to show it on (never under CI).
if [ -z "${CI:-}" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  echo "== build/lorimel"
  exec build/lorimel
fi
