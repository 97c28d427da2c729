#!/usr/bin/env bash
# Runs lorimel-cli on inputs that would outgrow memory or disk, at full size, under an
# address-space limit (LIMIT_GB, default 8, which also caps the memory budget at half of it), and
# prints each one's peak resident memory, its time, its exit status and the first line it says.
#
#   bench/limits.sh [BUILD_DIR]         (default: build)
#
# Every peak should stay within the budget (about LIMIT_GB / 2, or half of what the machine has
# available if that is less), each refusal come at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
limit_gb=${LIMIT_GB:-8}
cli="$build/lorimel-cli"
[ -x "$cli" ] || { echo "limits.sh: build $cli first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def ladder(rungs):
    lines, k = [], 0
    def step(a, b):
        nonlocal k
        for f, t in ((a, b), (b, a)):
            k += 1
            lines.append(f"{f} {t} k{k}")
    for r in range(rungs):
        step(2 * r + 1, 2 * r + 2)
        if r + 1 < rungs:
            step(2 * r + 1, 2 * r + 3)
            step(2 * r + 2, 2 * r + 4)
    return "\n".join(lines) + "\n"
def complete(n, parallel, name_bytes):
    out = []
    for a in range(1, n + 1):
        for b in range(1, n + 1):
            for j in range(parallel if a != b else 0):
                name = f"k{a}_{b}_{j}"
                out.append(f"{a} {b} {name.ljust(name_bytes, 'x')}")
    return "\n".join(out) + "\n"
open(f"{work}/ladder14.txt", "w").write(ladder(14))
open(f"{work}/ladder15.txt", "w").write(ladder(15))
open(f"{work}/k6_long_names.txt", "w").write(complete(6, 1, 1 << 18))
open(f"{work}/k7_parallel.txt", "w").write(complete(7, 1000, 4))
open(f"{work}/line_feeds.txt", "w").write("\n" * 269_000_000)
ring = []
seed = 1
for s in range(1, 201):
    ring.append(f"{s} {s % 200 + 1} k")
    seed = (seed * 1103515245 + 12345) % 2**32
    other = (seed >> 16) % 200 + 1
    if other != s:
        ring.append(f"{s} {other} j")
open(f"{work}/one_way_200.txt", "w").write("\n".join(ring) + "\n")
PY

printf '%-34s %9s %8s %4s  %s\n' case peak_MB seconds exit "first line on stderr"
run() {
  local name=$1
  shift
  # --fsize: should a check fail, no case can fill the disk.
  /usr/bin/time -f "%M %e" -o "$work/time" prlimit --as=$((limit_gb << 30)) --fsize=$((1 << 31)) "$@" \
    >/dev/null 2>"$work/err" && status=0 || status=$?
  read -r kb seconds < <(tail -n 1 "$work/time")
  printf '%-34s %9d %8s %4s  %s\n' "$name" $((kb / 1024)) "$seconds" "$status" \
    "$(grep -v '^Command exited' "$work/err" | head -n 2 | tr '\n' ' ' | cut -c1-110)"
}

[ -n "${QUICK:-}" ] || run "--show patterns, 2 x 15 ladder" "$cli" --show patterns "$work/ladder15.txt"
run "K6, names of 256 KB, to stdout" "$cli" "$work/k6_long_names.txt"
run "--verify K7, 1000 parallel" "$cli" --verify "$work/k7_parallel.txt"
run "269 MB of line feeds" "$cli" "$work/line_feeds.txt"
run "one-way 200 states, --show count" "$cli" --show count "$work/one_way_200.txt"
run "-o, 2 x 14 ladder (disk check)" "$cli" -o "$work/ladder14.m" "$work/ladder14.txt"
run "/dev/zero" "$cli" /dev/zero
