#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: the suite on
# the Release build, the suite again under AddressSanitizer and UBSan, and the pipeline fuzzer
# for a minute (LORIMEL_FUZZ_SECONDS to change that).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/check-format.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/sanitize.sh
scripts/fuzz.sh "${LORIMEL_FUZZ_SECONDS:-60}"
