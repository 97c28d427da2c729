#!/usr/bin/env bash
# Times lorimel-cli on the benchmark mechanisms against the literal merge algorithm and against
# `cat` copying a file of the script's size (the floor: writing the bytes), and prints a table.
#
#   bench/compare.sh [BUILD_DIR]        (default: build; RUNS=5 runs per measurement)
#
# Times are medians of RUNS runs, wall clock; peak memory is the largest resident set
# (/usr/bin/time -v). The columns:
#   generate, merge  median of generate and of the merge reference inside a process (each run
#                    in a fresh process, the two timed in turns), and merge/generate
#   warm             generate and the merge reference called again and again in one process
#                    (the heap reuses the previous list's memory), and merge/generate
#   search           generate's search alone, counting the patterns without making the list (in
#                    a fresh process most of generate's time is the page faults of the list's
#                    block, first touched as the search fills it), and merge/search
#   count, ref       the whole lorimel-cli --show count and the reference program, and ref/count
#   script           lorimel-cli -o: the whole run that saves the script, and its peak memory
#   cat              cat copying a file of the saved script's size, and script/cat
#   directed         lorimel-cli --directed -o: the same script from the in-trees of the
#                    directed route, and directed/script
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
mechanisms=(complete7 complete8 ladder8 ladder10 ladder12 cube terter15)
# Scripts too large to write on every run (the 2 x 12 ladder's is some 5 GB).
no_script=(ladder12)

for tool in "$build/lorimel-cli" "$build/bench/make-mechanism" "$build/bench/reference-count" \
  "$build/bench/generate-timing" /usr/bin/time; do
  [ -x "$tool" ] || { echo "compare.sh: $tool is missing (build first; /usr/bin/time is in the package time)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure COMMAND...: runs it $runs times; prints "median_seconds peak_MB". The wall time is
# taken around /usr/bin/time (whose own %e has only 10 ms steps), which reports the peak.
measure() {
  local times=() peak=0 line start end kb
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    # The script's warnings (Octave's statement limit) go to a file, not into the table.
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
      { cat "$work/stderr" >&2; exit 1; }
    end=$EPOCHREALTIME
    read -r kb <"$work/time"
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    ((kb > peak)) && peak=$kb
  done
  line=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$((runs / 2 + 1))p")
  echo "$line $((peak / 1024))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }

printf '%-10s %9s | %9s %9s %6s | %9s %9s %6s | %8s %6s | %7s %7s %6s | %8s %7s %9s %7s %6s | %8s %6s\n' \
  mechanism patterns "generate" merge ratio "warm gen" "warm mrg" ratio search ratio count ref \
  ratio "script" peak_MB script_MB cat ratio directed ratio
for name in "${mechanisms[@]}"; do
  file="$work/$name.txt"
  "$build/bench/make-mechanism" "$name" >"$file"
  read -r _ patterns fast merge gen_ratio search warm_fast warm_merge _ < <("$build/bench/generate-timing" "$file")
  read -r count_s _ < <(measure "$build/lorimel-cli" --show count "$file")
  read -r ref_s _ < <(measure "$build/bench/reference-count" "$file")
  script_s=- peak=- size_mb=- cat_s=- cat_ratio=- directed_s=- directed_ratio=-
  if [[ ! " ${no_script[*]} " =~ " $name " ]]; then
    read -r script_s peak < <(measure "$build/lorimel-cli" -o "$work/script.m" "$file")
    size=$(stat -c %s "$work/script.m")
    size_mb=$(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }')
    head -c "$size" /dev/zero >"$work/same-size"
    rm -f "$work/script.m"
    read -r cat_s _ < <(measure sh -c "cat '$work/same-size' >'$work/copy'")
    rm -f "$work/same-size" "$work/copy"
    cat_ratio=$(ratio "$script_s" "$cat_s")
    read -r directed_s _ < <(measure "$build/lorimel-cli" --directed -o "$work/script.m" "$file")
    rm -f "$work/script.m"
    directed_ratio=$(ratio "$directed_s" "$script_s")
  fi
  printf '%-10s %9s | %7.1fms %7.1fms %6s | %7.1fms %7.1fms %6s | %6.1fms %6s | %6ss %6ss %6s | %7ss %7s %9s %6ss %6s | %7ss %6s\n' \
    "$name" "$patterns" "$(awk -v s="$fast" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$merge" 'BEGIN { print s * 1000 }')" "$gen_ratio" \
    "$(awk -v s="$warm_fast" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$warm_merge" 'BEGIN { print s * 1000 }')" "$(ratio "$warm_merge" "$warm_fast")" \
    "$(awk -v s="$search" 'BEGIN { print s * 1000 }')" "$(ratio "$merge" "$search")" "$count_s" "$ref_s" \
    "$(ratio "$ref_s" "$count_s")" "$script_s" "$peak" "$size_mb" "$cat_s" "$cat_ratio" \
    "$directed_s" "$directed_ratio"
  rm -f "$file"
done
