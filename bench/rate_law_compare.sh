#!/usr/bin/env bash
# Times lorimel-cli --rate-law beside SymPy's null-space route to the same velocity in one run,
# and prints a table.
#
#   bench/rate_law_compare.sh [BUILD_DIR]   (default: build; RUNS=3 runs per figure, medians;
#                                            SYMPY_LIMIT=120 seconds before SymPy is stopped)
#
# The columns:
#   lorimel    lorimel-cli --rate-law STEP FILE writing the whole RateLaw(K, C) to a file
#   peak_MB    its largest resident set (/usr/bin/time -v)
#   text_MB    the size of the function it writes
#   sympy      SymPy's null space of the rate matrix and the velocity from it (Debian's
#              /usr/bin/python3 with python3-sympy; one run, from Python's own clock, its start
#              and imports left out), or "> LIMIT" when it did not finish
#   ratio      sympy / lorimel
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
limit=${SYMPY_LIMIT:-120}

for tool in "$build/lorimel-cli" "$build/bench/make-mechanism" /usr/bin/time /usr/bin/python3; do
  [ -x "$tool" ] || { echo "rate_law_compare.sh: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|file|step
"$build/bench/make-mechanism" terter15-rate >"$work/terter15.txt"
cases=(
  "ordered_bi_bi|examples/rate_laws/ordered_bi_bi.txt|P"
  "ping_pong_bi_bi|examples/rate_laws/ping_pong_bi_bi.txt|Q"
  "random_bi_bi|examples/rate_laws/random_bi_bi.txt|5:1,6:1"
  "terter15|$work/terter15.txt|8:15"
)

printf '%-16s %10s %8s %8s %10s %8s\n' mechanism lorimel peak_MB text_MB sympy ratio
for entry in "${cases[@]}"; do
  IFS='|' read -r name file step <<<"$entry"
  times=()
  peak=0
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s.%N)
    /usr/bin/time -f '%M' -o "$work/peak" "$build/lorimel-cli" --rate-law "$step" "$file" >"$work/RateLaw.m"
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
    kb=$(tail -1 "$work/peak")
    ((kb > peak)) && peak=$kb
  done
  median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
  size=$(stat -c %s "$work/RateLaw.m")
  if sympy=$(timeout "$limit" /usr/bin/python3 tests/clients/sympy/sympy_time.py "$file" "$step"); then
    ratio=$(echo "scale=1; $sympy / $median" | bc)
  else
    sympy="> $limit"
    ratio="-"
  fi
  printf '%-16s %9.4fs %8d %8.1f %9ss %8s\n' "$name" "$median" $((peak / 1024)) \
    "$(echo "scale=1; $size / 1000000" | bc)" "$sympy" "$ratio"
done
