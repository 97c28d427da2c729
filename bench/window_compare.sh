#!/usr/bin/env bash
# Times a Run in the real window beside lorimel-cli -o on the benchmark mechanisms, in one run,
# and prints a table with the targets the window is held to.
#
#   bench/window_compare.sh [BUILD_DIR]    (default: build; RUNS=3 runs per measurement;
#                                           XVFB=1 draws under Xvfb instead of offscreen)
#
# Times and the memory a Run adds are medians of RUNS runs; the processes' peaks are the largest
# resident set of any run. The columns:
#   window     Run pressed to the panels painted, in the real window (build/bench/window-run)
#   cli        lorimel-cli -o writing the same script to a file, the whole process
#   ratio      window / cli
#   win_MB     the window process's peak resident memory; cli_MB the same for lorimel-cli
#   script_MB  the script's size
#   added_MB   what the Run added to the window's resident memory at its peak
#   est_MB     what the memory check before the Run estimated for it, and est/added - 1
#   copy       Select All and Copy of the Equations panel; ctrl_end: Ctrl+End in it, painted
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
mechanisms=(complete7 complete8 ladder8 ladder10 cube terter15)

for tool in "$build/lorimel-cli" "$build/bench/make-mechanism" "$build/bench/window-run" \
  /usr/bin/time; do
  [ -x "$tool" ] || { echo "window_compare.sh: $tool is missing (build first; /usr/bin/time is in the package time)" >&2; exit 1; }
done
window=("$build/bench/window-run")
if [ "${XVFB:-0}" = 1 ]; then
  command -v xvfb-run >/dev/null || { echo "window_compare.sh: xvfb-run is missing (package xvfb)" >&2; exit 1; }
  window=(xvfb-run -a env QT_QPA_PLATFORM=xcb "$build/bench/window-run")
else
  export QT_QPA_PLATFORM=offscreen
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | sed -n "$((runs / 2 + 1))p"; }
largest() { sort -g | tail -n 1; }

# cli FILE: "median_seconds peak_MB" of lorimel-cli -o.
cli() {
  local times=() peaks=() start end
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    # The script's warnings (Octave's statement limit) go to a file, not into the table.
    /usr/bin/time -f '%M' -o "$work/time" "$build/lorimel-cli" -o "$work/script.m" "$1" \
      >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
    end=$EPOCHREALTIME
    rm -f "$work/script.m"
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    peaks+=("$(($(cat "$work/time") / 1024))")
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${peaks[@]}" | largest)"
}

# window FILE: the medians of window-run's figures (the window's peak: the largest).
window_run() {
  for ((run = 0; run < runs; run++)); do
    "${window[@]}" "$1" 2>/dev/null
  done >"$work/window"
  local columns=() k
  for k in 1 2 3 4 5 6 7 8; do
    if [ "$k" = 2 ]; then
      columns+=("$(cut -d' ' -f$k "$work/window" | largest)")
    else
      columns+=("$(cut -d' ' -f$k "$work/window" | median)")
    fi
  done
  echo "${columns[*]}"
}

printf '%-10s %8s | %7s %7s %5s | %7s %9s %6s | %8s %7s %6s | %7s %8s\n' mechanism patterns \
  window cli ratio win_MB script_MB cli_MB added_MB est_MB est_err copy ctrl_end
verdicts=()
for name in "${mechanisms[@]}"; do
  file="$work/$name.txt"
  "$build/bench/make-mechanism" "$name" >"$file"
  patterns=$("$build/lorimel-cli" --show count "$file" | tr -dc 0-9)
  read -r cli_s cli_mb < <(cli "$file")
  read -r win_s win_mb _ added_mb est_mb script_mb copy_s end_ms < <(window_run "$file")
  ratio=$(awk -v a="$win_s" -v b="$cli_s" 'BEGIN { printf "%.2f", a / b }')
  err=$(awk -v e="$est_mb" -v a="$added_mb" 'BEGIN { printf "%+.0f%%", (e / a - 1) * 100 }')
  printf '%-10s %8s | %6.3fs %6.3fs %5s | %7.0f %9.1f %6s | %8.2f %7.2f %6s | %6.3fs %6.1fms\n' \
    "$name" "$patterns" "$win_s" "$cli_s" "$ratio" "$win_mb" "$script_mb" "$cli_mb" \
    "$added_mb" "$est_mb" "$err" "$copy_s" "$end_ms"
  # The targets: time against the command line, memory beyond the script's bytes, the
  # estimate within 20 %, and Copy and Ctrl+End on the 8-state complete mechanism.
  check() { verdicts+=("$(awk -v v="$2" -v l="$3" -v what="$1" 'BEGIN { printf "%-46s %s\n", what, (v <= l ? "met" : "MISSED") }') ($2 against $3)"); }
  check "$name: estimate within 20 % of added memory" "$(awk -v e="$est_mb" -v a="$added_mb" 'BEGIN { d = e / a - 1; printf "%.3f", d < 0 ? -d : d }')" 0.20
  case $name in
    complete8)
      check "complete8: window within 2x cli" "$ratio" 2
      check "complete8: window peak under 60 MB + script" "$win_mb" "$(awk -v s="$script_mb" 'BEGIN { print 60 + s }')"
      check "complete8: Copy under 0.5 s" "$copy_s" 0.5
      check "complete8: Ctrl+End under 50 ms" "$end_ms" 50
      ;;
    ladder10)
      check "ladder10: window within 3x cli" "$ratio" 3
      check "ladder10: window peak under 100 MB + script" "$win_mb" "$(awk -v s="$script_mb" 'BEGIN { print 100 + s }')"
      ;;
  esac
done
echo
printf '%s\n' "${verdicts[@]}"
