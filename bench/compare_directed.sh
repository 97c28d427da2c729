#!/usr/bin/env bash
# Times the directed route beside the default one, and the saved script beside cat, in turns in
# one run, and prints two tables.
#
#   bench/compare_directed.sh [BUILD_DIR]     (default: build; RUNS=5 runs per measurement)
#
# Every figure is the median of RUNS runs, wall clock; the runs of the two things compared
# alternate, so that the machine's changes of speed fall on both alike. Peak memory is the
# largest resident set (/usr/bin/time). The scripts go to /dev/null: the figures are the
# derivation and the writing of the bytes, not the disk (the two-way cycle's script is 4.9 GB).
#
# Table 1, per mechanism: the default route (lorimel-cli) and the directed route
# (lorimel-cli --directed): seconds, peak MB and MB written; directed/default for time and for
# memory; and the directed route's MB written per second. The default route's script of a
# mechanism with one-way steps is incomplete (fewer bytes); it is shown for the time only.
# Table 2: lorimel-cli -o FILE of the complete 8-state mechanism, into a new name and over an
# existing file, against cat writing a file of the same size, and their ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
mechanisms=(${MECHANISMS:-complete7 ladder8 complete8 ladder10 terter15 terter15_oneway oneway_ladder15 oneway_ladder19 cycle1000_oneway cycle1000})

for tool in "$build/lorimel-cli" "$build/bench/make-mechanism" /usr/bin/time; do
  [ -x "$tool" ] || { echo "compare_directed.sh: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# once TAG COMMAND...: one run; appends "seconds peak_kB" to $work/TAG.
once() {
  local tag=$1 start end
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/time" "$@"
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/time")" \
    >>"$work/$tag"
}
# median TAG: "median_seconds peak_MB" of the runs of TAG.
median() {
  local seconds peak
  seconds=$(cut -d' ' -f1 "$work/$1" | sort -g | sed -n "$((runs / 2 + 1))p")
  peak=$(cut -d' ' -f2 "$work/$1" | sort -g | tail -1)
  echo "$seconds $((peak / 1024))"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

printf '%-17s | %8s %7s %9s | %8s %7s %9s | %6s %6s | %8s\n' mechanism default peak_MB \
  script_MB directed peak_MB script_MB time mem dir_MB/s
for name in "${mechanisms[@]}"; do
  file="$work/$name.txt"
  "$build/bench/make-mechanism" "$name" >"$file"
  default_mb=$("$build/lorimel-cli" "$file" 2>/dev/null | wc -c | awk '{ printf "%.1f", $1 / 1048576 }')
  directed_mb=$("$build/lorimel-cli" --directed "$file" 2>/dev/null | wc -c |
    awk '{ printf "%.1f", $1 / 1048576 }')
  rm -f "$work/default" "$work/directed"
  for ((run = 0; run < runs; run++)); do
    once default sh -c "'$build/lorimel-cli' '$file' >/dev/null 2>&1"
    once directed sh -c "'$build/lorimel-cli' --directed '$file' >/dev/null 2>&1"
  done
  read -r default_s default_peak < <(median default)
  read -r directed_s directed_peak < <(median directed)
  printf '%-17s | %7ss %7s %9s | %7ss %7s %9s | %6s %6s | %8s\n' "$name" "$default_s" \
    "$default_peak" "$default_mb" "$directed_s" "$directed_peak" "$directed_mb" \
    "$(ratio "$directed_s" "$default_s")" "$(ratio "$directed_peak" "$default_peak")" \
    "$(awk -v m="$directed_mb" -v s="$directed_s" 'BEGIN { printf "%.0f", m / s }')"
done

file="$work/complete8.txt"
"$build/bench/make-mechanism" complete8 >"$file"
"$build/lorimel-cli" -o "$work/saved.m" "$file" 2>/dev/null
head -c "$(stat -c %s "$work/saved.m")" /dev/zero >"$work/same-size"
rm -f "$work/script" "$work/replace" "$work/cat" "$work/stdout"
for ((run = 0; run < runs; run++)); do
  rm -f "$work/new.m" "$work/copy"
  once script sh -c "'$build/lorimel-cli' -o '$work/new.m' '$file' 2>/dev/null"
  once cat sh -c "cat '$work/same-size' >'$work/copy'"
  once replace sh -c "'$build/lorimel-cli' -o '$work/saved.m' '$file' 2>/dev/null"
  once stdout sh -c "'$build/lorimel-cli' '$file' >'$work/printed.m' 2>/dev/null"
done
read -r script_s _ < <(median script)
read -r replace_s _ < <(median replace)
read -r cat_s _ < <(median cat)
read -r stdout_s _ < <(median stdout)
echo
# -o FILE writes a temporary file and renames it over FILE; where FILE exists, it is synced to
# the disk first, which cat does not do. "> FILE" is the same script printed into a file.
printf '%-17s | %8s %8s %6s | %8s %6s | %8s %6s | %9s\n' mechanism "-o new" cat ratio \
  "-o over" ratio "> FILE" ratio saved_MB
printf '%-17s | %7ss %7ss %6s | %7ss %6s | %7ss %6s | %9s\n' complete8 "$script_s" "$cat_s" \
  "$(ratio "$script_s" "$cat_s")" "$replace_s" "$(ratio "$replace_s" "$cat_s")" "$stdout_s" \
  "$(ratio "$stdout_s" "$cat_s")" \
  "$(awk -v s="$(stat -c %s "$work/saved.m")" 'BEGIN { printf "%.1f", s / 1048576 }')"
