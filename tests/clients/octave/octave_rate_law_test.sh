#!/usr/bin/env bash
# Runs the RateLaw(K, C) functions that lorimel-cli --rate-law writes for the rate-law examples
# in GNU Octave and compares v with the steady state Octave computes from the mechanism file.
# A reaction file (examples/reactions/) is given to Octave as the numbered lines it becomes.
# Usage: octave_rate_law_test.sh LORIMEL_CLI EXAMPLES_DIR
set -uo pipefail
cli=$1
examples=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v octave-cli >/dev/null; then
  echo "octave-cli is missing: scripts/install-deps.sh installs Debian's octave package" >&2
  exit 1
fi

# example, STEP for lorimel-cli, the same steps for Octave as [from to weight] rows, or for a
# species of a reaction file its lines as [line weight] rows
cases=(
  "ordered_bi_bi|P|[3 4 1]"
  "theorell_chance|2:3|[2 3 1]"
  "ping_pong_bi_bi|Q|[4 1 1]"
  "ordered_uni_bi|P|[2 3 1]"
  "random_bi_bi|5:1,6:1|[5 1 1; 6 1 1]"
  "random_bi_bi|P|[5 1 1; 4 6 1]"
  "ordered_bi_bi_irreversible|4:1|[4 1 1]"
  "reactions/two_state_michaelis_menten|P|[3 1; 4 -1]"
  "reactions/fumarase_two_state|M|[3 1; 4 -1]"
  "reactions/ordered_bi_bi_irreversible|Q|[7 1]"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name step rows <<<"$entry"
  dir="$work/${name//\//_}-${step//[:,]/_}"
  mkdir -p "$dir"
  file="$examples/$name.txt"
  numbered="$file"
  if [[ $name == reactions/* ]]; then
    file="$examples/../$name.txt"
    numbered="$dir/numbered.txt"
    "$cli" --show mechanism "$file" >"$numbered"
  fi
  if ! "$cli" --rate-law "$step" "$file" >"$dir/RateLaw.m"; then
    echo "FAIL $name $step: lorimel-cli failed"
    failed=$((failed + 1))
    continue
  fi
  if ! octave-cli --no-history --norc --quiet --eval \
    "addpath('$here'); addpath('$dir'); check_rate_law('$numbered', $rows, 5)"; then
    echo "FAIL $name $step"
    failed=$((failed + 1))
  fi
done
echo "octave rate laws: ${#cases[@]} run, $failed failed"
[ "$failed" -eq 0 ]
