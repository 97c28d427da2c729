#!/usr/bin/env bash
# Times every shape of the script in its client: lorimel-cli writing it, then GNU Octave,
# Debian's python3 (NumPy) and SymPy running it, timed inside the client (Octave's tic/toc,
# Python's perf_counter, from the first reading of the script to F, apart from the client's
# start), with the client's peak memory.
#
#   bench/forms.sh [BUILD_DIR] [MECHANISM...]
#
# MECHANISM: names of build/bench/make-mechanism (default: complete7 complete8 ladder14
# complete60). ladder14, complete60 and complete100 have too many trees for any expanded
# shape: only their compact scripts are written. TIMEOUT (default 300) seconds ends a run that takes longer;
# SHAPES (default: all) picks some of: default split data compact python python-data
# python-compact sympy sympy-compact. MEMORY_GB (default 8) caps each client's address space
# (ulimit -v), so that a shape too large for the machine fails instead of swamping it.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
mechanisms=("$@")
[ ${#mechanisms[@]} -gt 0 ] || mechanisms=(complete7 complete8 ladder14 complete60)
timeout=${TIMEOUT:-300}
memory_kb=$((${MEMORY_GB:-8} * 1024 * 1024))
shapes=(${SHAPES:-default split data compact python python-data python-compact sympy sympy-compact})
python=/usr/bin/python3
for tool in "$build/lorimel-cli" "$build/bench/make-mechanism" /usr/bin/time octave-cli "$python"; do
  command -v "$tool" >/dev/null || { echo "forms.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

printf '%-11s %-15s %9s %10s %11s %9s  %s\n' mechanism shape write_s output_MB client_run_s peak_MB status
for name in "${mechanisms[@]}"; do
  file="$work/$name.txt"
  "$build/bench/make-mechanism" "$name" >"$file" || exit 1
  lines=$(wc -l <"$file")
  for shape in "${shapes[@]}"; do
    case $name:$shape in
    ladder14:*compact | complete60:*compact | complete100:*compact) ;;
    ladder14:* | complete60:* | complete100:*) continue ;;
    esac
    dir="$work/$name-$shape"
    mkdir -p "$dir"
    case $shape in
    default) options=() ;;
    split | data | compact) options=("--$shape") ;;
    python) options=(--format python) ;;
    python-*) options=(--format python "--${shape#python-}") ;;
    sympy) options=(--format sympy) ;;
    sympy-*) options=(--format sympy "--${shape#sympy-}") ;;
    esac
    case $shape in
    python* | sympy*) script="$dir/expression.py" ;;
    *) script="$dir/Expression.m" ;;
    esac
    start=$EPOCHREALTIME
    "$build/lorimel-cli" "${options[@]}" -o "$script" "$file" 2>/dev/null
    end=$EPOCHREALTIME
    written=$(seconds "$start" "$end")
    size=$(du -cb "$dir" | tail -1 | awk '{ printf "%.1f", $1 / 1048576 }')
    case $shape in
    python* | sympy*)
      if [ "${shape%%-*}" = sympy ]; then
        call="import expression"
      else
        call="import expression; random.seed(1); expression.expression([10 ** random.uniform(-1, 1) for _ in range($lines)])"
      fi
      command=("$python" -c "import random, sys, time; sys.path.insert(0, '$dir'); sys.setrecursionlimit(10000)
start = time.perf_counter(); $call; print('%.3f' % (time.perf_counter() - start))")
      ;;
    *)
      command=(octave-cli --no-history --norc --quiet --eval "addpath('$dir'); rand('seed', 1);
K = 10 .^ (2 * rand(1, $lines) - 1); tic; evalc('[E, F, D] = Expression(K);'); printf('%.3f\n', toc)")
      ;;
    esac
    (ulimit -v "$memory_kb" && /usr/bin/time -f '%M' -o "$work/time" timeout "$timeout" "${command[@]}") \
      >"$work/out" 2>"$work/err"
    status=$?
    peak=$(($(tail -1 "$work/time" | grep -E '^[0-9]+$' || echo 0) / 1024))
    run=$(tail -1 "$work/out")
    case $status in
    0) verdict=ok ;;
    124) verdict="timeout after ${timeout}s" run=- ;;
    *) verdict="failed ($(grep -m1 -o 'signal [0-9]*\|RecursionError\|MemoryError\|out of memory\|error:.*' "$work/err" "$work/time" | head -1 | cut -c1-60))" run=- ;;
    esac
    printf '%-11s %-15s %9s %10s %11s %9s  %s\n' "$name" "$shape" "$written" "$size" "$run" "$peak" "$verdict"
    rm -rf "$dir"
  done
done
