#!/usr/bin/env bash
# Configures and builds the Release build in build/ (the programs land at build/lorimel-cli,
# build/lorimel and build/lorimel-view).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build
