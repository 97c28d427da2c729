#!/usr/bin/env bash
# Runs the pipeline fuzzer for a bounded time (default 60 seconds): scripts/fuzz.sh [SECONDS].
# Needs the sanitizer build (scripts/sanitize.sh builds it). New inputs collect in
# build-sanitize/fuzz-corpus; a finding is written to build-sanitize/fuzz-findings and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzzer=build-sanitize/tests/fuzz/pipeline_fuzzer
[ -x "$fuzzer" ] || { echo "fuzz.sh: build $fuzzer first (scripts/sanitize.sh)" >&2; exit 2; }
mkdir -p build-sanitize/fuzz-corpus build-sanitize/fuzz-findings
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
log=build-sanitize/fuzz.log
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=build-sanitize/fuzz-findings/ \
  build-sanitize/fuzz-corpus tests/fuzz/seeds examples >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz.sh: the fuzzer found a failure (exit $status); the input is in build-sanitize/fuzz-findings" >&2
  exit "$status"
fi
# The last progress line (executions, coverage) and the final statistics.
grep -E '^#[0-9]+' "$log" | tail -n 1
grep -E '^stat::' "$log"
