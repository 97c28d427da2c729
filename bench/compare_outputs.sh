#!/usr/bin/env bash
# Compares every output of two builds of lorimel-cli byte for byte: stdout, stderr and the exit
# status of every mode (the script of both routes, the directed route's Python and split shapes,
# every --show text, -o, --verify of both routes) over the examples, the benchmark mechanisms and
# a few thousand random mechanisms (one way steps, parallel lines, self-transitions, missing
# states and bad lines among them).
#
#   bench/compare_outputs.sh BEFORE_BUILD [AFTER_BUILD]    (default AFTER_BUILD: build)
#
# BEFORE_BUILD is a build of the commit to compare with, for instance
#   git worktree add /tmp/before-src 3753abd && cmake -S /tmp/before-src -B /tmp/before \
#     -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORIMEL_BUILD_TESTS=OFF && cmake --build /tmp/before
# RANDOM_MECHANISMS sets how many random mechanisms (default 3000); SEED their seed; JOBS how many
# mechanisms run side by side (4); IGNORE_STDERR=1 leaves stderr out (to compare with a build
# whose warnings were meant to change). Prints one line per difference and a summary; exits 1
# when anything differs.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: bench/compare_outputs.sh BEFORE_BUILD [AFTER_BUILD]}
after=${2:-build}
count=${RANDOM_MECHANISMS:-3000}
seed=${SEED:-10}
for tool in "$before/lorimel-cli" "$after/lorimel-cli" "$after/bench/make-mechanism"; do
  [ -x "$tool" ] || { echo "compare_outputs.sh: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

cp examples/*.txt "$work/in/"
for name in complete7 complete8 ladder8 ladder10 cube terter15 terter15_oneway oneway_ladder15; do
  "$after/bench/make-mechanism" "$name" >"$work/in/bench_$name.txt"
done
/usr/bin/python3 - "$work/in" "$count" "$seed" <<'PY'
import random, sys
folder, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
names = ["k1", "k-1", "k2", "km2", "a", "b", "K", "E", "x_y", "k\x01z", "r", "k1"]
for index in range(count):
    n = rng.randint(1, 7)
    lines = []
    pairs = [(a, b) for a in range(1, n + 1) for b in range(1, n + 1) if a != b]
    rng.shuffle(pairs)
    both = rng.random()
    for a, b in pairs[: rng.randint(0, len(pairs))]:
        if rng.random() < 0.5 and a > b:
            continue
        lines.append(f"{a} {b} {rng.choice(names)}{len(lines)}")
        if rng.random() < both:
            lines.append(f"{b} {a} {rng.choice(names)}{len(lines)}")
        if rng.random() < 0.08:
            lines.append(f"{a} {b} p{len(lines)}")  # a parallel line
    if rng.random() < 0.1:
        s = rng.randint(1, n)
        lines.append(f"{s} {s} self{len(lines)}")
    if rng.random() < 0.05:
        lines.append(rng.choice(["0 1 z", "1 x k", "2 1", "1  2 k", '"1 2 q"\t', "9 1 far"]))
    rng.shuffle(lines)
    ending = "\r\n" if rng.random() < 0.2 else "\n"
    with open(f"{folder}/random_{index:05d}.txt", "w", newline="") as f:
        f.write(ending.join(lines) + (ending if rng.random() < 0.9 else ""))
PY

# compare_file FILE: every mode of both builds on one mechanism, in a folder of its own; prints
# one line per difference and then "calls N".
compare_file() {
  local file=$1 name
  name=$(basename "$file")
  local dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  local calls=0
  # run BUILD TAG ARGS...: the outputs of one call, in $dir/TAG.{out,err,status}.
  run() {
    local build=$1 tag=$2
    shift 2
    local status=0
    "$build/lorimel-cli" "$@" "$file" >"$dir/$tag.out" 2>"$dir/$tag.err" || status=$?
    echo "$status" >"$dir/$tag.status"
  }
  compare() {
    run "$before" before "$@"
    run "$after" after "$@"
    calls=$((calls + 1))
    local part parts="out err status"
    [ "${IGNORE_STDERR:-0}" = 1 ] && parts="out status"
    for part in $parts; do
      cmp -s "$dir/before.$part" "$dir/after.$part" ||
        echo "differs: $part of lorimel-cli $* $name (exit $(cat "$dir/before.status") before," \
          "$(cat "$dir/after.status") after; stderr: $(head -c 200 "$dir/before.err" | tr '\n' ' ')|" \
          "$(head -c 200 "$dir/after.err" | tr '\n' ' '))"
    done
  }
  # The saved file of -o: both the same bytes, or both not written.
  compare_saved() {
    run "$before" before "$@" -o "$dir/saved_before.m"
    run "$after" after "$@" -o "$dir/saved_after.m"
    calls=$((calls + 1))
    if [ -e "$dir/saved_before.m" ] || [ -e "$dir/saved_after.m" ]; then
      cmp -s "$dir/saved_before.m" "$dir/saved_after.m" ||
        echo "differs: saved file of lorimel-cli $* -o $name"
    fi
    cmp -s "$dir/before.status" "$dir/after.status" ||
      echo "differs: status of lorimel-cli $* -o $name (exit $(cat "$dir/before.status") before," \
        "$(cat "$dir/after.status") after; stderr: $(head -c 200 "$dir/before.err" | tr '\n' ' ')|" \
        "$(head -c 200 "$dir/after.err" | tr '\n' ' '))"
    [ "${IGNORE_STDERR:-0}" = 1 ] || cmp -s "$dir/before.err" "$dir/after.err" ||
      echo "differs: stderr of lorimel-cli $* -o $name"
    rm -f "$dir/saved_before.m" "$dir/saved_after.m"
  }
  compare
  compare --directed
  # The shapes whose statements start where the numerator's pieces do.
  compare --directed --format python
  compare --directed --split
  compare_saved
  compare_saved --directed
  local shown
  for shown in input links kinetic count; do
    compare --show "$shown"
  done
  case $name in
  bench_*) ;; # their pattern texts and the verifier's dense work add time, not cases
  *)
    compare --show patterns
    compare --verify
    compare --directed --verify
    ;;
  esac
  rm -rf "$dir"
  echo "calls $calls"
}
export -f compare_file
export before after work IGNORE_STDERR

ls "$work"/in/*.txt | xargs -P "${JOBS:-4}" -I{} bash -c 'compare_file "$1"' _ {} >"$work/report"
grep '^differs' "$work/report" || true
calls=$(awk '/^calls/ { n += $2 } END { print n + 0 }' "$work/report")
differences=$(grep -c '^differs' "$work/report" || true)
echo "compared $calls calls of each build on $(ls "$work/in" | wc -l) mechanisms: $differences differences"
[ "$differences" -eq 0 ]
