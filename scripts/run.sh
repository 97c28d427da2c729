#!/usr/bin/env bash
# The main job: install what is missing, build, and derive the rate equations of a bundled
# example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo "== build/lorimel-cli examples/three_state_cycle.txt"
build/lorimel-cli examples/three_state_cycle.txt | tr -d '\r'
