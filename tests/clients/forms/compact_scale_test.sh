#!/usr/bin/env bash
# The compact script of mechanisms far beyond any expanded form runs in GNU Octave and matches
# the steady state of the rate matrix: every pair of 60 states joined both ways (3540 lines),
# and the 2 x 14 ladder (29 million trees, an expanded script of some 90 GB).
# Usage: compact_scale_test.sh LORIMEL_CLI OCTAVE_HELPERS_DIR
set -uo pipefail
cli=$1
helpers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Line i names its rate constant k<i>.
awk 'BEGIN { n = 60; for (a = 1; a <= n; a++) for (b = 1; b <= n; b++) if (a != b) print a, b, "k" ++line }' \
  >"$work/complete60.txt"
awk 'BEGIN { r = 14
  for (i = 1; i <= r; i++) {
    print i, i + r, "k" ++line; print i + r, i, "k" ++line
    if (i < r) {
      print i, i + 1, "k" ++line; print i + 1, i, "k" ++line
      print i + r, i + r + 1, "k" ++line; print i + r + 1, i + r, "k" ++line
    }
  } }' >"$work/ladder14.txt"

failed=0
for name in complete60 ladder14; do
  mkdir -p "$work/$name"
  if ! "$cli" --compact -o "$work/$name/Expression.m" "$work/$name.txt"; then
    echo "FAIL $name: lorimel-cli failed"
    failed=$((failed + 1))
    continue
  fi
  octave-cli --no-history --norc --quiet --eval \
    "addpath('$helpers'); addpath('$work/$name'); check_steady_state('$work/$name.txt', 'compact', 3)" ||
    { echo "FAIL $name"; failed=$((failed + 1)); }
done
[ "$failed" -eq 0 ]
