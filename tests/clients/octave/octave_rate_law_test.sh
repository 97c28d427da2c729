#!/usr/bin/env bash
# Runs the RateLaw(K, C) functions that lorimel-cli --rate-law writes for the rate-law examples
# in GNU Octave and compares v with the steady state Octave computes from the mechanism file.
# Usage: octave_rate_law_test.sh LORIMEL_CLI EXAMPLES_DIR
set -uo pipefail
cli=$1
examples=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v octave-cli >/dev/null; then
  echo "octave-cli is missing: scripts/install-deps.sh installs Debian's octave package" >&2
  exit 1
fi

# example, STEP for lorimel-cli, the same steps for Octave as [from to weight] rows
cases=(
  "ordered_bi_bi|P|[3 4 1]"
  "theorell_chance|2:3|[2 3 1]"
  "ping_pong_bi_bi|Q|[4 1 1]"
  "ordered_uni_bi|P|[2 3 1]"
  "random_bi_bi|5:1,6:1|[5 1 1; 6 1 1]"
  "random_bi_bi|P|[5 1 1; 4 6 1]"
  "ordered_bi_bi_irreversible|4:1|[4 1 1]"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name step rows <<<"$entry"
  dir="$work/$name-${step//[:,]/_}"
  mkdir -p "$dir"
  if ! "$cli" --rate-law "$step" "$examples/$name.txt" >"$dir/RateLaw.m"; then
    echo "FAIL $name $step: lorimel-cli failed"
    failed=$((failed + 1))
    continue
  fi
  if ! octave-cli --no-history --norc --quiet --eval \
    "addpath('$here'); addpath('$dir'); check_rate_law('$examples/$name.txt', $rows, 5)"; then
    echo "FAIL $name $step"
    failed=$((failed + 1))
  fi
done
echo "octave rate laws: ${#cases[@]} run, $failed failed"
[ "$failed" -eq 0 ]
