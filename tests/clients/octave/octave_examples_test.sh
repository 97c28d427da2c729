#!/usr/bin/env bash
# Runs the scripts that lorimel-cli saves for every mechanism in examples/ in GNU Octave and
# compares their F with the steady state that Octave computes from the mechanism file itself.
# Both routes: --directed for every example, the default one where every step is listed both
# ways. An example whose rate-constant names Octave cannot run (k-1) is run from a copy with the
# names spelled as lorimel-cli suggests (km1), and skipped when that does not help.
# Usage: octave_examples_test.sh LORIMEL_CLI EXAMPLES_DIR
set -uo pipefail
cli=$1
examples=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v octave-cli >/dev/null; then
  echo "octave-cli is missing: scripts/install-deps.sh installs Debian's octave package" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
skipped=0
for example in "$examples"/*.txt; do
  name=$(basename "$example" .txt)
  for route in default directed; do
    options=()
    [ "$route" = directed ] && options=(--directed)
    dir="$work/$name-$route"
    mkdir -p "$dir"
    mechanism=$example
    for attempt in as-given respelled; do
      if ! "$cli" "${options[@]}" -o "$dir/Expression.m" "$mechanism" 2>"$dir/warnings"; then
        echo "FAIL $name ($route): lorimel-cli failed: $(cat "$dir/warnings")"
        failed=$((failed + 1))
        continue 3
      fi
      grep -q "MATLAB and Octave cannot run this script" "$dir/warnings" || break
      if [ "$attempt" = respelled ]; then
        echo "SKIP $name ($route): its rate-constant names are not MATLAB identifiers"
        skipped=$((skipped + 1))
        continue 3
      fi
      echo "NOTE $name ($route): names respelled as lorimel-cli suggests (k-1 -> km1)"
      mechanism="$dir/$name.txt"
      awk '{ gsub(/-/, "m", $3); gsub(/\+/, "p", $3); print }' "$example" >"$mechanism"
    done
    octave-cli --no-history --norc --quiet --eval \
      "addpath('$here'); addpath('$dir'); check_steady_state('$mechanism', '$route', 5)"
    case $? in
    0) passed=$((passed + 1)) ;;
    2) skipped=$((skipped + 1)) ;;
    *)
      echo "FAIL $name ($route)"
      failed=$((failed + 1))
      ;;
    esac
  done
done
echo "octave examples: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
